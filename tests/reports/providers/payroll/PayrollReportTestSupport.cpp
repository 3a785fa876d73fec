/*
 * Answers the value prompts that appear while a payroll report is being prepared, and hooks up the
 * module and the functions its templates read. The prompt helpers just leave a callback for the
 * next TfmAskValue, so a test calls them before it prepares the report.
 */
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"

#include "app/dialogs/TfmAskValue.h"
#include "payroll/forms/PayrollModule.h"
#include "reports/providers/ReportProviders.h"
#include "data/company/TFirmaData.h"
#include "payroll/reports/PayrollReportFunctions.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "lib/controls/FEdit.h"
#include "tests/support/WhenShown.h"

#include <QDate>
#include <QTest>

void ConfirmPayrollPrompt()
{
    WhenShown<TfmAskValue>([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Return); });
}

void CancelPayrollPrompt()
{
    WhenShown<TfmAskValue>([](TfmAskValue &f) { QTest::keyClick(f.Edits.first(), Qt::Key_Escape); });
}

void AnswerPayrollYear(int year)
{
    WhenShown<TfmAskValue>([year](TfmAskValue &f) {
        // Replaces the offered text as a whole. The year is captured by value because the callback
        // runs after this function has returned.
        f.Edits.first()->setText(QString::number(year));
        QTest::keyClick(f.Edits.first(), Qt::Key_Return);
    });
}

void UsePayrollModuleInReports()
{
    // PayrollModule() is called at each read, so the reports follow whichever company is open
    // then.
    TPayrollReportSources::Module = [] { return PayrollModule(); };
}

void UsePayrollTemplateFunctions()
{
    // Built once and held by a static, so the raw pointer handed out below stays valid for later
    // tests and the lambda needs no capture.
    static const auto firma = [] {
        auto f = std::make_shared<TFirmaData>();
        f->Nazev = QStringLiteral("Stavby Dvořák s.r.o.");
        return f;
    }();
    TReportFunctionSources::Firma = []() -> const TFirmaData * { return firma.get(); };
    RegisterGeneralReportFunctions();
    RegisterCompanyReportFunctions();
    RegisterPayrollReportFunctions();
}

void PayrollReportProgram::SetUp()
{
    PayrollProgram::SetUp();
    RegisterReportTypes();
    UsePayrollModuleInReports();
    UsePayrollTemplateFunctions();
}

QString WithoutToday(QString text)
{
    return text.replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"));
}
