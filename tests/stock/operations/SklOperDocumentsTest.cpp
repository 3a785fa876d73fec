/*
 * Types stock documents into the header and item datasets the way a user would, then reads the
 * stored tables back by SQL to see that items, movements, cards and header totals agree. A test
 * runs inside a company, seeds it with sdStock, posts a header with sdHeader and hangs items on
 * it, usually with sdItem. That order matters, because the series, movement types and cards must
 * exist before a header, and the items take their document from the current header. Answers to the
 * program's questions are queued before the step that asks them. Failure cases compare sdSnapshot
 * texts taken before and after the failed step, and sdInvariant checks that recomputing the cards
 * from their movements changes nothing.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperHeaderRules.h"
#include "stock/operations/SklOperItemRules.h"
#include "stock/operations/SklOperTemplates.h"
#include "stock/StockReaders.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/rules/MovingAverage.h"

#include "ledger/DataSetStates.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>

namespace {

using SklOperDocuments = StockProgram;

// Writes by SQL instead of through a dataset, so a caller that needs an open dataset to see the
// change has to Refresh it afterwards. The values bind to the question marks in order.
void sdExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// Series of each kind, two warehouses, the movement types the parameters give goods, flour and salt in HL.
void sdStock(TdmS &dm)
{
    sdExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    sdExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001'), ('QV', 'Výdejky', 'SO', 'R', '0001'), "
                              "('QS', 'Převody', 'SO', 'S', '0001'), ('QI', 'Inventury', 'SO', 'I', '0001')"));
    sdExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    sdExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    // Prijem = 1 marks a type that brings goods in, which is why V01 is refused on a receipt and
    // P01 on an issue in the tests below. PP and PV are the two sides of a transfer.
    sdExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0), ('PP', 'Převod příjem', 1, 1, 0), "
                              "('PV', 'Převod výdej', 0, 1, 0), ('IP', 'Přebytek', 1, 0, 0), ('IV', 'Manko', 0, 0, 0)"));
    sdExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    // The codes in this row must be those just inserted into STYPPOH. sdItem sets no movement type
    // itself, so its items rely on the program to fill one in from this setup.
    sdExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, PTypPohybuZ, VTypPohybuZ, SPTypPZ, SVTypPZ, "
                              "IPTypPZ, IVTypPZ) VALUES (1, 1, 'P01', 'V01', 'PP', 'PV', 'IP', 'IV')"));
    dm.taSklPar->Refresh();
    // Both cards start with no quantity and no price, and only in HL. P2 has no card of its own
    // yet, so sdCard reads 0 for it until a transfer brings goods there.
    sdExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0), ('HL', 'SUL', 'Sůl', 'Z', 'kg', 1, 0, 0, 0)"));
    dm.taCenik->Refresh();
    dm.taSklady->Refresh();
    dm.taTypyPoh->Refresh();
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
}

// Stores one header and leaves it current for the items that follow. The designation is the series
// followed by the number, so "QP" and "0001" give "QP0001"; DoklSCislo is not set here but follows
// from it. The codes go through fromLatin1, so they must be plain ASCII.
void sdHeader(TdmS &dm, const char *rada, const char *cilovySklad = nullptr, const char *cislo = "0001")
{
    TFTable &h = *dm.taSklOperH;
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QString::fromLatin1(rada));
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QString::fromLatin1(rada) + QString::fromLatin1(cislo));
    // A fixed date keeps the documents independent of the day the tests run.
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    // Needed for a transfer, whose header check reports an error when the target warehouse is
    // empty. Other kinds pass nothing and leave the field alone.
    if (cilovySklad)
        h.FieldByName(QStringLiteral("Sklad"))->SetAsString(QString::fromLatin1(cilovySklad));
    h.Post();
}

// An item typed as a user types it: the card, then quantity and price (the type comes from the card).
void sdItem(TdmS &dm, const char *polozka, double mnozstvi, double cena, std::optional<double> kniha = {})
{
    TFTable &p = *dm.taSklOperP;
    // No document number is set on the item: the new record belongs to the header that is current,
    // so sdHeader has to come first.
    p.Append();
    // The item's warehouse is the one the goods are counted in or leave from. For a transfer the
    // target stands on the header, not here.
    p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(polozka));
    // The booked quantity of an inventory is set before the counted one, so both are known when
    // the item is stored. Other documents leave it out.
    if (kniha)
        p.FieldByName(QStringLiteral("PCMnozstvi"))->SetAsFloat(*kniha);
    // Set after the warehouse and the card, because an issue is compared with the card's free
    // stock as soon as the quantity is typed.
    p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    p.Post();
}

// A NULL or a row that does not exist comes back as 0, so an expected 0 does not by itself prove
// that a row is there.
double sdValue(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.dbS()->SelectValue(sql, values).toDouble();
}

// The column name is spliced into the text because SQL cannot bind an identifier; the warehouse
// and the item are bound as values. A missing card reads as 0.
double sdCard(TdmS &dm, const char *sklad, const char *polozka, const char *column = "Mnozstvi")
{
    return sdValue(dm, QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = ? AND PolozkaSkladu = ?").arg(QLatin1String(column)),
                   {QString::fromLatin1(sklad), QString::fromLatin1(polozka)});
}

// The stored state of the books a failed step must leave as it was.
QStringList sdSnapshot(TdmS &dm)
{
    QStringList rows;
    // The fixed ORDER BY makes two snapshots comparable line by line. Headers are sorted by series
    // alone, so this suits books with one document in a series.
    for (const char *sql :
         {"SELECT DoklSRada, DoklSCislo, CelkemVlastni, PocetPolozek, Stornovano FROM SKLOPERH ORDER BY DoklSRada",
          "SELECT DoklSRada, DoklSCislo, Klic, Mnozstvi, Stornovano FROM SKLOPERP ORDER BY Klic",
          "SELECT DoklRada, DoklCislo, KlicPol, Sklad, AditMnozstvi, Stornovano FROM SPOHYBY ORDER BY KlicPol, Sklad",
          "SELECT Sklad, PolozkaSkladu, Mnozstvi, SkladovaCena FROM SCENIK ORDER BY Sklad, PolozkaSkladu"}) {
        // Reads one row at a time by its offset and stops when the first column comes back NULL,
        // which is taken as the end of the table. The first column of a query must therefore never
        // be NULL in a stored row, or the rows after it would be left out.
        for (int row = 0;; ++row) {
            const QVariant first = dm.dbS()->SelectValue(QString::fromLatin1(sql) + QStringLiteral(" LIMIT 1 OFFSET %1").arg(row));
            if (first.isNull())
                break;
            QStringList cells;
            // Six is the width of the widest query, the one on SPOHYBY; shorter lists leave the
            // loop early. A query with a seventh column would need this bound raised, otherwise
            // that column would go uncompared.
            for (int column = 0; column < 6; ++column) {
                const QString select = QString::fromLatin1(sql);
                // Cuts the column names out of the query: 7 is the length of "SELECT ", and the
                // cut ends before " FROM". The card query thus yields Sklad, PolozkaSkladu,
                // Mnozstvi and SkladovaCena. Names must be separated by a comma and one space.
                const QStringList columns = select.mid(7, select.indexOf(QStringLiteral(" FROM")) - 7).split(QStringLiteral(", "));
                if (column >= columns.size())
                    break;
                // SelectValue returns a single value, so the query is rebuilt for one column with
                // the same table and order, for example "SELECT Mnozstvi FROM SCENIK ORDER BY
                // Sklad, PolozkaSkladu LIMIT 1 OFFSET 0". The shared order is what keeps the cells
                // of one row together.
                cells << dm.dbS()
                             ->SelectValue(QStringLiteral("SELECT %1%2 LIMIT 1 OFFSET %3")
                                               .arg(columns[column], select.mid(select.indexOf(QStringLiteral(" FROM"))))
                                               .arg(row))
                             .toString();
            }
            rows << cells.join(u'|');
        }
    }
    return rows;
}

// The cards equal what their movements rebuild.
void sdInvariant(TdmS &dm)
{
    // The quantities are read before the recomputation, since afterwards there would be nothing
    // left to compare with. Cards that do not exist take part as 0.
    std::vector<std::pair<QString, double>> before;
    for (const char *sklad : {"HL", "P2"})
        for (const char *polozka : {"MOUKA", "SUL"})
            before.push_back({QStringLiteral("%1/%2").arg(QLatin1String(sklad), QLatin1String(polozka)),
                              sdCard(dm, sklad, polozka)});
    QString error;
    // A failed assertion returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(PrepocetSkladoveCeny(dm, {}, TPrepocetBeh::Udrzba, error)) << error.toStdString();
    // Walks the saved values in step with the loops below, so these must visit warehouses and
    // items in the same order as the loops that filled the list.
    size_t i = 0;
    for (const char *sklad : {"HL", "P2"})
        for (const char *polozka : {"MOUKA", "SUL"}) {
            // The tolerance allows for rounding when the recomputation adds the movements up again
            // as floating-point numbers.
            EXPECT_NEAR(before[i].second, sdCard(dm, sklad, polozka), 1e-9) << before[i].first.toStdString();
            ++i;
        }
}

} // namespace

// Each kind of document typed as a user types it: the item's movements, the cards and the header's totals.
TEST_F(SklOperDocuments, EachKindFromItemsToCards)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        // The rows build on one another and must keep their order. Flour in HL goes 10, then 10 -
        // 4 = 6, then 6 - 2 = 4 with 2 in P2, then 3 after the count. The transfer writes two
        // movements, one per warehouse. The inventory total is the counted quantity times the
        // price, 3 * 12 = 36, not the value of the missing kilogram.
        struct Row
        {
            const char *name;
            const char *rada;
            const char *cilovySklad;
            const char *polozka;
            double mnozstvi, cena;
            std::optional<double> kniha;
            int movements;       // of the document
            double hl, p2;       // flour on the cards after
            double celkem;       // the header's total
        } rows[] = {
            {"receipt of 10 kg of flour", "QP", nullptr, "MOUKA", 10, 12, {}, 1, 10, 0, 120},
            {"issue of 4 kg", "QV", nullptr, "MOUKA", 4, 12, {}, 1, 6, 0, 48},
            {"transfer of 2 kg to P2", "QS", "P2", "MOUKA", 2, 12, {}, 2, 4, 2, 24},
            {"inventory: booked 4, counted 3", "QI", nullptr, "MOUKA", 3, 12, 4.0, 1, 3, 2, 36},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            sdHeader(dm, row.rada, row.cilovySklad);
            sdItem(dm, row.polozka, row.mnozstvi, row.cena, row.kniha);
            // The text after the expectation is built only when it fails, so front() is not
            // reached on an empty list.
            EXPECT_TRUE(discrepancies.Shown.empty()) << discrepancies.Shown.front().join(u'\n').toStdString();
            // Each row uses a series of its own, so counting by series counts the movements of
            // that one document.
            EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPOHYBY WHERE DoklRada = ?"),
                              {QString::fromLatin1(row.rada)}),
                      row.movements);
            EXPECT_EQ(sdCard(dm, "HL", "MOUKA"), row.hl);
            EXPECT_EQ(sdCard(dm, "P2", "MOUKA"), row.p2);
            EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH WHERE DoklSRada = ?"),
                              {QString::fromLatin1(row.rada)}),
                      row.celkem);
            EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT PocetPolozek FROM SKLOPERH WHERE DoklSRada = ?"),
                              {QString::fromLatin1(row.rada)}),
                      1);
            // Storing the item also updated the header's totals; the header must not be left in
            // edit after that.
            EXPECT_EQ(dm.taSklOperH->State(), dsBrowse);
            sdInvariant(dm);
        }

        // an issue above the free stock is taken back to nothing when typed
        sdHeader(dm, "QV", nullptr, "0002");
        TFTable &p = *dm.taSklOperP;
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
        // HL holds 3 kg after the inventory, so 5 is too much. The quantity falls back to 0 on the
        // assignment itself, with a message, before any Post.
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(5);
        EXPECT_EQ(p.FieldByName(QStringLiteral("Mnozstvi"))->AsFloat(), 0);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Ceník"));
        p.Cancel();
    });
}

// A save or delete that fails anywhere leaves the header, its items, the movements and the cards as stored.
TEST_F(SklOperDocuments, AFailedSaveOrDeleteLeavesTheBooksAsTheyWere)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        sdItem(dm, "MOUKA", 10, 12);
        sdItem(dm, "SUL", 5, 4);
        // Two items on one document, so that a failure at the second can show whether the work on
        // the first is undone too.
        const QStringList stored = sdSnapshot(dm);
        TFTable &p = *dm.taSklOperP;

        // a movement that cannot be written: the item's unit holds no base units
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(3);
        p.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(0);
        EXPECT_THROW(p.Post(), EAbort);
        // After the refused Post the record is still being inserted, so the user could correct it;
        // the test has to give it up itself.
        EXPECT_EQ(p.State(), dsInsert);
        p.Cancel();
        EXPECT_EQ(sdSnapshot(dm), stored);

        // a header delete whose second item's movement cannot be taken off its card keeps everything
        sdExec(dm, QStringLiteral("DELETE FROM SCENIK WHERE PolozkaSkladu = 'SUL'"));
        // A fresh snapshot is needed because the salt card has just been removed on purpose, and
        // the earlier one still lists it.
        const QStringList withoutSalt = sdSnapshot(dm);
        messages->Answer(IDYES); // the time order of the movements
        EXPECT_THROW(dm.taSklOperH->Delete(), EAbort);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce Skladové pohyby. "
                                                                    "Nebyla nalezena ceníková položka číslo: SUL.")))
            << messages->Last().Text.toStdString();
        // The flour card must still show its 10 kg and both items their movements, so nothing
        // taken off before the failure may remain taken off.
        EXPECT_EQ(sdSnapshot(dm), withoutSalt);

        // the same delete once the card is back removes header, items and movements, and the cards follow
        sdExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                  "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', 'SUL', 'Sůl', 'Z', 1, 5, 4, 0)"));
        messages->Answer(IDYES);
        dm.taSklOperH->Delete();
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP")), 0);
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPOHYBY")), 0);
        // The flour goes 10 - 10 = 0. The salt card was put back with the 5 the receipt had
        // brought, so taking the receipt off gives 5 - 5 = 0.
        EXPECT_EQ(sdCard(dm, "HL", "MOUKA"), 0);
        EXPECT_EQ(sdCard(dm, "HL", "SUL"), 0);
    });
}

// A deleted item, then its deleted document, are taken off the serial numbers that name them on either
// side, and a piece only they knew goes; serial numbers of other cards and documents keep theirs.
TEST_F(SklOperDocuments, ADeletedItemOrDocumentLeavesTheSerialNumbers)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        sdItem(dm, "MOUKA", 2, 12);
        sdItem(dm, "SUL", 2, 4);
        // Piece 1 names the flour item as its receipt. Piece 2 was received by another document
        // and names this one on the issue side, without an item key. Piece 3 names the salt item,
        // and piece 4 a different document. KlicPolP 1 and 2 stand for the items in the order
        // typed above.
        sdExec(dm, QStringLiteral("INSERT INTO SVYRCIS (Klic, Sklad, PolozkaSkladu, VyrCislo, AgendaP, DokladP, DoklRadaP, "
                                  "DoklCisloP, KlicPolP, AgendaV, DokladV, DoklRadaV, DoklCisloV) VALUES "
                                  "(1, 'HL', 'MOUKA', 'M1', 'SO', 'QP0001', 'QP', '0001', 1, NULL, NULL, NULL, NULL), "
                                  "(2, 'HL', 'MOUKA', 'M2', 'PF', 'QF0001', 'QF', '0001', 1, 'SO', 'QP0001', 'QP', '0001'), "
                                  "(3, 'HL', 'SUL', 'S1', 'SO', 'QP0001', 'QP', '0001', 2, NULL, NULL, NULL, NULL), "
                                  "(4, 'HL', 'SUL', 'S2', 'SO', 'QP0002', 'QP', '0002', 1, NULL, NULL, NULL, NULL)"));
        // Shows both sides of each serial number as text, such as "QP0002/--" for a receipt
        // without an issue. COALESCE matters because joining with NULL gives NULL, which would
        // look like a deleted row; an empty text here means the row is gone.
        const auto references = [&] {
            QStringList rows;
            for (int klic = 1; klic <= 4; ++klic)
                rows << dm.dbS()
                            ->SelectValue(QStringLiteral("SELECT COALESCE(DoklRadaP, '-') || COALESCE(DoklCisloP, '-') || "
                                                         "'/' || COALESCE(DoklRadaV, '-') || COALESCE(DoklCisloV, '-') "
                                                         "FROM SVYRCIS WHERE Klic = ?"),
                                          {klic})
                            .toString();
            return rows;
        };
        TFTable &p = *dm.taSklOperP;
        p.Refresh();
        // Salt was typed last, so the flour item has to be made current first. Stopping here when
        // it is not found keeps the delete from hitting the wrong item.
        ASSERT_TRUE(p.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("MOUKA")));
        messages->Answer(IDYES); // the time order of the movements
        p.Delete();
        // Piece 1 disappears because the deleted item was its only reference, while piece 2 loses
        // its issue side and keeps its receipt. Piece 3 still names the document through the salt
        // item, until the document goes too.
        EXPECT_EQ(references(), QStringList({"", "QF0001/--", "QP0001/--", "QP0002/--"}));

        messages->Answer(IDYES);
        dm.taSklOperH->Delete();
        EXPECT_EQ(references(), QStringList({"", "QF0001/--", "", "QP0002/--"}));
    });
}

// What the grids offer for a header's fields: today for its date, the town of the partner's postcode for
// its town, the field's own value for any other.
TEST_F(SklOperDocuments, TheGridDefaultsOfAHeader)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        TFTable &h = *dm.taSklOperH;
        h.Edit();
        // Only the postcode is typed and the town is left alone, so the town offered below has to
        // come from the postcode.
        h.FieldByName(QStringLiteral("FirmaPSC"))->SetAsString(QStringLiteral("60200"));
        h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka z mlýna"));
        const TSklOperHeaderRules &rules = *dm.SklOperHeaders();
        struct Row
        {
            const char *name, *field;
            QVariant offered;
        } rows[] = {
            {"the date of the operation", "KdyUskutUP", QDate::currentDate()},
            {"the partner's town", "FirmaMisto", QStringLiteral("Brno-Brno Město")},
            {"any other field", "Text", QStringLiteral("Mouka z mlýna")},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // Both sides are compared as text. The header's own date is 2 March 2026, so the
            // current date in the first row shows that the stored value is not simply repeated.
            EXPECT_EQ(rules.GetSklOperHDefaultValue(*h.FieldByName(QLatin1String(row.field))).toString(),
                      row.offered.toString());
        }
        h.Cancel();
    });
}

// The header's new designation and cancellation reach its items and movements with its save, and only
// then: a header edit given up changes nothing.
TEST_F(SklOperDocuments, TheHeadersDesignationAndCancellationFollowItsSave)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        sdItem(dm, "MOUKA", 10, 12);
        TFTable &h = *dm.taSklOperH;
        const QStringList stored = sdSnapshot(dm);

        h.Edit();
        messages->Answer(IDYES); // the unusual change of a designation
        // The question comes with the assignment, not with the save, so its answer has to be
        // queued before this line.
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0007"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        h.Cancel();
        // The snapshot holds the number and the cancellation flag of header, items and movements,
        // so a change that ran ahead of the save would show here.
        EXPECT_EQ(sdSnapshot(dm), stored);

        h.Edit();
        // Cancel brought QP0001 back, so typing QP0007 is a change again and needs a second
        // answer.
        messages->Answer(IDYES);
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0007"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        h.Post();
        // Items are found by the number part, 0007, and movements by the whole designation,
        // QP0007. The flag is bound as a boolean, which avoids writing its stored form into the
        // SQL.
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSCislo = '0007' AND Stornovano = ?"),
                          {true}),
                  1);
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SPOHYBY WHERE Doklad = 'QP0007' AND Stornovano = ?"),
                          {true}),
                  1);
    });
}

// The checks of an item on a receipt document, and of a transfer's header, as tables of named cases.
TEST_F(SklOperDocuments, TheChecksOfItemsAndHeaders)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        // GenerovatPohyb = 0 makes this a card that moves no stock, needed for the third case
        // below.
        sdExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, CarovyKod) "
                                  "VALUES ('HL', 'OBAL', 'Obal', 'O', 0, '859')"));
        sdHeader(dm, "QP");
        TFTable &p = *dm.taSklOperP;
        const QString unknownType = QStringLiteral("Zadaný typ skladového pohybu neexistuje v seznamu typů skladových "
                                                   "pohybů. Změňte typ skladového pohybu");
        struct Row
        {
            const char *name;
            const char *polozka, *carovyKod, *pohyb;
            QStringList errors; // an empty text stands for the required-field line
        } rows[] = {
            {"a receipt of a card", "MOUKA", nullptr, "P01", {}},
            {"an unknown bar code, which also empties the item", "MOUKA", "999", "P01",
             {QStringLiteral("Čárový kód není v ceníku nebo neexistuje sklad. Opravte čárový kód, sklad nebo zadejte "
                             "čárový kód do ceníku."),
              QStringLiteral("Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte položku "
                             "do ceníku.")}},
            {"a card that moves no stock", "OBAL", nullptr, "P01",
             {QStringLiteral("Vybraná položka skladu má nastaven příznak neodepisovat. Opravte příznak odepisovat v "
                             "ceníku nebo zadejte jinou položku.")}},
            {"an item not in the price list", "CUKR", nullptr, "P01",
             {QStringLiteral("Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte položku "
                             "do ceníku.")}},
            {"an issue type on a receipt", "MOUKA", nullptr, "V01",
             {QStringLiteral("U příjmového dokladu nelze zadat výdajový typ skladového pohybu. Změňte typ skladového "
                             "pohybu")}},
            {"an unknown movement type", "MOUKA", nullptr, "XXX", {unknownType}},
        };
        // Every case gets a new item that is checked while still unsaved and then cancelled, so no
        // case sees the values of another.
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            p.Append();
            p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
            p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(row.polozka));
            // Typed after the item, because an unknown bar code empties the item again; that is
            // why this case expects two errors.
            if (row.carovyKod)
                p.FieldByName(QStringLiteral("CarovyKod"))->SetAsString(QString::fromLatin1(row.carovyKod));
            p.FieldByName(QStringLiteral("Pohyb"))->SetAsString(QString::fromLatin1(row.pohyb));
            // There is no card for this item to supply the flag, so it is set by hand. The case
            // then expects the price list error alone.
            if (qstrcmp(row.polozka, "CUKR") == 0)
                p.FieldByName(QStringLiteral("Odepisovat"))->SetAsBoolean(true);
            TCheckList errors;
            // No field is named, so the record is checked as a whole. The comparison below also
            // fixes the order and the number of the messages, and a correct receipt must give an
            // empty list.
            CheckSklOperPErrors(dm, errors, nullptr);
            QStringList texts;
            for (const TCheckEntry &e : errors)
                texts << e.Text;
            EXPECT_EQ(texts, row.errors);
            p.Cancel();
        }

        // a transfer without its target warehouse: the error whatever field is checked; a job missing from
        // its list warns when the job alone is checked
        sdHeader(dm, "QS", "P2");
        TFTable &h = *dm.taSklOperH;
        h.Edit();
        // The header was stored with a valid target, which is now emptied in the open edit. The
        // checks read these unsaved values, so no faulty header has to be stored.
        h.FieldByName(QStringLiteral("Sklad"))->Clear();
        h.FieldByName(QStringLiteral("Zakazka"))->SetAsString(QStringLiteral("Z99"));
        TCheckList errors, warnings;
        // The check is asked about Text, yet the error it reports belongs to Sklad.
        EXPECT_TRUE(CheckSklOperHErrors(dm, errors, h.FieldByName(QStringLiteral("Text"))));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].Field, h.FieldByName(QStringLiteral("Sklad")));
        // Warnings go to a list of their own. Exactly one is expected, so the missing warehouse
        // must not turn up here as well.
        EXPECT_TRUE(CheckSklOperHWarnings(dm, warnings, h.FieldByName(QStringLiteral("Zakazka"))));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings[0].Text, QStringLiteral("Zakázka Z99 není v seznamu zakázek. Opravte zakázku nebo ji doplňte "
                                                   "do seznamu."));
        h.Cancel();
    });
}

// The header shows the name of its kind and of its posting state.
TEST_F(SklOperDocuments, TheHeadersShownKindAndPostingState)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        sdStock(dm);
        // A fifth series whose kind is none of N, R, S and I, to reach the name shown for an
        // undetermined kind.
        sdExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                  "('QX', 'Jiné', 'SO', 'X', '0001')"));
        struct Row
        {
            const char *name, *rada, *uctovano, *kind, *posting;
        } rows[] = {
            {"a receipt not posted", "QP", "N", "Skladová příjemka", "Neúčtováno"},
            {"an issue posted in one document", "QV", "A", "Skladová výdejka", "Zaúčtováno"},
            {"a transfer posted by its items", "QS", "P", "Skladový převod", "Podle položek"},
            {"an inventory without a posting state", "QI", "", "Inventura", "Neúčtováno"},
            {"a series of another kind", "QX", "N", "Neurčeno", "Neúčtováno"},
        };
        TFTable &h = *dm.taSklOperH;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            sdHeader(dm, row.rada, qstrcmp(row.rada, "QS") == 0 ? "P2" : nullptr);
            // The state is set by SQL, so no real posting is needed. The series picks out one
            // header, since every row uses a different one.
            sdExec(dm, QStringLiteral("UPDATE SKLOPERH SET Uctovano = ? WHERE DoklSRada = ?"),
                   {QString::fromLatin1(row.uctovano), QString::fromLatin1(row.rada)});
            h.Refresh();
            // The refreshed dataset need not stand on the header just changed, so it is looked up
            // by series and number. The values follow the order of the field names.
            ASSERT_TRUE(h.Locate(QStringLiteral("DoklSRada;DoklSCislo"),
                                 QVariantList{QString::fromLatin1(row.rada), QStringLiteral("0001")}));
            // The expected names contain Czech letters and are read as UTF-8, unlike the ASCII
            // codes above.
            EXPECT_EQ(h.FieldByName(QStringLiteral("caNazevOperace"))->AsString(), QString::fromUtf8(row.kind));
            EXPECT_EQ(h.FieldByName(QStringLiteral("CaUctovanoA"))->AsString(), QString::fromUtf8(row.posting));
        }
    });
}

// A template's item appended to a posted document: the template answers for its values, so nothing is
// asked and no check window shows; the item is stored with its movement and the header counts it.
TEST_F(SklOperDocuments, AnItemTemplateOnAPostedDocumentAsksNothing)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        sdItem(dm, "MOUKA", 10, 12);
        sdExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
        dm.taSklPar->Refresh();
        sdExec(dm, QStringLiteral("UPDATE SKLOPERH SET Uctovano = 'A'"));
        // The header keeps its posting state as a letter, the item as a boolean, so both have to
        // be set for a document posted as a whole.
        sdExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = ?"), {true});
        dm.taSklOperH->Refresh();
        dm.taSklOperP->Refresh();
        const QString itemTemplate = BuildSklOperTemplate(dm, true);
        // The count is taken just before the template is applied, so questions asked during the
        // setup do not matter.
        const std::size_t asked = messages->Asked().size();
        ApplySklOperTemplate(dm, itemTemplate, QDate(2026, 3, 2));
        EXPECT_EQ(messages->Asked().size(), asked);
        EXPECT_TRUE(discrepancies.Shown.empty());
        EXPECT_EQ(dm.taSklOperP->State(), dsBrowse);
        EXPECT_EQ(dm.taSklOperH->State(), dsBrowse);
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE PolozkaSkladu = 'MOUKA'")), 2);
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT PocetPolozek FROM SKLOPERH")), 2);
        // The template repeats the 10 kg of the item it was built from, so the card goes from 10
        // to 20. The new item was therefore stored with its movement, not merely added to the
        // document.
        EXPECT_DOUBLE_EQ(sdCard(dm, "HL", "MOUKA"), 20);
    });
}

// A program that answers for the stock documents it writes says so when it writes them: its new item asks
// nothing about the posted document and its store runs no checks; the user, or a program that runs the
// checks, is asked and No keeps everything as it was.
TEST_F(SklOperDocuments, AProgramsWriteSkipsTheChecksAndQuestionsByItsArgument)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        sdStock(dm);
        sdHeader(dm, "QP");
        sdItem(dm, "MOUKA", 10, 12);
        // posted afterwards under method A
        sdExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
        dm.taSklPar->Refresh();
        sdExec(dm, QStringLiteral("UPDATE SKLOPERH SET Uctovano = 'A'"));
        sdExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = ?"), {true});
        TFTable &h = *dm.taSklOperH;
        TFTable &p = *dm.taSklOperP;
        // The posting state was changed by SQL, and the questions depend on it, so both datasets
        // have to read it before the cases run.
        h.Refresh();
        p.Refresh();
        TSklOperItemRules &items = SklOperItemRulesOf(dm);
        const QString posted = QStringLiteral("Položka je již zaúčtována.\r\nProvedené změny nebudou přeneseny do "
                                              "účetnictví\r\nChcete pokračovat v započaté operaci.");
        // The changes are kept as functions so that each runs inside the loop, after its answer is
        // queued and the questions so far are counted.
        struct Row
        {
            const char *name;
            bool asked;
            std::function<void()> change;
        } rows[] = {
            {"a new item of a posted document", true, [&] { p.Append(); }},
            {"an edit of a posted item", true, [&] { p.Edit(); }},
            {"the delete of a posted document", true, [&] { h.Delete(); }},
            {"a program's new item that runs the checks", true, [&] { items.Append(TRecordChecks::Run); }},
            {"a program's new item that skips them", false, [&] { items.Append(TRecordChecks::Skip); }},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            const std::size_t asked = messages->Asked().size();
            if (row.asked) {
                messages->Answer(IDNO);
                EXPECT_THROW(row.change(), EAbort);
                // Exactly one question is allowed, so a step that asked twice would fail here even
                // if it aborted correctly.
                ASSERT_EQ(messages->Asked().size(), asked + 1);
                EXPECT_EQ(messages->Last().Text, posted);
                EXPECT_EQ(p.State(), dsBrowse);
            } else {
                EXPECT_NO_THROW(row.change());
                EXPECT_EQ(messages->Asked().size(), asked);
                p.Cancel();
            }
            // A header still in edit is given up here, so the next case starts from a document at
            // rest.
            if (IsEditing(h))
                h.Cancel();
        }
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP")), 1);

        // an item against the checks: refused by the user's save and by a program's that runs them, stored
        // by a program's that skips them; the next user's item is checked again
        sdHeader(dm, "QV", nullptr, "0001");
        // Skipping applies to the start of the new item alone. How it is stored is decided
        // separately, so the plain Post below still runs the checks on an item begun this way.
        const auto typeWrongItem = [&] {
            items.Append(TRecordChecks::Skip);
            p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
            p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
            p.FieldByName(QStringLiteral("Pohyb"))->SetAsString(QStringLiteral("P01")); // a receipt type on an issue
            p.FieldByName(QStringLiteral("Odepisovat"))->SetAsBoolean(false);
        };
        typeWrongItem();
        TCheckList errors;
        // Confirms first that the item really breaks a check; otherwise the refused saves below
        // would prove little.
        EXPECT_TRUE(CheckSklOperPErrors(dm, errors, nullptr));
        EXPECT_THROW(p.Post(), EAbort);
        EXPECT_THROW(items.Store(TRecordChecks::Run), EAbort);
        // The same item as in the two refused attempts: they left it open with its values, and
        // only the argument differs now.
        EXPECT_NO_THROW(items.Store(TRecordChecks::Skip));
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'QV'")), 1);
        typeWrongItem();
        // The skipping store must leave nothing behind: an equally wrong item is refused again,
        // and the count below stays at 1.
        EXPECT_THROW(p.Post(), EAbort);
        p.Cancel();
        EXPECT_EQ(sdValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'QV'")), 1);
    });
}
