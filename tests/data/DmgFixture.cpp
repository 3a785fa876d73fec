/*
 * Runs the program-wide module on a temporary folder. Its tables are either copied in before the
 * module connects or made through its own connections afterwards, and both ways end before
 * OpenTables.
 */
#include "DmgFixture.h"

#include "lib/datasets/FDBTable.h"
#include "tests/support/ProgramWideTables.h"

void DmgFixture::SetUp()
{
    param = std::make_unique<TBoPrgParam>(dir.path(), QStringList{QStringLiteral("tovrel"), dir.path()});
    context.UserId = [] { return 7; };
    dm = std::make_unique<TdmG>(context);
    BindProgramWideModule(context, *dm);
    dm->FirmaKind = [] { return QString(); };
    QString msg;
    const bool copied = CopyProgramWideTables(
        dir.path(), tablesKey(), [this](TDatabase &local, TDatabase &shared) { makeTables(local, shared); });
    ASSERT_TRUE(dm->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
    // When nothing was copied, the tables are made here through the databases ConnectData has
    // opened; OpenTables below needs them.
    if (!copied)
        makeTables(*dm->dbL(), *dm->dbS());
    dm->OpenTables();
    for (TFTable *t : dm->Tables()) {
        t->ConfirmUsrPost = false;
        t->ConfirmUsrDelete = false;
    }
    messages.emplace();
}

QString DmgFixture::tablesKey() const
{
    return QStringLiteral("program-wide empty tables");
}

void DmgFixture::makeTables(TDatabase &local, TDatabase &shared) const
{
    MakeProgramWideTables(local, shared);
}

void DmgFixture::TearDown()
{
    messages.reset();
    dm.reset();
    param.reset();
}
