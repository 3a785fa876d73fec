/*
 * Wraps one-value SQL reads, one statement run and a few text conversions for the report code. The
 * reads share one path: a statement text with its bound values goes to a helper that runs it and
 * takes the first column of the first row, with a flag that tells a missing row from a null value.
 * The callers differ in what they return for those two cases.
 */
#include "reports/framework/ReportLookups.h"

#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"

namespace {

TSqlText overTable(const QString &select, TTable &table, const TSqlText &condition)
{
    // The list of values starts empty, so the bound values are exactly those that the condition
    // brings.
    TSqlText sql{select + QStringLiteral(" FROM ") + GetSqlTableName(table), {}};
    if (!condition.isEmpty()) {
        sql.append(QStringLiteral(" WHERE "));
        sql.append(condition);
    }
    return sql;
}

// The first column of the first row; `found` false when there is no row.
QVariant firstValue(TDatabase &database, const TSqlText &sql, bool &found)
{
    TSqlStatement statement(database, sql.Sql);
    statement.bindAll(sql.Params);
    // The column is read only after a step that gave a row.
    found = statement.step();
    return found ? statement.column(0) : QVariant();
}

} // namespace

double QuerySumField(const QString &field, TTable &table, const TSqlText &condition)
{
    bool found = false;
    const QVariant sum = firstValue(
        *table.Database(), overTable(QStringLiteral("SELECT SUM(%1)").arg(QuoteIdentifier(field)), table, condition),
        found);
    // SUM over no rows still gives one row, holding null, so the null test covers the empty table
    // and `found` is not needed.
    return sum.isNull() ? 0.0 : sum.toDouble();
}

int QueryRecordCount(TTable &table, const TSqlText &condition)
{
    bool found = false;
    return firstValue(*table.Database(), overTable(QStringLiteral("SELECT COUNT(*)"), table, condition), found).toInt();
}

QVariant QueryScalar(TDatabase &database, const TSqlText &sql, const QVariant &defaultValue)
{
    bool found = false;
    const QVariant value = firstValue(database, sql, found);
    if (!found)
        return 0;
    return value.isNull() ? defaultValue : value;
}

qint64 QueryInt64(TDatabase &database, const TSqlText &sql)
{
    bool found = false;
    const QVariant value = firstValue(database, sql, found);
    // A null becomes an empty text and so 0; "12.5" also gives 0, since a fraction is not a whole
    // number.
    return found ? StrToInt64Safe(value.toString()) : 0;
}

void ExecSqlText(TQuery &query, const TSqlText &sql)
{
    query.SetSQL(sql.Sql);
    // The list counts from 0 and the names from 1: the first value goes to p1.
    for (int i = 0; i < sql.Params.size(); ++i)
        query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    query.ExecSQL();
}

qint64 StrToInt64Safe(const QString &text)
{
    bool ok = false;
    // Blanks around the digits are allowed (" 42 " gives 42); a number too large for 64 bits gives
    // 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString LookupText(TDatabase &database, const QString &tableRef, const QString &keyField, const QVariant &key,
                   const QString &resultField)
{
    // `tableRef` goes in as it stands, so the caller must pass finished SQL; only the two field
    // names are quoted here.
    TSqlText sql{QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ").arg(QuoteIdentifier(resultField), tableRef,
                                                                       QuoteIdentifier(keyField)),
                 {}};
    sql.append(SqlParam(key));
    bool found = false;
    const QVariant value = firstValue(database, sql, found);
    return found && !value.isNull() ? value.toString() : QString();
}

QString SyntheticAccountKey(const QString &account)
{
    // "311100" gives "311" and three blanks, six characters in all.
    return account.left(3) + QStringLiteral("   ");
}

QString TypUctuToRVZ(QChar typUctu)
{
    if (typUctu == u'A' || typUctu == u'P')
        return QStringLiteral("R");
    if (typUctu == u'N' || typUctu == u'V')
        return QStringLiteral("V");
    return QStringLiteral("Z");
}

QString JoinCommaSep(const QString &a, const QString &b)
{
    if (!a.isEmpty() && !b.isEmpty())
        return QStringLiteral("%1, %2").arg(a, b);
    return a.isEmpty() ? b : a;
}

QString FormatPocetDnu(int n)
{
    // Only 2 to 4 themselves take "dny": 22 gives "22 dnů".
    const QString noun = n == 1                 ? QStringLiteral("den")
                         : (n >= 2 && n <= 4) ? QStringLiteral("dny")
                                                : QStringLiteral("dnů");
    return QString::number(n) + u' ' + noun;
}
