#pragma once

#include "data/maintenance/TableRepair.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// The options of one maintenance run; the caller fills them, the item copies them when a run starts.
struct TUdrzbaOptions
{
    bool Repair = false;        // check and repair the tables at all
    bool RemoveOrphans = false; // shown in the protocol's settings
    bool Pack = false;
    bool RebuildAll = false;    // every table, not only the damaged ones
    bool NoVerify = false;      // with RebuildAll: without verifying first
    bool Sixth = false;         // set by both callers, read by no step
    bool CheckRecords = false;  // the modules' record checks
    bool Repost = false;        // the modules post their documents again
    bool ShortProtocol = false; // read by the progress window
};

// The repair mode the options ask of the engine.
int UdrzbaRepairMode(const TUdrzbaOptions &options);

// The result lists of one check pass, kept by the item from BeginCheck to EndCheck.
struct TCheckPassLists
{
    QStringList Warnings;
    QStringList Errors;
    QStringList Critical;
};

enum TUdrzbaState : std::uint8_t
{
    usNotStarted = 0,
    usRunning = 1,
    usFinished = 2,
    usStopped = 3
};
enum TRebuildResult : std::uint8_t
{
    rrNone = 0,
    rrFindings = 1,
    rrUnrepairable = 2,
    rrSystemError = 3,
    rrDataInUse = 4
};
enum TCheckResult : std::uint8_t
{
    crNone = 0,
    crWarnings = 1,
    crErrors = 2,
    crCritical = 3,
    crPassOverlap = 4,
    crNoFirma = 5
};

// One data set under maintenance (the program-wide data or one company): its table folders, the
// repair run over them and the check passes the data modules run on it. It shows nothing itself:
// every report leaves through its events, and an event's answer true asks to stop.
class TUdrzbaItem
{
public:
    TUdrzbaItem(const QString &name, const QString &localRoot, const QString &sharedRoot);
    virtual ~TUdrzbaItem();
    TUdrzbaItem(const TUdrzbaItem &) = delete;
    TUdrzbaItem &operator=(const TUdrzbaItem &) = delete;

    // Runs the item; true when the user stopped it.
    bool Execute(const TUdrzbaOptions &options);

    const TUdrzbaOptions &Options() const { return m_options; }
    const QString &Name() const { return m_name; }
    qint32 FirmaId() const { return m_firmaId; }
    const QStringList &TableFolders() const { return m_tableFolders; }
    const QString &ProtocolFile() const { return m_protocolFile; }
    qint64 Duration() const { return m_duration; }

    // A folder of the set, owned by a data module (its registered name); kept only when it exists.
    void AddTableFolder(const QString &dataModule, const QString &root, const QString &subFolder);
    // The first folder whose data another program holds, with the users of the programs that hold it.
    bool FindLockedFolder(QString &folder, QStringList &holders) const;

    // --- the check-pass interface of the modules' data checks
    // The lists of a new pass, or null when a pass is still open.
    TCheckPassLists *BeginCheck(const QString &caption);
    bool SetCheckTotal(const QString &caption, const QString &text, int total); // true: stop
    bool StepCheck(const QString &caption, const QString &text);                // true: stop
    void EndCheck();
    bool IsStatusOk() const;
    const QString &CheckCaption() const { return m_checkCaption; }

    // The repair engine's reports; UdrzbaStatusCallback and UdrzbaProgressCallback lead here.
    int HandleStatus(const TCallbackRecord &record);
    int HandleProgress(int kind, const TProgressRecord &record);
    void ReportError(const QString &text);

    std::uint8_t GetStatus() const { return m_checkState != usNotStarted ? m_checkState : m_rebuildState; }
    QString GetDurationText() const;
    bool SaveProtocol(const QStringList &lines);
    // The protocol as the window formatted it, in RTF.
    bool SaveProtocol(const QByteArray &rtf);

    std::uint8_t RebuildState() const { return m_rebuildState; }
    std::uint8_t CheckState() const { return m_checkState; }
    std::uint8_t RebuildResult() const { return m_rebuildResult; }
    std::uint8_t CheckResult() const { return m_checkResult; }
    void SetRebuildState(std::uint8_t value) { m_rebuildState = value; }
    void SetCheckState(std::uint8_t value) { m_checkState = value; }
    void SetRebuildResult(std::uint8_t value) { m_rebuildResult = value; }
    void SetCheckResult(std::uint8_t value) { m_checkResult = value; }
    int WarningCount() const { return m_warningCount; }
    int ErrorCount() const { return m_errorCount; }
    int CriticalCount() const { return m_criticalCount; }

    // --- events
    std::function<void(TUdrzbaItem &)> OnRunBegin, OnRunEnd, OnFolderEnd;
    std::function<void(TUdrzbaItem &)> OnRebuildBegin, OnRebuildEnd, OnChecksBegin, OnChecksEnd;
    std::function<void(TUdrzbaItem &, const QString &folder)> OnFolderBegin;
    std::function<void(TUdrzbaItem &, const QString &fileName)> OnTableBegin;
    std::function<bool(TUdrzbaItem &, const QString &text)> OnStatusText;
    std::function<bool(TUdrzbaItem &, int percent, const QString &text)> OnProgress;
    std::function<void(TUdrzbaItem &, const QString &caption)> OnCheckBegin;
    std::function<bool(TUdrzbaItem &, const QString &caption, const QString &text, int total)> OnCheckTotal;
    std::function<bool(TUdrzbaItem &, const QString &caption, const QString &text, int count)> OnCheckStep;
    std::function<void(TUdrzbaItem &, const QStringList &warnings, const QStringList &errors,
                       const QStringList &critical, qint64 elapsedMs)>
        OnCheckEnd;
    // TableFile is empty for a message about the whole data set.
    std::function<void(TUdrzbaItem &, const QString &tableFile, const QString &text)> OnMessage;

protected:
    // Each descendant fills the folders from its own constructor.
    virtual void FillTableFolders(const QString &localRoot, const QString &sharedRoot);
    virtual void Rebuild();
    virtual void RunChecks() {}
    virtual void Run();
    // Lets the event loop run between steps, so the progress window stays alive and can ask to stop.
    virtual void PumpMessages();

    void RebuildPhase();
    void CheckPhase();
    bool RebuildAllowsChecks() const;
    // Hands the item to the data check of a registered module; false when the module is not registered.
    bool RunModuleCheck(const QString &dataModule);
    void Message(const QString &text)
    {
        if (OnMessage)
            OnMessage(*this, QString(), text);
    }

    qint32 m_firmaId = 0;

private:
    static qint64 Tick();
    void rebuildFolder(const QString &folder);
    void reportText(const TCallbackRecord &record, const QString &text);
    bool checkStopped() const { return m_checkState != usNotStarted && m_checkState != usRunning; }

    TUdrzbaOptions m_options;
    QString m_protocolFile;
    QString m_name;
    QStringList m_tableFolders;
    QHash<QString, QList<TMasterDetailRelation>> m_relations; // by folder
    qint64 m_runStart = 0;
    qint64 m_checkStart = 0;
    qint64 m_duration = 0;
    std::unique_ptr<TCheckPassLists> m_pass;
    QString m_currentTable;
    QString m_currentFile;
    std::uint8_t m_tableLevel = 0;
    int m_checkTotal = 0;
    int m_checkCount = 0;
    std::uint8_t m_rebuildState = usNotStarted;
    std::uint8_t m_checkState = usNotStarted;
    std::uint8_t m_rebuildResult = rrNone;
    std::uint8_t m_checkResult = crNone;
    int m_warningCount = 0;
    int m_errorCount = 0;
    int m_criticalCount = 0;
    QString m_checkCaption;
};

// Runs one check pass: begins it, runs Pass on its lists (an error becomes an entry of Critical) and
// ends it. Nothing runs when the pass cannot begin.
void RunCheckPass(TUdrzbaItem &item, const QString &caption, const std::function<void(TCheckPassLists &)> &pass);

// The item being run; the progress window sets it around each item. The engine reaches the item only
// through it, and is told to stop when there is none.
TUdrzbaItem *CurrentUdrzbaItem();
void SetCurrentUdrzbaItem(TUdrzbaItem *item);
int UdrzbaStatusCallback(const TCallbackRecord &record);
int UdrzbaProgressCallback(int kind, const TProgressRecord &record);
