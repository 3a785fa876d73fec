#pragma once

#include "data/DataModG.h"

#include <functional>
#include <memory>

class TDataModuleContext;

// The company data modules of the agenda modules, made by the start-up in its fixed order. Each module
// registers its factory when the program registers its modules; the start-up makes those registered
// and goes on without the others (a program built without a module).
using TDataModuleFactory = std::function<std::unique_ptr<TdmAbs>(const TDataModuleContext &context)>;

// An empty factory removes the registration.
void SetDataModuleFactory(TCompanyModule which, TDataModuleFactory factory);
bool IsDataModuleRegistered(TCompanyModule which);
// Throws EUnfilledSlot naming the module when nobody registered it.
std::unique_ptr<TdmAbs> MakeDataModule(TCompanyModule which, const TDataModuleContext &context);
