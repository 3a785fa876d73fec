#include "data/company/CompanyObjects.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/company/TBoFirma.h"
#include "data/users/OpenCompany.h"
#include "platform/sys/Exception.h"

namespace {
TCompanyObjects *g_companyObjects = nullptr;

TCompanyObjects &companyObjects()
{
    if (!g_companyObjects)
        throw Exception(QStringLiteral("CompanyObjects: objekty firem nejsou vytvoreny (data/company/CompanyObjects)"));
    return *g_companyObjects;
}
} // namespace

TCompanyObjects::TCompanyObjects()
{
    if (g_companyObjects)
        throw Exception(QStringLiteral("TCompanyObjects: objekty firem uz existuji (data/company/CompanyObjects)"));
    g_companyObjects = this;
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
    if (g_companyObjects == this)
        g_companyObjects = nullptr;
}

std::unique_ptr<TCompanyObjects> CreateCompanyObjects()
{
    return std::make_unique<TCompanyObjects>();
}

TDbFirma &DbFirma()
{
    return companyObjects().DbFirma;
}
TdbFirmy &DbFirmy()
{
    return companyObjects().DbFirmy;
}

TBoFirma *CurrentFirma()
{
    return g_companyObjects ? g_companyObjects->CurrentFirma.get() : nullptr;
}

bool IsFirmaOpen()
{
    return CurrentFirma() != nullptr;
}

void SetCurrentFirma(std::unique_ptr<TBoFirma> firma)
{
    companyObjects().CurrentFirma = std::move(firma);
}

QString GetVzoryDir()
{
    if (const TBoFirma *firma = CurrentFirma())
        return firma->GetFirmaVzoryDir();
    return JoinPath(GetSharedDataPrgDir(), QStringLiteral("Vzory"));
}

QString FirmaSubjectNoun(const TBoFirma *firma, int grammaticalCase)
{
    if (!firma)
        return SubjectNoun(SubjectKind::Firm, grammaticalCase);
    if (firma->TypOrganizace == u"H")
        return SubjectNoun(SubjectKind::Household, grammaticalCase);
    if (PrgParam().GetSubjectKind() == SubjectKind::Taxpayer)
        return SubjectNoun(SubjectKind::Taxpayer, grammaticalCase);
    return SubjectNoun(SubjectKind::Firm, grammaticalCase);
}
