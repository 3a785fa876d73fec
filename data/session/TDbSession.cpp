/*
 * Stores session rows in SQL and reads them back. ColumnList gives the SELECT and the INSERT the
 * same column order, and saving deletes the stored row and inserts it anew within StoreRecord.
 */
#include "data/session/TDbSession.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {
// The order is fixed: LoadRow reads by position and SaveRow lists its values in it, so a change
// here has to be made in both.
const QStringList columns = {
    QStringLiteral("ID"),         QStringLiteral("IDUser"),        QStringLiteral("IDStanice"),
    QStringLiteral("MyPCName"),   QStringLiteral("MyPath"),        QStringLiteral("MyWinUser"),
    QStringLiteral("MyIPAdresa"), QStringLiteral("CasPrihlaseni"), QStringLiteral("CasOdhlaseni")};

QString ColumnList()
{
    QStringList names;
    for (const QString &c : columns)
        names.append(QuoteIdentifier(c));
    return names.join(QLatin1Char(','));
}
} // namespace

void TDbSession::Delete(int id)
{
    Database().ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), QuoteIdentifier(QStringLiteral("ID"))), {id});
}

bool TDbSession::LoadRow(int id, TSessionRow &row)
{
    // Cleared first, so a missing id leaves an empty row and not the previous content.
    row = TSessionRow();
    TSqlStatement st(Database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                     .arg(ColumnList(), SqlTable(), QuoteIdentifier(QStringLiteral("ID"))));
    st.bind(1, id);
    if (!st.step())
        return false;
    // Parameters count from 1 but columns from 0: column 0 is the ID, which the caller already
    // has, so IDUser is column 1.
    row.IDUser = int(st.columnInt64(1));
    row.IDStanice = st.column(2).toString();
    row.MyPCName = st.column(3).toString();
    row.MyPath = st.column(4).toString();
    row.MyWinUser = st.column(5).toString();
    row.MyIPAdresa = st.column(6).toString();
    row.CasPrihlaseni = FromSqlTimestamp(st.column(7));
    row.CasOdhlaseni = FromSqlTimestamp(st.column(8));
    return true;
}

int TDbSession::SaveRow(int id, const TSessionRow &row)
{
    // The row is replaced whole, for a new and a stored session alike, in the write that takes the id.
    return StoreRecord(id, [&](int storedId) {
        // Without this the INSERT would meet the old row of the same id.
        Delete(storedId);
        Database().ExecSQL(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?,?,?,?)").arg(SqlTable(), ColumnList()),
            {storedId, row.IDUser, row.IDStanice, row.MyPCName, row.MyPath, row.MyWinUser, row.MyIPAdresa,
             SqlTimestamp(row.CasPrihlaseni), SqlTimestamp(row.CasOdhlaseni)});
    });
}
