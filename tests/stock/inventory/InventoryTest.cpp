/*
 * Checks the making of inventory documents without the dialog, by calling VytvorInventuru and
 * reading the database afterwards. invStock writes the series, cards and movements, invOrder
 * describes what to make, and invDocuments turns the written headers and items into text lines, so
 * a case compares whole documents at once. The progress callbacks do more than count steps: one
 * answers the question about negative stock and another changes the database in the middle of a
 * run.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/inventory/Inventory.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using Inventory = StockProgram;

// The values are bound in order to the question marks of the statement.
void invExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

QVariant invValue(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.dbS()->SelectValue(sql, values);
}

// An inventory series, flour and salt in HL with 16 kg of flour at 15, 3 kg of flour in P2 at 8, the salt sold
// out; an April receipt after the inventory day.
void invStock(TdmS &dm)
{
    // Only the series of agenda SO are replaced; those of other agendas stay as the company has
    // them.
    invExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    invExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                               "('YI', 'Inventury', 'SO', 'I', '0001')"));
    invExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    invExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    invExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    invExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, 1)"));
    // The parameters were changed by SQL behind the dataset's back, so it has to read them again,
    // or it would go on with the row deleted above.
    dm.taSklPar->Refresh();
    // The card prices match the movements. For flour in HL, 10 x 12 + 10 x 18 - 4 x 15 = 240 for
    // 16 kg, which is 15 per kg; in P2 it is 3 kg at 8.
    invExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, Ucet, SkladovaCena) "
                               "VALUES ('HL', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 15), ('HL', 'SUL', 'Sůl', 'Z', 'kg', "
                               "'132', 5), ('P2', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 8)"));
    // Quantities are signed, issues being negative. The last movement, 5 kg on 2 April, lies after
    // the inventory day; counting it would give 21 kg instead of 16.
    struct
    {
        const char *sklad, *polozka, *datum;
        double adit, cena;
    } movements[] = {{"HL", "MOUKA", "2026-03-02", 10, 12}, {"HL", "MOUKA", "2026-03-04", 10, 18},
                     {"HL", "MOUKA", "2026-03-05", -4, 15}, {"P2", "MOUKA", "2026-03-03", 3, 8},
                     {"HL", "SUL", "2026-03-06", 2, 5},     {"HL", "SUL", "2026-03-07", -2, 5},
                     {"HL", "MOUKA", "2026-04-02", 5, 20}};
    int klic = 1;
    // Keys run from 1 to 7 in the order of the table. The direction follows the sign of the
    // quantity, so an issue of 4 kg is stored as direction -1 with quantity -4.
    for (const auto &m : movements)
        invExec(dm, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, "
                                   "SkladovaCena) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {klic++, QString::fromLatin1(m.sklad), QString::fromLatin1(m.polozka), QString::fromLatin1(m.datum),
                 m.adit > 0 ? 1 : -1, m.adit, m.cena});
}

// Each document: its text and its items as "warehouse/item book@price counted".
QStringList invDocuments(TdmS &dm)
{
    QStringList result;
    // invValue returns a single value, so the documents are counted first and then read one by one
    // by their offset.
    const int count = invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH WHERE DoklSRada = 'YI'")).toInt();
    for (int i = 0; i < count; ++i) {
        // The offset needs a fixed order to step through the documents. Numbers are texts, and
        // with leading zeros as in 0001 their text order is also their numeric order.
        const QString cislo = invValue(dm, QStringLiteral("SELECT DoklSCislo FROM SKLOPERH WHERE DoklSRada = 'YI' ORDER BY "
                                                          "DoklSCislo LIMIT 1 OFFSET %1")
                                               .arg(i))
                                  .toString();
        QString line = invValue(dm, QStringLiteral("SELECT Text FROM SKLOPERH WHERE DoklSRada = 'YI' AND DoklSCislo = ?"),
                                {cislo})
                           .toString();
        const int items =
            invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'YI' AND DoklSCislo = ?"), {cislo})
                .toInt();
        // The item count kept in the header must agree with the rows really written; this is
        // checked here for each document that is read.
        EXPECT_EQ(invValue(dm, QStringLiteral("SELECT PocetPolozek FROM SKLOPERH WHERE DoklSRada = 'YI' AND DoklSCislo = ?"),
                           {cislo})
                      .toInt(),
                  items);
        for (int j = 0; j < items; ++j) {
            // Reads one column of the j-th item. A column name can't be bound as a value, so it is
            // put into the text of the statement, while the document number is bound. The same
            // sorting in each call keeps the columns of one item together.
            const auto item = [&](const char *column) {
                return invValue(dm, QStringLiteral("SELECT %1 FROM SKLOPERP WHERE DoklSRada = 'YI' AND DoklSCislo = ? "
                                                   "ORDER BY Sklad, PolozkaSkladu LIMIT 1 OFFSET %2")
                                        .arg(QLatin1String(column))
                                        .arg(j),
                                {cislo});
            };
            // A dash stands for a null counted quantity, which means not counted yet and must
            // differ from a counted 0. Flour in HL thus reads HL/MOUKA 16@15 -.
            line += QStringLiteral(" | %1/%2 %3@%4 %5")
                        .arg(item("Sklad").toString(), item("PolozkaSkladu").toString())
                        .arg(item("PCMnozstvi").toDouble())
                        .arg(item("JednCena").toDouble())
                        .arg(item("Mnozstvi").isNull() ? QStringLiteral("-") : item("Mnozstvi").toString());
            EXPECT_TRUE(item("Inventura").toBool());
        }
        result << line;
    }
    return result;
}

// The default day lies between the last March movement and the April receipt. The warehouse may be
// empty when all warehouses are asked for.
TInventuraZadani invOrder(const char *sklad, bool vsechny, bool zaSklad, const QDate &datum = QDate(2026, 3, 31))
{
    TInventuraZadani z;
    z.Sklad = QString::fromLatin1(sklad);
    z.DoklRada = QStringLiteral("YI");
    z.Datum = datum;
    z.VsechnySklady = vsechny;
    z.DokladZaSklad = zaSklad;
    return z;
}

} // namespace

// One warehouse, all warehouses in one document, or one document each: the book quantities at the day,
// nothing counted yet, no movement.
TEST_F(Inventory, TheDocumentsOfOneOrAllWarehouses)
{
    // Salt is in none of the expected documents, because its stock is 2 - 2 = 0. On 1 February no
    // movement has happened yet, and the result is still a header, just with no items.
    struct Case
    {
        const char *name;
        TInventuraZadani zadani;
        QStringList documents;
    } cases[] = {
        {"one warehouse", invOrder("HL", false, false),
         {QStringLiteral("Inventura skladu HL ke dni 31.03.2026 | HL/MOUKA 16@15 -")}},
        {"all warehouses in one document", invOrder("", true, false),
         {QStringLiteral("Inventura všech skladů ke dni 31.03.2026 | HL/MOUKA 16@15 - | P2/MOUKA 3@8 -")}},
        {"a document per warehouse", invOrder("", true, true),
         {QStringLiteral("Inventura skladu HL ke dni 31.03.2026 | HL/MOUKA 16@15 -"),
          QStringLiteral("Inventura skladu P2 ke dni 31.03.2026 | P2/MOUKA 3@8 -")}},
        {"a warehouse with a card per warehouse ignored", invOrder("P2", false, true),
         {QStringLiteral("Inventura skladu P2 ke dni 31.03.2026 | P2/MOUKA 3@8 -")}},
        {"no stock at all: one document without items", invOrder("HL", false, false, QDate(2026, 2, 1)),
         {QStringLiteral("Inventura skladu HL ke dni 01.02.2026")}},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        invStock(dm);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            invExec(dm, QStringLiteral("DELETE FROM SKLOPERH"));
            invExec(dm, QStringLiteral("DELETE FROM SKLOPERP"));
            // Numbering starts again at 0001, so each case begins from the same state.
            invExec(dm, QStringLiteral("UPDATE LDOKLADY SET PristiCislo = '0001' WHERE Rada = 'YI'"));
            int documentSteps = 0, itemSteps = 0, lastItems = 0;
            TInventuraPrubeh prubeh;
            prubeh.Doklady = [&](int) { ++documentSteps; };
            // The last value is kept as well as the number of calls, because the run has to finish
            // at 100 even when there are no items.
            prubeh.Polozky = [&](int p) {
                ++itemSteps;
                lastItems = p;
            };
            QString error;
            EXPECT_EQ(VytvorInventuru(dm, c.zadani, prubeh, error), TInventuraVysledek::Vytvorena) << error.toStdString();
            EXPECT_EQ(invDocuments(dm), c.documents);
            // An inventory lists the book stock and must not change it, so no movement may carry
            // its series.
            EXPECT_EQ(invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPOHYBY WHERE DoklRada = 'YI'")).toInt(), 0);
            EXPECT_EQ(lastItems, 100);
            // At least one report is expected for each document; more are allowed.
            EXPECT_GE(documentSteps, c.documents.size());
        }
    });
}

// Negative stock in the history asks whether to go on; a document that cannot be written leaves none.
TEST_F(Inventory, ItStopsWholeOrGoesOn)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        invStock(dm);
        // Salt is at 0 after 7 March, so this issue takes it to -1 before the inventory day. Key
        // 90 keeps clear of the keys 1 to 7 used by invStock.
        invExec(dm, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, "
                                   "SkladovaCena) VALUES (90, 'HL', 'SUL', '2026-03-08', -1, -1, 5)"));
        struct Case
        {
            const char *name;
            bool goOn;
            TInventuraVysledek result;
            int documents;
        } cases[] = {
            {"the user stops", false, TInventuraVysledek::Prerusena, 0},
            {"the user goes on", true, TInventuraVysledek::Vytvorena, 1},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            invExec(dm, QStringLiteral("DELETE FROM SKLOPERH"));
            int asked = 0, documentsDone = 0, itemsDone = 0;
            TInventuraPrubeh prubeh;
            // Unlike in the test above, the last reported percentage is kept here, not the number
            // of calls.
            prubeh.Doklady = [&](int p) { documentsDone = p; };
            prubeh.Polozky = [&](int p) { itemsDone = p; };
            // The return value decides: true goes on, false interrupts the run.
            prubeh.PokracovatPresZaporneStavy = [&] {
                ++asked;
                return c.goOn;
            };
            QString error;
            EXPECT_EQ(VytvorInventuru(dm, invOrder("HL", false, false), prubeh, error), c.result);
            // One question covers the whole run, whatever the answer.
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(documentsDone, 100); // the bars end full whichever way it ends
            EXPECT_EQ(itemsDone, 100);
            // After a stop no header may be left; going on writes the one document of HL.
            EXPECT_EQ(invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")).toInt(), c.documents);
        }
        // The next run sets no handler for the question, so the negative stock has to be removed
        // before it.
        invExec(dm, QStringLiteral("DELETE FROM SPOHYBY WHERE Klic = 90"));

        // the series is gone (another station removed it) when the second warehouse's document takes its
        // number: neither document is left, and the series is back
        invExec(dm, QStringLiteral("DELETE FROM SKLOPERH"));
        invExec(dm, QStringLiteral("DELETE FROM SKLOPERP"));
        TInventuraPrubeh prubeh;
        int headers = 0;
        // Runs in the middle of the inventory. The counter limits the delete to the first report,
        // so the first document gets its number and the second finds no series.
        prubeh.Doklady = [&](int) {
            if (++headers == 1)
                invExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'YI'"));
        };
        QString error;
        EXPECT_EQ(VytvorInventuru(dm, invOrder("", true, true), prubeh, error), TInventuraVysledek::Chyba);
        // Only the beginning of the message is compared; what follows it is left open.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Hlavičku inventury nelze zapsat"))) << error.toStdString();
        EXPECT_EQ(invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")).toInt(), 0);
        // The delete went through the same database object as the documents, so the series coming
        // back shows that everything since the start of the run was undone together.
        EXPECT_EQ(invValue(dm, QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'YI'")).toInt(), 1);
        EXPECT_EQ(invValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP")).toInt(), 0);
    });
}
