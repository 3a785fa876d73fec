#pragma once

#include <QIcon>
#include <QString>

// The program's icon, shown by the main window and every window without one of its own.
QIcon ProgramIcon();

// The picture of a toolbar button by its component name; a null icon for a name without one.
QIcon ToolbarPicture(const QString &itemName);
