#include "tests/support/PayrollProgram.h"
#include "tests/support/ScriptedMessages.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/TfmMPrumNem.h"
#include "payroll/forms/TfmMPrumVydelek.h"
#include "payroll/forms/TfmMZakPoj.h"
#include "payroll/periods/AccidentInsurance.h"
#include "payroll/periods/PeriodAverages.h"

#include "app/QFMain.h"
#include "app/basicreport/GridReport.h"
#include "data/ProgramFolders.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TPreparedReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QString kP1 = QStringLiteral("P1");
const QString kP2 = QStringLiteral("P2");
const QString kP3 = QStringLiteral("P3");

struct TPwWage
{
    int Klic;
    QString Prac;
    int Rok, Mesic;
    double HrubaMzda = 0, Nahrady = 0, OdpracovaneH = 0, ZdanitPrijem = 0, OmluvAbsence = 0;
};

class PeriodWizards : public PayrollProgram
{
protected:
    // An employee card with the fields the period wizards read.
    static void pwCard(TdmM &dm, const QString &prac, double prumVydelek = 0, double prumerNemoc = 0,
                       bool vyrazen = false, const QDate &nastup = {}, const QDate &ukonceni = {}, double zaklPrVyd = 0)
    {
        insert(dm, *dm.taZamest,
               QStringLiteral("Prac, KrestniJmeno, Prijmeni, PrumVydelek, PrumerNemoc, Vyrazen, "
                              "DatumNastupu, DatumUkonceni, ZaklPrVyd"),
               {prac, QStringLiteral("Jan"), QString(QStringLiteral("Novák ") + prac), prumVydelek, prumerNemoc,
                vyrazen, nastup.isValid() ? QVariant(nastup) : QVariant(),
                ukonceni.isValid() ? QVariant(ukonceni) : QVariant(), zaklPrVyd});
    }

    static void pwWage(TdmM &dm, const TPwWage &w)
    {
        insert(dm, *dm.taMzdy,
               QStringLiteral("Klic, Prac, Rok, Mesic, MzOb, HrubaMzda, Nahrady, OdpracovaneH, ZdanitPrijem, "
                              "OmluvAbsence, ZaklSP"),
               {w.Klic, w.Prac, w.Rok, w.Mesic, QDate(w.Rok, w.Mesic, 1), w.HrubaMzda, w.Nahrady, w.OdpracovaneH,
                w.ZdanitPrijem, w.OmluvAbsence, w.HrubaMzda});
    }

    static void pwArchive(TdmM &dm, int klic, const QString &prac, int rok, int mesic, double kalDny, double hruba,
                          double zdanit = 0, double omluv = 0)
    {
        insert(dm, *dm.taZa2ArMz,
               QStringLiteral("Klic, Prac, Rok, Mesic, KalDny, HrubaMzda, ZdanitPrijem, OmluvAbsence"),
               {klic, prac, rok, mesic, kalDny, hruba, zdanit, omluv});
    }

    // The planning calendar of the year with each month's real length; missing months are left out.
    static void pwCalendar(TdmM &dm, int rok, const QList<int> &missing = {})
    {
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Rok = ?").arg(GetSqlTableName(*dm.taPlankal)), {rok});
        for (int mesic = 1; mesic <= 12; ++mesic)
            if (!missing.contains(mesic))
                insert(dm, *dm.taPlankal, QStringLiteral("Rok, Mesic, KalDny"),
                       {rok, mesic, QDate(rok, mesic, 1).daysInMonth()});
    }
};

QVariant pwCardValue(TdmM &dm, const QString &prac, const char *field)
{
    return dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE Prac = ?").arg(QLatin1String(field), GetSqlTableName(*dm.taZamest)),
        {prac});
}

QDate pwParDate(TdmM &dm, const char *field)
{
    const QVariant v = dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(field), GetSqlTableName(*dm.taMParZpr)));
    return v.isNull() ? QDate() : v.toDate();
}

template <class TRow>
const TRow *pwRow(const std::vector<TRow> &rows, const QString &prac)
{
    for (const TRow &r : rows)
        if (r.Prac == prac)
            return &r;
    return nullptr;
}

void pwSettle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class TWizard>
TWizard *pwOpen(bool (*open)(), const char *className)
{
    open();
    return dynamic_cast<TWizard *>(FindMForm(QLatin1String(className)));
}

} // namespace

// A wage belongs to the period when the first day of its month lies in it: the month starting on the end
// date counts, one starting a day later does not, and a period from the 15th leaves that month out.
TEST_F(PeriodWizards, AverageEarningsTakeTheWagesWhoseMonthStartsInThePeriod)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1);
        int klic = 1;
        for (int mesic = 1; mesic <= 4; ++mesic)
            pwWage(dm, {klic++, kP1, 2006, mesic, 1000.0 * mesic, 0, 10});
        const struct
        {
            const char *Name;
            QDate Od, Do;
            double HrMz, Hodiny;
        } cases[] = {
            {"the first quarter", {2006, 1, 1}, {2006, 3, 31}, 6000, 30},
            {"the end date is April's first day", {2006, 1, 1}, {2006, 4, 1}, 10000, 40},
            {"the end date a day before April", {2006, 2, 1}, {2006, 3, 31}, 5000, 20},
            {"a start on the 15th leaves January out", {2006, 1, 15}, {2006, 3, 31}, 5000, 20},
            {"a period without wages", {2007, 1, 1}, {2007, 3, 31}, 0, 0},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            const auto rows = CalcPrumVydelky(dm, c.Od, c.Do, -2);
            const TPrumVydRadek *r = pwRow(rows, kP1);
            ASSERT_TRUE(r);
            EXPECT_DOUBLE_EQ(r->HrMz, c.HrMz);
            EXPECT_DOUBLE_EQ(r->OdprHod, c.Hodiny);
            EXPECT_EQ(r->NewPV.has_value(), c.Hodiny != 0);
        }
    });
}

// (gross + adjustment − compensations) / hours to the order of the parameters; employees taken off the
// books are not listed; an employee without hours has no new average.
TEST_F(PeriodWizards, AverageEarningsFormulaRoundingAndWhoIsListed)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1, 99, 0, false, {}, {}, 345.6);
        pwCard(dm, kP2, 88);
        pwCard(dm, QStringLiteral("OUT"), 77, 0, true);
        pwWage(dm, {1, kP1, 2006, 1, 12000, 0, 50});
        pwWage(dm, {2, kP1, 2006, 2, 1000, 1000, 50}); // 12 000 + 1 000 + 345.6 − 1 000 = 12 345.6 over 100 h
        pwWage(dm, {3, QStringLiteral("OUT"), 2006, 1, 5000, 0, 10});
        const struct
        {
            int Order;
            double NewPV;
        } orders[] = {{-2, 123.46}, {-1, 123.5}, {0, 123}};
        for (const auto &o : orders) {
            SCOPED_TRACE(o.Order);
            const auto rows = CalcPrumVydelky(dm, {2006, 1, 1}, {2006, 3, 31}, o.Order);
            ASSERT_EQ(rows.size(), 2u) << "the employee off the books is not listed";
            EXPECT_EQ(rows[0].Prac, kP1);
            EXPECT_DOUBLE_EQ(rows[0].HrMz, 13000);
            EXPECT_DOUBLE_EQ(rows[0].Nahr, 1000);
            ASSERT_TRUE(rows[0].NewPV);
            EXPECT_DOUBLE_EQ(*rows[0].NewPV, o.NewPV);
            EXPECT_EQ(rows[1].Prac, kP2);
            EXPECT_DOUBLE_EQ(rows[1].PrumVydelek, 88);
            EXPECT_FALSE(rows[1].NewPV) << "no hours: the card keeps its average";
        }
    });
}

// The calendar days a month adds: the start on the 10th of a 31-day month leaves 22, an end on the 5th
// leaves 5; a month missing in the planning calendar adds nothing.
TEST(PeriodAverageDays, CalendarDaysFollowTheStartAndTheEnd)
{
    const struct
    {
        const char *Name;
        double Kal, DnyMesice;
        QDate S, E;
        double Dny;
    } cases[] = {
        {"a whole month", 31, 31, {2005, 1, 1}, {}, 31},
        {"a start on the 10th", 31, 31, {2006, 1, 10}, {}, 22},
        {"an end on the 5th", 31, 31, {}, {2006, 1, 5}, 5},
        {"start and end in the month", 31, 31, {2006, 1, 10}, {2006, 1, 20}, 11},
        {"a missing calendar month", 0, 0, {2006, 1, 10}, {}, 0},
        {"archived days ended without the calendar", 20, 0, {}, {2006, 1, 5}, -6},
        {"archived days ended with the calendar", 20, 31, {}, {2006, 1, 25}, 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_DOUBLE_EQ(KalDnyZamestnani(c.Kal, c.DnyMesice, 2006, 1, c.S, c.E), c.Dny);
    }
}

// The daily average counts the wages and the archive alike, corrects the days for the start and the end,
// leaves out an employee with an absence left open at the end of the period, and gives no average
// without days; days equal to the excused absence give 0.
TEST_F(PeriodWizards, SicknessAveragesFromWagesAndArchive)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCalendar(dm, 2006, {6});
        pwCard(dm, kP1, 0, 111, false, {2006, 1, 10});
        pwCard(dm, kP2, 0, 222, false, {}, {2006, 3, 5});
        pwCard(dm, kP3, 0, 333);
        pwCard(dm, QStringLiteral("OPEN"), 0, 444);
        pwCard(dm, QStringLiteral("NONE"), 0, 555);
        pwCard(dm, QStringLiteral("SICK"), 0, 666);
        // P1: January from the 10th (22 days) in the archive, February as a wage (28 days)
        pwArchive(dm, 1, kP1, 2006, 1, 31, 10000, 500, 2);
        pwWage(dm, {1, kP1, 2006, 2, 20000, 0, 0, 1000, 0});
        // P2: February whole, March up to the 5th
        pwWage(dm, {2, kP2, 2006, 2, 28000});
        pwWage(dm, {3, kP2, 2006, 3, 5000});
        // P3: June is missing in the calendar and adds no days
        pwWage(dm, {4, kP3, 2006, 5, 31000});
        pwWage(dm, {5, kP3, 2006, 6, 30000});
        // OPEN: an absence of the December wage ends unfinished on the last day of the period
        pwWage(dm, {6, QStringLiteral("OPEN"), 2006, 12, 9000});
        insert(dm, *dm.taMz2Neodpr, QStringLiteral("Klic, KlicMzdy, DatumDo, Ukonceno"),
               {1, 6, QDate(2006, 12, 31), false});
        pwWage(dm, {7, QStringLiteral("SICK"), 2006, 4, 1000, 0, 0, 0, 30});

        const auto rows = CalcPrumeryNemoc(dm, {2006, 1, 1}, {2006, 12, 31});
        EXPECT_FALSE(pwRow(rows, QStringLiteral("OPEN"))) << "an absence open at the end keeps the old average";
        const TPrumNemRadek *p1 = pwRow(rows, kP1);
        ASSERT_TRUE(p1);
        EXPECT_DOUBLE_EQ(p1->KalDny, 22 + 28);
        EXPECT_DOUBLE_EQ(p1->HrMz, 30000);
        EXPECT_DOUBLE_EQ(p1->ZdanitPrijem, 1500);
        EXPECT_DOUBLE_EQ(p1->OmluvAbsence, 2);
        ASSERT_TRUE(p1->NewPN);
        EXPECT_DOUBLE_EQ(*p1->NewPN, 593.75); // 28 500 / 48
        const TPrumNemRadek *p2 = pwRow(rows, kP2);
        ASSERT_TRUE(p2);
        EXPECT_DOUBLE_EQ(p2->KalDny, 28 + 5);
        EXPECT_DOUBLE_EQ(*p2->NewPN, 1000);
        const TPrumNemRadek *p3 = pwRow(rows, kP3);
        ASSERT_TRUE(p3);
        EXPECT_DOUBLE_EQ(p3->KalDny, 31);
        const TPrumNemRadek *none = pwRow(rows, QStringLiteral("NONE"));
        ASSERT_TRUE(none);
        EXPECT_FALSE(none->NewPN) << "no days: the card keeps its average";
        EXPECT_DOUBLE_EQ(none->PrumerNemoc, 555);
        const TPrumNemRadek *sick = pwRow(rows, QStringLiteral("SICK"));
        ASSERT_TRUE(sick && sick->NewPN);
        EXPECT_DOUBLE_EQ(*sick->NewPN, 0) << "30 days, all of them excused";
    });
}

// The two dates make a period only when both are dates and the start is not after the end.
TEST(PeriodAverageDays, APeriodNeedsTwoDatesInOrder)
{
    EXPECT_EQ(CheckRozhodneObdobi({2006, 1, 1}, {2006, 3, 31}), QString());
    EXPECT_EQ(CheckRozhodneObdobi({2006, 3, 31}, {2006, 3, 31}), QString());
    EXPECT_EQ(CheckRozhodneObdobi({}, {2006, 3, 31}),
              QStringLiteral("Rozhodné období není zadáno platnými daty. Zadejte datum od i do."));
    EXPECT_EQ(CheckRozhodneObdobi({2006, 4, 1}, {2006, 3, 31}),
              QStringLiteral("Začátek rozhodného období je po jeho konci. Opravte data od a do."));
}

// The averages and the period's end go in together: a card that is gone refuses all of it.
TEST_F(PeriodWizards, WritingTheAveragesIsAllOrNothing)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1, 10);
        pwCard(dm, kP2, 20);
        ZapisPrumVydelky(dm, {{kP1, 150.5}, {kP2, 160}}, {2006, 3, 31});
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP1, "PrumVydelek").toDouble(), 150.5);
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP2, "PrumVydelek").toDouble(), 160);
        EXPECT_EQ(pwParDate(dm, "LastPrumVyd"), QDate(2006, 3, 31));

        EXPECT_THROW(ZapisPrumVydelky(dm, {{kP1, 1}, {QStringLiteral("GONE"), 2}}, {2006, 6, 30}), EAbort);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Mzdy"));
        EXPECT_TRUE(
            messages->Last().Text.contains(QStringLiteral("Personální karta pracovníka GONE nebyla nalezena.")));
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP1, "PrumVydelek").toDouble(), 150.5) << "nothing was written";
        EXPECT_EQ(pwParDate(dm, "LastPrumVyd"), QDate(2006, 3, 31));
    });
}

// The wizard computes the period, shows a row per employee and writes only the marked rows' averages; an
// employee without hours keeps the card's average. The work table goes with the window.
TEST_F(PeriodWizards, TheAverageEarningsWizardWritesTheMarkedRows)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1, 10);
        pwCard(dm, kP2, 20);
        pwCard(dm, kP3, 30);
        pwWage(dm, {1, kP1, 2006, 1, 10000, 0, 100});
        pwWage(dm, {2, kP2, 2006, 2, 20000, 0, 100});
        auto *wizard = pwOpen<TfmMPrumVydelek>(OpenFormMPrumVydelek, "TfmMPrumVydelek");
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->Page(), 0);
        wizard->SetObdobi({2006, 1, 1}, {2006, 3, 31});
        ASSERT_TRUE(wizard->NextPage());
        EXPECT_EQ(wizard->Page(), 1);
        TFTable *work = wizard->WorkTable();
        ASSERT_TRUE(work);
        EXPECT_EQ(work->RecordCount(), 3);
        ASSERT_TRUE(work->Locate(QStringLiteral("Prac"), kP2, {}));
        EXPECT_DOUBLE_EQ(work->FieldByName(QStringLiteral("NewPV"))->AsFloat(), 200);
        work->MarkedRows().SetCurrentMarked(true);
        ASSERT_TRUE(work->Locate(QStringLiteral("Prac"), kP3, {}));
        EXPECT_TRUE(work->FieldByName(QStringLiteral("NewPV"))->IsNull());
        work->MarkedRows().SetCurrentMarked(true);
        // "Opis podkladů" prints the rows shown, the window keeping its record
        int pages = 0;
        ShowGridReport(*wizard->dbgZamest, wizard->Caption(), false,
                       [&pages](std::unique_ptr<TPreparedReport> report) { pages = report->PageCount(); });
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(work->FieldByName(QStringLiteral("Prac"))->AsString(), kP3);

        EXPECT_FALSE(wizard->NextPage()) << "finishing closes the wizard";
        pwSettle();
        EXPECT_EQ(FindMForm(QStringLiteral("TfmMPrumVydelek")), nullptr);
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP1, "PrumVydelek").toDouble(), 10) << "not marked";
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP2, "PrumVydelek").toDouble(), 200);
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP3, "PrumVydelek").toDouble(), 30) << "no hours, the card keeps it";
        EXPECT_EQ(pwParDate(dm, "LastPrumVyd"), QDate(2006, 3, 31));
        TFTable gone(dm.dbS());
        gone.SetDatabaseName(GetRunWorkDir());
        gone.SetTableName(QStringLiteral("MZAMPV"));
        EXPECT_FALSE(gone.Exists()) << "the work table goes with the window";
    });
}

// Without marks every row with a new average is written; an unsaved wage and a period that ends before
// it starts keep the wizard on the first page with a Czech message and nothing written.
TEST_F(PeriodWizards, TheWizardRefusesWhatItCannotComputeAndWritesAllRowsWithoutMarks)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1, 10);
        pwCard(dm, kP2, 20);
        pwWage(dm, {1, kP1, 2006, 1, 10000, 0, 100});
        pwWage(dm, {2, kP2, 2006, 2, 20000, 0, 100});
        auto *wizard = pwOpen<TfmMPrumVydelek>(OpenFormMPrumVydelek, "TfmMPrumVydelek");
        ASSERT_TRUE(wizard);
        wizard->SetObdobi({2006, 4, 1}, {2006, 3, 31});
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Začátek rozhodného období je po jeho konci. Opravte data od a do."));

        wizard->SetObdobi({2006, 1, 1}, {2006, 3, 31});
        dm.taMzdy->Refresh();
        dm.taMzdy->Append();
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [Mzdy] "
                                 "obsahují rozpracované a neuložené záznamy. Uložte rozpracované záznamy a pak "
                                 "zopakujte požadovanou operaci znovu."));
        dm.taMzdy->Cancel();

        ASSERT_TRUE(wizard->NextPage());
        ASSERT_TRUE(wizard->PrevPage());
        EXPECT_EQ(wizard->Page(), 0);
        ASSERT_TRUE(wizard->NextPage()) << "a new calculation over the same work table";
        EXPECT_EQ(wizard->WorkTable()->RecordCount(), 2);
        wizard->NextPage();
        pwSettle();
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP1, "PrumVydelek").toDouble(), 100);
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP2, "PrumVydelek").toDouble(), 200);
    });
}

// Finishing January to December stores 31 January of the next year, the next absence proposes the new
// average, and the window proposes February to January next time, also after it is opened again; a
// 30 November end moves to 30 December.
TEST_F(PeriodWizards, TheSicknessWizardMovesItsPeriodOnByAMonth)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCalendar(dm, 2006);
        pwCard(dm, kP1, 0, 50);
        pwWage(dm, {1, kP1, 2006, 3, 3100});
        auto *wizard = pwOpen<TfmMPrumNem>(OpenFormMPrumNem, "TfmMPrumNem");
        ASSERT_TRUE(wizard);
        const QDate today = QDate::currentDate();
        EXPECT_EQ(wizard->DatumDo(), QDate(today.year(), today.month(), today.daysInMonth()));
        EXPECT_EQ(wizard->DatumOd(), QDate(today.year(), today.month(), 1).addMonths(-11));
        wizard->SetObdobi({2006, 1, 1}, {2006, 12, 31});
        ASSERT_TRUE(wizard->NextPage());
        wizard->NextPage();
        pwSettle();
        EXPECT_DOUBLE_EQ(pwCardValue(dm, kP1, "PrumerNemoc").toDouble(), 100);
        EXPECT_EQ(pwParDate(dm, "LastPrumNem"), QDate(2007, 1, 31));
        // the next absence of the employee's wage proposes the new average
        dm.taMzdy->Refresh();
        ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), 1));
        dm.taMz2Neodpr->Append();
        EXPECT_DOUBLE_EQ(GetNeodprDefaultValue(dm, *dm.taMz2Neodpr->FieldByName(QStringLiteral("PrumDav"))).toDouble(),
                         100);
        dm.taMz2Neodpr->Cancel();

        wizard = pwOpen<TfmMPrumNem>(OpenFormMPrumNem, "TfmMPrumNem");
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->DatumOd(), QDate(2006, 2, 1));
        EXPECT_EQ(wizard->DatumDo(), QDate(2007, 1, 31));
        wizard->SetObdobi({2005, 12, 1}, {2006, 11, 30});
        ASSERT_TRUE(wizard->NextPage());
        wizard->NextPage();
        pwSettle();
        EXPECT_EQ(pwParDate(dm, "LastPrumNem"), QDate(2006, 12, 30));
    });
}

// The premium is a per-mille rate of the base, rounded as the parameters say and at least 100; the
// parameters' ways are numbered the other way round than the formula's.
TEST(AccidentInsurancePremium, RatesRoundingAndTheMinimum)
{
    EXPECT_EQ(ZakPojTypZaokrouhleni(0), 2);
    EXPECT_EQ(ZakPojTypZaokrouhleni(1), 1);
    EXPECT_EQ(ZakPojTypZaokrouhleni(2), 0);
    EXPECT_EQ(ZakPojTypZaokrouhleni(7), 2);
    const struct
    {
        const char *Name;
        double Zaklad, Sazba;
        int Zpusob, Order;
        double Pojistne;
    } cases[] = {
        {"1 000 000 at 2.8 per mille up to crowns", 1000000, 2.8, 0, 0, 2800},
        {"20 000 at 2.8 per mille is raised to the minimum", 20000, 2.8, 0, 0, 100},
        {"no wages", 0, 5.6, 0, 0, 100},
        {"up to crowns", 100010, 5.6, 0, 0, 561},
        {"down to crowns", 100010, 5.6, 2, 0, 560},
        {"half away to tenths", 100010, 5.6, 1, -1, 560.1},
        {"an unknown way rounds up", 100010, 5.6, 9, 0, 561},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_DOUBLE_EQ(ZakPojPojistne(c.Zaklad, c.Sazba, c.Zpusob, c.Order), c.Pojistne);
    }
    // rounding below the minimum, through the formula the wizard passes its way to
    EXPECT_DOUBLE_EQ(CalcZakPojisteni(-1, ZakPojTypZaokrouhleni(2), 123456, 1, 0), 123.4);
    EXPECT_DOUBLE_EQ(CalcZakPojisteni(-2, ZakPojTypZaokrouhleni(1), 125, 1, 0), 0.13);
    EXPECT_EQ(ZakPojZpusobNazev(0), QStringLiteral("nahoru"));
    EXPECT_EQ(ZakPojZpusobNazev(1), QStringLiteral("aritmeticky"));
    EXPECT_EQ(ZakPojZpusobNazev(2), QStringLiteral("dolů"));
    EXPECT_EQ(ZakPojZpusobNazev(5), QStringLiteral("nahoru"));
}

// The base is the social-insurance bases of the wages whose period date lies in the period: a period from
// the 15th leaves that month out. The wizard shows the result, prints its sheet and stores the period.
TEST_F(PeriodWizards, TheAccidentInsuranceWizardComputesPrintsAndStoresThePeriod)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwWage(dm, {1, kP1, 2006, 1, 400000});
        pwWage(dm, {2, kP2, 2006, 2, 600000});
        pwWage(dm, {3, kP2, 2006, 4, 50000});
        EXPECT_DOUBLE_EQ(CalcZakPoj(dm, {2006, 1, 15}, {2006, 3, 31}, 2.8, 0, 0).Zaklad, 600000);

        auto *wizard = pwOpen<TfmMZakPoj>(OpenFormMZakPoj, "TfmMZakPoj");
        ASSERT_TRUE(wizard);
        TFTable &par = *dm.taMParZpr;
        par.Edit();
        par.FieldByName(QStringLiteral("ZakPojSazba"))->SetValue(2.8);
        par.FieldByName(QStringLiteral("ZakPojZpZaok"))->SetValue(0);
        par.FieldByName(QStringLiteral("ZakPojZaok"))->SetValue(0);
        wizard->SetObdobi({2006, 1, 1}, {2006, 3, 31});
        ASSERT_TRUE(wizard->NextPage());
        EXPECT_EQ(par.State(), dsBrowse) << "the parameters were stored first";
        ASSERT_TRUE(wizard->Vypocet());
        EXPECT_DOUBLE_EQ(wizard->Vypocet()->Zaklad, 1000000);
        EXPECT_DOUBLE_EQ(wizard->Vypocet()->Pojistne, 2800);
        EXPECT_DOUBLE_EQ(wizard->fedCaZakPoj->GetAsFloat(), 2800);
        EXPECT_DOUBLE_EQ(wizard->fedMinPoj->GetAsFloat(), 100);

        QTemporaryDir reports;
        const std::unique_ptr<TPreparedReport> sheet = wizard->PrepareTisk(reports.path());
        ASSERT_TRUE(sheet);
        EXPECT_GE(sheet->PageCount(), 1);
        EXPECT_TRUE(QFile::exists(QDir(reports.path()).filePath(QStringLiteral("MZDY/ZakPoj.QR2"))))
            << "the program's own template is written where the user may change it";

        EXPECT_FALSE(wizard->NextPage());
        pwSettle();
        EXPECT_EQ(pwParDate(dm, "LastZakPoj"), QDate(2006, 3, 31));
        EXPECT_EQ(FindMForm(QStringLiteral("TfmMZakPoj")), nullptr);
    });
}

// Closing the company closes an open wizard with its result; opened again it starts on the period.
TEST_F(PeriodWizards, ACompanySwitchLeavesNoResultOfTheOtherCompany)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        pwCard(dm, kP1, 10);
        auto *wizard = pwOpen<TfmMPrumVydelek>(OpenFormMPrumVydelek, "TfmMPrumVydelek");
        ASSERT_TRUE(wizard);
        wizard->SetObdobi({2006, 1, 1}, {2006, 3, 31});
        ASSERT_TRUE(wizard->NextPage());
        ASSERT_TRUE(wizard->WorkTable());
        reopenCompany();
        pwSettle();
        EXPECT_EQ(FindMForm(QStringLiteral("TfmMPrumVydelek")), nullptr);
        wizard = pwOpen<TfmMPrumVydelek>(OpenFormMPrumVydelek, "TfmMPrumVydelek");
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(wizard->WorkTable(), nullptr);
    });
}
