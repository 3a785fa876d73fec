#pragma once

#include "data/SubjectKind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TBoSeznamSession;
class TBoSession;
class TDbSession;
class TdbSeznamSession;

// The data groups whose last use and last backup are remembered. Report definitions are kept in the
// station file, the other four in the shared file.
enum class DataGroup { Sestavy, SeznamyProgramu, SystemoveTabulky, PohledyAFiltry, UzivatelskaNastaveni };

// Program parameters: where the program's data are and how this run is attached to them. There is
// exactly one instance; it is created when the program starts and reached through PrgParam().
class TBoPrgParam
{
public:
    // programDir is the folder of the program file; arguments as the command line gives them, the
    // program itself first. A non-empty first argument names the program root.
    TBoPrgParam(const QString &programDir, const QStringList &arguments);
    ~TBoPrgParam();
    TBoPrgParam(const TBoPrgParam &) = delete;
    TBoPrgParam &operator=(const TBoPrgParam &) = delete;

    // Configuration files.
    void LoadCfg();
    void SaveCfg();
    void BackupCfg();
    QString GetCfgFileName() const;
    QString GetSharedCfgFileName() const;

    // Crash marker: the start time of a run that has not ended.
    QString GetAppStarted() const;
    bool WasAppStarted() const { return !GetAppStarted().isEmpty(); }
    void SetAppStarted();
    void ClearAppStarted();

    // Environment checks.
    bool CheckBdeSettings(bool ask);
    bool CheckColorDepth(int planes, int bitsPerPixel, QString &message) const;

    // Run number: names this run's private and work folders; taken anew on each data connection.
    quint32 GetRunNumber() const { return m_runNumber; }
    void TakeRunNumber();

    // Folders.
    QString GetProgramDir() const { return m_programDir; }
    QString GetProgramRootDir() const { return m_programRootDir; }
    QString GetNetFileDir() const { return m_netFileDir; }
    QString GetDataPrgDir() const;
    QString GetPrivateDir() const;
    QString GetWorkDir() const;
    QString GetStationGDataLDir() const;
    QString GetSharedGDataDir() const;
    QString GetSharedFiltryDir() const;
    QString GetLocalDataDir() const;
    QString GetSharedDataDir() const;
    QString GetSharedDataPrgDir() const;
    QString GetExportDir() const;

    // Stored values.
    SubjectKind GetSubjectKind() const { return m_subjectKind; }
    QString GetIdStanice() const { return m_idStanice; }
    QString GetLastIni() const { return m_lastIni; }
    QString GetLastUser() const { return m_lastUser; }
    int GetIntervalProZalohy() const { return m_intervalProZalohy; }
    QDateTime GetKdyPouziti(DataGroup group) const;
    QDateTime GetKdyZaloha(DataGroup group) const;
    qint64 GetDataSeed() const { return m_dataSeed; }
    void SetIdStanice(const QString &value) { m_idStanice = value; }
    void SetNetFileDir(const QString &value);
    void SetLastIni(const QString &value) { m_lastIni = value; }
    void SetLastUser(const QString &value) { m_lastUser = value; }
    void SetIntervalProZalohy(int value) { m_intervalProZalohy = value; }
    void SetKdyPouziti(DataGroup group, const QDateTime &value);
    void SetKdyZaloha(DataGroup group, const QDateTime &value);
    void SetDataSeed(qint64 value) { m_dataSeed = value; }

    // The import protocol of the import that is running; empty when none runs.
    QString GetImportLogFile() const { return m_importLogFile; }
    void SetImportLogFileName(const QString &fullName) { m_importLogFile = fullName; }

    // Sessions of the shared data: the list, and the session of the logged-on user (none before a
    // logon and after the logoff).
    TBoSeznamSession &Sessions() { return *m_sessions; }
    TDbSession &DbSession() { return *m_dbSession; }
    TdbSeznamSession &DbSessions() { return *m_dbSessions; }
    const TBoSession *Session() const { return m_session.get(); }
    // Remembers the user as the last one and stores a new session row for the log-on.
    void LogSessionOn(int userId, const QString &userName, const QString &iniFileName);
    // Completes the session's row with the log-off time, drops it and fires OnLogoff.
    void LogSessionOff();
    // The id of the session, -1 when there is none.
    int GetSessionId() const;

    // Version and texts.
    int GetVersionMajor() const;
    int GetVersionMinor() const;
    int GetVersionRelease() const;
    int GetVersionBuild() const;
    QString GetFullVersion() const;
    QString GetVersion() const;
    QString GetMajorMinorVersion() const;
    QString GetBuildText() const;
    QString GetVersionText() const;
    QString GetShortVersionText() const;
    QString GetTitleWithVersion() const;
    QString GetProductTitle() const;
    QString GetProductSubtitle() const;
    QString GetFullProductName() const;
    QString GetMakerName() const;
    QString GetCreatedInText() const;
    QString GetHelpFileName() const;
    QDateTime GetProgramFileDate() const;
    QString GetDataLocationText() const;

    // Callbacks of the main window; an unset one is skipped.
    using DataConnectedEvent = std::function<void(const QString &folder)>;
    using BeforeDataDirChangeEvent = std::function<void(const QString &oldFolder, const QString &newFolder)>;
    using LogoffEvent = std::function<void()>;
    void SetOnDataConnected(DataConnectedEvent event) { m_onDataConnected = std::move(event); }
    void SetOnBeforeDataDirChange(BeforeDataDirChangeEvent event) { m_onBeforeDataDirChange = std::move(event); }
    void SetOnLogoff(LogoffEvent event) { m_onLogoff = std::move(event); }
    void DataConnected(const QString &folder) const;
    void BeforeDataDirChange(const QString &oldFolder, const QString &newFolder) const;
    void Logoff() const;

private:
    static constexpr int DataGroupCount = 5;

    QString m_programDir;
    QString m_programRootDir;
    QString m_netFileDir;
    SubjectKind m_subjectKind = SubjectKind::Firm;
    quint32 m_runNumber = 0;
    qint64 m_dataSeed = 0;
    QString m_idStanice;
    QString m_lastIni;
    QString m_lastUser;
    int m_intervalProZalohy = 0;
    QDateTime m_kdyPouziti[DataGroupCount];
    QDateTime m_kdyZaloha[DataGroupCount];
    QString m_importLogFile;
    DataConnectedEvent m_onDataConnected;
    BeforeDataDirChangeEvent m_onBeforeDataDirChange;
    LogoffEvent m_onLogoff;
    std::unique_ptr<TDbSession> m_dbSession;
    std::unique_ptr<TdbSeznamSession> m_dbSessions;
    std::unique_ptr<TBoSeznamSession> m_sessions;
    std::unique_ptr<TBoSession> m_session;
};

// The one instance of the program parameters; throws when none has been created.
TBoPrgParam &PrgParam();
