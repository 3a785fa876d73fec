/*
 * Holds one settings file in memory as an ordered list of sections, each with its raw key=value
 * lines, and answers reads from that copy. The constructor loads the file, the write methods
 * change the copy and mark it modified, and UpdateFile, called directly or by the destructor,
 * writes it back whole. Integers and dates go through ReadString and WriteString as text, so the
 * rule that an empty value equals a missing key holds for them too.
 */
#include "data/pending/ExIniFile.h"

#include "platform/sys/Exception.h"

#include <QFile>

namespace pending {

namespace {

// A line without "=" would yield its whole text as the key, hence the second test. Among duplicate
// keys the first one wins.
qsizetype KeyLine(const QStringList &lines, const QString &ident)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].section(QLatin1Char('='), 0, 0).compare(ident, Qt::CaseInsensitive) == 0 &&
            lines[i].contains(QLatin1Char('=')))
            return i;
    return -1;
}

} // namespace

TExIniFile::TExIniFile(const QString &fileName) : m_fileName(fileName)
{
    QFile file(fileName);
    // A file that cannot be opened leaves the object empty, so reads give their defaults until
    // something is written.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            m_sections.append({line.mid(1, line.size() - 2), {}});
        else if (!line.isEmpty() && !m_sections.isEmpty())
            m_sections.last().lines.append(line);
    }
}

TExIniFile::~TExIniFile()
{
    if (m_modified) {
        try {
            // An exception leaving a destructor would end the program; call UpdateFile directly to
            // learn of a file that cannot be opened.
            UpdateFile();
        } catch (const Exception &) {
        }
    }
}

void TExIniFile::UpdateFile()
{
    QStringList out;
    for (const Section &s : m_sections) {
        if (!out.isEmpty())
            out.append(QString());
        out.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        out.append(s.lines);
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Nelze zapsat soubor %1.").arg(m_fileName));
    for (const QString &line : out)
        file.write(line.toUtf8() + "\r\n");
    m_modified = false;
}

TExIniFile::Section *TExIniFile::Find(const QString &section)
{
    for (Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TExIniFile::Section *TExIniFile::Find(const QString &section) const
{
    return const_cast<TExIniFile *>(this)->Find(section);
}

QString TExIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Section *s = Find(section);
    const qsizetype i = s ? KeyLine(s->lines, ident) : -1;
    // Takes everything after the first "=", so "a=b=c" gives "b=c".
    const QString value = i < 0 ? QString() : s->lines[i].section(QLatin1Char('='), 1);
    return value.isEmpty() ? defaultValue : value;
}

void TExIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    Section *s = Find(section);
    if (!s) {
        m_sections.append({section, {}});
        // Taken after the append, which may move the sections and invalidate earlier pointers.
        s = &m_sections.last();
    }
    const qsizetype i = KeyLine(s->lines, ident);
    if (value.isEmpty()) {
        if (i >= 0)
            s->lines.removeAt(i);
    } else if (i >= 0) {
        s->lines[i] = ident + QLatin1Char('=') + value;
    } else {
        s->lines.append(ident + QLatin1Char('=') + value);
    }
    m_modified = true;
}

qint32 TExIniFile::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const
{
    bool ok = false;
    const qint32 value = ReadString(section, ident, QString()).toInt(&ok);
    // A missing key, text that is no number and a number out of range all leave ok false.
    return ok ? value : defaultValue;
}

void TExIniFile::WriteInteger(const QString &section, const QString &ident, qint32 value)
{
    WriteString(section, ident, QString::number(value));
}

QDateTime TExIniFile::ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const
{
    const QDateTime value =
        QDateTime::fromString(ReadString(section, ident, QString()), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return value.isValid() ? value : defaultValue;
}

void TExIniFile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    // An invalid date turns into an empty text, which removes the key.
    WriteString(section, ident, value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

void TExIniFile::DeleteKey(const QString &section, const QString &ident) { WriteString(section, ident, QString()); }

} // namespace pending
