// 100,000 stock-operation item saves with their movements and card updates, each in its own unit of
// work: the item's row, then the stock side of its save (the movement written, the card's quantity,
// average price and last prices moved, GenerateSklPrevod of stock/operations), against raw SQLite doing
// the same reads and writes in one transaction per item, in the same run on the same company.
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperInStock.h"

#include "lib/datasets/FDBTable.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

// TOVREL_BENCH_ITEMS sets fewer for a quick look.
const int kItems = qEnvironmentVariableIsSet("TOVREL_BENCH_ITEMS") ? qEnvironmentVariableIntValue("TOVREL_BENCH_ITEMS")
                                                                   : 100000;
constexpr int kItemCards = 1000;

QString cardOf(int i)
{
    return QStringLiteral("K%1").arg(i % kItemCards, 5, 10, QLatin1Char('0'));
}

// Runs Body in a new company of a running program with kItemCards flour cards in HL.
void inStockCompany(const std::function<void(TdmS &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        TDatabase &db = *dm.dbS();
        {
            TUnitOfWork unit(db);
            db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
            db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, 1)"));
            for (int i = 0; i < kItemCards; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                          "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', ?, 'Mouka', 'Z', 1, 0, 0, 0)"),
                           {cardOf(i)});
            unit.Commit();
        }
        dm.taSklPar->Refresh();
        body(dm);
    });
}

TSklOperHlavicka benchHeader(const char *rada, const char *typ)
{
    TSklOperHlavicka h;
    h.DoklSRada = QString::fromLatin1(rada);
    h.DoklSCislo = QStringLiteral("0001");
    h.DokladS = h.DoklSRada + h.DoklSCislo;
    h.Agenda = QStringLiteral("SO");
    h.TypDokladu = QString::fromLatin1(typ);
    h.KdyUskutUP = QDate(2026, 3, 2);
    h.Firma = QStringLiteral("MLYN");
    h.FirmaNazev = QStringLiteral("Mlýn Tábor");
    return h;
}

// Receipts of 10 at a price, then issues of 3, card by card.
TSklOperPolozka benchItem(const TSklOperHlavicka &h, int i)
{
    TSklOperPolozka p;
    p.DoklSRada = h.DoklSRada;
    p.DoklSCislo = h.DoklSCislo;
    p.Klic = i + 1;
    p.Sklad = QStringLiteral("HL");
    p.PolozkaSkladu = cardOf(i);
    p.TypPolozky = QStringLiteral("Z");
    p.Text = QStringLiteral("Mouka");
    p.Prijem = i % 2 == 0;
    p.Mnozstvi = p.Prijem ? 10 : 3;
    p.ZaklJednVJedn = 1;
    p.JednCena = 10 + i % 7;
    p.AditMnozstvi = p.Prijem ? 10 : -3;
    p.Pohyb = p.Prijem ? QStringLiteral("P01") : QStringLiteral("V01");
    return p;
}

const QString kItemInsert = QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, "
                                           "Mnozstvi, JednCena, AditMnozstvi, Prijem, Odepisovat) VALUES "
                                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");

QVariantList itemValues(const TSklOperPolozka &p)
{
    return {p.DoklSRada, p.DoklSCislo, p.Klic, p.Sklad, p.PolozkaSkladu, *p.Mnozstvi, p.JednCena, p.AditMnozstvi,
            p.Prijem};
}

void BM_SklOperItemSaves(benchmark::State &state)
{
    inStockCompany([&](TdmS &dm) {
        const TSklOperHlavicka h = benchHeader("QP", "N");
        TDatabase &db = *dm.dbS();
        for (auto _ : state) {
            for (int i = 0; i < kItems; ++i) {
                const TSklOperPolozka p = benchItem(h, i);
                TUnitOfWork unit(db);
                db.ExecSQL(kItemInsert, itemValues(p));
                QString error, warning;
                if (!GenerateSklPrevod(dm, h, p, error, warning)) {
                    state.SkipWithError(qPrintable(error + warning));
                    return;
                }
                unit.Commit();
            }
        }
    });
}
BENCHMARK(BM_SklOperItemSaves)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void bindAll(SqliteStatement &s, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values.at(i));
}

// Raw: per item, in one transaction: the item's row, the movement looked up by its document key, the card
// read, the movement inserted and the card's quantity, average and last price updated.
void BM_SklOperItemSavesRaw(benchmark::State &state)
{
    inStockCompany([&](TdmS &dm) {
        const TSklOperHlavicka h = benchHeader("QR", "N");
        sqlite3 *e = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            SqliteStatement begin(e, QStringLiteral("BEGIN IMMEDIATE")), commit(e, QStringLiteral("COMMIT"));
            SqliteStatement item(e, kItemInsert);
            // by the movements' document index, which orders its texts without case
            SqliteStatement stored(e, QStringLiteral("SELECT Klic, AditMnozstvi FROM SPOHYBY WHERE DoklRada = ? COLLATE "
                                                     "CS_CI AND DoklCislo = ? COLLATE CS_CI AND Agenda = ? COLLATE CS_CI "
                                                     "AND KlicPol = ?"));
            SqliteStatement card(e, QStringLiteral("SELECT Mnozstvi, SkladovaCena, DatPosPohybu FROM SCENIK WHERE "
                                                   "Sklad = ? AND PolozkaSkladu = ?"));
            SqliteStatement movement(
                e, QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, Agenda, KlicPol, Doklad, Datum, "
                                  "TypPohybu, SmerToku, Sklad, PolozkaSkladu, Nazev, Mnozstvi, ZaklJednVJedn, "
                                  "AditMnozstvi, JednotkovaCena, Celkem, SkladovaCena, AktStavSkl, Firma, FirmaNazev) "
                                  "VALUES (?, ?, ?, 'SO', ?, ?, ?, ?, ?, 'HL', ?, 'Mouka', ?, 1, ?, ?, ?, ?, ?, ?, ?)"));
            SqliteStatement update(e, QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, SkladovaCena = ?, DatPosPohybu = ?, "
                                                     "PosNakcena = ? WHERE Sklad = 'HL' AND PolozkaSkladu = ?"));
            for (int i = 0; i < kItems; ++i) {
                const TSklOperPolozka p = benchItem(h, i);
                begin.exec();
                bindAll(item, itemValues(p));
                item.exec();
                bindAll(stored, {h.DoklSRada, h.DoklSCislo, h.Agenda, p.Klic});
                while (stored.step()) {
                }
                stored.reset();
                bindAll(card, {p.Sklad, p.PolozkaSkladu});
                double q = 0, price = 0;
                if (card.step()) {
                    q = card.column(0).toDouble();
                    price = card.column(1).toDouble();
                }
                card.reset();
                const double newQ = q + p.AditMnozstvi;
                const double newPrice = p.Prijem && newQ != 0 ? (q * price + p.AditMnozstvi * p.JednCena) / newQ : price;
                bindAll(movement, {1000000 + i, h.DoklSRada, h.DoklSCislo, p.Klic, h.DokladS, h.KdyUskutUP, p.Pohyb,
                                   p.Prijem ? 1 : -1, p.PolozkaSkladu, *p.Mnozstvi, p.AditMnozstvi, p.JednCena,
                                   *p.Mnozstvi * p.JednCena, p.Prijem ? p.JednCena : price, newQ, h.Firma,
                                   h.FirmaNazev});
                movement.exec();
                bindAll(update, {newQ, newPrice, h.KdyUskutUP, p.JednCena, p.PolozkaSkladu});
                update.exec();
                commit.exec();
            }
        }
    });
}
BENCHMARK(BM_SklOperItemSavesRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
