/*
 * Shows a pop-up with the input locale now in use. One shared menu is created on the first call,
 * and its single item is rebuilt before each showing, so a changed layout is picked up.
 */
#include "lib/controls/KeyboardMenu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QPoint>

namespace {

TKeyboardMenu *s_menu = nullptr;

void freeMenu()
{
    delete s_menu;
    s_menu = nullptr;
}

} // namespace

TKeyboardMenu::TKeyboardMenu(QWidget *parent)
    : QMenu(parent)
{}

void TKeyboardMenu::RebuildItems()
{
    clear();
    const QLocale layout = QGuiApplication::inputMethod()->locale();
    QString name = layout.nativeLanguageName();
    // A German locale gives "Deutsch (Deutschland)"; without a territory name the brackets are
    // left out.
    if (!layout.nativeTerritoryName().isEmpty())
        name += QStringLiteral(" (") + layout.nativeTerritoryName() + u')';
    QAction *item = addAction(QStringLiteral("&1 ") + name);
    item->setData(layout.name());
    item->setCheckable(true);
    item->setChecked(true);
}

void TKeyboardMenu::ShowLayouts(int x, int y)
{
    RebuildItems();
    popup(QPoint(x, y));
}

TKeyboardMenu &KeyboardMenu()
{
    if (!s_menu) {
        s_menu = new TKeyboardMenu;
        // Runs while the application object is being destroyed, since a widget must not outlive
        // it.
        qAddPostRoutine(freeMenu);
    }
    return *s_menu;
}

void ShowKeyboardMenu(const QPoint &point)
{
    KeyboardMenu().ShowLayouts(point.x(), point.y());
}
