#include "DmgFixture.h"

#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"

void DmgFixture::SetUp()
{
    param = std::make_unique<TBoPrgParam>(dir.path(), QStringList{QStringLiteral("tovrel"), dir.path()});
    context.UserId = [] { return 7; };
    dm = std::make_unique<TdmG>(context);
    BindProgramWideModule(context, *dm);
    dm->FirmaKind = [] { return QString(); };
    QString msg;
    ASSERT_TRUE(dm->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
    CreateGDataLTables(*dm->dbL());
    CreateGDataSTables(*dm->dbS());
    dm->OpenTables();
    for (TFTable *t : dm->Tables()) {
        t->ConfirmUsrPost = false;
        t->ConfirmUsrDelete = false;
    }
    messages.emplace();
}

void DmgFixture::TearDown()
{
    messages.reset();
    dm.reset();
    param.reset();
}
