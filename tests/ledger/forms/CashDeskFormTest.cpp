/*
 * Exercises the cash desk window end to end. The shared fixture prepares a company database, an
 * accounting module with the program's posting engine and a window open on series PO; the
 * parameterised suites derive from it and add only their row type. A test acts through menu
 * commands, edits, tabs or the data sets themselves, then compares the current record, the rows
 * read by SQL from CPOKL, CPOKLSD and CDENIK, and what labels and the status bar show. The first
 * voucher of a series is numbered 0001, and the tests address it by that number. Modal dialogs are
 * answered by a timer armed before the call that opens them.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/PostingService.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPokladna.h"
#include "ledger/forms/TfmZauctovani.h"

#include "app/calculator/TfmKalkulacka.h"
#include "app/dialogs/TfmMsgList.h"
#include "app/dialogs/TfmRecordList.h"
#include "platform/db/TQuery.h"

#include "data/DataModG.h"
#include "data/company/TBoFirma.h"
#include "data/schema/InstallData.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The cash desk of an open double-entry company with the program's posting engine, the series PO and
// the kinds PRI (receipt, 211000/602000) and VYD (expenditure, 501000/211000).
class CashDeskForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because everything below uses its context, dm, dir and g.
        // An ASSERT that fails there only returns from that function, so the fatal failure has to
        // be asked for before going on.
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Set before the context is handed to ConnectAccounting; it answers false for every field,
        // so no field is reported as read-only.
        context.IsFieldReadOnly = [](const TField &) { return false; };
        // The fixture owns the module, while g receives a bare pointer on the next line. TearDown
        // therefore has to clear that pointer before the module is destroyed.
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        dmC->SetPosting(MakeEnginePosting(*dmC));
        // The series is stored before the window opens, so SelectRada below can find it in the
        // tree. A test that adds a series later has to call TableChanged on the form to make it
        // appear.
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        // Three-digit codes are the synthetic accounts and get PocetAU 1, six-digit ones are the
        // analytic accounts and get 0: "211" has size 3 and gets 1, "211000" gets 0. The posting
        // page test relies on this when it expects 211 to be refused.
        for (const char *ucet : {"211", "211000", "602", "602000", "501", "501000"})
            storeRow(QStringLiteral("LROZVRH"),
                     {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                      {QStringLiteral("TypUctu"), QStringLiteral("A")},
                      {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
        kind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        kind(QStringLiteral("VYD"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("211000"));
        // CZK is the currency that the balance texts expect. The implied posting mode A matters to
        // the keyboard test, which never enters a mode and still expects the saved voucher to be
        // posted.
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = ?, ImplZpusobUctovani = ?"),
                            {QStringLiteral("CZK"), QStringLiteral("A")});
        // The update above went to the database past the data set, so the company record has to be
        // read again before the window opens on it.
        dm->taFirma->Refresh();
        OpenLForm(QStringLiteral("TfmCPokladna"));
        form = qobject_cast<TfmCPokladna *>(FindLForm(QStringLiteral("TfmCPokladna")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("PO")));
    }
    void TearDown() override
    {
        // The window goes before the accounting module because it works on that module's tables.
        // It is looked up by name instead of through form, which stays null when SetUp stops
        // early; deleting a null pointer does nothing.
        delete FindLForm(QStringLiteral("TfmCPokladna"));
        // g can be null when the base SetUp failed. Clearing the module here keeps g from holding
        // a pointer to an object that the next statement destroys.
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    // Stores one voucher kind, with its code doubling as its name. A test that has to tell the two
    // apart, such as the one on entered proposals, first changes Nazev by SQL.
    void kind(const QString &druh, const QString &smer, const QString &md, const QString &d)
    {
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), druh},
                                            {QStringLiteral("Nazev"), druh},
                                            {QStringLiteral("SmerPlatby"), smer},
                                            {QStringLiteral("UcetMD"), md},
                                            {QStringLiteral("UcetD"), d}});
    }

    // Gives null when the window has no child of that name and type. Most callers of command
    // dereference the result at once, so a renamed action ends the run instead of failing a single
    // check.
    TFDBEdit *edit(const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); }
    QAction *command(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }

    // Types into an edit and confirms with Enter, as a user does.
    void type(const char *name, const QString &text)
    {
        TFDBEdit *e = edit(name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(e) << name;
        e->setFocus();
        // Selecting everything makes the typed text replace what the edit already holds, such as
        // the date proposed for a new voucher, instead of being inserted into it.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // A voucher saved through the table, as the editor would store it.
    void voucher(const QString &druh, double castka, const QString &mode, const QDate &datum = QDate(2026, 3, 2))
    {
        // The mode decides who posts: with A the engine posts the voucher as it is saved, with N
        // it adds no journal lines and they can be typed on the posting page, with S the items are
        // posted instead of the header. The default date is fixed, so results do not depend on the
        // day of the run. The table is left on the new voucher, which the tests then go on working
        // with.
        TFTable &t = *dmC->taPokladna;
        t.Append();
        t.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(datum);
        t.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(mode);
        t.FieldByName(QStringLiteral("Druh"))->SetAsString(druh);
        t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(castka);
        t.Post();
    }

    int journalLines(const QString &cislo, int klic = -1)
    {
        // Zero is a meaningful key, that of the voucher's own line, whereas a positive one belongs
        // to an item with that Klic in CPOKLSD. Hence a negative number means "count all lines of
        // the voucher".
        if (klic < 0)
            return dmC->dbS()
                ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'PO' AND DoklCislo = ?"),
                              {cislo})
                .toInt();
        return dmC->dbS()
            ->SelectValue(
                QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'PO' AND DoklCislo = ? AND Klic = ?"),
                {cislo, klic})
            .toInt();
    }
    QString uctovano(const QString &cislo)
    {
        // Reads the posting flag as stored, not as the table has it in memory. The tests meet
        // three values: N for no lines, A after posting by the engine, R once lines have been
        // typed on the posting page.
        return dmC->dbS()
            ->SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL WHERE DoklRada = 'PO' AND DoklCislo = ?"), {cislo})
            .toString();
    }
    // Builds the amount as the balance texts show it: two decimals in the current locale, padded
    // on the left to nine characters. With a decimal point 700 gives "700.00", six characters, so
    // three spaces go in front. A longer text is kept whole, since rightJustified does not cut by
    // default.
    static QString amount(double value) { return QLocale().toString(value, 'f', 2).rightJustified(9); }

    std::unique_ptr<TdmC> dmC;
    // Not owned here: the window is deleted by name in TearDown. A test that closes and reopens
    // the window must assign this again, or it would point to a deleted object.
    TfmCPokladna *form = nullptr;
};

// Follows one receipt through its whole life: typed, posted by saving, shown on the posting tab,
// unposted and posted again.
TEST_F(CashDeskForm, AVoucherEnteredByKeyboardIsPostedIntoTheJournal)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Pokladna"));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &t = *dmC->taPokladna;
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PO0001"));
    // A new voucher proposes the remembered date. Saving below replaces it with the typed one, 2
    // March 2026, which is checked after the save.
    EXPECT_EQ(t.FieldByName(QStringLiteral("KdyVystaveno"))->AsDateTime().date(), form->RememberedDate());
    type("fedDatum", QStringLiteral("2.3.2026"));
    type("fedDruh", QStringLiteral("PRI"));
    type("fedText", QStringLiteral("Vklad do pokladny"));
    type("fedCastkaVlastni", QStringLiteral("1000"));
    // Saving also posts the voucher; no posting command is given before the journal is read.
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(uctovano(QStringLiteral("0001")), QStringLiteral("A"));
    EXPECT_EQ(form->RememberedDate(), QDate(2026, 3, 2));
    // The amount is compared as a number: each engine spells a real number in SQL text its own way.
    const QVariant line = dmC->dbS()->SelectValue(QStringLiteral(
        "SELECT UcetMD || '/' || UcetD || '/' || Text FROM CDENIK WHERE DoklRada = 'PO' AND DoklCislo = '0001'"));
    // The accounts were never typed: they come from kind PRI, debit 211000 and credit 602000,
    // while the text comes from the voucher.
    EXPECT_EQ(line.toString(), QStringLiteral("211000/602000/Vklad do pokladny"));
    const QVariant celkem = dmC->dbS()->SelectValue(
        QStringLiteral("SELECT Celkem FROM CDENIK WHERE DoklRada = 'PO' AND DoklCislo = '0001'"));
    EXPECT_EQ(celkem.typeId(), QMetaType::Double) << "a real number reads as one on either engine";
    EXPECT_EQ(celkem.toDouble(), 1000.0);
    EXPECT_EQ(form->StatusBar1->PanelText(form->ZustatekPanel()), QStringLiteral("Zůstatek %1 CZK").arg(amount(1000)));
    // The posting tab lists the line and says the voucher is posted.
    ASSERT_EQ(form->TabSet1->count(), 3);
    // The posting page is asked for only after the switch to this tab, so both the switch and the
    // page are asserted before anything on the page is read.
    ASSERT_TRUE(form->TabSet1Change(2));
    ASSERT_TRUE(form->ZauctovaniPage());
    EXPECT_EQ(form->ZauctovaniPage()->taZauctovani().RecordCount(), 1);
    EXPECT_EQ(form->ZauctovaniPage()->laZbyva->text(), QStringLiteral("Doklad je zaúčtován"));
    // Unposting removes the lines; the journal can no longer be opened for it.
    command("miOductovat")->trigger();
    EXPECT_EQ(journalLines(QStringLiteral("0001")), 0);
    EXPECT_EQ(uctovano(QStringLiteral("0001")), QStringLiteral("N"));
    // The enabled state is worked out by this call, so the test makes it after the voucher's state
    // has changed and before looking at the action.
    form->UpdateMenuItems();
    EXPECT_FALSE(command("miOpenDenik")->isEnabled());
    // Called directly and not through the menu action, so that the method's own refusal and its
    // message are checked as well as the disabled action.
    form->OpenDenik(false);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nelze otevřít zaúčtování. Doklad nebyl dosud zaúčtován."));
    command("miZauctovat")->trigger();
    // Exactly one line again: the earlier posting left nothing behind that would make it two.
    EXPECT_EQ(journalLines(QStringLiteral("0001")), 1);
}

// The posting page of a voucher of 1 000.00 not posted by the engine: the lines typed on it and what
// its label says of the rest.
struct PageRow
{
    // Also serves as the test's name once its spaces are replaced, so it must be unique within the
    // suite and otherwise consist of letters, digits and underscores.
    const char *name;
    // Amounts typed into Celkem, one journal line each, in this order. An empty list leaves the
    // voucher without any posting.
    std::vector<double> lines;
    QString label;
    // The label is bold when the lines do not cover the voucher's amount or exceed it, and plain
    // when it says that the voucher is posted.
    bool bold;
};

class CashDeskPostingPage : public CashDeskForm, public testing::WithParamInterface<PageRow>
{};

TEST_P(CashDeskPostingPage, TheLabelTellsWhatIsLeftToPost)
{
    const PageRow &row = GetParam();
    // Mode N keeps the engine from adding a line of its own, so the number of journal lines can be
    // compared with the number of typed ones.
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("N"));
    ASSERT_TRUE(form->TabSet1Change(2));
    TfmZauctovani &page = *form->ZauctovaniPage();
    TFTable &w = page.taZauctovani();
    int poradi = 0;
    for (double celkem : row.lines) {
        w.Append();
        // The page fills in the order and the voucher number itself as the line is begun: 1 for
        // the first line, 2 for the second.
        EXPECT_EQ(w.FieldByName(QStringLiteral("Poradi"))->AsInteger(), ++poradi);
        EXPECT_EQ(w.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PO0001"));
        w.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        w.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        w.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(celkem);
        w.Post();
    }
    EXPECT_EQ(page.laZbyva->text(), row.label);
    EXPECT_EQ(page.laZbyva->font().bold(), row.bold);
    // Posting a line on the page writes it to the journal at once; the voucher itself is not saved
    // again in between.
    EXPECT_EQ(journalLines(QStringLiteral("0001")), int(row.lines.size()));
    // The flag tells only whether lines were typed, not whether they add up: 400 out of 1000 gives
    // R just as 600 + 400 does.
    EXPECT_EQ(uctovano(QStringLiteral("0001")), row.lines.empty() ? QStringLiteral("N") : QStringLiteral("R"));
}

// The label compares the sum of the lines with 1000. 600 + 400 leaves nothing; 999.996 leaves
// 0.004, less than half a hundredth, and counts as fully posted; 400 leaves 600 to post; 600 + 500
// makes 1100, which is 100 too much.
INSTANTIATE_TEST_SUITE_P(
    Rows, CashDeskPostingPage,
    testing::Values(
        PageRow{"no lines", {}, QStringLiteral("Doklad není zaúčtován nebo jsou zaúčtovány jednotlivé položky"), true},
        PageRow{"the whole amount", {600, 400}, QStringLiteral("Doklad je zaúčtován"), false},
        PageRow{"within half a hundredth", {999.996}, QStringLiteral("Doklad je zaúčtován"), false},
        PageRow{"part of it", {400}, QStringLiteral("Do celkové částky dokladu zbývá zaúčtovat   600.00 CZK"), true},
        PageRow{"more than the amount",
                {600, 500},
                QStringLiteral("Součet částek zaúčtování je vyšší než celková částka dokladu o   100.00 CZK (u aut. "
                               "účtování ignorujte)"),
                true}),
    [](const testing::TestParamInfo<PageRow> &info) {
        // GoogleTest accepts no spaces in a parameter's name, so "part of it" becomes
        // "part_of_it".
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// The VAT panels of the voucher and of its item: the bases, rates and VAT under captioned columns, each
// row named by its rate; no row is captioned by a bare "%".
TEST_F(CashDeskForm, TheVatPanelsCaptionTheirColumnsAndRows)
{
    // headings and standardRow run in parallel, so both must have the same length and order. Index
    // 1 means the rate in paDPH but the VAT in paDPHPolozka, because the item's panel has no rate
    // column.
    const struct
    {
        const char *panel;
        QStringList headings;
        std::vector<std::pair<const char *, const char *>> rows; // the row's first edit and its caption
        std::vector<const char *> standardRow;                   // the standard rate's edits, column by column
    } panels[] = {
        {"paDPH",
         {QStringLiteral("Základ"), QStringLiteral("Sazba %"), QStringLiteral("DPH")},
         {{"fedZaklDPHz", "Základní"}, {"fedZaklDPHs", "Snížená"}, {"fedBezDane", "Bez daně"}},
         {"fedZaklDPHz", "fedSazbaDPHz", "fedDPHz"}},
        {"paDPHPolozka",
         {QStringLiteral("Základ"), QStringLiteral("DPH")},
         {{"fedZaklDPHzPolozka", "Základní"}, {"fedZaklDPHsPolozka", "Snížená"}, {"fedBezDanePolozka", "Bez daně"}},
         {"fedZaklDPHzPolozka", "fedDPHzPolozka"}},
    };
    for (const auto &p : panels) {
        SCOPED_TRACE(p.panel);
        auto *group = form->findChild<QGroupBox *>(QString::fromLatin1(p.panel));
        ASSERT_TRUE(group);
        auto *grid = qobject_cast<QGridLayout *>(group->layout());
        ASSERT_TRUE(grid);
        // Gives the row and column of a widget placed directly in the panel's grid. The spans are
        // read only because getItemPosition demands them.
        const auto cellOf = [grid](QWidget *w) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
            return std::pair{row, column};
        };
        // An empty cell, or one holding something other than a label, gives an empty string, so
        // the comparison fails with a message and no null pointer is followed. The ampersand
        // marking a keyboard shortcut is removed, so "&DPH" compares equal to "DPH".
        const auto labelAt = [grid](int row, int column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            return label ? label->text().remove(QLatin1Char('&')) : QString();
        };
        for (const QLabel *label : group->findChildren<QLabel *>())
            EXPECT_NE(label->text(), QStringLiteral("%")) << "a row captioned by a bare percent sign";
        // The standard rate's base is the anchor: its row is the one right below the headings, and
        // its column is the one in which the other bases have to stand.
        const auto [firstRow, firstColumn] = cellOf(edit(p.standardRow.front()));
        for (int i = 0; i < int(p.standardRow.size()); ++i) {
            const auto [row, column] = cellOf(edit(p.standardRow[std::size_t(i)]));
            EXPECT_EQ(row, firstRow) << p.standardRow[std::size_t(i)];
            // The heading is looked for exactly one row above the edits, in the edit's own column,
            // so a caption shifted by one column is caught.
            EXPECT_EQ(labelAt(firstRow - 1, column), p.headings.value(i)) << p.standardRow[std::size_t(i)];
        }
        for (const auto &[name, caption] : p.rows) {
            const auto [row, column] = cellOf(edit(name));
            EXPECT_EQ(column, firstColumn) << name << ": the bases stand under one another";
            // Row captions are expected in the grid's first column, whatever column the edit is
            // in.
            EXPECT_EQ(labelAt(row, 0), QString::fromUtf8(caption)) << name;
        }
    }
}

TEST_F(CashDeskForm, PostingPageLinesTakeTheNextOrderAndTheirDeletionSetsTheFlag)
{
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("N"));
    ASSERT_TRUE(form->TabSet1Change(2));
    TfmZauctovani &page = *form->ZauctovaniPage();
    TFTable &w = page.taZauctovani();
    // Two of the amounts are equal on purpose of no check here: the lines are later found by
    // Poradi, not by amount.
    for (double celkem : {300.0, 300.0, 400.0}) {
        w.Append();
        w.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        w.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        w.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(celkem);
        w.Post();
    }
    // lines 1 and 3 left: the next is 4
    ASSERT_TRUE(w.Locate(QStringLiteral("Poradi"), 2));
    w.Delete();
    EXPECT_EQ(uctovano(QStringLiteral("0001")), QStringLiteral("R"));
    w.Append();
    EXPECT_EQ(w.FieldByName(QStringLiteral("Poradi"))->AsInteger(), 4);
    // The line was begun only to read its proposed order, so it is dropped before it reaches the
    // journal.
    w.Cancel();
    ASSERT_TRUE(w.Locate(QStringLiteral("Poradi"), 1));
    w.Delete();
    // One line, number 3, is still there, so the flag stays R. Only deleting the last one below
    // turns it back to N.
    EXPECT_EQ(uctovano(QStringLiteral("0001")), QStringLiteral("R"));
    ASSERT_TRUE(w.Locate(QStringLiteral("Poradi"), 3));
    w.Delete();
    EXPECT_EQ(uctovano(QStringLiteral("0001")), QStringLiteral("N"));
    EXPECT_EQ(journalLines(QStringLiteral("0001")), 0);
    // A synthetic account with analytic accounts is refused as it is typed, a non-digit symbol too.
    w.Append();
    // The refusal comes from the assignment itself, before any attempt to post the line.
    EXPECT_THROW(w.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211")), EAbort);
    EXPECT_THROW(w.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12a")), EAbort);
    // An empty symbol has to be accepted: this assignment is not wrapped in an expectation, so an
    // exception from it would fail the test.
    w.FieldByName(QStringLiteral("VarSym"))->SetAsString(QString());
    w.Cancel();
}

// A posting line's date is typed as every date of the books: a day alone is completed with today's month
// and year.
TEST_F(CashDeskForm, PostingPageDateTakesADayAlone)
{
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("N"));
    ASSERT_TRUE(form->TabSet1Change(2));
    TFTable &w = form->ZauctovaniPage()->taZauctovani();
    w.Append();
    TField &datum = *w.FieldByName(QStringLiteral("KdyUcPripad"));
    // SetText goes through the parsing of typed text, which assigning a date value would bypass.
    // Day 15 exists in every month, so the check holds whatever today's month is.
    EXPECT_NO_THROW(datum.SetText(QStringLiteral("15")));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(datum.AsDateTime().date(), QDate(today.year(), today.month(), 15));
    // Day and month without a year: "2.5" is read as 2 May, and only the year is taken from today.
    datum.SetText(QStringLiteral("2.5"));
    EXPECT_EQ(datum.AsDateTime().date(), QDate(today.year(), 5, 2));
    w.Cancel();
}

// The page's grid offers the window's record menu, and moving between its columns describes the column's
// field in the status bar.
TEST_F(CashDeskForm, PostingPageGridBelongsToTheWindow)
{
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("N"));
    ASSERT_TRUE(form->TabSet1Change(2));
    TfmZauctovani &page = *form->ZauctovaniPage();
    EXPECT_EQ(page.FDBGridZauctovani->contextMenuPolicy(), Qt::CustomContextMenu);
    QWidget *main = form->window();
    // Keyboard focus is given only to widgets of an active window, and the field descriptions
    // follow the focus. The window is therefore shown and waited for before ActivateForm is
    // called.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    TFTable &w = page.taZauctovani();
    // One stored line gives the grid a record to stand on while the columns are being changed.
    w.Append();
    w.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
    w.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
    w.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(1000);
    w.Post();
    TFDBGrid *grid = page.FDBGridZauctovani;
    grid->setFocus();
    // Each name differs from the one before it, so every pass really moves to another column.
    for (const char *name : {"UcetD", "Celkem", "UcetMD"}) {
        SCOPED_TRACE(name);
        int column = -1;
        // The column is found by its field name, in any letter case, so the test does not depend
        // on how the grid's columns are ordered.
        for (int c = 0; c < grid->Columns().Count(); ++c)
            if (grid->Columns().Items(c).FieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                column = c;
        ASSERT_GE(column, 0);
        grid->SelectColumn(column);
        // Makes sure that the grid stands on the intended field; otherwise the hint below could
        // match that of another column.
        ASSERT_EQ(grid->SelectedField(), w.FieldByName(QString::fromLatin1(name)));
        EXPECT_EQ(form->StatusBar1->PanelText(2), dmG().GetFieldShortHint(*grid->SelectedField()));
    }
}

// The calculator key on a voucher's VAT column opens the VAT calculator of the document frame (its rows
// by rate are checked on the invoices, which share the routine); a plain value goes into the field itself.
TEST_F(CashDeskForm, TheVatCalculatorWritesIntoTheVatColumn)
{
    voucher(QStringLiteral("PRI"), 1210, QStringLiteral("N"));
    TFTable &t = *dmC->taPokladna;
    bool opened = false;
    // Armed before the calculator opens, because the call below returns only after the modal
    // window is closed. The callback runs inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *calculator = qobject_cast<TfmKalkulacka *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only the lambda. The flag set after it tells the test that the
        // calculator was really found and filled in.
        ASSERT_NE(calculator, nullptr);
        opened = true;
        calculator->cbExpr->setEditText(QStringLiteral("1000"));
        // Without the VAT breakdown the calculator returns a plain value, so the 1000 goes
        // straight into the field it was opened on.
        calculator->SetDphShown(false);
        calculator->btOK->click();
    });
    form->EditFieldByKalkulacka(t.FieldByName(QStringLiteral("ZaklDPHz")));
    EXPECT_TRUE(opened);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("ZaklDPHz"))->AsFloat(), 1000);
    // The calculator changed the voucher in the table's buffer only; cancelling drops that before
    // the window is closed.
    t.Cancel();
}

// The posting page's lines are journal lines: the status bar and the messages name their fields as the
// journal does, never by the column's internal name.
TEST_F(CashDeskForm, PostingPageFieldsCarryTheJournalsLabels)
{
    // the program's catalogue, and a window opened after it, as in the program
    LoadInstallData(*g->dbL(), QStringLiteral("GDATA/L"));
    // The catalogue was loaded straight into the database, so both tables are closed and opened
    // again to see its rows before the catalogue is applied.
    for (TFTable *t : {g->taFields, g->taTables}) {
        t->Close();
        t->Open();
    }
    g->ApplyFieldCatalogToAll();
    // From here until the new window has been assigned, form points to a deleted object and must
    // not be used.
    delete FindLForm(QStringLiteral("TfmCPokladna"));
    OpenLForm(QStringLiteral("TfmCPokladna"));
    form = qobject_cast<TfmCPokladna *>(FindLForm(QStringLiteral("TfmCPokladna")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PO")));
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("N"));
    ASSERT_TRUE(form->TabSet1Change(2));
    TFTable &w = form->ZauctovaniPage()->taZauctovani();
    for (const char *name : {"UcetMD", "UcetD", "DokladS", "Stredisko"}) {
        SCOPED_TRACE(name);
        const QString journal = dmC->taDenik->FieldByName(QString::fromLatin1(name))->DisplayLabel();
        // Without a catalogue entry both labels could equal the field's name and the comparison
        // below would pass for nothing. This makes sure that the journal has a label of its own.
        ASSERT_NE(journal, QString::fromLatin1(name));
        EXPECT_EQ(w.FieldByName(QString::fromLatin1(name))->DisplayLabel(), journal);
    }
}

TEST_F(CashDeskForm, ASummaryVoucherSumsAndPostsItsItems)
{
    // The header starts at zero with mode S: its amount is to come from the items alone.
    voucher(QStringLiteral("PRI"), 0, QStringLiteral("S"));
    ASSERT_TRUE(form->TabSet1Change(1));
    TFTable &items = *dmC->taPokladnaSD;
    for (double castka : {100.0, 250.0}) {
        items.Append();
        items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        items.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        items.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(castka);
        items.Post();
        ASSERT_EQ(items.State(), dsBrowse);
    }
    EXPECT_EQ(items.RecordCount(), 2);
    TFTable &t = *dmC->taPokladna;
    // The header is kept up to date as items are saved: 100 + 250 gives 350, with two items
    // counted.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 350);
    EXPECT_EQ(t.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("SlozenyDokl"))->AsBoolean());
    EXPECT_EQ(form->GetTabImageIndex(1), 6);
    // Key 0 is the header's own line, and a summary voucher has none. Each item posts one line
    // under its own key instead, and the two keys follow one another, so the second is first + 1.
    EXPECT_EQ(journalLines(QStringLiteral("0001"), 0), 0);
    const int first = dmC->dbS()->SelectValue(QStringLiteral("SELECT MIN(Klic) FROM CPOKLSD")).toInt();
    EXPECT_EQ(journalLines(QStringLiteral("0001"), first), 1);
    EXPECT_EQ(journalLines(QStringLiteral("0001"), first + 1), 1);
    // the item commands are offered on the items of a summary voucher
    form->UpdateMenuItems();
    EXPECT_TRUE(command("miZauctovatPol")->isEnabled());
    EXPECT_TRUE(command("miOpenDenikPol")->isEnabled());
    // a changed item is the one the user stands on, not the first of the voucher
    ASSERT_TRUE(items.Locate(QStringLiteral("CastkaVlastni"), 250.0));
    items.Edit();
    // Beginning the edit must not move the table to another item; if it did, the 300 below would
    // land on the item of 100.
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 250);
    items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(300);
    items.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(300);
    items.Post();
    // Read from the database and not from the table: 100 + 300 gives 400. No condition is needed,
    // since CPOKL holds a single voucher here.
    EXPECT_DOUBLE_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT CastkaVlastni FROM CPOKL")).toDouble(), 400);
    // deleting an item takes its line and its share of the header
    ASSERT_TRUE(items.Locate(QStringLiteral("CastkaVlastni"), 300.0));
    items.Delete();
    EXPECT_EQ(items.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT SUM(CastkaVlastni) FROM CPOKLSD")).toDouble(), 100);
    // The header is read again after the deletion, so the 100 checked next is the stored amount
    // and not one kept in the buffer.
    t.Refresh();
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 100);
    // What remains is the line of the item of 100; the line of the deleted item went with it.
    EXPECT_EQ(journalLines(QStringLiteral("0001")), 1);
}

TEST_F(CashDeskForm, TheBalanceFollowsTheSeriesAndTheDate)
{
    addRada(QStringLiteral("PE"), QStringLiteral("P"), QStringLiteral("0001"));
    // Tells the window about the new series so that its tree includes it. The selection has to
    // survive that, hence the check on PO right after.
    form->TableChanged(*dm->taDoklRady);
    EXPECT_EQ(form->SelectedRada(), QStringLiteral("PO"));
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("A"), QDate(2026, 3, 2));
    voucher(QStringLiteral("VYD"), 300, QStringLiteral("A"), QDate(2026, 3, 5));
    // Receipts add and expenditures subtract: 1000 - 300 gives 700.
    EXPECT_EQ(form->ZustatekText(), QStringLiteral("Zůstatek %1 CZK").arg(amount(700)));
    EXPECT_EQ(form->ZustatekHint(), QStringLiteral("Konečný zůstatek hotovosti v pokladně - dokladové řadě."));
    ASSERT_TRUE(dmC->taPokladna->Locate(QStringLiteral("DoklCislo"), QStringLiteral("0001")));
    // The date is that of the current voucher, 2 March, so the expenditure of 5 March is left out
    // and the message gives 1000, not 700.
    command("miZustatekKDatu")->trigger();
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Pokladna"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Zůstatek hotovosti v dokladové řadě PO k 02.03.2026:\r\n\r\n%1 CZK").arg(amount(1000)));
    form->twNavig->setCurrentItem(form->twNavig->FirstNode());
    // The root adds up all series. PE has no vouchers, so the amount stays 700 and only the hint
    // shows that another node is selected.
    EXPECT_EQ(form->ZustatekText(), QStringLiteral("Zůstatek %1 CZK").arg(amount(700)));
    EXPECT_EQ(form->ZustatekHint(), QStringLiteral("Součet zůstatků hotovosti ve všech dokladových řadách, u cizích "
                                                   "měn v přepočtu na vlastní měnu."));
}

// The status bar's balance with vouchers in crowns (PO: 1 000.00 in) and in euros (PE: 10.00 in and 4.00
// out at 25.00): the root sums every series in the own currency, a series its own currency.
struct BalanceRow
{
    const char *name;
    const char *rada; // none: the root node
    double zustatek;
    const char *mena;
    const char *hint;
};

class CashDeskBalance : public CashDeskForm, public testing::WithParamInterface<BalanceRow>
{};

TEST_P(CashDeskBalance, TheStatusBarSumsTheSelectedNode)
{
    const BalanceRow &row = GetParam();
    addRada(QStringLiteral("PE"), QStringLiteral("P"), QStringLiteral("0001"));
    // From now on PE is kept in euros, so its balance comes from Castka, whereas the root sums
    // CastkaVlastni.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = ? WHERE Rada = ?"),
                        {QStringLiteral("EUR"), QStringLiteral("PE")});
    const struct
    {
        const char *rada, *cislo, *smer;
        // The first amount is in the currency of the series, the second in the own currency: 10
        // euros at 25 make 250 crowns, 4 euros make 100.
        double castka, castkaVlastni;
    } vouchers[] = {{"PO", "0001", "P", 1000, 1000}, {"PE", "0001", "P", 10, 250}, {"PE", "0002", "V", 4, 100}};
    // The rows are inserted by SQL, without the table's rules and without posting, so both amounts
    // stay exactly as given here.
    for (const auto &v : vouchers)
        dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, SmerPlatby, Castka, "
                                           "CastkaVlastni) VALUES (?, ?, ?, ?, ?, ?)"),
                            QVariantList{QString::fromLatin1(v.rada), QString::fromLatin1(v.cislo),
                                         QString(QString::fromLatin1(v.rada) + QString::fromLatin1(v.cislo)),
                                         QString::fromLatin1(v.smer), v.castka, v.castkaVlastni});
    // Neither the table nor the tree has noticed the statements above, so both are refreshed
    // before a node is selected.
    dmC->taPokladna->Refresh();
    form->TableChanged(*dm->taDoklRady);
    if (row.rada)
        ASSERT_TRUE(form->SelectRada(QString::fromLatin1(row.rada)));
    else
        form->twNavig->setCurrentItem(form->twNavig->FirstNode());
    EXPECT_EQ(form->StatusBar1->PanelText(form->ZustatekPanel()),
              QStringLiteral("Zůstatek %1 %2").arg(amount(row.zustatek), QString::fromLatin1(row.mena)));
    EXPECT_EQ(form->ZustatekHint(), QString::fromUtf8(row.hint));
}

// The root gives 1000 + 250 - 100 = 1150 crowns, PE gives 10 - 4 = 6 euros and PO gives 1000
// crowns. Adding Castka at the root would give 1006, so a mix-up of the two columns shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, CashDeskBalance,
    testing::Values(BalanceRow{"root_in_own_currency", nullptr, 1150, "CZK",
                               "Součet zůstatků hotovosti ve všech dokladových řadách, u cizích měn v přepočtu na "
                               "vlastní měnu."},
                    BalanceRow{"euro_series_in_euros", "PE", 6, "EUR",
                               "Konečný zůstatek hotovosti v pokladně - dokladové řadě."},
                    BalanceRow{"crown_series_in_crowns", "PO", 1000, "CZK",
                               "Konečný zůstatek hotovosti v pokladně - dokladové řadě."}),
    [](const testing::TestParamInfo<BalanceRow> &info) { return std::string(info.param.name); });

TEST_F(CashDeskForm, TheStatusBarDescribesTheFieldOfTheFocusedDetailEdit)
{
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("A"));
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    for (const char *name : {"fedSmerPlatby", "fedText", "fedVarSym"}) {
        SCOPED_TRACE(name);
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e);
        // The field is taken from the edit's own binding, so the test keeps following an edit that
        // is bound to another field.
        TField *field = dmC->taPokladna->FieldByName(e->DataField());
        e->setFocus();
        ASSERT_TRUE(e->hasFocus());
        EXPECT_EQ(form->StatusBar1->PanelText(2), dmG().GetFieldShortHint(*field));
        // Two empty texts would satisfy the comparison above, so the description must also contain
        // something.
        EXPECT_FALSE(form->StatusBar1->PanelText(2).isEmpty());
    }
}

TEST_F(CashDeskForm, F12OnTheDirectionOffersItsCodesAndTheChosenOneIsStored)
{
    voucher(QStringLiteral("PRI"), 1000, QStringLiteral("A"));
    TFDBEdit *smer = edit("fedSmerPlatby");
    ASSERT_TRUE(smer);
    QStringList offered;
    // A list widget reports -1 when no row is selected, so -2 remains only if the callback never
    // reached the list.
    int preselected = -2;
    QString caption;
    // The key goes where a user's would: into the focused edit of the active main window.
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    smer->setFocus();
    ASSERT_TRUE(smer->hasFocus());
    // Armed before the key is pressed: the key press does not return until the modal list is
    // closed, so only a callback running inside that list's event loop can choose from it.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmMsgList *>(widget); list && list->IsModal()) {
                caption = list->Caption();
                preselected = list->lbMsgs->currentRow();
                for (int i = 0; i < list->lbMsgs->count(); ++i)
                    offered << list->lbMsgs->item(i)->text();
                // Rows count from zero, so this picks "V ... Výdej", the direction other than the
                // voucher's own.
                list->lbMsgs->setCurrentRow(1);
                list->btOpravit->click();
            }
    });
    QTest::keyClick(smer, Qt::Key_F12);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("P ... Příjem"), QStringLiteral("V ... Výdej")}));
    // The voucher is of kind PRI, whose direction is P, and P is the first row of the list.
    EXPECT_EQ(preselected, 0) << "the voucher's own direction is preselected";
    EXPECT_EQ(caption, dmC->taPokladna->FieldByName(QStringLiteral("SmerPlatby"))->DisplayLabel());
    // Only the code V goes into the field, not the whole text of the chosen row. The voucher is
    // left in edit state and not saved, so the test cancels it.
    EXPECT_EQ(dmC->taPokladna->FieldByName(QStringLiteral("SmerPlatby"))->AsString(), QStringLiteral("V"));
    EXPECT_EQ(dmC->taPokladna->State(), dsEdit);
    dmC->taPokladna->Cancel();
}

// Entering an empty field of a new voucher fills in what the cash rules propose: Enter from the kind
// brings its name into the text, and a VAT payer's taxed kind brings the VAT date and type.
struct EnteredProposalRow
{
    const char *name;
    bool platDph;
    // An empty QVariant stands for "nothing is proposed": toDate makes an invalid date of it and
    // toString an empty string, which is what an empty field gives too.
    QVariant datumDph;
    QVariant typDph;
};

class CashDeskEnteredProposal : public CashDeskForm, public testing::WithParamInterface<EnteredProposalRow>
{};

TEST_P(CashDeskEnteredProposal, EnteringAnEmptyFieldOfANewVoucherFillsItsProposal)
{
    const EnteredProposalRow &row = GetParam();
    storeRow(QStringLiteral("LSDPH"),
             {{QStringLiteral("TypDPH"), QStringLiteral("U")}, {QStringLiteral("Plneni"), QStringLiteral("U")}});
    // The name now differs from the code PRI, so finding it in the text proves that the name is
    // proposed and not the code. The VAT type U makes the kind a taxed one.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDRUHY SET Nazev = ?, TypDPH = ? WHERE Druh = 'PRI'"),
                        {QStringLiteral("Tržba za zboží"), QStringLiteral("U")});
    // Set before the new voucher is begun. It is the only thing in which the two rows differ on
    // input, so the different proposals come from it.
    CurrentFirma()->PlatDPH = row.platDph;
    QWidget *main = form->window();
    // The proposals are made when an edit is entered, and entering needs an active window that can
    // hold the focus.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &t = *dmC->taPokladna;
    ASSERT_EQ(t.State(), dsInsert);
    type("fedDatum", QStringLiteral("2.3.2026"));
    type("fedDruh", QStringLiteral("PRI"));
    // Enter in the kind has moved the focus on to the text, and entering that empty field filled
    // it in; the test never typed the text.
    EXPECT_EQ(QApplication::focusWidget(), edit("fedText"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Tržba za zboží"));
    for (const char *name : {"fedDatumDPH", "fedTypDPH"}) {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
    }
    // For a VAT payer the proposed date equals the typed voucher date, 2 March 2026; otherwise the
    // field stays empty.
    EXPECT_EQ(t.FieldByName(QStringLiteral("DatumDPH"))->Value().toDate(), row.datumDph.toDate());
    EXPECT_EQ(t.FieldByName(QStringLiteral("TypDPH"))->AsString(), row.typDph.toString());
    t.Cancel();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CashDeskEnteredProposal,
    testing::Values(EnteredProposalRow{"VatPayer", true, QDate(2026, 3, 2), QStringLiteral("U")},
                    EnteredProposalRow{"NotAVatPayer", false, QVariant(), QVariant()}),
    [](const testing::TestParamInfo<EnteredProposalRow> &info) { return std::string(info.param.name); });

TEST_F(CashDeskForm, CommandsFollowTheRecordsAndTheRights)
{
    // The series has no voucher yet: renumbering and transfer need one, whereas the balance to a
    // date is offered for an empty series too.
    form->UpdateMenuItems();
    EXPECT_FALSE(command("miPrecislovani")->isEnabled());
    EXPECT_FALSE(command("miPrevod")->isEnabled());
    EXPECT_TRUE(command("miZustatekKDatu")->isEnabled());
    voucher(QStringLiteral("PRI"), 100, QStringLiteral("A"));
    form->UpdateMenuItems();
    EXPECT_TRUE(command("miPrecislovani")->isEnabled());
    EXPECT_TRUE(command("miOpenDenik")->isEnabled());
    // Posting a single item makes no sense while the voucher itself is shown, so the command stays
    // disabled although the voucher exists.
    EXPECT_FALSE(command("miZauctovatPol")->isEnabled());
    // a kind with a related kind offers the transfer
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDRUHY SET ProtiDruh = 'VYD' WHERE Druh = 'PRI'"));
    // The related kind was set by SQL only; this call has to pick it up for the voucher that is
    // already current.
    form->UpdateMenuItems();
    EXPECT_TRUE(command("miPrevod")->isEnabled());
    // without the posting right the posting tabs go
    EXPECT_EQ(form->TabSet1->count(), 3);
    // Both states are withdrawn before the tabs are worked out again. The first tab set then drops
    // from three tabs to two, while the second one has three.
    CurrentUser().SetRightState(5, 1010, rsNotGranted, frPosting);
    CurrentUser().SetRightState(1, 1010, rsNotGranted, frPosting);
    form->UpdateZauctovaniTabs();
    EXPECT_EQ(form->TabSet1->count(), 2);
    EXPECT_EQ(form->TabSet2->count(), 3);
}

TEST_F(CashDeskForm, AllItemsOfTheSeriesAreShownReadOnlyAndLeadBackToTheirVoucher)
{
    voucher(QStringLiteral("PRI"), 0, QStringLiteral("S"));
    voucher(QStringLiteral("PRI"), 0, QStringLiteral("S"));
    TFTable &t = *dmC->taPokladna;
    TFTable &items = *dmC->taPokladnaSD;
    for (const char *cislo : {"0001", "0002"}) {
        ASSERT_TRUE(t.Locate(QStringLiteral("DoklCislo"), QString::fromLatin1(cislo)));
        ASSERT_TRUE(form->TabSet1Change(1));
        items.Append();
        items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        items.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        items.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(50);
        // The item's text carries the number of its voucher, so an item picked from the common
        // list can be traced to the voucher it belongs to.
        items.FieldByName(QStringLiteral("Text"))->SetAsString(QString::fromLatin1(cislo));
        items.Post();
        // Returning to the first tab puts the voucher list in charge again before the next voucher
        // is located.
        ASSERT_TRUE(form->TabSet1Change(0));
    }
    ASSERT_TRUE(t.Locate(QStringLiteral("DoklCislo"), QStringLiteral("0001")));
    ASSERT_TRUE(form->TabSet1Change(1));
    EXPECT_EQ(items.RecordCount(), 1);
    ASSERT_TRUE(form->TabSet2Change(2));
    // This view spans the whole series, one item from each of the two vouchers, and its records
    // must not be changed there.
    EXPECT_EQ(items.RecordCount(), 2);
    EXPECT_TRUE(items.ReadOnly());
    ASSERT_TRUE(items.Locate(QStringLiteral("Text"), QStringLiteral("0002")));
    ASSERT_TRUE(form->TabSet2Change(0));
    EXPECT_FALSE(items.ReadOnly());
    // Leaving the view moves the voucher table to the owner of the chosen item: it stood on 0001,
    // the item was from 0002. The items are again limited to that voucher, hence one record.
    EXPECT_EQ(t.FieldByName(QStringLiteral("DoklCislo"))->AsString(), QStringLiteral("0002"));
    EXPECT_EQ(items.RecordCount(), 1);
}

// Money taken out of one cash desk is received in another: the counterpart voucher waits in the chosen
// series with the related kind, its name and the source series as text.
TEST_F(CashDeskForm, ATransferPreparesTheCounterpartVoucherInTheChosenCashDesk)
{
    addRada(QStringLiteral("P1"), QStringLiteral("P"), QStringLiteral("0001"));
    form->TableChanged(*dm->taDoklRady);
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PO")));
    storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("VKL")},
                                        {QStringLiteral("Nazev"), QStringLiteral("Vklad")},
                                        {QStringLiteral("SmerPlatby"), QStringLiteral("P")},
                                        {QStringLiteral("UcetMD"), QStringLiteral("211000")},
                                        {QStringLiteral("UcetD"), QStringLiteral("602000")}});
    // The transfer takes its target kind from the kind of the source voucher, so VYD has to name
    // VKL here or the command would not be offered.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDRUHY SET ProtiDruh = 'VKL' WHERE Druh = 'VYD'"));
    voucher(QStringLiteral("VYD"), 500, QStringLiteral("A"), QDate(2026, 3, 4));
    // The answer is queued before the command runs. The later check that no answer is pending
    // proves that the question was really asked.
    messages->Answer(IDYES);
    // Armed before the command, since the picker is shown while trigger is still running. The
    // return after the click keeps the failure at the end for the case in which no visible picker
    // was found.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                EXPECT_EQ(picker->Caption(), QStringLiteral("Vyberte dokladovou řadu pro převod do jiné pokladny"));
                EXPECT_TRUE(picker->Q->Locate(QStringLiteral("Rada"), QStringLiteral("P1")));
                picker->btOK->click();
                return;
            }
        ADD_FAILURE() << "no series picker is shown";
    });
    form->UpdateMenuItems();
    ASSERT_TRUE(command("miPrevod")->isEnabled());
    command("miPrevod")->trigger();
    // The command returns only after the picker is closed, so the prepared voucher can be checked
    // from here on.
    EXPECT_EQ(messages->PendingAnswers(), 0u);
    TFTable &t = *dmC->taPokladna;
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(form->SelectedRada(), QStringLiteral("P1"));
    // The new number comes from the target series: P1 followed by its first number, 0001.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("P10001"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("VKL"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Vklad (PO)"));
    // Amount and accounting date are carried over from the expenditure: 500 and 4 March.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 500);
    EXPECT_EQ(t.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date(), QDate(2026, 3, 4));
    t.Cancel();
}

// A posting engine whose journal refuses every line.
class FailingPosting : public TPostingService
{
public:
    // Builds a working posting service beside the failing one, so that Engine can hand out an
    // engine that posts.
    explicit FailingPosting(TdmC &dm)
        : m_items(MakeEnginePosting(dm))
    {}
    TPostResult PostToDenik(const TPostToDenikArgs &) override { throw EPostingFailed(kContext, kMessage); }
    TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &) override
    {
        throw EPostingFailed(kContext, kMessage);
    }
    // Unposting changes nothing and reports Posted, so a refusal can come only from the two
    // methods that post.
    TPostResult UnpostFromDenik(const TPostingKey &, bool, int, bool) override { return TPostResult::Posted; }
    // The items post through the real engine: only the voucher's own posting fails.
    TPostingEngine &Engine() override { return m_items->Engine(); }
    static inline const QString kContext = QStringLiteral("Deník");
    static inline const QString kMessage = QStringLiteral("Zápis se nezdařil.");

private:
    std::unique_ptr<TPostingService> m_items;
};

// An item saved from the form whose voucher then fails to post leaves nothing stored and is offered
// again as it was typed.
TEST_F(CashDeskForm, AFailedVoucherSaveUndoesTheItemAndOffersItAgain)
{
    // The voucher is saved while the working service is still set, so the failure is met only when
    // the item is added.
    voucher(QStringLiteral("PRI"), 0, QStringLiteral("A"));
    ASSERT_TRUE(form->TabSet1Change(1));
    // Counted and not assumed, so the later check says just that the failed save added no line and
    // removed none.
    const int lines = journalLines(QStringLiteral("0001"));
    dmC->SetPosting(std::make_unique<FailingPosting>(*dmC));
    TFTable &items = *dmC->taPokladnaSD;
    items.Append();
    items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
    items.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
    items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Tržba"));
    items.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(100);
    // Saving the item also saves the voucher with its new amount, and that posting throws. The
    // item must therefore be undone together with the voucher, not left stored by itself.
    EXPECT_THROW(items.Post(), EAbort);
    // The message names the journal by the same word that FailingPosting passes as the context of
    // its exception.
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce Deník.")));
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKLSD")).toInt(), 0);
    EXPECT_DOUBLE_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT CastkaVlastni FROM CPOKL")).toDouble(), 0);
    EXPECT_EQ(journalLines(QStringLiteral("0001")), lines);
    // The item is back in insert state with its typed values, so the user can try again without
    // entering it anew.
    ASSERT_EQ(items.State(), dsInsert);
    EXPECT_EQ(items.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Tržba"));
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 100);
    items.Cancel();
    // Puts the working service back after the item is cancelled, so closing the window no longer
    // meets the one that throws.
    dmC->SetPosting(MakeEnginePosting(*dmC));
}

} // namespace

namespace {

// The cash desk the transfer's counterpart voucher is asked into.
struct TransferTargetRow
{
    const char *name;
    const char *rada;
};

// The voucher's own series is a case of its own: the target is then the series already selected,
// so choosing it need not change the node.
const TransferTargetRow kTransferTargets[] = {
    {"AnotherCashDesk", "P1"},
    {"ItsOwnCashDesk", "PO"},
};

class CashDeskTransferOfAnUnsavedVoucher : public CashDeskForm, public testing::WithParamInterface<TransferTargetRow>
{};

} // namespace

// The counterpart voucher is prepared only after the voucher it pairs with is saved: a typed voucher whose
// save fails stays as it was typed, and no counterpart voucher is begun in any cash desk.
TEST_P(CashDeskTransferOfAnUnsavedVoucher, PreparesNoCounterpartWhenTheVoucherCannotBeSaved)
{
    const TransferTargetRow &row = GetParam();
    addRada(QStringLiteral("P1"), QStringLiteral("P"), QStringLiteral("0001"));
    form->TableChanged(*dm->taDoklRady);
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PO")));
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDRUHY SET ProtiDruh = 'PRI' WHERE Druh = 'VYD'"));
    TFTable &t = *dmC->taPokladna;
    // The voucher is typed but not posted, so the transfer has to save it first and runs into the
    // failing service set below.
    t.Append();
    t.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 4));
    t.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
    t.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("VYD"));
    t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(500);
    dmC->SetPosting(std::make_unique<FailingPosting>(*dmC));
    // the transfer's question; then, the voucher's posting failing, whether to store it without its posting
    messages->Answer(IDYES).Answer(IDNO);
    const QString rada = QString::fromLatin1(row.rada);
    // The series name is copied into the callback, which runs later, inside the picker's event
    // loop.
    QTimer::singleShot(0, [rada] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                EXPECT_TRUE(picker->Q->Locate(QStringLiteral("Rada"), rada));
                picker->btOK->click();
                return;
            }
        ADD_FAILURE() << "no series picker is shown";
    });
    form->UpdateMenuItems();
    ASSERT_TRUE(command("miPrevod")->isEnabled());
    // Whether the command ends by throwing EAbort or by returning is left open; what counts is the
    // state checked below. Any other exception still fails the test.
    try {
        command("miPrevod")->trigger();
    } catch (const EAbort &) {
    }
    // Zero rows means that neither the typed voucher nor a counterpart was stored.
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt(), 0);
    EXPECT_EQ(form->SelectedRada(), QStringLiteral("PO"));
    ASSERT_EQ(t.State(), dsInsert);
    // PRI here would mean that the table already holds the counterpart, since PRI is the related
    // kind of VYD.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("VYD")) << "the voucher as typed";
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 500);
    t.Cancel();
    dmC->SetPosting(MakeEnginePosting(*dmC));
}

INSTANTIATE_TEST_SUITE_P(Targets, CashDeskTransferOfAnUnsavedVoucher, testing::ValuesIn(kTransferTargets),
                         [](const testing::TestParamInfo<TransferTargetRow> &info) {
                             return std::string(info.param.name);
                         });

// Choosing another cash desk while a typed voucher cannot be saved keeps the cash desk the voucher is
// typed in: the tree does not move, nothing is stored and the voucher stays as typed.
TEST_F(CashDeskForm, AnotherCashDeskIsRefusedWhileTheTypedVoucherCannotBeSaved)
{
    addRada(QStringLiteral("P1"), QStringLiteral("P"), QStringLiteral("0001"));
    form->TableChanged(*dm->taDoklRady);
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PO")));
    TFTable &t = *dmC->taPokladna;
    t.Append();
    t.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 4));
    t.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("VYD"));
    t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(500);
    dmC->SetPosting(std::make_unique<FailingPosting>(*dmC));
    messages->Answer(IDNO); // not stored without its posting
    // Starts as true, so that the check below passes only if SelectRada really returned false.
    bool changed = true;
    // The refusal is told by the return value; an exception escaping from a mere selection in the
    // tree would fail the test.
    EXPECT_NO_THROW(changed = form->SelectRada(QStringLiteral("P1")));
    EXPECT_FALSE(changed);
    EXPECT_EQ(form->SelectedRada(), QStringLiteral("PO"));
    EXPECT_EQ(t.State(), dsInsert);
    // The voucher keeps its number in PO, so it was not begun again in the other series.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PO0001"));
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt(), 0);
    t.Cancel();
    dmC->SetPosting(MakeEnginePosting(*dmC));
}
