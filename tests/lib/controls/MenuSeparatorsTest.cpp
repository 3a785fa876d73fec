#include "lib/controls/MenuSeparators.h"
#include "lib/controls/KeyboardMenu.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Builds a menu from a pattern: "-" a line, a letter a visible item, a lower-case letter a hidden one.
QMenu *build(QMenu &menu, const QString &pattern)
{
    for (QChar c : pattern) {
        QAction *item = c == u'-' ? menu.addSeparator() : menu.addAction(QString(c.toUpper()));
        item->setVisible(c == u'-' || c.isUpper());
    }
    return &menu;
}

QString visible(const QMenu &menu)
{
    QString shown;
    for (const QAction *item : menu.actions())
        if (item->isVisible())
            shown += item->isSeparator() ? QStringLiteral("-") : item->text();
    return shown;
}

TEST(MenuSeparators, LeadingTrailingAndDoubledLinesGo)
{
    const struct
    {
        const char *name;
        const char *pattern;
        const char *shown;
    } cases[] = {
        {"leading, trailing and doubled lines", "-A--B-", "A-B"},
        {"only lines", "---", ""},
        {"a line between hidden items is one line", "A-b-C", "A-C"},
        {"a line before only hidden items goes", "A-b", "A"},
        {"a line after only hidden items goes", "a-B", "B"},
        {"a needed line stays", "A-B", "A-B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        build(menu, QString::fromLatin1(c.pattern));
        TidyPopupMenuSeparators(&menu);
        EXPECT_EQ(visible(menu), QString::fromLatin1(c.shown)) << c.pattern;
    }
}

TEST(MenuSeparators, HiddenLinesComeBackWhenNeeded)
{
    QMenu menu;
    build(menu, QStringLiteral("A-bC"));
    menu.actions()[1]->setVisible(false);
    TidyPopupMenuSeparators(&menu);
    EXPECT_EQ(visible(menu), QStringLiteral("A-C"));
}

TEST(MenuSeparators, VisibleSubMenusAreTidiedToo)
{
    QMenu root, sub, hiddenSub;
    build(sub, QStringLiteral("-X-"));
    build(hiddenSub, QStringLiteral("-Y-"));
    root.addMenu(&sub);
    root.addMenu(&hiddenSub)->setVisible(false);
    TidyPopupMenuSeparators(&root);
    EXPECT_EQ(visible(sub), QStringLiteral("X"));
    EXPECT_EQ(visible(hiddenSub), QStringLiteral("-Y-"));
    EXPECT_TRUE(HasVisibleSubItems(sub.menuAction()));
    sub.actions()[1]->setVisible(false);
    EXPECT_FALSE(HasVisibleSubItems(sub.menuAction()));
    TidyMenuSeparators(hiddenSub.menuAction());
    EXPECT_EQ(visible(hiddenSub), QStringLiteral("Y"));
}

TEST(KeyboardMenu, ListsTheLayoutInUseChecked)
{
    KeyboardMenu().RebuildItems();
    KeyboardMenu().RebuildItems(); // items are rebuilt, not added
    const QList<QAction *> items = KeyboardMenu().actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(items[0]->isChecked());
}

} // namespace
