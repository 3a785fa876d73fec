#include "data/update/TUpdater.h"

#include "data/update/UpdateLists.h"
#include "data/update/UpdateNames.h"
#include "data/update/UpdateVersions.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/VersionInfo.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <filesystem>

namespace {

const QString MsgCaption = QStringLiteral("Aktualizace");
const QString LoginFailed = QStringLiteral(
    "Došlo k chybě při připojení na server s aktualizacemi. Příčinou může být nepřipojení vašeho počítače "
    "na internet. Pokud není aktivní připojení k internetu, tak se nejprve připojte a opakujte spuštění "
    "aktualizace. Jestliže jste připojeni přes proxy server, zkontrolujte a nastavete jeho adresu v "
    "Nastavení programu.");
const QString NoConnection = QStringLiteral("Aktualizace byla přerušena, nedošlo ke spojení se serverem.");
const QString RunOk = QStringLiteral("Aktualizace proběhla v pořádku.");
const QString RunFailed =
    QStringLiteral("Během aktualizace došlo při stahování některé součásti k chybě. Zopakujte aktualizaci.");

QString Join(const QString &dir, const QString &name)
{
    return QDir(dir).filePath(name);
}

void LoadIfExists(TListTable &table, const QString &fileName)
{
    table.Rows.clear();
    if (QFileInfo::exists(fileName))
        table.LoadFromFile(fileName);
}

int FindInt(const TListTable &table, int column, int value)
{
    for (qsizetype i = 0; i < table.Rows.size(); ++i)
        if (!table.Rows.at(i).value(column).isNull() && ListInt(table.Rows.at(i).value(column)) == value)
            return int(i);
    return -1;
}

int FindText(const TListTable &table, int column, const QString &value)
{
    for (qsizetype i = 0; i < table.Rows.size(); ++i)
        if (ListText(table.Rows.at(i).value(column)) == value)
            return int(i);
    return -1;
}

QStringList VariantItems(const QString &variants)
{
    QStringList items;
    for (const QString &v : variants.split(u','))
        if (!v.trimmed().isEmpty())
            items.append(v.trimmed());
    return items;
}

bool PassesYearTest(int year, const QDate &platnostDo)
{
    return platnostDo.isNull() || platnostDo.year() >= year;
}

QString ModuleVersionText(const QString &file)
{
    return GetFileVersionString(file);
}

} // namespace

TUpdater::TUpdater(TUpdateFolders folders, TUpdateReport &report)
    : Folders(std::move(folders))
    , PublicKey(DefaultUpdatePublicKey())
    , FileVersion(ModuleVersionText)
    , UpdDefs(DefsColumns())
    , LocalDefs(DefsColumns())
    , UpdPrgs(PrgsColumns())
    , UpdLists(ListsColumns())
    , LocalLists(ListsColumns())
    , m_report(report)
{}

TUpdater::~TUpdater() = default;

QString TUpdater::UpdateInfoFile() const
{
    return Join(Folders.GetUpdateDir(), UpdateInfoName);
}

void TUpdater::LoadDefGroups(const QString &cfgFile)
{
    Groups.Load(cfgFile);
    // A first update has no installed definitions yet: no groups to add.
    TListTable local(DefsColumns());
    LoadIfExists(local, Join(Folders.GetLocalDefsDir(), DefsListName));
    Groups.AddGroupsOf(local);
}

void TUpdater::CheckAbort()
{
    m_report.ProcessMessages();
    StopIfAborted();
}

// The wizard's abort procedure empties the tables the loops walk, so nothing of them is touched after it.
void TUpdater::StopIfAborted()
{
    if (!m_aborted)
        return;
    m_report.AbortUpdate();
    Abort();
}

void TUpdater::RefuseName(const QString &name)
{
    m_report.AddInfoLine(
        QStringLiteral("    Název \"%1\" v seznamu aktualizací není přípustný, položka se vynechává.").arg(name));
}

bool TUpdater::OpenSource()
{
    // A folder or an archive that cannot be read ends the step with its error; the server is a login.
    const bool ok = m_source->Open();
    if (!m_source->IsFolder()) {
        if (!ok)
            ShowInfoMsg(QString(),
                        LoginFailed + (m_source->ErrorText.isEmpty() ? QString() : u"\n\n" + m_source->ErrorText));
        m_report.AddInfoLine(QStringLiteral("Přihlášení"));
    } else if (!ok) {
        throw Exception(m_source->ErrorText);
    }
    m_aborted = !ok;
    return ok;
}

bool TUpdater::LoadManifest()
{
    m_manifest.reset();
    const QString dir = Folders.GetUpdateDir();
    const QString manifestFile = Join(dir, TUpdateManifest::ManifestName);
    const QString signatureFile = Join(dir, TUpdateManifest::SignatureName);
    QString why;
    if (!m_source->Fetch(UpdateArea::Root, TUpdateManifest::ManifestName, manifestFile) ||
        !m_source->Fetch(UpdateArea::Root, TUpdateManifest::SignatureName, signatureFile)) {
        why = QStringLiteral("Zdroj aktualizací nemá podepsaný seznam souborů (%1, %2). Aktualizace nebyla "
                             "provedena, nic nebylo změněno.")
                  .arg(TUpdateManifest::ManifestName, TUpdateManifest::SignatureName);
    } else {
        QFile m(manifestFile), s(signatureFile);
        m.open(QIODevice::ReadOnly);
        s.open(QIODevice::ReadOnly);
        try {
            m_manifest = TUpdateManifest::Verified(m.readAll(), s.readAll(), PublicKey);
        } catch (const Exception &e) {
            why = e.Message();
        }
    }
    if (m_manifest)
        return true;
    m_report.AddInfoLine(why);
    ShowInfoMsg(MsgCaption, why);
    m_aborted = true;
    return false;
}

bool TUpdater::FetchFile(UpdateArea area, const QString &name, const QString &stagingDir)
{
    if (m_aborted)
        return false;
    const bool internet = !m_source->IsFolder();
    const QString local = Join(stagingDir, name);
    if (internet)
        m_report.AddInfoLine(QStringLiteral("Probíhá kopírování souboru %1").arg(name));
    m_report.ProcessMessages();
    if (!m_source->Fetch(area, name, local)) {
        QFile::remove(local);
        if (internet)
            m_report.AddInfoLine(QStringLiteral("    Chyba při kopírování souboru %1").arg(name));
        return false;
    }
    if (!m_manifest || !m_manifest->Confirms(UpdateManifestPath(area, name), local)) {
        QFile::remove(local);
        m_report.AddInfoLine(
            QStringLiteral("    Soubor %1 neodpovídá podepsanému seznamu souborů aktualizace, nebude použit.")
                .arg(name));
        return false;
    }
    if (internet)
        m_report.AppendToLastInfoLine(QStringLiteral(" ...  OK"));
    m_report.ProcessMessages();
    return true;
}

bool TUpdater::FindUpdates(std::unique_ptr<TUpdateSource> source)
{
    m_source = std::move(source);
    m_source->IsAborted = [this] { return m_aborted; };
    m_aborted = false;
    UpdDefs.Rows.clear();
    UpdPrgs.Rows.clear();
    UpdLists.Rows.clear();
    ResetSelections();
    m_report.SetMajor(0, 5);
    if (!OpenSource()) {
        ShowInfoMsg(MsgCaption, NoConnection);
        return false;
    }
    Folders.ClearUpdateDir();
    Folders.EnsureUpdateDirs();
    m_report.StepMajor();
    bool found = false;
    if (LoadManifest()) {
        FindDefinitions();
        m_report.StepMajor();
        FindProgramModules();
        m_report.StepMajor();
        FindLists();
        m_report.StepMajor();
        found = HasSelections();
        if (found) {
            m_report.StepMajor();
            GetUpdateInfo();
        }
    }
    m_report.StepMajor();
    m_source->Close();
    m_report.SetMajor(0, 5);
    return found;
}

void TUpdater::GetUpdateInfo()
{
    FetchFile(UpdateArea::Root, UpdateInfoName, Folders.GetUpdateDir());
}

bool TUpdater::HasSelections() const
{
    return !SelectDefs.empty() || !SelectPrgs.empty() || !SelectLists.empty();
}

void TUpdater::ResetSelections()
{
    SelectDefs.clear();
    SelectPrgs.clear();
    SelectLists.clear();
}

void TUpdater::LoadLocalDefs()
{
    LoadIfExists(LocalDefs, Join(Folders.GetLocalDefsDir(), DefsListName));
}

void TUpdater::LoadLocalLists()
{
    LoadIfExists(LocalLists, Join(Folders.GetLocalListsDir(), ListsListName));
}

// ---- definitions

void TUpdater::FindDefinitions()
{
    FetchFile(UpdateArea::Defs, DefsListName, Folders.GetUpdateDefsDir());
    LoadIfExists(UpdDefs, Join(Folders.GetUpdateDefsDir(), DefsListName));
    LoadLocalDefs();
    CompareDefinitions();
}

void TUpdater::CompareDefinitions()
{
    SelectDefs.clear();
    using namespace DefsCol;
    for (const ListRow &s : UpdDefs.Rows) {
        CheckAbort();
        if (!Groups.IsSelected(ListText(s.value(Skupina))))
            continue;
        const QString defId = ListText(s.value(DefID));
        const QString variants = LangVersions ? ListText(s.value(VariantySestav)) : QString();
        const QStringList items = VariantItems(variants);
        if (!IsPlainUpdateName(defId) ||
            std::any_of(items.begin(), items.end(), [](const QString &v) { return !IsPlainUpdateName(v); })) {
            RefuseName(defId + (variants.isEmpty() ? QString() : u" (" + variants + u')'));
            continue;
        }
        const QDate sOd = ListDate(s.value(PlatnostOd)), sDo = ListDate(s.value(PlatnostDo));
        const int sVerze = ListInt(s.value(Verze)), sRep = ListInt(s.value(VerzeRep));
        bool onlyPeriod = false;
        int localRep = 0;
        const int li = FindText(LocalDefs, DefID, defId);
        if (li >= 0) {
            const ListRow &l = LocalDefs.Rows.at(li);
            const int lVerze = ListInt(l.value(Verze)), lRep = ListInt(l.value(VerzeRep));
            const QDate lOd = ListDate(l.value(PlatnostOd)), lDo = ListDate(l.value(PlatnostDo));
            const bool samePeriod = lOd == sOd && lDo == sDo;
            if (!AllForms) {
                if (lVerze >= sVerze && lRep >= sRep && samePeriod)
                    continue;
                if (!PassesYearTest(Year, sDo))
                    continue;
            }
            onlyPeriod = lVerze == sVerze && lRep == sRep && !samePeriod;
            localRep = lRep;
        } else if (!PassesYearTest(Year, sDo)) {
            continue;
        }
        TDefCandidate d;
        d.Server = s;
        d.DefID = defId;
        d.Verze = sVerze;
        d.VerzeRepLocal = localRep;
        d.VerzeRepUpdate = sRep;
        d.PlatnostOd = sOd;
        d.PlatnostDo = sDo;
        d.Skupina = ListText(s.value(Skupina));
        d.Nazev = ListText(s.value(Nazev));
        d.PopisZmen = ListText(s.value(PopisZmen));
        d.VariantySestav = variants;
        d.BezTisku = ListBool(s.value(BezTisku));
        d.OnlyPeriod = onlyPeriod;
        d.Velikost = onlyPeriod ? 0 : ListInt(s.value(Velikost));
        d.VelikostReport =
            d.BezTisku || (!AllForms && sRep != 0 && localRep >= sRep) ? 0 : ListInt(s.value(VelikostReport));
        d.VelikostReportVariants = variants.isEmpty() ? 0 : ListInt(s.value(VelikostReportVariants));
        SelectDefs.push_back(std::move(d));
    }
}

bool TUpdater::FetchDefinitionFiles(TDefCandidate &d)
{
    const QString dir = Folders.GetUpdateDefsDir();
    auto fetch = [&](const QString &name) {
        const bool ok = FetchFile(UpdateArea::Defs, name, dir);
        if (ok)
            d.Files.append(Join(dir, name));
        return ok;
    };
    const QString fde = d.DefID + QStringLiteral(".fde");
    const QString fdr = d.DefID + QStringLiteral(".fdr");
    const bool newReport = d.VerzeRepUpdate == 0 || d.VerzeRepUpdate > d.VerzeRepLocal;
    bool ok = fetch(fde);
    if (m_source->IsFolder()) {
        if (ok)
            fetch(fdr);
    } else if (ok && !d.BezTisku &&
               (newReport || AllForms || !QFileInfo::exists(Join(Folders.GetLocalDefsDir(), fdr)))) {
        ok = fetch(fdr);
    }
    if (!ok)
        return false;
    for (const QString &v : VariantItems(d.VariantySestav)) {
        const QString name = d.DefID + u'#' + v + QStringLiteral(".fdr");
        if (m_source->IsFolder())
            ok = fetch(name);
        else if (!d.BezTisku && newReport)
            ok = fetch(name);
        if (!ok)
            break;
    }
    return ok;
}

void TUpdater::StoreLocalDefinition(const TDefCandidate &d, const QString &variant)
{
    using namespace DefsCol;
    int i = FindText(LocalDefs, DefID, d.DefID);
    if (i < 0) {
        ListRow row = LocalDefs.NewRow();
        row[DefID] = d.DefID;
        LocalDefs.Rows.append(row);
        i = int(LocalDefs.Rows.size() - 1);
    }
    ListRow &l = LocalDefs.Rows[i];
    if (!variant.isEmpty()) {
        // A variant already listed is not listed twice; a list that would outgrow its column keeps
        // what it has.
        const QString old = ListText(l.value(VariantySestav));
        const QString joined = old.isEmpty() ? variant : old + u',' + variant;
        if (!VariantItems(old).contains(variant) && joined.size() <= DefsColumns().at(VariantySestav).Width)
            l[VariantySestav] = joined;
        return;
    }
    l[Verze] = d.Server.value(Verze);
    l[VerzeRep] = d.VerzeRepUpdate;
    l[PlatnostOd] = d.Server.value(PlatnostOd);
    l[PlatnostDo] = d.Server.value(PlatnostDo);
    for (const int c : {Skupina, Podskupina, Nazev, Barva, Poradi, BezTisku})
        l[c] = d.Server.value(c);
    l[VelikostReport] = d.VelikostReport;
    l[VelikostReportVariants] = d.VelikostReportVariants;
}

bool TUpdater::ApplyDefinitions()
{
    bool result = true;
    m_report.AddInfoLine(QStringLiteral("  probíhá aktualizace definic"));
    m_report.SetMinor(0, int(SelectDefs.size()));
    for (std::size_t i = 0; i < SelectDefs.size(); ++i) {
        CheckAbort();
        TDefCandidate &d = SelectDefs[i];
        if (d.Aktualizovat) {
            m_report.StepMajor();
            d.Files.clear();
            const bool ok = d.OnlyPeriod || FetchDefinitionFiles(d);
            if (!ok)
                result = false;
            StopIfAborted();
            d.UploadOK = ok;
        }
        m_report.SetMinorPosition(int(i));
    }
    QStringList files;
    for (const TDefCandidate &d : SelectDefs) {
        if (!d.Aktualizovat || !d.UploadOK)
            continue;
        StoreLocalDefinition(d, QString());
        for (const QString &v : VariantItems(d.VariantySestav))
            StoreLocalDefinition(d, v);
        files += d.Files;
    }
    StopIfAborted();
    m_report.StepMajor();
    InstallFiles(files, Folders.GetLocalDefsDir(), QStringLiteral("  probíhá kopírování definic"));
    LocalDefs.SaveToFile(Join(Folders.GetLocalDefsDir(), DefsListName));
    return result;
}

// ---- program modules

void TUpdater::FindProgramModules()
{
    FetchFile(UpdateArea::Program, PrgsListName, Folders.GetUpdateProgramDir());
    LoadIfExists(UpdPrgs, Join(Folders.GetUpdateProgramDir(), PrgsListName));
    CompareProgramModules();
}

void TUpdater::CompareProgramModules()
{
    SelectPrgs.clear();
    using namespace PrgsCol;
    for (qsizetype i = UpdPrgs.Rows.size() - 1; i >= 0; --i) {
        CheckAbort();
        const ListRow &s = UpdPrgs.Rows.at(i);
        const QString path = ListText(s.value(Path)), name = ListText(s.value(ProgramName));
        if (!IsPlainRelativeFolder(path) || !IsPlainUpdateName(name) ||
            !IsPlainUpdateName(ListText(s.value(UpdateName)))) {
            RefuseName(name);
            continue;
        }
        QString file = Folders.ProgramDir();
        if (!path.isEmpty())
            file = Join(file, QString(path).replace(u'\\', u'/'));
        file = Join(file, name);
        if (IsModuleOffered(FileVersion(file), ListText(s.value(Version)), ListBool(s.value(TestMinor))))
            SelectPrgs.push_back(s);
    }
}

// ---- lists

void TUpdater::FindLists()
{
    FetchFile(UpdateArea::Lists, ListsListName, Folders.GetUpdateListsDir());
    LoadIfExists(UpdLists, Join(Folders.GetUpdateListsDir(), ListsListName));
    LoadLocalLists();
    CompareLists();
}

void TUpdater::CompareLists()
{
    SelectLists.clear();
    using namespace ListsCol;
    for (const ListRow &s : UpdLists.Rows) {
        CheckAbort();
        const QString seznam = ListText(s.value(Seznam));
        if (!IsPlainUpdateName(seznam) || s.value(Version).isNull()) {
            RefuseName(seznam);
            continue;
        }
        const int li = FindInt(LocalLists, ID, ListInt(s.value(ID)));
        if (li >= 0 && ListInt(LocalLists.Rows.at(li).value(Version)) >= ListInt(s.value(Version)))
            continue;
        TListCandidate t;
        t.Server = s;
        SelectLists.push_back(t);
    }
}

void TUpdater::StoreLocalList(const TListCandidate &t)
{
    using namespace ListsCol;
    int i = FindInt(LocalLists, ID, t.ID());
    if (i < 0) {
        LocalLists.Rows.append(LocalLists.NewRow());
        i = int(LocalLists.Rows.size() - 1);
    }
    for (const int c : {ID, Seznam, PlatiOd, Caption, Version})
        LocalLists.Rows[i][c] = t.Server.value(c);
}

bool TUpdater::ApplyLists()
{
    bool result = true;
    const QString dir = Folders.GetUpdateListsDir();
    if (!SelectLists.empty()) {
        m_report.AddInfoLine(QStringLiteral("  probíhá aktualizace seznamů"));
        m_report.SetMinor(0, int(SelectLists.size()));
    }
    for (std::size_t i = 0; i < SelectLists.size(); ++i) {
        CheckAbort();
        TListCandidate &t = SelectLists[i];
        if (t.Aktualizovat) {
            m_report.StepMajor();
            const QString base = t.Seznam() + u'_' + QString::number(t.Version());
            t.Files.clear();
            bool ok = FetchFile(UpdateArea::Lists, base + QStringLiteral(".fab"), dir);
            if (ok) {
                t.Files.append(Join(dir, base + QStringLiteral(".fab")));
                ok = FetchFile(UpdateArea::Lists, base + QStringLiteral(".fav"), dir);
                if (ok)
                    t.Files.append(Join(dir, base + QStringLiteral(".fav")));
            }
            StopIfAborted();
            t.UploadOK = ok;
            if (!ok)
                result = false;
        }
        m_report.SetMinorPosition(int(i));
    }
    QStringList files;
    if (!SelectLists.empty() && FetchFile(UpdateArea::Lists, ListsIndexName, dir))
        files.append(Join(dir, ListsIndexName));
    for (const TListCandidate &t : SelectLists) {
        if (t.Aktualizovat && t.UploadOK) {
            StoreLocalList(t);
            files += t.Files;
        }
    }
    StopIfAborted();
    m_report.StepMajor();
    InstallFiles(files, Folders.GetLocalListsDir(),
                 SelectLists.empty() ? QString() : QStringLiteral("  probíhá kopírování seznamů"));
    LocalLists.SaveToFile(Join(Folders.GetLocalListsDir(), ListsListName));
    return result;
}

// ---- the run

void TUpdater::InstallFiles(const QStringList &files, const QString &targetDir, const QString &line)
{
    if (!line.isEmpty()) {
        m_report.AddInfoLine(line);
        m_report.SetMinor(0, std::max(0, int(files.size()) - 1));
    }
    QDir().mkpath(targetDir);
    for (qsizetype i = 0; i < files.size(); ++i) {
        InstallUpdateFile(files.at(i), Join(targetDir, QFileInfo(files.at(i)).fileName()));
        m_report.SetMinorPosition(int(i));
        m_report.ProcessMessages();
    }
}

bool TUpdater::ApplyUpdates()
{
    if (m_aborted || !m_source)
        return false;
    m_report.SetMajor(0, 0);
    bool defsOk = true, listsOk = true;
    if (m_source->IsFolder()) {
        m_report.SetMajor(0, 5);
        defsOk = ApplyDefinitions();
        m_report.StepMajor();
        listsOk = ApplyLists();
        m_report.StepMajor();
        m_report.StepMajor();
    } else {
        const int marked =
            int(std::count_if(SelectDefs.begin(), SelectDefs.end(), [](auto &d) { return d.Aktualizovat; }) +
                std::count_if(SelectLists.begin(), SelectLists.end(), [](auto &t) { return t.Aktualizovat; }));
        m_report.SetMajor(0, marked + 2);
        if (!OpenSource()) {
            ShowInfoMsg(MsgCaption, NoConnection);
            return false;
        }
        defsOk = ApplyDefinitions();
        listsOk = ApplyLists();
        m_report.AddInfoLine(QString());
        m_source->Close();
    }
    // A file that failed its check is reported from a folder as well as from the server.
    const QString text = defsOk && listsOk ? RunOk : RunFailed;
    m_report.AddInfoLine(text);
    ShowInfoMsg(MsgCaption, text);
    m_report.SetMajor(0, 0);
    return false;
}

void InstallUpdateFile(const QString &source, const QString &target)
{
    const QString temp = target + QStringLiteral(".novy");
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        throw Exception(QStringLiteral("Soubor %1 nelze zkopírovat do %2.")
                            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
    }
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(temp);
        throw Exception(QStringLiteral("Soubor %1 nelze nahradit: %2")
                            .arg(QDir::toNativeSeparators(target), QString::fromStdString(error.message())));
    }
}
