#pragma once

#include <QMenu>

class QPoint;

// The pop-up menu of keyboard layouts that the data controls show on Alt+F8. Qt knows only the layout
// in use (its input locale), not the installed ones, and cannot switch them: the menu lists that one
// layout, checked.
class TKeyboardMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TKeyboardMenu(QWidget *parent = nullptr);

    // Rebuilds the items and pops the menu up at the screen point.
    void ShowLayouts(int x, int y);
    void RebuildItems();
};

// The single menu of the program, made on first use and freed with the application.
TKeyboardMenu &KeyboardMenu();
void ShowKeyboardMenu(const QPoint &point);
