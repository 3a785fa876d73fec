#pragma once

#include "lib/search/SearchDataSet.h"

#include <memory>

class TDataSet;
class TDataSource;

// The data layer's dataset as the search and filter commands see it.
class TDataSetSearch : public TSearchDataSet
{
public:
    explicit TDataSetSearch(TDataSet &dataSet)
        : m_dataSet(dataSet)
    {}

    TDataSet &DataSet() const { return m_dataSet; }

    bool FilterCaseInsensitive() const override;
    bool FilterNoPartialCompare() const override;
    bool Filtered() const override;
    bool IsQuotedField(const QString &fieldName) const override;
    bool Locate(const QString &keyFields, const QVariant &keyValues, bool caseInsensitive, bool partialKey) override;

private:
    TDataSet &m_dataSet;
};

// A data source of the data layer under the component name that names its search history.
class TDataSourceSearch : public TSearchDataSource
{
public:
    TDataSourceSearch(TDataSource &dataSource, QString name);
    ~TDataSourceSearch() override;

    QString Name() const override { return m_name; }
    // The data source's dataset of the moment.
    TSearchDataSet *DataSet() const override;

private:
    TDataSource &m_dataSource;
    QString m_name;
    mutable std::unique_ptr<TDataSetSearch> m_dataSet;
};
