#pragma once

#include "app/QFMain.h"
#include "data/company/CompanyObjects.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <memory>

// Shared data with users and sessions, the company objects and the main window, with the user of this
// run logged on, so that settings are written to the user's own file.
class SettingsFixture : public UsersFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TCompanyObjects> companies;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<ScriptedDialogs> dialogs;
    FormPtr<TfmMain> main;
};
