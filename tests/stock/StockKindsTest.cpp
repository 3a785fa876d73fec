/*
 * Saves and deletes issued invoices, stock receipts and orders, with their items, and compares
 * what the database holds before and after. Each test opens a company with inCompany, seeds it
 * with skCompany and walks an array of rows whose functions begin or save a record. The rows of
 * one test share that company, so a later row may rely on what an earlier one stored, and their
 * order matters. The failure tests take a snapshot, make an attempt that must change nothing, mend
 * the cause and repeat the same call on the same record.
 */
#include "tests/support/RefusedWrite.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "data/Cascade.h"
#include "ledger/DataModL.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

using StockKinds = StockProgram;

// Writes straight to the database, past the tables and their handlers, so an open table shows the
// change only after a Refresh. The values are bound to the question marks in order.
void skExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// Stock-operation and order series, movement types, one warehouse with flour in stock, an issued invoice
// VF1 and an order OV0001 to add items to.
void skCompany(TdmS &dm)
{
    // The series are replaced, not added to, so that the numbers the tests expect start from a
    // known place: QP and OV both offer 0001 next.
    skExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda IN ('SO', 'O')"));
    skExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001'), ('OV', 'Vydané objednávky', 'O', 'V', '0001')"));
    skExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    skExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    skExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0)"));
    skExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    // The one parameters row names P01 as the goods movement type for receipts and V01 for issues;
    // the seeded card has type Z, so its items use these two.
    skExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, CenyBezDPH, PTypPohybuZ, VTypPohybuZ) VALUES "
                              "(1, 1, 1, 'P01', 'V01')"));
    // The stock of 100 is the base of later sums: a receipt of 3 must leave 103. Reservations,
    // orders and blocked quantity start at 0, so what a save adds to them can be read off
    // directly.
    skExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, Rezervace, Objednano, Blokace, SkladovaCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 100, 0, 0, 0, 0, 0)"));
    // The kind may already be among the company's own, so it is added only when the count is 0.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")).toInt() == 0)
        skExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
    // Written by SQL, so none of the work of a table save is done for it: VF1 starts with no
    // items. Its number is a plain 1, which keeps it clear of the 0008 and 0009 that a later test
    // stores in the same series.
    skExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, KdyUskutUP, "
                              "DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, "
                              "TypDPH, ZpusobUctovani, Druh, SmerPlatby, ZpracovatDPH) VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, "
                              "?, 21, 12, -2, -2, ?, 'H', 0, 'U', 'N', 'ZB', 'P', 1)"),
           {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    // The order takes number 0001 while the OV series still offers 0001. A test that adds an order
    // must therefore give 0002 itself or move the series first.
    skExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, SazbaDPHz, SazbaDPHs, "
                              "CenySDPH, Stav) VALUES ('OV', '0001', 'OV0001', 'V', '2026-03-02', 21, 12, 0, 'N')"));
    // These tables were open while the rows above were written beside them; without the refresh a
    // Locate of VF1 or OV0001 would search the old contents.
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady, dm.taTypyPoh, dm.taVydaneFaktH, dm.taObjH})
        table->Refresh();
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
}

// What the stock kinds store: headers, items, movements, cards, reservations and series.
QStringList skStored(TdmS &dm)
{
    // Each query gives one text, so two snapshots can be compared whole. COALESCE is needed
    // because SUM and MAX over an empty table are null, and null joined with || would make the
    // whole text null, hiding the count as well. The texts are included because some saves change
    // nothing else: an edit of VF1's Text shows only through MAX(Text).
    QStringList rows;
    for (const char *sql : {"SELECT COUNT(*) || '/' || COALESCE(SUM(CelkemVlastni), 0) || '/' || COALESCE(SUM(PocetPolozek), 0) "
                            "|| '/' || COALESCE(MAX(Text), '') FROM SVFH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SVFP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(CelkemVlastni), 0) || '/' || COALESCE(MAX(Text), '') "
                            "FROM SKLOPERH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SKLOPERP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(AditMnozstvi), 0) FROM SPOHYBY",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(PocetPolozek), 0) || '/' || COALESCE(MAX(Text), '') "
                            "FROM SOBJH",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(Mnozstvi), 0) FROM SOBJP",
                            "SELECT COUNT(*) || '/' || COALESCE(SUM(AditMnozstvi), 0) FROM SREZERV",
                            "SELECT Mnozstvi || '/' || Rezervace FROM SCENIK",
                            "SELECT MAX(PristiCislo) FROM LDOKLADY WHERE Rada = 'QP'"})
        rows << dm.dbS()->SelectValue(QString::fromLatin1(sql)).toString();
    return rows;
}

// Begins an item of the seeded card and leaves it unposted, so the caller can add fields and post
// it, or make the post fail. The item goes under the header that is current in the master table,
// which is why callers locate the header first.
void skItem(TFTable &items, double mnozstvi, double cena)
{
    items.Append();
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
}

// A stock document kind whose save fails at its commit, after the record's own write: the record
// begun in its table.
struct StockFailedCommitRow
{
    const char *name;
    // The table is given as a function because the rows are built before inCompany runs, when
    // there is no TdmS to take it from yet.
    std::function<TFTable &(TdmS &)> table;
    std::function<void(TdmS &)> begin;
};

// A stock document kind saved through its tables with no window open, and what its save must have
// stored with it: (query, value) pairs read after the save; a number is compared as a number.
struct StockWindowlessRow
{
    const char *name;
    std::function<void(TdmS &)> save;
    // The type of the QVariant chooses the comparison: a QString is compared as text, anything
    // else as a double. A series number must be given as a QString, or its leading zeros would not
    // count.
    std::vector<std::pair<const char *, QVariant>> stored;
};

// A stock document kind whose record check finds an error, begun in its table (the faulty value written
// as a program writes it, past the field's own check).
struct CascadeCheckRow
{
    const char *name;
    std::function<TFTable &(TdmS &)> table;
    std::function<void(TdmS &)> begin;
    // It must find nothing before the row's own save, as the test reads 0 after the refused post
    // and 1 after the one in the cascade. That is why most of these queries look for the faulty
    // value itself.
    const char *storedQuery; // counts the record once it is stored
};

// While it lives, a cascaded update is running.
struct CascadeRunning
{
    // Begin and end are tied to the object's life, so the cascade ends even when the save inside
    // it throws, and the later rows do not run with their checks silenced.
    CascadeRunning() { BeginCascade(); }
    ~CascadeRunning() { EndCascade(); }
    // A copy would call EndCascade a second time for a single BeginCascade.
    CascadeRunning(const CascadeRunning &) = delete;
    CascadeRunning &operator=(const CascadeRunning &) = delete;
};

// Sets the field the ordinary way, with its change handling; callers that need a faulty value to
// get in wrap the call in WithoutFieldChanges.
void skSet(TFTable &t, const char *name, const QVariant &value)
{
    t.FieldByName(QLatin1String(name))->SetValue(value);
}

// A series-numbered stock document begun in its table under its series' navigator: the table, the
// series, the fields a save needs, and the stored header another station writes under a number.
struct TakenNumberRow
{
    const char *name;
    std::function<TFTable &(TdmS &)> table;
    const char *rada;
    // Called only by the test of a number taken while typing. The rows of the test at the write
    // hold null here, as they edit a stored header that is already filled.
    std::function<void(TFTable &)> fill;
    const char *otherStation; // the header row another station stores: DoklSRada, DoklSCislo, DokladS bound
    const char *writeCaption = nullptr; // the caption of the question at the write
};

// Makes the commit of the table's next save fail after the record's own write (a part of the unit failed
// on the way and was passed over); the returned function mends it.
std::function<void()> failCommitOf(TFTable &table, TdmS &dm)
{
    // A copy of the handler in place is kept for two uses: the new one runs it first, so the save
    // does its usual work up to the commit, and the mend puts it back.
    auto keep = table.BeforeCommit;
    table.BeforeCommit = [&dm, keep] {
        if (keep)
            keep();
        try {
            // The inner unit is left by an exception and so is never committed, and the catch then
            // hides this from the save. The outer unit goes on to its commit as if all were well
            // and must refuse there, so the caller sees an EDatabaseError and not the text thrown
            // here.
            TUnitOfWork part(*dm.dbS());
            throw Exception(QStringLiteral("Disk je plný."));
        } catch (const Exception &) {
        }
    };
    // Holds the table by reference, so it must be called while the table lives, and before the
    // save that is meant to succeed.
    return [&table, keep] { table.BeforeCommit = keep; };
}

} // namespace

// Each stock document saved by a program with no window open stores its item, the totals that follow
// it (header, cards, reservations, receivable) and the series' next number in one unit, and leaves no
// unit open.
TEST_F(StockKinds, EachSavedWithNoWindowOpenStoresWhatFollowsItsItem)
{
    // The functions do the whole save themselves, header first and then item. The expected values
    // are those of the company after all rows so far, so the reservation sums are narrowed by
    // Agenda to keep the invoice's 2 apart from the order's 4.
    const StockWindowlessRow rows[] = {
        {"an issued invoice with an item",
         [](TdmS &dm) {
             skExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                       "('VV', 'Vydané faktury', 'VF', 'F', '0001')"));
             TFTable &h = *dm.taVydaneFaktH;
             h.Append();
             skSet(h, "DoklSRada", QStringLiteral("VV"));
             skSet(h, "DoklSCislo", QStringLiteral("0001"));
             skSet(h, "DokladS", QStringLiteral("VV0001"));
             skSet(h, "TypDokladu", QStringLiteral("F"));
             skSet(h, "ZpusobUctovani", QStringLiteral("N"));
             skSet(h, "Mena", GetFirmaMena(dm));
             skSet(h, "Druh", QStringLiteral("ZB"));
             skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
             // With no VAT worked out the total is plain quantity times price: 2 at 10 gives the
             // 20 expected in both the header and the receivable.
             skSet(h, "ZpracovatDPH", false);
             skSet(h, "ZpusobUhrady", QStringLiteral("H"));
             skSet(h, "VarSym", QStringLiteral("20260001"));
             h.Post();
             // Makes the stored header current again so that the item goes under it. ASSERT_TRUE
             // leaves only this function when it fails, so the queries of the row still run and
             // report what is missing.
             ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VV0001")));
             skItem(*dm.taVydaneFaktP, 2, 10);
             dm.taVydaneFaktP->Post();
         },
         {{"SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'VV' AND DoklSCislo = '0001'", 1},
          {"SELECT PocetPolozek FROM SVFH WHERE DokladS = 'VV0001'", 1},
          {"SELECT Celkem FROM SVFH WHERE DokladS = 'VV0001'", 20.0},
          {"SELECT COUNT(*) FROM CPZ WHERE DokladS = 'VV0001'", 1},
          {"SELECT Celkem FROM CPZ WHERE DokladS = 'VV0001'", 20.0},
          {"SELECT COALESCE(SUM(AditMnozstvi), 0) FROM SREZERV WHERE Agenda = 'VF'", 2.0},
          {"SELECT Blokace FROM SCENIK WHERE PolozkaSkladu = 'MOUKA'", 2.0},
          {"SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'VV'", QStringLiteral("0002")}}},
        {"a stock receipt with an item",
         [](TdmS &dm) {
             // DoklSCislo is not set here, yet 0001 is expected in the stored rows, so the save
             // has to supply it. The item of 3 at 10 gives a header total of 30 and raises the
             // card from 100 to 103. The count of 1 over all of SPOHYBY also shows that the
             // invoice before it reserved goods but made no movement.
             TFTable &h = *dm.taSklOperH;
             h.Append();
             skSet(h, "DoklSRada", QStringLiteral("QP"));
             skSet(h, "DokladS", QStringLiteral("QP0001"));
             skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
             h.Post();
             ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
             skItem(*dm.taSklOperP, 3, 10);
             dm.taSklOperP->Post();
         },
         {{"SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'QP' AND DoklSCislo = '0001'", 1},
          {"SELECT CelkemVlastni FROM SKLOPERH WHERE DokladS = 'QP0001'", 30.0},
          {"SELECT COUNT(*) FROM SPOHYBY", 1},
          {"SELECT SUM(AditMnozstvi) FROM SPOHYBY", 3.0},
          {"SELECT Mnozstvi FROM SCENIK WHERE PolozkaSkladu = 'MOUKA'", 103.0},
          {"SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'QP'", QStringLiteral("0002")}}},
        {"an order with an item",
         [](TdmS &dm) {
             // OV0001 is seeded, so this order is 0002 although the series still offers 0001. The
             // series must end at 0003: one past the number saved, not one past the place where it
             // stood.
             TFTable &h = *dm.taObjH;
             h.Append();
             skSet(h, "DoklSRada", QStringLiteral("OV"));
             skSet(h, "DoklSCislo", QStringLiteral("0002"));
             skSet(h, "DokladS", QStringLiteral("OV0002"));
             skSet(h, "TypDokladu", QStringLiteral("V"));
             skSet(h, "Datum", QDateTime(QDate(2026, 3, 2), QTime()));
             skSet(h, "SazbaDPHz", 21);
             skSet(h, "SazbaDPHs", 12);
             skSet(h, "CenySDPH", false);
             h.Post();
             ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OV0002")));
             skItem(*dm.taObjP, 4, 10);
             skSet(*dm.taObjP, "SazbaDPH", 21);
             // Without this flag on the item there would be no reason for the 4 in SREZERV that
             // the row expects.
             skSet(*dm.taObjP, "Rezervovat", true);
             dm.taObjP->Post();
         },
         {{"SELECT COUNT(*) FROM SOBJP WHERE DoklSRada = 'OV' AND DoklSCislo = '0002'", 1},
          {"SELECT PocetPolozek FROM SOBJH WHERE DokladS = 'OV0002'", 1},
          {"SELECT COALESCE(SUM(AditMnozstvi), 0) FROM SREZERV WHERE Agenda = 'O'", 4.0},
          // an issued order announces goods coming in
          {"SELECT Objednano FROM SCENIK WHERE PolozkaSkladu = 'MOUKA'", 4.0},
          {"SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'OV'", QStringLiteral("0003")}}},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        for (const StockWindowlessRow &row : rows) {
            SCOPED_TRACE(row.name);
            row.save(dm);
            for (const auto &[query, value] : row.stored) {
                const QVariant got = dm.dbS()->SelectValue(QString::fromLatin1(query));
                // As numbers 0002 and 2 would be equal, so a series that lost its zeros would
                // pass; text comparison catches that.
                if (value.typeId() == QMetaType::QString)
                    EXPECT_EQ(got.toString(), value.toString()) << query;
                else
                    EXPECT_DOUBLE_EQ(got.toDouble(), value.toDouble()) << query;
            }
            EXPECT_FALSE(dm.dbS()->InTransaction());
        }
        EXPECT_TRUE(discrepancies.Shown.empty());
    });
}

// During a cascaded update the record checks of every stock document stay silent and do not stop the
// save, as those of the ledger's documents: the record is stored with what they found.
TEST_F(StockKinds, ACheckErrorDuringACascadeDoesNotStopTheSave)
{
    // The faulty value is set inside WithoutFieldChanges so that the field's own handling does not
    // refuse it early and the check at the save is the one to find it. Each row must have just one
    // fault, as the test expects one more shown discrepancy.
    const CascadeCheckRow rows[] = {
        {"a stock transfer without its target warehouse", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; },
         [](TdmS &dm) {
             TFTable &h = *dm.taSklOperH;
             h.Append();
             skSet(h, "DoklSRada", QStringLiteral("QP"));
             skSet(h, "DokladS", QStringLiteral("QP0001"));
             skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
             WithoutFieldChanges(h, [&h] { skSet(h, "Prevod", true); });
         },
         "SELECT COUNT(*) FROM SKLOPERH WHERE DokladS = 'QP0001'"},
        {"a stock item of a card not in the price list", [](TdmS &dm) -> TFTable & { return *dm.taSklOperP; },
         [](TdmS &dm) {
             // Relies on the row before it, whose save in the cascade stored QP0001 in spite of
             // its fault; this row cannot run alone or first.
             ASSERT_TRUE(dm.taSklOperH->Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
             skItem(*dm.taSklOperP, 3, 10);
             WithoutFieldChanges(*dm.taSklOperP, [&dm] { skSet(*dm.taSklOperP, "CarovyKod", QStringLiteral("999")); });
         },
         "SELECT COUNT(*) FROM SKLOPERP WHERE CarovyKod = '999'"},
        {"an order in a currency not in the list", [](TdmS &dm) -> TFTable & { return *dm.taObjH; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             dm.taObjH->Edit();
             WithoutFieldChanges(*dm.taObjH, [&dm] { skSet(*dm.taObjH, "Mena", QStringLiteral("XYZ")); });
         },
         "SELECT COUNT(*) FROM SOBJH WHERE Mena = 'XYZ'"},
        {"an order item with a bar code not in the price list", [](TdmS &dm) -> TFTable & { return *dm.taObjP; },
         [](TdmS &dm) {
             // The same order as in the row before, by now stored with the currency XYZ; only the
             // item is posted here.
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             skItem(*dm.taObjP, 4, 10);
             WithoutFieldChanges(*dm.taObjP, [&dm] { skSet(*dm.taObjP, "CarovyKod", QStringLiteral("999")); });
         },
         "SELECT COUNT(*) FROM SOBJP WHERE CarovyKod = '999'"},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        for (const CascadeCheckRow &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &table = row.table(dm);
            // Begun once for two saves: the refused post must leave the record open with its
            // values, as the second post saves that same record without typing it again.
            row.begin(dm);
            // outside a cascade the check stops the save
            const auto shown = discrepancies.Shown.size();
            EXPECT_ANY_THROW(table.Post());
            EXPECT_EQ(discrepancies.Shown.size(), shown + 1);
            EXPECT_EQ(dm.dbS()->SelectValue(QString::fromLatin1(row.storedQuery)).toInt(), 0);
            {
                // The inner block ends the cascade right after the save, so the checks below and
                // the next row's first post run outside it.
                const CascadeRunning cascade;
                table.Post();
            }
            EXPECT_EQ(table.State(), dsBrowse);
            EXPECT_EQ(dm.dbS()->SelectValue(QString::fromLatin1(row.storedQuery)).toInt(), 1);
            EXPECT_EQ(discrepancies.Shown.size(), shown + 1);
        }
    });
}

// Another station stores the number a new document was offered from its series while this one is typed:
// the save takes the next free number inside its unit, and the user is told which once it is stored.
TEST_F(StockKinds, ANumberTakenMeanwhileIsSavedUnderTheNextAndTheUserIsTold)
{
    // The fill functions set no series or number, since those are what the series' navigator has
    // to supply on Append. The statements of the other station store little more than the key,
    // which is all that is needed to occupy a number.
    const TakenNumberRow rows[] = {
        {"an issued invoice", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; }, "VV",
         [](TFTable &h) {
             skSet(h, "TypDokladu", QStringLiteral("F"));
             skSet(h, "ZpusobUctovani", QStringLiteral("N"));
             skSet(h, "Druh", QStringLiteral("ZB"));
             skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
             skSet(h, "ZpracovatDPH", false);
             skSet(h, "ZpusobUhrady", QStringLiteral("H"));
         },
         "INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu) VALUES (?, ?, ?, 'VF', 'F')"},
        {"a stock receipt", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, "QP",
         [](TFTable &h) { skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime())); },
         "INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda) VALUES (?, ?, ?, 'SO')"},
        {"an order", [](TdmS &dm) -> TFTable & { return *dm.taObjH; }, "OV",
         [](TFTable &h) {
             skSet(h, "Datum", QDateTime(QDate(2026, 3, 2), QTime()));
             skSet(h, "SazbaDPHz", 21);
             skSet(h, "SazbaDPHs", 12);
         },
         "INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu) VALUES (?, ?, ?, 'V')"},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        skCompany(dm);
        skExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                  "('VV', 'Vydané faktury', 'VF', 'F', '0001')"));
        // OV0001 is seeded, so the series is moved past it; otherwise the number offered would
        // already be taken before the other station comes in.
        skExec(dm, QStringLiteral("UPDATE LDOKLADY SET PristiCislo = '0002' WHERE Rada = 'OV'"));
        // The series were changed by SQL, and the clone made in the loop has to find VV and the
        // new OV number.
        dmL().taDoklRady->Refresh();
        for (const TakenNumberRow &row : rows) {
            SCOPED_TRACE(row.name);
            const QString rada = QString::fromLatin1(row.rada);
            TFTable &table = row.table(dm);
            // A clone has its own cursor, so standing on the row's series does not move the shared
            // table of series, which the save may use too.
            const std::unique_ptr<TTable> series = CreateTableClone(*dmL().taDoklRady);
            series->Open();
            ASSERT_TRUE(series->FindKey({rada}));
            // Plays the part of a window's navigator: linked by Rada, the table takes the series
            // from the current record, and Append offers that series' next number.
            TDataSource navigator(series.get());
            table.SetMasterSource(&navigator);
            table.SetMasterFields(QStringLiteral("Rada"));
            table.Append();
            const auto stored = [&] {
                return dm.dbS()
                    ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ?").arg(GetSqlTableName(table)),
                                  {rada})
                    .toInt();
            };
            // Counted and not assumed to be 0, because OV already holds the seeded order. The
            // later check wants two more, one header from the other station and one from this
            // save.
            const int before = stored();
            const QString offered = table.FieldByName(QStringLiteral("DokladS"))->AsString();
            const QString cislo = table.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
            EXPECT_FALSE(cislo.isEmpty());
            row.fill(table);
            // the other station's save: its header under the number, the series moved past it
            skExec(dm, QString::fromLatin1(row.otherStation), {rada, cislo, offered});
            // Both halves of the other station's save are needed: the header occupies the number
            // and the moved series gives this save the next one. With QP, 0001 is offered and
            // taken, this document becomes QP0002 and the series ends at 0003.
            skExec(dm, QStringLiteral("UPDATE LDOKLADY SET PristiCislo = ? WHERE Rada = ?"),
                   {IncNumberText(cislo), rada});
            table.Post();
            const QString next = rada + IncNumberText(cislo);
            EXPECT_EQ(table.FieldByName(QStringLiteral("DokladS"))->AsString(), next);
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Doklad %1 mezitím uložila jiná stanice. Tento doklad je uložen pod označením %2.")
                          .arg(offered, next));
            EXPECT_EQ(stored(), before + 2);
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = ?"), {rada})
                          .toString(),
                      IncNumberText(IncNumberText(cislo)));
            // The navigator and the clone die at the end of this pass while the table lives on, so
            // the link must be cut first or the table would keep a pointer to a dead source.
            table.SetMasterSource(nullptr);
            table.SetMasterFields(QString());
        }
    });
}

// The write itself finds the series and number taken (a program moved the stored document onto a used
// number): the user is asked whether to take the next number, under the agenda's caption as before the
// save, and the failed save ends quietly with nothing stored.
TEST_F(StockKinds, ANumberTakenAtTheWriteOffersTheNextOne)
{
    // The invoice statement copies the seeded VF1 under a new number, so that the stored header is
    // complete enough to be put into edit and posted. The fill function is null because nothing is
    // appended here.
    const TakenNumberRow rows[] = {
        {"an issued invoice", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; }, "VF", nullptr,
         "INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, KdyUskutUP, DatumDPH, "
         "SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, "
         "Druh, SmerPlatby, ZpracovatDPH) SELECT ?, ?, ?, Agenda, TypDokladu, KdyVyhotUD, KdyUskutUP, DatumDPH, "
         "SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, "
         "Druh, SmerPlatby, ZpracovatDPH FROM SVFH WHERE DokladS = 'VF1'",
         "Vydané faktury"},
        {"a stock receipt", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, "QP", nullptr,
         "INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, KdyUskutUP) VALUES (?, ?, ?, 'SO', '2026-03-02')",
         "Skladové operace"},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        for (const TakenNumberRow &row : rows) {
            SCOPED_TRACE(row.name);
            const QString rada = QString::fromLatin1(row.rada);
            // Two stored headers: 0009 is the one to be edited, 0008 the number it will run into.
            for (const char *cislo : {"0008", "0009"})
                skExec(dm, QString::fromLatin1(row.otherStation),
                       {rada, QString::fromLatin1(cislo), QString(rada + QString::fromLatin1(cislo))});
            TFTable &table = row.table(dm);
            table.Refresh();
            // The answer changes only what is left in the number field: No keeps 0008, Yes raises
            // it to 0009. In both cases the save ends with EAbort and is not tried again by
            // itself, so the user would have to post once more.
            for (const auto &[answer, expected] : {std::pair{IDNO, "0008"}, {IDYES, "0009"}}) {
                ASSERT_TRUE(table.Locate(QStringLiteral("DokladS"), QString(rada + QStringLiteral("0009"))));
                table.Edit();
                // Sets the number past the field's handling, so nothing notices the used number
                // while it is typed and the clash comes up at the write.
                WithoutFieldChanges(table, [&] {
                    skSet(table, "DoklSCislo", QStringLiteral("0008"));
                    skSet(table, "DokladS", QString(rada + QStringLiteral("0008")));
                });
                // The answer has to be queued before the post, because the question is asked
                // inside it.
                messages->Answer(answer);
                EXPECT_THROW(table.Post(), EAbort);
                EXPECT_EQ(messages->Last().Text,
                          QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
                EXPECT_EQ(messages->Last().Caption, QString::fromUtf8(row.writeCaption));
                EXPECT_EQ(table.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QString::fromLatin1(expected));
                // Drops the changed number so that the next answer starts again from the stored
                // 0009; the count of 2 below shows that both headers are still there.
                table.Cancel();
                EXPECT_EQ(dm.dbS()
                              ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND "
                                                           "DoklSCislo IN ('0008', '0009')")
                                                .arg(GetSqlTableName(table)),
                                            {rada})
                              .toInt(),
                          2);
            }
        }
    });
}

// The commit of a stock document's save fails after the record's own write (a part of the unit failed
// on the way and was passed over): nothing of the save is stored, the record stays in edit as typed, and
// saved again it is stored once.
TEST_F(StockKinds, AFailedCommitAfterTheWriteLeavesTheRecordInEdit)
{
    // The begin functions only type and store nothing, so the snapshot taken after them is also
    // the state before the save. The receipt's item needs QP0001, which the row before it stores
    // with its second post.
    const StockFailedCommitRow rows[] = {
        {"an invoice header", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
             dm.taVydaneFaktH->Edit();
             dm.taVydaneFaktH->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
         }},
        {"an invoice item", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
             skItem(*dm.taVydaneFaktP, 2, 10);
             dm.taVydaneFaktP->FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
             dm.taVydaneFaktP->FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("U"));
         }},
        {"a stock receipt", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; },
         [](TdmS &dm) {
             TFTable &h = *dm.taSklOperH;
             h.Append();
             h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("QP"));
             h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
             h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
             h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Nákup"));
         }},
        {"a stock receipt item", [](TdmS &dm) -> TFTable & { return *dm.taSklOperP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taSklOperH->Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
             skItem(*dm.taSklOperP, 3, 10);
         }},
        {"an order", [](TdmS &dm) -> TFTable & { return *dm.taObjH; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             dm.taObjH->Edit();
             dm.taObjH->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Objednávka mouky"));
         }},
        {"an order item", [](TdmS &dm) -> TFTable & { return *dm.taObjP; },
         [](TdmS &dm) {
             ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
             skItem(*dm.taObjP, 4, 10);
             dm.taObjP->FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
             dm.taObjP->FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(true);
         }},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        for (const StockFailedCommitRow &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &table = row.table(dm);
            row.begin(dm);
            const QStringList before = skStored(dm);
            // Insert for the new records and edit for the changed ones; the failed save must
            // return to the same one, or the second post would write the record in the wrong way.
            const TDataSetState typed = table.State();
            const std::function<void()> mend = failCommitOf(table, dm);
            // The type matters: an EDatabaseError comes from the refused commit, while the plain
            // Exception thrown in the hook has been swallowed there.
            EXPECT_THROW(table.Post(), EDatabaseError);
            mend();
            EXPECT_EQ(table.State(), typed);
            EXPECT_FALSE(dm.dbS()->InTransaction());
            EXPECT_EQ(skStored(dm), before);
            table.Post();
            EXPECT_EQ(table.State(), dsBrowse);
            // Shows that the second save really stored something, and with it that the snapshot
            // can see this kind of change; otherwise the equality above would prove nothing.
            EXPECT_NE(skStored(dm), before);
        }
    });
}

namespace {

// A step of a stock document's save or delete that fails: the table, the record begun, the failure made
// (it returns the mend), whether the record is deleted, the questions answered Yes before each attempt,
// and the caption and start of the box the user is shown once the unit is undone (null: none).
struct StepFailureRow
{
    const char *name;
    std::function<TFTable &(TdmS &)> table;
    std::function<void(TdmS &)> begin;
    // Called after the record is begun and the snapshot taken, so that the failure meets only the
    // save under test and not the preparation.
    std::function<std::function<void()>(TdmS &)> breakStep;
    bool deleting;
    int questions;
    const char *caption;
    const char *told;
};

// Adds a step at the end of the invoice's steps; its name and the text of its exception both
// appear in the box the rows expect. The mend removes the last step, so it must be called once,
// before anything else is added to the list.
std::function<void()> failingSaveStep(TdmS &dm)
{
    dm.InvoiceSaveSteps.push_back({QStringLiteral("Rezervace"), [](TInvoiceSide, TDataSet &, bool) {
                                       throw Exception(QStringLiteral("rezervace nejde zapsat"));
                                   }});
    return [&dm] { dm.InvoiceSaveSteps.pop_back(); };
}

// Gives failCommitOf the shape a row needs. It is bound to the issued invoices' header table, so
// it suits only rows that save there.
std::function<void()> failingCommit(TdmS &dm)
{
    return failCommitOf(*dm.taVydaneFaktH, dm);
}

// The engine refuses the kind of write to the table until the mend.
std::function<std::function<void()>(TdmS &)> refusing(const char *table, RefusedWrite::Kind kind)
{
    // std::function copies what it holds, so the refusal sits in a shared optional: all copies of
    // the mend mean the same one. It is built only when the row runs, as it needs the database,
    // and reset destroys it, which lifts the refusal.
    return [table, kind](TdmS &dm) {
        auto refused = std::make_shared<std::optional<RefusedWrite>>();
        refused->emplace(*dm.dbS(), QString::fromLatin1(table), kind);
        return std::function<void()>([refused] { refused->reset(); });
    };
}

// Leaves the new header unposted. The total of 500 is set by hand because there are no items to
// add up, and it gives the save an amount to carry into the receivable.
void newIssuedInvoice(TFTable &h, const char *cislo)
{
    h.Append();
    skSet(h, "DoklSRada", QStringLiteral("VV"));
    skSet(h, "DoklSCislo", QString::fromLatin1(cislo));
    skSet(h, "DokladS", QString(QStringLiteral("VV") + QString::fromLatin1(cislo)));
    skSet(h, "TypDokladu", QStringLiteral("F"));
    skSet(h, "ZpusobUctovani", QStringLiteral("N"));
    skSet(h, "Druh", QStringLiteral("ZB"));
    skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
    skSet(h, "ZpracovatDPH", false);
    skSet(h, "ZpusobUhrady", QStringLiteral("H"));
    skSet(h, "Celkem", 500.0);
}

// A stored stock receipt QP0001 with an item of flour, current, put into edit with a new text.
void editedReceipt(TdmS &dm)
{
    TFTable &h = *dm.taSklOperH;
    // Two rows use the receipt: the first call finds none and stores it with its item, the second
    // finds the stored one and only puts it into edit.
    if (!h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001"))) {
        h.Append();
        skSet(h, "DoklSRada", QStringLiteral("QP"));
        skSet(h, "DokladS", QStringLiteral("QP0001"));
        skSet(h, "KdyUskutUP", QDateTime(QDate(2026, 3, 2), QTime()));
        h.Post();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
        skItem(*dm.taSklOperP, 3, 10);
        dm.taSklOperP->Post();
    }
    h.Edit();
    skSet(h, "Text", QStringLiteral("Storno nákupu"));
}

// The order OV0001, reserving, with a reserving item of flour, current, put into edit with a new text.
void editedOrder(TdmS &dm)
{
    TFTable &h = *dm.taObjH;
    ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OV0001")));
    // Needed again on the second use, because the row before has by then saved the order with the
    // flag off. Turning it on in a save of its own gives the deletion reservations to remove.
    if (!h.FieldByName(QStringLiteral("Rezervovat"))->AsBoolean()) {
        h.Edit();
        skSet(h, "Rezervovat", true);
        h.Post();
    }
    // The item is added once; on the second use it is still there from the first, and another
    // would double the quantity reserved.
    if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0001'")).toInt() == 0) {
        skItem(*dm.taObjP, 4, 10);
        skSet(*dm.taObjP, "SazbaDPH", 21);
        skSet(*dm.taObjP, "Rezervovat", true);
        dm.taObjP->Post();
    }
    h.Edit();
    skSet(h, "Text", QStringLiteral("Bez rezervace"));
}

} // namespace

// A stock document saved or deleted through the shared document save: a failure at any of its steps (a
// step that follows the header, the commit after its write) stores nothing of it, neither header nor
// items, movements, reservations, receivable nor the series' number, leaves no unit open and shows its
// one box after the unit is undone; the same save once mended stores it all.
TEST_F(StockKinds, AStockDocumentFailingAtAStepOfItsSaveOrDeleteStoresNothing)
{
    const auto issued = [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; };
    const auto receipts = [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; };
    const auto orders = [](TdmS &dm) -> TFTable & { return *dm.taObjH; };
    // Order matters: VF1 is edited before it is deleted, and the receipt and the order are each
    // changed before they are deleted. The new invoices take 0001 and 0002 because the first one
    // is stored by its mended save.
    const StepFailureRow rows[] = {
        {"a new invoice whose later save step fails", issued,
         [](TdmS &dm) { newIssuedInvoice(*dm.taVydaneFaktH, "0001"); }, failingSaveStep, false, 0, "Vydané faktury",
         "Nelze aktualizovat údaje v tabulce Rezervace. rezervace nejde zapsat"},
        {"an edited invoice whose later save step fails", issued,
         [](TdmS &dm) {
             TFTable &h = *dm.taVydaneFaktH;
             ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
             h.Edit();
             skSet(h, "Text", QStringLiteral("Mouka"));
         },
         failingSaveStep, false, 0, "Vydané faktury",
         "Nelze aktualizovat údaje v tabulce Rezervace. rezervace nejde zapsat"},
        {"a new invoice whose commit fails after its write", issued,
         [](TdmS &dm) { newIssuedInvoice(*dm.taVydaneFaktH, "0002"); }, failingCommit, false, 0, nullptr, nullptr},
        {"a deleted invoice whose later step fails", issued,
         [](TdmS &dm) { ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1"))); },
         failingSaveStep, true, 0, "Vydané faktury",
         "Nelze aktualizovat údaje v tabulce Rezervace. rezervace nejde zapsat"},
        {"a cancelled stock receipt whose movements cannot follow", receipts,
         [](TdmS &dm) {
             // The refused write is the update of the movement, but the box expected names the
             // receipt's items, the table whose update the movements follow.
             editedReceipt(dm);
             skSet(*dm.taSklOperH, "Stornovano", true);
         },
         refusing("SPOHYBY", RefusedWrite::Kind::Update), false, 0, "Skladové operace",
         "Nelze aktualizovat údaje v tabulce Položky skladových operací."},
        {"a deleted stock receipt whose movement cannot go", receipts,
         [](TdmS &dm) {
             // Cancel leaves the stored receipt current and in browse, ready for Delete. The
             // deletion asks one question, so an answer is queued for it.
             editedReceipt(dm);
             dm.taSklOperH->Cancel();
         },
         refusing("SPOHYBY", RefusedWrite::Kind::Delete), true, 1, "Skladové operace",
         "Nelze aktualizovat údaje v tabulce Skladové pohyby."},
        {"an order that stops reserving whose reservations cannot go", orders,
         [](TdmS &dm) {
             editedOrder(dm);
             skSet(*dm.taObjH, "Rezervovat", false);
         },
         refusing("SREZERV", RefusedWrite::Kind::Delete), false, 0, "Objednávky",
         "Nelze aktualizovat údaje v tabulce Rezervace. Nepodařilo se smazat rezervaci operace"},
        {"a deleted order whose reservations cannot go", orders,
         [](TdmS &dm) {
             // As with the receipt, the edit is dropped and only the prepared, reserving order is
             // kept; its deletion asks nothing.
             editedOrder(dm);
             dm.taObjH->Cancel();
         },
         refusing("SREZERV", RefusedWrite::Kind::Delete), true, 0, "Objednávky",
         "Nelze aktualizovat údaje v tabulce Rezervace. Nepodařilo se smazat rezervaci operace"},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        skCompany(dm);
        skExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                  "('VV', 'Vydané faktury', 'VF', 'F', '0001')"));
        dm.dmL().taDoklRady->Refresh();
        // Set before the first row so that it covers the boxes of all of them: a box shown inside
        // an open unit would keep the database waiting for the user.
        messages->NoBoxInUnitOf(*dm.dbS());
        // Adds what skStored leaves out: receivables, the VV series and the cancelled items and
        // movements. Cancelling may leave the row counts as they are, so the flags are counted by
        // themselves.
        const auto stored = [&dm] {
            QStringList rows = skStored(dm);
            for (const char *sql : {"SELECT COUNT(*) || '/' || COALESCE(SUM(Celkem), 0) FROM CPZ",
                                    "SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'VV'",
                                    "SELECT COUNT(*) FROM SKLOPERP WHERE Stornovano = 1",
                                    "SELECT COUNT(*) FROM SPOHYBY WHERE Stornovano = 1"})
                rows << dm.dbS()->SelectValue(QString::fromLatin1(sql)).toString();
            return rows;
        };
        for (const StepFailureRow &row : rows) {
            SCOPED_TRACE(row.name);
            TFTable &table = row.table(dm);
            row.begin(dm);
            const TDataSetState typed = table.State();
            // Taken after begin, because the receipt and order rows store their own preparation
            // there, which must not be mistaken for a part of the failed save.
            const QStringList before = stored();
            const std::size_t asked = messages->Asked().size();
            const std::function<void()> mend = row.breakStep(dm);
            for (int n = 0; n < row.questions; ++n)
                messages->Answer(IDYES);
            EXPECT_ANY_THROW(row.deleting ? table.Delete() : table.Post());
            EXPECT_FALSE(dm.dbS()->InTransaction());
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(table.State(), typed);
            if (row.told) {
                // The queued questions count as boxes too: the deleted receipt has one question
                // and one message, so two more than before; a row without questions has just the
                // message.
                ASSERT_EQ(messages->Asked().size(), asked + row.questions + 1);
                EXPECT_EQ(messages->Last().Caption, QString::fromUtf8(row.caption));
                EXPECT_TRUE(messages->Last().Text.startsWith(QString::fromUtf8(row.told)))
                    << messages->Last().Text.toStdString();
            }
            mend();
            // The failed attempt used up its answers, so the second one needs them queued again.
            for (int n = 0; n < row.questions; ++n)
                messages->Answer(IDYES);
            row.deleting ? table.Delete() : table.Post();
            EXPECT_EQ(table.State(), dsBrowse);
            EXPECT_NE(stored(), before);
        }
        // The totals after all rows: VV0001 and VV0002 each have one receivable, while VF1, the
        // receipt and the order are gone and no reservation outlives them.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DokladS LIKE 'VV%'")).toInt(), 2);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFH WHERE DokladS = 'VF1'")).toInt(), 0);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")).toInt(), 0);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SOBJH WHERE DokladS = 'OV0001'")).toInt(), 0);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV")).toInt(), 0);
    });
}
