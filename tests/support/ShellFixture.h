#pragma once

#include "app/QFMain.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <memory>

// The shared data of UsersFixture with the company objects too, as the start-up leaves them before the main
// window is made.
class ShellFixture : public UsersFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The user of this run logs on under the name; the settings file is then the user's own.
    void LogOn(const QString &userName);
    QString UserIniName() const;

    std::unique_ptr<TCompanyObjects> companies;
    std::unique_ptr<ScriptedMessages> messages;
};

// The same with the main window shown.
class MainFormFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    FormPtr<TfmMain> main;
};
