#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/wages/MzdaRules.h"
#include "payroll/wages/MzdaSums.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QRandomGenerator>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using TRow = std::vector<std::pair<const char *, QVariant>>;

// The calculation's share of the totals as a test gives it: a supplement is its hours × rate plus the
// average earnings as a percentage, the working days of the absences a fixed figure.
struct TestItemAmounts : TWageItemAmounts
{
    double PracDny = 0;
    double PriplatekCastka(const QString &typ, double hod, double sazba, double prumVydelek) const override
    {
        return typ == QLatin1String("P") ? hod * prumVydelek * sazba / 100 : hod * sazba;
    }
    double NeodprPracDny(TdmM &, int) const override { return PracDny; }
};

class MzdaSums : public PayrollProgram
{
protected:
    static int nextKlic;

    static void insert(TFTable &table, int klicMzdy, const TRow &values)
    {
        QStringList columns{QStringLiteral("Klic"), QStringLiteral("KlicMzdy")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
        QVariantList params{++nextKlic, klicMzdy};
        for (const auto &[name, value] : values) {
            columns << QLatin1String(name);
            marks << QStringLiteral("?");
            params << value;
        }
        table.Database()->ExecSQL(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(GetSqlTableName(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    }

    static void skladba(TdmM &dm, const char *code, const char *typ, bool omluvAbs, bool vyloucDoby)
    {
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Skladba = ?").arg(GetSqlTableName(*dm.taSkladby)),
                          {QLatin1String(code)});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Skladba, DruhSkladby, TypSkladby, OmluvAbs, VyloucDoby) "
                                         "VALUES (?, ?, ?, ?, ?)")
                              .arg(GetSqlTableName(*dm.taSkladby)),
                          {QLatin1String(code), QStringLiteral("A"), QLatin1String(typ), omluvAbs, vyloucDoby});
        dm.taSkladby->Refresh();
    }

    TestItemAmounts amounts;
};

int MzdaSums::nextKlic = 1000;

struct TNezdCCase
{
    const char *Name;
    int Rok;
    std::vector<std::pair<const char *, double>> Rows; // Typ, Castka in table order
    double NezdCastky, DanZvyh, DanSleva;
    int FillInt1;
};

} // namespace

// The split of the non-taxable parts follows the wage's year; the later student's or disability credit
// with an amount decides the flag.
TEST_F(MzdaSums, NonTaxablePartsSplitByTheWagesYear)
{
    const std::vector<TNezdCCase> cases{
        {"child advantage in 2004 counts as a part", 2004, {{"D", 500}, {"S", 100}}, 600, 0, 0, 0},
        {"child advantage apart from 2005", 2005, {{"D", 500}, {"S", 100}}, 100, 500, 0, 0},
        {"credits apart from 2006", 2006, {{"D", 500}, {"S", 100}, {"X", 7}}, 7, 500, 100, 0},
        {"disability credit after the student's", 2006, {{"C", 335}, {"P", 210}}, 0, 0, 545, 75},
        {"student's credit after the disability", 2006, {{"P", 210}, {"C", 335}}, 0, 0, 545, 50},
        {"a credit without amount sets no flag", 2006, {{"C", 335}, {"P", 0}}, 0, 0, 335, 50},
        {"no rows", 2006, {}, 0, 0, 0, 0},
    };
    inCompany("P", [&] {
        TdmM &dm = dmM();
        int klicMzdy = 100;
        for (const TNezdCCase &c : cases) {
            SCOPED_TRACE(c.Name);
            ++klicMzdy;
            for (const auto &[typ, castka] : c.Rows)
                insert(*dm.taMz2NezdC, klicMzdy, {{"Typ", typ}, {"Castka", castka}});
            const TMzdaSums sums = ReadMzdaSums(dm, klicMzdy, c.Rok, amounts);
            EXPECT_DOUBLE_EQ(sums.NezdCastky, c.NezdCastky);
            EXPECT_DOUBLE_EQ(sums.DanZvyh, c.DanZvyh);
            EXPECT_DOUBLE_EQ(sums.DanSleva, c.DanSleva);
            EXPECT_EQ(sums.FillInt1, c.FillInt1);
        }
    });
}

TEST_F(MzdaSums, AbsencesCountTheirDaysByTypeAndByTheirComponentsMarks)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        skladba(dm, "NEMX", "N", false, true);
        skladba(dm, "OMLX", "O", true, false);
        skladba(dm, "NVX", "E", false, false);
        insert(*dm.taMz2Neodpr, 7, {{"Skladba", "NEMX"}, {"TypSkladby", "N"}, {"Dny", 5}, {"Castka", 1200.5}});
        insert(*dm.taMz2Neodpr, 7, {{"Skladba", "OMLX"}, {"TypSkladby", "O"}, {"Dny", 2}, {"Castka", 0}});
        insert(*dm.taMz2Neodpr, 7, {{"Skladba", "NVX"}, {"TypSkladby", "E"}, {"Dny", 3}, {"Castka", QVariant()}});
        insert(*dm.taMz2Neodpr, 8, {{"Skladba", "NEMX"}, {"TypSkladby", "U"}, {"Dny", 11}, {"Castka", 99}});
        amounts.PracDny = 4;
        const TMzdaSums sums = ReadMzdaSums(dm, 7, 2024, amounts);
        EXPECT_DOUBLE_EQ(sums.Neodpr, 1200.5);
        EXPECT_DOUBLE_EQ(sums.NemocD, 5);
        EXPECT_DOUBLE_EQ(sums.NeprKalDny, 7);
        EXPECT_DOUBLE_EQ(sums.OmluvAbsencePr, 2);
        EXPECT_DOUBLE_EQ(sums.VylouceneDobyPr, 5);
        EXPECT_DOUBLE_EQ(sums.NeodprPracDny, 4);
        EXPECT_EQ(ReadMzdaSums(dm, 9, 2024, TestItemAmounts{}), TMzdaSums{}) << "a wage without items";
    });
}

// A removed absence item takes the excused days with it while the user kept the proposal; a typed
// figure stays, and a recount of every total leaves both as they are.
TEST_F(MzdaSums, AnEnteredAbsenceFigureFollowsOnlyWhileItEqualsTheProposal)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TFTable &mzdy = *dm.taMzdy;
        mzdy.Append();
        mzdy.FieldByName(QStringLiteral("OmluvAbsence"))->SetAsFloat(2);
        mzdy.FieldByName(QStringLiteral("OmluvAbsencePr"))->SetAsFloat(2);
        mzdy.FieldByName(QStringLiteral("VylouceneDoby"))->SetAsFloat(9);
        mzdy.FieldByName(QStringLiteral("VylouceneDobyPr"))->SetAsFloat(5);
        WriteMzdaSums(mzdy, TMzdaSums{}, false);
        EXPECT_DOUBLE_EQ(mzdy.FieldByName(QStringLiteral("OmluvAbsence"))->AsFloat(), 0);
        EXPECT_DOUBLE_EQ(mzdy.FieldByName(QStringLiteral("VylouceneDoby"))->AsFloat(), 9);
        EXPECT_DOUBLE_EQ(mzdy.FieldByName(QStringLiteral("VylouceneDobyPr"))->AsFloat(), 0);
        TMzdaSums some;
        some.OmluvAbsencePr = 3;
        WriteMzdaSums(mzdy, some, true);
        EXPECT_DOUBLE_EQ(mzdy.FieldByName(QStringLiteral("OmluvAbsence"))->AsFloat(), 0);
        EXPECT_DOUBLE_EQ(mzdy.FieldByName(QStringLiteral("OmluvAbsencePr"))->AsFloat(), 3);
        mzdy.Cancel();
    });
}

// Seeded random items of a few wages, added, changed and removed: every wage's totals are the sums a
// plain count of its items gives, whatever the other wages hold.
TEST_F(MzdaSums, RandomItemEditsKeepEveryWagesTotalsEqualToItsItems)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QRandomGenerator rng(20240411);
        std::vector<TFTable *> tables{dm.taMz2Srazky, dm.taMz2Davky, dm.taMz2Slozky,
                                      dm.taMz2Nahr,   dm.taMz2Vykaz, dm.taMz2Pripl};
        struct TItem
        {
            int Klic, Wage;
            TFTable *Table;
            double A, B;
            QString Typ;
        };
        std::vector<TItem> items;
        const auto cents = [&rng] { return static_cast<double>(rng.bounded(1, 500000)) / 100; };
        const auto write = [&](const TItem &item, bool fresh) {
            TRow row;
            if (item.Table == dm.taMz2Vykaz)
                row = {{"Mnozstvi", item.A}, {"Sazba", item.B}};
            else if (item.Table == dm.taMz2Pripl)
                row = {{"Hod", item.A}, {"Sazba", item.B}, {"TypSkladby", item.Typ}, {"PrumVydelek", 150.0}};
            else if (item.Table == dm.taMz2Nahr)
                row = {{"Celkem", item.A}, {"Dny", item.B}, {"TypSkladby", item.Typ}, {"VlivNaOdpracD", true}};
            else
                row = {{item.Table == dm.taMz2Slozky ? "Celkem" : "Castka", item.A}};
            TDatabase &db = *item.Table->Database();
            if (!fresh)
                db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Klic = ?").arg(GetSqlTableName(*item.Table)),
                           {item.Klic});
            const int saved = nextKlic;
            nextKlic = item.Klic - 1;
            insert(*item.Table, item.Wage, row);
            nextKlic = std::max(saved, item.Klic);
        };
        for (int step = 0; step < 300; ++step) {
            const quint32 what = rng.bounded(10);
            if (what < 6 || items.empty()) {
                TItem item{++nextKlic,
                           static_cast<int>(rng.bounded(1, 5)),
                           tables[rng.bounded(6)],
                           cents(),
                           static_cast<double>(rng.bounded(0, 2000)) / 100,
                           rng.bounded(2) ? "D" : "P"};
                items.push_back(item);
                write(item, true);
            } else if (what < 8) {
                TItem &item = items[rng.bounded(static_cast<quint32>(items.size()))];
                item.A = cents();
                write(item, false);
            } else {
                const auto at = items.begin() + rng.bounded(static_cast<quint32>(items.size()));
                at->Table->Database()->ExecSQL(
                    QStringLiteral("DELETE FROM %1 WHERE Klic = ?").arg(GetSqlTableName(*at->Table)), {at->Klic});
                items.erase(at);
            }
        }
        for (int wage = 1; wage <= 4; ++wage) {
            SCOPED_TRACE(wage);
            TMzdaSums expected;
            for (const TItem &item : items) {
                if (item.Wage != wage)
                    continue;
                if (item.Table == dm.taMz2Srazky)
                    expected.Srazky += item.A;
                else if (item.Table == dm.taMz2Davky)
                    expected.Davky += item.A;
                else if (item.Table == dm.taMz2Slozky)
                    expected.Slozky += item.A;
                else if (item.Table == dm.taMz2Vykaz)
                    expected.UkolovaMzda += item.A * item.B;
                else if (item.Table == dm.taMz2Pripl)
                    expected.Priplatky += amounts.PriplatekCastka(item.Typ, item.A, item.B, 150.0);
                else {
                    expected.Nahrady += item.A;
                    expected.DovolenaD += item.B;
                    expected.FillDbl3 += item.B;
                }
            }
            const TMzdaSums sums = ReadMzdaSums(dm, wage, 2024, amounts);
            for (auto [got, want] : {std::pair{sums.Srazky, expected.Srazky},
                                     {sums.Davky, expected.Davky},
                                     {sums.Slozky, expected.Slozky},
                                     {sums.UkolovaMzda, expected.UkolovaMzda},
                                     {sums.Priplatky, expected.Priplatky},
                                     {sums.Nahrady, expected.Nahrady},
                                     {sums.DovolenaD, expected.DovolenaD},
                                     {sums.FillDbl3, expected.FillDbl3}})
                EXPECT_NEAR(got, want, 1e-6);
        }
    });
}

TEST(MzdaPeriod, ANewWageTakesTheProcessingPeriodOrTheMonthBeforeToday)
{
    const struct
    {
        const char *Name;
        int ParRok, ParMesic;
        QDate Today;
        int Rok, Mesic;
    } cases[] = {
        {"15 January 2007 without a processing period", 0, 0, QDate(2007, 1, 15), 2006, 12},
        {"the processing period", 2024, 4, QDate(2007, 1, 15), 2024, 4},
        {"a month without its year", 0, 7, QDate(2007, 1, 15), 2006, 7},
        {"31 March", 0, 0, QDate(2024, 3, 31), 2024, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TMzdaPeriod period = NewMzdaPeriod(c.ParRok, c.ParMesic, c.Today);
        EXPECT_EQ(period.Rok, c.Rok);
        EXPECT_EQ(period.Mesic, c.Mesic);
    }
}
