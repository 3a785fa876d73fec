/*
 * Gives the received and issued invoice header tables their calculated fields and fills them for
 * the rows. HookInvoiceHeaderDisplayFields installs two handlers on both tables: before opening,
 * addHeaderDisplayFields declares the fields, and on calculation calcHeader fills them from the
 * row's stored columns and from code lists in the database. IssuedInvoiceRounding is shared with
 * TInvoiceHeaderRules, which stores its result in Zaokrouhleni, so the displayed and the stored
 * rounding follow one formula.
 */
#include "stock/invoices/InvoiceHeaderDisplayFields.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/codes/StockCodeLists.h"
#include "stock/invoices/VatTypeMarks.h"

#include "ledger/FieldRoutines.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CodeNames.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

namespace {

// Both tables get the same fields in one go (the received one's rounding stays 0, and the posting
// method's name goes by both names the windows use).
void addHeaderDisplayFields(TDataSet &ds)
{
    // The cast is unchecked and relies on this handler being installed on the two header tables
    // only.
    auto &table = static_cast<TTable &>(ds);
    // calcHeader finds these fields by name, so a field added, renamed or removed here needs the
    // same change there.
    AddCalcFields(
        table, {{"CaNazevPlneni", ftString, 30},   {"CaPlatceDPH", ftBoolean},      {"CaOznDPHZ", ftString, 10},
                {"CaOznDphs", ftString, 10},       {"CaOznDPH0", ftString, 2},      {"CaPocetPolozek", ftString, 12},
                {"CaCelkemTabDPH", ftFloat},       {"CaSumZakladDPH", ftFloat},     {"CaKUhradeVlastni", ftFloat},
                {"CaKUhradeCizi", ftFloat},        {"CaNazevDruhu", ftString, 60},  {"CaNazevTypuDPH", ftString, 30},
                {"CaNazevDokladu", ftString, 30},  {"CaZpusUct", ftString, 40},     {"CaZpusUctNazev", ftString, 40},
                {"CaUctovanoNazev", ftString, 10}, {"CaFirmaNazev", ftString, 120}, {"CaKurzMnTxt", ftString, 12},
                {"CaMenaFirmy", ftString, 3},      {"CaUkonceno", ftString, 30},    {"CaKurzTxt", ftString, 10},
                {"CaStavUhrad", ftString, 80},     {"CaVyrovnanoVlastni", ftFloat}, {"CaNazevZpUhrady", ftString, 30},
                {"CaZaokrouhleni", ftFloat}});
}

// The EU mark is tested first and wins if both marks are set; with neither the supply is domestic.
QString supplyName(const TVatTypeMarks &marks, bool received)
{
    if (marks.EU)
        return received ? QStringLiteral("Pořízení z EU") : QStringLiteral("Dodání do EU");
    if (marks.Foreign)
        return received ? QStringLiteral("Dovoz mimo EU") : QStringLiteral("Vývoz mimo EU");
    return received ? QStringLiteral("Nákup tuzemsko") : QStringLiteral("Prodej tuzemsko");
}

// Runs for a row whenever its calculated fields are computed, and queries the database for names
// as it goes, so further lookups here slow down browsing. It writes only the Ca fields and leaves
// the stored columns alone.
void calcHeader(TdmS &dm, TDataSet &h, bool received)
{
    const auto f = [&h](const char *name) { return h.FieldByName(QLatin1String(name)); };
    const auto s = [&f](const char *name) { return f(name)->AsString(); };
    const auto n = [&f](const char *name) { return f(name)->AsFloat(); };
    const auto set = [&f](const char *name, const QVariant &value) { f(name)->SetValue(value); };

    const QString typDph = s("TypDPH");
    const TVatTypeMarks marks = ReadVatTypeMarks(*dm.dbS(), typDph);
    set("CaNazevPlneni", supplyName(marks, received));
    set("CaPlatceDPH", !f("FirmaDIC")->IsNull());
    set("CaOznDPHZ", FormatPercent(n("SazbaDPHz")));
    set("CaOznDphs", FormatPercent(n("SazbaDPHs")));
    set("CaOznDPH0", QStringLiteral("--"));
    set("CaPocetPolozek", QStringLiteral("(%1)").arg(f("PocetPolozek")->AsInteger()));
    // The whole VAT table, bases and tax, kept for the rounding below. With ZaklDPHz 1000, DPHz
    // 210, BezDane 50 and the rest 0 it is 1260, while CaSumZakladDPH, which leaves out the tax,
    // is 1050.
    const double table = n("ZaklDPHz") + n("ZaklDPHs") + n("DPHz") + n("DPHs") + n("BezDane");
    set("CaCelkemTabDPH", table);
    set("CaSumZakladDPH", n("ZaklDPHz") + n("ZaklDPHs") + n("BezDane"));
    set("CaKUhradeVlastni", n("CelkemVlastni") - n("ZalohyVlastni"));
    set("CaKUhradeCizi", n("Celkem") - n("Zalohy"));
    // An empty code skips the query, and a code missing from LDRUHY gives an empty name, so
    // neither stops the row from showing.
    const QString druh = s("Druh");
    set("CaNazevDruhu",
        druh.isEmpty()
            ? QString()
            : dm.dbS()->SelectValue(QStringLiteral("SELECT Nazev FROM LDRUHY WHERE Druh = ?"), {druh}).toString());
    const QString plneni =
        typDph.isEmpty()
            ? QString()
            : dm.dbS()->SelectValue(QStringLiteral("SELECT Plneni FROM LSDPH WHERE TypDPH = ?"), {typDph}).toString();
    set("CaNazevTypuDPH", QString(QLatin1Char(' ') + GetTypPlneniText(plneni) + QLatin1Char(' ')));
    set("CaNazevDokladu", GetTypDokladuText(s("TypDokladu")));
    set("CaZpusUct", GetZpusobUctovaniNazev(s("ZpusobUctovani")));
    set("CaZpusUctNazev", GetZpusobUctovaniNazev(s("ZpusobUctovani")));
    set("CaUctovanoNazev", GetUctovanoText(s("Uctovano")));
    set("CaFirmaNazev", FormatNazevInformativni(s("FirmaNazev"), s("FirmaJmeno"), s("FirmaMisto")));
    // An empty number of units is a rate for one.
    set("CaKurzMnTxt", f("KurzMn")->IsNull() ? QString() : GetKurzMnText(f("KurzMn")->AsInteger()));
    // Read once for both the displayed currency and the foreign currency test below.
    const QString menaFirmy = GetFirmaMena(dm);
    set("CaMenaFirmy", menaFirmy);
    set("CaUkonceno", GetUkoncenoText(f("Ukonceno")->AsBoolean()));
    set("CaKurzTxt", QStringLiteral("Kurz"));
    set("CaStavUhrad", QString());
    set("CaVyrovnanoVlastni", 0.0);
    set("CaNazevZpUhrady", ZpusobUhradyText(s("ZpusobUhrady")));
    // An empty currency counts as the company's own, the same test
    // TInvoiceHeaderRules::normalizeFields makes before it stores the rounding.
    const QString mena = s("Mena");
    set("CaZaokrouhleni",
        received ? 0.0
                 : IssuedInvoiceRounding(!mena.isEmpty() && mena != menaFirmy, n("Celkem"), table, n("CelkemBezOzn")));
}

} // namespace

double IssuedInvoiceRounding(bool foreign, double celkem, double vatTable, double celkemBezOzn)
{
    // Without a VAT table and unmarked items there is nothing to compare the total with: a typed
    // total of 500 would otherwise show up as a rounding of 500.
    if (foreign || (vatTable == 0 && celkemBezOzn == 0))
        return 0;
    // A total of 1211 over a VAT table of 1210.60 gives 0.40. Rounding the difference also removes
    // the tiny remainder that subtracting doubles leaves behind.
    return static_cast<double>(RoundEx(-2, celkem - vatTable - celkemBezOzn));
}

// Must run before the header tables are opened, since the fields are added in BeforeOpen.
void HookInvoiceHeaderDisplayFields(TdmS &dm)
{
    for (const bool received : {true, false}) {
        TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
        h.BeforeOpen = addHeaderDisplayFields;
        // The side is captured by value because it is the loop's variable; dm is captured by
        // reference and must outlive the handlers.
        h.OnCalcFields = [&dm, received](TDataSet &ds) { calcHeader(dm, ds, received); };
    }
}
