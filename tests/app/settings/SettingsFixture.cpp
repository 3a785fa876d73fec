#include "SettingsFixture.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

#include <QCoreApplication>
#include <QTimer>

void SettingsFixture::SetUp()
{
    UsersFixture::SetUp();
    companies = CreateCompanyObjects();
    messages = std::make_unique<ScriptedMessages>();
    dialogs = std::make_unique<ScriptedDialogs>();
    CurrentUser().SetUserName(QStringLiteral("Správce"));
    CurrentUser().SetLoggedOn(true);
    main = TForm::Create<TfmMain>();
    main->show();
}

void SettingsFixture::TearDown()
{
    main.reset();
    // Closing the main window ends the application's loop; a loop started and ended here spends that
    // end, so that it does not end another test's dialog.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    dialogs.reset();
    messages.reset();
    companies.reset();
    UsersFixture::TearDown();
}
