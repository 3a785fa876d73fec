/*
 * Prepares new records of the two serial number tables and keeps the document fields of both sides
 * in step. HookSerialLists binds the same handlers to each table, on top of those already there. A
 * new record gets its warehouse and key at once; the field handlers can be set only after opening,
 * when the fields are looked up.
 */
#include "stock/serials/SerialLists.h"

#include "stock/DataModS.h"

#include "ledger/DoklRady.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

namespace {

// The only warehouse of the company; empty when there are none or several.
QString soleWarehouse(TdmS &dm)
{
    const QString table = GetSqlTableName(*dm.taSklady);
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() != 1)
        return {};
    return dm.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(table)).toString();
}

void hookList(TdmS &dm, TFTable &t, const QString &caption)
{
    // The earlier handler is captured before the assignment and runs first, so the values set here
    // win over its own. Binding the same table twice would nest the handlers and draw two keys for
    // each record.
    t.OnNewRecord = [&dm, &t, previous = t.OnNewRecord](TDataSet &ds) {
        if (previous)
            previous(ds);
        // With one warehouse the choice is clear and is filled in; with none or several the field
        // is left as it is.
        if (const QString sklad = soleWarehouse(dm); !sklad.isEmpty())
            t.FieldByName(QStringLiteral("Sklad"))->SetAsString(sklad);
        TdmLsys *lsys = dm.Company().Lsys();
        if (!lsys || !lsys->IsConnected())
            throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
        t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(lsys->KeyGenNext(t.TableName()));
    };
    t.AfterOpen = [&dm, &t, caption, previous = t.AfterOpen](TDataSet &ds) {
        if (previous)
            previous(ds);
        for (const char *side : {"P", "V"}) {
            TField *doklad = t.FindField(QStringLiteral("Doklad") + QLatin1String(side));
            TField *rada = t.FindField(QStringLiteral("DoklRada") + QLatin1String(side));
            TField *cislo = t.FindField(QStringLiteral("DoklCislo") + QLatin1String(side));
            // A side is bound only when all three of its fields exist, so a table lacking one
            // opens normally without this rule.
            if (doklad && rada && cislo)
                doklad->OnChange = [&dm, caption, doklad, rada, cislo](TField &) {
                    // A blank document clears its series and number and returns, so
                    // SetRadaCisloFromDoklad never gets an empty text to split.
                    if (doklad->AsString().trimmed().isEmpty()) {
                        rada->Clear();
                        cislo->Clear();
                        return;
                    }
                    SetRadaCisloFromDoklad(dm.dmL(), *doklad, caption, *rada, *cislo);
                };
        }
    };
}

} // namespace

void HookSerialLists(TdmS &dm)
{
    hookList(dm, *dm.taVyrCis, QStringLiteral("Seznam výrobních čísel"));
    hookList(dm, *dm.taCenikV, QStringLiteral("Ceník"));
}
