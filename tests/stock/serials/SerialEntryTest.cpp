/*
 * Checks how serial numbers entered for a stock item are counted, given a warranty end and stored.
 * The tests of the row count and of the warranty end are plain tables of inputs and expected
 * results and need no database. The storing test runs inside a company: it creates the card first,
 * saves numbers for a receipt item, reads them back and saves them again changed. Its helpers must
 * agree on warehouse HL and item TV, because the warranty comes from the card and not from the
 * item passed in.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/serials/SerialEntry.h"

#include "platform/db/TDatabase.h"

namespace {

using SerialEntry = StockProgram;

// Only the item key varies, so two calls with different keys describe two items of the same
// receipt PR1 on the same card.
TVyrCislaPolozky seReceipt(int klicPol)
{
    TVyrCislaPolozky p;
    p.Prijem = true;
    p.Sklad = QStringLiteral("HL");
    p.PolozkaSkladu = QStringLiteral("TV");
    p.KlicPol = klicPol;
    p.Agenda = QStringLiteral("SO");
    p.DoklRada = QStringLiteral("PR");
    p.DoklCislo = QStringLiteral("1");
    p.Datum = QDate(2005, 1, 31);
    return p;
}

void seCard(TdmS &dm, const QString &zarukaPrijem)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, ObvyklaZaruka) "
                                     "VALUES ('HL', 'TV', 'Televize', ?)"),
                      {zarukaPrijem});
}

// The column is pasted into the statement because a name cannot be a bound parameter; this also
// lets a caller pass an expression such as a COALESCE.
QString seStored(TdmS &dm, const QString &column, const QString &vyrCislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM SVYRCIS WHERE VyrCislo = ?").arg(column), {vyrCislo})
        .toString();
}

} // namespace

// The rows of an item: each factor is rounded to a whole number before they are multiplied, halves to even.
TEST(SerialEntryRows, EachFactorIsRoundedHalvesToEven)
{
    const struct
    {
        const char *Name;
        double Mnozstvi, ZaklJednVJedn;
        // For 2.5 units of 2 the factor becomes 2 and the result 4; rounding only the product
        // would give 5, and rounding halves up would give 6.
        int Rows;
    } rows[] = {
        {"three units of two base units", 3, 2, 6},
        {"two and a half units round down to two", 2.5, 2, 4},
        {"three and a half units round up to four", 3.5, 1, 4},
        {"a unit of one and a half base units counts two", 1, 1.5, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(PocetVyrobnichCisel(row.Mnozstvi, row.ZaklJednVJedn), row.Rows);
    }
}

// The warranty end: whole months after the operation date, the day clipped to the month; a text naming
// less than a month stands as written.
TEST(SerialEntryWarranty, MonthsAfterTheDateOrTheTextItself)
{
    const struct
    {
        const char *Name;
        const char *Zaruka;
        QDate Datum;
        // A QVariant, so that an invalid value can stand for no warranty, apart from any text.
        QVariant Do;
    } rows[] = {
        {"one month from the last of January ends on the last of February", "1", QDate(2005, 1, 31),
         QStringLiteral("28.02.2005")},
        {"twenty-four months", "24", QDate(2004, 3, 15), QStringLiteral("15.03.2006")},
        {"words around the number are ignored", "24 měsíců", QDate(2004, 3, 15), QStringLiteral("15.03.2006")},
        {"a fraction is cut to whole months", "1,5", QDate(2004, 3, 15), QStringLiteral("15.04.2004")},
        {"a text without a digit stands", "doživotní", QDate(2004, 3, 15), QStringLiteral("doživotní")},
        {"half a month stands", "0,5", QDate(2004, 3, 15), QStringLiteral("0,5")},
        {"no warranty leaves the field", "", QDate(2004, 3, 15), QVariant()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ZarukaDo(QString::fromUtf8(row.Zaruka), row.Datum), row.Do);
    }
}

// Entered numbers are stored with the item's side and the warranty end; entering them again for the same
// item changes the stored pieces instead of adding new ones.
TEST_F(SerialEntry, NumbersAreStoredWithTheItemsSide)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        seCard(dm, QStringLiteral("1"));
        const TVyrCislaPolozky polozka = seReceipt(7);
        QString error;
        ASSERT_TRUE(UlozVyrobniCisla(dm, polozka, {{QStringLiteral("SN-1"), 0}, {QStringLiteral("SN-2"), 0}}, error))
            << error.toStdString();
        EXPECT_EQ(seStored(dm, QStringLiteral("DokladP"), QStringLiteral("SN-1")), QStringLiteral("PR1"));
        EXPECT_EQ(seStored(dm, QStringLiteral("ZarukaDoP"), QStringLiteral("SN-2")), QStringLiteral("28.02.2005"));
        EXPECT_EQ(seStored(dm, QStringLiteral("COALESCE(DokladV, '')"), QStringLiteral("SN-1")), QString());

        // The second save starts from the list read back, not from a new one, so the renamed entry
        // still belongs to its stored piece and the count stays at two.
        QList<TZadaneVyrCislo> stored = UlozenaVyrobniCisla(dm, polozka);
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored.at(0).VyrCislo, QStringLiteral("SN-1"));
        stored[0].VyrCislo = QStringLiteral("SN-1A");
        ASSERT_TRUE(UlozVyrobniCisla(dm, polozka, stored, error)) << error.toStdString();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVYRCIS")).toInt(), 2);
        EXPECT_EQ(seStored(dm, QStringLiteral("DokladP"), QStringLiteral("SN-1A")), QStringLiteral("PR1"));
        // Item 8 shares document, card and date with item 7, so an empty list shows that pieces
        // are found by the item key.
        EXPECT_TRUE(UlozenaVyrobniCisla(dm, seReceipt(8)).isEmpty());
    });
}
