/*
 * Drives the Intrastat records window, its defaults dialog and the invoice commands as a user
 * would, inside a test company. A modal dialog blocks the code that shows it, so a test first
 * queues what should happen in the dialog with a zero-delay timer and then makes the call that
 * opens it. Test data goes in by SQL past the data module's datasets, which are then refreshed to
 * see it. Outcomes are read from the values handed back, the scripted messages, the datasets and
 * counts taken directly from SINTRASTAT.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/codes/StockCodeLists.h"
#include "stock/forms/IntrastatCommands.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmIntrastat.h"
#include "stock/forms/TfmSSetupIntra.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"

#include "app/dialogs/TfmMsgList.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TObjectTree.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using IntrastatWindow = StockProgram;

// Acts on the defaults dialog once it is shown modally; the act ends it with one of its buttons.
void iwOnSetupDialog(std::function<void(TfmSSetupIntra &)> act)
{
    // The timer fires once an event loop runs, which is the dialog's own modal loop, so this must
    // be called before the dialog is opened. The act is captured by copy because the parameter is
    // gone by then. An act that pressed no closing button would leave the modal loop running and
    // the test hanging.
    QTimer::singleShot(0, [act] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfmSSetupIntra *>(widget); dialog && dialog->IsModal()) {
                act(*dialog);
                return;
            }
        ADD_FAILURE() << "the defaults dialog was not shown";
    });
}

// Chooses the line of the value list once it is shown modally.
void iwChooseLine(int line)
{
    // May be queued from inside an act on the defaults dialog; it then fires in the value list's
    // loop, nested in that of the dialog.
    QTimer::singleShot(0, [line] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmMsgList *>(widget); list && list->IsModal()) {
                // The line has to be current before the click, since the button takes the current
                // one.
                list->lbMsgs->setCurrentRow(line);
                list->btOpravit->click();
                return;
            }
        ADD_FAILURE() << "the value list was not shown";
    });
}

// An issued invoice FV1 of 2 March with one stock item of the card OLEJ and one line without a card.
void iwPrepareInvoice(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    // Existing rows are deleted first here and for the goods code and the document series below,
    // so the fixed keys do not collide with what the company already holds.
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("DELETE FROM SKODYKN WHERE KodKN = '27101999'"));
    db.ExecSQL(QStringLiteral("INSERT INTO SKODYKN (KodKN, Popis, DoplnJedn) VALUES ('27101999', 'Oleje', 'l')"));
    // The card brings its own goods code and the statistical sign A, so a record made from it has
    // the sign that 27101999 requires.
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, IntraKod, "
                              "IntraStatZnak, IntraKoefMJ, IntraVlHmMJ) VALUES "
                              "('HL', 'OLEJ', 'Olej', 'Z', 'ks', '27101999', 'A', 2, 0.5)"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
    // The next number is 2 because number 1 is taken by the invoice inserted below.
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('FV', 'Faktury', 'VF', 'F', '2')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyUskutUP, "
                              "KdyVyhotUD) VALUES ('FV', '1', 'FV1', 'VF', 'F', '2026-03-02', '2026-03-02')"));
    // The second line has neither stock nor item, so the invoice can yield one Intrastat record
    // and not two.
    db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Mnozstvi, "
                              "ZaklJednVJedn, ZakladDPH) VALUES ('FV', '1', 1, 'HL', 'OLEJ', 'Olej', 3, 12, 900), "
                              "('FV', '1', 2, NULL, NULL, 'Doprava', 1, 1, 100)"));
    // The rows were written past these datasets, which would go on showing their earlier contents
    // without a refresh.
    dm.dmL().taDoklRady->Refresh();
    dm.taSklady->Refresh();
    dm.taVydaneFaktH->Refresh();
}

// Two arrivals and one dispatch.
void iwPrepareRecords(TdmS &dm)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SINTRASTAT (Klic, DovozVyvoz, Doklad, KodPol, ZemeOdPrij) VALUES "
                                     "(901, 1, 'FP1', '10011000', 'DE'), (902, 1, 'FP2', '10011000', 'AT'), "
                                     "(903, 2, 'FV1', '10011000', NULL)"));
    dm.taIntra->Refresh();
}

// Showing the form and processing pending events lets it settle before a test touches its
// controls. A form that could not be opened comes back as null, so callers assert on it first, and
// they end it with Free.
TfmIntrastat *iwOpen()
{
    TfmIntrastat *form = OpenIntrastat();
    if (form) {
        form->show();
        QCoreApplication::processEvents();
    }
    return form;
}

// Counts in the database and not in the dataset, so the direction chosen in the window does not
// affect the result. The condition is pasted into the SQL; "1 = 1" counts all records.
int iwCount(TdmS &dm, const char *where)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SINTRASTAT WHERE %1").arg(QLatin1String(where)))
        .toInt();
}

} // namespace

// The dialog remembers its seven values per user, also when cancelled; a caller's value wins over the
// remembered one, an empty one leaves it; the dispatch variant neither offers nor returns the country of
// dispatch and, since every edit is written back, the next arrival starts without one.
TEST_F(IntrastatWindow, TheDefaultsDialogRemembersItsValuesButNotADispatchCountryOfDispatch)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TIntraDefaults values;
        iwOnSetupDialog([](TfmSSetupIntra &dialog) {
            EXPECT_TRUE(dialog.edStatOdesl->isEnabled());
            dialog.edStatOdesl->setText(QStringLiteral("DE"));
            dialog.edDodaciPodm->setText(QStringLiteral("EXW"));
            dialog.edTransakce->setText(QStringLiteral("11"));
            dialog.btGenerovat->click();
        });
        // The call returns 1 when the values are confirmed and 2 when the dialog is cancelled, and
        // it returns only after the queued act has pressed a button.
        ASSERT_EQ(ShowSetupIntraDovoz(dm, values), 1);
        EXPECT_EQ(values.ZemeOdPrij, QStringLiteral("DE"));
        EXPECT_EQ(values.DodPodminky, QStringLiteral("EXW"));

        // DodPodminky is left empty on purpose of the comparison: the dialog must then show the
        // EXW remembered from the arrival, while Transakce 21 must replace the remembered 11.
        TIntraDefaults dispatch;
        dispatch.ZemeOdPrij = QStringLiteral("AT");
        dispatch.Transakce = QStringLiteral("21");
        iwOnSetupDialog([](TfmSSetupIntra &dialog) {
            EXPECT_FALSE(dialog.edStatOdesl->isEnabled());
            EXPECT_EQ(dialog.edStatOdesl->text(), QString()) << "the remembered country of dispatch is not offered";
            EXPECT_EQ(dialog.edDodaciPodm->text(), QStringLiteral("EXW")) << "an empty value leaves the remembered one";
            EXPECT_EQ(dialog.edTransakce->text(), QStringLiteral("21")) << "the caller's value wins";
            dialog.btGenerovat->click();
        });
        ASSERT_EQ(ShowSetupIntraVyvoz(dm, dispatch), 1);
        // The edit was empty, yet the caller's AT is not overwritten with that empty text; the
        // field is simply left as it came in.
        EXPECT_EQ(dispatch.ZemeOdPrij, QStringLiteral("AT")) << "a dispatch hands back no country of dispatch";
        EXPECT_EQ(dispatch.Transakce, QStringLiteral("21"));

        TIntraDefaults cancelled;
        cancelled.ZemePuvodu = QStringLiteral("PL");
        iwOnSetupDialog([](TfmSSetupIntra &dialog) {
            // The DE entered at the start is gone, because the dispatch wrote its empty edit over
            // it.
            EXPECT_EQ(dialog.edStatOdesl->text(), QString());
            EXPECT_EQ(dialog.edTransakce->text(), QStringLiteral("21"));
            dialog.edZvlPohyb->setText(QStringLiteral("A1"));
            dialog.btZrusit->click();
        });
        EXPECT_EQ(ShowSetupIntraDovoz(dm, cancelled), 2);
        // PL was the caller's own value before the call, so it survives the cancel, while the A1
        // typed in the dialog does not reach the caller.
        EXPECT_EQ(cancelled.ZemePuvodu, QStringLiteral("PL"));
        EXPECT_EQ(cancelled.ZvlPohyb, QString()) << "a cancelled dialog hands nothing back";

        TIntraDefaults again;
        iwOnSetupDialog([](TfmSSetupIntra &dialog) {
            EXPECT_EQ(dialog.edZvlPohyb->text(), QStringLiteral("A1")) << "a cancelled dialog's values are kept";
            dialog.btZrusit->click();
        });
        EXPECT_EQ(ShowSetupIntraDovoz(dm, again), 2);
    });
}

// F12 in an edit offers its Intrastat field's value list and takes as many characters of the chosen line
// as the field's code has.
TEST_F(IntrastatWindow, TheValueListGivesTheCodeOfTheChosenLine)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        const struct
        {
            const char *name;
            // A pointer to member lets one loop drive a different edit of the dialog for each row
            // of the table.
            QLineEdit *TfmSSetupIntra::*edit;
            const char *field;
            int length;
        } rows[] = {
            {"delivery terms take three characters", &TfmSSetupIntra::edDodaciPodm, "DodPodminky", 3},
            {"the mode of transport takes one", &TfmSSetupIntra::edDruhDopr, "DruhDopravy", 1},
            {"the country of origin takes two", &TfmSSetupIntra::edStatPuvodu, "ZemePuvodu", 2},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            QStringList lines;
            int index = -1;
            ASSERT_TRUE(FillStockCodeList(*dm.taIntra->FieldByName(QLatin1String(row.field)), lines, index));
            ASSERT_GT(lines.size(), 1);
            QString typed;
            iwOnSetupDialog([&row, &typed](TfmSSetupIntra &dialog) {
                QLineEdit *edit = dialog.*row.edit;
                edit->setFocus();
                // Has to be queued before the key press: F12 opens the list modally, and keyClick
                // returns only after the list is closed. The edit can therefore be read directly
                // afterwards.
                iwChooseLine(1);
                QTest::keyClick(edit, Qt::Key_F12);
                typed = edit->text();
                dialog.btZrusit->click();
            });
            TIntraDefaults values;
            ShowSetupIntraDovoz(dm, values);
            EXPECT_EQ(typed, lines[1].left(row.length).trimmed());
            // The length is checked as well, since two empty texts would satisfy the comparison
            // above.
            EXPECT_EQ(typed.size(), row.length);
        }
    });
}

// The navigator shows all records or one direction's; a dispatch locks the country of dispatch; a record
// is added only under a direction, and takes it.
TEST_F(IntrastatWindow, TheNavigatorChoosesTheDirectionANewRecordTakes)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        iwPrepareRecords(dm);
        TfmIntrastat *form = iwOpen();
        ASSERT_TRUE(form);
        // The root shows everything and its two children are the directions, arrivals first.
        QTreeWidgetItem *root = form->twNavig->FirstNode();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->text(0), QStringLiteral("Vše"));
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Dovoz"));
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Vyvoz"));
        TFTable &records = *dm.taIntra;
        auto *zemeOdPrij = form->findChild<QLineEdit *>(QStringLiteral("fedZemeOdPrij"));
        ASSERT_TRUE(zemeOdPrij);
        // the status line names the field a user is in, in Czech
        for (const char *name : {"CaDovoz", "KodPol", "StatZnak", "ZemeOdPrij", "HodnotaStat"})
            EXPECT_NE(dmG().GetFieldShortHint(*records.FieldByName(QLatin1String(name))), QLatin1String(name));

        ASSERT_TRUE(form->SelectDirection(2));
        // One of the three prepared records is a dispatch and two are arrivals, so the count shows
        // that the dataset is restricted to the chosen node.
        EXPECT_EQ(records.RecordCount(), 1);
        EXPECT_TRUE(zemeOdPrij->isReadOnly()) << "a dispatch has no country of dispatch to type";
        ASSERT_TRUE(form->SelectDirection(1));
        EXPECT_EQ(records.RecordCount(), 2);
        EXPECT_FALSE(zemeOdPrij->isReadOnly());

        // The direction is already set when Append returns, before anything is typed or posted,
        // and the text field CaDovoz follows it.
        records.Append();
        EXPECT_EQ(records.FieldByName(QStringLiteral("DovozVyvoz"))->AsInteger(), 1);
        EXPECT_EQ(records.FieldByName(QStringLiteral("CaDovoz"))->AsString(), QStringLiteral("Dovoz"));
        records.FieldByName(QStringLiteral("KodPol"))->SetAsString(QStringLiteral("10011000"));
        records.Post();
        EXPECT_EQ(iwCount(dm, "DovozVyvoz = 1"), 3);

        form->SelectAllNode();
        // Three arrivals, including the one just posted, and one dispatch.
        EXPECT_EQ(records.RecordCount(), 4);
        // Taken beforehand, so the test can tell that the refused Append shows exactly one
        // message.
        const std::size_t asked = messages->Asked().size();
        EXPECT_THROW(records.Append(), EAbort);
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nový záznam nelze pořídit bez výběru typu dokladu")));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Seznam záznamů Intrastat"));
        // The refusal must not leave the dataset in insert state, where a half-begun record could
        // still be posted.
        EXPECT_EQ(records.State(), dsBrowse);
        form->Free();
        // With the window gone the same table accepts a new record again, so the refusal belongs
        // to the window and not to the table. Cancel then drops the record unsaved.
        records.Append();
        records.Cancel();
    });
}

// Moving to another node while the record being typed lacks the statistical sign its goods code needs
// keeps the user on the record.
TEST_F(IntrastatWindow, ARecordThatCannotBeSavedKeepsTheNavigatorWhereItIs)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        TfmIntrastat *form = iwOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectDirection(1));
        TFTable &records = *dm.taIntra;
        // Created before the failing move, so that it catches the discrepancy shown there.
        ShownDiscrepancies shown;
        records.Append();
        records.FieldByName(QStringLiteral("KodPol"))->SetAsString(QStringLiteral("27101999"));
        // Changing the node first tries to save the record being typed. The missing sign prevents
        // that, so the move is refused and the dataset stays in insert state with the typed
        // values.
        EXPECT_FALSE(form->SelectDirection(2));
        EXPECT_EQ(records.State(), dsInsert);
        EXPECT_EQ(shown.Shown.size(), 1u);
        records.FieldByName(QStringLiteral("StatZnak"))->SetAsString(QStringLiteral("A"));
        EXPECT_TRUE(form->SelectDirection(2));
        // The record is saved under direction 1, where it was begun, although the move that saved
        // it went to direction 2.
        EXPECT_EQ(iwCount(dm, "KodPol = '27101999' AND DovozVyvoz = 1"), 1);
        form->Free();
    });
}

// The issued invoice's commands make its records with the confirmed defaults and then find and mark them
// in the records window.
TEST_F(IntrastatWindow, AnInvoicesCommandsMakeAndFindItsRecords)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        iwPrepareInvoice(dm);
        // False is not a failure here, as the form is found directly afterwards.
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *invoices = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(invoices);
        ASSERT_TRUE(invoices->SelectRada(QStringLiteral("FV")));
        // The commands below work with the invoice that is current in the header dataset, so FV1
        // has to be found first.
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));

        // Nothing has been made yet, so the command ends with a message.
        TInvoiceFormLinks::FindIntrastat(*invoices);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznamy Intrastau pro doklad nebyly nalezeny"));

        // A cancelled dialog stops the command before anything is written, which the count of 0
        // confirms.
        iwOnSetupDialog([](TfmSSetupIntra &dialog) { dialog.btZrusit->click(); });
        TInvoiceFormLinks::CreateIntrastat(*invoices);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nebyly vygenerovány záznamy Intrastatu"));
        EXPECT_EQ(iwCount(dm, "1 = 1"), 0);

        iwOnSetupDialog([](TfmSSetupIntra &dialog) {
            dialog.edStatPuvodu->setText(QStringLiteral("DE"));
            dialog.btGenerovat->click();
        });
        // The answer has to be ready before the command runs, because its question is asked during
        // the call.
        messages->Answer(IDYES);
        TInvoiceFormLinks::CreateIntrastat(*invoices);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznamy Intrastatu byly úspěšně vytvořeny"));
        // One record from two invoice lines, as the line without a card makes none. An issued
        // invoice gives direction 2, and the country of origin comes from the dialog, since the
        // card has none.
        EXPECT_EQ(iwCount(dm, "Source = 'VF' AND Doklad = 'FV1' AND DovozVyvoz = 2 AND ZemePuvodu = 'DE'"), 1);

        TInvoiceFormLinks::FindIntrastat(*invoices);
        auto *records = qobject_cast<TfmIntrastat *>(FindSForm(QStringLiteral("TfmIntrastat")));
        ASSERT_TRUE(records);
        // The window holds just the invoice's record and that record is marked.
        EXPECT_EQ(dm.taIntra->MarkedRows().Count(), 1);
        EXPECT_EQ(dm.taIntra->RecordCount(), 1);
        records->Free();
    });
}
