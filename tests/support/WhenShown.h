#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs the step on the dialog of type F once it has opened modally.
template <class F>
void WhenShown(std::function<void(F &)> step)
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
