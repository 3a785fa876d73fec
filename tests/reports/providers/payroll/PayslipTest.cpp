/*
 * Checks the payslip report: which wages get a slip, what figures it shows, and that an empty
 * period gives no page. insertWages stores wages with their totals already worked out, taking the
 * tariff pay from the same payroll functions the program has, and preparePayslips inserts them and
 * prepares the template for a period. The tests then read the printed text, or drive the report
 * engine themselves, before they call EndPrepare.
 */
#include "tests/support/PayrollProgram.h"

#include "ledger/DataModL.h"
#include "payroll/DataModM.h"
#include "payroll/calc/PayrollFormulas.h"
#include "data/CompanyContext.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

// One employee's wage of a month as the wage window leaves it computed.
struct TPaskaMzda
{
    int Klic;
    const char *Prac, *Titul, *Jmeno, *Prijmeni;
    int Mesic;
    // HodinovaMzdaH and MesicniMzdaH are the hours paid by the hourly and by the monthly tariff; a
    // test wage fills one of them and leaves the other at 0.
    double MesTarif, HodTarif, OdpracovaneD, OdpracovaneH, HodinovaMzdaH, MesicniMzdaH;
    double Priplatky, Nahrady, Slozky;
    const char *TypDan;
    // DanZvyh is the whole child relief. The part set against the tax is SlevaDeti and the rest is
    // paid out as Bonus: 1000 = 795 + 205 for wage 302, whose Dan is then -205.
    double DanSleva, DanZvyh, SlevaDeti, Bonus, Dan;
    double Neodpr, Davky, Srazky, Zaloha, NaUcet;
};

// Adds the hourly and the monthly tariff pay of a wage; the kind that has no hours is meant to add
// nothing. The 184 hours have to agree with the HodVMes that insertWages stores, since the monthly
// tariff is paid in proportion to them.
double tarifniMzda(const TPaskaMzda &w)
{
    return CalcHodinovaMzda(w.HodTarif, w.HodinovaMzdaH) + CalcMesicniMzda(184, w.MesTarif, w.MesicniMzdaH);
}

class Payslips : public PayrollReportProgram
{
protected:
    // March 2006: a monthly wage with overtime, a holiday compensation and two days of sickness, and an
    // hourly wage with the child bonus paid out; April's wage lies outside the period.
    static void insertWages(TdmM &dm)
    {
        const TPaskaMzda wages[] = {
            {301, "NOV", "Ing.", "Jana", "Nováková", 3, 20000, 0, 19, 152, 0, 152, 1087, 870, 0, "Z", 600, 500, 500, 0,
             1330, 1200, 0, 300, 2000, 10000},
            {302, "SVO", "", "Petr", "Svoboda", 3, 0, 60, 21, 168, 168, 0, 0, 0, 500, "Z", 600, 1000, 795, 205, -205, 0,
             0, 0, 0, 0},
            {303, "NOV", "Ing.", "Jana", "Nováková", 4, 20000, 0, 20, 160, 0, 160, 0, 0, 0, "Z", 600, 500, 500, 0, 1485,
             0, 0, 0, 0, 0},
        };
        for (const TPaskaMzda &w : wages) {
            const double hruba = tarifniMzda(w) + w.Priplatky + w.Nahrady + w.Slozky;
            const double zp = std::ceil(hruba * 0.045), sp = std::ceil(hruba * 0.08);
            const double zaklad = hruba - zp - sp;
            const double dan = w.Dan;
            // A negative tax raises the net pay: with Dan at -205 the bonus of 205 is added to it.
            const double cista = hruba - zp - sp - dan;
            // Deductions and the advance lower the pay-out, sickness pay and benefits raise it:
            // for wage 301 the net pay changes by -300 - 2000 + 1200. A result below zero is
            // stored as 0.
            const double dobirka = cista - w.Srazky - w.Zaloha + w.Neodpr + w.Davky;
            // Values follow the field names by position. SlevaDeti goes into FillDbl2 and Bonus
            // into FillDbl1, so the two must not be swapped.
            insert(dm, *dm.taMzdy,
                   QStringLiteral("Klic, Prac, Titul, KrestniJmeno, Prijmeni, Rok, Mesic, MzOb, DnyVMes, HodVMes, "
                                  "MesTarif, HodTarif, OdpracovaneD, OdpracovaneH, HodinovaMzdaH, MesicniMzdaH, "
                                  "Priplatky, Nahrady, Slozky, HrubaMzda, ZaklZP, ZPZa, ZaklSP, SPZa, TypDan, ZaklDanSn, "
                                  "DanSleva, DanZvyh, FillDbl2, FillDbl1, Dan, CistaMzda, Neodpr, Davky, Srazky, Zaloha, "
                                  "NaUcet, Dobirka, Dluh, ZdanitPrijem, RocniVyuct, UkolovaMzda"),
                   {w.Klic, QString::fromLatin1(w.Prac), QString::fromUtf8(w.Titul), QString::fromUtf8(w.Jmeno),
                    QString::fromUtf8(w.Prijmeni), 2006, w.Mesic, QDate(2006, w.Mesic, 1), 23.0, 184.0, w.MesTarif,
                    w.HodTarif, w.OdpracovaneD, w.OdpracovaneH, w.HodinovaMzdaH, w.MesicniMzdaH, w.Priplatky, w.Nahrady,
                    w.Slozky, hruba, hruba, zp, hruba, sp, QString::fromLatin1(w.TypDan), zaklad, w.DanSleva, w.DanZvyh,
                    w.SlevaDeti, w.Bonus, dan, cista, w.Neodpr, w.Davky, w.Srazky, w.Zaloha, w.NaUcet,
                    std::max(dobirka, 0.0), 0.0, 0.0, 0.0, 0.0});
        }
        dm.taMzdy->Refresh();
    }

    // The payslips of the wages of a period, as the report manager prepares them.
    static TReportRec *preparePayslips(TPreparedRun &run, const QDate &from, const QDate &to)
    {
        // Inserts the wages on every call, with fixed keys, so a test calls this once for its
        // company.
        insertWages(dmM());
        return PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/Vyplaty"), QStringLiteral("00050SS@Výplatní páska.txt"), run,
                                from, to);
    }

    static QString koruny(double value) { return QLocale(QLocale::Czech).toString(value, 'f', 2); }
};

// The payslips of March: one for each wage of the period, every figure an employee is paid by, in Czech.
TEST_F(Payslips, MarchPrintsOneSlipPerWage)
{
    inCompany("P", [&] {
        TPreparedRun run;
        TReportRec *report = preparePayslips(run, QDate(2006, 3, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QStringList lines = SimplifiedLines(text);
        // The title is counted once per slip: wages 301 and 302 fall into March, 303 does not.
        EXPECT_EQ(text.count(QStringLiteral("VÝPLATNÍ PÁSKA")), 2) << text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Pracovník: Ing. Jana Nováková (NOV) Mzdové období: 3.2006")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Petr Svoboda (SVO)")));
        EXPECT_FALSE(text.contains(QStringLiteral("4.2006"))) << "April lies outside the period";
        ExpectGolden(ProviderGolden("vyplatni-paska.txt"), WithoutToday(text).toUtf8());
    });
}

// The tariff pay comes from the payroll functions, so the slip shows what the wage window computes.
TEST_F(Payslips, TariffPayIsWhatTheWageWindowComputes)
{
    inCompany("P", [&] {
        TPreparedRun run;
        TReportRec *report = preparePayslips(run, QDate(2006, 3, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QStringList lines = SimplifiedLines(PrintedText(run));
        report->EndPrepare();
        const auto hasLine = [&](const QString &start, double value) {
            // The Czech format groups thousands with a space that may be a non-breaking one;
            // simplified() turns it into an ordinary blank, as the printed lines have it.
            const QString wanted = QString(start + u' ' + koruny(value) + QStringLiteral(" Kč")).simplified();
            for (const QString &l : lines)
                if (l.contains(wanted))
                    return true;
            return false;
        };
        // insertWages stores tariffs and hours but neither of these two pays on its own, so the
        // slip has to work them out. The arguments repeat wages 301 and 302 and must change with
        // them.
        EXPECT_TRUE(hasLine(QStringLiteral("Měsíční mzda"), CalcMesicniMzda(184, 20000, 152))) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(hasLine(QStringLiteral("Hodinová mzda"), CalcHodinovaMzda(60, 168))) << lines.join(u'\n').toStdString();
    });
}

// A period without wages prints no slip at all.
TEST_F(Payslips, APeriodWithoutWagesPrintsNoSlip)
{
    inCompany("P", [&] {
        TPreparedRun run;
        TReportRec *report = preparePayslips(run, QDate(2006, 6, 1), QDate(2006, 6, 30));
        ASSERT_NE(report, nullptr);
        // A period without wages is still a successful preparation; it shows only in the number of
        // pages.
        ASSERT_TRUE(run.Ok);
        // The engine is run directly because the test needs the page count rather than the text.
        // The data sets are handed over by name before Prepare, and EndPrepare follows once the
        // pages are made.
        TReportEngine engine;
        for (const auto &[name, dataSet] : run.DataSets)
            engine.SetDataSet(name, dataSet);
        const auto prepared = engine.Prepare(run.Report);
        report->EndPrepare();
        EXPECT_EQ(prepared->PageCount(), 0);
    });
}

} // namespace
