/*
 * Looks for one code in a fixed set of stock tables and collects the titles of those where it
 * occurs. Each Find function lists its agendas, a table with the columns to compare, and search
 * runs them in that order through holds, which asks one SQL query per table. FindDruhInStock also
 * compares the stock parameters, which are read into memory first. The list is filled as the
 * checks go, so after an EAbort it may hold only the first part of the answer. RecordExistsByKey
 * stands apart and reports failure by its result, without a message.
 */
#include "stock/WhereUsedInStock.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

const QString kVF = QStringLiteral("Vydané faktury");
const QString kVFP = QStringLiteral("Položky vydaných faktur");
const QString kPF = QStringLiteral("Přijaté faktury");
const QString kPFP = QStringLiteral("Položky přijatých faktur");

// One agenda: its table and the columns that may hold the code.
struct TStockAgenda
{
    // Borrowed from the stock module; search dereferences it without a test, so it must be set.
    TFTable *Table;
    QStringList Columns;
    QString Name;
};

// Needs at least one column, since the terms follow WHERE. For UcetMD and UcetDal the condition
// compares either column with its own mark, joined by OR, and value is added to params once for
// each mark.
bool holds(TFTable &table, const QStringList &columns, const QString &value)
{
    QStringList terms;
    QVariantList params;
    for (const QString &column : columns) {
        terms << QStringLiteral("(%1 = ?)").arg(QuoteIdentifier(column));
        params << value;
    }
    // The exception is thrown inside search's try block, so a table with no database ends in the
    // same message and EAbort as a failed query.
    TDatabase *db = table.Database();
    if (!db)
        throw Exception(QStringLiteral("Data skladu nejsou připojena."));
    TSqlStatement select(*db, QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                  .arg(GetSqlTableName(table), terms.join(QStringLiteral(" OR "))));
    select.bindAll(params);
    return select.step();
}

void search(const QList<TStockAgenda> &agendas, const QString &value, QStringList &list)
{
    for (const TStockAgenda &agenda : agendas) {
        bool found = false;
        try {
            found = holds(*agenda.Table, agenda.Columns, value);
        } catch (const Exception &) {
            ShowErrorMsg(agenda.Name, QStringLiteral("Nepodařilo se prověřit agendu. Opakujte později"));
            throw EAbort();
        }
        if (found && !list.contains(agenda.Name))
            list << agenda.Name;
    }
}

// The ten posting kinds of one set of the stock parameters.
bool inSet(const TSklParFaktury &set, const QString &value)
{
    // Without this, an empty value would match any kind left blank in the parameters.
    if (value.isEmpty())
        return false;
    for (const QString &druh : set.Druh)
        if (druh == value)
            return true;
    return set.DruhX == value || set.DruhZaokr == value;
}

} // namespace

bool FindRadaInStock(TdmS &dm, const QString &value, QStringList &list)
{
    list.clear();
    const QStringList rada{QStringLiteral("DoklSRada")};
    search({{dm.taVydaneFaktH, rada, kVF},
            {dm.taPrijateFaktH, rada, kPF},
            {dm.taObjH, rada, QStringLiteral("Objednávky")},
            {dm.taSklOperH, rada, QStringLiteral("Skladové operace")}},
           value, list);
    return !list.isEmpty();
}

bool FindDruhInStock(TdmS &dm, const QString &value, QStringList &list)
{
    list.clear();
    const QStringList druh{QStringLiteral("Druh")};
    search({{dm.taVydaneFaktH, druh, kVF},
            {dm.taVydaneFaktP, druh, kVFP},
            {dm.taPrijateFaktH, druh, kPF},
            {dm.taPrijateFaktP, druh, kPFP}},
           value, list);
    const QString params = QStringLiteral("Parametry skladu");
    const auto read = [&params](bool ok) {
        if (!ok) {
            ShowErrorMsg(params, QStringLiteral("Nepodařilo se prověřit agendu. Opakujte později"));
            throw EAbort();
        }
    };
    // The second read is made only when the first set lacks the value, and the title is added
    // after both, so it appears at most once.
    TSklParFaktury set;
    read(GetSklParVF(dm, set));
    bool inParams = inSet(set, value);
    if (!inParams) {
        read(GetSklParPF(dm, set));
        inParams = inSet(set, value);
    }
    if (inParams)
        list << params;
    return !list.isEmpty();
}

bool FindUcetInStock(TdmS &dm, const QString &value, QStringList &list)
{
    list.clear();
    const QStringList ucty{QStringLiteral("UcetMD"), QStringLiteral("UcetDal")};
    QList<TStockAgenda> agendas{{dm.taVydaneFaktH, ucty, kVF},
                                {dm.taVydaneFaktP, ucty, kVFP},
                                {dm.taPrijateFaktH, ucty, kPF},
                                {dm.taPrijateFaktP, ucty, kPFP}};
    // Any method other than A leaves just the four invoice tables in the search; with A seven are
    // searched, the added ones last.
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    if (metoda == u"A")
        agendas << TStockAgenda{dm.taSklOperP, ucty, QStringLiteral("Položky skladových operací")}
                << TStockAgenda{dm.taCenik, {QStringLiteral("Ucet")}, QStringLiteral("Ceník")}
                << TStockAgenda{dm.taTypyPoh, {QStringLiteral("Ucet")}, QStringLiteral("Typy skladových pohybů")};
    search(agendas, value, list);
    return !list.isEmpty();
}

bool FindFirmaInStock(TdmS &dm, const QString &value, QStringList &list)
{
    list.clear();
    const QStringList firma{QStringLiteral("Firma")};
    search({{dm.taVydaneFaktH, firma, kVF},
            {dm.taPrijateFaktH, firma, kPF},
            {dm.taObjH, firma, QStringLiteral("Objednávky")},
            {dm.taSklOperH, firma, QStringLiteral("Skladové operace")}},
           value, list);
    return !list.isEmpty();
}

bool RecordExistsByKey(TTable &table, const QString &field1, const QString &field2, const QString &value1,
                       const QString &value2, bool &exists)
{
    // Set before the first way out: without a database, or when RowExists throws before the
    // assignment below, exists is still true while the result is false.
    exists = true;
    try {
        if (!table.Database())
            return false;
        // An empty field2 drops value2 from the test as well.
        exists = field2.isEmpty() ? RowExists(table, {field1}, {value1})
                                  : RowExists(table, {field1, field2}, {value1, value2});
        return true;
    } catch (const Exception &) {
        return false;
    }
}
