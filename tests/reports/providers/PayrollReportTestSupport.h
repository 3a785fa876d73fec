#pragma once

#include <QString>

// Confirms the next value prompt as it is offered, or cancels it.
void ConfirmPayrollPrompt();
void CancelPayrollPrompt();
// Answers the year prompt with `year`.
void AnswerPayrollYear(int year);
// The payroll reports read the payroll module of the open company, as the program gives it them.
void UsePayrollModuleInReports();
// A printed text with the day it was printed on, which the automatic layout heads its pages with, as
// "<dnes>", so that its golden text holds on any day.
QString WithoutToday(QString text);
