/*
 * Checks how TNotifyEvents takes over the events of a data source and its table and passes them on
 * to registered forms. The forms and the table's own handlers write into one shared log, so the
 * order of calls can be compared as a list of strings. A form is registered with a mask of event
 * kinds and has to be removed with the same kinds before it goes, because notifications reach it
 * through the pointer given at registration.
 */
#include "tests/support/PeopleFixture.h"

#include "data/QGNotify.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/SysErrors.h"

#include <QStringList>

namespace {

// A data form that writes what it is told into a shared log.
class LoggingForm : public TNotifyReceiver
{
public:
    LoggingForm(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    QString NotifyName() const override { return m_name; }
    void NotifyDataChange(TDataSource &, TField *) override
    {
        m_log << m_name + QStringLiteral(":data");
        if (onCall)
            onCall();
    }
    void NotifyStateChange(TDataSource &) override
    {
        m_log << m_name + QStringLiteral(":state");
        if (onCall)
            onCall();
    }
    void NotifyAfterScroll(TDataSet &) override
    {
        m_log << m_name + QStringLiteral(":scroll");
        if (onCall)
            onCall();
    }
    void NotifyAfterInsert(TDataSet &) override
    {
        m_log << m_name + QStringLiteral(":insert");
        if (onCall)
            onCall();
    }
    void NotifyAfterDelete(TDataSet &) override
    {
        m_log << m_name + QStringLiteral(":delete");
        if (onCall)
            onCall();
    }
    // Runs after the log entry is written, so a test can act from inside a notification and still
    // see that the form was called.
    std::function<void()> onCall;

private:
    QString m_name;
    QStringList &m_log;
};

class NotifyEvents : public PeopleFixture
{
protected:
    // The table's own handlers are set before a test creates its TNotifyEvents, which has to find
    // them in place to call them after the forms.
    void SetUp() override
    {
        PeopleFixture::SetUp();
        source = std::make_unique<TDataSource>(table.get());
        table->AfterScroll = [this](TDataSet &) { log << QStringLiteral("module:scroll"); };
        table->AfterDelete = [this](TDataSet &) { log << QStringLiteral("module:delete"); };
    }
    void TearDown() override
    {
        // The source was built on the table's raw pointer, so it goes first.
        source.reset();
        table.reset();
    }

    QStringList log;
    std::unique_ptr<TDataSource> source;
};

// fmB registers first and is called first, whatever the names. It also asks for state changes, but
// Next keeps the table browsing, so no state entry appears.
TEST_F(NotifyEvents, FormsAreCalledInRegistrationOrderThenTheModulesOwnHandler)
{
    TNotifyEvents notify(source.get());
    LoggingForm a(QStringLiteral("fmA"), log), b(QStringLiteral("fmB"), log);
    notify.AddHooks(&b, hmDataChange | hmStateChange | hmAfterScroll);
    notify.AddHooks(&a, hmDataChange | hmAfterScroll | hmAfterDelete);
    table->Open();
    // Opening the table already notifies the forms; clearing the log leaves the entries of the
    // next step alone.
    log.clear();
    table->Next();
    EXPECT_EQ(log, (QStringList{"fmB:data", "fmA:data", "fmB:scroll", "fmA:scroll", "module:scroll"}));

    log.clear();
    table->Delete();
    EXPECT_TRUE(log.contains("fmA:delete"));
    EXPECT_LT(log.indexOf("fmA:delete"), log.indexOf("module:delete"));
    EXPECT_FALSE(log.contains("fmB:delete"));

    notify.RemoveHooks(&a, hmDataChange | hmAfterScroll | hmAfterDelete);
    notify.RemoveHooks(&b, hmDataChange | hmStateChange | hmAfterScroll);
}

// The move happens while controls are disabled, so fmA misses the scroll, and EnableControls does
// not deliver it later. The table's own handler is still called.
TEST_F(NotifyEvents, DisabledControlsSilenceTheFormsButNotTheModule)
{
    TNotifyEvents notify(source.get());
    LoggingForm a(QStringLiteral("fmA"), log);
    notify.AddHooks(&a, hmAfterScroll);
    table->Open();
    table->DisableControls();
    log.clear();
    table->Next();
    table->EnableControls();
    EXPECT_EQ(log, QStringList{"module:scroll"});
    notify.RemoveHooks(&a, hmAfterScroll);
}

TEST_F(NotifyEvents, RegistrationChecks)
{
    TNotifyEvents notify(source.get());
    LoggingForm a(QStringLiteral("fmA"), log);
    // An empty mask registers nothing, and removing with it is accepted although the form is
    // absent.
    notify.AddHooks(&a, 0);
    notify.RemoveHooks(&a, 0);

    notify.AddHook(&a, htStateChange);
    try {
        notify.AddHook(&a, htStateChange);
        FAIL() << "a second registration must fail";
    } catch (const EAssertionFailed &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("AddHook: duplicitni Hook pro fmA")));
    }
    notify.RemoveHook(&a, htStateChange);
    try {
        notify.RemoveHook(&a, htStateChange); // held once, so now gone
        FAIL() << "removing an absent form must fail";
    } catch (const EAssertionFailed &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("RemoveHooks: Hook pro fmA nenalezen")));
    }
    // 5 is not a valid hook type, so AddHook rejects it.
    EXPECT_THROW(notify.AddHook(&a, 5), EAssertionFailed);

    // The constructor refuses a data source whose OnDataChange is already taken, rather than
    // replacing that handler.
    TDataSource other(table.get());
    other.OnDataChange = [](TDataSource &, TField *) {};
    EXPECT_THROW(TNotifyEvents{&other}, EAssertionFailed);
}

// Both fmA and fmB leave during fmA's call. fmB must not be called any more, although it was
// registered when the event began, and fmC must not be skipped because the list became shorter.
TEST_F(NotifyEvents, AFormThatLeavesWhileNotifiedTakesAnotherWithIt)
{
    TNotifyEvents notify(source.get());
    LoggingForm a(QStringLiteral("fmA"), log), b(QStringLiteral("fmB"), log), c(QStringLiteral("fmC"), log);
    notify.AddHooks(&a, hmAfterScroll);
    notify.AddHooks(&b, hmAfterScroll);
    notify.AddHooks(&c, hmAfterScroll);
    table->Open();
    // Closing fmA also closes its detail fmB; both unregister from inside the notification.
    a.onCall = [&] {
        notify.RemoveHooks(&a, hmAfterScroll);
        notify.RemoveHooks(&b, hmAfterScroll);
    };
    log.clear();
    table->Next();
    EXPECT_EQ(log, (QStringList{"fmA:scroll", "fmC:scroll", "module:scroll"}));
    notify.RemoveHooks(&c, hmAfterScroll);
}

// The inner block ends the life of TNotifyEvents. Events that had no handler before are empty
// again, and AfterScroll is back with the table's own handler, which logs once.
TEST_F(NotifyEvents, FreeingGivesTheEventsBack)
{
    {
        TNotifyEvents notify(source.get());
        LoggingForm a(QStringLiteral("fmA"), log);
        notify.AddHooks(&a, hmAfterScroll);
        notify.RemoveHooks(&a, hmAfterScroll);
    }
    EXPECT_FALSE(source->OnDataChange);
    EXPECT_FALSE(table->AfterInsert);
    table->Open();
    log.clear();
    table->Next();
    EXPECT_EQ(log, QStringList{"module:scroll"});
}

TEST_F(NotifyEvents, ADataSourceWithoutDataSet)
{
    TDataSource bare;
    TNotifyEvents notify(&bare);
    // Without a data set nothing would fire the event, so the handler is called directly.
    EXPECT_THROW(bare.OnDataChange(bare, nullptr), EAssertionFailed);
}

} // namespace
