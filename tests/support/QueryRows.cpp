#include "tests/support/QueryRows.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

QStringList QueryRows(TDatabase &db, const QString &sql)
{
    TSqlStatement st(db, sql);
    QStringList result;
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.column(i);
            row << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        result << row.join(u'|');
    }
    return result;
}

QStringList StoredRows(TDatabase &db, const QString &sql)
{
    TSqlStatement q(db, sql);
    QStringList rows;
    while (q.step()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant v = q.column(c);
            values << (v.isNull() ? QStringLiteral("null")
                                  : QString::fromLatin1(v.typeName()) + QLatin1Char(' ') +
                                        (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                         : v.toString()));
        }
        rows << values.join(QStringLiteral(" | "));
    }
    return rows;
}
