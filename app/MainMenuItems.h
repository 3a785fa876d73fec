#pragma once

#include <span>

// One item of the main menu or of a toolbar, as the frame builds it. An item with an agenda opens the
// agenda window of that class through the agenda registry; one without is a submenu (when others name it
// as their parent), a separator (no caption) or a command of the frame.
struct TMainMenuItem
{
    const char *Parent;  // the menu or toolbar it belongs to
    const char *Name;    // component name
    const char *Caption; // empty: a separator
    const char *ShortCut;
    const char *Hint;
    const char *Agenda;  // class name of the agenda window, or nullptr
};

// The top-level menus in order, then their items, submenus after their parent item.
std::span<const TMainMenuItem> MainMenuItems();
// The buttons of the toolbars "tbAgendy" and "tbFunkce".
std::span<const TMainMenuItem> ToolbarItems();
