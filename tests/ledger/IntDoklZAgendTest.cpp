/*
 * Runs CreateIntDokl against a prepared ledger and checks both its answer and the rows it leaves
 * in the tables. The fixture seeds series, accounts and one unpaid receivable; a test then takes
 * the valid request from settlement(), usually alters it or the surroundings, and makes the call.
 * Successful cases are judged by the document, its journal lines, the paid amount and the series
 * counter. Refused and failed cases are judged by comparing state() before and after, so a stray
 * row or a moved counter in the tables it reads shows up.
 */
#include "AgendaFixture.h"

#include "ledger/IntDoklZAgend.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDate>

#include <functional>

namespace {

const QDate kZAgendDay(2026, 3, 2);

// Internal documents that other agendas ask for, in series "ID" of a double-entry company, with the
// receivable FV001 of 1000.00 that a settlement pays.
class IntDoklZAgend : public AgendaFixture
{
protected:
    // The base SetUp comes first because the rows below go in through db() and dmC.
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // The counter starts at 0001, which is why the first document made is ID0001 and the
        // counter then reads 0002.
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("002"));
        addAccounts({"311", "311000", "548000", "648000", "602000"});
        // Marks 311 as having analytic accounts. The refusal of the bare account 311 depends on
        // it.
        db().ExecSQL(QStringLiteral("UPDATE LROZVRH SET PocetAU = 1 WHERE Ucet = '311'"));
        addKind(QStringLiteral("ZAO"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("648000"),
                QStringLiteral("Zaokrouhlení"));
        storeRow(QStringLiteral("LSTRED"), {{QStringLiteral("Stredisko"), QStringLiteral("S1")}});
        // Uhrazeno starts at 0, so what a test later reads there is exactly what the settlement
        // paid: 0.4 with a source document, 0 without one.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Celkem, "
                                    "CelkemVlastni, Uhrazeno, UhrazVlastni, Text, Firma, Druh, UcetMD, UcetD) VALUES "
                                    "('FV', '001', 'FV001', 'F', 'P', 1000, 1000, 0, 0, 'Faktura', 'ALFA', 'ZAO', "
                                    "'311000', '602000')"));
        db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby) VALUES ('FV', '001', 'P')"));
        // The receivable was inserted by plain SQL, past the dataset, so the dataset has to be
        // read again to see it.
        dmC->taPZ->Refresh();
    }
    void TearDown() override
    {
        // Edits a test left open are dropped before the base fixture takes its own things down.
        cancelPending({dmC->taIntDoklSD, dmC->taIntDokl});
        AgendaFixture::TearDown();
    }

    // A settlement of 0.40 paid on FV001 from account 548000, posted.
    static TIntDoklZadani settlement()
    {
        // A valid request as it stands, so a test row changes only what it is about. Vykon and
        // Zakazka keep their defaults; the refusal rows set them to unknown codes.
        TIntDoklZadani z;
        z.Rada = QStringLiteral("ID");
        // This series and number tie the settlement to FV001. With them and TypDokladuS cleared
        // the document is still made and posted, but the receivable stays at 0.
        z.DoklSRada = QStringLiteral("FV");
        z.DoklSCislo = QStringLiteral("001");
        z.TypDokladuS = QStringLiteral("F");
        z.Datum = kZAgendDay;
        z.Druh = QStringLiteral("ZAO");
        z.SmerPlatby = QStringLiteral("P");
        z.Firma = QStringLiteral("ALFA");
        z.UcetMD = QStringLiteral("548000");
        z.UcetD = QStringLiteral("311000");
        z.Castka = 0.40;
        z.Text = QStringLiteral("Haléřový rozdíl");
        z.Stredisko = QStringLiteral("S1");
        z.Zauctovat = true;
        return z;
    }
    // Includes the series counter, the chart of accounts and the receivable besides the documents
    // and the journal, so a partial write to any of these tables makes two snapshots differ.
    QStringList state() { return snapshot({"CINTDOKL", "CINTDOKLSD", "LDOKLADY", "CDENIK", "LROZVRH", "CPZ", "CPZZ"}); }
    QString text(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toString(); }
};

// A document asked for, and what is found after it.
struct ZAgendRow
{
    const char *name;
    std::function<void(TIntDoklZadani &)> change;
    // Statements are separated by semicolons and split on them blindly, so a semicolon inside a
    // text literal would cut a statement in two.
    const char *prepare; // SQL run first; may be empty
    const char *doklad;
    const char *journal; // its journal lines: debit|credit|amount|agenda; empty: none
    double uhrazeno;     // paid on FV001 afterwards
    const char *pristiCislo;
    const char *mode; // ZpusobUctovani and Uctovano
};

// In the last row the counter says 0005 while 0005 and 0006 already exist, so the document gets
// 0007 and the counter moves on to 0008.
const ZAgendRow kZAgendRows[] = {
    {"ASettlementIsPostedAndPaysTheReceivable", [](TIntDoklZadani &) {}, "", "ID0001", "548000|311000|0.4|ID", 0.4,
     "0002", "A|A"},
    {"UnpostedWritesNoJournalLineButStillPays", [](TIntDoklZadani &z) { z.Zauctovat = false; }, "", "ID0001", "", 0.4,
     "0002", "N|N"},
    {"WithoutASourceDocumentTheReceivableStaysUnpaid",
     [](TIntDoklZadani &z) {
         z.DoklSRada.clear();
         z.DoklSCislo.clear();
         z.TypDokladuS.clear();
     },
     "", "ID0001", "548000|311000|0.4|ID", 0, "0002", "A|A"},
    {"UsedNumbersOfTheSeriesAreSkipped", [](TIntDoklZadani &) {},
     "UPDATE LDOKLADY SET PristiCislo = '0005' WHERE Rada = 'ID'; "
     "INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad) VALUES ('ID', '0005', 'ID0005'), ('ID', '0006', 'ID0006')",
     "ID0007", "548000|311000|0.4|ID", 0.4, "0008", "A|A"},
};

// The fixture is set up anew for each row, so documents and counters do not carry over from one to
// the next.
class IntDoklZAgendMade : public IntDoklZAgend, public testing::WithParamInterface<ZAgendRow>
{};

} // namespace

TEST_P(IntDoklZAgendMade, IsWrittenPostedAndFound)
{
    const ZAgendRow &row = GetParam();
    for (const QString &sql : QString::fromUtf8(row.prepare).split(u';', Qt::SkipEmptyParts))
        db().ExecSQL(sql);
    TIntDoklZadani z = settlement();
    row.change(z);

    const TVytvorenyDoklad made = CreateIntDokl(*dmC, z);

    // Stops here on failure, since the checks below look the document up by its number.
    ASSERT_TRUE(made.Ok) << made.Zprava.toStdString();
    EXPECT_EQ(made.Doklad, QString::fromLatin1(row.doklad));
    EXPECT_EQ(made.Zprava, made.Doklad);
    // Drops the two letters of the series: ID0007 gives 0007.
    const QString cislo = made.Doklad.mid(2);
    // Joining with || yields NULL as soon as one column is NULL, so this comparison also proves
    // that all six columns were filled.
    EXPECT_EQ(text(QStringLiteral("SELECT ZpusobUctovani || '|' || Uctovano || '|' || Text || '|' || Firma || '|' "
                                  "|| Stredisko || '|' || Mena FROM CINTDOKL WHERE DoklCislo = ?"),
                   {cislo}),
              QString::fromLatin1(row.mode) + QStringLiteral("|Haléřový rozdíl|ALFA|S1|CZK"));
    EXPECT_EQ(journalText("DoklCislo", cislo, -1), QString::fromLatin1(row.journal));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COALESCE(Uhrazeno, 0) FROM CPZ WHERE DokladS = 'FV001'")).toDouble(),
                     row.uhrazeno);
    EXPECT_EQ(text(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'ID'")),
              QString::fromLatin1(row.pristiCislo));
    EXPECT_FALSE(db().InTransaction());
    EXPECT_TRUE(messages->Asked().empty()) << "the caller tells the outcome, not the routine";
    expectChartMatchesJournal();
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, IntDoklZAgendMade, testing::ValuesIn(kZAgendRows),
                         [](const testing::TestParamInfo<ZAgendRow> &info) { return std::string(info.param.name); });

namespace {

// What the caller passes that refuses the document before anything is written.
struct ZAgendRefusalRow
{
    const char *name;
    std::function<void(TIntDoklZadani &)> change;
    const char *zprava;
};

// Each row spoils one field of the valid request. The text for the empty account ends in a space
// because the account code that would follow is empty.
const ZAgendRefusalRow kZAgendRefusals[] = {
    {"AnUnknownSeries", [](TIntDoklZadani &z) { z.Rada = QStringLiteral("XX"); },
     "Neexistující dokladová řada XX pro zaúčtování"},
    {"AnUnknownKind", [](TIntDoklZadani &z) { z.Druh = QStringLiteral("NIC"); }, "Neexistující druh NIC"},
    {"AnEmptyCreditAccount", [](TIntDoklZadani &z) { z.UcetD.clear(); }, "Neexistující nebo nezadaný účet "},
    {"AnUnknownDebitAccount", [](TIntDoklZadani &z) { z.UcetMD = QStringLiteral("999999"); },
     "Neexistující nebo nezadaný účet 999999"},
    {"ASyntheticAccountWithAnalytics", [](TIntDoklZadani &z) { z.UcetD = QStringLiteral("311"); },
     "Použitý syntetický účet 311 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické účty, použijte "
     "analytický účet."},
    {"AnUnknownCentre", [](TIntDoklZadani &z) { z.Stredisko = QStringLiteral("S9"); }, "Neexistující středisko S9"},
    {"AnUnknownActivity", [](TIntDoklZadani &z) { z.Vykon = QStringLiteral("V9"); }, "Neexistující výkon V9"},
    {"AnUnknownJob", [](TIntDoklZadani &z) { z.Zakazka = QStringLiteral("Z9"); }, "Neexistující zakázka Z9"},
};

} // namespace

TEST_F(IntDoklZAgend, WhatTheCodeListsRefuseWritesNothing)
{
    // Taken once for all rows: as none may write, the same snapshot holds through the loop.
    const QStringList before = state();
    for (const ZAgendRefusalRow &row : kZAgendRefusals) {
        SCOPED_TRACE(row.name);
        TIntDoklZadani z = settlement();
        row.change(z);
        const TVytvorenyDoklad made = CreateIntDokl(*dmC, z);
        EXPECT_FALSE(made.Ok);
        EXPECT_EQ(made.Zprava, QString::fromUtf8(row.zprava));
        EXPECT_TRUE(made.Doklad.isEmpty());
        EXPECT_EQ(state(), before);
    }
    EXPECT_TRUE(messages->Asked().empty()) << "the caller tells the outcome, not the routine";
}

TEST_F(IntDoklZAgend, ADateOutsideTheProcessedPeriodWritesNothing)
{
    // The period starts on 1 April, so the settlement of 2 March falls before it.
    dm->SetPeriod(QDate(2026, 4, 1).startOfDay(), QDateTime());
    dm->SetPeriodCheck(true);
    const QStringList before = state();
    const TVytvorenyDoklad made = CreateIntDokl(*dmC, settlement());
    EXPECT_FALSE(made.Ok);
    EXPECT_EQ(made.Zprava, QStringLiteral("Datum 2.3.2026 je mimo zpracovávané období"));
    EXPECT_EQ(state(), before);
}

namespace {

const ZAgendFailureRow kZAgendFailures[] = {
    {"TheJournalRefusesALine",
     "CDENIK", RefusedWrite::Kind::Insert},
    {"TheReceivableIsLocked",
     "CPZ", RefusedWrite::Kind::Update},
    {"TheSeriesIsLocked",
     "LDOKLADY", RefusedWrite::Kind::Update},
};

} // namespace

TEST_F(IntDoklZAgend, AFailureHalfWayLeavesNothing)
{
    for (const ZAgendFailureRow &row : kZAgendFailures) {
        SCOPED_TRACE(row.name);
        // Taken anew for each row, so a difference is charged to the row that caused it.
        const QStringList before = state();
        const TVytvorenyDoklad made = [&] {
            // The refusal lasts only for this lambda. It ends before the checks and the next row,
            // and so cannot disturb the final call, which must succeed.
            const RefusedWrite refused(db(), QString::fromLatin1(row.table), row.kind);
            return CreateIntDokl(*dmC, settlement());
        }();
        EXPECT_FALSE(made.Ok);
        EXPECT_FALSE(made.Zprava.isEmpty()) << "the reason comes back";
        EXPECT_TRUE(made.Doklad.isEmpty());
        EXPECT_EQ(state(), before);
        // A transaction left open would swallow the next row's call and blur its result.
        EXPECT_FALSE(db().InTransaction());
    }
    // Three failed runs precede this call. Had one of them kept its number, the document would not
    // be ID0001.
    const TVytvorenyDoklad again = CreateIntDokl(*dmC, settlement());
    EXPECT_TRUE(again.Ok) << again.Zprava.toStdString();
    EXPECT_EQ(again.Doklad, QStringLiteral("ID0001")) << "the number a failed run took is given back";
}
