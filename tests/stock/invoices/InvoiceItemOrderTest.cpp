/*
 * Checks ReorderInvoiceItems against a real company database, judging the outcome by what the
 * tables hold afterwards. ioInvoice stores a header by SQL and types its items through the
 * datasets, and ioLinkTo then hangs dependent records on an item, so the invoice has to exist
 * first. The ioList helpers flatten a query into one string, which lets a test take a snapshot
 * before the reorder and compare it with a single equality afterwards. Snapshots by text must
 * survive new keys; snapshots by key are used where nothing at all may change.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemOrder.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/RefusedWrite.h"

namespace {

using InvoiceItemOrder = StockProgram;

// Builds the designation that goes into DokladS, so "1" gives "VF1". The insert and the Locate in
// ioInvoice both use it and have to agree.
QString ioDoklad(const QString &cislo)
{
    return QStringLiteral("VF%1").arg(cislo);
}

// An issued invoice VF/1 with the items Texts typed in that order; their keys top to bottom.
std::vector<int> ioInvoice(TdmS &dm, const QString &cislo, const QStringList &texts)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                     "KdyVyhotUD, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani) VALUES ('VF', ?, ?, 'VF', "
                                     "'F', ?, ?, 21, 12, -2, -2, ?, 'B', 0, 'U', 'N')"),
                      {cislo, ioDoklad(cislo), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    // Turns the save question off, so the Posts below go through without an answer.
    dm.SetConfirmUsr(false, false);
    // The header was inserted by SQL, past the dataset, so it has to be read again before Locate
    // can find it. Locate then makes it the current header, and the items appended below become
    // items of that invoice.
    dm.taVydaneFaktH->Refresh();
    EXPECT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), ioDoklad(cislo)));
    TFTable &items = *dm.taVydaneFaktP;
    std::vector<int> keys;
    for (const QString &text : texts) {
        items.Append();
        items.FieldByName(QStringLiteral("Text"))->SetAsString(text);
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(10);
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
        items.Post();
        // Read after Post, while the dataset still stands on the stored item. The position in the
        // result is the typing order, which the tests use to name items.
        keys.push_back(items.FieldByName(QStringLiteral("Klic"))->AsInteger());
    }
    return keys;
}

// Runs a query and joins columns with a space and rows with "|", so two rows become "mouka ok|sůl
// ok". No rows give an empty string. The result is compared as text, so the query needs an ORDER
// BY that fixes the order of its rows.
QString ioList(TdmS &dm, const QString &sql, const QVariantList &params = {})
{
    TSqlStatement st(*dm.dbS(), sql);
    st.bindAll(params);
    QStringList rows;
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i).toString();
        rows << row.join(u' ');
    }
    return rows.join(u'|');
}

// The items of VF/Cislo by key: text, and whether KlicPol is the key.
QString ioItems(TdmS &dm, const QString &cislo)
{
    // Sorting by Klic makes the string show the item order, because the order of an invoice's
    // items is the order of their keys. A NULL KlicPol also counts as 'jiny', since the comparison
    // is then not true.
    return ioList(dm,
                  QStringLiteral("SELECT Text, CASE WHEN KlicPol = Klic THEN 'ok' ELSE 'jiny' END FROM SVFP WHERE "
                                 "DoklSRada = 'VF' AND DoklSCislo = ? ORDER BY Klic"),
                  {cislo});
}

// Each record pointing at an item, with the text of the item it points at (none when it points nowhere).
QString ioLinks(TdmS &dm)
{
    // The LEFT JOINs keep a record whose item is gone, and COALESCE turns it into 'nikam' instead
    // of dropping it. Movements and pieces are joined through KlicPol, reservations through
    // KlicSklad. A piece has an issue side and a receipt side, so SVYRCIS is read twice, each time
    // limited to the side that names an issued invoice. No key is selected or sorted by, so the
    // result stays equal when the items get new keys.
    return ioList(
        dm, QStringLiteral(
                "SELECT 'pohyb', m.DoklCislo, COALESCE(p.Text, 'nikam') FROM SPOHYBY m LEFT JOIN SVFP p ON "
                "p.DoklSRada = m.DoklRada AND p.DoklSCislo = m.DoklCislo AND p.KlicPol = m.KlicPol "
                "UNION ALL SELECT 'vydej', v.DoklCisloV, COALESCE(p.Text, 'nikam') FROM SVYRCIS v LEFT JOIN SVFP p ON "
                "p.DoklSRada = v.DoklRadaV AND p.DoklSCislo = v.DoklCisloV AND p.KlicPol = v.KlicPolV "
                "WHERE v.AgendaV = 'VF' "
                "UNION ALL SELECT 'prijem', v.DoklCisloP, COALESCE(p.Text, 'nikam') FROM SVYRCIS v LEFT JOIN SVFP p ON "
                "p.DoklSRada = v.DoklRadaP AND p.DoklSCislo = v.DoklCisloP AND p.KlicPol = v.KlicPolP "
                "WHERE v.AgendaP = 'VF' "
                "UNION ALL SELECT 'rezervace', r.DoklCislo, COALESCE(p.Text, 'nikam') FROM SREZERV r LEFT JOIN SVFP p ON "
                "p.DoklSRada = r.DoklRada AND p.DoklSCislo = r.DoklCislo AND p.KlicSklad = r.KlicPol "
                "ORDER BY 1, 2, 3"));
}

// A movement, an issued and a received piece and a reservation of the item with the key Klic of VF/Cislo.
void ioLinkTo(TdmS &dm, const QString &cislo, int klic, int &nextKlic)
{
    TDatabase &db = *dm.dbS();
    // item[0] is the item's KlicPol, used by the movement and both pieces; item[1] is its
    // KlicSklad, used by the reservation. Both are read from the stored item, not assumed equal to
    // klic.
    const QVariantList item =
        QVariantList{db.SelectValue(QStringLiteral("SELECT KlicPol FROM SVFP WHERE DoklSRada = 'VF' AND DoklSCislo = ? "
                                                   "AND Klic = ?"),
                                    {cislo, klic}),
                     db.SelectValue(QStringLiteral("SELECT KlicSklad FROM SVFP WHERE DoklSRada = 'VF' AND "
                                                   "DoklSCislo = ? AND Klic = ?"),
                                    {cislo, klic})};
    // One call uses four numbers: starting at 1 it writes movement 1, pieces 2 and 3 (serials V2
    // and P3) and reservation 4, and leaves nextKlic at 5. The caller passes the same counter to
    // each call, so keys and serials don't collide between items.
    db.ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, Agenda, KlicPol, Sklad, PolozkaSkladu) "
                              "VALUES (?, 'VF', ?, 'VF', ?, 'HL', 'MOUKA')"),
               {nextKlic++, cislo, item[0]});
    db.ExecSQL(QStringLiteral("INSERT INTO SVYRCIS (Klic, Sklad, PolozkaSkladu, VyrCislo, AgendaV, DokladV, DoklRadaV, "
                              "DoklCisloV, KlicPolV) VALUES (?, 'HL', 'MOUKA', ?, 'VF', ?, 'VF', ?, ?)"),
               {nextKlic, QStringLiteral("V%1").arg(nextKlic), ioDoklad(cislo), cislo, item[0]});
    ++nextKlic;
    db.ExecSQL(QStringLiteral("INSERT INTO SVYRCIS (Klic, Sklad, PolozkaSkladu, VyrCislo, AgendaP, DokladP, DoklRadaP, "
                              "DoklCisloP, KlicPolP) VALUES (?, 'HL', 'MOUKA', ?, 'VF', ?, 'VF', ?, ?)"),
               {nextKlic, QStringLiteral("P%1").arg(nextKlic), ioDoklad(cislo), cislo, item[0]});
    ++nextKlic;
    db.ExecSQL(QStringLiteral("INSERT INTO SREZERV (Klic, DoklRada, DoklCislo, Agenda, KlicPol, Sklad, PolozkaSkladu, "
                              "SmerToku, AditMnozstvi) VALUES (?, 'VF', ?, 'VF', ?, 'HL', 'MOUKA', -1, 0)"),
               {nextKlic++, cislo, item[1]});
}

} // namespace

// The items take new keys in the chosen order, and every record that points at an item still points at
// the same item afterwards; another invoice's items and records stay as they were.
TEST_F(InvoiceItemOrder, ReorderedItemsKeepWhatPointsAtThem)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const std::vector<int> other = ioInvoice(dm, QStringLiteral("2"), {QStringLiteral("jiná")});
        const std::vector<int> keys =
            ioInvoice(dm, QStringLiteral("1"), {QStringLiteral("mouka"), QStringLiteral("sůl"), QStringLiteral("cukr")});
        int nextKlic = 1;
        for (const int klic : keys)
            ioLinkTo(dm, QStringLiteral("1"), klic, nextKlic);
        ioLinkTo(dm, QStringLiteral("2"), other[0], nextKlic);
        const QString links = ioLinks(dm);
        // Without this check, records that pointed nowhere from the start would compare equal
        // afterwards and the test would prove nothing.
        ASSERT_FALSE(links.contains(QStringLiteral("nikam"))) << links.toStdString();

        // The list holds the present keys in the wanted order: the third item, then the first,
        // then the second, so mouka, sůl, cukr becomes cukr, mouka, sůl.
        ReorderInvoiceItems(dm, QStringLiteral("VF"), QStringLiteral("1"), {keys[2], keys[0], keys[1]});

        EXPECT_EQ(ioItems(dm, QStringLiteral("1")), QStringLiteral("cukr ok|mouka ok|sůl ok"));
        EXPECT_EQ(ioLinks(dm), links);
        EXPECT_EQ(ioItems(dm, QStringLiteral("2")), QStringLiteral("jiná ok"));
        // The other invoice's item must keep its very key, not just its text.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Klic FROM SVFP WHERE DoklSCislo = '2'")).toInt(), other[0]);
    });
}

// Confirming the order as it was still gives every item a new, higher key; a key no item has is passed
// over.
TEST_F(InvoiceItemOrder, TheSameOrderTakesNewKeysAndAMissingItemIsPassedOver)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const std::vector<int> keys = ioInvoice(dm, QStringLiteral("1"), {QStringLiteral("mouka"), QStringLiteral("sůl")});
        const int highest = std::max(keys[0], keys[1]);

        // The unknown key stands between the two real ones, so passing over it has to carry on
        // with the item behind it.
        ReorderInvoiceItems(dm, QStringLiteral("VF"), QStringLiteral("1"), {keys[0], highest + 1000, keys[1]});

        EXPECT_EQ(ioItems(dm, QStringLiteral("1")), QStringLiteral("mouka ok|sůl ok"));
        // The smallest key in the whole table lies above the highest old one, so no item has kept
        // its old key.
        EXPECT_GT(dm.dbS()->SelectValue(QStringLiteral("SELECT MIN(Klic) FROM SVFP")).toInt(), highest);
    });
}

// A write that fails half way leaves every item and every record pointing at one as it was.
TEST_F(InvoiceItemOrder, AFailureHalfWayLeavesEverythingAsItWas)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const std::vector<int> keys = ioInvoice(dm, QStringLiteral("1"), {QStringLiteral("mouka"), QStringLiteral("sůl")});
        int nextKlic = 1;
        for (const int klic : keys)
            ioLinkTo(dm, QStringLiteral("1"), klic, nextKlic);
        // These snapshots hold the raw keys, unlike ioLinks, because after a failure even the key
        // values must be the old ones.
        const QString items = ioList(dm, QStringLiteral("SELECT Klic, KlicPol, Text FROM SVFP ORDER BY Klic"));
        const QString links = ioList(dm, QStringLiteral("SELECT Klic, KlicPolV, KlicPolP FROM SVYRCIS ORDER BY Klic"));
        // the second item's issued piece cannot be written
        RefusedWrite::Only only{QStringLiteral("KlicPolV"), QString::number(keys[1]), true, QStringLiteral("KlicPolV")};
        // The refused update is picked by the value in KlicPolV. ioLinkTo wrote the item's KlicPol
        // there, so the match with keys[1] relies on a newly typed item having KlicPol equal to
        // Klic.
        const RefusedWrite refused(*dm.dbS(), QStringLiteral("SVYRCIS"), RefusedWrite::Kind::Update, only);

        // The order is reversed, so an item or piece already rewritten before the failure would
        // show in the comparisons below.
        EXPECT_ANY_THROW(ReorderInvoiceItems(dm, QStringLiteral("VF"), QStringLiteral("1"), {keys[1], keys[0]}));

        EXPECT_EQ(ioList(dm, QStringLiteral("SELECT Klic, KlicPol, Text FROM SVFP ORDER BY Klic")), items);
        EXPECT_EQ(ioList(dm, QStringLiteral("SELECT Klic, KlicPolV, KlicPolP FROM SVYRCIS ORDER BY Klic")), links);
    });
}
