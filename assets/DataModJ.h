#pragma once

#include "data/dmAbsSTables.h"

// The fixed-asset data module of the open company. For now it keeps the asset parameters record
// (JParamMaj) that the company settings edit.
class TdmJ : public TdmAbsSTables
{
public:
    explicit TdmJ(const TDataModuleContext &context);

    TFTable *taParamMaj = nullptr;
};

// The asset module of the open company; null when it is not there.
TdmJ *AssetsModule();
