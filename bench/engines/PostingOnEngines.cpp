// The posting engine and the rebuild of the running totals (the trial balance) on each engine, each
// against that engine's raw client doing the same writes or the same grouping in the same run.
#include "bench/engines/EngineSites.h"
#include "bench/engines/RawClient.h"

#include "bench/support/PostingCompany.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <random>

namespace {
constexpr int JournalLines = 100000;
constexpr int Batch = 500;

// A company whose journal holds JournalLines lines, with the chart, kinds and VAT type they use.
struct Company
{
    explicit Company(const QString &root)
        : db(std::make_unique<TDatabase>(root + QStringLiteral("/CDATA/S")))
    {
        CreateLDataSTables(*db);
        CreateCDataSTables(*db);
        TUnitOfWork unit(*db);
        PostingCompany::FillLists(*db);
        unit.Commit();
        fillJournal();
    }

    void fillJournal()
    {
        auto raw = RawClient::For(*db);
        const int insert = raw->prepare(
            QStringLiteral("INSERT INTO \"CDENIK\" (\"DoklRada\", \"DoklCislo\", \"Klic\", \"Poradi\", \"Doklad\", "
                           "\"KdyUcPripad\", \"Agenda\", \"Text\", \"Druh\", \"UcetMD\", \"UcetD\", \"SmerPlatby\", "
                           "\"Firma\", \"Celkem\", \"Mesic\", \"Rok\") VALUES ('HIS', ?, 0, ?, ?, ?, 'P', "
                           "'Tržba za zboží', ?, ?, ?, 'P', 'FIRMA', ?, 1, 2005)"));
        std::mt19937 random(7);
        const int accounts = PostingCompany::Synthetic * PostingCompany::Analytic;
        raw->begin();
        for (int i = 0; i < JournalLines; ++i) {
            const QString cislo = QStringLiteral("%1").arg(i / 2, 9, 10, QLatin1Char('0'));
            raw->run(insert, {cislo, i % 2, QString(QStringLiteral("HIS") + cislo),
                              QDate(2005, 1, 1).addDays(i % 365).toString(Qt::ISODate), PostingCompany::Druhy()[i % 3],
                              PostingCompany::analytic(int(random() % accounts)),
                              PostingCompany::analytic(int(random() % accounts)), double(random() % 100000) / 100});
        }
        raw->commit();
    }

    std::unique_ptr<TDatabase> db;
    int next = 0;
};

Company &company(const QString &root)
{
    static std::map<QString, std::unique_ptr<Company>> made;
    if (made.empty())
        AtEnd([] { made.clear(); });
    std::unique_ptr<Company> &c = made[root];
    if (!c)
        c = std::make_unique<Company>(root);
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

void documentsPerSecond(benchmark::State &state, int perIteration)
{
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * perIteration, benchmark::Counter::kIsRate);
}

// Documents of a base line and a VAT line with every running total, Batch of them in one unit.
void PostBatch(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    TPostingEngine engine(*c.db, settingsOf(*c.db));
    for (auto _ : state) {
        TUnitOfWork unit(*c.db);
        for (int i = 0; i < Batch; ++i) {
            TPostToDenikArgs a = PostingCompany::Document(c.next++);
            a.InTransaction = true;
            if (engine.PostToDenik(a) != TPostResult::Posted)
                state.SkipWithError("nezaúčtováno");
        }
        unit.Commit();
    }
    documentsPerSecond(state, Batch);
}
[[maybe_unused]] const bool postBatch =
    OnEngines("PostBatch", PostBatch, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// The same writes as raw statements: remove the old lines, write two lines, move the four account sides
// with their synthetic accounts, the kind and the company's change stamp.
void PostBatchRaw(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    auto raw = RawClient::For(*c.db);
    const int del = raw->prepare(
        QStringLiteral("DELETE FROM \"CDENIK\" WHERE \"DoklRada\" = ? AND \"DoklCislo\" = ? AND \"Klic\" = ?"));
    const int ins = raw->prepare(QStringLiteral(
        "INSERT INTO \"CDENIK\" (\"DoklRada\", \"DoklCislo\", \"Klic\", \"Poradi\", \"Doklad\", \"KdyUcPripad\", "
        "\"Agenda\", \"Text\", \"Druh\", \"UcetMD\", \"UcetD\", \"SmerPlatby\", \"Celkem\", \"Mesic\", \"Rok\") "
        "VALUES (?, ?, 0, ?, ?, ?, 'P', ?, 'PRI', ?, ?, 'P', ?, 6, 2005)"));
    const int md =
        raw->prepare(QStringLiteral("UPDATE \"LROZVRH\" SET \"ObratMD\" = \"ObratMD\" + ? WHERE \"Ucet\" = ?"));
    const int d = raw->prepare(QStringLiteral("UPDATE \"LROZVRH\" SET \"ObratD\" = \"ObratD\" + ? WHERE \"Ucet\" = ?"));
    const int druh = raw->prepare(QStringLiteral("UPDATE \"LDRUHY\" SET \"Obrat\" = \"Obrat\" + ? WHERE \"Druh\" = ?"));
    const int stamp = raw->prepare(QStringLiteral("UPDATE \"LFIRMA\" SET \"DatumCasZmenyDeniku\" = ?"));
    for (auto _ : state) {
        raw->begin();
        for (int i = 0; i < Batch; ++i) {
            const TPostToDenikArgs a = PostingCompany::Document(c.next++);
            raw->run(del, {a.Key.Rada, a.Key.Cislo, 0});
            for (int poradi : {0, 1}) {
                const double amount = poradi ? 21 : 100;
                const QString credit = poradi ? PostingCompany::analytic(0) : a.UcetD;
                raw->run(ins, {a.Key.Rada, a.Key.Cislo, poradi, a.Doklad, a.KdyUcPripad.toString(Qt::ISODate),
                               poradi ? QStringLiteral("DPH Tržba") : a.Text, a.UcetMD, credit, amount});
                for (const QString &ucet : {a.UcetMD, a.UcetMD.left(3)})
                    raw->run(md, {amount, ucet});
                for (const QString &ucet : {credit, credit.left(3)})
                    raw->run(d, {amount, ucet});
                raw->run(druh, {amount, QStringLiteral("PRI")});
            }
            raw->run(stamp, {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))});
        }
        raw->commit();
    }
    documentsPerSecond(state, Batch);
}
[[maybe_unused]] const bool postBatchRaw =
    OnEngines("PostBatchRaw", PostBatchRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// One interactive save: one document in its own unit, committed.
void PostInteractive(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    TPostingEngine engine(*c.db, settingsOf(*c.db));
    for (auto _ : state)
        if (engine.PostToDenik(PostingCompany::Document(c.next++)) != TPostResult::Posted)
            state.SkipWithError("nezaúčtováno");
}
[[maybe_unused]] const bool postInteractive =
    OnEngines("PostInteractive", PostInteractive, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(50); });

// The trial balance: every running total rebuilt from the whole journal, undone afterwards.
void RebuildTotals(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    const TPostingSettings settings = settingsOf(*c.db);
    for (auto _ : state) {
        TUdrzbaTotals udrzba(*c.db, settings);
        udrzba.BeginUdrzba();
        udrzba.PrepocetObratu();
        udrzba.EndUdrzba(false);
    }
}
[[maybe_unused]] const bool rebuildTotals =
    OnEngines("RebuildTotals", RebuildTotals, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// Raw: the sums per account and side, nothing written.
void TrialBalanceRaw(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    auto raw = RawClient::For(*c.db);
    const int debit =
        raw->prepare(QStringLiteral("SELECT \"UcetMD\", SUM(\"Celkem\") FROM \"CDENIK\" GROUP BY \"UcetMD\""));
    const int credit =
        raw->prepare(QStringLiteral("SELECT \"UcetD\", SUM(\"Celkem\") FROM \"CDENIK\" GROUP BY \"UcetD\""));
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->run(debit, {}, 1) + raw->run(credit, {}, 1));
}
[[maybe_unused]] const bool trialBalanceRaw =
    OnEngines("TrialBalanceRaw", TrialBalanceRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
} // namespace
