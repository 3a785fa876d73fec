#include "app/ChildShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

// While an agenda window with a command of its own on a key is active, the main menu's command of the
// same key gives the key up, so that the key runs the window's command; other keys stay the menu's.
TEST(ChildShortcuts, TheActiveWindowsOwnKeyGoesToItsCommand)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *prijate = new QAction(QStringLiteral("Přijaté faktury"), &main);
    prijate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto *adresar = new QAction(QStringLiteral("Adresář"), &main);
    adresar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    main.addActions({prijate, adresar});
    new TChildShortcuts(main, *area);

    auto *sestavy = new QWidget;
    auto *upravit = new QAction(QStringLiteral("Upravit"), sestavy);
    upravit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    upravit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sestavy->addAction(upravit);
    QMdiSubWindow *manager = area->addSubWindow(sestavy);
    QMdiSubWindow *other = area->addSubWindow(new QWidget);
    main.show();
    manager->show();
    other->show();

    const struct
    {
        const char *Name;
        QMdiSubWindow *Active;
        QKeySequence Prijate;
    } rows[] = {
        {"the report manager active", manager, QKeySequence()},
        {"another window active", other, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"the report manager again", manager, QKeySequence()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        area->setActiveSubWindow(row.Active);
        QApplication::processEvents();
        EXPECT_EQ(prijate->shortcut(), row.Prijate);
        EXPECT_EQ(adresar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        EXPECT_EQ(upravit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
}

// A window's menu item that only shows a key the main window handles (bound to itself, standing only in
// the window's menu) leaves the main menu's command its key; one bound to a widget of the window takes it.
TEST(ChildShortcuts, AnItemThatOnlyShowsTheKeyLeavesItToTheMainMenu)
{
    const struct
    {
        const char *Name;
        bool OnAWidget;
        QKeySequence Sestavy;
    } rows[] = {
        {"only in the window's menu", false, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"also on a widget of the window", true, QKeySequence()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        QMainWindow main;
        auto *area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto *sestavy = new QAction(QStringLiteral("Sestavy"), &main);
        sestavy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        main.addAction(sestavy);
        new TChildShortcuts(main, *area);

        auto *pokladna = new QWidget;
        auto *menu = new QMenu(pokladna);
        auto *spravce = new QAction(QStringLiteral("Správce sestav"), pokladna);
        spravce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        spravce->setShortcutContext(Qt::WidgetShortcut);
        menu->addAction(spravce);
        if (row.OnAWidget)
            pokladna->addAction(spravce);
        QMdiSubWindow *window = area->addSubWindow(pokladna);
        main.show();
        window->show();
        area->setActiveSubWindow(window);
        QApplication::processEvents();
        EXPECT_EQ(sestavy->shortcut(), row.Sestavy);
        EXPECT_EQ(spravce->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    }
}
