/*
 * Brings the items of an issued invoice into the order of klice by giving them new, growing keys
 * one after another. Items 5, 6 and 7 passed as 7, 5, 6 could become 8, 9 and 10. Rows of the
 * other two tables that point at an item through its KlicPol are moved to the new key along with
 * it.
 */
#include "stock/invoices/InvoiceItemOrder.h"

#include "stock/DataModS.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

namespace {

const QString kIssuedAgenda = QStringLiteral("VF");

} // namespace

void ReorderInvoiceItems(TdmS &dm, const QString &rada, const QString &cislo, const std::vector<int> &klice)
{
    TDatabase &db = *dm.dbS();
    const QString items = GetSqlTableName(*dm.taVydaneFaktP);
    const QString pohyby = GetSqlTableName(*dm.taPohyby);
    const QString vyrCis = GetSqlTableName(*dm.taVyrCis);
    // One unit spans the whole list, so the new order is committed together and not item by item.
    TUnitOfWork unit(db);
    for (const int klic : klice) {
        // Read before the update, because the pointing rows still hold the old value. COALESCE
        // turns an empty KlicPol into 0, leaving null to mean that no row was found.
        const QVariant klicPol = db.SelectValue(
            QStringLiteral("SELECT COALESCE(KlicPol, 0) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? AND Klic = ?").arg(items),
            {rada, cislo, klic});
        // A key listed twice also ends here the second time, since its item already has a new one.
        if (klicPol.isNull())
            continue; // the item is gone
        // new keys only grow, so a new key never meets an old one of this invoice
        const int novy = NextItemKey(db, *dm.taVydaneFaktP, dm.Company().Lsys());
        db.ExecSQL(QStringLiteral("UPDATE %1 SET Klic = ?, KlicPol = ? WHERE DoklSRada = ? AND DoklSCislo = ? AND "
                                  "Klic = ?")
                       .arg(items),
                   {novy, novy, rada, cislo, klic});
        if (klicPol.toInt() == 0)
            continue; // nothing can point at an item without its KlicPol
        // The agenda is part of the condition so that rows of other agendas with the same numbers
        // stay untouched.
        db.ExecSQL(QStringLiteral("UPDATE %1 SET KlicPol = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ? AND "
                                  "KlicPol = ?")
                       .arg(pohyby),
                   {novy, rada, cislo, kIssuedAgenda, klicPol});
        db.ExecSQL(QStringLiteral("UPDATE %1 SET KlicPolV = ? WHERE DoklRadaV = ? AND DoklCisloV = ? AND AgendaV = ? "
                                  "AND KlicPolV = ?")
                       .arg(vyrCis),
                   {novy, rada, cislo, kIssuedAgenda, klicPol});
        // A row can point at the invoice through its V or its P columns, so the two sets are
        // updated separately.
        db.ExecSQL(QStringLiteral("UPDATE %1 SET KlicPolP = ? WHERE DoklRadaP = ? AND DoklCisloP = ? AND AgendaP = ? "
                                  "AND KlicPolP = ?")
                       .arg(vyrCis),
                   {novy, rada, cislo, kIssuedAgenda, klicPol});
    }
    unit.Commit();
}
