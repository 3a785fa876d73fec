// One item saved on an issued invoice of 500 items, through the invoice's rules as a program saves it
// (the record checks off): the
// item's row, the header's totals from all its items, the header's write, its journal lines posted again
// from its items grouped by their posting keys, and its receivable with its payment state, in one unit of
// work. Against raw SQLite doing the same reads and writes in one transaction, in the same run on the same
// company.
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceItemRules.h"

#include "lib/datasets/FDBTable.h"

#include "data/Nesrovnalosti.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoiceItems = 500;
constexpr int kSaves = 50; // items saved in a run, each on the invoice of 500 items and more

const QString kInvoiceItemInsert =
    QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicPol, Text, Mnozstvi, JednCena, SazbaDPH, "
                   "TypSazby, TypDPH, ZakladDPH, CelkemDPH, UcetMD, UcetDal, Druh, TypPolozky, Zaloha, ZpracovatDPH, "
                   "Odepsat, Stornovano, ZalohaProforma) VALUES (?, '0001', ?, ?, 'Chléb', 1, 100, 21, 'Z', 'U', "
                   "82.64, 17.36, '311', '604', 'TZ', 'L', ?, ?, ?, ?, ?)");

// Keys far above those the items table's generator hands out to the items saved in the run.
QVariantList invoiceItemValues(const QString &rada, int klic)
{
    return {rada, 1000000 + klic, 1000000 + klic, false, true, false, false, false};
}

// An issued invoice <rada>0001 of 499 items, posted automatically, with its journal lines and receivable
// written by one header save.
void addBenchInvoice(TdmS &dm, const QString &rada)
{
    TDatabase &db = *dm.dbS();
    {
        TUnitOfWork unit(db);
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES (?, 'VF', 'F')"), {rada});
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                  "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                  "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, UcetDal, "
                                  "Druh, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, ZpracovatDPH, CenySDPH, VarSym) "
                                  "VALUES (?, '0001', ?, 'VF', 'F', 'P', ?, ?, ?, 21, 12, -2, -2, 'Kč', 'H', ?, 'U', "
                                  "'A', 'N', 'Pečivo', '311', '604', 'TZ', 0, 0, ?, 'T', ?, ?, '1')"),
                   {rada, QString(rada + QStringLiteral("0001")), QDate(2026, 3, 2), QDate(2026, 3, 2),
                    QDate(2026, 3, 2), kInvoiceItems - 1, false, true, true});
        for (int klic = 1; klic < kInvoiceItems; ++klic)
            db.ExecSQL(kInvoiceItemInsert, invoiceItemValues(rada, klic));
        unit.Commit();
    }
    TFTable &h = *dm.taVydaneFaktH;
    h.Refresh();
    if (!h.Locate(QStringLiteral("DokladS"), QString(rada + QStringLiteral("0001"))))
        qFatal("the invoice is not there");
    h.Edit();
    dm.InvoiceHeaders(false)->Store(TRecordChecks::Skip);
}

void inInvoiceCompany(const std::function<void(TdmS &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        dm.SetConfirmUsr(false, false);
        // a check that still has something to say ends the run with it
        TNesrovnalostiServices::Window = [](TNesrovnalostiModel &model) -> TNesrovnalostiAnswer {
            QStringList lines;
            for (int row = 0; row < model.rowCount(); ++row)
                lines << model.Entry(row).Text;
            qFatal("%s", qPrintable(lines.join(u'\n')));
        };
        body(dm);
        TNesrovnalostiServices::Window.Reset();
    });
}

void BM_InvoiceItemSave(benchmark::State &state)
{
    inInvoiceCompany([&](TdmS &dm) {
        addBenchInvoice(dm, QStringLiteral("QF"));
        TFTable &items = *dm.taVydaneFaktP;
        for (auto _ : state) {
            for (int i = 0; i < kSaves; ++i) {
                items.Append();
                items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Chléb"));
                items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
                items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
                items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
                items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("U"));
                items.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("TZ"));
                items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311"));
                items.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QStringLiteral("604"));
                // stored as a program's writes store it: no window to show the checks' warnings in
                dm.InvoiceItems(false)->Store(TRecordChecks::Skip);
            }
        }
        const int lines = dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'QF'")).toInt();
        if (lines == 0)
            state.SkipWithError("the invoice was not posted");
        state.counters["saves"] = kSaves;
    });
}
BENCHMARK(BM_InvoiceItemSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void bindInvoiceValues(SqliteStatement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values.at(i));
}

// Raw: per item, in one transaction: the item's row, the header's sums per rate from all its items and its
// row updated, the invoice's journal lines deleted, the items' grouped sums read and a base and a VAT line
// written, and the receivable's amounts and state updated.
void BM_InvoiceItemSaveRaw(benchmark::State &state)
{
    inInvoiceCompany([&](TdmS &dm) {
        addBenchInvoice(dm, QStringLiteral("QR"));
        sqlite3 *e = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            SqliteStatement begin(e, QStringLiteral("BEGIN IMMEDIATE")), commit(e, QStringLiteral("COMMIT"));
            SqliteStatement item(e, kInvoiceItemInsert);
            SqliteStatement sums(e, QStringLiteral("SELECT TypSazby, SUM(ZakladDPH), SUM(CelkemDPH), COUNT(*) FROM SVFP "
                                                   "WHERE DoklSRada = 'QR' AND DoklSCislo = '0001' GROUP BY TypSazby"));
            SqliteStatement header(e, QStringLiteral("UPDATE SVFH SET ZaklDPHz = ?, DPHz = ?, DPHzJ = ?, Celkem = ?, "
                                                     "CelkemVlastni = ?, PocetPolozek = ? WHERE DoklSRada = 'QR' AND "
                                                     "DoklSCislo = '0001'"));
            SqliteStatement unpost(e, QStringLiteral("DELETE FROM CDENIK WHERE DoklRada = 'QR' AND DoklCislo = '0001'"));
            SqliteStatement groups(e, QStringLiteral("SELECT UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby, "
                                                     "SUM(ZakladDPH), SUM(CelkemDPH) FROM SVFP WHERE DoklSRada = 'QR' AND "
                                                     "DoklSCislo = '0001' AND ZakladDPH NOT BETWEEN -0.001 AND 0.001 "
                                                     "GROUP BY UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby"));
            SqliteStatement line(e, QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                                                   "KdyUcPripad, Agenda, Text, Druh, UcetMD, UcetD, Celkem) VALUES "
                                                   "('QR', '0001', 0, ?, 'QR0001', ?, 'VF', 'Pečivo', ?, ?, ?, ?)"));
            SqliteStatement receivable(e, QStringLiteral("UPDATE CPZ SET Celkem = ?, CelkemVlastni = ?, StavUhrad = 'N' "
                                                         "WHERE DoklSRada = 'QR' AND DoklSCislo = '0001'"));
            for (int i = 0; i < kSaves; ++i) {
                begin.exec();
                bindInvoiceValues(item, invoiceItemValues(QStringLiteral("QR"), kInvoiceItems + i));
                item.exec();
                double zaklad = 0, dph = 0;
                int count = 0;
                while (sums.step()) {
                    zaklad += sums.column(1).toDouble();
                    dph += sums.column(2).toDouble();
                    count += sums.column(3).toInt();
                }
                sums.reset();
                bindInvoiceValues(header, {zaklad, dph, dph, zaklad + dph, zaklad + dph, count});
                header.exec();
                unpost.exec();
                int poradi = 0;
                while (groups.step()) {
                    bindInvoiceValues(line, {poradi, QDate(2026, 3, 2), groups.column(2), groups.column(0), groups.column(1),
                                   groups.column(6)});
                    line.exec();
                    bindInvoiceValues(line, {poradi + 1, QDate(2026, 3, 2), groups.column(2), groups.column(0),
                                   QStringLiteral("343110"), groups.column(7)});
                    line.exec();
                    poradi += 3;
                }
                groups.reset();
                bindInvoiceValues(receivable, {zaklad + dph, zaklad + dph});
                receivable.exec();
                commit.exec();
            }
        }
        state.counters["saves"] = kSaves;
    });
}
BENCHMARK(BM_InvoiceItemSaveRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
