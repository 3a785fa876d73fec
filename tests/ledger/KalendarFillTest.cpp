/*
 * Fills the calendar table a year at a time from a pattern of names, holidays and deadlines kept
 * by month and day, and checks the stored days. The fixture connects a program-wide module to a
 * temporary folder. Tests add pattern rows by SQL or load the installation's, call
 * FillKalendarYear, then read single days with day() or count them with rows(). The date passed in
 * decides the year only while the calendar is empty; after that filling continues from the last
 * stored day.
 */
#include "ledger/KalendarFill.h"

#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/schema/InstallData.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/ProgramWideTables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KalendarFill : public testing::Test
{
protected:
    void SetUp() override
    {
        // The program-wide module registers its aliases in the run's work folder.
        param = std::make_unique<TBoPrgParam>(dir.path(), QStringList{QStringLiteral("tovrel"), dir.path()});
        context.UserId = [] { return 1; };
        g = std::make_unique<TdmG>(context);
        // Binding needs the finished module, so it follows the construction of g.
        BindProgramWideModule(context, *g);
        g->FirmaKind = [] { return QString(); };
        QString msg;
        // Copied tables must lie in the folder before the module connects. When there are none to
        // copy, they are made after connecting, because that needs the module's open databases,
        // and before OpenTables, which expects them.
        const bool copied = CopyProgramWideTables(dir.path());
        ASSERT_TRUE(g->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        if (!copied)
            MakeProgramWideTables(*g->dbL(), *g->dbS());
        g->OpenTables();
        g->taKalendar->ConfirmUsrPost = false;
    }
    // Inserts straight into the table by SQL, past the taSvatky dataset. The texts are UTF-8
    // because names and deadlines carry Czech letters.
    void pattern(int mesic, int den, const char *jmeno, bool svatek, const char *dan)
    {
        TSqlStatement insert(*g->taSvatky->Database(),
                             QStringLiteral("INSERT INTO %1 (Mesic, Den, Jmeno, Svatek, Dan) VALUES (?, ?, ?, ?, ?)")
                                 .arg(GetSqlTableName(*g->taSvatky)));
        insert.bindAll({mesic, den, QString::fromUtf8(jmeno), svatek, QString::fromUtf8(dan)});
        insert.exec();
    }
    // The day's row: name, holiday, deadlines.
    struct Day
    {
        QString Jmeno;
        bool Svatek = false;
        QString Dan;
        // Tells a missing row from a stored day whose name and deadline are empty; the other
        // members would look the same in both cases.
        bool exists = false;
    };
    Day day(const QDate &date)
    {
        TSqlStatement select(
            *g->taKalendar->Database(),
            QStringLiteral("SELECT Jmeno, Svatek, Dan FROM %1 WHERE Datum = ?").arg(GetSqlTableName(*g->taKalendar)));
        // Dates are matched as ISO text, the same form in which the June test stores its row.
        select.bind(1, date.toString(Qt::ISODate));
        if (!select.step())
            return {};
        return Day{select.column(0).toString(), select.column(1).toBool(), select.column(2).toString(), true};
    }
    int rows()
    {
        TSqlStatement select(*g->taKalendar->Database(),
                             QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(*g->taKalendar)));
        // COUNT(*) yields one row even for an empty table, so the result of step() needs no check.
        select.step();
        return select.column(0).toInt();
    }

    // Members are destroyed in reverse order: the module goes first and the folder with its files
    // last.
    QTemporaryDir dir;
    std::unique_ptr<TBoPrgParam> param;
    TDataModuleContext context;
    std::unique_ptr<TdmG> g;
};

TEST_F(KalendarFill, EmptyCalendarGetsTheWholeCurrentYearThenTheNext)
{
    EXPECT_EQ(KalendarFillStart(*g->taKalendar, QDate(2006, 8, 15)), QDate(2006, 1, 1));
    EXPECT_EQ(FillKalendarYear(*g->taKalendar, *g->taSvatky, QDate(2006, 8, 15)), 2006);
    EXPECT_EQ(rows(), 365);
    EXPECT_TRUE(day(QDate(2006, 1, 1)).exists);
    EXPECT_TRUE(day(QDate(2006, 12, 31)).exists);
    // The same date now gives the next year, because the start follows the last stored day, 31
    // December 2006.
    EXPECT_EQ(KalendarFillStart(*g->taKalendar, QDate(2006, 8, 15)), QDate(2007, 1, 1));
    EXPECT_EQ(FillKalendarYear(*g->taKalendar, *g->taSvatky, QDate(2006, 8, 15)), 2007);
    // Neither 2006 nor 2007 is a leap year: 365 + 365 = 730.
    EXPECT_EQ(rows(), 730);
    // The fill must not leave a transaction open behind it.
    EXPECT_FALSE(g->taKalendar->Database()->InTransaction());
}

TEST_F(KalendarFill, CalendarEndingInJuneGetsTheRestOfTheYear)
{
    TFTable &k = *g->taKalendar;
    TSqlStatement insert(*k.Database(), QStringLiteral("INSERT INTO %1 (Datum) VALUES (?)").arg(GetSqlTableName(k)));
    insert.bind(1, QStringLiteral("2006-06-15"));
    insert.exec();
    // The row was inserted behind the dataset's back, so the dataset has to read it before the
    // fill looks for the last day.
    k.Refresh();
    // The year 2010 plays no part because the calendar is not empty: the fill runs from 16 June to
    // 31 December 2006.
    FillKalendarYear(k, *g->taSvatky, QDate(2010, 1, 1));
    // The stored day plus 15 days of June, 31, 31, 30, 31, 30 and 31 for July to December, which
    // makes 199.
    EXPECT_EQ(rows(), 1 + 199);
    EXPECT_TRUE(day(QDate(2006, 6, 16)).exists);
    EXPECT_FALSE(day(QDate(2007, 1, 1)).exists);
}

TEST_F(KalendarFill, MovableHolidaysNeedNoPatternRow)
{
    pattern(4, 7, "Heřman", false, "DPH"); // 2026: Good Friday 3 April, Easter Monday 6 April
    FillKalendarYear(*g->taKalendar, *g->taSvatky, QDate(2026, 5, 5));
    EXPECT_TRUE(day(QDate(2026, 4, 3)).Svatek) << "Good Friday from 2016";
    EXPECT_TRUE(day(QDate(2026, 4, 6)).Svatek) << "Easter Monday";
    // The Thursday before Good Friday checks that the computed holidays do not spread to the
    // neighbouring day.
    EXPECT_FALSE(day(QDate(2026, 4, 2)).Svatek);
    EXPECT_EQ(day(QDate(2026, 4, 7)).Dan, QStringLiteral("DPH"));
}

// The installation's pattern: tax deadlines of 2024 land on the day the law moves them to.
TEST_F(KalendarFill, InstalledDeadlinesOf2024)
{
    // The pattern table is closed while the installation data is loaded and reopened so that the
    // fill sees the loaded rows.
    g->taSvatky->Close();
    LoadInstallData(*g->dbL(), QStringLiteral("GDATA/L"));
    g->taSvatky->Open();
    FillKalendarYear(*g->taKalendar, *g->taSvatky, QDate(2024, 1, 1));
    // A moved deadline takes two rows: the day it leaves must be empty and the day it lands on
    // must carry the text. The VAT deadline of 25 December 2024, a Wednesday, passes the holiday
    // on Thursday and lands on Friday the 27th.
    const struct
    {
        const char *name;
        QDate date;
        bool svatek;
        const char *dan;
    } rows[] = {
        {"wages of December due on Saturday 20 January", QDate(2024, 1, 20), false, ""},
        {"moved to Monday 22 January", QDate(2024, 1, 22), false, "Mzdy: daň, pojistné"},
        {"property tax return on a Wednesday", QDate(2024, 1, 31), false, "Daň z nemovitostí"},
        {"VAT of January due on Sunday 25 February", QDate(2024, 2, 25), false, ""},
        {"moved to Monday 26 February", QDate(2024, 2, 26), false, "Přiznání DPH"},
        {"income tax return on Easter Monday", QDate(2024, 4, 1), true, ""},
        {"moved to Tuesday 2 April", QDate(2024, 4, 2), false, "Daň z příjmů"},
        {"advance due on Sunday 15 December", QDate(2024, 12, 15), false, ""},
        {"moved to Monday 16 December", QDate(2024, 12, 16), false, "Záloha daně z příjmů"},
        {"VAT of November due on Christmas Day", QDate(2024, 12, 25), true, ""},
        {"moved past both holidays to Friday 27 December", QDate(2024, 12, 27), false, "Přiznání DPH"},
        {"a plain working day", QDate(2024, 7, 10), false, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Day d = day(row.date);
        ASSERT_TRUE(d.exists);
        EXPECT_EQ(d.Svatek, row.svatek);
        EXPECT_EQ(d.Dan, QString::fromUtf8(row.dan));
    }
}

TEST_F(KalendarFill, DeadlinesMoveToTheNextWorkingDay)
{
    // 2006: 25 and 26 December are holidays (Monday, Tuesday), 27 December a Wednesday; 17 April is
    // Easter Monday; 20 January a Friday; 14 January a Saturday, 16 January the Monday after.
    pattern(12, 25, "Boží hod", true, "DPH");
    pattern(12, 26, "Štěpán", true, "SD");
    // Carried deadlines come first, in date order, and the day's own last, joined by semicolons:
    // DPH from Monday, SD from Tuesday, then ZD.
    pattern(12, 27, "Žaneta", false, "ZD");
    pattern(1, 20, "Ilona", false, "spotřební daň");
    pattern(1, 14, "Radmila", false, "sobotní");
    // Sunday and Monday have names but no deadline, so the text expected on Monday can only be
    // Saturday's, carried over Sunday.
    pattern(1, 15, "Dita", false, "");
    pattern(1, 16, "Soňa", false, "");
    // The pattern says this is no holiday, yet 17 April 2006 must come out as one, because Easter
    // Monday is computed from the year.
    pattern(4, 17, "Rudolf", false, "");
    // 30 December 2006 is a Saturday and the 31st a Sunday, so the next working day lies in 2007,
    // outside the year being filled.
    pattern(12, 30, "David", false, "pozdě");
    FillKalendarYear(*g->taKalendar, *g->taSvatky, QDate(2006, 3, 3));
    struct Row
    {
        const char *name;
        QDate date;
        const char *jmeno;
        bool svatek;
        const char *dan;
    };
    const Row rows[] = {
        {"holiday keeps no deadline", QDate(2006, 12, 25), "Boží hod", true, ""},
        {"second holiday keeps none", QDate(2006, 12, 26), "Štěpán", true, ""},
        {"next working day takes both and its own", QDate(2006, 12, 27), "Žaneta", false, "DPH;SD;ZD"},
        {"a working Friday keeps its deadline", QDate(2006, 1, 20), "Ilona", false, "spotřební daň"},
        {"Saturday keeps none", QDate(2006, 1, 14), "Radmila", false, ""},
        {"Sunday", QDate(2006, 1, 15), "Dita", false, ""},
        {"Monday takes Saturday's", QDate(2006, 1, 16), "Soňa", false, "sobotní"},
        {"Easter Monday is a holiday", QDate(2006, 4, 17), "Rudolf", true, ""},
        {"a day without pattern has only its date", QDate(2006, 3, 1), "", false, ""},
        {"Good Friday is a working day before 2016", QDate(2006, 4, 14), "", false, ""},
        {"a deadline carried past 31 December is written nowhere", QDate(2006, 12, 30), "David", false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Day d = day(row.date);
        // Stops the test at a missing day; otherwise the default Day would satisfy rows that
        // expect empty values.
        ASSERT_TRUE(d.exists);
        EXPECT_EQ(d.Jmeno, QString::fromUtf8(row.jmeno));
        EXPECT_EQ(d.Svatek, row.svatek);
        EXPECT_EQ(d.Dan, QString::fromUtf8(row.dan));
    }
}

} // namespace
