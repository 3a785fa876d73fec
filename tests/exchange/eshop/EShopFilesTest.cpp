#include "EShopTestFiles.h"

#include "exchange/eshop/EShopFiles.h"

#include "platform/sys/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace EShopTestFiles;

QString columnList(TEShopKind kind)
{
    QStringList names;
    for (const TEShopColumn &column : EShopColumns(kind))
        names << QString::fromLatin1(column.Name);
    return names.join(u';');
}

// The message a parse throws; empty when it parses.
QString refusalOf(TEShopKind kind, const QByteArray &bytes)
{
    try {
        ParseEShopFile(kind, bytes, QStringLiteral("test.txt"));
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

} // namespace

// The program reads exactly the shop's columns, in its order.
TEST(EShopFiles, TheColumnsAreTheShopsOwn)
{
    EXPECT_EQ(columnList(TEShopKind::Customers), QString::fromLatin1(CustomersHeader));
    EXPECT_EQ(columnList(TEShopKind::Orders), QString::fromLatin1(OrdersHeader));
    EXPECT_EQ(columnList(TEShopKind::Store), QString::fromLatin1(StoreHeader));
    EXPECT_EQ(EShopColumns(TEShopKind::Customers).size(), 49u);
    EXPECT_EQ(EShopColumns(TEShopKind::Orders).size(), 68u);
    EXPECT_EQ(EShopColumns(TEShopKind::Store).size(), 107u);
}

// Numbers with a decimal comma, True and False, dates with points (a date-time keeps its date) and Czech
// letters of code page 1250 come in as values; an empty value is null.
TEST(EShopFiles, ValuesConvertByTheirColumns)
{
    const TEShopFile file =
        ParseEShopFile(TEShopKind::Customers, File(CustomersHeader, {Customer(7, QStringLiteral("Šťastný"))}),
                       QStringLiteral("customers.txt"));
    ASSERT_EQ(file.Records.size(), 1);
    EXPECT_EQ(file.Records[0].Line, 2);
    const QStringList names = EShopStoredColumns(TEShopKind::Customers);
    const auto value = [&](const char *name) { return file.Records[0].Values.value(names.indexOf(QLatin1String(name))); };
    EXPECT_EQ(value("CustomerNumber"), QVariant(7));
    EXPECT_EQ(value("LastName").toString(), QStringLiteral("Šťastný"));
    EXPECT_EQ(value("City").toString(), QStringLiteral("Čáslav"));
    EXPECT_DOUBLE_EQ(value("Discount").toDouble(), 2.5);
    EXPECT_EQ(value("Dealer"), QVariant(false));
    EXPECT_EQ(value("Inform"), QVariant(true));
    EXPECT_EQ(value("DateSentPassword").toDate(), QDate(2026, 2, 3));
    EXPECT_EQ(value("Modified").toDate(), QDate(2026, 2, 15));
    EXPECT_TRUE(value("Fax").isNull());
    // the login and the password are not kept
    EXPECT_FALSE(names.contains(QStringLiteral("Password")));
    EXPECT_FALSE(names.contains(QStringLiteral("ID")));
}

// The payment card's data are neither kept nor even read into memory.
TEST(EShopFiles, ThePaymentCardIsNeverRead)
{
    const TEShopFile file =
        ParseEShopFile(TEShopKind::Orders, File(OrdersHeader, {Order(1001, 7)}), QStringLiteral("orders.txt"));
    ASSERT_EQ(file.Records.size(), 1);
    for (const char *card : {"NumberPC", "ExpirationPC", "AddressPC", "TextPC", "PayCardCode"})
        EXPECT_FALSE(EShopStoredColumns(TEShopKind::Orders).contains(QLatin1String(card))) << card;
    for (const QVariant &value : file.Records[0].Values)
        for (const char *secret : {"4111111111111111", "CVC123", "Karta Ulice 1", "KARTA TEXT"})
            EXPECT_NE(value.toString(), QLatin1String(secret));
    EXPECT_TRUE(EShopStoredColumns(TEShopKind::Orders).contains(QStringLiteral("TypePC")));
}

// Each kind of bad file is refused as a whole, with the file, the line and the column named.
TEST(EShopFiles, BadFilesAreRefusedNamingWhere)
{
    Record longTitle = Customer(1, QStringLiteral("Novák"));
    longTitle[QStringLiteral("Title")] = QStringLiteral("Ing. et Ing.");
    const auto withValue = [](Record record, const char *column, const char *value) {
        record[QLatin1String(column)] = QString::fromUtf8(value);
        return record;
    };
    const Record good = Customer(1, QStringLiteral("Novák"));
    QByteArray missingValue = File(CustomersHeader, {good});
    missingValue.chop(2); // the last value and its separator go
    missingValue += '\n';
    QByteArray renamedHeader = File(CustomersHeader, {good});
    renamedHeader.replace("LastName", "Surname");
    QByteArray fewerColumns = File(CustomersHeader, {good});
    fewerColumns.replace(";UserFields\n", "\n");
    QByteArray controlByte = File(CustomersHeader, {good});
    controlByte.replace(";Z1;", QByteArray(";Z\0" "1;", 5));
    QByteArray undefinedByte = File(CustomersHeader, {good});
    undefinedByte.replace(";Z1;", ";Z\x81;");
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"empty", QByteArray(), "Soubor test.txt je prázdný"},
        {"renamed column", renamedHeader, "Soubor test.txt: řádek s názvy sloupců neodpovídá: 8. sloupec má být „LastName“"},
        {"column missing", fewerColumns, "49. sloupec má být „UserFields“, v souboru je „“"},
        {"value missing", missingValue, "Soubor test.txt, řádek 2: řádek má 48 hodnot, má jich mít 49."},
        {"integer", File(CustomersHeader, {good, withValue(good, "CustomerNumber", "12a")}),
         "Soubor test.txt, řádek 3, sloupec CustomerNumber: hodnota „12a“ není celé číslo."},
        {"integer too large", File(CustomersHeader, {withValue(good, "CustomerGroup", "3000000000")}),
         "sloupec CustomerGroup: hodnota „3000000000“ není celé číslo."},
        {"small integer too large", File(OrdersHeader, {withValue(Order(1, 1), "AmountDiscount", "40000")}),
         "sloupec AmountDiscount: hodnota „40000“ není celé číslo."},
        {"number with spaces", File(CustomersHeader, {withValue(good, "Discount", "1 000,5")}),
         "sloupec Discount: hodnota „1 000,5“ není číslo."},
        {"Boolean in Czech", File(CustomersHeader, {withValue(good, "Dealer", "Ano")}),
         "sloupec Dealer: hodnota „Ano“ není True ani False."},
        {"Boolean in small letters", File(CustomersHeader, {withValue(good, "Dealer", "true")}),
         "sloupec Dealer: hodnota „true“ není True ani False."},
        {"date with dashes", File(CustomersHeader, {withValue(good, "PartnerFrom", "2026-03-05")}),
         "sloupec PartnerFrom: hodnota „2026-03-05“ není datum ve tvaru den.měsíc.rok."},
        {"date that is none", File(CustomersHeader, {withValue(good, "PartnerFrom", "31.2.2026")}),
         "hodnota „31.2.2026“ není datum"},
        {"date with a time", File(CustomersHeader, {withValue(good, "PartnerFrom", "5.3.2026 10:00")}),
         "hodnota „5.3.2026 10:00“ není datum"},
        {"date-time with slashes", File(CustomersHeader, {withValue(good, "Modified", "5/3/2026 10:00")}),
         "není datum ve tvaru den.měsíc.rok s časem nebo bez něj."},
        {"text too long", File(CustomersHeader, {longTitle}), "řádek 2, sloupec Title: text je delší než 10 znaků."},
        {"control character", controlByte, "Soubor test.txt, řádek 2: obsahuje znaky, které nejsou text"},
        {"no letter of the code page", undefinedByte, "řádek 2: obsahuje znaky, které nejsou text v kódové stránce 1250"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TEShopKind kind = c.bytes.startsWith("OrderNumber") ? TEShopKind::Orders : TEShopKind::Customers;
        EXPECT_TRUE(refusalOf(kind, c.bytes).contains(QString::fromUtf8(c.message)))
            << refusalOf(kind, c.bytes).toStdString();
    }
}

// A missing file and one over the size limit are refused before anything is read.
TEST(EShopFiles, AMissingOrTooLargeFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.txt"));
    try {
        ReadEShopFile(TEShopKind::Store, path);
        ADD_FAILURE() << "a missing file was read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nebyl nalezen"))) << e.Message().toStdString();
    }
    QFile large(path);
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write(File(StoreHeader, {}));
    ASSERT_TRUE(large.resize(kEShopFileLimit + 1)); // sparse: nothing of it is written
    large.close();
    try {
        ReadEShopFile(TEShopKind::Store, path);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("je větší než 64 MB"))) << e.Message().toStdString();
    }
}
