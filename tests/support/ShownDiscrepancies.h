#pragma once

#include <QStringList>

#include <vector>

// Stands in for the discrepancy window while it lives: records the lines of every window shown and
// closes it without a choice, as the user's Escape.
class ShownDiscrepancies
{
public:
    ShownDiscrepancies();
    ~ShownDiscrepancies();
    ShownDiscrepancies(const ShownDiscrepancies &) = delete;
    ShownDiscrepancies &operator=(const ShownDiscrepancies &) = delete;

    std::vector<QStringList> Shown;
};
