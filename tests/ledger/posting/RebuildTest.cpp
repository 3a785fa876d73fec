/*
 * Puts journal lines straight into CDENIK and checks the totals that TUdrzbaTotals rebuilds from
 * them. The tests go through rebuild(), which runs the grouped and the line-by-line recalculation
 * over the same rows, compares the two and hands back the second as the database stores it. The
 * expectations read that result by account, kind or column. In an account's figures, index 0 is
 * the debit and 1 the credit opening balance, 2 the debit and 3 the credit turnover.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/JournalRebuild.h"

namespace {
// Journal lines written as they stand, then the totals rebuilt line by line and grouped.
class Rebuild : public PostingFixture
{
protected:
    // An empty account, kind, document type or column goes in as NULL, and so does an absent dph,
    // which keeps a line without VAT apart from one with zero VAT. The date is fixed to 1 May, so
    // a test that needs another one has to update the row afterwards.
    void line(const QString &cislo, const QString &md, const QString &d, const QString &druh, double celkem,
              std::optional<double> dph = std::nullopt, const QString &smer = QStringLiteral("P"),
              const QString &typS = QString(), const QString &sloupec = QString())
    {
        db->ExecSQL(
            QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, UcetMD, UcetD, Druh, "
                           "Celkem, DPH, SmerPlatby, TypDokladuS, Sloupec) VALUES ('PP', ?, 0, 0, '2005-05-01', ?, ?, "
                           "?, ?, ?, ?, ?, ?)"),
            {cislo, md.isEmpty() ? QVariant() : QVariant(md), d.isEmpty() ? QVariant() : QVariant(d),
             druh.isEmpty() ? QVariant() : QVariant(druh), celkem, dph ? QVariant(*dph) : QVariant(), smer,
             typS.isEmpty() ? QVariant() : QVariant(typS), sloupec.isEmpty() ? QVariant() : QVariant(sloupec)});
    }
    // Both ways of rebuilding give the same; the line-by-line one is kept.
    TTotals rebuild(const TPostingSettings &settings)
    {
        TTotals grouped;
        {
            TUdrzbaTotals u(*db, settings);
            EXPECT_TRUE(u.BeginUdrzba());
            u.PrepocetObratu();
            // Read before EndUdrzba(false), since the result of this run is not kept.
            grouped = StoredTotals(*db);
            u.EndUdrzba(false);
        }
        TUdrzbaTotals u(*db, settings);
        EXPECT_TRUE(u.BeginUdrzba());
        // The old totals are reset before UdrzbaDenik() counts the lines, and
        // UpdateAnalytickeUcty() or UpdateSloupceRozpocet() comes once the lines are counted.
        u.ResetObratySeznamu();
        if (settings.IsPU)
            u.ResetRozvrhObraty();
        u.UdrzbaDenik();
        if (settings.IsPU)
            u.UpdateAnalytickeUcty();
        else
            u.UpdateSloupceRozpocet();
        u.EndUdrzba(true);
        const TTotals lineByLine = StoredTotals(*db);
        EXPECT_TRUE(CompareTotals(grouped, lineByLine).isEmpty())
            << CompareTotals(grouped, lineByLine).join('\n').toStdString();
        return lineByLine;
    }
};

// The 100 on 211001 reaches 211, while the 50 posted to 211 itself does not survive the rebuild,
// so 211 ends at 100. Account 602 keeps both, 100 + 50 = 150.
TEST_F(Rebuild, SyntheticAccountEndsWithItsAnalyticsOnly)
{
    line(QStringLiteral("1"), QStringLiteral("211001"), QStringLiteral("602"), QStringLiteral("PRI"), 100);
    line(QStringLiteral("2"), QStringLiteral("211"), QStringLiteral("602"), QStringLiteral("PRI"),
         50); // straight to the synthetic
    const TTotals t = rebuild(engine->Settings());
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("211"))[2], 100);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("602"))[3], 150);
    EXPECT_EQ(value(QStringLiteral("SELECT PocetAU FROM LROZVRH WHERE Ucet = '211'")), 2);
}

// One unknown side does not drop the line: 602 and the kind PRI still get their 70.
TEST_F(Rebuild, AccountMissingFromTheChartLeavesItButTheKindGrows)
{
    line(QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("602"), QStringLiteral("PRI"), 70);
    const TTotals t = rebuild(engine->Settings());
    EXPECT_EQ(t.Rozvrh.count(QStringLiteral("999")), 0u);
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("PRI")), 70);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("602"))[3], 70);
}

// The insert names neither Mesic nor Rok, so the values read here come from the rebuild; its
// returned totals are not needed.
TEST_F(Rebuild, EveryLineCarriesMonthAndYearOfItsDate)
{
    line(QStringLiteral("1"), QStringLiteral("501"), QStringLiteral("211001"), QStringLiteral("VYD"), 10);
    rebuild(engine->Settings());
    EXPECT_EQ(value(QStringLiteral("SELECT Mesic FROM CDENIK")), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT Rok FROM CDENIK")), 2005);
}

struct TRebuildPeriodCase
{
    const char *name;
    // A default QDate is invalid and means that the bound is not set. Both bounds belong to the
    // period.
    QDate od, to;
    double ps, obrat; // of the debit and the credit account alike
};

class RebuildPeriod : public Rebuild, public testing::WithParamInterface<TRebuildPeriodCase>
{};

// Lines on the period's edges, undated and of the opening-balance kind, several under one account, kind
// and date, each amount a power of two so the sums name the lines taken.
TEST_P(RebuildPeriod, EdgesOfThePeriodAndTheOpeningKind)
{
    const TRebuildPeriodCase &c = GetParam();
    int n = 0;
    for (const auto &[date, druh, celkem] :
         {std::tuple{QDate(), "VYD", 1}, std::tuple{QDate(2005, 3, 31), "VYD", 2},
          std::tuple{QDate(2005, 4, 1), "VYD", 4}, std::tuple{QDate(2005, 6, 30), "VYD", 8},
          std::tuple{QDate(2005, 7, 1), "VYD", 16}, std::tuple{QDate(2005, 5, 1), "PS", 32},
          std::tuple{QDate(2005, 7, 1), "PS", 64}, std::tuple{QDate(2005, 4, 1), "VYD", 128}}) {
        const QString cislo = QString::number(++n);
        line(cislo, QStringLiteral("501"), QStringLiteral("211001"), QString::fromLatin1(druh), celkem);
        // line() has stored its fixed date, so the row is found again by its number and redated;
        // an invalid QDate becomes NULL.
        db->ExecSQL(QStringLiteral("UPDATE CDENIK SET KdyUcPripad = ? WHERE DoklCislo = ?"),
                    {date.isValid() ? QVariant(date) : QVariant(), cislo});
    }
    TPostingSettings settings = engine->Settings();
    settings.SledovaneOd = c.od;
    settings.SledovaneDo = c.to;
    const TTotals t = rebuild(settings);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[0], c.ps);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], c.obrat);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("211001"))[1], c.ps);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("211001"))[3], c.obrat);
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("VYD")), c.obrat);
    // The kind PS stays at 0 even with the 32 dated inside the period: opening amounts go to the
    // accounts, not to the kinds.
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("PS")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, RebuildPeriod,
    testing::Values(TRebuildPeriodCase{"NoBounds", {}, {}, 32 + 64, 1 + 2 + 4 + 8 + 16 + 128},
                    TRebuildPeriodCase{"AprilToJune", QDate(2005, 4, 1), QDate(2005, 6, 30), 1 + 2 + 32 + 64, 4 + 8 + 128},
                    TRebuildPeriodCase{"FromApril", QDate(2005, 4, 1), {}, 1 + 2 + 32 + 64, 4 + 8 + 16 + 128},
                    TRebuildPeriodCase{"UpToJune", {}, QDate(2005, 6, 30), 32 + 64, 1 + 2 + 4 + 8 + 128}),
    [](const testing::TestParamInfo<TRebuildPeriodCase> &info) { return std::string(info.param.name); });

struct TColumnCase
{
    const char *name;
    bool platDph;
    const char *smer;
    const char *typS;
    double c01, c18, c25;
};

class RebuildColumns : public Rebuild, public testing::WithParamInterface<TColumnCase>
{};

TEST_P(RebuildColumns, SingleEntryColumnsAndVatColumns)
{
    const TColumnCase &c = GetParam();
    TPostingSettings settings = SingleEntrySettings(*db);
    settings.PlatDPH = c.platDph;
    // With platDph set, 1210 including 210 VAT splits into 1000 for column 01 and 210 for 18 or
    // 25; otherwise the whole 1210 stays in 01. With typS D the VAT of a P line goes to 25 and
    // that of a V line to 18.
    line(QStringLiteral("1"), {}, {}, QStringLiteral("PRI"), 1210, 210, QString::fromLatin1(c.smer),
         QString::fromLatin1(c.typS), QStringLiteral("01"));
    const TTotals t = rebuild(settings);
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("01")), c.c01);
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("18")), c.c18);
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("25")), c.c25);
}

INSTANTIATE_TEST_SUITE_P(Lines, RebuildColumns,
                         testing::Values(TColumnCase{"IncomeOfAVatPayer", true, "P", "", 1000, 210, 0},
                                         TColumnCase{"IncomeCreditNoteVatInto25", true, "P", "D", 1000, 0, 210},
                                         TColumnCase{"ExpenseCreditNoteVatInto18", true, "V", "D", 1000, 210, 0},
                                         TColumnCase{"NotAVatPayerWholeAmount", false, "P", "", 1210, 0, 0}),
                         [](const testing::TestParamInfo<TColumnCase> &info) { return std::string(info.param.name); });
} // namespace
