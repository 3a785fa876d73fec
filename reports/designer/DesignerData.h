#pragma once

#include <QString>

#include <map>
#include <vector>

class TDataSet;

// What the designer knows of the report's data: its data sets by the names the template uses, with
// their visible fields, in the order the run gave them.
struct TDesignField
{
    QString Name;
    QString Label;
};

struct TDesignDataSet
{
    QString Name;
    std::vector<TDesignField> Fields;
};

using TDesignDataSets = std::vector<TDesignDataSet>;

TDesignDataSets DescribeDataSets(const std::map<QString, TDataSet *> &dataSets);
