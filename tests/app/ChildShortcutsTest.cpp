#include "app/ChildShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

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
