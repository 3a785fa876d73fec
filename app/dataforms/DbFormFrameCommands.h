#pragma once

// The main window's commands that act on the active database window: its submenus and record menu as
// pop-ups, the focus switch between detail and grid, the view modes. The program registers them with
// the shell's agendas.
void RegisterDbFormFrameCommands();
void UnregisterDbFormFrameCommands();
