#include "stock/invoices/posting/InvoiceJournalLines.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// An accumulated row: the items of one account pair, kind, item type and VAT type, their bases and VAT
// by rate letter.
struct TAccumulated
{
    QString UcetMD, UcetDal, Druh, TypPolozky, TypDPH;
    double ZakladZ = 0, ZakladS = 0, DphZ = 0, DphS = 0, BezDane = 0;
};

// Below half a haléř an amount writes no line.
bool negligible(double amount)
{
    return std::fabs(amount) <= 0.009;
}

// The header's text and a line's own; without one of its own the header's text alone, with no comma left
// hanging.
QString joinedText(const QString &text, const QString &suffix)
{
    if (suffix.trimmed().isEmpty())
        return text.trimmed();
    return QString(text.trimmed() + QStringLiteral(", ") + suffix).trimmed();
}

std::vector<TAccumulated> accumulate(std::vector<TInvoiceItemGroup> groups)
{
    const auto key = [](const TInvoiceItemGroup &g) {
        return std::tie(g.UcetMD, g.UcetDal, g.Druh, g.TypPolozky, g.TypDPH, g.TypSazby);
    };
    std::sort(groups.begin(), groups.end(), [&](const auto &a, const auto &b) { return key(a) < key(b); });
    std::vector<TAccumulated> rows;
    for (const TInvoiceItemGroup &g : groups) {
        if (rows.empty() || rows.back().UcetMD != g.UcetMD || rows.back().UcetDal != g.UcetDal ||
            rows.back().Druh != g.Druh || rows.back().TypPolozky != g.TypPolozky || rows.back().TypDPH != g.TypDPH)
            rows.push_back({g.UcetMD, g.UcetDal, g.Druh, g.TypPolozky, g.TypDPH});
        TAccumulated &row = rows.back();
        if (g.TypSazby == u"Z") {
            row.ZakladZ += g.ZakladDPH;
            row.DphZ += g.CelkemDPH;
        } else if (g.TypSazby == u"S") {
            row.ZakladS += g.ZakladDPH;
            row.DphS += g.CelkemDPH;
        } else if (g.TypSazby.isEmpty() || g.TypSazby == u"0") {
            row.BezDane += g.ZakladDPH;
        }
    }
    return rows;
}

TPostToDenikArgs call(const TInvoicePostingInput &in, const QString &text, const QString &druh, double castka,
                      const QString &ucetMD, const QString &ucetD, int poradi)
{
    TPostToDenikArgs a;
    static_cast<TPostingLineData &>(a) = in.Line;
    a.Text = text;
    a.Druh = druh;
    a.Castka = castka;
    a.UcetMD = ucetMD;
    a.UcetD = ucetD;
    a.ReplaceAll = false;
    a.Poradi = poradi;
    return a;
}

bool received(const TInvoicePostingInput &in)
{
    return in.Side == TInvoiceSide::Received;
}

// The accounts a rounding line is posted between.
std::pair<QString, QString> roundingAccounts(const TInvoicePostingInput &in)
{
    if (received(in))
        return {in.UcetZaokr.isEmpty() ? in.UcetMD : in.UcetZaokr, in.UcetDal};
    return {in.UcetMD, in.UcetZaokr.isEmpty() ? in.UcetDal : in.UcetZaokr};
}

void withoutItems(const TInvoicePostingInput &in, std::vector<TPostToDenikArgs> &calls)
{
    const double r = in.ZaokrouhleniVlastni;
    bool separate = false;
    if (received(in)) {
        const QString x = in.DruhZaokr.isEmpty() ? in.UcetMDDruhu : in.UcetZaokr;
        separate = x != in.UcetMD && r != 0;
    } else {
        const QString y = in.UcetZaokr.isEmpty() ? in.UcetDal : in.UcetZaokr;
        separate = y != in.UcetDal && in.Zaokrouhleni != 0;
    }
    double castka = in.CelkemVlastni - (separate ? r : 0);
    if (received(in) && in.EU)
        castka = in.CaCelkemTabDPH - r;
    TPostToDenikArgs whole = call(in, in.Text, in.Druh, castka, in.UcetMD, in.UcetDal, 0);
    whole.ZpracovatDPH = in.Slovak ? !in.TypDPH.isEmpty() && in.HasDatumDPH : in.ZpracovatDPH;
    whole.TypDPH = in.TypDPH;
    whole.DPHz = in.DPHz;
    whole.DPHs = in.DPHs;
    calls.push_back(whole);
    if (separate && !negligible(r)) {
        const auto [md, d] = roundingAccounts(in);
        calls.push_back(call(in, joinedText(in.Text, in.TextZaokr), in.DruhZaokr, r, md, d, 3));
    }
}

void withItems(const TInvoicePostingInput &in, const std::vector<TInvoiceItemGroup> &groups,
               std::vector<TPostToDenikArgs> &calls)
{
    const std::vector<TAccumulated> rows = accumulate(groups);
    const auto [zaokrMD, zaokrD] = roundingAccounts(in);
    const double r = in.ZaokrouhleniVlastni;
    bool roundingPlaced = false, headerVatGiven = false;
    double bases = 0;
    int n = 0;
    for (const TAccumulated &row : rows) {
        double dphZ = row.DphZ, dphS = row.DphS;
        if (row.TypDPH == in.TypDPH) {
            // the header's own VAT goes with the first group of its VAT type only
            dphZ = headerVatGiven ? 0 : in.DPHzJ;
            dphS = headerVatGiven ? 0 : in.DPHsJ;
            headerVatGiven = true;
        }
        const bool carriesVat = dphZ != 0 || dphS != 0;
        const double base = row.ZakladZ + row.ZakladS + row.BezDane;
        bases += base;
        double castka = base + (carriesVat ? dphZ + dphS : 0);
        if (!roundingPlaced && r != 0 && row.UcetMD == zaokrMD && row.UcetDal == zaokrD) {
            castka += r;
            roundingPlaced = true;
        }
        if (!row.UcetMD.isEmpty() && !row.UcetDal.isEmpty()) {
            const QString typeText = in.ItemTypeText ? in.ItemTypeText(row.TypPolozky) : QString();
            TPostToDenikArgs group =
                call(in, joinedText(in.Text, typeText), row.Druh, castka, row.UcetMD, row.UcetDal, n);
            group.TypDPH = row.TypDPH;
            group.DPHz = dphZ;
            group.DPHs = dphS;
            group.ZpracovatDPH = carriesVat && (in.Slovak || in.ZpracovatDPH);
            calls.push_back(group);
        }
        n += 3; // a base line and up to two VAT lines
    }
    if (!roundingPlaced) {
        double rounding = r;
        if (received(in)) {
            const bool vatTable = in.ZaklDPHz + in.ZaklDPHs + in.DPHz + in.DPHs + in.BezDane != 0;
            if (!vatTable && in.CelkemBezOzn == 0)
                rounding = 0;
        }
        const bool none = received(in) ? negligible(rounding) : negligible(in.Zaokrouhleni);
        if (!none) {
            const QString text = received(in) ? in.TextZaokr : joinedText(in.Text, in.TextZaokr);
            calls.push_back(call(in, text, in.DruhZaokr, rounding, zaokrMD, zaokrD, n));
            if (!received(in))
                n += 1;
        }
    }
    // The items' bases, each rounded on its own, may miss the header's VAT table by a haléř or two; the
    // journal posts what the invoice says, so the difference goes on the rounding line's accounts. Only a
    // cash invoice under the Slovak rules or from before the cash rounding keeps its items' bases.
    const bool cash = in.ZpusobUhrady == u"H" || in.ZpusobUhrady == u"P" || in.ZpusobUhrady == u"D";
    if (!received(in) && (!cash || (!in.Slovak && in.KdyVyhotUD >= QDate(2003, 11, 1)))) {
        const double difference = in.CaSumZakladDPH + in.CelkemBezOzn - bases;
        if (!negligible(difference))
            calls.push_back(call(in, joinedText(in.Text, in.TextZaokr), in.DruhZaokr, difference, zaokrMD, zaokrD, n));
    }
}

} // namespace

std::vector<TPostToDenikArgs> InvoiceJournalCalls(const TInvoicePostingInput &in,
                                                  const std::vector<TInvoiceItemGroup> &groups)
{
    std::vector<TPostToDenikArgs> calls;
    if (in.PocetPolozek == 0)
        withoutItems(in, calls);
    else
        withItems(in, groups, calls);
    return calls;
}
