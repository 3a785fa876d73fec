#include "BuilderTestSupport.h"

#include "data/schema/SearchIndexes.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QDir>

#include <cstring>

namespace {
// The storage class each field code must have, and whether its values are text.
struct CodeAffinity
{
    TFieldCode code;
    const char *affinity;
};

constexpr CodeAffinity affinities[] = {
    {TFieldCode::Alpha, "TEXT"}, {TFieldCode::Number, "REAL"},    {TFieldCode::Money, "REAL"},
    {TFieldCode::Short, "INT"},  {TFieldCode::Long, "INT"},       {TFieldCode::Date, "TEXT"},
    {TFieldCode::Time, "TEXT"},  {TFieldCode::Timestamp, "TEXT"}, {TFieldCode::Logical, "INT"},
    {TFieldCode::Memo, "TEXT"},
};

QString affinityOf(TFieldCode code)
{
    for (const CodeAffinity &a : affinities)
        if (a.code == code)
            return QLatin1String(a.affinity);
    return {};
}

bool isText(TFieldCode code)
{
    return code == TFieldCode::Alpha || code == TFieldCode::Memo;
}

// The collation a key column must have: Czech for the Czech drivers, binary for the US one.
QString expectedCollation(const TTableDef &table, const QString &field, bool caseInsensitive)
{
    const TTableFieldDef *def = table.field(field);
    if (!def || !isText(def->type))
        return QStringLiteral("BINARY");
    const bool czech =
        (table.languageDriver == QLatin1String("anczechw") || table.languageDriver == QLatin1String("anczech")) &&
        !table.binaryOrder.contains(field, Qt::CaseInsensitive);
    if (czech)
        return caseInsensitive ? QStringLiteral("CS_CI") : QStringLiteral("CS");
    return caseInsensitive ? QStringLiteral("NOCASE") : QStringLiteral("BINARY");
}

struct StoredKey
{
    QString column;
    bool descending;
    QString collation;
};

std::vector<StoredKey> storedKeys(TDatabase &database, const QString &table, const QString &index)
{
    std::vector<StoredKey> keys;
    for (const TIndexInfo &stored : database.Indexes(QStringLiteral("main"), table))
        if (stored.name.compare(index, Qt::CaseInsensitive) == 0)
            for (const TIndexInfo::Part &part : stored.parts)
                // The server names no collation for a column that is not text.
                keys.push_back({part.column, part.descending,
                                part.collation.isEmpty() ? QStringLiteral("BINARY") : part.collation});
    return keys;
}

void expectIndex(TDatabase &database, const TTableDef &table, const QString &sqlName, const QStringList &fields,
                 bool descending, bool caseInsensitive)
{
    SCOPED_TRACE(sqlName.toStdString());
    const std::vector<StoredKey> keys = storedKeys(database, TDatabase::TableIdentifier(table.name), sqlName);
    ASSERT_EQ(keys.size(), std::size_t(fields.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString &field = fields[int(i)];
        EXPECT_EQ(keys[i].column.toLower(), field.toLower());
        EXPECT_EQ(keys[i].descending, descending);
        EXPECT_EQ(keys[i].collation, expectedCollation(table, field, caseInsensitive));
    }
}
} // namespace

QString folderPath(const QString &root, const TDataFolderDef &folder)
{
    return QDir(root).filePath(QString(folder.folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void expectTableMatches(TDatabase &database, const TTableDef &table)
{
    SCOPED_TRACE(table.name.toStdString());
    const QString ident = TDatabase::TableIdentifier(table.name);
    ASSERT_TRUE(database.TableExists(QStringLiteral("main"), ident));

    std::size_t column = 0;
    for (const TColumnInfo &info : database.Columns(QStringLiteral("main"), ident)) {
        ASSERT_LT(column, table.fields.size());
        const TTableFieldDef &field = table.fields[column++];
        EXPECT_EQ(info.name, field.name);
        const QString declared = info.declaredType.toUpper();
        EXPECT_TRUE(declared.contains(affinityOf(field.type)))
            << field.name.toStdString() << " " << declared.toStdString();
        if (field.type == TFieldCode::Alpha) {
            EXPECT_TRUE(declared.contains(QStringLiteral("(%1)").arg(field.size))) << declared.toStdString();
        }
    }
    EXPECT_EQ(column, table.fields.size());

    // The stored indexes by name with their uniqueness; the exact twins of case-blind indexes and the
    // program's search indexes apart.
    QMap<QString, bool> stored;
    QStringList twins;
    QStringList searches;
    for (const TIndexInfo &index : database.Indexes(QStringLiteral("main"), ident)) {
        if (index.name.endsWith(QLatin1String("$exact"), Qt::CaseInsensitive))
            twins << index.name;
        else if (index.name.startsWith(QLatin1String("search$"), Qt::CaseInsensitive))
            searches << index.name;
        else
            stored.insert(index.name, index.unique);
    }
    QStringList wantedSearches;
    for (const QStringList &fields : SearchIndexesOf(table.name)) {
        const QString name = QStringLiteral("search$%1$%2").arg(ident, fields.join(QLatin1Char('$')));
        wantedSearches << name;
        expectIndex(database, table, name, fields, false, false);
    }
    searches.sort(Qt::CaseInsensitive);
    wantedSearches.sort(Qt::CaseInsensitive);
    EXPECT_EQ(searches.join(QLatin1Char(' ')).toLower(), wantedSearches.join(QLatin1Char(' ')).toLower());

    if (table.primaryKey.isEmpty()) {
        EXPECT_TRUE(stored.isEmpty());
        return;
    }
    EXPECT_EQ(stored.size(), qsizetype(table.indexes.size()) + 1);
    const QString primary = ident + QLatin1Char('$');
    ASSERT_TRUE(stored.contains(primary));
    EXPECT_TRUE(stored.value(primary));
    expectIndex(database, table, primary, table.primaryKey, false, false);
    for (const TTableIndexDef &index : table.indexes) {
        const QString sqlName = primary + index.name;
        ASSERT_TRUE(stored.contains(sqlName)) << sqlName.toStdString();
        EXPECT_EQ(stored.value(sqlName), index.unique) << sqlName.toStdString();
        expectIndex(database, table, sqlName, index.fields, index.descending, index.caseInsensitive);
    }
    for (const QString &twin : twins) {
        const TTableIndexDef *index = table.index(twin.mid(primary.size()).chopped(int(strlen("$exact"))));
        ASSERT_NE(index, nullptr) << twin.toStdString();
        EXPECT_TRUE(index->caseInsensitive) << twin.toStdString();
        EXPECT_FALSE(stored.value(twin)) << twin.toStdString();
        expectIndex(database, table, twin, index->fields, index->descending, false);
    }
}

QStringList storedTables(TDatabase &database)
{
    return database.TableNames();
}

QList<QVariantList> tableRows(TDatabase &database, const QString &table)
{
    const std::unique_ptr<DbStatement> st = PrepareStatement(
        database,
        QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdentifier(TDatabase::TableIdentifier(table))));
    QList<QVariantList> rows;
    while (st->step()) {
        QVariantList row;
        for (int i = 0; i < st->columnCount(); ++i)
            row << st->column(i);
        rows << row;
    }
    return rows;
}

void insertSampleRow(TDatabase &database, const TTableDef &table, int n)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const TTableFieldDef &field : table.fields) {
        names << QuoteIdentifier(field.name);
        marks << QStringLiteral("?");
        switch (field.type) {
        case TFieldCode::Alpha:
        case TFieldCode::Memo:
            values << QString::number(n).left(std::max(field.size, 1));
            break;
        case TFieldCode::Date:
            values << QStringLiteral("2024-01-%1").arg(n, 2, 10, QLatin1Char('0'));
            break;
        case TFieldCode::Time:
            values << QStringLiteral("10:00:%1").arg(n, 2, 10, QLatin1Char('0'));
            break;
        case TFieldCode::Timestamp:
            values << QStringLiteral("2024-01-%1 10:00:00.000").arg(n, 2, 10, QLatin1Char('0'));
            break;
        case TFieldCode::Logical:
            values << qlonglong(n % 2);
            break;
        case TFieldCode::Number:
        case TFieldCode::Money:
            values << double(n) + 0.5;
            break;
        default:
            values << qlonglong(n);
            break;
        }
    }
    database.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(QuoteIdentifier(TDatabase::TableIdentifier(table.name)), names.join(QLatin1Char(',')),
                              marks.join(QLatin1Char(','))),
                     values);
}
