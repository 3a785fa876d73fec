/*
 * Checks stock maintenance by typing stock documents into a fresh company, spoiling or changing
 * the stored data, running the maintenance and reading the tables back. Documents go in through
 * the datasets of the stock module, so their own rules write the movements, cards and headers,
 * while damage and set-up go in by direct SQL. Tables are read as sorted text lines, so two states
 * compare as plain lists. Most tests are tables of cases, each run under its name as a trace. The
 * last test starts this same program as a child process, kills it during its maintenance runs and
 * reads what is left in the database.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/RegisterStock.h"
#include "stock/forms/StockModule.h"
#include "stock/maintenance/StockUpkeep.h"

#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"

#include "tests/support/RecordedUpkeepItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <functional>

#include <random>

namespace {

using StockUpkeep = StockProgram;

// Stands in for the user's side of a run. The tests read Captions, Errors and Critical after it,
// and one sets StopAt before it. Each run here gets a new item, so what the item holds comes from
// that run alone.
struct TStockUpkeepItem : RecordedUpkeepItem
{
    TStockUpkeepItem()
        : RecordedUpkeepItem(QStringLiteral("Pekárna"))
    {}
};

// Goes straight to the database, past the datasets and their rules. A dataset that has to see the
// change is refreshed by the caller afterwards. The values are bound to the question marks in
// their order.
void suExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// Series of each kind, two warehouses, the movement types the parameters give goods, flour and salt in HL
// and flour in P2.
void suStock(TdmS &dm)
{
    // Only the series of agenda SO are replaced, so the four below are the only stock series, and
    // series of other agendas stay.
    suExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    // The two-letter series choose the kind of document in suHeader: QP receipts, QV issues, QS
    // transfers, QI inventories. Their TypDokladu is what tells them apart, so a new kind of
    // document needs its own series here.
    suExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001'), ('QV', 'Výdejky', 'SO', 'R', '0001'), "
                              "('QS', 'Převody', 'SO', 'S', '0001'), ('QI', 'Inventury', 'SO', 'I', '0001')"));
    suExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    suExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    // Prijem 1 marks a type that brings goods in, Prevod 1 one used by transfers. The codes are
    // named again in the stock parameters below, and some tests break that link on purpose by
    // naming a code that does not exist here.
    suExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0), ('PP', 'Převod příjem', 1, 1, 0), "
                              "('PV', 'Převod výdej', 0, 1, 0), ('IP', 'Přebytek', 1, 0, 0), ('IV', 'Manko', 0, 0, 0)"));
    // the random documents may issue more than a card holds: maintenance rebuilds a stock below zero as well
    suExec(dm, QStringLiteral("UPDATE SPARAMSKL SET OceneniSkladu = 1, MinusProdej = 1, PTypPohybuZ = 'P01', "
                              "VTypPohybuZ = 'V01', SPTypPZ = 'PP', SVTypPZ = 'PV', IPTypPZ = 'IP', IVTypPZ = 'IV'"));
    // The parameters, cards, warehouses and movement types were written by direct SQL, so their
    // datasets are reread before a document is typed over them.
    dm.taSklPar->Refresh();
    // Cards start with no quantity and no price, so what they hold later comes from documents. P2
    // has a card for flour only, which is why the transfers in these tests move flour and never
    // salt.
    suExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0), "
                              "('HL', 'SUL', 'Sůl', 'Z', 'kg', 1, 0, 0, 0), ('P2', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0)"));
    dm.taCenik->Refresh();
    dm.taSklady->Refresh();
    dm.taTypyPoh->Refresh();
    dm.SetConfirmUsr(false, false);
}

// Types one document header through the dataset's rules. The document's name is the series and
// number together: "QP" and "0001" give "QP0001". suItem names no document, so it has to be called
// after the header its line belongs to. Only transfers pass cilovySklad.
void suHeader(TdmS &dm, const char *rada, const QString &cislo, const QDate &datum, const char *cilovySklad = nullptr)
{
    TFTable &h = *dm.taSklOperH;
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QString::fromLatin1(rada));
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QString::fromLatin1(rada) + cislo);
    // With a null QTime the date and time stand at midnight, so the field holds the plain day.
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(datum, QTime()));
    // On a header the warehouse is the target of a transfer; the source, HL, is given by each
    // item.
    if (cilovySklad)
        h.FieldByName(QStringLiteral("Sklad"))->SetAsString(QString::fromLatin1(cilovySklad));
    h.Post();
}

// Types one item line taken from warehouse HL. For an inventory, mnozstvi is the counted quantity
// and kniha the booked one: 7 counted against 4 booked is a surplus of 3. Other documents leave
// kniha out, and PCMnozstvi is then not touched.
void suItem(TdmS &dm, const char *polozka, double mnozstvi, double cena, std::optional<double> kniha = {})
{
    TFTable &p = *dm.taSklOperP;
    p.Append();
    p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(polozka));
    if (kniha)
        p.FieldByName(QStringLiteral("PCMnozstvi"))->SetAsFloat(*kniha);
    p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    p.Post();
}

// The stored rows of a query, one text line each.
QStringList suRows(TDatabase &db, const QString &sql)
{
    // Reads through a query of its own and not through the module's datasets, so the result is
    // what the database holds and no dataset has to be refreshed first.
    TQuery q(&db);
    q.SetSQL(sql);
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QVariant v = q.Fields(i)->Value();
            // Four fixed decimals keep tiny differences of floating-point sums out of the
            // comparisons, and 2 reads as "2.0000", so expected texts must be written the same
            // way. A null value becomes empty text and can't be told from an empty string.
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4) : v.toString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// What maintenance rebuilds, in the parts it rebuilds each in one unit of work: the movements with the
// cards' quantities, prices and dates; the reservations with the cards' reserved, blocked and ordered
// figures; the stock-operation headers.
std::vector<QStringList> suParts(TDatabase &db)
{
    // The parts have fixed places: 0 movements and cards, 1 reservations, 2 headers. SCENIK is
    // read twice because its columns belong to two different rebuilds, and one of them may be done
    // while the other is not. The sorting makes the lists independent of the order in which rows
    // were written.
    return {
        suRows(db, QStringLiteral("SELECT DoklRada, DoklCislo, KlicPol, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                  "AditMnozstvi, TypPohybu, SkladovaCena, AktStavSkl FROM SPOHYBY ORDER BY DoklRada, "
                                  "DoklCislo, KlicPol, Sklad")) +
            suRows(db, QStringLiteral("SELECT Sklad, PolozkaSkladu, Mnozstvi, SkladovaCena, DatPosNakupu, DatPosProdeje "
                                      "FROM SCENIK ORDER BY Sklad, PolozkaSkladu")),
        suRows(db, QStringLiteral("SELECT DoklRada, DoklCislo, Agenda, KlicPol, Sklad, PolozkaSkladu, AditMnozstvi FROM "
                                  "SREZERV ORDER BY DoklRada, DoklCislo, KlicPol")) +
            suRows(db, QStringLiteral("SELECT Sklad, PolozkaSkladu, Rezervace, Blokace, Objednano FROM SCENIK ORDER BY "
                                      "Sklad, PolozkaSkladu")),
        suRows(db, QStringLiteral("SELECT DoklSRada, DoklSCislo, PocetPolozek, CelkemVlastni, Uctovano FROM SKLOPERH "
                                  "ORDER BY DoklSRada, DoklSCislo")),
    };
}

// Joins the parts into one list, for tests where the whole stock has to match at once. The kill
// test uses suParts itself, as there each part may stand at a different state.
QStringList suState(TDatabase &db)
{
    QStringList state;
    for (const QStringList &part : suParts(db))
        state << part;
    return state;
}

// What a failing program or a hand in the data leaves: movements gone or wrong, cards and headers off.
void suDamage(TDatabase &db)
{
    // Deleted movements show that lost rows are made again; the wrong quantity in the rows that
    // stay shows that existing ones are not simply kept. The items in SKLOPERP are left alone,
    // because the movements are rebuilt from them.
    db.ExecSQL(QStringLiteral("DELETE FROM SPOHYBY WHERE DoklRada = 'QV'"));
    db.ExecSQL(QStringLiteral("UPDATE SPOHYBY SET AditMnozstvi = 77"));
    // There is no condition, so each card is hit in all the figures that the movements and
    // reservations give it.
    db.ExecSQL(QStringLiteral("UPDATE SCENIK SET Mnozstvi = 999, Rezervace = 5, Blokace = 3, SkladovaCena = 1"));
    db.ExecSQL(QStringLiteral("UPDATE SKLOPERH SET PocetPolozek = 0, CelkemVlastni = 0"));
}

// The flag turns on the record checks, which add findings to item.Errors and a step of their own.
// The second option is false in each run here.
void suRun(TdmS &dm, TStockUpkeepItem &item, bool checks = false)
{
    RunStockUpkeep(dm, item, {checks, false});
}

// A random sequence of receipts, issues, transfers and inventories typed through the documents' rules.
void suRandomDocuments(TdmS &dm, unsigned seed)
{
    // A fixed seed gives the same documents on each run of one build, so a failure can be repeated
    // from the seed in the trace. The order of the draws below decides the documents: one more or
    // one fewer changes all that follow.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 3), amount(1, 9);
    int cislo = 0;
    // Twelve documents, one a day from 1 to 12 March 2026, so they are typed in the order of their
    // dates.
    for (int n = 0; n < 12; ++n) {
        const QDate datum = QDate(2026, 3, 1).addDays(n);
        // One counter serves all four series, so a number is used once: if the first two documents
        // are a receipt and an issue, they are QP0001 and QV0002.
        const QString c = QStringLiteral("%1").arg(++cislo, 4, 10, QLatin1Char('0'));
        switch (kind(random)) {
        case 0:
            suHeader(dm, "QP", c, datum);
            // Receipts bring 1 to 9 kg of flour at 11 to 19 a kilogram, so the stock price of
            // flour has to be worked out from differing purchases.
            suItem(dm, "MOUKA", amount(random), 10 + amount(random));
            suItem(dm, "SUL", amount(random), 3);
            break;
        case 1:
            suHeader(dm, "QV", c, datum);
            // Thirds give quantities with no exact decimal form, such as 4 / 3 = 1.3333, which
            // tests the rounding in the rebuilt sums.
            suItem(dm, "MOUKA", amount(random) / 3.0, 20);
            break;
        case 2:
            suHeader(dm, "QS", c, datum, "P2");
            // Halves from 0.5 to 4.5 kg leave HL for P2, so one document changes two cards.
            suItem(dm, "MOUKA", amount(random) / 2.0, 12);
            break;
        default:
            suHeader(dm, "QI", c, datum);
            // The booked quantity is read from the card at the moment of the count, as the
            // documents before it left it. With 7 on the card and 4 counted the result is a
            // shortage of 3; when both are equal the document makes no movement.
            suItem(dm, "SUL", amount(random), 3,
                   dm.dbS()->SelectValue(QStringLiteral("SELECT Mnozstvi FROM SCENIK WHERE Sklad = 'HL' AND "
                                                        "PolozkaSkladu = 'SUL'"))
                       .toDouble());
            break;
        }
    }
}

} // namespace

// Maintenance rebuilds exactly what the documents' own saves wrote: on random sequences of documents the
// damaged movements, cards and headers come back as they were.
TEST_F(StockUpkeep, RebuildsWhatTheDocumentsWrote)
{
    programRoot.KeepTemplates(); // the seeds after the first make their companies anew
    for (const unsigned seed : {7u, 19u, 84u}) {
        SCOPED_TRACE(seed);
        inCompany("P", [&] {
            ShownDiscrepancies discrepancies;
            TdmS &dm = dmS();
            suStock(dm);
            suRandomDocuments(dm, seed);
            // The documents must go in without a discrepancy, or the run would start from another
            // stock than the one meant. The message calls front() only when the assertion fails,
            // and then the list is not empty.
            ASSERT_TRUE(discrepancies.Shown.empty()) << discrepancies.Shown.front().join(u'|').toStdString();
            // The reference is read after a run over undamaged data, so the test asks whether a
            // damaged stock ends where an undamaged one does. The comparison with the movements as
            // the saves wrote them is in the next test.
            TStockUpkeepItem clean;
            suRun(dm, clean);
            const QStringList rebuilt = suState(*dm.dbS());
            EXPECT_TRUE(clean.Critical.isEmpty()) << clean.Critical.join(u'\n').toStdString();
            suDamage(*dm.dbS());
            TStockUpkeepItem item;
            suRun(dm, item);
            EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
            EXPECT_TRUE(item.Errors.isEmpty()) << item.Errors.join(u'\n').toStdString();
            // All three parts are compared at once, so a card or a header left wrong fails here
            // even when the movements are right.
            EXPECT_EQ(suState(*dm.dbS()), rebuilt);
            // The list fixes both the steps and their order when the record checks are off. A step
            // that is added, renamed or moved has to be changed here, and
            // AStoppedRebuildLeavesTheStockAsBefore uses some of the same texts to choose where it
            // stops.
            EXPECT_EQ(item.Captions,
                      (QStringList{QStringLiteral("Inicializace údržby skladu"),
                                   QStringLiteral("Nulování součtů blokací a rezervací a objednávek"),
                                   QStringLiteral("Nápočet blokovaných položek ve vydaných fakturách"),
                                   QStringLiteral("Nápočet položek do hlaviček objednávek"),
                                   QStringLiteral("Nápočet položek do hlaviček skladových operací"),
                                   QStringLiteral("Generování pohybů ze skladových operací"),
                                   QStringLiteral("Přepočet stavu skladu z pohybů"),
                                   QStringLiteral("Přepočet skladové ceny"),
                                   QStringLiteral("Přepočet součtů u vydaných faktur"),
                                   QStringLiteral("Přepočet součtů u přijatých faktur"),
                                   QStringLiteral("Ukončení údržby skladu")}));
        });
    }
}

// The rebuilt movements are those the documents' own saves wrote, field for field, for each kind of item.
TEST_F(StockUpkeep, RebuiltMovementsAreThoseTheSavesWrote)
{
    // The cases share one company and build on each other, so their order matters. Flour goes 5
    // in, 2 out, 1 back, 6 in and 3 to P2, which leaves 8 in HL before the transfer and 5 after
    // it. A case put in between shifts the stock, and with it the booked quantities, of the later
    // ones.
    const struct
    {
        const char *Name;
        std::function<void(TdmS &, const QString &)> Type; // the documents, numbered from the given number
    } rows[] = {
        {"receipt", [](TdmS &dm, const QString &c) {
             suHeader(dm, "QP", c, QDate(2026, 3, 2));
             suItem(dm, "MOUKA", 5, 12);
         }},
        {"issue", [](TdmS &dm, const QString &c) {
             suHeader(dm, "QV", c, QDate(2026, 3, 3));
             suItem(dm, "MOUKA", 2, 20);
         }},
        {"receipt without a price", [](TdmS &dm, const QString &c) {
             // A price of zero on a receipt, the first document that gives salt any stock.
             suHeader(dm, "QP", c, QDate(2026, 3, 4));
             suItem(dm, "SUL", 4, 0);
         }},
        {"reversed receipt", [](TdmS &dm, const QString &c) {
             // A receipt with a negative quantity: the goods go back, but the document stays a
             // receipt.
             suHeader(dm, "QP", c, QDate(2026, 3, 5));
             suItem(dm, "MOUKA", -1, 12);
         }},
        {"unit of two base units", [](TdmS &dm, const QString &c) {
             // Typed field by field, as suItem has no unit and no accounts. Three units of two
             // base units make 6 kg, and the price of 30 is for the unit, not the kilogram. The
             // two accounts are among the columns compared below.
             suHeader(dm, "QP", c, QDate(2026, 3, 6));
             TFTable &p = *dm.taSklOperP;
             p.Append();
             p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
             p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
             p.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("pytel"));
             p.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(2);
             p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(3);
             p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(30);
             p.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("131"));
             p.FieldByName(QStringLiteral("UcetDal"))->SetAsString(QStringLiteral("321"));
             p.Post();
         }},
        {"transfer", [](TdmS &dm, const QString &c) {
             // One item here gives two movements, one in HL and one in P2, which is why movements
             // are read in the order of warehouses.
             suHeader(dm, "QS", c, QDate(2026, 3, 7), "P2");
             suItem(dm, "MOUKA", 3, 12);
         }},
        {"inventory surplus", [](TdmS &dm, const QString &c) {
             // Salt stands at 4 from the receipt without a price. Counting 7 adds 3; the next case
             // counts 5 against 7 and takes 2 away; the last counts 5 against 5. The booked
             // quantities 4, 7 and 5 follow that stock and must be kept in step with it.
             suHeader(dm, "QI", c, QDate(2026, 3, 8));
             suItem(dm, "SUL", 7, 3, 4);
         }},
        {"inventory shortage with an account", [](TdmS &dm, const QString &c) {
             // The item carries an account of its own, while the movement type IV is given another
             // one below, so suItem can't type it.
             suHeader(dm, "QI", c, QDate(2026, 3, 9));
             TFTable &p = *dm.taSklOperP;
             p.Append();
             p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
             p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("SUL"));
             p.FieldByName(QStringLiteral("PCMnozstvi"))->SetAsFloat(7);
             p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(5);
             p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(3);
             p.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("132"));
             p.Post();
         }},
        {"inventory counted as booked", [](TdmS &dm, const QString &c) {
             suHeader(dm, "QI", c, QDate(2026, 3, 10));
             suItem(dm, "SUL", 5, 3, 5);
         }},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        suStock(dm);
        // IV is used by the shortage and PP by the receiving side of the transfer. Both get their
        // account before any document is typed, so the saves and the rebuild work from the same
        // types.
        suExec(dm, QStringLiteral("UPDATE STYPPOH SET Ucet = '501' WHERE TypPohybu = 'IV'"));
        suExec(dm, QStringLiteral("UPDATE STYPPOH SET Ucet = '131' WHERE TypPohybu = 'PP'"));
        dm.taTypyPoh->Refresh();
        int n = 0;
        for (const auto &row : rows)
            row.Type(dm, QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(discrepancies.Shown.empty()) << discrepancies.Shown.front().join(u'|').toStdString();
        // Finds a document's movements by the number alone, which works because no number is used
        // in two series here. UID is among the columns, so a rebuilt row must carry the same one
        // as the row the save wrote.
        const auto movements = [&](const QString &cislo) {
            return suRows(*dm.dbS(),
                          QStringLiteral("SELECT DoklRada, DoklCislo, Agenda, KlicPol, Doklad, Datum, TypPohybu, "
                                         "NazevPohybu, SmerToku, Prevod, PocatecniStav, Firma, Sklad, PolozkaSkladu, "
                                         "Nazev, Stornovano, Mnozstvi, Jednotka, ZaklJednVJedn, AditMnozstvi, Celkem, "
                                         "JednotkovaCena, Stredisko, Vykon, Zakazka, Poznamka, UcetMD, UcetDal, UID "
                                         "FROM SPOHYBY WHERE DoklCislo = '%1' ORDER BY Sklad, KlicPol")
                              .arg(cislo));
        };
        // Read before the damage, straight from what the saves wrote; saved[0] belongs to number
        // 0001 and so on in the order of the rows.
        std::vector<QStringList> saved;
        n = 0;
        for (std::size_t i = 0; i < std::size(rows); ++i)
            saved.push_back(movements(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))));
        TStockUpkeepItem item;
        suDamage(*dm.dbS());
        suRun(dm, item);
        EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
        EXPECT_TRUE(item.Errors.isEmpty()) << item.Errors.join(u'\n').toStdString();
        n = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // n is raised only at the end of the loop, so here n + 1 is the document's number and
            // n its place in saved.
            const QStringList rebuilt = movements(QStringLiteral("%1").arg(n + 1, 4, 10, QLatin1Char('0')));
            EXPECT_EQ(rebuilt, saved[size_t(n)]);
            // Two empty lists would pass the comparison above, so this makes sure each document
            // has movements. The one exception is the count that agrees with the books, which has
            // nothing to move.
            EXPECT_EQ(rebuilt.isEmpty(), QLatin1String(row.Name) == QLatin1String("inventory counted as booked"));
            ++n;
        }
    });
}

// An item whose card is missing gets no movement and is named; an item that cannot get one stops the rebuild
// before anything is written, naming the item and what it lacks.
TEST_F(StockUpkeep, ItemsWithoutTheirMovementAreNamed)
{
    // A case has either Errors with a number of lost movements, where the run goes on, or a
    // Critical text, where it stops. An empty Critical means the run must not stop.
    const struct
    {
        const char *Name;
        const char *Damage; // what is done to the data after the documents were typed
        // In the order the run reports them, by series and number, so QI0001 stands before QP0001
        // though it was typed later.
        std::vector<const char *> Errors;
        // Without its card, salt loses the movement of the receipt and that of the inventory, so
        // 2. Without the card in P2 the transfer loses both its sides, also 2, though its item is
        // named once.
        int Lost; // movements no longer there
        const char *Critical;
    } rows[] = {
        {"card gone",
         "DELETE FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = 'SUL'",
         {"QI0001 položka(1): položka SUL není v ceníku, pohyb nebyl vytvořen.",
          "QP0001 položka(2): položka SUL není v ceníku, pohyb nebyl vytvořen."},
         2,
         ""},
        {"target card gone",
         "DELETE FROM SCENIK WHERE Sklad = 'P2'",
         {"QS0001 položka(1): položka MOUKA není v ceníku, pohyb nebyl vytvořen."},
         2,
         ""},
        {"no base units", "UPDATE SKLOPERP SET ZaklJednVJedn = 0 WHERE DoklSRada = 'QV'", {}, 0,
         "QV0001 položka(1): Počet základních jednotek v jednotce musí být větší než nula. Operaci nelze provést."},
        {"no transfer receipt type", "UPDATE SPARAMSKL SET SPTypPZ = 'XX'", {}, 0,
         "QS0001 položka(1): V parametrech skladu není zadán existující typ pohybu pro příjem převodu položky typu Z. "
         "Doplňte jej v nastavení skladu."},
        {"no shortage type", "UPDATE SPARAMSKL SET IVTypPZ = NULL", {}, 0,
         "QI0001 položka(1): V parametrech skladu není zadán existující typ pohybu pro inventurní manko položky "
         "typu Z. Doplňte jej v nastavení skladu."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany("P", [&] {
            ShownDiscrepancies discrepancies;
            TdmS &dm = dmS();
            suStock(dm);
            suHeader(dm, "QP", QStringLiteral("0001"), QDate(2026, 3, 2));
            suItem(dm, "MOUKA", 5, 10);
            suItem(dm, "SUL", 9, 3);
            suHeader(dm, "QV", QStringLiteral("0001"), QDate(2026, 3, 3));
            suItem(dm, "MOUKA", 1, 10);
            suHeader(dm, "QS", QStringLiteral("0001"), QDate(2026, 3, 4), "P2");
            suItem(dm, "MOUKA", 2, 10);
            suHeader(dm, "QI", QStringLiteral("0001"), QDate(2026, 3, 5));
            // Counting 8 against 9 booked is a shortage of 1, so this document needs the shortage
            // type that the last case takes away.
            suItem(dm, "SUL", 8, 3, 9);
            suExec(dm, QString::fromLatin1(row.Damage));
            // Two of the cases damage the stock parameters by direct SQL, so their dataset is
            // reread before the run.
            dm.taSklPar->Refresh();
            const QString all = QStringLiteral("SELECT DoklRada, DoklCislo, KlicPol, Sklad, AditMnozstvi FROM SPOHYBY "
                                               "ORDER BY DoklRada, DoklCislo, KlicPol, Sklad");
            // Read after the damage, which changes cards, items or parameters but no movement. The
            // list has 6 rows: two from the receipt, one from the issue, two from the transfer and
            // one from the inventory.
            const QStringList before = suRows(*dm.dbS(), all);
            TStockUpkeepItem item;
            suRun(dm, item);
            QStringList errors;
            // The expected texts hold Czech letters and are read as UTF-8, while the SQL in Damage
            // is plain ASCII.
            for (const char *error : row.Errors)
                errors << QString::fromUtf8(error);
            EXPECT_EQ(item.Errors, errors);
            EXPECT_EQ(item.Critical, *row.Critical ? QStringList{QString::fromUtf8(row.Critical)} : QStringList{});
            // After a stop the movements must be the same rows as before. Otherwise only their
            // count is compared: of 6, a case that loses 2 leaves 4.
            if (*row.Critical)
                EXPECT_EQ(suRows(*dm.dbS(), all), before);
            else
                EXPECT_EQ(suRows(*dm.dbS(), all).size(), before.size() - size_t(row.Lost));
        });
    }
}

// A run stopped in a rebuild leaves what that rebuild covers as it was before the run, never emptied; the
// rebuilds before it stay done, none after it runs, and the run still finishes.
TEST_F(StockUpkeep, AStoppedRebuildLeavesTheStockAsBefore)
{
    programRoot.KeepTemplates(); // the rows after the first make their companies anew
    const struct
    {
        // The caption of the step at which the run is stopped; it must match the maintenance's own
        // text exactly.
        const char *Stop;
        // True when the stop comes after the step that counts the headers. A stop at that step
        // itself must leave them as they were.
        bool HeadersRebuilt;
    } rows[] = {
        {"Nulování součtů blokací a rezervací a objednávek", false},
        {"Nápočet položek do hlaviček skladových operací", false},
        {"Generování pohybů ze skladových operací", true},
        {"Přepočet stavu skladu z pohybů", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Stop);
        inCompany("P", [&] {
            ShownDiscrepancies discrepancies;
            TdmS &dm = dmS();
            suStock(dm);
            suRandomDocuments(dm, 5);
            // The run starts from damaged data and not from a good stock, so a rebuild that was
            // done shows as a difference.
            suDamage(*dm.dbS());
            const QString movements = QStringLiteral("SELECT DoklRada, DoklCislo, KlicPol, Sklad, AditMnozstvi FROM "
                                                     "SPOHYBY ORDER BY DoklRada, DoklCislo, KlicPol, Sklad");
            // Reserved, blocked and ordered figures are left out: they belong to an earlier
            // rebuild, which may already be done when the run stops.
            const QString cards = QStringLiteral("SELECT Sklad, PolozkaSkladu, Mnozstvi, SkladovaCena FROM SCENIK "
                                                 "ORDER BY Sklad, PolozkaSkladu");
            const QString headers = QStringLiteral("SELECT DoklSRada, DoklSCislo, PocetPolozek FROM SKLOPERH ORDER BY "
                                                   "DoklSRada, DoklSCislo");
            const QStringList damagedMovements = suRows(*dm.dbS(), movements), damagedCards = suRows(*dm.dbS(), cards),
                              damagedHeaders = suRows(*dm.dbS(), headers);
            TStockUpkeepItem item;
            item.StopAt = QString::fromUtf8(row.Stop);
            suRun(dm, item);
            // Holds for all four stops. In the last one the movements have already been generated
            // when the recount stops, so that step has to be undone along with it: movements and
            // cards change together or not at all.
            EXPECT_EQ(suRows(*dm.dbS(), movements), damagedMovements);
            EXPECT_EQ(suRows(*dm.dbS(), cards), damagedCards);
            // Headers have a rebuild of their own, so they are new in the cases stopped later,
            // although the movements are still the damaged ones.
            EXPECT_EQ(suRows(*dm.dbS(), headers) != damagedHeaders, row.HeadersRebuilt);
            const auto stopped = item.Captions.indexOf(QString::fromUtf8(row.Stop));
            // indexOf gives -1 for a caption that never came, so a stop text that no longer
            // matches a step fails here and not in the comparison below.
            ASSERT_GE(stopped, 0);
            // The caption of the stopped step is recorded, and after it only the closing step may
            // follow.
            EXPECT_EQ(item.Captions.mid(stopped + 1), QStringList{QStringLiteral("Ukončení údržby skladu")});
        });
    }
}

// A stock operation's posting mark from its posted items in key order, with method A of double-entry books.
TEST_F(StockUpkeep, PostingMarksFromTheItems)
{
    // Items that are not posted don't count, so one posted of two still gives A. Two different
    // documents give P, and it stays P when a later item returns to the first. Only A carries a
    // document; P and N leave it empty.
    const struct
    {
        const char *Name;
        std::vector<const char *> Doklady; // the journal documents of the items, "" not posted
        const char *Uctovano;
        const char *DokladUctA;
    } rows[] = {
        {"one document", {"ID1", "ID1"}, "A", "ID1"},
        {"two documents", {"ID1", "ID2"}, "P", ""},
        {"back to the first", {"ID1", "ID2", "ID1"}, "P", ""},
        {"nothing posted", {"", ""}, "N", ""},
        {"one of two posted", {"", "ID3"}, "A", "ID3"},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The parameters are changed by direct SQL and reread before the run. suStock is not
        // called, as the documents below are written without goods or cards.
        suExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
        dm.taSklPar->Refresh();
        int n = 0;
        for (const auto &row : rows) {
            const QString cislo = QString::number(++n);
            // The header starts with the mark X and the document OLD, which no case expects, so a
            // header the run passes over fails the test.
            suExec(dm, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                      "KdyUskutUP, Uctovano, DokladUctA) VALUES ('SP', ?, ?, 'SO', 'N', ?, 'X', 'OLD')"),
                   {cislo, QString(QStringLiteral("SP") + cislo), QDate(2026, 3, 2)});
            int klic = 0;
            for (const char *doklad : row.Doklady) {
                const bool posted = *doklad != 0;
                // The key is the document's number times ten plus the item's place: the third
                // document has 31, 32 and 33. Keys are thus unique across the documents and rise
                // in the order of the list, which is the order the marks are worked out in. An
                // item not posted gets neither document nor date.
                suExec(dm, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Mnozstvi, JednCena, "
                                          "Odepisovat, Uctovano, DokladUctA, DatumUctA) VALUES ('SP', ?, ?, 1, 1, 0, ?, ?, ?)"),
                       {cislo, ++klic + n * 10, posted, posted ? QVariant(QString::fromLatin1(doklad)) : QVariant(),
                        posted ? QVariant(QDate(2026, 3, 31)) : QVariant()});
            }
        }
        TStockUpkeepItem item;
        suRun(dm, item);
        EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
        n = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // An empty or null document reads as empty text, so a header with nothing posted is
            // "N|".
            EXPECT_EQ(suRows(*dm.dbS(), QStringLiteral("SELECT Uctovano, DokladUctA FROM SKLOPERH WHERE DoklSCislo = '%1'")
                                     .arg(++n)),
                      QStringList{QStringLiteral("%1|%2").arg(QLatin1String(row.Uctovano), QLatin1String(row.DokladUctA))});
        }
    });
}

// The rebuilt movements are posted as their items are under posting method A (both sides of a transfer),
// and not posted under another method whatever the items say.
TEST_F(StockUpkeep, RebuiltMovementsArePostedAsTheirItems)
{
    const struct
    {
        const char *Name;
        const char *Metoda;
        const char *Cislo; // the document: 0001 a posted receipt, 0002 an unposted one, 0003 a posted transfer
        // Under method A both sides of the transfer repeat the document and date of its one item.
        // Under method B the movement carries no posting, though the item still has it.
        QStringList Pohyby; // warehouse, posted, posting document, posting date
    } rows[] = {
        {"method A, a posted item", "A", "0001", {QStringLiteral("HL|ano|UD7|2026-03-31")}},
        {"method A, an item not posted", "A", "0002", {QStringLiteral("HL|ne||")}},
        {"method A, a posted transfer", "A", "0003",
         {QStringLiteral("HL|ano|UD8|2026-03-30"), QStringLiteral("P2|ano|UD8|2026-03-30")}},
        {"method B, a posted item", "B", "0001", {QStringLiteral("HL|ne||")}},
        {"method B, a posted transfer", "B", "0003", {QStringLiteral("HL|ne||"), QStringLiteral("P2|ne||")}},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        suStock(dm);
        // The three documents have different numbers across their series, because the query below
        // looks for the number alone.
        suHeader(dm, "QP", QStringLiteral("0001"), QDate(2026, 3, 2));
        suItem(dm, "MOUKA", 5, 12);
        suHeader(dm, "QP", QStringLiteral("0002"), QDate(2026, 3, 3));
        suItem(dm, "MOUKA", 5, 12);
        suHeader(dm, "QS", QStringLiteral("0003"), QDate(2026, 3, 4), "P2");
        suItem(dm, "MOUKA", 2, 12);
        ASSERT_TRUE(discrepancies.Shown.empty()) << discrepancies.Shown.front().join(u'|').toStdString();
        // The items are marked as posted only after they were typed, so the movements written by
        // the saves don't have these marks yet; they can come only from the rebuild.
        suExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = ?, DokladUctA = 'UD7', DatumUctA = ? WHERE DoklSRada = "
                                  "'QP' AND DoklSCislo = '0001'"),
               {true, QDate(2026, 3, 31)});
        suExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = ?, DokladUctA = 'UD8', DatumUctA = ? WHERE DoklSRada = "
                                  "'QS'"),
               {true, QDate(2026, 3, 30)});
        // All cases run over the same company, the two with method B last. They therefore also
        // show that a rebuilt movement does not keep the posting an earlier run gave it.
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            suExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = ?"), {QString::fromLatin1(row.Metoda)});
            dm.taSklPar->Refresh();
            TStockUpkeepItem item;
            suRun(dm, item);
            EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
            // suRows is not used here, so that the logical value and the date get a fixed text:
            // "ano" or "ne", the date as year-month-day, and a null date as empty text.
            TQuery q(dm.dbS());
            q.SetSQL(QStringLiteral("SELECT Sklad, Zauctovano, DokladUct, DatumUctA FROM SPOHYBY WHERE DoklCislo = :cislo "
                                    "ORDER BY Sklad"));
            q.ParamByName(QStringLiteral("cislo")) = QString::fromLatin1(row.Cislo);
            q.Open();
            QStringList pohyby;
            for (; !q.Eof(); q.Next())
                pohyby << QStringLiteral("%1|%2|%3|%4")
                              .arg(q.Fields(0)->AsString(),
                                   q.Fields(1)->AsBoolean() ? QStringLiteral("ano") : QStringLiteral("ne"),
                                   q.Fields(2)->AsString(),
                                   q.Fields(3)->IsNull() ? QString() : q.Fields(3)->AsDateTime().date().toString(Qt::ISODate));
            EXPECT_EQ(pohyby, row.Pohyby);
        }
    });
}

// Blockings are written again for the stock lines of open issued invoices only.
TEST_F(StockUpkeep, BlockingsOfOpenIssuedInvoices)
{
    const struct
    {
        const char *Name;
        const char *TypDokladu;
        bool Ukonceno;
        // The open invoice has one line of 2 units with one base unit each, so 2 × 1 = 2 is
        // blocked. The other cases have the same line and must block nothing.
        double Blokace;
    } rows[] = {
        {"open invoice", "F", false, 2},
        {"closed invoice", "F", true, 0},
        {"advance invoice", "Z", false, 0},
        {"pro-forma invoice", "P", false, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            suStock(dm);
            // Written by direct SQL, so no invoice save makes a blocking of its own: what is found
            // afterwards was written by the maintenance.
            suExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Ukonceno, "
                                      "KdyVyhotUD, PocetPolozek) VALUES ('FV', '1', 'FV1', 'VF', ?, ?, ?, 1)"),
                   {QString::fromLatin1(row.TypDokladu), row.Ukonceno, QDate(2026, 3, 2)});
            suExec(dm, QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, "
                                      "Mnozstvi, ZaklJednVJedn, Odepsat) VALUES ('FV', '1', 1, 501, 'HL', 'MOUKA', 2, 1, 1)"));
            TStockUpkeepItem item;
            suRun(dm, item);
            EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
            EXPECT_EQ(suRows(*dm.dbS(), QStringLiteral("SELECT Blokace FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = 'MOUKA'")),
                      QStringList{QString::number(row.Blokace, 'f', 4)});
            // The card's figure and the row behind it have to agree: one row in SREZERV when
            // something is blocked, none when not. A count is a whole number and reads "1", while
            // the blocked quantity above reads "2.0000".
            EXPECT_EQ(suRows(*dm.dbS(), QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE Agenda = 'VF'")),
                      QStringList{QString::number(row.Blokace > 0 ? 1 : 0)});
        });
    }
}

// With the record checks, a movement that took its stock below zero is named; exactly zero is not.
TEST_F(StockUpkeep, MovementsBelowZeroAreNamed)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        suStock(dm);
        suHeader(dm, "QP", QStringLiteral("0001"), QDate(2026, 3, 2));
        suItem(dm, "MOUKA", 2, 10);
        suHeader(dm, "QV", QStringLiteral("0001"), QDate(2026, 3, 3));
        suItem(dm, "MOUKA", 2, 10);
        suExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 5")); // lets the next issue be typed
        dm.taCenik->Refresh();
        // The 5 on the card doesn't count in the run, which works from the movements: 2 - 2 = 0
        // after the first issue and 0 - 0.001 = -0.001 after this one. Only the second is below
        // zero, and by a small amount, so the limit itself is tested.
        suHeader(dm, "QV", QStringLiteral("0002"), QDate(2026, 3, 4));
        suItem(dm, "MOUKA", 0.001, 10);
        TStockUpkeepItem item;
        suRun(dm, item, true);
        EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
        // The checks may report other things as well, so only this message is picked out. The list
        // must hold it once, for QV0002 and not for QV0001, which ended at exactly zero.
        EXPECT_EQ(item.Errors.filter(QStringLiteral("Pohybem klesl stav skladu do mínusu")),
                  QStringList{QStringLiteral("4.3.2026 QV0002 HL MOUKA: Pohybem klesl stav skladu do mínusu")});
        // The checks are a step of their own, which is not in the caption list of the runs without
        // them.
        EXPECT_TRUE(item.Captions.contains(QStringLiteral("Kontroly skladových operací")));
    });
}

// With the record checks on, every recounted card is checked and its findings carry the card's name;
// without them the cards are not checked.
TEST_F(StockUpkeep, CardChecksNameTheirCard)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        suStock(dm);
        // X is none of the letters the message below allows. The other two cards keep type Z, so
        // exactly one finding is expected.
        suExec(dm, QStringLiteral("UPDATE SCENIK SET TypPolozky = 'X' WHERE Sklad = 'HL' AND PolozkaSkladu = 'SUL'"));
        dm.taCenik->Refresh();
        const QString found = QStringLiteral("Ceník sklad: HL  položka: SUL: Položka skladu může být pouze Z, V, M, P, "
                                             "O, L, S, N. Změňte zkratku položky skladu.");
        TStockUpkeepItem checked;
        suRun(dm, checked, true);
        EXPECT_TRUE(checked.Critical.isEmpty()) << checked.Critical.join(u'\n').toStdString();
        EXPECT_EQ(checked.Errors.filter(QStringLiteral("Ceník sklad:")), QStringList{found});
        TStockUpkeepItem plain;
        // The second run goes over the same company with the checks off and must say nothing about
        // cards.
        suRun(dm, plain, false);
        EXPECT_TRUE(plain.Errors.filter(QStringLiteral("Ceník sklad:")).isEmpty());
    });
}

// A stock operation's new date goes into its movements in the header's save; when a card of its items
// moved later, the user is asked first, and a refusal keeps the old date.
TEST_F(StockUpkeep, ADateChangeRewritesTheMovements)
{
    // The question depends on the new date, not the old one. Flour moved on 10 March: that is
    // later than the 4th, so the first two cases ask, but not later than the 20th, so the third
    // does not, though the receipt passes the issue on its way.
    const struct
    {
        const char *Name;
        int Answer; // 0: no question expected
        QDate Typed, Stored;
    } rows[] = {
        {"later movements, confirmed", IDYES, QDate(2026, 3, 4), QDate(2026, 3, 4)},
        {"later movements, refused", IDNO, QDate(2026, 3, 4), QDate(2026, 3, 2)},
        {"nothing later", 0, QDate(2026, 3, 20), QDate(2026, 3, 20)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany("P", [&] {
            ShownDiscrepancies discrepancies;
            TdmS &dm = dmS();
            suStock(dm);
            suHeader(dm, "QP", QStringLiteral("0001"), QDate(2026, 3, 2));
            suItem(dm, "MOUKA", 5, 10);
            suItem(dm, "SUL", 2, 3);
            suHeader(dm, "QV", QStringLiteral("0001"), QDate(2026, 3, 10));
            suItem(dm, "MOUKA", 1, 10);
            TFTable &h = *dm.taSklOperH;
            // The issue was typed last, so the dataset is moved back to the receipt before it is
            // edited.
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
            // Counted just before the edit, so that only a question asked by the new date is
            // measured.
            const std::size_t asked = messages->Asked().size();
            h.Edit();
            // The answer has to be ready before the date is set, because the question comes up
            // inside SetAsDateTime and not in Post.
            if (row.Answer)
                messages->Answer(row.Answer);
            h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(row.Typed, QTime()));
            EXPECT_EQ(messages->Asked().size(), asked + (row.Answer ? 1 : 0));
            // Checked before Post and in KdyVyhotUD, not in the field that was typed: it takes the
            // new day when confirmed and stays on 2 March when refused.
            EXPECT_EQ(h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date(), row.Stored);
            h.Post();
            // The receipt has two movements, flour and salt. DISTINCT gives a single row only when
            // both carry the same date, so a movement left on the old one fails here.
            EXPECT_EQ(suRows(*dm.dbS(), QStringLiteral("SELECT DISTINCT Datum FROM SPOHYBY WHERE DoklRada = 'QP'")),
                      QStringList{row.Stored.toString(Qt::ISODate)});
        });
    }
}

namespace {
// These two variables pass the program's folder and the company's number from the parent test to
// the child, which has no other way to learn them.
const char kSuRoot[] = "TOVREL_STOCK_UPKEEP_ROOT";
const char kSuFirma[] = "TOVREL_STOCK_UPKEEP_FIRMA";
} // namespace

// The killed station: opens the company and runs its stock maintenance over and over until it is killed.
TEST(StockUpkeepChild, DISABLED_RunsUntilKilled)
{
    // The DISABLED_ prefix keeps this test out of a normal run, where it would never end.
    // AKilledRunLeavesTheStockWhole starts it by name and sets both variables.
    const QString root = qEnvironmentVariable(kSuRoot);
    const int firma = qEnvironmentVariableIntValue(kSuFirma);
    ScriptedMessages scripted;
    // the station killed before this one left its crash mark: start without the data check
    scripted.Answer(IDNO);
    RegisterLedger();
    RegisterStock();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        QString error;
        // The stock module is asked for only when the company opened, so a null pointer means the
        // opening failed and error may say why.
        TdmS *dm = TryOpenFirmaById(firma, error, false) ? StockModule() : nullptr;
        if (!dm) {
            std::printf("failed %s\n", error.toUtf8().constData());
            std::fflush(stdout);
            return false;
        }
        std::printf("running\n");
        // Standard output is a pipe here and would be buffered. Without the flush the parent would
        // wait for a line that stays in the child, and a kill would throw it away.
        std::fflush(stdout);
        // There is no way out of the loop but the kill. The first run works on the damaged data
        // and the later ones on data already rebuilt, so a late kill may also land in a rebuild of
        // good stock.
        for (;;) {
            TStockUpkeepItem item;
            // Marks the start and end of one run, so that the parent can tell from the child's
            // output whether the kill fell between the two or in the gap before the next run.
            ChildProcess::passStarts();
            RunStockUpkeep(*dm, item, {false, false});
            ChildProcess::passEnds();
        }
        return false;
    };
    RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks);
}

// A maintenance run killed at any moment leaves each part it rebuilds as before or as after: movements with
// their cards, reservations with the cards' figures, and headers, never half rebuilt or emptied. Some of the
// kills must come while a run has begun its writes, or the test would show nothing.
TEST_F(StockUpkeep, AKilledRunLeavesTheStockWhole)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    std::vector<QStringList> rebuilt;
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        suStock(dm);
        suRandomDocuments(dm, 3);
        TStockUpkeepItem clean;
        suRun(dm, clean);
        ASSERT_TRUE(clean.Critical.isEmpty()) << clean.Critical.join(u'\n').toStdString();
        // The reference for a finished rebuild, kept outside the lambda because the children run
        // after the company's block has ended. The folder is kept too, so the database can then be
        // opened directly.
        rebuilt = suParts(*dm.dbS());
        folder = dm.dbS()->Folder();
    });
    // An assertion that fails inside the lambda leaves only the lambda, not the test. The folder
    // is set last there, so an empty one means the preparation broke off, and the test ends here.
    ASSERT_FALSE(folder.isEmpty());
    // The seed fixes the waiting times, but where in a run a kill lands still depends on the speed
    // of the machine.
    std::mt19937 random(84);
    int started = 0;
    int insideARun = 0;
    // four kills, and up to four more while none has come inside a run
    int kills = 0;
    // Kills 1 to 4 are made in any case. If none came inside a run, the loop goes on until one
    // does, at most to the eighth.
    for (int kill = 0; kill < 8 && (kill < 4 || insideARun == 0); ++kill) {
        ++kills;
        SCOPED_TRACE(kill);
        std::vector<QStringList> damaged;
        {
            // The data is damaged anew for each kill; otherwise the next child would start from a
            // rebuilt stock, and before and after would look the same. The block closes the
            // database before the child opens it.
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            suDamage(db);
            damaged = suParts(db);
        }
        QProcess child;
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kSuRoot), root.path());
        env.insert(QString::fromLatin1(kSuFirma), QString::number(firmaId));
        // Temporary files of the killed child stay in the test's own folder, as it gets no chance
        // to remove them.
        env.insert(QStringLiteral("TMPDIR"), root.path());
        child.setProcessEnvironment(env);
        // The filter limits the child to the one test that runs until killed, so it can't start
        // this test again.
        child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=StockUpkeepChild.DISABLED_RunsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        // The wait below is counted from this line on, so the time the program needs to start and
        // open the company doesn't use it up.
        const bool running = ChildProcess::awaitLine(child, "running");
        // a child that never runs leaves its kill nothing to test
        EXPECT_TRUE(running) << "the child did not begin its runs";
        if (running) {
            ++started;
            // Up to 400 ms, so that the kills are spread over different steps of the run and the
            // gaps between runs.
            QThread::msleep(std::uniform_int_distribution<int>(0, 400)(random));
        }
        child.kill();
        // The child must be gone before the database is opened again, or the comparison could read
        // data that is still being written.
        child.waitForFinished();
        if (running && ChildProcess::killedInsidePass(child.readAllStandardOutput()))
            ++insideARun;
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        const std::vector<QStringList> after = suParts(db);
        // Each part is judged by itself, as each is one unit of work: reservations already rebuilt
        // beside movements still damaged are a right result. A part equal to neither list was
        // caught half done.
        for (std::size_t part = 0; part < after.size(); ++part)
            EXPECT_TRUE(after[part] == damaged[part] || after[part] == rebuilt[part])
                << part << ":\n" << after[part].join(u'\n').toStdString();
    }
    // If no child got as far as its runs, the loop compares only the untouched damaged data with
    // itself, so that alone must not pass.
    EXPECT_GT(started, 0) << "the maintenance ran in no child";
    std::printf("%d of %d kills came inside a run\n", insideARun, kills);
    EXPECT_GT(insideARun, 0) << "no kill came while a run was writing";
}
