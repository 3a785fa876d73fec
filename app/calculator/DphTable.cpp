#include "app/calculator/DphTable.h"

#include "data/FirmaDph.h"
#include "lib/util/QGGenUtils.h"

namespace {

enum class TDphWay
{
    FirmaFromBase,
    FirmaFromTotal,
    FromBase,
    FromTotal
};

TDphRow ComputeRow(double value, double rate, TDphWay way, const TFirmaDph &firma)
{
    TDphRow row;
    switch (way) {
    case TDphWay::FirmaFromBase:
        row.Zaklad = value;
        // Rounded upwards in the statutory rounding whatever the company's round-up setting: the plain
        // rows below give the amount to haléře, and a company that does not round up starts on them.
        row.Dph = CalcDphFirmaUp(firma, firma.DPHZaokMist, rate, value);
        row.Celkem = row.Zaklad + row.Dph;
        break;
    case TDphWay::FirmaFromTotal:
        row.Celkem = value;
        row.Dph = CalcDphFirmaCelkemUp(firma, firma.DPHZaokMist, rate, value);
        row.Zaklad = row.Celkem - row.Dph;
        break;
    case TDphWay::FromBase:
        row.Zaklad = value;
        row.Dph = DphFromZaklad2(rate, value);
        row.Celkem = row.Zaklad + row.Dph;
        break;
    case TDphWay::FromTotal:
        row.Celkem = value;
        row.Dph = DphFromCelkem2(rate, value);
        row.Zaklad = row.Celkem - row.Dph;
        break;
    }
    return row;
}

const struct
{
    TDphWay Way;
    const char *Text;
} Ways[] = {
    {TDphWay::FirmaFromBase, "zaokr. ze základu"},
    {TDphWay::FirmaFromTotal, "zaokr. z celkové částky"},
    {TDphWay::FromBase, "ze základu"},
    {TDphWay::FromTotal, "z celkové částky"},
};

} // namespace

QString DphRatePrefix(double rate, const QString &mark)
{
    if (!mark.isEmpty())
        return mark + QLatin1Char(' ');
    return QString::number(rate, 'g', 15).replace(u'.', u',') + QStringLiteral("% ");
}

QVector<TDphRow> BuildDphRows(double value, const TDphRates &rates, const TFirmaDph &firma, bool slovakLayout)
{
    QVector<TDphRow> rows;
    const int ways = slovakLayout ? 2 : 4;
    for (const bool reduced : {true, false}) {
        const double rate = reduced ? rates.Reduced : rates.Standard;
        const QString prefix = DphRatePrefix(rate, reduced ? rates.ReducedMark : rates.StandardMark);
        for (int i = 0; i < ways; ++i) {
            TDphRow row = ComputeRow(value, rate, Ways[i].Way, firma);
            row.Label = prefix + QString::fromUtf8(Ways[i].Text);
            row.Reduced = reduced;
            rows << row;
        }
    }
    return rows;
}

int DefaultDphRow(bool reduced, const TFirmaDph &firma, bool slovakLayout)
{
    if (slovakLayout)
        return reduced ? 2 : 4;
    return (reduced ? 1 : 5) + (firma.ZaokDPHNahoru ? 0 : 2) + 1;
}
