/*
 * Tests the computation that turns an invoice into its journal calls, without a database. A row
 * builds its input from jlIssued or jlReceived, changes the few values it is about, gives the item
 * groups, and lists the expected calls as text. The test runs InvoiceJournalCalls on them, formats
 * the results with describe and compares the whole lists, so the number and the order of the calls
 * count as well as their contents.
 */
#include "stock/invoices/posting/InvoiceJournalLines.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A journal call as one line: order, accounts, amount, kind, text, and the VAT it carries.
std::string describe(const TPostToDenikArgs &a)
{
    // Amounts are printed to two decimals, so differences below that are not seen by the
    // comparison.
    QString text = QStringLiteral("%1 %2/%3 %4 %5 '%6'")
                       .arg(a.Poradi)
                       .arg(a.UcetMD, a.UcetD)
                       .arg(a.Castka, 0, 'f', 2)
                       .arg(a.Druh, a.Text);
    // A call without a VAT type shows no VAT part at all, so for such a call the VAT amounts and
    // the ZpracovatDPH flag are not compared.
    if (!a.TypDPH.isEmpty())
        text += QStringLiteral(" %1 %2/%3%4")
                    .arg(a.TypDPH)
                    .arg(a.DPHz, 0, 'f', 2)
                    .arg(a.DPHs, 0, 'f', 2)
                    .arg(a.ZpracovatDPH ? QStringLiteral(" zpracovat") : QString());
    return text.toStdString();
}

TInvoicePostingInput jlIssued()
{
    TInvoicePostingInput in;
    in.Side = TInvoiceSide::Issued;
    in.Line.Key = in.Line.OldKey = {QStringLiteral("FV"), QStringLiteral("0001"), 0};
    in.Line.Agenda = QStringLiteral("VF");
    // The trailing space is deliberate test data: it is dropped when something is joined on, as in
    // 'Prodej, Zboží', and kept when the header's text is posted alone, as 'Prodej '.
    in.Text = QStringLiteral("Prodej ");
    in.Druh = QStringLiteral("PRO");
    in.UcetMD = QStringLiteral("311");
    in.UcetDal = QStringLiteral("604");
    in.TypDPH = QStringLiteral("U");
    in.ZpracovatDPH = true;
    in.HasDatumDPH = true;
    in.ZpusobUhrady = QStringLiteral("B");
    in.KdyVyhotUD = QDate(2026, 3, 2);
    in.DruhZaokr = QStringLiteral("ZAO");
    in.TextZaokr = QStringLiteral("Zaokrouhlení");
    // Differs from the header's 604, so the rounding gets a line of its own unless a row changes
    // this account.
    in.UcetZaokr = QStringLiteral("648");
    // A type other than Z and L gives an empty text, which the row with the type X relies on.
    in.ItemTypeText = [](const QString &typ) {
        return typ == u"Z" ? QStringLiteral("Zboží") : typ == u"L" ? QStringLiteral("Služby") : QString();
    };
    return in;
}

// Starts from the issued input and replaces the side, agenda, text, kind and accounts. The rest is
// inherited, among it the VAT type U and the B in ZpusobUhrady.
TInvoicePostingInput jlReceived()
{
    TInvoicePostingInput in = jlIssued();
    in.Side = TInvoiceSide::Received;
    in.Line.Agenda = QStringLiteral("PF");
    in.Text = QStringLiteral("Nákup");
    in.Druh = QStringLiteral("NAK");
    in.UcetMD = QStringLiteral("501");
    in.UcetDal = QStringLiteral("321");
    in.UcetZaokr.clear(); // the rounding kind names no MD account: the header's is taken
    return in;
}

struct TJournalRow
{
    const char *name;
    std::function<TInvoicePostingInput()> input;
    // A group's values are its two accounts, kind, item type, VAT type, VAT rate letter, base and
    // VAT. The letter Z goes with the DPHz amounts and S with DPHs: 60 with 9 and 40 with 6 make
    // the 15 of DPHsJ in the first row.
    std::vector<TInvoiceItemGroup> groups;
    std::vector<std::string> expected;
};

void PrintTo(const TJournalRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceJournal : public testing::TestWithParam<TJournalRow>
{
};

// The order numbers go up by 3 from one group to the next, which leaves room for the VAT lines
// that the journal splits off a group's amount.
const TJournalRow rows[] = {
    {"IssuedGroupsWithRoundingAndCashDifference",
     [] {
         // The two 602 groups join into one line, which comes first and takes the whole VAT of the
         // header: 60 + 40 + 210 + 15 = 325. The rounding of 0.25 and the difference 1101 - 1100 =
         // 1 follow as two lines numbered 6 and 7.
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 3;
         in.DPHzJ = 210;
         in.DPHsJ = 15;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.25;
         in.ZpusobUhrady = QStringLiteral("H");
         in.CaSumZakladDPH = 1101; // the VAT table's bases lie 1.00 above the items'
         return in;
     },
     {{"311", "604", "PRO", "Z", "U", "Z", 1000, 210},
      {"311", "602", "SLU", "L", "U", "S", 60, 9},
      {"311", "602", "SLU", "L", "U", "S", 40, 6}},
     {"0 311/602 325.00 SLU 'Prodej, Služby' U 210.00/15.00 zpracovat", "3 311/604 1000.00 PRO 'Prodej, Zboží' U 0.00/0.00",
      "6 311/648 0.25 ZAO 'Prodej, Zaokrouhlení'", "7 311/648 1.00 ZAO 'Prodej, Zaokrouhlení'"}},
    {"IssuedItemBasesAHalerAboveTheVatTable",
     [] {
         // three items of 0.004999999 and three of a third at 21 % in prices with VAT: the items' bases
         // come to 0.84, the VAT table's to 0.83; the invoice and its receivable say 1.00
         TInvoicePostingInput in = jlIssued();
         // 0.84 + 0.17 = 1.01 goes to 604 and the difference 0.83 - 0.84 = -0.01 to the rounding
         // account, so the lines sum to the invoice's 1.00.
         in.PocetPolozek = 6;
         in.DPHzJ = 0.17;
         in.CaSumZakladDPH = 0.83;
         return in;
     },
     {{"311", "604", "PRO", "Z", "U", "Z", 0.84, 0.17}},
     {"0 311/604 1.01 PRO 'Prodej, Zboží' U 0.17/0.00 zpracovat", "3 311/648 -0.01 ZAO 'Prodej, Zaokrouhlení'"}},
    {"CashUnderSlovakRulesKeepsItsItemsBases",
     [] {
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 1;
         // With this flag and cash payment the difference 101 - 100 gives no line, unlike in the
         // first row, where 1.00 is posted.
         in.Slovak = true;
         in.ZpusobUhrady = QStringLiteral("H");
         in.CaSumZakladDPH = 101;
         return in;
     },
     {{"311", "604", "PRO", "Z", "", "0", 100, 0}},
     {"0 311/604 100.00 PRO 'Prodej, Zboží'"}},
    {"IssuedRoundingInTheGroupOfItsAccounts",
     [] {
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 1;
         // The rounding then falls on 311/604, the accounts of the group, and is added into its
         // line: 1000 + 210 - 0.4 = 1209.60.
         in.UcetZaokr.clear(); // the rounding goes between the header's own accounts
         in.DPHzJ = 210;
         in.CaSumZakladDPH = 1000;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = -0.4;
         return in;
     },
     {{"311", "604", "PRO", "Z", "U", "Z", 1000, 210}},
     {"0 311/604 1209.60 PRO 'Prodej, Zboží' U 210.00/0.00 zpracovat"}},
    {"ReceivedRoundingInTheSecondGroup",
     [] {
         // The rounding joins the group on the header's accounts 501/321, though that group is
         // given second: 1000 + 315 + 0.4 = 1315.40. The 315 is the VAT of both groups, 105 + 210,
         // so the 504 line carries its bare base.
         TInvoicePostingInput in = jlReceived();
         in.PocetPolozek = 2;
         in.DPHzJ = 315;
         in.ZaklDPHz = 1500;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.4;
         return in;
     },
     {{"504", "321", "ZBO", "Z", "U", "Z", 500, 105}, {"501", "321", "NAK", "L", "U", "Z", 1000, 210}},
     {"0 501/321 1315.40 NAK 'Nákup, Služby' U 315.00/0.00 zpracovat", "3 504/321 500.00 ZBO 'Nákup, Zboží' U 0.00/0.00"}},
    {"ReceivedRoundingLineAfterTheGroups",
     [] {
         TInvoicePostingInput in = jlReceived();
         in.PocetPolozek = 1;
         // With an account of its own the rounding leaves the group and is posted on 548/321. Its
         // text is the rounding text alone, where an issued invoice puts the header's text before
         // it.
         in.UcetZaokr = QStringLiteral("548");
         in.DPHzJ = 210;
         in.ZaklDPHz = 1000;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.3;
         return in;
     },
     {{"501", "321", "NAK", "L", "U", "Z", 1000, 210}},
     {"0 501/321 1210.00 NAK 'Nákup, Služby' U 210.00/0.00 zpracovat", "3 548/321 0.30 ZAO 'Zaokrouhlení'"}},
    {"GroupOfAnotherVatTypeCarriesItsOwnVat",
     [] {
         // The header's VAT of 21 belongs to the group of type U. The EU group has another type
         // and adds its own VAT instead: 200 + 42 = 242.
         TInvoicePostingInput in = jlReceived();
         in.PocetPolozek = 2;
         in.DPHzJ = 21;
         in.ZpracovatDPH = false;
         return in;
     },
     {{"501", "321", "NAK", "L", "U", "Z", 100, 21}, {"518", "321", "EUS", "L", "EU", "Z", 200, 42}},
     {"0 501/321 121.00 NAK 'Nákup, Služby' U 21.00/0.00", "3 518/321 242.00 EUS 'Nákup, Služby' EU 42.00/0.00"}},
    {"ItemTypeWithoutATextLeavesTheHeadersText",
     [] {
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 1;
         in.CaSumZakladDPH = 100;
         return in;
     },
     {{"311", "604", "PRO", "X", "", "0", 100, 0}},
     {"0 311/604 100.00 PRO 'Prodej'"}},
    {"GroupWithoutAnAccountWritesNothingButCountsItsOrder",
     [] {
         // The first group has no MD account and is left out, yet the second keeps the order
         // number 3. The table's 150 counts both bases, so no difference line arises.
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 2;
         in.CaSumZakladDPH = 150;
         return in;
     },
     {{"", "604", "PRO", "Z", "X", "0", 100, 0}, {"311", "604", "PRO", "Z", "Y", "0", 50, 0}},
     {"3 311/604 50.00 PRO 'Prodej, Zboží' Y 0.00/0.00"}},
    {"ItemsWithoutABaseLeaveTheRoundingAlone",
     [] {
         // The invoice says it has items but no group comes with them. Then just the rounding is
         // posted, and not the header's total as for an invoice without items.
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 2;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.5;
         return in;
     },
     {},
     {"0 311/648 0.50 ZAO 'Prodej, Zaokrouhlení'"}},
    {"RoundingBelowHalfAHalerWritesNoLine",
     [] {
         TInvoicePostingInput in = jlIssued();
         in.PocetPolozek = 1;
         in.CaSumZakladDPH = 100;
         // Exactly half a haléř is still too little for a line.
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.005;
         return in;
     },
     {{"311", "604", "PRO", "Z", "", "0", 100, 0}},
     {"0 311/604 100.00 PRO 'Prodej, Zboží'"}},
    {"IssuedWithoutItemsRoundingOnItsOwnAccount",
     [] {
         // Without items the header's total is posted, less the rounding that has its own account:
         // 1210.50 - 0.50 = 1210.00.
         TInvoicePostingInput in = jlIssued();
         in.CelkemVlastni = 1210.5;
         in.DPHz = 210;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.5;
         return in;
     },
     {},
     {"0 311/604 1210.00 PRO 'Prodej ' U 210.00/0.00 zpracovat", "3 311/648 0.50 ZAO 'Prodej, Zaokrouhlení'"}},
    {"IssuedWithoutItemsRoundingOnTheHeadersAccount",
     [] {
         TInvoicePostingInput in = jlIssued();
         // The rounding account equals the header's own 604, so the total is not divided and stays
         // at 1210.50.
         in.UcetZaokr = QStringLiteral("604");
         in.CelkemVlastni = 1210.5;
         in.DPHz = 210;
         in.Zaokrouhleni = in.ZaokrouhleniVlastni = 0.5;
         return in;
     },
     {},
     {"0 311/604 1210.50 PRO 'Prodej ' U 210.00/0.00 zpracovat"}},
    {"ReceivedEuWithoutItemsPostsTheVatTable",
     [] {
         // The total to pay, 1000, leaves the tax out, so the amount posted is the VAT table's
         // 1000 + 210 = 1210.
         TInvoicePostingInput in = jlReceived();
         in.EU = true;
         in.TypDPH = QStringLiteral("EU");
         in.CelkemVlastni = 1000;
         in.CaCelkemTabDPH = 1210;
         in.DPHz = 210;
         return in;
     },
     {},
     {"0 501/321 1210.00 NAK 'Nákup' EU 210.00/0.00 zpracovat"}},
};

} // namespace

TEST_P(InvoiceJournal, WritesTheLinesOfTheInvoice)
{
    const TJournalRow &row = GetParam();
    std::vector<std::string> actual;
    for (const TPostToDenikArgs &a : InvoiceJournalCalls(row.input(), row.groups)) {
        EXPECT_FALSE(a.ReplaceAll) << "the earlier lines go before the posting";
        actual.push_back(describe(a));
    }
    EXPECT_EQ(actual, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceJournal, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<TJournalRow> &info) { return std::string(info.param.name); });
