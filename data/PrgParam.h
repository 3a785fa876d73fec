#pragma once

#include "data/SubjectKind.h"
#include "platform/sys/Registry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TBoSeznamSession;
class TLockManager;
class TDataRootCopy;
class TBoSession;
class TDbSession;
class TdbSeznamSession;

// The data groups whose last use and last backup are remembered. Report definitions are kept in the
// station file, the other four in the shared file.
enum class DataGroup
{
    Sestavy,
    SeznamyProgramu,
    SystemoveTabulky,
    PohledyAFiltry,
    UzivatelskaNastaveni
};

// Program parameters: where the program's data are and how this run is attached to them. There is
// exactly one instance; it is created when the program starts and reached through PrgParam().
class TBoPrgParam
{
public:
    // programDir is the folder of the program file; arguments as the command line gives them, the
    // program itself first. A non-empty first argument names the program root.
    TBoPrgParam(const QString &programDir, const QStringList &arguments);
    ~TBoPrgParam();
    // The program root a start with these arguments works on.
    static QString ProgramRootOf(const QString &programDir, const QStringList &arguments);
    TBoPrgParam(const TBoPrgParam &) = delete;
    TBoPrgParam &operator=(const TBoPrgParam &) = delete;

    // Configuration files. A station file without its station identity is kept as a copy, and the
    // user is offered the newest numbered backup that still has one.
    void LoadCfg();
    void SaveCfg();
    void BackupCfg();
    QString GetCfgFileName() const;
    QString GetSharedCfgFileName() const;
    // The database server that holds the shared data root's tables ([DataConnect] Server= of the station
    // file, else of the shared one; a libpq connection string); empty for local files. Setting it writes
    // both files and puts the root on that engine for the connections opened from then on.
    QString GetDataServer() const;
    void SetDataServer(const QString &connectionInfo);
    // Moves the shared data root's tables to the server named, or back to local files when empty. Refused
    // with a message while another program uses the data. This run's connection is closed meanwhile and
    // made again afterwards: on the new place when every table was copied and found equal, else on the
    // old one, whose data are left as they were. run drives the copy's steps and answers false when the
    // user stopped it. True when the data were moved.
    using DataRootCopyRun = std::function<bool(TDataRootCopy &copy)>;
    bool MoveDataRoot(const QString &connectionInfo, const DataRootCopyRun &run);

    // Crash marker: the start time of a run that has not ended.
    QString GetAppStarted() const;
    bool WasAppStarted() const { return !GetAppStarted().isEmpty(); }
    void SetAppStarted();
    void ClearAppStarted();

    // Environment checks.
    // Whether the data engine can work here: the station's program-data folder exists or can be made,
    // and a file can be written in it. False with the Czech reason in message.
    bool CheckDataEngine(QString &message) const;
    bool CheckColorDepth(int planes, int bitsPerPixel, QString &message) const;

    // Run number: names this run's private and work folders; taken anew on each data connection.
    quint32 GetRunNumber() const { return m_runNumber; }
    void TakeRunNumber();

    // The data connection of this run: its own private and work folders, the version and creation
    // stamp of the shared data, and the user and company tables that are missing. Throws
    // ESharedDataDamaged when users are missing while rights or companies remain.
    void ConnectBdeSession(bool isNew);
    // Removes this run's private and work folders; never those of another run.
    void DisconnectBdeSession();
    bool IsBdeSessionOpen() const { return m_sessionOpen; }
    // "major.minor" of the data under a data root, read from a private copy in the work folder; empty
    // when the root holds no usable version table.
    QString GetDataVersion(const QString &folder) const;
    // Stores the creation time when forced or when there is none; answers whether it stored one. Either
    // way the data seed follows the stored time.
    bool StampDataCreation(bool force);
    void ResetDataCreation();
    // Whether this connect found the shared data last used by an earlier release of this version, which
    // makes this run the first one after a program update. The data then carry this release.
    bool IsFirstRunAfterUpdate() const { return m_firstRunAfterUpdate; }
    // Copies the station's program-wide shared tables under folder as new shared data, without users
    // and companies.
    void FillNewSharedData(const QString &folder);
    bool CheckSharedDataDir(const QString &folder, bool &isNew);
    // Moves the run to other shared data; on a failure it goes back to the previous folder.
    bool ChangeDataDir(const QString &newFolder);
    bool IsNetFileDirRemote() const;
    bool IsNetFileDirLocal() const { return !IsNetFileDirRemote(); }
    // The station's configuration names program data outside this root that were not chosen here: the
    // root is a copy or a restore of another one whose configuration it still carries.
    bool IsNetFileDirForeign() const;
    // The end of a normal run, after the user has logged off: the crash marker, this run's folders, the
    // folders of runs whose process is gone, the station file, and the common work folder when no other
    // run keeps anything in it.
    void ShutDown();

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
    // The folder of the form-filling program, which reads the client file written there: the station's
    // setting, by default "Forms" beside the program.
    QString GetFormsDir() const;
    static QString DefaultFormsDir();
    // The command the form-filling program is started through (a compatibility layer and its switches,
    // split like a command line, the program's path following them); empty starts the program itself.
    QString GetFormsLauncher() const { return m_formsLauncher; }
    QDateTime GetKdyPouziti(DataGroup group) const;
    QDateTime GetKdyZaloha(DataGroup group) const;
    qint64 GetDataSeed() const { return m_dataSeed; }
    void SetIdStanice(const QString &value) { m_idStanice = value; }
    // The program data's folder as chosen on this root (also one outside it).
    void SetNetFileDir(const QString &value);
    void SetLastIni(const QString &value) { m_lastIni = value; }
    void SetLastUser(const QString &value) { m_lastUser = value; }
    void SetIntervalProZalohy(int value) { m_intervalProZalohy = value; }
    // An empty folder goes back to the default.
    void SetFormsDir(const QString &folder) { m_formsDir = folder; }
    void SetFormsLauncher(const QString &command) { m_formsLauncher = command; }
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

    // Version and texts: the build's own, the same for every run (static, so that rules name them without
    // reaching the run's parameters).
    static int GetVersionMajor();
    static int GetVersionMinor();
    static int GetVersionRelease();
    static int GetVersionBuild();
    static QString GetFullVersion();
    static QString GetVersion();
    static QString GetMajorMinorVersion();
    static QString GetBuildText();
    static QString GetVersionText();
    static QString GetShortVersionText();
    static QString GetTitleWithVersion();
    static QString GetProductTitle();
    static QString GetProductSubtitle();
    static QString GetFullProductName();
    static QString GetMakerName();
    static QString GetCreatedInText();
    QString GetHelpFileName() const;
    QDateTime GetProgramFileDate() const;
    QString GetDataLocationText() const;

    // Notices to the main window. They tell whoever listens; while no main window stands (before it is
    // made, after it is gone, in a batch run) nobody needs telling.
    using DataConnectedEvent = std::function<void(const QString &folder)>;
    using BeforeDataDirChangeEvent = std::function<void(const QString &oldFolder, const QString &newFolder)>;
    using LogoffEvent = std::function<void()>;
    void SetOnDataConnected(DataConnectedEvent event) { m_onDataConnected = std::move(event); }
    void SetOnBeforeDataDirChange(BeforeDataDirChangeEvent event) { m_onBeforeDataDirChange = std::move(event); }
    void SetOnLogoff(LogoffEvent event) { m_onLogoff = std::move(event); }
    // What a change of the data folder needs from the layers above, filled by the start-up: each is a
    // slot, and one nobody filled is an error naming it (platform/sys/Registry.h), never skipped.
    // The program-wide data module connects to the data (false with its message when it refuses).
    using ConnectProgramDataEvent = std::function<bool(QString &message)>;
    // The logon dialog, shown when logging on needs a password; it logs the user on or leaves nobody
    // logged on.
    using LogonDialogEvent = std::function<void()>;
    // The application is to end: nobody is logged on after a change of the data folder.
    using TerminateEvent = std::function<void()>;
    void SetOnConnectProgramData(ConnectProgramDataEvent event) { m_onConnectProgramData = std::move(event); }
    void SetOnLogonDialog(LogonDialogEvent event) { m_onLogonDialog = std::move(event); }
    void SetOnTerminate(TerminateEvent event) { m_onTerminate = std::move(event); }
    void DataConnected(const QString &folder) const;
    void BeforeDataDirChange(const QString &oldFolder, const QString &newFolder) const;
    void Logoff() const;

private:
    static constexpr int DataGroupCount = 5;

    void claimRunFolders();
    void removeFoldersOfDeadRuns();
    void recoverDamagedCfg();
    void completeUserAndCompanyTables();
    void connectProgramData();
    void logOnByRules();

    QString m_programDir;
    QString m_programRootDir;
    QString m_netFileDir;
    QString m_netFileDirChosenIn; // the root on which a folder outside it was chosen
    SubjectKind m_subjectKind = SubjectKind::Firm;
    quint32 m_runNumber = 0;
    qint64 m_dataSeed = 0;
    bool m_firstRunAfterUpdate = false;
    QString m_idStanice;
    QString m_lastIni;
    QString m_lastUser;
    int m_intervalProZalohy = 0;
    QString m_formsDir;
    QString m_formsLauncher;
    QDateTime m_kdyPouziti[DataGroupCount];
    QDateTime m_kdyZaloha[DataGroupCount];
    QString m_importLogFile;
    DataConnectedEvent m_onDataConnected;
    BeforeDataDirChangeEvent m_onBeforeDataDirChange;
    LogoffEvent m_onLogoff;
    TSlot<bool(QString &message)> m_onConnectProgramData{"TBoPrgParam::ConnectProgramData"};
    TSlot<void()> m_onLogonDialog{"TBoPrgParam::LogonDialog"};
    TSlot<void()> m_onTerminate{"TBoPrgParam::Terminate"};
    bool m_sessionOpen = false;
    // Holds this run's session in the lock table of its private folder: other runs see it live.
    std::unique_ptr<TLockManager> m_runHold;
    std::unique_ptr<TDbSession> m_dbSession;
    std::unique_ptr<TdbSeznamSession> m_dbSessions;
    std::unique_ptr<TBoSeznamSession> m_sessions;
    std::unique_ptr<TBoSession> m_session;
};

// The one instance of the program parameters; throws when none has been created.
TBoPrgParam &PrgParam();
