/*
 * Builds a condition for the current record from its primary key fields, which both functions get
 * from GetPrimaryKeyFields. The filter version writes the values into the text as literals, the
 * SQL version binds them as parameters. With no key fields the loops do not run and the result is
 * empty.
 */
#include "lib/util/PrimaryKeyConditions.h"

#include "lib/util/FilterLiterals.h"
#include "lib/util/RecordKeys.h"
#include "platform/db/TDataSet.h"

#include <QStringList>

namespace {

QString filterLiteral(const TField &field)
{
    const QVariant v = field.Value();
    // The types named here need a literal form of their own; the rest use the field's plain text.
    switch (field.DataType()) {
    case ftString:
    case ftMemo:
        return StrToFilter(field.AsString());
    case ftDate:
        return DateToFilter(v.toDate());
    case ftDateTime:
        return DateTimeToFilter(v.toDateTime());
    case ftTime:
        return TimeToFilter(v.toTime());
    case ftBoolean:
        return BoolToFilter(v.toBool());
    case ftFloat:
        return FormatFloatFilter(v.toDouble());
    default:
        return field.AsString();
    }
}

} // namespace

QString GetPrimaryKeyFilterText(TDataSet &dataSet)
{
    QList<TField *> fields;
    GetPrimaryKeyFields(dataSet, fields);
    QString text;
    for (const TField *field : fields) {
        if (!text.isEmpty())
            text += QStringLiteral("and");
        // A null needs IS NULL, since a comparison with = does not match it in SQL. Two fields
        // give (A=1)and(B IS NULL). Both arguments go into one arg call, so a % sign inside a
        // value is not taken for a placeholder.
        text += field->IsNull() ? QStringLiteral("(%1 IS NULL)").arg(field->FieldName())
                                : QStringLiteral("(%1=%2)").arg(field->FieldName(), filterLiteral(*field));
    }
    return text;
}

TSqlText GetPrimaryKeySqlCondition(const QString &alias, TDataSet &dataSet)
{
    QList<TField *> fields;
    GetPrimaryKeyFields(dataSet, fields);
    TSqlText sql;
    for (const TField *field : fields) {
        const QString name = QLatin1Char('"') + field->FieldName() + QLatin1Char('"');
        const QString reference = alias.isEmpty() ? name : alias + QLatin1Char('.') + name;
        if (!sql.isEmpty())
            sql.append(QStringLiteral("and"));
        if (field->IsNull()) {
            sql.append(QStringLiteral("(") + reference + QStringLiteral(" IS NULL)"));
        } else {
            sql.append(QStringLiteral("(") + reference + QLatin1Char('='));
            // The value is bound in its storage form, between the opening and the closing piece of
            // the term.
            sql.append(SqlParam(field->toStorage(field->Value())));
            sql.append(QStringLiteral(")"));
        }
    }
    return sql;
}
