#include "tests/support/DocumentsFixture.h"

#include "platform/sys/SysErrors.h"

#include <QGuiApplication>

namespace {

class BatchModeTest : public ControlsFixture
{
protected:
    // A table with FV 12, set up as a data module leaves it: filtered, with its rules wired.
    std::unique_ptr<LoggedTable> preparedTable()
    {
        auto t = makeTable();
        t->EmptyTable();
        t->Open();
        addDoc(*t, QStringLiteral("FV"), 12, 100);
        t->SetOnFilterRecord([](TDataSet &, bool &accept) { accept = true; });
        t->SetFiltered(true);
        log.attach(*t);
        t->Close();
        log.clear();
        return t;
    }
    // Runs a post and a scroll and tells whether the table's own rules saw them.
    bool rulesRun(TFTable &t)
    {
        log.clear();
        t.Edit();
        t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("dávka"));
        t.Post();
        t.First();
        return log.entries().contains(QStringLiteral("BeforePost")) ||
               log.entries().contains(QStringLiteral("AfterScroll")) ||
               log.entries().contains(QStringLiteral("Change:Text"));
    }
    std::unique_ptr<TTable> otherHolder()
    {
        auto other = std::make_unique<TTable>(db.get());
        other->SetTableName(QStringLiteral("Doklady"));
        other->Open();
        return other;
    }
};

} // namespace

TEST_F(BatchModeTest, BatchSwitchesTheRulesOffAndCloseRestoresThem)
{
    for (const bool wasOpen : {true, false}) {
        SCOPED_TRACE(wasOpen ? "open before" : "closed before");
        LoggedMessages boxes(log);
        auto t = preparedTable();
        t->SetActive(wasOpen);
        ASSERT_TRUE(t->OpenForBatch(false));
        EXPECT_FALSE(t->Filtered());
        EXPECT_FALSE(t->ConfirmUsrPost);
        EXPECT_FALSE(t->AutoCalcFields);
        EXPECT_FALSE(t->FlushAfterPost());
        EXPECT_TRUE(t->ControlsDisabled());
        EXPECT_EQ(t->Active(), wasOpen);
        t->Open();
        EXPECT_FALSE(rulesRun(*t));
        EXPECT_TRUE(boxes.Asked().empty());

        t->CloseForBatch();
        EXPECT_EQ(t->Active(), wasOpen);
        EXPECT_TRUE(t->Filtered());
        EXPECT_TRUE(t->ConfirmUsrPost);
        EXPECT_TRUE(t->AutoCalcFields);
        EXPECT_TRUE(t->FlushAfterPost());
        EXPECT_FALSE(t->ControlsDisabled());
        t->Open();
        boxes.Answer(IDYES);
        EXPECT_TRUE(rulesRun(*t));
    }
}

TEST_F(BatchModeTest, ExclusiveBatchOpensExclusivelyAndCloseGivesTheTableBack)
{
    auto t = preparedTable();
    ASSERT_TRUE(t->OpenForBatch(true));
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(t->Exclusive());
    EXPECT_THROW(otherHolder(), EDatabaseError);
    t->CloseForBatch();
    EXPECT_FALSE(t->Active());
    EXPECT_FALSE(t->Exclusive());
    EXPECT_NO_THROW(otherHolder());
}

TEST_F(BatchModeTest, ExclusiveBatchRefusedByAnotherHolder)
{
    for (const bool wasOpen : {true, false}) {
        SCOPED_TRACE(wasOpen ? "open before" : "closed before");
        LoggedMessages boxes(log);
        auto t = preparedTable();
        t->SetActive(wasOpen);
        auto other = otherHolder();
        boxes.Answer(IDOK).Answer(IDCANCEL); // one more try, then give up
        const bool started = t->OpenForBatch(true);
        EXPECT_EQ(started, wasOpen);
        EXPECT_EQ(t->Active(), wasOpen);
        EXPECT_FALSE(t->Exclusive());
        ASSERT_EQ(boxes.Asked().size(), 2u);
        const MessageRequest &box = boxes.Last();
        EXPECT_TRUE(box.Text.endsWith(QStringLiteral("\nZkusit znovu ?")));
        EXPECT_EQ(box.Flags, MB_OKCANCEL | MB_ICONINFORMATION);
        EXPECT_EQ(box.Caption, QGuiApplication::applicationDisplayName());
        if (started) {
            t->CloseForBatch();
            EXPECT_TRUE(t->Active());
        } else {
            // A failed batch leaves every setting and rule as it was.
            EXPECT_TRUE(t->Filtered());
            EXPECT_TRUE(t->ConfirmUsrPost);
            EXPECT_TRUE(t->AutoCalcFields);
            EXPECT_TRUE(t->FlushAfterPost());
            EXPECT_FALSE(t->ControlsDisabled());
            other.reset();
            t->Open();
            boxes.Answer(IDYES);
            EXPECT_TRUE(rulesRun(*t));
        }
    }
}

TEST_F(BatchModeTest, BatchesDoNotNest)
{
    auto t = preparedTable();
    ASSERT_TRUE(t->OpenForBatch(false));
    EXPECT_THROW(t->OpenForBatch(false), EAssertionFailed);
    t->CloseForBatch();
    EXPECT_THROW(t->CloseForBatch(), EAssertionFailed);
}

TEST_F(BatchModeTest, OpenExclusiveOnAnExclusiveTableDoesNothing)
{
    auto t = makeTable();
    ASSERT_TRUE(t->OpenExclusive());
    log.attach(*t);
    log.clear();
    EXPECT_TRUE(t->OpenExclusive());
    EXPECT_TRUE(log.entries().isEmpty());
}
