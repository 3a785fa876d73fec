// The posting engine against raw SQLite doing the same writes, on journals of 0, 100,000 and 1,000,000
// lines, and the rebuild of the running totals (the trial balance) against the raw grouping query.
#include "bench/support/PostingCompany.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

// A company whose journal already holds Lines lines, with the chart, kinds and VAT type they use.
struct Company
{
    explicit Company(int lines)
    {
        db = std::make_unique<TDatabase>(dir.path() + QStringLiteral("/CDATA/S"));
        CreateLDataSTables(*db);
        CreateCDataSTables(*db);
        TUnitOfWork unit(*db);
        PostingCompany::FillLists(*db);
        std::mt19937 random(7);
        SqliteStatement insert(
            EngineHandle(*db),
            QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                           "Agenda, Text, Druh, UcetMD, UcetD, SmerPlatby, Firma, Celkem, Mesic, Rok) "
                           "VALUES ('HIS', ?, 0, ?, ?, ?, 'P', 'Tržba za zboží', ?, ?, ?, 'P', "
                           "'FIRMA', ?, 1, 2005)"));
        const int accounts = PostingCompany::Synthetic * PostingCompany::Analytic;
        for (int i = 0; i < lines; ++i) {
            const QString cislo = QStringLiteral("%1").arg(i / 2, 9, 10, QLatin1Char('0'));
            insert.bind(1, cislo);
            insert.bind(2, i % 2);
            insert.bind(3, QString(QStringLiteral("HIS") + cislo));
            insert.bind(4, QDate(2005, 1, 1).addDays(i % 365).toString(Qt::ISODate));
            insert.bind(5, PostingCompany::Druhy()[i % 3]);
            insert.bind(6, PostingCompany::analytic(int(random() % accounts)));
            insert.bind(7, PostingCompany::analytic(int(random() % accounts)));
            insert.bind(8, double(random() % 100000) / 100);
            insert.exec();
        }
        unit.Commit();
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    int next = 0;
};

// Built once per size and kept for the run; closed before the application ends.
std::map<int, std::unique_ptr<Company>> companies;

Company &company(int lines)
{
    std::unique_ptr<Company> &c = companies[lines];
    if (!c)
        c = std::make_unique<Company>(lines);
    return *c;
}

TPostingSettings settingsOf(TDatabase &db)
{
    TPostingSettings s;
    s.IsPU = true;
    s.PlatDPH = true;
    LoadFirmaSettings(db, s);
    return s;
}

const int kBatch = 2000;

// Documents of a base line and a VAT line with every running total, kBatch of them in one unit.
void BM_PostBatch(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    TPostingEngine engine(*c.db, settingsOf(*c.db));
    for (auto _ : state) {
        TUnitOfWork unit(*c.db);
        for (int i = 0; i < kBatch; ++i) {
            TPostToDenikArgs a = PostingCompany::Document(c.next++);
            a.InTransaction = true;
            if (engine.PostToDenik(a) != TPostResult::Posted)
                state.SkipWithError("nezaúčtováno");
        }
        unit.Commit();
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostBatch)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same writes as raw statements: remove the old lines, write two lines, move the four account
// sides with their synthetic accounts, the kind and the company's change stamp.
void BM_PostBatchRaw(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(*c.db);
    SqliteStatement del(h, QStringLiteral("DELETE FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ?"));
    SqliteStatement ins(
        h, QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Agenda, "
                          "Text, Druh, UcetMD, UcetD, SmerPlatby, Celkem, Mesic, Rok) "
                          "VALUES (?, ?, 0, ?, ?, ?, 'P', ?, 'PRI', ?, ?, 'P', ?, 6, 2005)"));
    SqliteStatement md(h, QStringLiteral("UPDATE LROZVRH SET ObratMD = ObratMD + ? WHERE Ucet = ?"));
    SqliteStatement d(h, QStringLiteral("UPDATE LROZVRH SET ObratD = ObratD + ? WHERE Ucet = ?"));
    SqliteStatement druh(h, QStringLiteral("UPDATE LDRUHY SET Obrat = Obrat + ? WHERE Druh = ?"));
    SqliteStatement stamp(h, QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = ?"));
    for (auto _ : state) {
        TUnitOfWork unit(*c.db);
        for (int i = 0; i < kBatch; ++i) {
            const TPostToDenikArgs a = PostingCompany::Document(c.next++);
            del.bind(1, a.Key.Rada);
            del.bind(2, a.Key.Cislo);
            del.bind(3, 0);
            del.exec();
            for (int poradi : {0, 1}) {
                const double amount = poradi ? 21 : 100;
                const QString credit = poradi ? PostingCompany::analytic(0) : a.UcetD;
                ins.bind(1, a.Key.Rada);
                ins.bind(2, a.Key.Cislo);
                ins.bind(3, poradi);
                ins.bind(4, a.Doklad);
                ins.bind(5, a.KdyUcPripad.toString(Qt::ISODate));
                ins.bind(6, poradi ? QStringLiteral("DPH Tržba") : a.Text);
                ins.bind(7, a.UcetMD);
                ins.bind(8, credit);
                ins.bind(9, amount);
                ins.exec();
                // each side's analytic account and its synthetic account
                for (const QString &ucet : {a.UcetMD, a.UcetMD.left(3)}) {
                    md.bind(1, amount);
                    md.bind(2, ucet);
                    md.exec();
                }
                for (const QString &ucet : {credit, credit.left(3)}) {
                    d.bind(1, amount);
                    d.bind(2, ucet);
                    d.exec();
                }
                druh.bind(1, amount);
                druh.bind(2, QStringLiteral("PRI"));
                druh.exec();
            }
            stamp.bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            stamp.exec();
        }
        unit.Commit();
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostBatchRaw)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One interactive save: one document in its own unit, committed to the disk.
void BM_PostInteractive(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    TPostingEngine engine(*c.db, settingsOf(*c.db));
    for (auto _ : state)
        if (engine.PostToDenik(PostingCompany::Document(c.next++)) != TPostResult::Posted)
            state.SkipWithError("nezaúčtováno");
}
BENCHMARK(BM_PostInteractive)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trial balance: every running total rebuilt from the whole journal (accounts with their
// opening balances and turnovers, synthetic accounts, kinds), undone afterwards.
void BM_RebuildTotals(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    const TPostingSettings settings = settingsOf(*c.db);
    for (auto _ : state) {
        TUdrzbaTotals udrzba(*c.db, settings);
        udrzba.BeginUdrzba();
        udrzba.PrepocetObratu();
        udrzba.EndUdrzba(false);
    }
}
BENCHMARK(BM_RebuildTotals)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Raw: the sums per account and side, nothing written; grouped by the covering indexes, or (the
// second) under the Czech collation the account columns had before.
void trialBalanceRaw(benchmark::State &state, const QString &collation)
{
    Company &c = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(*c.db);
    for (auto _ : state) {
        double total = 0;
        for (const char *side : {"UcetMD", "UcetD"}) {
            SqliteStatement st(
                h,
                QStringLiteral("SELECT %1, SUM(Celkem) FROM CDENIK GROUP BY %1%2").arg(QLatin1String(side), collation));
            while (st.step())
                total += st.column(1).toDouble();
        }
        benchmark::DoNotOptimize(total);
    }
}
void BM_TrialBalanceRaw(benchmark::State &state)
{
    trialBalanceRaw(state, QString());
}
void BM_TrialBalanceRawCzechCollation(benchmark::State &state)
{
    trialBalanceRaw(state, QStringLiteral(" COLLATE CS"));
}
BENCHMARK(BM_TrialBalanceRaw)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrialBalanceRawCzechCollation)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    companies.clear();
    return 0;
}
