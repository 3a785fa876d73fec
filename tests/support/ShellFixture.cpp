#include "tests/support/ShellFixture.h"

#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"

#include <QCoreApplication>
#include <QTimer>

void ShellFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.path());
    param->SetIdStanice(QStringLiteral("{STANICE-1}"));
    CreateAccessControl(SubjectKind::Firm);
    CreateCurrentUser();
    DbUser().CreateTables();
    BuildTable(DbUser().Database(), *FindTableDef(QStringLiteral("GSESSION")));
    companies = CreateCompanyObjects();
    messages = std::make_unique<ScriptedMessages>();
}

void ShellFixture::TearDown()
{
    messages.reset();
    companies.reset();
    SetOpenCompanySource({});
    FreeCurrentUser();
    FreeAccessControl();
    param.reset();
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
