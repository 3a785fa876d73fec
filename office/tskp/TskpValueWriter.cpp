/*
 * Collects lines of key, "=" and value in the order of the calls and wraps them into the sectioned
 * value text. The typed methods all end in AddTskpValue, which neither sorts nor replaces, so a
 * repeated key gives two lines.
 */
#include "office/tskp/TskpValueWriter.h"

#include "office/tskp/ValueText.h"

#include "lib/util/NumberText.h"
#include "lib/util/Rounding.h"

void TTskpValues::AddTskpValue(const QString &key, const QString &value)
{
    m_lines << key + QLatin1Char('=') + value;
}

void TTskpValues::AddTskpFloat(const QString &key, double value, int order)
{
    // A rounded zero may carry a sign; the form shows it as a plain 0.
    const double rounded = static_cast<double>(RoundEx(order, value)) + 0.0;
    // Negative zero compares equal to 0, so -0.4 at order 0 is written as "0". At order 2, 1250
    // becomes 1300.
    AddTskpValue(key, FloatToStr(rounded == 0 ? 0.0 : rounded));
}

void TTskpValues::AddTskpInt(const QString &key, qint64 value)
{
    AddTskpValue(key, QString::number(value));
}

void TTskpValues::AddTskpBool(const QString &key, bool value)
{
    AddTskpValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TTskpValues::AddTskpDate(const QString &key, const QDate &date)
{
    AddTskpValue(key, TskpDateText(date));
}

QString TskpDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString TskpValueText(const QString &defId, const TTskpValues &values, const std::optional<QString> &comment)
{
    QStringList lines{QStringLiteral("[FormHead]"), QStringLiteral("DefID=") + defId, QStringLiteral("[Values]")};
    // The empty text added after the items makes the closing empty line.
    lines << values.Lines() << QString();
    if (comment)
        lines << QStringLiteral("[Comment]") << *comment;
    return JoinValueTextLines(lines);
}
