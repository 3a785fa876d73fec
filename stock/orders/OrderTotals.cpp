#include "stock/orders/OrderTotals.h"

#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

namespace {

double vatOf(const TOrderTotalsRules &rules, std::optional<double> sazba, double castka)
{
    const double rate = sazba.value_or(0);
    return rules.cenySDPH ? CalcDphFromCelkem(rules.zaokrDPHUp, rules.slovensko, false, rate, castka, rules.dphZaokMist)
                          : CalcDphFromZaklad(rules.zaokrDPHUp, rules.slovensko, false, rate, castka, rules.dphZaokMist);
}

} // namespace

TOrderTotals ComputeOrderTotals(const TOrderTotalsRules &rules, const std::vector<TOrderItemAmounts> &items)
{
    TOrderTotals t;
    double sSDPH = 0, cizi = 0, ciziDPH = 0;
    for (const TOrderItemAmounts &item : items) {
        ++t.pocetPolozek;
        if (rules.sazbaZ && item.sazba && *item.sazba == *rules.sazbaZ)
            t.zaklDPHz += item.celkem;
        else if (rules.sazbaS && item.sazba && *item.sazba == *rules.sazbaS)
            t.zaklDPHs += item.celkem;
        else if (item.sazba && *item.sazba == 0)
            t.bezDane += item.celkem;
        if (!item.sazba) {
            t.celkemBezOzn += item.celkem;
            if (rules.foreign)
                t.celkemBezOznC += item.celkemC;
        }
        if (rules.cenySDPH)
            sSDPH += item.celkem;
        if (rules.foreign && item.sazba) {
            cizi += item.celkemC;
            ciziDPH += item.celkemDPHC;
        }
    }
    t.dphs = vatOf(rules, rules.sazbaS, t.zaklDPHs);
    t.dphz = vatOf(rules, rules.sazbaZ, t.zaklDPHz);
    if (rules.cenySDPH) {
        t.zaklDPHz -= t.dphz;
        t.zaklDPHs -= t.dphs;
    }
    const auto round = [&](double x) { return static_cast<double>(RoundEx(rules.zaokCelkem, x)); };
    if (rules.foreign)
        t.celkem = rules.cenySDPH ? round(t.celkemBezOznC + cizi) : round(t.celkemBezOznC + cizi + ciziDPH);
    else
        t.celkem = rules.cenySDPH ? round(sSDPH)
                                  : round(t.celkemBezOzn + t.zaklDPHz + t.zaklDPHs + t.dphz + t.dphs + t.bezDane);
    return t;
}

double OrderItemDph(const TOrderTotalsRules &rules, double sazba, double castka)
{
    return vatOf(rules, sazba, castka);
}

QString OrderStavFromItems(const QStringList &itemStates)
{
    const auto count = [&](const QString &stav) { return itemStates.count(stav); };
    if (count(QStringLiteral("N")) == itemStates.size())
        return QStringLiteral("N");
    if (count(QStringLiteral("V")) == itemStates.size())
        return QStringLiteral("V");
    return QStringLiteral("C");
}

bool IsOrderStav(const QString &stav)
{
    return !stav.isEmpty() && QStringLiteral("CNV").contains(stav.at(0));
}

