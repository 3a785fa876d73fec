/*
 * Copies a data set into records that pair the column names with each row's values, so forms can
 * be filled without the cursor. Every typed reader goes through Value, which finds the column by
 * name, and TskpDetails joins details to a master by comparing the link fields as text.
 */
#include "reports/providers/payroll/TskpList.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

QDate asDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // A date a database hands over as text.
    const QString text = v.toString();
    // Ten characters hold the date part: "2024-03-31 08:15" gives 31 March 2024, and text in
    // another form an invalid date.
    return text.isEmpty() ? QDate() : QDate::fromString(text.left(10), Qt::ISODate);
}

} // namespace

QVariant TTskpRecord::Value(const QString &name) const
{
    // When a join yields a name twice, the first column is the one read.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_values.value(i);
    return {};
}

QString TTskpRecord::Text(const QString &name) const
{
    const QVariant v = Value(name);
    return v.isNull() ? QString() : v.toString();
}

double TTskpRecord::Number(const QString &name) const
{
    return Value(name).toDouble();
}

int TTskpRecord::Int(const QString &name) const
{
    // Rounds to the nearest whole number, so 2.6 gives 3.
    return qRound(Value(name).toDouble());
}

bool TTskpRecord::Flag(const QString &name) const
{
    return Value(name).toBool();
}

QDate TTskpRecord::Date(const QString &name) const
{
    return asDate(Value(name));
}

TTskpList ReadTskpList(TDataSet &dataSet)
{
    TTskpList list;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        list.Columns << dataSet.Fields(i)->FieldName();
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        list.Rows << TTskpRecord(list.Columns, dataSet.GetValues());
    return list;
}

QList<TTskpRecord> TskpDetails(const TTskpList &details, const QString &link, const TTskpRecord &master)
{
    QList<TTskpRecord> rows;
    const QString key = master.Text(link);
    for (const TTskpRecord &row : details.Rows)
        if (row.Text(link) == key)
            rows << row;
    return rows;
}
