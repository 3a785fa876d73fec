#include "lib/util/BdeInfo.h"

#include "platform/db/DbEngineInfo.h"

#include <QDir>
#include <QFileInfo>

TBdeInfo::TBdeInfo()
{
    Refresh(true);
}

void TBdeInfo::Refresh(bool readInstallation)
{
    const DbEngineInfo engine = ReadDbEngineInfo();
    if (readInstallation) {
        ReadInstallation();
        m_sysVersion.version = engine.version;
        m_sysVersion.interfaceLevel = engine.versionNumber;
        m_sysVersion.buildDate = engine.buildTime.date();
        m_sysVersion.buildTime = engine.buildTime.time();
    }
    // The engine works on local files only; sorting is the Czech collation of ICU.
    m_sysConfig = SysConfig();
    m_sysConfig.localShare = true;
    m_sysConfig.netUserName = qEnvironmentVariable("USER");
    m_sysConfig.configFile = ConfigFile;
    m_sysConfig.langDriver = QStringLiteral("CS");
    m_sysInfo = SysInfo();
    m_sysInfo.bufferSpace = engine.heapLimit;
    m_sysInfo.heapSpace = engine.memoryUsed;
    m_sysInfo.drivers = 1;
}

void TBdeInfo::ReadInstallation()
{
    const DbEngineInfo engine = ReadDbEngineInfo();
    DllPath = engine.libraryPath.isEmpty() ? QString() : QFileInfo(engine.libraryPath).absolutePath();
    ConfigFile.clear();
    ListDlls(engine.libraryPath);
}

void TBdeInfo::ListDlls(const QString &libraryFile)
{
    DllList.clear();
    if (DllPath.isEmpty())
        return;
    // Every file of the engine's library in its folder (the library and its version links).
    const QString stem = QFileInfo(libraryFile).fileName().section(u'.', 0, 0);
    const QStringList names = QDir(DllPath).entryList({stem + QStringLiteral(".*")},
                                                      QDir::Files | QDir::System | QDir::Hidden, QDir::Unsorted);
    DllList = names;
}

QDateTime TBdeInfo::GetVersionDateTime() const
{
    const QTime t = m_sysVersion.buildTime;
    return QDateTime(m_sysVersion.buildDate, t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0));
}
