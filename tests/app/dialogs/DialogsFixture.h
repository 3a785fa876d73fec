#pragma once

#include "data/PrgParam.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The Czech locale, a program root in a temporary folder, so that the dialogs find their settings and work folder, and
// scripted message boxes.
class DialogsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the step on the dialog of type F once it has opened modally.
    template <class F>
    static void WhenShown(std::function<void(F &)> step)
    {
        QTimer::singleShot(0, [step = std::move(step)] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<F *>(w); form && form->isVisible()) {
                    // Keys go to the focused control of the active window.
                    form->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                    step(*form);
                    return;
                }
            ADD_FAILURE() << "no dialog " << F::staticMetaObject.className() << " is shown";
        });
    }

    QLocale savedLocale;
    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<ScriptedMessages> messages;
};
