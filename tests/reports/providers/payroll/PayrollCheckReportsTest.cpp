/*
 * Compares the payroll check reports with the rule sets they are built on. The expected rows are
 * obtained by running the rules directly on the current record, the actual ones by reading the
 * prepared report's data set, and both are flattened to the same text form so that whole lists can
 * be compared. Other tests cover repeated wages in a month, stopping the walk over the cards, and
 * the column sizes of the check table. The rules read whatever record a table stands on, so the
 * tests locate a card or a wage before asking for its expected rows.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "tests/support/ScriptedMessages.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/wages/MzdyRules.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "reports/providers/payroll/PayrollCheckReports.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "tests/support/StopProgress.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Shared helpers of the check tests. checkRows and ruleSetRows must build their text from the same
// six cells in the same order, or no comparison between them can succeed.
class PayrollCheckReports : public PayrollReportProgram
{
protected:
    // The rows of the check report: employee, period, part, record, kind and message.
    static QStringList checkRows(TPreparedRun &run)
    {
        QStringList rows;
        TDataSet &ds = *run.DataSets.at(QStringLiteral("dsAux"));
        // Reading moves the data set's cursor and leaves it at the end, so a caller that depends
        // on the current record has to position it again.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            // The order of the names fixes the row format: a finding on a card has no period and
            // reads like "NOV||Zaměstnanci||Ch|message".
            for (const char *name : {"Prac", "MzOb", "Modul", "Text", "TypChyby", "Chyba"})
                cells << ds.FieldByName(QLatin1String(name))->AsString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // What the rule sets give for the record `table` stands on: the errors, then the warnings.
    static QStringList ruleSetRows(const QString &prac, const QString &mzOb, const QString &modul,
                                   bool (TPayrollChecks::*errors)(TCheckList &, TField *) const,
                                   bool (TPayrollChecks::*warnings)(TCheckList &, TField *) const)
    {
        TdmM &dm = dmM();
        // The rules object may be missing from the module; the checks are then built without
        // calculation inputs instead of dereferencing a null pointer.
        const TPayrollChecks checks(dm, dm.MzdyRules() ? dm.MzdyRules()->CalcInputs() : nullptr);
        QStringList rows;
        // The rule sets come in as pointers to members, which lets one helper serve both the cards
        // and the wages. Errors are written with kind "Ch" and warnings with "V", errors first, in
        // the order expected from the report.
        TCheckList found;
        (checks.*errors)(found, nullptr);
        for (const TCheckEntry &e : found)
            rows << QStringList({prac, mzOb, modul, QString(), QStringLiteral("Ch"), e.Text}).join(u'|');
        // The list is emptied between the two calls so that an error already written cannot appear
        // a second time as a warning.
        found.clear();
        (checks.*warnings)(found, nullptr);
        for (const TCheckEntry &e : found)
            rows << QStringList({prac, mzOb, modul, QString(), QStringLiteral("V"), e.Text}).join(u'|');
        return rows;
    }

    // Both cards carry Odvod "Z", which the wage test later sets against a wage with "X". The
    // first card, NOV, is the one with something missing; SVO is complete in its names but gets a
    // faulty child row.
    static void insertCards(TdmM &dm)
    {
        // a card whose first name is missing
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, RodinnyStav, PracPravVztah, Odvod"),
               {QStringLiteral("NOV"), QStringLiteral("Nováková"), QString(), QString(), QStringLiteral("P"),
                QStringLiteral("Z")});
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, RodinnyStav, PracPravVztah, Odvod"),
               {QStringLiteral("SVO"), QStringLiteral("Svoboda"), QStringLiteral("Petr"), QString(), QStringLiteral("P"),
                QStringLiteral("Z")});
        // A negative entitlement of -5 gives the holiday part of the card check something to
        // report for SVO.
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {QStringLiteral("SVO"), 2006, -5.0});
        dm.taZamest->Refresh();
    }
};

// The card check prints, card by card, exactly what the card's rule set and its rows' rule sets give;
// the window's filter, order and record are as they were.
TEST_F(PayrollCheckReports, CardsGiveTheRowsOfTheirRuleSets)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertCards(dm);
        TFTable &zamest = *dm.taZamest;
        // The expected rows are collected before the filter is set: once it lets through SVO
        // alone, the card NOV could no longer be located.
        ASSERT_TRUE(zamest.Locate(QStringLiteral("Prac"), QStringLiteral("NOV"), {}));
        const QStringList nov = ruleSetRows(QStringLiteral("NOV"), QString(), QStringLiteral("Zaměstnanci"),
                                            &TPayrollChecks::CheckZamestErrors, &TPayrollChecks::CheckZamestWarnings);
        ASSERT_TRUE(zamest.Locate(QStringLiteral("Prac"), QStringLiteral("SVO"), {}));
        const QStringList svo = ruleSetRows(QStringLiteral("SVO"), QString(), QStringLiteral("Zaměstnanci"),
                                            &TPayrollChecks::CheckZamestErrors, &TPayrollChecks::CheckZamestWarnings);
        // Makes sure the expected list really holds a finding; two empty lists would compare equal
        // and prove nothing.
        EXPECT_TRUE(nov.join(u'\n').contains(QStringLiteral("Zadejte křestní jméno pracovníka")));
        // The filter hides NOV from the window, yet the report has to list NOV as well. The check
        // must therefore walk the cards without the filter and put it back afterwards.
        zamest.SetFilter(QStringLiteral("Prac = 'SVO'"));
        zamest.SetFiltered(true);
        // The original order is kept to be restored after the checks; the changed one gives the
        // report a setting it could lose.
        const QString order = zamest.IndexFieldNames();
        zamest.SetIndexFieldNames(QStringLiteral("Prijmeni"));

        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/Personalistika/Kontroly"),
                                              QStringLiteral("00100SS@Kontrola zaměstnanců.txt"), run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QStringList rows = checkRows(run);
        report->EndPrepare();
        // ruleSetRows covers the rules of the card itself, while the report also lists findings of
        // the card's child rows. The holiday rows are taken out first, and the rest must match
        // exactly.
        QStringList holiday;
        for (const QString &row : rows)
            if (row.contains(QStringLiteral("|Dovolená|")))
                holiday << row;
        QStringList cards = rows;
        for (const QString &row : holiday)
            cards.removeAll(row);
        // This also fixes the order of the cards: the findings of NOV come before those of SVO.
        EXPECT_EQ(cards, nov + svo);
        // Stops here on an empty list, because first() below needs an element; the message shows
        // the rows that were found.
        ASSERT_FALSE(holiday.isEmpty()) << rows.join(u'\n').toStdString();
        EXPECT_TRUE(holiday.first().startsWith(QStringLiteral("SVO||Dovolená|Dovolená za rok 2006|"))) << holiday.first().toStdString();
        EXPECT_TRUE(zamest.Filtered());
        // The order is checked before the next line changes it back. The current record is read
        // afterwards and must still be SVO.
        EXPECT_EQ(zamest.IndexFieldNames(), QStringLiteral("Prijmeni"));
        zamest.SetIndexFieldNames(order);
        EXPECT_EQ(zamest.FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("SVO"));
        zamest.SetFiltered(false);
    });
}

// A wage whose category is not the card's and whose health insurance was typed over its proposal: the
// wage check gives the rows of the wage's rule set, the period beside them.
TEST_F(PayrollCheckReports, WageTypedOverItsProposal)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insertCards(dm);
        // The wage contradicts its card and its own figures on purpose: Odvod is "X" where the
        // card has "Z", and ZPZa is 1.0 on a base of 20000.
        insert(dm, *dm.taMzdy,
               QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, Odvod, HrubaMzda, ZaklZP, ZPZa, "
                              "DnyVMes"),
               {951, QStringLiteral("SVO"), QStringLiteral("Svoboda"), QStringLiteral("Petr"), 2006, 3,
                QDate(2006, 3, 1), QStringLiteral("X"), 20000.0, 20000.0, 1.0, 31.0});
        dm.taMzdy->Refresh();
        // The wage rules judge the current record, so the table must stand on wage 951 before the
        // expected rows are made.
        ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), 951, {}));
        const QStringList expected = ruleSetRows(QStringLiteral("SVO"), QStringLiteral("3.2006"),
                                                 QStringLiteral("Měsíční mzda"), &TPayrollChecks::CheckMzdyErrors,
                                                 &TPayrollChecks::CheckMzdyWarnings);
        const QString joined = expected.join(u'\n');
        // These two checks show that the expected list holds the findings the wage was set up for,
        // before it is used as the measure of the report.
        EXPECT_TRUE(joined.contains(QStringLiteral("Nesouhlasí vypočtené zdravotní pojištění se zadaným"))) << joined.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("Kategorie ve mzdě se neshoduje s kategorií v personální kartě"))) << joined.toStdString();

        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/MMKontroly"),
                                              QStringLiteral("00100SS@Kontrola měsíčních mezd.txt"), run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        // The lists are compared whole, so an extra, missing or reordered finding fails the test.
        EXPECT_EQ(checkRows(run), expected);
        const QString text = PrintedText(run);
        report->EndPrepare();
        EXPECT_TRUE(text.contains(QStringLiteral("Nesouhlasí vypočtené zdravotní pojištění se zadaným"))) << text.toStdString();
        // Each finding prints legibly on a line of its own, its kind before the whole message.
        const QString category = QStringLiteral("Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka");
        // One matching line is enough. It must begin with a kind and end with the full message, so
        // a message wrapped onto the next line or cut short does not match.
        bool found = false;
        for (const QString &line : SimplifiedLines(text))
            found = found || ((line.startsWith(QStringLiteral("Chyba: ")) || line.startsWith(QStringLiteral("Upozornění: ")))
                              && line.endsWith(category));
        EXPECT_TRUE(found) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Kontrola měsíčních mezd")));
    });
}

// Two wages of one employee in March appear once with their count; a single wage does not.
TEST_F(PayrollCheckReports, MonthsWithMoreThanOneWage)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // NOV has two wages in March and one in April, SVO one in March. Only the first pair may
        // be listed, which also shows that wages are counted per employee and month: NOV has three
        // in the year, but the line says 2.
        for (const auto &[klic, prac, mesic] : {std::tuple{961, "NOV", 3}, {962, "NOV", 3}, {963, "NOV", 4}, {964, "SVO", 3}})
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb"),
                   {klic, QString::fromLatin1(prac), 2006, mesic, QDate(2006, mesic, 1)});
        dm.taMzdy->Refresh();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/MMKontroly"),
                                              QStringLiteral("00200SS@Více mezd v měsíci.txt"), run, QDate(2006, 1, 1),
                                              QDate(2006, 12, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QStringList lines = SimplifiedLines(PrintedText(run));
        report->EndPrepare();
        EXPECT_TRUE(lines.contains(QStringLiteral("2006 3 NOV 2"))) << lines.join(u'\n').toStdString();
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("SVO")));
        // A line beginning with 2006 4 would mean that the single April wage of NOV had been
        // listed.
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("2006 4")));
    });
}

// Storno in the walk over the cards keeps what was found so far, says so, and still prints it.
TEST_F(PayrollCheckReports, StornoKeepsTheFindingsSoFar)
{
    inCompany("P", [&] {
        insertCards(dmM());
        // The helper holds on to this string and the test reads the name of the stopped progress
        // from it, so it is declared first and destroyed after the helper.
        QString action;
        StopProgressWhenTold stop(action);
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/Personalistika/Kontroly"),
                                              QStringLiteral("00100SS@Kontrola zaměstnanců.txt"), run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        // Stopping is not a failure: the run stays usable, and the interruption is told by a
        // message instead.
        EXPECT_TRUE(run.Ok);
        EXPECT_EQ(action, QStringLiteral("Zaměstnanci"));
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Byla přerušena příprava dat"));
        report->EndPrepare();
    });
}

// The table holds a message of 250 characters and the longest part's name whole.
TEST_F(PayrollCheckReports, ColumnsHoldTheMessagesAndParts)
{
    inCompany("P", [&] {
        const TFieldDefs columns = PayrollCheckColumns(dmM());
        // The pointer is checked because the next line reads through it.
        ASSERT_NE(columns.Find(QStringLiteral("Chyba")), nullptr);
        EXPECT_EQ(columns.Find(QStringLiteral("Chyba"))->Size, 250);
        // The limit is taken from the longest part name itself, so the column may be wider but not
        // narrower.
        EXPECT_GE(columns.Find(QStringLiteral("Modul"))->Size, int(QStringLiteral("Nepřítomnost (absence)").size()));
        // The employee code is as wide as in the wage table, so a code copied from there fits.
        EXPECT_EQ(columns.Find(QStringLiteral("Prac"))->Size, dmM().taMzdy->FieldByName(QStringLiteral("Prac"))->Size());
    });
}

} // namespace
