#pragma once

#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "tests/support/ScriptedMessages.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class TDatabase;

// The program-wide module on fresh program data folders, with its tables open.
class DmgFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program data the cases start from, made once per run and copied where the engine allows
    // (ProgramWideTables.h): the key names them, makeTables fills the module's two databases.
    virtual QString tablesKey() const;
    virtual void makeTables(TDatabase &local, TDatabase &shared) const;

    QTemporaryDir dir;
    std::unique_ptr<TBoPrgParam> param; // the run's work folder, where the module points the work alias
    TDataModuleContext context;
    std::unique_ptr<TdmG> dm;
    std::optional<ScriptedMessages> messages;
};
