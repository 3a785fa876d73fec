#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The openers of the agenda windows by the class name of the window. The shell lists the agendas
// without knowing the modules; each module registers its openers when the program starts. An agenda
// whose module is not there has no opener, and the shell offers it disabled; opening it anyway is an
// error that names it.
using TAgendaOpener = std::function<void()>;

void RegisterAgenda(const QString &className, TAgendaOpener opener);
void UnregisterAgenda(const QString &className);
bool IsAgendaRegistered(const QString &className);
// The class names of every registered agenda, in order.
QStringList RegisteredAgendas();
// Opens (or brings forward) the agenda window of the class; throws EUnfilledSlot naming it when no
// module registered it.
void OpenAgenda(const QString &className);
