/*
 * Checks the payroll recapitulation and the yearly wage sheets at two levels: the number format
 * and the month columns as plain function calls, the reports through a prepared run. A report test
 * that needs wages fills the company with insertQuarter, prepares a template by its group and file
 * name, and compares the rows of dsAux, read by dataLines, with exact padded text. Rows and
 * printed text are taken before EndPrepare is called. A report that asks for a year needs its
 * answer arranged before the preparation starts.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "platform/db/TDatabase.h"
#include "ledger/DataModL.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "reports/providers/payroll/Recapitulation.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QDate>

namespace {

struct RekapNumberCase
{
    const char *name;
    double value;
    const char *text;
};

// The numbers of the lines as the program writes them, whatever the engine.
TEST(PayrollRecapitulation, WritesItsNumbersAsCzechNumbers)
{
    // The double 2.675 lies slightly below 2.675, so plain formatting to two places would give
    // 2,67; the expected 2,68 needs rounding that makes up for it. -0.001 rounds to zero and has
    // to lose its sign. Trailing zeros are dropped (1234,5 and not 1234,50) and no thousands
    // separator is written.
    const RekapNumberCase cases[] = {
        {"Whole", 21500, "21500"},         {"Tenths", 1234.5, "1234,5"},   {"Hundredths", 0.25, "0,25"},
        {"RoundedHalfAway", 2.675, "2,68"}, {"Negative", -750.1, "-750,1"}, {"Zero", 0, "0"},
        {"NegativeZero", -0.001, "0"},      {"Wide", 123456789.12, "123456789,12"},
    };
    for (const RekapNumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatRekapHodnota(c.value), QString::fromUtf8(c.text));
    }
}

QStringList monthNames(const std::vector<TRekapMesic> &months)
{
    QStringList names;
    for (const TRekapMesic &m : months)
        names << m.Nazev;
    return names;
}

// A period is a rectangle of years by months; a period whose last month comes before its first has none.
TEST(PayrollRecapitulation, MonthColumnsOfAPeriod)
{
    EXPECT_EQ(monthNames(RekapMesiceObdobi(2006, 1, 2006, 3)),
              QStringList({QStringLiteral("mo012006"), QStringLiteral("mo022006"), QStringLiteral("mo032006")}));
    // Months 3 to 5 are taken from each of the two years, which gives six columns; the months
    // between, June 2005 to February 2006, get none.
    EXPECT_EQ(monthNames(RekapMesiceObdobi(2005, 3, 2006, 5)),
              QStringList({QStringLiteral("mo032005"), QStringLiteral("mo042005"), QStringLiteral("mo052005"),
                           QStringLiteral("mo032006"), QStringLiteral("mo042006"), QStringLiteral("mo052006")}));
    // Month 6 comes before month 7, so there are no columns although the dates span twelve months.
    EXPECT_TRUE(RekapMesiceObdobi(2005, 7, 2006, 6).empty());
    // QDate reports year 0 for an invalid date, so this is how a period with no start arrives.
    EXPECT_TRUE(RekapMesiceObdobi(0, 1, 2006, 3).empty()) << "without a first day";
    // Within a single year the column names go without the year: mo01 instead of mo012006.
    const std::vector<TRekapMesic> year = RekapMesiceRoku(2006);
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year.front().Nazev, QStringLiteral("mo01"));
    EXPECT_EQ(year.back().Nazev, QStringLiteral("mo12"));
}

class PayrollRecapitulationReports : public PayrollProgram
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called by hand, and first, before
        // the reports are registered on top of it.
        PayrollProgram::SetUp();
        RegisterReportTypes();
        UsePayrollModuleInReports();
    }

    // Two employees' wages of January to March 2006 and one of April: gross pay, insurance, tax and pay-out
    // as a computed wage holds them, a supplement in February and an absence in March.
    static void insertQuarter(TdmM &dm)
    {
        // By month the gross amounts add up to 35000, 36500 and 36250.5, together 107750.5. The
        // 99999 of April occurs nowhere else, so finding it in a report shows that April was read:
        // wrong for the quarter, right for the whole year.
        const struct
        {
            int Klic;
            const char *Prac, *Prijmeni, *Jmeno;
            int Mesic;
            double Hruba;
        } wages[] = {
            {901, "NOV", "Nováková", "Jana", 1, 20000}, {902, "NOV", "Nováková", "Jana", 2, 21500},
            {903, "NOV", "Nováková", "Jana", 3, 20000}, {904, "SVO", "Svoboda", "Petr", 1, 15000},
            {905, "SVO", "Svoboda", "Petr", 2, 15000},  {906, "SVO", "Svoboda", "Petr", 3, 16250.5},
            {907, "SVO", "Svoboda", "Petr", 4, 99999},
        };
        for (const auto &w : wages) {
            // Both insurance parts are rounded up to whole crowns: for 16250.5 they are 731.27,
            // stored as 732, and 1300.04, stored as 1301. That leaves 14217.5 as the tax base and,
            // after the fixed tax of 1500, 12717.5 as net pay.
            const double zp = std::ceil(w.Hruba * 0.045), sp = std::ceil(w.Hruba * 0.08);
            // Values are matched to the field names by position, so a field added to the list
            // needs its value at the same place. Two wages carry extras: 902 a supplement amount,
            // 906 three days of absence with their amount.
            insert(dm, *dm.taMzdy,
                   QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, DnyVMes, HodVMes, MesTarif, "
                                  "OdpracovaneD, OdpracovaneH, MesicniMzdaH, HrubaMzda, ZaklZP, ZPZa, ZaklSP, SPZa, TypDan, "
                                  "ZaklDanSn, Dan, CistaMzda, Dobirka, NaUcet, OmluvAbsence, VylouceneDoby, Odvod, "
                                  "Priplatky, Neodpr"),
                   {w.Klic, QString::fromUtf8(w.Prac), QString::fromUtf8(w.Prijmeni), QString::fromUtf8(w.Jmeno), 2006,
                    w.Mesic, QDate(2006, w.Mesic, 1), 22.0, 176.0, w.Hruba, 22.0, 176.0, 176.0, w.Hruba, w.Hruba, zp,
                    w.Hruba, sp, QStringLiteral("Z"), w.Hruba - zp - sp, 1500.0, w.Hruba - zp - sp - 1500,
                    w.Hruba - zp - sp - 1500, 0.0, w.Klic == 906 ? 3.0 : 0.0, 0.0, QStringLiteral("Z"),
                    w.Klic == 902 ? 1500.0 : 0.0, w.Klic == 906 ? 1200.0 : 0.0});
        }
        // The first element spells out the tuple type, and the second braced list takes it over.
        for (const auto &[prac, prijmeni, jmeno] : {std::tuple{"NOV", "Nováková", "Jana"}, {"SVO", "Svoboda", "Petr"}})
            insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
                   {QString::fromLatin1(prac), QString::fromUtf8(prijmeni), QString::fromUtf8(jmeno)});
        // Ten hours at 25 percent of the average 120 come to 300, the amount expected in the
        // February column. KlicMzdy ties the record to wage 902.
        insert(dm, *dm.taMz2Pripl, QStringLiteral("Klic, KlicMzdy, Nazev, TypSkladby, Hod, Sazba, PrumVydelek"),
               {9021, 902, QStringLiteral("Přesčas"), QStringLiteral("P"), 10.0, 25.0, 120.0});
        // Tied to wage 906, this puts the same 3 days and 1200 that the wage itself holds into
        // March.
        insert(dm, *dm.taMz2Neodpr, QStringLiteral("Klic, KlicMzdy, Nazev, TypSkladby, Dny, Castka"),
               {9061, 906, QStringLiteral("Nemoc"), QStringLiteral("N"), 3.0, 1200.0});
        dm.taMzdy->Refresh();
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        // The cast gives null for a module of another type, and the lines below would dereference
        // it. A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_NE(ledger, nullptr);
        // The company's record of settings, with its currency.
        ledger->dbS()->ExecSQL(QStringLiteral("DELETE FROM LFIRMA"));
        // This currency is the "Kč" expected at the end of the money lines. The table is emptied
        // first so that this is its only record.
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO LFIRMA (Mena) VALUES (?)"), {QStringLiteral("Kč")});
    }

    // The lines of the report's data, each as its texts joined by "|" with the padding kept.
    static QStringList dataLines(TPreparedRun &run)
    {
        QStringList lines;
        // at() throws when the run holds no dsAux, so callers assert run.Ok before they read the
        // lines.
        TDataSet &ds = *run.DataSets.at(QStringLiteral("dsAux"));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (int i = 0; i < ds.FieldCount(); ++i)
                cells << ds.Fields(i)->AsString();
            // An empty last field still leaves its separator, which is why lines without a unit
            // end in "|".
            lines << cells.join(u'|');
        }
        return lines;
    }
};

// The recapitulation of the first quarter: a column per month, the totals the sums of the wages, April
// left out; the employer's social insurance from each month's summed base.
TEST_F(PayrollRecapitulationReports, FirstQuarterOverAllEmployees)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        insertQuarter(dmM());
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy"), QStringLiteral("00100SS@Rekapitulace mezd.txt"),
                                              run, QDate(2006, 1, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        // ASSERT needs a function that returns nothing, which the lambda is. A failure leaves the
        // lambda at once, without reaching EndPrepare.
        ASSERT_TRUE(run.Ok);
        const QStringList lines = dataLines(run);
        const QString text = PrintedText(run);
        report->EndPrepare();
        // Values are padded to eight characters and compared blank for blank. The leading blank
        // marks a line with values; a header such as "Hrubá mzda" below starts at the edge.
        EXPECT_TRUE(lines.contains(QStringLiteral(" Počet mezd|       2|       2|       2|       6|"))) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral(" Hrubá mzda|   35000|   36500| 36250,5|107750,5|Kč")))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral(" Přesčas |       0|     300|       0|     300|Kč")))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Hrubá mzda|        |        |        |        |"))) << "a header line has no values";
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("99999")));
        ExpectGolden(ProviderGolden("rekapitulace-mezd.txt"), WithoutToday(text).toUtf8());
    });
}
// Per employee: each employee's lines under the label from the card, the headers and the lines always
// written for every employee, the supplement's hours with the detail.
TEST_F(PayrollRecapitulationReports, PerEmployeeWithHours)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertQuarter(dm);
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy"),
                                              QStringLiteral("00300SS@Rekapitulace po pracovnících s hodinami.txt"), run,
                                              QDate(2006, 1, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QStringList lines = dataLines(run);
        report->EndPrepare();
        const QString all = lines.join(u'\n');
        // This template adds quantities to the amounts: the ten hours of the February supplement
        // and, below, the three days of the March absence, each with its own unit in place of the
        // currency.
        EXPECT_TRUE(lines.contains(QStringLiteral("Nováková Jana (NOV)| Přesčas (hod.)|       0|      10|       0|      10|hod.")))
            << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Svoboda Petr (SVO)| Nemoc (dny)|       0|       0|       3|       3|dny")))
            << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Svoboda Petr (SVO)| Hrubá mzda|   15000|   15000| 16250,5| 46250,5|Kč")))
            << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Svoboda Petr (SVO)|Příplatky|        |        |        |        |")))
            << "every employee has every header";
        EXPECT_FALSE(all.contains(QStringLiteral("Soc.poj.zaměstnavatel"))) << "only over all employees";
        // indexOf gives -1 for a missing name, which could pass here unnoticed; the lines checked
        // above already make sure that both names occur.
        EXPECT_LT(all.indexOf(QStringLiteral("Nováková")), all.indexOf(QStringLiteral("Svoboda")));
    });
}

// The wage sheets of a year asked for: twelve months, a wage of another year only with zeros.
TEST_F(PayrollRecapitulationReports, WageSheetsOfAYear)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertQuarter(dm);
        // The same employee also has a wage in December 2005. If the year were ignored, it would
        // raise the December count from 0 to 1 and the total from 3 to 4.
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb, HrubaMzda, CistaMzda"),
               {908, QStringLiteral("NOV"), 2005, 12, QDate(2005, 12, 1), 18000.0, 14000.0});
        TPreparedRun run;
        // Has to be arranged before PrepareForPeriod, during which the prompt appears. The empty
        // dates passed there leave the answer as the only source of the period.
        AnswerPayrollYear(2006);
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/MzdoveListy"), QStringLiteral("00200SS@Mzdový list.txt"),
                                              run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QStringList lines = dataLines(run);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QString all = lines.join(u'\n');
        const QString nov = QStringLiteral("NOV|Nováková Jana (NOV)|");
        // The cells are the employee's code, the label, the number of the line, its name, twelve
        // months and the total of three wages.
        EXPECT_TRUE(all.contains(nov + QStringLiteral("1| Počet mezd|       1|       1|       1|       0|       0|       0|"
                                                      "       0|       0|       0|       0|       0|       0|       3|")))
            << all.toStdString();
        // Compares the start of the line, up to the zero of April, a month in which this employee
        // has no wage.
        EXPECT_TRUE(all.contains(nov + QStringLiteral("32| Hrubá mzda|   20000|   21500|   20000|       0|")))
            << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("18000"))) << "the wage of 2005";
        ExpectGolden(ProviderGolden("mzdovy-list.txt"), WithoutToday(text).toUtf8());
    });
}

// The year asked for decides alone: the report manager's period, still on another year, selects nothing
// away from the sheets.
TEST_F(PayrollRecapitulationReports, WageSheetsOfAYearLeaveTheManagersPeriodAside)
{
    inCompany("P", [&] {
        insertQuarter(dmM());
        // Both templates read the same wages, inserted once, but each pass needs a run of its own
        // and a new answer for its own prompt.
        for (const char *file : {"00100SS@Mzdový list s hodinami.txt", "00200SS@Mzdový list.txt"}) {
            SCOPED_TRACE(file);
            TPreparedRun run;
            AnswerPayrollYear(2006);
            TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/MzdoveListy"), QString::fromUtf8(file), run,
                                                  QDate(2026, 1, 1), QDate(2026, 12, 31));
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(run.Ok);
            const QString all = dataLines(run).join(u'\n');
            report->EndPrepare();
            EXPECT_TRUE(all.contains(QStringLiteral("NOV|Nováková Jana (NOV)|32| Hrubá mzda|   20000|   21500|   20000|       0|")))
                << all.toStdString();
            // April belongs to the year asked for, so its 99999 is expected here, unlike in the
            // recapitulation of the quarter.
            EXPECT_TRUE(all.contains(QStringLiteral("SVO|Svoboda Petr (SVO)|32| Hrubá mzda|   15000|   15000| 16250,5|   99999|")))
                << all.toStdString();
        }
    });
}

// Storno of the year asked for prints nothing.
TEST_F(PayrollRecapitulationReports, CancelledYearPrintsNothing)
{
    inCompany("P", [&] {
        TPreparedRun run;
        CancelPayrollPrompt();
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/MzdoveListy"),
                                              QStringLiteral("00100SS@Mzdový list s hodinami.txt"), run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        // After a cancelled prompt the report is still returned, so the null check passes and it
        // is run.Ok that tells the outcome. EndPrepare is called all the same.
        EXPECT_FALSE(run.Ok);
        report->EndPrepare();
    });
}

} // namespace
