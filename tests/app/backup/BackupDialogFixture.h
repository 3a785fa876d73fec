#pragma once

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A program root in a temporary folder with the program-wide tables, the administrator logged on, and
// companies made on demand with their folders built.
class BackupDialogFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int makeCompany(const QString &oznaceni);

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<TCompanyObjects> companies;
    std::optional<ScriptedMessages> messages;
};
