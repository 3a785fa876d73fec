/*
 * Checks the stock lookup and helper functions against a company database that the fixture opens
 * through inCompany. A test writes its rows with plain SQL, calls the functions with the stock
 * data module dmS(), and compares the return value, the output parameters and sometimes the rows
 * stored afterwards. Stock parameters are the shared state to watch: the tests change them by SQL
 * behind the taSklPar dataset, so it is refreshed before a function that depends on them is
 * called. Tables of named cases drive the longer tests, and SCOPED_TRACE puts the case name into a
 * failure.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/operations/Availability.h"
#include "stock/operations/StockLookups.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using StockLookups = StockProgram;

// The text is decoded as UTF-8 because the statements carry Czech names in their literals. Values
// are bound to the question marks in order, which also keeps dates and booleans out of the SQL
// text.
void slExec(TdmS &dm, const char *sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(QString::fromUtf8(sql), values);
}

// Stock parameters: valued stock, issues below zero as given.
void slParameters(TdmS &dm, bool oceneni, bool minusProdej)
{
    // The row is replaced rather than updated, so a call can be repeated within one test and still
    // leave a single row with ID 1. Columns not named in the insert fall back to the database's
    // defaults, whatever an earlier call stored.
    slExec(dm, "DELETE FROM SPARAMSKL");
    slExec(dm, "INSERT INTO SPARAMSKL (ID, OceneniSkladu, MinusProdej) VALUES (1, ?, ?)", {oceneni, minusProdej});
    // The SQL above went past the open dataset. Without the refresh, code reading the parameters
    // through taSklPar could still see the previous row.
    dm.taSklPar->Refresh();
}

// The series of stock operations of each kind, and of invoices.
void slSeries(TdmS &dm)
{
    // Series of agenda SO are cleared so that the lookups by kind find just the ones below. Series
    // of the invoice agendas are left alone, and QF and QG are added beside them.
    slExec(dm, "DELETE FROM LDOKLADY WHERE Agenda = 'SO'");
    slExec(dm, "INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
               "('QP', 'Příjemky', 'SO', 'N', '0001'), ('QV', 'Výdejky', 'SO', 'R', '0001'), "
               "('QPR', 'Převody', 'SO', 'S', '0001'), ('QI', 'Inventury', 'SO', 'I', '0001'), "
               "('QF', 'Přijaté', 'PF', 'F', '0001'), ('QG', 'Vydané', 'VF', 'F', '0001')");
}

} // namespace

// Documents found by their designation: series and number split by the longest series, then the header.
TEST_F(StockLookups, DocumentsByTheirDesignation)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        slSeries(dm);
        // Two headers are stored, one for each of the series that share a prefix. No header has
        // the number 0008, so a designation can be split correctly and still not be found.
        slExec(dm, "INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu) VALUES "
                   "('QP', '0007', 'QP0007', 'SO', 'N'), ('QPR', '0002', 'QPR0002', 'SO', 'S')");
        slExec(dm, "INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda) VALUES ('QF', '0003', 'QF0003', 'PF')");
        struct Row
        {
            const char *name;
            const char *agenda;
            const char *doklad;
            // Whether a header is stored, which is separate from whether the text could be split.
            // QP0008 is expected to give QP and 0008 although the result is false.
            bool found;
            // Expected parts, empty when no series fits. For QPR0002 both QP and QPR match the
            // beginning; taking the shorter one would leave R0002 as the number, so the longer one
            // must win and give 0002.
            const char *rada, *cislo;
        } rows[] = {
            {"stock operation", "SO", "QP0007", true, "QP", "0007"},
            {"longest series wins", "SO", "QPR0002", true, "QPR", "0002"},
            {"number not stored", "SO", "QP0008", false, "QP", "0008"},
            {"empty text", "SO", "", false, "", ""},
            {"unknown series", "SO", "XX0007", false, "", ""},
            {"received invoice", "PF", "QF0003", true, "QF", "0003"},
            {"issued invoice not stored", "VF", "QF0003", false, "QF", "0003"},
            {"other agenda", "O", "QF0003", false, "", ""},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            QString rada, cislo;
            const QString doklad = QString::fromLatin1(row.doklad);
            // Stock operations have a function of their own without an agenda; the other cases
            // pass theirs on. Asked for VF, QF0003 is still split by a series that belongs to PF,
            // so the split is not confined to the agenda's own series, while the search for the
            // header is. Agenda O gives no parts at all.
            const bool found = qstrcmp(row.agenda, "SO") == 0
                                   ? FindSklOperDoklad(dm, doklad, rada, cislo)
                                   : FindFakturaDoklad(dm, QString::fromLatin1(row.agenda), doklad, rada, cislo);
            EXPECT_EQ(found, row.found);
            EXPECT_EQ(rada, QString::fromLatin1(row.rada));
            EXPECT_EQ(cislo, QString::fromLatin1(row.cislo));
        }
    });
}

// The free stock of a card against an issue: quantity less blocked less the minimum, with what the edited
// item took counted free again.
TEST_F(StockLookups, TheAvailabilityOfAnIssue)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The free stock in the cases below is 10 - 2 - 3 = 5. There is no card CUKR, which serves
        // the cases of a missing card.
        slExec(dm, "INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Mnozstvi, Blokace, MinMnozstvi) "
                   "VALUES ('HL', 'MOUKA', 'Mouka', 10, 2, 3)");
        struct Row
        {
            const char *name;
            const char *polozka;
            bool minusProdej;
            // An issue is passed as a negative previous quantity: -4 means the edited item already
            // took 4. The limit is then 5 + 4 = 9, so 9 passes and 9.5 is refused.
            double previous, requested;
            // The previous quantity counts only when editing is set. The same -4 and 9 with
            // editing unset are measured against 5 and refused.
            bool editing, accepted;
            // Null for accepted cases, where no refusal appears. The number has three decimals and
            // is padded on the left to six characters, hence the blank in front of 5.500 and none
            // before 24.000.
            const char *shown; // the quantity in the refusal
        } rows[] = {
            {"new issue of the free stock", "MOUKA", false, 0, 5, false, true, nullptr},
            {"new issue above it", "MOUKA", false, 0, 5.5, false, false, " 5.500"},
            {"edited issue that took 4", "MOUKA", false, -4, 9, true, true, nullptr},
            {"edited issue above free and taken", "MOUKA", false, -4, 9.5, true, false, " 9.500"},
            {"previous of a new item does not count", "MOUKA", false, -4, 9, false, false, " 9.000"},
            {"nothing asked", "MOUKA", false, 0, 0, false, true, nullptr},
            {"a negative request", "MOUKA", false, 0, -3, false, true, nullptr},
            {"two boxes of twelve", "MOUKA", false, 0, 24, false, false, "24.000"},
            {"missing card", "CUKR", false, 0, 1, false, false, " 1.000"},
            {"below zero allowed", "MOUKA", true, 0, 500, false, true, nullptr},
            {"below zero allowed, missing card", "CUKR", true, 0, 1, false, true, nullptr},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // Set again for each case, because the last two cases allow issues below zero. There
            // even 500 pieces or a card that does not exist are accepted.
            slParameters(dm, false, row.minusProdej);
            // Messages pile up over the cases, so the count before the call is kept and only the
            // difference is judged.
            const std::size_t asked = messages->Asked().size();
            EXPECT_EQ(CheckDostupnost(dm, QStringLiteral("HL"), QString::fromLatin1(row.polozka), row.previous,
                                      row.requested, row.editing),
                      row.accepted);
            // An accepted request must also be silent. The loop goes on here because there is no
            // text to compare, and row.shown is null for these cases.
            if (row.accepted) {
                EXPECT_EQ(messages->Asked().size(), asked);
                continue;
            }
            // Asserted rather than expected: if no message came, Last() would not be this case's
            // refusal and the comparisons below would mislead.
            ASSERT_EQ(messages->Asked().size(), asked + 1);
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Ceník"));
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Na skladě není požadované množství %1 jednotek. Změňte "
                                                            "požadované množství")
                                                 .arg(QString::fromLatin1(row.shown)));
        }
    });
}

// A transfer's target card copied from its source: descriptive fields and prices, never the stock.
TEST_F(StockLookups, TheTargetCardOfATransfer)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The rows set up two separate conditions in the target warehouse P2. SUL has the same bar
        // code as MOUKA in HL, and CUKR exists in P2 but not in HL.
        slExec(dm, "INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, CarovyKod, TypPolozky, Jednotka, NakupniCena, "
                   "ProdejniCena, Mnozstvi, SkladovaCena, GenerovatPohyb) VALUES "
                   "('HL', 'MOUKA', 'Mouka hladká', '8590001', 'Z', 'kg', 12, 18, 40, 13.5, 1), "
                   "('P2', 'SUL', 'Sůl', '8590001', 'Z', 'kg', 5, 8, 3, 5, 1), "
                   "('P2', 'CUKR', 'Cukr z pobočky', '', 'Z', 'kg', 20, 25, 7, 20, 1)");
        QStringList messages;
        // A bar code shared with another card of the target warehouse does not stop the copy. The
        // call succeeds and reports the clash in messages.
        ASSERT_TRUE(KopirujCenikDoSkladu(dm, QStringLiteral("HL"), QStringLiteral("P2"), QStringLiteral("MOUKA"),
                                         messages));
        EXPECT_EQ(messages, QStringList{QStringLiteral("V cílovém skladu P2 existuje položka, která má stejný čárový "
                                                       "kód 8590001 jako položka vytvářená")});
        TStockRecord copy;
        ASSERT_TRUE(GetCenikZaznam(dm, QStringLiteral("P2"), QStringLiteral("MOUKA"), copy));
        EXPECT_EQ(copy.Text("Nazev"), QStringLiteral("Mouka hladká"));
        EXPECT_EQ(copy.Number("NakupniCena"), 12);
        EXPECT_EQ(copy.Number("ProdejniCena"), 18);
        EXPECT_TRUE(copy.Flag("GenerovatPohyb"));
        // The source has a quantity of 40 and a stock price of 13.5. Both start at zero in the
        // copy, since copying a card moves no goods.
        EXPECT_EQ(copy.Number("Mnozstvi"), 0);
        EXPECT_EQ(copy.Number("SkladovaCena"), 0);

        // a card there already stays as it is
        ASSERT_TRUE(KopirujCenikDoSkladu(dm, QStringLiteral("HL"), QStringLiteral("P2"), QStringLiteral("CUKR"),
                                         messages));
        // The list still held the bar code warning from the previous call, so its being empty
        // shows that a call starts it afresh. Success here also shows that an existing target card
        // is enough, as HL has no card CUKR to copy from.
        EXPECT_TRUE(messages.isEmpty());
        ASSERT_TRUE(GetCenikZaznam(dm, QStringLiteral("P2"), QStringLiteral("CUKR"), copy));
        EXPECT_EQ(copy.Text("Nazev"), QStringLiteral("Cukr z pobočky"));
        // Quantity 7 is what was inserted at the start; the copy would have shown zero, as it did
        // for MOUKA.
        EXPECT_EQ(copy.Number("Mnozstvi"), 7);

        // without a source card there is no target card, and the caller hears why
        EXPECT_FALSE(KopirujCenikDoSkladu(dm, QStringLiteral("HL"), QStringLiteral("P2"), QStringLiteral("DROZDI"),
                                          messages));
        EXPECT_EQ(messages.size(), 1);
        // The failed call must not leave a partly filled card behind in P2.
        EXPECT_FALSE(GetCenikZaznam(dm, QStringLiteral("P2"), QStringLiteral("DROZDI"), copy));
    });
}

// A header a program makes: its number from the series in the unit of its write, past numbers used by hand.
TEST_F(StockLookups, AHeaderMadeByAProgram)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        slSeries(dm);
        // These two headers are written by SQL and do not advance the series, whose next number is
        // still 0001. This imitates numbers entered by hand.
        slExec(dm, "INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu) VALUES "
                   "('QP', '0001', 'QP0001', 'SO', 'N'), ('QP', '0002', 'QP0002', 'SO', 'N')");
        TNovaSklOperH h;
        h.Rada = QStringLiteral("QP");
        h.Faktura = QStringLiteral("QF0003");
        h.Firma = QStringLiteral("MLYN");
        h.FirmaNazev = QStringLiteral("Mlýn Tábor");
        h.Datum = QDate(2026, 3, 4);
        QString doklad, message;
        ASSERT_TRUE(CreateSklOperH(dm, h, doklad, message)) << message.toStdString();
        // The series offers 0001, which is taken, as is 0002, so the header gets 0003. The series
        // must then stand at 0004, one past the number used and not one past the number it
        // offered.
        EXPECT_EQ(doklad, QStringLiteral("QP0003"));
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'QP'")).toString(),
                  QStringLiteral("0004"));
        // The test leaves the direction out of h, yet the header of series QP, whose kind is N,
        // must be stored as a receipt.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Prijem FROM SKLOPERH WHERE DokladS = 'QP0003'")).toBool(), true);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT FirmaNazev FROM SKLOPERH WHERE DokladS = 'QP0003'")).toString(),
                  QStringLiteral("Mlýn Tábor"));
        QString max;
        // This reads the highest number among the stored documents, so it gives 0003 while the
        // series already points to 0004.
        EXPECT_TRUE(GetMaxSklOperCislo(dm, QStringLiteral("QP"), QStringLiteral("N"), max));
        EXPECT_EQ(max, QStringLiteral("0003"));

        // The rest of h stays valid, so the unknown series is the one reason for the refusal.
        // doklad still holds QP0003 from the successful call, and its being empty below shows that
        // a failure clears it.
        h.Rada = QStringLiteral("XX");
        EXPECT_FALSE(CreateSklOperH(dm, h, doklad, message));
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(doklad.isEmpty());
    });
}

// Series kinds, movement type kinds, a document's sums and later movements of its cards.
TEST_F(StockLookups, KindsSumsAndLaterMovements)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        slSeries(dm);
        slExec(dm, "DELETE FROM STYPPOH"); // only the types below, not a new company's own
        // The codes are not inserted in alphabetical order: V01 comes before PV. The cases below
        // use this to see which type is returned as the first.
        slExec(dm, "INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                   "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0), ('PS', 'Počáteční stav', 1, 0, 1), "
                   "('PP', 'Převod příjem', 1, 1, 0), ('PV', 'Převod výdej', 0, 1, 0)");
        EXPECT_TRUE(IsRadaInventura(dm, QStringLiteral("QI")));
        EXPECT_FALSE(IsRadaInventura(dm, QStringLiteral("QPR")));
        EXPECT_TRUE(IsRadaPrevod(dm, QStringLiteral("QPR")));
        QString rada;
        // The result is the number of series of that kind, and rada receives the series found.
        EXPECT_EQ(GetRadaSkladovychOperaci(dm, QStringLiteral("R"), rada), 1);
        EXPECT_EQ(rada, QStringLiteral("QV"));
        // Kind F exists in the series table, but only for the invoice series QF and QG among those
        // inserted here. The zero shows that series outside agenda SO are not counted.
        EXPECT_EQ(GetRadaSkladovychOperaci(dm, QStringLiteral("F"), rada), 0);

        struct Row
        {
            const char *name;
            // prijem is matched both ways, but pocStav and prevod narrow the choice only when set.
            // Receipts with both unset therefore count P01, PS and PP, which makes three, and not
            // P01 alone.
            bool prijem, pocStav, prevod;
            int count;
            // The first type by code, not by insertion: of the issues V01 and PV, it is PV. It is
            // empty when nothing fits.
            const char *first;
        } kinds[] = {
            {"receipts", true, false, false, 3, "P01"},       {"issues", false, false, false, 2, "PV"},
            {"opening receipts", true, true, false, 1, "PS"}, {"transfer receipts", true, false, true, 1, "PP"},
            {"transfer issues", false, false, true, 1, "PV"}, {"opening issues", false, true, false, 0, ""},
        };
        for (const Row &row : kinds) {
            SCOPED_TRACE(row.name);
            // Declared inside the loop so that a case without a match cannot show the type left by
            // the case before.
            TTypPohybuInfo first;
            EXPECT_EQ(FindTypPohybu(dm, row.prijem, row.pocStav, row.prevod, first), row.count);
            EXPECT_EQ(first.TypPohybu, QString::fromLatin1(row.first));
        }
        // Mind the order of the flags: here transfer comes before opening stock, while
        // FindTypPohybu takes opening stock first. PP is stored as receipt 1, transfer 1, opening
        // 0 and so matches; P01 fails on the transfer flag.
        EXPECT_TRUE(IsTypPohybuShodny(dm, QStringLiteral("PP"), true, true, false));
        EXPECT_FALSE(IsTypPohybuShodny(dm, QStringLiteral("P01"), true, true, false));
        // A code that is not stored does not fail the comparison when all three flags are unset.
        EXPECT_TRUE(IsTypPohybuShodny(dm, QStringLiteral("NIC"), false, false, false));
        // The letter is compared with its case: a small f is refused, while a capital D is
        // accepted below.
        EXPECT_FALSE(IsTypDokladuFDJ(QStringLiteral("f")));
        EXPECT_TRUE(IsTypDokladuFDJ(QStringLiteral("D")));

        // The third row belongs to document 0002. Its 100 pieces at 3 would add 300 to the sum if
        // the number were left out of the condition.
        slExec(dm, "INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Mnozstvi, JednCena) VALUES "
                   "('QP', '0001', 1, 'HL', 'MOUKA', 4, 12.5), ('QP', '0001', 2, 'HL', 'SUL', 2, 3), "
                   "('QP', '0002', 3, 'HL', 'SUL', 100, 3)");
        double soucet = 0;
        int pocet = 0;
        ASSERT_TRUE(SumSklOperP(dm, QStringLiteral("QP"), QStringLiteral("0001"), soucet, pocet));
        // 4 * 12.5 + 2 * 3 = 56, from two items.
        EXPECT_EQ(soucet, 56);
        EXPECT_EQ(pocet, 2);
        // A document without items is a success with zeros. The variables still hold 56 and 2
        // here, so the call must overwrite them.
        ASSERT_TRUE(SumSklOperP(dm, QStringLiteral("QP"), QStringLiteral("0009"), soucet, pocet));
        EXPECT_EQ(soucet, 0);
        EXPECT_EQ(pocet, 0);

        // Document QP 0001 has items of both cards. With the date 5 March only SUL, last moved on
        // 10 March, has a later movement, and one such card is enough.
        slExec(dm, "INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, DatPosPohybu) VALUES "
                   "('HL', 'MOUKA', 'Mouka', ?), ('HL', 'SUL', 'Sůl', ?)",
               {QDate(2026, 3, 1), QDate(2026, 3, 10)});
        slParameters(dm, false, false);
        // The dates would give a later movement, but without valued stock the answer is false. The
        // same call is repeated below with valuation switched on.
        EXPECT_FALSE(HasPozdejsiPohyby(dm, QStringLiteral("SO"), QStringLiteral("QP"), QStringLiteral("0001"),
                                       QDate(2026, 3, 5)))
            << "not valued";
        slParameters(dm, true, false);
        EXPECT_TRUE(HasPozdejsiPohyby(dm, QStringLiteral("SO"), QStringLiteral("QP"), QStringLiteral("0001"),
                                      QDate(2026, 3, 5)));
        // A movement on the very day asked about is not later, so 10 March against 10 March gives
        // false.
        EXPECT_FALSE(HasPozdejsiPohyby(dm, QStringLiteral("SO"), QStringLiteral("QP"), QStringLiteral("0001"),
                                       QDate(2026, 3, 10)));
    });
}

// Reservations follow their document's designation and date, within the document's agenda only.
TEST_F(StockLookups, ReservationsFollowTheirDocument)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Both reservations carry the designation OB 0001 and differ in the agenda. An update that
        // ignored the agenda would change the second one as well.
        slExec(dm, "INSERT INTO SREZERV (Klic, Sklad, PolozkaSkladu, DoklRada, DoklCislo, Agenda, KlicPol, Mnozstvi) "
                   "VALUES (1, 'HL', 'MOUKA', 'OB', '0001', 'O', 1, 2), (2, 'HL', 'MOUKA', 'OB', '0001', 'VF', 1, 3)");
        QString message;
        ASSERT_TRUE(UpdateRezervaceDoklad(dm, QStringLiteral("O"), QStringLiteral("OB"), QStringLiteral("0001"),
                                          QStringLiteral("OB"), QStringLiteral("0005"), message));
        // The date is set under number 0005, which the reservation has only after the call above.
        // With the two calls swapped, no reservation would match.
        ASSERT_TRUE(UpdateRezervaceDatum(dm, QStringLiteral("O"), QStringLiteral("OB"), QStringLiteral("0005"),
                                         QDate(2026, 4, 1), message));
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT DoklCislo FROM SREZERV WHERE Klic = 1")).toString(),
                  QStringLiteral("0005"));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT DoklCislo FROM SREZERV WHERE Klic = 2")).toString(),
                  QStringLiteral("0001"));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT DatumRezervace FROM SREZERV WHERE Klic = 1")).toDate(),
                  QDate(2026, 4, 1));
        // No date was given at the insert, so null shows that the second reservation was not
        // touched.
        EXPECT_TRUE(db.SelectValue(QStringLiteral("SELECT DatumRezervace FROM SREZERV WHERE Klic = 2")).isNull());
    });
}

// The till price of a card is its own when it has one, else its selling price with the VAT added where the
// price list is kept without it, rounded as the card says.
TEST_F(StockLookups, ThePricesOfACard)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        struct Row
        {
            const char *name;
            // The card's own till price, where zero means that it has none and the price is worked
            // out from the selling price.
            double mc;
            bool cenyBezDPH;
            // The place to round to as a power of ten: -2 keeps two decimals, 0 gives whole units,
            // 1 gives tens.
            int order;
            bool nahoru;
            // Traced from the selling price 100.4 and VAT of 21 percent: 100.4 * 1.21 = 121.484,
            // which rounds to 121 in whole units and goes up to 130 in tens. An own price of 99 is
            // returned as it is, with no VAT added.
            double till;
        } rows[] = {
            {"its own till price", 99, true, 0, false, 99},
            {"the selling price as it is", 0, false, -2, false, 100.4},
            {"VAT added, to whole units", 0, true, 0, false, 121},
            {"VAT added, up to tens", 0, true, 1, true, 130},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // Each case inserts the same card and the same parameter row, so both tables are
            // emptied first.
            slExec(dm, "DELETE FROM SCENIK");
            slExec(dm, "DELETE FROM SPARAMSKL");
            slExec(dm, "INSERT INTO SPARAMSKL (ID, CenyBezDPH) VALUES (1, ?)", {row.cenyBezDPH});
            dm.taSklPar->Refresh();
            slExec(dm, "INSERT INTO SCENIK (Sklad, PolozkaSkladu, NakupniCena, ProdejniCena, CenaD1, SkladovaCena, "
                       "MC, ESazbaDPHp, PocetMistMC, ZaokrNahoruMC) VALUES ('HL', 'ROH', 80, 100.4, 95, 81, ?, 21, ?, ?)",
                   {row.mc, row.order, row.nahoru});
            TCenikCeny ceny;
            ASSERT_TRUE(GetCenikCeny(dm, QStringLiteral("HL"), QStringLiteral("ROH"), ceny));
            EXPECT_DOUBLE_EQ(ceny.NakupniCena, 80);
            EXPECT_DOUBLE_EQ(ceny.CenaD1, 95);
            EXPECT_DOUBLE_EQ(ceny.SkladovaCena, 81);
            EXPECT_DOUBLE_EQ(ceny.MC, row.till);
        }
        TCenikCeny ceny;
        // For a card that does not exist, the call returns false and the selling price stays zero.
        EXPECT_FALSE(GetCenikCeny(dm, QStringLiteral("HL"), QStringLiteral("CHL"), ceny));
        EXPECT_DOUBLE_EQ(ceny.ProdejniCena, 0);
    });
}

// A stock operation's invoice is found among the invoices of the agenda asked for.
TEST_F(StockLookups, TheInvoiceOfAStockOperation)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        slSeries(dm);
        slExec(dm, "INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda) VALUES ('QF', '0003', 'QF0003', 'PF')");
        // The second operation has no invoice, which must read as an empty designation and not as
        // an error.
        slExec(dm, "INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Faktura) VALUES "
                   "('QP', '0001', 'QP0001', 'SO', 'N', 'QF0003'), ('QP', '0002', 'QP0002', 'SO', 'N', NULL)");
        struct Row
        {
            const char *name, *agenda, *cislo;
            bool found;
            // The designation is returned whenever the operation names one, even if no such
            // invoice is in the agenda. QF0003 asked for in VF gives false and still fills the
            // text.
            const char *doklad;
        } rows[] = {
            {"a received invoice", "PF", "0001", true, "QF0003"},
            {"not an issued one", "VF", "0001", false, "QF0003"},
            {"no invoice named", "PF", "0002", false, ""},
            {"no such operation", "PF", "0009", false, ""},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // A value that no case expects, so the empty results prove that the function clears
            // the text, also when the operation does not exist.
            QString doklad = QStringLiteral("x");
            EXPECT_EQ(GetSklOperFaktura(dm, QString::fromLatin1(row.agenda), QStringLiteral("QP"),
                                        QString::fromLatin1(row.cislo), doklad),
                      row.found);
            EXPECT_EQ(doklad, QString::fromLatin1(row.doklad));
        }
    });
}

// A card made from an invoice item takes the stock parameters' margins and rounding; only a received
// invoice names its supplier; a second card of the item is refused.
TEST_F(StockLookups, ACardMadeByAProgram)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        slExec(dm, "DELETE FROM SPARAMSKL");
        // These values differ from one another so that a mix-up shows: 25 and 10 for the margins,
        // -1 for the decimal places.
        slExec(dm, "INSERT INTO SPARAMSKL (ID, Marze, MarzeD2, AktualizaceNC, PocetMistPC, ZaokrMCNahoru) VALUES "
                   "(1, 25, 10, 1, -1, 1)");
        dm.taSklPar->Refresh();
        // The fields are filled by position, so adding or moving a member of TNovaKarta shifts the
        // values here. Several neighbours have the same type, and the compiler would not notice.
        TNovaKarta karta{QStringLiteral("PF"), QStringLiteral("HL"), QStringLiteral("MOUKA"), QStringLiteral("859"),
                         QStringLiteral("Mouka hladká"), QStringLiteral("Z"), 12, 18, QStringLiteral("kg"), 12, 12,
                         QStringLiteral("MLYN"), QStringLiteral("Mlýn Tábor")};
        ASSERT_TRUE(InsertCenikKarta(dm, karta));
        // Only the agenda and the item change. The supplier stays filled in, so its absence from
        // the second card comes from the agenda alone.
        karta.Agenda = QStringLiteral("VF");
        karta.PolozkaSkladu = QStringLiteral("CUKR");
        ASSERT_TRUE(InsertCenikKarta(dm, karta));
        // The call is repeated with nothing changed, so HL and CUKR meet the card inserted just
        // before.
        EXPECT_FALSE(InsertCenikKarta(dm, karta)) << "the card exists";

        TStockRecord z;
        ASSERT_TRUE(GetCenikZaznam(dm, QStringLiteral("HL"), QStringLiteral("MOUKA"), z));
        EXPECT_EQ(z.Text("Nazev"), QStringLiteral("Mouka hladká"));
        EXPECT_DOUBLE_EQ(z.Number("ProdejniCena"), 18);
        EXPECT_DOUBLE_EQ(z.Number("Marze"), 25);
        EXPECT_DOUBLE_EQ(z.Number("MarzeD2"), 10);
        EXPECT_TRUE(z.Flag("AktualizaceNC"));
        // The parameters name this setting differently: PocetMistPC becomes PocetMistZ on the
        // card, and ZaokrMCNahoru becomes ZaokrNahoruMC.
        EXPECT_EQ(z.Integer("PocetMistZ"), -1);
        EXPECT_TRUE(z.Flag("ZaokrNahoruMC"));
        EXPECT_TRUE(z.Flag("GenerovatPohyb"));
        EXPECT_FALSE(z.Flag("VyrobniCisla"));
        // The new card starts with no stock; a quantity arises from movements, not from making the
        // card.
        EXPECT_DOUBLE_EQ(z.Number("Mnozstvi"), 0);
        EXPECT_EQ(z.Text("Dodavatel"), QStringLiteral("MLYN"));
        ASSERT_TRUE(GetCenikZaznam(dm, QStringLiteral("HL"), QStringLiteral("CUKR"), z));
        EXPECT_EQ(z.Text("Dodavatel"), QString()) << "an issued invoice names no supplier";
    });
}

// The account fields an account's renaming walks, in their order.
TEST_F(StockLookups, TheAccountFieldsOfTheModule)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The list holds plain pointers to fields of the module's tables; the test does not delete
        // them.
        QList<TField *> list;
        AddUctovaPole(dm, list);
        QStringList names;
        // The name is cut at its first dot, so a table name with an extension gives the bare name
        // in capitals. The cast is unchecked and holds only while the data set of each listed
        // field is a TTable.
        for (const TField *field : list)
            names << static_cast<const TTable *>(field->DataSet())->TableName().section(QLatin1Char('.'), 0, 0).toUpper() + QLatin1Char('.') +
                         field->FieldName();
        // The whole list is compared, so a new account field or a changed order has to be entered
        // here too.
        EXPECT_EQ(names, QStringList({"SCENIK.Ucet", "SPOHYBY.UcetMD", "SPOHYBY.UcetDal", "SKLOPERP.UcetMD",
                                      "SKLOPERP.UcetDal", "SPFH.UcetMD", "SPFH.UcetDal", "SPFP.UcetMD",
                                      "SPFP.UcetDal", "SVFH.UcetMD", "SVFH.UcetDal", "SVFP.UcetMD", "SVFP.UcetDal"}));
    });
}
