/*
 * Stands in for the dataset and the data source of the search code, so that it can be tested
 * without a table. A test sets the public fields first, to choose the options, the field types and
 * the outcome of Locate, and afterwards reads the arguments that Locate stored.
 */
#pragma once

#include "lib/search/SearchDataSet.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <stdexcept>

// A dataset of a few typed fields; it records what Locate was asked.
class FakeSearchDataSet : public TSearchDataSet
{
public:
    bool caseInsensitive = false;
    bool noPartialCompare = false;
    bool filtered = false;
    // Membership here alone decides IsQuotedField; a name that is absent counts as unquoted,
    // whether or not such a field is meant to exist.
    QSet<QString> quotedFields{QStringLiteral("Firma"), QStringLiteral("Jmeno"), QStringLiteral("Datum")};
    QSet<QString> otherFields{QStringLiteral("Rok"), QStringLiteral("Mesic")};

    int locateCalls = 0;
    QString lastKeyFields;
    QVariant lastKeyValues;
    bool lastCaseInsensitive = false;
    bool lastPartialKey = false;
    bool locateAnswer = true;
    bool locateThrows = false;

    bool FilterCaseInsensitive() const override { return caseInsensitive; }
    bool FilterNoPartialCompare() const override { return noPartialCompare; }
    bool Filtered() const override { return filtered; }
    bool IsQuotedField(const QString &fieldName) const override { return quotedFields.contains(fieldName); }

    bool Locate(const QString &keyFields, const QVariant &keyValues, bool ci, bool partialKey) override
    {
        ++locateCalls;
        lastKeyFields = keyFields;
        lastKeyValues = keyValues;
        lastCaseInsensitive = ci;
        lastPartialKey = partialKey;
        // Thrown after the arguments are stored, so a test of a failing search can still check
        // what was asked. locateAnswer plays no part then.
        if (locateThrows)
            throw std::runtime_error("no such field");
        return locateAnswer;
    }
};

class FakeSearchDataSource : public TSearchDataSource
{
public:
    explicit FakeSearchDataSource(QString name, TSearchDataSet *dataSet = nullptr)
        : m_name(std::move(name))
        , m_dataSet(dataSet)
    {}
    QString Name() const override { return m_name; }
    TSearchDataSet *DataSet() const override { return m_dataSet; }

private:
    QString m_name;
    // Not owned: the dataset must outlive this object. It may be null, as it is by default.
    TSearchDataSet *m_dataSet;
};
