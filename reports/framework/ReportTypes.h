#pragma once

#include "reports/framework/ReportProvider.h"

#include <vector>

// The report types: each number a definition names (`Typ`) bound to the provider that prepares its data.
// Filled when the program registers its modules, only read afterwards. Numbers are not unique: the first
// registered answers.
class TReportTypes
{
public:
    struct TReportType
    {
        int Id;
        TReportProvider Provider;
    };

    void Register(int id, TReportProvider provider);
    const TReportType *Find(int id) const;
    void Clear() { m_types.clear(); }

private:
    std::vector<TReportType> m_types;
};

// The program's registry.
TReportTypes &ReportTypes();
