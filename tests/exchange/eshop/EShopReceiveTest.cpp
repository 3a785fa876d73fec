#include "EShopTestFiles.h"

#include "exchange/eshop/EShopConnector.h"
#include "exchange/eshop/EShopReceive.h"
#include "exchange/eshop/EShopSettings.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "tests/support/StockProgram.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace EShopTestFiles;
using EShopReceive = StockProgram;

// The rows of a table, each as its values joined, in the key's order: what a refused file must leave.
QStringList rowsOf(TdmS &dm, const char *table, const char *order)
{
    QStringList rows;
    const QVariant count = dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    rows << QStringLiteral("count %1").arg(count.toInt());
    for (int i = 0; i < count.toInt(); ++i)
        rows << dm.dbS()
                    ->SelectValue(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET %3")
                                      .arg(QLatin1String(order), QLatin1String(table))
                                      .arg(i))
                    .toString();
    return rows;
}

QVariant valueOf(TdmS &dm, const QString &sql)
{
    return dm.dbS()->SelectValue(sql);
}

QString refusal(const std::function<void()> &run)
{
    try {
        run();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

} // namespace

// Into an empty company and again: customers updated in place by their number alone (also one that
// comes from another shop), a repeated order refusing its whole file, the catalogue replaced.
TEST_F(EShopReceive, AReceiveIntoAnEmptyCompanyAndAgain)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir connector;
        Place(connector.path(), QStringLiteral("customers.txt"),
              File(CustomersHeader, {Customer(7, QStringLiteral("Dvořák")), Customer(8, QStringLiteral("Procházka"))}));
        Place(connector.path(), QStringLiteral("orders.txt"), File(OrdersHeader, {Order(1001, 7), Order(1002, 8)}));
        Place(connector.path(), QStringLiteral("store.txt"),
              File(StoreHeader, {Item(1, QStringLiteral("Mouka hladká")), Item(2, QStringLiteral("Kvásek")),
                                 Item(3, QStringLiteral("Droždí"))}));
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Customers, connector.path()), 2);
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Orders, connector.path()), 2);
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Store, connector.path()), 3);

        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT LastName FROM CUSTOMERS WHERE CustomerNumber = 7")).toString(),
                  QStringLiteral("Dvořák"));
        EXPECT_DOUBLE_EQ(valueOf(dm, QStringLiteral("SELECT Discount FROM CUSTOMERS WHERE CustomerNumber = 7")).toDouble(),
                         2.5);
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT COUNT(*) FROM CUSTOMERS WHERE EStore IS NOT NULL AND EStore <> ''"))
                      .toInt(),
                  0)
            << "the shop's own column stays empty";
        EXPECT_DOUBLE_EQ(valueOf(dm, QStringLiteral("SELECT Total FROM ORDERS WHERE OrderNumber = 1001")).toDouble(),
                         1234.56);
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT State FROM ORDERS WHERE OrderNumber = 1001")).toString(),
                  QStringLiteral("Přijata"));
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT TypePC FROM ORDERS WHERE OrderNumber = 1001")).toInt(), 2);
        // the card data are not stored
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE NumberPC IS NOT NULL OR ExpirationPC IS "
                                             "NOT NULL OR AddressPC IS NOT NULL OR TextPC IS NOT NULL OR PayCardCode IS "
                                             "NOT NULL"))
                      .toInt(),
                  0);
        // the date of a date-time column without its time
        dm.taOrders->Open();
        ASSERT_TRUE(dm.taOrders->Locate(QStringLiteral("OrderNumber"), 1001));
        EXPECT_EQ(dm.taOrders->FieldByName(QStringLiteral("DateChanged"))->AsDateTime(),
                  QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        EXPECT_EQ(dm.taOrders->FieldByName(QStringLiteral("DateReceived"))->AsDateTime().date(), QDate(2026, 3, 1));
        dm.taOrders->Close();
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT Name FROM STORE WHERE ItemID = 2")).toString(), QStringLiteral("Kvásek"));
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT Description FROM STORE WHERE ItemID = 1")).toString(),
                  QStringLiteral("Pšeničná mouka hladká"));

        // again: customer 7 from another shop and partner, a new customer 9
        Record moved = Customer(7, QStringLiteral("Dvořáková"));
        moved[QStringLiteral("IDES")] = QStringLiteral("JINY");
        moved[QStringLiteral("PartnerID")] = QStringLiteral("P2");
        Place(connector.path(), QStringLiteral("customers.txt"),
              File(CustomersHeader, {moved, Customer(9, QStringLiteral("Malá"))}));
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Customers, connector.path()), 2);
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT COUNT(*) FROM CUSTOMERS")).toInt(), 3);
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT LastName || '/' || IDES || '/' || PartnerID FROM CUSTOMERS WHERE "
                                             "CustomerNumber = 7"))
                      .toString(),
                  QStringLiteral("Dvořáková/JINY/P2"));

        // a repeated order: the new order beside it is not stored either
        const QStringList ordersBefore = rowsOf(dm, "ORDERS", "OrderNumber");
        Place(connector.path(), QStringLiteral("orders.txt"), File(OrdersHeader, {Order(1003, 9), Order(1002, 8)}));
        EXPECT_EQ(refusal([&] { ReceiveEShopFile(dm, TEShopKind::Orders, connector.path()); }),
                  QStringLiteral("Soubor %1, řádek 3: objednávka číslo 1002 je již uložena.")
                      .arg(QDir::toNativeSeparators(QDir(EShopInFolder(connector.path())).filePath(QStringLiteral("orders.txt")))));
        EXPECT_EQ(rowsOf(dm, "ORDERS", "OrderNumber"), ordersBefore);

        // the catalogue again: only the second file's items remain
        Place(connector.path(), QStringLiteral("store.txt"),
              File(StoreHeader, {Item(3, QStringLiteral("Droždí čerstvé")), Item(4, QStringLiteral("Sůl"))}));
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Store, connector.path()), 2);
        EXPECT_EQ(rowsOf(dm, "STORE", "Name"),
                  (QStringList{QStringLiteral("count 2"), QStringLiteral("Droždí čerstvé"), QStringLiteral("Sůl")}));
    });
}

// Every refused file leaves the three tables as they were: nothing of it is stored, not even its good
// lines before the bad one.
TEST_F(EShopReceive, HostileFilesLeaveTheTablesAsTheyWere)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir connector;
        ReceiveOneOfEach(dm, connector.path());
        const auto snapshot = [&] {
            return rowsOf(dm, "CUSTOMERS", "LastName") + rowsOf(dm, "ORDERS", "OrderNumber") + rowsOf(dm, "STORE", "Name");
        };
        const QStringList before = snapshot();

        Record badDate = Item(5, QStringLiteral("Cukr"));
        badDate[QStringLiteral("ValidTo")] = QStringLiteral("2026-12-31");
        Record longName = Item(6, QString(66, u'x'));
        Record lastBad = Customer(8, QStringLiteral("Nová"));
        lastBad[QStringLiteral("Dealer")] = QStringLiteral("Ne");
        Record noNumber = Order(1005, 7);
        noNumber[QStringLiteral("OrderNumber")] = QString();
        const struct
        {
            const char *name;
            TEShopKind kind;
            QByteArray bytes; // empty: no file
            const char *message;
        } cases[] = {
            {"missing file", TEShopKind::Orders, {}, "nebyl nalezen"},
            {"order stored already", TEShopKind::Orders, File(OrdersHeader, {Order(1004, 7), Order(1001, 7)}),
             "řádek 3: objednávka číslo 1001 je již uložena."},
            {"order twice in the file", TEShopKind::Orders, File(OrdersHeader, {Order(1004, 7), Order(1004, 7)}),
             "řádek 3: objednávka číslo 1004 je v souboru vícekrát."},
            {"order without a number", TEShopKind::Orders, File(OrdersHeader, {noNumber}), "řádek 2: objednávka nemá číslo."},
            {"item twice in the catalogue", TEShopKind::Store,
             File(StoreHeader, {Item(5, QStringLiteral("Cukr")), Item(5, QStringLiteral("Sůl"))}),
             "řádek 3: položka 5 je v souboru vícekrát."},
            {"bad date in the catalogue", TEShopKind::Store,
             File(StoreHeader, {Item(4, QStringLiteral("Sůl")), badDate}), "řádek 3, sloupec ValidTo"},
            {"name too long", TEShopKind::Store, File(StoreHeader, {longName}), "sloupec Name: text je delší než 65 znaků."},
            {"bad value on the last line", TEShopKind::Customers,
             File(CustomersHeader, {Customer(9, QStringLiteral("Malá")), Customer(7, QStringLiteral("Jiný")), lastBad}),
             "řádek 4, sloupec Dealer"},
            {"catalogue of another kind", TEShopKind::Store, File(OrdersHeader, {Order(1, 1)}),
             "1. sloupec má být „ItemID“, v souboru je „OrderNumber“"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString path = QDir(EShopInFolder(connector.path())).filePath(EShopFileName(c.kind));
            QFile::remove(path);
            if (!c.bytes.isEmpty())
                Place(connector.path(), EShopFileName(c.kind), c.bytes);
            const QString message = refusal([&] { ReceiveEShopFile(dm, c.kind, connector.path()); });
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
            EXPECT_TRUE(message.contains(EShopFileName(c.kind))) << "names the file: " << message.toStdString();
            EXPECT_EQ(snapshot(), before);
        }
    });
}

namespace {

// A connector this system can run: a script that records its arguments and does what the test says.
QString writeConnector(const QString &folder, const QString &body)
{
    const QString path = EShopConnectorProgram(folder);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(("#!/bin/sh\necho \"$@\" > \"" + QDir(folder).filePath(QStringLiteral("args.txt")) + "\"\n" + body + "\n")
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// The connector is started by its path with the kind's command file and the shop's number; its exit code
// is checked, and a file it did not write (older than its start) is refused as stale.
TEST_F(EShopReceive, TheConnectorRunsAndItsFileMustBeNew)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir connector;
        EXPECT_FALSE(EShopConnectorRunnable(connector.path()));
        const QString source = connector.filePath(QStringLiteral("prepared.txt"));
        QFile prepared(source);
        prepared.open(QIODevice::WriteOnly);
        prepared.write(File(StoreHeader, {Item(1, QStringLiteral("Mouka"))}));
        prepared.close();
        const QString target = QDir(EShopInFolder(connector.path())).filePath(QStringLiteral("store.txt"));
        QDir().mkpath(EShopInFolder(connector.path()));
        writeConnector(connector.path(), QStringLiteral("cp \"%1\" \"%2\"").arg(source, target));
        ASSERT_TRUE(EShopConnectorRunnable(connector.path()));
        const QDateTime started = RunEShopConnector(connector.path(), TEShopKind::Store, QStringLiteral("0042"), {});
        QFile args(connector.filePath(QStringLiteral("args.txt")));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(args.readAll().trimmed(), QByteArray("DownloadStore.osf ShopKey=0042"));
        EXPECT_EQ(ReceiveEShopFile(dm, TEShopKind::Store, connector.path(), started), 1);
        EXPECT_EQ(EShopConnectorArguments(TEShopKind::Customers, QStringLiteral("0001")),
                  (QStringList{QStringLiteral("DownloadAllCustomers.osf"), QStringLiteral("ShopKey=0001"),
                               QStringLiteral("vsechny=ano")}));
        EXPECT_EQ(EShopConnectorArguments(TEShopKind::Orders, QStringLiteral("0001")),
                  (QStringList{QStringLiteral("DownloadOrdersEx.osf"), QStringLiteral("ShopKey=0001")}));

        // a connector that fails
        writeConnector(connector.path(), QStringLiteral("exit 3"));
        EXPECT_TRUE(refusal([&] { RunEShopConnector(connector.path(), TEShopKind::Store, QStringLiteral("0001"), {}); })
                        .contains(QStringLiteral("skončil s kódem 3, data nebyla přijata.")));
        // one that writes nothing: the file in the folder is older than its start
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        old.close();
        writeConnector(connector.path(), QStringLiteral("exit 0"));
        const QDateTime again = RunEShopConnector(connector.path(), TEShopKind::Store, QStringLiteral("0001"), {});
        const QString message = refusal([&] { ReceiveEShopFile(dm, TEShopKind::Store, connector.path(), again); });
        EXPECT_TRUE(message.contains(QStringLiteral("je starší než spuštění programu DataExchange.exe")))
            << message.toStdString();
        // one stopped by the user (the shell becomes the sleep: a child of the script outlived the stop and
        // held the test's output open for its whole length)
        writeConnector(connector.path(), QStringLiteral("exec sleep 30"));
        int asked = 0;
        EXPECT_TRUE(refusal([&] {
                        RunEShopConnector(connector.path(), TEShopKind::Store, QStringLiteral("0001"),
                                          [&] { return ++asked < 3; });
                    }).contains(QStringLiteral("byl zastaven")));
        EXPECT_EQ(valueOf(dm, QStringLiteral("SELECT COUNT(*) FROM STORE")).toInt(), 1);
    });
}

// The settings file of a company: the shop's number by default "0001", the switches as 1 and 0.
TEST(EShopSettingsFile, ReadsDefaultsAndKeepsWhatIsWritten)
{
    QTemporaryDir data;
    const QString file = EShopSettingsFile(data.path(), QStringLiteral("PEKARNA"));
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("PEKARNASVendix.ini"));
    const TEShopSettings defaults = ReadEShopSettings(file);
    EXPECT_EQ(defaults.ShopID, QStringLiteral("0001"));
    EXPECT_TRUE(defaults.Path.isEmpty());
    EXPECT_FALSE(defaults.ReadOrders);
    TEShopSettings s;
    s.Path = QStringLiteral("/opt/vendix");
    s.ShopID = QStringLiteral("0007");
    s.ReadCustomers = true;
    s.ReadStore = true;
    WriteEShopSettings(file, s);
    const TEShopSettings back = ReadEShopSettings(file);
    EXPECT_EQ(back.Path, s.Path);
    EXPECT_EQ(back.ShopID, s.ShopID);
    EXPECT_TRUE(back.ReadCustomers);
    EXPECT_FALSE(back.ReadOrders);
    EXPECT_TRUE(back.ReadStore);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("[IRead]\r\nCustomers=1\r\nOrders=0\r\nStore=1")) << text.constData();
}
