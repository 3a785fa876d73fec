/*
 * Gives reports eight functions for names, amounts and flags of stock data. Each Calculate checks
 * the number and type of its arguments and answers with the error result when they do not fit;
 * only then does it calculate or look up. The look-ups in stock tables get their module from the
 * slot through openStockModule, while the payment name, the two calculations and the order test do
 * without it. RegisterStockReportFunctions ties each class to the name reports use.
 */
#include "stock/StockReportFunctions.h"

#include "data/SharedCalc.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/sys/Exception.h"
#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"

TSlot<TdmS *()> TStockReportSources::Module("TStockReportSources::Module");

namespace {
using Args = std::vector<TReportValue>;
using namespace ReportArgs;

// The stock module of the open company; a look-up without one fails into the error result.
TdmS &openStockModule()
{
    // The slot is asked at every evaluation and the answer is not kept, so a module closed or
    // replaced between two evaluations is noticed.
    TdmS *dm = TStockReportSources::Module();
    if (!dm)
        throw Exception(QStringLiteral("Skladový modul není otevřen."));
    return *dm;
}

// Declares the class and ends with the head of its Calculate, so the braces after each use are the
// function's body. The prefix and suffix keep the class name apart from a global function such as
// GetCenikNazev, which the body can then call by its plain name.
#define STOCK_REPORT_FUNCTION(Subject)                                                                            \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &a) override;                                                            \
    };                                                                                                             \
    TReportValue TQREv##Subject##Function::Calculate(const Args &a)

STOCK_REPORT_FUNCTION(ZpUhrady)
{
    // The count is tested first, because a[0] does not exist in an empty list.
    if (a.size() != 1 || !IsText(a[0]))
        return TReportValue::error();
    return TReportValue::text(GetZpusobUhradyNazev(a[0].Text));
}

STOCK_REPORT_FUNCTION(CalcObjPCelkem)
{
    if (a.size() != 2 || !IsFloat(a[0]) || !IsFloat(a[1]))
        return TReportValue::error();
    return TReportValue::number(CalcCelkemRound(a[0].Float, a[1].Float));
}

STOCK_REPORT_FUNCTION(GetSklParCenybezDPH)
{
    if (!a.empty())
        return TReportValue::error();
    bool cenyBezDPH = false;
    // Unreadable parameters give the error result, so a report does not mistake them for a plain
    // false.
    if (!IsSklParCenyBezDPH(openStockModule(), cenyBezDPH))
        return TReportValue::error();
    return TReportValue::boolean(cenyBezDPH);
}

STOCK_REPORT_FUNCTION(GetCenikNazev)
{
    if (a.size() != 2 || !IsText(a[0]) || !IsText(a[1]))
        return TReportValue::error();
    // An unknown card gives an empty text, not an error, because the reader returns only the name.
    return TReportValue::text(GetCenikNazev(openStockModule(), a[0].Text, a[1].Text));
}

STOCK_REPORT_FUNCTION(CalcCenikStavSkladu)
{
    if (a.size() != 2 || !IsFloat(a[0]) || !IsFloat(a[1]))
        return TReportValue::error();
    // A plain sum with no rounding: 12.5 and 3 give 15.5.
    return TReportValue::number(a[0].Float + a[1].Float);
}

STOCK_REPORT_FUNCTION(GetSkladyNazev)
{
    if (a.size() != 1 || !IsText(a[0]))
        return TReportValue::error();
    return TReportValue::text(GetSkladNazev(openStockModule(), a[0].Text));
}

STOCK_REPORT_FUNCTION(GetTypyPohNazev)
{
    if (a.size() != 1 || !IsText(a[0]))
        return TReportValue::error();
    return TReportValue::text(GetTypPohybuNazev(openStockModule(), a[0].Text));
}

STOCK_REPORT_FUNCTION(OBJIsPrijata)
{
    if (a.size() != 1 || !IsText(a[0]))
        return TReportValue::error();
    // The comparison is exact, so "o", an empty text or a longer text starting with O gives false.
    return TReportValue::boolean(a[0].Text == QLatin1String("O"));
}

#undef STOCK_REPORT_FUNCTION
} // namespace

void RegisterStockReportFunctions()
{
    // The last text must agree with the checks in Calculate: after the 7 it has an S for each
    // argument tested with IsText and an N for each tested with IsFloat. CalcObjPCelkem takes two
    // floats and has 7NN; GetSklParCenybezDPH takes nothing and has 7 alone. A change of arguments
    // has to be made in both places.
    RegisterReportFunction<TQREvZpUhradyFunction>(QStringLiteral("ZpUhrady"), QStringLiteral("ZpUhrady(<S>)|Způsob úhrady"),
                                                  QStringLiteral("7S"));
    RegisterReportFunction<TQREvCalcObjPCelkemFunction>(
        QStringLiteral("CalcObjPCelkem"),
        QStringLiteral("CalcObjPCelkem(<Množství>,<Jednotková cena>)|Celková částka objednávky položky"),
        QStringLiteral("7NN"));
    RegisterReportFunction<TQREvGetSklParCenybezDPHFunction>(
        QStringLiteral("GetSklParCenybezDPH"), QStringLiteral("GetSklParCenybezDPH|Vrací vedení skladu v cenách bez DPH"),
        QStringLiteral("7"));
    RegisterReportFunction<TQREvGetCenikNazevFunction>(
        QStringLiteral("GetCenikNazev"),
        QStringLiteral("GetCenikNazev(<ASklad>,<APolozkaSkladu>)|Vrací název z ceníkové karty"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvCalcCenikStavSkladuFunction>(
        QStringLiteral("CalcCenikStavSkladu"),
        QStringLiteral("CalcCenikStavSkladu(<AMnozstvi na sklade>,<APocatecni stav>)|Vypocte celkovy stav zasob na sklade"),
        QStringLiteral("7NN"));
    RegisterReportFunction<TQREvGetSkladyNazevFunction>(
        QStringLiteral("GetSkladyNazev"), QStringLiteral("GetSkladyNazev(<ASklad>)|Vrací název skladu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetTypyPohNazevFunction>(
        QStringLiteral("GetTypyPohNazev"), QStringLiteral("GetTypyPohNazev(<ASklad>)|Vrací název typu pohybu"),
        QStringLiteral("7S"));
    RegisterReportFunction<TQREvOBJIsPrijataFunction>(
        QStringLiteral("OBJIsPrijata"), QStringLiteral("OBJIsPrijata(<TypObjednavky>)|Je objednávka přijatá"),
        QStringLiteral("7S"));
}
