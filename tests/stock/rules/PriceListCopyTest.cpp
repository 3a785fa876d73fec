/*
 * Runs the bulk operations on stock cards against real rows: copying one warehouse's price list
 * into another, changing VAT rates, filling in an account, and deciding whether an account can be
 * put on a card. Tests that need cards seed the same four through plCards, call the rule, and read
 * single columns back with plCard, so what is checked is what the database holds and not what an
 * open dataset shows. Each test works inside company P and ends in reads of rows the call must
 * leave alone.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/rules/PriceListCopy.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using PriceListCopy = StockProgram;

void plExec(TdmS &dm, const QString &sql)
{
    dm.dbS()->ExecSQL(sql);
}

// The column name is put into the text because a placeholder can stand for a value but not for an
// identifier; the two key parts are bound. Callers pass column names as literals.
QVariant plCard(TdmS &dm, const char *sklad, const char *polozka, const char *column)
{
    return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = ? AND PolozkaSkladu = ?")
                                     .arg(QLatin1String(column)),
                                 {QString::fromLatin1(sklad), QString::fromLatin1(polozka)});
}

// Three cards in HL with stock and last trades, one of them already in P2 with its own name.
void plCards(TdmS &dm)
{
    // Emptying the warehouses leaves HL and P2 as the whole list. SCENIK is not emptied, so the
    // four cards are added to whatever it holds.
    plExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    plExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    // MOUKA has a non-zero value in each column the copy must reset, so a value carried over would
    // show. SUL is in both warehouses with different names, prices and stock (4 and 1), so
    // overwriting the target's card would show as well.
    plExec(dm, QStringLiteral(
                   "INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, NakupniCena, ProdejniCena, Marze, "
                   "Mnozstvi, SkladovaCena, Blokace, Rezervace, Objednano, DatPosNakupu, PosNakcena, DatPosProdeje, "
                   "PosProdCena, ESazbaDPHn, ESazbaDPHp) VALUES "
                   "('HL', 'MOUKA', 'Mouka', 'Z', 20, 25, 25, 7, 20, 1, 2, 3, '2026-03-01', 20, '2026-03-02', 25, 21, 21), "
                   "('HL', 'CUKR', 'Cukr', 'Z', 18, 23.4, 30, 5, 18, 0, 0, 0, NULL, 0, NULL, 0, 21, 21), "
                   "('HL', 'SUL', 'Sůl', 'Z', 8, 12, 50, 4, 8, 0, 0, 0, NULL, 0, NULL, 0, 21, 21), "
                   "('P2', 'SUL', 'Sůl z pobočky', 'Z', 9, 13, 44, 1, 9, 0, 0, 0, NULL, 0, NULL, 0, 21, 21)"));
    // The rows went in by SQL, past the dataset, so taCenik has to reload to see them.
    dm.taCenik->Refresh();
}

} // namespace

// The copy adds the cards the target lacks, with the source's prices and margins but no stock, no stock
// price, nothing blocked, reserved or ordered and no last trades; a card the target has stays its own.
TEST_F(PriceListCopy, AddsTheMissingCardsWithoutTheirStock)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plCards(dm);
        // Starts at a value no count can have, so the 2 below must have been set by the call.
        int copied = -1;
        QString error;
        ASSERT_TRUE(KopieCeniku(dm, QStringLiteral("HL"), QStringLiteral("P2"), copied, error)) << error.toStdString();
        // MOUKA and CUKR are missing from P2; SUL is there already and is not counted.
        EXPECT_EQ(copied, 2);
        EXPECT_EQ(plCard(dm, "P2", "MOUKA", "Nazev").toString(), QStringLiteral("Mouka"));
        EXPECT_DOUBLE_EQ(plCard(dm, "P2", "MOUKA", "ProdejniCena").toDouble(), 25);
        EXPECT_DOUBLE_EQ(plCard(dm, "P2", "MOUKA", "Marze").toDouble(), 25);
        // A NULL variant also converts to 0, so this loop accepts an empty column as well as a
        // stored zero. The two dates after it must be NULL.
        for (const char *column :
             {"Mnozstvi", "SkladovaCena", "Blokace", "Rezervace", "Objednano", "PosNakcena", "PosProdCena"})
            EXPECT_DOUBLE_EQ(plCard(dm, "P2", "MOUKA", column).toDouble(), 0) << column;
        EXPECT_TRUE(plCard(dm, "P2", "MOUKA", "DatPosNakupu").isNull());
        EXPECT_TRUE(plCard(dm, "P2", "MOUKA", "DatPosProdeje").isNull());
        EXPECT_EQ(plCard(dm, "P2", "SUL", "Nazev").toString(), QStringLiteral("Sůl z pobočky"));
        EXPECT_DOUBLE_EQ(plCard(dm, "P2", "SUL", "Mnozstvi").toDouble(), 1);
        EXPECT_DOUBLE_EQ(plCard(dm, "HL", "MOUKA", "Mnozstvi").toDouble(), 7) << "the source stays";

        ASSERT_TRUE(KopieCeniku(dm, QStringLiteral("HL"), QStringLiteral("P2"), copied, error));
        EXPECT_EQ(copied, 0) << "a second copy finds nothing missing";
    });
}

// The VAT rates change on the cards named, both rates, and nowhere else.
TEST_F(PriceListCopy, TheVatRateChangesOnTheNamedCardsOnly)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plCards(dm);
        QString error;
        ASSERT_TRUE(ZmenaSazbyDPH(dm, {{QStringLiteral("HL"), QStringLiteral("MOUKA")}, {QStringLiteral("HL"), QStringLiteral("SUL")}},
                                  12, error))
            << error.toStdString();
        EXPECT_DOUBLE_EQ(plCard(dm, "HL", "MOUKA", "ESazbaDPHn").toDouble(), 12);
        EXPECT_DOUBLE_EQ(plCard(dm, "HL", "MOUKA", "ESazbaDPHp").toDouble(), 12);
        EXPECT_DOUBLE_EQ(plCard(dm, "HL", "SUL", "ESazbaDPHp").toDouble(), 12);
        EXPECT_DOUBLE_EQ(plCard(dm, "HL", "CUKR", "ESazbaDPHp").toDouble(), 21);
        // P2 has a card with the same item code as one of the named cards; matching by code
        // without the warehouse would turn its 21 into 12.
        EXPECT_DOUBLE_EQ(plCard(dm, "P2", "SUL", "ESazbaDPHp").toDouble(), 21);
    });
}

// An account the cards may carry is in the chart and has no analytical accounts below it.
TEST_F(PriceListCopy, AnAccountForTheCardsMustTakePostings)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plExec(dm, QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, PSMD, PSD, ObratMD, ObratD, PocetAU) VALUES "
                                  "('999', '999', 0, 0, 0, 0, 1), ('999100', '999', 0, 0, 0, 0, 0)"));
        const struct
        {
            const char *name;
            const char *ucet;
            bool lze;
        } cases[] = {
            {"an analytical account", "999100", true},
            {"a synthetic account with analytical ones", "999", false},
            {"an account missing from the chart", "999777", false},
            {"a name with an apostrophe", "99' OR '1'='1", false},
        };
        // The expected answers follow the two inserted rows: 999 has PocetAU 1 and is refused,
        // 999100 has 0 and is accepted. The text with apostrophes has to be compared as one whole
        // value; read as part of a condition it would match any row.
        for (const auto &c : cases)
            EXPECT_EQ(UcetKartyLzeUctovat(dm, QString::fromUtf8(c.ucet)), c.lze) << c.name;
    });
}

// The account goes onto the cards named and no other; an empty account empties theirs.
TEST_F(PriceListCopy, TheAccountIsFilledOnTheNamedCardsOnly)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plCards(dm);
        // Gives the four cards a common starting account, so an untouched card is recognised by
        // 132000.
        plExec(dm, QStringLiteral("UPDATE SCENIK SET Ucet = '132000'"));
        const QList<QPair<QString, QString>> karty{{QStringLiteral("HL"), QStringLiteral("MOUKA")},
                                                   {QStringLiteral("HL"), QStringLiteral("SUL")}};
        QString error;
        ASSERT_TRUE(NaplneniUctu(dm, karty, QStringLiteral("132100"), error)) << error.toStdString();
        EXPECT_EQ(plCard(dm, "HL", "MOUKA", "Ucet").toString(), QStringLiteral("132100"));
        EXPECT_EQ(plCard(dm, "HL", "SUL", "Ucet").toString(), QStringLiteral("132100"));
        EXPECT_EQ(plCard(dm, "HL", "CUKR", "Ucet").toString(), QStringLiteral("132000"));
        EXPECT_EQ(plCard(dm, "P2", "SUL", "Ucet").toString(), QStringLiteral("132000"));

        ASSERT_TRUE(NaplneniUctu(dm, karty, QString(), error)) << error.toStdString();
        // isEmpty holds for NULL and for an empty text alike, so either way of emptying the
        // account passes.
        EXPECT_TRUE(plCard(dm, "HL", "MOUKA", "Ucet").toString().isEmpty());
        EXPECT_TRUE(plCard(dm, "HL", "SUL", "Ucet").toString().isEmpty());
        EXPECT_EQ(plCard(dm, "HL", "CUKR", "Ucet").toString(), QStringLiteral("132000"));
    });
}
