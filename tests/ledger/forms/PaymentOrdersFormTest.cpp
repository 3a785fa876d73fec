/*
 * Tests the payment orders window on an open company: typing orders and items, the remembered own
 * account, the picker of partner accounts, templates, exports, rights and focus. The fixture joins
 * the accounting module dmC to the ledger dm, and the window and the tests share its header table
 * taPrevPrik and item table taPrevPrikP. Rows a test needs beforehand are written by SQL and the
 * window is opened afterwards with open(). Results are checked twice where it matters, in the
 * datasets and by a query on the database. Dialogs that block are operated by a zero-delay timer
 * queued before the call.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include "ledger/DataModC.h"
#include "ledger/PrevPrik.h"
#include "ledger/forms/ExchangeServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPrevPrik.h"

#include "app/dataforms/DbFormCommands.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/DataModG.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Monday 2 March 2026 is "today" for the orders.
const QDate kToday(2026, 3, 2);

// Types text with Czech letters into a widget, a key at a time.
void keyText(QWidget *widget, const QString &text)
{
    // keyClick takes a plain char, so it serves only ASCII. Other letters are sent as a key event
    // whose text carries the letter; Key_A is just a carrier and the receiving edit goes by the
    // text.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(ch), Qt::NoModifier);
    }
}

// The item grid's columns.
enum ItemColumn
{
    // The values are model column indexes passed to typeCell and focusAccountCell, so their order
    // has to match the order of the grid's columns.
    colDokladS,
    colFirma,
    colBaUcet,
    colKodBanky,
    colCastka,
    colVarSym,
    colKonSym
};

// The payment orders of an open double-entry company with the series PP and P2 of the agenda "PP" and
// the partner ALFA (main account 123457/0100, a further account 19-123457/2400); the own accounts are
// stored by the tests that need them, before the window opens.
class PaymentOrdersForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Lets every field be written, and is set before the context is handed to the accounting
        // module.
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        // Registered with the global data module as a bare pointer; dmC keeps the ownership, so
        // TearDown has to clear the registration first.
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // A fixed day makes the dates of new orders comparable with constants.
        dmC->PrevPrik().Today = [] { return kToday; };
        // The third value is the number the series continues with, so the first new order of PP is
        // PP0001.
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        // PR continues at 0002, which leaves PR0001 free for the order some tests store as already
        // existing.
        addRada(QStringLiteral("PR"), QStringLiteral("PP"), QStringLiteral("0002"));
        // The update goes past the dataset, so the open company table has to be refreshed to see
        // the currency and the default constant symbol.
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', ImplKonSym = '0308'"));
        dm->taFirma->Refresh();
        // The main account is part of the address row and carries the specific symbol 5; the
        // further account below carries 6, so a test can tell from the symbol which one was taken.
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Alfa s.r.o.")},
                                             {QStringLiteral("Misto"), QStringLiteral("Brno")},
                                             {QStringLiteral("BaUcet"), QStringLiteral("123457")},
                                             {QStringLiteral("KodBanky"), QStringLiteral("0100")},
                                             {QStringLiteral("SpecSym"), QStringLiteral("5")}});
        storeRow(QStringLiteral("LADRUCT"), {{QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                             {QStringLiteral("BaUcet"), QStringLiteral("19-123457")},
                                             {QStringLiteral("KodBanky"), QStringLiteral("2400")},
                                             {QStringLiteral("SpecSym"), QStringLiteral("6")}});
        // BETA has no account, which serves the tests where an account is typed by hand or the
        // picker stays empty.
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("BETA")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Beta")}});
        dm->taAdresy->Refresh();
    }
    void TearDown() override
    {
        // dmC is null when SetUp stopped early. Unfinished edits are dropped while the window and
        // tables still exist, the items before the order they belong to.
        if (dmC)
            for (TFTable *table : {dmC->taPrevPrikP, dmC->taPrevPrik})
                if (table->Active() && (table->State() == dsEdit || table->State() == dsInsert))
                    table->Cancel();
        delete FindLForm(QStringLiteral("TfmCPrevPrik"));
        // The export hook and the two commands outlive the test and may hold lambdas that refer to
        // its local variables, so they are removed before another test could call them.
        TExchangeServices::ExportHB.Reset();
        UnregisterDbFormCommand(DbFormCommand::RunExportCSVPruv);
        UnregisterDbFormCommand(DbFormCommand::RunImportCSVPruv);
        // The registration is cleared before dmC is released, so the global module is not left
        // with a pointer to a deleted object.
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TDatabase &db() { return *dmC->dbS(); }
    // Returns a single value straight from the database, so a test can check what was really
    // stored and not just what a dataset shows.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().SelectValue(sql, params); }

    // The own accounts HLAV (main) and DRUHY.
    void ownAccounts()
    {
        // The Hlavni flag makes HLAV the account a new order starts with as long as no other one
        // is remembered.
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("HLAV")},
                                              {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                              {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                              {QStringLiteral("Hlavni"), true}});
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("DRUHY")},
                                              {QStringLiteral("BaUcet"), QStringLiteral("2100200300")},
                                              {QStringLiteral("KodBanky"), QStringLiteral("2400")},
                                              {QStringLiteral("Hlavni"), false}});
        dm->taFirmaUct->Refresh();
    }
    // A row of a document table stored as a former session left it.
    void storeDocumentRow(const QString &table, const QVariantMap &values)
    {
        QStringList marks;
        QVariantList params;
        // A QVariantMap is ordered by key and keys() follows the same order, so the columns and
        // the bound values line up. Two values give VALUES (?, ?); only the names of the table and
        // the columns go into the text itself.
        for (auto it = values.begin(); it != values.end(); ++it) {
            marks << QStringLiteral("?");
            params << it.value();
        }
        db().ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     params);
    }
    // An order stored as a former session left it.
    void storedOrder(const QString &rada, const QString &cislo, const QString &nazevUctu)
    {
        // The designation is the series and the number joined, PP and 0001 giving PP0001. The
        // count and the total are stored as zero and are not adjusted when a test adds an item row
        // by SQL.
        storeDocumentRow(QStringLiteral("CPREPR"), {{QStringLiteral("DoklRada"), rada},
                                                    {QStringLiteral("DoklCislo"), cislo},
                                                    {QStringLiteral("Doklad"), QString(rada + cislo)},
                                                    {QStringLiteral("Datum"), QVariant(kToday)},
                                                    {QStringLiteral("DatumSpl"), QVariant(kToday)},
                                                    {QStringLiteral("NazevUctu"), nazevUctu},
                                                    {QStringLiteral("PocetPolozek"), 0},
                                                    {QStringLiteral("Celkem"), QVariant(0.0)}});
        // The row was written past the dataset, which may already be active.
        dmC->taPrevPrik->Refresh();
    }

    // A failed assertion in here ends only this method, not the calling test, so a missing window
    // shows up as its own failure first.
    void open()
    {
        OpenLForm(QStringLiteral("TfmCPrevPrik"));
        form = qobject_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
        ASSERT_TRUE(form);
        // Keyboard focus exists only in an active window, and many tests depend on focusWidget, so
        // the test waits for the activation.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Closed as the user closes it: the settings are written and the window goes.
    void closeForm()
    {
        form->close();
        QCoreApplication::processEvents();
        // Deferred deletions are not delivered by processEvents here and are sent by hand, so the
        // window is really gone and a later open() has to build a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(FindLForm(QStringLiteral("TfmCPrevPrik")), nullptr);
        // Cleared because the window has been deleted; open() sets it again.
        form = nullptr;
    }

    // Finds an edit by its object name among the children of the window and returns null when
    // there is none.
    TFDBEdit *edit(const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); }
    QAction *command(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }

    // Types into an edit and confirms with Enter, as a user does.
    void type(const char *name, const QString &text)
    {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
        // Selecting the old text makes the typed text replace it instead of adding to it.
        e->selectAll();
        keyText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Types into a cell of the current item row, as a user does: the first key opens the cell's editor,
    // Enter ends it.
    void typeCell(int column, const QString &text)
    {
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        // The row stays and only the column changes, so an item row has to be current already.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        // The text is split between two widgets: for ALFA the grid gets A, which opens the editor,
        // and the editor gets LFA.
        keyText(grid, text.left(1));
        // Asked only after the first key, when the editor has taken the focus from the grid.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "no cell editor for column " << column;
        keyText(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the grid finish with the closed editor before the next cell is touched.
        QCoreApplication::processEvents();
    }
    // The item grid's cell at the BaUcet column of the current row takes the focus.
    void focusAccountCell()
    {
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        // Without a current row the index is -1, and the first row is taken instead.
        grid->setCurrentIndex(
            grid->model()->index(grid->currentIndex().row() < 0 ? 0 : grid->currentIndex().row(), colBaUcet));
    }

    // Owns the accounting module; the tables used in the tests live in it, not in the window.
    std::unique_ptr<TdmC> dmC;
    // Null until open() and again after closeForm(); not owned here.
    TfmCPrevPrik *form = nullptr;
};

TEST_F(PaymentOrdersForm, AnOrderWithTwoItemsTypedInTheWindowIsThereAfterItIsOpenedAgain)
{
    ownAccounts();
    open();
    EXPECT_EQ(form->Caption(), QStringLiteral("Příkazy k úhradě"));
    // The series is chosen first because the new order takes its number from it.
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &order = *dmC->taPrevPrik;
    ASSERT_EQ(order.State(), dsInsert);
    EXPECT_EQ(order.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PP0001"));
    // No account has been remembered yet, so the main one is filled in together with its number.
    EXPECT_EQ(order.FieldByName(QStringLiteral("NazevUctu"))->AsString(), QStringLiteral("HLAV"));
    EXPECT_EQ(edit("fedBaUcet")->text(), QStringLiteral("19-2000145399"));
    type("fedDatumSpl", QStringLiteral("5.3.2026"));
    type("feProVnitPotreby", QStringLiteral("Nájem a energie"));
    // The order is saved before the items are opened, so the items are added to a stored header.
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(order.State(), dsBrowse);

    ASSERT_TRUE(form->TabSet1Change(1));
    EXPECT_FALSE(form->FDBGrid1->isVisible());
    EXPECT_TRUE(form->FDBGrid2->isVisible());
    TFTable &items = *dmC->taPrevPrikP;
    form->FDBGrid2->setFocus();
    // Ctrl+Insert starts a new item and F9 saves it, so the whole entry goes through the keyboard.
    QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(items.State(), dsInsert);
    typeCell(colFirma, QStringLiteral("ALFA"));
    // Typing the partner alone brings its main account from the address row.
    EXPECT_EQ(items.FieldByName(QStringLiteral("BaUcet"))->AsString(), QStringLiteral("123457"));
    typeCell(colCastka, QStringLiteral("1500"));
    typeCell(colVarSym, QStringLiteral("2026001"));
    typeCell(colKonSym, QStringLiteral("0308"));
    QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
    ASSERT_EQ(items.State(), dsBrowse);
    // Starting the second item must not write it yet: the count below is 1 although two items are
    // open in the grid.
    QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(items.State(), dsInsert);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPREPRP")).toInt(), 1) << "the first item is saved";
    // BETA has no stored account, so its number and bank code are typed by hand.
    typeCell(colFirma, QStringLiteral("BETA"));
    typeCell(colBaUcet, QStringLiteral("35-123457"));
    typeCell(colKodBanky, QStringLiteral("2400"));
    // Typed with a decimal comma, as a Czech user would; the total below proves that it was read
    // as 2500.5.
    typeCell(colCastka, QStringLiteral("2500,5"));
    typeCell(colVarSym, QStringLiteral("2026002"));
    typeCell(colKonSym, QStringLiteral("0308"));
    QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
    ASSERT_EQ(items.State(), dsBrowse);

    // Joins three columns into one text. COALESCE is needed because joining with NULL would give
    // NULL and hide which of the values is missing.
    const auto stored = [this] {
        return value(QStringLiteral("SELECT COALESCE(NazevUctu, '?') || '/' || COALESCE(PocetPolozek, -1) || '/' || "
                                    "COALESCE(ProVnitPotreby, '?') FROM CPREPR "
                                    "WHERE DoklRada = 'PP' AND DoklCislo = '0001'"))
            .toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("HLAV/2/Nájem a energie"));
    // 1500 + 2500.5 = 4000.5; the total is kept in the header, as the number of items is, and both
    // follow from saving the items.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Celkem FROM CPREPR")).toDouble(), 4000.5);
    EXPECT_EQ(order.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 2);
    EXPECT_EQ(edit("fedPocetPolozek")->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(order.FieldByName(QStringLiteral("Celkem"))->AsFloat(), 4000.5);

    // The references to the order and item tables stay valid across the closing, because the
    // tables belong to dmC.
    closeForm();
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    // The window is a new object here, so the name has to come from what the closed one left
    // behind or from the stored order.
    EXPECT_EQ(form->RememberedNazevUctu(), QStringLiteral("HLAV"));
    EXPECT_EQ(order.RecordCount(), 1);
    EXPECT_EQ(edit("feProVnitPotreby")->text(), QStringLiteral("Nájem a energie"));
    EXPECT_EQ(order.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date(), QDate(2026, 3, 5));
    ASSERT_TRUE(form->TabSet1Change(1));
    ASSERT_EQ(items.RecordCount(), 2);
    QStringList rows;
    for (items.First(); !items.Eof(); items.Next())
        rows << items.FieldByName(QStringLiteral("Firma"))->AsString() + QLatin1Char('/') +
                    items.FieldByName(QStringLiteral("BaUcet"))->AsString() + QLatin1Char('/') +
                    items.FieldByName(QStringLiteral("KodBanky"))->AsString() + QLatin1Char('/') +
                    QString::number(items.FieldByName(QStringLiteral("Castka"))->AsFloat());
    // Sorting takes the order of the rows out of the comparison, since only their content matters
    // here.
    rows.sort();
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("ALFA/123457/0100/1500"), QStringLiteral("BETA/35-123457/2400/2500.5")}));
}

// The own account a new order is paid from: the remembered one, which the orders of a chosen series
// bring along.
struct OwnAccountRow
{
    const char *name;
    // Whether HLAV and DRUHY and the stored order in PR exist at all.
    bool accounts;
    QStringList series; // chosen in this order; P2 holds an order paid from DRUHY, PP none
    // Name of the account expected after the last series was chosen; empty when the company has no
    // own account.
    QString remembered;
    QString baUcet; // of a new order
};

class PaymentOrdersOwnAccount : public PaymentOrdersForm, public testing::WithParamInterface<OwnAccountRow>
{};

TEST_P(PaymentOrdersOwnAccount, ANewOrderIsPaidFromTheRememberedAccount)
{
    const OwnAccountRow &row = GetParam();
    if (row.accounts) {
        ownAccounts();
        // This is the one order in the database, so PR can bring an account along while PP has
        // none to bring.
        storedOrder(QStringLiteral("PR"), QStringLiteral("0001"), QStringLiteral("DRUHY"));
    }
    open();
    // Choosing PR and then PP ends with DRUHY, because PP has no orders and leaves the remembered
    // name alone. Choosing PP and then PR starts with HLAV and changes to DRUHY at the order found
    // in PR.
    for (const QString &rada : row.series)
        ASSERT_TRUE(form->SelectRada(rada)) << rada.toStdString();
    EXPECT_EQ(form->RememberedNazevUctu(), row.remembered);
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &order = *dmC->taPrevPrik;
    ASSERT_EQ(order.State(), dsInsert);
    EXPECT_EQ(order.FieldByName(QStringLiteral("NazevUctu"))->AsString(), row.remembered);
    EXPECT_EQ(order.FieldByName(QStringLiteral("BaUcet"))->AsString(), row.baUcet);
    // The order was started only to see what it is filled with, so nothing is stored.
    order.Cancel();
}

// The first case has no own accounts, so both the remembered name and the number in the new order
// stay empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentOrdersOwnAccount,
    testing::Values(OwnAccountRow{"NoOwnAccounts", false, {QStringLiteral("PP")}, QString(), QString()},
                    OwnAccountRow{"SeriesWithoutOrdersKeepsIt",
                                  true,
                                  {QStringLiteral("PR"), QStringLiteral("PP")},
                                  QStringLiteral("DRUHY"),
                                  QStringLiteral("2100200300")},
                    OwnAccountRow{"SeriesWithOrdersBringsItsAccount",
                                  true,
                                  {QStringLiteral("PP"), QStringLiteral("PR")},
                                  QStringLiteral("DRUHY"),
                                  QStringLiteral("2100200300")},
                    OwnAccountRow{"TheMainAccountAtFirst",
                                  true,
                                  {QStringLiteral("PP")},
                                  QStringLiteral("HLAV"),
                                  QStringLiteral("19-2000145399")}),
    [](const testing::TestParamInfo<OwnAccountRow> &info) { return std::string(info.param.name); });

TEST_F(PaymentOrdersForm, AChangedAccountOfTheOrderIsRememberedInTheSettings)
{
    ownAccounts();
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    type("fedDatumSpl", QStringLiteral("5.3.2026"));
    type("fedNazevUctu", QStringLiteral("DRUHY"));
    EXPECT_EQ(edit("fedBaUcet")->text(), QStringLiteral("2100200300"));
    // The name is remembered as soon as the account is confirmed in the edit, before the order
    // itself is saved.
    EXPECT_EQ(form->RememberedNazevUctu(), QStringLiteral("DRUHY"));
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(dmC->taPrevPrik->State(), dsBrowse);
    form->SetExportDir(QStringLiteral("/tmp/hb"));
    // The section name is asked of the window, so the test reads the place the window itself
    // writes to.
    const QString section = form->GetIniSection();
    {
        // The inner block ends the first file object after UpdateFile has written it, so the
        // second one below starts from the contents on disk.
        TExIniFile ini(dir.filePath(QStringLiteral("uzivatel.ini")));
        form->SaveToIni(ini);
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("NazevUctu"), QString()), QStringLiteral("DRUHY"));
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("ExportDir"), QString()), QStringLiteral("/tmp/hb"));
        // The default is a dash, so getting the dash back means that the key is not in the file.
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("Datum"), QStringLiteral("-")), QStringLiteral("-"))
            << "the window remembers no date";
        ini.UpdateFile();
    }
    TExIniFile ini(dir.filePath(QStringLiteral("uzivatel.ini")));
    // Changed to HLAV while the window still holds DRUHY, so only a real load can make the check
    // below pass.
    ini.WriteString(section, QStringLiteral("NazevUctu"), QStringLiteral("HLAV"));
    form->LoadFromIni(ini);
    EXPECT_EQ(form->RememberedNazevUctu(), QStringLiteral("HLAV"));
    EXPECT_EQ(form->ExportDir(), QStringLiteral("/tmp/hb"));
}

// The partner's accounts offered for an item paying ALFA or BETA: what the list holds and what the item
// keeps after a choice or a cancel.
struct PickerRow
{
    const char *name;
    QString firma;
    // Number of accounts in the list: the main one and the further ones together, so ALFA has 2
    // and BETA 0.
    int rows;        // offered
    // When it is not among the offered accounts the dialog is cancelled as well.
    QString choose;  // the account chosen; empty: cancel
    QString account; // the item's BaUcet/KodBanky/SpecSym afterwards
};

class PaymentOrdersPicker : public PaymentOrdersForm, public testing::WithParamInterface<PickerRow>
{};

TEST_P(PaymentOrdersPicker, ThePartnersAccountsAreOffered)
{
    const PickerRow &row = GetParam();
    ownAccounts();
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QStringLiteral("HLAV"));
    // The item starts with an account that neither partner has and without a specific symbol, so a
    // kept value and a replaced one cannot be confused: 35-123457/0800/ means that nothing
    // changed.
    storeDocumentRow(QStringLiteral("CPREPRP"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                 {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                 {QStringLiteral("Klic"), 1},
                                                 {QStringLiteral("Firma"), row.firma},
                                                 {QStringLiteral("BaUcet"), QStringLiteral("35-123457")},
                                                 {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                                 {QStringLiteral("VarSym"), QStringLiteral("1")},
                                                 {QStringLiteral("KonSym"), QStringLiteral("0308")},
                                                 {QStringLiteral("Castka"), 10.0}});
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    ASSERT_TRUE(form->TabSet1Change(1));
    TFTable &items = *dmC->taPrevPrikP;
    ASSERT_EQ(items.RecordCount(), 1);
    focusAccountCell();
    // Differs from 0, so a picker that was never seen is not taken for an empty one.
    int offered = -1;
    QString caption;
    // ExecFieldAssist waits for the picker, so the answer is queued before the call and runs while
    // the picker is open.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                caption = picker->Caption();
                // A query that is not active counts as offering nothing, as for a partner without
                // accounts.
                offered = picker->Q->Active() ? picker->Q->RecordCount() : 0;
                // Both branches close the picker, so a failed Locate ends in a wrong result and
                // not in a test that never finishes.
                if (!row.choose.isEmpty() && picker->Q->Locate(QStringLiteral("BaUcet"), row.choose))
                    picker->btOK->click();
                else
                    picker->btCancel->click();
                return;
            }
        ADD_FAILURE() << "no account picker is shown";
    });
    EXPECT_TRUE(form->ExecFieldAssist());
    EXPECT_EQ(offered, row.rows);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Vyberte účet firmy %1 ").arg(row.firma))) << caption.toStdString();
    // A choice may leave the item in edit state while a cancel may leave it in browse state, where
    // Post has nothing to save.
    if (items.State() != dsBrowse)
        items.Post();
    EXPECT_EQ(items.FieldByName(QStringLiteral("BaUcet"))->AsString() + QLatin1Char('/') +
                  items.FieldByName(QStringLiteral("KodBanky"))->AsString() + QLatin1Char('/') +
                  items.FieldByName(QStringLiteral("SpecSym"))->AsString(),
              row.account);
}

// Choosing an account replaces all three parts at once, number, bank code and specific symbol: the
// further one gives 19-123457/2400/6 and the main one 123457/0100/5.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentOrdersPicker,
                         testing::Values(PickerRow{"PartnerWithoutAccountsCancelled", QStringLiteral("BETA"), 0,
                                                   QString(), QStringLiteral("35-123457/0800/")},
                                         PickerRow{"FurtherAccountChosen", QStringLiteral("ALFA"), 2,
                                                   QStringLiteral("19-123457"), QStringLiteral("19-123457/2400/6")},
                                         PickerRow{"MainAccountChosen", QStringLiteral("ALFA"), 2,
                                                   QStringLiteral("123457"), QStringLiteral("123457/0100/5")},
                                         PickerRow{"AccountsCancelled", QStringLiteral("ALFA"), 2, QString(),
                                                   QStringLiteral("35-123457/0800/")}),
                         [](const testing::TestParamInfo<PickerRow> &info) { return std::string(info.param.name); });

// A partner code typed into the item is a value, never a part of the picker's SQL.
TEST_F(PaymentOrdersForm, APartnerCodeWithAQuoteIsOnlyAValueOfThePicker)
{
    // Pasted into the query as text, this code would make its condition true for every row and
    // offer the accounts of ALFA; bound as a value it matches only this partner, which has none.
    const QString firma = QStringLiteral("X' OR '1'='1");
    storeRow(QStringLiteral("LADRESY"),
             {{QStringLiteral("Firma"), firma}, {QStringLiteral("Nazev"), QStringLiteral("Kdo")}});
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QString());
    storeDocumentRow(QStringLiteral("CPREPRP"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                 {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                 {QStringLiteral("Klic"), 1},
                                                 {QStringLiteral("Firma"), firma},
                                                 {QStringLiteral("Castka"), 10.0}});
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    ASSERT_TRUE(form->TabSet1Change(1));
    focusAccountCell();
    int offered = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                offered = picker->Q->Active() ? picker->Q->RecordCount() : 0;
                picker->btCancel->click();
                return;
            }
        ADD_FAILURE() << "no account picker is shown";
    });
    EXPECT_TRUE(form->ExecFieldAssist());
    EXPECT_EQ(offered, 0) << "ALFA's accounts must not be offered";
}

TEST_F(PaymentOrdersForm, InTheItemsOfAllOrdersTheFieldAssistOnlySaysTheyAreReadOnly)
{
    ownAccounts();
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QStringLiteral("HLAV"));
    storeDocumentRow(QStringLiteral("CPREPRP"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                 {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                 {QStringLiteral("Klic"), 1},
                                                 {QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                                 {QStringLiteral("Castka"), 10.0}});
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    // Tab 2 shows the items of all orders: the item table turns read-only and the export of the
    // current order is disabled.
    ASSERT_TRUE(form->TabChange(2));
    EXPECT_EQ(form->TabSet1->currentIndex(), 2);
    EXPECT_TRUE(dmC->taPrevPrikP->ReadOnly());
    EXPECT_FALSE(form->btExportHB->isEnabled());
    focusAccountCell();
    // Nothing should open here. Should a picker appear all the same, the timer reports it and
    // closes it, so that the test fails instead of hanging.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmRecordList *>(w); picker && picker->isVisible()) {
                ADD_FAILURE() << "the picker must not open on read-only items";
                picker->btCancel->click();
            }
    });
    // Comparing the count before and after proves that exactly one message came from this call.
    const std::size_t before = messages->Asked().size();
    // True although nothing was offered: the call counts as handled because the user got an
    // answer.
    EXPECT_TRUE(form->ExecFieldAssist());
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Příkazy k úhradě"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
    // Back on the order's own items they are writable and the header is enabled again.
    ASSERT_TRUE(form->TabChange(1));
    EXPECT_EQ(form->TabSet1->currentIndex(), 1);
    EXPECT_FALSE(dmC->taPrevPrikP->ReadOnly());
    EXPECT_TRUE(form->btExportHB->isEnabled());
}

// Order templates: one taken from a stored order with two items, applied where the tree stands.
struct TemplateRow
{
    const char *name;
    QString rada; // selected; empty: the root "Vše"
    // Number of orders in the database afterwards, the one the template was taken from included.
    int orders;   // afterwards
    // Empty when the template is expected to be applied.
    QString warning;
};

class PaymentOrdersTemplate : public PaymentOrdersForm, public testing::WithParamInterface<TemplateRow>
{};

TEST_P(PaymentOrdersTemplate, AnOrderTemplateNeedsASeries)
{
    const TemplateRow &row = GetParam();
    ownAccounts();
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    TFTable &order = *dmC->taPrevPrik;
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    // Four days after the fixed today, so the due date of the copy shows whether it was taken over
    // or set anew.
    order.FieldByName(QStringLiteral("DatumSpl"))->SetValue(QDate(2026, 3, 6));
    order.FieldByName(QStringLiteral("ProVnitPotreby"))->SetAsString(QStringLiteral("Nájem"));
    order.Post();
    TFTable &items = *dmC->taPrevPrikP;
    ASSERT_TRUE(form->TabSet1Change(1));
    for (const double castka : {100.0, 250.0}) {
        items.Append();
        items.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("ALFA"));
        items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        items.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("77"));
        items.FieldByName(QStringLiteral("KonSym"))->SetAsString(QStringLiteral("0308"));
        items.Post();
    }
    ASSERT_TRUE(form->TabSet1Change(0));
    // The focused grid decides what the template is made of; from the grid of orders it holds the
    // order with its items.
    form->FDBGrid1->setFocus();
    const QString text = form->GetVzorText();
    // The text starts with the number of items, here 2.
    ASSERT_TRUE(text.startsWith(QStringLiteral("Recs=2\r"))) << text.left(40).toStdString();
    // The proposed name comes from the order's internal note, ProVnitPotreby.
    EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("Nájem"));

    // The first top-level entry of the tree is the root, where no particular series is chosen and
    // a new order would have no number to take.
    if (row.rada.isEmpty())
        form->twNavig->setCurrentItem(form->twNavig->topLevelItem(0));
    else
        ASSERT_TRUE(form->SelectRada(row.rada));
    const std::size_t before = messages->Asked().size();
    form->ApplyVzorText(text);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPREPR")).toInt(), row.orders);
    // After the refusal the item count still has to be 2, so no items were stored without an
    // order.
    if (!row.warning.isEmpty()) {
        ASSERT_EQ(messages->Asked().size(), before + 1);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Příkazy k úhradě"));
        EXPECT_EQ(messages->Last().Text, row.warning);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPREPRP")).toInt(), 2);
        return;
    }
    // The same number fits both series: PP has used 0001 for the source order, and PR is set up to
    // continue at 0002.
    const QString cislo = QStringLiteral("0002");
    // The source order was due on 6 March, yet both dates of the copy are 2 March: a template
    // brings the note, the account and the items but not the dates.
    EXPECT_EQ(value(QStringLiteral("SELECT ProVnitPotreby || '/' || Datum || '/' || DatumSpl || '/' || NazevUctu || "
                                   "'/' || PocetPolozek FROM CPREPR WHERE DoklRada = ? AND DoklCislo = ?"),
                    {row.rada, cislo})
                  .toString(),
              QStringLiteral("Nájem/2026-03-02/2026-03-02/HLAV/2"));
    // 100 + 250 = 350, so the amounts of both items were copied into the new order.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(Castka) FROM CPREPRP WHERE DoklRada = ? AND DoklCislo = ?"), {row.rada, cislo})
            .toDouble(),
        350);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentOrdersTemplate,
    testing::Values(TemplateRow{"AtTheRootWarnsAndCreatesNothing", QString(), 1,
                                QStringLiteral("Nový příkaz podle vzoru lze uložit pouze do konkrétní řady dokladů. "
                                               "Vyberte řadu v obsahu (Alt+B).")},
                    TemplateRow{"InItsSeriesMakesAnOrderDatedToday", QStringLiteral("PP"), 2, QString()},
                    TemplateRow{"InAnotherSeries", QStringLiteral("PR"), 2, QString()}),
    [](const testing::TestParamInfo<TemplateRow> &info) { return std::string(info.param.name); });

TEST_F(PaymentOrdersForm, AnItemTemplateAddsOneItemToTheCurrentOrder)
{
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QString());
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    ASSERT_TRUE(form->TabSet1Change(1));
    TFTable &items = *dmC->taPrevPrikP;
    items.Append();
    items.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("ALFA"));
    items.FieldByName(QStringLiteral("Zprava"))->SetAsString(QStringLiteral("Za služby"));
    items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(80);
    items.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("77"));
    items.FieldByName(QStringLiteral("KonSym"))->SetAsString(QStringLiteral("0308"));
    items.Post();
    // With the focus in the grid of items the template describes one item instead of a whole
    // order, and its text begins differently.
    form->FDBGrid2->setFocus();
    const QString text = form->GetVzorText();
    ASSERT_TRUE(text.startsWith(QStringLiteral("@#13"))) << text.left(20).toStdString();
    // The name is the word for an item followed by its message, Zprava.
    EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("položka Za služby"));
    form->ApplyVzorText(text);
    const QString ofOrder = QStringLiteral(" FROM CPREPRP WHERE DoklRada = 'PP' AND DoklCislo = '0001'");
    // The condition limits the count to the current order, so an item added to another one would
    // not be counted.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*)") + ofOrder).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Castka)") + ofOrder).toDouble(), 160.0);
    // The copy has to get its own Klic; two items sharing one would count as 1 here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT Klic)") + ofOrder).toInt(), 2);
    // The header was stored with a count of 0, so the 2 comes from saving the two items.
    EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM CPREPR")).toInt(), 2);
}

// The window's commands of the exchange formats reach their slots; the CSV wizards read the window's
// option and required fields of the table they run on.
struct ExchangeRow
{
    const char *name;
    bool items;     // the items' grid active, else the orders'
    bool exporting; // else importing
    // Empty means that the wizard shows no option at all.
    QString optionCaption;
    // Fields a CSV file has to supply before the import can run.
    QStringList required;
};

class PaymentOrdersExchange : public PaymentOrdersForm, public testing::WithParamInterface<ExchangeRow>
{};

TEST_P(PaymentOrdersExchange, TheCsvWizardGetsTheTablesOption)
{
    const ExchangeRow &row = GetParam();
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QString());
    // Filled by the handlers through references, so both variables have to outlive the calls of
    // ExportData and ImportData below.
    TCsvTableOptions seen;
    QString table;
    // Builds the handler for one direction. The flag is copied into the inner lambda, because the
    // parameter is gone by the time the command runs, while the results are written through
    // references.
    const auto handler = [&](bool exporting) {
        return [&, exporting](TfmAbsDb &window, const QString &) {
            TDataSet *active = window.GetActiveDataSet();
            ASSERT_TRUE(active);
            table = dynamic_cast<TFTable *>(active)->TableName();
            seen = exporting ? window.CsvExportOptions(*active) : window.CsvImportOptions(*active);
            // The message is the mark that the handler ran; the test looks for its text
            // afterwards.
            Messages().Show({MessageKind::Info, window.Caption(), QStringLiteral("průvodce"), MB_OK});
        };
    };
    RegisterDbFormCommand(DbFormCommand::RunExportCSVPruv, handler(true));
    RegisterDbFormCommand(DbFormCommand::RunImportCSVPruv, handler(false));
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    if (row.items) {
        ASSERT_TRUE(form->TabSet1Change(1));
        // The command works on the active dataset, which follows the focused grid.
        form->FDBGrid2->setFocus();
    } else {
        form->FDBGrid1->setFocus();
    }
    if (row.exporting) {
        form->ExportData();
    } else {
        // The import asks for a file first, so the path is prepared before the call and the
        // scripted dialogs live until it returns.
        ScriptedDialogs dialogs;
        dialogs.Answer(QStringLiteral("/tmp/prikazy.csv"));
        form->ImportData();
    }
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("průvodce"));
    // Compared in capitals, so the case in which the table name is kept does not matter.
    EXPECT_EQ(table.toUpper(), row.items ? QStringLiteral("CPREPRP.DB") : QStringLiteral("CPREPR.DB"));
    EXPECT_EQ(seen.ShowOption, !row.optionCaption.isEmpty());
    EXPECT_EQ(seen.OptionCaption, row.optionCaption);
    EXPECT_EQ(seen.RequiredFields, row.required);
}

// The option appears only for items, worded differently for each direction, and required fields
// are asked for only when whole orders are imported.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentOrdersExchange,
    testing::Values(ExchangeRow{"ExportOfItems", true, true, QStringLiteral("Položky všech příkazů"), {}},
                    ExchangeRow{"ExportOfOrders", false, true, QString(), {}},
                    ExchangeRow{"ImportOfItems", true, false, QStringLiteral("Položky k aktuálnímu příkazu"), {}},
                    ExchangeRow{"ImportOfOrders",
                                false,
                                false,
                                QString(),
                                {QStringLiteral("Datum"), QStringLiteral("DatumSpl"), QStringLiteral("BaUcet"),
                                 QStringLiteral("KodBanky")}}),
    [](const testing::TestParamInfo<ExchangeRow> &info) { return std::string(info.param.name); });

TEST_F(PaymentOrdersForm, TheHomebankingButtonAndMenuReachTheExportWithTheCurrentOrder)
{
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QString());
    QStringList exported;
    // Replaces the real export and notes which order the window hands over at each call.
    TExchangeServices::ExportHB = [&](TfmCPrevPrik &window) {
        exported << window.Header().FieldByName(QStringLiteral("Doklad"))->AsString();
        Messages().Show({MessageKind::Info, window.Caption(), QStringLiteral("export"), MB_OK});
    };
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    ASSERT_TRUE(form->btExportHB->isVisibleTo(form));
    form->btExportHB->click();
    // The menu action has to reach the same hook as the button, which is why the same designation
    // is expected twice.
    command("miExportHB")->trigger();
    EXPECT_EQ(exported, (QStringList{QStringLiteral("PP0001"), QStringLiteral("PP0001")}));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("export"));
}

// The homebanking export is offered only to a user with the homebanking right on payment orders.
struct HomebankingRightRow
{
    const char *name;
    bool granted;
};

class PaymentOrdersHomebankingRight : public PaymentOrdersForm, public testing::WithParamInterface<HomebankingRightRow>
{};

TEST_P(PaymentOrdersHomebankingRight, TheButtonAndTheMenuItemFollowTheRight)
{
    // The right is withdrawn before the window opens, so the window meets the restricted user from
    // the start.
    if (!GetParam().granted) {
        CurrentUser().SetRightState(5, 1030, rsNotGranted, frHomebanking);
        CurrentUser().SetRightState(1, 1030, rsNotGranted, frHomebanking);
    }
    open();
    // Asks the window to work out the state of its commands now, so the checks do not depend on
    // when it would do so by itself.
    form->UpdateMenuItems();
    // isVisibleTo tests the button relative to the window, so a button hidden for lack of the
    // right differs from one whose window is merely covered or not shown.
    EXPECT_EQ(form->btExportHB->isVisibleTo(form), GetParam().granted);
    EXPECT_EQ(command("miExportHB")->isVisible(), GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentOrdersHomebankingRight,
                         testing::Values(HomebankingRightRow{"Granted", true},
                                         HomebankingRightRow{"NotGranted", false}),
                         [](const testing::TestParamInfo<HomebankingRightRow> &info) {
                             return std::string(info.param.name);
                         });

// Where the focus goes: from either grid to the order's designation, and a field shown in its grid.
struct FocusRow
{
    const char *name;
    bool itemsTab;      // start among the order's items, else in the list
    // Empty selects SwitchFocusPanel; otherwise FocusGridField gets the field of this name.
    const char *field;  // empty: switch between the grid and the header
    bool itemField;     // the field is an item's
    // Object name of the control, which lets an edit and a grid be compared in the same way.
    const char *target; // the focused control afterwards
    int tab;            // the tab shown afterwards
};

class PaymentOrdersFocus : public PaymentOrdersForm, public testing::WithParamInterface<FocusRow>
{};

TEST_P(PaymentOrdersFocus, TheFocusGoesWhereTheWindowSays)
{
    const FocusRow &row = GetParam();
    storedOrder(QStringLiteral("PP"), QStringLiteral("0001"), QString());
    // The order needs one item, so that the grid of items has a row whose cell can take the focus.
    storeDocumentRow(QStringLiteral("CPREPRP"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                 {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                 {QStringLiteral("Klic"), 1},
                                                 {QStringLiteral("Castka"), 10.0}});
    open();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
    if (row.itemsTab) {
        ASSERT_TRUE(form->TabSet1Change(1));
        focusAccountCell();
    } else {
        form->FDBGrid1->setFocus();
        // Puts the start in a cell of the list, so the switch to the header leaves from a definite
        // place.
        form->FDBGrid1->SelectColumn(2);
    }
    if (QString::fromLatin1(row.field).isEmpty()) {
        form->SwitchFocusPanel();
    } else {
        // The field is taken from the table it belongs to, because that is how the window can tell
        // which grid has to be shown.
        TFTable &table = row.itemField ? *dmC->taPrevPrikP : *dmC->taPrevPrik;
        form->FocusGridField(table.FieldByName(QString::fromLatin1(row.field)));
    }
    QWidget *focused = QApplication::focusWidget();
    // focusWidget is null when no widget of the application has the focus, and the name below
    // could not be read.
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QString::fromLatin1(row.target));
    EXPECT_EQ(form->TabSet1->currentIndex(), row.tab);
}

// Switching to the header keeps the tab, 0 or 1. Focusing a field changes it when the other grid
// is needed: Zprava leads from tab 0 to 1 and Celkem from tab 1 to 0.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentOrdersFocus,
                         testing::Values(FocusRow{"FromTheOrdersToTheDesignation", false, "", false, "fedDoklad", 0},
                                         FocusRow{"FromTheItemsAccountToTheDesignation", true, "", false, "fedDoklad",
                                                  1},
                                         FocusRow{"AnItemFieldShowsTheItems", false, "Zprava", true, "FDBGrid2", 1},
                                         FocusRow{"AnOrderFieldShowsTheList", true, "Celkem", false, "FDBGrid1", 0}),
                         [](const testing::TestParamInfo<FocusRow> &info) { return std::string(info.param.name); });

} // namespace
