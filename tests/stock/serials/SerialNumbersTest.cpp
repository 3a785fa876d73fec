/*
 * Checks that the recorded pieces in SVYRCIS follow what happens to documents and to the lists
 * they are typed into. The first test writes pieces by SQL and calls the unlinking functions
 * directly, while the second reaches the same result by deleting an invoice item through its
 * dataset. Both read the outcome with the same helper, as a receipt and issue pair. The third
 * appends rows through two datasets that store into the same table, so it empties the table and
 * refreshes the list after each round.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/serials/SerialNumbers.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using SerialNumbers = StockProgram;

// A piece of the warehouse HL: its receipt and issue documents (empty: none).
void snPiece(TdmS &dm, int klic, const char *polozka, const char *prijem, const char *vydej)
{
    // An empty designation is stored as NULL rather than as empty text, and the date of that side
    // is left NULL with it.
    const auto side = [](const char *doklad) { return *doklad ? QVariant(QString::fromLatin1(doklad)) : QVariant(); };
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVYRCIS (Klic, Sklad, PolozkaSkladu, VyrCislo, DokladP, AgendaP, "
                                     "DatumP, DokladV, AgendaV, DatumV) VALUES (?, 'HL', ?, ?, ?, 'PF', ?, ?, 'VF', ?)"),
                      {klic, QString::fromLatin1(polozka), QStringLiteral("SN%1").arg(klic), side(prijem),
                       *prijem ? QVariant(QDate(2026, 3, 1)) : QVariant(), side(vydej),
                       *vydej ? QVariant(QDate(2026, 3, 2)) : QVariant()});
}

// The piece's sides as "receipt/issue"; "gone" when it is no longer recorded.
QString snSides(TdmS &dm, int klic)
{
    // COALESCE keeps the text of a found row from being NULL, so a null result can only mean that
    // the row is missing. A piece with receipt PR1 and no issue reads "PR1/".
    const QVariant found = dm.dbS()->SelectValue(
        QStringLiteral("SELECT COALESCE(DokladP, '') || '/' || COALESCE(DokladV, '') FROM SVYRCIS WHERE Klic = ?"),
        {klic});
    return found.isNull() ? QStringLiteral("gone") : found.toString();
}

} // namespace

// Deleting a document loosens its side of each piece; a piece that only the document knew goes with it.
TEST_F(SerialNumbers, ADeletedDocumentLoosensItsSideOfEachPiece)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        struct Row
        {
            const char *Name;
            const char *Prijem, *Vydej;
            bool WholeDocument;
            // The card the piece lies on. The item delete below names card A in each case, so a
            // piece on B has to keep both its sides although its issue is FV1.
            const char *Polozka;
            const char *After;
        } rows[] = {
            {"an issued piece received elsewhere is in stock again", "PR1", "FV1", true, "A", "PR1/"},
            {"a received piece issued since keeps its issue", "FV1", "VY7", true, "A", "/VY7"},
            {"a piece only the document knew goes", "", "FV1", true, "A", "gone"},
            {"a piece received and issued by the document goes", "FV1", "FV1", true, "A", "gone"},
            {"another document's piece stays", "PR1", "FV2", true, "A", "PR1/FV2"},
            {"an item's delete loosens its own pieces", "PR1", "FV1", false, "A", "PR1/"},
            {"an item's delete leaves the pieces of the document's other items", "PR1", "FV1", false, "B",
             "PR1/FV1"},
        };
        int klic = 0;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            ++klic;
            snPiece(dm, klic, row.Polozka, row.Prijem, row.Vydej);
            // The deleted document is FV1 in each case, passed as series and number while the
            // piece holds the joined text. The row decides which side it matches: with FV1 as
            // receipt and VY7 as issue, only the receipt is cleared and "/VY7" remains.
            if (row.WholeDocument)
                UnlinkVyrCisDokladu(dm, QStringLiteral("FV"), QStringLiteral("1"));
            else
                UnlinkVyrCisPolozky(dm, QStringLiteral("FV"), QStringLiteral("1"), QStringLiteral("HL"),
                                    QStringLiteral("A"));
            EXPECT_EQ(snSides(dm, klic), QString::fromLatin1(row.After));
            // Leaves each case with a single piece in the table, so no delete meets leftovers of
            // an earlier row.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SVYRCIS"));
        }
    });
}

// Deleting an issued invoice's stock item puts its pieces back in stock under their receipt.
TEST_F(SerialNumbers, ADeletedInvoiceItemPutsItsPiecesBack)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                         "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', 'A', 'Vrtačka', 'Z', 1, 5, "
                                         "10, 0)"));
        // The header goes straight into the table, past the dataset, which is why the dataset is
        // refreshed before the invoice is looked up.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, "
                                         "ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, "
                                         "Ukonceno) VALUES ('FV', '1', 'FV1', 'VF', 'F', ?, ?, ?, 21, 12, -2, -2, ?, "
                                         "'B', 0, 'U', 'N', 0)"),
                          {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
        dm.SetConfirmUsr(false, false);
        dm.taVydaneFaktH->Refresh();
        // The invoice must be the current header before an item is appended, since the fields
        // filled in below do not name the document.
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        TFTable &items = *dm.taVydaneFaktP;
        items.Append();
        items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("A"));
        items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Vrtačka"));
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
        items.Post();
        // The piece is added only after the item is posted, so the item's delete is the one step
        // left that can change it. It carries FV1 as its issue and lies on the item's card, HL and
        // A.
        snPiece(dm, 1, "A", "PR1", "FV1");
        items.Delete();
        // No unlinking function is called here; the issue side has to be cleared by the delete on
        // the dataset itself.
        EXPECT_EQ(snSides(dm, 1), QStringLiteral("PR1/"));
    });
}

// A serial number typed into either list gets its own key, and the warehouse when the company has only
// one; its receipt designation is split into series and number.
TEST_F(SerialNumbers, ATypedSerialNumberGetsItsKeyAndTheSoleWarehouse)
{
    struct TCase
    {
        const char *name;
        QStringList warehouses;
        const char *sklad; // what a new serial number shows
    };
    const TCase cases[] = {
        {"OneWarehouse", {QStringLiteral("HL")}, "HL"},
        {"TwoWarehouses", {QStringLiteral("HL"), QStringLiteral("KM")}, ""},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.SetConfirmUsr(false, false);
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'PRJ'"));
        // The series PRJ has to be on record for the receipt designation typed below. Any row of
        // that series is removed first, so exactly one remains.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('PRJ', 'SO', 'N')"));
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Replaces the warehouses the company already has, so that the number of them is
            // exactly that of the case.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
            for (const QString &sklad : c.warehouses)
                dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES (?, 'Sklad')"), {sklad});
            for (TFTable *list : {dm.taVyrCis, dm.taCenikV}) {
                SCOPED_TRACE(list == dm.taVyrCis ? "all serial numbers" : "of the card");
                QList<int> keys;
                for (const char *vyrCislo : {"A-1", "A-2"}) {
                    list->Append();
                    // Read straight after Append, before the next line overwrites it: HL with one
                    // warehouse, empty with two, where there is no single one to choose.
                    EXPECT_EQ(list->FieldByName(QStringLiteral("Sklad"))->AsString(), QLatin1String(c.sklad));
                    list->FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
                    list->FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
                    list->FieldByName(QStringLiteral("VyrCislo"))->SetAsString(QLatin1String(vyrCislo));
                    list->FieldByName(QStringLiteral("DokladP"))->SetAsString(QStringLiteral("PRJ0007"));
                    // The split is there as soon as the designation is set, before the row is
                    // posted. PRJ0007 gives PRJ and 0007, and the number stays text, so its
                    // leading zeros are kept.
                    EXPECT_EQ(list->FieldByName(QStringLiteral("DoklRadaP"))->AsString(), QStringLiteral("PRJ"));
                    EXPECT_EQ(list->FieldByName(QStringLiteral("DoklCisloP"))->AsString(), QStringLiteral("0007"));
                    // Taken before Post, so the key must already be assigned while the row is
                    // being edited, not by the insert.
                    keys << list->FieldByName(QStringLiteral("Klic"))->AsInteger();
                    list->Post();
                }
                EXPECT_GT(keys[0], 0);
                EXPECT_NE(keys[0], keys[1]);
                // Repeats the check on the stored rows: two different positive keys must have
                // reached the table, not just the edited fields.
                EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(DISTINCT Klic) FROM SVYRCIS WHERE Klic > 0"))
                              .toInt(),
                          2);
                dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SVYRCIS"));
                // The delete above bypasses the dataset, so without a refresh the list could still
                // hold the removed rows when the next case appends to it.
                list->Refresh();
            }
        }
    });
}
