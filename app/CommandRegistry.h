#pragma once

#include <QString>

#include <functional>

// Commands of other modules that the main menu runs by name: wizards started in a mode, imports of a
// source kind, help and viewers, and what a database window does for the frame. As with the agendas,
// a command no module registered is offered disabled, and running it anyway is an error that names it.
using TCommandHandler = std::function<void(const QString &argument)>;

void RegisterCommand(const QString &name, TCommandHandler handler);
void UnregisterCommand(const QString &name);
bool IsCommandRegistered(const QString &name);
// Runs the command with the argument; throws EUnfilledSlot naming it when no module registered it.
void RunCommand(const QString &name, const QString &argument = {});
