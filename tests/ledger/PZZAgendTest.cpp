/*
 * Checks CreatePZ, which turns a filled-in TPZZadani into a stored receivable or payable with its
 * number, partner data and, on request, its journal entry. The fixture prepares the series,
 * accounts, kind and partner, and the tests start from one standard request and alter a copy.
 * Successful cases read the result back from the tables by the returned document number. Failing
 * cases compare a snapshot of the tables taken before and after, so a refused call must leave
 * neither rows nor a used number behind, and no open transaction after a write failure.
 */
#include "AgendaFixture.h"

#include "ledger/PZZAgend.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDate>

#include <functional>

namespace {

const QDate kPZZAgendDay(2026, 3, 2);

// Receivables and payables that other agendas ask for, in series "FL" of a double-entry company whose
// address book knows the partner ALFA.
class PZZAgend : public AgendaFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the helpers below write into what it sets up. The series
        // starts at 001, which is why the first record made is expected as FL001.
        AgendaFixture::SetUp();
        addRada(QStringLiteral("FL"), QStringLiteral("PZ"), QStringLiteral("001"));
        addAccounts({"311000", "602000"});
        addKind(QStringLiteral("LEA"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"),
                QStringLiteral("Leasing"));
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Alfa s.r.o.")},
                                             {QStringLiteral("Misto"), QStringLiteral("Brno")}});
    }
    void TearDown() override
    {
        // Unfinished edits in taPZ are cancelled before the base fixture is taken down.
        cancelPending({dmC->taPZ});
        AgendaFixture::TearDown();
    }

    // A leasing instalment of 1200.00 to receive from ALFA, posted.
    static TPZZadani instalment()
    {
        // Returned by value, so a test can change its request without affecting another. The due
        // date is 14 days after 2 March 2026, which gives the 2026-03-16 checked later.
        TPZZadani z;
        z.Rada = QStringLiteral("FL");
        z.VarSym = QStringLiteral("2026031");
        z.Druh = QStringLiteral("LEA");
        z.Datum = kPZZAgendDay;
        z.DatumSpl = kPZZAgendDay.addDays(14);
        z.SmerPlatby = QStringLiteral("P");
        z.Firma = QStringLiteral("ALFA");
        z.UcetMD = QStringLiteral("311000");
        z.UcetD = QStringLiteral("602000");
        z.Celkem = 1200;
        z.Text = QStringLiteral("Splátka leasingu");
        z.Zauctovat = true;
        return z;
    }
    // The snapshot includes LDOKLADY, where the next number of the series is kept, so a number
    // consumed by a failed call shows up as a difference.
    QStringList state() { return snapshot({"CPZ", "CPZZ", "LDOKLADY", "CDENIK", "LROZVRH"}); }
    QString text(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toString(); }
};

// A record asked for, and what is found after it.
struct PZZAgendRow
{
    const char *name;
    std::function<void(TPZZadani &)> change;
    const char *prepare; // SQL run first; may be empty
    const char *doklad;
    const char *record;  // mode|posted|partner's name|place|work-table direction
    const char *journal; // debit|credit|amount|agenda; empty: none
    const char *pristiCislo;
};

// In the last row the series still offers 001 while 001 and 002 are already in CPZ, so the record
// becomes FL003 and the next number 004. An unknown partner does not stop the record: it is posted
// with empty name and place.
const PZZAgendRow kPZZAgendRows[] = {
    {"APostedReceivableWithThePartnersData", [](TPZZadani &) {}, "", "FL001", "A|A|Alfa s.r.o.|Brno|P",
     "311000|602000|1200.0|PZ", "002"},
    {"UnpostedWithoutAccounts",
     [](TPZZadani &z) {
         z.Zauctovat = false;
         z.UcetMD.clear();
         z.UcetD.clear();
     },
     "", "FL001", "N|N|Alfa s.r.o.|Brno|P", "", "002"},
    {"AnUnknownPartnerLeavesItsDataEmpty", [](TPZZadani &z) { z.Firma = QStringLiteral("NEZNAMY"); }, "", "FL001",
     "A|A|||P", "311000|602000|1200.0|PZ", "002"},
    {"UsedNumbersOfTheSeriesAreSkipped", [](TPZZadani &) {},
     "INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS) VALUES ('FL', '001', 'FL001'), ('FL', '002', 'FL002')",
     "FL003", "A|A|Alfa s.r.o.|Brno|P", "311000|602000|1200.0|PZ", "004"},
};

// The parameter comes in through WithParamInterface because the fixture already derives from a
// test class; TestWithParam would add a second one.
class PZZAgendMade : public PZZAgend, public testing::WithParamInterface<PZZAgendRow>
{};

} // namespace

TEST_P(PZZAgendMade, IsWrittenPostedAndFound)
{
    const PZZAgendRow &row = GetParam();
    // Skipping empty parts lets a row with no preparation run nothing. A semicolon inside an SQL
    // literal would be split too, so the rows must avoid it.
    for (const QString &sql : QString::fromUtf8(row.prepare).split(u';', Qt::SkipEmptyParts))
        db().ExecSQL(sql);
    TPZZadani z = instalment();
    row.change(z);

    const TVytvorenyDoklad made = CreatePZ(*dmC, z);

    // A fatal check, since the queries below look the record up by made.Doklad.
    ASSERT_TRUE(made.Ok) << made.Zprava.toStdString();
    EXPECT_EQ(made.Doklad, QString::fromLatin1(row.doklad));
    EXPECT_EQ(made.Zprava, made.Doklad);
    // In SQL, joining text with a null gives null, so COALESCE keeps the other parts readable when
    // the partner is unknown. The inner join also demands a matching CPZZ row: without one the
    // text is empty and the check fails.
    EXPECT_EQ(text(QStringLiteral("SELECT p.ZpusobUctovani || '|' || p.Uctovano || '|' || COALESCE(p.FirmaNazev, '') "
                                  "|| '|' || COALESCE(p.FirmaMisto, '') || '|' || z.SmerPlatby FROM CPZ p JOIN CPZZ z "
                                  "ON z.DoklSRada = p.DoklSRada AND z.DoklSCislo = p.DoklSCislo WHERE p.DokladS = ?"),
                   {made.Doklad}),
              QString::fromUtf8(row.record));
    // The request sets neither agenda nor currency, so PZ and CZK are values that CreatePZ has to
    // supply.
    EXPECT_EQ(text(QStringLiteral("SELECT VarSym || '|' || Text || '|' || Agenda || '|' || Mena || '|' || DatumSpl "
                                  "FROM CPZ WHERE DokladS = ?"),
                   {made.Doklad}),
              QStringLiteral("2026031|Splátka leasingu|PZ|CZK|2026-03-16"));
    EXPECT_EQ(journalText("Doklad", made.Doklad, 1), QString::fromLatin1(row.journal));
    EXPECT_EQ(text(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'FL'")),
              QString::fromLatin1(row.pristiCislo));
    EXPECT_FALSE(db().InTransaction());
    EXPECT_TRUE(messages->Asked().empty()) << "the caller tells the outcome, not the routine";
    expectChartMatchesJournal();
}

INSTANTIATE_TEST_SUITE_P(Rows, PZZAgendMade, testing::ValuesIn(kPZZAgendRows),
                         [](const testing::TestParamInfo<PZZAgendRow> &info) { return std::string(info.param.name); });

TEST_F(PZZAgend, APostedRecordNeedsItsAccounts)
{
    const QStringList before = state();
    TPZZadani z = instalment();
    // The debit account and the wish to post remain, so one missing side is enough for a refusal.
    // The unposted row above shows that both may be empty when no posting is asked for.
    z.UcetD.clear();
    const TVytvorenyDoklad made = CreatePZ(*dmC, z);
    EXPECT_FALSE(made.Ok);
    EXPECT_EQ(made.Zprava, QStringLiteral("Neexistující nebo nezadaný účet "));
    EXPECT_EQ(state(), before);
}

namespace {

// Each row refuses a write to a different table. The series is refused on update, not insert,
// because its row exists since SetUp and just its next number changes.
const ZAgendFailureRow kPZZAgendFailures[] = {
    {"TheJournalRefusesALine",
     "CDENIK", RefusedWrite::Kind::Insert},
    {"TheWorkTableIsLocked",
     "CPZZ", RefusedWrite::Kind::Insert},
    {"TheSeriesIsLocked",
     "LDOKLADY", RefusedWrite::Kind::Update},
};

} // namespace

TEST_F(PZZAgend, AFailureHalfWayLeavesNothing)
{
    for (const ZAgendFailureRow &row : kPZZAgendFailures) {
        SCOPED_TRACE(row.name);
        // Taken anew in each round, as all rounds share one database and each must leave it as it
        // found it.
        const QStringList before = state();
        // The lambda limits the life of the RefusedWrite object to the one call, so the checks and
        // the next round run after it has been destroyed.
        const TVytvorenyDoklad made = [&] {
            const RefusedWrite refused(db(), QString::fromLatin1(row.table), row.kind);
            return CreatePZ(*dmC, instalment());
        }();
        EXPECT_FALSE(made.Ok);
        EXPECT_FALSE(made.Zprava.isEmpty()) << "the reason comes back";
        EXPECT_TRUE(made.Doklad.isEmpty());
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(db().InTransaction());
    }
    // After three failed attempts the same request succeeds, which shows that the failures left
    // nothing that blocks later work.
    const TVytvorenyDoklad again = CreatePZ(*dmC, instalment());
    EXPECT_TRUE(again.Ok) << again.Zprava.toStdString();
    EXPECT_EQ(again.Doklad, QStringLiteral("FL001")) << "the number a failed run took is given back";
}
