#include "tests/support/PayrollProgram.h"

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/SqlTables.h"
#include "payroll/DataModM.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QDate>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

// The first quarter of 2006 of a small firm, its wages made by the wage rules from the values a user types:
// two employees, a March wage with four days of sickness and a March wage whose health insurance is typed
// over its proposal. With TOVREL_KEEP_PAYROLL_ROOT set the data root is kept and its path printed, so that
// the program can be started on it and the payroll reports tried by hand.
class PayrollQuarterRoot : public PayrollProgram
{
protected:
    // The key of Jana Nováková's March wage, the one with the sickness.
    static int sickWage(TdmM &dm)
    {
        TSqlStatement s(*dm.dbS(), QStringLiteral("SELECT Klic FROM %1 WHERE Prac = 'NOV' AND Rok = 2006 AND Mesic = 3")
                                       .arg(GetSqlTableName(*dm.taMzdy)));
        return s.step() ? s.column(0).toInt() : 0;
    }

    // The two employees and their six wages, typed as a user types them; Jana Nováková's March sickness
    // written straight into its table.
    void makeQuarter()
    {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        insert(dm, *dm.taPojist, QStringLiteral("Pojistovna, Nazev"), {QStringLiteral("111"), QStringLiteral("VZP")});
        const QString card = QStringLiteral("Prac, Prijmeni, KrestniJmeno, HodTarif, MesTarif, TydUvazHod, TydUvazDnu, "
                                            "Odvod, Pojistovna, Prohlaseni, RC");
        insert(dm, *dm.taZamest, card,
               {QStringLiteral("NOV"), QStringLiteral("Nováková"), QStringLiteral("Jana"), 0.0, 20000.0, 40.0, 5.0,
                QStringLiteral("HPP"), QStringLiteral("111"), true, QStringLiteral("855312/1234")});
        insert(dm, *dm.taZamest, card,
               {QStringLiteral("SVO"), QStringLiteral("Svoboda"), QStringLiteral("Petr"), 0.0, 25000.0, 40.0, 5.0,
                QStringLiteral("HPP"), QStringLiteral("111"), true, QStringLiteral("800101/0001")});
        dm.taZamest->Refresh();
        dm.taPojist->Refresh();
        const struct
        {
            const char *Prac;
            int Mesic;
            double Tarif, Dny, Hod, OdprD, OdprH, Zaloha;
        } wages[] = {
            {"NOV", 1, 20000, 21, 168, 21, 168, 0},    {"SVO", 1, 25000, 21, 168, 21, 168, 0},
            {"NOV", 2, 20000, 20, 160, 20, 160, 0},    {"SVO", 2, 25000, 20, 160, 20, 160, 3000},
            {"NOV", 3, 20000, 22, 176, 18, 144, 2000}, {"SVO", 3, 25000, 22, 176, 22, 176, 0},
        };
        for (const auto &w : wages) {
            messages->Answer(IDYES).Answer(IDYES).Answer(IDYES);
            dm.taMzdy->Append();
            const std::pair<const char *, QVariant> typed[] = {
                {"Prac", QString::fromLatin1(w.Prac)}, {"Rok", 2006}, {"Mesic", w.Mesic}, {"Zaloha", w.Zaloha},
                {"MesTarif", w.Tarif}, {"DnyVMes", w.Dny}, {"HodVMes", w.Hod}, {"OdpracovaneD", w.OdprD},
                {"OdpracovaneH", w.OdprH}, {"MesicniMzdaH", w.OdprH}, {"Odvod", QStringLiteral("HPP")},
                {"Pojistovna", QStringLiteral("111")},
            };
            for (const auto &[field, value] : typed)
                dm.taMzdy->FieldByName(QLatin1String(field))->SetValue(value);
            if (w.Mesic == 3 && QLatin1String(w.Prac) == QLatin1String("SVO"))
                dm.taMzdy->FieldByName(QStringLiteral("ZPZa"))->SetValue(1000.0);
            try {
                dm.taMzdy->Post();
            } catch (...) {
                for (const auto &m : messages->Asked())
                    std::fprintf(stderr, "asked: %s\n", qPrintable(m.Text));
                throw;
            }
            ASSERT_EQ(dm.taMzdy->State(), dsBrowse) << w.Prac << ' ' << w.Mesic;
        }
        const int sick = sickWage(dm);
        insert(dm, *dm.taMz2Neodpr, QStringLiteral("Klic, KlicMzdy, Nazev, Skladba, TypSkladby, Dny, DnyMinMes, Castka"),
               {9001, sick, QStringLiteral("Nemoc"), QStringLiteral("SN"), QStringLiteral("N"),
                4.0, 0.0, 1200.0});
        TSqlStatement count(*dm.dbS(), QStringLiteral("SELECT COUNT(*), SUM(HrubaMzda) FROM %1 WHERE Rok = 2006")
                                           .arg(GetSqlTableName(*dm.taMzdy)));
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.column(0).toInt(), 6);
        EXPECT_GT(count.column(1).toDouble(), 0.0) << "the rules compute the gross pay";
    }
};

TEST_F(PayrollQuarterRoot, WagesOfTheFirstQuarterAreMadeByTheRules)
{
    const bool keep = QProcessEnvironment::systemEnvironment().contains(QStringLiteral("TOVREL_KEEP_PAYROLL_ROOT"));
    root.setAutoRemove(!keep);
    QString cfgFile, station;
    inCompany("P", [&] {
        makeQuarter();
        // The company is seen by the station that made it, which is not the one this root's first start
        // invented: the kept root becomes that station, so that the program started on it lists the company.
        cfgFile = PrgParam().GetCfgFileName();
        station = CurrentFirma()->NaStanicich.value(0);
    });
    if (!keep)
        return;
    ASSERT_FALSE(station.isEmpty());
    TExIniFile cfg(cfgFile);
    cfg.WriteString(QStringLiteral("DataConnect"), QStringLiteral("IdStanice"), station);
    cfg.UpdateFile();
    std::fprintf(stderr, "payroll root kept: %s firma %d\n", qPrintable(root.path()), firmaId);
}

// The quarter's recapitulation fills its landscape page nearly to the foot and ends there: no second
// page follows with nothing but the headings.
TEST_F(PayrollQuarterRoot, RecapitulationOfTheQuarterIsOnePage)
{
    RegisterReportTypes();
    UsePayrollModuleInReports();
    inCompany("P", [&] {
        makeQuarter();
        if (HasFatalFailure())
            return;
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy"), QStringLiteral("00100SS@Rekapitulace mezd.txt"),
                                              run, QDate(2006, 1, 1), QDate(2006, 3, 31));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        EXPECT_TRUE(text.contains(QStringLiteral("Vyloučené doby"))) << text.toStdString();
        EXPECT_EQ(text.count(u'\f'), 1) << text.toStdString();
    });
}

} // namespace
