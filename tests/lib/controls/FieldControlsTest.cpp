/*
 * Checks the data-bound edit, check box and radio group against a real table, mainly how their
 * keys move the focus, move the record and store, cancel or delete data. The four controls share
 * one data source, so a key pressed in one of them acts on the record all of them show. A test
 * usually positions the table first, then enters a control, sends the key to whatever has the
 * focus, and finally checks focus, table state and field values. Entering a null field of an
 * inserted record fills its default, so the order in which a test sets values and moves the focus
 * matters.
 */
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FormEnterNotice.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include "tests/support/ScriptedMessages.h"

#include "EnterCountingForm.h"
#include "PolozkyTable.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Druh = QStringLiteral("Druh");

// Polozky (Kod I primary, Nazev A20, Hotovo L, Druh A1) with records Kod 1..5 named "P<n>", on a form with,
// top to bottom, the edit of Nazev, the check box of Hotovo, the edit of Kod and the radio group of Druh.
class FieldControlsTest : public PolozkyFixture
{
protected:
    void SetUp() override
    {
        PolozkyFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses the database.
        if (HasFatalFailure())
            return;
        CreatePolozky(db.get(), {{Hotovo, QStringLiteral("L")}, {Druh, QStringLiteral("A1")}});
        // Even records get Hotovo true and Druh B, odd ones false and A. Record 3, where most
        // tests start, is therefore unchecked with the first radio button chosen, and its
        // neighbours differ from it.
        table = OpenPolozky(db.get(), 5, [](TFTable &t, int i) {
            t.FieldByName(Hotovo)->SetAsBoolean(i % 2 == 0);
            t.FieldByName(Druh)->SetAsString(i % 2 == 0 ? QStringLiteral("B") : QStringLiteral("A"));
        });
        source = std::make_unique<TDataSource>(table.get());

        form = TForm::Create<EnterCountingForm>();
        QWidget *area = form->ClientArea();
        // The creation order is the same as the order from top to bottom: Nazev, Hotovo, Kod,
        // Druh.
        nazev = new TFDBEdit(area);
        box = new TFDBCheckBox(area);
        kod = new TFDBEdit(area);
        group = new TFDBRadioGroup(area);
        nazev->setGeometry(10, 10, 120, 22);
        box->setGeometry(10, 40, 120, 22);
        kod->setGeometry(10, 70, 120, 22);
        group->setGeometry(10, 100, 120, 80);
        // Items and values run in parallel: the button at index 0 reads "Druh A" and stands for
        // the stored "A".
        group->SetItems({QStringLiteral("Druh A"), QStringLiteral("Druh B")});
        group->SetValues({QStringLiteral("A"), QStringLiteral("B")});
        bind(nazev, Nazev);
        bind(box, Hotovo);
        bind(kod, Kod);
        bind(group, Druh);
        form->resize(300, 260);
        form->show();
        form->activateWindow();
        // QApplication::focusWidget() reports a widget of the active window only, and the focus
        // checks and key() rely on it.
        QApplication::setActiveWindow(form.get());
    }
    // A template, so that one body serves the three control classes. The default handler is the
    // same for all of them and chooses by field name; Druh gets no default.
    template <class Control>
    void bind(Control *control, const QString &field)
    {
        control->SetDataSource(source.get());
        control->SetDataField(field);
        control->OnDefaultDBValue = [](QObject *, TDataSet &, TField &f) {
            if (f.FieldName() == Nazev)
                f.SetAsString(QStringLiteral("Nový"));
            else if (f.FieldName() == Kod)
                f.SetAsInteger(99);
            else if (f.FieldName() == Hotovo)
                f.SetAsBoolean(true);
        };
    }
    // Enters a widget as by Tab and delivers the queued events. A widget that already has the
    // focus is not entered anew, so defaults and the frame do not come again.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Sends the key to the widget that has the focus at this moment. After a key that moved the
    // focus, the next one goes to the new control.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    }
    // Types text also beyond ASCII: each character with its key code as a keyboard sends it.
    static void type(QWidget *w, const QString &text)
    {
        // For é the key code is that of the capital, 0xC9, which is Qt::Key_Eacute, while the text
        // sent stays é.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    int kodValue() const { return table->FieldByName(Kod)->AsInteger(); }
    QString nazevValue() const { return table->FieldByName(Nazev)->AsString(); }
    // Collects the Kod of the marked records by moving the table through them, so the current
    // record is a different one afterwards. Check the position before calling this. With no marks,
    // First() fails and the list stays empty.
    QStringList marked()
    {
        QStringList list;
        auto &marks = table->MarkedRows();
        for (bool ok = marks.First(); ok && !marks.Eof(); ok = marks.Next())
            list << QString::number(kodValue());
        return list;
    }

    FormPtr<EnterCountingForm> form;
    TFDBEdit *nazev = nullptr;
    TFDBCheckBox *box = nullptr;
    TFDBEdit *kod = nullptr;
    TFDBRadioGroup *group = nullptr;
};

// Names the controls in the case tables, because the widgets themselves do not exist until SetUp
// has run.
enum Focus
{
    FNazev,
    FBox,
    FKod,
    FGroup
};

struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Rows that end in dsInsert hold 0 here, and the test does not compare it.
    int kodAfter; // the record, from record 3
    Focus focusAfter;
    TDataSetState stateAfter;
    int recordsAfter;
};

QWidget *focusTarget(FieldControlsTest *, Focus f, TFDBEdit *nazev, TFDBCheckBox *box, TFDBEdit *kod,
                     TFDBRadioGroup *group)
{
    switch (f) {
    case FNazev:
        return nazev;
    case FBox:
        return box;
    case FKod:
        return kod;
    case FGroup:
        // In the radio group it is a button that holds the focus, not the group, so the first
        // button stands for it.
        return group->Button(0);
    }
    return nullptr;
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// The keys of the shared map, pressed in the frame mode of the middle edit (Kod) and in the check box.
const KeyCase SharedCases[] = {
    {"Ctrl_PgUp", Qt::Key_PageUp, Ctrl, 1, FKod, dsBrowse, 5},
    {"Ctrl_PgDn", Qt::Key_PageDown, Ctrl, 5, FKod, dsBrowse, 5},
    {"PgUp", Qt::Key_PageUp, None, 2, FKod, dsBrowse, 5},
    {"PgDn", Qt::Key_PageDown, None, 4, FKod, dsBrowse, 5},
    {"Ctrl_Home", Qt::Key_Home, Ctrl, 2, FKod, dsBrowse, 5},
    {"Ctrl_End", Qt::Key_End, Ctrl, 4, FKod, dsBrowse, 5},
    {"Home", Qt::Key_Home, None, 3, FNazev, dsBrowse, 5},
    {"End", Qt::Key_End, None, 3, FGroup, dsBrowse, 5},
    {"Left", Qt::Key_Left, None, 3, FBox, dsBrowse, 5},
    {"Ctrl_Left", Qt::Key_Left, Ctrl, 3, FNazev, dsBrowse, 5},
    {"Right", Qt::Key_Right, None, 3, FGroup, dsBrowse, 5},
    {"Up", Qt::Key_Up, None, 3, FBox, dsBrowse, 5},
    {"Down", Qt::Key_Down, None, 3, FGroup, dsBrowse, 5},
    {"Ctrl_Backslash", Qt::Key_Backslash, Ctrl, 4, FNazev, dsBrowse, 5},
    {"F8", Qt::Key_F8, None, 4, FKod, dsBrowse, 5},
    {"Ctrl_N", Qt::Key_N, Ctrl, 0, FNazev, dsInsert, 5},
    {"Ctrl_Insert", Qt::Key_Insert, Ctrl, 0, FNazev, dsInsert, 5},
    {"Ctrl_Y", Qt::Key_Y, Ctrl, 4, FKod, dsBrowse, 4},
    {"Ctrl_Delete", Qt::Key_Delete, Ctrl, 4, FKod, dsBrowse, 4},
};

// One key pressed in a field control on record 3, checked against its case.
class SharedKeyTest : public FieldControlsTest, public ::testing::WithParamInterface<std::pair<Focus, KeyCase>>
{};

TEST_P(SharedKeyTest, KeyActsOnTheTable)
{
    const auto &[start, c] = GetParam();
    // The record is chosen before the control is entered, so the control starts out with the
    // values of record 3.
    table->SetRecNo(3);
    focus(focusTarget(this, start, nazev, box, kod, group));
    if (start == FKod) {
        // The expected results for the edit hold in frame mode, so a start without the frame stops
        // the case.
        ASSERT_TRUE(kod->Frame());
    }
    key(c.key, c.modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), focusTarget(this, c.focusAfter, nazev, box, kod, group));
    EXPECT_EQ(table->State(), c.stateAfter);
    if (c.stateAfter == dsInsert) {
        // The first field is focused before the insert, so it took the default value.
        EXPECT_EQ(nazevValue(), QStringLiteral("Nový"));
    } else {
        // Ctrl+Y, for example, deletes record 3 and lands on 4 with four records left, while
        // Ctrl+Backslash also reaches 4 but keeps all five and goes to the first field.
        EXPECT_EQ(kodValue(), c.kodAfter);
    }
    EXPECT_EQ(table->RecordCount(), c.recordsAfter);
    // F8 marks record 3 and steps on to 4. This check comes last because marked() moves the table.
    if (c.key == Qt::Key_F8) {
        EXPECT_EQ(marked(), QStringList{QStringLiteral("3")});
    }
}

std::vector<std::pair<Focus, KeyCase>> sharedKeyCases()
{
    std::vector<std::pair<Focus, KeyCase>> cases;
    for (const auto &c : SharedCases)
        cases.emplace_back(FKod, c);
    // The same keys act on the record as they do in the edit, but the focus differs: PgDn keeps it
    // in the box, and Right goes to the Kod edit below.
    const KeyCase boxCases[] = {
        {"PgDn", Qt::Key_PageDown, None, 4, FBox, dsBrowse, 5},
        {"Ctrl_PgUp", Qt::Key_PageUp, Ctrl, 1, FBox, dsBrowse, 5},
        {"Home", Qt::Key_Home, None, 3, FNazev, dsBrowse, 5},
        {"Right", Qt::Key_Right, None, 3, FKod, dsBrowse, 5},
        {"Ctrl_N", Qt::Key_N, Ctrl, 0, FNazev, dsInsert, 5},
        {"Ctrl_Y", Qt::Key_Y, Ctrl, 4, FBox, dsBrowse, 4},
        {"Ctrl_Backslash", Qt::Key_Backslash, Ctrl, 4, FNazev, dsBrowse, 5},
    };
    for (const auto &c : boxCases)
        cases.emplace_back(FBox, c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, SharedKeyTest, ::testing::ValuesIn(sharedKeyCases()), [](const auto &info) {
    // The prefix keeps the names unique, since PgDn and others occur in both lists. GoogleTest
    // accepts letters, digits and underscores here, hence Ctrl_N and not Ctrl+N in the tables.
    return std::string(info.param.first == FKod ? "Edit_" : "CheckBox_") + info.param.second.name;
});

TEST_F(FieldControlsTest, FrameModeEndsOnTypingAndTheTypedCharacterReplacesTheValue)
{
    table->SetRecNo(3);
    focus(nazev);
    EXPECT_TRUE(nazev->Frame());
    QTest::keyClicks(nazev, QStringLiteral("Xy"));
    EXPECT_FALSE(nazev->Frame());
    EXPECT_EQ(nazev->text(), QStringLiteral("Xy"));
    key(Qt::Key_Escape); // outside the frame: the typing is thrown away and the frame comes back
    EXPECT_TRUE(nazev->Frame());
    EXPECT_EQ(nazev->text(), QStringLiteral("P3"));
}

TEST_F(FieldControlsTest, CtrlUCancelsAndRereads)
{
    table->SetRecNo(3);
    // The change is made in the record directly, not typed into the edit. Ctrl+U pressed in
    // another control must still cancel the edit of the whole record.
    table->Edit();
    table->FieldByName(Nazev)->SetAsString(QStringLiteral("změna"));
    focus(kod);
    key(Qt::Key_U, Ctrl);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(nazevValue(), QStringLiteral("P3"));
}

TEST_F(FieldControlsTest, EnterMovesOnAndTellsTheForm)
{
    table->SetRecNo(3);
    focus(nazev);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(form->Notices, 1);
}

TEST_F(FieldControlsTest, EnterOnTheLastFieldStoresTheInsertedRecordAndGoesToTheFirstField)
{
    group->hide(); // the Kod edit is the last field
    table->SetRecNo(3);
    focus(nazev);
    key(Qt::Key_N, Ctrl);
    // Set before the edit is entered; a Kod that was still null would be filled with the default
    // 99 on entry.
    table->FieldByName(Kod)->SetAsInteger(77);
    focus(kod);
    ASSERT_TRUE(kod->Frame());
    key(Qt::Key_Return);
    EXPECT_EQ(table->State(), dsBrowse);
    // Enter on the last field stored the inserted record, which makes six, and returned to the
    // first field instead of starting another insert.
    EXPECT_EQ(table->RecordCount(), 6);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    EXPECT_EQ(form->Notices, 1);
}

TEST_F(FieldControlsTest, EnterAfterTypingInTheLastFieldStoresTheTypedValue)
{
    group->hide();
    table->SetRecNo(3);
    focus(kod);
    // The digits replace the 3 and end the frame, so Enter is tried here in the ordinary editing
    // state.
    QTest::keyClicks(kod, QStringLiteral("33"));
    ASSERT_FALSE(kod->Frame());
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    EXPECT_EQ(table->State(), dsBrowse);
    QStringList kody;
    // Kod is the primary key, so the changed record moves from the third place to the end: 33
    // follows 5.
    for (table->First(); !table->Eof(); table->Next())
        kody << QString::number(kodValue());
    EXPECT_EQ(kody, (QStringList{"1", "2", "4", "5", "33"}));
}

TEST_F(FieldControlsTest, EnterOnTheLastFieldAtTheEndOfABrowsedTableOnlyMovesTheFocus)
{
    group->hide();
    // From the last record there is no next one to go to, and nothing is being inserted, so Enter
    // must neither leave record 5 nor append a sixth.
    table->Last();
    focus(kod);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    EXPECT_EQ(kodValue(), 5);
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST_F(FieldControlsTest, F4CopiesThePreviousRecordsValueAndMovesOn)
{
    table->SetRecNo(3);
    focus(kod);
    key(Qt::Key_Insert, Ctrl); // appended after record 5; the first field took its default
    ASSERT_EQ(QApplication::focusWidget(), nazev);
    ASSERT_EQ(nazevValue(), QStringLiteral("Nový"));
    // Replaces the default just filled in. The copied value is P5 and not P3, because the new
    // record follows record 5, not the record where the key was pressed.
    key(Qt::Key_F4);
    EXPECT_EQ(nazevValue(), QStringLiteral("P5"));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(FieldControlsTest, ShiftF4FillsTheDefaultValue)
{
    table->SetRecNo(3);
    focus(nazev);
    // Unlike the filling on entry, this overwrites a value that is already there, P3, and puts the
    // browsed record into edit state. Unlike F4, it leaves the focus where it is.
    key(Qt::Key_F4, Shift);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(nazevValue(), QStringLiteral("Nový"));
    EXPECT_EQ(QApplication::focusWidget(), nazev);
}

TEST_F(FieldControlsTest, F4OnAReadOnlyEditCopiesNothing)
{
    nazev->SetReadOnly(true);
    focus(kod); // the form opened on the first field; it has to be entered anew
    table->Append();
    focus(nazev);
    ASSERT_EQ(nazevValue(), QStringLiteral("Nový")); // entering took the default
    // In a writable edit this would bring P5 and move on to the check box; here both value and
    // focus must stay.
    key(Qt::Key_F4);
    EXPECT_EQ(nazevValue(), QStringLiteral("Nový"));
    EXPECT_EQ(QApplication::focusWidget(), nazev);
}

TEST_F(FieldControlsTest, EnteringANullFieldOfAnInsertedRecordFillsItsDefault)
{
    // The appended record has a null Kod, and entering its edit is enough to set 99.
    table->Append();
    focus(kod);
    EXPECT_EQ(kodValue(), 99);
}

TEST_F(FieldControlsTest, F8MarksAndShiftF8ClearsTheMarks)
{
    table->SetRecNo(2);
    focus(kod);
    key(Qt::Key_F8);
    EXPECT_FALSE(kod->Frame()); // F8 ends the frame; Esc brings it back
    key(Qt::Key_Escape);
    key(Qt::Key_F8);
    // The first F8 marked 2 and moved to 3, the second marked 3 and moved to 4. The position is
    // read before marked() changes it.
    EXPECT_EQ(kodValue(), 4);
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    key(Qt::Key_Escape);
    key(Qt::Key_F8, Shift);
    EXPECT_EQ(table->MarkedRows().Count(), 0);
}

TEST_F(FieldControlsTest, CtrlYWithMarkedRecordsAsksOnceAndDeletesThem)
{
    table->SetRecNo(2);
    table->MarkedRows().SetCurrentMarked(true);
    table->SetRecNo(4);
    table->MarkedRows().SetCurrentMarked(true);
    table->SetRecNo(1);
    table->ConfirmUsrDelete = true; // the question comes from the table's confirmation
    focus(kod);
    // Queued before the key is pressed, because the question is asked while the key is being
    // handled.
    messages.Answer(IDYES);
    key(Qt::Key_Y, Ctrl);
    // Two records are marked, yet one question covers both. The current record 1 is not marked and
    // has to survive.
    ASSERT_EQ(messages.Asked().size(), 1U);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Smazat označené záznamy?"));
    QStringList left;
    for (table->First(); !table->Eof(); table->Next())
        left << QString::number(kodValue());
    EXPECT_EQ(left, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));
}

TEST_F(FieldControlsTest, AltArrowsWalkTheMarkedRecords)
{
    for (int rec : {2, 4}) {
        table->SetRecNo(rec);
        table->MarkedRows().SetCurrentMarked(true);
    }
    table->SetRecNo(3);
    focus(kod);
    // From record 3 this goes back to the marked 2. Alt+Down then goes to 4, passing over record
    // 3, which is not marked.
    key(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(kodValue(), 2);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(kodValue(), 4);
}

TEST_F(FieldControlsTest, F2SwitchesTheAppendMode)
{
    table->SetRecNo(3);
    focus(kod);
    // Switching append mode on also starts an insert and enters the first field, which takes its
    // default. The second F2 switches the mode off again.
    key(Qt::Key_F2);
    EXPECT_TRUE(table->AppendMode());
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    EXPECT_EQ(nazevValue(), QStringLiteral("Nový"));
    focus(kod);
    key(Qt::Key_F2);
    EXPECT_FALSE(table->AppendMode());
}

TEST_F(FieldControlsTest, F2InTheNewInterfaceEndsTheFrame)
{
    table->SetRecNo(3);
    // In this mode F2 ends the frame, as it does in the plain edit, and leaves the table's append
    // mode alone.
    kod->SetInterfaceMode(imNew);
    focus(kod);
    key(Qt::Key_F2);
    EXPECT_FALSE(table->AppendMode());
    EXPECT_FALSE(kod->Frame());
}

TEST_F(FieldControlsTest, F9StoresTheRecord)
{
    table->SetRecNo(3);
    focus(nazev);
    // Uses type() because the text holds a letter beyond ASCII. F9 then has to take over the text
    // still being typed and store the record, without the field being left first.
    type(nazev, QStringLiteral("Nové"));
    key(Qt::Key_F9);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(nazevValue(), QStringLiteral("Nové"));
}

struct DbCheckKeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool checkedAfter; // from an unchecked box
};

TEST_F(FieldControlsTest, LetterKeysOfTheCheckBox)
{
    const DbCheckKeyCase cases[] = {
        {"Delete", Qt::Key_Delete, None, true},
        {"Y", Qt::Key_Y, None, true},
        {"A", Qt::Key_A, None, true},
        {"T", Qt::Key_T, None, true},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, true},
        {"N", Qt::Key_N, None, false},
        {"F", Qt::Key_F, None, false},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        table->SetRecNo(3); // Hotovo false
        focus(box);
        // Rows that expect an unchecked box start from a checked one; otherwise a key that did
        // nothing would pass.
        if (!c.checkedAfter) {
            box->click();
            ASSERT_TRUE(box->isChecked());
        }
        key(c.key, c.modifiers);
        EXPECT_EQ(box->isChecked(), c.checkedAfter) << c.name;
        // Throws away the edit the key began, so that record 3 has Hotovo false again for the next
        // row.
        table->Cancel();
    }
}

TEST_F(FieldControlsTest, EscInTheCheckBoxUndoesTheChangeSinceEntry)
{
    table->SetRecNo(3);
    focus(box);
    // Leaves two things to undo, which take one Esc each: the first resets the box to its state at
    // entry, the second cancels the record's edit.
    key(Qt::Key_A);
    ASSERT_TRUE(box->isChecked());
    key(Qt::Key_Escape);
    EXPECT_FALSE(box->isChecked());
    key(Qt::Key_Escape); // nothing changed since: the record's edit is cancelled
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(FieldControlsTest, CheckBoxEnterOnTheLastFieldGoesToTheNextRecord)
{
    // With the two controls below hidden, the check box is the last field, and Enter in a browsed
    // table goes on to the first field of record 4.
    kod->hide();
    group->hide();
    table->SetRecNo(3);
    focus(box);
    key(Qt::Key_Return);
    EXPECT_EQ(kodValue(), 4);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    QCoreApplication::processEvents(); // the notice is posted
    EXPECT_EQ(form->Notices, 1);
}

TEST_F(FieldControlsTest, DownOnARadioButtonMovesTheRecordCtrlDownChangesTheButton)
{
    table->SetRecNo(3); // Druh A
    focus(group->Button(0));
    key(Qt::Key_Down);
    EXPECT_EQ(kodValue(), 4);
    // The button changed because record 4 holds Druh B, not because the key chose it. Ctrl+Down
    // below ends at the same index but stays on record 3, so the record number tells the two
    // apart.
    EXPECT_EQ(group->ItemIndex(), 1);
    table->SetRecNo(3);
    focus(group->Button(0));
    key(Qt::Key_Down, Ctrl);
    EXPECT_EQ(kodValue(), 3);
    EXPECT_EQ(group->ItemIndex(), 1);
}

TEST_F(FieldControlsTest, EscInTheRadioGroupResetsTheChangedChoice)
{
    table->SetRecNo(3);
    focus(group->Button(0));
    // Record 3 holds A, index 0. The click chooses B, and Esc has to bring back the stored choice.
    group->Button(1)->click();
    ASSERT_EQ(group->ItemIndex(), 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(group->ItemIndex(), 0);
}

TEST_F(FieldControlsTest, RadioGroupSharedKeys)
{
    table->SetRecNo(3);
    focus(group->Button(0));
    key(Qt::Key_PageDown);
    EXPECT_EQ(kodValue(), 4);
    key(Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
    // Entered through the second button this time, so the shared keys are shown to work from
    // either one.
    focus(group->Button(1));
    key(Qt::Key_N, Ctrl);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), nazev);
}

} // namespace
