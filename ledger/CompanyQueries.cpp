/*
 * Builds and runs SQL on the tables behind datasets: bulk updates, counts, maxima and lookups in
 * the company's own data, such as its payment kinds and main bank account. Conditions travel as
 * TSqlText, which keeps the SQL and its parameters together. Bulk updates go through
 * ExecUpdateTable, while the stamp of the journal change is written through the company dataset
 * itself, with its events detached.
 */
#include "ledger/CompanyQueries.h"

#include "ledger/DataModL.h"
#include "ledger/TableDatabase.h"
#include "ledger/WaitCursor.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/LocateEx.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QDateTime>

namespace {

// Gives the first column of the first row, or a null QVariant when there is no row, which toInt
// and toString turn into 0 and an empty string. An aggregate such as MAX returns a row even when
// nothing matches, so its NULL arrives through the first branch.
QVariant selectFirst(TTable &table, const TSqlText &sql)
{
    TSqlStatement select(DatabaseOf(table), sql.Sql);
    select.bindAll(sql.Params);
    return select.step() ? select.column(0) : QVariant();
}

bool hasRecords(TTable &table)
{
    // One step answers the question, so the rows are not counted.
    TSqlStatement select(DatabaseOf(table), QStringLiteral("SELECT 1 FROM %1").arg(GetSqlTableName(table)));
    return select.step();
}

TSqlText text(const QString &sql)
{
    return TSqlText{sql, {}};
}

} // namespace

// An empty where updates every row of the table. The set part is appended before the condition so
// that the parameters stay in the order of their placeholders.
void ExecUpdateTable(TTable &table, const TSqlText &set, const TSqlText &where)
{
    TWaitCursor wait;
    TSqlText sql = text(QStringLiteral("UPDATE %1 SET ").arg(GetSqlTableName(table)));
    sql.append(set);
    if (!where.isEmpty()) {
        sql.append(QStringLiteral(" WHERE "));
        sql.append(where);
    }
    DatabaseOf(table).ExecSQL(sql.Sql, sql.Params);
    // Reached only when the update did not throw. The statement goes past the dataset, so the
    // database object is told here that table data changed.
    DatabaseOf(table).AnyTableChanged();
}

// A null whereValue updates nothing, since in SQL a comparison with NULL by = is not true for any
// row.
void UpdateFieldWhere(TTable &table, const QString &setField, const QVariant &setValue, const QString &whereField,
                      const QVariant &whereValue)
{
    TSqlText set = text(QuoteIdentifier(setField) + QLatin1Char('='));
    set.append(SqlParam(setValue));
    TSqlText where = text(QuoteIdentifier(whereField) + QLatin1Char('='));
    where.append(SqlParam(whereValue));
    ExecUpdateTable(table, set, where);
}

int CountTableRecordsWhere(TTable &table, const TSqlText &where)
{
    TWaitCursor wait;
    try {
        TSqlText sql = text(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(table)));
        if (!where.isEmpty()) {
            sql.append(QStringLiteral(" WHERE "));
            sql.append(where);
        }
        return selectFirst(table, sql).toInt();
    } catch (const EDatabaseError &) {
        // A database error becomes −1, so callers must tell it from 0, which means no matching
        // rows. Other exceptions pass through.
        return -1;
    }
}

// The limit is strict: with rows dated 2024-02-29 and 2024-03-01 and the date 2024-03-01, only the
// first counts. The date is passed as ISO text, whose alphabetical order is also its date order.
// An empty table gives a null QVariant without running the MAX query.
QVariant GetMaxFieldValueBefore(TTable &table, const QString &maxField, const QString &keyField,
                                const QString &keyValue, const QString &dateField, const QDate &date)
{
    if (!hasRecords(table))
        return QVariant();
    TSqlText sql = text(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ")
                            .arg(QuoteIdentifier(maxField), GetSqlTableName(table), QuoteIdentifier(keyField)));
    sql.append(SqlParam(keyValue));
    sql.append(QStringLiteral(" AND %1 < ").arg(QuoteIdentifier(dateField)));
    sql.append(SqlParam(date.toString(Qt::ISODate)));
    return selectFirst(table, sql);
}

// The result 0 covers an empty table, no matching row and a real maximum of 0 alike.
int GetMaxIntWhere(const QString &field, TTable &table, const TSqlText &where)
{
    if (!hasRecords(table))
        return 0;
    TWaitCursor wait;
    TSqlText sql = text(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QuoteIdentifier(field), GetSqlTableName(table)));
    if (!where.isEmpty()) {
        sql.append(QStringLiteral(" WHERE "));
        sql.append(where);
    }
    return selectFirst(table, sql).toInt();
}

void SetFirmaDatumCasZmenyDeniku(TdmL &dm)
{
    TFTable &firma = *dm.taFirma;
    if (!firma.Active())
        firma.Open();
    TStoreEvents events(firma);
    // Keeps the handlers of the company table from running on this Edit and Post. Both ways out
    // must attach them again.
    events.DetachAll();
    try {
        firma.Edit();
        firma.FieldByName(QStringLiteral("DatumCasZmenyDeniku"))->SetAsDateTime(QDateTime::currentDateTime());
        firma.Post();
    } catch (...) {
        // Edit itself may have thrown, so Cancel is called only if the record is in edit. It runs
        // before the events are attached again, so it does not fire them either.
        if (firma.State() == dsEdit)
            firma.Cancel();
        events.AttachAll();
        throw;
    }
    events.AttachAll();
}

// The default applies only outside the agendas PF and VF. Within them the document type picks the
// field: PF with Z reads DruhZFAP, VF with D reads DruhFAV, and an unlisted type gives an empty
// string even when a default was passed.
QString GetDruhUhradyDokladu(TdmL &dm, const QString &agenda, const QString &typDokladu, const QString &defaultDruh)
{
    if (agenda != u"PF" && agenda != u"VF")
        return defaultDruh;
    QString field;
    if (typDokladu == u"F" || typDokladu == u"D")
        field = agenda == u"PF" ? QStringLiteral("DruhFAP") : QStringLiteral("DruhFAV");
    else if (typDokladu == u"Z" || typDokladu == u"P")
        field = agenda == u"PF" ? QStringLiteral("DruhZFAP") : QStringLiteral("DruhZFAV");
    else
        return QString();
    if (!dm.taFirma->Active())
        dm.taFirma->Open();
    return dm.taFirma->FieldByName(field)->AsString();
}

// Reads the row flagged Hlavni. None gives an empty string; with several, the first one returned
// is used, without the uniqueness test of GetHlavniUcetFirmy.
QString GetUctFyField(TdmL &dm, const QString &fieldName)
{
    TSqlText sql = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ")
                            .arg(QuoteIdentifier(fieldName), GetSqlTableName(*dm.taFirmaUct),
                                 QuoteIdentifier(QStringLiteral("Hlavni"))));
    sql.append(SqlParam(true));
    return selectFirst(*dm.taFirmaUct, sql).toString();
}

QString GetUctFyBaUcet(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("BaUcet"));
}
QString GetUctFyKodBanky(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("KodBanky"));
}
QString GetUctFySpecSym(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("SpecSym"));
}
QString GetUctFyIBAN(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("IBAN"));
}
QString GetUctFySWIFT(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("SWIFT"));
}
QString GetUctFyAdresaBanky(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("AdresaBanky"));
}
QString GetUctFyMistoBaUctu(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("Misto"));
}
QString GetUctFyNazevBaUctu(TdmL &dm)
{
    return GetUctFyField(dm, QStringLiteral("NazevUctu"));
}

QString GetUctFyNazevBanky(TdmL &dm)
{
    TFTable *banky = dm.Company().Banky();
    return banky ? GetUctFyNazevBanky(dm, *banky) : QString();
}

QString GetUctFyNazevBanky(TdmL &dm, TTable &banky)
{
    const QString kod = GetUctFyKodBanky(dm);
    // Without a bank code there is nothing to look up, so the bank list is not searched.
    if (kod.isEmpty())
        return {};
    return LookupEx(banky, QStringLiteral("Kod"), kod, QStringLiteral("Nazev"), QVariant(), true, true).toString();
}

// True only when exactly one row is flagged Hlavni. The output is cleared first, then filled from
// the first row, so with two flagged rows it holds data although the result is false.
bool GetHlavniUcetFirmy(TTable &firmaUcty, const QString &folder, THlavniUcet &ucet)
{
    ucet = {};
    // The order here fixes the column numbers 0 to 5 read below; change both together.
    const QStringList fields{QStringLiteral("BaUcet"),    QStringLiteral("KodBanky"), QStringLiteral("SpecSym"),
                             QStringLiteral("NazevUctu"), QStringLiteral("Misto"),    QStringLiteral("DoklRada")};
    QStringList quoted;
    for (const QString &f : fields)
        quoted << QuoteIdentifier(f);
    TSqlStatement select(DatabaseOf(firmaUcty),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(quoted.join(QLatin1Char(',')), GetSqlTableNameIn(folder, firmaUcty),
                                  QuoteIdentifier(QStringLiteral("Hlavni"))));
    select.bind(1, true);
    int rows = 0;
    while (select.step()) {
        // Later rows are only counted, which is what lets the result tell one main account from
        // several.
        if (rows++ == 0) {
            ucet.BaUcet = select.column(0).toString();
            ucet.KodBanky = select.column(1).toString();
            ucet.SpecSym = select.column(2).toString();
            ucet.NazevUctu = select.column(3).toString();
            ucet.Misto = select.column(4).toString();
            ucet.DoklRada = select.column(5).toString();
        }
    }
    return rows == 1;
}

bool GetHlavniUcetAktualniFirmy(TdmL &dm, THlavniUcet &ucet)
{
    return GetHlavniUcetFirmy(*dm.taFirmaUct, dm.SharedPath(), ucet);
}
