#pragma once

#include "data/dmAbsSTables.h"

#include <QVariant>

class TField;

// The payroll data module of the open company. For now it keeps the payroll processing parameters
// (MPARZPR, exactly one row while a company is open) and the posting and transfer parameters
// (MPARUCT) that the company settings edit.
class TdmM : public TdmAbsSTables
{
public:
    explicit TdmM(const TDataModuleContext &context);

    TFTable *taMParZpr = nullptr;
    TFTable *taMParUct = nullptr;

    void OpenTables() override;
    // Shows only the posting parameters of the type; false (and nothing changed) while they are edited.
    bool FilterParUctByTyp(int typPar);

private:
    void KeepOneParZprRow();
};

// The value the fill-default command writes into a field of the processing parameters; an unlisted
// field keeps its own value.
QVariant GetMParZprDefaultValue(const TField &field);
// The caption of a given posting or transfer row; empty for an id not given for its type.
QString GetParUctPopis(int id, int typPar);
// The payroll module of the open company; null when it is not there.
TdmM *PayrollModule();
