/*
 * Answers questions about the open company and the logged-on user by calling the context's slots
 * afresh each time, so no answer outlives a company switch. The kind-of-books questions give false
 * with no company open, while Firma throws. GuardByRights turns the rights questions into table
 * events, and BindRunObjects fills the two slots they all depend on.
 */
#include "data/CompanyContext.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

TBoFirma &TCompanyContext::Firma() const
{
    TBoFirma *firma = OpenFirma();
    if (!firma)
        throw Exception(QStringLiteral("TCompanyContext::Firma: žádná firma není otevřena"));
    return *firma;
}

bool TCompanyContext::IsPU() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->IsPU();
}

bool TCompanyContext::IsJU() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->IsJU();
}

bool TCompanyContext::IsDomacnost() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->IsDomacnost();
}

bool TCompanyContext::IsTypC() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->IsTypC();
}

bool TCompanyContext::IsSlovensko() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->IsSlovensko();
}

bool TCompanyContext::PlatDPH() const
{
    const TBoFirma *firma = OpenFirma();
    return firma && firma->PlatDPH;
}

bool TCompanyContext::HasRight(int entityId, int rightId) const
{
    return User().HasRight(entityId, rightId);
}

void TCompanyContext::RequireAppend(int entityId) const
{
    User().RequireAppend(entityId);
}

void TCompanyContext::RequireEdit(int entityId, const TDataSet &dataSet) const
{
    User().RequireEdit(entityId, dataSet);
}

void TCompanyContext::RequireFull(int entityId) const
{
    User().RequireFull(entityId);
}

void GuardByRights(const TCompanyContext &company, TFTable &table, int entityId)
{
    // Each handler replaces what the event held before. It keeps a reference to the context but a
    // copy of the entity number, and a refusal leaves by an exception before the table changes.
    table.BeforeInsert = [&company, entityId](TDataSet &) { company.RequireAppend(entityId); };
    table.BeforeEdit = [&company, entityId](TDataSet &ds) { company.RequireEdit(entityId, ds); };
    table.BeforeDelete = [&company, entityId](TDataSet &) { company.RequireFull(entityId); };
}

void BindRunObjects(TCompanyContext &context)
{
    context.OpenFirma = [] { return CurrentFirma(); };
    // The return type is spelled out because a lambda would otherwise deduce a plain TBoUser and
    // return a copy.
    context.User = []() -> const TBoUser & { return CurrentUser(); };
}
