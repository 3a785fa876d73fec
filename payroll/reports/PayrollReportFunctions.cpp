/*
 * Makes payroll look-ups and calculations callable by name from report templates. A macro declares
 * one small class per function; its Calculate tests the arguments, returns an error value when
 * they do not fit, calls a payroll routine and wraps the result as a TReportValue. Small helpers
 * carry the recurring shapes: one code in and a text, number or date out, or a year and month in
 * and a number out. A table of names, argument codes and descriptions is expanded at the end to
 * register the classes. Nothing is kept between calls; the company's data module is asked for
 * during evaluation.
 */
#include "payroll/reports/PayrollReportFunctions.h"

#include "data/LegalLookups.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollLegal.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/calc/WageCalc.h"
#include "payroll/reports/EldpPeriods.h"
#include "payroll/reports/PayrollMonthFigures.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/sys/Exception.h"

// A namespace of their own: the library is built in batches, where file-local helper names would meet.
namespace payroll_report_functions {
using Args = std::vector<TReportValue>;
using namespace ReportArgs;
using ReportArgs::KindTest;

// Asked for at evaluation instead of being stored, so the function classes hold no reference that
// could outlive the module.
TdmM &dm()
{
    return PayrollReportModule();
}


// A stored date comes as its day number; 0 prints as nothing.
TReportValue dateResult(double dayNumber)
{
    // The zero is caught before the conversion, since as a day number it would otherwise be turned
    // into a date and printed.
    if (dayNumber == 0)
        return TReportValue::text(QString());
    return TReportValue::text(ReportFormat::DateText(FromDayCount(dayNumber).date()));
}

// For dates already held as QDate. Its callers pass what EldpDatumOd and EldpDatumDo return, which
// is a valid date or an exception, so there is no empty case to handle.
TReportValue dateResult(const QDate &d)
{
    return TReportValue::text(ReportFormat::DateText(d));
}

// A floating-point argument that is not tested: a whole number is taken as its value, another kind throws.
double numberOf(const TReportValue &v)
{
    // A failure here leaves by exception, not by the error value the kind-tested functions return.
    // Only the two tax base functions, GetCalcZaklDane and CalcZaklDaneRound, read their numbers
    // this way.
    if (!v.isNumber())
        throw Exception(QStringLiteral("Chybný datový typ"));
    return v.toNumber();
}

// One text argument, a text result of a payroll look-up.
TReportValue textByCode(const Args &a, QString (*lookup)(TdmM &, const QString &))
{
    // The test has to come before a[0] is read: indexing a vector past its end is undefined, and
    // the template decides how many arguments arrive.
    if (!ReportArgs::Are(a, {IsText}))
        return TReportValue::error();
    return TReportValue::text(lookup(dm(), a[0].Text));
}

// The same shape as textByCode for look-ups that give a double. The value goes to the template as
// a number, so it can be calculated with further.
TReportValue numberByCode(const Args &a, double (*lookup)(TdmM &, const QString &))
{
    if (!ReportArgs::Are(a, {IsText}))
        return TReportValue::error();
    return TReportValue::number(lookup(dm(), a[0].Text));
}

// The look-up gives a day number, but the template receives formatted text, or an empty text for
// 0. A template therefore can't do arithmetic with the result.
TReportValue dateByCode(const Args &a, double (*lookup)(TdmM &, const QString &))
{
    if (!ReportArgs::Are(a, {IsText}))
        return TReportValue::error();
    return dateResult(lookup(dm(), a[0].Text));
}

// One text argument whose caption the code itself gives.
TReportValue caption(const Args &a, QString (*name)(const QString &))
{
    // No data module is passed, which is the difference from textByCode: the name is found from
    // the code alone, not in the company's tables.
    if (!ReportArgs::Are(a, {IsText}))
        return TReportValue::error();
    return TReportValue::text(name(a[0].Text));
}

// The year comes first and the month second. Both are whole numbers, so swapped arguments pass the
// test and reach the look-up as they are.
TReportValue planKal(const Args &a, double (*lookup)(TdmM &, int, int))
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole}))
        return TReportValue::error();
    return TReportValue::number(lookup(dm(), a[0].Int, a[1].Int));
}

// Like planKal in its arguments, but the rate functions take only a year and a month, so no
// company module is involved.
TReportValue rate(const Args &a, double (*sazba)(int, int))
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole}))
        return TReportValue::error();
    return TReportValue::number(sazba(a[0].Int, a[1].Int));
}

// The employee's estimated net pay: the card's hours and average earnings through the month's rules.
double odhadCisteMzdy(TdmM &m, const QString &prac, int rok, int mesic)
{
    // Outside the years 1900 to 2100 or the months 1 to 12 the estimate is 0, not an error. The
    // test stands first so that neither the card nor the law is read for such a period; month 13,
    // for example, ends here.
    if (rok < 1900 || rok > 2100 || mesic < 1 || mesic > 12)
        return 0;
    TOdhadVstup z;
    z.TydUvazHod = GetZamestTydUvazHod(m, prac);
    z.PrumVydelek = GetZamestPrumVydelek(m, prac);
    const QString odvod = GetZamestOdvod(m, prac);
    // The card holds only the code of the contribution category; the three settings are read from
    // that category. The braces fill Kategorie by position, so the order health insurance, social
    // insurance, Nem must follow the order of its members.
    z.Kategorie = {GetOdvodyZdrPoj(m, odvod), GetOdvodySocPoj(m, odvod), GetOdvodyNem(m, odvod)};
    z.Prohlaseni = GetZamestProhlaseni(m, prac);
    // The deductions, credits, child relief and the minimum wage reduction are looked up by
    // employee and year. The month enters only below, through the formula and the law loaded for
    // it.
    z.SumMesicniOdpocty = SumMesicniOdpocty(m, prac, rok);
    z.SumMesicniSlevy = SumMesicniSlevy(m, prac, rok);
    z.SumMesicniSlevaDeti = SumMesicniSlevaDeti(m, prac, rok);
    z.KraceniMinMzdy = GetKraceniMinMzdy(m, prac, rok);
    return CalcOdhadCisteMzdy(z, rok, mesic, LoadMzdyZakon(rok, mesic));
}

// Declares the function class of a subject and opens the body of its evaluation.
#define PAYROLL_REPORT_FUNCTION(Subject)                                                                          \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &a) override;                                                            \
    };                                                                                                             \
    TReportValue TQREv##Subject##Function::Calculate(const Args &a)

// A look-up of any table of the open company's modules; only those modules are read, never the program's
// own tables (users, rights), since a template can come from anywhere.
PAYROLL_REPORT_FUNCTION(LookupRep)
{
    // All five arguments must be texts, the key values included; a template has to convert a
    // numeric key itself.
    if (!ReportArgs::Are(a, {IsText, IsText, IsText, IsText, IsText}))
        return TReportValue::error();
    // The order is module, table, key fields, key values and result fields, the same as in the
    // registered description. Starting from Company() is what confines the search to the open
    // company's modules, so don't widen it to another root.
    const QVariant v = LookupInDataModule(dm().Company(), a[0].Text, a[1].Text, a[2].Text, a[3].Text, a[4].Text);
    // A null result becomes an empty text, so a template can't tell a missing value from an empty
    // one. Numbers and dates that are found also come back as text.
    return TReportValue::text(v.isNull() ? QString() : v.toString());
}

// This function and the three after it take no arguments. One given by mistake makes the result an
// error instead of being ignored.
PAYROLL_REPORT_FUNCTION(OSSZFirma)
{
    if (!a.empty())
        return TReportValue::error();
    return TReportValue::text(GetParUctSPFirma(dm()));
}

PAYROLL_REPORT_FUNCTION(OSSZMisto)
{
    if (!a.empty())
        return TReportValue::error();
    return TReportValue::text(GetOsszMisto(dm()));
}

PAYROLL_REPORT_FUNCTION(OSSZVarSym)
{
    if (!a.empty())
        return TReportValue::error();
    return TReportValue::text(GetOsszVarSym(dm()));
}

PAYROLL_REPORT_FUNCTION(DenVyplaty)
{
    if (!a.empty())
        return TReportValue::error();
    // The day is passed on as text, which lets a two-character form such as 05 keep its leading
    // zero.
    return TReportValue::text(GetParZprDenVyplaty(dm()));
}

PAYROLL_REPORT_FUNCTION(IsZena)
{
    if (!ReportArgs::Are(a, {IsText}))
        return TReportValue::error();
    // The call reaches the free function because the generated class is called
    // TQREvIsZenaFunction, not IsZena. The same prefix and suffix let other functions here share
    // their name with the routine they call.
    return TReportValue::boolean(IsZena(a[0].Text));
}

// The insurer's short code is the single argument of this and the next five functions; textByCode
// tests it and supplies the module.
PAYROLL_REPORT_FUNCTION(NazevPojistovny) { return textByCode(a, LookupPojistNazev); }
PAYROLL_REPORT_FUNCTION(KodPojistovny) { return textByCode(a, LookupPojistKodZP); }
PAYROLL_REPORT_FUNCTION(PojistovnaOrgJedn) { return textByCode(a, LookupPojistOrgJednotka); }
PAYROLL_REPORT_FUNCTION(PojistovnaMisto) { return textByCode(a, GetPojistMisto); }
PAYROLL_REPORT_FUNCTION(PojistovnaKlient) { return textByCode(a, GetPojistKlient); }
PAYROLL_REPORT_FUNCTION(PojistovnaVarSym) { return textByCode(a, GetPojistVarSym); }

// Written out in full because planKal accepts only look-ups that give a number, and this one gives
// the month's name.
PAYROLL_REPORT_FUNCTION(PlanKalNazev)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole}))
        return TReportValue::error();
    return TReportValue::text(GetPlankalNazev(dm(), a[0].Int, a[1].Int));
}

// The three functions differ only in the look-up passed to planKal: calendar days, working days
// and holidays of the month.
PAYROLL_REPORT_FUNCTION(PlanKalKalDny) { return planKal(a, GetPlankalKalDny); }
PAYROLL_REPORT_FUNCTION(PlanKalPracDny) { return planKal(a, GetPlankalPracDny); }
PAYROLL_REPORT_FUNCTION(PlanKalSvatek) { return planKal(a, GetPlankalSvatek); }

PAYROLL_REPORT_FUNCTION(MzOb)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole}))
        return TReportValue::error();
    // The dot is fixed here; a template can choose the period but not the separator.
    return TReportValue::text(FormatMzOb(a[0].Int, a[1].Int, u'.'));
}

PAYROLL_REPORT_FUNCTION(PracovnikID)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsText}))
        return TReportValue::error();
    // Surname, first name and code go on in the template's order. All three are texts, so only the
    // order tells them apart.
    return TReportValue::text(FormatPracovnikID(a[0].Text, a[1].Text, a[2].Text));
}

PAYROLL_REPORT_FUNCTION(UkolMzda)
{
    if (!ReportArgs::Are(a, {IsFloat}))
        return TReportValue::error();
    // Only rounds an amount that is already computed. The product of rate and quantity comes from
    // CalcUkolPrace, which does not round, so a rounded piecework wage needs both.
    return TReportValue::number(RoundUkolovaMzda(a[0].Float));
}

// Tariff, hours worked, hours of the month.
PAYROLL_REPORT_FUNCTION(MesMzda)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat, IsFloat}))
        return TReportValue::error();
    // The formula wants the month's hours first, the template gives them last. MesMzda(20000, 80,
    // 160) therefore becomes CalcMesicniMzda(160, 20000, 80). As all three are doubles, the
    // compiler would not notice a wrong order.
    return TReportValue::number(CalcMesicniMzda(a[2].Float, a[0].Float, a[1].Float));
}

PAYROLL_REPORT_FUNCTION(HodMzda)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    // Here the arguments keep the template's order, the hourly tariff and then the hours, unlike
    // in MesMzda above.
    return TReportValue::number(CalcHodinovaMzda(a[0].Float, a[1].Float));
}

PAYROLL_REPORT_FUNCTION(CalcMesPrumer)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    // The month's hours come first and the monthly tariff second, while MesMzda takes the tariff
    // first. A template that mixes the two orders gets a number, not an error.
    return TReportValue::number(CalcMesicniPrumer(a[0].Float, a[1].Float));
}

PAYROLL_REPORT_FUNCTION(CalcDobVHot)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    return TReportValue::number(CalcDobirkaVHotovosti(a[0].Float, a[1].Float));
}

PAYROLL_REPORT_FUNCTION(CalcMzAVGHrubaMzda)
{
    // The two dates are tested as texts and converted by DateOf, although their registered
    // argument code is D and not S. The test and the conversion must be changed together.
    if (!ReportArgs::Are(a, {IsText, IsText, IsText}))
        return TReportValue::error();
    return TReportValue::number(CalcMzAVGHrubaMzda(dm(), a[0].Text, DateOf(a[1]), DateOf(a[2])));
}

PAYROLL_REPORT_FUNCTION(CalcMzAVGCistaMzda)
{
    // Has the same arguments as CalcMzAVGHrubaMzda, employee, start and end, so a template can
    // switch between gross and net by changing the name alone.
    if (!ReportArgs::Are(a, {IsText, IsText, IsText}))
        return TReportValue::error();
    return TReportValue::number(CalcMzAVGCistaMzda(dm(), a[0].Text, DateOf(a[1]), DateOf(a[2])));
}

PAYROLL_REPORT_FUNCTION(CalcPrumCistVydel)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole}))
        return TReportValue::error();
    // Gives the estimated net pay of the month, worked out from the weekly hours and average
    // earnings now in the card. It is not an average of wages paid, and a period out of range
    // gives 0.
    return TReportValue::number(odhadCisteMzdy(dm(), a[0].Text, a[1].Int, a[2].Int));
}

PAYROLL_REPORT_FUNCTION(ZustatekDovolene)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole}))
        return TReportValue::error();
    TdmM &m = dm();
    const QString &prac = a[0].Text;
    const int rok = a[1].Int;
    // The entitlement of the year plus the days carried over from the last one, less the leave
    // taken up to the given month: 20 + 3 - 8 leaves 15. Nothing holds the result at zero, so
    // leave beyond the entitlement shows as a negative balance.
    return TReportValue::number(GetDovolNarok(m, prac, rok) + GetDovolZMinRoku(m, prac, rok) -
                                SumDovolenaDoMesice(m, prac, rok, a[2].Int));
}

PAYROLL_REPORT_FUNCTION(CalcELDPKalDny)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole, IsFloat}))
        return TReportValue::error();
    TdmM &m = dm();
    // In the card 0 means that no date is given. It has to become a null QDate here, or an open
    // employment would be passed on with an actual date as its end.
    const auto date = [](double day) { return day == 0 ? QDate() : FromDayCount(day).date(); };
    const QDate nastup = date(GetZamestDatumNastupu(m, a[0].Text));
    const QDate ukonceni = date(GetZamestDatumUkonceni(m, a[0].Text));
    // The days are tested as a floating-point number but the routine takes a whole one. The cast
    // cuts the fraction off instead of rounding: 30.9 becomes 30.
    return TReportValue::number(GetDnyZamestnaniVMesici(nastup, ukonceni, a[1].Int, a[2].Int, int(a[3].Float)));
}

PAYROLL_REPORT_FUNCTION(CalcMzELPDDatumOd)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole}))
        return TReportValue::error();
    // The template gives the date first, EldpDatumOd takes it last. With a start on 15 March 2020
    // the result for March is 15 March and for April it is 1 April, because the later of the two
    // dates wins.
    return dateResult(EldpDatumOd(a[1].Int, a[2].Int, DateOf(a[0])));
}

PAYROLL_REPORT_FUNCTION(CalcMzELPDDatumDo)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole}))
        return TReportValue::error();
    // The mirror of CalcMzELPDDatumOd, with the earlier date winning: an end on 20 June 2020 gives
    // 20 June for June and 31 May for May.
    return dateResult(EldpDatumDo(a[1].Int, a[2].Int, DateOf(a[0])));
}

PAYROLL_REPORT_FUNCTION(CalcMzELPDDny)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return TReportValue::error();
    // Meant for the pair of dates the two functions above produce. An employment begun on 10 May,
    // clipped to April, makes the period 10 May to 30 April, which counts -10 + 1 = -9 days; a
    // template that adds up months has to expect such values.
    return TReportValue::integer(EldpPocetDnu(DateOf(a[0]), DateOf(a[1])));
}

// In these four names SP is social and ZP health insurance; Pod marks the employer's rate and Prac
// the employee's.
PAYROLL_REPORT_FUNCTION(ParSPPod) { return rate(a, GetSazbaSPPod); }
PAYROLL_REPORT_FUNCTION(ParZPPod) { return rate(a, GetSazbaZPPod); }
PAYROLL_REPORT_FUNCTION(ParSPPrac) { return rate(a, GetSazbaSPPrac); }
PAYROLL_REPORT_FUNCTION(ParZPPrac) { return rate(a, GetSazbaZPPrac); }

// The minimum health base's share for the days of unpaid leave among the month's working days.
PAYROLL_REPORT_FUNCTION(NVZakl)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole, IsFloat}))
        return TReportValue::error();
    // Parts of a day count, since the days stay a double: 2.5 days of 20 take one eighth of the
    // minimum base. Zero or negative days give 0, but a year and month that make no date throw.
    return TReportValue::number(CalcNVZakladMesice(dm(), a[0].Int, a[1].Int, a[2].Float));
}

PAYROLL_REPORT_FUNCTION(ZPPodnik)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole, IsFloat, IsFloat}))
        return TReportValue::error();
    // The fourth argument is the employee's own health insurance. It is taken as given and not
    // worked out here, so it must belong to the same base and month as the other arguments.
    return TReportValue::number(CalcZPPodnikMesice(a[0].Int, a[1].Int, a[2].Float, a[3].Float));
}

PAYROLL_REPORT_FUNCTION(SPPodnik)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole, IsFloat}))
        return TReportValue::error();
    // Needs only the base, because CalcSPPodnikMesice looks up the employer's rate alone; no
    // amount of the employee is asked for as in ZPPodnik.
    return TReportValue::number(CalcSPPodnikMesice(a[0].Int, a[1].Int, a[2].Float));
}

PAYROLL_REPORT_FUNCTION(ZPCelkem)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole, IsFloat}))
        return TReportValue::error();
    // The whole insurance is computed from both rates of the month, so unlike ZPPodnik it needs no
    // amount already withheld from the employee.
    return TReportValue::number(CalcZPCelkemMesice(a[0].Int, a[1].Int, a[2].Float));
}

PAYROLL_REPORT_FUNCTION(CalcZPPocetPrac)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole, IsWhole}))
        return TReportValue::error();
    // The insurer's code stands before the year and month, and the result is a whole number of
    // employees.
    return TReportValue::integer(CountZPPracovnici(dm(), a[0].Text, a[1].Int, a[2].Int));
}

PAYROLL_REPORT_FUNCTION(GetNazevDane) { return caption(a, GetTypDanNazev); }

PAYROLL_REPORT_FUNCTION(GetCalcZaklDane)
{
    // Only the count is tested here; the kinds are left to numberOf. A wrong count thus gives an
    // error value, while a text in place of a number throws.
    if (a.size() != 5)
        return TReportValue::error();
    // The order is gross wage, health insurance, social insurance, unpaid leave and the increase
    // of the base. All are plain doubles, so a change of order would compile and give a wrong
    // base.
    return TReportValue::number(
        CalcZakladDane(numberOf(a[0]), numberOf(a[1]), numberOf(a[2]), numberOf(a[3]), numberOf(a[4])));
}

PAYROLL_REPORT_FUNCTION(CalcZaklDaneRound)
{
    if (a.size() != 2)
        return TReportValue::error();
    // The tax type is converted by toText without a test of its kind, whereas the amount must be a
    // number or numberOf throws.
    return TReportValue::number(RoundZakladDane(a[0].toText(), numberOf(a[1])));
}

PAYROLL_REPORT_FUNCTION(CalcPocetPracDnu)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return TReportValue::error();
    // Only the two dates are passed on, without the data module, so this count is not taken from
    // the planning calendar that PlanKalPracDny reads.
    return TReportValue::integer(CountPracDny(DateOf(a[0]), DateOf(a[1])));
}

// Negative for a reversed period, as the pension record counts it.
PAYROLL_REPORT_FUNCTION(CalcPocetKalDnu)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return TReportValue::error();
    // The same count as CalcMzELPDDny. From 1 to 5 March it gives 4 + 1 = 5, from 5 back to 1
    // March -4 + 1 = -3. A reversal by one day gives 0, just like a date that is not given.
    return TReportValue::integer(EldpPocetDnu(DateOf(a[0]), DateOf(a[1])));
}

PAYROLL_REPORT_FUNCTION(CalcFullNamePrac)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsText, IsText}))
        return TReportValue::error();
    // FormatPersonName takes five parts and the template gives four. The fourth part is left empty
    // so that a[3], the text after the surname, lands in the fifth place.
    return TReportValue::text(FormatPersonName(a[0].Text, a[1].Text, a[2].Text, QString(), a[3].Text));
}

PAYROLL_REPORT_FUNCTION(CalcPrijJmTitHod)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsText, IsText}))
        return TReportValue::error();
    // Takes the same four texts in the same order as CalcFullNamePrac, so a template can change
    // the form of the name by changing the function alone.
    return TReportValue::text(CalcPrijJmTitHod(a[0].Text, a[1].Text, a[2].Text, a[3].Text));
}

// Reads the name from the card by the employee's code, whereas CalcFullNamePrac puts it together
// from parts the report already has.
PAYROLL_REPORT_FUNCTION(GetFullNamePrac) { return textByCode(a, LookupZamestCeleJmeno); }
PAYROLL_REPORT_FUNCTION(GetNazevStavu) { return textByCode(a, LookupStavNazev); }
PAYROLL_REPORT_FUNCTION(GetPracovisteNazev) { return textByCode(a, LookupPracovNazev); }
PAYROLL_REPORT_FUNCTION(GetSkladbaNazev) { return textByCode(a, GetSkladbyNazev); }
// Goes through caption and not textByCode, as do GetNazevDane and CalcNazevDuchodDruh: the routine
// takes the code alone.
PAYROLL_REPORT_FUNCTION(GetNazevPracPravVz) { return caption(a, GetPracPravVztahNazev); }
PAYROLL_REPORT_FUNCTION(GetOdvodyDruh) { return textByCode(a, LookupOdvodyDruh); }
PAYROLL_REPORT_FUNCTION(CalcNazevDuchodDruh) { return caption(a, GetDuchodDruhNazev); }
PAYROLL_REPORT_FUNCTION(GetNazevOdvodu) { return textByCode(a, GetOdvodyNazev); }
PAYROLL_REPORT_FUNCTION(GetNazevFunkce) { return textByCode(a, GetFunkceNazev); }
PAYROLL_REPORT_FUNCTION(GetZamestRC) { return textByCode(a, GetZamestRC); }
PAYROLL_REPORT_FUNCTION(GetZamestKodBanky) { return textByCode(a, GetZamestKodBanky); }
PAYROLL_REPORT_FUNCTION(GetZamestBaUcet) { return textByCode(a, GetZamestBaUcet); }
// The average as it now stands in the card, the same figure odhadCisteMzdy starts from; nothing is
// recalculated here.
PAYROLL_REPORT_FUNCTION(GetZamestPrumVydelek) { return numberByCode(a, GetZamestPrumVydelek); }
PAYROLL_REPORT_FUNCTION(GetZamestPrumerNemoc) { return numberByCode(a, GetZamestPrumerNemoc); }
// The date look-ups have the same signature as the numeric ones. Passed to numberByCode by
// mistake, one would still compile and the report would show a bare day number, so a new date
// function must use dateByCode.
PAYROLL_REPORT_FUNCTION(GetZamestDatumNastupu) { return dateByCode(a, GetZamestDatumNastupu); }
PAYROLL_REPORT_FUNCTION(GetZamestDatumUkonceni) { return dateByCode(a, GetZamestDatumUkonceni); }
PAYROLL_REPORT_FUNCTION(GetZamestNarozeni) { return dateByCode(a, GetZamestNarozeni); }
PAYROLL_REPORT_FUNCTION(GetZamestMisto) { return textByCode(a, GetZamestMisto); }
PAYROLL_REPORT_FUNCTION(GetZamestUlice) { return textByCode(a, GetZamestUlice); }
PAYROLL_REPORT_FUNCTION(GetZamestPSC) { return textByCode(a, GetZamestPSC); }
PAYROLL_REPORT_FUNCTION(GetZamestRodnePrijmeni) { return textByCode(a, GetZamestRodnePrijmeni); }
PAYROLL_REPORT_FUNCTION(GetZamestPrijmeni) { return textByCode(a, LookupZamestPrijmeni); }
PAYROLL_REPORT_FUNCTION(GetZamestTitul) { return textByCode(a, LookupZamestTitul); }
PAYROLL_REPORT_FUNCTION(GetZamestKrestniJmeno) { return textByCode(a, LookupZamestKrestniJmeno); }
// Returns the category's code, not its name. GetNazevOdvodu and GetOdvodyDruh take that code as
// their argument.
PAYROLL_REPORT_FUNCTION(GetZamestOdvod) { return textByCode(a, GetZamestOdvod); }
PAYROLL_REPORT_FUNCTION(GetZamestMistoNarozeni) { return textByCode(a, GetZamestMistoNarozeni); }
PAYROLL_REPORT_FUNCTION(NazevPrace) { return textByCode(a, GetPraceNazev); }

PAYROLL_REPORT_FUNCTION(CalcPriplatek)
{
    if (!ReportArgs::Are(a, {IsText, IsFloat, IsFloat, IsFloat}))
        return TReportValue::error();
    // The order is the kind of the surcharge, hours, rate and average earnings. The template must
    // supply all of them for any kind, since the arguments are tested before the kind is looked
    // at.
    return TReportValue::number(CalcPriplatekCastka(a[0].Text, a[1].Float, a[2].Float, a[3].Float));
}

PAYROLL_REPORT_FUNCTION(CalcNahrada)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    // The average earnings come first and the hours second, while CalcPriplatek has the hours
    // before the average.
    return TReportValue::number(CalcNahradaCastka(a[0].Float, a[1].Float));
}

PAYROLL_REPORT_FUNCTION(CalcUkolPrace)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    // The bare product, with no rounding: 2.5 * 3 gives 7.5. UkolMzda applies the rounding when a
    // report needs it.
    return TReportValue::number(a[0].Float * a[1].Float);
}

#undef PAYROLL_REPORT_FUNCTION

// name, argument-type code, description; in the order templates have always found them.
#define TOVREL_PAYROLL_REPORT_FUNCTIONS(X)                                                                       \
    X(LookupRep, "7SSSSS",                                                                                       \
      "LookupRep(ADataModulName,ATable:string;AKeyFields:string,AKeyValues: Variant;AResultFields:string): "      \
      "variant : Universalni lookup")                                                                            \
    X(OSSZFirma, "7", "OSSZFirma|Vrací zkratku OSSZ")                                                            \
    X(OSSZMisto, "7", "OSSZMisto|Vrací sídlo OSSZ")                                                              \
    X(OSSZVarSym, "7", "OSSZVarSym|Vrací variabilní symbol přidělený OSSZ podniku")                               \
    X(DenVyplaty, "7", "DenVyplaty|Vrací den výplaty ve dvou znacích")                                           \
    X(IsZena, "7S", "IsZena(<ARC>)|Vrací ANO-pokud je podle rodného čísla žena, NE-v opačném případě")            \
    X(NazevPojistovny, "7S", "NazevPojistovny(<AZkratka>)|Vrací název pojišťovny ze seznamu zdravotních pojišťoven") \
    X(KodPojistovny, "7S", "KodPojistovny(<AZkratka>)|Vrací kód zdravotní pojišťovny ze seznamu pojišťoven")      \
    X(PojistovnaOrgJedn, "7S",                                                                                   \
      "PojistovnaOrgJedn(<AZkratka>)|Vrací kód organizační jednotky přidělený zdravotní pojišťovnou")             \
    X(PojistovnaMisto, "7S",                                                                                     \
      "PojistovnaMisto(<AZkratka>)|Vrací město-sídlo pojišťovny ze seznamu zdravotních pojišťoven")              \
    X(PojistovnaKlient, "7S", "PojistovnaKlient(<AZkratka>)|Vrací přidělené číslo klienta zdravotní pojišťovnou") \
    X(PojistovnaVarSym, "7S", "PojistovnaVarSym(<AZkratka>)|Vrací variabilní zdravotní pojišťovny")              \
    X(PlanKalNazev, "7NN", "PlanKalNazev(<ARok>, <AMes>)|Vrací název měsíce z plánovacího kalendáře")            \
    X(PlanKalKalDny, "7NN", "PlanKalKalDny(<ARok>, <AMes>)|Vrací počet kalendářních dnů z plánovacího kalendáře") \
    X(PlanKalPracDny, "7NN", "PlanKalPracDny(<ARok>, <AMes>)|Vrací počet pracovních dnů z plánovacího kalendáře") \
    X(PlanKalSvatek, "7NN", "PlanKalSvatek(<ARok>, <AMes>)|Vrací počet dnů svátku z plánovacího kalendáře")      \
    X(MzOb, "7NN", "MzOb(<Rok>,<Mesic>)|Zobrazí mzdové období")                                                  \
    X(PracovnikID, "7SSS",                                                                                       \
      "PracovnikID(<Příjmení>,<Křestní jméno>,<Zkratka>)|Zobrazí příjmení, jméno a identifikační zkratku "        \
      "pracovníka")                                                                                              \
    X(UkolMzda, "7N", "UkolMzda(<AUkolovaMzda>)|Výpočet(zaokrouhlení) úkolové mzdy")                             \
    X(MesMzda, "7NNN", "MesMzda(<AMesTarif>,<AHodMesMzdy>,<AHodVMesici>)|Výpočet měsíční mzdy")                  \
    X(HodMzda, "7NN", "HodMzda(<AHodTarif>,<AHodin>)|Výpočet hodinové mzdy")                                     \
    X(CalcMesPrumer, "7NN", "CalcMesPrumer(<AHodVMes>,<AMesTarif>)|Výpočet měsíčního průměru")                   \
    X(CalcDobVHot, "7NN", "CalcDobVHot(<ADobirka>,<AMzdaNaUcet>)|Výpočet dobírky v hotovosti pracovníka")        \
    X(CalcMzAVGHrubaMzda, "7SDD",                                                                                \
      "CalcMzAVGHrubaMzda(<APrac>,<ADatumOd>,<ADatumDo>)|Výpočet hrubé mzdy pracovníka za období")               \
    X(CalcMzAVGCistaMzda, "7SDD",                                                                                \
      "CalcMzAVGCistaMzda(<APrac>,<ADatumOd>,<ADatumDo>)|Výpočet čisté mzdy pracovníka za období")               \
    X(CalcPrumCistVydel, "7SNN", "CalcPrumCistVydel(<APrac>,<ARok>,<AMesic>)|Výpočet průměrného měsíčního výdělku") \
    X(ZustatekDovolene, "7SNN", "ZustatekDovolene(<APrac>,<ARok>,<AMesic>)|Výpočet zůstatku dovolené")           \
    X(CalcELDPKalDny, "7SNNN",                                                                                   \
      "CalcELDPKalDny(<APrac>,<ARok>,<AMesic>,<AKalDny>)|Výpočet kalendářních dnů se zohledněním data nástupu a " \
      "ukoncění")                                                                                                \
    X(CalcMzELPDDatumOd, "7SNN", "CalcMzELPDDatumOd(<ADatumNastupu>,<ARok>,<AMesicOd>)|Výpočet datumu od pro ELDP") \
    X(CalcMzELPDDatumDo, "7SNN", "CalcMzELPDDatumDo(<ADatumUkonceni>,<ARok>,<AMesicDo>)|Výpočet datumu do pro ELDP") \
    X(CalcMzELPDDny, "7SS", "CalcMzELPDDny(<ADatumOd>,<ADatumDo>)|Výpočet dnu pro ELDP")                         \
    X(ParSPPod, "7NN", "ParSPPod(<ARok>,<AMesic>)|Sazba sociálního pojištění podnikatele")                       \
    X(ParZPPod, "7NN", "ParZPPod(<ARok>,<AMesic>)|Sazba zdravotního pojištění podnikatele")                      \
    X(ParSPPrac, "7NN", "ParSPPrac(<ARok>,<AMesic>)|Sazba sociálního pojištění pracovníka")                      \
    X(ParZPPrac, "7NN", "ParZPPrac(<ARok>,<AMesic>)|Sazba zdravotního pojištění pracovníka")                     \
    X(NVZakl, "7NNN", "NVZakl(<ARok>,<AMesic>,<ANVDny>)|Zvýšení zdravotního pojistného pro neplacené volno")     \
    X(ZPPodnik, "7NNNN", "ZPPodnik(<ARok>,<AMesic>,<AZakladZP>,<AZPZa>)|Výpočet zdravotního pojištění za podnik") \
    X(SPPodnik, "7NNN",                                                                                          \
      "SPPodnik(<ARok>,<AMesic>,<ASUMZakladSP>)|Výpočet celkoveho socialniho pojištění za podnik")               \
    X(ZPCelkem, "7NNN", "ZPCelkem(<ARok>,<AMesic>,<AZakladZP>)|Výpočet celkového zdravotního pojištění")         \
    X(CalcZPPocetPrac, "7SNN",                                                                                   \
      "CalcZPPocetPrac(<APojistovna>,<ARok>,<AMesic>)|Výpočet počtu pracovníků pojištěných u APojistovna pro "    \
      "sestavu Přehled o platbě pojistného na zdravotní pojištění zaměstnavatele")                               \
    X(GetNazevDane, "7S", "GetNazevDane(<ATypDane>)|Název daně")                                                 \
    X(GetCalcZaklDane, "7NNNNN",                                                                                 \
      "GetCalcZaklDane(<HrubaMzda>,<ZP prac.>,<SP prac>,<Nepl.Volno>,<ZaklDanZvyseni>)|Vypočet daňového základu") \
    X(CalcZaklDaneRound, "7SN",                                                                                  \
      "CalcZaklDaneRound(<TypDane>,<Snizeni zaklad dane>)|Vypočet zaokrouhleného daňového základu")              \
    X(CalcPocetPracDnu, "7SS", "CalcPocetPracDnu(<DatumOd>,<DatumDo>)|Vypočte počet pracovních dnů")             \
    X(CalcPocetKalDnu, "7SS", "CalcPocetKalDnu(<DatumOd>,<DatumDo>)|Vypočte počet kalendářních dnů")             \
    X(CalcFullNamePrac, "7SSSS", "CalcFullNamePrac(<ATitul>,<AKrestniJmeno>,<APrijmeni>,<AZaPrijmenim>)|Celé jméno") \
    X(CalcPrijJmTitHod, "7SSSS",                                                                                 \
      "CalcPrijJmTitHod(<ATitul>,<AKrestniJmeno>,<APrijmeni>,<AZaPrijmenim>)|Celé jméno ve tvaru Přijmení "       \
      "Křestní jméno, Titul, Za přijmením")                                                                      \
    X(GetFullNamePrac, "7S", "GetFullNamePrac(<AZkratka>)|Celé jméno z personální karty pracovníka")             \
    X(GetNazevStavu, "7S", "GetNazevStavu(<AZkratkaStavu>)|Název rodinného stavu")                               \
    X(GetPracovisteNazev, "7S", "GetPracovisteNazev(<AZkratkaPracoviste>)|Název pracoviště")                     \
    X(GetSkladbaNazev, "7S", "GetSkladbaNazev(<AZkratkaSkladby>)|Název skladby")                                 \
    X(GetNazevPracPravVz, "7S", "GetNazevPracPravVz(<AKodVztahu>)|Název pracovněprávního vztahu")               \
    X(GetOdvodyDruh, "7S", "GetOdvodyDruh(<AZkratkaOdvodu>)|Druh činnosti kategorie pracovníka / odvodu")        \
    X(CalcNazevDuchodDruh, "7S", "CalcNazevDuchodDruh(<ADruhDuchodu>)|Název důchodu")                            \
    X(GetNazevOdvodu, "7S", "GetNazevOdvodu(<AZkratkaOdvodu>)|Název kategorie pracovníka / odvodu")              \
    X(GetNazevFunkce, "7S", "GetNazevFunkce(<AZkratkaFunkce>)|Název funkce pracovníka")                          \
    X(GetZamestRC, "7S", "GetZamestRC(<AZkratkaPracovnika>)|Rodné číslo pracovníka z personální karty pracovníka") \
    X(GetZamestKodBanky, "7S",                                                                                   \
      "GetZamestKodBanky(<AZkratkaPracovnika>)|Kód banky pracovníka z personální karty pracovníka")              \
    X(GetZamestBaUcet, "7S",                                                                                     \
      "GetZamestBaUcet(<AZkratkaPracovnika>)|Bankovní účet pracovníka z personální karty pracovníka")            \
    X(GetZamestPrumVydelek, "7S",                                                                                \
      "GetZamestPrumVydelek(<AZkratkaPracovnika>)|Průměrný výdělek pracovníka z personální karty pracovníka")    \
    X(GetZamestPrumerNemoc, "7S",                                                                                \
      "GetZamestPrumerNemoc(<AZkratkaPracovnika>)|Průměr pro nemoc pracovníka z personální karty pracovníka")    \
    X(GetZamestDatumNastupu, "7S",                                                                               \
      "GetZamestDatumNastupu(<AZkratkaPracovnika>)|Datum nástupu pracovníka z personální karty pracovníka")      \
    X(GetZamestDatumUkonceni, "7S",                                                                              \
      "GetZamestDatumUkonceni(<AZkratkaPracovnika>)|Datum ukončení pracovního poměru z personální karty "         \
      "pracovníka")                                                                                              \
    X(GetZamestNarozeni, "7S",                                                                                   \
      "GetZamestNarozeni(<AZkratkaPracovnika>)|Datum narození pracovníka z personální karty pracovníka")         \
    X(GetZamestMisto, "7S", "GetZamestMisto(<AZkratkaPracovnika>)|Místo pracovníka z personální karty pracovníka") \
    X(GetZamestUlice, "7S", "GetZamestUlice(<AZkratkaPracovnika>)|Ulici pracovníka z personální karty pracovníka") \
    X(GetZamestPSC, "7S", "GetZamestPSC(<AZkratkaPracovnika>)|PSČ pracovníka z personální karty pracovníka")     \
    X(GetZamestRodnePrijmeni, "7S",                                                                              \
      "GetZamestRodnePrijmeni(<AZkratkaPracovnika>)|Rodné příjmení pracovníka z personální karty pracovníka")    \
    X(GetZamestPrijmeni, "7S",                                                                                   \
      "GetZamestPrijmeni(<AZkratkaPracovnika>)|Příjmení pracovníka z personální karty pracovníka")               \
    X(GetZamestTitul, "7S", "GetZamestTitul(<AZkratkaPracovnika>)|Titul pracovníka z personální karty pracovníka") \
    X(GetZamestKrestniJmeno, "7S",                                                                               \
      "GetZamestKrestniJmeno(<AZkratkaPracovnika>)|Jméno pracovníka z personální karty pracovníka")              \
    X(GetZamestOdvod, "7S",                                                                                      \
      "GetZamestOdvod(<AZkratkaPracovnika>)|Kategorie pracovníka z personální karty pracovníka")                 \
    X(GetZamestMistoNarozeni, "7S",                                                                              \
      "GetZamestMistoNarozeni(<AZkratkaPracovnika>)|místo narození z personální karty pracovníka")               \
    X(NazevPrace, "7S", "NazevPrace(<Zkratka>)|Vrací název ukolové práce z číselníku prací")                     \
    X(CalcPriplatek, "7SNNN",                                                                                    \
      "CalcPriplatek(<TypPriplatku>,<AHodin>,<ASazba>,<APrumVydelek>|Vrací vypočtený příplatek")                 \
    X(CalcNahrada, "7NN", "CalcNahrada(<PrumVydelek>,<AHodin>)|Vrací vypočtený příplatek")                       \
    X(CalcUkolPrace, "7NN", "CalcUkolPrace(<Sazba>,<Mnozstvi>)|Výpočet úkolové práce")
} // namespace payroll_report_functions

// Has to run before a template that uses these names is evaluated. It creates no data access of
// its own, as the functions ask for the module only when they calculate.
void RegisterPayrollReportFunctions()
{
    using namespace payroll_report_functions;
// The row's name serves twice: pasted into the class name and turned into the text templates call.
// A row without a matching class does not compile, but a class without a row compiles and stays
// unknown to templates. Renaming a row breaks templates that use the old name. The descriptions
// hold Czech letters, hence fromUtf8.
#define TOVREL_REGISTER(Name, Code, Description)                                                                  \
    RegisterReportFunction<TQREv##Name##Function>(QStringLiteral(#Name), QString::fromUtf8(Description),          \
                                                  QStringLiteral(Code));
    // Rows are registered in table order. In a row's code one letter follows the leading digit for
    // each argument; N covers whole and floating-point numbers alike. Nothing in the macros
    // compares the code with the test in Calculate, so a changed argument list must be changed in
    // both places and in the description.
    TOVREL_PAYROLL_REPORT_FUNCTIONS(TOVREL_REGISTER)
#undef TOVREL_REGISTER
}
