#pragma once

#include <QString>

#include <span>

// One item of the main menu or of a toolbar, as the frame builds it. An item without a caption is a
// separator; one that others name as their parent is a submenu. Any other item has a target:
// - a command of the frame itself (MainFrameCommands), which runs first when there is one;
// - else the agenda window of the class Agenda, opened through the agenda registry, and then the named
//   Command of another module with its Argument (both when both are given).
// An item whose agenda or command no module registered is offered disabled; the frame commands use
// Agenda and Command the same way, to say what they need.
struct TMainMenuItem
{
    const char *Parent;  // the menu or toolbar it belongs to
    const char *Name;    // component name
    const char *Caption; // empty: a separator
    const char *ShortCut = "";
    const char *Hint = "";
    const char *Agenda = nullptr;  // class name of the window it opens
    const char *Command = nullptr; // name of a command registered by another module
    const char *Argument = "";     // passed to the command
    bool Hidden = false;           // exists only for its shortcut, or never offered at all
};

// The top-level menus in order, then their items, submenus after their parent item.
std::span<const TMainMenuItem> MainMenuItems();
// The buttons and separators of the toolbars "tbNavigator", "tbAgendy" and "tbFunkce", in order.
std::span<const TMainMenuItem> ToolbarItems();
// The item or button of that component name; nullptr when there is none.
const TMainMenuItem *FindMainMenuItem(const QString &name);
// Whatever the item runs is registered (an item with no agenda and no command always is).
bool IsMenuItemAvailable(const TMainMenuItem &item);
