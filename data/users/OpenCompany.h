#pragma once

#include "data/rights/TRightsCompany.h"

#include <functional>
#include <optional>

// The company that is open, as rights checks need it. The companies module answers through the source
// it sets at start-up; without a source no company is open.
using TOpenCompanySource = std::function<std::optional<TRightsCompany>()>;

void SetOpenCompanySource(TOpenCompanySource source);
std::optional<TRightsCompany> OpenRightsCompany();
