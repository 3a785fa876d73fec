#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

class TUniqueIniFile;

// The reader and writer of every settings file. All objects opened on one file, under any spelling of
// its path, share one in-memory cache; the file is written back when the last of them goes away or on
// UpdateFile. Files are code page 1250 with CR LF lines.
class TExIniFile
{
public:
    explicit TExIniFile(const QString &fileName);
    virtual ~TExIniFile();
    TExIniFile(const TExIniFile &) = delete;
    TExIniFile &operator=(const TExIniFile &) = delete;

    // A write-back that fails while the last object on a file is destroyed cannot be thrown from the
    // destructor; it goes here (by default to the log).
    using WriteErrorHandler = std::function<void(const QString &message)>;
    static void SetWriteErrorHandler(WriteErrorHandler handler);

    QString GetFileName() const;
    virtual void UpdateFile();
    virtual bool ValueExists(const QString &section, const QString &ident) const;

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    qint32 ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, qint32 value);
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);

    virtual double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    virtual QDate ReadDate(const QString &section, const QString &ident, const QDate &defaultValue) const;
    virtual QTime ReadTime(const QString &section, const QString &ident, const QTime &defaultValue) const;
    virtual QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue) const;
    virtual void WriteFloat(const QString &section, const QString &ident, double value);
    virtual void WriteDate(const QString &section, const QString &ident, const QDate &value);
    virtual void WriteTime(const QString &section, const QString &ident, const QTime &value);
    virtual void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);

    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

private:
    TUniqueIniFile *m_cache;
};
