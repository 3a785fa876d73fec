/*
 * Checks the list of messages that follows the active data window and shows the messages for
 * everything, for that window or for its current record. The messages lie in one shared table, and
 * the list narrows it by a filter made of the view mode, the type mask, the window's class and the
 * record's bookmark. Tests therefore move the bank table or switch the active window and then read
 * which messages are left. Pending events have to be processed before the list's grid or a closing
 * is checked. The last tests go from a message to its record and through the colour dialogs.
 */
#include "ViewsFixture.h"

#include "app/colors/TfmBarvy.h"
#include "app/dataforms/QFLsysMsg.h"
#include "data/AgendaForms.h"
#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BookmarkText.h"
#include "platform/db/TField.h"
#include "platform/ui/EventPump.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The program-wide views are there too: the list's filter must outlive the view restored at opening.
class MessageListTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        // Set before the data module is made from this context.
        lsysContext.UserId = [] { return 1; };
        lsys = std::make_unique<TdmLsys>(lsysContext);
        QString msg;
        ASSERT_TRUE(lsys->ConnectData(company.path(), company.path(), msg, true)) << msg.toStdString();
        // The tables are created between connecting and opening, as OpenTables needs them to
        // exist.
        CreateLDataSTables(*lsys->dbS());
        CreateLDataLTables(*lsys->dbL());
        lsys->OpenTables();
        // Both are switched off before the first message is added, so that posting and deleting
        // records do not bring questions of their own into the tests.
        lsys->taMsg->ConfirmUsrPost = false;
        lsys->taMsg->ConfirmUsrDelete = false;
        openBanky();
        banky->First();
        // The messages refer to records by bookmarks in text form: the first belongs to bank 0100,
        // the second to 0300. The table then returns to 0100, where the tests begin.
        const QString first = BookmarkToText(banky->GetBookmark());
        banky->Next();
        const QString second = BookmarkToText(banky->GetBookmark());
        banky->First();
        add(QStringLiteral("E1"), 0, QStringLiteral("TfmBanky"), first);
        add(QStringLiteral("W1"), 1, QStringLiteral("TfmBanky"), first);
        add(QStringLiteral("T2"), 2, QStringLiteral("TfmBanky"), second);
        // Has the same bookmark as E1 but another window class, so a filter that compared
        // bookmarks alone would show it under Banky by mistake.
        add(QStringLiteral("X1"), 0, QStringLiteral("TfmJine"), first);
        // An empty class means that the message belongs to no window; it must pass for any window,
        // or for none.
        add(QStringLiteral("G1"), 1, QString(), first);
        list = main->AddChild(TForm::Create<TfmLsysMsg>(*lsys));
        list->show();
        // Tells the list directly which window to follow, without relying on a real activation.
        list->ActiveFormChanged(form);
    }
    void TearDown() override
    {
        // A test may have closed the list already, which empties the pointer. The order matters:
        // the list and the bank window close first, their pending events are processed, and only
        // then is the data module freed, since the list works with its table.
        if (list)
            list->Close();
        closeBanky();
        ProcessMessages();
        lsys.reset();
        ViewsFixture::TearDown();
    }
    // Types are 0 for an error, 1 for a warning and 2 for a tip. Each message starts as valid.
    void add(const QString &kod, int typ, const QString &formClass, const QString &bookmark)
    {
        TFTable &t = *lsys->taMsg;
        t.Append();
        t.FieldByName(QStringLiteral("FormClass"))->SetAsString(formClass);
        t.FieldByName(QStringLiteral("Bookmark"))->SetAsString(bookmark);
        t.FieldByName(QStringLiteral("Kod"))->SetAsString(kod);
        t.FieldByName(QStringLiteral("Zmeneno"))->SetValue(QDateTime::currentDateTime());
        t.FieldByName(QStringLiteral("Typ"))->SetAsInteger(typ);
        t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Hlášení ") + kod);
        t.FieldByName(QStringLiteral("Valid"))->SetAsBoolean(true);
        t.Post();
    }
    // Walks the table through the filter now in force, which leaves the table at its end, so a
    // test that needs a certain message must locate it again. The codes are sorted to make the
    // result independent of the table's order.
    QStringList shown() const
    {
        QStringList codes;
        TFTable &t = *lsys->taMsg;
        for (t.First(); !t.Eof(); t.Next())
            codes << t.FieldByName(QStringLiteral("Kod"))->AsString();
        codes.sort();
        return codes;
    }

    QTemporaryDir company;
    TDataModuleContext lsysContext;
    std::unique_ptr<TdmLsys> lsys;
    QPointer<TfmLsysMsg> list;
};

TEST_F(MessageListTest, ModeAndTypesChooseTheMessages)
{
    struct Row
    {
        const char *name;
        int mode;
        int mask;
        QStringList codes;
        const char *caption;
    };
    // The types are bits, so a single one can be taken away: without errors E1 and X1 disappear.
    const int all = TfmLsysMsg::tmErrors | TfmLsysMsg::tmWarnings | TfmLsysMsg::tmTips;
    const Row rows[] = {
        {"all messages", TfmLsysMsg::vmAll, all, {"E1", "G1", "T2", "W1", "X1"}, "Hlášení - všechny tabulky"},
        {"errors off hides them",
         TfmLsysMsg::vmAll,
         all & ~TfmLsysMsg::tmErrors,
         {"G1", "T2", "W1"},
         "Hlášení - všechny tabulky"},
        {"the active window's and unowned ones", TfmLsysMsg::vmForm, all, {"E1", "G1", "T2", "W1"}, "Hlášení - Banky"},
        {"the current record's", TfmLsysMsg::vmRecord, all, {"E1", "G1", "W1"}, "Hlášení - Banky/aktuální záznam"},
        {"the current record's warnings",
         TfmLsysMsg::vmRecord,
         TfmLsysMsg::tmWarnings,
         {"G1", "W1"},
         "Hlášení - Banky/aktuální záznam"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Both settings are given for every row, so nothing carries over from the row before.
        list->SetTypeMask(row.mask);
        list->SetMsgViewMode(row.mode);
        EXPECT_EQ(shown(), row.codes);
        EXPECT_EQ(list->Caption(), QString::fromUtf8(row.caption));
    }
    // The next bank has only a tip, which the warnings-only mask hides.
    banky->Next();
    // The last row left the list on warnings of the current record. G1 is a warning without a
    // window, but its bookmark is that of 0100, so at 0300 it is hidden too.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MessageListTest, ActivatingTheListKeepsTheWindowItFollows)
{
    list->SetMsgViewMode(TfmLsysMsg::vmRecord);
    form->ActivateForm();
    ProcessMessages();
    EXPECT_EQ(list->ActiveDataForm(), form.data());
    // The list becomes the active window itself here, and it must not start to follow itself or
    // lose Banky.
    list->ActivateForm();
    ProcessMessages();
    EXPECT_EQ(list->ActiveDataForm(), form.data());
    EXPECT_EQ(list->Caption(), QStringLiteral("Hlášení - Banky/aktuální záznam"));
    // The list's grid shows what the filter lets through after the window moves to another record.
    form->ActivateForm();
    banky->Next();
    ProcessMessages();
    // At bank 0300 only T2 is left. The grid's own row count is read, as the grid has to be
    // refreshed along with the filter.
    EXPECT_EQ(list->FDBGrid1->model()->rowCount(), 1);
    // The same when the user moves in the window's grid.
    form->FDBGrid1->setCurrentIndex(form->FDBGrid1->model()->index(0, 1));
    ProcessMessages();
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0100"));
    // Back at 0100 the list has E1, W1 and the unowned G1.
    EXPECT_EQ(list->FDBGrid1->model()->rowCount(), 3);
    form->FDBGrid1->setCurrentIndex(form->FDBGrid1->model()->index(2, 1));
    ProcessMessages();
    // The third bank, 0800, has no message at all.
    EXPECT_EQ(list->FDBGrid1->model()->rowCount(), 0);
}

TEST_F(MessageListTest, TypeColumnShowsThePictureOfTheType)
{
    list->SetMsgViewMode(TfmLsysMsg::vmAll);
    TFDBGrid &grid = *list->FDBGrid1;
    // Columns are looked up by field, so the test does not rely on their position in the grid.
    const int typ = grid.DataModel()->ColumnOf(lsys->taMsg->FieldByName(QStringLiteral("Typ")));
    const int text = grid.DataModel()->ColumnOf(lsys->taMsg->FieldByName(QStringLiteral("Text")));
    ASSERT_GE(typ, 0);
    // The handler is asked directly, without painting: a picture for the type, none for the text
    // of the same row.
    EXPECT_FALSE(grid.OnGetCellIcon(grid, typ, 0).isNull());
    EXPECT_TRUE(grid.OnGetCellIcon(grid, text, 0).isNull());
}

TEST_F(MessageListTest, FollowsTheRecordAndLetsGoOfTheTableWhenClosed)
{
    list->SetTypeMask(TfmLsysMsg::tmErrors | TfmLsysMsg::tmWarnings | TfmLsysMsg::tmTips);
    list->SetMsgViewMode(TfmLsysMsg::vmRecord);
    banky->Next();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("T2")});
    // With no window to follow, the caption has no window name and only messages without an owner
    // remain.
    list->ActiveFormChanged(nullptr);
    EXPECT_EQ(list->Caption(), QStringLiteral("Hlášení"));
    list->SetMsgViewMode(TfmLsysMsg::vmForm);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("G1")});
    list->Close();
    ProcessMessages();
    // The window is destroyed once the events after Close are processed, not within Close itself.
    EXPECT_TRUE(list.isNull());
    // The message table outlives the list. Both the flag and the handler must be gone, since a
    // handler left behind would refer to a destroyed window; all five messages are then readable
    // again.
    EXPECT_FALSE(lsys->taMsg->Filtered());
    EXPECT_FALSE(lsys->taMsg->OnFilterRecord());
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(MessageListTest, AMessageWhoseRecordIsGoneIsDeletedOrMarkedInvalid)
{
    // Stands in for the program's opening of windows by class name: for TfmBanky it returns the
    // window already open and reports it as activated, any other name is unknown.
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists,
                        [this](const QString &name, bool &activated, bool, bool &known) -> TForm * {
                            known = name == u"TfmBanky";
                            activated = known;
                            return known ? form.data() : nullptr;
                        });
    list->SetMsgViewMode(TfmLsysMsg::vmAll);
    TFTable &t = *lsys->taMsg;
    // No bank has this bookmark, so the search for the message's record must fail.
    add(QStringLiteral("Z9"), 0, QStringLiteral("TfmBanky"), QStringLiteral("999999"));
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));
    // The answer is prepared beforehand because GotoRecord asks within the call. No keeps the
    // message but marks it invalid, Yes further down deletes it.
    messages->Answer(IDNO);
    list->GotoRecord();
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Záznam odpovídající hlášení nenalezen.\nChcete zrušit neplatné hlášení?"));
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));
    EXPECT_FALSE(t.FieldByName(QStringLiteral("Valid"))->AsBoolean());
    messages->Answer(IDYES);
    list->GotoRecord();
    EXPECT_FALSE(t.Locate(QStringLiteral("Kod"), QStringLiteral("Z9"), {}));

    // A message of an existing record moves the window there (Tab in the list).
    banky->First();
    // T2 points to bank 0300 while the bank table stands on 0100, so the move made by Tab can be
    // seen.
    ASSERT_TRUE(t.Locate(QStringLiteral("Kod"), QStringLiteral("T2"), {}));
    QTest::keyClick(list->FDBGrid1, Qt::Key_Tab);
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0300"));
    // The opener captured this test object and would refer to a destroyed one if it stayed set.
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, {});
}

// The window's colour command opens the dialog of its kind; a colour changed there stays after OK.
TEST_F(MessageListTest, ColourCommandOpensTheDialogOfTheWindow)
{
    struct Row
    {
        const char *name;
        // Functions are used so that the window is fetched, and the colour below read, at the time
        // of the check and not when the table of rows is made.
        std::function<TfmAbs *()> window;
        const char *caption;
        int rows;
        const char *changed;
        std::function<QColor()> color;
    };
    const Row rows[] = {
        {"message list", [this] { return list.data(); }, "Změnit barvy", 6, "Invalid",
         [this] { return list->InvalidColor(); }},
        {"data window", [this] { return form.data(); }, "Barvy formuláře", 5, "Calc",
         [this] { return form->CalcColor(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogs dialogs;
        // Prepared for the colour choice that ChangeColor opens further down.
        dialogs.Answer(QColor(1, 2, 3));
        QString caption;
        int count = 0;
        // ChooseColorForm does not return until its modal dialog is closed, so the work inside the
        // dialog is queued first and runs from the dialog's own event loop. The local variables
        // captured by reference are still alive then.
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<TfmBarvy *>(widget); dialog && dialog->IsModal()) {
                    // Caption and row count are copied while the dialog exists, because they are
                    // checked after it has closed.
                    caption = dialog->Caption();
                    count = dialog->Rows().size();
                    for (int i = 0; i < count; ++i)
                        if (dialog->Rows()[i].Name == QLatin1String(row.changed))
                            dialog->ChangeColor(i);
                    // Confirms the change and ends the modal loop, which lets ChooseColorForm
                    // return.
                    dialog->btOK->click();
                }
        });
        row.window()->ChooseColorForm();
        EXPECT_TRUE(caption.startsWith(QString::fromUtf8(row.caption))) << caption.toStdString();
        EXPECT_EQ(count, row.rows);
        // Read from the window itself after the dialog is gone, so it shows that OK handed the
        // colour over.
        EXPECT_EQ(row.color(), QColor(1, 2, 3));
    }
}

} // namespace
