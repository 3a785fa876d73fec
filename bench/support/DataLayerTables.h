#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The tables both data-layer benchmarks read and write, so that the figures on local files and on the
// server measure the same work.
namespace DataLayerTables {

// RADKY (UID I primary, Nazev A30, Castka $, index ixNazev case-insensitive); without the indexes, the
// table alone (they are added after a fill that is not measured).
inline std::unique_ptr<TTable> CreateRadky(TDatabase &db, bool withIndexes = true)
{
    auto t = std::make_unique<TTable>(&db);
    t->SetTableName("RADKY");
    t->FieldDefs().AddCode("UID", "I");
    t->FieldDefs().AddCode("Nazev", "A30");
    t->FieldDefs().AddCode("Castka", "$");
    if (withIndexes) {
        t->IndexDefs().Add("", "UID", ixPrimary);
        t->IndexDefs().Add("ixNazev", "Nazev", ixCaseInsensitive);
    }
    t->CreateTable();
    return t;
}

// The i-th of Rows rows of RADKY, the values of RadkyInsert: its key, a name that scatters the keys in
// the Czech order, an amount.
inline const QString &RadkyInsert()
{
    static const QString sql = QStringLiteral("INSERT INTO \"RADKY\" (\"UID\", \"Nazev\", \"Castka\") VALUES (?,?,?)");
    return sql;
}
inline QVariantList RadkyRow(int i, int rows)
{
    return {i, QStringLiteral("Název %1").arg((qint64(i) * 7919) % rows), i * 0.5};
}

// RADKY on ixNazev, filtered before it is opened.
inline std::unique_ptr<TTable> OpenRadky(TDatabase &db, const QString &filter = QString(), TFilterOptions options = {})
{
    auto t = std::make_unique<TTable>(&db);
    t->SetTableName("RADKY");
    t->SetIndexName("ixNazev");
    t->SetFilterOptions(options);
    if (!filter.isEmpty()) {
        t->SetFilter(filter);
        t->SetFiltered(true);
    }
    t->Open();
    return t;
}

// Every row of the open table in its order: the sum of the amounts.
inline double SumCastka(TTable &t)
{
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next())
        sum += t.Fields(2)->AsFloat();
    return sum;
}

// Keyed writes through prepared queries in one unit, rolled back: Pairs updates that each find their
// row among the Rows rows of RADKY, each with a delete that finds none (its lookup is what is measured).
inline void KeyedWrites(TDatabase &db, int pairs, int rows)
{
    TQuery update(&db);
    update.SetSQL("UPDATE RADKY SET Castka = Castka + :d WHERE UID = :id");
    update.Prepare();
    TQuery remove(&db);
    remove.SetSQL("DELETE FROM RADKY WHERE UID = :id");
    remove.Prepare();
    db.StartTransaction();
    for (int i = 0; i < pairs; ++i) {
        update.ParamByName("d") = 1;
        update.ParamByName("id") = (i * 7919) % rows;
        update.ExecSQL();
        remove.ParamByName("id") = rows + i;
        remove.ExecSQL();
    }
    db.Rollback();
}

// Headers (HLAV: ID) and their detail rows (POL: ID, Radek, Castka; primary ID;Radek); the statements
// that write a header and a row.
inline const QStringList &MasterDetailInserts()
{
    static const QStringList sql{QStringLiteral("INSERT INTO \"HLAV\" (\"ID\") VALUES (?)"),
                                 QStringLiteral("INSERT INTO \"POL\" (\"ID\", \"Radek\", \"Castka\") VALUES (?,?,?)")};
    return sql;
}
inline void CreateHeadersAndLines(TDatabase &db)
{
    TTable hlav(&db);
    hlav.SetTableName("HLAV");
    hlav.FieldDefs().AddCode("ID", "I");
    hlav.IndexDefs().Add("", "ID", ixPrimary);
    hlav.CreateTable();
    TTable pol(&db);
    pol.SetTableName("POL");
    pol.FieldDefs().AddCode("ID", "I");
    pol.FieldDefs().AddCode("Radek", "I");
    pol.FieldDefs().AddCode("Castka", "$");
    pol.IndexDefs().Add("", "ID;Radek", ixPrimary);
    pol.CreateTable();
}
// Headers headers (keys from first on) of LinesPerHeader rows each, written by Insert(statement, values)
// with the statements of MasterDetailInserts.
template <class Insert>
void FillHeadersAndLines(int headers, int linesPerHeader, Insert &&insert, int first = 0)
{
    for (int h = first; h < first + headers; ++h) {
        // Each value a QVariant of its own: a list of one integer must not read as a list of that many nulls.
        insert(0, QVariantList{QVariant(h)});
        for (int r = 0; r < linesPerHeader; ++r)
            insert(1, QVariantList{QVariant(h), QVariant(r), QVariant(r * 0.5)});
    }
}

// HLAV open, and POL following it through a master-detail link on ID.
struct Documents
{
    explicit Documents(TDatabase &db)
        : hlav(&db)
        , source(&hlav)
        , pol(&db)
    {
        hlav.SetTableName("HLAV");
        pol.SetTableName("POL");
        pol.SetMasterSource(&source);
        pol.SetMasterFields("ID");
        hlav.Open();
        pol.Open();
    }
    TTable hlav;
    TDataSource source;
    TTable pol;
};

// Every header walked with its detail rows through the master link: the rows walked, and the sum of
// their amounts.
inline int WalkMasterDetail(TDatabase &db, double &sum)
{
    Documents documents(db);
    TTable &hlav = documents.hlav;
    TTable &pol = documents.pol;
    int lines = 0;
    for (hlav.First(); !hlav.Eof(); hlav.Next())
        for (pol.First(); !pol.Eof(); pol.Next()) {
            sum += pol.Fields(2)->AsFloat();
            ++lines;
        }
    return lines;
}

} // namespace DataLayerTables
