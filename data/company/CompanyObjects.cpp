#include "data/company/CompanyObjects.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/company/TBoFirma.h"
#include "data/users/OpenCompany.h"
#include "platform/sys/Exception.h"

namespace {
TCompanyObjects *Instance = nullptr;

TCompanyObjects &instance()
{
    if (!Instance)
        throw Exception(QStringLiteral("CompanyObjects: objekty firem nejsou vytvoreny (data/company/CompanyObjects)"));
    return *Instance;
}
} // namespace

TCompanyObjects::TCompanyObjects()
{
    if (Instance)
        throw Exception(QStringLiteral("TCompanyObjects: objekty firem uz existuji (data/company/CompanyObjects)"));
    Instance = this;
    // Rights checks ask for the open company through this source.
    SetOpenCompanySource([]() -> std::optional<TRightsCompany> {
        const TBoFirma *firma = ::CurrentFirma();
        if (!firma)
            return std::nullopt;
        return TRightsCompany{firma->Id(), firma->GetAccountingKind()};
    });
}

TCompanyObjects::~TCompanyObjects()
{
    SetOpenCompanySource({});
    CurrentFirma.reset();
    if (Instance == this)
        Instance = nullptr;
}

std::unique_ptr<TCompanyObjects> CreateCompanyObjects()
{
    return std::make_unique<TCompanyObjects>();
}

TDbFirma &DbFirma()
{
    return instance().DbFirma;
}
TdbFirmy &DbFirmy()
{
    return instance().DbFirmy;
}

TBoFirma *CurrentFirma()
{
    return Instance ? Instance->CurrentFirma.get() : nullptr;
}

bool IsFirmaOpen()
{
    return CurrentFirma() != nullptr;
}

void SetCurrentFirma(std::unique_ptr<TBoFirma> firma)
{
    instance().CurrentFirma = std::move(firma);
}

QString GetVzoryDir()
{
    if (const TBoFirma *firma = CurrentFirma())
        return firma->GetFirmaVzoryDir();
    return JoinPath(GetSharedDataPrgDir(), QStringLiteral("Vzory"));
}

QString GetOpenFirmaSubjectNoun(int grammaticalCase)
{
    const TBoFirma *firma = CurrentFirma();
    if (!firma)
        return SubjectNoun(SubjectKind::Firm, grammaticalCase);
    if (firma->TypOrganizace == u"H")
        return SubjectNoun(SubjectKind::Household, grammaticalCase);
    if (PrgParam().GetSubjectKind() == SubjectKind::Taxpayer)
        return SubjectNoun(SubjectKind::Taxpayer, grammaticalCase);
    return SubjectNoun(SubjectKind::Firm, grammaticalCase);
}
