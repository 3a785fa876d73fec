#include "DialogsFixture.h"

#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"

#include <QDir>

void DialogsFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.path());
    param->SetIdStanice(QStringLiteral("{STANICE-1}"));
    QDir().mkpath(param->GetWorkDir());
    CreateAccessControl(SubjectKind::Firm);
    CreateCurrentUser();
    messages = std::make_unique<ScriptedMessages>();
}

void DialogsFixture::TearDown()
{
    messages.reset();
    FreeCurrentUser();
    FreeAccessControl();
    param.reset();
    QLocale::setDefault(savedLocale);
}
