#pragma once

#include "platform/sys/Registry.h"

class TdmJ;

// What the asset report functions read of the running program; main fills it.
struct TAssetReportSources
{
    // The asset module of the open company; null when none is open.
    static TSlot<TdmJ *()> Module;
};

// The asset module of the open company; throws when none is open (the function gives the error result).
TdmJ &AssetReportModule();
