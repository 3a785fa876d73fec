#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// The text files the shop's connector leaves in its folder: customers, orders and the goods catalogue.
// Each is code page 1250: a header line naming the columns, then one record per line, values separated
// by ";" and never quoted.

enum class TEShopKind
{
    Customers,
    Orders,
    Store
};

enum class TEShopType
{
    Integer,
    SmallInt,
    Number,
    Currency,
    Boolean,  // "True" or "False"
    Date,     // day.month.year
    DateTime, // day.month.year, a time after it is read and dropped
    Text,     // at most Length characters
    LongText,
    AutoNumber
};

struct TEShopColumn
{
    const char *Name;
    TEShopType Type;
    int Length = 0;     // of a text
    bool Stored = true; // copied into the table's column of the same name
};

// The columns of the kind's file in their order.
const std::vector<TEShopColumn> &EShopColumns(TEShopKind kind);
// "customers.txt", "orders.txt", "store.txt".
QString EShopFileName(TEShopKind kind);
// The largest file received: a larger one is refused before it is read.
inline constexpr qint64 kEShopFileLimit = 64ll * 1024 * 1024;

// A record of the file: its line and the values of the stored columns in their order (null for an
// empty value; a date or a date-time as a QDate).
struct TEShopRecord
{
    int Line = 0;
    QVariantList Values;
};

struct TEShopFile
{
    TEShopKind Kind = TEShopKind::Customers;
    QList<TEShopRecord> Records;
};

// The file's records. A file that is not text of code page 1250, a header that is not the kind's column
// list, a line with another number of values, a value that does not convert and a text longer than its
// column throw a Czech message naming the file (FileName), the line and the column.
TEShopFile ParseEShopFile(TEShopKind kind, const QByteArray &bytes, const QString &fileName);
// Reads the file at Path; a missing file and one over the limit throw as well.
TEShopFile ReadEShopFile(TEShopKind kind, const QString &path);

// The stored columns' names of the kind, in the order of TEShopRecord::Values.
QStringList EShopStoredColumns(TEShopKind kind);
