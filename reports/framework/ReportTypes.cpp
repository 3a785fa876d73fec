#include "reports/framework/ReportTypes.h"

void TReportTypes::Register(int id, TReportProvider provider)
{
    m_types.push_back({id, std::move(provider)});
}

const TReportTypes::TReportType *TReportTypes::Find(int id) const
{
    for (const TReportType &type : m_types)
        if (type.Id == id)
            return &type;
    return nullptr;
}

TReportTypes &ReportTypes()
{
    static TReportTypes types;
    return types;
}
