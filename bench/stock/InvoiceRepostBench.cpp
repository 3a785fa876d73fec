// The invoices' maintenance step on 5,000 to 20,000 issued invoices of two items each, whose stored totals,
// item VAT and journal lines no longer agree with their items: every invoice rebuilt from its items and
// posted again through its own save (the header's totals, the items' VAT, the journal lines and the
// receivable), the run one unit of work. Against raw SQLite doing the same reads and writes in one
// transaction, in the same run on the same company; the counts show that both grow linearly.
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/invoices/posting/InvoiceBatch.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

void inRepostCompany(const std::function<void(TdmS &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        dm.SetConfirmUsr(false, false);
        body(dm);
    });
}

void BM_InvoiceRepost(benchmark::State &state)
{
    inRepostCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QF"), count);
        for (auto _ : state) {
            TUdrzbaItem item(QStringLiteral("Pekárna"), QString(), QString());
            QStringList errors;
            item.OnCheckEnd = [&errors](TUdrzbaItem &, const QStringList &, const QStringList &e,
                                        const QStringList &c, qint64) { errors << e << c; };
            RecalcAndRepostInvoices(dm, item, true);
            if (!errors.isEmpty())
                state.SkipWithError(qPrintable(errors.first()));
        }
        const double celkem = dm.dbS()->SelectValue(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE "
                                                                   "DoklRada = 'QF' AND Poradi = 0")).toDouble();
        if (qAbs(celkem - 150.0 * count) > 1)
            state.SkipWithError("the invoices were not posted again");
        state.counters["invoices"] = count;
    });
}
BENCHMARK(BM_InvoiceRepost)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void bindRepostValues(SqliteStatement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values.at(i));
}

// Raw, in one transaction: per invoice its items read and their VAT and rate letter written, the header's
// sums per rate written, its journal lines deleted, the items' grouped sums read and a base and a VAT line
// written per group, and the receivable's amounts and state updated.
void BM_InvoiceRepostRaw(benchmark::State &state)
{
    inRepostCompany([&](TdmS &dm) {
        const int count = int(state.range(0));
        AddStaleIssuedInvoices(dm, QStringLiteral("QR"), count);
        sqlite3 *e = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            SqliteStatement begin(e, QStringLiteral("BEGIN IMMEDIATE")), commit(e, QStringLiteral("COMMIT"));
            SqliteStatement headers(e, QStringLiteral("SELECT DoklSCislo FROM SVFH WHERE DoklSRada = 'QR' ORDER BY DoklSCislo"));
            SqliteStatement items(e, QStringLiteral("SELECT Klic, Mnozstvi, JednCena, SazbaDPH FROM SVFP WHERE "
                                                    "DoklSRada = 'QR' AND DoklSCislo = ? ORDER BY Klic"));
            SqliteStatement item(e, QStringLiteral("UPDATE SVFP SET TypSazby = ?, ZakladDPH = ?, CelkemDPH = ? WHERE "
                                                   "DoklSRada = 'QR' AND DoklSCislo = ? AND Klic = ?"));
            SqliteStatement header(e, QStringLiteral("UPDATE SVFH SET ZaklDPHz = ?, DPHz = ?, ZaklDPHs = ?, DPHs = ?, "
                                                     "Celkem = ?, CelkemVlastni = ?, PocetPolozek = ?, Uctovano = 'A' "
                                                     "WHERE DoklSRada = 'QR' AND DoklSCislo = ?"));
            SqliteStatement unpost(e, QStringLiteral("DELETE FROM CDENIK WHERE DoklRada = 'QR' AND DoklCislo = ?"));
            SqliteStatement groups(e, QStringLiteral("SELECT UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby, "
                                                     "SUM(ZakladDPH), SUM(CelkemDPH) FROM SVFP WHERE DoklSRada = 'QR' AND "
                                                     "DoklSCislo = ? AND ZakladDPH NOT BETWEEN -0.001 AND 0.001 "
                                                     "GROUP BY UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby"));
            SqliteStatement line(e, QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                                                   "KdyUcPripad, Agenda, Text, Druh, UcetMD, UcetD, Celkem) VALUES "
                                                   "('QR', ?, 0, ?, 'QR', ?, 'VF', 'Pečivo', ?, ?, ?, ?)"));
            SqliteStatement receivable(e, QStringLiteral("UPDATE CPZ SET Celkem = ?, CelkemVlastni = ?, StavUhrad = 'N' "
                                                         "WHERE DoklSRada = 'QR' AND DoklSCislo = ?"));
            QStringList numbers;
            while (headers.step())
                numbers << headers.column(0).toString();
            begin.exec();
            for (const QString &cislo : numbers) {
                bindRepostValues(items, {cislo});
                double zaklad[2] = {0, 0}, dph[2] = {0, 0};
                std::vector<QVariantList> writes;
                while (items.step()) {
                    const double amount = qRound(items.column(1).toDouble() * items.column(2).toDouble() * 100) / 100.0;
                    const double rate = items.column(3).toDouble();
                    const double vat = qRound(amount * rate) / 100.0;
                    const int r = rate == 21 ? 0 : 1;
                    zaklad[r] += amount;
                    dph[r] += vat;
                    writes.push_back({r == 0 ? QStringLiteral("Z") : QStringLiteral("S"), amount, vat, cislo, items.column(0)});
                }
                items.reset();
                for (const QVariantList &w : writes) {
                    bindRepostValues(item, w);
                    item.exec();
                }
                const double celkem = zaklad[0] + zaklad[1] + dph[0] + dph[1];
                bindRepostValues(header, {zaklad[0], dph[0], zaklad[1], dph[1], celkem, celkem, int(writes.size()), cislo});
                header.exec();
                bindRepostValues(unpost, {cislo});
                unpost.exec();
                bindRepostValues(groups, {cislo});
                int poradi = 0;
                while (groups.step()) {
                    bindRepostValues(line, {cislo, poradi, QDate(2026, 3, 2), groups.column(2), groups.column(0),
                                            groups.column(1), groups.column(6)});
                    line.exec();
                    bindRepostValues(line, {cislo, poradi + 1, QDate(2026, 3, 2), groups.column(2), groups.column(0),
                                            QStringLiteral("343110"), groups.column(7)});
                    line.exec();
                    poradi += 3;
                }
                groups.reset();
                bindRepostValues(receivable, {celkem, celkem, cislo});
                receivable.exec();
            }
            commit.exec();
        }
        state.counters["invoices"] = count;
    });
}
BENCHMARK(BM_InvoiceRepostRaw)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
