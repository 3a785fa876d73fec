#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// What the diagnostic report tells about the data engine: where its library lies and what it reports
// of itself. Counters the engine does not keep are -1.
class TBdeInfo
{
public:
    struct SysVersion
    {
        QString version;
        int interfaceLevel = 0;
        QDate buildDate;
        QTime buildTime;
    };
    struct SysConfig
    {
        bool localShare = false;
        QString netProtocol;
        bool netShare = false;
        QString netType;
        QString netUserName;
        QString configFile;
        QString langDriver;
    };
    struct SysInfo
    {
        qint64 bufferSpace = -1;
        qint64 heapSpace = -1;
        int drivers = -1;
        int clients = -1;
        int sessions = -1;
        int databases = -1;
        int cursors = -1;
    };

    TBdeInfo();

    void Refresh(bool readInstallation);
    // Build date with the time cut to hours and minutes.
    QDateTime GetVersionDateTime() const;
    const QString &GetNetType() const { return m_sysConfig.netType; }
    const QString &GetNetUserName() const { return m_sysConfig.netUserName; }
    const QString &GetLangDriver() const { return m_sysConfig.langDriver; }

    QStringList DllList;
    QString DllPath;
    QString ConfigFile;
    const SysVersion &GetSysVersion() const { return m_sysVersion; }
    const SysConfig &GetSysConfig() const { return m_sysConfig; }
    const SysInfo &GetSysInfo() const { return m_sysInfo; }

private:
    void ReadInstallation();
    void ListDlls(const QString &libraryFile);

    SysVersion m_sysVersion;
    SysConfig m_sysConfig;
    SysInfo m_sysInfo;
};
