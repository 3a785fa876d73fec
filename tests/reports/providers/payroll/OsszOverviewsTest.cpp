/*
 * Checks the monthly OSSZ overview at two levels: the line layout made by OsszOverviewLines from
 * hand-built wages and absentees, and whole reports prepared in a payroll program. The layout
 * gives each month a block of its own, with wages first, then absentees, then fillers up to a last
 * line number, counting from 0. A vertical word is spelled in the margin by line number, not by
 * position in the list. The report tests script the answer to the date prompt before they prepare
 * a definition.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "reports/providers/payroll/OsszOverviews.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include "lib/datasets/FDBTable.h"

#include <QDate>

namespace {

// An insured wage by default; "0" for socPoj makes one that is listed but takes no line number.
TOsszLine wage(int mesic, const char *prijmeni, const char *socPoj = "P")
{
    TOsszLine w;
    w.Rok = 2006;
    w.Mesic = mesic;
    w.MzOb = QDate(2006, mesic, 1);
    w.Prijmeni = QString::fromUtf8(prijmeni);
    w.SocPoj = QString::fromLatin1(socPoj);
    w.HrubaMzda = 20000;
    return w;
}

// Month and day counts are left unset, because OsszOverviewLines fills them in for the month in
// which it places the absentee.
TOsszLine absentee(const char *prijmeni, const char *kategorieSocPoj = "P")
{
    TOsszLine a;
    a.Prijmeni = QString::fromUtf8(prijmeni);
    a.Odvod = QStringLiteral("Z");
    a.KategorieSocPoj = QString::fromLatin1(kategorieSocPoj);
    return a;
}

// Kind of each line (W wage, A absentee, its line number for a filler) and its margin letter.
QStringList layout(const std::vector<TOsszLine> &lines)
{
    QStringList out;
    for (const TOsszLine &l : lines)
        out << (l.Klic == -1 ? QStringLiteral("W") : l.Klic == 0 ? QStringLiteral("A") : QString::number(l.Klic)) +
                   QStringLiteral(":") + l.PopisZam;
    return out;
}

QString marginWord(const std::vector<TOsszLine> &lines, int rok, int mesic)
{
    QString word;
    for (const TOsszLine &l : lines)
        if (l.Rok == rok && l.Mesic == mesic && l.PopisZam != u" ")
            word.prepend(l.PopisZam);
    return word;
}

TEST(OsszOverviews, MarginLetters)
{
    QString word;
    // Eleven letters on the numbers 18 down to 8: Z on 18, c on 9, i on 8. The neighbours 7 and 19
    // must give a blank.
    for (int n = 18; n >= 8; --n)
        word += OsszMarginLetter(n);
    EXPECT_EQ(word, QStringLiteral("Zaměstnanci"));
    EXPECT_EQ(OsszMarginLetter(7), QStringLiteral(" "));
    EXPECT_EQ(OsszMarginLetter(19), QStringLiteral(" "));
}

// Five insured wages and two employees without a wage: wages on lines 0 to 4, the absentees on 5 and 6,
// filler lines 7 to 26; the word on lines 8 to 18.
TEST(OsszOverviews, AMonthWithAbsentees)
{
    std::vector<TOsszLine> wages;
    for (const char *name : {"A", "B", "C", "D", "E"})
        wages.push_back(wage(3, name));
    const std::vector<TOsszLine> absentees = {absentee("F"), absentee("G")};
    const std::vector<TOsszLine> lines = OsszOverviewLines(wages, &absentees, 26, QStringLiteral("P"));
    // Fatal, since the checks below index into the list. Numbers 0 to 26 make 27 lines: 5 wages, 2
    // absentees and 20 fillers.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(layout(lines).mid(0, 10), QStringList({"W: ", "W: ", "W: ", "W: ", "W: ", "A: ", "A: ", "7: ", "8:i", "9:c"}));
    EXPECT_EQ(lines.back().Klic, 26);
    EXPECT_EQ(marginWord(lines, 2006, 3), QStringLiteral("Zaměstnanci"));
    EXPECT_EQ(lines[5].OmluvAbsence.value_or(-1), 31) << "the days of March";
    EXPECT_EQ(lines[5].VylouceneDoby.value_or(-1), 31);
    EXPECT_TRUE(lines[5].SocPoj.isEmpty());
    EXPECT_FALSE(lines[5].HrubaMzda.has_value()) << "an absentee has no wage";
}

// A wage of a category without social insurance is printed among the wages without a number.
TEST(OsszOverviews, AWageWithoutSocialInsuranceTakesNoLine)
{
    std::vector<TOsszLine> wages;
    for (int i = 0; i < 8; ++i)
        wages.push_back(wage(3, "A"));
    // At index 4 the uninsured wage shifts the later ones: the eight insured wages have numbers 0
    // to 7, but the last of them sits at index 8. Fillers 8 to 53 are 46 lines, 55 in all with the
    // nine wages.
    wages.insert(wages.begin() + 4, wage(3, "Bez", "0"));
    const std::vector<TOsszLine> lines = OsszOverviewLines(wages, nullptr, 53, QStringLiteral("0"));
    EXPECT_EQ(lines[4].PopisZam, QStringLiteral(" "));
    EXPECT_EQ(lines[8].PopisZam, QStringLiteral(" ")) << "line number 7";
    EXPECT_EQ(lines[9].Klic, 8) << "the first filler continues the count";
    EXPECT_EQ(lines[9].PopisZam, QStringLiteral("i")) << "fillers of category 0 still carry their letters";
    EXPECT_EQ(lines.size(), 9u + 46u);
    EXPECT_EQ(marginWord(lines, 2006, 3), QStringLiteral("Zaměstnanci"));
}

// Thirty numbered lines leave no room for fillers.
TEST(OsszOverviews, AFullMonthGetsNoFillers)
{
    std::vector<TOsszLine> wages;
    for (int i = 0; i < 30; ++i)
        wages.push_back(wage(3, "A"));
    const std::vector<TOsszLine> none;
    const std::vector<TOsszLine> lines = OsszOverviewLines(wages, &none, 26, QStringLiteral("P"));
    EXPECT_EQ(lines.size(), 30u);
}

// Each month is its own block; the last month gets its absentees also when none of its wages is insured.
TEST(OsszOverviews, EveryMonthGetsItsAbsentees)
{
    const std::vector<TOsszLine> wages = {wage(2, "A"), wage(3, "Bez", "0")};
    const std::vector<TOsszLine> absentees = {absentee("F")};
    const std::vector<TOsszLine> lines = OsszOverviewLines(wages, &absentees, 26, QStringLiteral("P"));
    // February has a wage on 0, the absentee on 1 and fillers 2 to 26, 27 lines. March has an
    // unnumbered wage, the absentee on 0 and fillers 1 to 26, 28 lines, so its absentee is at
    // index 27 + 1 = 28.
    ASSERT_EQ(lines.size(), 27u + 28u) << "March numbers its absentee first, so one filler more";
    EXPECT_EQ(layout(lines).mid(0, 3), QStringList({"W: ", "A: ", "2: "}));
    EXPECT_EQ(layout(lines).mid(27, 3), QStringList({"W: ", "A: ", "1: "}));
    EXPECT_EQ(lines[28].Mesic, 3);
    EXPECT_EQ(lines[28].OmluvAbsence.value_or(-1), 31);
    EXPECT_EQ(lines[1].OmluvAbsence.value_or(-1), 28) << "the days of February";
    EXPECT_EQ(marginWord(lines, 2006, 2), QStringLiteral("Zaměstnanci"));
    EXPECT_EQ(marginWord(lines, 2006, 3), QStringLiteral("Zaměstnanci"));
}

// Without wages: one block of period 0/0, the absentees first in the overview with them.
TEST(OsszOverviews, NoWages)
{
    const std::vector<TOsszLine> absentees = {absentee("F"), absentee("G")};
    // The absentees take 0 and 1, and fillers 2 to 26 follow. Without a wage there is no month to
    // take a date from, so MzOb stays invalid.
    const std::vector<TOsszLine> with = OsszOverviewLines({}, &absentees, 26, QStringLiteral("P"));
    ASSERT_EQ(with.size(), 27u);
    EXPECT_EQ(with[0].Klic, 0);
    EXPECT_EQ(with[0].Rok, 0);
    EXPECT_FALSE(with[0].MzOb.isValid());
    // A null list means an overview without absentees; here the 54 lines are fillers alone,
    // numbered 0 to 53.
    const std::vector<TOsszLine> plain = OsszOverviewLines({}, nullptr, 53, QStringLiteral("0"));
    ASSERT_EQ(plain.size(), 54u);
    EXPECT_EQ(plain.front().Klic, 0);
    EXPECT_EQ(plain.back().Klic, 53);
}

class OsszOverviewReports : public PayrollProgram
{
protected:
    void SetUp() override
    {
        PayrollProgram::SetUp();
        RegisterReportTypes();
        UsePayrollModuleInReports();
    }
};

// The overview of March with the flagged employee who has no wage in it, as printed.
TEST_F(OsszOverviewReports, MarchWithAnAbsentee)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taOdvody, QStringLiteral("Odvod, Nazev, ZdrPoj, SocPoj, OSSZ, Nem"),
               {QStringLiteral("TPP"), QStringLiteral("Hlavní pracovní poměr"), QStringLiteral("P"), QStringLiteral("P"),
                QStringLiteral("01"), QStringLiteral("A")});
        // Flagged by PrehlOSSZ and given no wage in March, so she has to appear as an absentee.
        // Her code TPP leads to the row above, whose OSSZ value 01 is printed on her line.
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, Odvod, PrehlOSSZ"),
               {QStringLiteral("MAT"), QStringLiteral("Malá"), QStringLiteral("Tereza"), QStringLiteral("TPP"), true});
        // SPZa is 8 % of the gross wage: 1600 for 20000 and 1200 for 15000.
        for (const auto &[klic, prac, prijmeni, hruba] :
             {std::tuple{971, "NOV", "Nováková", 20000.0}, {972, "SVO", "Svoboda", 15000.0}})
            insert(dm, *dm.taMzdy,
                   QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, Odvod, ZaklSP, HrubaMzda, SPZa"),
                   {klic, QString::fromLatin1(prac), QString::fromUtf8(prijmeni), QStringLiteral("X"), 2006, 3,
                    QDate(2006, 3, 1), QStringLiteral("TPP"), hruba, hruba, hruba * 0.08});
        dm.taMzdy->Refresh();
        TPreparedRun run;
        // The answer is set up before preparing, because the date prompt comes up during it.
        ConfirmPayrollPrompt();
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/SocPoj"),
                                              QStringLiteral("00200SS@Přehled zaměstnanců pro OSSZ.txt"), run,
                                              QDate(2006, 3, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        // Both day counts are 31, the whole of March; the line must match as a whole.
        EXPECT_TRUE(SimplifiedLines(text).contains(QStringLiteral("Malá Tereza TPP 01 31 31"))) << text.toStdString();
        // The headings of the narrow columns print whole, not broken inside the word.
        const QString heading = SimplifiedLines(text).filter(QStringLiteral("Příjmení")).value(0);
        EXPECT_TRUE(heading.contains(QStringLiteral("Kategorie OSSZ"))) << heading.toStdString();
        ExpectGolden(ProviderGolden("prehled-ossz.txt"), WithoutToday(text).toUtf8());
    });
}

// A cancelled date prompt prints nothing.
TEST_F(OsszOverviewReports, CancelledPromptPrintsNothing)
{
    inCompany("P", [&] {
        TPreparedRun run;
        CancelPayrollPrompt();
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/SocPoj"),
                                              QStringLiteral("00300SS@Přehled zaměstnanců pro OSSZ bez nepřítomných.txt"),
                                              run, QDate(2006, 3, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        // The definition is found and a report returned; only Ok tells that the prompt was
        // cancelled, and EndPrepare is still called.
        EXPECT_FALSE(run.Ok);
        report->EndPrepare();
    });
}

} // namespace
