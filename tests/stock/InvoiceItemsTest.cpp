/*
 * Checks that saving or deleting an item of an issued invoice also rewrites the totals of its
 * header, and that a failure leaves both as they were. Each test stores one header by SQL, makes
 * it the current row, types items through the item table and reads the totals back from the
 * database. The header must be current before an item is appended, because the typed item names no
 * invoice itself. Check windows are collected by an object that each test creates before it types
 * anything.
 */
#include "ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "data/CompanyContext.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using InvoiceItems = StockProgram;

// An issued invoice VF/1 with a VAT date, rates 21 and 12, VAT and total rounded to hundredths.
void addIssuedInvoice(TdmS &dm)
{
    // Inserted by SQL, so the header holds just these values and its table's own save handling
    // does not run.
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                     "KdyVyhotUD, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani) VALUES (?, ?, ?, 'VF', 'F', ?, ?, 21, "
                                     "12, -2, -2, ?, 'B', 0, 'U', 'N')"),
                      {QStringLiteral("VF"), QStringLiteral("1"), QStringLiteral("VF1"), QDate(2026, 3, 2),
                       QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
    // The table has not seen the row inserted by SQL, so it is reloaded before the search.
    dm.taVydaneFaktH->Refresh();
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
}

// Leaves the item in insert, unsaved: the caller posts it, or changes a field first to provoke a
// refusal.
void typeItem(TFTable &items, double mnozstvi, double cena, double sazba, double recyklPopl = 0)
{
    items.Append();
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(sazba);
    items.FieldByName(QStringLiteral("RecyklPopl"))->SetAsFloat(recyklPopl);
}

// The stored header's column.
double stored(TdmS &dm, const char *column)
{
    // Reads the database and not the header table, so a total that was computed but not saved
    // would not pass.
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM SVFH WHERE DokladS = ?").arg(QLatin1String(column)),
                      {QStringLiteral("VF1")})
        .toDouble();
}

int storedItems(TdmS &dm)
{
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'VF'")).toInt();
}

} // namespace

// Each saved or deleted item re-totals its header from all its stored items, in the item's save.
TEST_F(InvoiceItems, SavingAndDeletingAnItemRetotalsTheHeader)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;

        // 3 × 10.004 is 30.012, and the fee of 0.5 counts per unit, adding 1.5: 31.512, stored as
        // 31.51. VAT at 21 % is 6.62, the total 38.13. Rounding the price first would give 31.50.
        typeItem(items, 3, 10.004, 21, 0.5);
        items.Post();
        // The header is back in browse, so its new totals were saved within the item's Post and no
        // edit was left open.
        EXPECT_EQ(dm.taVydaneFaktH->State(), dsBrowse);
        EXPECT_NEAR(stored(dm, "ZaklDPHz"), 31.51, 1e-9);
        EXPECT_NEAR(stored(dm, "DPHz"), 6.62, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 38.13, 1e-9);
        EXPECT_NEAR(stored(dm, "Celkem"), 38.13, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 1);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("ZakladDPH"))->AsFloat(), 31.51, 1e-9);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CelkemDPH"))->AsFloat(), 6.62, 1e-9);
        // The rate 21 equals the header's SazbaDPHz, hence the type Z.
        EXPECT_EQ(items.FieldByName(QStringLiteral("TypSazby"))->AsString(), QStringLiteral("Z"));

        // The rate 12 goes to the other pair of columns: base 2 × 50 = 100 and VAT 12, so the
        // total grows by 112 from 38.13 to 150.13.
        typeItem(items, 2, 50, 12);
        items.Post();
        EXPECT_NEAR(stored(dm, "ZaklDPHs"), 100, 1e-9);
        EXPECT_NEAR(stored(dm, "DPHs"), 12, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 150.13, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 2);

        // Deletes the current row, the item just posted, so the totals must return to those of the
        // first item alone.
        items.Delete();
        EXPECT_EQ(storedItems(dm), 1);
        EXPECT_NEAR(stored(dm, "ZaklDPHs"), 0, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 38.13, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 1);
    });
}

// The header's write fails within the item's save: neither the item nor the header's totals are stored,
// and the item stays in edit with what the user typed.
TEST_F(InvoiceItems, AFailedItemSaveLeavesHeaderAndItemsAsTheyWere)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        typeItem(items, 1, 100, 21);
        items.Post();
        ASSERT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);

        // Swaps the header's handler for one that throws and keeps the real one for restoring. The
        // item's Post saves the header too, so the exception arises in the middle of the item's
        // save.
        auto headerRule =
            std::exchange(dm.taVydaneFaktH->BeforePost, [](TDataSet &) { throw Exception(QStringLiteral("disk plný")); });
        typeItem(items, 1, 50, 21);
        EXPECT_ANY_THROW(items.Post());
        EXPECT_EQ(items.State(), dsInsert);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 50, 1e-9);
        EXPECT_EQ(storedItems(dm), 1);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 1);

        items.Cancel();
        dm.taVydaneFaktH->BeforePost = headerRule;
        // The second half repeats the failure for a stored item that is edited. Its quantity must
        // stay 1 and the header's total 121, not the 242 that a quantity of 2 would give.
        ASSERT_TRUE(items.Locate(QStringLiteral("JednCena"), 100.0));
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        headerRule =
            std::exchange(dm.taVydaneFaktH->BeforePost, [](TDataSet &) { throw Exception(QStringLiteral("disk plný")); });
        EXPECT_ANY_THROW(items.Post());
        EXPECT_NEAR(dm.dbS()->SelectValue(QStringLiteral("SELECT Mnozstvi FROM SVFP")).toDouble(), 1, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);
        items.Cancel();
        // The real handler goes back on the module's table, so that later saves of the header run
        // it again.
        dm.taVydaneFaktH->BeforePost = headerRule;
    });
}

// An item with errors is shown them and not saved; the header keeps its totals.
TEST_F(InvoiceItems, AnItemWithErrorsIsNotSaved)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        typeItem(items, 1, 100, 21);
        items.FieldByName(QStringLiteral("TypDPH"))->Clear();
        EXPECT_THROW(items.Post(), EAbort);
        // Has to stop the test when nothing was shown, because front() on an empty list is
        // undefined. The comparison then expects one window with a single line, so the missing
        // type is the only error reported.
        ASSERT_EQ(discrepancies.Shown.size(), 1u);
        EXPECT_EQ(discrepancies.Shown.front(),
                  QStringList{QStringLiteral("Není zadáný typ DPH u položky. Zadejte typ DPH")});
        EXPECT_EQ(items.State(), dsInsert);
        EXPECT_EQ(storedItems(dm), 0);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 0);
        items.Cancel();
    });
}

// An item of another VAT type than its invoice is processed for VAT by itself when the company pays VAT.
TEST_F(InvoiceItems, AnItemOfAnotherVatTypeIsProcessedByItself)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        typeItem(items, 1, 100, 21);
        // The header was stored with the type U, so UO makes the item differ from it.
        items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("UO"));
        items.Post();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT ZpracovatDPH FROM SVFP")).toBool(),
                  dm.Company().PlatDPH());
        // When the company pays VAT, the item's 100 stays out of this header column, which reads
        // 0; otherwise the full 1 × 100 is there.
        EXPECT_NEAR(stored(dm, "ZakladDPHzJ"), dm.Company().PlatDPH() ? 0 : 100, 1e-9);
    });
}
