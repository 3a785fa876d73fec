/*
 * Works out the amounts derived from one journal line: its share in opening balances and
 * turnovers, its VAT column and what it pays. CalcDenikAmounts combines the DenikRules functions,
 * which depend only on the line and the settings; the direction of a paid record comes through the
 * lookup passed in.
 */
#include "ledger/posting/JournalAmounts.h"

#include "ledger/FieldValues.h"
#include "ledger/posting/PostingSettings.h"

// ORDER BY 3 sorts on Zdroj, so the CPZZ row comes before the CPZ row; without it the order of the
// union is not guaranteed.
QString PZDirectionSql()
{
    return QStringLiteral("SELECT SmerPlatby, Mena, 0 AS Zdroj FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ? "
                          "UNION ALL SELECT SmerPlatby, Mena, 1 AS Zdroj FROM CPZ WHERE DoklSRada = ? AND "
                          "DoklSCislo = ? ORDER BY 3");
}

QVariantList PZDirectionParams(const QString &rada, const QString &cislo)
{
    const QVariant r = rada, c = cislo;
    return {r, c, r, c};
}

namespace DenikRules {
// A line of the opening-balance kind counts whatever its date; others count only when dated before
// the period.
double PS(const TDenikLine &line, const TPostingSettings &s)
{
    if (s.IsDruhPS(line.Druh))
        return line.Celkem;
    return s.IsBeforeSledovaneObdobi(line.KdyUcPripad) ? line.Celkem : 0;
}

double Obrat(const TDenikLine &line, const TPostingSettings &s)
{
    return !s.IsDruhPS(line.Druh) && s.IsInSledovaneObdobi(line.KdyUcPripad) ? line.Celkem : 0;
}

double SloupecObrat(const TDenikLine &line, const TPostingSettings &s)
{
    if (!s.IsInSledovaneObdobi(line.KdyUcPripad))
        return 0;
    return s.PlatDPH && s.IsJU ? line.Celkem - line.DPH.value_or(0) : line.Celkem;
}

QString SloupecDPH(const TDenikLine &line, const TPostingSettings &s)
{
    if (!s.PlatDPH)
        return {};
    const bool dobropis = line.TypDokladuS == u"D";
    const bool to18 = (line.SmerPlatby == u"P" && !dobropis) || (line.SmerPlatby == u"V" && dobropis);
    return to18 ? QStringLiteral("18") : QStringLiteral("25");
}

double DPHObrat(const TDenikLine &line, const TPostingSettings &s)
{
    return s.PlatDPH && s.IsInSledovaneObdobi(line.KdyUcPripad) ? line.DPH.value_or(0) : 0;
}
} // namespace DenikRules

TDenikAmounts CalcDenikAmounts(const TDenikLine &line, const TPostingSettings &s, const TPZDirectionLookup &pzLookup,
                               bool skipUhrady)
{
    TDenikAmounts a;
    a.CastkaPS = DenikRules::PS(line, s);
    a.CastkaObrat = DenikRules::Obrat(line, s);
    a.Uhrada = line.Uhrada && !skipUhrady;
    if (a.Uhrada && pzLookup) {
        if (const std::optional<TPZDirection> pz = pzLookup(line.DoklSRada, line.DoklSCislo)) {
            // The sign is relative to the paid record. A line of 500 against the record's
            // direction gives CastkaVlastniZn -500, and CastkaZn -500 too, or 0 when the record's
            // currency differs from the company's.
            const double sign = pz->SmerPlatby == line.SmerPlatby ? 1 : -1;
            const double currency = pz->Mena == s.Mena ? sign : 0;
            a.CastkaVlastniZn = line.Celkem * sign;
            a.CastkaZn = line.Celkem * currency;
        }
    }
    // A credit note is negated before its VAT is taken off: 1210 with VAT -210 gives -1000.
    if (line.DPH)
        a.Castka = line.TypDokladuS == u"D" ? -line.Celkem - *line.DPH : line.Celkem - *line.DPH;
    if (s.FirmaOpen && !s.IsPU) {
        a.CastkaMinusDPH = DenikRules::SloupecObrat(line, s);
        a.CastkaDPH = DenikRules::DPHObrat(line, s);
        a.SloupecDPH = DenikRules::SloupecDPH(line, s);
    }
    // Pads the synthetic account to six characters: "321001" becomes "321" and three spaces.
    a.SUMD = line.UcetMD.left(3) + QStringLiteral("   ");
    a.SUD = line.UcetD.left(3) + QStringLiteral("   ");
    return a;
}
