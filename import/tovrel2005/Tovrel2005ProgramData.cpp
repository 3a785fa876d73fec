#include "import/tovrel2005/Tovrel2005ProgramData.h"

#include "import/paradox/ParadoxTable.h"
#include "import/tovrel2005/ImportRunControl.h"
#include "import/tovrel2005/Tovrel2005Installation.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/IniCopy.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QStringList wholeSections()
{
    return {QStringLiteral("Params.THistExpr"),
            QStringLiteral("TUserDefBarvy"),
            QStringLiteral("Params.TParDirTovrel2K21xJUDULRoot"),
            QStringLiteral("Params.TParDirTovrel2K25xJUPULRoot"),
            QStringLiteral("Params.TParDirTovrel2K123xDKLRoot"),
            QStringLiteral("Params.TParDirTovrelDosLRoot"),
            QStringLiteral("Params.TParDirVexoLRoot"),
            QStringLiteral("Params.TParDirTovrelDosRoot"),
            QStringLiteral("tbNavigator"),
            QStringLiteral("tbAgendy"),
            QStringLiteral("tbFunkce")};
}

QStringList keysOfEverySection()
{
    return QStringLiteral("RootColors L T MinX MinY MaxX MaxY WS clForm clCalc clGrid clLkp clSel SepThousand CalcEn "
                          "paLeft Kopii ClrPrn rbVse rbSude rbLiche rbVybrane edVybrane")
        .split(u' ');
}

const struct
{
    const char *Section;
    const char *Keys;
} kSectionKeys[] = {
    {"Preview", "PgNo Z2F Z2W Z Clt File Cop Fr To Rng"},
    {"DPHPruv", "ckSkipChk ckSetObd"},
    {"GrMapa", "Slozka"},
    {"Kalkulac", "SplA W0 W1 W2 W3 AR More"},
    {"Main",
     "Tiskarna IntZaloh clRForm clRGrid clRCalc clRLkp clRSel Hints SepThousand Bkg AskDupl ZipEmail ConfDel ConfPost IM "
     "TiToEd TiToAb TiEdEn DKUsrFo DKfoNm DKfoChS DKfoPi DKfoSi DKfoBo DKfoIt DKfoUn DKfoSt DKfoCl DKEvCislo DKJmeno "
     "DKPrijmeni DKTitul DKRC DKDIC DKObec DKUlice DKCisloPop DKPSC DKTelefon DKFax U2DD TdoPozic SL NP O0P V1000 Kopii "
     "ClrPrn PrnEmpty"},
    {"RozsahTisku", "DatumOd DatumDo"},
    {"Sestavy", "paPopisSestavy PageControl1 Aktualni Oznacene Vsechny PodleFiltru"},
    {"ImportPr", "fckDosPrgOdstranitLomitka fckJenNeuhrazenePZ"},
    {"KJizdy", "LastDatumOdjezdu LastDatumPrijezdu"},
    {"SCenik", "LastTypPolozky LastJednotka LastDPHn LastPrirazka LastRada"},
    {"SPrijate",
     "LastDatum LastDruh LastUhrada LastText LastStredisko LastVykon LastZakazka LastDovoz LastCenySDPH"},
    {"SVydaneD",
     "LastDruh LastUhrada LastText LastStredisko LastVykon LastZakazka LastDoprava LastVyvoz LastCenySDPH LastDatum"},
};

// The old file read from a copy of its own, so that nothing of the old installation is ever opened for
// writing, with the path values that do not exist here left out.
void copyEntries(const QString &oldFile, TExIniFile &target, const QStringList &entries)
{
    if (oldFile.isEmpty() || !QFileInfo(oldFile).isFile())
        return;
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("stare.ini"));
    if (!QFile::copy(oldFile, copy))
        return;
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        TExIniFile old(copy);
        for (const QString &section : old.ReadSections())
            for (const QString &key : old.ReadSection(section)) {
                const QString value = old.ReadString(section, key, QString());
                if (IsSettingsPath(value) && !QFileInfo::exists(value))
                    old.DeleteKey(section, key);
            }
        CopyIniByRules(old, target, entries);
    }
}

} // namespace

QString MakeIniCopyEntry(const QString &section, const QString &key, const QString &newSection, const QString &newKey)
{
    return section + u';' + key + u';' + newSection + u';' + newKey;
}

QStringList Tovrel2005UserSettingsEntries()
{
    QStringList entries;
    for (const QString &section : wholeSections())
        entries << MakeIniCopyEntry(section, QString());
    for (const QString &key : keysOfEverySection())
        entries << MakeIniCopyEntry(QString(), key);
    for (const auto &sk : kSectionKeys)
        for (const QString &key : QString::fromLatin1(sk.Keys).split(u' '))
            entries << MakeIniCopyEntry(QLatin1String(sk.Section), key);
    return entries;
}

QStringList Tovrel2005SystemSettingsEntries()
{
    QStringList entries;
    for (const char *key : {"Top", "Left", "Right", "Bottom", "UmiKopie", "MensiFormat"})
        entries << MakeIniCopyEntry(QString(), QLatin1String(key));
    return entries;
}

bool IsSettingsPath(const QString &value)
{
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    const QString v = value.trimmed();
    return windowsPath.match(v).hasMatch() || v.startsWith(QLatin1String("\\\\")) || v.startsWith(u'/');
}

void ConvertTovrelUserSettings(const QString &oldRoot, const QString &target)
{
    TExIniFile settings(target);
    copyEntries(OldInstallationPath(oldRoot, QStringLiteral("TovrelUsr00.ini")), settings,
                Tovrel2005UserSettingsEntries());
    copyEntries(OldInstallationPath(oldRoot, QStringLiteral("DataPrg/TovrelSyst.ini")), settings,
                Tovrel2005SystemSettingsEntries());
    settings.UpdateFile();
}

void ImportTovrelCalendar(const QString &fileName, TFTable &calendar, TImportRunControl *run)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    TParadoxTable source(fileName);
    const int datum = source.FieldIndex(QStringLiteral("Datum"));
    if (datum < 0)
        throw EParadoxTableError(QStringLiteral("Tabulka %1 nemá pole Datum.").arg(fileName));
    const bool wasOpen = calendar.Active();
    if (!wasOpen)
        calendar.Open();
    const bool confirmPost = calendar.ConfirmUsrPost;
    const bool confirmDelete = calendar.ConfirmUsrDelete;
    calendar.ConfirmUsrPost = false;
    calendar.ConfirmUsrDelete = false;
    try {
        TUnitOfWork unit(*calendar.Database());
        const int total = source.RecordCount();
        for (source.First(); !source.Eof(); source.Next()) {
            if (run && !run->Record(source.RecNo(), total)) {
                run->CheckAbort();
                throw EAbortPrevodCurrent(QStringLiteral("Uživatel přerušil převod dat."));
            }
            const QVariant date = source.Value(datum);
            if (date.isNull())
                continue;
            if (calendar.FindKey({date}))
                calendar.Edit();
            else {
                calendar.Append();
                calendar.FieldByName(QStringLiteral("Datum"))->SetValue(date);
            }
            const auto value = [&source](const char *name) {
                const int i = source.FieldIndex(QLatin1String(name));
                return i < 0 ? QVariant() : source.Value(i);
            };
            for (const char *text : {"Dan", "Akce", "Poznamka", "Jmeno"})
                calendar.FieldByName(QLatin1String(text))->SetAsString(value(text).toString());
            for (const char *flag : {"Upozornit", "Svatek"})
                calendar.FieldByName(QLatin1String(flag))->SetAsBoolean(value(flag).toBool());
            calendar.Post();
        }
        if (run)
            run->Record(total, total);
        unit.Commit();
    } catch (...) {
        if (calendar.State() == dsEdit || calendar.State() == dsInsert)
            calendar.Cancel();
        calendar.ConfirmUsrPost = confirmPost;
        calendar.ConfirmUsrDelete = confirmDelete;
        if (!wasOpen)
            calendar.Close();
        throw;
    }
    calendar.ConfirmUsrPost = confirmPost;
    calendar.ConfirmUsrDelete = confirmDelete;
    if (!wasOpen)
        calendar.Close();
    else
        calendar.Refresh();
}
