/*
 * Checks the reports on worked time, sickness and absences against one small set of wages.
 * insertWages fills the tables, a test prepares a template for a period, and rows reads chosen
 * fields of dsAux in the order the report delivers them, so the sorting is checked along with the
 * sums. Because the tests share their data, a change to one wage or absence shifts the expected
 * figures of several tests and of the golden texts.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QDate>

namespace {

class PayrollTimeAndSickness : public PayrollProgram
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first; an override would otherwise replace it. Unlike
        // PayrollReportProgram, this fixture does not call UsePayrollTemplateFunctions.
        PayrollProgram::SetUp();
        RegisterReportTypes();
        UsePayrollModuleInReports();
    }

    // The fields in which the test wages differ. Worked hours are not among them: insertWages
    // derives them as eight a day, so 20 days are stored as 160 hours.
    struct WageRow
    {
        int Klic;
        const char *Prac, *Prijmeni, *Stredisko, *Odvod;
        int Mesic;
        double OdprD, Hruba, ZaklSP, SPZa;
    };

    // Three wages of March and one of February in two cost centres, one in a category without social
    // insurance and one in a category the list lacks; their compensations, supplements and absences.
    static void insertWages(TdmM &dm)
    {
        // SocPoj is what sets the two categories apart for the statistics: with "0" here the wage
        // is left out of the number of insured, with "P" in the next record it counts.
        insert(dm, *dm.taOdvody, QStringLiteral("Odvod, Nazev, ZdrPoj, SocPoj, OSSZ, Nem"),
               {QStringLiteral("BEZSP"), QStringLiteral("Bez sociálního pojištění"), QStringLiteral("P"),
                QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("N")});
        insert(dm, *dm.taOdvody, QStringLiteral("Odvod, Nazev, ZdrPoj, SocPoj, OSSZ, Nem"),
               {QStringLiteral("SPP"), QStringLiteral("S pojištěním"), QStringLiteral("P"), QStringLiteral("P"),
                QStringLiteral("01"), QStringLiteral("A")});
        // CHYBI has no record in taOdvody, yet its wage still counts as insured. March therefore
        // expects 2 insured, wages 981 and 983, with a base of 20000 + 18000 = 38000 and insurance
        // of 1600 + 1440 = 3040; wage 982 adds nothing to either sum.
        const WageRow wages[] = {
            {981, "NOV", "Nováková", "VYR", "SPP", 3, 20, 20000, 20000, 1600},
            {982, "SVO", "Svoboda", "VYR", "BEZSP", 3, 21, 15000, 0, 0},
            {983, "DVO", "Dvořák", "ADM", "CHYBI", 3, 22, 18000, 18000, 1440},
            {984, "NOV", "Nováková", "VYR", "SPP", 2, 19, 19000, 19000, 1520},
        };
        for (const WageRow &w : wages)
            insert(dm, *dm.taMzdy,
                   QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, Stredisko, Odvod, OdpracovaneD, "
                                  "OdpracovaneH, HrubaMzda, ZaklSP, SPZa, OmluvAbsence, VylouceneDoby"),
                   {w.Klic, QString::fromLatin1(w.Prac), QString::fromUtf8(w.Prijmeni), QStringLiteral("J"), 2006, w.Mesic,
                    QDate(2006, w.Mesic, 1), QString::fromLatin1(w.Stredisko), QString::fromLatin1(w.Odvod), w.OdprD,
                    w.OdprD * 8, w.Hruba, w.ZaklSP, w.SPZa, 0.0, 0.0});
        const QString nahr = QStringLiteral("Klic, KlicMzdy, Prac, Rok, Nazev, Dny, Hod");
        // Two compensations hang on the same wage: 3 + 2 days and 24 + 16 hours have to come out
        // as 5 and 40 on one line, not as two lines of the wage.
        insert(dm, *dm.taMz2Nahr, nahr, {9811, 981, QStringLiteral("NOV"), 2006, QStringLiteral("Dovolená"), 3.0, 24.0});
        insert(dm, *dm.taMz2Nahr, nahr, {9812, 981, QStringLiteral("NOV"), 2006, QStringLiteral("Svátek"), 2.0, 16.0});
        insert(dm, *dm.taMz2Pripl, QStringLiteral("Klic, KlicMzdy, Nazev, Hod"), {9813, 981, QStringLiteral("Přesčas"), 6.0});
        const QString neodpr = QStringLiteral("Klic, KlicMzdy, Nazev, Skladba, TypSkladby, Dny, DnyMinMes, Castka");
        // DnyMinMes decides whether a leave of type P began in the month. Record 9824 has 0 and is
        // counted; 9825 has 5 days from before and is not, though its money is. March so expects a
        // count of 1 but 8000 + 6000 = 14000 paid.
        const struct
        {
            int Klic, KlicMzdy;
            const char *Typ;
            double Dny, DnyMinMes, Castka;
        } absences[] = {
            {9821, 981, "N", 4, 0, 1200}, {9822, 981, "U", 2, 0, 300}, {9823, 983, "O", 3, 0, 900},
            {9824, 983, "P", 31, 0, 8000}, {9825, 981, "P", 20, 5, 6000}, {9826, 982, "V", 10, 0, 2500},
            {9827, 982, "D", 1, 0, 100}, {9828, 984, "N", 5, 0, 1000},
        };
        // Name and code are built from the type, so type N becomes "Nepřítomnost N" with the code
        // "SN". The explicit QString makes each concatenation a plain string before it enters the
        // list of values.
        for (const auto &a : absences)
            insert(dm, *dm.taMz2Neodpr, neodpr,
                   {a.Klic, a.KlicMzdy, QString(QStringLiteral("Nepřítomnost ") + QString::fromLatin1(a.Typ)),
                    QString(QStringLiteral("S") + QString::fromLatin1(a.Typ)), QString::fromLatin1(a.Typ), a.Dny,
                    a.DnyMinMes, a.Castka});
        // Reread once, after the inserts, so that the open table holds the new wages.
        dm.taMzdy->Refresh();
    }

    // Gives each record as the named fields joined by a blank. Naming the fields keeps the
    // expected texts independent of other columns in the data set and of their order. It moves the
    // data set's own cursor from the first record to the end.
    static QStringList rows(TPreparedRun &run, std::initializer_list<const char *> fields)
    {
        QStringList out;
        TDataSet &ds = *run.DataSets.at(QStringLiteral("dsAux"));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (const char *name : fields)
                cells << ds.FieldByName(QLatin1String(name))->AsString();
            out << cells.join(u' ');
        }
        return out;
    }
};

// A line per wage by cost centre, period and surname; two compensations of 3 and 2 days give 5, a wage
// without items 0.
TEST_F(PayrollTimeAndSickness, WorkedTimeOfTheWages)
{
    inCompany("P", [&] {
        insertWages(dmM());
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/SeznamMezd"),
                                              QStringLiteral("00200SS@Odpracovaná doba a náhrady.txt"), run,
                                              QDate(2006, 2, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        // The last figure sums the days of absence of each wage: 3 + 31 = 34, 4 + 2 + 20 = 26 and
        // 10 + 1 = 11. ADM comes first although its wage was inserted third, and the February wage
        // precedes those of March within VYR.
        EXPECT_EQ(rows(run, {"Stredisko", "Mesic", "Prac", "OdprD", "HrubaMzda", "NahrD", "NahrH", "PriplH", "NeodprD"}),
                  QStringList({QStringLiteral("ADM 3 DVO 22 18000 0 0 0 34"), QStringLiteral("VYR 2 NOV 19 19000 0 0 0 5"),
                               QStringLiteral("VYR 3 NOV 20 20000 5 40 6 26"),
                               QStringLiteral("VYR 3 SVO 21 15000 0 0 0 11")}));
        const QString text = PrintedText(run);
        report->EndPrepare();
        ExpectGolden(ProviderGolden("odpracovana-doba.txt"), WithoutToday(text).toUtf8());
    });
}

// March: three wages, one of a category without social insurance, so two insured; sickness adds N and U,
// maternity counts only the leave that began in the month but pays both; February its own row first.
TEST_F(PayrollTimeAndSickness, SicknessStatisticsOfMarch)
{
    inCompany("P", [&] {
        insertWages(dmM());
        TPreparedRun run;
        // Accepts the value the prompt offers; it has to be arranged before the preparation that
        // shows the prompt.
        ConfirmPayrollPrompt();
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/SocPoj"),
                                              QStringLiteral("00100SS@Podklady pro přehled o pojistném.txt"), run,
                                              QDate(2006, 2, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        // In March sickness is 4 + 2 = 6 days and 1200 + 300 = 1500, care for a relative 3 days
        // and 900, and type V one case of 2500. The absence of type D with its 100 enters none of
        // these columns. February has just wage 984 with its 5 days.
        EXPECT_EQ(rows(run, {"Rok", "Mesic", "UhrnVymZakl", "PrumPocZam", "UhrnPoj", "NemDny", "NemKc", "OCRDny", "OCRKc",
                             "PPMCnt", "PPMKc", "VPTMCnt", "VPTMKc"}),
                  QStringList({QStringLiteral("2006 2 19000 1 1520 5 1000 0 0 0 0 0 0"),
                               QStringLiteral("2006 3 38000 2 3040 6 1500 3 900 1 14000 1 2500")}));
        const QString text = PrintedText(run);
        report->EndPrepare();
        ExpectGolden(ProviderGolden("statistika-nemocenske.txt"), WithoutToday(text).toUtf8());
    });
}

// The absences by employee, each with its wage; a selection of the current wage names the wage's key.
TEST_F(PayrollTimeAndSickness, AbsencesByEmployee)
{
    inCompany("P", [&] {
        insertWages(dmM());
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/Neodpr/NeodprZam"),
                                              QStringLiteral("00100SS@Nepřítomnost po pracovnících.txt"), run,
                                              QDate(2006, 3, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        // Klic is the key of the wage, such as 983, not that of the absence, 9823. Within an
        // employee the expected order is N, U, P and V, D, which is not alphabetical but agrees
        // with the keys of the absences. Absence 9828 hangs on the February wage and stays out.
        EXPECT_EQ(rows(run, {"Prac", "Klic", "TypSkladby", "Dny", "Castka"}),
                  QStringList({QStringLiteral("DVO 983 O 3 900"), QStringLiteral("DVO 983 P 31 8000"),
                               QStringLiteral("NOV 981 N 4 1200"), QStringLiteral("NOV 981 U 2 300"),
                               QStringLiteral("NOV 981 P 20 6000"), QStringLiteral("SVO 982 V 10 2500"),
                               QStringLiteral("SVO 982 D 1 100")}));
        report->EndPrepare();
    });
}

// A heading wider than its column's values prints whole, never broken inside the word.
TEST_F(PayrollTimeAndSickness, NarrowColumnsPrintTheirHeadingsWhole)
{
    // A heading broken inside the word would be spread over two printed lines, so searching for it
    // as one piece of text finds only the whole one. insertWages adds no piecework records, so the
    // UkolPrace templates have to print their headings without any from here.
    const struct
    {
        const char *Group, *File, *Heading;
    } cases[] = {
        {"Mzdy/MesMzdy/Neodpr", "00100SS@Nepřítomnost.txt", "Skladba"},
        {"Mzdy/MesMzdy/Neodpr/NeodprZam", "00100SS@Nepřítomnost po pracovnících.txt", "Skladba"},
        {"Mzdy/MesMzdy/Neodpr/NeodprSkladby", "00100SS@Nepřítomnost po skladbách.txt", "Skladba"},
        {"Mzdy/MesMzdy/Neodpr/NeodprStred", "00100SS@Nepřítomnost po střediscích.txt", "Skladba"},
        {"Mzdy/MesMzdy/UkolPrace", "00200SS@Úkolová práce podle data.txt", "Středisko"},
        {"Mzdy/MesMzdy/UkolPrace", "00300SS@Úkolová práce podle prací.txt", "Středisko"},
        {"Mzdy/MesMzdy/UkolPrace", "00400SS@Úkolová práce podle středisek.txt", "Středisko"},
        {"Mzdy/MesMzdy/UkolPrace", "00500SS@Úkolová práce podle výkonů.txt", "Středisko"},
        {"Mzdy/MesMzdy/UkolPrace", "00600SS@Úkolová práce podle zakázek.txt", "Středisko"},
    };
    inCompany("P", [&] {
        insertWages(dmM());
        // The wages are inserted once for all templates. Each pass has its own run and calls
        // EndPrepare before the next one starts.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.File);
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run,
                                                  QDate(2006, 3, 1), QDate(2006, 3, 31));
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(run.Ok);
            const QString text = PrintedText(run);
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.Heading))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("(Mzdové období)"))) << text.toStdString();
            report->EndPrepare();
        }
    });
}

} // namespace
