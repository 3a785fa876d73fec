#include "platform/ui/MenuItems.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TForm.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct ActionFixture : testing::Test
{
    void SetUp() override
    {
        form = TForm::Create<TForm>();
        edit = new QLineEdit(form->ClientArea());
        (new QVBoxLayout(form->ClientArea()))->addWidget(edit);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
    }

    FormPtr<TForm> form;
    QLineEdit *edit = nullptr;
};

} // namespace

TEST_F(ActionFixture, ShortcutsRunTheActionAlsoWhenItsMenuItemIsHidden)
{
    struct Case
    {
        const char *ShortCut;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {
        {"F9", Qt::Key_F9, Qt::NoModifier},
        {"Ctrl+F11", Qt::Key_F11, Qt::ControlModifier},
        {"Shift+F4", Qt::Key_F4, Qt::ShiftModifier},
        {"Alt+F8", Qt::Key_F8, Qt::AltModifier},
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier},
    };
    for (const Case &c : cases) {
        for (bool hidden : {false, true}) {
            int runs = 0;
            auto *action =
                new TAction(form.get(), QStringLiteral("Příkaz"), QKeySequence(QString::fromLatin1(c.ShortCut)));
            action->OnExecute = [&](TAction &) { ++runs; };
            QMenu popup; // never shown, as the hot-key menus of the forms
            AddItems(&popup, {action});
            action->SetVisible(!hidden);
            QTest::keyClick(edit, c.Key, c.Modifiers);
            EXPECT_EQ(runs, 1) << c.ShortCut << (hidden ? " hidden" : " visible");
            EXPECT_EQ(action->isVisible(), !hidden);
            delete action;
        }
    }
}

TEST_F(ActionFixture, UpdateRunsOnDemandAndWhenTheApplicationIsIdle)
{
    bool canSave = false;
    int saved = 0;
    auto *save = new TAction(form.get(), QStringLiteral("&Uložit"), QKeySequence(Qt::Key_F9));
    save->OnUpdate = [&](TAction &a) { a.SetEnabled(canSave); };
    save->OnExecute = [&](TAction &) { ++saved; };

    form->UpdateActions();
    EXPECT_FALSE(save->Enabled());
    QTest::keyClick(edit, Qt::Key_F9);
    EXPECT_EQ(saved, 0);

    canSave = true;
    Q_EMIT QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_TRUE(save->Enabled());
    QTest::keyClick(edit, Qt::Key_F9);
    EXPECT_EQ(saved, 1);

    // A stale enabled state does not run the command: Execute updates first.
    canSave = false;
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(saved, 1);
}

TEST(MenuItems, NullEntriesBecomeSeparators)
{
    QWidget owner;
    auto *a = new TAction(&owner, QStringLiteral("&Nový"));
    auto *b = new TAction(&owner, QStringLiteral("&Smazat"));
    QMenu menu;
    QToolBar bar;
    AddItems(&menu, {a, nullptr, b});
    AddItems(&bar, {a, nullptr, b});
    for (const QList<QAction *> &items : {menu.actions(), bar.actions()}) {
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0], a);
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_EQ(items[2], b);
    }
}
