#include "BackupDialogFixture.h"

#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"
#include "data/rights/AccessControl.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/db/TDatabase.h"

void BackupDialogFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    messages.emplace();
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.path());
    param->SetIdStanice(QStringLiteral("S1"));
    CreateAccessControl(SubjectKind::Firm);
    CreateCurrentUser();
    companies = CreateCompanyObjects();
    CreateGDataSTables(DbFirma().Database());
    {
        TDatabase local(param->GetStationGDataLDir());
        CreateGDataLTables(local);
    }
    CurrentUser().SetUserName(QStringLiteral("Správce"));
    CurrentUser().SetLoggedOn(true);
}

void BackupDialogFixture::TearDown()
{
    companies.reset();
    SetOpenCompanySource({});
    FreeCurrentUser();
    FreeAccessControl();
    param.reset();
    messages.reset();
}

int BackupDialogFixture::makeCompany(const QString &oznaceni)
{
    TBoFirma firma(&DbFirma());
    firma.Oznaceni = oznaceni;
    firma.Nazev = oznaceni + QStringLiteral(" s.r.o.");
    firma.SetAdresar(oznaceni);
    firma.NaStanicich = {QStringLiteral("S1")};
    firma.TypOrganizace = QStringLiteral("P");
    const int id = firma.Save();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(DbFirma().RebuildCompanyIndexes(firma.GetLocalDataDir(), firma.GetDataDir()));
    TDatabase ledger(JoinPath(firma.GetDataDir(), QStringLiteral("LDATA/S")));
    ledger.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet) VALUES (?, ?)"),
                   QVariantList{QStringLiteral("B"), QString(oznaceni + QStringLiteral("-účet"))});
    return id;
}
