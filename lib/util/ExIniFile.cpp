#include "lib/util/ExIniFile.h"

#include "lib/util/UniqueIniFile.h"
#include "platform/sys/Exception.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtDebug>

#include <optional>

namespace {

TExIniFile::WriteErrorHandler &WriteErrorHandlerSlot()
{
    static TExIniFile::WriteErrorHandler handler;
    return handler;
}

std::optional<qint32> IntegerFromText(const QString &text)
{
    bool ok = false;
    if (text.size() > 2 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
        const quint32 v = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<qint32>(qint32(v)) : std::nullopt;
    }
    if (text.startsWith(u'$')) {
        const quint32 v = text.mid(1).toUInt(&ok, 16);
        return ok ? std::optional<qint32>(qint32(v)) : std::nullopt;
    }
    const qint32 v = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

// Numbers are kept with "," as the decimal separator whatever the user's locale is.
std::optional<double> FloatFromText(const QString &text)
{
    if (text.contains(u'.'))
        return std::nullopt;
    QString c = text.trimmed();
    c.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString FloatToText(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', u',');
    // The exponent as the settings files have always carried it: "E", a sign only when negative, no
    // leading zeros (1E20, 1,5E-7).
    static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d+)$"));
    const QRegularExpressionMatch m = exponent.match(text);
    if (m.hasMatch()) {
        const QString sign = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
        text = text.left(m.capturedStart()) + u'E' + sign + m.captured(2);
    }
    return text;
}

std::optional<int> Number(const QString &part)
{
    if (part.isEmpty())
        return std::nullopt;
    for (QChar c : part)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int v = part.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Two-digit years fall in the century window of 70 years back from today.
int ExpandYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    const int base = QDate::currentDate().year() - 70;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

// "dd.mm.yyyy"; one-digit days and months and two-digit years are accepted as the classic reader did.
std::optional<QDate> DateFromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto d = Number(parts[0]), m = Number(parts[1]), y = Number(parts[2]);
    if (!d || !m || !y)
        return std::nullopt;
    const QDate date(ExpandYear(*y, parts[2].size()), *m, *d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "hh:nn:ss" on the 24-hour clock; the seconds may be left out.
std::optional<QTime> TimeFromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto h = Number(parts[0]), n = Number(parts[1]);
    const auto s = parts.size() == 3 ? Number(parts[2]) : std::optional<int>(0);
    if (!h || !n || !s)
        return std::nullopt;
    const QTime time(*h, *n, *s);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<QDateTime> DateTimeFromText(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    const auto date = DateFromText(blank < 0 ? t : t.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = TimeFromText(t.mid(blank + 1));
    return time ? std::optional<QDateTime>(QDateTime(*date, *time)) : std::nullopt;
}

QString IniDateToText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString TimeToText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TExIniFile::TExIniFile(const QString &fileName)
    : m_cache(TUniqueIniFile::GetUniqueIniFile(fileName))
{}

TExIniFile::~TExIniFile()
{
    try {
        TUniqueIniFile::Release(m_cache);
    } catch (const Exception &e) {
        if (const auto &handler = WriteErrorHandlerSlot())
            handler(e.Message());
        else
            qWarning().noquote() << e.Message();
    }
}

void TExIniFile::SetWriteErrorHandler(WriteErrorHandler handler)
{
    WriteErrorHandlerSlot() = std::move(handler);
}

QString TExIniFile::GetFileName() const
{
    return m_cache->FileName();
}

void TExIniFile::UpdateFile()
{
    m_cache->UpdateFile();
}

bool TExIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return ReadSection(section).contains(ident, Qt::CaseInsensitive);
}

QString TExIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    return m_cache->ReadString(section, ident, defaultValue);
}

void TExIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    m_cache->WriteString(section, ident, value);
}

qint32 TExIniFile::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : IntegerFromText(text).value_or(defaultValue);
}

void TExIniFile::WriteInteger(const QString &section, const QString &ident, qint32 value)
{
    WriteString(section, ident, QString::number(value));
}

bool TExIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TExIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TExIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : FloatFromText(text).value_or(defaultValue);
}

QDate TExIniFile::ReadDate(const QString &section, const QString &ident, const QDate &defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : DateFromText(text).value_or(defaultValue);
}

QTime TExIniFile::ReadTime(const QString &section, const QString &ident, const QTime &defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : TimeFromText(text).value_or(defaultValue);
}

QDateTime TExIniFile::ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : DateTimeFromText(text).value_or(defaultValue);
}

void TExIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, FloatToText(value));
}

void TExIniFile::WriteDate(const QString &section, const QString &ident, const QDate &value)
{
    WriteString(section, ident, IniDateToText(value));
}

void TExIniFile::WriteTime(const QString &section, const QString &ident, const QTime &value)
{
    WriteString(section, ident, TimeToText(value));
}

void TExIniFile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, IniDateToText(value.date()) + u' ' + TimeToText(value.time()));
}

QStringList TExIniFile::ReadSection(const QString &section) const
{
    return m_cache->ReadSection(section);
}

QStringList TExIniFile::ReadSections() const
{
    return m_cache->ReadSections();
}

QStringList TExIniFile::ReadSectionValues(const QString &section) const
{
    return m_cache->ReadSectionValues(section);
}

void TExIniFile::EraseSection(const QString &section)
{
    m_cache->EraseSection(section);
}

void TExIniFile::DeleteKey(const QString &section, const QString &ident)
{
    m_cache->WriteString(section, ident, QString());
}
