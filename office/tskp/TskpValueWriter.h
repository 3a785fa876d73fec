#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The value text an agenda writes for one official form: "[FormHead]" with the form definition's id,
// "[Values]" with one line of key, "=" and value per item in the order the form lists them, an empty line
// and, for most forms, "[Comment]" with one line naming what the form is about. Lines end with CR LF.
class TTskpValues
{
public:
    // The text as it is: no quoting, no trimming; an empty text gives the key and "=" alone.
    void AddTskpValue(const QString &key, const QString &value);
    // The number rounded half away from zero to 10^order (whole units by default), in the workstation's
    // general form: its decimal separator, no thousands separator, no trailing zeros.
    void AddTskpFloat(const QString &key, double value, int order = 0);
    void AddTskpInt(const QString &key, qint64 value);
    // "1" or "0".
    void AddTskpBool(const QString &key, bool value);
    // The date's short text (day.month.year without leading zeros); empty for a date not given.
    void AddTskpDate(const QString &key, const QDate &date);

    const QStringList &Lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The short date text of a value text.
QString TskpDateText(const QDate &date);

// The whole value text; without a comment the text ends with the empty line.
QString TskpValueText(const QString &defId, const TTskpValues &values, const std::optional<QString> &comment);
