#include "AccountingFixture.h"

#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>

std::unique_ptr<TdmC> ConnectAccounting(const TDataModuleContext &context, TdmL &dmL, const QString &root)
{
    {
        TDatabase folder(QDir(root).filePath(QStringLiteral("CDATA/S")));
        CreateCDataSTables(folder);
    }
    auto dmC = std::make_unique<TdmC>(context, dmL);
    QString msg;
    if (!dmC->ConnectData(root, root, msg, false))
        throw Exception(msg);
    dmC->SetConfirmUsr(false, false);
    return dmC;
}

void AccountingFixture::SetUp()
{
    ListsFixture::SetUp();
    if (HasFatalFailure())
        return;
    dmC = ConnectAccounting(context, *dm, dir.path());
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
