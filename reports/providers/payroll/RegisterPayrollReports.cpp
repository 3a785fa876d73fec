#include "reports/providers/payroll/RegisterPayrollReports.h"

#include "reports/framework/ReportTypes.h"
#include "reports/providers/payroll/EmployeeLists.h"
#include "reports/providers/payroll/OsszOverviews.h"
#include "reports/providers/payroll/PayoutDenominations.h"
#include "reports/providers/payroll/AnnualSettlement.h"
#include "reports/providers/payroll/IncomeTaxCertificate.h"
#include "reports/providers/payroll/InsurerOverviewForm.h"
#include "reports/providers/payroll/PayrollCheckReports.h"
#include "reports/providers/payroll/PensionRecordSheet.h"
#include "reports/providers/payroll/PensionRecordYears.h"
#include "reports/providers/payroll/Recapitulation.h"
#include "reports/providers/payroll/SicknessRegistrationForm.h"
#include "reports/providers/payroll/SicknessStatistics.h"
#include "reports/providers/payroll/WageItemLists.h"
#include "reports/providers/payroll/WageLists.h"
#include "reports/providers/payroll/WageSummaries.h"
#include "reports/providers/payroll/WorkedTime.h"
#include "reports/providers/payroll/forms/TfmMELDP.h"

void RegisterPayrollReports()
{
    // the yearly insurance table of the pension record
    ReportTypes().Register(4260, PrepareEldpYearList);
    // the official forms filled from the payroll, one per row of a list in the form window
    ReportTypes().Register(4126, PreparePrihlaskaNP);
    ReportTypes().Register(4257, [](TrppInfo &info) { return PrepareDanPrijmyForm(info, 13); });
    ReportTypes().Register(4256, PrepareDanPrijmyList);
    ReportTypes().Register(4258, PrepareRocniZuctovaniList);
    ReportTypes().Register(4259, PrepareRocniZuctovaniForm);
    ReportTypes().Register(4261, PrepareEldpForm);
    ReportTypes().Register(4262, [](TrppInfo &) {
        OpenFormMELDP();
        return false;
    });
    ReportTypes().Register(4263, [](TrppInfo &info) { return PrepareDanPrijmyForm(info, 14); });
    ReportTypes().Register(4264, PrepareZPPrehledForm);
    // the lists of monthly wages
    for (int type : {4201, 4220, 4221})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareWageList(info, type); });
    // the lists of employee cards, alone or with one kind of their records
    for (int type : {4100, 4101, 4102, 4103, 4104, 4105, 4106, 4120, 4121, 4122})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareEmployeeList(info, type); });
    // the wages with one kind of their items, and the lists of items with their wages
    for (int type : {4211, 4212, 4213, 4214, 4215, 4216, 4217, 4218, 4300})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareWagesWithItems(info, type); });
    for (int type : {4255, 4301, 4302, 4303, 4304, 4305})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareWageItemList(info, type); });
    // the wages by tax and by health insurer, and the pay per employee
    for (int type : {4234, 4235})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareWagesByTax(info, type); });
    for (int type : {4236, 4239})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareWagesByInsurer(info, type); });
    ReportTypes().Register(4202, PrepareGrossAndNetPay);
    // the banknotes and coins of the advances and of the cash part of the wages
    for (int type : {4125, 4230, 4231})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PreparePayoutDenominations(info, type); });
    // the record checks of the employee cards and of the wages, and the months with more than one wage
    ReportTypes().Register(4110, PreparePayrollCardChecks);
    ReportTypes().Register(4240, PreparePayrollWageChecks);
    ReportTypes().Register(4241, PrepareDuplicateWages);
    // worked time and compensations
    ReportTypes().Register(4219, PrepareWorkedTime);
    // the absences of the wages and the statistics of the sickness-insurance statement
    for (int type : {4222, 4223, 4224, 4225})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareAbsenceList(info, type); });
    ReportTypes().Register(4226, PrepareSicknessStatistics);
    // the overviews for the social security office
    for (int type : {4237, 4238})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareOsszOverview(info, type); });
    // the payroll recapitulation
    for (int type : {4200, 4232, 4233, 4250, 4251})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareRecapitulation(info, type); });
}
