/*
 * Makes the shell's own windows and commands reachable by name, so that the menu and the start-up
 * can open them without knowing their classes. Two tables pair each name with its opener or
 * handler; registering and unregistering walk the same tables, so a new row is covered by both.
 * Start-up registers before the main window is created and unregisters after it is freed, which is
 * why the openers of child windows ask for MainForm on each call and do nothing without it.
 */
#include "app/ShellAgendas.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/FunctionRights.h"
#include "app/QFMain.h"
#include "app/backup/QFZalArchivace.h"
#include "app/backup/QFZalObnova.h"
#include "app/calculator/TfmKalkulacka.h"
#include "app/company/TfmFirmaPruvA.h"
#include "app/company/TfmFirmy.h"
#include "app/dataforms/DbFormFrameCommands.h"
#include "app/help/DiagReport.h"
#include "app/help/TfmAbout.h"
#include "app/maintenance/TfmPrgsUdrzba.h"
#include "app/maintenance/TfmUdrzba.h"
#include "app/map/TfmGrMapa.h"
#include "app/settings/TfmNastPrg.h"
#include "app/update/TfmAktual.h"
#include "app/users/TfmUzivatele.h"
#include "data/company/TBoFirma.h"

namespace {

void openUsersManager()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    // Only one such window is kept: when it is open it is brought forward as an MDI child, and no
    // second one is made.
    if (TfmUzivatele *open = TfmUzivatele::Instance()) {
        if (open->IsMdiChild())
            main->MdiArea()->setActiveSubWindow(open->MdiWindow());
        return;
    }
    // The MDI area takes over the form; the pointer that comes back is only used to show it.
    main->AddChild(TForm::Create<TfmUzivatele>())->show();
}

void openCompanyManager()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    if (TfmFirmy *open = TfmFirmy::Instance()) {
        open->ActivateForm();
        return;
    }
    main->AddChild(TForm::Create<TfmFirmy>())->show();
}

void openProgramMap()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    if (TfmGrMapa *open = TfmGrMapa::Instance()) {
        open->ActivateForm();
        return;
    }
    TfmGrMapa *map = main->AddChild(TForm::Create<TfmGrMapa>());
    // The data are loaded before the window is shown, so it does not appear empty first.
    map->RefreshData();
    map->show();
}

// The update wizard exists once; the menu brings it forward when open.
void openUpdateWizard()
{
    TfmMain *main = MainForm();
    // The right is tested before looking for an open wizard, so a user without it cannot bring one
    // forward either.
    if (!main || !MayUseFunction(AktualizaceEntity))
        return;
    if (TfmAktual *open = TfmAktual::Instance()) {
        if (open->IsMdiChild())
            main->MdiArea()->setActiveSubWindow(open->MdiWindow());
        return;
    }
    main->AddChild(TForm::Create<TfmAktual>())->show();
}

void openCalculator()
{
    // The calculator hands back a number, but from the menu there is no field to receive it, so it
    // is dropped.
    double result = 0;
    ShowKalkulacka(result, 0);
}

// The backup and restore dialogs run modally; the main window decided beforehand which windows may stay.
// Whatever opens them, they run only for a user with the right to use them.
template <class F, int Entity>
void runModal()
{
    if (!MayUseFunction(Entity))
        return;
    // The pointer owns the dialog, which is freed on return, once the modal run has ended.
    FormPtr<F> form = TForm::Create<F>();
    form->ShowModal();
}

void openUdrzba()
{
    if (MayUseFunction(UdrzbaDatEntity))
        ShowUdrzba();
}

void openAbout()
{
    TForm::Create<TfmAbout>()->ShowModal();
}

const struct
{
    // The name is the key that OpenAgenda and the StartUp section use, so it must equal the real
    // class name. In the restore places the lower number comes first: the map (10), then the
    // companies (11), then the users (12), whatever the order of the rows.
    const char *ClassName;
    TAgendaOpener Opener;
    std::optional<TRestorePlace> Restore; // none: the window does not come back at start-up
} Agendas[] = {
    {"TfmUzivatele", openUsersManager, TRestorePlace{12, false}},
    {"TfmFirmy", openCompanyManager, TRestorePlace{11, false}},
    {"TfmKalkulacka", openCalculator},
    {"TfmGrMapa", openProgramMap, TRestorePlace{10, false}},
    {"TfmAbout", openAbout},
    {"TfmNastPrg", [] { ShowNastPrg(-1); }},
    {"TfmZalArchivace", runModal<TfmZalArchivace, ZalohovaniDatEntity>},
    {"TfmZalObnova", runModal<TfmZalObnova, ObnovaDatEntity>},
    {"TfmAktual", openUpdateWizard},
    {"TfmUdrzba", openUdrzba},
};

const struct
{
    const char *Name;
    // Handlers receive a text argument, which both commands here ignore.
    TCommandHandler Handler;
} ShellCommands[] = {
    {"SendDiagReport", [](const QString &) { SendDiagReport(); }},
    {"StartNewFirmaWizard", [](const QString &) { ShowFirmaPruvA(); }},
};

} // namespace

void RegisterShellAgendas()
{
    for (const auto &agenda : Agendas)
        RegisterAgenda(QString::fromLatin1(agenda.ClassName), agenda.Opener, agenda.Restore);
    for (const auto &command : ShellCommands)
        RegisterCommand(QString::fromLatin1(command.Name), command.Handler);
    RegisterDbFormFrameCommands();
    // Company objects in the data layer start the maintenance through this handler, so they need
    // not know the application's windows.
    TBoFirma::SetRunUdrzbaHandler(RunFirmaMaintenance);
}

void UnregisterShellAgendas()
{
    for (const auto &agenda : Agendas)
        UnregisterAgenda(QString::fromLatin1(agenda.ClassName));
    for (const auto &command : ShellCommands)
        UnregisterCommand(QString::fromLatin1(command.Name));
    // The handler is a single slot, not a named entry, so it is cleared by setting it to null.
    TBoFirma::SetRunUdrzbaHandler(nullptr);
    UnregisterDbFormFrameCommands();
}
