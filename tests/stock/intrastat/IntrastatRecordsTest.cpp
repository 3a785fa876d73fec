/*
 * Checks how Intrastat records for foreign trade statistics are worked out, made from an invoice
 * and typed by hand. The first two tests call plain functions over tables of named rows and need
 * no database. The other three run inside company "P", put their rows in by SQL or through the
 * dataset, and then read SINTRASTAT back. Their exact counts hold only if that table starts empty,
 * because none of them clears it first.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/intrastat/IntrastatRecords.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using IntrastatRecords = StockProgram;

} // namespace

// An item's quantity in the supplementary unit and its net mass, as named rows.
TEST(IntrastatAmounts, FromTheCardsCoefficientAndMass)
{
    // The quantity is first turned into base units, 3 * 12 = 36. With a coefficient of 2 that
    // gives 72 supplementary units, and the mass is counted on those: 72 * 0.5 = 36 kg. With a
    // coefficient of 0 the supplementary quantity stays 0 and the mass falls back on the base
    // units: 36 * 0.5 = 18 kg.
    const struct
    {
        const char *name;
        double mnozstvi, zaklJednVJedn, koefMJ, vlHmMJ;
        double mnozstviMJ, vlHmotnost;
    } rows[] = {
        {"3 units of 12 without a supplementary unit, 0.5 kg each", 3, 12, 0, 0.5, 0, 18},
        {"3 units of 12, coefficient 2, 0.5 kg per supplementary unit", 3, 12, 2, 0.5, 72, 36},
        {"one base unit without mass", 1, 1, 0, 0, 0, 0},
    };
    for (const auto &row : rows) {
        const TIntraAmounts amounts = IntraAmounts(row.mnozstvi, row.zaklJednVJedn, row.koefMJ, row.vlHmMJ);
        EXPECT_DOUBLE_EQ(amounts.MnozstviMJ, row.mnozstviMJ) << row.name;
        EXPECT_DOUBLE_EQ(amounts.VlHmotnost, row.vlHmotnost) << row.name;
    }
}

// The goods codes that need a statistical sign refuse a record without one.
TEST(IntrastatStatZnak, RequiredForItsGoodsCodes)
{
    const struct
    {
        // The function returns the message text, so an empty result means the pair is accepted.
        // The last row drops the final digit of a listed code to show that a partial code does not
        // count as listed.
        const char *name, *kod, *znak;
        bool refused;
    } rows[] = {
        {"a listed code without a sign", "27101999", "", true},
        {"a listed code with a sign", "27101999", "A", false},
        {"another code without a sign", "10011000", "", false},
        {"a listed code's prefix", "2710199", "", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(!IntraStatZnakError(QString::fromLatin1(row.kod), QString::fromLatin1(row.znak)).isEmpty(), row.refused)
            << row.name;
}

// The records of an issued invoice are made from its stock items with the card's goods data and the
// defaults; made again, they replace the earlier ones instead of adding to them.
TEST_F(IntrastatRecords, AnInvoicesRecordsAreMadeAnewNotAdded)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
        db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
        // Only this code is replaced, so its description and unit are known whatever the table
        // held before.
        db.ExecSQL(QStringLiteral("DELETE FROM SKODYKN WHERE KodKN = '27101999'"));
        db.ExecSQL(QStringLiteral("INSERT INTO SKODYKN (KodKN, Popis, DoplnJedn) VALUES ('27101999', 'Oleje', 'l')"));
        db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, IntraKod, "
                                  "IntraStatZnak, IntraKoefMJ, IntraVlHmMJ) VALUES "
                                  "('HL', 'OLEJ', 'Olej', 'Z', 'ks', '27101999', 'A', 2, 0.5)"));
        // The second line has no warehouse or stock item, so it must yield no record, and its 100
        // must not reach the statistical value.
        db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Mnozstvi, "
                                  "ZaklJednVJedn, ZakladDPH) VALUES ('FV', '1', 1, 'HL', 'OLEJ', 'Olej', 3, 12, 900), "
                                  "('FV', '1', 2, NULL, NULL, 'Doprava', 1, 1, 100)"));
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                  "('FV', 'Faktury', 'VF', 'F', '2')"));
        // The series row was written by SQL behind the open dataset's back, so the dataset has to
        // be reread before the series FV can be found in it.
        dm.dmL().taDoklRady->Refresh();
        const TIntraDocument document{QStringLiteral("VF"), false, QStringLiteral("FV1"), QDate(2026, 3, 2)};
        TIntraDefaults defaults;
        defaults.ZemePuvodu = QStringLiteral("DE");
        defaults.Transakce = QStringLiteral("11");
        // The first pass makes the record and the second meets its own earlier result. Both must
        // report 1 and leave one row; records that added up would give 2 in the second pass.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(RegenerateIntrastatRecords(dm, document, defaults), 1);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SINTRASTAT")).toInt(), 1);
        }
        // The column name is pasted into the statement, so pass only literal column names. It
        // reads a single value, which is clear-cut only while the table holds one row.
        const auto value = [&db](const char *column) {
            return db.SelectValue(QStringLiteral("SELECT %1 FROM SINTRASTAT").arg(QLatin1String(column)));
        };
        EXPECT_EQ(value("DovozVyvoz").toInt(), 2);
        EXPECT_EQ(value("DoklSRada").toString(), QStringLiteral("FV"));
        // The designation FV1 is stored split into series FV and number 1.
        EXPECT_EQ(value("DoklSCislo").toString(), QStringLiteral("1"));
        EXPECT_EQ(value("KodPol").toString(), QStringLiteral("27101999"));
        // The name comes from the goods code's description, "Oleje", not from the card's or the
        // invoice line's "Olej".
        EXPECT_EQ(value("NazevZbozi").toString(), QStringLiteral("Oleje"));
        EXPECT_EQ(value("StatZnak").toString(), QStringLiteral("A"));
        // The card was inserted without a country of origin, so the default fills it.
        EXPECT_EQ(value("ZemePuvodu").toString(), QStringLiteral("DE"));
        EXPECT_DOUBLE_EQ(value("MnozstviMJ").toDouble(), 72);
        EXPECT_DOUBLE_EQ(value("VlHmotnost").toDouble(), 36);
        // Just the stock line's 900; the transport line would have made it 1000.
        EXPECT_DOUBLE_EQ(value("HodnotaStat").toDouble(), 900);
    });
}

// Making a document's records anew removes only that document's: a designation written like a condition
// stays one value.
TEST_F(IntrastatRecords, ADesignationLikeAConditionRemovesOnlyItsOwnRecords)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // Both rows share the source and direction of an issued invoice, so only the designation
        // keeps them from being removed.
        db.ExecSQL(QStringLiteral("INSERT INTO SINTRASTAT (Klic, Source, DovozVyvoz, Doklad) VALUES "
                                  "(901, 'VF', 2, 'FV1'), (902, 'VF', 2, 'FV2')"));
        // Pasted into a condition as text, the quote would end the value and '1'='1' would match
        // every row. Compared as one value, it matches neither FV1 nor FV2.
        const TIntraDocument document{QStringLiteral("VF"), false, QStringLiteral("FV9' OR '1'='1"), QDate(2026, 3, 2)};
        // No invoice line belongs to this designation, so nothing is made and the count below
        // shows the removal alone.
        EXPECT_EQ(RegenerateIntrastatRecords(dm, document, TIntraDefaults{}), 0);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SINTRASTAT")).toInt(), 2);
    });
}

// A typed record takes its key; its goods code that needs a statistical sign refuses the save without one.
TEST_F(IntrastatRecords, ATypedRecordNeedsTheSignOfItsGoodsCode)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        TFTable &records = *dm.taIntra;
        records.Append();
        // The key is there right after Append, before anything is saved.
        EXPECT_GT(records.FieldByName(QStringLiteral("Klic"))->AsInteger(), 0);
        records.FieldByName(QStringLiteral("DovozVyvoz"))->SetAsInteger(1);
        records.FieldByName(QStringLiteral("KodPol"))->SetAsString(QStringLiteral("27101999"));
        // The refusal surfaces as EAbort, while the reason goes to the shown discrepancies checked
        // below.
        EXPECT_THROW(records.Post(), EAbort);
        // Stops the test here if nothing was shown, since front() on an empty list is undefined.
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_TRUE(shown.Shown.front().join(u'|').contains(
            QStringLiteral("Statistický znak musí být u zadaného druhu zboží vyplněn")))
            << shown.Shown.front().join(u'|').toStdString();
        // The refused record is still being edited, so filling in the sign is enough to post it
        // again without another Append.
        records.FieldByName(QStringLiteral("StatZnak"))->SetAsString(QStringLiteral("A"));
        records.Post();
        // One row proves that the refused attempt saved nothing and the second one did.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SINTRASTAT")).toInt(), 1);
    });
}
