/*
 * Registers a handler for each asset report type. Nothing is read at registration: each handler
 * builds its asset context when its report runs, so the report sees the module as it stands then.
 * List types prepare a list, the card types add yearly values to it, and three check types each
 * examine one register.
 */
#include "reports/providers/assetreports/RegisterAssetReports.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetsModule.h"
#include "reports/framework/ReportTypes.h"
#include "reports/providers/assetreports/AssetChecks.h"
#include "reports/providers/assetreports/AssetLists.h"
#include "reports/providers/assetreports/AssetReportsContext.h"
#include "reports/providers/assetreports/AssetYearValues.h"

namespace {

// The open company's asset module as it is when a report starts.
TAssetReportsContext assetsOfRunningProgram()
{
    return TAssetReportsContext{AssetsModule()};
}

} // namespace

void RegisterAssetReports()
{
    for (const int type : AssetListTypes()) {
        const bool cards = type >= 5018 && type <= 5020;
        ReportTypes().Register(type, [type, cards](TrppInfo &info) {
            const TAssetReportsContext context = assetsOfRunningProgram();
            // The list comes first because the yearly values follow its current asset; if it
            // fails, they are not attempted. Type 5019, for example, needs both steps to succeed.
            return PrepareAssetList(info, context, type) && (!cards || PrepareMajetekRocniHodnoty(info, context));
        });
    }
    const std::pair<int, TAssetCheckedRegister> checks[] = {{5040, TAssetCheckedRegister::Majetek},
                                                            {5160, TAssetCheckedRegister::DrobMaj},
                                                            {5240, TAssetCheckedRegister::Leasing}};
    for (const auto &[type, checked] : checks)
        ReportTypes().Register(type, [checked = checked](TrppInfo &info) {
            return PrepareAssetCheck(info, assetsOfRunningProgram(), checked);
        });
}
