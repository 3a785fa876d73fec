/*
 * Ties the accounting data module to the shared document save and carries a renumbered document's
 * items and journal lines along with it. The callbacks handed to the save hold dm by reference and
 * ask it anew at each call, so dm must outlive the returned struct. The move writes by direct SQL
 * and opens no unit itself; a caller that needs both updates or neither must already hold one.
 */
#include "ledger/DocumentModule.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PostingService.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

TDocumentModule AccountingDocuments(TdmC &dm)
{
    return TDocumentModule{
        .Ledger = dm.dmL(),
        .Company = dm.Company(),
        .Interactive = [&dm] { return dm.Interactive; },
        .RefuseUnsavedLists = [&dm](const TFTable *own) { return dm.CheckUnsavedLists(own); },
        .Posting = [&dm] { return &dm.Posting(); },
        .Journal = [&dm] { return dm.taDenik; },
        .ChangedLists =
            [&dm] {
                TdmL &l = dm.dmL();
                return QList<TFTable *>{l.taDoklRady, l.taRozvrh, l.taDruhy, l.taSloupce, dm.taPZ, dm.taDenik};
            },
    };
}

void MoveDocumentDependents(TdmC &dm, TFTable &items, const QString &fromRada, const QString &fromCislo,
                            const QString &toRada, const QString &toCislo)
{
    if (fromRada == toRada && fromCislo == toCislo)
        return;
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ? WHERE DoklRada = ? AND DoklCislo = ?")
                   .arg(GetSqlTableName(items)),
               {toRada, toCislo, fromRada, fromCislo});
    // The journal also stores the designation joined, so it is rewritten with its parts: "FV" and
    // "0012" give "FV0012".
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ?, Doklad = ? "
                              "WHERE DoklRada = ? AND DoklCislo = ?")
                   .arg(GetSqlTableName(*dm.taDenik)),
               {toRada, toCislo, QString(toRada + toCislo), fromRada, fromCislo});
    // The SQL went past the datasets, so open ones read again; one being edited is left alone.
    for (TFTable *table : std::initializer_list<TFTable *>{&items, dm.taDenik})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}
