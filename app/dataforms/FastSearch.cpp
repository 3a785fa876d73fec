#include "app/dataforms/FastSearch.h"

#include "lib/datasets/DataSetRoutines.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDate>
#include <QScopeGuard>

#include <cmath>

namespace {

QString withoutSpaces(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0xA0));
    return text;
}

bool isIntegerField(const TField &field)
{
    return field.DataType() == ftInteger || field.DataType() == ftSmallint;
}

bool isFloatField(const TField &field)
{
    return field.DataType() == ftFloat || field.DataType() == ftCurrency;
}

} // namespace

TFastSearchCondition FastSearchCondition(const TField &field, const QString &text)
{
    TFastSearchCondition condition;
    if (text.isEmpty())
        return condition;
    switch (field.DataType()) {
    case ftDate: {
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        if (date.isValid())
            condition = {TFastSearchCondition::Equal, date};
        return condition;
    }
    case ftFloat:
    case ftCurrency: {
        // Thousands separators and spaces go, the decimal comma becomes a point.
        QString number = withoutSpaces(text);
        number.replace(u',', u'.');
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (!number.isEmpty() && ok)
            condition = {TFastSearchCondition::Equal, value};
        return condition;
    }
    case ftBoolean: {
        const QString upper = withoutSpaces(text).toUpper() + QLatin1Char('T');
        condition = {TFastSearchCondition::Equal, upper.startsWith(u'T') || upper.startsWith(u'A')};
        return condition;
    }
    case ftInteger:
    case ftSmallint: {
        bool ok = false;
        const qlonglong value = withoutSpaces(text).toLongLong(&ok);
        if (ok)
            condition = {TFastSearchCondition::Equal, value};
        return condition;
    }
    default:
        if (text.startsWith(u'*'))
            condition = {TFastSearchCondition::Contains, text.mid(1)};
        else
            condition = {TFastSearchCondition::Prefix, text};
        return condition;
    }
}

bool TFastSearchCondition::Matches(const TField &field) const
{
    const QVariant value = field.Value();
    switch (Match) {
    case None:
        return false;
    case Equal:
        if (value.isNull())
            return field.DataType() == ftBoolean && !Value.toBool();
        if (field.DataType() == ftDate)
            return field.AsDateTime().date() == Value.toDate();
        if (field.DataType() == ftBoolean)
            return field.AsBoolean() == Value.toBool();
        if (isFloatField(field))
            return std::abs(field.AsFloat() - Value.toDouble()) < 1e-9;
        if (isIntegerField(field))
            return qlonglong(field.AsInteger()) == Value.toLongLong();
        return field.AsString().compare(Value.toString(), Qt::CaseInsensitive) == 0;
    case Prefix:
        return field.AsString().startsWith(Value.toString(), Qt::CaseInsensitive);
    case Contains:
        return field.AsString().contains(Value.toString(), Qt::CaseInsensitive);
    }
    return false;
}

namespace {

bool isLeadingKeyField(TDataSet &dataSet, const QString &fieldName)
{
    auto *table = dynamic_cast<TTable *>(&dataSet);
    if (!table)
        return false;
    const QString fields = GetActiveIndexFields(*table);
    return fields.section(u';', 0, 0).compare(fieldName, Qt::CaseInsensitive) == 0;
}

bool scan(TDataSet &dataSet, const TField &field, const TFastSearchCondition &condition)
{
    const TBookmark start = dataSet.GetBookmark();
    dataSet.DisableControls();
    const auto enable = qScopeGuard([&] { dataSet.EnableControls(); });
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        if (condition.Matches(field))
            return true;
    if (!start.isEmpty())
        dataSet.GotoBookmark(start);
    return false;
}

} // namespace

bool LocateFastSearch(TDataSet &dataSet, const QString &fieldName, const TFastSearchCondition &condition)
{
    TField *field = dataSet.FindField(fieldName);
    if (!field || condition.IsEmpty())
        return false;
    const bool keyed = condition.Match != TFastSearchCondition::Contains && field->DataType() != ftBoolean &&
                       isLeadingKeyField(dataSet, fieldName);
    if (keyed) {
        TLocateOptions options = loCaseInsensitive;
        if (condition.Match == TFastSearchCondition::Prefix)
            options |= loPartialKey;
        if (dataSet.Locate(fieldName, condition.Value, options))
            return true;
    }
    return scan(dataSet, *field, condition);
}
