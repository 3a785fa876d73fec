#include "tests/support/QueryRows.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <functional>

namespace {
// Every row of the query, each value written by Value and the row's values joined by Separator.
QStringList rowsOf(TDatabase &db, const QString &sql, const std::function<QString(const QVariant &)> &value,
                   const QString &separator)
{
    TSqlStatement st(db, sql);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c)
            values << value(st.column(c));
        rows << values.join(separator);
    }
    return rows;
}
} // namespace

QStringList QueryRows(TDatabase &db, const QString &sql)
{
    return rowsOf(
        db, sql,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString();
        },
        QStringLiteral("|"));
}

QStringList StoredRows(TDatabase &db, const QString &sql)
{
    return rowsOf(
        db, sql,
        [](const QVariant &v) -> QString {
            if (v.isNull())
                return QStringLiteral("null");
            return QString::fromLatin1(v.typeName()) + QLatin1Char(' ') +
                   (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        },
        QStringLiteral(" | "));
}
