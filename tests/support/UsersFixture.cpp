#include "tests/support/UsersFixture.h"

#include "data/rights/AccessControl.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TDbUser.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

void UsersFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.path());
    param->SetIdStanice(QStringLiteral("{STANICE-1}"));
    CreateAccessControl(SubjectKind::Firm);
    CreateCurrentUser();
    DbUser().CreateTables();
    BuildTable(Shared(), *FindTableDef(QStringLiteral("GSESSION")));
}

void UsersFixture::TearDown()
{
    SetOpenCompanySource({});
    FreeCurrentUser();
    FreeAccessControl();
    param.reset();
}

TDatabase &UsersFixture::Shared()
{
    return DbUser().Database();
}

int UsersFixture::CountRows(const QString &table, const QString &where)
{
    TSqlStatement st(Shared(), QStringLiteral("SELECT COUNT(*) FROM \"%1\"%2")
                                   .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    return st.step() ? int(st.columnInt64(0)) : -1;
}
