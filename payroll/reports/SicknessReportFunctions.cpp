#include "payroll/reports/SicknessReportFunctions.h"

#include "payroll/calc/PayrollSums.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/sys/Exception.h"

namespace sickness_report_functions {
using Args = std::vector<TReportValue>;
using namespace ReportArgs;

// Year, month; employee, component, kind, from, to; average, hours of the first and last day, earlier days,
// care days, increase, decrease. Nothing when the count or a kind differs.
std::optional<TNemDav> benefitOf(const Args &a)
{
    if (a.size() != 14)
        return std::nullopt;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool ok = i < 2 ? IsWhole(a[i]) : i < 7 ? IsText(a[i]) : IsFloat(a[i]);
        if (!ok)
            return std::nullopt;
    }
    TNemDavVstup in;
    in.Rok = a[0].Int;
    in.Mesic = a[1].Int;
    in.TypSkladby = a[4].Text;
    in.DatumOd = DateOf(a[5]);
    in.DatumDo = DateOf(a[6]);
    in.PrumDav = a[7].Float;
    in.HodZac = a[8].Float;
    in.HodKon = a[9].Float;
    in.DnyMinMes = a[10].Float;
    in.DnyOCR = a[11].Float;
    in.UprZv = a[12].Float;
    in.UprSn = a[13].Float;
    const TNemDav out = CalcNemDav(PayrollReportModule(), a[2].Text, a[3].Text, in);
    if (!out.Chybi.isEmpty())
        throw Exception(out.Chybi.join(QStringLiteral(", ")));
    return out;
}

// Declares the function of one figure of one band.
#define SICKNESS_REPORT_FUNCTION(Subject, Field, Band)                                                            \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &a) override                                                             \
        {                                                                                                          \
            const std::optional<TNemDav> d = benefitOf(a);                                                         \
            return d ? TReportValue::number(d->Field[Band]) : TReportValue::error();                               \
        }                                                                                                          \
    };

// name, field, band, help text
#define TOVREL_SICKNESS_REPORT_FUNCTIONS(X)                                                                      \
    X(CalcNemDavDav1, Dav, 0, "Nemocenské dávky: dávka 1")                                                        \
    X(CalcNemDavDav2, Dav, 1, "Nemocenské dávky: dávka 2")                                                        \
    X(CalcNemDavDav3, Dav, 2, "Nemocenské dávky: dávka 3")                                                        \
    X(CalcNemDavDny1, Dny, 0, "Nemocenské dávky: počet dnů 1")                                                    \
    X(CalcNemDavDny2, Dny, 1, "Nemocenské dávky: počet dnů 2")                                                    \
    X(CalcNemDavDny3, Dny, 2, "Nemocenské dávky: počet dnů 3")                                                    \
    X(CalcNemDavSazba1, Sazba, 0, "Nemocenské dávky: sazba 1")                                                    \
    X(CalcNemDavSazba2, Sazba, 1, "Nemocenské dávky: sazba 2")                                                    \
    X(CalcNemDavSazba3, Sazba, 2, "Nemocenské dávky: sazba 3")                                                    \
    X(CalcNemDavVymZak1, VymZak, 0, "Nemocenské dávky: vyměřovací základ 1")                                      \
    X(CalcNemDavVymZak2, VymZak, 1, "Nemocenské dávky: vyměřovací základ 2")                                      \
    X(CalcNemDavVymZak3, VymZak, 2, "Nemocenské dávky: vyměřovací základ 3")                                      \
    X(CalcNemDavNDCas1, Celkem, 0, "Nemocenské dávky: částka 1")                                                  \
    X(CalcNemDavNDCas2, Celkem, 1, "Nemocenské dávky: částka 2")                                                  \
    X(CalcNemDavNDCas3, Celkem, 2, "Nemocenské dávky: částka 3")

#define TOVREL_DEFINE(Name, Field, Band, Help) SICKNESS_REPORT_FUNCTION(Name, Field, Band)
TOVREL_SICKNESS_REPORT_FUNCTIONS(TOVREL_DEFINE)
#undef TOVREL_DEFINE
#undef SICKNESS_REPORT_FUNCTION
} // namespace sickness_report_functions

void RegisterSicknessReportFunctions()
{
    using namespace sickness_report_functions;
    const QString pattern = QStringLiteral("(<ARok>, <AMesic>, <APrac>, <ASkladba>, <ATypSkladby>, <ADatumOd>, "
                                           "<ADatumDo>, <APrumDav>, <AHodZacN>, <AHodKonN>, <ADnyMinMes>, "
                                           "<AOCRDny>, <AUprZv>, <AUprSn>)|");
#define TOVREL_REGISTER(Name, Field, Band, Help)                                                                  \
    RegisterReportFunction<TQREv##Name##Function>(QStringLiteral(#Name),                                          \
                                                  QStringLiteral(#Name) + pattern + QString::fromUtf8(Help),      \
                                                  QStringLiteral("7NNSSSSSNNNNNNN"));
    TOVREL_SICKNESS_REPORT_FUNCTIONS(TOVREL_REGISTER)
#undef TOVREL_REGISTER
}
