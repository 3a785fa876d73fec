/*
 * Checks how the main window deals with its child windows: counting and finding them by kind,
 * closing them before a run that needs the data, and choosing which company list to open. Each
 * test opens small forms through the fixture's open and then questions the main window and the
 * recorded messages. Windows that may close are followed through QPointer, read after
 * ProcessMessages has let pending deletions happen.
 */
#include "TestForms.h"
#include "tests/support/ShellFixture.h"

#include "app/AgendaRegistry.h"
#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

struct ChildWindowsTest : MainFormFixture
{
    // The main window takes ownership of the form; the returned pointer is a plain one and dangles
    // once the window is destroyed.
    template <class F>
    F *open(const QString &name)
    {
        auto form = TForm::Create<F>();
        form->setObjectName(name);
        F *child = main->AddChild(std::move(form));
        child->show();
        return child;
    }
};

TEST_F(ChildWindowsTest, WindowsAreCountedAndFoundByKind)
{
    open<EditingData>(QStringLiteral("fmData"));
    open<EditingDb>(QStringLiteral("fmLDruhy"));
    EditingDb *last = open<EditingDb>(QStringLiteral("fmLMeny"));
    open<ClientsList>(QStringLiteral("fmGPoplatnici"));
    // A window counts under each kind it belongs to: all four here are TfmAbsMdiData, and three of
    // them TfmAbsDb as well.
    EXPECT_EQ(main->CountChildren("TfmAbsMdiData"), 4);
    EXPECT_EQ(main->CountChildren("TfmAbsDb"), 3);
    EXPECT_EQ(main->CountChildren("TfmPreview"), 0);
    EXPECT_TRUE(main->HasDbChild());
    // The prefix is matched against the object name: fmLDruhy and fmLMeny count, fmData and
    // fmGPoplatnici do not.
    EXPECT_EQ(main->CountDbFormsByPrefix(QStringLiteral("fmL")), 2);
    EXPECT_EQ(main->FindForm("TfmGPoplatnici")->objectName(), QStringLiteral("fmGPoplatnici"));
    EXPECT_EQ(main->FindForm("TfmKAbsTskp"), nullptr);
    last->ActivateForm();
    EXPECT_EQ(main->GetActiveDbForm(), last);
    EXPECT_EQ(main->GetActiveTskpForm(), nullptr);
}

TEST_F(ChildWindowsTest, UnsavedRecordKeepsItsWindowAndStopsTheRun)
{
    QPointer<EditingData> idle = open<EditingData>(QStringLiteral("fmIdle"));
    QPointer<EditingDb> editing = open<EditingDb>(QStringLiteral("fmEditing"));
    QPointer<ClientsList> clients = open<ClientsList>(QStringLiteral("fmGPoplatnici"));
    editing->editing = true;

    // One window in editing makes the check fail, yet the idle one is closed all the same; the
    // clients list stays in either outcome.
    EXPECT_FALSE(main->CheckNoUnsavedRecords(QStringLiteral("Údržbu dat nelze spustit.")));
    ProcessMessages();
    EXPECT_TRUE(idle.isNull());
    EXPECT_FALSE(editing.isNull());
    EXPECT_FALSE(clients.isNull());
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Údržbu dat nelze spustit.\nUložte nejprve všechny rozpracované záznamy."));

    editing->editing = false;
    EXPECT_TRUE(main->CheckNoUnsavedRecords(QStringLiteral("Zálohování dat nelze spustit.")));
    ProcessMessages();
    EXPECT_TRUE(editing.isNull());
    EXPECT_FALSE(clients.isNull());
    EXPECT_EQ(messages->Asked().size(), 1u);
}

namespace {

// A window whose closing takes another one with it, as a preview goes with the agenda it shows.
class TakesAnotherAlong : public EditingData
{
public:
    QPointer<EditingData> other;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        EditingData::closeEvent(event);
        // Deleted at once, not through the event loop, so the other window can vanish while the
        // main window is still closing its children.
        delete other.data();
    }
};

} // namespace

TEST_F(ChildWindowsTest, AWindowGoneWithAnotherIsNotClosedAgain)
{
    QPointer<EditingData> other = open<EditingData>(QStringLiteral("fmOther"));
    QPointer<TakesAnotherAlong> taker = open<TakesAnotherAlong>(QStringLiteral("fmTaker"));
    taker->other = other;

    EXPECT_TRUE(main->CheckNoUnsavedRecords(QStringLiteral("Firmu nelze nastavit.")));
    ProcessMessages();
    EXPECT_TRUE(other.isNull());
    EXPECT_TRUE(taker.isNull());
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(ChildWindowsTest, CompanyManagerOrClientsListBySetting)
{
    QStringList opened;
    for (const char *name : {"TfmFirmy", "TfmGPoplatnici"}) {
        const QString className = QString::fromLatin1(name);
        // The handler holds opened by reference, so both agendas are unregistered before the test
        // returns.
        RegisterAgenda(className, [&opened, className] { opened << className; });
    }
    main->OpenFirmyManager();
    main->Settings().SpravaKlientu = true;
    main->OpenFirmyManager();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TfmFirmy"), QStringLiteral("TfmGPoplatnici")}));
    UnregisterAgenda(QStringLiteral("TfmFirmy"));
    UnregisterAgenda(QStringLiteral("TfmGPoplatnici"));
}

} // namespace
