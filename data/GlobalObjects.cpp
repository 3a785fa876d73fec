#include "data/GlobalObjects.h"

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/users/CurrentUser.h"

TGlobalObjects::TGlobalObjects(const QString &programDir, const QStringList &arguments)
    : m_prgParam(std::make_unique<TBoPrgParam>(programDir, arguments))
{
    CreateCurrentUser();
    try {
        m_companies = CreateCompanyObjects();
    } catch (...) {
        FreeCurrentUser();
        throw;
    }
}

// The user of this run goes first: logging it off still needs the program parameters.
TGlobalObjects::~TGlobalObjects()
{
    FreeCurrentUser();
    m_companies.reset();
    m_prgParam.reset();
}

std::unique_ptr<TGlobalObjects> CreateGlobalObjects(const QString &programDir, const QStringList &arguments)
{
    return std::make_unique<TGlobalObjects>(programDir, arguments);
}
