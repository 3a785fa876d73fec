/*
 * Answers the payroll reports' value prompts from inside their own event loop and prepares what
 * the report tests compare. A prompt helper only queues its step and returns; the test then makes
 * the call that opens the prompt, and the step runs once that prompt processes events.
 */
#include "tests/reports/providers/PayrollReportTestSupport.h"

#include "app/dialogs/TfmAskValue.h"
#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "lib/controls/FEdit.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Must be called before the prompt opens. The zero timer fires once, so a prompt not yet visible
// at that moment fails the test and is not looked for again.
void WhenPayrollPromptShown(std::function<void(TfmAskValue &)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TfmAskValue *>(w); form && form->isVisible()) {
                form->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                step(*form);
                return;
            }
        ADD_FAILURE() << "no prompt was shown";
    });
}

void ConfirmPayrollPrompt()
{
    WhenPayrollPromptShown([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Return); });
}

void CancelPayrollPrompt()
{
    WhenPayrollPromptShown([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Escape); });
}

void AnswerPayrollYear(int year)
{
    WhenPayrollPromptShown([year](TfmAskValue &f) {
        f.Edits.first()->setText(QString::number(year));
        QTest::keyClick(f.Edits.first(), Qt::Key_Return);
    });
}

void UsePayrollModuleInReports()
{
    // The module is looked up at each call, not here, so the reports follow whichever payroll
    // module is current when they run.
    TPayrollReportSources::Module = [] { return PayrollModule(); };
}

QString WithoutToday(QString text)
{
    return text.replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"));
}
