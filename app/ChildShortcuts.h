#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// A key of an agenda window's own command goes to that command while the window is active: a main-menu
// command with the same key gives it up for that time (the report manager's Ctrl+Q "Upravit" before
// the main menu's Ctrl+Q "Přijaté faktury"). Without this both would claim the key and neither run.
// Made as a child of the main window, it follows the area's active window by itself.
class TChildShortcuts : public QObject
{
public:
    TChildShortcuts(QWidget &mainWindow, QMdiArea &area);
    // The active window changed: the main-menu keys it claims are lent to it, the others given back.
    void Activated(QMdiSubWindow *window);

private:
    QWidget &m_main;
    QMdiArea &m_area;
    QHash<QAction *, QPointer<QAction>> m_lent; // main-menu command → itself, while its key is lent
    QHash<QAction *, QKeySequence> m_keys;      // their own keys
};
