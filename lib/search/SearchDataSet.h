#pragma once

#include <QString>
#include <QVariant>

// What the search and filter commands need of a dataset and its data source. The data layer's
// dataset and data source are adapted to these; the commands know nothing else of them.
class TSearchDataSet
{
public:
    virtual ~TSearchDataSet() = default;

    // The dataset's filter options and state.
    virtual bool FilterCaseInsensitive() const = 0;
    virtual bool FilterNoPartialCompare() const = 0;
    virtual bool Filtered() const = 0;

    // A string, date, time, date-time or memo field; false for a field the dataset does not have.
    virtual bool IsQuotedField(const QString &fieldName) const = 0;

    // Positions the dataset on the first record, in its order and within its filter and range, whose
    // fields (names joined by ";") match the values: one value, or a list of them for several fields.
    virtual bool Locate(const QString &keyFields, const QVariant &keyValues, bool caseInsensitive, bool partialKey) = 0;
};

class TSearchDataSource
{
public:
    virtual ~TSearchDataSource() = default;

    // The component name: it names the search history's sections in the user's settings file.
    virtual QString Name() const = 0;
    virtual TSearchDataSet *DataSet() const = 0; // null when none is attached
};
