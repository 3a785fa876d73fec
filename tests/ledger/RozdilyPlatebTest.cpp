/*
 * Checks what one run of ZuctovatRozdilyPlateb writes off and what it leaves open. The fixture
 * creates one receivable and one payable of 1000 with nothing paid; a test changes their amounts
 * by SQL, calls run() and compares the journal, the settlement document, the paid sums and the
 * protocol. Haléř differences are bound by the limit, while exchange differences are taken when
 * the foreign amount is fully paid. The later tests show that a record which cannot be settled, or
 * whose settlement fails half way, leaves the stored state unchanged.
 */
#include "AgendaFixture.h"

#include "ledger/RozdilyPlateb.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDate>

namespace {

// The day of the run, which becomes the date of a settlement when the record is paid but carries
// no date of its last payment.
const QDate kRozdilyDay(2026, 3, 2);

// The payment differences of a double-entry company in CZK: the receivable FV001 on 311000 and the
// payable FP001 on 321000, each of 1000.00, written off into series ID through the company's accounts
// 548000/648000 (haléř differences) and 563000/663000 (exchange differences).
class RozdilyPlateb : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // The third argument is the next free number, so the first settlement is ID0001.
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        // FV and FP start at 002 because addRecord takes 001 without going through the series.
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("002"));
        addRada(QStringLiteral("FP"), QStringLiteral("PZ"), QStringLiteral("002"));
        // 549000 is absent, and the refusal test below needs it to be unknown.
        addAccounts({"311000", "321000", "548000", "648000", "563000", "663000", "602000", "501000"});
        // The first account of each pair takes expenses and the second revenues; which one is used
        // depends on who gains by the difference.
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetNedoplatkuNaklady = '548000', UcetNedoplatkuVynosy = "
                                    "'648000', UcetKurzRozNaklady = '563000', UcetKurzRozVynosy = '663000'"));
        // The receivable has its 311000 on the debit side, the payable its 321000 on the credit
        // side. A settlement posts against that account and leaves 602000 and 501000 alone.
        addRecord(QStringLiteral("FV"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        addRecord(QStringLiteral("FP"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("321000"));
        // Both records were inserted by SQL, so the open table has to be read again before a run
        // can find them.
        dmC->taPZ->Refresh();
    }
    void TearDown() override
    {
        // A failed test may leave a table in edit state; the edits are dropped before the base
        // class tears down what they depend on.
        cancelPending({dmC->taIntDoklSD, dmC->taIntDokl, dmC->taPZ});
        AgendaFixture::TearDown();
    }

    // Writes the record with its companion in CPZZ. Nothing is paid yet, so the full 1000 is open
    // and lies far above the limits used here.
    void addRecord(const QString &rada, const QString &smer, const QString &md, const QString &d)
    {
        // The accounting day is 2026-01-15, different from the day of the run, so a test can tell
        // which of the two a settlement took.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                    "Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, Text, Firma, ParZnak, UcetMD, "
                                    "UcetD, KdyUcPripad) VALUES (?, '001', ?, 'PZ', 'F', ?, 'CZK', 1000, 1000, 0, 0, "
                                    "'Faktura', 'ALFA', ?, ?, ?, ?)"),
                     {rada, QString(rada + QStringLiteral("001")), smer, QString(rada + QStringLiteral("001")), md, d,
                      QDate(2026, 1, 15)});
        db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby) VALUES (?, '001', ?)"),
                     {rada, smer});
    }
    TZuctovaniRozdilu run(int max = 1)
    {
        return ZuctovatRozdilyPlateb(*dmC, QStringLiteral("ID"), max, kRozdilyDay, {});
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toString(); }
    double number(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toDouble(); }
    // Covers the settlement, its series, the journal, the chart and the paid record, so comparing
    // two snapshots also reveals a partial write.
    QStringList state() { return snapshot({"CINTDOKL", "LDOKLADY", "CDENIK", "LROZVRH", "CPZ", "CPZZ"}); }
};

// A record's amounts before the run (an UPDATE of CPZ), the limit, and what the run leaves.
struct RozdilRow
{
    const char *name;
    const char *doklad; // FV001 or FP001
    // Becomes the SET part of the UPDATE, so it may also change the currency, the document type or
    // the cancellation.
    const char *amounts;
    // The largest difference in crowns that is written off; exchange differences are not held to
    // it.
    int max;
    const char *journal; // debit|credit|amount|agenda of the settlement; empty: none written
    const char *datum;   // the settlement's date; empty: none
    // Paid sums after the run, in the currency of the record and in the own currency; for a row
    // that settles nothing they equal what was set up.
    double uhrazeno, uhrazVlastni;
};

// A shortfall on a receivable is a loss: 1000 less 999.5 puts 0.5 on 548000 against 311000, and an
// overpayment swaps the sides and uses 648000. For a payable it is the reverse, so 0.3 underpaid
// goes to 648000. A foreign record compares own amounts once its currency is paid: 2500 against
// 2512.4 gives 12.4 on 563000, well over the limit of 1. The date is that of the last payment if
// there is one, the day of the run for other payments and the accounting day when there are just
// advances.
const RozdilRow kRozdilRows[] = {
    {"AReceivableUnderpaidByHalfACrownIsAnExpense", "FV001", "Uhrazeno = 999.5, UhrazVlastni = 999.5", 1,
     "548000|311000|0.5|ID", "2026-03-02", 1000, 1000},
    {"AnOverpaidReceivableIsARevenue", "FV001",
     "Uhrazeno = 1000.4, UhrazVlastni = 1000.4, DatumPoslUhrady = '2026-02-20'", 1, "311000|648000|0.4|ID",
     "2026-02-20", 1000, 1000},
    {"AnUnderpaidPayableIsARevenue", "FP001", "Uhrazeno = 999.7, UhrazVlastni = 999.7", 1, "321000|648000|0.3|ID",
     "2026-03-02", 1000, 1000},
    {"AnOverpaidPayableIsAnExpense", "FP001", "Uhrazeno = 1000.8, UhrazVlastni = 1000.8", 1, "548000|321000|0.8|ID",
     "2026-03-02", 1000, 1000},
    {"AForeignPayablePaidInItsCurrencyLosesItsOwnRemainderWhateverTheLimit", "FP001",
     "Mena = 'EUR', Celkem = 100, CelkemVlastni = 2500, Uhrazeno = 100, UhrazVlastni = 2512.4", 1,
     "563000|321000|12.4|ID", "2026-03-02", 100, 2500},
    {"AForeignReceivablePaidInItsCurrencyWithAnOwnShortfall", "FV001",
     "Mena = 'EUR', Celkem = 100, CelkemVlastni = 2500, Uhrazeno = 100, UhrazVlastni = 2490", 1,
     "563000|311000|10|ID", "2026-03-02", 100, 2500},
    {"AForeignReceivableWithAnOwnGain", "FV001",
     "Mena = 'EUR', Celkem = 100, CelkemVlastni = 2500, Uhrazeno = 100, UhrazVlastni = 2530", 1,
     "311000|663000|30|ID", "2026-03-02", 100, 2500},
    {"AdvancesAloneAreSettledOnTheAccountingDay", "FV001", "Zalohy = 999.5, ZalohyVlastni = 999.5", 1,
     "548000|311000|0.5|ID", "2026-01-15", 0.5, 0.5},
    {"ARemainderOfAHalerStaysOpen", "FV001", "Uhrazeno = 999.991, UhrazVlastni = 999.991", 1, "", "", 999.991,
     999.991},
    {"ARemainderAboveTheLimitStaysOpen", "FV001", "Uhrazeno = 998.99, UhrazVlastni = 998.99", 1, "", "", 998.99,
     998.99},
    {"AHigherLimitTakesIt", "FV001", "Uhrazeno = 998.99, UhrazVlastni = 998.99", 2, "548000|311000|1.01|ID",
     "2026-03-02", 1000, 1000},
    {"AProFormaIsNeverAHalerDifference", "FV001", "TypDokladu = 'P', Uhrazeno = 999.5, UhrazVlastni = 999.5", 1, "", "",
     999.5, 999.5},
    {"ACancelledRecordIsNoHalerDifference", "FV001", "Stornovano = 1, Uhrazeno = 999.5, UhrazVlastni = 999.5", 1, "",
     "", 999.5, 999.5},
    {"AForeignRecordNotPaidInItsCurrencyStaysOpen", "FV001",
     "Mena = 'EUR', Celkem = 100, CelkemVlastni = 2500, Uhrazeno = 90, UhrazVlastni = 2300", 1, "", "", 90, 2300},
};

// Joins the fixture with the table above; each row runs as a test of its own with freshly created
// records.
class RozdilyPlatebRows : public RozdilyPlateb, public testing::WithParamInterface<RozdilRow>
{};

} // namespace

TEST_P(RozdilyPlatebRows, SettleWhatIsLeftOpen)
{
    const RozdilRow &row = GetParam();
    const QString doklad = QString::fromLatin1(row.doklad);
    // The assignments are column names and values together and cannot be bound as a parameter; the
    // designation is bound.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET %1 WHERE DokladS = ?").arg(QString::fromLatin1(row.amounts)),
                 {doklad});
    // Some rows turn the record into EUR, and its companion has to carry the same currency.
    // addRecord leaves that column unset, so it is filled for CZK rows too.
    db().ExecSQL(QStringLiteral("UPDATE CPZZ SET Mena = (SELECT Mena FROM CPZ WHERE CPZ.DoklSRada = CPZZ.DoklSRada AND "
                                "CPZ.DoklSCislo = CPZZ.DoklSCislo)"));

    const TZuctovaniRozdilu done = run(row.max);

    const bool settles = *row.journal != 0;
    // The record a row does not name still has its 1000 open, above the limits of 1 and 2, so a
    // count of 1 can come just from the named one.
    EXPECT_EQ(done.Zuctovano, settles ? 1 : 0) << done.Protokol.join(u'\n').toStdString();
    EXPECT_EQ(journalText("Agenda", QStringLiteral("ID"), -1), QString::fromLatin1(row.journal));
    if (settles) {
        // Keeps the first ten characters, the date, should the value be returned with a time.
        EXPECT_EQ(text(QStringLiteral("SELECT KdyUcPripad FROM CINTDOKL")).left(10), QString::fromLatin1(row.datum));
        // the exchange accounts of the company are 563000 and 663000
        const QString journal = QString::fromLatin1(row.journal);
        // The wording follows from the account: 563000 or 663000 in the journal means an exchange
        // difference, other accounts a haléř settlement.
        const QString kind = journal.contains(QLatin1String("563000")) || journal.contains(QLatin1String("663000"))
                                 ? QStringLiteral("Kurzový rozdíl")
                                 : QStringLiteral("Haléřové vyrovnání");
        // For FV001 the joined value is "FV001|ALFA|FV001|Haléřové vyrovnání|Haléřové vyrovnání
        // FV001". In SQL a NULL in one of the columns would make the whole value NULL, so a column
        // left unfilled fails here too.
        EXPECT_EQ(text(QStringLiteral("SELECT DokladS || '|' || Firma || '|' || ParZnak || '|' || Text || '|' || "
                                      "Poznamka FROM CINTDOKL")),
                  QStringLiteral("%1|ALFA|%1|%2|%2 %1").arg(doklad, kind));
        EXPECT_TRUE(done.Protokol.contains(QStringLiteral("Úhrada dokladu %1 byla dorovnána dokladem ID0001").arg(doklad)));
        EXPECT_EQ(done.Protokol.last(), QStringLiteral("Zúčtováno 1 záznamů haléřového vyrovnání a kurzových rozdílů"));
    } else {
        // Nothing may be left behind, not even a document without journal lines.
        EXPECT_EQ(count(QStringLiteral("CINTDOKL")), 0);
        EXPECT_EQ(done.Protokol.last(),
                  QStringLiteral("Nenalezen žádný rozdíl platby ani kurzový rozdíl ke zúčtování."));
    }
    // With advances of 999.5 the paid sum ends at 0.5 and not at 1000, since the settlement adds
    // the open remainder and the advances stay in their own columns.
    EXPECT_NEAR(number(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DokladS = ?"), {doklad}), row.uhrazeno, 1e-9);
    EXPECT_NEAR(number(QStringLiteral("SELECT UhrazVlastni FROM CPZ WHERE DokladS = ?"), {doklad}), row.uhrazVlastni,
                1e-9);
    EXPECT_TRUE(messages->Asked().empty()) << "the run writes its protocol, it asks nothing";
    // The balances in the chart must agree with the journal whether or not the row was settled.
    expectChartMatchesJournal();
}

// The row names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, RozdilyPlatebRows, testing::ValuesIn(kRozdilRows),
                         [](const testing::TestParamInfo<RozdilRow> &info) { return std::string(info.param.name); });

TEST_F(RozdilyPlateb, ASecondRunFindsNothingLeft)
{
    // Has no condition, so the receivable and the payable are both 0.5 short and the first run
    // settles two.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 999.5, UhrazVlastni = 999.5"));
    EXPECT_EQ(run().Zuctovano, 2);
    const QStringList after = state();
    const TZuctovaniRozdilu again = run();
    EXPECT_EQ(again.Zuctovano, 0);
    // Equality also covers the series: a run that finds nothing must not take a number.
    EXPECT_EQ(state(), after);
}

namespace {

// A record the run cannot settle: what is set up first, and the protocol line it gets.
struct RozdilRefusalRow
{
    const char *name;
    const char *prepare;
    // The rows share one fixture, so each has to restore what it changed before the next begins.
    const char *undo;
    const char *line;
};

// A missing account, whether of the company or of the record, is noticed before posting and gives
// the same line. An account that is filled in but absent from the chart surfaces as an error
// during the posting, with its number in the text.
const RozdilRefusalRow kRozdilRefusals[] = {
    {"TheCompanyHasNoExpenseAccount", "UPDATE LFIRMA SET UcetNedoplatkuNaklady = NULL",
     "UPDATE LFIRMA SET UcetNedoplatkuNaklady = '548000'",
     "Chyba při zúčtování rozdílů plateb. Není zadán účet u dokladové řady FV nebo účet pro rozdíly plateb v Nastavení "
     "firmy. Zúčtování neprovedeno."},
    {"TheRecordHasNoAccount", "UPDATE CPZ SET UcetMD = NULL WHERE DokladS = 'FV001'",
     "UPDATE CPZ SET UcetMD = '311000' WHERE DokladS = 'FV001'",
     "Chyba při zúčtování rozdílů plateb. Není zadán účet u dokladové řady FV nebo účet pro rozdíly plateb v Nastavení "
     "firmy. Zúčtování neprovedeno."},
    {"TheAccountIsNotInTheChart", "UPDATE LFIRMA SET UcetNedoplatkuNaklady = '549000'",
     "UPDATE LFIRMA SET UcetNedoplatkuNaklady = '548000'",
     "Při zúčtování zálohy FV001 se vyskytla chyba Neexistující nebo nezadaný účet 549000. Zúčtování nebylo "
     "provedeno."},
};

} // namespace

TEST_F(RozdilyPlateb, ARecordThatCannotBeSettledIsNamedAndLeftAsItWas)
{
    // The payable stays fully unpaid and above the limit, so the run deals with FV001 alone.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 999.5, UhrazVlastni = 999.5 WHERE DokladS = 'FV001'"));
    for (const RozdilRefusalRow &row : kRozdilRefusals) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(QString::fromUtf8(row.prepare));
        // Taken after the preparation, which may itself change CPZ; otherwise the comparison would
        // fail on the set-up.
        const QStringList before = state();
        const TZuctovaniRozdilu done = run();
        EXPECT_EQ(done.Zuctovano, 0);
        EXPECT_TRUE(done.Protokol.contains(QString::fromUtf8(row.line))) << done.Protokol.join(u'\n').toStdString();
        EXPECT_EQ(state(), before);
        db().ExecSQL(QString::fromUtf8(row.undo));
    }
}

namespace {

// Each row refuses a different write of the settlement, so the failure comes with other writes
// possibly done already and they have to be undone.
const ZAgendFailureRow kRozdilFailures[] = {
    {"TheJournalRefusesALine",
     "CDENIK", RefusedWrite::Kind::Insert},
    {"TheReceivableRefusesItsPayment",
     "CPZ", RefusedWrite::Kind::Update},
    {"TheSeriesRefusesItsNextNumber",
     "LDOKLADY", RefusedWrite::Kind::Update},
};

} // namespace

TEST_F(RozdilyPlateb, AFailureHalfWayLeavesTheRecordOpenAndNothingWritten)
{
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 999.5, UhrazVlastni = 999.5 WHERE DokladS = 'FV001'"));
    for (const ZAgendFailureRow &row : kRozdilFailures) {
        SCOPED_TRACE(row.name);
        const QStringList before = state();
        // The lambda limits the refusal to the run: it is lifted on return, before the state is
        // read and before the next row starts.
        const TZuctovaniRozdilu done = [&] {
            const RefusedWrite refused(db(), QString::fromLatin1(row.table), row.kind);
            return run();
        }();
        EXPECT_EQ(done.Zuctovano, 0);
        // The fourth line is the first about a record. value() gives an empty string for a shorter
        // protocol, so the check fails instead of reading past the end.
        EXPECT_TRUE(done.Protokol.value(3).startsWith(QStringLiteral("Při zúčtování zálohy FV001 se vyskytla chyba ")))
            << done.Protokol.join(u'\n').toStdString();
        EXPECT_EQ(state(), before);
        // A transaction left open would take in the writes of the next row.
        EXPECT_FALSE(db().InTransaction());
    }
    const TZuctovaniRozdilu again = run();
    EXPECT_EQ(again.Zuctovano, 1);
    // Three failed attempts have used up no number, so the first success still gets ID0001.
    EXPECT_EQ(text(QStringLiteral("SELECT Doklad FROM CINTDOKL")), QStringLiteral("ID0001"));
    EXPECT_NEAR(number(QStringLiteral("SELECT UhrazVlastni FROM CPZ WHERE DokladS = 'FV001'")), 1000, 1e-9);
}
