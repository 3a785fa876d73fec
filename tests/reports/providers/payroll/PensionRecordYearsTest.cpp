/*
 * Checks how monthly wages become yearly pension rows, from the date arithmetic up to the printed
 * reports. The plain test calls the clipping and day-counting functions directly. The company
 * tests first write wages, then either build the year table through PrepareEldpYearTable or
 * prepare a shipped report for a period and read its text. The wages have to be in place before
 * the preparation, since the expected rows and totals are worked out from exactly those inserts.
 * Results are compared as text, by rows or by lines.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/reports/EldpPeriods.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/providers/payroll/PensionRecordYears.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/ProviderTestSupport.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QDate>
#include <QDir>

namespace {

struct EldpDateCase
{
    const char *name;
    QDate got, expected;
};

// The month's clipping of an employment, as the pension record counts it.
TEST(EldpPeriods, ClipAnEmploymentToItsMonth)
{
    // The functions run while the array is being built; the loop below only compares. A missing or
    // earlier start gives the first of the month and a missing or later end gives its last day: 10
    // January clipped to March 2006 becomes 1 March, 20 May becomes 31 March.
    const EldpDateCase cases[] = {
        {"StartWithoutADate", EldpDatumOd(2006, 3, QDate()), QDate(2006, 3, 1)},
        {"StartInTheMonth", EldpDatumOd(2006, 3, QDate(2006, 3, 15)), QDate(2006, 3, 15)},
        {"StartBeforeTheMonth", EldpDatumOd(2006, 3, QDate(2006, 1, 10)), QDate(2006, 3, 1)},
        {"EndOfFebruary", EldpDatumDo(2006, 2, QDate()), QDate(2006, 2, 28)},
        {"EndOfALeapFebruary", EldpDatumDo(2008, 2, QDate()), QDate(2008, 2, 29)},
        {"EndInTheMonth", EldpDatumDo(2006, 3, QDate(2006, 3, 20)), QDate(2006, 3, 20)},
        {"EndAfterTheMonth", EldpDatumDo(2006, 3, QDate(2006, 5, 20)), QDate(2006, 3, 31)},
    };
    for (const EldpDateCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // Both end days count, so 1 to 31 March is 31 days and a period of one day is 1. A null date
    // on either side gives 0.
    EXPECT_EQ(EldpPocetDnu(QDate(2006, 3, 1), QDate(2006, 3, 31)), 31);
    EXPECT_EQ(EldpPocetDnu(QDate(2006, 3, 1), QDate(2006, 3, 1)), 1);
    EXPECT_EQ(EldpPocetDnu(QDate(), QDate(2006, 3, 1)), 0);
    EXPECT_EQ(EldpPocetDnu(QDate(2006, 3, 1), QDate()), 0);
    EXPECT_EQ(EldpPocetDnu(QDate(2006, 3, 2), QDate(2006, 3, 1)), 0) << "a reversed period is not refused";
    // A month outside the year is refused by an exception even with a null employment date, which
    // for a valid month simply means its first day.
    EXPECT_THROW(EldpDatumOd(2006, 13, QDate()), std::exception);
}

using PensionRecordYears = PayrollProgram;

// Wages of January to June give one row of the year, with the calendar days of those months; a month the
// planning calendar lacks adds no days but still counts as a wage; the condition selects the wages.
TEST_F(PensionRecordYears, OneRowPerEmployeeAndYear)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TDatabase &db = *dm.dbS();
        const QString mzdy = GetSqlTableName(*dm.taMzdy), plankal = GetSqlTableName(*dm.taPlankal);
        // Clears both years so that the calendar holds just the six months inserted below. A
        // December 2005 left in it would add 31 days to a row that is expected to have none.
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Rok IN (2005, 2006)").arg(plankal));
        for (int mesic = 1; mesic <= 6; ++mesic) {
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Rok, Mesic, KalDny, PracDny) VALUES (2006, ?, ?, 21)").arg(plankal),
                       {mesic, QDate(2006, mesic, 1).daysInMonth()});
            // The keys run from 801 to 806. March alone has a nonzero VylouceneDoby, so the year's
            // sum has to be 4 as well.
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Mesic, MzOb, ZaklSP, VylouceneDoby) "
                                      "VALUES (?, 'NOV', 2006, ?, ?, 20000, ?)")
                           .arg(mzdy),
                       {800 + mesic, mesic, QDate(2006, mesic, 1), mesic == 3 ? 4 : 0});
        }
        // December 2005 is not in the planning calendar.
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Mesic, MzOb, ZaklSP, VylouceneDoby) "
                                  "VALUES (820, 'NOV', 2005, 12, ?, 18000, 0), (821, 'SVO', 2006, 2, ?, 9000, 0)")
                       .arg(mzdy),
                   {QDate(2005, 12, 1), QDate(2006, 2, 1)});

        const QString work = root.filePath(QStringLiteral("eldp"));
        ASSERT_TRUE(QDir().mkpath(work));
        TReportWorkTables tables(db, work);
        const TEldpSources sources{mzdy, plankal, GetSqlTableName(*dm.taZamest)};
        TTable &years = PrepareEldpYearTable(tables, sources, {});
        years.Open();
        QStringList rows;
        for (years.First(); !years.Eof(); years.Next()) {
            QStringList row;
            for (const char *field : {"Prac", "Rok", "KalDny", "VylouceneDoby", "VymerZakl", "MesOd", "MesDo", "PocetMezd"})
                row << years.FieldByName(QLatin1String(field))->AsString();
            rows << row.join(u' ');
        }
        years.Close();
        // The six months add up to 31 + 28 + 31 + 30 + 31 + 30 = 181 days and 6 × 20000 = 120000.
        // The December wage stays in a row of its own year, and the rows come by employee and then
        // by year.
        EXPECT_EQ(rows, QStringList({QStringLiteral("NOV 2005 0 0 18000 12 12 1"),
                                     QStringLiteral("NOV 2006 181 4 120000 1 6 6"),
                                     QStringLiteral("SVO 2006 28 0 9000 2 2 1")}));

        // The condition is SQL text followed by a SqlParam value. It picks SVO, so one of the
        // three rows above remains. The same work tables serve both preparations, and the first
        // result is closed before the second is made.
        TSqlText onlyNov;
        onlyNov.Sql = QStringLiteral("Prac = ");
        onlyNov.append(SqlParam(QStringLiteral("SVO")));
        TTable &one = PrepareEldpYearTable(tables, sources, onlyNov);
        one.Open();
        EXPECT_EQ(one.RecordCount(), 1);
        EXPECT_EQ(one.FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("SVO"));
        one.Close();
    });
}

// The report lists the wages of its period only.
TEST_F(PensionRecordYears, TheReportListsThePeriodsWages)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Three wages are written, while the period below ends on 28 February and should take two
        // of them.
        for (const int mesic : {1, 2, 3})
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb, ZaklSP"),
                   {830 + mesic, QStringLiteral("NOV"), 2006, mesic, QDate(2006, mesic, 1), 10000.0});
        dm.taMzdy->Refresh();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/ELDP"),
                                              QStringLiteral("00100SS@Podklady ELDP po rocích.txt"), run,
                                              QDate(2006, 1, 1), QDate(2006, 2, 28));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QStringList lines = SimplifiedLines(text);
        // The line starts with employee, year, first month, last month and number of wages, and
        // ends with 2 × 10000. With March included it would start with "NOV 2006 1 3 3" and end
        // with 30000. The columns in between are not compared.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith(QStringLiteral("NOV 2006 1 2 2 ")) && line.endsWith(QStringLiteral(" 20000"));
        })) << text.toStdString();
    });
}

// The wage list of the first quarter totals the gross and net pay of its wages, and leaves out April.
TEST_F(PensionRecordYears, TheWageListOfAQuarterTotalsItsWages)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // The gross pay differs by month, from 20001 to 20004, so a wage can be recognised in the
        // print by its amount alone.
        for (const int mesic : {1, 2, 3, 4})
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Prijmeni, Rok, Mesic, MzOb, HrubaMzda, CistaMzda"),
                   {840 + mesic, QStringLiteral("NOV"), QStringLiteral("Nováková"), 2006, mesic, QDate(2006, mesic, 1),
                    20000.0 + mesic, 15000.5});
        dm.taMzdy->Refresh();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/SeznamMezd"), QStringLiteral("00100SS@Seznam mezd.txt"),
                                              run, QDate(2006, 1, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QStringList lines = SimplifiedLines(text);
        EXPECT_TRUE(lines.contains(QStringLiteral("2006 3 NOV Nováková 20003 15000,5"))) << text.toStdString();
        // The totals are 20001 + 20002 + 20003 = 60006 and 3 × 15000.5 = 45001.5, printed with a
        // decimal comma. With April there would be 4 records and a gross total of 80010.
        EXPECT_TRUE(lines.contains(QStringLiteral("Záznamů: 3 60006 45001,5"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("20004"))) << text.toStdString();
    });
}

} // namespace
