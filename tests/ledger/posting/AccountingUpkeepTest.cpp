/*
 * Checks that accounting maintenance rebuilds the running totals from the journal, and that a run
 * which is stopped, fails, is refused or is killed leaves the data whole. Most tests follow one
 * path: post through the engine, note the totals, move them away with direct SQL, run the
 * maintenance and compare. The maintenance item used here collects pass captions and messages, so
 * tests can also check what the user is told. Two disabled tests are not checks but the bodies of
 * child processes, which play another station on the same database folder.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/posting/AccountingUpkeep.h"
#include "ledger/posting/TrackedPeriod.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

namespace {
// The parent test puts its database folder into this variable, and the child process opens the
// same folder from it.
const char *const kUpkeepFolder = "TOVREL_UPKEEP_FOLDER";
const char *const kUpkeepMode = "TOVREL_UPKEEP_MODE";

// A maintenance item that records its protocol and can be told to stop at a pass.
class TRecordedItem : public TUdrzbaItem
{
public:
    TRecordedItem()
        : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
    {
        // The tests call the maintenance directly, so the item is put into the running state by
        // hand.
        SetCheckState(usRunning);
        // The handlers keep a pointer to this item, so it must stay where it was built: a copy
        // would go on writing into the original.
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { Captions << caption; };
        // Returning true asks the run to stop. With StopAt empty nothing matches, not even an
        // empty caption, so by default a run goes to its end.
        OnCheckStep = [this](TUdrzbaItem &, const QString &caption, const QString &, int) {
            return !StopAt.isEmpty() && caption == StopAt;
        };
        // The three lists are joined into one, so an empty Protocol means that the run had nothing
        // at all to report.
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
            Protocol << w << e << c;
        };
    }
    QStringList Captions, Protocol;
    QString StopAt;

protected:
    // No user interface needs to stay alive during these runs, so nothing is pumped.
    void PumpMessages() override {}
};

// Builds a fresh upkeep object for each call, so no state passes from one run to the next. The
// first option tells whether documents are to be posted again.
TAccountingUpkeep::TOutcome runUpkeep(TDatabase &db, const TPostingSettings &s, TRecordedItem &item, bool repost = false)
{
    TAccountingUpkeep upkeep(db, s);
    return upkeep.Run(item, {repost, false});
}

// Totals moved away from what the journal gives, as a damaged or interrupted save would leave them.
// Single-entry books keep no chart balances, so their chart is left alone.
void damageTotals(TDatabase &db, bool chart = true)
{
    // NULL plus a number stays NULL in SQL, so without COALESCE an empty total would not be moved
    // at all. With it 100 becomes 107 and NULL becomes 7.
    db.ExecSQL(QStringLiteral("UPDATE LDRUHY SET Obrat = COALESCE(Obrat, 0) + 7"));
    db.ExecSQL(QStringLiteral("UPDATE LSLOUPCE SET Obrat = COALESCE(Obrat, 0) + 3"));
    if (chart)
        db.ExecSQL(QStringLiteral("UPDATE LROZVRH SET ObratMD = COALESCE(ObratMD, 0) + 5, PSD = COALESCE(PSD, 0) + 1"));
    // One amount is shifted and the other overwritten with a fixed 2, so the original can't be had
    // back by subtracting; it has to come from the records.
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + 11, UhrazVlastni = 2"));
}

// One parameter set. The seed is fixed, so a failing sequence of postings can be repeated exactly.
struct TRandomRun
{
    const char *name;
    unsigned seed;
    bool doubleEntry;
    bool trackedPeriod;
};

class UpkeepAfterRandomPostings : public PostingFixture, public testing::WithParamInterface<TRandomRun>
{};

// The running totals the engine kept document by document are what the maintenance rebuilds from the
// journal, also after they were damaged.
TEST_P(UpkeepAfterRandomPostings, RebuildsTheTotalsTheEngineKept)
{
    if (!GetParam().doubleEntry)
        useSingleEntry();
    // Copied after the possible change to single entry, because the engine's settings may differ
    // from then on.
    TPostingSettings settings = engine->Settings();
    if (GetParam().trackedPeriod) {
        ASSERT_TRUE(SetSledovaneObdobi(*db, settings, QDate(2005, 4, 1), QDate(2005, 9, 30)));
        // The engine is built again from these settings, so that the postings below and the
        // maintenance later count with the same tracked period.
        engine = std::make_unique<TPostingEngine>(*db, settings);
    }
    std::mt19937 random(GetParam().seed);
    // Gives a number from 0 to n - 1, since both ends of the distribution are included; n has to
    // be at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QStringList accounts{QStringLiteral("211001"), QStringLiteral("221"), QStringLiteral("311"),
                               QStringLiteral("321"),    QStringLiteral("501"), QStringLiteral("602"),
                               QStringLiteral("343110")};
    const QStringList kinds{QStringLiteral("PS"), QStringLiteral("PRI"), QStringLiteral("VYD"), QString()};
    // 120 steps over 40 numbers with two line keys each, thus 80 possible keys, make sure that
    // keys repeat and earlier lines are met again.
    for (int n = 0; n < 120; ++n) {
        const QString cislo = QStringLiteral("%1").arg(pick(40), 4, 10, QLatin1Char('0'));
        TPostingLineData d;
        // Old and new key are the same, so no step moves a line to another number.
        d.OldKey = d.Key = {QStringLiteral("PP"), cislo, pick(2)};
        // Adding 0 to 364 days covers 1 January to 31 December 2005. The tracked period takes in
        // 183 of those days, so about half the lines fall on either side of it.
        d.KdyUcPripad = QDate(2005, 1, 1).addDays(pick(365));
        d.Agenda = QStringLiteral("P");
        d.Druh = kinds[pick(int(kinds.size()))];
        d.SmerPlatby = pick(2) ? QStringLiteral("P") : QStringLiteral("V");
        // About one line in three is a payment, tied to document 001 of FV or FP, so that the paid
        // amounts are exercised as well.
        if (pick(3) == 0) {
            d.Uhrada = true;
            d.DoklSRada = pick(2) ? QStringLiteral("FV") : QStringLiteral("FP");
            d.DoklSCislo = QStringLiteral("001");
        }
        // Drawn as whole hundredths, from 0.01 to 1000.00.
        const double castka = std::uniform_int_distribution<int>(1, 100000)(random) / 100.0;
        if (pick(8) == 0) {
            // The drawn key may have no line yet; unposting is expected to report Posted in that
            // case too.
            ASSERT_EQ(engine->UnpostFromDenik(d.Key, true, 0), TPostResult::Posted);
        } else if (settings.IsPU) {
            TPostToDenikArgs a;
            // Assigns just the part common to both kinds of posting; the fields of the journal
            // itself are filled in below.
            static_cast<TPostingLineData &>(a) = d;
            // Both sides are drawn independently, so the same account can stand on debit and
            // credit of one line.
            a.UcetMD = accounts[pick(int(accounts.size()))];
            a.UcetD = accounts[pick(int(accounts.size()))];
            a.Castka = castka;
            a.ZpracovatDPH = pick(2) == 0;
            a.TypDPH = QStringLiteral("U");
            // The tax is not rounded: 10.01 gives 1.9019, so the kept and the rebuilt totals must
            // also agree on amounts finer than a hundredth.
            a.DPHz = castka * 0.19;
            ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
        } else {
            TPostToPenezniDenikArgs a;
            static_cast<TPostingLineData &>(a) = d;
            a.Sloupec = pick(2) ? QStringLiteral("01") : QStringLiteral("02");
            a.Celkem = castka;
            a.DPH = pick(2) ? castka * 0.16 : 0;
            ASSERT_EQ(engine->PostToPenezniDenik(a), TPostResult::Posted);
        }
    }
    // Taken before the damage; this is the state the maintenance has to arrive at.
    const TTotals incremental = StoredTotals(*db);
    damageTotals(*db, settings.IsPU);
    // Month and year in the journal are spoilt too, because the run has to derive them again from
    // the posting date.
    db->ExecSQL(QStringLiteral("UPDATE CDENIK SET Mesic = NULL, Rok = 1999"));
    TRecordedItem item;
    ASSERT_EQ(runUpkeep(*db, settings, item), TAccountingUpkeep::TOutcome::Done) << item.Protocol.join(u'\n').toStdString();
    const QStringList diff = CompareTotals(incremental, StoredTotals(*db));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    // Putting moved totals right is not reported as a finding, so the protocol stays empty even
    // after the damage above.
    EXPECT_TRUE(item.Protocol.isEmpty()) << item.Protocol.join(u'\n').toStdString();
    // every line carries the month and year of its posting date
    TSqlStatement dated(*db, QStringLiteral("SELECT KdyUcPripad, Mesic, Rok FROM CDENIK"));
    while (dated.step()) {
        const QDate date = dated.column(0).toDate();
        ASSERT_EQ(dated.column(1).toInt(), date.month()) << date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(dated.column(2).toInt(), date.year()) << date.toString(Qt::ISODate).toStdString();
    }
}

// The four sets pair both kinds of books with and without a tracked period, each with a seed of
// its own.
INSTANTIATE_TEST_SUITE_P(Seeds, UpkeepAfterRandomPostings,
                         testing::Values(TRandomRun{"DoubleEntry", 11, true, false},
                                         TRandomRun{"DoubleEntryTrackedPeriod", 12, true, true},
                                         TRandomRun{"SingleEntry", 13, false, false},
                                         TRandomRun{"SingleEntryTrackedPeriod", 14, false, true}),
                         [](const testing::TestParamInfo<TRandomRun> &info) { return std::string(info.param.name); });

class AccountingUpkeep : public PostingFixture
{
protected:
    // Counts the journal lines of one receivable in series PR; the helper returns a number that is
    // narrowed to int here.
    int pzLines(const QString &cislo)
    {
        return int(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'PZ' AND DoklRada = 'PR' AND "
                                        "DoklCislo = ?"),
                         {cislo}));
    }
    // A receivable of the agenda's own, posted with one journal line.
    void ownReceivable(const QString &cislo, const char *zpusob, const char *uctovano, bool withRow = true)
    {
        // Leaving the row out gives a journal line whose receivable does not exist, which is the
        // case the maintenance has to remove.
        if (withRow)
            db->ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, SmerPlatby, Mena, "
                                       "TypDokladu, Celkem, CelkemVlastni, UcetMD, UcetD, KdyUcPripad, ZpusobUctovani, "
                                       "Uctovano) VALUES ('PR', ?, ?, 'PZ', 'P', 'CZK', 'F', 500, 500, '311', '602', "
                                       "'2005-02-01', ?, ?)"),
                        QVariantList{cislo, QString(QStringLiteral("PR") + cislo), QString::fromLatin1(zpusob),
                                     QString::fromLatin1(uctovano)});
        TPostingLineData d;
        // The line repeats the inserted record: the same date, 500, and 311 against 602. A line
        // posted again from the record should therefore equal this one.
        d.OldKey = d.Key = {QStringLiteral("PR"), cislo, 0};
        d.KdyUcPripad = QDate(2005, 2, 1);
        d.Agenda = QStringLiteral("PZ");
        d.Druh = QStringLiteral("PRI");
        d.SmerPlatby = QStringLiteral("P");
        // The engine's settings choose the journal, so a case must switch to single entry before
        // it calls this helper.
        if (engine->Settings().IsPU) {
            TPostToDenikArgs a;
            static_cast<TPostingLineData &>(a) = d;
            a.UcetMD = QStringLiteral("311");
            a.UcetD = QStringLiteral("602");
            a.Castka = 500;
            ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
        } else {
            TPostToPenezniDenikArgs a;
            static_cast<TPostingLineData &>(a) = d;
            a.Sloupec = QStringLiteral("01");
            a.Celkem = 500;
            ASSERT_EQ(engine->PostToPenezniDenik(a), TPostResult::Posted);
        }
    }
};

// Journal lines of receivables go only where the run posts them again; none is lost for good.
TEST_F(AccountingUpkeep, ReceivableLinesStayUnlessPostedAgain)
{
    // One situation before a run with reposting and what must remain after it. uctovanoAfter is
    // not looked at when withRow is false, since there is no record to read it from.
    struct TCase
    {
        const char *name;
        bool doubleEntry;
        bool household;
        const char *zpusob, *uctovano;
        bool withRow;
        int linesAfter;
        const char *uctovanoAfter;
    };
    // With double entry an A/A record is posted again, so one line remains, while the line without
    // a record has nothing to be posted from and goes. R and M keep their line and flag; N keeps
    // its line but its flag becomes R. The single-entry books and the household keep both line and
    // flag even though reposting is asked for.
    const TCase cases[] = {
        {"DoubleEntryAutomaticPostedAgain", true, false, "A", "A", true, 1, "A"},
        {"DoubleEntryByHandKept", true, false, "A", "R", true, 1, "R"},
        {"DoubleEntryBeforeClosingKept", true, false, "A", "M", true, 1, "M"},
        {"DoubleEntryNotAutomaticKeptAsByHand", true, false, "N", "N", true, 1, "R"},
        {"DoubleEntryWithoutItsRecordRemoved", true, false, "A", "A", false, 0, ""},
        {"SingleEntryKept", false, false, "A", "A", true, 1, "A"},
        {"HouseholdKept", false, true, "A", "A", true, 1, "A"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and database, so that no line or flag of the previous case
        // is counted.
        QTemporaryDir caseDir;
        // The engine works on the old database, so it is released before db is replaced.
        engine.reset();
        db = OpenSeededPostingData(caseDir.path());
        engine = std::make_unique<TPostingEngine>(*db, DoubleEntrySettings(*db));
        if (!c.doubleEntry)
            useSingleEntry();
        TPostingSettings settings = engine->Settings();
        // The flag is set on the copy handed to the maintenance; the line itself is posted by the
        // engine as ordinary single entry.
        settings.IsDomacnost = c.household;
        ownReceivable(QStringLiteral("0001"), c.zpusob, c.uctovano, c.withRow);
        TRecordedItem item;
        ASSERT_EQ(runUpkeep(*db, settings, item, true), TAccountingUpkeep::TOutcome::Done)
            << item.Protocol.join(u'\n').toStdString();
        EXPECT_EQ(pzLines(QStringLiteral("0001")), c.linesAfter);
        if (c.withRow)
            EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Uctovano FROM CPZ WHERE DoklSRada = 'PR'")).toString(),
                      QString::fromLatin1(c.uctovanoAfter));
    }
}

// The payment state is read from the paid amounts the run has just rebuilt.
TEST_F(AccountingUpkeep, AFullyPaidInvoiceStaysPaid)
{
    // The series starts with an income of 0, so the 1000 expected at the end can only have come
    // from the voucher.
    db->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Mena, PS, Prijem, Vydej) VALUES ('PP', 'CZK', 0, 0, 0)"));
    // The voucher names FV 001 as the document it pays, which is how the invoice gets back its
    // paid 1000.
    db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Castka, CastkaVlastni, SmerPlatby, Druh, "
                               "DoklSRada, DoklSCislo, KdyUcPripad, ZpusobUctovani, Uctovano) VALUES ('PP', '0001', "
                               "1000, 1000, 'P', 'PRI', 'FV', '001', '2005-03-01', 'A', 'A')"));
    // The invoice starts as paid in full. If its state were judged while the paid amounts were
    // cleared for rebuilding, the U would be lost.
    db->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 1000, UhrazVlastni = 1000, StavUhrad = 'U' "
                               "WHERE DoklSRada = 'FV' AND DoklSCislo = '001'"));
    TRecordedItem item;
    ASSERT_EQ(runUpkeep(*db, engine->Settings(), item), TAccountingUpkeep::TOutcome::Done);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSRada = 'FV' AND DoklSCislo = '001'")),
                     1000);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT StavUhrad FROM CPZ WHERE DoklSRada = 'FV' AND DoklSCislo = '001'"))
                  .toString(),
              QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Prijem FROM LDOKLADY WHERE Rada = 'PP'")), 1000);
}

// A stopped run says so and leaves the data as they were.
TEST_F(AccountingUpkeep, AStoppedRunIsReportedStoppedAndChangesNothing)
{
    for (const char *cislo : {"0001", "0002", "0003"})
        ASSERT_EQ(engine->PostToDenik(document(QString::fromLatin1(cislo), 100, QStringLiteral("211001"),
                                               QStringLiteral("602"))),
                  TPostResult::Posted);
    // The totals are damaged first, so that a stopped run which had kept part of its work would
    // differ from the state noted next.
    damageTotals(*db);
    const TTotals before = StoredTotals(*db);
    TRecordedItem item;
    // The caption of the pass over the journal is the journal's own name from the settings, so the
    // run is stopped there.
    item.StopAt = engine->Settings().NazevDeniku;
    EXPECT_EQ(runUpkeep(*db, engine->Settings(), item), TAccountingUpkeep::TOutcome::Stopped);
    EXPECT_EQ(item.GetStatus(), usStopped);
    EXPECT_TRUE(item.Protocol.contains(QStringLiteral("Údržba účetnictví byla přerušena, data zůstala beze změny.")));
    // The closing pass is announced for a stopped run as well.
    EXPECT_EQ(item.Captions.last(), QStringLiteral("Dokončení údržby účetnictví"));
    // Compared with the damaged totals and not with correct ones: the stopped run must not even
    // have improved them.
    const QStringList diff = CompareTotals(before, StoredTotals(*db));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

// A step that fails names the document it failed on.
TEST_F(AccountingUpkeep, AFailingStepNamesItsDocument)
{
    db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Castka, SmerPlatby) VALUES ('PP', '0001', 10, "
                               "'P'), ('PP', '0002', 20, 'P')"));
    // a summary voucher: its sums are written again from its item
    db->ExecSQL(QStringLiteral("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, Castka, CastkaVlastni) VALUES "
                               "('PP', '0002', 1, 20, 20)"));
    // Updates of voucher 0002 are refused while this object lives, so it needs a name and has to
    // stay in scope for the whole run.
    const RefusedWrite refused(*db, QStringLiteral("CPOKL"), RefusedWrite::Kind::Update, QStringLiteral("DoklCislo"),
                               QStringLiteral("0002"));
    damageTotals(*db);
    const TTotals before = StoredTotals(*db);
    TRecordedItem item;
    EXPECT_EQ(runUpkeep(*db, engine->Settings(), item), TAccountingUpkeep::TOutcome::Failed);
    // Exactly one message names the voucher, so the failure is neither lost nor reported twice.
    EXPECT_TRUE(item.Protocol.filter(QStringLiteral("Doklad PP0002:")).size() == 1)
        << item.Protocol.join(u'\n').toStdString();
    // The damaged totals are still there, so the steps done before the failure were taken back.
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty());
}

// The other station: holds the receivables open until told to quit.
TEST(AccountingUpkeepChild, DISABLED_HoldsTheReceivables)
{
    // The name keeps this body out of a normal test run; the parent test starts it by its full
    // name in a second process.
    const QString folder = qEnvironmentVariable(kUpkeepFolder);
    TDatabase db(folder, TDatabase::OpenMode::Existing);
    // The parent looks for this user name in the refused run's protocol.
    db.SetUserName(QStringLiteral("Novák"));
    // The table is taken before the child begins to answer its parent, and it stays held because
    // db lives until serve returns.
    db.LockHooks().AcquireTable(folder, QStringLiteral("CPZ"), false);
    ChildProcess::serve([](const QStringList &) { ChildProcess::reply("ok"); });
}

TEST_F(AccountingUpkeep, AnotherStationKeepsTheRunFromStartingAndIsNamed)
{
    damageTotals(*db);
    const TTotals before = StoredTotals(*db);
    ChildProcess other(QStringLiteral("AccountingUpkeepChild.DISABLED_HoldsTheReceivables"),
                       {{QString::fromLatin1(kUpkeepFolder), db->Folder()}});
    // The run may start only after the child is ready; earlier it could find the table still free
    // and go through.
    ASSERT_TRUE(other.ready());
    TRecordedItem item;
    EXPECT_EQ(runUpkeep(*db, engine->Settings(), item), TAccountingUpkeep::TOutcome::Refused);
    EXPECT_EQ(item.Protocol.filter(QStringLiteral("Novák")).size(), 1) << item.Protocol.join(u'\n').toStdString();
    // Only the first caption was announced, so the run was refused before any rebuilding pass.
    EXPECT_EQ(item.Captions, QStringList{QStringLiteral("Inicializace údržby účetnictví")});
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty());
    // The child is let go after the checks, so the receivables were held during the whole run.
    other.send("quit");
}

// The killed station: runs maintenance over and over until it is killed.
TEST(AccountingUpkeepChild, DISABLED_RunsUntilKilled)
{
    const QString folder = qEnvironmentVariable(kUpkeepFolder);
    TDatabase db(folder, TDatabase::OpenMode::Existing);
    const TPostingSettings settings = DoubleEntrySettings(db);
    std::printf("running\n");
    // Output to a pipe is buffered, so without the flush the parent could wait for this line in
    // vain.
    std::fflush(stdout);
    for (;;) {
        // Each pass gets a new item in the running state, because the previous one has already
        // been through a whole run.
        TRecordedItem item;
        // The two marks enclose one run in the child's output; from them the parent tells whether
        // the kill came between them.
        ChildProcess::passStarts();
        TAccountingUpkeep(db, settings).Run(item, {false, false});
        ChildProcess::passEnds();
    }
}

// A killed run leaves the data as before it or as after it, never half rebuilt; some of the kills must
// come while a run has begun its writes, or the test would show nothing.
TEST_F(AccountingUpkeep, AKilledRunLeavesTheDataWhole)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    // 400 lines give the run something to work through. Amounts go from 10 to 409, the debit
    // account alternates, and every fifth line, 80 in all, pays invoice FV 001.
    for (int n = 0; n < 400; ++n) {
        TPostToDenikArgs a = document(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')), 10 + n,
                                      n % 2 ? QStringLiteral("211001") : QStringLiteral("221"), QStringLiteral("602"));
        a.Uhrada = n % 5 == 0;
        a.DoklSRada = QStringLiteral("FV");
        a.DoklSCislo = QStringLiteral("001");
        ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    }
    // The totals kept by the engine serve as the finished state, so no undisturbed run is needed
    // to obtain it.
    const TTotals rebuilt = StoredTotals(*db);
    std::mt19937 random(62);
    int insideARun = 0;
    // eight kills, and up to eight more while none has come inside a run
    int kills = 0;
    // A hit among the first eight kills ends the loop after the eighth. Without one it goes on
    // until the first hit, or until sixteen.
    for (int kill = 0; kill < 16 && (kill < 8 || insideARun == 0); ++kill) {
        ++kills;
        SCOPED_TRACE(kill);
        damageTotals(*db);
        // Noted anew each time, because the damage adds up when the previous kill left the data
        // unrebuilt: 100 becomes 107 and then 114.
        const TTotals damaged = StoredTotals(*db);
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kUpkeepFolder), db->Folder());
        child.setProcessEnvironment(env);
        // A disabled test needs this flag besides the filter; the filter alone would select it and
        // still not run it.
        child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=AccountingUpkeepChild.DISABLED_RunsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        // The line comes after the child has opened the database, so its start-up time is not
        // taken from the random delay.
        ASSERT_TRUE(ChildProcess::awaitLine(child, "running"));
        // A delay of 0 to 300 ms spreads the kills over different points of the passes.
        QThread::msleep(std::uniform_int_distribution<int>(0, 300)(random));
        child.kill();
        // The totals are read only after the process has ended, so no write of the child can still
        // be under way.
        child.waitForFinished();
        if (ChildProcess::killedInsidePass(child.readAllStandardOutput()))
            ++insideARun;
        const TTotals after = StoredTotals(*db);
        const bool asBefore = CompareTotals(damaged, after).isEmpty();
        const bool asAfter = CompareTotals(rebuilt, after).isEmpty();
        // Either complete state is accepted; a mixture of the two fails. The message lists the
        // differences from the rebuilt state only.
        EXPECT_TRUE(asBefore || asAfter) << CompareTotals(rebuilt, after).join(u'\n').toStdString();
    }
    std::printf("%d of %d kills came inside a run\n", insideARun, kills);
    // Kills that all fell between runs would satisfy the check above without testing anything, so
    // at least one hit is required.
    EXPECT_GT(insideARun, 0) << "no kill came while a run was writing";
}
} // namespace
