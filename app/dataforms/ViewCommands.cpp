/*
 * Ties the database window's commands and two restorable windows to the code that carries them
 * out. Registering only stores the handlers; each runs later with the window it was called on.
 * Handlers that work on the window's views get them through pohledy, which throws when there are
 * none.
 */
#include "app/dataforms/ViewCommands.h"

#include "app/AgendaRegistry.h"
#include "app/basicreport/GridReport.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFAbsDb.h"
#include "app/dataforms/QFHledani.h"
#include "app/dataforms/QFLsysMsg.h"
#include "app/dataforms/QFPohEditor.h"
#include "app/dataforms/QFPohledy.h"
#include "platform/sys/Exception.h"

namespace {

// Gives a reference, so the handlers need no null check of their own; the message names the window
// by its object name.
TFormPohledy &pohledy(TfmAbsDb &form)
{
    if (!form.Pohledy())
        throw Exception(QStringLiteral("Okno %1 nemá pohledy: chybí sdílená data programu nebo přihlášený uživatel.")
                            .arg(form.objectName()));
    return *form.Pohledy();
}

} // namespace

void RegisterViewCommands()
{
    // The message list reopens at start-up like an agenda window.
    RegisterAgenda(
        QStringLiteral("TfmLsysMsg"), [] { ShowLsysMsg(); }, TRestorePlace{130});
    RegisterAgenda(
        QStringLiteral("TfmPohledy"), [] { TfmPohledy::Open(); }, TRestorePlace{400});
    RegisterDbFormCommand(DbFormCommand::OpenViewEditor, [](TfmAbsDb &form, const QString &argument) {
        TFormPohledy &views = pohledy(form);
        // The editor works on a new view filled from the window's present state, not on one from
        // the list. Only the argument "1" turns the last flag on.
        TFormPohled view = views.NewPohled();
        views.ReadFromForm(view);
        EditPohledModal(form, view, nullptr, form.GetActiveDataSource(), form.GetActiveField(), argument == u"1");
    });
    RegisterDbFormCommand(DbFormCommand::ViewManager, [](TfmAbsDb &form, const QString &) {
        // Called just for its exception: a window without views reports the error before the
        // manager opens.
        pohledy(form);
        TfmPohledy::Open();
    });
    // The report framework, where it is there, puts its own listing in place of this plain one (its
    // preview window); when the program registers again, the framework's stays.
    if (!IsDbFormCommandRegistered(DbFormCommand::PrintListing))
        RegisterDbFormCommand(DbFormCommand::PrintListing,
                              [](TfmAbsDb &form, const QString &) { ShowGridReport(form, false); });
    // Here a failure to show the list is reported to the user, while the start-up handler above
    // ignores the result.
    RegisterDbFormCommand(DbFormCommand::MessageList, [](TfmAbsDb &, const QString &) {
        if (!ShowLsysMsg())
            throw Exception(QStringLiteral("Hlášení lze zobrazit jen při otevřené firmě."));
    });
    RegisterDbFormCommand(DbFormCommand::FindDialog, [](TfmAbsDb &form, const QString &) { ShowFindDialog(form); });
    RegisterDbFormCommand(DbFormCommand::SaveCurrentView,
                          [](TfmAbsDb &form, const QString &) { pohledy(form).SaveAktualniPohled(); });
    RegisterDbFormCommand(DbFormCommand::ToggleViewFilter, [](TfmAbsDb &form, const QString &) {
        pohledy(form).ToggleFilter();
        // Comes after the toggle so that the status is refreshed from the new filter state.
        form.RefreshStatus();
    });
}

void UnregisterViewCommands()
{
    using namespace DbFormCommand;
    // Must name every command registered above, so a new one has to be added here too. Removal
    // goes by name, whichever handler holds PrintListing.
    for (const QString &name : {PrintListing, FindDialog, MessageList, SaveCurrentView, ToggleViewFilter,
                                OpenViewEditor, ViewManager})
        UnregisterDbFormCommand(name);
    UnregisterAgenda(QStringLiteral("TfmLsysMsg"));
    UnregisterAgenda(QStringLiteral("TfmPohledy"));
}
