#pragma once

#include <QString>
#include <QStringList>

// A report definition's text: an INI file in code page 1250 whose SQL and description sections are raw
// lines. The lines are kept as read, so that a definition written back is the same file byte for byte
// except for the values that were set.
class TReportDefinitionFile
{
public:
    TReportDefinitionFile() = default;
    // Reads the file; a missing file gives an empty definition. Exception (Czech, naming the file) when it
    // exists but cannot be read.
    static TReportDefinitionFile Load(const QString &path);
    static TReportDefinitionFile FromBytes(const QByteArray &bytes);
    QByteArray ToBytes() const;
    // Exception naming the file when it cannot be written.
    void Save(const QString &path) const;

    // The value of key=value in the section (names without case); the default for a missing or empty value.
    QString Value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int IntValue(const QString &section, const QString &key, int defaultValue) const;
    bool BoolValue(const QString &section, const QString &key, bool defaultValue) const;
    // Replaces the value in place, or appends the key to its section (the section to the file).
    void SetValue(const QString &section, const QString &key, const QString &value);

    QStringList Sections() const;
    // The keys of a section in file order.
    QStringList Keys(const QString &section) const;
    // The lines after the line "[name]" up to the first empty line or the next section, joined with CR.
    QString RawSection(const QString &name) const;

private:
    qsizetype sectionLine(const QString &section) const;
    qsizetype keyLine(const QString &section, const QString &key) const;

    QStringList m_lines;
    QString m_newline = QStringLiteral("\r\n");
    bool m_finalNewline = true;
};
