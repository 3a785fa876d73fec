#pragma once

#include "data/DataModG.h"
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
    TDataModuleContext context;
    std::unique_ptr<TdmG> dm;
    std::optional<ScriptedMessages> messages;
};
