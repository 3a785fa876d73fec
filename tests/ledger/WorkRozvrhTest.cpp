/*
 * Builds a work copy of the chart of accounts, with opening balances and turnovers taken from the
 * journal of a period, and compares it account by account with amounts worked out by hand. SetUp
 * stores a small chart, whose own totals are all 7, and seven journal lines; each test then varies
 * the period, the filter, the switch that keeps stored totals or the progress callback. The work
 * table is opened exclusively in the fixture's folder, so a test that builds twice releases the
 * first table before the second build.
 */
#include "AccountingFixture.h"

#include "ledger/WorkRozvrh.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDir>

#include <array>
#include <map>

namespace {

// A small chart and journal: 211 (no analytics), 311 with its analytic 311100, 602 revenues, 395 a
// balance account whose side follows its balance, 701 the opening balance account; "PS" is the
// opening-balance kind.
class WorkRozvrh : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Wrk")));
        folder = QDir(dir.path()).filePath(QStringLiteral("Wrk"));
        exec("UPDATE LFIRMA SET DruhPS = 'PS'");
        // The columns are the account, its type and the number of its analytics. The code is split
        // after three characters, so 311100 becomes 311 and 100. The stored totals of 7 serve as a
        // marker: a 7 in a result was copied from the chart, not computed.
        for (const auto &[ucet, typ, pocetAU] :
             {std::tuple{"211", "A", 0}, std::tuple{"311", "A", 1}, std::tuple{"311100", "A", 0},
              std::tuple{"602", "V", 0}, std::tuple{"395", "R", 0}, std::tuple{"701", "Z", 0}})
            dmC->dbS()->ExecSQL(
                QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, TypUctu, PocetAU, PSMD, PSD, ObratMD, "
                               "ObratD) VALUES (?, ?, ?, ?, ?, 7, 7, 7, 7)"),
                {QString::fromLatin1(ucet), QString::fromLatin1(ucet).left(3), QString::fromLatin1(ucet).mid(3),
                 QString::fromLatin1(typ), pocetAU});
        line(1, "2026-03-01", "PS", "211", "701", 1000);   // opening kind inside the period
        line(2, "2026-01-15", "PO", "311100", "602", 500); // before the period
        line(3, "2026-02-10", "PO", "311100", "602", 200); // in the period
        line(4, "2026-04-01", "PO", "211", "602", 300);    // after the period
        line(5, "2026-02-11", "PO", "999999", "602", 40);  // an account missing from the chart
        // This line and the next leave 395 with 0.003 more on the debit side, a difference that
        // would vanish if amounts were rounded to two decimals.
        line(6, "2026-02-12", "PS", "395", "701", 100.004);
        line(7, "2026-02-12", "PS", "701", "395", 100.001);
        // The rows above were written by SQL, so both datasets have to read them again before a
        // build uses them.
        dm->taFirma->Refresh();
        dm->taRozvrh->Refresh();
    }
    void exec(const char *sql) { dmC->dbS()->ExecSQL(QString::fromLatin1(sql)); }
    // The number n keeps the lines apart, since the rest of the key is constant. An empty date or
    // kind is stored as NULL, not as an empty string.
    void line(int n, const char *datum, const char *druh, const char *md, const char *d, double celkem)
    {
        dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, Druh, "
                                           "UcetMD, UcetD, Celkem) VALUES ('ID', ?, 0, 0, ?, ?, ?, ?, ?)"),
                            {QString::number(n), *datum ? QVariant(QString::fromLatin1(datum)) : QVariant(),
                             *druh ? QVariant(QString::fromLatin1(druh)) : QVariant(), QString::fromLatin1(md),
                             QString::fromLatin1(d), celkem});
    }

    QString folder;
};

struct AccountRow
{
    const char *ucet;
    double psMD, psD, obratMD, obratD;
};

// Checks only the accounts listed. A missing account ends this helper but not the calling test,
// because the assertion returns from this function alone.
void expectAmounts(TTable &work, std::initializer_list<AccountRow> rows)
{
    for (const AccountRow &row : rows) {
        SCOPED_TRACE(row.ucet);
        ASSERT_TRUE(work.Locate(QStringLiteral("Ucet"), QString::fromLatin1(row.ucet)));
        EXPECT_DOUBLE_EQ(work.FieldByName(QStringLiteral("PSMD"))->AsFloat(), row.psMD);
        EXPECT_DOUBLE_EQ(work.FieldByName(QStringLiteral("PSD"))->AsFloat(), row.psD);
        EXPECT_DOUBLE_EQ(work.FieldByName(QStringLiteral("ObratMD"))->AsFloat(), row.obratMD);
        EXPECT_DOUBLE_EQ(work.FieldByName(QStringLiteral("ObratD"))->AsFloat(), row.obratD);
    }
}

TEST_F(WorkRozvrh, TheJournalOfThePeriodGivesOpeningBalancesAndTurnovers)
{
    std::unique_ptr<TFTable> work =
        BuildWRozvrh(*dmC, false, QString(), QDate(2026, 2, 1), QDate(2026, 3, 31), {}, folder);
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->Exclusive());
    EXPECT_TRUE(QDir(folder).exists(TDatabase::fileName()));
    expectAmounts(*work, {
                             {"211", 1000, 0, 0, 0},
                             {"311100", 500, 0, 200, 0},
                             {"311", 500, 0, 200, 0},
                             {"602", 0, 500, 0, 240},
                             {"701", 100.001, 1100.004, 0, 0},
                             {"395", 100.004, 100.001, 0, 0},
                         });
    ASSERT_TRUE(work->Locate(QStringLiteral("Ucet"), QStringLiteral("395")));
    // Type R in the chart is resolved by the balance: 100.004 debit against 100.001 credit leaves
    // a debit, so the copy shows an asset account.
    EXPECT_EQ(work->FieldByName(QStringLiteral("TypUctu"))->AsString(), QStringLiteral("A"));
    EXPECT_EQ(work->FieldByName(QStringLiteral("CaNazevTypu"))->AsString(), QStringLiteral("Aktiva"));
    ASSERT_TRUE(work->Locate(QStringLiteral("Ucet"), QStringLiteral("602")));
    // With the sign -1 a credit balance reads as positive: 500 opening plus 240 turnover gives
    // 740.
    EXPECT_EQ(work->FieldByName(QStringLiteral("CaSign"))->AsInteger(), -1);
    EXPECT_DOUBLE_EQ(work->FieldByName(QStringLiteral("CaZustatek"))->AsFloat(), 740);
    EXPECT_DOUBLE_EQ(work->FieldByName(QStringLiteral("CaPS"))->AsFloat(), 500);
    EXPECT_EQ(work->FieldByName(QStringLiteral("CaPrevStr"))->AsString(), QStringLiteral("D"));
    EXPECT_EQ(work->FieldByName(QStringLiteral("CaTrida"))->AsString(), QStringLiteral("6"));
    EXPECT_EQ(work->FieldByName(QStringLiteral("CaNazevTypu"))->AsString(), QStringLiteral("Výnosy"));
    ASSERT_TRUE(work->Locate(QStringLiteral("Ucet"), QStringLiteral("701")));
    EXPECT_TRUE(work->FieldByName(QStringLiteral("CaTyp"))->IsNull());
    ASSERT_TRUE(work->Locate(QStringLiteral("Ucet"), QStringLiteral("311")));
    // 311 has an analytic and is not open to posting itself, yet it still carries the debit
    // balance 500 + 200 = 700.
    EXPECT_FALSE(work->FieldByName(QStringLiteral("CaLzeUctovat"))->AsBoolean());
    EXPECT_DOUBLE_EQ(work->FieldByName(QStringLiteral("CaZustatekMD"))->AsFloat(), 700);
    // the chart itself keeps its stored totals
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT ObratMD FROM LROZVRH WHERE Ucet = '311'")).toDouble(),
              7.0);
}

// With no start, no line can lie before the period, so the 500 of January joins the 200 of
// February as turnover. The 1000 on 211 stays an opening balance because of its kind.
TEST_F(WorkRozvrh, WithoutAFromDateOnlyTheOpeningKindIsAnOpeningBalance)
{
    std::unique_ptr<TFTable> work = BuildWRozvrh(*dmC, false, QString(), QDate(), QDate(2026, 3, 31), {}, folder);
    ASSERT_NE(work, nullptr);
    expectAmounts(*work, {{"311100", 0, 0, 700, 0}, {"211", 1000, 0, 0, 0}});
}

TEST_F(WorkRozvrh, AJournalFilterLimitsTheLines)
{
    std::unique_ptr<TFTable> work =
        BuildWRozvrh(*dmC, false, QStringLiteral("DoklCislo = '3'"), QDate(2026, 2, 1), QDate(2026, 3, 31), {}, folder);
    ASSERT_NE(work, nullptr);
    expectAmounts(*work, {{"311100", 0, 0, 200, 0}, {"211", 0, 0, 0, 0}});
}

// The whole journal is summed by the database; a filter walks the lines. Both read a line alike.
TEST_F(WorkRozvrh, TheSummedJournalAgreesWithTheWalkOverItsLines)
{
    // NULL needs care here: an SQL comparison with it is neither true nor false, so a query and a
    // walk in code could easily sort these two lines differently.
    line(8, "", "PO", "211", "602", 7);         // a line without a date
    line(9, "2026-02-20", "", "211", "602", 3); // without a kind
    // A null date leaves that end of the period open.
    struct Period
    {
        const char *name;
        QDate from, to;
    };
    const Period periods[] = {
        {"a quarter", QDate(2026, 2, 1), QDate(2026, 3, 31)},
        {"without a start", QDate(), QDate(2026, 3, 31)},
        {"without an end", QDate(2026, 2, 1), QDate()},
        {"without bounds", QDate(), QDate()},
    };
    for (const Period &p : periods) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<TFTable> summed = BuildWRozvrh(*dmC, false, QString(), p.from, p.to, {}, folder);
        ASSERT_NE(summed, nullptr);
        std::map<QString, std::array<double, 4>> expected;
        for (summed->First(); !summed->Eof(); summed->Next())
            expected[summed->FieldByName(QStringLiteral("Ucet"))->AsString()] = {
                summed->FieldByName(QStringLiteral("PSMD"))->AsFloat(),
                summed->FieldByName(QStringLiteral("PSD"))->AsFloat(),
                summed->FieldByName(QStringLiteral("ObratMD"))->AsFloat(),
                summed->FieldByName(QStringLiteral("ObratD"))->AsFloat()};
        // Frees the exclusive table, because the next build uses the same folder.
        summed.reset();
        // line() writes ID as the series of every line, so this filter excludes none; it only
        // makes the build take the other path.
        std::unique_ptr<TFTable> walked =
            BuildWRozvrh(*dmC, false, QStringLiteral("DoklRada = 'ID'"), p.from, p.to, {}, folder);
        ASSERT_NE(walked, nullptr);
        for (walked->First(); !walked->Eof(); walked->Next()) {
            const QString ucet = walked->FieldByName(QStringLiteral("Ucet"))->AsString();
            SCOPED_TRACE(ucet.toStdString());
            // An account absent from the summed table gets four zeros here, so the walk may not
            // report any amount for it.
            const std::array<double, 4> &amounts = expected[ucet];
            // A tolerance is used because the two paths may add in a different order, which can
            // change the last bits of a sum.
            EXPECT_NEAR(walked->FieldByName(QStringLiteral("PSMD"))->AsFloat(), amounts[0], 1e-9);
            EXPECT_NEAR(walked->FieldByName(QStringLiteral("PSD"))->AsFloat(), amounts[1], 1e-9);
            EXPECT_NEAR(walked->FieldByName(QStringLiteral("ObratMD"))->AsFloat(), amounts[2], 1e-9);
            EXPECT_NEAR(walked->FieldByName(QStringLiteral("ObratD"))->AsFloat(), amounts[3], 1e-9);
        }
    }
}

TEST_F(WorkRozvrh, KeepingTheStoredTotalsReadsNoJournalLine)
{
    int reports = 0;
    std::unique_ptr<TFTable> work = BuildWRozvrh(
        *dmC, true, QString(), QDate(2026, 2, 1), QDate(2026, 3, 31), [&](int, int, bool &) { ++reports; }, folder);
    ASSERT_NE(work, nullptr);
    expectAmounts(*work, {{"311100", 7, 7, 7, 7}, {"211", 7, 7, 7, 7}});
    // Two reports for a journal of seven lines: progress is not tied to the lines when the stored
    // totals are kept.
    EXPECT_EQ(reports, 2);
}

// The callback sets cancel on each call and asks to stop at position 3. The caller then gets a
// null pointer, not a partly filled table.
TEST_F(WorkRozvrh, ACancelGivesNoTable)
{
    std::unique_ptr<TFTable> work = BuildWRozvrh(
        *dmC, false, QString(), QDate(2026, 2, 1), QDate(2026, 3, 31),
        [](int position, int, bool &cancel) { cancel = position == 3; }, folder);
    EXPECT_EQ(work, nullptr);
}

} // namespace
