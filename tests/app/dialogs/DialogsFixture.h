#pragma once

#include "data/PrgParam.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenShown.h"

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
        ::WhenShown<F>(std::move(step));
    }

    QLocale savedLocale;
    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<ScriptedMessages> messages;
};
