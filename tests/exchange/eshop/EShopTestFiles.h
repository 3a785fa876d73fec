#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class TdmS;

// The connector's files as the shop writes them, made by the tests: the header lines are the shop's
// column lists, written out here on their own so that a slip in the program's lists shows.
namespace EShopTestFiles {

extern const char *const CustomersHeader;
extern const char *const OrdersHeader;
extern const char *const StoreHeader;

using Record = QMap<QString, QString>; // column → value; a column not named stays empty

// A file of code page 1250: the header, then each record's values in the header's order, each line
// ended by a line feed.
QByteArray File(const char *header, const QList<Record> &records);

// Writes the bytes as Data/In/<name> under the connector's folder; answers the file's path.
QString Place(const QString &connectorFolder, const QString &name, const QByteArray &bytes);

// Places a file of each kind with one record (customer 7 "Dvořák", his order 1001, item 1 "Mouka") and
// receives them into the company.
void ReceiveOneOfEach(TdmS &dm, const QString &connectorFolder);

// Records of each kind with the values every test relies on.
Record Customer(int number, const QString &lastName);
Record Order(int number, int customer);
Record Item(int id, const QString &name);

} // namespace EShopTestFiles
