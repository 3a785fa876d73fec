/*
 * Repeats a stored receivable under a new date and checks the copy in the record, work, series and
 * journal tables. A source record is created through CreatePZ and read into a TPZVzor, from which
 * CreateOpakovanyPZ makes the copy. One group of cases varies how the source was stored, another
 * makes a write fail midway and expects every table as it was, and the last checks the dates
 * against the processed period before any copying. The source takes number 0001 of the series FV,
 * which is why the first copy is FV0002.
 */
#include "AgendaFixture.h"

#include "ledger/PZOpakovani.h"
#include "ledger/PZZAgend.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDate>

#include <functional>

namespace {

const QDate kVzorDay(2026, 3, 2);

// Copies of the receivable FV0001 of 1000.00 (kind FAV, 311000 / 602000) in series FV of a company whose due
// period is 14 days.
class PZOpakovani : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0001"));
        addAccounts({"311000", "602000"});
        addKind(QStringLiteral("FAV"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET SplatnostPohl = 14"));
        dm->taFirma->Refresh();
    }
    void TearDown() override
    {
        cancelPending({dmC->taPZ});
        AgendaFixture::TearDown();
    }

    // The record to repeat, as a user stored it, and its values.
    TPZVzor source(bool posted, const char *paid)
    {
        TPZZadani z;
        z.Rada = QStringLiteral("FV");
        z.VarSym = QStringLiteral("2026001");
        z.Druh = QStringLiteral("FAV");
        z.Datum = kVzorDay;
        // The source runs for 30 days and not for the company's 14. A copy dated 2 April that kept
        // the source's term would be due on 2 May; the expected 16 April shows that the company's
        // period is used.
        z.DatumSpl = kVzorDay.addDays(30);
        z.SmerPlatby = QStringLiteral("P");
        z.Firma = QStringLiteral("ALFA");
        z.UcetMD = QStringLiteral("311000");
        z.UcetD = QStringLiteral("602000");
        z.Celkem = 1000;
        z.Text = QStringLiteral("Nájem");
        z.Zauctovat = posted;
        const TVytvorenyDoklad made = CreatePZ(*dmC, z);
        EXPECT_TRUE(made.Ok) << made.Zprava.toStdString();
        // Looks at the first character, so an empty text skips the UPDATE; the pointer itself must
        // not be null.
        if (*paid)
            db().ExecSQL(QStringLiteral("UPDATE CPZ SET %1").arg(QString::fromLatin1(paid)));
        dmC->taPZ->Refresh();
        EXPECT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), QStringLiteral("FV0001")));
        return PZVzorOf(*dmC->taPZ);
    }
    QString text(const QString &sql) { return value(sql).toString(); }
    // The tables in which a half-made copy could leave a trace, taken as one value that is
    // compared before and after.
    QStringList state() { return snapshot({"CPZ", "CPZZ", "LDOKLADY", "CDENIK", "LROZVRH"}); }
};

// A record repeated: how it was stored, and what the copy holds.
struct OpakovaniRow
{
    const char *name;
    bool posted;
    const char *paid; // an UPDATE of the source first; may be empty
    const char *journal;
};

const OpakovaniRow kOpakovaniRows[] = {
    {"APostedRecordsCopyIsPostedAtItsDate", true, "", "311000|602000|1000|PZ"},
    {"AnUnpostedRecordsCopyWritesNoJournalLine", false, "", ""},
    {"ThePaymentsOfTheSourceStayWithIt", true,
     "Uhrazeno = 400, UhrazVlastni = 400, DatumPoslUhrady = '2026-03-05', UhrazenoVse = 1", "311000|602000|1000|PZ"},
};

class PZOpakovaniRows : public PZOpakovani, public testing::WithParamInterface<OpakovaniRow>
{};

} // namespace

// The copy gets its own date and due date and keeps the text, partner and variable symbol.
// Payments are not carried over: the source with 400 paid gives a copy with 0, no payment date and
// no paid mark.
TEST_P(PZOpakovaniRows, ACopyIsStoredWholeAtItsDate)
{
    const OpakovaniRow &row = GetParam();
    const TPZVzor vzor = source(row.posted, row.paid);

    const TVytvorenyDoklad made = CreateOpakovanyPZ(*dmC, vzor, QStringLiteral("FV"), QDate(2026, 4, 2));

    ASSERT_TRUE(made.Ok) << made.Zprava.toStdString();
    EXPECT_EQ(made.Doklad, QStringLiteral("FV0002"));
    // All values are compared as one text. Joining with a NULL would make the whole text NULL,
    // hence the COALESCE calls, and the casts keep decimals out of the amounts.
    EXPECT_EQ(text(QStringLiteral("SELECT KdyVystaveno || '|' || KdyUcPripad || '|' || DatumSpl || '|' || Text || '|' "
                                  "|| Firma || '|' || VarSym || '|' || CAST(COALESCE(Uhrazeno, 0) AS INTEGER) || '|' || "
                                  "CAST(COALESCE(UhrazVlastni, 0) AS INTEGER) || '|' || COALESCE(UhrazenoVse, 0) || '|' || "
                                  "COALESCE(DatumPoslUhrady, '-') FROM CPZ WHERE DokladS = 'FV0002'")),
              QStringLiteral("2026-04-02|2026-04-02|2026-04-16|Nájem|ALFA|2026001|0|0|0|-"));
    EXPECT_EQ(journalText("DoklCislo", QStringLiteral("0002"), -1), QString::fromLatin1(row.journal));
    EXPECT_EQ(text(QStringLiteral("SELECT SmerPlatby FROM CPZZ WHERE DoklSRada = 'FV' AND DoklSCislo = '0002'")),
              QStringLiteral("P"));
    EXPECT_EQ(text(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'FV'")), QStringLiteral("0003"));
    EXPECT_FALSE(db().InTransaction());
    expectChartMatchesJournal();
}

INSTANTIATE_TEST_SUITE_P(Rows, PZOpakovaniRows, testing::ValuesIn(kOpakovaniRows),
                         [](const testing::TestParamInfo<OpakovaniRow> &info) { return std::string(info.param.name); });

namespace {

// Each row blocks one of the writes that make up a copy. The series is blocked on an update, since
// its row exists already and only its next number changes.
const ZAgendFailureRow kOpakovaniFailures[] = {
    {"TheJournalRefusesALine",
     "CDENIK", RefusedWrite::Kind::Insert},
    {"TheWorkTableRefusesItsRow",
     "CPZZ", RefusedWrite::Kind::Insert},
    {"TheSeriesRefusesItsNextNumber",
     "LDOKLADY", RefusedWrite::Kind::Update},
};

} // namespace

TEST_F(PZOpakovani, ACopyThatFailsHalfWayLeavesNothing)
{
    const TPZVzor vzor = source(true, "");
    for (const ZAgendFailureRow &row : kOpakovaniFailures) {
        SCOPED_TRACE(row.name);
        const QStringList before = state();
        // The lambda limits the refusal to this one call: the guard is destroyed on return, before
        // the state is read and before the next row.
        const TVytvorenyDoklad made = [&] {
            const RefusedWrite refused(db(), QString::fromLatin1(row.table), row.kind);
            return CreateOpakovanyPZ(*dmC, vzor, QStringLiteral("FV"), QDate(2026, 4, 2));
        }();
        EXPECT_FALSE(made.Ok);
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(db().InTransaction());
    }
    // The same copy now succeeds as FV0002, so the failed attempts used up no number.
    const TVytvorenyDoklad again = CreateOpakovanyPZ(*dmC, vzor, QStringLiteral("FV"), QDate(2026, 4, 2));
    EXPECT_TRUE(again.Ok) << again.Zprava.toStdString();
    EXPECT_EQ(again.Doklad, QStringLiteral("FV0002"));
}

// The last day, 30 June, still belongs to the period. In the second list 2 June would fit and only
// 2 July does not, yet the answer refuses the list as a whole.
TEST_F(PZOpakovani, ADateOutsideTheProcessedPeriodRefusesTheWholeRepetition)
{
    dm->SetPeriod(QDate(2026, 1, 1).startOfDay(), QDate(2026, 6, 30).startOfDay());
    dm->SetPeriodCheck(true);
    EXPECT_EQ(CheckOpakovaniDates(*dmC, {QDate(2026, 5, 2), QDate(2026, 6, 30)}, false), QString());
    EXPECT_EQ(CheckOpakovaniDates(*dmC, {QDate(2026, 6, 2), QDate(2026, 7, 2)}, false),
              QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (1.1.2026 - 30.6.2026).\r\n"
                             "Zadejte znovu způsob a rozsah opakování záznamu."));
    dm->SetPeriodCheck(false);
    EXPECT_EQ(CheckOpakovaniDates(*dmC, {QDate(2026, 7, 2)}, false), QString())
        << "without the check no date is refused for the period";
}
