/*
 * Makes, tracks and drops the scratch tables of a report run, and finds the holes in a series of
 * document numbers. Create, CreateFromQuery and Adopt each set up a TTable on the work folder and
 * hand it to the private adopt, which stores it in m_tables; DropAll empties that list, and the
 * destructor calls it for whatever is left. The references handed out point to objects the list
 * owns, so they must not be used after DropAll. MezeryFields gives the columns that
 * FindNumberingGaps fills.
 */
#include "reports/framework/ReportWorkTables.h"

#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"

#include <QDebug>
#include <QUuid>

TReportWorkTables::TReportWorkTables(TDatabase &database, const QString &folder)
    : m_database(database)
    , m_folder(folder)
{
}

TReportWorkTables::~TReportWorkTables()
{
    try {
        DropAll();
    } catch (const std::exception &e) {
        // A destructor cannot pass it on; the work folder goes with the run anyway.
        qWarning("Pracovní tabulku sestavy nelze odstranit: %s", e.what());
    }
}

QString TReportWorkTables::newName(const QString &baseName) const
{
    // Id128 gives 32 hex digits without braces or dashes; the first 12 are enough to keep runs
    // sharing the folder apart.
    return baseName + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
}

TTable &TReportWorkTables::adopt(std::unique_ptr<TTable> table)
{
    m_tables.push_back(std::move(table));
    return *m_tables.back();
}

TTable &TReportWorkTables::Create(const QString &baseName, const TFieldDefs &fields)
{
    auto table = std::make_unique<TTable>(&m_database);
    table->SetDatabaseName(m_folder);
    table->SetTableName(newName(baseName));
    table->FieldDefs() = fields;
    table->CreateTable();
    // Handed over only once the table exists: if CreateTable throws, the local pointer frees the
    // object and the list stays as it was.
    return adopt(std::move(table));
}

TTable &TReportWorkTables::CreateFromQuery(const QString &baseName, const TSqlText &query, int *rows)
{
    const QString name = newName(baseName);
    auto table = std::make_unique<TTable>(&m_database);
    table->SetDatabaseName(m_folder);
    table->SetTableName(name);
    TTable &kept = adopt(std::move(table)); // kept first: a copy that fails half way is dropped too
    const int copied = CreateTableFromQuery(m_database, m_folder, name, query);
    if (rows)
        *rows = copied;
    return kept;
}

TTable &TReportWorkTables::Adopt(const QString &tableName)
{
    auto table = std::make_unique<TTable>(&m_database);
    table->SetDatabaseName(m_folder);
    table->SetTableName(tableName);
    return adopt(std::move(table));
}

QString TReportWorkTables::SqlName(TTable &table) const
{
    return GetSqlTableName(table);
}

void TReportWorkTables::DropAll()
{
    std::exception_ptr first;
    while (!m_tables.empty()) {
        // Taken off the list before the drop, so a table that fails is not tried again and the
        // loop is sure to end. The newest goes first.
        std::unique_ptr<TTable> table = std::move(m_tables.back());
        m_tables.pop_back();
        try {
            if (table->Active())
                table->Close();
            if (table->Exists())
                table->DeleteTable();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

TFieldDefs MezeryFields(int numberWidth)
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("Doklad"), ftString, numberWidth);
    fields.Add(QStringLiteral("Cislo"), ftString, numberWidth);
    fields.Add(QStringLiteral("Rozmezi"), ftString, 30);
    fields.Add(QStringLiteral("Msg"), ftString, 40);
    return fields;
}

void FindNumberingGaps(TTable &table, TTable &result, const TSqlText &condition, const QString &numberField)
{
    const QString number = QStringLiteral("trim(%1)").arg(QuoteIdentifier(numberField));
    // Whole numbers only: a text with anything but digits is no document number. INTEGER is 64-bit on
    // both engines.
    TSqlText numbers{QStringLiteral("SELECT DISTINCT CAST(%1 AS INTEGER) AS n FROM %2 WHERE %1 <> '' AND "
                                    "ltrim(%1, '0123456789') = ''")
                         .arg(number, GetSqlTableName(table)),
                     {}};
    if (!condition.isEmpty()) {
        // The brackets keep an OR inside the condition from undoing the digit test before it.
        numbers.append(QStringLiteral(" AND ("));
        numbers.append(condition);
        numbers.append(QStringLiteral(")"));
    }
    TSqlText sql{QStringLiteral("INSERT INTO %1 (Doklad, Cislo, Rozmezi, Msg) SELECT '0', '0', CASE WHEN od = "
                                "az THEN CAST(od AS TEXT) ELSE CAST(od AS TEXT) || ")
                     .arg(GetSqlTableName(result)),
                 {}};
    sql.append(SqlParam(QStringLiteral(" až ")));
    sql.append(QStringLiteral(" || CAST(az AS TEXT) END, "));
    sql.append(SqlParam(QStringLiteral("... chybí")));
    // LAG sets each number beside the one before it. Numbers 1, 2, 5, 7 give the pairs 2-5 and 5-7
    // with a difference above 1, so the rows are od 3, az 4 ("3 až 4") and od 6, az 6 ("6"). The
    // lowest number has a NULL prev, which fails the comparison, so nothing is reported below it.
    sql.append(QStringLiteral(" FROM (SELECT prev + 1 AS od, n - 1 AS az FROM (SELECT n, LAG(n) OVER (ORDER BY n) "
                              "AS prev FROM ("));
    sql.append(numbers);
    sql.append(QStringLiteral(") s) g WHERE n - prev > 1) r ORDER BY od"));
    TSqlStatement statement(*table.Database(), sql.Sql);
    statement.bindAll(sql.Params);
    statement.exec();
    // The rows went in by a statement and not through `result`, so the database object is told of
    // the change.
    table.Database()->AnyTableChanged();
}
