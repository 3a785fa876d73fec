#include "app/dialogs/TfmMsgList.h"
#include "data/Nesrovnalosti.h"
#include "data/PrgParam.h"
#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"
#include "main/Registrations.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The program's discrepancy window, registered as the program does, over one error and two warnings.
struct ChoiceCase
{
    const char *name;
    bool withErrors;
    int row; // the line the user picks, -1 for "&Ignorovat"
    bool ok;
    int modelIndex; // the row of the model the answer names
};

void PrintTo(const ChoiceCase &row, std::ostream *os)
{
    *os << row.name;
}

class DiscrepancyWindow : public testing::TestWithParam<ChoiceCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
        param->SetNetFileDir(root.path());
        CreateAccessControl(SubjectKind::Firm);
        CreateCurrentUser();
        RegisterProgram();
    }
    void TearDown() override
    {
        FreeCurrentUser();
        FreeAccessControl();
        param.reset();
    }

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
};

TEST_P(DiscrepancyWindow, AnswersTheRowOfTheChosenLine)
{
    const ChoiceCase &c = GetParam();
    TCheckList errors;
    if (c.withErrors)
        errors << TCheckEntry{QStringLiteral("Chybí odběratel."), nullptr};
    const TCheckList warnings{{QStringLiteral("Datum je v budoucnosti."), nullptr},
                              {QStringLiteral("Nulová částka."), nullptr}};
    TNesrovnalostiModel model(QStringLiteral("Faktury"), errors, warnings);
    QString caption;
    QTimer::singleShot(0, qApp, [&] {
        auto *form = qobject_cast<TfmMsgList *>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "the discrepancy window is not shown";
            return;
        }
        caption = form->windowTitle();
        if (c.row < 0) {
            form->btIgnorovat->click();
            return;
        }
        form->lbMsgs->setCurrentRow(c.row);
        form->btOpravit->click();
    });
    const TNesrovnalostiAnswer answer = TNesrovnalostiServices::Window(model);
    EXPECT_EQ(caption, QStringLiteral("Nesrovnalosti - Faktury"));
    EXPECT_EQ(answer.Ok, c.ok);
    EXPECT_EQ(answer.Index, c.modelIndex);
}

INSTANTIATE_TEST_SUITE_P(Choices, DiscrepancyWindow,
                         testing::Values(ChoiceCase{"TheError", true, 0, true, 0},
                                         ChoiceCase{"ASecondWarningAfterAnError", true, 2, true, 2},
                                         ChoiceCase{"AWarningWithoutErrors", false, 1, true, 1},
                                         ChoiceCase{"IgnoredWarnings", false, -1, false, -1}),
                         [](const testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

} // namespace
