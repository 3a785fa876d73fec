/*
 * Drives the bank statements window the way a user does and checks the outcome in the database,
 * the journal, the status bar and the window itself. The BankForm fixture builds a company with
 * series, accounts, kinds and a posting engine, opens the window and selects the crown series; its
 * helpers then store statements and lines directly or type them through the controls. Tests that
 * send keys first make the main window active, and answers to modal windows are prepared before
 * the action that opens them. The window is held as a plain pointer, so a test that closes it
 * clears the pointer itself. Rules that depend on values alone are tested from tables of rows
 * without the window.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/PostingService.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/ExchangeServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCBanka.h"
#include "ledger/forms/TfmCVyberUhrDoklPZ.h"
#include "ledger/forms/TfmZauctovani.h"
#include "ledger/posting/DenikLine.h"

#include "app/DataFormFocus.h"
#include "app/dialogs/TfmMsgList.h"
#include "data/Nesrovnalosti.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// The picker of the settled record, answered by a click once it shows.
void whenBankPickerShown(std::function<void(TfmCVyberUhrDoklPZ &)> step)
{
    // A zero timer fires when an event loop next runs, which is the picker's own loop once it is
    // open. The call must therefore come before the action that opens the picker, since that
    // action does not return until the picker is answered. The step is moved into the lambda
    // because this function has returned by the time it runs.
    QTimer::singleShot(0, [step = std::move(step)] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TfmCVyberUhrDoklPZ *>(w); picker && picker->isVisible()) {
                step(*picker);
                return;
            }
        // Reached when the event loop ran without a visible picker, so a picker that never came
        // fails the test instead of passing unnoticed.
        ADD_FAILURE() << "no picker of the settled record is shown";
    });
}

// The bank statements of an open double-entry company with the program's posting engine: the crown
// account BU (221000) and the euro account BE, the receivables series FV and the payables series FP, the
// kinds UHR (a receipt settling a receivable, 221000/311000) and PLA (a payment settling a payable,
// 321000/221000).
class BankForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // Everything below needs the context and data module of the base fixture, and a fatal
        // failure there does not stop this function by itself.
        if (HasFatalFailure())
            return;
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        // The module is registered as a plain pointer while dmC keeps the ownership, so TearDown
        // has to withdraw it before dmC is reset.
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        dmC->SetPosting(MakeEnginePosting(*dmC));
        addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"));
        addRada(QStringLiteral("BE"), QStringLiteral("B"), QStringLiteral("0001"));
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("001"));
        addRada(QStringLiteral("FP"), QStringLiteral("PZ"), QStringLiteral("001"));
        // The series must exist before this runs: an UPDATE that matches no row succeeds silently,
        // and BE would then not be a euro account.
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'BE'"));
        // One euro is worth 25 crowns, so 40 EUR comes out as 1000 CZK in the balance test.
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), 25.0},
                                           {QStringLiteral("Mnozstvi"), 1}});
        // Each three-digit account is followed by its six-digit one. The length decides PocetAU:
        // 221 gets 1 and 221000 gets 0.
        for (const char *ucet :
             {"221", "221000", "311", "311000", "321", "321000", "602", "602000", "501", "501000"})
            storeRow(QStringLiteral("LROZVRH"),
                     {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                      {QStringLiteral("TypUctu"), QStringLiteral("A")},
                      {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
        // The arguments after the code are the payment direction and the debit and credit
        // accounts. UHR and PLA are used on bank lines, TRZ and NAK on the receivable and the
        // payable that those lines settle.
        kind(QStringLiteral("UHR"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("311000"));
        kind(QStringLiteral("PLA"), QStringLiteral("V"), QStringLiteral("321000"), QStringLiteral("221000"));
        kind(QStringLiteral("TRZ"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        kind(QStringLiteral("NAK"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("321000"));
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = ?, ImplZpusobUctovani = ?, PouzitCiziMeny = 1"),
                            {QStringLiteral("CZK"), QStringLiteral("A")});
        // The update above went to the database past taFirma, so the table has to read its row
        // again before the window is opened on these settings.
        dm->taFirma->Refresh();
        ASSERT_TRUE(OpenAccountingForm());
        ASSERT_TRUE(form->SelectRada(QStringLiteral("BU")));
    }
    void TearDown() override
    {
        // The windows show the module's tables and so must go while it still exists. Deleting a
        // null pointer does nothing, so a name for which no window is found is skipped.
        for (const char *name : {"TfmCBanka", "TfmCDenik", "TfmCPZ"})
            delete FindLForm(QString::fromLatin1(name));
        // The import slots are static and outlive the test, while the handlers put there capture
        // the test's local variables by reference.
        TExchangeServices::ImportHB.Reset();
        TExchangeServices::ImportAV.Reset();
        // g can still be null when the base SetUp failed, because TearDown runs even then.
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    bool OpenAccountingForm()
    {
        OpenCBanka();
        // The window is looked up by name and kept without ownership. Nothing clears form when the
        // window is freed, so tests that close it set it to null.
        form = qobject_cast<TfmCBanka *>(FindLForm(QStringLiteral("TfmCBanka")));
        return form != nullptr;
    }

    void kind(const QString &druh, const QString &smer, const QString &md, const QString &d)
    {
        // The code also serves as the name, as no test here looks at the name of a kind.
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), druh},
                                            {QStringLiteral("Nazev"), druh},
                                            {QStringLiteral("SmerPlatby"), smer},
                                            {QStringLiteral("UcetMD"), md},
                                            {QStringLiteral("UcetD"), d}});
    }

    // A receivable or payable saved through the module's rules and posted.
    void record(const QString &doklad, const QString &druh, const QString &varSym, double celkem,
                const QString &md, const QString &d)
    {
        // The new record lands in the table the module shares with the window. The series is part
        // of the document number, so FV001 makes a receivable and FP001 a payable.
        TFTable &pz = *dmC->taPZ;
        pz.Append();
        pz.FieldByName(QStringLiteral("DokladS"))->SetAsString(doklad);
        pz.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 2));
        pz.FieldByName(QStringLiteral("DatumSpl"))->SetValue(QDate(2026, 3, 16));
        pz.FieldByName(QStringLiteral("Druh"))->SetAsString(druh);
        // The text is built from the number, for example "Doklad FV001". The settling tests look
        // for it on the bank line to see that the record's data was taken over.
        pz.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Doklad ") + doklad);
        pz.FieldByName(QStringLiteral("VarSym"))->SetAsString(varSym);
        pz.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("CZK"));
        pz.FieldByName(QStringLiteral("CelkemVlastni"))->SetAsFloat(celkem);
        // The accounts are assigned after the kind, so the values passed in are the ones that
        // stand when the record is posted.
        pz.FieldByName(QStringLiteral("UcetMD"))->SetAsString(md);
        pz.FieldByName(QStringLiteral("UcetD"))->SetAsString(d);
        pz.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
        pz.Post();
    }

    TFDBEdit *edit(const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); }
    QAction *command(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }

    // Types into an edit and confirms with Enter, as a user does.
    void type(const char *name, const QString &text)
    {
        TFDBEdit *e = edit(name);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(e) << name;
        ASSERT_TRUE(e->isEnabled()) << name;
        // a dialog that closed leaves the main window to be activated again, as a user's click does
        QWidget *main = form->window();
        if (!main->isActiveWindow()) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        }
        e->setFocus();
        // Selecting everything makes the keys replace the old content rather than add to it. The
        // Enter that follows can open a modal picker, so whenBankPickerShown has to be called
        // before type().
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // A statement of the selected series saved through the table, and lines of it.
    void statement(const QDate &datum = QDate(2026, 3, 2))
    {
        // No series is given: the statement goes to the one selected in the window, so SelectRada
        // decides the account.
        TFTable &t = *dmC->taBanka;
        t.Append();
        t.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(datum);
        t.Post();
    }
    void line(const QString &druh, double castka, const QString &mode = QStringLiteral("A"))
    {
        // The line joins the statement that is current in taBanka. The amount is passed as a
        // positive number, and the direction of the kind decides the side: UHR adds to the credit
        // total, PLA to the debit total.
        TFTable &p = *dmC->taBankaP;
        p.Append();
        p.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(mode);
        p.FieldByName(QStringLiteral("Druh"))->SetAsString(druh);
        p.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(castka);
        p.Post();
    }

    // On the lines tab, the cell of the current line's field opened with Insert (over a stored line, typing
    // starts at the cell's beginning) and the text typed into it; the cell's editor, or none.
    QLineEdit *typeIntoLineCell(const QString &field, const QString &text)
    {
        if (!form->TabChange(TfmCBanka::TabPolozky))
            return nullptr;
        QWidget *main = form->window();
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return nullptr;
        form->ActivateForm();
        form->FDBGrid2->setFocus();
        // The column is found through its field, so the test does not depend on the order of the
        // columns.
        form->FDBGrid2->SelectColumn(form->FDBGrid2->DataModel()->ColumnOf(dmC->taBankaP->FieldByName(field)));
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert);
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // Focus may sit in some other edit of the window; only a line edit inside the grid counts
        // as the cell's editor.
        if (!cell || !form->FDBGrid2->isAncestorOf(cell))
            return nullptr;
        QTest::keyClicks(cell, text);
        // The editor is returned still open, with neither Enter pressed nor the line posted. The
        // tests of closing and Escape start from just this state.
        return cell;
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return dmC->dbS()->SelectValue(sql, params);
    }
    // Formats an amount by the current locale with two decimals, padded on the left to nine
    // characters. 600 has six characters with its decimals and so gets three leading spaces.
    static QString amount(double v) { return QLocale().toString(v, 'f', 2).rightJustified(9); }

    std::unique_ptr<TdmC> dmC;
    TfmCBanka *form = nullptr;
};

TEST_F(BankForm, AStatementTypedWithTwoLinesPaysAReceivableAndAPayableAndIsPosted)
{
    record(QStringLiteral("FV001"), QStringLiteral("TRZ"), QStringLiteral("2026001"), 1000, QStringLiteral("311000"),
           QStringLiteral("602000"));
    record(QStringLiteral("FP001"), QStringLiteral("NAK"), QStringLiteral("2026002"), 400, QStringLiteral("501000"),
           QStringLiteral("321000"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Bankovní výpisy"));
    // the keys go where a user's would: into the focused edit of the active main window
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();

    // the statement
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &t = *dmC->taBanka;
    ASSERT_EQ(t.State(), dsInsert);
    // The first statement of the series takes the number 0001 set up for BU, and the document
    // number joins the two.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("BU0001"));
    type("fedDatum", QStringLiteral("2.3.2026"));
    type("fedPoznamka", QStringLiteral("Vypis za brezen"));
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(form->RememberedDate(), QDate(2026, 3, 2));

    // its two lines, each found by its variable symbol with the settled record's data taken over
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabDetail));
    TFTable &p = *dmC->taBankaP;
    const struct
    {
        const char *varSym, *druh, *dokladS;
    } lines[] = {{"2026001", "UHR", "FV001"}, {"2026002", "PLA", "FP001"}};
    for (const auto &l : lines) {
        SCOPED_TRACE(l.varSym);
        // miNovy started a statement a moment ago. Now, on the detail tab with the focus in an
        // edit of the line, the same command must start a line, which the state of p confirms.
        edit("fedVarSym")->setFocus();
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(p.State(), dsInsert);
        // Prepared before the symbol is typed, because the Enter at the end of type() opens the
        // picker and waits there for its answer.
        whenBankPickerShown([](TfmCVyberUhrDoklPZ &picker) { picker.btOkAll->click(); });
        type("fedVarSym", QString::fromLatin1(l.varSym));
        EXPECT_EQ(p.FieldByName(QStringLiteral("DokladS"))->AsString(), QString::fromLatin1(l.dokladS));
        EXPECT_EQ(p.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Doklad ") + l.dokladS);
        // The kind is typed after the record was taken over and checked again, as it decides the
        // accounts the line is posted to.
        type("fedDruh", QString::fromLatin1(l.druh));
        EXPECT_EQ(p.FieldByName(QStringLiteral("Druh"))->AsString(), QString::fromLatin1(l.druh));
        form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
        ASSERT_EQ(p.State(), dsBrowse);
    }

    // Both records are paid in full, 1000 and 400, so both reach the state U. The statement
    // carries the same figures as its credit and debit totals.
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ WHERE DokladS = 'FV001'")).toString(),
              QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UhrazVlastni FROM CPZ WHERE DokladS = 'FV001'")).toDouble(), 1000);
    EXPECT_EQ(value(QStringLiteral("SELECT StavUhrad FROM CPZ WHERE DokladS = 'FP001'")).toString(),
              QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemKredit FROM CBANKA")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemDebet FROM CBANKA")).toDouble(), 400);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE Uctovano = 'A'")).toInt(), 2);
    // Read from the stored journal rather than from the window. Sorting by the debit account fixes
    // the order: 221000 for the receipt comes before 321000 for the payment.
    const QStringList journal = [&] {
        QStringList rows;
        TSqlStatement st(*dmC->dbS(), QStringLiteral("SELECT Agenda, Doklad, UcetMD, UcetD, Celkem, DokladS FROM CDENIK "
                                                     "WHERE Agenda = 'B' ORDER BY UcetMD"));
        while (st.step())
            rows << QStringLiteral("%1 %2 %3/%4 %5 %6")
                        .arg(st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                             st.column(3).toString(), QString::number(st.column(4).toDouble()),
                             st.column(5).toString());
        return rows;
    }();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("B BU0001 221000/311000 1000 FV001"),
                                    QStringLiteral("B BU0001 321000/221000 400 FP001")}));
    // The receipt of 1000 less the payment of 400 leaves 600 on the account.
    EXPECT_EQ(form->StatusBar1->PanelText(form->ZustatekPanel()), QStringLiteral("Zůstatek %1 CZK").arg(amount(600)));

    // the posting tab shows the current line's journal line
    ASSERT_EQ(form->TabSet1->count(), 5);
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabZauctovani));
    ASSERT_TRUE(form->ZauctovaniPagePolozky());
    // The statement has two postings in the journal, but the page is tied to the current line and
    // so holds one.
    EXPECT_EQ(form->ZauctovaniPagePolozky()->taZauctovani().RecordCount(), 1);
    EXPECT_EQ(form->GetTabImageIndex(TfmCBanka::TabZauctovani), 15);
}

// The posting page's table stands among the window's data, so that the window's commands, views and its
// question about unsaved changes reach it; the window's own notifications stay with its statements and
// lines: a move to another line still shows that line's postings, and lines typed on the page do not
// stir the window's handlers of its own records.
TEST_F(BankForm, ThePostingPageJoinsTheWindowsDataWhileTheWindowKeepsItsOwnNotifications)
{
    statement();
    // Mode N leaves both lines unposted, so the page starts empty and the posting typed below is
    // the only one.
    line(QStringLiteral("UHR"), 100, QStringLiteral("N"));
    line(QStringLiteral("PLA"), 40, QStringLiteral("N"));
    form->window()->show();
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabZauctovani));
    TfmZauctovani *page = form->ZauctovaniPagePolozky();
    ASSERT_TRUE(page);
    EXPECT_TRUE(form->DataSources().contains(page->dsZauctovani()));
    EXPECT_EQ(form->MainDataSet(), dmC->taBanka) << "the statements stay the window's main data";

    TFTable &p = *dmC->taBankaP;
    TFTable &work = page->taZauctovani();
    p.Last();
    EXPECT_EQ(work.RecordCount(), 0);
    EXPECT_EQ(page->laZbyva->text(), QStringLiteral("Položka není zaúčtována"));
    // The window itself has nothing open at this point, so IsEditing can become true only through
    // the page's table.
    work.Append();
    EXPECT_TRUE(form->IsEditing()) << "a line typed on the page is an unsaved change of the window";
    work.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("321000"));
    work.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("221000"));
    // The amount equals that of the line, so nothing is left to post and the label changes to
    // posted.
    work.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(40);
    work.Post();
    EXPECT_FALSE(form->IsEditing());
    EXPECT_EQ(page->laZbyva->text(), QStringLiteral("Položka je zaúčtována"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'B' AND Celkem = 40")).toInt(), 1);
    // The line is read again so that the check sees the stored flag. A line posted by hand carries
    // R, while those posted by the engine in the test above carry A.
    p.Refresh();
    EXPECT_EQ(p.FieldByName(QStringLiteral("Uctovano"))->AsString(), QStringLiteral("R"));

    // the window follows its lines and the page with it
    p.First();
    EXPECT_EQ(p.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("UHR"));
    EXPECT_EQ(work.RecordCount(), 0);
    EXPECT_EQ(page->laZbyva->text(), QStringLiteral("Položka není zaúčtována"));
    p.Last();
    EXPECT_EQ(work.RecordCount(), 1);
    EXPECT_EQ(page->laZbyva->text(), QStringLiteral("Položka je zaúčtována"));
}

// The status-bar balance: the root sums the lines of every account in the own currency, a series its
// lines in the account's currency.
struct BankBalanceRow
{
    const char *name;
    const char *rada; // empty: the root "Vše"
    double zustatek;
    const char *mena;
    QString hint;
};

class BankBalance : public BankForm, public testing::WithParamInterface<BankBalanceRow>
{};

TEST_P(BankBalance, TheStatusBarShowsTheAccountsBalance)
{
    const BankBalanceRow &row = GetParam();
    // The data is the same for each row and only the selected node differs. BU holds 1000 - 250 =
    // 750 CZK, BE holds 40 EUR, worth 40 * 25 = 1000 CZK, and the root adds them up to 1750 CZK.
    statement();
    line(QStringLiteral("UHR"), 1000);
    line(QStringLiteral("PLA"), 250);
    ASSERT_TRUE(form->SelectRada(QStringLiteral("BE")));
    statement();
    TFTable &p = *dmC->taBankaP;
    p.Append();
    p.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("UHR"));
    // On the euro account the amount is entered in the account's currency. The amount in the own
    // currency is left to the program and checked below.
    p.FieldByName(QStringLiteral("Castka"))->SetAsFloat(40);
    p.Post();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CastkaVlastni FROM CBANKAP WHERE DoklRada = 'BE'")).toDouble(), 1000);
    if (QString::fromLatin1(row.rada).isEmpty())
        form->twNavig->setCurrentItem(form->twNavig->FirstNode());
    else
        ASSERT_TRUE(form->SelectRada(QString::fromLatin1(row.rada)));
    EXPECT_EQ(form->StatusBar1->PanelText(form->ZustatekPanel()),
              QStringLiteral("Zůstatek %1 %2").arg(amount(row.zustatek), QString::fromLatin1(row.mena)));
    EXPECT_EQ(form->ZustatekHint(), row.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BankBalance,
    testing::Values(
        BankBalanceRow{"root in own currency", "", 1750, "CZK",
                   QStringLiteral("Součet zůstatků na všech bankovních účtech, u cizích měn v přepočtu na vlastní "
                                  "měnu.")},
        BankBalanceRow{"euro series in its currency", "BE", 40, "EUR",
                   QStringLiteral("Konečný zůstatek finančních prostředků na bankovním účtu - dokladové řadě.")},
        BankBalanceRow{"crown series", "BU", 750, "CZK",
                   QStringLiteral("Konečný zůstatek finančních prostředků na bankovním účtu - dokladové řadě.")}),
    [](const testing::TestParamInfo<BankBalanceRow> &info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
        // test, so "crown series" becomes crown_series.
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// A line waiting to be posted later is painted when its posting lacks what it needs.
struct BankIncompleteRow
{
    const char *name;
    bool podvojne;
    double castka;
    const char *zpusob, *druh, *md, *d;
    bool painted;
};

// With mode P and an amount, double entry paints a line that has no kind and lacks at least one
// account, while single entry paints a line without a kind even when both accounts are there. A
// kind alone is enough in both. The last three rows show that amount 0 and the modes A and N keep
// a line unpainted whatever else is empty.
const BankIncompleteRow kBankIncomplete[] = {
    {"double entry, no kind, no debit account", true, 100, "P", "", "", "221000", true},
    {"double entry, no kind, no credit account", true, 100, "P", "", "321000", "", true},
    {"double entry, no kind but both accounts", true, 100, "P", "", "321000", "221000", false},
    {"double entry, a kind without accounts", true, 100, "P", "PLA", "", "", false},
    {"single entry, no kind though both accounts", false, 100, "P", "", "321000", "221000", true},
    {"single entry, a kind without accounts", false, 100, "P", "PLA", "", "", false},
    {"a line of amount 0", true, 0, "P", "", "", "", false},
    {"a line posted at once", true, 100, "A", "", "", "", false},
    {"a line never posted", false, 100, "N", "", "", "", false},
};

// The rule takes plain values and returns a bool, so it is tested without a window or a company.
TEST(BankLineColour, ALinePostedLaterIsPaintedWhenIncompleteByTheKindOfBooks)
{
    for (const BankIncompleteRow &row : kBankIncomplete) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsBankaPNeuplna(row.podvojne, row.castka, QString::fromLatin1(row.zpusob),
                                  QString::fromLatin1(row.druh), QString::fromLatin1(row.md),
                                  QString::fromLatin1(row.d)),
                  row.painted);
    }
}

// Each tab shows its part, links the lines as it needs them and allows what it allows.
struct BankTabRow
{
    const char *name;
    int tab;
    const char *shown; // the object name of the part shown
    bool statementGrid, linesGrid, lineDetail, posting;
    // Checked through the number of lines: 1 when they are linked to the current statement, 2 for
    // the whole series. The row of the statements tab is not checked for this.
    bool linesOfStatement; // else every line of the series
    bool linesReadOnly;
    bool homebanking, postalOrders;
};

const BankTabRow kBankTabs[] = {
    {"the statements", TfmCBanka::TabSeznam, "FDBGrid1", true, false, false, false, false, false, true, false},
    {"the lines", TfmCBanka::TabPolozky, "FDBGrid2", false, true, false, false, true, false, true, true},
    {"the line's detail", TfmCBanka::TabDetail, "paDetailPolozky", false, false, true, false, true, false, true, false},
    {"the lines of all statements", TfmCBanka::TabVsechnyPolozky, "FDBGrid2", false, true, false, false, false, true,
     false, false},
    {"the posting", TfmCBanka::TabZauctovani, "paZauctovaniPolozky", false, false, false, true, true, false, true,
     false},
};

TEST_F(BankForm, EachTabShowsItsPartAndLinksTheLines)
{
    // Two statements with one line each let the record count tell the two ways of linking the
    // lines apart.
    statement();
    line(QStringLiteral("UHR"), 100);
    statement();
    line(QStringLiteral("PLA"), 40);
    TFTable &p = *dmC->taBankaP;
    QWidget *main = form->window();
    // Visibility is asked relative to the form, and the form is never left on a tab between rows:
    // each pass ends back on the list.
    main->show();
    for (const BankTabRow &row : kBankTabs) {
        SCOPED_TRACE(row.name);
        // each tab is reached from the list, and the list from each tab
        ASSERT_TRUE(form->TabChange(row.tab));
        EXPECT_EQ(form->Tab(), row.tab);
        EXPECT_EQ(form->TabSet1->currentIndex(), row.tab);
        EXPECT_TRUE(form->findChild<QWidget *>(QString::fromLatin1(row.shown))->isVisibleTo(form));
        EXPECT_EQ(form->FDBGrid1->isVisibleTo(form), row.statementGrid);
        EXPECT_EQ(form->FDBGrid2->isVisibleTo(form) && form->paPolozky->isVisibleTo(form), row.linesGrid);
        EXPECT_EQ(form->paDetailPolozky->isVisibleTo(form) && form->paPolozky->isVisibleTo(form), row.lineDetail);
        EXPECT_EQ(form->paZauctovaniPolozky->isVisibleTo(form) && form->paPolozky->isVisibleTo(form), row.posting);
        if (row.tab != TfmCBanka::TabSeznam) {
            p.Refresh();
            EXPECT_EQ(p.RecordCount(), row.linesOfStatement ? 1 : 2);
        }
        EXPECT_EQ(p.ReadOnly(), row.linesReadOnly);
        // The enabled state of the commands is worked out in this call, so it has to follow the
        // change of tab before the button and the command are checked.
        form->UpdateMenuItems();
        EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("btImportHB"))->isEnabled(), row.homebanking);
        EXPECT_EQ(command("miImportAV")->isEnabled(), row.postalOrders);
        ASSERT_TRUE(form->TabChange(TfmCBanka::TabSeznam));
        // The tab with the lines of all statements makes the table read-only. Leaving it must lift
        // that again, or the lines could not be edited on the tabs that follow.
        EXPECT_FALSE(p.ReadOnly());
    }
    EXPECT_FALSE(form->TabSet2->isVisibleTo(form)) << "the lines have no tab set of their own";
}

// The line's editor follows the kind of books: accounts, pair sign and advance in double entry, the
// column in single entry, neither for a household; a caption goes with its edits.
struct BankBooksRow
{
    // The names in shown and hidden are object names of widgets, while the captions are texts seen
    // by the user, since labels are looked up by what they say.
    const char *name;
    const char *typOrganizace;
    std::vector<const char *> shown, hidden;
    std::vector<const char *> shownCaptions, hiddenCaptions;
    int tabs;
    bool posting;
};

const BankBooksRow kBankBooks[] = {
    {"double entry",
     "P",
     {"paPUDetail", "fedUcetMD", "fedParZnak", "cbZalohaUctPol", "paDPHPolozka"},
     {"paJUDetail", "fedSloupec"},
     {"Má dáti / Dal", "Pár.zn."},
     {"Sloupec", "Položek"},
     5,
     true},
    {"single entry",
     "J",
     {"paJUDetail", "fedSloupec", "paDPHPolozka"},
     {"paPUDetail", "fedParZnak", "cbZalohaUctPol"},
     {"Sloupec"},
     {"Má dáti / Dal", "Pár.zn.", "Položek"},
     4,
     true},
    {"household",
     "H",
     {},
     {"paPUDetail", "paJUDetail", "fedParZnak", "cbZalohaUctPol", "paDPHPolozka", "fedZpusUctovani"},
     {},
     {"Má dáti / Dal", "Sloupec", "Pár.zn.", "Položek"},
     4,
     false},
};

TEST_F(BankForm, TheLinesEditorFollowsTheKindOfBooks)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    form->window()->show();
    for (const BankBooksRow &row : kBankBooks) {
        SCOPED_TRACE(row.name);
        // The company is reopened as another kind while the window stays open. Each row thus also
        // checks the switch from the kind before it, and OnFirmaChanged is what tells the window
        // about it.
        openFirma(QString::fromLatin1(row.typOrganizace), true);
        form->OnFirmaChanged();
        form->UpdateMenuItems();
        ASSERT_TRUE(form->TabChange(TfmCBanka::TabDetail));
        const auto shown = [this](const char *name) {
            auto *widget = form->findChild<QWidget *>(QString::fromLatin1(name));
            // Without this check a misspelt or missing widget would count as hidden and the rows
            // that expect it hidden would pass. The test on the next line keeps the null from
            // being used.
            EXPECT_TRUE(widget) << name;
            return widget && widget->isVisibleTo(form);
        };
        const auto captionShown = [this](const char *caption) {
            for (const QLabel *label : form->findChildren<QLabel *>())
                if (label->text().remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(caption) &&
                    label->isVisibleTo(form))
                    return true;
            return false;
        };
        for (const char *name : row.shown)
            EXPECT_TRUE(shown(name)) << name;
        for (const char *name : row.hidden)
            EXPECT_FALSE(shown(name)) << name;
        for (const char *caption : row.shownCaptions)
            EXPECT_TRUE(captionShown(caption)) << caption;
        for (const char *caption : row.hiddenCaptions)
            EXPECT_FALSE(captionShown(caption)) << caption;
        EXPECT_EQ(form->TabSet1->count(), row.tabs);
        EXPECT_EQ(command("miZauctovat")->isVisible(), row.posting);
        ASSERT_TRUE(form->TabChange(TfmCBanka::TabSeznam));
    }
}

// A statement's template carries its lines: applied in a series it makes a new statement of today with
// the same lines, posted; at the root it only warns. A line's template adds one line to the current one.
TEST_F(BankForm, AStatementTemplateMakesTheStatementWithItsLines)
{
    // A date other than today's is needed as the source, to show that the new statement takes the
    // current date and not the one in the template.
    statement(QDate(2026, 3, 2));
    line(QStringLiteral("UHR"), 100);
    line(QStringLiteral("PLA"), 40);
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabSeznam));
    const QString vzor = form->GetVzorText();
    // The text starts with the number of lines it carries, here the two stored above.
    ASSERT_TRUE(vzor.startsWith(QStringLiteral("Recs=2\r"))) << qPrintable(vzor.left(40));

    form->twNavig->setCurrentItem(form->twNavig->FirstNode());
    // The count is taken first so that exactly one new message can be proved; Last() alone could
    // be an older one.
    const std::size_t asked = messages->Asked().size();
    form->ApplyVzorText(vzor);
    ASSERT_EQ(messages->Asked().size(), asked + 1);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nový výpis podle vzoru lze uložit pouze do konkrétní řady "
                                                    "dokladů. Vyberte řadu v obsahu (Alt+B)."));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Bankovní výpisy"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt(), 1);

    ASSERT_TRUE(form->SelectRada(QStringLiteral("BU")));
    form->ApplyVzorText(vzor);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt(), 2);
    // The new statement gets the next number of the series, so 0002 picks it out in the checks
    // that follow, and 0001 stays the source.
    EXPECT_EQ(value(QStringLiteral("SELECT KdyVystaveno FROM CBANKA WHERE DoklCislo = '0002'")).toDate(),
              QDate::currentDate());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE DoklCislo = '0002'")).toInt(), 2);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemKredit FROM CBANKA WHERE DoklCislo = '0002'")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemDebet FROM CBANKA WHERE DoklCislo = '0002'")).toDouble(), 40);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklCislo = '0002'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE DoklCislo = '0001'")).toInt(), 2)
        << "the statement the template was made of keeps its lines";

    // a line's template, made where the line is edited
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabDetail));
    // The line of 40 becomes the current one, so the template is made from it and its amount can
    // be recognised in the total afterwards.
    ASSERT_TRUE(dmC->taBankaP->Locate(QStringLiteral("CastkaVlastni"), 40.0));
    // With the focus in an edit of the line, the template is made of the line and begins with @
    // instead of the Recs= of a statement.
    edit("fedVarSym")->setFocus();
    const QString polozka = form->GetVzorText();
    ASSERT_TRUE(polozka.startsWith(QStringLiteral("@\r"))) << qPrintable(polozka.left(40));
    EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("položka ") +
                                              dmC->taBankaP->FieldByName(QStringLiteral("Text"))->AsString());
    form->ApplyVzorText(polozka);
    // The line is added to statement 0002, which is still current: its lines go from 2 to 3 and
    // its debit total from 40 to 40 + 40 = 80.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE DoklCislo = '0002'")).toInt(), 3);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT CelkemDebet FROM CBANKA WHERE DoklCislo = '0002'")).toDouble(), 80);
}

// The window opens again on the statements it left, as at the next start.
TEST_F(BankForm, TheWindowOpensOnStoredStatements)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    // The window is deleted while the module and its tables stay, so the second opening meets data
    // that is already stored. form is cleared because it would otherwise point to freed memory.
    delete FindLForm(QStringLiteral("TfmCBanka"));
    form = nullptr;
    const std::size_t asked = messages->Asked().size();
    ASSERT_TRUE(OpenAccountingForm());
    // Opening over stored statements must raise no question or warning.
    EXPECT_EQ(messages->Asked().size(), asked) << messages->Last().Text.toStdString();
    ASSERT_TRUE(form->SelectRada(QStringLiteral("BU")));
    EXPECT_EQ(dmC->taBanka->RecordCount(), 1);
    EXPECT_EQ(form->GetTabImageIndex(TfmCBanka::TabPolozky), 6);
}

// The imports show only to a user with their function right on the bank agenda.
struct BankImportRightRow
{
    const char *name;
    int right;
    const char *hidden; // the command that goes with the right
    const char *stays;  // the other one
};

const BankImportRightRow kBankImportRights[] = {
    {"homebanking", 200, "miImportHB", "miImportAV"},
    {"postal orders", 270, "miImportAV", "miImportHB"},
};

TEST_F(BankForm, TheImportsFollowTheirRights)
{
    for (const BankImportRightRow &row : kBankImportRights) {
        SCOPED_TRACE(row.name);
        // The right is withdrawn at both levels, 1 and 5, and given back at both below, so the
        // next row starts with both imports allowed.
        for (int level : {1, 5})
            CurrentUser().SetRightState(level, 1020, rsNotGranted, row.right);
        // The window takes a change of rights into account in this call; without it the commands
        // would keep their former visibility.
        form->ApplyFormAccess();
        EXPECT_FALSE(command(row.hidden)->isVisible());
        EXPECT_TRUE(command(row.stays)->isVisible());
        // The test looks for a button besides the menu command only for this import, and both must
        // disappear together.
        if (row.right == 200)
            EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("btImportHB"))->isVisibleTo(form));
        for (int level : {1, 5})
            CurrentUser().SetRightState(level, 1020, rsGranted, row.right);
        form->ApplyFormAccess();
        EXPECT_TRUE(command(row.hidden)->isVisible());
    }
}

// An import shows its progress over the status bar and gives the last panel's text back afterwards.
TEST_F(BankForm, TheImportsProgressStandsInTheStatusBar)
{
    // The progress text uses the panel right after the one with the balance.
    const int panel = form->ZustatekPanel() + 1;
    form->StatusBar1->SetPanelText(panel, QStringLiteral("před importem"));
    // ShowProgress overwrites the panel and returns what stood there. The caller has to keep that
    // text and hand it to HideProgress, which puts it back.
    const QString old = form->ShowProgress(10, QStringLiteral("Import výpisu"));
    EXPECT_EQ(old, QStringLiteral("před importem"));
    EXPECT_TRUE(form->ProgressBar1->isVisibleTo(form));
    EXPECT_EQ(form->ProgressBar1->maximum(), 10);
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    EXPECT_EQ(form->StatusBar1->PanelText(panel), QStringLiteral("Import výpisu"));
    form->HideProgress(old);
    EXPECT_FALSE(form->ProgressBar1->isVisibleTo(form));
    EXPECT_EQ(form->StatusBar1->PanelText(panel), QStringLiteral("před importem"));
}

TEST_F(BankForm, ThePostingTabFollowsThePostingRight)
{
    EXPECT_EQ(form->TabSet1->count(), 5);
    EXPECT_EQ(form->TabSet1->tabText(4), QStringLiteral("&Zaúčtování"));
    for (int level : {1, 5})
        CurrentUser().SetRightState(level, 1020, rsNotGranted, frPosting);
    form->UpdateZauctovaniTabs();
    EXPECT_EQ(form->TabSet1->count(), 4);
    for (int level : {1, 5})
        CurrentUser().SetRightState(level, 1020, rsGranted, frPosting);
    // Called twice on purpose: the second call finds the tab already there and must not add
    // another, which would make six.
    form->UpdateZauctovaniTabs();
    form->UpdateZauctovaniTabs();
    EXPECT_EQ(form->TabSet1->count(), 5);
}

TEST_F(BankForm, TheBalanceAtTheStatementsDateSumsTheSeriesUpToIt)
{
    // The two dates, a week apart, separate the balances: up to March 2 only the receipt of 1000
    // counts, up to March 9 the payment of 300 as well, which leaves 700.
    statement(QDate(2026, 3, 2));
    line(QStringLiteral("UHR"), 1000);
    statement(QDate(2026, 3, 9));
    line(QStringLiteral("PLA"), 300);
    // The command takes the date from the current statement, so moving the table chooses the day
    // of the balance.
    ASSERT_TRUE(dmC->taBanka->Locate(QStringLiteral("DoklCislo"), QStringLiteral("0001")));
    command("miZustatekKDatu")->trigger();
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Bankovní výpisy"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Zůstatek na účtu v dokladové řadě BU k 02.03.2026:\r\n\r\n%1 CZK").arg(amount(1000)));
    ASSERT_TRUE(dmC->taBanka->Locate(QStringLiteral("DoklCislo"), QStringLiteral("0002")));
    command("miZustatekKDatu")->trigger();
    EXPECT_TRUE(messages->Last().Text.endsWith(amount(700) + QStringLiteral(" CZK")));
}

// The imports belong to the exchange formats: the button and the menu items reach their slots with
// this window.
TEST_F(BankForm, TheImportCommandsReachTheExchangeFormats)
{
    QStringList reached;
    // The handlers write to the local list through a reference and compare the window they receive
    // with the fixture's own. TearDown empties both slots again.
    TExchangeServices::ImportHB = [&](TfmCBanka &f) {
        reached << QStringLiteral("HB");
        EXPECT_EQ(&f, form);
        Messages().Show({MessageKind::Info, f.Caption(), QStringLiteral("Import výpisu z homebankingu zatím není k "
                                                                         "dispozici."),
                         MB_OK | MB_ICONINFORMATION});
    };
    TExchangeServices::ImportAV = [&](TfmCBanka &f) {
        reached << QStringLiteral("AV");
        EXPECT_EQ(&f, form);
    };
    // The button and the menu command lead to the same slot, which is why HB stands twice in the
    // expected list.
    form->findChild<QPushButton *>(QStringLiteral("btImportHB"))->click();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Import výpisu z homebankingu zatím není k dispozici."));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Bankovní výpisy"));
    command("miImportHB")->trigger();
    // the postal orders go into the lines of the current statement: only from the lines
    form->UpdateMenuItems();
    EXPECT_FALSE(command("miImportAV")->isEnabled());
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabPolozky));
    // Updated again after the change of tab, since triggering an action that is still disabled
    // does nothing and AV would be missing from the list.
    form->UpdateMenuItems();
    command("miImportAV")->trigger();
    EXPECT_EQ(reached, (QStringList{QStringLiteral("HB"), QStringLiteral("HB"), QStringLiteral("AV")}));
}

// The journal's command that opens the source document finds a statement line among its statement's lines.
TEST_F(BankForm, TheJournalOpensTheStatementLineOfItsPosting)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    line(QStringLiteral("PLA"), 40);
    // The line is made current only to read its key, which completes the posting the journal would
    // pass on.
    ASSERT_TRUE(dmC->taBankaP->Locate(QStringLiteral("CastkaVlastni"), 40.0));
    TDenikLine posted;
    posted.Agenda = QStringLiteral("B");
    posted.DoklRada = QStringLiteral("BU");
    posted.DoklCislo = QStringLiteral("0001");
    posted.Klic = dmC->taBankaP->FieldByName(QStringLiteral("Klic"))->AsInteger();
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabSeznam));
    // The table is moved to the other line and the window left on the statements, so the final
    // position can only come from ShowPrvotniDoklad.
    ASSERT_TRUE(dmC->taBankaP->Locate(QStringLiteral("CastkaVlastni"), 100.0));
    const std::size_t asked = messages->Asked().size();
    ShowPrvotniDoklad(QStringLiteral("Účetní deník"), posted);
    EXPECT_EQ(messages->Asked().size(), asked) << "no warning: the line was found";
    EXPECT_EQ(form->Tab(), TfmCBanka::TabPolozky);
    // The jump leaves the window with no series selected, although BU was selected before.
    EXPECT_EQ(form->SelectedRada(), QString());
    EXPECT_DOUBLE_EQ(dmC->taBankaP->FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 40);
}

TEST_F(BankForm, TheVariableSymbolsAssistNeedsWritableLines)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    // On this tab the lines are read-only, which is the condition the assist has to notice.
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabVsechnyPolozky));
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    form->FDBGrid2->setFocus();
    form->FDBGrid2->setCurrentIndex(form->FDBGrid2->model()->index(0, 0));
    // The assist depends on the selected field, so the test makes sure that the first column
    // really is the variable symbol.
    ASSERT_EQ(form->FDBGrid2->SelectedField()->FieldName(), QStringLiteral("VarSym"));
    // True means that the key was dealt with, here by the message instead of the picker.
    EXPECT_TRUE(form->ExecFieldAssist());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Bankovní výpisy"));
}

// A line typed into in the lines grid is being edited before the cell is left: closing the window asks
// about it, and the answer decides. Ano saves the line, Ne drops it, Storno keeps the window on it.
TEST_F(BankForm, ClosingTheWindowAsksAboutALineTypedIntoItsCell)
{
    const struct
    {
        const char *name;
        int answer;
        bool closes;
        bool saved;
    } cases[] = {
        {"Storno", IDCANCEL, false, false},
        {"Ne", IDNO, true, false},
        {"Ano", IDYES, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // After Ne and Ano the window is gone and has to be opened anew with its series selected;
        // after Storno the same window serves the next case.
        if (!form) {
            ASSERT_TRUE(OpenAccountingForm());
            ASSERT_TRUE(form->SelectRada(QStringLiteral("BU")));
        }
        statement();
        line(QStringLiteral("UHR"), 100);
        // The text differs for each case, so the count at the end finds this case's line and none
        // from an earlier pass.
        const QString typed = QStringLiteral("Najem ") + QString::fromLatin1(c.name);
        QLineEdit *cell = typeIntoLineCell(QStringLiteral("Text"), typed);
        ASSERT_TRUE(cell);
        const std::size_t asked = messages->Asked().size();
        // The answer has to be waiting before Close(), which asks its question at once.
        messages->Answer(c.answer);
        // QPointer becomes null when the window is destroyed, which the plain pointer form would
        // not show.
        QPointer<TfmCBanka> closing = form;
        form->Close();
        // Close() only releases the window; it is freed while the waiting messages are processed,
        // so the result can be read after this call.
        ProcessMessages();
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_TRUE(messages->Asked().back().Text.startsWith(QStringLiteral("Chcete uložit provedené změny?")));
        EXPECT_EQ(closing.isNull(), c.closes);
        if (closing.isNull())
            form = nullptr;
        else
            EXPECT_EQ(cell->text(), typed) << "the window stays on the line as it was typed";
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE Text = ?"), {typed}).toInt(), c.saved ? 1 : 0);
        if (form) {
            // After Storno the line is still open in the shared table. It is dropped here so that
            // the next case can store its statement and line.
            dmC->taBankaP->Cancel();
            form->FDBGrid2->setFocus();
        }
    }
}

// Escape in a cell being typed in takes the typing back and leaves the window open; the next Escape
// cancels the line's edit, and only the one after it closes the window, asking nothing.
TEST_F(BankForm, EscapeInALinesCellDoesNotCloseTheWindow)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    const QString typed = QStringLiteral("Najem");
    ASSERT_TRUE(typeIntoLineCell(QStringLiteral("Text"), typed));
    const std::size_t asked = messages->Asked().size();
    QPointer<TfmCBanka> closing = form;
    // The first Escape goes to the cell's editor, which has the focus. It closes and the focus
    // returns to the grid, while the text of the line is still empty as stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ProcessMessages();
    ASSERT_TRUE(closing);
    EXPECT_EQ(QApplication::focusWidget(), form->FDBGrid2);
    EXPECT_TRUE(dmC->taBankaP->FieldByName(QStringLiteral("Text"))->AsString().isEmpty());
    // The grid has the focus now, so this Escape ends the edit of the line and the table returns
    // to browsing.
    QTest::keyClick(form->FDBGrid2, Qt::Key_Escape);
    ProcessMessages();
    ASSERT_TRUE(closing);
    EXPECT_EQ(dmC->taBankaP->State(), dsBrowse);
    // With nothing being edited, the same key now closes the window. The number of messages, taken
    // before the first Escape, shows that none of the three asked anything.
    QTest::keyClick(form->FDBGrid2, Qt::Key_Escape);
    ProcessMessages();
    EXPECT_TRUE(closing.isNull());
    form = nullptr;
    EXPECT_EQ(messages->Asked().size(), asked);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE Text = ?"), {typed}).toInt(), 0);
}

// The window has closed, but the keys typed right after it are already on their way before the window
// is freed: they must not start a line that the freeing then saves with a question inside the destructor.
TEST_F(BankForm, KeysTypedAfterTheWindowClosedStartNoLine)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    // the lines grid shows on the lines tab; on the line editor's tab it is hidden and takes no focus
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabPolozky));
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    form->FDBGrid2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->FDBGrid2);
    const std::size_t asked = messages->Asked().size();
    QPointer<TfmCBanka> closing = form;
    // ProcessMessages() is deliberately not called after this key: the window is released but
    // still exists, and the keys below reach it in that state.
    QTest::keyClick(form->FDBGrid2, Qt::Key_Escape);
    ASSERT_TRUE(closing);
    ASSERT_TRUE(closing->IsReleased()) << "Escape on the browsed lines closes the window";
    // Ctrl+N, digits and Enter would normally start a line, fill it and confirm it. On a released
    // window they must leave the table browsing.
    QTest::keyClick(form->FDBGrid2, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(form->FDBGrid2, QStringLiteral("555"));
    QTest::keyClick(form->FDBGrid2, Qt::Key_Return);
    EXPECT_EQ(dmC->taBankaP->State(), dsBrowse);
    // The window is really freed here. The checks after it show that this raised no question and
    // added no line to the one stored at the start.
    ProcessMessages();
    EXPECT_TRUE(closing.isNull());
    form = nullptr;
    EXPECT_EQ(messages->Asked().size(), asked);
    EXPECT_EQ(dmC->taBankaP->State(), dsBrowse);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP")).toInt(), 1);
}

// The window going away with a line still open asks nothing: the line was never confirmed.
TEST_F(BankForm, TheWindowFreedWithAnOpenLineAsksNothing)
{
    statement();
    line(QStringLiteral("UHR"), 100);
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabDetail));
    TFTable &p = *dmC->taBankaP;
    p.Insert();
    p.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("555"));
    const std::size_t asked = messages->Asked().size();
    // The window is deleted directly, without Close(), so this covers the destructor alone. The
    // open line must be dropped: the table leaves the insert state and one stored line remains.
    delete form;
    form = nullptr;
    EXPECT_EQ(messages->Asked().size(), asked);
    EXPECT_NE(p.State(), dsInsert);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBANKAP")).toInt(), 1);
}

// The program's record checks' window over a new line with only its amount typed into the cell, answered
// "Opravit" on its first line: the line stays as typed, the focus is on the lines grid at that line's
// field, so the next F9 reaches the window again instead of the main window's bar.
TEST_F(BankForm, OpravitOnANewLineTypedIntoTheGridLeavesTheFocusOnTheFieldsColumn)
{
    statement();
    int shown = 0;
    // Takes the place of the window that lists the problems found in a record: it counts its
    // calls, sorts the entries into errors and warnings and shows them in the real message list.
    TNesrovnalostiServices::Window = [&shown](TNesrovnalostiModel &model) {
        ++shown;
        QStringList errors;
        QStringList warnings;
        for (int row = 0; row < model.rowCount(); ++row)
            (model.IsWarning(row) ? warnings : errors) << model.Entry(row).Text;
        // Queued before the list is opened, as ShowErrorWarningList returns only after the list is
        // closed. It selects the first row and presses the button that leads back to the record.
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *list = qobject_cast<TfmMsgList *>(w); list && list->IsModal()) {
                    list->lbMsgs->setCurrentRow(0);
                    list->btOpravit->click();
                }
        });
        int index = -1;
        bool isWarning = false;
        TNesrovnalostiAnswer answer;
        answer.Ok = ShowErrorWarningList(model.Caption(), &errors, &warnings, index, isWarning) == mrOk && index >= 0;
        // The list numbers errors and warnings separately, while the answer needs one index with
        // the warnings after the errors. With two errors, the first warning has index 0 and
        // becomes 2; -1 means that nothing was chosen. This relies on the model listing its errors
        // first.
        answer.Index = answer.Ok ? (isWarning ? int(errors.size()) + index : index) : -1;
        return answer;
    };
    TNesrovnalostiServices::FocusOnDataForm = FocusOnDataForm;
    TFTable &p = *dmC->taBankaP;
    // as a user: a new line on the lines tab, the amount's column, the digits typed into its cell
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabPolozky));
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    form->FDBGrid2->setFocus();
    QTest::keyClick(form->FDBGrid2, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(p.State(), dsInsert);
    TField &castka = *p.FieldByName(QStringLiteral("CastkaVlastni"));
    form->FDBGrid2->SelectColumn(form->FDBGrid2->DataModel()->ColumnOf(&castka));
    ASSERT_EQ(form->FDBGrid2->SelectedField(), &castka);
    // The first digit is sent to the grid and must open the cell. The other three go to the editor
    // that now has the focus, which makes the amount 1000.
    QTest::keyClick(form->FDBGrid2, Qt::Key_1);
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell && form->FDBGrid2->isAncestorOf(cell)) << "the first digit opened the cell";
    QTest::keyClicks(cell, QStringLiteral("000"));
    TField &druh = *p.FieldByName(QStringLiteral("Druh"));
    // F9 goes to whatever has the focus, because the test is about where the focus was left. The
    // answer is prepared first, and the wait lets the main window become active again after the
    // list has closed.
    const auto saveByKey = [&] {
        messages->Answer(IDYES); // "Chcete uložit rozpracovaný záznam?"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ProcessMessages();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        ProcessMessages();
    };
    saveByKey();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.State(), dsInsert) << "the line is not saved";
    EXPECT_DOUBLE_EQ(castka.AsFloat(), 1000);
    EXPECT_EQ(QApplication::focusWidget(), form->FDBGrid2);
    // The amount was typed, yet the selected column is now Druh: the first problem listed concerns
    // the kind, which the line lacks.
    EXPECT_EQ(form->FDBGrid2->SelectedField(), &druh);
    saveByKey();
    EXPECT_EQ(shown, 2) << "the next F9 reaches the window";
    // The line is still unsaved, so it is cancelled before the window and module are taken down.
    p.Cancel();
    // These slots are static as well, the handler refers to the local counter, and TearDown resets
    // only the import slots.
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusOnDataForm.Reset();
}

// In the picker of the settled record the grid has the focus and "Převzít údaje" is the default button:
// Enter takes the chosen record's data over.
TEST_F(BankForm, EnterInTheVariableSymbolPickerTakesTheDataOver)
{
    record(QStringLiteral("FV001"), QStringLiteral("TRZ"), QStringLiteral("555"), 1000, QStringLiteral("311000"),
           QStringLiteral("602000"));
    statement();
    ASSERT_TRUE(form->TabChange(TfmCBanka::TabDetail));
    QWidget *main = form->window();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form->ActivateForm();
    edit("fedVarSym")->setFocus();
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &p = *dmC->taBankaP;
    ASSERT_EQ(p.State(), dsInsert);
    whenBankPickerShown([](TfmCVyberUhrDoklPZ &picker) {
        // Enter is sent to the grid and not to the button, since the point is that the default
        // button answers it from there.
        QTest::keyClick(picker.FDBGrid1, Qt::Key_Return);
        if (picker.ModalResult() != mrOk) {
            ADD_FAILURE() << "Enter chose nothing";
            // Without this the picker would stay open after a failed Enter and type() below would
            // never return.
            picker.btCancel->click();
        }
    });
    type("fedVarSym", QStringLiteral("555"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("FV001"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Doklad FV001"));
}

} // namespace

