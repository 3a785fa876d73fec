#pragma once

#include "data/DataModG.h"

#include <functional>
#include <memory>

struct TDataModuleContext;

// The company data modules of the agenda modules, made by the start-up in its fixed order. Each module
// registers its factory when the program registers its modules; a module not registered is left out
// and the start-up goes on without it.
using TDataModuleFactory = std::function<std::unique_ptr<TdmAbs>(const TDataModuleContext &context)>;

// An empty factory removes the registration.
void SetDataModuleFactory(TCompanyModule which, TDataModuleFactory factory);
const TDataModuleFactory &DataModuleFactory(TCompanyModule which);
