#include "import/forms/VuvoRuns.h"

#include "import/TskpIniImport.h"

#include "import/forms/ImportedFirma.h"
#include "import/forms/TfmPrgsImport.h"
#include "import/forms/Tovrel2005Run.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include "app/FirmaSwitch.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/FileNames.h"
#include "office/DataModK.h"
#include "platform/sys/Exception.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QFileInfo>

namespace {

// The company that was filled saved, its maintenance run, closed.
void finishImportedFirma(const QString &key, bool udrzba)
{
    TBoFirma &firma = *CurrentFirma();
    if (firma.Save() < 0)
        throw Exception(QStringLiteral("Údaje firmy %1 nelze uložit.").arg(key));
    if (udrzba)
        firma.RunUdrzba(true, -1, -1);
    CloseFirma();
}

// The company's identity and tax forms from the export's INI file; a failure is told and the run goes on.
// The program's catalogue of forms names no keys of the export yet, so only the identity comes over.
void importTskpIni(const QString &key, const QString &ini, TImportProtocol &protocol)
{
    auto *office = dynamic_cast<TdmK *>(dmG().CompanyModule(TCompanyModule::K));
    if (!office)
        return;
    try {
        ImportTskpIniFile(*office, *CurrentFirma(), ini, {}, QLocale().decimalPoint().front(), QDate::currentDate().year(),
                          protocol);
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Chyba při převodu dat firmy %1.\n%2").arg(key, e.Message()));
    }
}

void appendModuleProtocol(TImportProtocol &protocol, const TImportProtocol &modules, const QString &outcome)
{
    if (!modules.isEmpty())
        protocol << QString() << modules;
    if (outcome != u"Import byl úspěšně proveden.")
        protocol << outcome;
}

// The firm's shared folder inside the installation: the server folder the firm names is looked for by its
// last folder name, then the firm's folder in it.
QString sharedFirmFolder(const QString &root, const QString &serverPath, const QString &key)
{
    QString server = serverPath.trimmed();
    while (server.endsWith(u'\\') || server.endsWith(u'/'))
        server.chop(1);
    const QString last = server.mid(std::max({server.lastIndexOf(u'\\'), server.lastIndexOf(u'/'), server.lastIndexOf(u':')}) + 1);
    return VuvoSubfolder(VuvoSubfolder(root, last), key);
}

} // namespace

quint16 VuvoOptionWord(bool onlyUnpaid, bool withoutSlash)
{
    return quint16((onlyUnpaid ? 0x01 : 0) | (withoutSlash ? 0x100 : 0));
}

QStringList TovrelDosAdvice()
{
    return {QStringLiteral("Před zahájením práce proveďte ve všech převedených firmách:\n1) Zobrazte kontrolní sestavy a "
                           "pokud obsahují chyby, opravte je.\n   Kontrolní sestavy najdete ve Správci sestav (Ctrl+P) u "
                           "jednotlivých\n   agend ve skupině Kontroly.\n2) Zkontrolujte zůstatky účtů v účtovém "
                           "rozvrhu.\n   Zadáním Sledovaného období v Nastavení firmy v sekci Zpracovávané období\n   "
                           "omezíte obraty a zůstatky účtů na požadované období.\n3) Zkontrolujte algoritmy výpočtů "
                           "výkazů ve volbě\n   Účetnictví/ Seznamy/ Algoritmy výkazů funkcí Přepočíst všechny výkazy "
                           "(F10).\n\nV nápovědě naleznete úplný popis jak postupovat při kontrole importovaných dat."),
            QString(),
            QStringLiteral("Import zaúčtování z programu Tovrel pro DOS můžete později provést\npomocí menu Soubor/Import/"
                           "Zaúčtování ze Tovrela pro DOS."),
            QString()};
}

bool ReadTovrelDosServerPath(const TVuvoImportRun &run, QString &serverPath)
{
    serverPath.clear();
    const std::unique_ptr<TVuvoData> gpar = OpenTovrel5xVuvoData(run, QStringLiteral("GPAR"));
    if (!gpar)
        return false;
    const int version = run.Args.Number;
    const TVuvoField *field = version >= 7   ? gpar->FindField(QStringLiteral("CestaServ"))
                              : version >= 5 ? gpar->FindField(QStringLiteral("CestaNaServer"))
                                             : nullptr;
    try {
        if (!field)
            throw EVuvoDataError(QStringLiteral("Nenalezeny definice údajů tabulky GPar."));
        gpar->First();
        if (!gpar->Eof())
            serverPath = field->AsTrimString();
    } catch (const Exception &e) {
        if (run.Protocol)
            *run.Protocol << QStringLiteral("Chyba při převodu dat z GPAR.") << e.Message();
        return false;
    }
    if (!serverPath.isEmpty() && !serverPath.endsWith(u'\\'))
        serverPath += u'\\';
    return true;
}

int RunTovrelDos(TTovrel5xCatalog &catalog, const TVuvoLayouts &layouts, const QString &root, const QStringList &keys,
                 const QStringList &names, const TVuvoRunOptions &options, TTovrel2005RunWindow &window,
                 TImportProtocol &protocol)
{
    protocol << TovrelDosAdvice();
    const int mask = (catalog.Version() >= 8 ? 62 : 54) & VuvoModulesWithConverters(false);
    bool stoppedAll = false;
    return RunImportedFirms(
        keys, window, protocol, 1,
        [&](int i, int &created) {
            const QString &key = keys[i];
            const QString firmDir = VuvoSubfolder(root, key);
            if (firmDir.isEmpty())
                throw Exception(QStringLiteral("Složka firmy %1 ve staré instalaci není.").arg(key));
            TVuvoImportRun gparRun;
            gparRun.Args.Catalogue = &catalog;
            gparRun.Args.Number = catalog.Version();
            gparRun.Args.Text1 = root;
            gparRun.Args.Text2 = firmDir;
            gparRun.Args.Text3 = firmDir;
            gparRun.Layouts = &layouts;
            gparRun.Protocol = &protocol;
            QString serverPath;
            // without the firm's own parameters its shared data cannot be found: nothing of it is converted
            if (!ReadTovrelDosServerPath(gparRun, serverPath))
                throw Exception(QStringLiteral("Nelze zjistit, kde jsou sdílená data firmy %1.").arg(key));
            const QString dataDir = serverPath.isEmpty() ? firmDir : sharedFirmFolder(root, serverPath, key);
            if (dataDir.isEmpty())
                throw Exception(QStringLiteral("Sdílená data firmy %1 (%2) nejsou ve složce staré instalace.")
                                    .arg(key, serverPath));
            CreateImportedFirma(key, names.value(i), QStringLiteral("P"), window, created);
            TImportProtocol modules;
            const QString outcome =
                ShowPrgsImportTovrelDos(mask, catalog, layouts, root, firmDir, dataDir, options.OptionWord, modules);
            appendModuleProtocol(protocol, modules, outcome);
            finishImportedFirma(key, options.Udrzba);
            return created;
        },
        stoppedAll);
}

int RunVexo(TVexoCatalog &catalog, const TVuvoLayouts &layouts, const QString &root, const QStringList &keys,
            const QStringList &names, const TVuvoRunOptions &options, TTovrel2005RunWindow &window,
            TImportProtocol &protocol)
{
    const int mask = 22 & VuvoModulesWithConverters(true);
    QString adrDir = catalog.GetAdrDir(root);
    if (adrDir.isEmpty())
        adrDir = root;
    bool stoppedAll = false;
    return RunImportedFirms(
        keys, window, protocol, 1,
        [&](int i, int &created) {
            const QString &key = keys[i];
            if (!IsSingleFileName(key.trimmed()))
                throw Exception(QStringLiteral("Složka firmy „%1“ není platný název složky.").arg(key));
            const QString ini = QDir(GetUtilsDir()).filePath(key.trimmed() + QStringLiteral(".ini"));
            if (!QFileInfo::exists(ini))
                throw Exception(QStringLiteral("Chybí soubor %1, který pro firmu zapisuje exportní program VĚXA.")
                                    .arg(QDir::toNativeSeparators(ini)));
            CreateImportedFirma(key, names.value(i), QStringLiteral("J"), window, created);
            TImportProtocol modules;
            importTskpIni(key, ini, modules);
            const QString outcome = ShowPrgsImportVexo(mask, catalog, layouts, root, adrDir, key, options.OptionWord, modules);
            appendModuleProtocol(protocol, modules, outcome);
            finishImportedFirma(key, options.Udrzba);
            return created;
        },
        stoppedAll);
}
