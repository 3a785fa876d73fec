/*
 * Builds a small installation in a temporary folder for the tests of the user forms, and stores
 * users and companies in it through the program's own business objects. SetUp creates the
 * parameters first and the shared tables last; TearDown frees the objects and then the parameters.
 * The Store helpers return the result of Save, which the tests compare with the expected id.
 */
#include "UsersFormsFixture.h"

#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"

#include <QDir>
#include <QTimer>

void UsersFormsFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.filePath(QStringLiteral("NET")));
    param->SetIdStanice(QStringLiteral("S1"));
    // Both paths come from param, so the folders can be made only after SetNetFileDir.
    QDir().mkpath(param->GetDataPrgDir());
    QDir().mkpath(param->GetNetFileDir());
    CreateAccessControl(SubjectKind::Firm);
    companies = CreateCompanyObjects();
    CreateCurrentUser();
    CreateGDataSTables(DbUser().Database());
}

void UsersFormsFixture::TearDown()
{
    SetOpenCompanySource({});
    FreeCurrentUser();
    companies.reset();
    FreeAccessControl();
    param.reset();
}

int UsersFormsFixture::StoreUser(const QString &name, const QString &password, bool admin)
{
    TBoUser user(&DbUser());
    user.SetUserName(name);
    user.SetDisplayName(name);
    user.SetPassword(password);
    if (admin)
        user.AddFirmaWithAdminDefaults(1);
    else
        user.AddFirmaWithUserDefaults(1);
    return user.Save();
}

int UsersFormsFixture::StoreAdmin(const QString &password)
{
    TBoUser admin(&DbUser());
    admin.MakeDefaultAdmin();
    admin.SetPassword(password);
    return admin.Save();
}

int UsersFormsFixture::StoreCompany(const QString &oznaceni)
{
    TBoFirma firma(&DbFirma());
    firma.Oznaceni = oznaceni;
    firma.Nazev = oznaceni + QStringLiteral(" s.r.o.");
    firma.SetAdresar(oznaceni);
    firma.NaStanicich = QStringList{QStringLiteral("S1")};
    firma.TypOrganizace = QStringLiteral("P");
    return firma.Save();
}

void UsersFormsFixture::LogOn(int userId)
{
    auto user = std::make_unique<TBoUser>(&DbUser());
    user->SetId(userId);
    ASSERT_TRUE(user->LoadUser());
    // Ownership moves here, so the flag is set through CurrentUser() afterwards. If the load
    // fails, the previous current user stays.
    ReplaceCurrentUser(std::move(user));
    CurrentUser().SetLoggedOn(true);
}

void UsersFormsFixture::WhenModal(std::function<void()> step)
{
    // A zero timer fires once an event loop runs, here that of the modal form, so WhenModal must
    // be called before the form is opened.
    QTimer::singleShot(0, std::move(step));
}
