/*
 * Checks the lookups by date, year, amount and postcode on a few rows made here, so the expected
 * results do not hang on the installation data. SetUp adds the rows once the base fixture has
 * opened the module's tables, and the lookups must then find them. Two cases first place or edit a
 * table, because a lookup must leave its index, current row and unsaved changes alone.
 */
#include "DmgFixture.h"

#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"

namespace {

class Lookups : public DmgFixture
{
protected:
    void SetUp() override
    {
        DmgFixture::SetUp();
        addDph(d1, 19, 5);
        addDph(d2, 19, 9);
        TFTable &p = *dm->taParRok;
        p.Append();
        p.FieldByName(QStringLiteral("DatumOd"))->SetValue(QDate(2024, 1, 1));
        p.FieldByName(QStringLiteral("SOCPojistneP"))->SetAsFloat(7.1);
        p.FieldByName(QStringLiteral("DPPOSazba1"))->SetAsFloat(21);
        p.Post();
        TFTable &z = *dm->taZalDan;
        for (const auto &[rok, od, doo] :
             {std::tuple{2024, 0.0, 1000.0}, std::tuple{2024, 1000.0, 5000.0}, std::tuple{2025, 0.0, 1200.0}}) {
            z.Append();
            z.FieldByName(QStringLiteral("Rok"))->SetAsInteger(rok);
            z.FieldByName(QStringLiteral("CastkaOd"))->SetAsFloat(od);
            z.FieldByName(QStringLiteral("CastkaDo"))->SetAsFloat(doo);
            // A tenth of the upper limit gives the bands the distinct values 100, 500 and 120, so
            // a case can tell which one was picked.
            z.FieldByName(QStringLiteral("Dan"))->SetAsFloat(doo / 10);
            z.Post();
        }
        TFTable &o = *dm->taObce;
        o.BeforeInsert = nullptr; // no logged-on user here
        o.Append();
        o.FieldByName(QStringLiteral("PSC"))->SetAsString(QStringLiteral("11000"));
        o.FieldByName(QStringLiteral("Obec"))->SetAsString(QStringLiteral("Praha 1"));
        o.FieldByName(QStringLiteral("Okres"))->SetAsString(QStringLiteral("Praha"));
        o.FieldByName(QStringLiteral("HlavniPosta"))->SetAsBoolean(true);
        o.Post();
    }
    void addDph(const QDate &from, double z, double s)
    {
        TFTable &t = *dm->taDph;
        t.Append();
        t.FieldByName(QStringLiteral("DatumOd"))->SetValue(from);
        t.FieldByName(QStringLiteral("SazbaDPHz"))->SetAsFloat(z);
        t.FieldByName(QStringLiteral("SazbaDPHs"))->SetAsFloat(s);
        // Built from the second rate because the first is 19 in both rows: the labels become Z5
        // and Z9 and identify the row.
        t.FieldByName(QStringLiteral("OznDPHz"))->SetAsString(QStringLiteral("Z") + QString::number(s));
        t.Post();
    }
    const QDate d1{2004, 5, 1};
    const QDate d2{2008, 1, 1};
};

TEST_F(Lookups, VatRatesValidAtADate)
{
    struct Case
    {
        QDate date;
        bool found;
        double z, s;
    };
    // A row applies from its own day until the next row begins: 31 December 2007 still has 5, 1
    // January 2008 has 9. The last row has no end, so 2030 uses it, and a day before the first row
    // finds nothing.
    const Case cases[] = {
        {d1.addDays(-1), false, 0, 0},    {d1, true, 19, 5}, {d2.addDays(-1), true, 19, 5}, {d2, true, 19, 9},
        {QDate(2030, 6, 1), true, 19, 9},
    };
    TFTable &t = *dm->taDph;
    // A known index and row are set first, so a lookup that changed either would be noticed.
    t.SetIndexName(QString());
    t.First();
    const TBookmark where = t.GetBookmark();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        double z = -1, s = -1;
        EXPECT_EQ(GetSazbyDph(c.date, z, s), c.found);
        EXPECT_EQ(z, c.z);
        EXPECT_EQ(s, c.s);
        TDphKDatu all;
        EXPECT_EQ(FindDphKDatu(c.date, all), c.found);
        EXPECT_EQ(all.OznDPHz, c.found ? QStringLiteral("Z") + QString::number(c.s) : QString());
        // The table stays where the user left it.
        EXPECT_EQ(t.IndexName(), QString());
        EXPECT_EQ(t.CompareBookmarks(t.GetBookmark(), where), 0);
    }
}

TEST_F(Lookups, AnEditedParameterRowStaysUntouched)
{
    TFTable &p = *dm->taParRok;
    p.First();
    p.Edit();
    p.FieldByName(QStringLiteral("SOCPojistneP"))->SetAsFloat(99);
    TParRok values;
    ASSERT_TRUE(GetParRok(QDate(2024, 3, 15), values));
    // The lookup reads the stored 7.1 and not the 99 being typed, and must neither post nor cancel
    // the edit.
    EXPECT_EQ(values.Value(QStringLiteral("SOCPojistneP")), 7.1);
    EXPECT_EQ(p.State(), dsEdit);
    EXPECT_EQ(p.FieldByName(QStringLiteral("SOCPojistneP"))->AsFloat(), 99);
    // Drops the 99, so the stored row is what remains for the checks below.
    p.Cancel();
    EXPECT_DOUBLE_EQ(GetSazbaSPPrac(2024, 2), 7.1);
    EXPECT_EQ(GetSazbaSPPrac(2023, 12), 0);
    double a = -1, b = -1;
    EXPECT_TRUE(GetSazbyDPPO(QDate(2024, 1, 1), a, b));
    EXPECT_EQ(a, 21);
    // SetUp leaves the second rate unset; it comes back as 0 and replaces the -1.
    EXPECT_EQ(b, 0);
}

TEST_F(Lookups, AdvanceBandsOfAYear)
{
    struct Case
    {
        int year;
        double amount;
        bool found;
        double dan;
    };
    // The upper limit belongs to its band: 1000 is in the first, 1000.5 in the second.
    const Case cases[] = {{2024, 500, true, 100},
                          {2024, 1000, true, 100},
                          {2024, 1000.5, true, 500},
                          {2024, 6000, false, 0}, // lands on the next year's first band
                          {2026, 10, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        TZalDan band;
        EXPECT_EQ(GetZalDan(c.year, c.amount, band), c.found);
        EXPECT_EQ(band.Dan, c.dan);
    }
    TZalDan monthly;
    // The amount is matched against the yearly limits, 2000 lying between 1000 and 5000. The limit
    // is divided by 12 afterwards, to about 416.67, while Dan stays 500.
    ASSERT_TRUE(GetZalDanMesic(2024, 2000, monthly));
    EXPECT_DOUBLE_EQ(monthly.CastkaDo, 5000.0 / 12);
    EXPECT_EQ(monthly.Dan, 500);
}

TEST_F(Lookups, PostcodesAndPercentages)
{
    EXPECT_EQ(GetObecByPsc(QStringLiteral(" 11000 ")), QStringLiteral("Praha 1"));
    EXPECT_EQ(GetOkresByPsc(QStringLiteral("11000")), QStringLiteral("Praha"));
    // A longer code is not cut to its first five digits, which would match 11000.
    EXPECT_EQ(GetObecByPsc(QStringLiteral("1100000")), QString());
    EXPECT_EQ(GetObecByPsc(QStringLiteral("12000")), QString());
    EXPECT_EQ(FormatPercent(0), QString());
    EXPECT_EQ(FormatPercent(19), QStringLiteral("19%"));
}

// A day the holiday table does not list is a working day, not an error.
TEST_F(Lookups, WorkingDaysWithHolidaysAndEaster)
{
    // Rows hold a month and a day but no year. None is made for 1 April, so Easter Monday has to
    // be worked out from the year.
    TFTable &s = *dm->taSvatky;
    s.Append();
    s.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(3);
    s.FieldByName(QStringLiteral("Den"))->SetAsInteger(29);
    s.FieldByName(QStringLiteral("Svatek"))->SetAsBoolean(true);
    s.Post();
    s.Append();
    s.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(3);
    s.FieldByName(QStringLiteral("Den"))->SetAsInteger(27);
    s.FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Ernest"));
    s.Post(); // a name day without the holiday flag
    struct Case
    {
        QDate date;
        bool nonWorking;
        QDate next;
    };
    const Case cases[] = {
        {QDate(2024, 3, 26), false, QDate(2024, 3, 26)}, // no row at all
        {QDate(2024, 3, 27), false, QDate(2024, 3, 27)},
        {QDate(2024, 3, 29), true, QDate(2024, 4, 2)}, // Good Friday, weekend, Easter Monday
        {QDate(2024, 3, 30), true, QDate(2024, 4, 2)},
        {QDate(2024, 4, 1), true, QDate(2024, 4, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IsNonWorkingDay(c.date), c.nonWorking);
        // A working day is its own answer; from Friday 29 March the search passes four days and
        // stops at Tuesday 2 April.
        EXPECT_EQ(GetNextWorkDay(c.date), c.next);
    }
}

} // namespace
