#include "assets/reports/AssetReportFunctions.h"

#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetYearSums.h"
#include "assets/reports/AssetReportSources.h"

#include "data/LegalLookups.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/sys/Exception.h"

#include <cmath>

// A namespace of their own: the library is built in batches, where file-local helper names would meet.
namespace asset_report_functions {
using Args = std::vector<TReportValue>;
using namespace ReportArgs;

// A date text of an argument (see DateOf); another kind of value is no date text and throws.
QDate dateOf(const TReportValue &v)
{
    if (v.Kind != TValueKind::Text)
        throw Exception(QStringLiteral("Chybný datový typ"));
    return DateOf(v);
}

// A date given as its day number (0 is no date) or as a date text.
QDate dateOfNumberOrText(const TReportValue &v)
{
    if (v.isNumber()) {
        const double days = v.toNumber();
        return days == 0 ? QDate() : FromDayCount(days).date();
    }
    return dateOf(v);
}

// A whole number: a whole-number value, or a floating one without a fraction; anything else throws.
int wholeOf(const TReportValue &v)
{
    if (v.Kind == TValueKind::Integer)
        return v.Int;
    if (v.Kind == TValueKind::Float && std::trunc(v.Float) == v.Float && std::fabs(v.Float) < 2147483647.0)
        return int(v.Float);
    throw Exception(QStringLiteral("Chybný datový typ"));
}

// A year: a text is read as a whole number (a text that is none throws), any other kind as above.
int yearOf(const TReportValue &v)
{
    if (v.Kind == TValueKind::Text) {
        bool ok = false;
        const int year = v.Text.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Chybný rok: %1").arg(v.Text));
        return year;
    }
    return wholeOf(v);
}

// A floating-point argument: a whole number is taken as its value, another kind throws.
double numberOf(const TReportValue &v)
{
    if (!v.isNumber())
        throw Exception(QStringLiteral("Chybný datový typ"));
    return v.toNumber();
}

// Floating-point arguments of a formula, `count` of them.
bool numbers(const Args &a, size_t count, double *out)
{
    if (a.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        out[i] = numberOf(a[i]);
    return true;
}

TReportValue formula2(const Args &a, double (*f)(double, double))
{
    double v[2];
    if (!numbers(a, 2, v))
        return TReportValue::error();
    return TReportValue::number(f(v[0], v[1]));
}

TReportValue formula1(const Args &a, double (*f)(double))
{
    double v[1];
    if (!numbers(a, 1, v))
        return TReportValue::error();
    return TReportValue::number(f(v[0]));
}

TReportValue codeName(const Args &a, QString (*name)(const QString &))
{
    if (!Are(a, {IsText}))
        return TReportValue::error();
    return TReportValue::text(name(a[0].Text));
}

TReportValue yearSum(const Args &a, double (*sum)(TdmJ &, const QString &, int))
{
    if (a.size() != 2 || !IsText(a[0]))
        return TReportValue::error();
    const int year = yearOf(a[1]);
    return TReportValue::number(sum(AssetReportModule(), a[0].Text, year));
}

// Declares the function class of a subject and opens the body of its evaluation.
#define ASSET_REPORT_FUNCTION(Name)                                                                                \
    class TQREv##Name##Function : public TQREvElementFunction                                                      \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &a) override;                                                            \
    };                                                                                                             \
    TReportValue TQREv##Name##Function::Calculate(const Args &a)

ASSET_REPORT_FUNCTION(CalcMajetekDanOdpisyVRoceCastka) { return yearSum(a, CalcMajetekDanOdpisyVRoceCastka); }
ASSET_REPORT_FUNCTION(CalcMajetekPlanDanOdpisyVRoceCastka) { return yearSum(a, CalcMajetekPlanDanOdpisyVRoceCastka); }

ASSET_REPORT_FUNCTION(CalcMajetekAktDatumProOdpSazby)
{
    if (a.size() != 2)
        return TReportValue::error();
    const QDate start = dateOf(a[0]);
    const int year = wholeOf(a[1]);
    if (!start.isValid())
        return TReportValue::text(QString());
    return TReportValue::text(ReportFormat::DateText(CalcMajetekAktDatumProOdpSazby(start, year)));
}

// The price decides first: an asset without a tax price has no rate, and the rates are not read.
ASSET_REPORT_FUNCTION(CalcMajetekOdpisovaSkupinaNazev)
{
    if (a.size() != 4 || !IsText(a[2]))
        return TReportValue::error();
    const double price = numberOf(a[0]);
    const QDate date = dateOfNumberOrText(a[1]);
    const int increase = wholeOf(a[3]);
    if (price == 0 || !date.isValid())
        return TReportValue::text(QString());
    return TReportValue::text(GetOdpSazbyNazev(a[2].Text, increase, date));
}

ASSET_REPORT_FUNCTION(CalcMajetekOdpisySazbaOdpisu) { return formula2(a, CalcMajetekOdpisySazbaOdpisu); }
ASSET_REPORT_FUNCTION(CalcMajetekDanovaVstupniCenaZvysena) { return formula2(a, CalcMajetekDanovaVstupniCenaZvysena); }
ASSET_REPORT_FUNCTION(CalcMajetekUcetniVstupniCenaZvysena) { return formula2(a, CalcMajetekUcetniVstupniCenaZvysena); }

// Both arguments must be floating-point values: a whole number gives the error result.
ASSET_REPORT_FUNCTION(CalcMajetekDanoveOdepsanoProcent)
{
    if (!Are(a, {IsFloat, IsFloat}))
        return TReportValue::error();
    return TReportValue::number(CalcMajetekDanoveOdepsanoProcent(a[0].Float, a[1].Float));
}

ASSET_REPORT_FUNCTION(CalcMajetekUcetneOdepsanoProcent) { return formula2(a, CalcMajetekUcetneOdepsanoProcent); }
ASSET_REPORT_FUNCTION(CalcMajetekDanovaZustatkovaCena) { return formula2(a, CalcMajetekDanovaZustatkovaCena); }
ASSET_REPORT_FUNCTION(CalcMajetekUcetniZustatkovaCena) { return formula2(a, CalcMajetekUcetniZustatkovaCena); }
ASSET_REPORT_FUNCTION(CalcMajetekDanovaZustatkovaCenaProcent)
{
    return formula1(a, CalcMajetekDanovaZustatkovaCenaProcent);
}
ASSET_REPORT_FUNCTION(CalcMajetekUcetniZustatkovaCenaProcent)
{
    return formula1(a, CalcMajetekUcetniZustatkovaCenaProcent);
}
ASSET_REPORT_FUNCTION(CalcMajetekTypNazev) { return codeName(a, CalcMajetekTypNazev); }
ASSET_REPORT_FUNCTION(CalcMajetekZpusobDanOdepisovaniNazev) { return codeName(a, CalcMajetekZpusobDanOdepisovaniNazev); }
ASSET_REPORT_FUNCTION(CalcMajetekZpusobUcOdepisovaniNazev) { return codeName(a, CalcMajetekZpusobUcOdepisovaniNazev); }

ASSET_REPORT_FUNCTION(GetOdpSazbyNazev)
{
    if (a.size() != 3 || !IsText(a[1]))
        return TReportValue::error();
    const QDate date = dateOf(a[0]);
    const int increase = wholeOf(a[2]);
    if (!date.isValid())
        return TReportValue::text(QString());
    return TReportValue::text(GetOdpSazbyNazev(a[1].Text, increase, date));
}

ASSET_REPORT_FUNCTION(GetMajKlasifikaceNazev)
{
    if (!Are(a, {IsText}))
        return TReportValue::error();
    return TReportValue::text(GetMajKlasifikaceNazev(AssetReportModule(), a[0].Text));
}

ASSET_REPORT_FUNCTION(CalcDrobMajCelkovaCena) { return formula2(a, CalcDrobMajCelkovaCena); }

// A date text that is no date gives the error result, as in every other function.
ASSET_REPORT_FUNCTION(CalcDrobMajZustatkovaCena)
{
    if (a.size() != 4)
        return TReportValue::error();
    const QDate vyrazeni = dateOf(a[0]);
    const QDate odpis = dateOf(a[1]);
    return TReportValue::number(CalcDrobMajZustatkovaCena(vyrazeni, odpis, numberOf(a[2]), numberOf(a[3])));
}

ASSET_REPORT_FUNCTION(CalcLeasingZauctovanoCelkemProc) { return formula2(a, CalcLeasingZauctovanoCelkemProc); }
ASSET_REPORT_FUNCTION(CalcLeasingPrenesenoDoPZCelProc) { return formula2(a, CalcLeasingPrenesenoDoPZCelProc); }

ASSET_REPORT_FUNCTION(CalcLeasingSplatka)
{
    double v[4];
    if (!numbers(a, 4, v))
        return TReportValue::error();
    return TReportValue::number(CalcLeasingSplatka(v[0], v[1], v[2], v[3]));
}

ASSET_REPORT_FUNCTION(CalcLeasingKUhrade)
{
    double v[5];
    if (!numbers(a, 5, v))
        return TReportValue::error();
    return TReportValue::number(CalcLeasingKUhrade(v[0], v[1], v[2], v[3], v[4]));
}

#undef ASSET_REPORT_FUNCTION

// name, argument-type code, description; in the order templates have always found them.
#define TOVREL_ASSET_REPORT_FUNCTIONS(X)                                                                         \
    X(CalcMajetekDanOdpisyVRoceCastka, "7SN",                                                                    \
      "CalcMajetekDanOdpisyVRoceCastka(<AInvCislo>, <ARok>)|Dlouhodobý majetek - vrací pro AInvCislo z tabulky "   \
      "daňových odpisů součet částky, kde rok z údaje datum je roven ARok")                                      \
    X(CalcMajetekPlanDanOdpisyVRoceCastka, "7SN",                                                                \
      "CalcMajetekPlanDanOdpisyVRoceCastka(<AInvCislo>, <ARok>)|Dlouhodobý majetek - vrací pro AInvCislo z "       \
      "tabulky daňových odpisů součet částky, kde rok z údaje datum je roven ARok a odpisy nejsou uplatněny")    \
    X(CalcMajetekAktDatumProOdpSazby, "7NN",                                                                     \
      "CalcMajetekAktDatumProOdpSazby(<ADatumZarazeni>, <ARokOdepisovani>)|Dlouhodobý majetek - vrací datum, "     \
      "ke kterému se hledá odpisová sazba roku odepisování")                                                     \
    X(CalcMajetekOdpisovaSkupinaNazev, "7NNSN",                                                                  \
      "CalcMajetekOdpisovaSkupinaNazev(<ADanovaVstupniCena>, <ADatum>, <AOdpisovaSkupina>, <AZvyseniSazProc>)|"    \
      "Dlouhodobý majetek - vrací název odpisové sazby skupiny platné k datu")                                   \
    X(CalcMajetekOdpisySazbaOdpisu, "7NN",                                                                       \
      "CalcMajetekOdpisySazbaOdpisu(<DanOdpisyCastka>, <DanovaVstupniCenaZvysena>)|Dlouhodobý majetek - vrací "    \
      "sazbu odpisu")                                                                                            \
    X(CalcMajetekDanovaVstupniCenaZvysena, "7NN",                                                                \
      "CalcMajetekDanovaVstupniCenaZvysena(<ADanovaVstupniCena>, <ATechZhodnoceni>)|Dlouhodobý majetek - vrací "   \
      "zvýšenou vstupní daňovou cenu")                                                                           \
    X(CalcMajetekUcetniVstupniCenaZvysena, "7NN",                                                                \
      "CalcMajetekUcetniVstupniCenaZvysena(<AUcetniVstupniCena>, <ATechZhodnoceni>)|Dlouhodobý majetek - vrací "   \
      "zvýšenou vstupní účetní cenu")                                                                            \
    X(CalcMajetekDanoveOdepsanoProcent, "7NN",                                                                   \
      "CalcMajetekDanoveOdepsanoProcent(<ADanoveOdepsano>, <ADanovaVstupniCenaZvysena>)|Dlouhodobý majetek - "     \
      "vrací daňové odepsání v procentech")                                                                      \
    X(CalcMajetekUcetneOdepsanoProcent, "7NN",                                                                   \
      "CalcMajetekUcetneOdepsanoProcent(<AUcetneOdepsano>, <AUcetniVstupniCenaZvysena>)|Dlouhodobý majetek - "     \
      "vrací účetní odepsání v procentech")                                                                      \
    X(CalcMajetekDanovaZustatkovaCena, "7NN",                                                                    \
      "CalcMajetekDanovaZustatkovaCena(<ADanovaVstupniCenaZvysena>, <ADanoveOdepsano>)|Dlouhodobý majetek - "      \
      "vrací daňovou zůstatkovou cenu")                                                                          \
    X(CalcMajetekUcetniZustatkovaCena, "7NN",                                                                    \
      "CalcMajetekUcetniZustatkovaCena(<AUcetniVstupniCenaZvysena>, <AUcetneOdepsano>)|Dlouhodobý majetek - "      \
      "vrací účetní zůstatkovou cenu")                                                                           \
    X(CalcMajetekDanovaZustatkovaCenaProcent, "7N",                                                              \
      "CalcMajetekDanovaZustatkovaCenaProcent(<ADanoveOdepsanoProcent>)|Dlouhodobý majetek - vrací daňovou "       \
      "zůstatkovou cenu v procentech")                                                                           \
    X(CalcMajetekUcetniZustatkovaCenaProcent, "7N",                                                              \
      "CalcMajetekUcetniZustatkovaCenaProcent(<AUcetneOdepsanoProcent>)|Dlouhodobý majetek - vrací účetní "        \
      "zůstatkovou cenu v procentech")                                                                           \
    X(CalcMajetekTypNazev, "7S", "CalcMajetekTypNazev(<ATyp>)|Dlouhodobý majetek - vrací název typu majetku")    \
    X(CalcMajetekZpusobDanOdepisovaniNazev, "7S",                                                                \
      "CalcMajetekZpusobDanOdepisovaniNazev(<AZpusobDanOdepisovani>)|Dlouhodobý majetek - vrací název daňového "   \
      "způsobu odepisování")                                                                                     \
    X(CalcMajetekZpusobUcOdepisovaniNazev, "7S",                                                                 \
      "CalcMajetekZpusobUcOdepisovaniNazev(<AZpusobDanOdepisovani>)|Dlouhodobý majetek - vrací název účetního "    \
      "způsobu odepisování")                                                                                     \
    X(GetOdpSazbyNazev, "7NSN",                                                                                  \
      "GetOdpSazbyNazev(<ADatum>, <AOdpSkupina>, <AZvyseniSazProc>)|Vrací název odpisové sazby")                  \
    X(GetMajKlasifikaceNazev, "7S", "GetMajKlasifikaceNazev(<AZkratka>)|Vrací název klasifikace v majetku")      \
    X(CalcDrobMajCelkovaCena, "7NN",                                                                             \
      "CalcDrobMajCelkovaCena(<AJednCena>, <AMnozstvi>)|Vrací celkovou cenu drobného majetku")                    \
    X(CalcDrobMajZustatkovaCena, "7SSNN",                                                                        \
      "CalcDrobMajZustatkovaCena(<ADatumVyrazeni>, <ADatumUctOdpisu>, <ACelkovaCena>, <ACastkaOdpisu>)|Vrací "     \
      "zůstatkovou cenu drobného majetku")                                                                       \
    X(CalcLeasingZauctovanoCelkemProc, "7NN",                                                                    \
      "CalcLeasingZauctovanoCelkemProc(<AZauctovanoCelkem>, <ACenaCelkem>)|Vrací celkovou zaúčtovanou částku v "   \
      "procentech leasingového majetku")                                                                         \
    X(CalcLeasingPrenesenoDoPZCelProc, "7NN",                                                                    \
      "CalcLeasingPrenesenoDoPZCelProc(<APrenesenoDoPZCelkem>, <ACenaCelkem>)|Vrací celkovou částku v procentech " \
      "leasingového majetku přenesenou do pohledávek a závazků")                                                 \
    X(CalcLeasingSplatka, "7NNNN",                                                                               \
      "CalcLeasingSplatka(<ACastka>, <ADPH>, <ACastkaFinCin>, <ACastkaFinCinDPH>)|Vrací leasingovou splátku")     \
    X(CalcLeasingKUhrade, "7NNNNN",                                                                              \
      "CalcLeasingKUhrade(<ACastka>, <ADPH>, <ACastkaFinCin>, <ACastkaFinCinDPH>, <ACastkaZaloha>)|Vrací celkovou " \
      "částku k úhradě")
} // namespace asset_report_functions

void RegisterAssetReportFunctions()
{
    using namespace asset_report_functions;
#define TOVREL_REGISTER(Name, Code, Description)                                                                  \
    RegisterReportFunction<TQREv##Name##Function>(QStringLiteral(#Name), QString::fromUtf8(Description),          \
                                                  QStringLiteral(Code));
    TOVREL_ASSET_REPORT_FUNCTIONS(TOVREL_REGISTER)
#undef TOVREL_REGISTER
}
