#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The openers of the agenda windows by the class name of the window. The shell lists the agendas
// without knowing the modules; each module registers its openers from its form table when the program
// starts. An agenda whose module is not there has no opener, and the shell offers it disabled; opening
// it anyway is an error that names it.
using TAgendaOpener = std::function<void()>;

// Where a window the user left open comes back at start-up. Windows come back by ascending Order, the
// order the program has always brought them back in:
//   below RestoreAfterModuleSettings  the shell's windows, before the company's module settings are read;
//   100-299                           the open company's windows, ledger first, then the other modules;
//   300-399                           the shared code lists;
//   400 and above                     the view manager.
// A window that needs a company comes back only with one open.
struct TRestorePlace
{
    int Order = 0;
    bool NeedsCompany = true;
    bool NotInHousehold = false;  // a household keeps no such agenda: its window stays closed there
    bool OnlySingleEntry = false; // an agenda of single-entry books: elsewhere its window stays closed
    bool OnlyHousehold = false;   // an agenda only a household keeps: elsewhere its window stays closed
};

inline constexpr int RestoreAfterModuleSettings = 100;

void RegisterAgenda(const QString &className, TAgendaOpener opener, std::optional<TRestorePlace> restore = {});
void UnregisterAgenda(const QString &className);
bool IsAgendaRegistered(const QString &className);
// The class names of every registered agenda, in order.
QStringList RegisteredAgendas();
// Opens (or brings forward) the agenda window of the class; throws EUnfilledSlot naming it when no
// module registered it.
void OpenAgenda(const QString &className);

struct TRestorableAgenda
{
    QString ClassName;
    TRestorePlace Place;
};

// The registered agendas that come back at start-up, in their restore order.
std::vector<TRestorableAgenda> RestorableAgendas();
