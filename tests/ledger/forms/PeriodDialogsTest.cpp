/*
 * Exercises two modal dialogs, one that asks for a pair of dates and one that offers a checklist.
 * AskObdobi and VyberMzN block until their dialog closes, so a test that calls them first queues a
 * step with whenShown and then makes the call. The step runs inside the modal loop, where it reads
 * the form, edits it and clicks a button that closes it; a step that left the dialog open would
 * hang the test. What it reads goes into locals captured by reference, which are checked after the
 * call returns. Tests of the checklist's initial state and its OK button build the form directly,
 * with no modal loop.
 */
#include "ledger/forms/TfmAskObdobi.h"
#include "ledger/forms/TfmVyberMzN.h"
#include "app/QFMain.h"
#include "tests/support/ShellFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Matches by dynamic type and requires IsModal(), so a form of the same type that is not running
// modally is passed over. The caller does not own the result, which is null when nothing matches.
template <class F>
F *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<F *>(widget); form && form->IsModal())
            return form;
    return nullptr;
}

// Runs step on the dialog once its modal loop is running; a missing dialog fails the test.
template <class F>
void whenShown(std::function<void(F &)> step)
{
    // A zero timer fires only once an event loop gets control, which here is the loop of the
    // blocking call made after whenShown returns. The step is therefore moved into the lambda, and
    // whatever it captures by reference must outlive that call.
    QTimer::singleShot(0, [step = std::move(step)] {
        F *form = openDialog<F>();
        // EXPECT_NE records the failure and carries on, so the null check below is still needed.
        EXPECT_NE(form, nullptr) << "the dialog is not shown";
        if (form)
            step(*form);
    });
}

void setChecked(QListWidget &list, int row, bool checked)
{
    // Setting the state emits the list's itemChanged signal, so the dialog can react as it would
    // to a user's click. The row must exist, since item() returns null otherwise.
    list.item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> flags(const TVyberItems &items)
{
    QList<int> result;
    for (const TVyberItem &item : items)
        result << item.Object;
    return result;
}

// The flag 5 shows that a nonzero value other than 1 also counts as checked.
TVyberItems threeItems()
{
    return {{QStringLiteral("R - Rozvaha"), 1}, {QStringLiteral("V - Výsledovka"), 0}, {QStringLiteral("C - Cash"), 5}};
}

// Has its own suite name because googletest does not allow TEST and TEST_F to share one, and the
// other AskObdobi tests use plain TEST.
class AskObdobiPlace : public MainFormFixture
{
};

// The dialog opens centred over the main window, wherever that stands, as the program's other dialogs do.
TEST_F(AskObdobiPlace, OpensCentredOverTheMainWindow)
{
    // Puts the window's centre near (800, 550), well away from the origin, so a dialog left at a
    // default corner would fail.
    main->setGeometry(300, 200, 1000, 700);
    main->show();
    QPoint centre;
    whenShown<TfmAskObdobi>([&](TfmAskObdobi &form) {
        centre = form.frameGeometry().center();
        form.btStorno->click();
    });
    QDate from(2026, 1, 1);
    QDate to(2026, 12, 31);
    EXPECT_FALSE(AskObdobi(from, to, QStringLiteral("Období")));
    // manhattanLength() adds both offsets, so the tolerance is shared: 6 and 4 pixels off passes,
    // 6 and 5 does not.
    EXPECT_LE((centre - main->frameGeometry().center()).manhattanLength(), 10)
        << centre.x() << "," << centre.y();
}

TEST(AskObdobi, OkWritesThePickedDatesAndStornoLeavesThem)
{
    // The picked dates are typed into the form; the last two are what the caller's variables must
    // hold afterwards.
    struct Row
    {
        const char *name;
        const char *button;
        QDate pickedFrom, pickedTo;
        bool result;
        QDate from, to;
    };
    const QDate od(2026, 1, 1);
    const QDate doDne(2026, 12, 31);
    for (const Row &row : {
             Row{"OK writes both dates", "btOK", {2026, 3, 1}, {2026, 3, 31}, true, {2026, 3, 1}, {2026, 3, 31}},
             Row{"Storno leaves both", "btStorno", {2026, 3, 1}, {2026, 3, 31}, false, od, doDne},
             Row{"a start after the end is taken as it is",
                 "btOK",
                 {2026, 6, 30},
                 {2026, 6, 1},
                 true,
                 {2026, 6, 30},
                 {2026, 6, 1}},
         }) {
        SCOPED_TRACE(row.name);
        // Fresh copies for each row, as an accepted row overwrites them and the next would
        // otherwise start from March.
        QDate from = od;
        QDate to = doDne;
        QString caption;
        QDate shownFrom;
        QDate shownTo;
        whenShown<TfmAskObdobi>([&](TfmAskObdobi &dialog) {
            caption = dialog.Caption();
            shownFrom = dialog.dtpOd->date();
            shownTo = dialog.dtpDo->date();
            dialog.dtpOd->setDate(row.pickedFrom);
            dialog.dtpDo->setDate(row.pickedTo);
            // The table's text must equal the button's object name, because findChild returns null
            // for an unknown one.
            dialog.findChild<QPushButton *>(QString::fromLatin1(row.button))->click();
        });
        EXPECT_EQ(AskObdobi(from, to, QStringLiteral("Aktualizace stavu účtů")), row.result);
        EXPECT_EQ(caption, QStringLiteral("Aktualizace stavu účtů"));
        EXPECT_EQ(shownFrom, od);
        EXPECT_EQ(shownTo, doDne);
        EXPECT_EQ(from, row.from);
        EXPECT_EQ(to, row.to);
    }
}

TEST(AskObdobi, TheStartPickerHasTheFocusAndCalendarsDropDown)
{
    QDate from(2026, 1, 1);
    QDate to(2026, 1, 31);
    bool startFocused = false;
    bool popups = false;
    QString labels;
    whenShown<TfmAskObdobi>([&](TfmAskObdobi &dialog) {
        dialog.activateWindow();
        // Asks the dialog for its own focus widget, not the application, so the answer does not
        // depend on the window being active.
        startFocused = dialog.focusWidget() == dialog.dtpOd;
        popups = dialog.dtpOd->calendarPopup() && dialog.dtpDo->calendarPopup();
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels += label->text() + QLatin1Char('|');
        dialog.btStorno->click();
    });
    AskObdobi(from, to, QStringLiteral("Období"));
    EXPECT_TRUE(startFocused);
    EXPECT_TRUE(popups);
    // The joined text also pins the number of labels, and text() keeps the ampersands that mark
    // the shortcut letters.
    EXPECT_EQ(labels, QStringLiteral("O&bdobí od|&do|"));
}

// checkAll matters only when fromObjects is false. OK starts enabled if at least one item is
// checked.
TEST(VyberMzN, ItemsStartCheckedByTheirFlagsOrByCheckAll)
{
    struct Row
    {
        const char *name;
        bool fromObjects, checkAll;
        QList<Qt::CheckState> states;
        bool okEnabled;
    };
    for (const Row &row : {
             Row{"from the flags", true, false, {Qt::Checked, Qt::Unchecked, Qt::Checked}, true},
             Row{"flags win over check all", true, true, {Qt::Checked, Qt::Unchecked, Qt::Checked}, true},
             Row{"check all", false, true, {Qt::Checked, Qt::Checked, Qt::Checked}, true},
             Row{"none checked", false, false, {Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}, false},
         }) {
        SCOPED_TRACE(row.name);
        TfmVyberMzN dialog(QStringLiteral("Výběr"), QStringLiteral("Vyberte"), threeItems(), row.fromObjects,
                           row.checkAll);
        QList<Qt::CheckState> states;
        QStringList texts;
        for (int i = 0; i < dialog.cklbItems->count(); ++i) {
            states << dialog.cklbItems->item(i)->checkState();
            texts << dialog.cklbItems->item(i)->text();
        }
        EXPECT_EQ(states, row.states);
        EXPECT_EQ(texts, QStringList({QStringLiteral("R - Rozvaha"), QStringLiteral("V - Výsledovka"),
                                      QStringLiteral("C - Cash")}));
        EXPECT_EQ(dialog.btOK->isEnabled(), row.okEnabled);
    }
}

// Starts with rows 0 and 2 checked: clearing 0 leaves one, clearing 2 leaves none, and checking 1
// enables OK again.
TEST(VyberMzN, OkFollowsTheChecks)
{
    TfmVyberMzN dialog(QStringLiteral("Výběr"), QStringLiteral("Vyberte"), threeItems(), true, false);
    setChecked(*dialog.cklbItems, 0, false);
    EXPECT_TRUE(dialog.btOK->isEnabled());
    setChecked(*dialog.cklbItems, 2, false);
    EXPECT_FALSE(dialog.btOK->isEnabled()) << "every item unchecked";
    setChecked(*dialog.cklbItems, 1, true);
    EXPECT_TRUE(dialog.btOK->isEnabled());
}

// Flags 1, 0, 5 become 0, 1, 1 under both buttons, so only the return value tells a caller that
// the user cancelled.
TEST(VyberMzN, TheChecksGoBackIntoTheFlagsHoweverTheDialogCloses)
{
    struct Row
    {
        const char *name;
        const char *button;
        bool result;
    };
    for (const Row &row : {Row{"OK", "btOK", true}, Row{"Storno", "btStorno", false}}) {
        SCOPED_TRACE(row.name);
        TVyberItems items = threeItems();
        QString caption;
        QString prompt;
        whenShown<TfmVyberMzN>([&](TfmVyberMzN &dialog) {
            caption = dialog.Caption();
            prompt = dialog.laVyberte->text();
            setChecked(*dialog.cklbItems, 0, false);
            setChecked(*dialog.cklbItems, 1, true);
            dialog.findChild<QPushButton *>(QString::fromLatin1(row.button))->click();
        });
        EXPECT_EQ(VyberMzN(QStringLiteral("Doplnit"), QStringLiteral("Vyberte algoritmy"), items, true, false),
                  row.result);
        EXPECT_EQ(caption, QStringLiteral("Doplnit"));
        EXPECT_EQ(prompt, QStringLiteral("Vyberte algoritmy"));
        EXPECT_EQ(flags(items), QList<int>({0, 1, 1})) << "a checked item's flag becomes 1";
    }
}

TEST(VyberMzN, AnEmptyListKeepsOkDisabledAndStornoChangesNothing)
{
    TVyberItems items;
    // Both locals start at values the checks reject, so a step that never ran could not pass.
    bool okEnabled = true;
    int shown = -1;
    whenShown<TfmVyberMzN>([&](TfmVyberMzN &dialog) {
        okEnabled = dialog.btOK->isEnabled();
        shown = dialog.cklbItems->count();
        // OK is disabled here and clicking it would do nothing, so Storno has to end the loop.
        dialog.btStorno->click();
    });
    EXPECT_FALSE(VyberMzN(QStringLiteral("Výběr"), QStringLiteral("Vyberte"), items, false, true));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(items.isEmpty());
}

TEST(VyberMzN, TheDialogWidensToItsPromptAndStaysCentred)
{
    struct Row
    {
        const char *name;
        QString prompt;
        bool wider;
    };
    const QString longLine = QStringLiteral("Chybějící algoritmy k doplnění jsou již zaškrtnuty. Pokud vyberete "
                                            "existující algoritmus, bude tento smazán a nahrazen vzorovým.");
    for (const Row &row : {Row{"a short prompt keeps the width", QStringLiteral("Vyberte"), false},
                           Row{"a long line widens it", longLine, true},
                           Row{"lines of a prompt", QStringLiteral("Vyberte.\n\n") + longLine, true}}) {
        SCOPED_TRACE(row.name);
        TVyberItems items = threeItems();
        int width = 0;
        int labelRight = 0;
        int panelHeight = 0;
        int labelHeight = 0;
        QPoint place;
        QPoint centre;
        whenShown<TfmVyberMzN>([&](TfmVyberMzN &dialog) {
            width = dialog.width();
            // The label's left offset serves as the margin, counted four times: a 500 pixel label
            // at x = 8 needs a width of 532.
            labelRight = dialog.laVyberte->width() + 4 * dialog.laVyberte->x();
            panelHeight = dialog.paVyberte->height();
            labelHeight = dialog.laVyberte->height() + 2 * dialog.laVyberte->y();
            place = dialog.pos();
            const QSize screen = dialog.screen()->size();
            // Centred on the screen, not over a main window. The lower bound of 0 keeps the top
            // left corner visible when the dialog is larger: 900 wide on an 800 screen gives -50,
            // hence 0.
            centre = QPoint(std::max(0, (screen.width() - dialog.width()) / 2),
                            std::max(0, (screen.height() - dialog.height()) / 2));
            dialog.btStorno->click();
        });
        VyberMzN(QStringLiteral("Výběr"), row.prompt, items, true, false);
        // 360 is the width kept while the prompt fits; the next check proves that the short one
        // does.
        EXPECT_EQ(width, row.wider ? labelRight : 360);
        EXPECT_GE(width, labelRight);
        EXPECT_EQ(panelHeight, labelHeight);
        EXPECT_EQ(place, centre);
    }
}

} // namespace
