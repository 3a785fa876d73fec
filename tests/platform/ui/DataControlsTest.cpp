#include "PeopleTable.h"

#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBComboBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBLookupComboBox.h"
#include "platform/ui/TDBMemo.h"
#include "platform/ui/TDBRadioGroup.h"
#include "platform/ui/TDBText.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window with a plain edit to leave the data controls for.
class ControlsTest : public PeopleTable
{
protected:
    void SetUp() override
    {
        PeopleTable::SetUp();
        addPerson(1, QStringLiteral("Novák"), 1250.5, true, QStringLiteral("F"));
        addPerson(2, QStringLiteral("Svoboda"), -30, false, QStringLiteral("P"));
        table->First();
        window.setLayout(new QVBoxLayout);
        other = add(new QLineEdit);
    }
    template <class C>
    C *add(C *control)
    {
        window.layout()->addWidget(control);
        return control;
    }
    template <class C>
    C *bound(C *control, const QString &field)
    {
        control->SetDataSource(source.get());
        control->SetDataField(field);
        return add(control);
    }
    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void leave() { other->setFocus(); }

    QWidget window;
    QLineEdit *other = nullptr;
};

TEST_F(ControlsTest, EditShowsTheDisplayTextAndFollowsTheRecord)
{
    auto *castka = bound(new TDBEdit, QStringLiteral("Castka"));
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
    EXPECT_EQ(jmeno->maxLength(), 20);
    EXPECT_EQ(castka->text(), table->FieldByName(QStringLiteral("Castka"))->DisplayText());
    table->Next();
    EXPECT_EQ(jmeno->text(), QStringLiteral("Svoboda"));
    table->Close();
    EXPECT_EQ(jmeno->text(), QString());
    table->Open();
    EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
}

TEST_F(ControlsTest, AnEditWithoutTheFocusShowsItsValueFromTheStart)
{
    // A name longer than the edit is wide: its start is what tells it apart.
    table->Edit();
    table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Uskutečněné plnění"));
    table->Post();
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    jmeno->setFixedWidth(40);
    show();
    leave();
    table->Next();
    table->Prior();
    EXPECT_EQ(jmeno->text(), QStringLiteral("Uskutečněné plnění"));
    EXPECT_EQ(jmeno->cursorPosition(), 0);
}

TEST_F(ControlsTest, ANewRecordItsRulesRefuseLeavesTheEditsShowingTheRecordThatStays)
{
    const struct
    {
        const char *name;
        bool emptyTable;
        QString shown;
    } cases[] = {
        {"a record stays current", false, QStringLiteral("Novák")},
        {"the table is empty", true, QString()},
    };
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.emptyTable)
            while (!table->IsEmpty())
                table->Delete();
        table->First();
        // The rules fill the new record in and then refuse it, as a series that takes no new records does.
        table->OnNewRecord = [](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Nový"));
            Abort();
        };
        EXPECT_THROW(table->Insert(), EAbort);
        table->OnNewRecord = nullptr;
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_EQ(jmeno->text(), c.shown);
    }
}

TEST_F(ControlsTest, TypingEditsTheRecordAndLeavingWritesTheField)
{
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    show();
    jmeno->setFocus();
    jmeno->selectAll();
    TypeText(jmeno, QStringLiteral("Dvořák"));
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Novák"));
    leave();
    EXPECT_EQ(table->FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Dvořák"));
    table->Post();
    EXPECT_EQ(stored(1, QStringLiteral("Jmeno")), QStringLiteral("Dvořák"));
}

TEST_F(ControlsTest, EscThrowsTheTypingAway)
{
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    show();
    jmeno->setFocus();
    TypeText(jmeno, QStringLiteral("xyz"));
    QTest::keyClick(jmeno, Qt::Key_Escape);
    EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
    leave();
    EXPECT_EQ(table->FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Novák"));
}

TEST_F(ControlsTest, ReadOnlyEditTakesNoTyping)
{
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    jmeno->SetReadOnly(true);
    show();
    jmeno->setFocus();
    TypeText(jmeno, QStringLiteral("x"));
    EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
    EXPECT_EQ(table->State(), dsBrowse);
}

// Alt with a letter is the key of a menu or a page: a box never types it, it goes on to the window
// (before, the edit put an "s" into the value for Alt+S and the record was in edit with it).
TEST_F(ControlsTest, AnAltLetterIsNoTextAndGoesOnToTheWindow)
{
    // the window's own key handler, where a menu's or a page's key ends up
    class KeysSeen : public QObject
    {
    public:
        QList<int> Keys;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                Keys << static_cast<QKeyEvent *>(event)->key();
            return false;
        }
    } seen;
    window.installEventFilter(&seen);
    auto *jmeno = bound(new TDBEdit, QStringLiteral("Jmeno"));
    auto *poznamka = bound(new TDBMemo, QStringLiteral("Jmeno"));
    show();
    for (QWidget *box : {static_cast<QWidget *>(jmeno), static_cast<QWidget *>(poznamka)}) {
        SCOPED_TRACE(box->metaObject()->className());
        seen.Keys.clear();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
        EXPECT_EQ(poznamka->toPlainText(), QStringLiteral("Novák"));
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_TRUE(seen.Keys.contains(Qt::Key_S)) << "the window gets the key";
    }
    // a character of AltGr (Ctrl+Alt) is still typed
    jmeno->setFocus();
    jmeno->selectAll();
    QTest::keyClick(jmeno, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(jmeno->text(), QStringLiteral("@"));
}

TEST_F(ControlsTest, RefusedValueIsShownAndTheFocusStays)
{
    ScriptedMessages messages;
    auto *castka = bound(new TDBEdit, QStringLiteral("Castka"));
    show();
    castka->setFocus();
    castka->selectAll();
    TypeText(castka, QStringLiteral("abc"));
    leave();
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Kind, MessageKind::Error);
    EXPECT_TRUE(castka->hasFocus());
    EXPECT_EQ(castka->text(), QStringLiteral("abc"));
    QTest::keyClick(castka, Qt::Key_Escape);
    EXPECT_EQ(castka->text(), table->FieldByName(QStringLiteral("Castka"))->Text());
}

TEST_F(ControlsTest, CheckBoxEditsALogicalField)
{
    auto *aktivni = bound(new TDBCheckBox, QStringLiteral("Aktivni"));
    show();
    EXPECT_TRUE(aktivni->isChecked());
    aktivni->setFocus();
    QTest::keyClick(aktivni, Qt::Key_Space);
    EXPECT_FALSE(aktivni->isChecked());
    EXPECT_EQ(table->State(), dsEdit);
    table->Post();
    EXPECT_EQ(stored(1, QStringLiteral("Aktivni")), table->FieldByName(QStringLiteral("Aktivni"))->AsString());
    EXPECT_FALSE(table->FieldByName(QStringLiteral("Aktivni"))->AsBoolean());
    table->Next();
    EXPECT_FALSE(aktivni->isChecked());
}

// A box that says the opposite of its logical field ("send" over "do not send"): ticked for no and for an
// empty field, and a tick writes no.
TEST_F(ControlsTest, CheckBoxOfTheOppositeTicksForNo)
{
    auto *poslat = bound(new TDBCheckBox, QStringLiteral("Aktivni"));
    poslat->ValueChecked = QStringLiteral("False");
    poslat->ValueUnchecked = QStringLiteral("True");
    poslat->DataLink().Reset();
    show();
    EXPECT_FALSE(poslat->isChecked()); // Novák is active
    poslat->click();
    table->Post();
    EXPECT_FALSE(table->FieldByName(QStringLiteral("Aktivni"))->AsBoolean());
    table->Next();
    EXPECT_TRUE(poslat->isChecked());
    table->Edit();
    table->FieldByName(QStringLiteral("Aktivni"))->Clear();
    EXPECT_TRUE(poslat->isChecked());
    poslat->click();
    table->Post();
    EXPECT_TRUE(table->FieldByName(QStringLiteral("Aktivni"))->AsBoolean());
}

TEST_F(ControlsTest, CheckBoxOfATextFieldUsesItsValues)
{
    auto *druh = bound(new TDBCheckBox, QStringLiteral("Druh"));
    druh->ValueChecked = QStringLiteral("F");
    druh->ValueUnchecked = QStringLiteral("P");
    druh->DataLink().Reset();
    EXPECT_TRUE(druh->isChecked());
    druh->click();
    table->Post();
    EXPECT_EQ(stored(1, QStringLiteral("Druh")), QStringLiteral("P"));
}

TEST_F(ControlsTest, RadioGroupChoosesTheStoredValue)
{
    auto *druh = bound(new TDBRadioGroup, QStringLiteral("Druh"));
    druh->SetItems({QStringLiteral("Fyzická osoba"), QStringLiteral("Právnická osoba")});
    druh->SetValues({QStringLiteral("F"), QStringLiteral("P")});
    EXPECT_EQ(druh->ItemIndex(), 0);
    table->Next();
    EXPECT_EQ(druh->ItemIndex(), 1);
    table->Edit();
    table->FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("X"));
    EXPECT_EQ(druh->ItemIndex(), -1);
    table->Cancel();
    druh->Button(0)->click();
    table->Post();
    EXPECT_EQ(stored(2, QStringLiteral("Druh")), QStringLiteral("F"));
}

TEST_F(ControlsTest, ComboBoxWritesTheChosenText)
{
    auto *druh = bound(new TDBComboBox, QStringLiteral("Druh"));
    druh->addItems({QStringLiteral("F"), QStringLiteral("P")});
    druh->DataLink().Reset();
    EXPECT_EQ(druh->currentText(), QStringLiteral("F"));
    show();
    druh->setFocus();
    QTest::keyClick(druh, Qt::Key_Down);
    EXPECT_EQ(druh->currentText(), QStringLiteral("P"));
    leave();
    table->Post();
    EXPECT_EQ(stored(1, QStringLiteral("Druh")), QStringLiteral("P"));
}

TEST_F(ControlsTest, LookupComboBoxWritesTheKeyOfTheChosenRecord)
{
    // The list: the same table under a second cursor, showing names and giving codes.
    TTable list(db.get());
    list.SetTableName(QStringLiteral("Osoby.DB"));
    list.Open();
    TDataSource listSource(&list);
    table->Append();
    table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(3);
    table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Černý"));
    table->Post();
    auto *pick = new TDBLookupComboBox;
    pick->KeyField = QStringLiteral("Kod");
    pick->ListField = QStringLiteral("Jmeno");
    pick->SetListSource(&listSource);
    bound(pick, QStringLiteral("Castka"));
    ASSERT_EQ(pick->count(), 3);
    EXPECT_EQ(pick->itemText(0), QStringLiteral("Novák"));
    EXPECT_EQ(list.RecNo(), 1); // reading the list does not move it
    show();
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_Down);
    EXPECT_EQ(pick->currentText(), QStringLiteral("Novák"));
    leave();
    EXPECT_EQ(table->FieldByName(QStringLiteral("Castka"))->AsInteger(), 1);
}

TEST_F(ControlsTest, MemoAndTextFollowTheirFields)
{
    auto *pozn = bound(new TDBMemo, QStringLiteral("Pozn"));
    auto *jmeno = bound(new TDBText, QStringLiteral("Jmeno"));
    EXPECT_EQ(jmeno->text(), QStringLiteral("Novák"));
    show();
    pozn->setFocus();
    TypeText(pozn, QStringLiteral("první"));
    QTest::keyClick(pozn, Qt::Key_Return);
    TypeText(pozn, QStringLiteral("druhá"));
    leave();
    table->Post();
    EXPECT_EQ(stored(1, QStringLiteral("Pozn")), QStringLiteral("první\ndruhá"));
    table->Next();
    EXPECT_EQ(jmeno->text(), QStringLiteral("Svoboda"));
    EXPECT_EQ(pozn->toPlainText(), QString());
}

} // namespace
