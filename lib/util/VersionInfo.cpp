#include "lib/util/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr quint32 kMajor = TOVREL_VERSION_MAJOR;
constexpr quint32 kMinor = TOVREL_VERSION_MINOR;
constexpr quint32 kRelease = TOVREL_VERSION_PATCH;
constexpr quint32 kBuild = 0;

bool IsOwnExecutable(const QString &fileName)
{
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString given = QFileInfo(fileName).canonicalFilePath();
    return !given.isEmpty() && given == own;
}

} // namespace

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3.%4").arg(kMajor).arg(kMinor).arg(kRelease).arg(kBuild);
}

TVersionInfo::TVersionInfo(QString fileName)
    : m_fileName(std::move(fileName))
    , m_valid(IsOwnExecutable(m_fileName))
{}

QString TVersionInfo::GetTranslationText() const
{
    return m_valid ? QStringLiteral("040504E2") : QString();
}

std::pair<quint32, quint32> TVersionInfo::GetFileVersion() const
{
    if (!m_valid)
        return {0, 0};
    return {kMajor << 16 | kMinor, kRelease << 16 | kBuild};
}

QString TVersionInfo::GetStringValue(const QString &name) const
{
    if (!m_valid)
        return {};
    if (name == QLatin1String("FileVersion") || name == QLatin1String("ProductVersion"))
        return ProgramVersionText();
    if (name == QLatin1String("ProductName"))
        return QStringLiteral("Tovrel");
    return {};
}

QDateTime TVersionInfo::GetFileDate() const
{
    return m_valid ? QFileInfo(m_fileName).lastModified() : QDateTime();
}

QString GetFileVersionString(const QString &fileName)
{
    return TVersionInfo(fileName).GetFileVersionValue();
}
