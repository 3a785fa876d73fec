/*
 * Turns an event row that has already been read into a request for an internal document or a
 * payable, together with the wording of its protocol line. Long-term and small assets go through
 * AssetEventDocument, which picks its texts by pass, while the leasing documents share
 * apdLeasingEvent; both routes take the common fields from apdDocumentOf. LeasingPayable fills its
 * request itself but uses the same VAT breakdown as the instalment document. A zero amount ends a
 * builder early with Chyba set and Zadani unfilled, so Chyba has to be tested first.
 */
#include "assets/posting/AssetPostingDocuments.h"

#include "assets/data/AssetFormulas.h"

#include <cmath>

namespace {

// An amount is zero when not even a thousandth of a crown is left of it.
bool apdIsZero(double amount)
{
    // The absolute value keeps negative amounts as real ones: -250 gets a document, while a
    // remainder of 0.0004 or -0.0004 from floating-point arithmetic counts as zero.
    return std::abs(amount) < 0.0005;
}

// The members point at string literals, which live as long as the program, so the struct can be
// returned and copied without anyone owning the texts.
struct TApdPassText
{
    const char *Popis;    // the protocol line's beginning
    const char *Text;     // the document's text
    const char *Chyba;    // a zero amount
};

// Pass 5 begins its protocol lines as the long-term assets' placement does, as the asset module always has.
TApdPassText apdPassText(TAssetPass pass)
{
    switch (pass) {
    case TAssetPass::Zarazeni:
        return {"Zařazení majetku inv. č. %1", "Zařazení majetku inv. č. %1", "Není zadána účetní vstupní cena"};
    case TAssetPass::TechZhod:
        return {"Zařazení tech. zhod. majetku inv. č. %1", "Zařazení tech. zhod. majetku inv. č. %1",
                "Není zadána částka technického zhodnocení"};
    case TAssetPass::UcOdpis:
        return {"Odpis majetku inv. č. %1", "Odpis majetku inv. č. %1", "Není zadána částka odpisů"};
    case TAssetPass::Vyrazeni:
        return {"Vyřazení majetku inv. č. %1", "Vyřazení majetku inv. č. %1", "Není zadána účetní vstupní cena"};
    case TAssetPass::DrobZarazeni:
        // The one pass whose two patterns differ: only the document's text says that the asset is
        // a small one.
        return {"Zařazení majetku inv. č. %1", "Zařazení drob. majetku inv. č. %1", "Není zadána cena"};
    case TAssetPass::DrobOdpis:
        return {"Odpis drob. majetku inv. č. %1", "Odpis drob. majetku inv. č. %1", "Není zadána cena"};
    case TAssetPass::DrobVyrazeni:
        return {"Vyřazení drob. majetku inv. č. %1", "Vyřazení drob. majetku inv. č. %1", "Není zadána cena"};
    }
    // Reached only by a value that is none of the enumerators, because every case above returns.
    return {"%1", "%1", ""};
}

QString apdWithInv(const char *pattern, const QString &invCislo)
{
    // The patterns are narrow literals with Czech letters, so they are decoded as UTF-8 before the
    // inventory number replaces %1.
    return QString::fromUtf8(pattern).arg(invCislo);
}

// What every document of the asset module carries: the series, the date, posted at once, the partner
// and the cost centre, activity and job of its asset; no source document, pair sign, payment direction,
// note or VAT.
TIntDoklZadani apdDocumentOf(const QString &rada, const QDate &datum, const QString &firma, const QString &stredisko,
                          const QString &vykon, const QString &zakazka)
{
    // The kind, accounts, amount and text differ by event and are set by the callers afterwards;
    // whatever is not set stays at the defaults of TIntDoklZadani.
    TIntDoklZadani z;
    z.Rada = rada;
    z.Datum = datum;
    z.Firma = firma;
    z.Stredisko = stredisko;
    z.Vykon = vykon;
    z.Zakazka = zakazka;
    z.Zauctovat = true;
    return z;
}

TIntDoklZadani apdLeasingDocument(const QString &rada, const QDate &datum, const TLeasingRow &leasing)
{
    return apdDocumentOf(rada, datum, leasing.Firma, leasing.Stredisko, leasing.Vykon, leasing.Zakazka);
}

// One part of an instalment (the principal or the financing part) added to the breakdown by its code.
void apdAddVatPart(TZadaniDPH &vat, const TDphKDatu &rates, const QString &code, double base, double dph)
{
    // A part without a code stays out of the breakdown altogether, and no rate is recorded for it.
    if (code.isEmpty())
        return;
    if (code == rates.ZkrDPH0) {
        // Amounts are added, not assigned, because both parts of an instalment may share a rate:
        // bases 1000 and 100 under one code give 1100.
        vat.BezDane += base;
    } else if (code == rates.ZkrDPHs) {
        vat.ZaklDPHs += base;
        vat.DPHs += dph;
        vat.ESazbaDPHs = rates.SazbaDPHs;
    } else {
        // The tax is taken from the row and not recomputed from the rate, so the rate chosen below
        // never changes the amounts.
        vat.ZaklDPHz += base;
        vat.DPHz += dph;
        // the code the user typed names its rate
        vat.ESazbaDPHz = code == u"22" ? 22 : rates.SazbaDPHz;
    }
}

// Shared by the instalment's internal document and its payable, so that both protocol lines begin
// alike.
const char *const kApdInstalmentText = "Splátka leasing. majetku inv. č. %1";

// A leasing document's own values: its asset, date, amount, kind and accounts.
struct TApdLeasingValues
{
    // The callers fill these values by position in braces; swapping two of the strings would still
    // compile and would put a kind or an account in the wrong place.
    QString InvCislo;
    QDate Datum;
    double Castka = 0;
    QString Druh, UcetMD, UcetDal;
};

// A leasing document: its text is its protocol line's beginning, and its one failure text names both a zero
// amount and a refusal of the creator.
TAssetDocument apdLeasingEvent(const char *text, const char *failure, const TApdLeasingValues &v,
                               const TLeasingRow &leasing, const QString &rada)
{
    TAssetDocument d;
    d.Popis = apdWithInv(text, v.InvCislo);
    // Set before the amount is tested, because a document that passes the test also needs this
    // text if the creator refuses it later.
    d.Odmitnuti = QString::fromUtf8(failure);
    if (apdIsZero(v.Castka)) {
        d.Chyba = d.Odmitnuti;
        return d;
    }
    d.Zadani = apdLeasingDocument(rada, v.Datum, leasing);
    d.Zadani.Druh = v.Druh;
    d.Zadani.UcetMD = v.UcetMD;
    d.Zadani.UcetD = v.UcetDal;
    d.Zadani.Castka = v.Castka;
    d.Zadani.Text = d.Popis;
    return d;
}

} // namespace

double SmallAssetAmount(double jednCena, double mnozstvi)
{
    return CalcDrobMajCelkovaCena(jednCena, mnozstvi);
}

TAssetDocument AssetEventDocument(TAssetPass pass, const TAssetEventRow &row, const QString &rada)
{
    // Odmitnuti stays empty for these passes, so AssetRefusalText gives the creator's reason
    // alone.
    const TApdPassText texts = apdPassText(pass);
    TAssetDocument d;
    d.Popis = apdWithInv(texts.Popis, row.InvCislo);
    if (apdIsZero(row.Castka)) {
        d.Chyba = QString::fromUtf8(texts.Chyba);
        return d;
    }
    d.Zadani = apdDocumentOf(rada, row.Datum, row.Firma, row.Stredisko, row.Vykon, row.Zakazka);
    d.Zadani.Druh = row.Druh;
    d.Zadani.UcetMD = row.UcetMD;
    d.Zadani.UcetD = row.UcetDal;
    d.Zadani.Castka = row.Castka;
    d.Zadani.Text = apdWithInv(texts.Text, row.InvCislo);
    return d;
}

TZadaniDPH LeasingVatBreakdown(const TSplatkaRow &s, const TDphKDatu &rates)
{
    TZadaniDPH vat;
    vat.ZpracovatDPH = true;
    vat.DatumDPH = s.Datum;
    vat.TypDPH = s.TypDPH;
    apdAddVatPart(vat, rates, s.SazbaDPH, s.Castka, s.DPH);
    // The financing part goes second, so where both parts fall under the same rate, the rate it
    // records is the one that stays.
    apdAddVatPart(vat, rates, s.SazbaDPHFinCin, s.CastkaFinCin, s.DPHFinCin);
    return vat;
}

TAssetDocument LeasingInstalmentDocument(const TSplatkaRow &s, const TLeasingRow &leasing, const TDphKDatu &rates,
                                         const QString &rada)
{
    TAssetDocument d = apdLeasingEvent(kApdInstalmentText,
                                       "Není zadána částka, nebo nelze vytvořit záznam v pohledávkách a závazcích",
                                       {s.InvCislo, s.Datum, CalcLeasingSplatka(s.Castka, s.DPH, s.CastkaFinCin, s.DPHFinCin),
                                        s.Druh, s.UcetMD, s.UcetDal},
                                       leasing, rada);
    // The cast assigns only the VAT base part of Zadani and leaves the series, accounts, amount
    // and text set by apdLeasingEvent untouched. It must therefore come after that call, and it is
    // skipped when there is no document to complete.
    if (d.Chyba.isEmpty() && s.ZpracovatDPH)
        static_cast<TZadaniDPH &>(d.Zadani) = LeasingVatBreakdown(s, rates);
    return d;
}

TAssetDocument LeasingAdvanceDocument(const TSplatkaRow &s, const TLeasingRow &leasing, const QString &rada)
{
    // The amount is the advance alone, so an instalment with CastkaZaloha at 0 comes back with
    // Chyba set.
    return apdLeasingEvent("Zúčtování zálohy leasing. majetku inv. č. %1",
                           "Není zadána záloha, nebo nelze vytvořit záznam v interních dokladech",
                           {s.InvCislo, s.Datum, s.CastkaZaloha, s.DruhZaloha, s.UcetMDZaloha, s.UcetDalZaloha}, leasing,
                           rada);
}

TAssetDocument LeasingTaxCostDocument(const TDanNaklRow &n, const TLeasingRow &leasing, const QString &rada)
{
    return apdLeasingEvent("Daňové náklady leasing. majetku inv. č. %1", "Nejsou zadány daňové náklady",
                           {n.InvCislo, n.Datum, n.Castka, n.Druh, n.UcetMD, n.UcetDal}, leasing, rada);
}

TLeasingPayable LeasingPayable(const TSplatkaRow &s, const TLeasingRow &leasing, const QString &rada, int dny,
                               bool jednoducheUcetnictvi, const TDphKDatu &rates)
{
    TLeasingPayable p;
    p.Popis = apdWithInv(kApdInstalmentText, s.InvCislo);
    const double celkem = CalcLeasingKUhrade(s.Castka, s.DPH, s.CastkaFinCin, s.DPHFinCin, s.CastkaZaloha);
    // The test is on what remains after the advance, so an instalment fully covered by its advance
    // gets no payable.
    if (apdIsZero(celkem)) {
        p.Chyba = QStringLiteral("Není zadána částka, nebo nelze vytvořit záznam v pohledávkách a závazcích");
        return p;
    }
    // With dny at 14, an instalment dated 15 March gives 1 March, which then serves as both the
    // date and the due date.
    p.DatumPZ = s.Datum.addDays(-dny);
    TPZZadani &z = p.Zadani;
    z.Rada = rada;
    z.VarSym = leasing.SmlouvaVarSym;
    z.Druh = s.Druh;
    z.Datum = p.DatumPZ;
    z.DatumSpl = p.DatumPZ;
    z.SmerPlatby = QStringLiteral("V");
    z.Firma = leasing.Firma;
    z.Celkem = celkem;
    // The instalment's own text is followed by the inventory number, so "Leden" for asset 17
    // becomes "Leden inv. č. 17"; without one, the protocol wording is used.
    z.Text = s.Text.isEmpty() ? p.Popis : s.Text + QLatin1Char(' ') + apdWithInv("inv. č. %1", s.InvCislo);
    z.Stredisko = leasing.Stredisko;
    z.Vykon = leasing.Vykon;
    z.Zakazka = leasing.Zakazka;
    z.Zauctovat = false;
    // without the breakdown the payable is not marked for VAT processing
    if (s.ZpracovatDPH && jednoducheUcetnictvi)
        static_cast<TZadaniDPH &>(z) = LeasingVatBreakdown(s, rates);
    return p;
}

QString AssetRefusalText(const TAssetDocument &document, const QString &creatorReason)
{
    if (document.Odmitnuti.isEmpty())
        return creatorReason;
    // Both values go into a single arg() call, so a %1 or %2 inside the first text is not taken
    // for a placeholder.
    return QStringLiteral("%1 (%2)").arg(document.Odmitnuti, creatorReason);
}

QString AssetProtocolPosted(const QString &popis, const QString &doklad)
{
    // Only the suffix passes through arg(); a percent sign in popis, which contains the typed
    // inventory number, is left as it is.
    return popis + QStringLiteral(" - interní doklad: %1").arg(doklad);
}

QString AssetProtocolTransferred(const QString &popis, const QString &doklad)
{
    return popis + QStringLiteral(" - doklad: %1").arg(doklad);
}

QString AssetProtocolFailed(const QString &popis, const QString &chyba)
{
    return popis + QStringLiteral(" - CHYBA: %1").arg(chyba);
}
