#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/forms/PayrollModule.h"
#include "payroll/reports/PayrollReportFunctions.h"
#include "payroll/reports/PayrollReportSources.h"
#include "payroll/reports/SicknessReportFunctions.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TReportExpression.h"

#include <QDate>

namespace {

struct PayrollFunctionContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

TReportValue evaluateValue(const QString &expression)
{
    return TReportExpression::Compile(expression, nullptr)->Evaluate(PayrollFunctionContext());
}

QString evaluatePayroll(const QString &expression)
{
    const TReportValue v = evaluateValue(expression);
    return v.isError() ? QStringLiteral("<chyba>") : v.toText();
}

// The company the cases read: two employees, an insurer, two wages of one of them, her holiday, the
// planning calendar of August 2006 and a sickness component.
void fillPayrollFixture(TdmM &dm)
{
    TDatabase &db = *dm.dbS();
    const auto table = [](TFTable *t) { return GetSqlTableName(*t); };
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Titul, KrestniJmeno, Prijmeni, RC, DatumNastupu, PrumVydelek, "
                              "Pojistovna, Misto, TydUvazHod) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(table(dm.taZamest)),
               {QStringLiteral("NOV"), QStringLiteral("Ing."), QStringLiteral("Jana"), QStringLiteral("Nováková"),
                QStringLiteral("855315/1234"), QDate(2006, 3, 10), 150.5, QStringLiteral("ZZ1"),
                QStringLiteral("Žďár nad Sázavou"), 40.0});
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, KrestniJmeno, Prijmeni, DatumNastupu, DatumUkonceni) "
                              "VALUES (?, ?, ?, ?, ?)")
                   .arg(table(dm.taZamest)),
               {QStringLiteral("SVO"), QStringLiteral("Petr"), QStringLiteral("Svoboda"), QDate(2006, 3, 10),
                QDate(2006, 3, 20)});
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Pojistovna, Nazev, KodZP, Misto) VALUES (?, ?, ?, ?)")
                   .arg(table(dm.taPojist)),
               {QStringLiteral("ZZ1"), QStringLiteral("Zkušební pojišťovna"), QStringLiteral("999"),
                QStringLiteral("Jihlava")});
    int klic = 900;
    for (const auto &[mesic, hruba] : std::vector<std::pair<int, double>>{{1, 10000}, {2, 15001}})
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Mesic, MzOb, HrubaMzda, CistaMzda, DovolenaD, "
                                  "Pojistovna) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(table(dm.taMzdy)),
                   {klic++, QStringLiteral("NOV"), 2006, mesic, QDate(2006, mesic, 1), hruba, hruba * 0.8, 1.5,
                    QStringLiteral("ZZ1")});
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Rok, Narok, ZMinRoku) VALUES ('NOV', 2006, 20, 3)")
                   .arg(table(dm.taZa2Dovol)));
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Rok = 2006 AND Mesic = 8").arg(table(dm.taPlankal)));
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Rok, Mesic, Nazev, KalDny, PracDny, Svatek) VALUES (2006, 8, ?, 31, "
                              "22, 0)")
                   .arg(table(dm.taPlankal)),
               {QStringLiteral("srpen")});
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Skladba, Nazev, TypSkladby, DruhSkladby, Sazba) VALUES (?, ?, ?, ?, ?)")
                   .arg(table(dm.taSkladby)),
               {QStringLiteral("ZNEM"), QStringLiteral("Nemoc zkušební"), QStringLiteral("N"), QStringLiteral("N"),
                0.0});
    for (TFTable *t : {dm.taZamest, dm.taPojist, dm.taMzdy, dm.taZa2Dovol, dm.taPlankal, dm.taSkladby})
        t->Refresh();
}

struct PayrollFunctionRow
{
    const char *name;
    const char *expression;
    const char *expected; // as printed; "<chyba>" for the error result
};

const PayrollFunctionRow payrollRows[] = {
    {"WomanByBirthNumber", "IsZena('855315/1234')", "True"},
    {"WomanBySixthMonthDigit", "IsZena('856315/1234')", "True"},
    {"ManByBirthNumber", "IsZena('851015/1234')", "False"},
    {"ShortBirthNumber", "IsZena('85')", "False"},
    {"BirthNumberAsANumber", "IsZena(855315)", "<chyba>"},
    {"OneArgumentTooMany", "IsZena('855315/1234', 'x')", "<chyba>"},
    {"WagePeriod", "MzOb(2006, 5)", "5.2006"},
    {"WagePeriodOfAFloatYear", "MzOb(2006.0, 5)", "<chyba>"},
    {"EmployeeIdWithoutCode", "PracovnikID('Novák', 'Jan', '')", "Novák Jan"},
    {"EmployeeIdWithCode", "PracovnikID('Novák', 'Jan', 'JN')", "Novák Jan (JN)"},
    {"MonthlyWageOfPartOfTheMonth", "MesMzda(20000.0, 160.0, 168.0)", "19048"},
    {"MonthlyWageOfTheWholeMonth", "MesMzda(20000.0, 168.0, 168.0)", "20000"},
    {"MonthlyWageWithoutHours", "MesMzda(20000.0, 160.0, 0.0)", "0"},
    {"MonthlyWageOfAWholeNumberTariff", "MesMzda(20000, 160.0, 168.0)", "<chyba>"},
    {"HourlyWage", "HodMzda(80.5, 10.0)", "805"},
    {"MonthlyAverage", "CalcMesPrumer(168.0, 20000.0)", "119,05"},
    {"PieceWorkRounded", "UkolMzda(100.5)", "101"},
    {"CashAfterTheTransfer", "CalcDobVHot(10000.0, 4000.0)", "6000"},
    {"CashWhenTheTransferExceeds", "CalcDobVHot(10000.0, 12000.0)", "0"},
    {"AdvanceBaseUpToHundreds", "CalcZaklDaneRound('Z', 12301.0)", "12400"},
    {"AdvanceBaseOfWholeHundreds", "CalcZaklDaneRound('Z', 12300.0)", "12300"},
    {"SmallAdvanceBase", "CalcZaklDaneRound('Z', 80.0)", "80"},
    {"WithholdingBaseDown", "CalcZaklDaneRound('S', 999.40)", "999"},
    {"WithholdingBaseUp", "CalcZaklDaneRound('S', 999.99)", "1000"},
    {"NegativeBase", "CalcZaklDaneRound('Z', -5.0)", "0"},
    {"BaseGivenAsAWholeNumber", "CalcZaklDaneRound('Z', 12301)", "12400"},
    {"BaseGivenAsAText", "CalcZaklDaneRound('Z', '12301')", "<chyba>"},
    {"TaxBase", "GetCalcZaklDane(20000.0, 900, 1600.0, 0.0, 100.0)", "17600"},
    {"TaxName", "GetNazevDane('S')", "Srážková daň"},
    {"UnknownTaxName", "GetNazevDane('X')", ""},
    {"PensionName", "CalcNazevDuchodDruh('1')", "Starobní"},
    {"LabourRelationName", "GetNazevPracPravVz('P')", "Pracovní poměr"},
    {"CalendarDaysOfJanuary", "CalcPocetKalDnu('01.01.2006', '31.01.2006')", "31"},
    {"CalendarDaysReversed", "CalcPocetKalDnu('31.01.2006', '01.01.2006')", "-29"},
    {"CalendarDaysWithoutADate", "CalcPocetKalDnu('', '31.01.2006')", "0"},
    {"CalendarDaysOfNoDate", "CalcPocetKalDnu('32.01.2006', '31.01.2006')", "<chyba>"},
    {"WorkingDaysOfAWeek", "CalcPocetPracDnu('09.01.2006', '15.01.2006')", "5"},
    {"WorkingDaysWithADateAndTime", "CalcPocetPracDnu('09.01.2006 08:00:00', '15.01.2006')", "5"},
    {"FullName", "CalcFullNamePrac('Ing.', 'Jan', 'Novák', 'CSc.')", "Ing. Jan Novák, CSc."},
    {"SurnameFirst", "CalcPrijJmTitHod('Ing.', 'Jan', 'Novák', 'CSc.')", "Novák Jan, Ing., CSc."},
    {"PeriodStartOfAHireInTheMonth", "CalcMzELPDDatumOd('10.03.2006', 2006, 3)", "10.03.2006"},
    {"PeriodStartOfAnEarlierHire", "CalcMzELPDDatumOd('10.01.2006', 2006, 3)", "01.03.2006"},
    {"PeriodStartWithoutHire", "CalcMzELPDDatumOd('', 2006, 3)", "01.03.2006"},
    {"PeriodEndOfALeapFebruary", "CalcMzELPDDatumDo('', 2004, 2)", "29.02.2004"},
    {"PeriodEndOfAnEndInTheMonth", "CalcMzELPDDatumDo('20.03.2006', 2006, 3)", "20.03.2006"},
    {"PeriodOfNoMonth", "CalcMzELPDDatumOd('', 2006, 13)", "<chyba>"},
    {"PeriodDays", "CalcMzELPDDny('01.03.2006', '31.03.2006')", "31"},
    {"PeriodDaysOfOneDay", "CalcMzELPDDny('01.03.2006', '01.03.2006')", "1"},
    {"PeriodDaysWithoutADate", "CalcMzELPDDny('', '31.03.2006')", "0"},
    {"EmployedDaysHiredInTheMonth", "CalcELDPKalDny('NOV', 2006, 3, 31.0)", "22"},
    {"EmployedDaysHiredAndLeftInTheMonth", "CalcELDPKalDny('SVO', 2006, 3, 31.0)", "11"},
    {"EmployedDaysOfALaterMonth", "CalcELDPKalDny('NOV', 2006, 4, 30.0)", "30"},
    {"HireDate", "GetZamestDatumNastupu('NOV')", "10.03.2006"},
    {"NoEndDate", "GetZamestDatumUkonceni('NOV')", ""},
    {"EndDate", "GetZamestDatumUkonceni('SVO')", "20.03.2006"},
    {"CardFullName", "GetFullNamePrac('NOV')", "Ing. Jana Nováková"},
    {"CardSurname", "GetZamestPrijmeni('NOV')", "Nováková"},
    {"CardPlace", "GetZamestMisto('NOV')", "Žďár nad Sázavou"},
    {"CardAverageEarnings", "GetZamestPrumVydelek('NOV')", "150,5"},
    {"UnknownEmployee", "GetZamestPrijmeni('NIKDO')", ""},
    {"UnknownEmployeeNumber", "GetZamestPrumVydelek('NIKDO')", "0"},
    {"InsurerName", "NazevPojistovny('ZZ1')", "Zkušební pojišťovna"},
    {"InsurerCode", "KodPojistovny('ZZ1')", "999"},
    {"UnknownInsurer", "PojistovnaMisto('NIC')", ""},
    {"CalendarMonthName", "PlanKalNazev(2006, 8)", "srpen"},
    {"CalendarWorkingDays", "PlanKalPracDny(2006, 8)", "22"},
    {"CalendarOfAFloatMonth", "PlanKalKalDny(2006, 8.0)", "<chyba>"},
    {"AverageGrossOfAYear", "CalcMzAVGHrubaMzda('NOV', '01.01.2006', '31.12.2006')", "12501"},
    {"AverageGrossWithoutBounds", "CalcMzAVGHrubaMzda('NOV', '', '')", "12501"},
    {"AverageGrossOfALaterYear", "CalcMzAVGHrubaMzda('NOV', '01.01.2007', '')", "0"},
    {"AverageGrossOfNoDate", "CalcMzAVGHrubaMzda('NOV', 'leden', '')", "<chyba>"},
    {"AverageNet", "CalcMzAVGCistaMzda('NOV', '', '')", "10000"},
    {"HolidayLeftAfterJanuary", "ZustatekDovolene('NOV', 2006, 1)", "21,5"},
    {"HolidayLeftAfterFebruary", "ZustatekDovolene('NOV', 2006, 2)", "20"},
    {"InsuredAtTheInsurer", "CalcZPPocetPrac('ZZ1', 2006, 1)", "1"},
    {"EstimateOfNoMonth", "CalcPrumCistVydel('NOV', 2006, 13)", "0"},
    {"EstimateOfAYearTooEarly", "CalcPrumCistVydel('NOV', 1899, 3)", "0"},
    {"EmployerSocialRate", "ParSPPod(2006, 3)", "26"},
    {"EmployeeHealthRate", "ParZPPrac(2006, 3)", "4,5"},
    {"EmployerSocialInsurance", "SPPodnik(2006, 3, 10000.0)", "2600"},
    {"HealthInsuranceInAll", "ZPCelkem(2006, 3, 10000.0)", "1350"},
    {"EmployersHealthInsurance", "ZPPodnik(2006, 3, 10000.0, 450.0)", "900"},
    {"UnpaidLeaveBase", "NVZakl(2006, 8, 2.0)", "723"},
    {"UnpaidLeaveWithoutDays", "NVZakl(2006, 8, 0.0)", "0"},
    {"PercentSupplement", "CalcPriplatek('P', 10.0, 25.0, 100.0)", "250"},
    {"SupplementPerHour", "CalcPriplatek('K', 3.0, 25.5, 0.0)", "77"},
    {"Compensation", "CalcNahrada(123.45, 8.0)", "988"},
    {"PieceWork", "CalcUkolPrace(2.5, 3.0)", "7,5"},
    {"PayDayWithAnArgument", "DenVyplaty(1)", "<chyba>"},
    {"LookupInTheCompanysPayroll", "LookupRep('TdmM', 'taZamest', 'Prac', 'NOV', 'Prijmeni')", "Nováková"},
    {"LookupOfNoRow", "LookupRep('TdmM', 'taZamest', 'Prac', 'NIKDO', 'Prijmeni')", ""},
    // The program's own module (users, companies) is never read by a template.
    {"LookupOutsideTheCompany", "LookupRep('TdmG', 'taFirmy', 'ID', '1', 'Nazev')", ""},
    {"LookupWithFourArguments", "LookupRep('TdmM', 'taZamest', 'Prac', 'NOV')", "<chyba>"},
};

using PayrollReportFunctions = PayrollProgram;

// Every case on one company: making a company costs seconds, and no case changes it.
TEST_F(PayrollReportFunctions, EveryCaseOfTheTable)
{
    RegisterPayrollReportFunctions();
    TPayrollReportSources::Module = [] { return PayrollModule(); };
    inCompany("P", [&] {
        fillPayrollFixture(dmM());
        for (const PayrollFunctionRow &row : payrollRows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(evaluatePayroll(QString::fromUtf8(row.expression)), QString::fromUtf8(row.expected));
        }
    });
}

using PayrollReportFunctionsWithoutCompany = PayrollProgram;

// Without an open company a look-up is an error, not an empty text that would print as a valid answer.
TEST_F(PayrollReportFunctionsWithoutCompany, ALookUpIsAnError)
{
    RegisterPayrollReportFunctions();
    TPayrollReportSources::Module = [] { return static_cast<TdmM *>(nullptr); };
    EXPECT_EQ(evaluatePayroll(QStringLiteral("NazevPojistovny('111')")), QStringLiteral("<chyba>"));
    EXPECT_EQ(evaluatePayroll(QStringLiteral("MzOb(2006, 5)")), QStringLiteral("5.2006"));
}

const char *const benefitNames[3][5] = {
    {"CalcNemDavDav1", "CalcNemDavDny1", "CalcNemDavSazba1", "CalcNemDavVymZak1", "CalcNemDavNDCas1"},
    {"CalcNemDavDav2", "CalcNemDavDny2", "CalcNemDavSazba2", "CalcNemDavVymZak2", "CalcNemDavNDCas2"},
    {"CalcNemDavDav3", "CalcNemDavDny3", "CalcNemDavSazba3", "CalcNemDavVymZak3", "CalcNemDavNDCas3"},
};

// Each of the fifteen figures equals the benefit the wage computes from the same absence.
TEST_F(PayrollReportFunctions, SicknessFunctionsEqualTheWagesBenefit)
{
    RegisterSicknessReportFunctions();
    TPayrollReportSources::Module = [] { return PayrollModule(); };
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillPayrollFixture(dm);
        TNemDavVstup in;
        in.Rok = 2006;
        in.Mesic = 3;
        in.TypSkladby = QStringLiteral("N");
        in.DatumOd = QDate(2006, 3, 5);
        in.DatumDo = QDate(2006, 3, 25);
        in.PrumDav = 600;
        in.DnyMinMes = 1;
        const TNemDav expected = CalcNemDav(dm, QStringLiteral("NOV"), QStringLiteral("ZNEM"), in);
        ASSERT_TRUE(expected.Chybi.isEmpty()) << expected.Chybi.join(u',').toStdString();
        ASSERT_GT(expected.CelkemSum, 0);
        const QString args = QStringLiteral("(2006, 3, 'NOV', 'ZNEM', 'N', '05.03.2006', '25.03.2006', 600.0, 0.0, 0.0, "
                                            "1.0, 0.0, 0.0, 0.0)");
        for (int band = 0; band < 3; ++band) {
            const double figures[5] = {expected.Dav[band], expected.Dny[band], expected.Sazba[band],
                                       expected.VymZak[band], expected.Celkem[band]};
            for (int f = 0; f < 5; ++f) {
                const TReportValue v = evaluateValue(QLatin1String(benefitNames[band][f]) + args);
                ASSERT_FALSE(v.isError()) << benefitNames[band][f];
                EXPECT_DOUBLE_EQ(v.toNumber(), figures[f]) << benefitNames[band][f];
            }
        }
        // Thirteen arguments, a whole number for a float, a text that is no date.
        EXPECT_TRUE(evaluateValue(QStringLiteral("CalcNemDavDav1(2006, 3, 'NOV', 'ZNEM', 'N', '05.03.2006', "
                                                 "'25.03.2006', 600.0, 0.0, 0.0, 1.0, 0.0, 0.0)"))
                        .isError());
        EXPECT_TRUE(evaluateValue(QStringLiteral("CalcNemDavDav1(2006, 3, 'NOV', 'ZNEM', 'N', '05.03.2006', "
                                                 "'25.03.2006', 600, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0)"))
                        .isError());
        EXPECT_TRUE(evaluateValue(QStringLiteral("CalcNemDavDav1(2006, 3, 'NOV', 'ZNEM', 'N', 'pátého', "
                                                 "'25.03.2006', 600.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0)"))
                        .isError());
    });
}

} // namespace
