#include "assets/reports/AssetReportSources.h"

#include "platform/sys/Exception.h"

TSlot<TdmJ *()> TAssetReportSources::Module("TAssetReportSources::Module");

TdmJ &AssetReportModule()
{
    TdmJ *dm = TAssetReportSources::Module();
    if (!dm)
        throw Exception(QStringLiteral("Modul majetku není otevřen."));
    return *dm;
}
