#pragma once

#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The program-wide module on fresh program data folders, with its tables open.
class DmgFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir dir;
    std::unique_ptr<TBoPrgParam> param; // the run's work folder, where the module points the work alias
    TDataModuleContext context;
    std::unique_ptr<TdmG> dm;
    std::optional<ScriptedMessages> messages;
};
