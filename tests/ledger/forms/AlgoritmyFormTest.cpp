/*
 * Drives the statement-algorithms list window against a real LALGORIT table in a temporary company
 * and checks the window, its menu, its recomputation and the copying of sample algorithms. Three
 * fixtures build on each other: the base one stores two statements and opens the window, one adds
 * a journal and accounts so that formulas have balances to work on, and one adds a template folder
 * to copy from. Modal dialogs are answered by timer callbacks that must be queued before the
 * command that opens them. Message boxes are captured in messages, so tests compare its count and
 * texts before and after a command.
 */
#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmLAlgoritmy.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "ledger/forms/TfmVyberMzN.h"
#include "ledger/statements/AlgoritmyTemplates.h"
#include "tests/ledger/AccountingFixture.h"

#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/DataModC.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include "app/AgendaRegistry.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Base fixture with two statements, R and V, of one row each, and the list window open over them.
// Neither row gets a formula or a value, so tests that compute add their own rows.
class AlgoritmyForm : public FormsFixture
{
protected:
    // The rows are written to the database first and the shared table is refreshed before the
    // window opens, so the window starts on a filled list with a current record. A fatal assertion
    // in the parent's SetUp only leaves that function, hence the explicit check before going on.
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        storeAlgoritmus("R", 1, "A", "A.", "AKTIVA CELKEM");
        storeAlgoritmus("V", 1, "A", "I.", "Tržby za prodej zboží");
        dm->taAlgoritmy->Refresh();
        dm->taAlgoritmy->First();
        OpenLForm(QStringLiteral("TfmLAlgoritmy"));
        form = dynamic_cast<TfmLAlgoritmy *>(FindLForm(QStringLiteral("TfmLAlgoritmy")));
        ASSERT_NE(form, nullptr);
    }

    // Only the text goes through UTF-8, because it carries Czech letters; the ids, Spec and the
    // label are plain ASCII in the calls here, so Latin-1 is enough. Callers must refresh
    // dm->taAlgoritmy afterwards to see the row in the list.
    void storeAlgoritmus(const char *vykaz, int radek, const char *spec, const char *oznaceni, const char *text)
    {
        storeRow(QStringLiteral("LALGORIT.DB"), {{QStringLiteral("VykazId"), QString::fromLatin1(vykaz)},
                                                 {QStringLiteral("Radek"), radek},
                                                 {QStringLiteral("Spec"), QString::fromLatin1(spec)},
                                                 {QStringLiteral("Oznaceni"), QString::fromLatin1(oznaceni)},
                                                 {QStringLiteral("Text"), QString::fromUtf8(text)}});
    }

    // A borrowed pointer, found by name after opening and never deleted here. It must not be used
    // once the window has closed, as happens in the test that changes the company.
    TfmLAlgoritmy *form = nullptr;
};

TEST_F(AlgoritmyForm, OpensFromTheMenuAsTheStatementsList)
{
    EXPECT_TRUE(IsAgendaRegistered(QStringLiteral("TfmLAlgoritmy")));
    EXPECT_EQ(form->Caption(), QStringLiteral("Algoritmy výkazů"));
    EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), QStringLiteral("TfmLAlgoritmy"));
    EXPECT_EQ(form->GetReportGroupName(), QStringLiteral("Vykazy"));
    EXPECT_EQ(form->GetDefaultViewMode(), int(TfmAbsDb::vmCombined)) << "the detail panel shows beside the grid";
    EXPECT_NO_THROW(OpenAgenda(QStringLiteral("TfmLAlgoritmy")));
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLAlgoritmy")), form) << "a second opening brings the same window forward";
}

TEST_F(AlgoritmyForm, TheDetailLabelsCarryTheirKeys)
{
    QStringList captions;
    // The captions are compared as an ordered list, so the order in which the labels are found in
    // the panel matters as well as their texts. The ampersands mark the keyboard shortcuts and are
    // part of the comparison.
    for (TFLabel *label : form->DetailPanel()->findChildren<TFLabel *>())
        captions << label->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("&Výkaz"), QStringLiteral("&Řádek"), QStringLiteral("&Část"),
                                     QStringLiteral("&Označení"), QStringLiteral("&Text"), QStringLiteral("V&zorec"),
                                     QStringLiteral("&Hodnota"), QStringLiteral("&Minulá hodnota")}));
}

TEST_F(AlgoritmyForm, TheFunctionsAreListed)
{
    QStringList captions;
    for (QAction *action : form->SubMenu(QStringLiteral("miFunkce"))->actions()) {
        if (action->isSeparator())
            continue;
        captions << action->text();
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    // The first caption is left out because it names the current statement and changes with it;
    // the test of the recompute command covers it. Its enabled state is still checked in the loop
    // above.
    EXPECT_EQ(
        captions.mid(1),
        QStringList({QStringLiteral("Př&epočíst všechny výkazy"), QStringLiteral("Doplnit algoritmy pro rok 2001"),
                     QStringLiteral("Doplnit algortimy pro rok 2002"), QStringLiteral("Doplnit algortimy pro rok 2003"),
                     QStringLiteral("&Doplnit algortimy pro rok 2004"),
                     QStringLiteral("&Doplnit algortimy pro rok 2005")}));
}

TEST_F(AlgoritmyForm, TheRecomputeCommandNamesTheCurrentStatement)
{
    for (const char *vykaz : {"R", "V"}) {
        SCOPED_TRACE(vykaz);
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QString::fromLatin1(vykaz)));
        // The menu is never popped up in the test, so its signal is emitted by hand; the caption
        // is brought up to date in response to it. Moving the table from R to V alone is not what
        // the test relies on.
        Q_EMIT form->SubMenu(QStringLiteral("miFunkce"))->aboutToShow();
        EXPECT_EQ(form->miPrepocistVykaz->text(), QStringLiteral("Přepočíst výkaz ") + QString::fromLatin1(vykaz));
    }
}

TEST_F(AlgoritmyForm, EachRowNamesItsStatementFromTheCatalogue)
{
    storeAlgoritmus("RP5", 1, "", "A.", "AKTIVA CELKEM");
    dm->taAlgoritmy->Refresh();
    struct Row
    {
        const char *vykaz;
        const char *name;
    };
    // RP5 has a name in the catalogue, while R has none and falls back to its own id. Both results
    // end with a space, which the expected texts keep.
    for (const Row &row : {Row{"RP5", "Rozvaha pro rok 2005 "}, Row{"R", "R "}}) {
        SCOPED_TRACE(row.vykaz);
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QString::fromLatin1(row.vykaz)));
        EXPECT_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("CaNazevVykazu"))->AsString(),
                  QString::fromUtf8(row.name));
    }
}

TEST_F(AlgoritmyForm, TheStatementsNameStandsBesideItsId)
{
    storeAlgoritmus("RP5", 1, "", "A.", "AKTIVA CELKEM");
    dm->taAlgoritmy->Refresh();
    ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("RP5")));
    auto *name = form->DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("edCaNazevVykazu"));
    ASSERT_NE(name, nullptr);
    // The calculated name ends with a space, so it is trimmed before the comparison.
    EXPECT_EQ(name->text().trimmed(), QString::fromUtf8("Rozvaha pro rok 2005"));
    EXPECT_TRUE(name->isReadOnly());
    const auto *id = form->DetailPanel()->findChild<QWidget *>(QStringLiteral("edVykazId"));
    ASSERT_NE(id, nullptr);
    // Sharing a parent widget is how the test establishes that the name sits in the same group as
    // the id field.
    EXPECT_EQ(id->parentWidget(), name->parentWidget());
}

TEST_F(AlgoritmyForm, AnEmptyListHasNoStatementToRecompute)
{
    // The rows are deleted behind the table's back with SQL, so the refresh is needed before the
    // menu looks at the list. With no current statement only the single recomputation is disabled;
    // the one for all statements stays available.
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
    dm->taAlgoritmy->Refresh();
    Q_EMIT form->SubMenu(QStringLiteral("miFunkce"))->aboutToShow();
    EXPECT_FALSE(form->miPrepocistVykaz->isEnabled());
    EXPECT_TRUE(form->miPrepocistVse->isEnabled());
}

TEST_F(AlgoritmyForm, AnUnsavedChangeStopsTheRecomputationWithItsMessage)
{
    // One case per table state: what to do to the current record, whether recomputation may go on,
    // and the messages expected from the single and the overall check when it may not.
    struct Row
    {
        const char *name;
        std::function<void(TFTable &)> state;
        bool may;
        QString one, all;
    };
    const QString one = QStringLiteral("Výpočet algoritmu R nelze provést.\nUložte nejprve změněný záznam.");
    const QString all = QStringLiteral("Výpočet algoritmů nelze provést.\nUložte nejprve změněný záznam.");
    // The appended record has no VykazId yet, so its message has two spaces where the id would
    // stand. The edited record is still R and is named.
    for (const Row &row :
         {Row{"browsing", [](TFTable &) {}, true, {}, {}}, Row{"edited", [](TFTable &t) { t.Edit(); }, false, one, all},
          Row{"a new row", [](TFTable &t) { t.Append(); }, false,
              QStringLiteral("Výpočet algoritmu  nelze provést.\nUložte nejprve změněný záznam."), all}}) {
        SCOPED_TRACE(row.name);
        TFTable &t = *dm->taAlgoritmy;
        ASSERT_TRUE(t.Locate(QStringLiteral("VykazId"), QStringLiteral("R")));
        row.state(t);
        // The count is taken after the state change, so only the two checks that follow can add
        // messages. A refusal adds one each: the single check's text lands at index before and the
        // overall check's at before + 1.
        const std::size_t before = messages->Asked().size();
        EXPECT_EQ(form->MayRecompute(), row.may);
        EXPECT_EQ(form->MayRecomputeAll(), row.may);
        if (row.may) {
            EXPECT_EQ(messages->Asked().size(), before);
        } else {
            ASSERT_EQ(messages->Asked().size(), before + 2);
            EXPECT_EQ(messages->Asked()[before].Text, row.one);
            EXPECT_EQ(messages->Asked()[before].Caption, QStringLiteral("Algoritmy výkazů"));
            EXPECT_EQ(messages->Asked()[before + 1].Text, row.all);
        }
        // Drops the edit or the unsaved new row, so the next case starts from browsing.
        t.Cancel();
    }
}

TEST_F(AlgoritmyForm, ClosesForACompanyWithoutDoubleEntryBooks)
{
    // Switches to a company without double-entry books, then tells the window about it directly.
    openFirma(QStringLiteral("H"), false);
    form->OnFirmaChanged();
    QCoreApplication::processEvents();
    // Qt does not carry out deleteLater in a plain processEvents call made outside an event loop,
    // so the deferred deletions are delivered explicitly. Without this the window could still be
    // found although it has already been told to close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLAlgoritmy")), nullptr);
}

// The statements of a company whose journal holds 500 on 311 before the year and 1000 in it; the balances
// dialog is answered with the year, or cancelled.
class AlgoritmyRecompute : public AlgoritmyForm
{
protected:
    // The accounting module is opened on the same folder as the ledger and registered in g, so the
    // window can reach the journal. Both tables are refreshed last, because the accounts and
    // journal lines are written past them.
    void SetUp() override
    {
        AlgoritmyForm::SetUp();
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        for (const auto &[ucet, typ] : {std::pair{"311", "A"}, std::pair{"602", "V"}})
            storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                                                 {QStringLiteral("TypUctu"), QString::fromLatin1(typ)},
                                                 {QStringLiteral("PocetAU"), 0}});
        // These two lines fall on either side of 1 January 2026, the start of the period given to
        // the dialog: 500 becomes the opening balance and 1000 the movement of the year, 1500
        // together.
        line(1, "2025-12-01", 500);
        line(2, "2026-03-02", 1000);
        dmC->taDenik->Refresh();
        dm->taRozvrh->Refresh();
    }
    // The module is taken out of g before it is destroyed, so g never holds a dangling pointer,
    // and the parent cleans up last because the module works on its folder. The check of g covers
    // a setup that stopped early.
    void TearDown() override
    {
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        AlgoritmyForm::TearDown();
    }

    // Posts one journal line with 311 in UcetMD and 602 in UcetD for the given amount. The number
    // n becomes the document number and is what tells the lines apart, since the rest of the
    // document key is the same for both.
    void line(int n, const char *datum, double celkem)
    {
        dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, Druh, "
                                           "UcetMD, UcetD, Celkem) VALUES ('ID', ?, 0, 0, ?, 'PO', '311', '602', ?)"),
                            {QString::number(n), QString::fromLatin1(datum), celkem});
    }
    // Stores formulas under RP5, keyed by row number, and leaves the list standing on that
    // statement, because Recompute works on the current one. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void rows(std::initializer_list<std::pair<int, const char *>> formulas)
    {
        for (const auto &[radek, vzorec] : formulas)
            storeRow(QStringLiteral("LALGORIT"), {{QStringLiteral("VykazId"), QStringLiteral("RP5")},
                                                  {QStringLiteral("Radek"), radek},
                                                  {QStringLiteral("Vzorec"), QString::fromLatin1(vzorec)}});
        dm->taAlgoritmy->Refresh();
        ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("RP5")));
    }
    // Answers the balances dialog once it shows: the year 2026, or Storno.
    void answerDialog(bool ok)
    {
        // The zero timer fires only once an event loop runs, which is the modal dialog's own loop.
        // It therefore has to be set before the command that blocks on the dialog. If another
        // window or none is modal at that moment, dialogSeen stays false and nothing is clicked.
        QTimer::singleShot(0, [this, ok] {
            auto *dialog = qobject_cast<TfmPrepareUcRozvrh *>(QApplication::activeModalWidget());
            dialogSeen = dialog != nullptr;
            if (!dialog)
                return;
            dialogCaption = dialog->Caption();
            dialog->feDatumOd->setDate(QDate(2026, 1, 1));
            dialog->feDatumDo->setDate(QDate(2026, 12, 31));
            (ok ? dialog->btOK : dialog->btStorno)->click();
        });
    }
    // Reads the value from the database and not from the list, so it shows what was really
    // written. A row whose Hodnota was never filled comes out as 0, which the tests use to show
    // that nothing was computed.
    double hodnota(int radek)
    {
        return dm->dbS()
            ->SelectValue(QStringLiteral("SELECT Hodnota FROM LALGORIT WHERE VykazId = 'RP5' AND Radek = ?"), {radek})
            .toDouble();
    }

    std::unique_ptr<TdmC> dmC;
    // Tells a test that computed nothing because the dialog was cancelled from one in which the
    // dialog never appeared.
    bool dialogSeen = false;
    QString dialogCaption;
};

TEST_F(AlgoritmyRecompute, ComputesTheStatementOverTheBalancesOfThePeriod)
{
    // With 500 before the year and 1000 in it, U311 gives the closing 1500. OM311 gives the year's
    // 1000, so row 2 is 1500 - 1000 = 500. U602 is also 1500 and positive, although 602 stands on
    // the other side of the postings.
    rows({{1, "U311"}, {2, "R1 - OM311"}, {3, "U602"}});
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(dialogCaption, QString::fromUtf8("Aktualizace stavu účtů"));
    EXPECT_DOUBLE_EQ(hodnota(1), 1500) << "the opening 500 and the year's 1000";
    EXPECT_DOUBLE_EQ(hodnota(2), 500);
    EXPECT_DOUBLE_EQ(hodnota(3), 1500);
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text, QString::fromUtf8("Proběhl přepočet výkazu RP5.\n\n"));
    EXPECT_DOUBLE_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("Hodnota"))->AsFloat(), hodnota(1))
        << "the list shows the new values";
}

TEST_F(AlgoritmyRecompute, ACycleIsShownAndItsRowBecomesCurrent)
{
    // Rows 2 and 3 refer to each other, while row 1 could be computed by itself. It is there to
    // show that a cycle anywhere in the statement keeps every value from being stored.
    rows({{1, "U311"}, {2, "R3"}, {3, "R2"}});
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text,
              QString::fromUtf8("Výpočet nelze provést protože obsahuje nekonečnou smyčku\nna řádku: R2 = R3."));
    // The list is moved to the row where the cycle was reported, so the user lands on a formula to
    // correct.
    EXPECT_EQ(dm->taAlgoritmy->FieldByName(QStringLiteral("Radek"))->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(hodnota(1), 0) << "nothing is written";
}

TEST_F(AlgoritmyRecompute, AStatementWithoutRowsSaysWhereToAddThem)
{
    rows({{1, "U311"}});
    ASSERT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("V")));
    // The list is deliberately not refreshed after this delete: V stays the current statement on
    // screen while the database has no rows for it, and the computation has to notice that.
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId = 'V'"));
    const std::size_t before = messages->Asked().size();
    answerDialog(true);
    form->Recompute();
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text, QString::fromUtf8("Algoritmus V chybí v seznamu algoritmů."));
}

TEST_F(AlgoritmyRecompute, TheMarkedRowsStayMarkedAfterTheComputation)
{
    // Row 2 takes its value from row 1, so a computed row 2 is U311 = 1500.
    rows({{1, "U311"}, {2, "R1"}});
    TFTable &t = *dm->taAlgoritmy;
    // One mark is placed inside the statement being computed and one in another statement, so
    // marks are checked both on rows that get new values and on a row with no formula.
    ASSERT_TRUE(t.Locate(QStringLiteral("VykazId;Radek"), QVariantList{QStringLiteral("RP5"), 2}));
    t.MarkedRows().ToggleCurrent();
    ASSERT_TRUE(t.Locate(QStringLiteral("VykazId"), QStringLiteral("V")));
    t.MarkedRows().ToggleCurrent();
    QStringList before;
    GetMarkedKeyTexts(t, before);
    ASSERT_EQ(before.size(), 2);
    // Recompute needs RP5 as the current statement, and placing the marks has moved the list to V.
    ASSERT_TRUE(t.Locate(QStringLiteral("VykazId"), QStringLiteral("RP5")));
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all statements" : "one statement");
        // Each statement asks its own period; the others have no formulas.
        QTimer answerer;
        // A repeating timer is used because the overall recomputation opens several dialogs one
        // after another, and a single shot would answer only the first. Each tick does nothing
        // unless a balances dialog is up with its OK button enabled; otherwise the next tick tries
        // again.
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [] {
            auto *d = qobject_cast<TfmPrepareUcRozvrh *>(QApplication::activeModalWidget());
            if (!d || !d->btOK->isEnabled())
                return;
            d->SetPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
            d->btOK->click();
        });
        answerer.start();
        if (all)
            form->RecomputeAll();
        else
            form->Recompute();
        answerer.stop();
        EXPECT_DOUBLE_EQ(hodnota(2), 1500) << "the computation ran";
        QStringList after;
        GetMarkedKeyTexts(t, after);
        // The key texts are compared as ordered lists, so a lost, added or reordered mark fails
        // the test.
        EXPECT_EQ(after, before);
    }
}

TEST_F(AlgoritmyRecompute, StornoComputesNothing)
{
    rows({{1, "U311"}});
    const std::size_t before = messages->Asked().size();
    // The dates are filled in before Storno is pressed, so it is the button alone that stops the
    // computation, not an empty period.
    answerDialog(false);
    form->Recompute();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(messages->Asked().size(), before);
    EXPECT_DOUBLE_EQ(hodnota(1), 0);
}

// The sample algorithms of 2005 in a template folder of the test's own: RP5 with two rows and VP5 with
// one; the company has its own RP5 row 1 and no VP5.
class AlgoritmySablony : public AlgoritmyForm
{
protected:
    // The company's own RP5 row carries a text that no template row has, so the tests can tell by
    // the text whether a row was kept or copied over.
    void SetUp() override
    {
        AlgoritmyForm::SetUp();
        if (HasFatalFailure())
            return;
        storeAlgoritmus("RP5", 1, "", "A.", "vlastní text");
        dm->taAlgoritmy->Refresh();
        sample(JoinPath(templateDir.path(), QStringLiteral("LDATA/S")), "vzor");
    }
    // A template's statement rows, each text led by the marker.
    static void sample(const QString &folder, const char *marker)
    {
        TDatabase db(folder);
        CreateLDataSTables(db);
        // Each text spells out where the row came from: with the marker vzor, row 2 of RP5 reads
        // "vzor RP5 2". The marker lets a test tell templates of different folders apart.
        for (const auto &[vykaz, radek] : {std::pair{"RP5", 1}, std::pair{"RP5", 2}, std::pair{"VP5", 1}})
            db.ExecSQL(
                QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Text, Vzorec) VALUES (?, ?, '', ?, ?)"),
                {QString::fromLatin1(vykaz), radek,
                 QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(marker), QString::fromLatin1(vykaz)).arg(radek),
                 QStringLiteral("U311")});
    }
    // Returns only the texts, in order of row number, read straight from the database. An empty
    // list means that the company does not have the statement.
    QStringList rowsOf(const char *vykaz)
    {
        TQuery q(dm->dbS());
        q.SetSQL(QStringLiteral("SELECT Radek, Text FROM LALGORIT WHERE VykazId = :v ORDER BY Radek"));
        q.ParamByName(QStringLiteral("v")) = QString::fromLatin1(vykaz);
        q.Open();
        QStringList texts;
        for (q.First(); !q.Eof(); q.Next())
            texts << q.FieldByName(QStringLiteral("Text"))->AsString();
        return texts;
    }
    // Answers the check list once it shows: remembers the items and their checks, checks the listed ids
    // (all offered items when none are listed) and presses OK, or Storno.
    void answerList(const QStringList &check, bool ok = true)
    {
        // The list of ids is captured by copy, because the callback runs later, inside the
        // dialog's event loop, when the caller's temporary is already gone.
        QTimer::singleShot(0, [this, check, ok] {
            auto *dialog = qobject_cast<TfmVyberMzN *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            listCaption = dialog->Caption();
            for (int i = 0; i < dialog->cklbItems->count(); ++i) {
                QListWidgetItem *item = dialog->cklbItems->item(i);
                // The state is recorded before it is changed below, so offered holds what the
                // dialog proposed and not what the test chose. An item proposed as checked gets "
                // [x]" after its text.
                offered << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString());
                // Items are matched by their first three characters, so "RP5 - Rozvaha" answers to
                // RP5; this works for ids of exactly three characters. With a list given, items
                // not in it are unchecked, even those the dialog had checked.
                if (!check.isEmpty())
                    item->setCheckState(check.contains(item->text().left(3)) ? Qt::Checked : Qt::Unchecked);
            }
            (ok ? dialog->btOK : dialog->btStorno)->click();
        });
    }

    QTemporaryDir templateDir;
    QString listCaption;
    // Items are appended on each answered dialog and never cleared, so a test that counts them may
    // open the dialog only once.
    QStringList offered;
};

TEST_F(AlgoritmySablony, TheTemplateFolderOfEachYear)
{
    struct Row
    {
        const char *name;
        int rok;
        const char *typ;
        QString folder;
    };
    // For 2001 and 2002 the kind passed in is N but the expected folder is that of P, so the kind
    // has no effect in those years. From 2003 on the kind decides, and 2005 uses the folder
    // without a year.
    const Row rows[] = {
        {"2001 is a business's of its year", 2001, "N", GetNovaTypeYearDir(QStringLiteral("P"), 2001)},
        {"2002 is a business's of its year", 2002, "N", GetNovaTypeYearDir(QStringLiteral("P"), 2002)},
        {"2003 is the company kind's of its year", 2003, "N", GetNovaTypeYearDir(QStringLiteral("N"), 2003)},
        {"2004 is the company kind's of its year", 2004, "P", GetNovaTypeYearDir(QStringLiteral("P"), 2004)},
        {"2005 is the company kind's current one", 2005, "N", GetNovaTypeDir(QStringLiteral("N"))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AlgoritmyTemplateFolder(row.rok, QString::fromLatin1(row.typ)), row.folder);
    }
}

TEST_F(AlgoritmySablony, TheYearsSubfolderWinsWhereTheTemplateHasOne)
{
    const QString own = JoinPath(templateDir.path(), QStringLiteral("LDATA/S"));
    // At this point no year subfolder exists, so the template's common folder is the answer. Once
    // the 2005 subfolder is made below, only 2005 changes over; 2004 still gets the common one.
    EXPECT_EQ(AlgoritmySourceFolder(templateDir.path(), 2005), own);
    const QString year = JoinPath(templateDir.path(), QStringLiteral("2005/LDATA/S"));
    sample(year, "rok");
    EXPECT_EQ(AlgoritmySourceFolder(templateDir.path(), 2005), year);
    EXPECT_EQ(AlgoritmySourceFolder(templateDir.path(), 2004), own);
}

TEST_F(AlgoritmySablony, CopyingKeepsOrReplacesAStatementTheCompanyHas)
{
    struct Row
    {
        const char *name;
        bool replace;
        QStringList rp5;
    };
    // The choice is made for a whole statement, not row by row. When RP5 is kept, the template's
    // row 2 is not added either, although the company lacks it.
    const Row rows[] = {
        {"kept", false, {QString::fromUtf8("vlastní text")}},
        {"replaced", true, {QStringLiteral("vzor RP5 1"), QStringLiteral("vzor RP5 2")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the company back to its own RP5 and no VP5, so the result of one case cannot carry
        // over into the next.
        dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId IN ('RP5', 'VP5')"));
        storeAlgoritmus("RP5", 1, "", "A.", "vlastní text");
        CopyVykazAlgoritmy(*dm, JoinPath(templateDir.path(), QStringLiteral("LDATA/S")),
                           {QStringLiteral("RP5"), QStringLiteral("VP5")}, row.replace);
        EXPECT_EQ(rowsOf("RP5"), row.rp5);
        EXPECT_EQ(rowsOf("VP5"), QStringList{QStringLiteral("vzor VP5 1")});
        EXPECT_EQ(rowsOf("R"), QStringList{QStringLiteral("AKTIVA CELKEM")}) << "other statements stay";
    }
    // The test does not refresh the table itself, so finding VP5 here shows that the copying did.
    EXPECT_TRUE(dm->taAlgoritmy->Locate(QStringLiteral("VykazId"), QStringLiteral("VP5"))) << "the list is refreshed";
}

TEST_F(AlgoritmySablony, AMissingTemplateIsRefusedAndTheRowsStay)
{
    const QString missing = JoinPath(templateDir.path(), QStringLiteral("chybi/LDATA/S"));
    try {
        // Replacement is asked for on purpose: rows deleted before the source was checked would be
        // lost, and the comparison after the catch would show it.
        CopyVykazAlgoritmy(*dm, missing, {QStringLiteral("RP5")}, true);
        ADD_FAILURE() << "copied from a missing template";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), NoVzoroveAlgoritmyText(missing));
    }
    EXPECT_EQ(rowsOf("RP5"), QStringList{QString::fromUtf8("vlastní text")});
    EXPECT_FALSE(QDir(missing).exists()) << "a missing template is not made";
}

TEST_F(AlgoritmySablony, TheCommandSaysSoWhenTheInstallationHasNoSampleAlgorithms)
{
    QTemporaryDir empty;
    const std::size_t before = messages->Asked().size();
    bool listShown = false;
    // A watcher that should find nothing. If the list did open, pressing Storno closes it, so the
    // test fails on its expectation and does not hang in a modal loop.
    QTimer::singleShot(0, [&listShown] {
        if (auto *dialog = qobject_cast<TfmVyberMzN *>(QApplication::activeModalWidget())) {
            listShown = true;
            dialog->btStorno->click();
        }
    });
    form->DoplnitAlgoritmy(2005, empty.path());
    // With no dialog to run an event loop, the timer may still be pending when the command
    // returns. It is let run here, while the listShown variable it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listShown);
    ASSERT_EQ(messages->Asked().size(), before + 1);
    EXPECT_EQ(messages->Asked().back().Text, NoVzoroveAlgoritmyText(JoinPath(empty.path(), QStringLiteral("LDATA/S"))));
    EXPECT_TRUE(messages->Asked().back().Text.startsWith(QString::fromUtf8("Vzorové algoritmy výkazů")));
}

TEST_F(AlgoritmySablony, TheCommandOffersTheYearsStatementsWithTheMissingOnesChecked)
{
    // An empty list leaves the checks as proposed and presses OK.
    answerList({});
    form->DoplnitAlgoritmy(2005, templateDir.path());
    EXPECT_EQ(listCaption, QStringLiteral("Doplnit algoritmy pro rok 2005"));
    // Eight statements are offered although the template holds rows for only two, so the offer
    // does not come from the template's contents. RP5 is unchecked because the company has it, and
    // VP5 is checked because it is missing.
    EXPECT_EQ(offered.size(), 8);
    EXPECT_TRUE(offered.contains(QStringLiteral("RP5 - Rozvaha"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QString::fromUtf8("VP5 - Výkaz zisku a ztráty - druhové členění [x]")));
}

TEST_F(AlgoritmySablony, TheUserDecidesWhetherAStatementTheCompanyHasIsReplaced)
{
    struct Row
    {
        const char *name;
        int answer;
        QStringList rp5;
    };
    const Row rows[] = {
        {"No keeps it", IDNO, {QString::fromUtf8("vlastní text")}},
        {"Yes replaces it", IDYES, {QStringLiteral("vzor RP5 1"), QStringLiteral("vzor RP5 2")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId IN ('RP5', 'VP5')"));
        storeAlgoritmus("RP5", 1, "", "A.", "vlastní text");
        dm->taAlgoritmy->Refresh();
        const std::size_t before = messages->Asked().size();
        // Both answers are prepared before the command: this one for the question about
        // overwriting, the next for the list that comes up first. Only RP5 is named in the
        // question, since VP5 has nothing to overwrite.
        messages->Answer(row.answer);
        answerList({QStringLiteral("RP5"), QStringLiteral("VP5")});
        form->DoplnitAlgoritmy(2005, templateDir.path());
        ASSERT_EQ(messages->Asked().size(), before + 1);
        EXPECT_EQ(messages->Asked().back().Caption, QStringLiteral("Doplnit algoritmy pro rok 2005"));
        EXPECT_EQ(messages->Asked().back().Text,
                  QStringLiteral("Uvedené algoritmy v tabulce algoritmů již existují.\r\rRP5 - Rozvaha\r\r"
                                 "Chcete přepsat uvedené algoritmy?"));
        // The answer decides only about the statement that already exists; VP5 is copied after No
        // as well as after Yes.
        EXPECT_EQ(rowsOf("RP5"), row.rp5);
        EXPECT_EQ(rowsOf("VP5"), QStringList{QStringLiteral("vzor VP5 1")}) << "the missing one is added";
    }
}

TEST_F(AlgoritmySablony, OnlyMissingStatementsChosenAskNothingAndStornoCopiesNothing)
{
    // Taken once before both runs, so the comparison below covers the cancelled one as well as the
    // one that copies. The cancelled run comes first, while VP5 is still missing and a copy would
    // show.
    const std::size_t before = messages->Asked().size();
    answerList({}, false);
    form->DoplnitAlgoritmy(2005, templateDir.path());
    EXPECT_TRUE(rowsOf("VP5").isEmpty());
    answerList({QStringLiteral("VP5")});
    form->DoplnitAlgoritmy(2005, templateDir.path());
    EXPECT_EQ(messages->Asked().size(), before);
    EXPECT_EQ(rowsOf("VP5"), QStringList{QStringLiteral("vzor VP5 1")});
    EXPECT_EQ(rowsOf("RP5"), QStringList{QString::fromUtf8("vlastní text")});
}

} // namespace
