/*
 * Turns the items of one invoice into the header's columns in a single pass and then a fixed chain
 * of steps. Each item first goes into the column of its VAT rate, the tax-free part or the part
 * without a VAT mark, while advances wait in separate sums. After the loop the advances join the
 * bases, VAT is computed and corrected, the totals of the invoice's side and currency are formed,
 * and the J columns are turned into remainders. Later steps read what earlier ones left in the
 * same result, so their order matters. Nothing outside the arguments is read or kept.
 */
#include "stock/invoices/InvoiceTotals.h"

#include "ledger/codelists/MenyRules.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

#include <cmath>

namespace {

// A column reads as 0 when null and holds a number once something was added to it.
void addTo(std::optional<double> &column, double amount)
{
    // Adding 0 also turns a null column into 0, so a single call is enough to make the column
    // non-null.
    column = column.value_or(0) + amount;
}

double valueOf(const std::optional<double> &column)
{
    return column.value_or(0);
}

// An item meets a header rate only when both are given and equal; a header without that rate (a foreign
// invoice gets no rate defaults) sorts nothing into it, so no item counts twice.
bool meetsRate(const std::optional<double> &itemRate, const std::optional<double> &headerRate)
{
    return itemRate && headerRate && *itemRate == *headerRate;
}

// The order is a power of ten: -2 keeps two decimals, 0 gives whole units.
double roundTotal(int order, double amount)
{
    return static_cast<double>(RoundEx(order, amount));
}

// References into the totals and the local advance sums of one rate, so that the item loop has one
// code path for both rates. They must not outlive the variables they are bound to.
struct TRateColumns
{
    std::optional<double> &base;
    std::optional<double> &vat;
    std::optional<double> &baseJ;
    std::optional<double> &vatJ;
    double &advance;
    double &advanceVat;
};

} // namespace

bool NeedsCashRounding(const QString &zpusobUhrady, bool slovensko, double caCelkemTabDPH)
{
    if (slovensko)
        return false;
    if (zpusobUhrady != QLatin1String("H") && zpusobUhrady != QLatin1String("P") && zpusobUhrady != QLatin1String("D"))
        return false;
    // The haléře of the amount as written, with no representation error, keeping the amount's sign: a refund
    // ending in -50 haléřů is rounded like any other odd amount.
    const long long cents = std::llround(static_cast<double>(RoundEx(-2, caCelkemTabDPH)) * 100);
    // The remainder takes the sign of the amount: 123.45 gives 45 and needs the fitting, 123.50
    // gives 50 and does not, while -123.50 gives -50 and does.
    const long long halere = cents % 100;
    return halere != 0 && halere != 50;
}

TInvoiceTotals ComputeInvoiceTotals(const TInvoiceTotalsInput &in, const std::vector<TInvoiceTotalsItem> &items)
{
    const bool received = in.side == TInvoiceSide::Received;
    const bool fromItems = in.hasVatDate && in.fromItems;
    const bool code9 = in.dphZaokMist == 9;

    TInvoiceTotals t;
    if (in.hasVatDate) {
        // Zeroes the VAT columns up front, so that an invoice with a VAT date but no matching item
        // shows 0 rather than null.
        for (std::optional<double> *column :
             {&t.zaklDPHz, &t.dphz, &t.zaklDPHs, &t.dphs, &t.bezDane, &t.celkem, &t.celkemVlastni, &t.celkemBezOzn,
              &t.zakladDPHzJ, &t.dphzJ, &t.zakladDPHsJ, &t.dphsJ, &t.bezDaneJ, &t.zaklDPHzC, &t.dphzC, &t.zaklDPHsC,
              &t.dphsC, &t.bezDPHC, &t.zaklDPHzCJ, &t.dphzCJ, &t.zaklDPHsCJ, &t.dphsCJ})
            *column = 0.0;
    }
    if (!received) {
        t.celkem = 0.0;
        t.celkemVlastni = 0.0;
        t.celkemBezOzn = 0.0;
    }

    double az = 0, as = 0, avz = 0, avs = 0, a0 = 0, grossSum = 0, sumC = 0, vatC = 0;
    int stockCount = 0;
    TRateColumns standard{t.zaklDPHz, t.dphz, t.zakladDPHzJ, t.dphzJ, az, avz};
    TRateColumns reduced{t.zaklDPHs, t.dphs, t.zakladDPHsJ, t.dphsJ, as, avs};

    for (const TInvoiceTotalsItem &item : items) {
        ++t.pocetPolozek;
        const bool hasRate = item.sazbaDPH.has_value();
        if (in.hasVatDate) {
            // The standard rate is tried first, so an item lands in one rate even if both header
            // rates are equal. An item matching neither can only reach the tax-free part, and only
            // with a rate of exactly 0.
            TRateColumns *rate = meetsRate(item.sazbaDPH, in.sazbaDPHz)   ? &standard
                                 : meetsRate(item.sazbaDPH, in.sazbaDPHs) ? &reduced
                                                                          : nullptr;
            // Advances stay out of the columns here, because whether they enter before or after
            // the VAT is computed depends on the rounding code. Their own VAT is summed only for
            // code 9; otherwise it is computed with the rest of the base.
            if (rate && item.zaloha) {
                rate->advance += item.caCelkem;
                if (code9)
                    rate->advanceVat += item.celkemDPH;
            } else if (rate && in.souhrnyDoklad) {
                addTo(rate->base, item.zakladDPH);
                addTo(rate->vat, item.celkemDPH);
                if (item.zpracovatDPH) {
                    addTo(rate->baseJ, item.zakladDPH);
                    addTo(rate->vatJ, item.celkemDPH);
                }
            } else if (rate) {
                // With prices including VAT this sum is still gross; the VAT is taken off after
                // the loop.
                addTo(rate->base, item.caCelkem);
                if (fromItems)
                    addTo(rate->vat, item.caDPH);
                // During the loop the J columns collect the opposite of their final meaning: the
                // share of items that do have their own VAT processing.
                if (item.zpracovatDPH) {
                    addTo(rate->baseJ, item.caCelkem);
                    addTo(rate->vatJ, item.caDPH);
                }
            } else if (hasRate && *item.sazbaDPH == 0 && !item.zaloha) {
                const double amount = in.souhrnyDoklad ? item.zakladDPH : item.caCelkem;
                addTo(t.bezDane, amount);
                if (item.zpracovatDPH)
                    addTo(t.bezDaneJ, amount);
            }
        }
        if (item.zaloha && hasRate && *item.sazbaDPH == 0)
            a0 += item.caCelkem;
        if (!item.zaloha && !hasRate) {
            addTo(t.celkemBezOzn, item.caCelkem);
            if (!received)
                t.celkemBezOznC += item.caCelkemC;
        }
        if (received) {
            // With a base of 100 and VAT of 21 the item counts as 121, or as 100 when the stock
            // keeps prices without VAT.
            const double amount = item.zakladDPH + (in.cenyBezDPH ? 0 : item.celkemDPH);
            if (item.rozpustit)
                t.celkemRozpustit += amount;
            if (item.odepsat)
                t.celkemOdepsat += amount;
        } else if (item.odepsat) {
            ++stockCount;
        }
        // An advance without a rate never touches the VAT table; it is only reported as a deducted
        // advance, in the invoice's currency when that is foreign.
        if (item.zaloha && !hasRate) {
            if (in.foreign) {
                t.zalohy += item.caCelkemC;
            } else {
                t.zalohyVlastni += item.caCelkem;
                t.zalohy = t.zalohyVlastni;
            }
        }
        if (in.cenySDPH && !item.zaloha)
            grossSum += item.caCelkem;
        if (in.foreign && !item.zaloha) {
            sumC += item.caCelkemC;
            vatC += item.celkemDPHC;
        }
    }

    const double advTotal = az + as + avz + avs + a0;
    // Items of 1000 and an advance of -400 at the same rate leave a base of 600, and the VAT below
    // is computed from those 600.
    if (!code9) {
        // Advances enter the bases before the VAT of the bases is computed.
        addTo(t.zaklDPHs, as);
        addTo(t.zaklDPHz, az);
        addTo(t.bezDane, a0);
    }
    if (!received)
        t.celkemOdepsat = stockCount;

    const auto tableSum = [&t] {
        return valueOf(t.zaklDPHz) + valueOf(t.zaklDPHs) + valueOf(t.dphz) + valueOf(t.dphs) + valueOf(t.bezDane);
    };
    // The base passed in is gross when prices include VAT, so 121 at 21 percent holds 21 of VAT;
    // otherwise the VAT is put on top, 21 on a base of 100.
    const auto vatOf = [&in](double base, const std::optional<double> &rate) {
        const double r = rate.value_or(0);
        return in.cenySDPH ? CalcDphFromCelkem(in.zaokrDPHUp, in.slovensko, false, r, base, in.dphZaokMist)
                           : CalcDphFromZaklad(in.zaokrDPHUp, in.slovensko, false, r, base, in.dphZaokMist);
    };

    if (in.hasVatDate) {
        // Overwrites the VAT columns, so it must be skipped when they already hold the VAT summed
        // from the items.
        if (!fromItems && !in.souhrnyDoklad) {
            t.dphs = vatOf(valueOf(t.zaklDPHs), in.sazbaDPHs);
            t.dphz = vatOf(valueOf(t.zaklDPHz), in.sazbaDPHz);
        }
        // Has to come before the VAT is taken off gross bases. A gross 121 with VAT 21 and a
        // correction of 0.50 then gives VAT 21.50 and base 99.50, still 121 together.
        if (received) {
            addTo(t.dphs, in.upravDPHs);
            addTo(t.dphz, in.upravDPHz);
        }
        if (!in.souhrnyDoklad && in.cenySDPH) {
            // The bases summed so far include their VAT.
            addTo(t.zaklDPHz, -valueOf(t.dphz));
            addTo(t.zaklDPHs, -valueOf(t.dphs));
            addTo(t.zakladDPHzJ, -valueOf(t.dphzJ));
            addTo(t.zakladDPHsJ, -valueOf(t.dphsJ));
        }
    }
    // The VAT-table total; on issued invoices the corrections below are not part of it.
    t.caCelkemTabDPH = tableSum();
    // tableSum reads the columns anew at each call, so its uses further down include these
    // corrections while the stored table total does not.
    if (!received) {
        addTo(t.dphs, in.upravDPHs);
        addTo(t.dphz, in.upravDPHz);
    }

    const auto toOwn = [&in](double amount) {
        return in.convertsCurrencies ? ConvertAmount(amount, in.kurz, in.kurzMn) : amount;
    };

    if (received) {
        if (in.foreign) {
            // Brings the item sum to what is payable. An EU type is paid without VAT, so 121 with
            // VAT 21 included becomes 100; other types are paid with it, so a net 100 becomes 121.
            // In the two remaining cases the sum already fits.
            double x = sumC;
            if (in.typDPHEU && in.cenySDPH)
                x = sumC - vatC;
            else if (!in.typDPHEU && !in.cenySDPH)
                x = sumC + vatC;
            t.celkem = in.zaokrouhleni + x;
            t.zalohyVlastni = t.zalohy == 0 ? 0 : toOwn(t.zalohy);
            // With items the own-currency total keeps the converted precision; without, whole haléře.
            const double own = toOwn(*t.celkem);
            t.celkemVlastni = t.pocetPolozek > 0 ? own : roundTotal(-2, own);
        } else if (in.cenySDPH) {
            // With a tax line the VAT is not paid to the supplier, so only the bases count,
            // already freed of their VAT above.
            t.celkemVlastni = in.zaokrouhleni + (in.typDPHHasTaxLine ? valueOf(t.zaklDPHz) + valueOf(t.zaklDPHs) +
                                                                           valueOf(t.bezDane)
                                                                     : grossSum);
        } else if (in.typDPHHasTaxLine) {
            t.celkemVlastni = valueOf(t.zaklDPHz) + valueOf(t.zaklDPHs) + valueOf(t.bezDane) +
                              valueOf(t.celkemBezOzn) + in.zaokrouhleni;
        } else {
            t.celkemVlastni = valueOf(t.celkemBezOzn) + tableSum() + in.zaokrouhleni;
        }
    } else if (in.foreign) {
        const double sum = in.typDPHEU || in.cenySDPH ? sumC : sumC + vatC;
        t.celkem = roundTotal(in.zaokCelkem, sum);
    } else {
        t.celkemVlastni =
            roundTotal(in.zaokCelkem, in.cenySDPH ? grossSum : valueOf(t.celkemBezOzn) + tableSum());
        if (in.kdyVyhotUD.isValid() && in.kdyVyhotUD >= QDate(2003, 11, 1) &&
            NeedsCashRounding(in.zpusobUhrady, in.slovensko, t.caCelkemTabDPH)) {
            // The VAT of one rate is taken from the rounded total, so that the table adds up to it.
            if (valueOf(t.dphs) != 0) {
                // The gross amount left for the reduced rate once all other parts are taken from
                // the rounded total. With base 100.20 and VAT 21.04 at 21 percent alone in the
                // table and a total rounded to 121, this is 121, which splits into VAT 21 and base
                // 100.
                const double r = *t.celkemVlastni - valueOf(t.celkemBezOzn) - valueOf(t.zaklDPHz) - valueOf(t.dphz) -
                                 valueOf(t.bezDane);
                t.dphs = CalcDphFromCelkem(in.zaokrDPHUp, in.slovensko, false, in.sazbaDPHs.value_or(0), r,
                                           in.dphZaokMist);
                // Taken as the remainder, not computed from the rate, so base and VAT add up to
                // the amount exactly.
                t.zaklDPHs = r - *t.dphs;
            } else if (valueOf(t.dphz) != 0) {
                const double r = *t.celkemVlastni - valueOf(t.celkemBezOzn) - valueOf(t.zaklDPHs) - valueOf(t.dphs) -
                                 valueOf(t.bezDane);
                t.dphz = CalcDphFromCelkem(in.zaokrDPHUp, in.slovensko, false, in.sazbaDPHz.value_or(0), r,
                                           in.dphZaokMist);
                t.zaklDPHz = r - *t.dphz;
            }
        }
    }

    // An issued foreign invoice has its own-currency total formed again below, from the table that
    // by then contains these advances, so they are not counted twice.
    if (code9) {
        // Advance items enter the VAT table with their own VAT after the totals were formed.
        addTo(t.celkemVlastni, advTotal);
        addTo(t.zaklDPHz, az);
        addTo(t.zaklDPHs, as);
        addTo(t.dphz, avz);
        addTo(t.dphs, avs);
        addTo(t.bezDane, a0);
    }

    // The J columns: the part of each column that does not come from items with their own VAT processing.
    t.zakladDPHzJ = valueOf(t.zaklDPHz) - valueOf(t.zakladDPHzJ);
    // Must follow the last change of the columns: VAT of 210, of which 63 comes from items with
    // their own processing, leaves 147.
    t.dphzJ = valueOf(t.dphz) - valueOf(t.dphzJ);
    t.zakladDPHsJ = valueOf(t.zaklDPHs) - valueOf(t.zakladDPHsJ);
    t.dphsJ = valueOf(t.dphs) - valueOf(t.dphsJ);
    t.bezDaneJ = valueOf(t.bezDane) - valueOf(t.bezDaneJ);

    if (in.foreign) {
        if (!received) {
            t.zalohyVlastni = toOwn(t.zalohy);
            t.celkemVlastni = roundTotal(in.zaokCelkem, valueOf(t.celkemBezOzn) + tableSum());
        }
    } else {
        // A domestic invoice keeps its invoice-currency total equal to the own one.
        t.celkem = t.celkemVlastni;
        t.zalohy = t.zalohyVlastni;
    }
    return t;
}
