// The station and the shared configuration file of the program parameters.
#include "data/PrgParam.h"
#include "platform/db/TDatabase.h"

#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

const QString CfgFileName = QStringLiteral("Tovrel.cfg");
const QString SecDataConnect = QStringLiteral("DataConnect");
const QString SecLogon = QStringLiteral("Logon");
const QString SecParam = QStringLiteral("Param");
const QString SecKdyPouziti = QStringLiteral("KdyPouziti");
const QString SecKdyZaloha = QStringLiteral("KdyZaloha");
const QString SecAppStarted = QStringLiteral("AppStarted");
const QString KeyKdy = QStringLiteral("Kdy");
const QString KeyServer = QStringLiteral("Server");
// The root on which program data outside it were chosen; a copy of the root finds another root here.
const QString KeyChosenIn = QStringLiteral("NetFileDirKoren");

const DataGroup SharedGroups[] = {DataGroup::SeznamyProgramu, DataGroup::SystemoveTabulky, DataGroup::PohledyAFiltry,
                                  DataGroup::UzivatelskaNastaveni};

QString GroupKey(DataGroup group)
{
    switch (group) {
    case DataGroup::Sestavy:
        return QStringLiteral("Sestavy");
    case DataGroup::SeznamyProgramu:
        return QStringLiteral("SeznamyProgramu");
    case DataGroup::SystemoveTabulky:
        return QStringLiteral("SystemoveTabulky");
    case DataGroup::PohledyAFiltry:
        return QStringLiteral("PohledyAFiltry");
    case DataGroup::UzivatelskaNastaveni:
        return QStringLiteral("UzivatelskaNastaveni");
    }
    return QString();
}

// A date-time of 0 ("never") is stored as the zero of the date-time scale, as every other station
// writes it.
const QDateTime ZeroDateTime(QDate(1899, 12, 30), QTime(0, 0));

QDateTime ReadCfgDateTime(const TExIniFile &ini, const QString &section, DataGroup group)
{
    const QDateTime value = ini.ReadDateTime(section, GroupKey(group), QDateTime());
    return value == ZeroDateTime ? QDateTime() : value;
}

void WriteCfgDateTime(TExIniFile &ini, const QString &section, DataGroup group, const QDateTime &value)
{
    ini.WriteDateTime(section, GroupKey(group), value.isValid() ? value : ZeroDateTime);
}

// The installation's kind of subject, fixed at installation: "D" a household, "P" a taxpayer,
// anything else a firm.
SubjectKind SubjectKindFromText(const QString &text)
{
    if (text == QLatin1String("D"))
        return SubjectKind::Household;
    if (text == QLatin1String("P"))
        return SubjectKind::Taxpayer;
    return SubjectKind::Firm;
}

QString NewStationId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

} // namespace

QString TBoPrgParam::GetCfgFileName() const
{
    return JoinPath(GetDataPrgDir(), CfgFileName);
}
QString TBoPrgParam::GetSharedCfgFileName() const
{
    return JoinPath(GetSharedDataPrgDir(), CfgFileName);
}

namespace {

QString StationIdIn(const QString &file)
{
    const TExIniFile ini(file);
    return ini.ReadString(SecDataConnect, QStringLiteral("IdStanice"), QString());
}

// The numbered copies "Tovrel n.bak" beside the station file, the newest (highest number) first.
QStringList NumberedBackups(const QString &cfgFile)
{
    const QFileInfo cfg(cfgFile);
    const QString prefix = cfg.completeBaseName() + u' ';
    std::vector<std::pair<int, QString>> found;
    for (const QFileInfo &entry : QDir(cfg.path()).entryInfoList({prefix + QStringLiteral("*.bak")}, QDir::Files)) {
        bool ok = false;
        const int n = entry.completeBaseName().mid(prefix.size()).toInt(&ok);
        if (ok && n > 0)
            found.emplace_back(n, entry.filePath());
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList files;
    for (const auto &[n, file] : found)
        files << file;
    return files;
}

// A station file without its identity is damaged when the station had one before (it has numbered
// backups) or nothing in it reads as settings; a file written by hand before the first start is not.
bool IsDamagedCfg(const QString &cfgFile)
{
    return StationIdIn(cfgFile).isEmpty() &&
           (!NumberedBackups(cfgFile).isEmpty() || TExIniFile(cfgFile).ReadSections().isEmpty());
}

// A copy of a damaged station file under the first free name "Tovrel poškozený n.cfg"; its name.
QString KeepDamagedCopy(const QString &cfgFile)
{
    const QFileInfo cfg(cfgFile);
    QString copy;
    for (int n = 1; copy.isEmpty() || QFileInfo::exists(copy); ++n)
        copy = JoinPath(cfg.path(), QStringLiteral("%1 poškozený %2.cfg").arg(cfg.completeBaseName()).arg(n));
    if (!QFile::copy(cfgFile, copy))
        throw Exception(QStringLiteral("Konfigurační soubor %1 je poškozený a nelze vytvořit jeho kopii %2.")
                            .arg(QDir::toNativeSeparators(cfgFile), QDir::toNativeSeparators(copy)));
    return copy;
}

} // namespace

// The station's identity ties it to its companies: a station file that lost it is kept aside, and the
// user may take the newest backup that still holds one instead of starting as a new station.
void TBoPrgParam::recoverDamagedCfg()
{
    const QString cfgFile = GetCfgFileName();
    const QString kept = KeepDamagedCopy(cfgFile);
    QString backup;
    for (const QString &file : NumberedBackups(cfgFile)) {
        if (!StationIdIn(file).isEmpty()) {
            backup = file;
            break;
        }
    }
    const QString damaged = QStringLiteral("Konfigurační soubor stanice %1 je poškozený: chybí v něm identifikace "
                                           "stanice, podle které stanice vidí své firmy.\nPoškozený soubor je "
                                           "uschován jako %2.")
                                .arg(QDir::toNativeSeparators(cfgFile), QDir::toNativeSeparators(kept));
    if (backup.isEmpty()) {
        ShowWarningMsg(QString(), damaged + QStringLiteral("\n\nČitelná záloha konfiguračního souboru neexistuje. "
                                                           "Stanice dostane novou identifikaci a firmy jí bude "
                                                           "třeba znovu zpřístupnit."));
        return;
    }
    if (ShowQuestionMsg(QString(),
                        damaged + QStringLiteral("\n\nChcete obnovit nastavení stanice z nejnovější "
                                                 "čitelné zálohy %1?\n\nAno - obnoví nastavení ze zálohy"
                                                 "\nNe - stanice dostane novou identifikaci")
                                      .arg(QDir::toNativeSeparators(backup)),
                        MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (!QFile::remove(cfgFile) || !QFile::copy(backup, cfgFile))
        throw Exception(QStringLiteral("Nelze obnovit konfigurační soubor %1 ze zálohy %2.")
                            .arg(QDir::toNativeSeparators(cfgFile), QDir::toNativeSeparators(backup)));
}

void TBoPrgParam::LoadCfg()
{
    const bool isNewStation = !QFileInfo::exists(GetCfgFileName());
    const bool damaged = !isNewStation && IsDamagedCfg(GetCfgFileName());
    if (damaged)
        recoverDamagedCfg();
    QString server; // a data root shared by stations on several machines keeps its tables on a server
    {
        const TExIniFile ini(GetCfgFileName());
        m_idStanice = ini.ReadString(SecDataConnect, QStringLiteral("IdStanice"), NewStationId());
        // Folders inside the root are kept relative to it, so that a copied root keeps to its own; an
        // absolute one (also of an older configuration) is read as it stands.
        const QString netFileDir = ini.ReadString(SecDataConnect, QStringLiteral("NetFileDir"), QString());
        m_netFileDir = FromStoredPath(netFileDir.isEmpty() ? GetProgramRootDir() : FromRootRelativePath(netFileDir));
        m_netFileDirChosenIn = FromStoredPath(ini.ReadString(SecDataConnect, KeyChosenIn, QString()));
        // A libpq connection string, its password only in the user's ~/.pgpass.
        server = ini.ReadString(SecDataConnect, KeyServer, QString());
        m_lastIni = ini.ReadString(SecLogon, QStringLiteral("LastIni"), QString());
        m_lastUser = ini.ReadString(SecLogon, QStringLiteral("LastUser"), QStringLiteral("Správce"));
        m_intervalProZalohy = ini.ReadInteger(SecParam, QStringLiteral("IntervalProZalohy"), 0);
        m_formsDir = ini.ReadString(SecParam, QStringLiteral("FormsDir"), QString());
        m_formsLauncher = ini.ReadString(SecParam, QStringLiteral("FormsLauncher"), QString());
        SetKdyPouziti(DataGroup::Sestavy, ReadCfgDateTime(ini, SecKdyPouziti, DataGroup::Sestavy));
        SetKdyZaloha(DataGroup::Sestavy, ReadCfgDateTime(ini, SecKdyZaloha, DataGroup::Sestavy));
        m_subjectKind = SubjectKindFromText(ini.ReadString(SecParam, QStringLiteral("TypSubjektu"), QString()));
    }
    {
        const TExIniFile shared(GetSharedCfgFileName());
        for (DataGroup group : SharedGroups) {
            SetKdyPouziti(group, ReadCfgDateTime(shared, SecKdyPouziti, group));
            SetKdyZaloha(group, ReadCfgDateTime(shared, SecKdyZaloha, group));
        }
        // The shared data tell where their tables went, so that a station that has not heard yet does not
        // go on with the local files left behind.
        if (server.isEmpty())
            server = shared.ReadString(SecDataConnect, KeyServer, QString());
    }
    if (!server.isEmpty())
        TDatabase::SetServer(GetNetFileDir(), server);
    // A first start keeps its new station identifier at once, and so does a station whose file was
    // damaged (its copy is kept).
    if (damaged && StationIdIn(GetCfgFileName()) != m_idStanice)
        SaveCfg();
    if (isNewStation) {
        SaveCfg();
        BackupCfg();
    }
}

void TBoPrgParam::SaveCfg()
{
    // The station folder is ours to create; the shared one only when the shared root is there at all,
    // so that a missing network folder is not silently replaced by a local one.
    QDir().mkpath(GetDataPrgDir());
    if (QFileInfo(GetNetFileDir()).isDir())
        QDir().mkpath(GetSharedDataPrgDir());
    {
        TExIniFile ini(GetCfgFileName());
        ini.WriteString(SecDataConnect, QStringLiteral("IdStanice"), m_idStanice);
        ini.WriteString(SecDataConnect, QStringLiteral("NetFileDir"), ToRootRelativePath(m_netFileDir));
        if (QDir::isAbsolutePath(ToRootRelativePath(m_netFileDir)) && !m_netFileDirChosenIn.isEmpty())
            ini.WriteString(SecDataConnect, KeyChosenIn, m_netFileDirChosenIn);
        else
            ini.DeleteKey(SecDataConnect, KeyChosenIn);
        ini.WriteString(SecLogon, QStringLiteral("LastIni"), m_lastIni);
        ini.WriteString(SecLogon, QStringLiteral("LastUser"), m_lastUser);
        ini.WriteInteger(SecParam, QStringLiteral("IntervalProZalohy"), m_intervalProZalohy);
        if (m_formsDir.isEmpty())
            ini.DeleteKey(SecParam, QStringLiteral("FormsDir"));
        else
            ini.WriteString(SecParam, QStringLiteral("FormsDir"), m_formsDir);
        if (m_formsLauncher.isEmpty())
            ini.DeleteKey(SecParam, QStringLiteral("FormsLauncher"));
        else
            ini.WriteString(SecParam, QStringLiteral("FormsLauncher"), m_formsLauncher);
        WriteCfgDateTime(ini, SecKdyPouziti, DataGroup::Sestavy, GetKdyPouziti(DataGroup::Sestavy));
        WriteCfgDateTime(ini, SecKdyZaloha, DataGroup::Sestavy, GetKdyZaloha(DataGroup::Sestavy));
        ini.UpdateFile();
    }
    {
        TExIniFile shared(GetSharedCfgFileName());
        for (DataGroup group : SharedGroups) {
            WriteCfgDateTime(shared, SecKdyPouziti, group, GetKdyPouziti(group));
            WriteCfgDateTime(shared, SecKdyZaloha, group, GetKdyZaloha(group));
        }
        shared.UpdateFile();
    }
}

QString TBoPrgParam::GetDataServer() const
{
    return TDatabase::ServerOf(m_netFileDir);
}

void TBoPrgParam::SetDataServer(const QString &connectionInfo)
{
    for (const QString &file : {GetCfgFileName(), GetSharedCfgFileName()}) {
        TExIniFile ini(file);
        if (connectionInfo.isEmpty())
            ini.DeleteKey(SecDataConnect, KeyServer);
        else
            ini.WriteString(SecDataConnect, KeyServer, connectionInfo);
        ini.UpdateFile();
    }
    TDatabase::SetServer(m_netFileDir, connectionInfo);
}

// Copies the station file to "Tovrel n.bak" with the first free n from 1; a copy is never replaced.
void TBoPrgParam::BackupCfg()
{
    const QFileInfo cfg(GetCfgFileName());
    const QString base = JoinPath(cfg.path(), cfg.completeBaseName());
    int n = 1;
    while (QFileInfo::exists(base + QStringLiteral(" %1.bak").arg(n)))
        ++n;
    const QString copy = base + QStringLiteral(" %1.bak").arg(n);
    if (!QFile::copy(cfg.filePath(), copy))
        throw Exception(QStringLiteral("Nelze vytvořit záložní kopii konfiguračního souboru %1.").arg(copy));
}

QString TBoPrgParam::GetAppStarted() const
{
    const TExIniFile ini(GetCfgFileName());
    return ini.ReadString(SecAppStarted, KeyKdy, QString());
}

void TBoPrgParam::SetAppStarted()
{
    TExIniFile ini(GetCfgFileName());
    ini.WriteString(SecAppStarted, KeyKdy, QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss")));
    ini.UpdateFile();
}

void TBoPrgParam::ClearAppStarted()
{
    TExIniFile ini(GetCfgFileName());
    ini.DeleteKey(SecAppStarted, KeyKdy);
    ini.UpdateFile();
}

QString TBoPrgParam::GetFormsDir() const
{
    return m_formsDir.isEmpty() ? DefaultFormsDir() : m_formsDir;
}

QString TBoPrgParam::DefaultFormsDir()
{
    return GetProgramFolder() + QStringLiteral("Forms");
}
