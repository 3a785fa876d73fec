/*
 * Runs RunReportPreparation with scripted step callbacks and checks how many steps ran, what the
 * call returned, which messages were asked and whether a progress window is still visible. A step
 * steers the loop through its two references, count and total, and through its result. The loop
 * hands the step no window, so the tests look for it among the application's top-level widgets.
 * ScriptedMessages has to exist before the run so that a stop message can be read back afterwards.
 */
#include "reports/framework/ReportPreparation.h"

#include "platform/ui/TProgressWindow.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Returns the first visible progress window, or null when there is none. A window that still
// exists but is hidden counts as closed here.
TProgressWindow *openProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<TProgressWindow *>(w); progress && progress->isVisible())
            return progress;
    return nullptr;
}

struct TStepsCase
{
    const char *Name;
    int Total;
    // What the step does at a count besides its work; false refuses.
    std::function<bool(int &count, int &total)> Extra;
    // Counts calls of the step, including the one that refuses or ends the run.
    int ExpectedSteps;
    bool ExpectedCompleted;
};

const TStepsCase stepsCases[] = {
    {"EveryStepOnce", 5, nullptr, 5, true},
    {"NothingToDo", 0, nullptr, 0, true},
    {"AStepRaisesTheTotal", 3,
     [](int &count, int &total) {
         // The first call raises the total from 3 to 6, so the loop has to read the total again:
         // counts 0 to 5 give six steps.
         if (count == 0)
             total = 6;
         return true;
     },
     6, true},
    {"AStepFinishesEarly", 10,
     [](int &count, int &total) {
         // Setting the count to the total in the third call ends the run as completed, after 3
         // steps instead of 10.
         if (count == 2)
             count = total;
         return true;
     },
     3, true},
    {"AStepRefuses", 10, [](int &count, int &) { return count != 4; }, 5, false},
    // The click waits until the loop lets events run after the step that was under way.
    {"TheUserStops", 10,
     [](int &count, int &) {
         // Count 3 is the fourth step. The zero timer fires only when events are processed, so
         // this step still returns true and the run stops at 4. The button is the timer's context
         // object: if it is destroyed first, the click is dropped.
         if (count == 3)
             if (TProgressWindow *progress = openProgress())
                 QTimer::singleShot(0, progress->StopButton(),
                                    [progress] { QTest::mouseClick(progress->StopButton(), Qt::LeftButton); });
         return true;
     },
     4, false},
};

class PreparationSteps : public ::testing::TestWithParam<TStepsCase>
{
protected:
    ScriptedMessages messages;
};

TEST_P(PreparationSteps, RunUntilTheCountReachesTheTotal)
{
    const TStepsCase &c = GetParam();
    TReportPreparation preparation;
    preparation.Total = c.Total;
    preparation.Divisor = 3;
    int steps = 0;
    const bool completed = RunReportPreparation(preparation, [&](int &count, int &total) {
        ++steps;
        // An empty std::function tests as false, so cases without an Extra simply go on.
        return c.Extra ? c.Extra(count, total) : true;
    });
    EXPECT_EQ(steps, c.ExpectedSteps);
    EXPECT_EQ(completed, c.ExpectedCompleted);
    if (c.ExpectedCompleted) {
        EXPECT_TRUE(messages.Asked().empty());
    } else {
        // A refused step and a user's stop end alike, with this one message. The size is asserted
        // first because Last needs an entry.
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Last().Text, QStringLiteral("Byla přerušena příprava dat"));
    }
    EXPECT_EQ(openProgress(), nullptr) << "the window is gone when the loop ends";
}

INSTANTIATE_TEST_SUITE_P(Cases, PreparationSteps, ::testing::ValuesIn(stepsCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(PreparationLoop, ShowsItsCaptionAndActionWhileTheStepsRun)
{
    // The texts are collected inside the step, while the window is open. With a total of 1 the
    // step runs once, so action is filled once, and joining every label also shows that no other
    // label carries text.
    ScriptedMessages messages;
    QString title, action;
    EXPECT_TRUE(RunReportPreparation({.Total = 1}, [&](int &, int &) {
        if (TProgressWindow *progress = openProgress()) {
            title = progress->windowTitle();
            for (QLabel *label : progress->findChildren<QLabel *>())
                action += label->text();
        }
        return true;
    }));
    EXPECT_EQ(title, QStringLiteral("Příprava dat"));
    EXPECT_EQ(action, QStringLiteral("Probíhá příprava dat pro sestavu"));
}

// A failing step is the provider's failure, not the user's stop: no stop message, and the window closes.
TEST(PreparationLoop, AFailingStepPassesItsErrorOnAndClosesTheWindow)
{
    ScriptedMessages messages;
    int steps = 0;
    EXPECT_THROW(RunReportPreparation({.Total = 5},
                                      [&](int &count, int &) {
                                          ++steps;
                                          // Fails in the second step, after one has succeeded, so
                                          // steps ends at 2 and not at 5.
                                          if (count == 1)
                                              throw std::runtime_error("step failed");
                                          return true;
                                      }),
                 std::runtime_error);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(messages.Asked().empty());
    EXPECT_EQ(openProgress(), nullptr);
}

} // namespace
