#include "app/ShellAgendas.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "app/dataforms/DbFormFrameCommands.h"
#include "app/users/TfmUzivatele.h"

namespace {

const QString Users = QStringLiteral("TfmUzivatele");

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

} // namespace

void RegisterShellAgendas()
{
    RegisterAgenda(Users, openUsersManager);
    RegisterDbFormFrameCommands();
}

void UnregisterShellAgendas()
{
    UnregisterAgenda(Users);
    UnregisterDbFormFrameCommands();
}
