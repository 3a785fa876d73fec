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
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <map>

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

// Raw, in one transaction, what the save writes: per invoice its items read and their VAT and rate
// letter written, the header's sums per rate written, its journal lines deleted and one line written for
// each group of the items' accounts and kind (the company pays no VAT: the bases, no VAT lines), the
// receivable's amounts and state; the running totals of the accounts and kinds moved by the difference of
// the old lines, read by one grouped query, and the new ones once at the end; the journal's change time
// once.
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
                                                     "Celkem = ?, CelkemVlastni = ?, PocetPolozek = ?, Uctovano = 'A', "
                                                     "Zmeneno = ? WHERE DoklSRada = 'QR' AND DoklSCislo = ?"));
            SqliteStatement oldLines(e, QStringLiteral("SELECT UcetMD, UcetD, Druh, SUM(Celkem) FROM CDENIK WHERE "
                                                       "DoklRada = 'QR' GROUP BY UcetMD, UcetD, Druh"));
            SqliteStatement unpost(e, QStringLiteral("DELETE FROM CDENIK WHERE DoklRada = 'QR' AND DoklCislo = ?"));
            SqliteStatement groups(e, QStringLiteral("SELECT UcetMD, UcetDal, Druh, SUM(ZakladDPH) FROM SVFP WHERE "
                                                     "DoklSRada = 'QR' AND DoklSCislo = ? AND ZakladDPH NOT BETWEEN "
                                                     "-0.001 AND 0.001 GROUP BY UcetMD, UcetDal, Druh, TypPolozky, TypDPH"));
            SqliteStatement line(e, QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                                                   "KdyUcPripad, Agenda, TypDokladuS, VarSym, Text, Druh, UcetMD, UcetD, "
                                                   "SmerPlatby, Celkem, Uhrada, Mesic, Rok, Zmeneno, UID) VALUES ('QR', "
                                                   "?, 0, ?, ?, ?, 'VF', 'F', ?, 'Pečivo', ?, ?, ?, 'P', ?, 0, 3, 2026, "
                                                   "?, 1)"));
            SqliteStatement receivable(e, QStringLiteral("UPDATE CPZ SET Celkem = ?, CelkemVlastni = ?, ZaklDPHz = ?, "
                                                         "DPHz = ?, ZaklDPHs = ?, DPHs = ?, StavUhrad = 'N', Zmeneno = ?, "
                                                         "UID = 1 WHERE DoklSRada = 'QR' AND DoklSCislo = ?"));
            SqliteStatement debit(e, QStringLiteral("UPDATE LROZVRH SET ObratMD = COALESCE(ObratMD, 0) + ? WHERE Ucet = ?"));
            SqliteStatement credit(e, QStringLiteral("UPDATE LROZVRH SET ObratD = COALESCE(ObratD, 0) + ? WHERE Ucet = ?"));
            SqliteStatement kind(e, QStringLiteral("UPDATE LDRUHY SET Obrat = COALESCE(Obrat, 0) + ? WHERE Druh = ?"));
            SqliteStatement stamp(e, QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = ?"));
            const QString zmeneno = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            QStringList numbers;
            while (headers.step())
                numbers << headers.column(0).toString();
            begin.exec();
            // the turnovers by debit account, credit account and kind
            std::map<QString, double> debits, credits, kinds;
            const auto move = [&](const QString &md, const QString &d, const QString &druh, double amount) {
                debits[md] += amount;
                credits[d] += amount;
                kinds[druh] += amount;
            };
            while (oldLines.step())
                move(oldLines.column(0).toString(), oldLines.column(1).toString(), oldLines.column(2).toString(),
                     -oldLines.column(3).toDouble());
            oldLines.reset();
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
                bindRepostValues(header, {zaklad[0], dph[0], zaklad[1], dph[1], celkem, celkem, int(writes.size()),
                                          zmeneno, cislo});
                header.exec();
                bindRepostValues(unpost, {cislo});
                unpost.exec();
                bindRepostValues(groups, {cislo});
                int poradi = 0;
                while (groups.step()) {
                    const QString md = groups.column(0).toString(), d = groups.column(1).toString();
                    const QString druh = groups.column(2).toString();
                    const double base = groups.column(3).toDouble();
                    bindRepostValues(line, {cislo, poradi, QString(QStringLiteral("QR") + cislo), QDate(2026, 3, 2),
                                            cislo, druh, md, d, base, zmeneno});
                    line.exec();
                    move(md, d, druh, base);
                    poradi += 3;
                }
                groups.reset();
                bindRepostValues(receivable, {celkem, celkem, zaklad[0], dph[0], zaklad[1], dph[1], zmeneno, cislo});
                receivable.exec();
            }
            for (const auto &[sums, statement] : {std::pair{&debits, &debit}, std::pair{&credits, &credit},
                                                  std::pair{&kinds, &kind}})
                for (const auto &[key, amount] : *sums) {
                    bindRepostValues(*statement, {amount, key});
                    statement->exec();
                }
            bindRepostValues(stamp, {zmeneno});
            stamp.exec();
            commit.exec();
        }
        state.counters["invoices"] = count;
    });
}
BENCHMARK(BM_InvoiceRepostRaw)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
