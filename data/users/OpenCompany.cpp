#include "data/users/OpenCompany.h"

namespace {
TOpenCompanySource &Source()
{
    static TOpenCompanySource source;
    return source;
}
} // namespace

void SetOpenCompanySource(TOpenCompanySource source)
{
    Source() = std::move(source);
}

std::optional<TRightsCompany> OpenRightsCompany()
{
    return Source() ? Source()() : std::nullopt;
}
