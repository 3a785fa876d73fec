#include "app/StartUp.h"
#include "app/update/UpdateNotice.h"

#include "app/AgendaRegistry.h"
#include "app/DataModuleFactories.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/QFUvodni.h"
#include "app/ShellAgendas.h"
#include "app/StartUpDataCheck.h"
#include "app/users/TfmLogon.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/DataModuleContext.h"
#include "data/GlobalObjects.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SharedDataDamaged.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"
#include "data/rights/AccessControl.h"
#include "data/schema/DataImage.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/FileTree.h"
#include "lib/util/QGGenUtils.h"
#include "platform/db/DataRootCopy.h"
#include "platform/db/DbErrors.h"
#include "platform/sys/Exception.h"
#include "platform/sys/TerminationSignals.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

constexpr int ProgressTotal = 11;

QString title()
{
    return PrgParam().GetProductTitle();
}

void refuse(const QString &text)
{
    ShowErrorMsg(title(), text);
}

QString startRefusal(const QString &detail)
{
    return QStringLiteral("Program nelze spustit.\nNastavení programu je uloženo v %1\n\n%2")
        .arg(QDir::toNativeSeparators(PrgParam().GetCfgFileName()), detail);
}

// The global objects and the rights vocabulary live for the whole run; the user goes before the rights.
class ProgramObjects
{
public:
    ProgramObjects(const QString &programDir, const QStringList &arguments)
        : m_objects(CreateGlobalObjects(programDir, arguments))
    {
        CreateAccessControl(PrgParam().GetSubjectKind());
    }
    ~ProgramObjects()
    {
        m_objects.reset();
        FreeAccessControl();
    }
    ProgramObjects(const ProgramObjects &) = delete;
    ProgramObjects &operator=(const ProgramObjects &) = delete;

private:
    std::unique_ptr<TGlobalObjects> m_objects;
};

bool checkColorDepth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QString message;
    if (!screen || PrgParam().CheckColorDepth(1, screen->depth(), message))
        return true;
    refuse(message);
    return false;
}

// Answers whether the start goes on after a previous run that did not reach its clean-up. The check
// of the data is our own maintenance: it runs here, and the start goes on once it has run.
bool handlePreviousCrash(bool isSoleInstance)
{
    if (!isSoleInstance || !PrgParam().WasAppStarted())
        return true;
    const int answer = ShowWarningMsg(
        title(),
        QStringLiteral("Program byl nestandardně ukončen.\nDatum posledního spuštění: %1\nDoporučujeme provést "
                       "kontrolu dat.\nChcete spustit program na kontrolu a opravu dat?\n\nAno - spustí program na "
                       "kontrolu a opravu dat\nNe - spustí program bez kontroly dat\nStorno - ukončí se")
            .arg(PrgParam().GetAppStarted()),
        MB_YESNOCANCEL);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    if (RunStartUpDataCheck(StartUpDataFolders()))
        PrgParam().ClearAppStarted();
    return true;
}

bool checkDataEngine()
{
    try {
        QString message;
        if (PrgParam().CheckDataEngine(message))
            return true;
        refuse(message);
    } catch (const Exception &e) {
        refuse(QStringLiteral("Program nelze spustit.\nNastala chyba:\n%1").arg(e.Message()));
    }
    return false;
}

// Company data without the program-wide data that list them and their users: the program data went
// missing, they are not a fresh installation.
bool companyDataExist()
{
    const QDir data(GetLocalDataDir());
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (TDbFirma::HasLedgerData(data.filePath(name)))
            return true;
    return false;
}

// A fresh installation has no program-wide tables of its own: they come from the data image.
void installProgramData()
{
    const QString station = JoinPath(GetDataPrgDir(), QStringLiteral("GDATA"));
    if (QFileInfo::exists(station))
        return;
    if (companyDataExist())
        throw ESharedDataDamaged(
            QStringLiteral("Složka %1 s daty programu (uživatelé, hesla a seznam firem) chybí, ale ve složce %2 "
                           "jsou data firem.\n\nProgram nelze spustit, dokud data nebudou v pořádku: spusťte "
                           "kontrolu dat, nebo obnovte data ze zálohy.")
                .arg(QDir::toNativeSeparators(station), QDir::toNativeSeparators(GetLocalDataDir())));
    if (!QFileInfo::exists(GetObrazyGDataDir()))
        BuildDataImage(nullptr);
    if (CopyDirTree(GetObrazyGDataDir(), station) < 0)
        throw Exception(
            QStringLiteral("Nelze zkopírovat data programu do složky %1").arg(QDir::toNativeSeparators(station)));
    CopyTreeTables(GetObrazyGDataDir(), station);
}

void connectAndCheckVersion()
{
    TBoPrgParam &param = PrgParam();
    installProgramData();
    param.ConnectBdeSession(false);
    const QString version = param.GetDataVersion(param.GetNetFileDir());
    if (version != param.GetMajorMinorVersion())
        throw Exception(
            QStringLiteral("Složka %1 již obsahuje data\npro verzi programu %2,\nale vaše verze programu je %3.")
                .arg(QDir::toNativeSeparators(param.GetNetFileDir()), version, param.GetMajorMinorVersion()));
}

// A root whose configuration still names the program data of another root (a copy or a restore made
// elsewhere) would keep that root's users and companies: the user chooses which data this root uses.
void askForeignProgramData()
{
    TBoPrgParam &param = PrgParam();
    if (!param.IsNetFileDirForeign())
        return;
    const int answer = ShowQuestionMsg(
        title(),
        QStringLiteral("Konfigurace složky dat %1 ukazuje na data programu (uživatele a seznam firem) mimo tuto "
                       "složku, ve složce %2.\n\nTak to bývá u kopie složky dat nebo u dat obnovených jinde: "
                       "program by pracoval s daty původní složky.\n\nChcete používat data programu z této "
                       "složky?\n\nAno - použijí se data programu ze složky %1\nNe - dál se budou používat data "
                       "programu ze složky %2")
            .arg(QDir::toNativeSeparators(param.GetProgramRootDir()), QDir::toNativeSeparators(param.GetNetFileDir())),
        MB_YESNO | MB_ICONWARNING);
    param.SetNetFileDir(answer == IDYES ? param.GetProgramRootDir() : param.GetNetFileDir());
    param.SaveCfg();
}

// The shared data could not be connected: the user may go on with the program root's own data.
bool connectLocalDataInstead(const EDatabaseError &e)
{
    TBoPrgParam &param = PrgParam();
    if (IsSamePath(param.GetNetFileDir(), param.GetProgramRootDir())) {
        refuse(startRefusal(e.Message()));
        return false;
    }
    const int answer = ShowQuestionMsg(
        title(),
        QStringLiteral("Nebyla nalezena data programu %1.\n\nDoporucujeme nejprve zajistit dostupnost dat a poté "
                       "program spustit znovu.\nPokud program presto spustíte, budou použita lokální data programu "
                       "\na nebude dostupný puvodní seznam firem.\n\nChcete program ukoncit a zajistit nejprve "
                       "dostupnost složky s daty?")
            .arg(QDir::toNativeSeparators(param.GetNetFileDir())),
        MB_YESNO | MB_ICONERROR);
    if (answer != IDNO)
        return false;
    try {
        if (param.IsBdeSessionOpen())
            param.DisconnectBdeSession();
        param.SetNetFileDir(param.GetProgramRootDir());
        installProgramData();
        param.ConnectBdeSession(false);
        return true;
    } catch (const Exception &again) {
        refuse(startRefusal(again.Message()));
        return false;
    }
}

// Damaged program data stop the start; the user may have them checked before it ends.
void offerDataCheck(const ESharedDataDamaged &e)
{
    if (ShowQuestionMsg(title(), e.Message() + QStringLiteral("\n\nChcete nyní spustit kontrolu dat?"),
                        MB_YESNO | MB_ICONERROR) == IDYES)
        RunStartUpDataCheck(StartUpDataFolders());
}

void disconnectData()
{
    if (PrgParam().IsBdeSessionOpen())
        PrgParam().DisconnectBdeSession();
}

// Damage of the program's data found while starting: with the data disconnected the user may have the
// damaged file checked, and the start goes on as after the crash question. True when it may go on.
bool checkDamagedData(const EDataDamaged &e, bool &checked)
{
    disconnectData();
    const TDataCheckOffer offer = checked ? TDataCheckOffer::NotOffered : OfferDataCheck(e.Message(), e.File());
    checked = true;
    if (offer == TDataCheckOffer::NotOffered)
        refuse(startRefusal(e.Message()));
    return offer == TDataCheckOffer::Checked;
}

// A refused connection leaves neither the crash marker nor this run's folders behind.
bool connectData(bool &checked)
{
    bool connected = false;
    for (bool again = true; again;) {
        again = false;
        try {
            connectAndCheckVersion();
            connected = true;
        } catch (const EDataDamaged &e) {
            again = checkDamagedData(e, checked);
        } catch (const EDatabaseError &e) {
            // Our engine is linked into the program: there are no engine libraries that could fail to load.
            connected = connectLocalDataInstead(e);
        } catch (const ESharedDataDamaged &e) {
            offerDataCheck(e);
        } catch (const Exception &e) {
            refuse(startRefusal(e.Message()));
        }
    }
    if (!connected) {
        PrgParam().ClearAppStarted();
        disconnectData();
    }
    return connected;
}

bool checkFreeSpace()
{
    const auto warn = [](const QString &message, bool ask) {
        return ShowWarningMsg(title(), message, ask ? MB_YESNO : MB_OK) == IDYES;
    };
    const TBoPrgParam &param = PrgParam();
    if (!CheckFreeDiskSpace(param.GetPrivateDir(), 30, true, true, warn))
        return false;
    return IsSamePath(param.GetNetFileDir(), param.GetPrivateDir()) ||
           CheckFreeDiskSpace(param.GetNetFileDir(), 5, true, true, warn);
}

// The data modules of the run, connected to the program data.
struct DataModules
{
    TDataModuleContext context;
    std::unique_ptr<TdmG> dmG;
    std::unique_ptr<TdmLsys> dmLsys;
    std::vector<std::unique_ptr<TdmAbs>> agendaModules; // those the agenda modules registered
};

void createDataModules(DataModules &modules, TfmUvodni &splash)
{
    modules.context.UserId = [] { return CurrentUser().Id(); };
    modules.context.UserIniName = [] { return CurrentUser().GetIniFileName(); };
    BindRunObjects(modules.context.Company);
    modules.dmG = std::make_unique<TdmG>(modules.context);
    BindProgramWideModule(modules.context, *modules.dmG);
    TdmG *dmG = modules.dmG.get();
    PrgParam().SetOnConnectProgramData([dmG](QString &message) { return dmG->ConnectProgramData(message); });
    // The program data's tables and then every module's take their labels from one read of the
    // catalogues: nothing between writes them once the program data have brought them up to date.
    const TdmG::CataloguePass pass(*dmG);
    QString message;
    if (!dmG->ConnectProgramData(message))
        throw Exception(message);
    splash.StepProgress();
    modules.dmLsys = std::make_unique<TdmLsys>(modules.context);
    dmG->SetCompanyModule(TCompanyModule::Lsys, modules.dmLsys.get());
    splash.StepProgress();
    using M = TCompanyModule;
    for (const M which : {M::L, M::C, M::J, M::S, M::M, M::K}) {
        if (IsDataModuleRegistered(which)) {
            modules.agendaModules.push_back(MakeDataModule(which, modules.context));
            dmG->SetCompanyModule(which, modules.agendaModules.back().get());
        }
        splash.StepProgress();
    }
    dmG->ApplyFieldCatalogToAll();
    splash.StepProgress();
}

// The company the user worked with last, when this station may open it.
std::unique_ptr<TBoFirma> startUpFirma(const TfmMain &mainForm, TdmG &dmG)
{
    int firmaId = -1;
    {
        TExIniFile ini(mainForm.GetUserIniName());
        firmaId = ini.ReadInteger(QStringLiteral("StartUp"), QStringLiteral("FirmaId"), -1);
    }
    std::unique_ptr<TBoFirma> firma = dmG.GetFirmaById(firmaId);
    if (firma && !firma->IsOnThisStation())
        firma.reset();
    return firma;
}

// Under the splash window: the data image, the data modules, the main window and the logon. Answers
// whether a user is logged on.
bool loadProgram(DataModules &modules, FormPtr<TfmMain> &mainForm, const TStartUpHooks &hooks)
{
    FormPtr<TfmUvodni> splash = TForm::Create<TfmUvodni>();
    HourglassScope hourglass;
    splash->SetProgressRange(0, ProgressTotal);
    splash->show();
    splash->repaint();

    QDir().mkpath(GetFiltryDir());
    QDir().mkpath(PrgParam().GetExportDir());
    if (!QFileInfo::exists(GetObrazyGDataDir()))
        BuildDataImage(splash->Progress());

    createDataModules(modules, *splash);
    mainForm = TForm::Create<TfmMain>();
    mainForm->SetSuspendMenuUpdate(true);
    mainForm->show();
    splash->StepProgress();

    PrgParam().SetOnLogonDialog([] { LogonUser(false, QString()); });
    PrgParam().SetOnTerminate([] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });
    const bool loggedOn = LogonUser(true, QString());
    if (loggedOn) {
        mainForm->UpdateCaption();
        OpenFirma(startUpFirma(*mainForm, *modules.dmG), true);
        mainForm->SetSuspendMenuUpdate(false);
        mainForm->LoadToolbarPositions();
        CurrentUser().NotifyChange();
        mainForm->SetSuspendMenuUpdate(true);
        splash->StepProgress();
    }
    if (hooks.SplashFinished)
        hooks.SplashFinished(splash->Progress()->value(), splash->Progress()->maximum());
    splash->Progress()->setValue(splash->Progress()->maximum());
    return loggedOn;
}

// Reopens a window recorded in the StartUp section through the opener its module registered. A window
// of a module this program was built without is not registered and has nothing to come back to.
void restoreForm(TExIniFile &ini, const TRestorableAgenda &agenda)
{
    if (agenda.Place.NotInHousehold && IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        return;
    if (agenda.Place.OnlySingleEntry && !(IsFirmaOpen() && CurrentFirma()->IsJU()))
        return;
    if (agenda.Place.OnlyHousehold && !(IsFirmaOpen() && CurrentFirma()->IsDomacnost()))
        return;
    TForm *restored = nullptr;
    RestoreStartUpForm(
        ini, agenda.ClassName,
        [&agenda]() -> TForm * {
            OpenAgenda(agenda.ClassName);
            return nullptr;
        },
        restored, agenda.Place.NeedsCompany);
}

// The windows the user had open when the program last ended, in the restore order of the modules'
// form tables; the shell's windows come back before the company's module settings are read.
void restoreStartUpForms(TdmG &dmG, TExIniFile &ini)
{
    const std::vector<TRestorableAgenda> agendas = RestorableAgendas();
    auto next = agendas.begin();
    for (; next != agendas.end() && next->Place.Order < RestoreAfterModuleSettings; ++next)
        restoreForm(ini, *next);
    dmG.LoadModuleSettings(ini);
    for (; next != agendas.end(); ++next)
        restoreForm(ini, *next);
}

// The window the user left active, unless it came back minimised or maximised.
void activateStartUpForm(TfmMain &mainForm, const QString &className)
{
    if (className.isEmpty())
        return;
    const QList<TfmAbs *> forms = mainForm.ScreenForms();
    for (TfmAbs *form : forms) {
        if (QString::fromLatin1(form->metaObject()->className()) != className)
            continue;
        const QWidget *window = form->IsMdiChild() ? static_cast<QWidget *>(form->MdiWindow()) : form;
        if (window->isMinimized() || window->isMaximized())
            continue;
        form->ActivateForm();
        return;
    }
}

int runLoggedOn(DataModules &modules, TfmMain &mainForm, const TStartUpHooks &hooks)
{
    mainForm.SetSuspendMenuUpdate(false);
    QString activeForm;
    {
        TExIniFile ini(mainForm.GetUserIniName());
        restoreStartUpForms(*modules.dmG, ini);
        activeForm = ini.ReadString(QStringLiteral("StartUp"), QStringLiteral("Active"), QString());
    }
    activateStartUpForm(mainForm, activeForm);
    if (PrgParam().IsFirstRunAfterUpdate())
        ShowUpdateNotice();
    if (modules.dmG->HasKalendarUpozorneni(QDate::currentDate()))
        OpenAgenda(QStringLiteral("TfmGKalendar"));
    mainForm.BringAppToFront();
    mainForm.UpdateAllMenus();
    mainForm.ApplyAndSaveSettings();
    QApplication::setApplicationName(title());
    int result = 0;
    {
        // A logout or `kill` ends the program as Konec does, so that the next start finds no crash, but
        // nobody is there to answer a question: what is still being edited is dropped.
        TTerminationSignals endOnSignal([&mainForm] { mainForm.EndUnasked(); });
        if (!hooks.BeforeMessageLoop || hooks.BeforeMessageLoop())
            result = QApplication::exec();
    }
    if (mainForm.EndingUnasked())
        mainForm.FreeChildrenUnasked();
    CloseFirma();
    return result;
}

// The program on its connected data: the data modules, the main window and the logon, then the message
// loop. Whatever it made is undone when it ends, also when it ends on damaged data.
int runOnData(const TStartUpHooks &hooks)
{
    DataModules modules;
    RegisterShellAgendas();
    FormPtr<TfmMain> mainForm;
    const auto undo = qScopeGuard([&mainForm] {
        mainForm.reset();
        PrgParam().SetOnConnectProgramData({});
        PrgParam().SetOnLogonDialog({});
        PrgParam().SetOnTerminate({});
        UnregisterShellAgendas();
    });
    // Our engine keeps its sharing settings itself: there is nothing to correct before the loop.
    return loadProgram(modules, mainForm, hooks) ? runLoggedOn(modules, *mainForm, hooks) : 0;
}

void shutDown()
{
    // Our reports leave no temporary files of their own.
    CurrentUser().SetLoggedOn(false);
    PrgParam().ShutDown();
}

} // namespace

int RunProgram(const QString &programDir, const QStringList &arguments, bool isSoleInstance, const TStartUpHooks &hooks)
{
    ProgramObjects objects(programDir, arguments);
    // Only the name: a display name would be appended by the window system to every window's title,
    // the main window's "Tovrel 2006, firma" included. Message boxes without a caption take the name.
    QApplication::setApplicationName(title());
    if (!checkColorDepth())
        return 1;
    PrgParam().LoadCfg();
    askForeignProgramData();
    if (!handlePreviousCrash(isSoleInstance))
        return 0;
    if (!checkDataEngine())
        return 1;
    PrgParam().SetAppStarted();
    bool checked = false; // the data are checked once a start
    if (!connectData(checked))
        return 1;
    if (!checkFreeSpace()) {
        PrgParam().ClearAppStarted();
        PrgParam().DisconnectBdeSession();
        return 0;
    }

    int result = 0;
    for (;;) {
        try {
            result = runOnData(hooks);
            break;
        } catch (const EDataDamaged &e) {
            if (!checkDamagedData(e, checked) || !connectData(checked)) {
                PrgParam().ClearAppStarted();
                return 1;
            }
        }
    }
    shutDown();
    return result;
}

void BringRunningProgramToFront()
{
    if (TfmMain *main = MainForm())
        main->BringAppToFront();
}

QString SecondStartOnOtherRootText(const QString &runningRoot, const QString &requestedRoot)
{
    if (runningRoot.isEmpty() || IsSamePath(runningRoot, requestedRoot))
        return QString();
    return QStringLiteral("Program již běží a pracuje s daty ve složce %1.\n\nData ve složce %2 nelze otevřít "
                          "současně v druhém programu. Chcete-li s nimi pracovat, ukončete nejprve běžící program.")
        .arg(QDir::toNativeSeparators(runningRoot), QDir::toNativeSeparators(requestedRoot));
}
