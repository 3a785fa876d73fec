#pragma once

#include <QString>

// The company's settings of the shop's connector, kept in a file of their own.
struct TEShopSettings
{
    QString Path;                 // the connector's folder
    QString ShopID = QStringLiteral("0001");
    bool ReadCustomers = false, ReadOrders = false, ReadStore = false;
    bool WriteCustomers = false, WriteOrders = false, WriteStore = false;
};

// The file of a company: the company's folder name followed directly by "SVendix.ini", in DataFolder.
QString EShopSettingsFile(const QString &dataFolder, const QString &companyFolderName);
TEShopSettings ReadEShopSettings(const QString &file);
void WriteEShopSettings(const QString &file, const TEShopSettings &settings);
