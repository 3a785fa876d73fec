#include "platform/db/SqlQuoting.h"

namespace {
QString quoted(const QString &text, QChar quote)
{
    return quote + QString(text).replace(quote, QString(2, quote)) + quote;
}
} // namespace

QString QuoteIdentifier(const QString &name)
{
    return quoted(name, QLatin1Char('"'));
}

QString QuoteLiteral(const QString &text)
{
    return quoted(text, QLatin1Char('\''));
}

qsizetype QuotedEnd(const QString &sql, qsizetype start)
{
    const QChar quote = sql.at(start);
    const qsizetype n = sql.size();
    for (qsizetype i = start + 1; i < n; ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < n && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

QString Unquoted(const QString &quoted)
{
    if (quoted.isEmpty())
        return quoted;
    const QChar quote = quoted.front();
    const qsizetype end = quoted.size() > 1 && quoted.back() == quote ? quoted.size() - 1 : quoted.size();
    return quoted.mid(1, end - 1).replace(QString(2, quote), QString(quote));
}
