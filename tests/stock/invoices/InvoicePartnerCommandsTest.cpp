/*
 * Fires the partner actions of the issued-invoice window on one prepared invoice and checks the
 * unsaved record that each leaves in another table, the address book or the cash desk.
 * ipIssuedInvoice writes the invoice by SQL, ipIssuedWindow opens the window and makes that row
 * current, and the test then triggers a QAction found by its object name. This order matters: the
 * row must exist before the table is refreshed and must be current before the action runs. The
 * started record is cancelled and the windows are closed before the company's block ends.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/forms/InvoicePartnerCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/forms/LedgerForms.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QAction>
#include <QCoreApplication>

namespace {

using InvoicePartnerCommands = StockProgram;

// The issued invoice FV1 with a customer block and a recipient block, no partner codes.
void ipIssuedInvoice(TdmS &dm, const QVariant &firmaNazev, const QVariant &firmaJmeno)
{
    // The parameters are, in order, the issue, due and VAT dates, the currency, and the customer's
    // name and first name; a null QVariant leaves its name column NULL. The due date, 16 March,
    // differs from the 2 March of the other two dates, so a test can tell which one a command
    // copied.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                     "DatumSpl, DatumDPH, Mena, VarSym, Text, FirmaNazev, FirmaJmeno, FirmaUlice, "
                                     "FirmaPSC, FirmaMisto, FirmaICO, FirmaDIC, PrijemceNazev, PrijemceUlice, "
                                     "PrijemcePSC, PrijemceMisto) VALUES ('FV', '1', 'FV1', 'VF', 'F', ?, ?, ?, ?, "
                                     "'2026001', 'Dodávka', ?, ?, 'Dlouhá 1', '11000', 'Praha', '12345679', "
                                     "'CZ12345679', 'Sklad Beta', 'Krátká 2', '60200', 'Brno')"),
                      {QDate(2026, 3, 2), QDate(2026, 3, 16), QDate(2026, 3, 2), GetFirmaMena(dm), firmaNazev,
                       firmaJmeno});
    dm.SetConfirmUsr(false, false);
}

// Returns the window with FV1 current, or nullptr when no such window is found or it has another
// class, so the caller must check the result before use.
TfmSFaktury *ipIssuedWindow(TdmS &dm)
{
    OpenLForm(QStringLiteral("TfmSVydaneDokl"));
    auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
    if (form) {
        form->SelectRada(QStringLiteral("FV"));
        // The row was written by SQL, which an already open table need not show, so the table is
        // reread before Locate looks for it.
        dm.taVydaneFaktH->Refresh();
        dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1"));
    }
    return form;
}

} // namespace

// The customer or the recipient of the invoice becomes a new address-book entry left for the user to
// complete; a block with neither a name nor a first name makes none.
TEST_F(InvoicePartnerCommands, ABlockBecomesAnAddressBookEntry)
{
    // The recipient block is the same constant text in each row; only the customer's two names
    // vary. The four expected texts are compared only when Appended is true.
    const struct
    {
        const char *Name;
        const char *Command;
        QVariant FirmaNazev, FirmaJmeno;
        bool Appended;
        const char *Nazev, *Prijmeni, *Ico, *Misto;
    } rows[] = {
        {"the customer with its numbers", "miOdberatel", QStringLiteral("Beta a.s."), QVariant(), true, "Beta a.s.",
         "", "12345679", "Praha"},
        {"a customer with only a first name", "miOdberatel", QVariant(), QStringLiteral("Jan Novák"), true, "",
         "Jan Novák", "12345679", "Praha"},
        {"the recipient without the customer's numbers", "miPrijemce", QStringLiteral("Beta a.s."), QVariant(), true,
         "Sklad Beta", "", "", "Brno"},
        {"a customer without name and first name", "miOdberatel", QVariant(), QVariant(), false, "", "", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            ipIssuedInvoice(dm, row.FirmaNazev, row.FirmaJmeno);
            TfmSFaktury *form = ipIssuedWindow(dm);
            ASSERT_TRUE(form);
            // The lookup goes by object name, so renaming the action in the window makes this
            // return null.
            auto *command = form->findChild<QAction *>(QString::fromLatin1(row.Command));
            ASSERT_TRUE(command);
            command->trigger();
            TFTable &adresy = *dmL().taAdresy;
            // The state is read straight after trigger() with no event processing between, so the
            // command has to append within the call.
            ASSERT_EQ(adresy.State() == dsInsert, row.Appended);
            if (row.Appended) {
                const auto text = [&adresy](const char *name) {
                    return adresy.FieldByName(QString::fromLatin1(name))->AsString();
                };
                // A null FirmaNazev with the first name Jan Novák gives an empty Nazev and fills
                // Prijmeni. These two are decoded as UTF-8 because of the accented letter.
                EXPECT_EQ(text("Nazev"), QString::fromUtf8(row.Nazev));
                EXPECT_EQ(text("Prijmeni"), QString::fromUtf8(row.Prijmeni));
                EXPECT_EQ(text("ICO"), QString::fromLatin1(row.Ico));
                EXPECT_EQ(text("Misto"), QString::fromLatin1(row.Misto));
                adresy.Cancel();
            }
            // The address-book window need not be open, as in the row that appends nothing, hence
            // the null test.
            if (QWidget *adresar = FindLForm(QStringLiteral("TfmLAdresy")))
                adresar->close();
            form->close();
            QCoreApplication::processEvents();
        });
    }
}

// A receipt in the cash desk from the issued invoice: its dates are the invoice's due date, double-entry
// books leave its VAT date empty, and the partner block and the symbols are the invoice's; it waits in
// the cash desk for the user to complete and save.
TEST_F(InvoicePartnerCommands, AReceiptIsPrefilledFromTheInvoice)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        ipIssuedInvoice(dm, QStringLiteral("Beta a.s."), QVariant());
        TfmSFaktury *form = ipIssuedWindow(dm);
        ASSERT_TRUE(form);
        auto *command = form->findChild<QAction *>(QStringLiteral("miPokladniDoklad"));
        ASSERT_TRUE(command);
        command->trigger();
        TFTable &pokladna = *form->dm().taPokladna;
        ASSERT_EQ(pokladna.State(), dsInsert);
        // Both dates expect the due date; 2 March here would mean that the issue date was copied.
        EXPECT_EQ(pokladna.FieldByName(QStringLiteral("KdyVystaveno"))->AsDateTime().date(), QDate(2026, 3, 16));
        EXPECT_EQ(pokladna.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date(), QDate(2026, 3, 16));
        // The invoice does have a VAT date, 2 March, so null shows that it was not carried over.
        EXPECT_TRUE(pokladna.FieldByName(QStringLiteral("DatumDPH"))->IsNull());
        EXPECT_EQ(pokladna.FieldByName(QStringLiteral("VarSym"))->AsString(), QStringLiteral("2026001"));
        EXPECT_EQ(pokladna.FieldByName(QStringLiteral("FirmaNazev"))->AsString(), QStringLiteral("Beta a.s."));
        EXPECT_EQ(pokladna.FieldByName(QStringLiteral("FirmaICO"))->AsString(), QStringLiteral("12345679"));
        // The pending insert is dropped before its window closes, so no receipt is stored.
        pokladna.Cancel();
        form->close();
        QCoreApplication::processEvents();
    });
}
