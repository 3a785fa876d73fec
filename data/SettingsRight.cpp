#include "data/SettingsRight.h"

#include "data/CompanyContext.h"
#include "data/company/CompanyObjects.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

void RequireSettingsChange(const TCompanyContext &company, const QString &caption)
{
    constexpr int kSettingsEntity = 7010;
    constexpr int kChangeRight = 102;
    if (company.HasRight(kSettingsEntity, kChangeRight))
        return;
    ShowErrorMsg(caption, QStringLiteral("Nemáte přístupové oprávnění pro změnu nastavení %1.")
                              .arg(FirmaSubjectNoun(company.OpenFirma(), 2)));
    Abort();
}
