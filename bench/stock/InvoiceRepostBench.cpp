// The invoices' maintenance step on 10,000 issued invoices of two items each, whose stored totals, item VAT
// and journal lines no longer agree with their items: every invoice rebuilt from its items and posted
// again through its own save, one unit of work an invoice (the header's totals, the items' VAT, the
// journal lines and the receivable). Against raw SQLite doing the same reads and writes, an invoice a
// transaction, in the same run on the same company.
#include "StockBenchCompany.h"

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

constexpr int kRepostInvoices = 10000;

// 10,000 issued invoices <rada>/<n> of two items (100 at 21 %, 50 at 12 %), posted automatically, each
// with two stale journal lines and its receivable; the header's totals and the items' VAT stale.
void addRepostInvoices(TdmS &dm, const QString &rada)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES (?, 'VF', 'F')"), {rada});
    for (int n = 1; n <= kRepostInvoices; ++n) {
        const QString cislo = QString::number(n).rightJustified(5, u'0');
        const QString doklad = rada + cislo;
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                  "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                  "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, UcetDal, "
                                  "Druh, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, ZpracovatDPH, CenySDPH, VarSym, "
                                  "Celkem, CelkemVlastni) VALUES (?, ?, ?, 'VF', 'F', 'P', ?, ?, ?, 21, 12, -2, -2, 'Kč', "
                                  "'B', 2, 'U', 'A', 'A', 'Pečivo', '311', '604', 'TZ', 0, 0, ?, 'T', ?, ?, ?, 1, 1)"),
                   {rada, cislo, doklad, QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), false, true, false,
                    cislo});
        for (int klic = 1; klic <= 2; ++klic)
            db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicPol, Text, Mnozstvi, JednCena, "
                                      "SazbaDPH, TypSazby, TypDPH, ZakladDPH, CelkemDPH, UcetMD, UcetDal, Druh, "
                                      "TypPolozky, Zaloha, ZpracovatDPH, Odepsat, Stornovano, ZalohaProforma) VALUES "
                                      "(?, ?, ?, ?, 'Chléb', 1, ?, ?, 'Z', 'U', 1, 1, '311', '604', 'TZ', 'L', ?, ?, ?, "
                                      "?, ?)"),
                       {rada, cislo, n * 2 + klic, n * 2 + klic, klic == 1 ? 100.0 : 50.0, klic == 1 ? 21.0 : 12.0,
                        false, true, false, false, false});
        for (int poradi : {0, 1})
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                      "Agenda, Text, Druh, UcetMD, UcetD, Celkem) VALUES (?, ?, 0, ?, ?, ?, 'VF', "
                                      "'Pečivo', 'TZ', '311', '604', 1)"),
                       {rada, cislo, poradi, doklad, QDate(2026, 3, 2)});
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Celkem, CelkemVlastni, SmerPlatby, "
                                  "StavUhrad) VALUES (?, ?, ?, 1, 1, 'P', 'N')"),
                   {rada, cislo, doklad});
    }
    unit.Commit();
    dm.taVydaneFaktH->Refresh();
}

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
        addRepostInvoices(dm, QStringLiteral("QF"));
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
        if (qAbs(celkem - 150.0 * kRepostInvoices) > 1)
            state.SkipWithError("the invoices were not posted again");
        state.counters["invoices"] = kRepostInvoices;
    });
}
BENCHMARK(BM_InvoiceRepost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void bindRepostValues(SqliteStatement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values.at(i));
}

// Raw: per invoice, one transaction: its items read and their VAT and rate letter written, the header's
// sums per rate written, its journal lines deleted, the items' grouped sums read and a base and a VAT line
// written per group, and the receivable's amounts and state updated.
void BM_InvoiceRepostRaw(benchmark::State &state)
{
    inRepostCompany([&](TdmS &dm) {
        addRepostInvoices(dm, QStringLiteral("QR"));
        sqlite3 *e = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            SqliteStatement begin(e, QStringLiteral("BEGIN IMMEDIATE")), commit(e, QStringLiteral("COMMIT"));
            SqliteStatement headers(e, QStringLiteral("SELECT DoklSCislo FROM SVFH WHERE DoklSRada = 'QR' ORDER BY DoklSCislo"));
            SqliteStatement items(e, QStringLiteral("SELECT Klic, Mnozstvi, JednCena, SazbaDPH FROM SVFP WHERE "
                                                    "DoklSRada = 'QR' AND DoklSCislo = ? ORDER BY Klic"));
            SqliteStatement item(e, QStringLiteral("UPDATE SVFP SET TypSazby = ?, ZakladDPH = ?, CelkemDPH = ? WHERE Klic = ?"));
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
            for (const QString &cislo : numbers) {
                begin.exec();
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
                    writes.push_back({r == 0 ? QStringLiteral("Z") : QStringLiteral("S"), amount, vat, items.column(0)});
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
                commit.exec();
            }
        }
        state.counters["invoices"] = kRepostInvoices;
    });
}
BENCHMARK(BM_InvoiceRepostRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
