#include "ViewsFixture.h"

#include "data/PohledStore.h"
#include "data/ProgramFolders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ProgramWideTables.h"

#include <QDir>

void ViewsFixture::SetUp()
{
    DataFormsFixture::SetUp();
    context.UserId = [] { return CurrentUser().Id(); };
    dm = std::make_unique<TdmG>(context);
    BindProgramWideModule(context, *dm);
    dm->FirmaKind = [] { return QString(); };
    QString msg;
    const bool copied = CopyProgramWideTables(shared.path());
    ASSERT_TRUE(dm->ConnectData(shared.path(), shared.path(), msg, true)) << msg.toStdString();
    if (!copied)
        MakeProgramWideTables(*dm->dbL(), *dm->dbS());
    dm->OpenTables();
    ASSERT_TRUE(QDir().mkpath(GetFiltryDir()));
    TBoUser admin(&DbUser());
    admin.SetUserName(QStringLiteral("admin"));
    ASSERT_EQ(admin.Save(), TPohledStore::AdminUid);
    CurrentUser().SetUserName(QStringLiteral("eva"));
    ASSERT_GT(CurrentUser().Save(), TPohledStore::AdminUid);
    banky = makeBanky(3);
}

void ViewsFixture::TearDown()
{
    closeBanky();
    main.reset();
    dm.reset();
    DataFormsFixture::TearDown();
}

TfmBanky *ViewsFixture::openBanky()
{
    form = main->AddChild(TForm::Create<TfmBanky>(*banky));
    form->show();
    return form;
}

void ViewsFixture::closeBanky()
{
    if (form) {
        form->Close();
        ProcessMessages();
    }
}

QString ViewsFixture::filterText(const QString &field, const QString &operation, const QString &value) const
{
    TFilterBox box(FilterFieldsOf(*banky));
    TFilterCondition condition;
    condition.Field = field;
    condition.Template = operation;
    condition.Value1 = value;
    box.Conditions.append(condition);
    return box.SaveToText();
}

QStringList ViewsFixture::gridFields() const
{
    QStringList names;
    const TGridColumns &columns = form->FDBGrid1->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        names << columns.Items(i).FieldName;
    return names;
}

QStringList ViewsFixture::tableOrder(const QString &field) const
{
    QStringList values;
    for (banky->First(); !banky->Eof(); banky->Next())
        values << banky->FieldByName(field)->AsString();
    return values;
}
