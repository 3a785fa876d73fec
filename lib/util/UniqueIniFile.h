#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The in-memory copy of one settings file, shared by every TExIniFile opened on that file in this
// process. There is one per canonical path; GetUniqueIniFile finds or creates it.
class TUniqueIniFile
{
public:
    // The cache of the file, created (and the file read) when this process has none for it yet.
    static TUniqueIniFile *GetUniqueIniFile(const QString &fileName);
    // Drops one reference; the last one writes a modified cache back and frees it.
    static void Release(TUniqueIniFile *cache);

    // Each component as the file system spells it; a component that cannot be found stays as given.
    static QString ExpandLongPathName(const QString &path);

    TUniqueIniFile(const TUniqueIniFile &) = delete;
    TUniqueIniFile &operator=(const TUniqueIniFile &) = delete;
    ~TUniqueIniFile();

    const QString &FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // The three-way write: all empty writes the file back, an empty ident erases the section, an empty
    // value removes the key.
    void WriteString(const QString &section, const QString &ident, const QString &value);
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    // Writes the cache back; a file that exists and already holds these bytes is left untouched.
    void UpdateFile();

private:
    struct Section
    {
        QString name;
        QStringList lines;
    };

    explicit TUniqueIniFile(QString fileName);
    void Load();
    const Section *FindSection(const QString &name) const;
    Section *FindSection(const QString &name);
    Section &SectionForWrite(const QString &name);
    static qsizetype FindKey(const QStringList &lines, const QString &ident);
    static QString SectionKey(const QString &name) { return name.toCaseFolded(); }
    QByteArray Serialised() const;

    QString m_fileName;
    QStringList m_preamble;
    std::vector<Section> m_sections;
    QHash<QString, std::size_t> m_sectionIndex; // section name case-folded -> index in m_sections
    QByteArray m_stored;                        // the bytes last read from or written to the file
    bool m_modified = false;
    int m_refCount = 0;
};
