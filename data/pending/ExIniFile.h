#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Stand-in for the shared settings-file cache until it is available to this layer: the few
// operations the program parameters use, on a private copy of one file. Same names and meaning, so
// that the switch is one include.
namespace pending {

class TExIniFile
{
public:
    explicit TExIniFile(const QString &fileName);
    ~TExIniFile();
    TExIniFile(const TExIniFile &) = delete;
    TExIniFile &operator=(const TExIniFile &) = delete;

    QString GetFileName() const { return m_fileName; }
    void UpdateFile();
    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    qint32 ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, qint32 value);
    QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const;
    void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);
    void DeleteKey(const QString &section, const QString &ident);

private:
    struct Section
    {
        QString name;
        QStringList lines;
    };
    Section *Find(const QString &section);
    const Section *Find(const QString &section) const;

    QString m_fileName;
    QList<Section> m_sections;
    bool m_modified = false;
};

} // namespace pending
