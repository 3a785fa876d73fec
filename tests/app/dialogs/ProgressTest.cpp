#include "DialogsFixture.h"

#include "app/dialogs/TfmProgress.h"
#include "platform/sys/Exception.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

using ProgressTest = DialogsFixture;

struct ProgressRun
{
    TModalResult result;
    int calls;
    int index;
};

ProgressRun RunProgress(int total, int divisor, std::function<bool(int &, int &, TfmProgress &)> step)
{
    FormPtr<TfmProgress> form = TForm::Create<TfmProgress>();
    int calls = 0;
    form->Prepare(
        QStringLiteral("Příprava"), QStringLiteral("Načítám doklady"), total,
        [&](int &index, int &t, TfmProgress &f) {
            ++calls;
            return step(index, t, f);
        },
        divisor);
    const TModalResult result = form->ShowModal();
    EXPECT_TRUE(form->Finished());
    return {result, calls, form->Index()};
}

TEST_F(ProgressTest, TheLoopEndsAsTheStepsAndTheUserSay)
{
    const struct
    {
        const char *name;
        int total;
        std::function<bool(int &, int &, TfmProgress &)> step;
        TModalResult result;
        int calls;
        int index;
    } rows[] = {
        {"NothingToDo", 0, [](int &, int &, TfmProgress &) { return true; }, mrOk, 0, 0},
        {"AllStepsDone", 10, [](int &, int &, TfmProgress &) { return true; }, mrOk, 10, 10},
        {"StepFiveOfTenSaysStop", 10, [](int &i, int &, TfmProgress &) { return i != 5; }, mrCancel, 6, 5},
        {"StornoDuringTheLastStep", 10,
         [](int &i, int &, TfmProgress &f) {
             if (i == 9)
                 f.btStorno->click();
             return true;
         },
         mrCancel, 10, 10},
        {"TheStepRaisesTheTotal", 3,
         [](int &i, int &t, TfmProgress &) {
             if (i == 2 && t == 3)
                 t = 5;
             return true;
         },
         mrOk, 5, 5},
        {"ClosingTheWindowIsRefusedWhileItRuns", 3,
         [](int &i, int &, TfmProgress &f) {
             f.Close();
             EXPECT_TRUE(f.isVisible());
             return true;
         },
         mrOk, 3, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ProgressRun run = RunProgress(row.total, 100, row.step);
        EXPECT_EQ(run.result, row.result);
        EXPECT_EQ(run.calls, row.calls);
        EXPECT_EQ(run.index, row.index);
    }
}

TEST_F(ProgressTest, TheBarMovesEveryHundredthOfTheRun)
{
    QList<int> shown;
    RunProgress(1000, 100, [&](int &i, int &, TfmProgress &f) {
        if (i == 9 || i == 10 || i == 15 || i == 20)
            shown << f.ProgressBar1->value();
        return true;
    });
    EXPECT_EQ(shown, (QList<int>{0, 10, 10, 20}));
}

TEST_F(ProgressTest, TheLoopIsEnteredOnlyOnce)
{
    FormPtr<TfmProgress> form = TForm::Create<TfmProgress>();
    QList<int> indexes;
    form->Prepare(QStringLiteral("Příprava"), QString(), 4, [&](int &i, int &, TfmProgress &f) {
        indexes << i;
        if (i == 1) {
            f.RunSteps();       // a second start while the loop runs
            f.activateWindow(); // and a new activation, which asks for one again
        }
        return true;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(indexes, (QList<int>{0, 1, 2, 3}));
    form->RunSteps(); // a finished window never runs again
    EXPECT_EQ(indexes.size(), 4);
}

TEST_F(ProgressTest, AFailingStepEndsTheRunAndReachesTheCaller)
{
    FormPtr<TfmProgress> form = TForm::Create<TfmProgress>();
    form->Prepare(QStringLiteral("Příprava"), QString(), 5, [](int &i, int &, TfmProgress &) -> bool {
        if (i == 2)
            throw Exception(QStringLiteral("Doklad nelze načíst."));
        return true;
    });
    try {
        form->ShowModal();
        FAIL() << "no failure";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Doklad nelze načíst."));
    }
    EXPECT_TRUE(form->Finished());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Index(), 2);
}

} // namespace
