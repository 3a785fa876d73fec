// The station and the shared configuration file of the program parameters.
#include "data/PrgParam.h"

#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString CfgFileName = QStringLiteral("Tovrel.cfg");
const QString SecDataConnect = QStringLiteral("DataConnect");
const QString SecLogon = QStringLiteral("Logon");
const QString SecParam = QStringLiteral("Param");
const QString SecKdyPouziti = QStringLiteral("KdyPouziti");
const QString SecKdyZaloha = QStringLiteral("KdyZaloha");
const QString SecAppStarted = QStringLiteral("AppStarted");
const QString KeyKdy = QStringLiteral("Kdy");

const DataGroup SharedGroups[] = {DataGroup::SeznamyProgramu, DataGroup::SystemoveTabulky, DataGroup::PohledyAFiltry,
                                  DataGroup::UzivatelskaNastaveni};

QString GroupKey(DataGroup group)
{
    switch (group) {
    case DataGroup::Sestavy: return QStringLiteral("Sestavy");
    case DataGroup::SeznamyProgramu: return QStringLiteral("SeznamyProgramu");
    case DataGroup::SystemoveTabulky: return QStringLiteral("SystemoveTabulky");
    case DataGroup::PohledyAFiltry: return QStringLiteral("PohledyAFiltry");
    case DataGroup::UzivatelskaNastaveni: return QStringLiteral("UzivatelskaNastaveni");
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

QString NewStationId() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

} // namespace

QString TBoPrgParam::GetCfgFileName() const { return JoinPath(GetDataPrgDir(), CfgFileName); }
QString TBoPrgParam::GetSharedCfgFileName() const { return JoinPath(GetSharedDataPrgDir(), CfgFileName); }

void TBoPrgParam::LoadCfg()
{
    const bool isNewStation = !QFileInfo::exists(GetCfgFileName());
    {
        const TExIniFile ini(GetCfgFileName());
        m_idStanice = ini.ReadString(SecDataConnect, QStringLiteral("IdStanice"), NewStationId());
        SetNetFileDir(ini.ReadString(SecDataConnect, QStringLiteral("NetFileDir"), GetProgramRootDir()));
        m_lastIni = ini.ReadString(SecLogon, QStringLiteral("LastIni"), QString());
        m_lastUser = ini.ReadString(SecLogon, QStringLiteral("LastUser"), QStringLiteral("Správce"));
        m_intervalProZalohy = ini.ReadInteger(SecParam, QStringLiteral("IntervalProZalohy"), 0);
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
    }
    // A first start keeps its new station identifier at once.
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
        ini.WriteString(SecDataConnect, QStringLiteral("NetFileDir"), m_netFileDir);
        ini.WriteString(SecLogon, QStringLiteral("LastIni"), m_lastIni);
        ini.WriteString(SecLogon, QStringLiteral("LastUser"), m_lastUser);
        ini.WriteInteger(SecParam, QStringLiteral("IntervalProZalohy"), m_intervalProZalohy);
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
