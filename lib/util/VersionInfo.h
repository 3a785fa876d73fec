#pragma once

#include <QDateTime>
#include <QString>

#include <utility>

// The version of an executable file. Our executables carry the version of the build they come from;
// any other file has no version data (Valid is false, texts empty, numbers zero).
class TVersionInfo
{
public:
    explicit TVersionInfo(QString fileName);

    const QString &GetFileName() const { return m_fileName; }
    bool Valid() const { return m_valid; }
    // Language and code page of the version texts, "040504E2" (Czech, 1250); empty without version data.
    QString GetTranslationText() const;
    // Major << 16 | minor, release << 16 | build.
    std::pair<quint32, quint32> GetFileVersion() const;
    QString GetStringValue(const QString &name) const;
    QString GetFileVersionValue() const { return GetStringValue(QStringLiteral("FileVersion")); }
    // The file's last-write time; invalid without version data.
    QDateTime GetFileDate() const;

private:
    QString m_fileName;
    bool m_valid = false;
};

QString GetFileVersionString(const QString &fileName);

// This build's version as the version texts spell it: major.minor.release.build.
QString ProgramVersionText();
