/*
 * Checks that the stock price list leads from a card's reservation to the issued invoice behind
 * it. The helper builds a card and an invoice whose item creates the reservation; the test then
 * renumbers the document stored in the reservation, opens the price list on the card's
 * reservations and triggers the command. Where the command went is read from the current record of
 * the data module's invoice table, and a warning from the scripted messages.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSCenik.h"

#include "ledger/forms/LedgerForms.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCoreApplication>

namespace {

using PriceListLinks = StockProgram;

// The card A and an open issued invoice FV1 whose stock line blocks two pieces of it.
void pllBlockingInvoice(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY")); // without a new company's own warehouses
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, Mnozstvi, "
                              "SkladovaCena, Prepocet, Jednotka) VALUES ('HL', 'A', 'Mouka', 'Z', 1, 100, 10, 0, 'ks')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, "
                              "PocetPolozek, TypDPH, ZpusobUctovani, FirmaNazev, Ukonceno) VALUES ('FV', '1', 'FV1', "
                              "'VF', 'F', ?, ?, ?, 21, 12, -2, -2, ?, 'B', 0, 'U', 'N', 'Mlýn a.s.', 0)"),
               {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    // With the confirmations off, posting the item below needs no scripted answer.
    dm.SetConfirmUsr(false, false);
    // The header was inserted past the dataset, so the table is read again before Locate. The item
    // below is given no document number, so its header has to be the current record before Append.
    dm.taVydaneFaktH->Refresh();
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
    TFTable &items = *dm.taVydaneFaktP;
    items.Append();
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("A"));
    items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(20);
    items.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(true);
    items.Post();
    // The reservation is not inserted by the helper: it has to come from posting the item, and
    // without it the test has nothing to open.
    ASSERT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE Agenda = 'VF'")).toInt(), 1);
}

} // namespace

// On the reservations of a card, "Otevřít objednávku" opens the document the reservation comes from,
// standing on it; a reservation whose invoice is gone says so.
TEST_F(PriceListLinks, AReservationOpensItsDocument)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        pllBlockingInvoice(dm);
        TDatabase &db = *dm.dbS();
        const struct
        {
            const char *Name;
            const char *Invoice; // the invoice the reservation names, as stored
            const char *Shown;   // the warning, or nullptr for none
        } rows[] = {
            {"the invoice of the reservation", "1", nullptr},
            {"a reservation whose invoice is gone", "9", "V agendě Vydané faktury není odpovídající záznam"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // No WHERE is needed, as the setup made a single reservation. The second row renumbers
            // it to 9, while the one header inserted has the number 1.
            db.ExecSQL(QStringLiteral("UPDATE SREZERV SET DoklCislo = ?"), {QString::fromLatin1(row.Invoice)});
            EXPECT_FALSE(OpenSCenik());
            auto *cenik = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
            ASSERT_TRUE(cenik);
            cenik->show();
            ASSERT_TRUE(dm.taCenik->Locate(QStringLiteral("Sklad;PolozkaSkladu"), QVariantList{"HL", "A"}));
            ASSERT_TRUE(cenik->ShowPage(2));
            // The UPDATE above went past the dataset, so the reservations are read again before
            // the command uses them.
            dm.taCenikR->Refresh();
            QCoreApplication::processEvents();
            auto *command = cenik->findChild<QAction *>(QStringLiteral("miSouvisObj"));
            ASSERT_TRUE(command);
            EXPECT_EQ(command->text(), QStringLiteral("Otevřít objednávku"));
            // The command's state is brought up to date for the page and record now shown;
            // triggering a disabled QAction would do nothing.
            cenik->UpdateMenuItems();
            ASSERT_TRUE(command->isEnabled());
            // the invoice window stands elsewhere first
            dm.taVydaneFaktH->First();
            // Counting the messages before the trigger tells a warning raised by the command from
            // those of earlier steps.
            const auto before = messages->Asked().size();
            command->trigger();
            // The invoices window is expected in both rows: a missing invoice adds a warning but
            // does not keep the window from opening.
            TForm *invoices = FindLForm(QStringLiteral("TfmSVydaneDokl"));
            ASSERT_TRUE(invoices) << "the issued invoices window opens";
            if (row.Shown) {
                ASSERT_EQ(messages->Asked().size(), before + 1);
                EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.Shown));
                EXPECT_EQ(messages->Last().Caption, QStringLiteral("Vydané faktury"));
            } else {
                // The streamed Last() is evaluated only when the comparison fails, which means
                // that there is a message to show.
                EXPECT_EQ(messages->Asked().size(), before) << messages->Last().Text.toStdString();
                EXPECT_EQ(dm.taVydaneFaktH->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("FV1"));
            }
            // Both windows are closed and pending events run before the next row, which again
            // expects OpenSCenik to return false.
            invoices->Close();
            cenik->Close();
            QCoreApplication::processEvents();
        }
    });
}
