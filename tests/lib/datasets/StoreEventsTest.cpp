/*
 * Checks that TStoreEvents can park the event handlers of a table and its fields and put them
 * back. The fixture opens a table with one document, hooks a log to its events and adds a
 * validation handler of its own. A test parks some events, runs an edit and a post through
 * editAndPost, and compares the logged names and their order with a fixed list, then does the same
 * after restoring. WithoutFieldChanges is checked by its effect on a field write.
 */
#include "tests/support/DocumentsFixture.h"

#include "lib/datasets/StoreEvents.h"
#include "platform/sys/Exception.h"
#include "platform/sys/SysErrors.h"

namespace {

class StoreEventsTest : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        t = makeTable();
        t->ConfirmUsrPost = false;
        t->Open();
        addDoc(*t, QStringLiteral("FV"), 12);
        t->First();
        log.attach(*t);
        t->FieldByName(QStringLiteral("Text"))->OnValidate = [this](TField &) {
            log.add(QStringLiteral("Validate:Text"));
        };
        log.clear();
    }
    // The log is emptied first, so the result covers one edit, one field write and one post. The
    // counter makes the text differ from call to call (x1, then x2), so the second call of a test
    // changes the field too.
    QStringList editAndPost()
    {
        log.clear();
        t->Edit();
        t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("x") + QString::number(++edits));
        t->Post();
        return log.entries();
    }

    std::unique_ptr<LoggedTable> t;
    int edits = 0;
};

} // namespace

TEST_F(StoreEventsTest, DetachingOneTableEventLeavesTheOthers)
{
    TStoreEvents keeper(*t);
    keeper.DetachTable(seBeforePost);
    EXPECT_FALSE(t->BeforePost);
    EXPECT_EQ(editAndPost(), (QStringList{"BeforeEdit", "OnSysBeforeEdit", "AfterEdit", "Validate:Text", "Change:Text",
                                          "OnSysBeforePost", "write", "flush", "AfterPost"}));

    // Whatever the caller set meanwhile, attaching puts back what was saved.
    t->AfterPost = nullptr;
    // Neither AfterPost nor BeforeEdit was in the selection given to DetachTable, yet the list
    // below has AfterPost back and no "replaced".
    t->BeforeEdit = [this](TDataSet &) { log.add(QStringLiteral("replaced")); };
    keeper.AttachTable();
    EXPECT_EQ(editAndPost(), (QStringList{"BeforeEdit", "OnSysBeforeEdit", "AfterEdit", "Validate:Text", "Change:Text",
                                          "BeforePost", "OnSysBeforePost", "write", "flush", "AfterPost"}));
}

TEST_F(StoreEventsTest, AllEventsParkAndComeBack)
{
    bool filterAsked = false;
    t->SetOnFilterRecord([&](TDataSet &, bool &accept) {
        filterAsked = true;
        accept = true;
    });
    TStoreEvents keeper(*t);
    keeper.DetachAll();
    EXPECT_FALSE(t->OnFilterRecord());
    // The table's own steps and the system events stay; the rules of the module are parked.
    EXPECT_EQ(editAndPost(), (QStringList{"OnSysBeforeEdit", "OnSysBeforePost", "write", "flush"}));
    keeper.RestoreAll();
    EXPECT_TRUE(t->OnFilterRecord());
    EXPECT_EQ(editAndPost(), (QStringList{"BeforeEdit", "OnSysBeforeEdit", "AfterEdit", "Validate:Text", "Change:Text",
                                          "BeforePost", "OnSysBeforePost", "write", "flush", "AfterPost"}));
}

TEST_F(StoreEventsTest, FieldEventsParkBySelection)
{
    TStoreEvents keeper(*t);
    keeper.Detach(seOnChange);
    EXPECT_EQ(editAndPost().filter(QStringLiteral(":Text")), QStringList{"Validate:Text"});
    // seAllFields overlaps the parked OnChange, so the call is refused. The handler saved earlier
    // must survive that, since Attach still brings Change:Text back.
    EXPECT_THROW(keeper.Detach(seAllFields), EAssertionFailed); // OnChange is parked already
    keeper.Attach();
    EXPECT_EQ(editAndPost().filter(QStringLiteral(":Text")), (QStringList{"Validate:Text", "Change:Text"}));
}

TEST_F(StoreEventsTest, MisusedPairsAreInternalAssertions)
{
    TStoreEvents keeper(*t);
    // Attaching needs an earlier detach, and a second detach needs an attach in between. The
    // closing AttachTable shows that the refused detach did not spoil the saved state.
    EXPECT_THROW(keeper.AttachTable(), EAssertionFailed);
    keeper.DetachTable(seAllTable);
    EXPECT_THROW(keeper.DetachTable(seAllTable), EAssertionFailed);
    keeper.AttachTable();
}

// A routine's own writes run without the change reactions, which are back afterwards, also when the
// routine fails.
TEST_F(StoreEventsTest, ChangesWithoutReactionsComeBackAfterAFailure)
{
    t->Edit();
    log.clear();
    WithoutFieldChanges(*t, [this] { t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("a")); });
    EXPECT_EQ(log.entries().filter(QStringLiteral(":Text")), QStringList{"Validate:Text"});
    // The exception must reach the caller unchanged, and the write below must log Change:Text
    // again.
    EXPECT_THROW(WithoutFieldChanges(*t, [] { throw EAbort(); }), EAbort);
    log.clear();
    t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("b"));
    EXPECT_EQ(log.entries().filter(QStringLiteral(":Text")), (QStringList{"Validate:Text", "Change:Text"}));
    t->Cancel();
}
