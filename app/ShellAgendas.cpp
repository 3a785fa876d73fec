#include "app/ShellAgendas.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "app/update/TfmAktual.h"
#include "app/users/TfmUzivatele.h"

namespace {

const QString Users = QStringLiteral("TfmUzivatele");
const QString Update = QStringLiteral("TfmAktual");

void openUsersManager()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    if (TfmUzivatele *open = TfmUzivatele::Instance()) {
        if (open->IsMdiChild())
            main->MdiArea()->setActiveSubWindow(open->MdiWindow());
        return;
    }
    main->AddChild(TForm::Create<TfmUzivatele>())->show();
}

// The update wizard exists once; the menu brings it forward when open.
void openUpdateWizard()
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    if (TfmAktual *open = TfmAktual::Instance()) {
        if (open->IsMdiChild())
            main->MdiArea()->setActiveSubWindow(open->MdiWindow());
        return;
    }
    main->AddChild(TForm::Create<TfmAktual>())->show();
}

} // namespace

void RegisterShellAgendas()
{
    RegisterAgenda(Users, openUsersManager);
    RegisterAgenda(Update, openUpdateWizard);
}

void UnregisterShellAgendas()
{
    UnregisterAgenda(Users);
    UnregisterAgenda(Update);
}
