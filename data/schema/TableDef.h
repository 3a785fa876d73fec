#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The stored structure of one table: what the folder builders create and the data layer opens.

// Field codes of the definitions: A<n> alpha, N number, $ money, S short, I long integer, D date,
// T time, TS timestamp, L logical, M<n> memo keeping n bytes in the record.
enum class TFieldCode
{
    Alpha,
    Number,
    Money,
    Short,
    Long,
    Date,
    Time,
    Timestamp,
    Logical,
    Memo
};

struct TTableFieldDef
{
    QString name;
    TFieldCode type = TFieldCode::Alpha;
    int size = 0;          // characters of an alpha field, bytes in the record of a memo, else 0
    bool required = false; // set by the table's validity check

    QString code() const; // "A10", "N", "$", "TS", "M240", …
};

struct TTableIndexDef
{
    QString name; // may contain blanks
    QStringList fields;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = false;
    bool maintained = false;
    int id = 0; // the index number of the stored format
};

struct TValCheckDef
{
    QString field;
    bool required = false;
    std::optional<QString> minimum;
    std::optional<QString> maximum;
    std::optional<QString> defaultValue;
};

struct TTableDef
{
    QString name; // file name as created, e.g. "Gbanky.DB"; compared without case
    QString description;
    int step = 0; // place in the folder's build order, from 1
    QString languageDriver;
    int indexBlockSize = 0; // 0 for a table without index
    std::vector<TTableFieldDef> fields;
    QStringList primaryKey;              // empty: no key and no index
    std::vector<TTableIndexDef> indexes; // secondary indexes in their order
    std::optional<TValCheckDef> check;
    // Text fields compared and grouped byte by byte: codes whose order is the same in both collations
    // and which sums group by, so that grouping does not pay for the Czech collation.
    QStringList binaryOrder;

    // Table name without the ".DB" extension, as the data modules open it.
    QString baseName() const;
    // Field number counted from 1, or 0 when the table has no such field (names compare without case).
    int fieldNumber(const QString &fieldName) const;
    const TTableFieldDef *field(const QString &fieldName) const;
    const TTableIndexDef *index(const QString &indexName) const;
};

// Text order of a column or index key, from the table's language driver.
enum class TCollation
{
    Czech,
    CzechCaseInsensitive,
    Binary,
    BinaryCaseInsensitive
};

// "anczechw" and "anczech" sort Czech, "DBWINUS0" in binary order; a case-insensitive index folds
// case on top. Throws Exception for a driver the program does not know.
TCollation collationFor(const QString &languageDriver, bool caseInsensitive);

// The collation's name on a database connection: "CS", "CS_CI", "BINARY" or "NOCASE".
QString collationName(TCollation collation);

bool isKnownLanguageDriver(const QString &languageDriver);
