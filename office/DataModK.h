#pragma once

#include "data/dmAbsSTables.h"

// The office data module of the open company. For now it keeps the vehicles and the repeated trips of
// the vehicle log that the company settings show, and the register of the company's tax forms.
class TdmK : public TdmAbsSTables
{
public:
    explicit TdmK(const TDataModuleContext &context);

    TFTable *taAuta = nullptr;
    TFTable *taCesty = nullptr;
    TFTable *taTskp = nullptr;
};

// The office module of the open company; null when it is not there.
TdmK *OfficeModule();
