#pragma once

// The windows of the shell itself that the main menu opens by class name, like the modules' agendas.
void RegisterShellAgendas();
void UnregisterShellAgendas();
