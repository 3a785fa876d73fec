/*
 * These tests drive the issued and received invoice windows as a user would, with key clicks, menu
 * actions and dialog buttons, and then read the results back from the datasets, the widgets and
 * the database. prepareInvoicing sets up the series, kind, accounts, customer, warehouse and card
 * the tests count on, and it has to run before a window is opened on them. InvoiceKeys types into
 * edits and grid cells, while the helpers further down open a window, start a received invoice or
 * bring an issued one to a half-typed item. Answers to message boxes are queued before the key
 * that raises them, and modal dialogs are served by a zero timer started before the blocking call.
 * Tests that vary only in their data are table-driven, with one named case per row.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "stock/invoices/forms/TfmSFaktury.h"
#include "stock/forms/StockForms.h"
#include "lib/controls/FLabel.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/forms/InvoiceTextsPage.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "app/QFMain.h"
#include "app/calculator/TfmKalkulacka.h"
#include "app/dialogs/TfmRecordList.h"
#include "app/dialogs/TfmSelect.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmZauctovani.h"
#include "platform/ui/TTabSet.h"

#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstring>

namespace {

using InvoiceWindow = StockProgram;

// The issued-invoice grid's item columns.
enum InvoiceItemColumn
{
    // The values count from 0 and must equal the column positions of the items grid, because
    // typeCell turns them straight into a model index. If a column is moved or inserted before the
    // quantity, this list has to follow, and so do the literal columns 4 and 5 used for the unit
    // and the price in the F12 cases.
    icSklad,
    icPolozkaSkladu,
    icText,
    icMnozstvi,
};

// The series FV of issued invoices, the kind PR (sales, basic VAT), the customer ABC with 30 days to
// pay, the accounts of the kind in the chart, the company's main bank account, and the card ROHLIK of the warehouse HL
// selling at 100 without VAT at 21 %; the company pays VAT.
void prepareInvoicing(TdmS &dm)
{
    // Rows are deleted before they are inserted, so the helper gives the same series and kind
    // whatever the company held before. PristiCislo starts at '1', which is why the first invoice
    // a test makes is FV1 and the next one FV2; many expectations below name those two numbers.
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, Ucet, PristiCislo) "
                              "VALUES ('FV', 'Faktury', 'VF', 'F', '', '311000', '1')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PR'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                              "VALUES ('PR', 'Prodej', 'U', '311000', '604000', 'P')"));
    // The chart gets a three-digit account and its six-digit account for each side of the kind PR.
    // The length of the code decides PocetAU: "311" has three characters and gets 1, "311000" has
    // six and gets 0.
    for (const char *ucet : {"311", "311000", "604", "604000"}) {
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)});
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), std::strlen(ucet) == 3 ? 1 : 0});
    }
    // The tests rely on these values: the 30 in Splatnost turns an invoice date of 2 March 2026
    // into a due date of 1 April, and the name, town and company number are compared later with
    // what the windows fill in or leave empty.
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ABC'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Ulice, PSC, Misto, ICO, DIC, Splatnost, PlatDPH) "
                              "VALUES ('ABC', 'ABC s.r.o.', 'Dlouhá 1', '11000', 'Praha', '12345678', "
                              "'CZ12345678', 30, 1)"));
    db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni) "
                              "VALUES ('Hlavní', '19-2000145399', '0800', '1', ?)"),
               {true});
    // All warehouses are removed, not just HL, so that the company ends up with exactly one. The
    // default-warehouse test depends on that, and the test of the warehouse "00000" adds its
    // second warehouse to this known state.
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, NakupniCena, "
                              "ProdejniCena, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb, Mnozstvi, Blokace, MinMnozstvi) "
                              "VALUES ('HL', 'ROHLIK', 'Rohlík', 'Z', 'ks', 70, 100, 21, 21, ?, 100, 0, 0)"),
               {false});
    // The UPDATE below changes nothing in an empty table, so a row is made first when there is
    // none. An existing row is kept and only its two switches are set.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID) VALUES (1)"));
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET CenyBezDPH = ?, MinusProdej = ?"), {true, false});
    StockProgram::withoutPostingKinds();
    // The rows above were written by SQL past the datasets, which may already hold older contents,
    // so the datasets are read again. A test that changes one of these four tables afterwards
    // repeats the refresh for it before it opens the window.
    dm.taCenik->Refresh();
    dm.dmL().taFirma->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.dmL().taRozvrh->Refresh();
    CurrentFirma()->PlatDPH = true;
}

// The received invoices' series "FP".
void addReceivedSeries(TDatabase &db)
{
    // The helper writes the row and leaves the series dataset as it was. Each caller refreshes
    // taDoklRady afterwards, before it opens the window and selects "FP"; without that the window
    // could miss the series.
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FP'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, Ucet, PristiCislo) "
                              "VALUES ('FP', 'Přijaté', 'PF', 'F', '', '321000', '1')"));
}

// The window as a user works it: an edit typed into and left with Enter, a cell of the current item
// row typed into (the first key opens its editor, Enter ends it).
struct InvoiceKeys
{
    // The window is held by reference, so an InvoiceKeys may not be used after its window has been
    // closed. Tests that reopen a window build a new one for the new form or stop using the old
    // one.
    TfmSFaktury &form;

    // Finds the edit by its object name and gives null when the window has none of that name. type
    // checks for null itself; a caller that uses the result directly counts on the name being
    // right.
    TFDBEdit *edit(const char *name) const { return form.findChild<TFDBEdit *>(QString::fromLatin1(name)); }

    // The whole text is selected first, so the typed keys replace what was there instead of being
    // added to it. Return then leaves the field, which is when the entry takes effect and
    // questions can come up, so an expected question needs its answer queued before this call. The
    // visibility check fails for an edit on a hidden page. A failed ASSERT returns from this
    // helper but does not end the test that called it.
    void type(const char *name, const QString &text) const
    {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        ASSERT_TRUE(e->isVisibleTo(&form)) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Types into one column of the current row; the row itself is not changed. The text needs at
    // least one character, since the first key is what opens the editor. For "ROHLIK" the grid
    // receives "R" and the editor "OHLIK"; for "3" the editor receives nothing more than the
    // closing Return.
    void typeCell(int column, const QString &text) const
    {
        TFDBGrid *grid = form.FDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        QTest::keyClicks(grid, text.left(1));
        // The editor is recognised by having taken the keyboard focus from the grid. If the focus
        // is still on the grid, or nowhere, the cell refused the key and typing the rest would go
        // to the wrong widget.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "no cell editor for column " << column;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

} // namespace

// An issued invoice typed into the window by keyboard, the customer's block filled by its code and two
// lines taken from the price list, saved with F9: the invoice, its items and its totals are stored, and
// the window shows them again when it is opened anew.
TEST_F(InvoiceWindow, AnIssuedInvoiceTypedByKeyboardIsSavedWithItsItemsAndTotals)
{
    // The whole test body is a function that inCompany runs. A failed ASSERT therefore returns
    // from this function, and the lines after it, including the closing of the window, are
    // skipped.
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The tests expect false from OpenLForm when the window is opened, so its result is no
        // sign of the window being there. That is checked separately, by looking the window up
        // under its class name and casting it.
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Caption(), QStringLiteral("Vystavené faktury"));
        const InvoiceKeys keys{*form};

        // The series has to be selected before the new invoice is started, because the number
        // comes from it: series FV with the next number 1 gives DokladS "FV1".
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("FV1"));
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedKdyUskutUP", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        // The answer is queued before the customer's code is typed, since leaving that field asks
        // whether to take over the customer's days to pay. Saying yes gives 2 March plus 30 days,
        // which is 1 April 2026, March having 31 days.
        messages->Answer(IDYES); // to the customer's 30 days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        EXPECT_EQ(keys.edit("fedFirmaNazev")->text(), QStringLiteral("ABC s.r.o."));
        EXPECT_EQ(h.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date(), QDate(2026, 4, 1));
        keys.type("fedText", QStringLiteral("Pecivo"));
        messages->Answer(IDYES); // to the question whether to save
        // From here the refusals of the record checks are collected in Shown rather than waiting
        // for a user. The object has to exist before F9 is pressed.
        ShownDiscrepancies shown;
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        // Each collected refusal is reported with its text without ending the test. The state
        // check below then stops it, so the output holds the reasons as well as the fact that the
        // invoice was not saved.
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the invoice";

        // The pages are addressed by position: 0 is the list of invoices, 1 the items of the
        // current one, 2 the texts, 3 the items of all invoices and 4 the posting page. The header
        // is already saved at this point, so the items are added to a stored invoice.
        ASSERT_TRUE(form->TabChange(1));
        ASSERT_TRUE(form->FDBGrid2->isVisible());
        TFTable &items = *dm.taVydaneFaktP;
        // Each round starts an item with Ctrl+Insert, names the warehouse before the item code,
        // lets the card fill the text and the price, and adds the quantity. The save of each item
        // asks its own question, so an answer is queued in every round.
        for (const char *mnozstvi : {"3", "2"}) {
            SCOPED_TRACE(mnozstvi);
            form->FDBGrid2->setFocus();
            QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
            ASSERT_EQ(items.State(), dsInsert);
            keys.typeCell(icSklad, QStringLiteral("HL"));
            keys.typeCell(icPolozkaSkladu, QStringLiteral("ROHLIK"));
            EXPECT_EQ(items.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Rohlík"));
            EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 100);
            keys.typeCell(icMnozstvi, QString::fromLatin1(mnozstvi));
            messages->Answer(IDYES);
            QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
            ASSERT_EQ(items.State(), dsBrowse);
        }

        TDatabase &db = *dm.dbS();
        // The checks read the database, not the datasets, so they prove that the items were really
        // stored. The two quantities 3 and 2 add up to the 5 expected next.
        EXPECT_EQ(
            db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                .toInt(),
            2);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT SUM(Mnozstvi) FROM SVFP WHERE DoklSRada = 'FV'")).toDouble(),
                  5);
        // Reads one numeric column of the invoice. The column name is put into the SQL text
        // because a name cannot be bound as a parameter; the callers pass fixed names.
        const auto header = [&db](const char *field) {
            return db
                .SelectValue(QStringLiteral("SELECT %1 FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'")
                                 .arg(QString::fromLatin1(field)))
                .toDouble();
        };
        // The header's totals are worked out from the items: 3 × 100 and 2 × 100 make a base of
        // 500, 21 % of it is 105, and together they give 605.
        EXPECT_EQ(header("PocetPolozek"), 2);
        EXPECT_DOUBLE_EQ(header("ZaklDPHz"), 500);
        EXPECT_DOUBLE_EQ(header("DPHz"), 105);
        EXPECT_DOUBLE_EQ(header("Celkem"), 605);

        // Closed and opened again, the window stands on the invoice with its items.
        form->Close();
        // Events are processed before the window is looked for, so that whatever the close has
        // left in the queue is done. The lookup must then find nothing; otherwise the next steps
        // would examine the old window and not a newly opened one.
        QCoreApplication::processEvents();
        ASSERT_FALSE(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        // The reference h is still good here although the window was replaced, because the table
        // belongs to the data module. The invoice is located by series and number, as the reopened
        // window need not stand on it.
        ASSERT_TRUE(
            h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{QStringLiteral("FV"), QStringLiteral("1")}));
        ASSERT_TRUE(form->TabChange(1));
        EXPECT_EQ(form->FDBGrid2->model()->rowCount(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A kind whose posting names no account on the credit side leaves an invoice posted automatically
// without its "Dal" account, which the double-entry checks require: the user fills it in the window's
// posting fields and the invoice is saved; a line typed on the posting page goes into the journal
// under the invoice's designation and marks the invoice posted by hand.
TEST_F(InvoiceWindow, TheAccountsAKindLeavesEmptyAreFilledInTheWindowAndTheInvoiceIsSaved)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        // PX is like PR except for its empty UcetD, which is what leaves the invoice without a
        // credit account. The row is added after prepareInvoicing has run, so the dataset of kinds
        // is refreshed here before the window can use it.
        db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PX'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                                  "VALUES ('PX', 'Prodej bez výnosu', 'U', '311000', '', 'P')"));
        dm.dmL().taDruhy->Refresh();
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const InvoiceKeys keys{*form};

        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedKdyUskutUP", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PX"));
        messages->Answer(IDYES); // to the customer's 30 days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Sluzby"));
        // The posting method is typed after the kind, so the accounts can come from the kind: the
        // debit side shows 311000 at once, while the credit side has nothing to take and is typed
        // by hand in the next step.
        keys.type("fedZpusobUctovani", QStringLiteral("A"));
        EXPECT_EQ(keys.edit("fedUcetMD")->text(), QStringLiteral("311000"));
        keys.type("fedUcetDal", QStringLiteral("604000"));
        messages->Answer(IDYES); // to the question whether to save
        {
            // The collector lives in its own block, so it covers this one save and not the posting
            // line entered later.
            ShownDiscrepancies shown;
            QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        }
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the invoice";
        // The stored account shows that the value typed by the user was kept, although the kind
        // itself names none.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT UcetDal FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                      .toString(),
                  QStringLiteral("604000"));

        // The posting tab follows the others and shows the invoice's journal lines.
        ASSERT_EQ(form->TabSet1->count(), 5);
        ASSERT_TRUE(form->TabChange(4));
        ASSERT_TRUE(form->paZauctovani->isVisible());
        TfmZauctovani *page = form->ZauctovaniPage();
        ASSERT_TRUE(page);
        TFTable &lines = page->taZauctovani();
        // The new line is started through the page's own dataset, and its series must come from
        // the invoice the window stands on. The test sets the accounts and the amount, but not the
        // document.
        lines.Append();
        EXPECT_EQ(lines.FieldByName(QStringLiteral("DoklRada"))->AsString(), QStringLiteral("FV"));
        EXPECT_EQ(lines.FieldByName(QStringLiteral("DokladS"))->AsString(), QString())
            << "the invoice is the source document itself, its line names no other";
        lines.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311000"));
        lines.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("604000"));
        // The amount also serves as a mark: the query below asks for 1000, which tells this line
        // from the one the invoice's own save put into the journal under the same series and
        // number.
        lines.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(1000);
        lines.Post();
        // beside the line the saved invoice posted itself
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'VF' AND DoklRada = 'FV' "
                                                "AND DoklCislo = '1' AND UcetD = '604000' AND Celkem = 1000"))
                      .toInt(),
                  1);
        // The mark is read from the stored invoice. Posting a line in the journal table thus has
        // to write to SVFH as well, not just change what the window shows.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Uctovano FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                      .toString(),
                  QStringLiteral("R"));
        ASSERT_TRUE(form->TabChange(0));
        EXPECT_TRUE(form->FDBGrid1->isVisible());
        form->Close();
        QCoreApplication::processEvents();
    });
}

// What a user entered into an invoice is offered by the default-value key (Shift+F4) in the next one,
// also after the window was closed and opened again; with one warehouse an item's warehouse is that one.
TEST_F(InvoiceWindow, TheLastEnteredValuesAreTheNextInvoicesDefaults)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // Opens the window and returns it, for use before and after the close. EXPECT is used in
        // place of ASSERT because a failing ASSERT returns without a value, which a function
        // returning the form does not allow.
        const auto open = [] {
            EXPECT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
            auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
            form->show();
            QCoreApplication::processEvents();
            return form;
        };
        TfmSFaktury *form = open();
        ASSERT_TRUE(form);
        TFTable &h = *dm.taVydaneFaktH;
        {
            const InvoiceKeys keys{*form};
            ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
            form->MenuItem(QStringLiteral("miNovy"))->trigger();
            keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
            keys.type("fedDruh", QStringLiteral("PR"));
            messages->Answer(IDYES); // to the customer's 30 days to pay
            keys.type("fedFirma", QStringLiteral("ABC"));
            keys.type("fedText", QStringLiteral("Pecivo"));
            messages->Answer(IDYES); // to the question whether to save
            QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
            ASSERT_EQ(h.State(), dsBrowse);
        }
        form->Close();
        QCoreApplication::processEvents();

        // The window is opened anew before the defaults are asked for, so values kept merely in
        // the old window would not be enough to pass.
        form = open();
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(h.State(), dsInsert);
        // Each edit is emptied before Shift+F4, so the value found afterwards must come from the
        // key and not from something the new invoice was already given. The expected values are
        // those typed into the first invoice: kind PR, its text and 2 March 2026.
        for (const char *name : {"fedDruh", "fedText", "fedKdyVyhotUD"}) {
            keys.edit(name)->clear();
            keys.edit(name)->setFocus();
            QTest::keyClick(keys.edit(name), Qt::Key_F4, Qt::ShiftModifier);
        }
        EXPECT_EQ(h.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("PR"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Pecivo"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date(), QDate(2026, 3, 2));
        // The second invoice is dropped before the table moves to FV1. It served just to show the
        // defaults and must not be saved.
        h.Cancel();

        ASSERT_TRUE(
            h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{QStringLiteral("FV"), QStringLiteral("1")}));
        ASSERT_TRUE(form->TabChange(1));
        form->FDBGrid2->setFocus();
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
        TFTable &items = *dm.taVydaneFaktP;
        ASSERT_EQ(items.State(), dsInsert);
        // The warehouse is emptied and the grid is asked for the default directly, without the
        // key. prepareInvoicing left HL as the one warehouse of the company, so the grid can
        // answer without any earlier entry.
        items.FieldByName(QStringLiteral("Sklad"))->Clear();
        form->FDBGrid2->DoDefaultDBValue(items.FieldByName(QStringLiteral("Sklad")));
        EXPECT_EQ(items.FieldByName(QStringLiteral("Sklad"))->AsString(), QStringLiteral("HL"));
        items.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// An invoice without items takes its totals as the user types them; once it has items its totals are
// their sums and the window keeps the user from typing over them.
TEST_F(InvoiceWindow, TheTotalsAreTypedOnlyWhileTheInvoiceHasNoItems)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        // Two headers are written straight into the table, FV1 with an item count of 0 and FV2
        // with 2. The test stores no item rows for them, so PocetPolozek is what marks FV2 as an
        // invoice with items.
        for (const auto &[cislo, pocet] : {std::pair{"1", 0}, std::pair{"2", 2}})
            db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, PocetPolozek) "
                                      "VALUES ('FV', ?, ?, 'F', ?)"),
                       {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo)), pocet});
        dm.taVydaneFaktH->Refresh();
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        TFTable &h = *dm.taVydaneFaktH;
        // FV1 comes twice on purpose. The first visit shows the totals open, FV2 locks them, and
        // the return to FV1 proves that the lock is lifted again when the table moves to an
        // invoice without items.
        for (const auto &[dokladS, locked] : {std::pair{"FV1", false}, std::pair{"FV2", true}, std::pair{"FV1", false}}) {
            SCOPED_TRACE(dokladS);
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QString::fromLatin1(dokladS)));
            QCoreApplication::processEvents();
            for (const char *name : {"fedCelkem", "fedCelkemVlastni", "fedZaklDPHz", "fedDPHz", "fedBezDane"})
                EXPECT_EQ(keys.edit(name)->isReadOnly(), locked) << name;
            // the price basis is shown always, and chosen only with the typed totals
            auto *cenySD = form->findChild<TFDBCheckBox *>(QStringLiteral("fdbchkCenySD"));
            ASSERT_TRUE(cenySD);
            EXPECT_EQ(cenySD->text(), QStringLiteral("v cenách s DPH"));
            EXPECT_EQ(cenySD->DataField(), QStringLiteral("CenySDPH"));
            EXPECT_EQ(cenySD->isEnabled(), !locked);
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// One window of the label test. The class name opens and finds the window; the caption is kept in
// UTF-8 because it contains Czech letters and has to be decoded as such.
struct InvoiceWindowRow
{
    const char *name;
    const char *className;
    const char *caption;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the type. With it a failing case is printed by its name and not as raw bytes.
void PrintTo(const InvoiceWindowRow &row, std::ostream *os)
{
    *os << row.name;
}

const InvoiceWindowRow invoiceWindowRows[] = {
    {"Issued", "TfmSVydaneDokl", "Vystavené faktury"},
    {"Received", "TfmSPrijateDokl", "Přijaté faktury"},
};

// Joins the program fixture with the row as its parameter. The test suite takes its name from this
// class, so each table-driven test in the document has a class of its own.
class InvoiceWindowFields : public StockProgram, public testing::WithParamInterface<InvoiceWindowRow>
{};

} // namespace

// Every field the window shows, in its edits and in the columns of its list and items, has its Czech
// label in the program's catalogue: the status bar and the record checks name a field by it, never by
// the field's internal name.
TEST_P(InvoiceWindowFields, EveryShownFieldHasItsLabel)
{
    const InvoiceWindowRow &row = GetParam();
    inCompany("P", [&] {
        ASSERT_FALSE(OpenLForm(QString::fromLatin1(row.className)));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QString::fromLatin1(row.className)));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Caption(), QString::fromUtf8(row.caption));
        // Checks one field against the catalogue under the table's name. A missing label is
        // reported without stopping, so one run lists all fields that lack one.
        const auto labelled = [](const TFTable &table, const QString &field) {
            EXPECT_TRUE(dmG().FindFieldInfo(table.TableName(), field))
                << table.TableName().toStdString() << " " << field.toStdString();
        };
        // The edits are counted because the loop would pass without checking anything if the panel
        // held no edits, for instance after they were moved elsewhere.
        int edits = 0;
        for (TFDBEdit *edit : form->DetailPanel()->findChildren<TFDBEdit *>()) {
            labelled(form->Header(), edit->DataField());
            ++edits;
        }
        EXPECT_GT(edits, 0);
        // Each grid is paired with the table its columns come from: the list with the headers, the
        // second grid with the items. The same field name is looked up under a different table
        // name in the two, so the pairs must not be swapped.
        for (const auto &[grid, table] :
             {std::pair{form->FDBGrid1, &form->Header()}, std::pair{form->FDBGrid2, &form->Items()}})
            for (int i = 0; i < grid->Columns().Count(); ++i)
                labelled(*table, grid->Columns().Items(i).FieldName);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The test runs once for each row, and the row's name becomes part of the test's name. GoogleTest
// accepts only letters, digits and underscores there and needs the names to differ, hence names
// such as "Issued" without spaces.
INSTANTIATE_TEST_SUITE_P(Windows, InvoiceWindowFields, testing::ValuesIn(invoiceWindowRows),
                         [](const testing::TestParamInfo<InvoiceWindowRow> &info) {
                             return std::string(info.param.name);
                         });

// A variable symbol other invoices carry is shown in the selection dialog before the save: "Zrušit" keeps
// the invoice unsaved with the cursor back in the symbol, "Ignorovat" saves it as typed.
TEST_F(InvoiceWindow, ADuplicateVariableSymbolIsShownAndZrusitGoesBackToIt)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        // keepVarSym is the hook through which the invoice's rules ask the open window about a
        // duplicate symbol. The test calls it directly with a text of its own, so no second
        // invoice with the same symbol has to be stored. It is checked first, since the calls
        // below need it to be set.
        const auto &keepVarSym = dm.InvoiceReactions(false)->Form().keepVarSym;
        ASSERT_TRUE(keepVarSym);
        // Name only labels the round in the output; Ignore decides which button is pressed and
        // what the hook is expected to return.
        const struct
        {
            const char *Name;
            bool Ignore;
        } rows[] = {{"Zrušit", false}, {"Ignorovat", true}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            QString shownCaption, shownText;
            // The hook does not return until the dialog is closed, so the click has to be prepared
            // beforehand. The timer fires inside the dialog's own event loop, reads the caption
            // and the text and presses a button: the second one for "Ignorovat", the first one for
            // "Zrušit". The captured variables stay alive because the call below waits for all
            // this.
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<TfmSelect *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                shownCaption = dialog->Caption();
                shownText = dialog->mmText->toPlainText();
                (row.Ignore ? dialog->Button2 : dialog->Button1)->click();
            });
            // True lets the save go on with the symbol as typed, false stops it. The caption and
            // text are compared after the call because they are filled while it runs; both stay
            // empty when no dialog was shown.
            EXPECT_EQ(keepVarSym(QStringLiteral("FV1 ...")), row.Ignore);
            EXPECT_EQ(shownCaption, QStringLiteral("Duplicity variabilního symbolu"));
            EXPECT_EQ(shownText, QStringLiteral("FV1 ..."));
            // The focus is checked for the refusal alone, as ignoring the duplicate has no reason
            // to send the user back. The window's own focus widget is asked, which does not depend
            // on the window being the active one.
            if (!row.Ignore) {
                QWidget *focused = form->focusWidget();
                ASSERT_TRUE(focused);
                EXPECT_EQ(focused->objectName(), QStringLiteral("fedVarSym"));
            }
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// Opens, finds and shows a window by its class name. It returns null when there is no such window
// or it is not an invoice window, and the callers assert on that. The result of OpenLForm is
// checked by EXPECT, since ASSERT cannot be used in a function that returns a value.
TfmSFaktury *openInvoiceWindow(const char *className)
{
    EXPECT_FALSE(OpenLForm(QString::fromLatin1(className)));
    auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QString::fromLatin1(className)));
    if (form) {
        form->show();
        QCoreApplication::processEvents();
    }
    return form;
}

// The received invoices' window open on a new invoice of the series "FP"; null when it did not open.
TfmSFaktury *newReceivedInvoice(TdmS &dm)
{
    // The series is stored and its dataset refreshed before the window opens, so that "FP" can be
    // selected in it. On success the received invoices' header is left in insert, and the caller
    // has to save or cancel it.
    addReceivedSeries(*dm.dbS());
    dm.dmL().taDoklRady->Refresh();
    TfmSFaktury *form = openInvoiceWindow("TfmSPrijateDokl");
    if (!form || !form->SelectRada(QStringLiteral("FP")))
        return nullptr;
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    return form;
}

// A saved issued invoice FV1 to ABC of the kind PR, the window on its items tab with one new item of
// ROHLIK being typed.
void typeIssuedInvoiceWithItem(TdmS &dm, TfmSFaktury &form, ScriptedMessages &messages, bool inEuro = false)
{
    // The caller must have run prepareInvoicing and passed the issued invoices' window. On return
    // the header is saved and the item is still in insert with its warehouse and code but no typed
    // quantity, so the caller goes on typing, saves it or cancels it. A failed ASSERT ends just
    // this helper, which is why some tests check the item's state again.
    const InvoiceKeys keys{form};
    ASSERT_TRUE(form.SelectRada(QStringLiteral("FV")));
    form.MenuItem(QStringLiteral("miNovy"))->trigger();
    keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
    keys.type("fedDruh", QStringLiteral("PR"));
    messages.Answer(IDYES); // to the customer's days to pay
    keys.type("fedFirma", QStringLiteral("ABC"));
    keys.type("fedText", QStringLiteral("Pecivo"));
    // The currency is set on the field while the invoice is still being typed, before any item
    // exists. The rate of 25 has to come from the currency table, so a caller passing true must
    // first store that rate for EUR and refresh the table.
    if (inEuro) {
        dm.taVydaneFaktH->FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("EUR"));
        ASSERT_DOUBLE_EQ(dm.taVydaneFaktH->FieldByName(QStringLiteral("Kurz"))->AsFloat(), 25);
    }
    messages.Answer(IDYES);
    QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
    ASSERT_EQ(dm.taVydaneFaktH->State(), dsBrowse);
    ASSERT_TRUE(form.TabChange(1));
    form.FDBGrid2->setFocus();
    QTest::keyClick(form.FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
    keys.typeCell(icSklad, QStringLiteral("HL"));
    keys.typeCell(icPolozkaSkladu, QStringLiteral("ROHLIK"));
}

// Answers the choice dialog that the next call opens: the row, or cancel with -1.
void answerChoice(int row, QString *caption = nullptr)
{
    // The timer has to be started right before the call that opens the dialog, because the dialog
    // then holds up the test. The lambda runs after this function has returned, so the row and the
    // pointer are copied into it; the string behind the pointer must live until the dialog closes.
    // A negative row presses the first button, any other row is made current and confirmed with
    // the second.
    QTimer::singleShot(0, [row, caption] {
        auto *dialog = qobject_cast<TfmSelect *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (caption)
            *caption = dialog->Caption();
        if (row < 0) {
            dialog->Button1->click();
            return;
        }
        dialog->StringGrid1->setCurrentCell(row, 0);
        dialog->Button2->click();
    });
}

} // namespace

// A line typed on the posting page is saved by F9 like a line anywhere else, and posted into the journal.
TEST_F(InvoiceWindow, F9SavesTheLineBeingTypedOnThePostingPage)
{
    // The invoice is saved first with posting method "A", and the posting page is opened on it.
    // The line then gets its values through the dataset, while the save itself goes through the
    // keyboard, as F9 is what this test is about.
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        messages->Answer(IDYES);
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Sluzby"));
        keys.type("fedZpusobUctovani", QStringLiteral("A"));
        messages->Answer(IDYES);
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        ASSERT_EQ(dm.taVydaneFaktH->State(), dsBrowse);

        ASSERT_TRUE(form->TabChange(4));
        TfmZauctovani *page = form->ZauctovaniPage();
        ASSERT_TRUE(page);
        TFTable &lines = page->taZauctovani();
        // The page's grid gets the focus before the line is started, so that F9 is pressed where
        // the line is being typed and not in the header edits, where it would concern the invoice.
        page->FDBGridZauctovani->setFocus();
        QCoreApplication::processEvents();
        lines.Append();
        lines.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311000"));
        lines.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("604000"));
        lines.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(1000);
        // No answer is queued for this key, unlike the F9 that saved the invoice. The state shows
        // that the line is no longer being edited, and the query that it reached the journal.
        QTest::keyClick(page->FDBGridZauctovani, Qt::Key_F9);
        EXPECT_EQ(lines.State(), dsBrowse) << "F9 saves the line";
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'VF' AND DoklRada = 'FV' "
                                                   "AND DoklCislo = '1' AND UcetD = '604000' AND Celkem = 1000"))
                      .toInt(),
                  1);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A new received invoice is dated like the last one entered, its supply on the same day, and due after
// the company's days for payables.
TEST_F(InvoiceWindow, ANewReceivedInvoiceHasItsDatesAndDueDate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = newReceivedInvoice(dm);
        ASSERT_TRUE(form);
        TFTable &h = *dm.taPrijateFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        // The date is compared with the one the window remembers and not with a fixed day, because
        // the test does not set what was entered last. The supply date must then be that same day.
        const QDate vyhot = h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date();
        EXPECT_EQ(vyhot, form->RememberedDate());
        EXPECT_EQ(h.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date(), vyhot);
        ASSERT_FALSE(h.FieldByName(QStringLiteral("DatumSpl"))->IsNull());
        // The due date is only required to exist and not to precede the invoice's date. The number
        // of days for payables is a setting of the company that this test does not set, so an
        // exact day cannot be expected.
        EXPECT_GE(h.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date(), vyhot);
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A received invoice's rounding is typed under the supplier, beside the document's currency, and moves
// the total of an invoice without items.
TEST_F(InvoiceWindow, TheReceivedRoundingIsTypedBesideItsCurrency)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = newReceivedInvoice(dm);
        ASSERT_TRUE(form);
        TFTable &h = *dm.taPrijateFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        auto *currency = form->findChild<TFLabel *>(QStringLiteral("laZaokrouhleniMena"));
        ASSERT_TRUE(currency);
        EXPECT_EQ(currency->Caption(), GetFirmaMena(dm));
        const InvoiceKeys keys{*form};
        // The total is remembered first, since the rounding is expected to be added to whatever is
        // there: 0.4 must move it by 0.4.
        const double before = h.FieldByName(QStringLiteral("CelkemVlastni"))->AsFloat();
        // The decimal sign is taken from the current locale, so the typed text is "0,4" under
        // Czech settings and "0.4" under English ones. The total is compared with a small
        // tolerance because adding doubles need not be exact.
        keys.type("fedZaokrouhleni", QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("4"));
        EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("Zaokrouhleni"))->AsFloat(), 0.4);
        EXPECT_NEAR(h.FieldByName(QStringLiteral("CelkemVlastni"))->AsFloat(), before + 0.4, 1e-9);
        // Setting the field is enough for the label to change; no save and no move to another
        // record is needed between the two lines.
        h.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("EUR"));
        EXPECT_EQ(currency->Caption(), QStringLiteral("EUR"));
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// F12 on the recipient's postcode offers the municipalities; the chosen one gives the postcode and the
// town, also where the postcode has several.
TEST_F(InvoiceWindow, ARecipientsPostcodeIsChosenWithItsTown)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        const InvoiceKeys keys{*form};
        auto *partner = form->findChild<TTabSet *>(QStringLiteral("TabSetPartner"));
        ASSERT_TRUE(partner);
        // The recipient's edits are on the second partner tab. The postcode must be visible to
        // take the focus and the key, so the tab is switched and the events processed first.
        partner->setCurrentIndex(1); // "Příjemce"
        QCoreApplication::processEvents();
        TFDBEdit *psc = keys.edit("fedPrijemcePSC");
        ASSERT_TRUE(psc && psc->isVisible());
        psc->setFocus();
        QTest::keyClick(psc, Qt::Key_F12);
        QCoreApplication::processEvents();
        // The list of municipalities opens as an ordinary window and not as a modal dialog, so F12
        // returns at once and the test works with the list directly, without a timer.
        TfmAbsMdiData *obce = form->ChosenForm();
        ASSERT_TRUE(obce);
        TDataSet *list = obce->MainDataSet();
        ASSERT_TRUE(list);
        // a municipality that is not the main post office's of its postcode
        ASSERT_TRUE(list->Locate(QStringLiteral("PSC;Obec"), QVariantList{QStringLiteral("60200"),
                                                                          QStringLiteral("Veveří")}))
            << "no such municipality in the installed list";
        // Confirming carries the row back into the invoice, still in insert. Both fields are then
        // compared, as a town left over from the postcode's main office would be wrong here.
        obce->EndChoice(TfmAbsMdiData::ChoiceConfirmed);
        QCoreApplication::processEvents();
        EXPECT_EQ(h.FieldByName(QStringLiteral("PrijemcePSC"))->AsString(), QStringLiteral("60200"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("PrijemceMisto"))->AsString(), QStringLiteral("Veveří"));
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A received invoice's first item is offered the warehouse "00000" only where the company has one of that
// code; in a company with other warehouses the user chooses.
TEST_F(InvoiceWindow, AReceivedItemIsOfferedOnlyAnExistingWarehouse)
{
    // Each row adds a second warehouse beside HL. With two warehouses the choice is not settled by
    // there being just one, so the offer depends on whether one of them is "00000".
    struct Row
    {
        const char *name;
        const char *secondSklad;
        const char *offered;
    } rows[] = {{"no warehouse 00000", "VD", ""}, {"a warehouse 00000", "00000", "00000"}};
    // prepareInvoicing runs in each round and removes the warehouses, so the second round does not
    // inherit "VD" from the first.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            prepareInvoicing(dm);
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES (?, 'Druhý')"),
                              {QString::fromLatin1(row.secondSklad)});
            TfmSFaktury *form = openInvoiceWindow("TfmSPrijateDokl");
            ASSERT_TRUE(form);
            EXPECT_EQ(form->DefaultSklad(), QString::fromLatin1(row.offered));
            form->Close();
            QCoreApplication::processEvents();
        });
    }
}

// One use of F12 in the items grid. The column is the position in the grid, 4 for the unit and 5
// for the price, and follows the order of InvoiceItemColumn.
struct ItemChoiceCase
{
    const char *name;
    int column;
    int row; // chosen row, -1 cancels
    const char *field;
    // The value is compared together with its type, so a price is written as a double and a unit
    // as a QString. An integer 95 in the table would not be the same statement as 95.0.
    QVariant expected;
    const char *caption;
    bool inEuro = false; // the invoice in euros at 25 crowns
};

class InvoiceItemChoice : public StockProgram, public testing::WithParamInterface<ItemChoiceCase>
{};

// The expected values come from the card as the test sets it: row 1 of the prices is CenaD1 with
// 95, row 5 is MC with 121, and row 1 of the units is 'bal'. A cancelled choice leaves what the
// item took at first, the price 100 and the unit 'ks'. In the euro case 95 stays 95 in JednCenaC
// and is not divided by the rate, which would give 3.8.
const ItemChoiceCase kItemChoiceCases[] = {
    {"ADealerPrice", 5, 1, "JednCena", 95.0, "Zvolte cenu"},
    {"TheTillPrice", 5, 5, "JednCena", 121.0, "Zvolte cenu"},
    {"ACancelledPriceKeepsTheItems", 5, -1, "JednCena", 100.0, "Zvolte cenu"},
    {"AFurtherUnit", 4, 1, "Jednotka", QStringLiteral("bal"), "Vyberte jednotku"},
    {"ACancelledUnitKeepsTheItems", 4, -1, "Jednotka", QStringLiteral("ks"), "Vyberte jednotku"},
    // the card's price is the price in the invoice's currency, as when the item took it from the card
    {"AForeignInvoicesPrice", 5, 1, "JednCenaC", 95.0, "Zvolte cenu", true},
};

// F12 on an item's price or unit offers those of its card.
TEST_P(InvoiceItemChoice, F12OffersTheCards)
{
    const ItemChoiceCase &c = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The card gets its further prices and unit before the window opens, and the dataset is
        // refreshed, so that the dialog has something to offer beside the basic price and unit.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SCENIK SET CenaD1 = 95, MC = 121, Jednotka1 = 'bal', MnozstviJ1 = 10 "
                                         "WHERE PolozkaSkladu = 'ROHLIK'"));
        dm.taCenik->Refresh();
        // The rate has to be in place before the invoice is typed, because the helper checks that
        // the invoice took 25 as soon as its currency is set.
        if (c.inEuro) {
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE LMENY SET Kurz = 25, Mnozstvi = 1 WHERE Mena = 'EUR'"));
            dm.dmL().taMeny->Refresh();
        }
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages, c.inEuro);
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        // Only the column is changed; the row stays on the item being typed, which is the one F12
        // must work on.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), c.column));
        QString caption;
        // The answer is prepared before the key, as the key click does not return until the dialog
        // is closed. If no dialog opens, the caption stays empty and the comparison after the key
        // reports it.
        answerChoice(c.row, &caption);
        QTest::keyClick(grid, Qt::Key_F12);
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        TFTable &items = *dm.taVydaneFaktP;
        EXPECT_EQ(items.FieldByName(QString::fromLatin1(c.field))->Value(), c.expected);
        items.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceItemChoice, testing::ValuesIn(kItemChoiceCases),
                         [](const testing::TestParamInfo<ItemChoiceCase> &info) { return std::string(info.param.name); });

// F12 on an item's "Položka" opens the price list standing on the item's card; the card chosen there
// gives the item its warehouse and item code.
TEST_F(InvoiceWindow, F12OnTheItemOpensThePriceListAndTheChosenCardComesBack)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // A second card is added so that the choice can differ from the item's own card. Had the
        // test confirmed ROHLIK again, it could not tell a card that came back from an item left
        // unchanged.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, "
                                         "ProdejniCena, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb) VALUES ('HL', "
                                         "'HOUSKA', 'Houska', 'Z', 'ks', 3, 12, 12, ?)"),
                          {false});
        dm.taCenik->Refresh();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), icPolozkaSkladu));
        QTest::keyClick(grid, Qt::Key_F12);
        QCoreApplication::processEvents();
        // The price list is an ordinary window, so it is looked up after F12 and driven through
        // its dataset. It must stand on ROHLIK, the code the item had when the key was pressed.
        auto *cenik = qobject_cast<TfmAbsMdiData *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(cenik) << "F12 opened no price list";
        TDataSet &cards = *cenik->MainDataSet();
        EXPECT_EQ(cards.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("ROHLIK"));
        ASSERT_TRUE(cards.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("HOUSKA")));
        // Confirming writes the chosen card into the item, which is still in insert. The text has
        // to change to "Houska" as well, which shows that the item is filled from the new card and
        // does not merely get its code.
        cenik->ConfirmChoice();
        QCoreApplication::processEvents();
        TFTable &items = *dm.taVydaneFaktP;
        EXPECT_EQ(items.FieldByName(QStringLiteral("Sklad"))->AsString(), QStringLiteral("HL"));
        EXPECT_EQ(items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("HOUSKA"));
        EXPECT_EQ(items.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Houska"));
        items.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// F12 on an item without its code puts the price list on the card confirmed last, wherever the list has
// moved since.
TEST_F(InvoiceWindow, F12OnAnEmptyItemPutsThePriceListOnTheCardConfirmedLast)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, "
                                         "ProdejniCena, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb) VALUES ('HL', "
                                         "'ZEMLE', 'Žemle', 'Z', 'ks', 4, 12, 12, ?)"),
                          {false});
        dm.taCenik->Refresh();
        // Without a logged-on user there would be nowhere to keep the last confirmed card, so the
        // test stops here with a clear cause and not at the last comparison.
        ASSERT_TRUE(CurrentUser().LoggedOn()); // the remembered card lives in the user's settings
        // The list stays open for the whole test. The test can therefore keep using the pointer
        // and the dataset taken here and can move the list between the two choices.
        OpenSCenik(); // open before the choices, so that they leave it open
        auto *cenik = qobject_cast<TfmAbsMdiData *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(cenik);
        TDataSet &cards = *cenik->MainDataSet();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        TFDBGrid *grid = form->FDBGrid2;
        // Presses F12 on the item's code. The window is activated and the grid focused each time,
        // because the open price list may have the focus from the previous step.
        auto f12OnTheItem = [&] {
            form->activateWindow();
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), icPolozkaSkladu));
            QTest::keyClick(grid, Qt::Key_F12);
            QCoreApplication::processEvents();
        };
        f12OnTheItem();
        ASSERT_TRUE(cards.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("ZEMLE")));
        cenik->ConfirmChoice();
        QCoreApplication::processEvents();
        TFTable &items = *dm.taVydaneFaktP;
        EXPECT_EQ(items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("ZEMLE"));
        // The item is dropped after the card was confirmed, so it is the confirmation that must be
        // remembered and not a saved item. The list is then moved back to ROHLIK; otherwise the
        // last check would pass simply because the list had not moved.
        items.Cancel();
        ASSERT_TRUE(cards.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("ROHLIK")));

        const InvoiceKeys keys{*form};
        grid->setFocus();
        // The new item gets a warehouse but no code. An item with a code would put the list on its
        // own card, so the empty code is asserted before F12 is pressed.
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
        keys.typeCell(icSklad, QStringLiteral("HL"));
        ASSERT_TRUE(items.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString().isEmpty());
        f12OnTheItem();
        EXPECT_EQ(cards.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("ZEMLE"));
        // The choice opened by the second F12 is ended before the item is cancelled and the
        // windows are closed, so nothing is left waiting for a card. The price list is closed by
        // the test itself, which had opened it.
        cenik->EndChoice(0);
        QCoreApplication::processEvents();
        items.Cancel();
        form->Close();
        cenik->Close();
        QCoreApplication::processEvents();
    });
}

// Ctrl+A in a cell being typed selects the cell's text, as in any text box; the address book keeps its
// Ctrl+A everywhere else.
TEST_F(InvoiceWindow, CtrlAInACellBeingTypedSelectsItsText)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The main window is shown too, so that the program's own use of Ctrl+A for the address
        // book can compete with the editor for the key.
        QWidget *main = MainForm();
        ASSERT_TRUE(main);
        main->show();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), icText));
        // The first key goes to the grid and opens the editor, the rest goes to the editor itself.
        // The editor must then hold exactly "Rohlik": the typed text has replaced the card's
        // "Rohlík", which differs in its accent.
        QTest::keyClicks(grid, QStringLiteral("R"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "no cell editor";
        QTest::keyClicks(editor, QStringLiteral("ohlik"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // Two things are checked, since either could fail alone: the text is selected, and the
        // address book has not been opened by the same key.
        EXPECT_EQ(editor->selectedText(), QStringLiteral("Rohlik"));
        EXPECT_EQ(FindLForm(QStringLiteral("TfmLAdresy")), nullptr) << "Ctrl+A opened the address book";
        dm.taVydaneFaktP->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// Ctrl+A in an edit box of the invoice being typed selects the box's text, as in a cell; the address
// book keeps its Ctrl+A elsewhere.
TEST_F(InvoiceWindow, CtrlAInAnEditBoxSelectsItsText)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        QWidget *main = MainForm();
        ASSERT_TRUE(main);
        main->show();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        const InvoiceKeys keys{*form};
        TFDBEdit *text = keys.edit("fedText");
        ASSERT_TRUE(text);
        text->setFocus();
        QCoreApplication::processEvents();
        // Placing the cursor at 0 also drops any selection, so the typed letters go in front of
        // whatever the new invoice already has in this field. That is why the selection is
        // compared with the edit's full text and the typed word only with its beginning.
        text->setCursorPosition(0);
        QTest::keyClicks(text, QStringLiteral("Rohlik"));
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(text->selectedText(), text->text());
        EXPECT_TRUE(text->text().startsWith(QStringLiteral("Rohlik")));
        EXPECT_EQ(FindLForm(QStringLiteral("TfmLAdresy")), nullptr) << "Ctrl+A opened the address book";
        dm.taVydaneFaktH->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// One use of the calculator. With table true the result is a pair of base and VAT taken from a
// table row, and the two last members name the columns that receive it; with table false they are
// empty and the opening field takes a single value.
struct VatCalculatorCase
{
    const char *name;
    const char *field;
    bool table;           // the VAT table shown and a row of the standard rate chosen
    const char *baseInto; // the columns the pair goes into; empty: the field takes the value
    const char *vatInto;
};

// The second case opens the calculator on the reduced base and chooses a row of the standard rate.
// The pair must go into ZaklDPHz and DPHz all the same.
const VatCalculatorCase kVatCalculatorCases[] = {
    {"APairFromTheStandardBase", "ZaklDPHz", true, "ZaklDPHz", "DPHz"},
    // the calculator's rate decides the columns, not the field it was opened on
    {"AStandardPairFromTheReducedBase", "ZaklDPHs", true, "ZaklDPHz", "DPHz"},
    {"AValueWithoutTheTable", "ZaklDPHz", false, "", ""},
};

class InvoiceVatCalculator : public StockProgram, public testing::WithParamInterface<VatCalculatorCase>
{};

// The calculator key on an invoice's VAT column splits an amount into base and VAT.
TEST_P(InvoiceVatCalculator, TheChoiceGoesIntoTheVatColumns)
{
    const VatCalculatorCase &c = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        TFTable &h = *dm.taVydaneFaktH;
        // The VAT date is not typed by the test but has to be there after the date and kind were
        // entered. It is asserted so that a missing date shows up here and not as a strange table
        // of rates.
        ASSERT_FALSE(h.FieldByName(QStringLiteral("DatumDPH"))->IsNull());
        // The field starts with 1210, an amount that at 21 % splits into a base of 1000 and VAT of
        // 210. This is the total searched for among the calculator's rows.
        h.FieldByName(QString::fromLatin1(c.field))->SetAsFloat(1210);
        TDphRow chosen;
        // The timer works the calculator from inside its own event loop while the call below
        // waits. The expression is set to 500 in every case: without the table this is the result,
        // with the table the chosen row has to win over it.
        QTimer::singleShot(0, [&] {
            auto *calculator = qobject_cast<TfmKalkulacka *>(QApplication::activeModalWidget());
            ASSERT_NE(calculator, nullptr);
            calculator->cbExpr->setEditText(QStringLiteral("500"));
            calculator->SetDphShown(c.table);
            if (c.table) {
                const QVector<TDphRow> &rows = calculator->Rows();
                // Looks for the standard-rate row whose total is 1210 to within half a hundredth.
                // The table's row numbers are one higher than the positions in the vector, so
                // rows[0] is selected as row 1. The row is copied to chosen for the comparison
                // after the dialog has closed.
                for (int row = 0; row < rows.size(); ++row)
                    if (!rows[row].Reduced && qAbs(rows[row].Celkem - 1210) < 0.005) {
                        chosen = rows[row];
                        calculator->SetCurrentRow(row + 1);
                        break;
                    }
            }
            calculator->btOK->click();
        });
        form->EditFieldByKalkulacka(h.FieldByName(QString::fromLatin1(c.field)));
        // The first check makes sure that a row was found at all, because a failure inside the
        // timer could not stop the test. The fields are then compared with the row's own numbers,
        // so the test does not repeat the calculator's rounding.
        if (c.table) {
            ASSERT_NEAR(chosen.Celkem, 1210, 0.005) << "no row of the standard rate";
            EXPECT_DOUBLE_EQ(h.FieldByName(QString::fromLatin1(c.baseInto))->AsFloat(), chosen.Zaklad);
            EXPECT_DOUBLE_EQ(h.FieldByName(QString::fromLatin1(c.vatInto))->AsFloat(), chosen.Dph);
        } else {
            EXPECT_DOUBLE_EQ(h.FieldByName(QString::fromLatin1(c.field))->AsFloat(), 500);
        }
        // A change that is allowed raises no message. The next test covers the opposite case, in
        // which the same call does.
        EXPECT_TRUE(messages->Asked().empty());
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceVatCalculator, testing::ValuesIn(kVatCalculatorCases),
                         [](const testing::TestParamInfo<VatCalculatorCase> &info) {
                             return std::string(info.param.name);
                         });

// While an item is being typed the invoice above it cannot change: the calculator says so.
TEST_F(InvoiceWindow, TheCalculatorLeavesTheInvoiceAboveAnItemBeingTyped)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        // The item has to be in insert for this test to mean anything, so the state is confirmed
        // after the helper, whose own failed checks would not stop the test.
        ASSERT_EQ(dm.taVydaneFaktP->State(), dsInsert);
        TFTable &h = *dm.taVydaneFaktH;
        // The whole value is kept, not a number read from it, so a null that turned into 0 would
        // also count as a change.
        const QVariant before = h.FieldByName(QStringLiteral("ZaklDPHz"))->Value();
        // The refusal is a message box and needs its answer queued before the call. No timer is
        // set for a calculator, as none is expected to open.
        messages->Answer(IDOK);
        form->EditFieldByKalkulacka(h.FieldByName(QStringLiteral("ZaklDPHz")));
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Údaj %1 nelze změnit").arg(h.FieldByName(QStringLiteral("ZaklDPHz"))->DisplayLabel()));
        EXPECT_EQ(h.FieldByName(QStringLiteral("ZaklDPHz"))->Value(), before);
        dm.taVydaneFaktP->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// One choice among the partner's records: the window and series to open, the edit on which F12 is
// pressed, the field it fills and the value and caption expected. The window also decides whether
// the customer question is answered first.
struct PartnerPickCase
{
    const char *name;
    const char *window;
    const char *series;
    const char *edit;
    const char *field;
    const char *expected;
    const char *caption;
};

// The expected values come from the rows the test inserts: ZF7 is the document stored for ABC, and
// 123456789 is the account written to ABC's address. The second caption is put together from the
// partner's code, name and town, which is why "ABC" stands in it twice.
const PartnerPickCase kPartnerPickCases[] = {
    {"TheRelatedDocumentOfAnIssuedInvoice", "TfmSVydaneDokl", "FV", "fedSouvisejiciDoklad", "SouvisejiciDoklad",
     "ZF7", "Související pohledávky a závazky"},
    {"TheSuppliersAccountOfAReceivedInvoice", "TfmSPrijateDokl", "FP", "fedBaUcet", "BaUcet", "123456789",
     "Vyberte účet firmy ABC ABC s.r.o./ Praha"},
};

class InvoicePartnerPick : public StockProgram, public testing::WithParamInterface<PartnerPickCase>
{};

// F12 on the related document and on a received invoice's account chooses among the partner's records.
TEST_P(InvoicePartnerPick, F12ChoosesAmongThePartnersRecords)
{
    const PartnerPickCase &c = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        addReceivedSeries(db);
        // Both records are stored in every case, so the rows of the table differ only in what they
        // open and press. The datasets of series and addresses are refreshed because they are
        // changed by SQL.
        db.ExecSQL(QStringLiteral("UPDATE LADRESY SET BaUcet = '123456789', KodBanky = '0100' WHERE Firma = 'ABC'"));
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DokladS, DoklSRada, DoklSCislo, Agenda, Firma, Text, "
                                  "CelkemVlastni) VALUES ('ZF7', 'ZF', '7', 'PZ', 'ABC', 'Záloha', 500)"));
        dm.dmL().taDoklRady->Refresh();
        dm.dmL().taAdresy->Refresh();
        TfmSFaktury *form = openInvoiceWindow(c.window);
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QString::fromLatin1(c.series)));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = form->Header();
        ASSERT_EQ(h.State(), dsInsert);
        // Setting the customer on an issued invoice asks about the days to pay, while a received
        // one gets no answer queued. The question is refused here because the due date plays no
        // part in this test.
        if (!form->Received())
            messages->Answer(IDNO); // to the customer's days to pay
        h.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("ABC"));
        // The account is emptied after the partner is set, so a value found there later must come
        // from the choice and not from the filling of the partner's block.
        h.FieldByName(QStringLiteral("BaUcet"))->Clear();
        TFDBEdit *edit = keys.edit(c.edit);
        ASSERT_TRUE(edit);
        edit->setFocus();
        QCoreApplication::processEvents();
        QString caption;
        // The picker is modal, so its answer is prepared before F12. OK is pressed without moving
        // in the list, which takes the record it stands on when it opens.
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<TfmRecordList *>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            caption = picker->Caption();
            picker->btOK->click();
        });
        QTest::keyClick(edit, Qt::Key_F12);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(h.FieldByName(QString::fromLatin1(c.field))->AsString(), QString::fromLatin1(c.expected));
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoicePartnerPick, testing::ValuesIn(kPartnerPickCases),
                         [](const testing::TestParamInfo<PartnerPickCase> &info) {
                             return std::string(info.param.name);
                         });

// While an item is being typed the invoice above it is locked, and its writable amounts look locked too.
TEST_F(InvoiceWindow, TheInvoiceAboveAnItemBeingTypedLooksLocked)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        ASSERT_EQ(dm.taVydaneFaktP->State(), dsInsert);
        const InvoiceKeys keys{*form};
        // The sample covers two amounts and a text field, because an amount that is writable by
        // itself could keep its own colours when the window locks it.
        for (const char *name : {"fedZaklDPHz", "fedCelkem", "fedText"}) {
            SCOPED_TRACE(name);
            TFDBEdit *edit = keys.edit(name);
            ASSERT_TRUE(edit);
            EXPECT_FALSE(edit->isEnabled());
            // The comparison uses the application's standard palette for this kind of widget and
            // the colour of the disabled state. An edit that is disabled but keeps a background of
            // its own would pass the first check and fail here.
            const QPalette standard = QApplication::palette(edit);
            EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base),
                      standard.color(QPalette::Disabled, QPalette::Base));
        }
        dm.taVydaneFaktP->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A new issued invoice starts with the company's text above its items; on the page "Texty" the user types
// the text below, which starts the invoice's edit, and F9 saves both with the invoice. Esc brings back
// the text as loaded, a second Esc cancels the edit. The window opened anew shows the saved texts.
TEST_F(InvoiceWindow, TheTextsAboveAndBelowTheItemsAreTypedOnTheirPageAndSavedWithTheInvoice)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        // The company's text is kept as a memo row, and the company's record points to it by key.
        // The old row 900 is removed first so that the insert cannot meet it, and the company is
        // refreshed so that the new invoice sees the key.
        db.ExecSQL(QStringLiteral("DELETE FROM LMEMO WHERE Klic = 900"));
        db.ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic, Poznamka) VALUES (900, 'Fakturujeme Vám:')"));
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET TextNadKlic = 900"));
        dm.dmL().taFirma->Refresh();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_EQ(form->TabSet1->tabText(2), QStringLiteral("&Texty"));
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        messages->Answer(IDYES); // to the customer's 30 days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Pecivo"));
        messages->Answer(IDYES); // to the question whether to save
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse);
        // Reads a stored text by following the invoice's key column to the memo table. It gives an
        // empty string when the invoice has no such text, so a text that was shown but not saved
        // would fail the comparison.
        const auto stored = [&db](const char *key) {
            return db
                .SelectValue(QStringLiteral("SELECT m.Poznamka FROM LMEMO m JOIN SVFH h ON m.Klic = h.%1 "
                                            "WHERE h.DokladS = 'FV1'")
                                 .arg(QLatin1String(key)))
                .toString();
        };
        // The test has not opened the page of texts yet. The text above the items must therefore
        // come from the save of the new invoice itself.
        EXPECT_EQ(stored("TextNahoruKlic"), QStringLiteral("Fakturujeme Vám:"));

        ASSERT_TRUE(form->TabChange(2));
        TInvoiceTextsPage *page = form->TextsPage();
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_EQ(page->meTextNad->toPlainText(), QStringLiteral("Fakturujeme Vám:"));
        page->meTextPod->setFocus();
        // The invoice is in browse when typing begins, so the first key must both start the edit
        // and be kept in the box. The full text is compared afterwards because a reload at the
        // start of the edit could swallow the first letter.
        QTest::keyClicks(page->meTextPod, QStringLiteral("Dekujeme."));
        EXPECT_EQ(h.State(), dsEdit) << "typing a text starts the invoice's edit";
        EXPECT_EQ(page->meTextPod->toPlainText(), QStringLiteral("Dekujeme."));
        messages->Answer(IDYES);
        QTest::keyClick(page->meTextPod, Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse) << "F9 in a text saves the invoice";
        EXPECT_EQ(stored("TextDoluKlic"), QStringLiteral("Dekujeme."));

        // One letter is enough to start another edit. The first Esc must give back the text and
        // leave the invoice in edit, and the second must end the edit; the database is read last
        // to show that the letter was not saved.
        QTest::keyClicks(page->meTextNad, QStringLiteral("x"));
        ASSERT_EQ(h.State(), dsEdit);
        QTest::keyClick(page->meTextNad, Qt::Key_Escape);
        EXPECT_EQ(page->meTextNad->toPlainText(), QStringLiteral("Fakturujeme Vám:"));
        EXPECT_EQ(h.State(), dsEdit) << "the first Esc only brings the text back";
        QTest::keyClick(page->meTextNad, Qt::Key_Escape);
        EXPECT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(stored("TextNahoruKlic"), QStringLiteral("Fakturujeme Vám:"));

        form->Close();
        QCoreApplication::processEvents();
        form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        ASSERT_TRUE(form->TabChange(2));
        // The page is asked for again from the new window. The pointer taken earlier belonged to
        // the window that has been closed.
        EXPECT_EQ(form->TextsPage()->meTextNad->toPlainText(), QStringLiteral("Fakturujeme Vám:"));
        EXPECT_EQ(form->TextsPage()->meTextPod->toPlainText(), QStringLiteral("Dekujeme."));
        form->Close();
        QCoreApplication::processEvents();
    });
}

// An issued invoice kept as a template makes a new invoice in the selected series: dated today (its VAT
// date too: the template's would put the new invoice's supply months back), due by the customer's days, with a number, variable symbol and keys of its own, the same item with its
// totals and the same texts, stored apart from the first invoice's. Without a series selected the user
// is told to choose one and nothing is made.
TEST_F(InvoiceWindow, AnInvoiceIsMadeFromTheTemplateOfAnother)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        const InvoiceKeys keys{*form};
        // The quantity 3 at a price of 100 gives a base of 300 and VAT of 63, so the template's
        // invoice and the one made from it both total 363.
        keys.typeCell(icMnozstvi, QStringLiteral("3"));
        messages->Answer(IDYES);
        QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(dm.taVydaneFaktP->State(), dsBrowse);
        ASSERT_TRUE(form->TabChange(2));
        QTest::keyClicks(form->TextsPage()->meTextNad, QStringLiteral("Fakturujeme:"));
        messages->Answer(IDYES);
        QTest::keyClick(form->TextsPage()->meTextNad, Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse);
        // The list tab is selected before the template is taken, so that the template describes
        // the invoice and not one of its items, as it would with the items grid in use.
        ASSERT_TRUE(form->TabChange(0));
        // without a variable symbol of its own the new invoice takes its number
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("UPDATE SVFH SET VarSym = NULL"));
        h.Refresh();
        form->SaveVzor(QStringLiteral("Pecivo"), form->GetVzorText());

        {
            // The collector surrounds the making of the invoice, because its save goes through the
            // same checks as a typed one and a refusal would otherwise show just as a missing FV2.
            ShownDiscrepancies shown;
            form->ApplyVzor(QStringLiteral("Pecivo"));
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        }
        ASSERT_EQ(h.State(), dsBrowse);
        // Reads a single value; the statements are complete, so nothing is bound. The new invoice
        // is addressed as FV2, the second number of the series after the FV1 typed above.
        const auto value = [&db](const char *sql) {
            return db.SelectValue(QString::fromUtf8(sql));
        };
        const QDate today = QDate::currentDate();
        EXPECT_EQ(value("SELECT COUNT(*) FROM SVFH").toInt(), 2);
        // The source invoice is dated 2 March 2026 and the new one must carry today's date in its
        // three date columns. The due date is today plus the customer's 30 days, not the source's
        // date copied.
        EXPECT_EQ(value("SELECT KdyVyhotUD FROM SVFH WHERE DokladS = 'FV2'").toDate(), today);
        EXPECT_EQ(value("SELECT KdyUskutUP FROM SVFH WHERE DokladS = 'FV2'").toDate(), today);
        EXPECT_EQ(value("SELECT DatumSpl FROM SVFH WHERE DokladS = 'FV2'").toDate(), today.addDays(30));
        EXPECT_EQ(value("SELECT Firma FROM SVFH WHERE DokladS = 'FV2'").toString(), QStringLiteral("ABC"));
        EXPECT_EQ(value("SELECT DoklSCislo FROM SVFH WHERE DokladS = 'FV2'").toString(), QStringLiteral("2"));
        // VarSym was set to null on the source, so the new invoice falls back to its own number,
        // "2". ParZnak takes the whole designation, "FV2".
        EXPECT_EQ(value("SELECT VarSym FROM SVFH WHERE DokladS = 'FV2'").toString(), QStringLiteral("2"));
        EXPECT_EQ(value("SELECT ParZnak FROM SVFH WHERE DokladS = 'FV2'").toString(), QStringLiteral("FV2"));
        EXPECT_EQ(value("SELECT DatumDPH FROM SVFH WHERE DokladS = 'FV2'").toDate(), today);
        // The number of journal lines is compared between the two invoices and not with a fixed
        // figure, so the test stays valid however many lines one invoice produces, as long as both
        // produce the same.
        EXPECT_EQ(value("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'VF' AND DoklRada = 'FV' AND DoklCislo = '2'")
                      .toInt(),
                  value("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'VF' AND DoklRada = 'FV' AND DoklCislo = '1'")
                      .toInt())
            << "the new invoice is posted by its own save";
        EXPECT_EQ(value("SELECT PocetPolozek FROM SVFH WHERE DokladS = 'FV2'").toInt(), 1);
        EXPECT_DOUBLE_EQ(value("SELECT Celkem FROM SVFH WHERE DokladS = 'FV2'").toDouble(), 363);
        EXPECT_EQ(value("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'FV' AND DoklSCislo = '2' AND "
                        "PolozkaSkladu = 'ROHLIK' AND Mnozstvi = 3")
                      .toInt(),
                  1);
        // The table holds two items, one for each invoice. Two different keys mean that the copy
        // did not take over the key of the item it was made from.
        EXPECT_EQ(value("SELECT COUNT(DISTINCT KlicSklad) FROM SVFP").toInt(), 2) << "each item has its own stock key";
        EXPECT_EQ(value("SELECT m.Poznamka FROM LMEMO m JOIN SVFH h ON m.Klic = h.TextNahoruKlic "
                        "WHERE h.DokladS = 'FV2'")
                      .toString(),
                  QStringLiteral("Fakturujeme:"));
        // The texts are equal but their keys must differ. With a shared key, editing the text of
        // one invoice would change the other.
        EXPECT_EQ(value("SELECT COUNT(DISTINCT TextNahoruKlic) FROM SVFH").toInt(), 2);

        // Now no series is selected, so the same template must produce nothing but a message. The
        // count of invoices stays at 2 after it.
        ASSERT_TRUE(form->SelectRada(QString()));
        form->ApplyVzor(QStringLiteral("Pecivo"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady "
                                                        "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Vydané faktury"));
        EXPECT_EQ(value("SELECT COUNT(*) FROM SVFH").toInt(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// One step of the Enter key: the window, the edit to type into, the text, and the edit that must
// have the focus afterwards. An empty text stands for deleting the content and not for leaving the
// edit alone.
struct TEnterRow
{
    const char *name;
    const char *form;
    const char *edit; // typed into and left with Enter
    const char *text; // empty: the edit is emptied
    const char *focused; // the edit that has the focus then
};

void PrintTo(const TEnterRow &row, std::ostream *os)
{
    *os << row.name;
}

// The rows go in contrasting groups: a known code skips the address that was filled from it and an
// unknown one stops at the name to be typed; an emptied VAT date jumps to the total, while a
// filled one goes on to the first VAT column. The received window has its own next field after a
// known partner.
const TEnterRow enterRows[] = {
    {"KnownCustomerGoesToPayment", "TfmSVydaneDokl", "fedFirma", "ABC", "fedZpusobUhrady"},
    {"UnknownCustomerGoesToItsName", "TfmSVydaneDokl", "fedFirma", "XYZ", "fedFirmaNazev"},
    {"CustomerWithoutNameGoesToPayment", "TfmSVydaneDokl", "fedFirmaJmeno", "", "fedZpusobUhrady"},
    {"EmptyVatDateSkipsTheVatColumns", "TfmSVydaneDokl", "fedDatumDPH", "", "fedCelkemVlastni"},
    {"VatDateGoesOn", "TfmSVydaneDokl", "fedDatumDPH", "2.3.2026", "fedZaklDPHs"},
    {"KnownSupplierGoesToCostCentre", "TfmSPrijateDokl", "fedFirma", "ABC", "fedStredisko"},
    {"ReceivedEmptyVatDateSkipsTheVatColumns", "TfmSPrijateDokl", "fedDatumDPH", "", "fedCelkemVlastni"},
};

class InvoiceEnterPath : public StockProgram, public testing::WithParamInterface<TEnterRow>
{
};

} // namespace

// Enter in a header field moves on past what the entry made needless.
TEST_P(InvoiceEnterPath, EnterGoesWhereTheEntryContinues)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // One series serves both windows. It is moved to the received invoices' agenda for the
        // rows of that window, so that FV can be selected in either. The names are compared by
        // content, because equal string literals need not share an address.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Agenda = ? WHERE Rada = 'FV'"),
                          {QString::fromLatin1(std::strcmp(GetParam().form, "TfmSPrijateDokl") == 0 ? "PF" : "VF")});
        dm.dmL().taDoklRady->Refresh();
        TfmSFaktury *form = openInvoiceWindow(GetParam().form);
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        TFDBEdit *edit = keys.edit(GetParam().edit);
        ASSERT_TRUE(edit && edit->isVisible());
        edit->setFocus();
        edit->selectAll();
        // InvoiceKeys::type is not used for this edit because the text may be empty. The selected
        // content is then removed with Delete, which the edit takes as a change, and Return
        // follows in both cases.
        if (*GetParam().text)
            QTest::keyClicks(edit, QString::fromLatin1(GetParam().text));
        else
            QTest::keyClick(edit, Qt::Key_Delete);
        // Only the partner's code can lead to the question about days to pay, so no answer is
        // queued for the other edits.
        if (std::strcmp(GetParam().edit, "fedFirma") == 0)
            messages->Answer(IDYES); // to the partner's days to pay, if asked
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The application's focus is asked, so the test also fails when Enter sends the focus to a
        // widget other than an edit or out of the window.
        auto *focused = qobject_cast<TFDBEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << "the focus left the edits";
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(GetParam().focused));
        (form->Received() ? dm.taPrijateFaktH : dm.taVydaneFaktH)->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceEnterPath, testing::ValuesIn(enterRows),
                         [](const testing::TestParamInfo<TEnterRow> &info) { return std::string(info.param.name); });

// The items of an invoice in euros show and take their prices in euros, as the invoice's total is, and
// their base and VAT in crowns, as its VAT table is; the items of all invoices show crowns.
TEST_F(InvoiceWindow, AForeignInvoicesItemsShowTheirPricesInItsCurrency)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The rate and the company's use of foreign currencies are stored and refreshed before the
        // window is opened. The helper later checks that the invoice took the rate 25.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE LMENY SET Kurz = 25, Mnozstvi = 1 WHERE Mena = 'EUR'"));
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = ?"), {true});
        dm.dmL().taMeny->Refresh();
        dm.dmL().taFirma->Refresh();
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages, true);
        const TGridColumns &columns = form->FDBGrid2->Columns();
        // Finds the field shown under a column title, or an empty name when there is no such
        // title. The columns are read anew at each call, so the same lambda shows what has changed
        // after the tab is switched.
        const auto fieldAt = [&columns](const QString &title) {
            for (int i = 0; i < columns.Count(); ++i)
                if (columns.Items(i).Title == title)
                    return columns.Items(i).FieldName;
            return QString();
        };
        EXPECT_EQ(fieldAt(QStringLiteral("Cena")), QStringLiteral("JednCenaC"));
        EXPECT_EQ(fieldAt(QStringLiteral("Bez DPH")), QStringLiteral("ZakladDPH"));
        EXPECT_EQ(fieldAt(QStringLiteral("DPH")), QStringLiteral("CelkemDPH"));
        for (int i = 0; i < columns.Count(); ++i)
            EXPECT_TRUE(dmG().FindFieldInfo(dm.taVydaneFaktP->TableName(), columns.Items(i).FieldName))
                << "the status bar names " << columns.Items(i).FieldName.toStdString() << " by its label";
        const InvoiceKeys keys{*form};
        // The column is found by its field and not by a fixed position, since the price column of
        // a foreign invoice shows a different field from that of a domestic one.
        keys.typeCell(columns.IndexOf(QStringLiteral("JednCenaC")), QStringLiteral("5"));
        TFTable &items = *dm.taVydaneFaktP;
        EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("JednCenaC"))->AsFloat(), 5);
        messages->Answer(IDYES);
        QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
        ASSERT_EQ(items.State(), dsBrowse);
        // The price typed is 5 euros. At 25 crowns for one euro the stored price in crowns is 125,
        // checked after the save, while the field in euros keeps the 5.
        EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 125) << "in crowns at 25";
        EXPECT_FALSE(items.FieldByName(QStringLiteral("ZakladDPH"))->IsNull()) << "the base column is not empty";

        // The page with the items of all invoices uses the same grid and has to show crowns.
        // Returning to the current invoice's items must bring the euro column back, so the switch
        // is checked in both directions.
        ASSERT_TRUE(form->TabChange(3));
        EXPECT_EQ(fieldAt(QStringLiteral("Cena")), QStringLiteral("JednCena"));
        ASSERT_TRUE(form->TabChange(1));
        EXPECT_EQ(fieldAt(QStringLiteral("Cena")), QStringLiteral("JednCenaC"));
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A template of an invoice without a VAT date makes an invoice without one: a VAT date with no VAT type
// would refuse the new invoice.
TEST_F(InvoiceWindow, AnInvoiceWithoutVatMadeFromItsTemplateHasNoVatDate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        keys.type("fedText", QStringLiteral("Sluzby"));
        TFTable &h = *dm.taVydaneFaktH;
        // The date and the type are cleared together, leaving an invoice with no VAT data at all.
        // They are set on the fields after the kind was typed, because the kind would fill the
        // type in again.
        h.FieldByName(QStringLiteral("DatumDPH"))->Clear();
        h.FieldByName(QStringLiteral("TypDPH"))->Clear();
        messages->Answer(IDYES);
        {
            // For this first save the refusals are collected but not judged; the state check below
            // decides whether the invoice was saved. The invoice made from the template is held to
            // more: any refusal there fails the test.
            ShownDiscrepancies shown;
            QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        }
        ASSERT_EQ(h.State(), dsBrowse);
        ASSERT_TRUE(h.FieldByName(QStringLiteral("DatumDPH"))->IsNull());
        form->SaveVzor(QStringLiteral("Sluzby"), form->GetVzorText());
        {
            ShownDiscrepancies shown;
            form->ApplyVzor(QStringLiteral("Sluzby"));
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        }
        ASSERT_EQ(h.State(), dsBrowse);
        // After the template is applied the table stands on the new invoice, so its number and its
        // missing VAT date can be read from the dataset without a search.
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("FV2"));
        EXPECT_TRUE(h.FieldByName(QStringLiteral("DatumDPH"))->IsNull());
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// The page is returned as a plain widget because the tests only ask whether it is visible. A name
// that does not exist gives null.
QWidget *partnerPage(TfmSFaktury &form, const char *name)
{
    return form.findChild<QWidget *>(QString::fromLatin1(name));
}

// A missing group gives an empty title, so the comparison in the test fails with a readable
// difference.
QString groupTitle(TfmSFaktury &form)
{
    auto *group = form.findChild<QGroupBox *>(QStringLiteral("gbFirma"));
    return group ? group->title() : QString();
}

} // namespace

// An issued invoice keeps its customer and its recipient on two tabs: each tab shows its block, names
// the group after it and puts the cursor into the partner's code; a recipient typed by its code is filled
// from the address book, saved with the invoice and shown again in the window opened anew, which starts
// on the customer.
TEST_F(InvoiceWindow, TheRecipientIsTypedOnItsTabAndSavedWithTheInvoice)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The recipient has values that differ from the customer's in every field compared, so a
        // block filled from the wrong partner would be noticed.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Oddeleni, Ulice, PSC, Misto, Stat) "
                                         "VALUES ('SKL', 'Sklad Beta', 'Příjem', 'Krátká 2', '60200', 'Brno', 'CZ')"));
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        auto *tabs = form->findChild<TTabSet *>(QStringLiteral("TabSetPartner"));
        ASSERT_TRUE(tabs);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Odběratel"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("P&říjemce"));
        EXPECT_TRUE(partnerPage(*form, "paOdberatel")->isVisible());
        EXPECT_FALSE(partnerPage(*form, "paPrijemce")->isVisible());
        EXPECT_EQ(groupTitle(*form), QStringLiteral(" Odběratel "));

        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        messages->Answer(IDYES); // to the customer's days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Pecivo"));

        // The tab is switched while the invoice is being typed. The pages, the group's title and
        // the cursor must all follow, and the customer typed before has to survive until the save,
        // which the stored Firma shows.
        tabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(partnerPage(*form, "paOdberatel")->isVisible());
        EXPECT_TRUE(partnerPage(*form, "paPrijemce")->isVisible());
        EXPECT_EQ(groupTitle(*form), QStringLiteral(" Příjemce "));
        EXPECT_EQ(QApplication::focusWidget(), keys.edit("fedPrijemce"));
        EXPECT_TRUE(keys.edit("fedBaUcet")->isVisible()) << "the invoice's account stays under either partner";
        keys.type("fedPrijemce", QStringLiteral("SKL"));
        EXPECT_EQ(keys.edit("fedPrijemceNazev")->text(), QStringLiteral("Sklad Beta"));
        EXPECT_EQ(keys.edit("fedPrijemceOddele")->text(), QStringLiteral("Příjem"));
        EXPECT_EQ(keys.edit("fedPrijemceMisto")->text(), QStringLiteral("Brno"));
        keys.type("fedPrijemcePSC", QStringLiteral("60200"));
        // The percentage is typed with a decimal comma and must be stored as 0.05. F9 is then
        // pressed in this edit, so the save also has to take in the field that has the focus.
        keys.type("fedProcPenale", QStringLiteral("0,05"));
        messages->Answer(IDYES);
        {
            ShownDiscrepancies shown;
            QTest::keyClick(keys.edit("fedProcPenale"), Qt::Key_F9);
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        }
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsBrowse);
        TDatabase &db = *dm.dbS();
        // Reads a column of FV1 from the database. The value is returned as a variant because the
        // callers need both texts and a number.
        const auto stored = [&db](const char *field) {
            return db.SelectValue(QStringLiteral("SELECT %1 FROM SVFH WHERE DokladS = 'FV1'").arg(QLatin1String(field)));
        };
        EXPECT_EQ(stored("Firma").toString(), QStringLiteral("ABC"));
        EXPECT_EQ(stored("Prijemce").toString(), QStringLiteral("SKL"));
        EXPECT_EQ(stored("PrijemceNazev").toString(), QStringLiteral("Sklad Beta"));
        EXPECT_EQ(stored("PrijemceUlice").toString(), QStringLiteral("Krátká 2"));
        EXPECT_EQ(stored("PrijemceStat").toString(), QStringLiteral("CZ"));
        EXPECT_DOUBLE_EQ(stored("ProcPenale").toDouble(), 0.05);

        tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(partnerPage(*form, "paOdberatel")->isVisible());
        EXPECT_EQ(groupTitle(*form), QStringLiteral(" Odběratel "));
        EXPECT_EQ(QApplication::focusWidget(), keys.edit("fedFirma"));

        form->Close();
        QCoreApplication::processEvents();
        form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        // The invoice is found again without selecting a series. The tabs are then looked up
        // afresh, since those used above went with the closed window.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        EXPECT_TRUE(partnerPage(*form, "paOdberatel")->isVisible());
        form->findChild<TTabSet *>(QStringLiteral("TabSetPartner"))->setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(InvoiceKeys{*form}.edit("fedPrijemceNazev")->text(), QStringLiteral("Sklad Beta"));
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// A recipient as stored on an invoice and whether the command is offered for it. Empty texts are
// stored as nulls, the way a field nobody filled in is.
struct RecipientCommandCase
{
    const char *name;
    const char *prijemce; // empty: none
    const char *psc;      // empty: none
    bool enabled;
};

void PrintTo(const RecipientCommandCase &row, std::ostream *os)
{
    *os << row.name;
}

// The command needs both conditions: no code and a postcode. The second row has a postcode but
// also a code, the third has neither, and each is refused for a different reason.
const RecipientCommandCase recipientCommandCases[] = {
    {"AnAddressWithoutACode", "", "60200", true},
    {"ARecipientFromTheAddressBook", "ABC", "11000", false},
    {"NoPostcode", "", "", false},
};

class InvoiceRecipientCommand : public StockProgram, public testing::WithParamInterface<RecipientCommandCase>
{};

} // namespace

// "Přenést adresu příjemce do adresáře" is offered for a recipient typed by hand with a postcode only:
// a recipient from the address book is there already.
TEST_P(InvoiceRecipientCommand, IsOfferedForAnAddressWithoutACode)
{
    const RecipientCommandCase &c = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        // The invoice is written straight into the table, because typing a recipient by its code
        // would fill the postcode and not every case could be made that way. The dataset is
        // refreshed before FV1 is searched for.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "KdyVyhotUD, Text, Prijemce, PrijemceNazev, PrijemcePSC) VALUES ('FV', '1', "
                                         "'FV1', 'VF', 'F', ?, 'Dodávka', ?, 'Sklad Beta', ?)"),
                          {QDate(2026, 3, 2), *c.prijemce ? QVariant(QString::fromLatin1(c.prijemce)) : QVariant(),
                           *c.psc ? QVariant(QString::fromLatin1(c.psc)) : QVariant()});
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        dm.taVydaneFaktH->Refresh();
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        auto *command = form->findChild<QAction *>(QStringLiteral("miPrijemce"));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QStringLiteral("Pře&nést adresu příjemce do adresáře"));
        // The command's state is worked out when its menu is about to open. The menu holding the
        // action is therefore found first and its signal is sent by hand, which updates the
        // command without a popup that would wait for the user.
        QMenu *menu = nullptr;
        for (QObject *owner : command->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(owner))
                menu = m;
        ASSERT_TRUE(menu);
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(command->isEnabled(), c.enabled);
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceRecipientCommand, testing::ValuesIn(recipientCommandCases),
                         [](const testing::TestParamInfo<RecipientCommandCase> &info) {
                             return std::string(info.param.name);
                         });

// The recipient's address carried into the address book waits there for its code; saved under a new
// code it is a new entry, and a code another entry has is refused with the other entry left as it was.
TEST_F(InvoiceWindow, TheRecipientsAddressBecomesAnAddressBookEntryUnderItsOwnCode)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        // The recipient has a name and an address but no code, as the command requires. The
        // customer on the same invoice is ABC, whose company number must not find its way into the
        // new entry.
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                  "Text, Firma, FirmaNazev, PrijemceNazev, PrijemceOddele, PrijemceUlice, "
                                  "PrijemcePSC, PrijemceMisto, PrijemceStat) VALUES ('FV', '1', 'FV1', 'VF', 'F', ?, "
                                  "'Dodávka', 'ABC', 'ABC s.r.o.', 'Sklad Beta', 'Příjem', 'Krátká 2', '60200', "
                                  "'Brno', 'CZ')"),
                   {QDate(2026, 3, 2)});
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        dm.taVydaneFaktH->Refresh();
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        // The action is triggered directly and leaves the address dataset in insert with the
        // recipient's values. The entry is not stored yet, because its code is still to be given.
        form->findChild<QAction *>(QStringLiteral("miPrijemce"))->trigger();
        TFTable &adresy = *dmL().taAdresy;
        ASSERT_EQ(adresy.State(), dsInsert);
        const auto entry = [&adresy](const char *name) { return adresy.FieldByName(QLatin1String(name))->AsString(); };
        EXPECT_EQ(entry("Nazev"), QStringLiteral("Sklad Beta"));
        EXPECT_EQ(entry("Oddeleni"), QStringLiteral("Příjem"));
        EXPECT_EQ(entry("Ulice"), QStringLiteral("Krátká 2"));
        EXPECT_EQ(entry("PSC"), QStringLiteral("60200"));
        EXPECT_EQ(entry("Stat"), QStringLiteral("CZ"));
        EXPECT_TRUE(adresy.FieldByName(QStringLiteral("ICO"))->IsNull()) << "the customer's numbers stay his";

        // ABC already exists, so this save must fail. The entry stays in insert afterwards, which
        // lets the test give it the free code SKLB and save it again without carrying the address
        // over a second time.
        adresy.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("ABC"));
        messages->Answer(IDYES); // to the question whether to save
        EXPECT_FALSE(TryPostDataSet(adresy)) << "the code of another entry";
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM LADRESY WHERE Firma = 'ABC'")).toString(),
                  QStringLiteral("ABC s.r.o."));
        adresy.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("SKLB"));
        messages->Answer(IDYES);
        ASSERT_TRUE(TryPostDataSet(adresy));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Misto FROM LADRESY WHERE Firma = 'SKLB'")).toString(),
                  QStringLiteral("Brno"));
        // Carrying the address over may have opened the address book, which is closed here if it
        // is there, so it does not stay open behind the test.
        if (QWidget *adresar = FindLForm(QStringLiteral("TfmLAdresy")))
            adresar->close();
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// How an item template goes into an invoice.
struct ItemTemplateCase
{
    // One way of applying an item template. The counts and totals are those of the target invoice
    // after the item was added, not the amounts of the item alone.
    const char *name;
    const char *target;  // the invoice it is applied to
    int tab;             // the tab the window shows then
    bool formerMark;     // the template as "@" and CR instead of "@#13"
    int items;           // the target's items afterwards
    double zaklad, dph;  // its VAT base and VAT at the basic rate
};

void PrintTo(const ItemTemplateCase &row, std::ostream *os)
{
    *os << row.name;
}

// The item is 3 pieces at 100, so its base is 300 and its VAT at 21 % is 63. FV2 starts without
// items and ends with exactly that; FV1 already has the item the template was made from and ends
// with twice as much, 600 and 126.
const ItemTemplateCase itemTemplateCases[] = {
    {"ToAnotherInvoice", "FV2", 1, false, 1, 300, 63},
    {"OnTheListTabToTheCurrentInvoice", "FV2", 0, false, 1, 300, 63},
    {"BesideTheItemItWasMadeFrom", "FV1", 1, false, 2, 600, 126},
    {"WrittenWithTheFormerItemMark", "FV2", 1, true, 1, 300, 63},
};

class InvoiceItemTemplate : public StockProgram, public testing::WithParamInterface<ItemTemplateCase>
{};

} // namespace

// An item template adds one item to the current invoice through the items' own rules: the item takes the
// invoice's series and number and keys of its own, and the invoice's totals and count are its items' again.
TEST_P(InvoiceItemTemplate, AddsAnItemThroughTheItemRules)
{
    const ItemTemplateCase &c = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TfmSFaktury *form = openInvoiceWindow("TfmSVydaneDokl");
        ASSERT_TRUE(form);
        typeIssuedInvoiceWithItem(dm, *form, *messages);
        const InvoiceKeys keys{*form};
        keys.typeCell(icMnozstvi, QStringLiteral("3"));
        messages->Answer(IDYES);
        QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
        TFTable &items = *dm.taVydaneFaktP;
        ASSERT_EQ(items.State(), dsBrowse);
        // The template is taken with the focus in the items grid, which makes it a template of the
        // item. Its text opens with "@#13", followed by the fields as name and value, each ended
        // by a carriage return.
        form->FDBGrid2->setFocus();
        QString text = form->GetVzorText();
        ASSERT_TRUE(text.startsWith(QStringLiteral("@#13DoklSRada=FV\r"))) << text.left(30).toStdString();
        // The first four characters, "@#13", are cut off and replaced by "@" and a carriage
        // return. The rest of the text is left as it was, so the two forms differ in the mark
        // alone.
        if (c.formerMark)
            text = QStringLiteral("@\r") + text.mid(4);

        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_TRUE(form->TabChange(0));
        // A second invoice is typed and saved without items, so that FV2 exists as a target. It is
        // made in every case, also when the item goes to FV1, to keep the rows of the table alike.
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        keys.type("fedKdyVyhotUD", QStringLiteral("3.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        messages->Answer(IDYES);
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Dalsi"));
        messages->Answer(IDYES);
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse);
        // The target is made current and the tab chosen before the template is applied, because
        // the item goes to the invoice the window stands on. The template still names the source's
        // series and number, which must not decide where it goes.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QString::fromLatin1(c.target)));
        ASSERT_TRUE(form->TabChange(c.tab));
        {
            ShownDiscrepancies shown;
            form->ApplyVzorText(text);
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the item: " << lines.join(u'|').toStdString();
        }
        EXPECT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(items.State(), dsBrowse);

        TDatabase &db = *dm.dbS();
        const QString target = QString::fromLatin1(c.target);
        // Cuts the series off the designation: "FV2" gives "2", which is bound to the one
        // parameter in each statement below.
        const QString cislo = target.mid(2);
        const auto value = [&db, &cislo](const char *sql) {
            return db.SelectValue(QString::fromLatin1(sql), {cislo});
        };
        EXPECT_EQ(value("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'FV' AND DoklSCislo = ? AND "
                        "PolozkaSkladu = 'ROHLIK' AND Mnozstvi = 3")
                      .toInt(),
                  c.items);
        EXPECT_EQ(value("SELECT PocetPolozek FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = ?").toInt(), c.items);
        EXPECT_DOUBLE_EQ(value("SELECT ZaklDPHz FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = ?").toDouble(),
                         c.zaklad);
        EXPECT_DOUBLE_EQ(value("SELECT DPHz FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = ?").toDouble(), c.dph);
        EXPECT_DOUBLE_EQ(value("SELECT Celkem FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = ?").toDouble(),
                         c.zaklad + c.dph);
        // In every case there are two items in all, the original and the added one, either on two
        // invoices or both on FV1. Two different values in each key column show that the new item
        // did not keep the keys written in the template.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(DISTINCT Klic) FROM SVFP")).toInt(), 2);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(DISTINCT KlicSklad) FROM SVFP")).toInt(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceItemTemplate, testing::ValuesIn(itemTemplateCases),
                         [](const testing::TestParamInfo<ItemTemplateCase> &info) {
                             return std::string(info.param.name);
                         });
