#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/JournalRebuild.h"

namespace {
// Journal lines written as they stand, then the totals rebuilt line by line and grouped.
class Rebuild : public PostingFixture
{
protected:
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
            grouped = StoredTotals(*db);
            u.EndUdrzba(false);
        }
        TUdrzbaTotals u(*db, settings);
        EXPECT_TRUE(u.BeginUdrzba());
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

TEST_F(Rebuild, AccountMissingFromTheChartLeavesItButTheKindGrows)
{
    line(QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("602"), QStringLiteral("PRI"), 70);
    const TTotals t = rebuild(engine->Settings());
    EXPECT_EQ(t.Rozvrh.count(QStringLiteral("999")), 0u);
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("PRI")), 70);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("602"))[3], 70);
}

TEST_F(Rebuild, EveryLineCarriesMonthAndYearOfItsDate)
{
    line(QStringLiteral("1"), QStringLiteral("501"), QStringLiteral("211001"), QStringLiteral("VYD"), 10);
    rebuild(engine->Settings());
    EXPECT_EQ(value(QStringLiteral("SELECT Mesic FROM CDENIK")), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT Rok FROM CDENIK")), 2005);
}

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
