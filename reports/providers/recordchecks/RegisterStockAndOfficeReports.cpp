#include "reports/providers/recordchecks/RegisterStockAndOfficeReports.h"

#include "app/QFMain.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "ledger/forms/SeriesNavigator.h"
#include "office/DataModK.h"
#include "office/forms/OfficeModule.h"
#include "reports/framework/ReportTypes.h"
#include "reports/providers/office/ConsumptionReports.h"
#include "reports/providers/office/TripReports.h"
#include "reports/providers/recordchecks/StockNumberingGaps.h"
#include "reports/providers/recordchecks/StockRecordChecks.h"
#include "stock/DataModS.h"
#include "stock/forms/StockModule.h"

#include <QTreeWidget>

namespace {

// The open company's modules and the series of the agenda windows, as they are when a report starts.
TAgendaChecksContext runningProgram()
{
    TAgendaChecksContext context;
    context.Stock = StockModule();
    context.Office = OfficeModule();
    context.WindowSeries = [](const char *formClass) {
        TfmMain *main = MainForm();
        auto *form = main ? qobject_cast<TfmAbsDbNvg *>(main->FindForm(formClass)) : nullptr;
        return form && form->twNavig ? NavigRadaOf(*form, form->twNavig->currentItem()) : QString();
    };
    return context;
}

template <typename TKind, typename TPrepare>
void registerFamily(std::initializer_list<std::pair<int, TKind>> members, TPrepare prepare)
{
    for (const auto &[type, kind] : members)
        ReportTypes().Register(type, [prepare, kind = kind](TrppInfo &info) { return prepare(info, runningProgram(), kind); });
}

} // namespace

void RegisterStockAndOfficeReports()
{
    registerFamily<TStockCheckedAgenda>({{2820, TStockCheckedAgenda::IssuedInvoices},
                                         {2920, TStockCheckedAgenda::ReceivedInvoices},
                                         {3020, TStockCheckedAgenda::PriceList},
                                         {3120, TStockCheckedAgenda::Orders},
                                         {3320, TStockCheckedAgenda::StockOperations},
                                         {6120, TStockCheckedAgenda::VehicleLog}},
                                        PrepareStockRecordCheck);
    registerFamily<TStockNumberedAgenda>({{2821, TStockNumberedAgenda::IssuedInvoices},
                                          {2921, TStockNumberedAgenda::ReceivedInvoices},
                                          {3121, TStockNumberedAgenda::Orders},
                                          {3321, TStockNumberedAgenda::StockOperations}},
                                         PrepareStockNumberingGaps);
    registerFamily<TConsumptionReport>({{6000, TConsumptionReport::Readings},
                                        {6001, TConsumptionReport::ByType},
                                        {6002, TConsumptionReport::ByDate},
                                        {6003, TConsumptionReport::ByMonth}},
                                       PrepareConsumptionReport);
    registerFamily<TTripReport>({{6100, TTripReport::All}, {6101, TTripReport::Business}, {6102, TTripReport::Private}},
                                PrepareTripReport);
}
