#include "data/backup/BackupKinds.h"

#include "data/SubjectNouns.h"

bool IsBackupKind(int kind)
{
    return kind == BackupKind::Sestavy || kind == BackupKind::Seznamy || kind == BackupKind::Uzivatele ||
           kind == BackupKind::Pohledy || kind == BackupKind::Nastaveni;
}

QString BackupKindCaption(int kind)
{
    switch (kind) {
    case BackupKind::Sestavy:
        return QStringLiteral("změněné sestavy");
    case BackupKind::Seznamy:
        return QStringLiteral("společné seznamy %1").arg(GetSubjectNounPlural(2));
    case BackupKind::Uzivatele:
        return QStringLiteral("seznam %1 a uživatelů programu").arg(GetSubjectNounPlural(2));
    case BackupKind::Pohledy:
        return QStringLiteral("pohledy a filtry");
    case BackupKind::Nastaveni:
        return QStringLiteral("uživatelská nastavení");
    default:
        return {};
    }
}

DataGroup BackupKindGroup(int kind)
{
    switch (kind) {
    case BackupKind::Sestavy:
        return DataGroup::Sestavy;
    case BackupKind::Seznamy:
        return DataGroup::SeznamyProgramu;
    case BackupKind::Uzivatele:
        return DataGroup::SystemoveTabulky;
    case BackupKind::Pohledy:
        return DataGroup::PohledyAFiltry;
    default:
        return DataGroup::UzivatelskaNastaveni;
    }
}

QList<TBackupTable> BackupKindTables(int kind)
{
    switch (kind) {
    case BackupKind::Seznamy:
        return {{"GOBCE", 'L'},   {"GBANKY", 'L'},   {"GPRAVFRM", 'L'}, {"GSVATKY", 'L'},
                {"GSOUVZ", 'L'},  {"GFINURAD", 'L'}, {"GKALEND", 'S'},  {"GDPH", 'S'},
                {"GPARROK", 'S'}, {"GPARSD", 'S'},   {"GZALDAN", 'S'}};
    case BackupKind::Uzivatele:
        return {{"GFIRMY", 'S'}, {"GFIRMAST", 'S'}, {"GUSR", 'S'},     {"GUSRRI", 'S'},
                {"GUSRFI", 'S'}, {"GSESSION", 'S'}, {"GVERSION", 'S'}, {"GKLIENTI", 'S'}};
    case BackupKind::Pohledy:
        return {{"GZWP", 'S'}, {"GZWPDATA", 'S'}, {"GZWPSLPC", 'S'}};
    default:
        return {};
    }
}
