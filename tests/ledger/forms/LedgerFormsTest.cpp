/*
 * Tests the ledger's list windows and the calculations behind them: totals of posting kinds, the
 * tracked period's text, opening by class name, closing when the kind of books changes, and
 * choosing a code for a field. Rows go into the tables of dm first, then a window is opened and
 * looked up again with FindLForm. The open functions return false when they create a window and
 * true when they bring an existing one forward. Messages are read from the scripted message
 * service, and a modal list is operated by a timer queued before the call that shows it.
 */
#include "FormsFixture.h"

#include "lib/datasets/FDBTable.h"

#include "ledger/forms/DruhySoucty.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmLDruhy.h"
#include "ledger/forms/TfmLSDph.h"

#include "app/AgendaRegistry.h"
#include "app/dialogs/TfmMsgList.h"
#include "data/AgendaForms.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using LedgerForms = FormsFixture;

// The rows build on one another: each stores one more kind and expects the totals of everything
// stored so far, so they can be neither reordered nor run singly.
TEST_F(LedgerForms, TotalsOfPostingKinds)
{
    // The two columns differ in type, because a kind assigned to a column of type X is left out of
    // the totals while one in a column of type P is counted.
    storeRow(QStringLiteral("LSLOUPCE.DB"),
             {{QStringLiteral("Sloupec"), QStringLiteral("X1")}, {QStringLiteral("Typ"), QStringLiteral("X")}});
    storeRow(QStringLiteral("LSLOUPCE.DB"),
             {{QStringLiteral("Sloupec"), QStringLiteral("P1")}, {QStringLiteral("Typ"), QStringLiteral("P")}});
    // P1 earns 300 of a budget of 400, so 100 remains and 75 % is fulfilled, while the income
    // total is 400 because P0 adds its 100. V1 spends 50 of 200, leaving 150 and 25 %, and the
    // expense total is 80 + 50 = 130.
    const struct
    {
        const char *name;
        const char *druh, *smer, *sloupec;
        double obrat;
        QVariant rozpocet;
        TDruhySoucty expected;
    } rows[] = {
        {"no kinds", nullptr, "", "", 0, {}, {0, 0, 0, 0, 0, 0}},
        {"an income without a budget counts in the total only", "P0", "P", "P1", 100, 0.0, {100, 0, 0, 0, 0, 0}},
        {"a budgeted income", "P1", "P", "", 300, 400.0, {400, 0, 100, 0, 75, 0}},
        {"a kind in a column of type X is in neither total", "PX", "P", "X1", 999, 50.0, {400, 0, 100, 0, 75, 0}},
        {"an expense with an empty budget", "V0", "V", "", 80, QVariant(), {400, 80, 100, 0, 75, 0}},
        {"a budgeted expense", "V1", "V", "", 50, 200.0, {400, 130, 100, 150, 75, 25}},
        {"a kind without direction is skipped", "N", "", "", 70, 10.0, {400, 130, 100, 150, 75, 25}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A null kind stores nothing, so the first row measures the totals of an empty list.
        if (row.druh)
            storeDruh(QString::fromLatin1(row.druh), QString::fromLatin1(row.smer), QString::fromLatin1(row.sloupec),
                      row.obrat, row.rozpocet);
        const TDruhySoucty got = ComputeDruhySoucty(*dm);
        EXPECT_DOUBLE_EQ(got.Prijmy, row.expected.Prijmy);
        EXPECT_DOUBLE_EQ(got.Vydaje, row.expected.Vydaje);
        EXPECT_DOUBLE_EQ(got.RozdilPrijmu, row.expected.RozdilPrijmu);
        EXPECT_DOUBLE_EQ(got.RozdilVydaju, row.expected.RozdilVydaju);
        EXPECT_DOUBLE_EQ(got.PlneniPrijmu, row.expected.PlneniPrijmu);
        EXPECT_DOUBLE_EQ(got.CerpaniVydaju, row.expected.CerpaniVydaju);
    }
}

// A default-constructed QDate is null and stands for an open end of the period, which decides
// between the four wordings.
TEST_F(LedgerForms, TrackedPeriodText)
{
    const QDate from(2025, 1, 1);
    const QDate to(2025, 12, 31);
    const QLocale locale;
    // The expected dates are formatted with the default locale, so the rows hold on a machine with
    // any regional settings.
    const auto d = [&locale](const QDate &date) { return locale.toString(date, QLocale::ShortFormat); };
    const struct
    {
        const char *name;
        QDate from, to;
        QString expected;
    } rows[] = {
        {"none", {}, {}, QStringLiteral("za neomezené období")},
        {"only a start", from, {}, QStringLiteral("od ") + d(from)},
        {"only an end", {}, to, QStringLiteral("do ") + d(to)},
        {"both", from, to, QStringLiteral("za ") + d(from) + QStringLiteral(" - ") + d(to)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SledovaneObdobiText(row.from, row.to), row.expected);
    }
}

TEST_F(LedgerForms, PostingKindsShowTheirTotalsInTheStatusBar)
{
    // An income of 1234.5 against a budget of 2000 leaves 765.5 and a fulfilment of 61.725 %
    // before rounding, which the hint below has to show.
    storeDruh(QStringLiteral("TR"), QStringLiteral("P"), QString(), 1234.5, 2000.0);
    // Only the start is set, so the period panel is expected to begin with "od" and to name no
    // end.
    setFirmaDate(QStringLiteral("SledovaneObdobiOd"), QDate(2025, 1, 1));
    ASSERT_FALSE(OpenLDruhy());
    auto *form = dynamic_cast<TfmLDruhy *>(FindLForm(QStringLiteral("TfmLDruhy")));
    ASSERT_NE(form, nullptr);
    // Called directly, so the panels are checked right after a recalculation that includes the row
    // stored above.
    form->UpdateSoucty();
    const QLocale locale;
    EXPECT_EQ(form->Caption(), QStringLiteral("Druhy účtování"));
    EXPECT_EQ(form->StatusBar1->PanelText(2),
              QStringLiteral("Příjmy ") + locale.toString(1234.5, 'f', 2).rightJustified(9));
    // Amounts are padded on the left to nine characters: 0.00 is four characters long and gets
    // five spaces before it.
    EXPECT_EQ(form->StatusBar1->PanelText(3),
              QStringLiteral("Výdaje ") + locale.toString(0.0, 'f', 2).rightJustified(9));
    EXPECT_EQ(form->StatusBar1->PanelText(4),
              QStringLiteral("od ") + locale.toString(QDate(2025, 1, 1), QLocale::ShortFormat));
    EXPECT_TRUE(form->PanelHint(2).startsWith(QStringLiteral("Příjmy celkem (rozdíl rozpočtu a příjmů je ")));
    // The percentage is padded only to three characters, so a value with two decimals is already
    // longer and stays as it is.
    EXPECT_EQ(
        form->PanelHint(2),
        QStringLiteral("Příjmy celkem (rozdíl rozpočtu a příjmů je %1 CZK, plnění příjmů %2 %)")
            .arg(locale.toString(765.5, 'f', 2), locale.toString(1234.5 / 2000.0 * 100, 'f', 2).rightJustified(3)));
    EXPECT_EQ(form->PanelHint(4), QStringLiteral("Sledované období můžete změnit nyní poklepáním myší (nebo v "
                                                 "Nastavení firmy Ctrl+E)"));
    // A second opening brings the open form forward.
    EXPECT_TRUE(OpenLDruhy());
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLDruhy")), form);
}

TEST_F(LedgerForms, DispatchByClassName)
{
    // Both flags start as the opposite of the first value expected of them, so the checks prove
    // that the calls wrote them.
    bool activated = true;
    bool known = false;
    // With the third argument false the class is only recognised, whatever the case of its name:
    // known becomes true and no window is returned.
    EXPECT_EQ(GetAgendaForm(QStringLiteral("tfmlrozvrh"), activated, false, known), nullptr);
    EXPECT_TRUE(known);
    // With the third argument true the window is created; activated turns false because there was
    // none to bring forward.
    TForm *form = GetAgendaForm(QStringLiteral("tfmlrozvrh"), activated, true, known);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(activated);
    EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), QStringLiteral("TfmLRozvrh"));
    // The same class in its proper case leads to the same window, this time reported as activated.
    EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmLRozvrh"), activated, true, known), form);
    EXPECT_TRUE(activated);
    // Here GetLFormByClassName is asked instead of GetAgendaForm; for a class it does not handle
    // it returns null and clears known.
    EXPECT_EQ(GetLFormByClassName(QStringLiteral("TfmGBanky"), activated, true, known), nullptr);
    EXPECT_FALSE(known);
}

TEST_F(LedgerForms, EveryListOpensFromTheMenuByItsClass)
{
    // Class names are plain ASCII and are read as Latin-1, while the captions hold Czech letters
    // and have to be read as UTF-8.
    const struct
    {
        const char *className;
        const char *caption;
    } rows[] = {{"TfmLSDph", "Typy DPH"},    {"TfmLDruhy", "Druhy účtování"},
                {"TfmLMeny", "Měny"},        {"TfmLRozvrh", "Účtový rozvrh"},
                {"TfmLTridy", "Třídy účtů"}, {"TfmLSkupZazPv", "Skupiny záznamní povinnosti"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.className);
        const QString className = QString::fromLatin1(row.className);
        EXPECT_TRUE(IsAgendaRegistered(className));
        // Opened through the registry, as a menu would do it, so a class that is missing there
        // fails even if its own open function works.
        EXPECT_NO_THROW(OpenAgenda(className));
        TfmAbs *form = FindLForm(className);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), QString::fromUtf8(row.caption));
        // The class of the created object has to equal the registered name, because windows are
        // looked up by that name.
        EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), className);
    }
}

TEST_F(LedgerForms, TheVatTypesOpenTheGroupsOfTheCurrentReturnForms)
{
    ASSERT_FALSE(OpenLSDph());
    auto *form = dynamic_cast<TfmLSDph *>(FindLForm(QStringLiteral("TfmLSDph")));
    ASSERT_NE(form, nullptr);
    // Opening the groups from here has two effects to check: the group table is set to LSKZPV11.DB
    // and is active, and its list window exists.
    form->OpenSkupinyZazPv();
    EXPECT_EQ(dm->taSkZazPv->TableName(), QStringLiteral("LSKZPV11.DB"));
    EXPECT_TRUE(dm->taSkZazPv->Active());
    EXPECT_NE(FindLForm(QStringLiteral("TfmLSkupZazPv")), nullptr);
}

TEST_F(LedgerForms, SwitchingToAHouseholdClosesTheDoubleEntryAndVatLists)
{
    // All six windows are opened under the first company, so the ones found later are those that
    // survived the change.
    for (const char *className : {"TfmLSDph", "TfmLSkupZazPv", "TfmLTridy", "TfmLRozvrh", "TfmLDruhy", "TfmLMeny"})
        OpenLForm(QString::fromLatin1(className));
    openFirma(QStringLiteral("H"), false);
    // The windows are told of the change by hand, and each one closes or adapts itself in
    // OnFirmaChanged.
    for (TfmAbs *form : main->ScreenForms())
        form->OnFirmaChanged();
    QCoreApplication::processEvents();
    // processEvents outside a running event loop does not deliver deferred deletions, so they are
    // sent explicitly; otherwise a closed window could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char *className : {"TfmLSDph", "TfmLSkupZazPv", "TfmLTridy", "TfmLRozvrh"}) {
        SCOPED_TRACE(className);
        EXPECT_EQ(FindLForm(QString::fromLatin1(className)), nullptr);
    }
    // The kinds of posting exist in household books too, so this window stays and only changes its
    // caption to incomes and expenses.
    ASSERT_NE(FindLForm(QStringLiteral("TfmLDruhy")), nullptr);
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLDruhy"))->Caption(), QStringLiteral("Druhy příjmů a výdajů"));
    EXPECT_NE(FindLForm(QStringLiteral("TfmLMeny")), nullptr);
}

TEST_F(LedgerForms, WithoutACompanyTheMenuSaysSoInsteadOfOpening)
{
    // Taking the ledger module away stands for having no company open; the agenda stays
    // registered, so the refusal comes from opening it.
    g->SetCompanyModule(TCompanyModule::L, nullptr);
    EXPECT_NO_THROW(OpenAgenda(QStringLiteral("TfmLMeny")));
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLMeny")), nullptr);
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
}

TEST_F(LedgerForms, F12OffersTheCodesOfTheFocusedField)
{
    // The row starts with P, so the U picked below shows as a real change.
    storeRow(QStringLiteral("LSDPH.DB"),
             {{QStringLiteral("TypDPH"), QStringLiteral("PZ")}, {QStringLiteral("Plneni"), QStringLiteral("P")}});
    ASSERT_FALSE(OpenLSDph());
    auto *form = dynamic_cast<TfmLSDph *>(FindLForm(QStringLiteral("TfmLSDph")));
    ASSERT_NE(form, nullptr);
    QAbstractItemModel *model = form->FDBGrid1->model();
    // The column is found by its heading, so the test does not depend on the order of the grid's
    // columns; -1 means it was not found and stops the test.
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Plnění"))
            column = c;
    ASSERT_GE(column, 0);
    // The window derives its active field from the focused grid and its current cell, so both are
    // set before asking.
    form->FDBGrid1->setFocus();
    form->FDBGrid1->setCurrentIndex(model->index(0, column));
    ASSERT_NE(form->GetActiveField(), nullptr);
    ASSERT_EQ(form->GetActiveField()->FieldName(), QStringLiteral("Plneni"));
    QStringList shown;
    // ExecValueList returns only after the list is closed, so the choice is queued beforehand and
    // runs in the dialog's own event loop; without it the test would hang.
    QTimer::singleShot(0, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmMsgList *>(w); list && list->isVisible()) {
                for (int row = 0; row < list->lbMsgs->count(); ++row)
                    shown << list->lbMsgs->item(row)->text();
                // Index 1 is the second code, U, and the button confirms it.
                list->lbMsgs->setCurrentRow(1);
                list->btOpravit->click();
            }
    });
    EXPECT_TRUE(form->ExecValueList());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("P ... přijaté plnění"), QStringLiteral("U ... uskutečněné plnění"),
                                  QStringLiteral("V ... vrácená daň")}));
    EXPECT_EQ(dm->taSDph->FieldByName(QStringLiteral("Plneni"))->AsString(), QStringLiteral("U"));
    // The chosen code is still an unsaved edit; cancelling it keeps the table from being torn down
    // in edit state.
    dm->taSDph->Cancel();
}
