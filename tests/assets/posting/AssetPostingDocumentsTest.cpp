/*
 * Checks what the asset and leasing functions build from plain row structs, with no database
 * opened here: internal documents, the payable made from an instalment, and the lines of the
 * posting protocol. The helpers each give one filled row, and a test changes only the fields its
 * example is about. A result comes back with Chyba, which is empty when the request in Zadani
 * stands and otherwise holds the refusal text. The instalment amounts are shared, so a change in
 * splatka moves the expected figures in several tests.
 */
#include "assets/posting/AssetPostingDocuments.h"

#include <gtest/gtest.h>

// The documents each asset event asks for, from its row's values alone, one named row per example.

namespace {

// Only the amount varies. The text values all differ from each other, so the field-by-field checks
// notice two fields that were swapped.
TAssetEventRow eventRow(double castka)
{
    TAssetEventRow row;
    row.InvCislo = QStringLiteral("M-7");
    row.Datum = QDate(2026, 3, 31);
    row.Castka = castka;
    row.Druh = QStringLiteral("ZAR");
    row.UcetMD = QStringLiteral("022");
    row.UcetDal = QStringLiteral("042");
    row.Firma = QStringLiteral("DODAV");
    row.Stredisko = QStringLiteral("S1");
    row.Vykon = QStringLiteral("V1");
    row.Zakazka = QStringLiteral("Z1");
    return row;
}

// The three codes are what an instalment's rate codes are matched with: in the tests below Z leads
// to 21 %, S to 12 % and 0 to the untaxed part.
TDphKDatu rates2026()
{
    TDphKDatu rates;
    rates.SazbaDPHz = 21;
    rates.SazbaDPHs = 12;
    rates.ZkrDPHz = QStringLiteral("Z");
    rates.ZkrDPHs = QStringLiteral("S");
    rates.ZkrDPH0 = QStringLiteral("0");
    return rates;
}

TLeasingRow leasingRow()
{
    // Filled by position: all the values are strings, so swapping two members of the struct would
    // still compile. LEASCO must come out as Firma and 2026001 as VarSym.
    return {QStringLiteral("L-1"), QStringLiteral("LEASCO"), QStringLiteral("2026001"), QStringLiteral("S1"),
            QStringLiteral("V1"), QStringLiteral("Z1")};
}

// 10 000 at the standard rate with 2 100 VAT, a financing part of 500 at the zero rate, an advance of 1 000.
TSplatkaRow splatka(bool zpracovatDph)
{
    TSplatkaRow s;
    s.InvCislo = QStringLiteral("L-1");
    s.PorCislo = 3;
    s.Datum = QDate(2026, 3, 20);
    s.Druh = QStringLiteral("LS");
    s.UcetMD = QStringLiteral("518");
    s.UcetDal = QStringLiteral("321");
    // The whole instalment is 10 000 + 2 100 + 500 = 12 600. DPHFinCin is not set and counts as 0;
    // the advance below is not part of the sum.
    s.Castka = 10000;
    s.SazbaDPH = QStringLiteral("Z");
    s.DPH = 2100;
    s.CastkaFinCin = 500;
    s.SazbaDPHFinCin = QStringLiteral("0");
    s.TypDPH = QStringLiteral("PT");
    s.ZpracovatDPH = zpracovatDph;
    s.CastkaZaloha = 1000;
    s.DruhZaloha = QStringLiteral("ZL");
    s.UcetMDZaloha = QStringLiteral("518");
    s.UcetDalZaloha = QStringLiteral("314");
    return s;
}

} // namespace

TEST(AssetPostingDocuments, EachPassAsksForItsDocument)
{
    const struct
    {
        const char *name;
        TAssetPass pass;
        double castka;
        // Compared on refused rows too, since a failure line in the protocol also begins with the
        // description.
        const char *popis;
        const char *text;
        const char *chyba; // empty: a document is asked for
    } rows[] = {
        {"a placement", TAssetPass::Zarazeni, 30000, "Zařazení majetku inv. č. M-7", "Zařazení majetku inv. č. M-7", ""},
        {"a placement at the entry price 0", TAssetPass::Zarazeni, 0, "Zařazení majetku inv. č. M-7", "",
         "Není zadána účetní vstupní cena"},
        {"a technical improvement", TAssetPass::TechZhod, 5000, "Zařazení tech. zhod. majetku inv. č. M-7",
         "Zařazení tech. zhod. majetku inv. č. M-7", ""},
        {"an improvement of 0", TAssetPass::TechZhod, 0, "Zařazení tech. zhod. majetku inv. č. M-7", "",
         "Není zadána částka technického zhodnocení"},
        {"an accounting depreciation", TAssetPass::UcOdpis, 1250, "Odpis majetku inv. č. M-7",
         "Odpis majetku inv. č. M-7", ""},
        {"a depreciation of 0", TAssetPass::UcOdpis, 0, "Odpis majetku inv. č. M-7", "", "Není zadána částka odpisů"},
        {"a disposal", TAssetPass::Vyrazeni, 30000, "Vyřazení majetku inv. č. M-7", "Vyřazení majetku inv. č. M-7", ""},
        {"a disposal at the entry price 0", TAssetPass::Vyrazeni, 0, "Vyřazení majetku inv. č. M-7", "",
         "Není zadána účetní vstupní cena"},
        // the protocol begins as the long-term assets' placement, the document says small asset
        {"a small asset's placement", TAssetPass::DrobZarazeni, 6000, "Zařazení majetku inv. č. M-7",
         "Zařazení drob. majetku inv. č. M-7", ""},
        {"a small asset's write-off", TAssetPass::DrobOdpis, 6000, "Odpis drob. majetku inv. č. M-7",
         "Odpis drob. majetku inv. č. M-7", ""},
        {"a small asset's disposal", TAssetPass::DrobVyrazeni, 6000, "Vyřazení drob. majetku inv. č. M-7",
         "Vyřazení drob. majetku inv. č. M-7", ""},
        {"a small asset without a price", TAssetPass::DrobOdpis, 0, "Odpis drob. majetku inv. č. M-7", "",
         "Není zadána cena"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TAssetDocument d = AssetEventDocument(row.pass, eventRow(row.castka), QStringLiteral("ID"));
        EXPECT_EQ(d.Popis, QString::fromUtf8(row.popis));
        EXPECT_EQ(d.Chyba, QString::fromUtf8(row.chyba));
        // A refused row ends here: its Zadani is not examined, and the empty text in the table is
        // a filler, not an expectation.
        if (*row.chyba)
            continue;
        const TIntDoklZadani &z = d.Zadani;
        EXPECT_EQ(z.Text, QString::fromUtf8(row.text));
        EXPECT_EQ(z.Rada, QStringLiteral("ID"));
        EXPECT_EQ(z.Datum, QDate(2026, 3, 31));
        EXPECT_DOUBLE_EQ(z.Castka, row.castka);
        EXPECT_EQ(z.Druh, QStringLiteral("ZAR"));
        EXPECT_EQ(z.UcetMD, QStringLiteral("022"));
        EXPECT_EQ(z.UcetD, QStringLiteral("042"));
        EXPECT_EQ(z.Firma, QStringLiteral("DODAV"));
        EXPECT_EQ(z.Stredisko, QStringLiteral("S1"));
        EXPECT_EQ(z.Vykon, QStringLiteral("V1"));
        EXPECT_EQ(z.Zakazka, QStringLiteral("Z1"));
        EXPECT_TRUE(z.Zauctovat);
        EXPECT_FALSE(z.ZpracovatDPH);
        EXPECT_TRUE(z.DoklSRada.isEmpty() && z.ParZnak.isEmpty() && z.SmerPlatby.isEmpty() && z.Poznamka.isEmpty());
    }
}

TEST(AssetPostingDocuments, ASmallAssetsAmountIsItsPiecesTimesItsPrice)
{
    EXPECT_DOUBLE_EQ(SmallAssetAmount(2000, 3), 6000);
    // The multiplication is done before the row reaches the document: 3 pieces at 2 000 give a
    // Castka of 6 000. A pass that multiplied again would give 18 000.
    TAssetEventRow row = eventRow(SmallAssetAmount(2000, 3));
    for (TAssetPass pass : {TAssetPass::DrobZarazeni, TAssetPass::DrobOdpis, TAssetPass::DrobVyrazeni})
        EXPECT_DOUBLE_EQ(AssetEventDocument(pass, row, QStringLiteral("ID")).Zadani.Castka, 6000);
}

TEST(AssetPostingDocuments, AnInstalmentsDocumentsByItsVatProcessing)
{
    const TDphKDatu rates = rates2026();
    const struct
    {
        const char *name;
        TSplatkaRow splatka;
        // The whole instalment with VAT; the figures declared below split it by rate. Without VAT
        // processing they are all 0 while this total stays 12 600.
        double castka;
        bool zpracovatDph;
        double zakladZ, dphZ, zakladS, dphS, bezDane, sazbaZ, sazbaS;
    } rows[] = {
        {"with VAT processing", splatka(true), 12600, true, 10000, 2100, 0, 0, 500, 21, 0},
        {"without VAT processing", splatka(false), 12600, false, 0, 0, 0, 0, 0, 0, 0},
        {"the principal coded 22 in a year of 21 %",
         [] {
             // A numeric code is none of Z, S and 0. The base stays in the standard-rate columns,
             // but the rate becomes 22 instead of the year's 21. The VAT is the row's own 2 100,
             // not recomputed to 2 200.
             TSplatkaRow s = splatka(true);
             s.SazbaDPH = QStringLiteral("22");
             return s;
         }(),
         12600, true, 10000, 2100, 0, 0, 500, 22, 0},
        {"the financing part at the reduced rate",
         [] {
             // 12 % of 500 is 60, which raises the total from 12 600 to 12 660. The 500 moves from
             // bezDane to the reduced-rate base, and only then is sazbaS filled.
             TSplatkaRow s = splatka(true);
             s.SazbaDPHFinCin = QStringLiteral("S");
             s.DPHFinCin = 60;
             return s;
         }(),
         12660, true, 10000, 2100, 500, 60, 0, 21, 12},
        {"the financing part without a code",
         [] {
             // With no code the 500 falls in no VAT column yet still counts in the total, so the
             // split gives 12 100 against a Castka of 12 600.
             TSplatkaRow s = splatka(true);
             s.SazbaDPHFinCin.clear();
             return s;
         }(),
         12600, true, 10000, 2100, 0, 0, 0, 21, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TAssetDocument d = LeasingInstalmentDocument(row.splatka, leasingRow(), rates, QStringLiteral("ID"));
        EXPECT_TRUE(d.Chyba.isEmpty());
        const TIntDoklZadani &z = d.Zadani;
        EXPECT_EQ(d.Popis, QStringLiteral("Splátka leasing. majetku inv. č. L-1"));
        EXPECT_EQ(z.Text, d.Popis);
        EXPECT_DOUBLE_EQ(z.Castka, row.castka);
        EXPECT_EQ(z.Druh, QStringLiteral("LS"));
        EXPECT_EQ(z.UcetMD, QStringLiteral("518"));
        EXPECT_EQ(z.UcetD, QStringLiteral("321"));
        EXPECT_EQ(z.Datum, QDate(2026, 3, 20));
        EXPECT_EQ(z.Firma, QStringLiteral("LEASCO"));
        EXPECT_EQ(z.Stredisko, QStringLiteral("S1"));
        EXPECT_EQ(z.ZpracovatDPH, row.zpracovatDph);
        // Without VAT processing the date must be null and the type empty, although the instalment
        // row carries both a date and PT.
        EXPECT_EQ(z.DatumDPH, row.zpracovatDph ? QDate(2026, 3, 20) : QDate());
        EXPECT_EQ(z.TypDPH, row.zpracovatDph ? QStringLiteral("PT") : QString());
        EXPECT_DOUBLE_EQ(z.ZaklDPHz, row.zakladZ);
        EXPECT_DOUBLE_EQ(z.DPHz, row.dphZ);
        EXPECT_DOUBLE_EQ(z.ZaklDPHs, row.zakladS);
        EXPECT_DOUBLE_EQ(z.DPHs, row.dphS);
        EXPECT_DOUBLE_EQ(z.BezDane, row.bezDane);
        EXPECT_DOUBLE_EQ(z.ESazbaDPHz, row.sazbaZ);
        EXPECT_DOUBLE_EQ(z.ESazbaDPHs, row.sazbaS);
    }
}

TEST(AssetPostingDocuments, TheAdvanceAndTheTaxCostAreDocumentsOfTheirOwn)
{
    // An instalment with VAT processing is used on purpose, so that the advance is seen to ignore
    // the flag. Kind and accounts come from the Zaloha fields: ZL and 314, not LS and 321.
    const TAssetDocument advance = LeasingAdvanceDocument(splatka(true), leasingRow(), QStringLiteral("ID"));
    EXPECT_EQ(advance.Popis, QStringLiteral("Zúčtování zálohy leasing. majetku inv. č. L-1"));
    EXPECT_DOUBLE_EQ(advance.Zadani.Castka, 1000);
    EXPECT_EQ(advance.Zadani.Druh, QStringLiteral("ZL"));
    EXPECT_EQ(advance.Zadani.UcetMD, QStringLiteral("518"));
    EXPECT_EQ(advance.Zadani.UcetD, QStringLiteral("314"));
    EXPECT_FALSE(advance.Zadani.ZpracovatDPH) << "the advance carries no VAT";

    TSplatkaRow noAdvance = splatka(false);
    noAdvance.CastkaZaloha = 0;
    EXPECT_EQ(LeasingAdvanceDocument(noAdvance, leasingRow(), QStringLiteral("ID")).Chyba,
              QStringLiteral("Není zadána záloha, nebo nelze vytvořit záznam v interních dokladech"));

    TSplatkaRow nothing = splatka(false);
    // These four zeros are enough for a refusal although the advance of 1 000 is still in the row:
    // it has its own document and does not count as an amount of the instalment.
    nothing.Castka = nothing.DPH = nothing.CastkaFinCin = nothing.DPHFinCin = 0;
    EXPECT_EQ(LeasingInstalmentDocument(nothing, leasingRow(), rates2026(), QStringLiteral("ID")).Chyba,
              QStringLiteral("Není zadána částka, nebo nelze vytvořit záznam v pohledávkách a závazcích"));

    TDanNaklRow naklad{QStringLiteral("L-1"), QDate(2026, 12, 31), 8400, QStringLiteral("DN"), QStringLiteral("518"),
                       QStringLiteral("321")};
    const TAssetDocument cost = LeasingTaxCostDocument(naklad, leasingRow(), QStringLiteral("ID"));
    EXPECT_EQ(cost.Zadani.Text, QStringLiteral("Daňové náklady leasing. majetku inv. č. L-1"));
    EXPECT_DOUBLE_EQ(cost.Zadani.Castka, 8400);
    EXPECT_EQ(cost.Zadani.Datum, QDate(2026, 12, 31));
    naklad.Castka = 0;
    EXPECT_EQ(LeasingTaxCostDocument(naklad, leasingRow(), QStringLiteral("ID")).Chyba,
              QStringLiteral("Nejsou zadány daňové náklady"));

    // cost was built with 8 400, so the phrase does not depend on a zero amount: a tax-cost
    // document brings its own refusal phrase and the reason follows in brackets. An asset event
    // brings none, so its reason stands alone.
    TAssetDocument refused = cost;
    EXPECT_EQ(AssetRefusalText(refused, QStringLiteral("Neexistující druh DN")),
              QStringLiteral("Nejsou zadány daňové náklady (Neexistující druh DN)"));
    EXPECT_EQ(AssetRefusalText(AssetEventDocument(TAssetPass::Zarazeni, eventRow(1), QStringLiteral("ID")),
                               QStringLiteral("Neexistující druh ZAR")),
              QStringLiteral("Neexistující druh ZAR"));
}

TEST(AssetPostingDocuments, AnInstalmentBecomesAPayableDueDaysEarlier)
{
    const TDphKDatu rates = rates2026();
    const struct
    {
        const char *name;
        TSplatkaRow splatka;
        bool jednoduche;
        const char *text;
        // The payable carries the VAT split only when the books are single-entry and the
        // instalment processes VAT; either one alone leaves it at 0.
        bool zpracovatDph;
        double zakladZ, bezDane;
    } rows[] = {
        {"double-entry books with VAT processing: no breakdown, not marked", splatka(true), false,
         "Splátka leasing. majetku inv. č. L-1", false, 0, 0},
        {"single-entry books with VAT processing: the breakdown", splatka(true), true,
         "Splátka leasing. majetku inv. č. L-1", true, 10000, 500},
        {"single-entry books without VAT processing", splatka(false), true, "Splátka leasing. majetku inv. č. L-1",
         false, 0, 0},
        {"an instalment with a text of its own",
         [] {
             // The instalment's own text replaces the standard opening, but the inventory number
             // is still appended.
             TSplatkaRow s = splatka(false);
             s.Text = QStringLiteral("Splátka 3/36");
             return s;
         }(),
         false, "Splátka 3/36 inv. č. L-1", false, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // With 5 days, 20 March becomes 15 March for the document, its due date and DatumPZ. The
        // VAT date checked below stays 20 March.
        const TLeasingPayable p = LeasingPayable(row.splatka, leasingRow(), QStringLiteral("PZ"), 5, row.jednoduche, rates);
        EXPECT_TRUE(p.Chyba.isEmpty());
        EXPECT_EQ(p.DatumPZ, QDate(2026, 3, 15));
        const TPZZadani &z = p.Zadani;
        EXPECT_EQ(z.Rada, QStringLiteral("PZ"));
        EXPECT_EQ(z.Datum, QDate(2026, 3, 15));
        EXPECT_EQ(z.DatumSpl, QDate(2026, 3, 15));
        // 12 600 - 1 000 = 11 600. The VAT split is not reduced by the advance: the base stays 10
        // 000 and the untaxed part 500.
        EXPECT_DOUBLE_EQ(z.Celkem, 11600) << "the instalment less its advance";
        EXPECT_EQ(z.SmerPlatby, QStringLiteral("V"));
        EXPECT_EQ(z.VarSym, QStringLiteral("2026001"));
        EXPECT_EQ(z.Firma, QStringLiteral("LEASCO"));
        EXPECT_EQ(z.Druh, QStringLiteral("LS"));
        // The instalment has accounts 518 and 321, but they must not reach the payable, which does
        // not ask for posting.
        EXPECT_TRUE(z.UcetMD.isEmpty() && z.UcetD.isEmpty());
        EXPECT_FALSE(z.Zauctovat);
        EXPECT_EQ(z.Text, QString::fromUtf8(row.text));
        EXPECT_EQ(z.ZpracovatDPH, row.zpracovatDph);
        EXPECT_DOUBLE_EQ(z.ZaklDPHz, row.zakladZ);
        EXPECT_DOUBLE_EQ(z.BezDane, row.bezDane);
        EXPECT_EQ(z.DatumDPH, row.zpracovatDph ? QDate(2026, 3, 20) : QDate());
    }
    TSplatkaRow covered = splatka(false);
    // 1 000 less the advance of 1 000 leaves exactly 0, the limit at which a payable is refused
    // although the instalment has an amount.
    covered.Castka = 1000;
    covered.DPH = covered.CastkaFinCin = 0;
    EXPECT_EQ(LeasingPayable(covered, leasingRow(), QStringLiteral("PZ"), 5, false, rates).Chyba,
              QStringLiteral("Není zadána částka, nebo nelze vytvořit záznam v pohledávkách a závazcích"))
        << "an instalment its advance covers wholly";
}

TEST(AssetPostingDocuments, TheProtocolLines)
{
    // The description passes through unchanged, so an event's line begins the same way whether it
    // was posted or failed; only the part after the dash tells the outcomes apart.
    EXPECT_EQ(AssetProtocolPosted(QStringLiteral("Odpis majetku inv. č. M-7"), QStringLiteral("ID0004")),
              QStringLiteral("Odpis majetku inv. č. M-7 - interní doklad: ID0004"));
    EXPECT_EQ(AssetProtocolTransferred(QStringLiteral("Splátka leasing. majetku inv. č. L-1"), QStringLiteral("PZ0002")),
              QStringLiteral("Splátka leasing. majetku inv. č. L-1 - doklad: PZ0002"));
    EXPECT_EQ(AssetProtocolFailed(QStringLiteral("Odpis majetku inv. č. M-7"), QStringLiteral("Není zadána částka odpisů")),
              QStringLiteral("Odpis majetku inv. č. M-7 - CHYBA: Není zadána částka odpisů"));
}
