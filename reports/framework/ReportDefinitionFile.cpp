/*
 * Reads, edits and writes report definitions as a list of lines instead of a parsed structure, so
 * that comments, blanks and raw SQL survive an edit. Each lookup scans the lines anew through
 * sectionLine and keyLine, and no index has to be kept up to date when SetValue changes or inserts
 * a line. The line end style and the presence of a final line end are remembered at reading and
 * used again at writing.
 */
#include "reports/framework/ReportDefinitionFile.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isSectionLine(const QString &line)
{
    // The bracket must be the very first character; an indented "[" is an ordinary line.
    return line.startsWith(u'[');
}

QString sectionName(const QString &line)
{
    const qsizetype end = line.indexOf(u']');
    // Without a closing bracket the rest of the line is the name: both "[Obdobi]" and "[Obdobi"
    // give "Obdobi".
    return line.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

} // namespace

TReportDefinitionFile TReportDefinitionFile::Load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Definici sestavy %1 nelze přečíst: %2").arg(path, file.errorString()));
    return FromBytes(file.readAll());
}

TReportDefinitionFile TReportDefinitionFile::FromBytes(const QByteArray &bytes)
{
    TReportDefinitionFile result;
    const QString text = FromCp1250(bytes);
    if (text.isEmpty())
        return result;
    // Text without any line end gets CRLF, which then applies to lines added later. When both
    // kinds occur, CRLF is the separator and a lone LF stays inside its line.
    result.m_newline = text.contains(QStringLiteral("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                                         : QStringLiteral("\n");
    result.m_finalNewline = text.endsWith(u'\n');
    QString body = text;
    // The final line end is cut first, otherwise split would yield an extra empty line at the end.
    if (result.m_finalNewline)
        body.chop(result.m_newline.size() == 2 && body.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    result.m_lines = body.split(result.m_newline);
    return result;
}

QByteArray TReportDefinitionFile::ToBytes() const
{
    // A file holding just one line end has one empty line in the list, so it does not count as
    // empty here and keeps its line end.
    if (m_lines.isEmpty())
        return {};
    QString text = m_lines.join(m_newline);
    if (m_finalNewline)
        text += m_newline;
    return ToCp1250(text);
}

void TReportDefinitionFile::Save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the old definition in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToBytes()) < 0 || !file.commit())
        throw Exception(QStringLiteral("Definici sestavy %1 nelze zapsat: %2").arg(path, file.errorString()));
}

qsizetype TReportDefinitionFile::sectionLine(const QString &section) const
{
    // When a section name occurs twice, the first one is found and the later one is not reached by
    // key.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype TReportDefinitionFile::keyLine(const QString &section, const QString &key) const
{
    const qsizetype start = sectionLine(section);
    if (start < 0)
        return -1;
    for (qsizetype i = start + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        // A line starting with "=" has no key and is passed over. Among equal keys the first one
        // counts.
        if (eq > 0 && m_lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TReportDefinitionFile::Value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype line = keyLine(section, key);
    if (line < 0)
        return defaultValue;
    // Cut at the first "=", so the value may hold more of them: "Podm=A=1" gives "A=1".
    const QString value = m_lines[line].mid(m_lines[line].indexOf(u'=') + 1).trimmed();
    return value.isEmpty() ? defaultValue : value;
}

int TReportDefinitionFile::IntValue(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key gives an empty text, which fails to convert and so leads to the default just
    // as a malformed number does.
    const int value = Value(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool TReportDefinitionFile::BoolValue(const QString &section, const QString &key, bool defaultValue) const
{
    const QString value = Value(section, key);
    if (value.isEmpty())
        return defaultValue;
    // Compared as text: anything except exactly "0" is true, "00" and "false" included.
    return value != u"0";
}

void TReportDefinitionFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    const qsizetype line = keyLine(section, key);
    if (line >= 0) {
        // Keeps the key as it was spelled, with the blanks before "=", but not those after it:
        // setting 7 over "Pocet = 5" gives "Pocet =7".
        m_lines[line] = m_lines[line].left(m_lines[line].indexOf(u'=') + 1) + value;
        return;
    }
    qsizetype start = sectionLine(section);
    if (start < 0) {
        // Parts the new section from the text above with one empty line, unless there already is
        // one or the file is empty.
        if (!m_lines.isEmpty() && !m_lines.last().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
        return;
    }
    // After the section's last key, before the empty lines that part it from the next.
    qsizetype end = start + 1;
    while (end < m_lines.size() && !isSectionLine(m_lines[end]))
        ++end;
    // Stops right after the header, so in a section with nothing but empty lines the key goes
    // directly below "[name]".
    while (end > start + 1 && m_lines[end - 1].trimmed().isEmpty())
        --end;
    m_lines.insert(end, key + u'=' + value);
}

QStringList TReportDefinitionFile::Sections() const
{
    QStringList result;
    for (const QString &line : m_lines)
        if (isSectionLine(line))
            result << sectionName(line);
    return result;
}

QStringList TReportDefinitionFile::Keys(const QString &section) const
{
    QStringList result;
    const qsizetype start = sectionLine(section);
    if (start < 0)
        return result;
    for (qsizetype i = start + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq > 0)
            result << m_lines[i].left(eq).trimmed();
    }
    return result;
}

QString TReportDefinitionFile::RawSection(const QString &name) const
{
    // Stricter than the search by key: the whole line must equal "[name]" apart from case, so a
    // header with trailing blanks is not found here although sectionLine finds it.
    const QString header = u'[' + name + u']';
    qsizetype start = -1;
    for (qsizetype i = 0; i < m_lines.size() && start < 0; ++i)
        if (m_lines[i].compare(header, Qt::CaseInsensitive) == 0)
            start = i;
    if (start < 0)
        return {};
    QStringList body;
    for (qsizetype i = start + 1; i < m_lines.size() && !m_lines[i].isEmpty() && !isSectionLine(m_lines[i]); ++i)
        body << m_lines[i];
    return body.join(u'\r');
}
