#include "data/maintenance/TUdrzbaItem.h"

#include "data/ProgramFolders.h"
#include "data/maintenance/ProtocolRtf.h"
#include "data/maintenance/UdrzbaModules.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/db/TLockManager.h"
#include "platform/ui/EventPump.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

TUdrzbaItem *g_currentItem = nullptr;

std::uint8_t raised(std::uint8_t value, std::uint8_t atLeast)
{
    return std::max(value, atLeast);
}

} // namespace

int UdrzbaRepairMode(const TUdrzbaOptions &options)
{
    if (!options.Repair)
        return rmVerify;
    if (!options.RebuildAll)
        return rmRebuildDamaged;
    return options.NoVerify ? rmRebuildAllNoVerify : rmRebuildAll;
}

TUdrzbaItem::TUdrzbaItem(const QString &name, const QString &localRoot, const QString &sharedRoot)
    : m_name(name)
{
    TUdrzbaItem::FillTableFolders(localRoot, sharedRoot);
}

TUdrzbaItem::~TUdrzbaItem()
{
    if (g_currentItem == this)
        g_currentItem = nullptr;
}

qint64 TUdrzbaItem::Tick()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TUdrzbaItem::PumpMessages()
{
    ProcessMessages();
}

void TUdrzbaItem::FillTableFolders(const QString &localRoot, const QString &sharedRoot)
{
    (void)localRoot;
    (void)sharedRoot;
    m_tableFolders.clear();
}

void TUdrzbaItem::AddTableFolder(const QString &dataModule, const QString &root, const QString &subFolder)
{
    const QFileInfo info(AddBackslash(root) + FromStoredPath(subFolder));
    if (!info.isDir())
        return;
    const QString folder = info.canonicalFilePath();
    m_tableFolders << folder;
    if (const std::optional<TUdrzbaModule> module = TUdrzbaModules::Find(dataModule); module && module->Relations)
        m_relations[folder] += module->Relations();
}

bool TUdrzbaItem::FindLockedFolder(QString &folder, QStringList &holders) const
{
    folder.clear();
    holders.clear();
    for (const QString &candidate : m_tableFolders) {
        bool inUse = true; // a folder whose locks cannot be read is treated as held
        try {
            // The program running the maintenance holds its own data: only other programs count.
            holders = TLockManager(candidate, GetWinUserName()).otherProgramUsers();
            inUse = !holders.isEmpty();
        } catch (const Exception &) {
        }
        if (inUse) {
            folder = candidate;
            return true;
        }
    }
    return false;
}

bool TUdrzbaItem::Execute(const TUdrzbaOptions &options)
{
    m_runStart = Tick();
    if (OnRunBegin)
        OnRunBegin(*this);
    PumpMessages();
    m_options = options;
    const auto finish = [this] {
        m_duration = Tick() - m_runStart;
        if (OnRunEnd)
            OnRunEnd(*this);
        PumpMessages();
    };
    try {
        Run();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return GetStatus() == usStopped;
}

void TUdrzbaItem::Run()
{
    RebuildPhase();
    if (RebuildAllowsChecks())
        CheckPhase();
}

bool TUdrzbaItem::RebuildAllowsChecks() const
{
    return m_rebuildState == usFinished && m_rebuildResult <= rrFindings;
}

void TUdrzbaItem::RebuildPhase()
{
    m_rebuildState = usRunning;
    if (OnRebuildBegin)
        OnRebuildBegin(*this);
    PumpMessages();
    Rebuild();
    if (m_rebuildState == usRunning)
        m_rebuildState = usFinished;
    if (OnRebuildEnd)
        OnRebuildEnd(*this);
    PumpMessages();
}

void TUdrzbaItem::CheckPhase()
{
    m_checkState = usRunning;
    m_warningCount = m_errorCount = m_criticalCount = 0;
    if (OnChecksBegin)
        OnChecksBegin(*this);
    PumpMessages();
    RunChecks();
    if (m_checkState == usRunning)
        m_checkState = usFinished;
    if (OnChecksEnd)
        OnChecksEnd(*this);
    PumpMessages();
}

bool TUdrzbaItem::RunModuleCheck(const QString &dataModule)
{
    const std::optional<TUdrzbaModule> module = TUdrzbaModules::Find(dataModule);
    if (!module || !module->CheckData)
        return false;
    module->CheckData(*this);
    return true;
}

void TUdrzbaItem::Rebuild()
{
    QString locked;
    QStringList holders;
    if (FindLockedFolder(locked, holders)) {
        m_rebuildResult = rrDataInUse;
        Message(holders.isEmpty()
                    ? QStringLiteral("K datům %1 přistupuje jiný program.").arg(QDir::toNativeSeparators(locked))
                    : QStringLiteral("K datům %1 přistupuje jiný program (%2).")
                          .arg(QDir::toNativeSeparators(locked), holders.join(QStringLiteral(", "))));
        return;
    }
    for (const QString &folder : std::as_const(m_tableFolders)) {
        rebuildFolder(folder);
        if (m_rebuildState == usStopped)
            break;
    }
}

void TUdrzbaItem::rebuildFolder(const QString &folder)
{
    m_currentTable.clear();
    m_currentFile.clear();
    m_tableLevel = 0;
    if (OnFolderBegin)
        OnFolderBegin(*this, folder);
    PumpMessages();
    try {
        TRepairRequest request;
        request.Mode = UdrzbaRepairMode(m_options);
        request.Pack = m_options.Pack;
        request.RemoveOrphans = m_options.RemoveOrphans;
        request.Relations = m_relations.value(folder);
        RepairTables(folder, request, {UdrzbaStatusCallback, UdrzbaProgressCallback});
    } catch (const ERepairStopped &) {
        m_rebuildState = usStopped;
        Message(QStringLiteral("Proces byl přerušen uživatelem"));
    } catch (const Exception &e) {
        m_rebuildResult = rrSystemError;
        Message(e.Message());
    } catch (const std::exception &e) {
        m_rebuildResult = rrSystemError;
        Message(QString::fromUtf8(e.what()));
    }
    m_rebuildResult = raised(m_rebuildResult, m_tableLevel);
    if (OnFolderEnd)
        OnFolderEnd(*this);
    PumpMessages();
}

void TUdrzbaItem::reportText(const TCallbackRecord &record, const QString &text)
{
    // Rows a repair could not read are lost from the table as surely as unrepairable damage.
    const bool unrepairable = (record.Phase == rpVerify || record.Phase == rpRebuild) && record.State == rsMessage &&
                              record.Code == VerifyUnrepairable;
    // A later finding of a table never lowers what an earlier one found.
    m_tableLevel = raised(m_tableLevel, unrepairable ? 2 : 1);
    if (OnMessage)
        OnMessage(*this, m_currentFile, text);
}

int TUdrzbaItem::HandleStatus(const TCallbackRecord &record)
{
    const QString fileName = record.TableName + record.Extension;
    const QString table = record.TableName.toUpper();
    if (table != m_currentTable) {
        m_rebuildResult = raised(m_rebuildResult, m_tableLevel);
        m_currentTable = table;
        m_currentFile.clear();
        m_tableLevel = 0;
        if (OnTableBegin)
            OnTableBegin(*this, fileName);
    }
    const auto statusText = [this](const QString &text) { return OnStatusText && OnStatusText(*this, text); };
    if (fileName != m_currentFile) {
        m_currentFile = fileName;
        statusText(QString());
    }
    const QString records = QStringLiteral("záznamů");
    bool stop = false;
    switch (record.Phase) {
    case rpVerify:
        if (record.State == rsStart)
            stop = statusText(QStringLiteral("Zjišťuji chyby ..."));
        else if (record.State == rsMessage && !record.Text.isEmpty()) {
            if (m_tableLevel == 0 && record.RecordCount >= 0)
                reportText(record, QStringLiteral("%1: %2").arg(records).arg(record.RecordCount));
            reportText(record, record.Text);
        } else if (record.State == rsEnd && record.Code != 0)
            reportText(record, record.Text);
        break;
    case rpRebuild:
        if (record.State == rsStart)
            stop = statusText(QStringLiteral("Rekonstruuji ..."));
        else if (record.State == rsMessage && record.Code != 0)
            reportText(record, record.Text);
        else if (record.State == rsMessage && !record.Text.isEmpty() && OnMessage)
            OnMessage(*this, m_currentFile, record.Text); // where the copy went, what was kept: no finding
        else if (record.State == rsEnd && !record.Text.isEmpty()) {
            if (record.Text == QLatin1String("Chyby opraveny") && record.RecordCount >= 0)
                reportText(record, QStringLiteral("%1 (%2: %3)").arg(record.Text, records).arg(record.RecordCount));
            else
                reportText(record, record.Text);
        }
        break;
    case rpPack:
        if (record.State == rsStart) {
            statusText(QStringLiteral("Komprimuji ..."));
            if (OnProgress)
                OnProgress(*this, 0, QStringLiteral("připojuji záznamy"));
        } else if (record.State == rsEnd && record.Code != 0)
            reportText(record, record.Text);
        break;
    case rpOrphans:
        if (record.State == rsStart)
            stop = statusText(QStringLiteral("Hledám nepřiřazené záznamy ..."));
        else if (record.State == rsMessage && !record.Text.isEmpty())
            reportText(record, record.Text);
        else if (record.State == rsEnd && record.Code != 0)
            reportText(record, record.Text);
        break;
    default:
        break;
    }
    PumpMessages();
    return stop ? RepairStop : RepairContinue;
}

int TUdrzbaItem::HandleProgress(int kind, const TProgressRecord &record)
{
    int percent = record.Percent;
    QString text;
    if (kind == pkPartBegin) {
        if (record.Part == ppData)
            text = QStringLiteral("data tabulky");
        else if (record.Part == ppIndex)
            text = QStringLiteral("index %1").arg(record.IndexNumber + 1);
        else
            percent = -1;
    } else if (kind == pkMessage) {
        if (record.Message.contains(QLatin1String("Reading")))
            text = QStringLiteral("načítám záznamy");
        else if (record.Message.contains(QLatin1String("Writing")))
            text = QStringLiteral("zapisuji záznamy");
        else if (record.Message.contains(QLatin1String("Sorting")))
            text = QStringLiteral("třídím záznamy");
        else {
            static const QRegularExpression trailingDigits(QStringLiteral("(\\d+)\\D*$"));
            const QRegularExpressionMatch match = trailingDigits.match(record.Message);
            if (match.hasMatch()) {
                text = QStringLiteral("připojuji záznamy");
                if (record.RecordCount > 0)
                    percent = int(std::lround(match.captured(1).toDouble() * 100.0 / double(record.RecordCount)));
            }
        }
    }
    const bool stop = OnProgress && OnProgress(*this, std::max(0, percent), text);
    PumpMessages();
    return stop ? RepairStop : RepairContinue;
}

void TUdrzbaItem::ReportError(const QString &text)
{
    m_rebuildResult = rrSystemError;
    Message(text);
}

TCheckPassLists *TUdrzbaItem::BeginCheck(const QString &caption)
{
    if (m_pass) {
        m_checkResult = crPassOverlap;
        Message(QStringLiteral("Nebyla dokončena předchozí část údržby"));
        return nullptr;
    }
    m_checkCount = 0;
    m_checkStart = Tick();
    m_pass = std::make_unique<TCheckPassLists>();
    m_checkCaption = caption;
    if (OnCheckBegin)
        OnCheckBegin(*this, caption);
    PumpMessages();
    return m_pass.get();
}

bool TUdrzbaItem::SetCheckTotal(const QString &caption, const QString &text, int total)
{
    m_checkTotal = total;
    if (OnCheckTotal && OnCheckTotal(*this, caption, text, total))
        m_checkState = usStopped;
    PumpMessages();
    return checkStopped();
}

bool TUdrzbaItem::StepCheck(const QString &caption, const QString &text)
{
    ++m_checkCount;
    if (OnCheckStep && OnCheckStep(*this, caption, text, m_checkCount))
        m_checkState = usStopped;
    if (m_checkCount % std::max(1, m_checkTotal / 100) == 0)
        PumpMessages();
    return checkStopped();
}

void TUdrzbaItem::EndCheck()
{
    if (!m_pass)
        return;
    const std::unique_ptr<TCheckPassLists> pass = std::move(m_pass);
    m_warningCount += int(pass->Warnings.size());
    m_errorCount += int(pass->Errors.size());
    m_criticalCount += int(pass->Critical.size());
    if (!pass->Warnings.isEmpty())
        m_checkResult = raised(m_checkResult, crWarnings);
    if (!pass->Errors.isEmpty())
        m_checkResult = raised(m_checkResult, crErrors);
    if (!pass->Critical.isEmpty())
        m_checkResult = raised(m_checkResult, crCritical);
    if (OnCheckEnd)
        OnCheckEnd(*this, pass->Warnings, pass->Errors, pass->Critical, Tick() - m_checkStart);
    PumpMessages();
}

bool TUdrzbaItem::IsStatusOk() const
{
    const std::uint8_t status = GetStatus();
    return status == usNotStarted ||
           (status == usRunning && m_rebuildResult < rrUnrepairable && m_checkResult < crPassOverlap);
}

QString TUdrzbaItem::GetDurationText() const
{
    if (GetStatus() == usNotStarted)
        return QString();
    const qint64 seconds = m_duration / 1000;
    return QString::asprintf("%.2lld:%.2lld:%.2lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool TUdrzbaItem::SaveProtocol(const QStringList &lines)
{
    return SaveProtocol(RtfDocument(lines));
}

bool TUdrzbaItem::SaveProtocol(const QByteArray &rtf)
{
    const QString fileName =
        MakeUniqueFileName(AddBackslash(GetRunWorkDir()) + QStringLiteral("Protokol o udrzbe dat ") +
                           RemoveInvalidFileChars(m_name) + QStringLiteral(".RTF"));
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size() && file.commit()) {
        m_protocolFile = fileName;
        return true;
    }
    m_protocolFile.clear();
    QApplication::beep();
    return false;
}

void RunCheckPass(TUdrzbaItem &item, const QString &caption, const std::function<void(TCheckPassLists &)> &pass)
{
    TCheckPassLists *lists = item.BeginCheck(caption);
    if (!lists)
        return;
    try {
        pass(*lists);
    } catch (const Exception &e) {
        lists->Critical << e.Message();
    } catch (const std::exception &e) {
        lists->Critical << QString::fromUtf8(e.what());
    }
    item.EndCheck();
}

TUdrzbaItem *CurrentUdrzbaItem()
{
    return g_currentItem;
}

void SetCurrentUdrzbaItem(TUdrzbaItem *item)
{
    g_currentItem = item;
}

int UdrzbaStatusCallback(const TCallbackRecord &record)
{
    return g_currentItem ? g_currentItem->HandleStatus(record) : RepairStop;
}

int UdrzbaProgressCallback(int kind, const TProgressRecord &record)
{
    return g_currentItem ? g_currentItem->HandleProgress(kind, record) : RepairStop;
}
