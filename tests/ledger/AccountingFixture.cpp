#include "AccountingFixture.h"

#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>

void AccountingFixture::SetUp()
{
    ListsFixture::SetUp();
    if (HasFatalFailure())
        return;
    {
        TDatabase folder(QDir(dir.path()).filePath(QStringLiteral("CDATA/S")));
        CreateCDataSTables(folder);
    }
    dmC = std::make_unique<TdmC>(context, *dm);
    QString msg;
    ASSERT_TRUE(dmC->ConnectData(dir.path(), dir.path(), msg, false)) << msg.toStdString();
    dmC->SetConfirmUsr(false, false);
}

void AccountingFixture::TearDown()
{
    dmC.reset();
    ListsFixture::TearDown();
}

void AccountingFixture::addRow(TFTable &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    TStoreEvents events(table);
    events.DetachAll();
    const bool confirm = table.ConfirmUsrPost;
    table.ConfirmUsrPost = false;
    table.Append();
    for (const auto &[name, value] : values)
        table.FieldByName(QString::fromLatin1(name))->SetValue(value);
    table.Post();
    table.ConfirmUsrPost = confirm;
    events.AttachAll();
}

int AccountingFixture::count(const QString &table)
{
    return dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}
