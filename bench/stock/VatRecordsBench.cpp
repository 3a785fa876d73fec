// The VAT records of a month collected into the VAT return's work table (CollectZazPvDPH of ledger/vat: every
// agenda read, each taken invoice's header and items expanded into their return lines, the rows written as
// one unit of work) from 5,000 to 20,000 issued invoices of two items. Against raw SQLite reading the same
// headers and items and inserting a row for each item and each header with amounts of its own into a table
// of the same columns in the same folder, in one transaction, in the same run on the same company.
#include "bench/support/StockCompany.h"

#include "ledger/vat/ZazPvDPH.h"
#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const TZazPvCollection kMarch{QStringLiteral("13"), {QDate(2026, 3, 1), QDate(2026, 3, 31)}, false};

// The invoices' VAT dates spread over ten years, a month holding a 120th of them (March 2026 among them),
// and their receivables' with them. Without the VAT date's indexes the company is one of an earlier version
// before it opens again.
void spreadOverTenYears(TDatabase &db, bool indexed)
{
    for (const char *table : {"SVFH", "CPZ"}) {
        db.ExecSQL(QStringLiteral("UPDATE %1 SET DatumDPH = date('2017-01-02', '+' || (rowid % 120) || ' months')")
                       .arg(QLatin1String(table)));
        if (!indexed)
            db.ExecSQL(QStringLiteral("DROP INDEX IF EXISTS \"search$%1$DatumDPH\"").arg(QLatin1String(table)));
    }
}

void collectOurs(benchmark::State &state, TDatabase &db, int count)
{
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<TFTable> work = CreateZazPvDPHTable(db, folder.path());
        work->Open();
        if (!CollectZazPvDPH(db, *work, kMarch))
            state.SkipWithError("the collection stopped");
        rows = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(*work))).toInt();
        work->Close();
    }
    if (rows < count)
        state.SkipWithError("the invoices were not collected");
    state.counters["invoices"] = count;
    state.counters["rows"] = rows;
}

void BM_VatRecords(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QV"), count);
        collectOurs(state, *dm.dbS(), count);
    });
}
BENCHMARK(BM_VatRecords)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Arguments: the invoices of ten years, and whether the company has the VAT date's indexes (1) or not (0).
void BM_VatRecordsOfTenYears(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QV"), count);
        spreadOverTenYears(*dm.dbS(), state.range(1) != 0);
        collectOurs(state, *dm.dbS(), count / 120);
    });
}
BENCHMARK(BM_VatRecordsOfTenYears)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void bindVatValues(SqliteStatement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values.at(i));
}

void collectRaw(benchmark::State &state, TDatabase &db, int count)
{
    sqlite3 *e = EngineHandle(db);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<TFTable> work = CreateZazPvDPHTable(db, folder.path());
        work->Open();
        const QString table = GetSqlTableName(*work);
        SqliteStatement begin(e, QStringLiteral("BEGIN IMMEDIATE")), commit(e, QStringLiteral("COMMIT"));
        SqliteStatement headers(e, QStringLiteral("SELECT DoklSRada, DoklSCislo, Text, Firma, FirmaNazev, FirmaDIC, "
                                                  "DatumDPH, DatumUskutDPH, TypDPH, ZakladDPHzJ, DPHzJ FROM SVFH "
                                                  "WHERE COALESCE(ZpracovatDPH, 0) <> 0 AND COALESCE(Stornovano, 0) = "
                                                  "0 AND DatumDPH >= ? AND DatumDPH <= ? ORDER BY DoklSRada, "
                                                  "DoklSCislo"));
        SqliteStatement items(e, QStringLiteral("SELECT TypDPH, TypSazby, ZakladDPH, CelkemDPH, SazbaDPH FROM SVFP "
                                                "WHERE DoklSRada = ? AND DoklSCislo = ? AND COALESCE(ZpracovatDPH, "
                                                "0) <> 0 AND COALESCE(Stornovano, 0) = 0 ORDER BY Klic"));
        SqliteStatement insert(e, QStringLiteral("INSERT INTO %1 (Doklad, Agenda, Text, Firma, FirmaNazev, FirmaDIC, "
                                                 "DatumDPH, DatumUskutDPH, TypDPH, Sazba, SazbaDPH, Zaklad, DPH) "
                                                 "VALUES (?, 'VF', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                      .arg(table));
        begin.exec();
        bindVatValues(headers, {kMarch.Obdobi.Od, kMarch.Obdobi.Do});
        while (headers.step()) {
            const QString doklad = headers.column(0).toString() + headers.column(1).toString();
            const QVariantList common{doklad,
                                      headers.column(2),
                                      headers.column(3),
                                      headers.column(4),
                                      headers.column(5),
                                      headers.column(6),
                                      headers.column(7)};
            // a header without its own amounts has no row of its own
            if (headers.column(9).toDouble() != 0 || headers.column(10).toDouble() != 0) {
                bindVatValues(insert, common + QVariantList{headers.column(8), QStringLiteral("Z"), 21.0,
                                                            headers.column(9), headers.column(10)});
                insert.exec();
            }
            bindVatValues(items, {headers.column(0), headers.column(1)});
            while (items.step()) {
                bindVatValues(insert, common + QVariantList{items.column(0), items.column(1), items.column(4),
                                                            items.column(2), items.column(3)});
                insert.exec();
            }
            items.reset();
        }
        headers.reset();
        commit.exec();
        rows = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        work->Close();
    }
    state.counters["invoices"] = count;
    state.counters["rows"] = rows;
}

void BM_VatRecordsRaw(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QV"), count);
        collectRaw(state, *dm.dbS(), count);
    });
}
BENCHMARK(BM_VatRecordsRaw)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_VatRecordsOfTenYearsRaw(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QV"), count);
        spreadOverTenYears(*dm.dbS(), state.range(1) != 0);
        collectRaw(state, *dm.dbS(), count / 120);
    });
}
BENCHMARK(BM_VatRecordsOfTenYearsRaw)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
