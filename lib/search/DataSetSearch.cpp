#include "lib/search/DataSetSearch.h"

#include "lib/datasets/DataSetRoutines.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"

bool TDataSetSearch::FilterCaseInsensitive() const
{
    return m_dataSet.FilterOptions().testFlag(foCaseInsensitive);
}

bool TDataSetSearch::FilterNoPartialCompare() const
{
    return m_dataSet.FilterOptions().testFlag(foNoPartialCompare);
}

bool TDataSetSearch::Filtered() const
{
    return m_dataSet.Filtered();
}

bool TDataSetSearch::IsQuotedField(const QString &fieldName) const
{
    return IsQuotedLiteralField(m_dataSet.FindField(fieldName));
}

bool TDataSetSearch::Locate(const QString &keyFields, const QVariant &keyValues, bool caseInsensitive, bool partialKey)
{
    TLocateOptions options;
    options.setFlag(loCaseInsensitive, caseInsensitive);
    options.setFlag(loPartialKey, partialKey);
    return m_dataSet.Locate(keyFields, keyValues, options);
}

TDataSourceSearch::TDataSourceSearch(TDataSource &dataSource, QString name)
    : m_dataSource(dataSource)
    , m_name(std::move(name))
{}

TDataSourceSearch::~TDataSourceSearch() = default;

TSearchDataSet *TDataSourceSearch::DataSet() const
{
    TDataSet *dataSet = m_dataSource.DataSet();
    if (!dataSet)
        return nullptr;
    if (!m_dataSet || &m_dataSet->DataSet() != dataSet)
        m_dataSet = std::make_unique<TDataSetSearch>(*dataSet);
    return m_dataSet.get();
}
