#pragma once

#include "tests/support/PayrollProgram.h"

#include <QString>

// Confirms the next value prompt as it is offered, or cancels it.
void ConfirmPayrollPrompt();
void CancelPayrollPrompt();
// Answers the year prompt with `year`.
void AnswerPayrollYear(int year);
// The payroll reports read the payroll module of the open company, as the program gives it them.
void UsePayrollModuleInReports();
// The functions the payroll templates print with, the company's name among them, registered as the
// program registers them.
void UsePayrollTemplateFunctions();
// A printed text with the day it was printed on, which the automatic layout heads its pages with, as
// "<dnes>", so that its golden text holds on any day.
QString WithoutToday(QString text);

// The program with a payroll company, its report types and the functions its templates print with.
class PayrollReportProgram : public PayrollProgram
{
protected:
    void SetUp() override;
};
