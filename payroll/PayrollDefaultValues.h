#pragma once

#include <QVariant>

class TdmM;
class TField;

// The proposal of one field of a payroll row being inserted, asked by a form for an empty field or by the
// default-value key. Each routine answers for the fields of its table it knows and gives the field's own value
// for the others; an invalid variant is "no value" (the caller stores it, leaving the field empty). The row's
// other fields, its master row (the current employee card or wage) and the code lists are read as they are.
QVariant GetPlankalDefaultValue(TdmM &dm, const TField &field);
QVariant GetPojistDefaultValue(TdmM &dm, const TField &field);
QVariant GetSkladbyDefaultValue(TdmM &dm, const TField &field);
QVariant GetZamestDefaultValue(TdmM &dm, const TField &field);
QVariant GetDovolDefaultValue(TdmM &dm, const TField &field);
QVariant GetOpSlozDefaultValue(TdmM &dm, const TField &field);
QVariant GetOpNezdCDefaultValue(TdmM &dm, const TField &field);
QVariant GetOpSrDefaultValue(TdmM &dm, const TField &field);
QVariant GetDetiDefaultValue(TdmM &dm, const TField &field);
// The wage: nothing while it has no employee; the insurance and tax fields take the proposals of the wage's
// calculation.
QVariant GetMzdyDefaultValue(TdmM &dm, const TField &field);
QVariant GetNeodprDefaultValue(TdmM &dm, const TField &field);
QVariant GetDavkyDefaultValue(TdmM &dm, const TField &field);
QVariant GetSrazkyDefaultValue(TdmM &dm, const TField &field);
QVariant GetNahrDefaultValue(TdmM &dm, const TField &field);
QVariant GetPriplDefaultValue(TdmM &dm, const TField &field);
QVariant GetSlozkyDefaultValue(TdmM &dm, const TField &field);
QVariant GetNezdCDefaultValue(TdmM &dm, const TField &field);
QVariant GetVykazDefaultValue(TdmM &dm, const TField &field);
