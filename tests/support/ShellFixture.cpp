#include "tests/support/ShellFixture.h"

#include "data/company/CompanyObjects.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

#include <QCoreApplication>
#include <QTimer>

void ShellFixture::SetUp()
{
    UsersFixture::SetUp();
    if (HasFatalFailure())
        return;
    companies = CreateCompanyObjects();
    messages = std::make_unique<ScriptedMessages>();
}

void ShellFixture::TearDown()
{
    messages.reset();
    companies.reset();
    UsersFixture::TearDown();
}

void ShellFixture::LogOn(const QString &userName)
{
    CurrentUser().SetUserName(userName);
    CurrentUser().SetLoggedOn(true);
}

QString ShellFixture::UserIniName() const
{
    return CurrentUser().GetIniFileName();
}

void MainFormFixture::SetUp()
{
    ShellFixture::SetUp();
    main = TForm::Create<TfmMain>();
    main->show();
}

void MainFormFixture::TearDown()
{
    main.reset();
    // Closing the main window ends the application's loop; asked outside a loop, that end waits for the
    // next loop, which would be another test's dialog. A loop started and ended here spends it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ShellFixture::TearDown();
}
