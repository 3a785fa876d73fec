/*
 * Appends a row to a table of the stock module, fills in the fields a case needs and asks
 * GetFieldCodeList for the value list of one field. The tests compare the return value, the lines
 * and the index of the line that matches the field's current value, which is -1 when no line does.
 * The rows are cancelled and not posted, so the tests store nothing.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "data/FieldCodeList.h"
#include "lib/datasets/FDBTable.h"

namespace {

using StockCodeLists = StockProgram;

} // namespace

// The value list of a coded field, asked as a data form asks it: through the module that owns the table,
// on a new row with the values given.
TEST_F(StockCodeLists, CodedFieldsOfferTheirCodesWithTheCurrentOneChosen)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        const struct
        {
            const char *Name;
            TFTable *Table;
            std::vector<std::pair<const char *, const char *>> Row;
            const char *Field;
            // Zero also means that GetFieldCodeList has to return false.
            int Lines;
            // Not compared when the list is empty, so such cases leave it as an empty string.
            const char *First;
            // Counted from zero: payment method B is the second line and gives 1, and SK as the
            // last of 24 countries gives 23.
            int Index;
        } rows[] = {
            {"payment method B of an issued invoice", dm.taVydaneFaktH, {{"ZpusobUhrady", "B"}}, "ZpusobUhrady", 9,
             "H ... Hotově", 1},
            {"empty payment method chooses no line", dm.taVydaneFaktH, {}, "ZpusobUhrady", 9, "H ... Hotově", -1},
            {"posting mode of a received invoice", dm.taPrijateFaktH, {{"ZpusobUctovani", "P"}}, "ZpusobUctovani", 4,
             "A ... Automaticky", 2},
            {"document type of a received invoice", dm.taPrijateFaktH, {{"TypDokladu", "D"}}, "TypDokladu", 5,
             "F  ...  Faktura ", 3},
            {"a stock operation offers the stock kinds", dm.taSklOperH, {{"TypDokladu", "S"}}, "TypDokladu", 4,
             "N  ... Skladová příjemka", 2},
            // a new invoice is a domestic supply until told otherwise
            {"kind of supply of a received invoice", dm.taPrijateFaktH, {}, "TypPlneni", 3, "T ... Nákup tuzemsko",
             0},
            {"kind of supply of an issued invoice", dm.taVydaneFaktH, {}, "TypPlneni", 3, "T ... Prodej tuzemsko", 0},
            {"no kind of supply for an order", dm.taObjH, {}, "TypPlneni", 0, "", -1},
            {"no kind of supply for a stock operation", dm.taSklOperH, {}, "TypPlneni", 0, "", -1},
            {"kind of item on a card", dm.taCenik, {{"TypPolozky", "L"}}, "TypPolozky", 8, "Z ... Zboží", 5},
            {"order state", dm.taObjH, {{"Stav", "C"}}, "Stav", 3, "N  ... Nevyřízená", 2},
            {"delivery terms FOB", dm.taIntra, {{"DodPodminky", "FOB"}}, "DodPodminky", 14,
             "CPT ... Přeprava placena do", 11},
            {"country of an Intrastat row", dm.taIntra, {{"ZemePuvodu", "SK"}}, "ZemePuvodu", 24, "AT ... Rakousko",
             23},
            {"additional code by the row's goods code", dm.taIntra, {{"KodPol", "27101981"}}, "StatZnak", 7,
             "11 ... Oleje motorové automobilové", -1},
            {"an additional code without a known description is labelled, not guessed", dm.taIntra,
             {{"KodPol", "27101141"}}, "StatZnak", 2, "10 ... Doplňkový kód 10 ke kódu zboží 27101141", -1},
            {"no additional codes for other goods", dm.taIntra, {{"KodPol", "12345678"}}, "StatZnak", 0, "", -1},
            {"a card's additional code follows its own goods code", dm.taCenik,
             {{"IntraKod", "27101121"}, {"IntraStatZnak", "90"}}, "IntraStatZnak", 3,
             "10  ... Benzin speciální - lakový jako komponenta pro výrobu motorových benzínů", 2},
            {"a field without a list", dm.taSklOperH, {}, "Text", 0, "", -1},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TFTable &table = *row.Table;
            table.Append();
            // The values have to be in place before the list is asked for, as it can depend on
            // another field of the row: StatZnak offers seven lines for KodPol 27101981 and none
            // for 12345678.
            for (const auto &[field, value] : row.Row)
                table.FieldByName(QString::fromLatin1(field))->SetAsString(QString::fromUtf8(value));
            QStringList list;
            // Neither a line nor the -1 for no choice, so an index that the call does not set
            // fails in each case.
            int index = -7;
            EXPECT_EQ(GetFieldCodeList(*table.FieldByName(QString::fromLatin1(row.Field)), list, index),
                      row.Lines > 0);
            EXPECT_EQ(list.size(), row.Lines);
            if (!list.isEmpty())
                EXPECT_EQ(list.first(), QString::fromUtf8(row.First));
            EXPECT_EQ(index, row.Index);
            // Several cases share a table, so the unfinished row is dropped before the next
            // Append.
            table.Cancel();
        }
    });
}

// The mark of a VAT rate is a number field: its lines carry the three rates' abbreviations unpadded.
TEST_F(StockCodeLists, VatRatesOfferTheRatesValidToday)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.taCenik->Append();
        QStringList list;
        // Starts at 0, a valid line, so the -1 expected for a field without a value has to come
        // from the call.
        int index = 0;
        EXPECT_TRUE(GetFieldCodeList(*dm.taCenik->FieldByName(QStringLiteral("ESazbaDPHn")), list, index));
        // The three lines are read by position below, so a list of another length has to stop the
        // test here.
        ASSERT_EQ(list.size(), 3);
        // Only the ending is compared, which leaves the abbreviation in front of it open.
        EXPECT_TRUE(list[0].endsWith(QStringLiteral(" ... Základní sazba")));
        EXPECT_TRUE(list[1].endsWith(QStringLiteral(" ... Snížená sazba")));
        EXPECT_TRUE(list[2].endsWith(QStringLiteral(" ... Osvobozené plnění")));
        EXPECT_EQ(index, -1);
        dm.taCenik->Cancel();
    });
}
