/*
 * Assembles insert, update, delete and condition texts from fragments that carry their values
 * beside them. Each value enters as a fragment of its own, ":p1" from SqlParam, and append shifts
 * its number past the values already held. Table and column names go into the text as given, so
 * the caller must quote them where needed.
 */
#include "lib/util/SqlText.h"

#include "platform/sys/Exception.h"

#include <QRegularExpression>
#include <QStringList>

// The offset is the number of values held before the append: with two values here, ":p1" of the
// other fragment becomes ":p3". A placeholder used twice keeps one number and one value. The
// numbers fit only if each fragment's placeholders count its own Params from 1.
TSqlText &TSqlText::append(const TSqlText &other)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(:p(\d+)\b)"));
    const qsizetype offset = Params.size();
    QString text;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(other.Sql);
    while (it.hasNext()) {
        const auto m = it.next();
        text += QStringView(other.Sql).mid(last, m.capturedStart() - last);
        text += QStringLiteral(":p") + QString::number(m.captured(1).toLongLong() + offset);
        last = m.capturedEnd();
    }
    text += QStringView(other.Sql).mid(last);
    Sql += text;
    Params += other.Params;
    return *this;
}

TSqlText &TSqlText::append(const QString &sql)
{
    Sql += sql;
    return *this;
}

TSqlText SqlParam(const QVariant &value)
{
    return TSqlText{QStringLiteral(":p1"), {value}};
}

namespace {

// An empty list would give a statement without columns, which SQL rejects.
void checkPairs(const TSqlPairs &pairs)
{
    if (pairs.isEmpty())
        throw Exception(QStringLiteral("Seznam nesmi byt prazdny"));
}

} // namespace

TSqlText BuildInsertSql(const QString &tableRef, const TSqlPairs &pairs)
{
    checkPairs(pairs);
    QStringList names;
    TSqlText values;
    for (const auto &[name, value] : pairs) {
        names << name;
        if (!values.isEmpty())
            values.append(QStringLiteral(","));
        values.append(SqlParam(value));
    }
    TSqlText sql{QStringLiteral("insert into ") + tableRef + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                     QStringLiteral(") values ("),
                 {}};
    return sql.append(values).append(QStringLiteral(")"));
}

// The condition comes last, so with two pairs its ":p1" turns into ":p3". An empty condition
// leaves out "where", and the statement then covers the whole table.
TSqlText BuildUpdateSql(const QString &tableRef, const TSqlPairs &pairs, const TSqlText &where)
{
    checkPairs(pairs);
    TSqlText sql{QStringLiteral("update ") + tableRef + QStringLiteral(" set "), {}};
    bool first = true;
    for (const auto &[name, value] : pairs) {
        sql.append((first ? QString() : QStringLiteral(",")) + name + QLatin1Char('='));
        sql.append(SqlParam(value));
        first = false;
    }
    if (!where.isEmpty())
        sql.append(QStringLiteral(" where ")).append(where);
    return sql;
}

TSqlText BuildDeleteSql(const QString &tableRef, const TSqlText &where)
{
    TSqlText sql{QStringLiteral("delete from ") + tableRef, {}};
    if (!where.isEmpty())
        sql.append(QStringLiteral(" where ")).append(where);
    return sql;
}

// Op is put in without added blanks. The brackets keep an "or" inside either side from binding
// across Op.
TSqlText JoinCondition(const TSqlText &a, const QString &op, const TSqlText &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    TSqlText sql{QStringLiteral("("), {}};
    return sql.append(a).append(QStringLiteral(")") + op + QStringLiteral("(")).append(b).append(QStringLiteral(")"));
}

QString JoinCondition(const QString &a, const QString &op, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return QStringLiteral("(%1)%2(%3)").arg(a, op, b);
}
