/*
 * Checks what the calculated fields of an invoice header show for given stored columns, on both
 * the received and the issued side. Each table row pairs the stored values with the expected ones,
 * and the single test body inserts the header by SQL, refreshes the dataset, finds the record and
 * compares field by field. A new case therefore needs only a new table row.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <map>

namespace {

using ShownValues = std::map<std::string, QVariant>;

// A field left out of shown is not checked, so a row names just those it is about.
struct DisplayFieldsRow
{
    const char *name;
    // Selects both the SQL table and the dataset read afterwards, SPFH with taPrijateFaktH or SVFH
    // with taVydaneFaktH.
    bool received;
    ShownValues stored; // columns of the stored header besides its key
    ShownValues shown;  // calculated fields and what they show
};

// GoogleTest finds this overload by the type's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const DisplayFieldsRow &row, std::ostream *os)
{
    *os << row.name;
}

class InvoiceDisplayFields : public StockProgram, public testing::WithParamInterface<DisplayFieldsRow>
{
};

// The Amounts row can be followed by hand: 100 + 21 + 10 + 1.2 + 5 = 137.2 for the VAT table, 100
// + 10 + 5 = 115 for the bases, and 140.5 - 40 = 100.5 left to pay. The rounding also takes off
// CelkemBezOzn: 140.5 - 137.2 - 3 = 0.3.
const DisplayFieldsRow displayFieldsRows[] = {
    {"DomesticPurchase", true,
     {{"TypDPH", "P"}, {"SazbaDPHz", 21}, {"SazbaDPHs", 0}, {"ZpusobUctovani", "A"}, {"Uctovano", "R"}},
     {{"CaNazevPlneni", "Nákup tuzemsko"},
      {"CaNazevTypuDPH", " přijaté plnění "},
      {"CaOznDPHZ", "21%"},
      {"CaOznDphs", ""},
      {"CaOznDPH0", "--"},
      {"CaZpusUct", "Automaticky"},
      {"CaUctovanoNazev", "Ručně"},
      {"CaPlatceDPH", false}}},
    {"AcquisitionFromTheEu", true, {{"TypDPH", "PE"}}, {{"CaNazevPlneni", "Pořízení z EU"}}},
    {"SupplyToAnEuPayer", false,
     {{"TypDPH", "UE"}, {"FirmaDIC", "DE123456789"}, {"ZpusobUctovani", "N"}},
     {{"CaNazevPlneni", "Dodání do EU"}, {"CaPlatceDPH", true}, {"CaZpusUctNazev", "Neúčtovat"}}},
    {"ExportOutsideTheEu", false, {{"TypDPH", "UV"}}, {{"CaNazevPlneni", "Vývoz mimo EU"}}},
    {"Amounts", false,
     {{"ZaklDPHz", 100}, {"DPHz", 21}, {"ZaklDPHs", 10}, {"DPHs", 1.2}, {"BezDane", 5}, {"CelkemBezOzn", 3},
      {"Celkem", 140.5}, {"Zalohy", 40}, {"CelkemVlastni", 140.5}, {"ZalohyVlastni", 40}, {"PocetPolozek", 4}},
     {{"CaCelkemTabDPH", 137.2},
      {"CaSumZakladDPH", 115},
      {"CaKUhradeCizi", 100.5},
      {"CaKUhradeVlastni", 100.5},
      {"CaZaokrouhleni", 0.3},
      {"CaPocetPolozek", "(4)"}}},
    {"NamesOfCodes", false,
     {{"TypDokladu", "D"}, {"ZpusobUhrady", "X"}, {"Uctovano", "Q"}, {"Ukonceno", true}, {"KurzMn", 100},
      {"FirmaNazev", "Pekárna"}, {"FirmaMisto", "Brno"}},
     {{"CaNazevDokladu", " Dobropis "},
      {"CaNazevZpUhrady", "Neurčeno"},
      {"CaUctovanoNazev", "Ne"},
      {"CaUkonceno", " Ukončený doklad "},
      {"CaKurzMnTxt", "/100"},
      {"CaKurzTxt", "Kurz"},
      {"CaFirmaNazev", "Pekárna/ Brno"}}},
    {"CashPayment", true, {{"ZpusobUhrady", "H"}, {"Ukonceno", false}},
     {{"CaNazevZpUhrady", "Hotově"}, {"CaUkonceno", " Rozpracovaný doklad "}, {"CaKurzMnTxt", ""}}},
};

} // namespace

TEST_P(InvoiceDisplayFields, ShowTheHeader)
{
    const DisplayFieldsRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QStringList columns{QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), QStringLiteral("DokladS"),
                            QStringLiteral("Mena")};
        QVariantList values{QStringLiteral("FA"), QStringLiteral("1"), QStringLiteral("FA1"), GetFirmaMena(dm)};
        // Columns and values must grow together, since the statement below binds them by position.
        for (const auto &[name, value] : row.stored) {
            columns << QString::fromStdString(name);
            values << value;
        }
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(row.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH"),
                                   columns.join(QLatin1Char(',')),
                                   QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                          values);
        TFTable &h = row.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
        // The row was written past the dataset, so it has to be read again before Locate can find
        // it.
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("FA1")));
        EXPECT_EQ(h.FieldByName(QStringLiteral("CaMenaFirmy"))->AsString(), GetFirmaMena(dm));
        for (const auto &[name, value] : row.shown) {
            TField *f = h.FieldByName(QString::fromStdString(name));
            // The type of the expected value picks the comparison: numbers, whole ones too, get a
            // tolerance, booleans go through AsBoolean, and texts must match exactly, down to the
            // outer spaces of " Dobropis ".
            if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
                EXPECT_NEAR(f->AsFloat(), value.toDouble(), 1e-9) << name;
            else if (value.typeId() == QMetaType::Bool)
                EXPECT_EQ(f->AsBoolean(), value.toBool()) << name;
            else
                EXPECT_EQ(f->AsString(), value.toString()) << name;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, InvoiceDisplayFields, testing::ValuesIn(displayFieldsRows),
                         [](const testing::TestParamInfo<DisplayFieldsRow> &info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });
