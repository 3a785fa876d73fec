/*
 * Drives the edit and check box controls with synthesised keys and mouse clicks on a shown form,
 * then checks text, focus, caret and beeps. Much of it turns on the frame state: entering an edit
 * by focus sets Frame(), a character typed in that state replaces the whole value, and arrow keys
 * move between controls instead of moving the caret. Leaving the frame turns the same edit into an
 * ordinary text field until Esc restores both the value and the frame. The fixture starts a test
 * with the focus in the middle edit, so a fresh entry needs the focus to go elsewhere first. The
 * default locale is shared by the whole process and is reset after a test.
 */
#include "lib/controls/FEdit.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FormEnterNotice.h"
#include "platform/ui/TForm.h"

#include "EnterCountingForm.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Overrides Beep so that a refused key raises a counter the tests can compare.
class CountingEdit : public TFEdit
{
public:
    using TFEdit::TFEdit;
    int Beeps = 0;

protected:
    void Beep() override { ++Beeps; }
};

// Three edits in a column (first, middle, last) on a shown form, with the Czech number and date format.
class FEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the form and the edits exist, so that anything they read from the default
        // locale is already Czech. The expected decimal comma and dotted dates depend on it.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        form = TForm::Create<EnterCountingForm>();
        for (int i = 0; i < 3; ++i) {
            // The edits hang under the client area and go away with the form, so the raw pointers
            // in the array must not be deleted.
            edits[i] = new CountingEdit(form->ClientArea());
            // The tops come out at 10, 40 and 70, which makes the array order the order from top
            // to bottom.
            edits[i]->setGeometry(10, 10 + 30 * i, 120, 22);
        }
        form->resize(300, 200);
        form->show();
        form->activateWindow();
        focus(middle());
    }
    // The default locale outlives the fixture; without the reset, later tests in the same program
    // would run with Czech formats.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    CountingEdit *first() { return edits[0]; }
    CountingEdit *middle() { return edits[1]; }
    CountingEdit *last() { return edits[2]; }
    // Enters a widget as the Tab key would and then delivers the events that the focus change
    // queued. Qt sends no new focus event to a widget that already has the focus, so calling this
    // twice in a row does not enter it again.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    FormPtr<EnterCountingForm> form;
    CountingEdit *edits[3] = {};
};

struct FrameKeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int focusedEdit; // 0 first, 1 middle, 2 last
    // Refers to the middle edit even when the focus has moved on, so rows that leave it expect
    // false as well.
    bool frameAfter;
    const char *textAfter; // the middle edit held "12,5"
};

TEST_F(FEditTest, KeysInFrameMode)
{
    // Rows with focusedEdit 1 stay in the middle edit and differ in what becomes of the frame and
    // the text. Right moves to edit 2, for example, while Shift+Right stays in edit 1 and merely
    // ends the frame.
    const FrameKeyCase cases[] = {
        {"Right", Qt::Key_Right, Qt::NoModifier, 2, false, "12,5"},
        {"Left", Qt::Key_Left, Qt::NoModifier, 0, false, "12,5"},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, 2, false, "12,5"},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, 0, false, "12,5"},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0, false, "12,5"},
        {"End", Qt::Key_End, Qt::NoModifier, 2, false, "12,5"},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0, false, "12,5"},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, false, "12,5"},
        {"Enter", Qt::Key_Return, Qt::NoModifier, 2, false, "12,5"},
        {"Shift+Right ends the frame", Qt::Key_Right, Qt::ShiftModifier, 1, false, "12,5"},
        {"a digit replaces the value", Qt::Key_7, Qt::NoModifier, 1, false, "7"},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, 1, false, "12,5"},
        {"F2", Qt::Key_F2, Qt::NoModifier, 1, false, "12,5"},
        {"F5 keeps the frame", Qt::Key_F5, Qt::NoModifier, 1, true, "12,5"},
        {"Space clears", Qt::Key_Space, Qt::NoModifier, 1, false, ""},
    };
    for (const FrameKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        middle()->setText(QStringLiteral("12,5"));
        // The detour through the first edit forces a real entry. After the Insert row, for
        // instance, the middle edit still has the focus but no frame, and the next row would start
        // in the wrong state.
        focus(first());
        focus(middle());
        // Fatal on purpose of the table: a key pressed outside the frame has another meaning, so
        // the checks below would prove nothing.
        ASSERT_TRUE(middle()->Frame());
        QTest::keyClick(middle(), c.key, c.mods);
        EXPECT_EQ(QApplication::focusWidget(), edits[c.focusedEdit]);
        EXPECT_EQ(middle()->Frame(), c.frameAfter);
        EXPECT_EQ(middle()->text(), QString::fromUtf8(c.textAfter));
    }
}

TEST_F(FEditTest, ShiftRightAndInsertLeaveTheCaretWhereThePartSays)
{
    middle()->setText(QStringLiteral("abc"));
    focus(middle());
    // Ends the frame with the whole text selected.
    QTest::keyClick(middle(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(middle()->selectedText(), QStringLiteral("abc"));
    // Shift+Right ended the frame, so the edit has to be left and entered again before Insert can
    // be tried in frame mode.
    focus(first());
    focus(middle());
    QTest::keyClick(middle(), Qt::Key_Insert);
    EXPECT_FALSE(middle()->hasSelectedText());
    EXPECT_EQ(middle()->cursorPosition(), 0);
    // With nothing selected and the caret at 0, the letter goes in front of the old text instead
    // of replacing it.
    QTest::keyClick(middle(), Qt::Key_X);
    EXPECT_EQ(middle()->text(), QStringLiteral("xabc"));
}

TEST_F(FEditTest, EnterPostsTheNoticeToTheForm)
{
    QTest::keyClick(middle(), Qt::Key_Return);
    // The notice is posted, not sent, so it reaches the form's counter once the event queue has
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Notices, 1);
}

TEST_F(FEditTest, EnterOutsideTheFrameMovesOnAndEscUndoesTheTyping)
{
    middle()->setText(QStringLiteral("abc"));
    focus(middle());
    // The x replaces "abc" and ends the frame; the y is then appended as in an ordinary edit,
    // giving "xy".
    QTest::keyClicks(middle(), QStringLiteral("xy"));
    EXPECT_EQ(middle()->text(), QStringLiteral("xy"));
    EXPECT_FALSE(middle()->Frame());
    QTest::keyClick(middle(), Qt::Key_Escape);
    EXPECT_EQ(middle()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(middle()->Frame());

    // Ctrl+U gives back the old text just as Esc does. The q typed after it replaces "abc" again,
    // and that is why the last check expects "q" alone.
    QTest::keyClick(middle(), Qt::Key_Q);
    QTest::keyClick(middle(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(middle()->text(), QStringLiteral("abc"));

    QTest::keyClick(middle(), Qt::Key_Q);
    QTest::keyClick(middle(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), last());
    EXPECT_EQ(middle()->text(), QStringLiteral("q"));
}

TEST_F(FEditTest, EnterCanBeRedirected)
{
    // The handler receives the next control by reference and may overwrite it. Without a handler,
    // Enter in the middle edit goes to the last one.
    middle()->OnKeyEnterPress = [this](QWidget *, QWidget *&next) { next = first(); };
    QTest::keyClick(middle(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first());
}

TEST_F(FEditTest, F4CyclesTheAccentOfTheLetterBeforeTheCaret)
{
    middle()->setText(QStringLiteral("kun"));
    focus(middle());
    // F2 ends the frame so that the caret can be placed inside the text. Position 2 lies between u
    // and n, so F4 changes the u at index 1, and the caret must stay at 2.
    QTest::keyClick(middle(), Qt::Key_F2);
    middle()->setCursorPosition(2);
    QTest::keyClick(middle(), Qt::Key_F4);
    EXPECT_EQ(middle()->text(), QString(QStringLiteral("kún")));
    EXPECT_EQ(middle()->cursorPosition(), 2);
}

TEST_F(FEditTest, FloatRefusesAThirdDecimalAndTakesThePointAsComma)
{
    middle()->SetEditValueType(evtFloat);
    middle()->clear();
    focus(middle());
    // The typed point is stored as a comma without a beep. The text then has two decimals, so the
    // 9 that would make "3,149" is refused and counted as the first beep.
    QTest::keyClicks(middle(), QStringLiteral("3.14"));
    EXPECT_EQ(middle()->text(), QStringLiteral("3,14"));
    EXPECT_EQ(middle()->Beeps, 0);
    QTest::keyClick(middle(), Qt::Key_9);
    EXPECT_EQ(middle()->text(), QStringLiteral("3,14"));
    EXPECT_EQ(middle()->Beeps, 1);
    QTest::keyClick(middle(), Qt::Key_A);
    EXPECT_EQ(middle()->Beeps, 2);
    // Silences the beep but not the refusal: the count stays at 2 for the B, and the final value
    // shows that it did not get into the number.
    middle()->BeepOnError = false;
    QTest::keyClick(middle(), Qt::Key_B);
    EXPECT_EQ(middle()->Beeps, 2);
    EXPECT_DOUBLE_EQ(middle()->GetAsFloat(), 3.14);
}

TEST_F(FEditTest, NumberTexts)
{
    // Of these rows only "1234,5" is reformatted, with a thousands separator and two decimals. The
    // others display as they were set, and an empty or unreadable text counts as 0.
    const struct
    {
        const char *text;
        double value;
        const char *display;
    } cases[] = {
        {"1\u00a0234,5", 1234.5, "1\u00a0234,5"}, // thousands separated: the raw text shows
        {"1234,5", 1234.5, "1\u00a0234,50"},      {"-2.5", -2.5, "-2.5"}, {"", 0, ""}, {"abc", 0, "abc"},
    };
    middle()->SetEditValueType(evtFloat);
    EXPECT_EQ(middle()->DisplayFormat(), QStringLiteral(",0.00"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        middle()->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(middle()->GetAsFloat(), c.value);
        EXPECT_EQ(middle()->DisplayText(), QString::fromUtf8(c.display));
    }
}

TEST_F(FEditTest, NegativeNumbersShowInTheirColour)
{
    first()->SetEditValueType(evtFloat);
    first()->setText(QStringLiteral("-5"));
    EXPECT_EQ(first()->palette().color(QPalette::Text), QColor(Qt::red));
    // The colour has to be taken back too when the sign changes, not just set once.
    first()->setText(QStringLiteral("5"));
    EXPECT_NE(first()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(FEditTest, DatesShowFormattedOnlyWithoutTheFocus)
{
    // SetUp left the focus in the middle edit, so this one shows its unfocused display. The
    // slashes of the format come out as the dots of the Czech date, and day and month are padded:
    // 1.2.2004 becomes 01.02.2004.
    first()->SetEditValueType(evtDate);
    EXPECT_EQ(first()->DisplayFormat(), QStringLiteral("dd/mm/yyyy"));
    first()->setText(QStringLiteral("1.2.2004"));
    EXPECT_EQ(first()->DisplayText(), QStringLiteral("01.02.2004"));
    EXPECT_EQ(first()->GetAsDate(), QDate(2004, 2, 1));
    // A text that is no date yields a null QDate, not an error or an old value.
    first()->setText(QStringLiteral("---"));
    EXPECT_FALSE(first()->IsDateValid());
    EXPECT_EQ(first()->GetAsDate(), QDate());
}

TEST_F(FEditTest, EnteringADateCompletesIt)
{
    first()->SetEditValueType(evtDate);
    first()->setText(QStringLiteral("15.3"));
    // Entering the edit is what completes the date: "15.3" gets the current year and is rewritten
    // in the text itself with a two-digit month.
    focus(first());
    EXPECT_EQ(first()->GetAsDate(), QDate(QDate::currentDate().year(), 3, 15));
    EXPECT_EQ(first()->text(), QStringLiteral("15.03.%1").arg(QDate::currentDate().year()));
}

TEST_F(FEditTest, DefaultValueIsAskedOnceForAnEmptyEdit)
{
    int asked = 0;
    // The handler counts but supplies no value, so the edit is still empty at the second entry and
    // yet is not asked about again. Shift+F4 asks regardless of that.
    first()->OnDefaultValue = [&](QObject *) { ++asked; };
    focus(first());
    focus(middle());
    focus(first());
    EXPECT_EQ(asked, 1);
    QTest::keyClick(first(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(asked, 2);
}

TEST_F(FEditTest, TheEnteringClickKeepsTheFrameASecondClickEndsIt)
{
    first()->setText(QStringLiteral("abc"));
    QTest::mouseClick(first(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::focusWidget(), first());
    EXPECT_TRUE(first()->Frame());
    // The first click gave the edit the focus and left the frame on. The same click on the edit
    // that already has the focus ends the frame and selects the whole text.
    QTest::mouseClick(first(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(first()->Frame());
    EXPECT_EQ(first()->selectedText(), QStringLiteral("abc"));
}

struct CheckKeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // Mostly the opposite of checkedAfter, so that a key without effect fails the row. Ctrl+U is
    // the exception, as it must leave the checked box alone.
    bool start;
    bool checkedAfter;
};

TEST_F(FEditTest, CheckBoxKeys)
{
    auto *box = new TFCheckBox(form->ClientArea());
    box->setGeometry(200, 40, 80, 22);
    // A child added to a form that is already visible stays hidden until it is shown, and a hidden
    // widget cannot take the focus.
    box->show();
    const CheckKeyCase cases[] = {
        {"A", Qt::Key_A, Qt::NoModifier, false, true},
        {"T", Qt::Key_T, Qt::NoModifier, false, true},
        {"Y", Qt::Key_Y, Qt::NoModifier, false, true},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, false, true},
        {"F", Qt::Key_F, Qt::NoModifier, true, false},
        {"N", Qt::Key_N, Qt::NoModifier, true, false},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, true, false},
        {"Ctrl+U", Qt::Key_U, Qt::ControlModifier, true, true},
    };
    for (const CheckKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        box->setChecked(c.start);
        focus(box);
        QTest::keyClick(box, c.key, c.mods);
        EXPECT_EQ(box->isChecked(), c.checkedAfter);
    }
}

TEST_F(FEditTest, CheckBoxEscRestoresTheStateAtEntryAndEnterMovesOn)
{
    form->resize(300, 400);
    auto *box = new TFCheckBox(form->ClientArea());
    // Below the last edit, which ends at y 92, and created after it, so Up from the box leads to
    // the last edit and Enter there leads to the box.
    box->setGeometry(10, 130, 80, 22);
    box->show();
    int changes = 0;
    box->OnSysChange = [&](TFCheckBox *) { ++changes; };
    focus(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 11)); // on the indicator
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(changes, 1);
    // The box was unchecked when it was entered, and that is the state Esc returns to.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isChecked());
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), first());
    focus(box);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), last());
    focus(last());
    QTest::keyClick(last(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

} // namespace
