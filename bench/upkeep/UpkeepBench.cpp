// The accounting data maintenance of a company with 100,000 cash vouchers and a journal of 1,000,000
// lines, against raw SQLite statements that rebuild the same totals and payments in the same run.
#include "bench/support/BenchMain.h"
#include "bench/support/PostingCompany.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/posting/AccountingUpkeep.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {
constexpr int kDocuments = 100000;
constexpr int kJournalLines = 1000000;
constexpr int kReceivables = 2000;

// SQLite numbers parameters from 1, hence i + 1. The caller prepares the statement once and passes
// it in again for each row, so the values must follow the order of its question marks.
void runRaw(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}

// The company: the posting benchmarks' chart and kinds, one cash series, receivables paid by every
// fifth voucher, and the journal's history.
struct UpkeepCompany
{
    UpkeepCompany()
    {
        db = std::make_unique<TDatabase>(dir.path() + QStringLiteral("/CDATA/S"));
        CreateLDataSTables(*db);
        CreateCDataSTables(*db);
        // One unit of work spans the whole filling, so over a million inserts are committed
        // together at the end instead of one by one.
        TUnitOfWork unit(*db);
        PostingCompany::FillLists(*db);
        // The vouchers below carry this same series in DoklRada; the raw totals per series find
        // them through it.
        db->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Mena, PS, Prijem, Vydej) VALUES ('PP', 'CZK', 0, 0, 0)"));
        sqlite3 *h = EngineHandle(*db);
        SqliteStatement pz(h, QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, Agenda, SmerPlatby, Mena, "
                                             "TypDokladu, Celkem, CelkemVlastni, ZpusobUctovani, Uctovano) "
                                             "VALUES ('FV', ?, 'PZ', 'P', 'CZK', 'F', 1210, 1210, 'N', 'N')"));
        for (int i = 0; i < kReceivables; ++i)
            runRaw(pz, {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
        SqliteStatement voucher(h, QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, Druh, SmerPlatby, "
                                                  "Castka, CastkaVlastni, KdyUcPripad, DoklSRada, DoklSCislo, "
                                                  "ZpusobUctovani, Uctovano) VALUES ('PP', ?, ?, ?, ?, 121, 121, ?, "
                                                  "?, ?, 'A', 'A')"));
        for (int n = 0; n < kDocuments; ++n) {
            const QString cislo = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
            // Multiples of 5 taken modulo 2,000 give 400 different numbers, so the 20,000 paying
            // vouchers fall on 400 receivables, 50 on each, and the other 1,600 stay unpaid. Both
            // n and the receivable's number are padded to the width used when the rows were
            // inserted, as the codes are compared as text.
            const bool pays = n % 5 == 0;
            runRaw(voucher, {cislo, QString(QStringLiteral("PP") + cislo),
                             n % 3 ? QStringLiteral("PRI") : QStringLiteral("VYD"),
                             n % 3 ? QStringLiteral("P") : QStringLiteral("V"),
                             QDate(2005, 6, 1).addDays(n % 100),
                             pays ? QVariant(QStringLiteral("FV")) : QVariant(),
                             pays ? QVariant(QStringLiteral("%1").arg(n % kReceivables, 6, 10, QLatin1Char('0')))
                                  : QVariant()});
        }
        // The fixed seed gives the same sequence of random numbers in each run, so results of
        // different runs can be compared.
        std::mt19937 random(7);
        SqliteStatement line(h, PostingCompany::HistoryInsert());
        for (int i = 0; i < kJournalLines; ++i)
            runRaw(line, PostingCompany::HistoryLine(i, random));
        unit.Commit();
    }

    // Must stay above db: members are destroyed in reverse order, so the database is closed before
    // its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

// A pointer rather than a static inside company(), so that main can release the company through
// the callback it hands to RunBenchmarks.
std::unique_ptr<UpkeepCompany> g_company;

UpkeepCompany &company()
{
    // Built by whichever benchmark asks first. Both ask before their timed loop, so the building
    // is not measured, and both work on the same data, the later one on what the earlier one left.
    if (!g_company)
        g_company = std::make_unique<UpkeepCompany>();
    return *g_company;
}

// A maintenance item for running without a window: it is set to running on construction, and its
// PumpMessages does nothing, so no event handling through that hook enters the measured time.
class TQuietItem : public TUdrzbaItem
{
public:
    TQuietItem()
        : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
    {
        SetCheckState(usRunning);
        // TOVREL_UPKEEP_PASSES=1 prints each pass's time, to see where a run spends it
        if (qEnvironmentVariableIsSet("TOVREL_UPKEEP_PASSES"))
            OnCheckEnd = [](TUdrzbaItem &item, const QStringList &, const QStringList &, const QStringList &,
                            qint64 ms) { std::fprintf(stderr, "%s: %lld ms\n", qPrintable(item.CheckCaption()), ms); };
    }

protected:
    void PumpMessages() override {}
};

// The whole maintenance: the tables held, every step under its check pass, one unit of work.
void BM_AccountingUpkeep(benchmark::State &state)
{
    UpkeepCompany &c = company();
    const TPostingSettings settings = PostingCompany::Settings(*c.db);
    for (auto _ : state) {
        TQuietItem item;
        if (TAccountingUpkeep(*c.db, settings).Run(item, {false, false}) != TAccountingUpkeep::TOutcome::Done)
            state.SkipWithError("the maintenance did not finish");
    }
}
BENCHMARK(BM_AccountingUpkeep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Raw: the same totals and payments by set statements, committed: kinds, chart, series, the paid
// amounts and dates of the receivables, their work rows and payment states.
void BM_AccountingUpkeepRaw(benchmark::State &state)
{
    UpkeepCompany &c = company();
    sqlite3 *h = EngineHandle(*c.db);
    // Prepares the statement anew on each call, so the raw time includes preparing as well as
    // running it.
    const auto exec = [h](const char *sql) {
        SqliteStatement st(h, QString::fromUtf8(sql));
        st.exec();
    };
    for (auto _ : state) {
        // Takes the write lock at once instead of at the first UPDATE; everything up to COMMIT
        // then becomes one transaction.
        exec("BEGIN IMMEDIATE");
        exec("UPDATE LDRUHY SET Obrat = 0");
        exec("UPDATE LSLOUPCE SET Obrat = 0, Rozpocet = NULL");
        exec("UPDATE LROZVRH SET PSMD = 0, PSD = 0, ObratMD = 0, ObratD = 0");
        exec("UPDATE LDOKLADY SET PS = 0, Prijem = 0, Vydej = 0");
        // A CASE without ELSE yields NULL, which SUM skips, and COALESCE turns the NULL of a
        // series without vouchers into 0. For PP as filled above, 66,666 receipts and 33,334
        // payments of 121 give Prijem 8,066,586 and Vydej 4,033,414.
        exec("UPDATE LDOKLADY SET Prijem = (SELECT COALESCE(SUM(CASE WHEN SmerPlatby = 'P' THEN Castka END), 0) "
             "FROM CPOKL WHERE DoklRada = LDOKLADY.Rada AND Druh <> 'PS'), Vydej = (SELECT COALESCE(SUM(CASE WHEN "
             "SmerPlatby = 'V' THEN Castka END), 0) FROM CPOKL WHERE DoklRada = LDOKLADY.Rada AND Druh <> 'PS')");
        // A temporary table lasts as long as the connection, so later iterations find it already
        // there and only empty it. Its key is the pair by which the receivables look up their
        // payments.
        exec("CREATE TEMP TABLE IF NOT EXISTS paid (r TEXT, c TEXT, s REAL, v REAL, d1 TEXT, d2 TEXT, "
             "PRIMARY KEY (r, c))");
        exec("DELETE FROM paid");
        // A voucher in the receivable's own direction adds to the paid amount, one in the opposite
        // direction subtracts. Receivable 000000 has 33 vouchers of P and 17 of V, so it comes to
        // 16 × 121 = 1936. Vouchers that pay nothing have no receivable to join and drop out.
        exec("INSERT INTO paid SELECT p.DoklSRada, p.DoklSCislo, SUM(CASE WHEN z.SmerPlatby = p.SmerPlatby THEN "
             "p.Castka ELSE -p.Castka END), SUM(CASE WHEN z.SmerPlatby = p.SmerPlatby THEN p.CastkaVlastni ELSE "
             "-p.CastkaVlastni END), MIN(p.KdyUcPripad), MAX(p.KdyUcPripad) FROM CPOKL p JOIN CPZ z ON z.DoklSRada = "
             "p.DoklSRada AND z.DoklSCislo = p.DoklSCislo GROUP BY p.DoklSRada, p.DoklSCislo");
        // A receivable without vouchers has no row in paid: its amounts become 0 and its dates
        // NULL.
        exec("UPDATE CPZ SET Uhrazeno = COALESCE((SELECT s FROM paid WHERE r = DoklSRada AND c = DoklSCislo), 0), "
             "UhrazVlastni = COALESCE((SELECT v FROM paid WHERE r = DoklSRada AND c = DoklSCislo), 0), "
             "DatumPrvniUhrady = (SELECT d1 FROM paid WHERE r = DoklSRada AND c = DoklSCislo), "
             "DatumPoslUhrady = (SELECT d2 FROM paid WHERE r = DoklSRada AND c = DoklSCislo)");
        // Reads the Uhrazeno set by the statement before, so it has to come after it. The 1936
        // paid on a Celkem of 1210 gives V, and the 1,600 receivables without vouchers get N.
        exec("UPDATE CPZ SET StavUhrad = CASE WHEN Uhrazeno = 0 THEN 'N' WHEN Uhrazeno < Celkem THEN 'C' WHEN "
             "Uhrazeno = Celkem THEN 'U' ELSE 'V' END");
        exec("DELETE FROM CPZZ");
        exec("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) SELECT DoklSRada, DoklSCislo, SmerPlatby, "
             "Mena FROM CPZ");
        for (const char *side : {"MD", "D"}) {
            // %1 becomes MD and then D, so each side's turnover and opening balance are summed
            // over that side's account column. Lines of the kind PS count only towards the opening
            // balance. The converted text is a temporary that lives until the call ends, long
            // enough for exec to copy it.
            exec(QStringLiteral("UPDATE LROZVRH SET Obrat%1 = COALESCE((SELECT SUM(Celkem) FROM CDENIK WHERE Ucet%1 = "
                                "LROZVRH.Ucet AND Druh <> 'PS'), 0), PS%1 = COALESCE((SELECT SUM(Celkem) FROM CDENIK "
                                "WHERE Ucet%1 = LROZVRH.Ucet AND Druh = 'PS'), 0)")
                     .arg(QLatin1String(side))
                     .toUtf8()
                     .constData());
        }
        // The test on PS looks at the outer row, so for that kind the subquery finds no lines and
        // its turnover is 0.
        exec("UPDATE LDRUHY SET Obrat = COALESCE((SELECT SUM(Celkem) FROM CDENIK WHERE CDENIK.Druh = LDRUHY.Druh AND "
             "LDRUHY.Druh <> 'PS'), 0)");
        exec("COMMIT");
    }
}
BENCHMARK(BM_AccountingUpkeepRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    // Dropping the company here closes the database and removes its temporary folder without
    // waiting for the destruction of globals.
    return RunBenchmarks(argc, argv, [] { g_company.reset(); });
}
