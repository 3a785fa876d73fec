#include "exchange/eshop/EShopSettings.h"

#include "lib/util/ExIniFile.h"

#include <QDir>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kRead = QStringLiteral("IRead");
const QString kWrite = QStringLiteral("IWrite");

} // namespace

QString EShopSettingsFile(const QString &dataFolder, const QString &companyFolderName)
{
    return QDir(dataFolder).filePath(companyFolderName + QStringLiteral("SVendix.ini"));
}

TEShopSettings ReadEShopSettings(const QString &file)
{
    const TExIniFile ini(file);
    TEShopSettings s;
    s.Path = ini.ReadString(kMain, QStringLiteral("Path"), QString());
    s.ShopID = ini.ReadString(kMain, QStringLiteral("ShopID"), s.ShopID);
    if (s.ShopID.isEmpty())
        s.ShopID = QStringLiteral("0001");
    s.ReadCustomers = ini.ReadBool(kRead, QStringLiteral("Customers"), false);
    s.ReadOrders = ini.ReadBool(kRead, QStringLiteral("Orders"), false);
    s.ReadStore = ini.ReadBool(kRead, QStringLiteral("Store"), false);
    s.WriteCustomers = ini.ReadBool(kWrite, QStringLiteral("Customers"), false);
    s.WriteOrders = ini.ReadBool(kWrite, QStringLiteral("Orders"), false);
    s.WriteStore = ini.ReadBool(kWrite, QStringLiteral("Store"), false);
    return s;
}

void WriteEShopSettings(const QString &file, const TEShopSettings &s)
{
    TExIniFile ini(file);
    ini.WriteString(kMain, QStringLiteral("Path"), s.Path);
    ini.WriteString(kMain, QStringLiteral("ShopID"), s.ShopID);
    ini.WriteBool(kRead, QStringLiteral("Customers"), s.ReadCustomers);
    ini.WriteBool(kRead, QStringLiteral("Orders"), s.ReadOrders);
    ini.WriteBool(kRead, QStringLiteral("Store"), s.ReadStore);
    ini.WriteBool(kWrite, QStringLiteral("Customers"), s.WriteCustomers);
    ini.WriteBool(kWrite, QStringLiteral("Orders"), s.WriteOrders);
    ini.WriteBool(kWrite, QStringLiteral("Store"), s.WriteStore);
    ini.UpdateFile();
}
