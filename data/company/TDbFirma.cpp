/*
 * Reads, stores and deletes a company together with its list of stations, which lies in a second
 * table linked by FirmaId. Each change touches both tables inside one transaction, so a company is
 * not left with the stations of an earlier state. The column list from FirmaColumns drives both
 * reading and writing, and its order ties each value to its column. The table descriptions given
 * here also serve to create the tables when they are missing.
 */
#include "data/company/TDbFirma.h"

#include "data/ProgramFolders.h"
#include "data/company/FirmaAdresar.h"
#include "data/company/FirmaColumns.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QFileInfo>

namespace {
QString idColumn()
{
    return QuoteIdentifier(QStringLiteral("Id"));
}
QString firmaIdColumn()
{
    return QuoteIdentifier(QStringLiteral("FirmaId"));
}
QString staniceIdColumn()
{
    return QuoteIdentifier(QStringLiteral("StaniceId"));
}
} // namespace

int TDbFirma::NewId()
{
    const qint64 max = MaxOf(QStringLiteral("Id"));
    // A largest id of 0 or below counts as an empty table; a largest id of 1 also gives 2, and 7
    // gives 8.
    return max <= 0 ? 2 : int(max) + 1;
}

void TDbFirma::Delete(int id)
{
    InWriteTransaction([&] {
        TDatabase &db = Database();
        const QString folder = GetDatabaseFolder();
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), idColumn()), {id});
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(sqlStanice(), firmaIdColumn()), {id});
        // These two tables lie in the same folder and refer to the company by FirmaId. Their rows
        // must go too, since NewId can hand out the id again once the largest one is deleted, and
        // a new company would inherit them.
        for (const char *table : {"GUSRFI.DB", "GUSRRI.DB"})
            db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?")
                           .arg(SqlTableIn(db, folder, QString::fromLatin1(table)), firmaIdColumn()),
                       {id});
    });
}

std::unique_ptr<TTblInfo> TDbFirma::GetTableInfo() const
{
    // The widths are those the folder builder creates the table with.
    auto info = std::make_unique<TTblInfo>(GetDatabaseFolder(), GetTableName());
    // The table name must have a schema definition, as the result of the lookup is used without a
    // test.
    const TFieldDefs fields = FieldDefsFor(*FindTableDef(GetTableName()));
    for (const TFieldDef &f : fields.list())
        info->AddField(f.Name, f.DataType, f.Size);
    info->AddIndex(QString(), QStringLiteral("Id"), ixPrimary | ixUnique);
    return info;
}

std::unique_ptr<TTblInfo> TDbFirma::GetStaniceTableInfo() const
{
    auto info = std::make_unique<TTblInfo>(GetDatabaseFolder(), GetStaniceTableName());
    info->AddField(QStringLiteral("FirmaId"), ftInteger);
    info->AddField(QStringLiteral("StaniceId"), ftString, 38);
    // The key spans both columns: a station can be linked to many companies, but only once to
    // each.
    info->AddIndex(QString(), QStringLiteral("FirmaId;StaniceId"), ixPrimary | ixUnique);
    return info;
}

void TDbFirma::CreateTables()
{
    TDatabase &db = Database();
    const QString schema = db.SchemaFor(GetDatabaseFolder());
    // Each table is tested on its own, so a folder that has only one of them gets the other and
    // keeps the rows it has.
    if (!db.TableExists(schema, GetTableName()))
        CreateTable();
    if (!db.TableExists(schema, GetStaniceTableName()))
        CreateTableFromInfo(GetDatabaseFolder(), GetStaniceTableName(), *GetStaniceTableInfo());
}

bool TDbFirma::TablesExist()
{
    if (!TableExists())
        return false;
    TDatabase &db = Database();
    return db.TableExists(db.SchemaFor(GetDatabaseFolder()), GetStaniceTableName());
}

bool TDbFirma::HasLedgerData(const QString &folder)
{
    const QString ledger = JoinPath(folder, QStringLiteral("LDATA/S"));
    // The data file is looked for first, so no database is opened on a folder without one.
    if (!QFileInfo::exists(TDatabase::DataFileOf(ledger)))
        return false;
    TDatabase db(ledger);
    return db.TableExists(QStringLiteral("main"), QStringLiteral("LFirmaUc.db"));
}

bool TDbFirma::ReadFirma(int id, TFirmaData &data)
{
    data = TFirmaData();
    const std::vector<TFirmaColumn> &columns = FirmaColumns();
    QStringList names;
    for (const TFirmaColumn &c : columns)
        names << QuoteIdentifier(c.Name);
    bool found = false;
    {
        // The select list follows FirmaColumns, so result column i belongs to columns[i]. The
        // block ends this statement before the station query begins.
        TSqlStatement st(
            Database(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(names.join(QLatin1Char(',')), SqlTable(), idColumn()));
        st.bind(1, id);
        if (st.step()) {
            found = true;
            for (int i = 0; i < int(columns.size()); ++i)
                LoadFirmaValue(data, columns[size_t(i)], st.column(i));
        }
    }
    // Stations are read even when the company row is missing, so data can hold stations although
    // the answer is false.
    TSqlStatement st(Database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %1")
                                     .arg(staniceIdColumn(), sqlStanice(), firmaIdColumn()));
    st.bind(1, id);
    while (st.step())
        data.NaStanicich << st.column(0).toString();
    // The folder name is checked after everything is loaded, so data is already filled when the
    // check throws.
    if (found)
        CheckFirmaAdresar(data.Adresar);
    return found;
}

int TDbFirma::WriteFirma(int id, const TFirmaData &data)
{
    // Tested before StoreRecord, so a refused folder name takes no new id and changes no row.
    if (!IsValidFirmaAdresar(data.Adresar))
        return -1;
    return StoreRecord(id, [&](int storedId) {
        TDatabase &db = Database();
        // Delete and insert serve new and existing companies alike. For a new id the delete finds
        // nothing; for an existing one the whole row is replaced.
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), idColumn()), {storedId});
        // The three lists must grow in step, since values are bound by position. Id leads each of
        // them and is not taken from FirmaColumns.
        QStringList names{idColumn()};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{storedId};
        for (const TFirmaColumn &c : FirmaColumns()) {
            names << QuoteIdentifier(c.Name);
            marks << QStringLiteral("?");
            values << StoredFirmaValue(data, c);
        }
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(SqlTable(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
        // The old links are cleared first, so a station dropped from the list loses its link. The
        // stations given must differ within their first 38 characters, the width of the key
        // column.
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(sqlStanice(), firmaIdColumn()), {storedId});
        for (const QString &stanice : data.NaStanicich)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)")
                           .arg(sqlStanice(), firmaIdColumn(), staniceIdColumn()),
                       {storedId, stanice.left(38)});
    });
}
