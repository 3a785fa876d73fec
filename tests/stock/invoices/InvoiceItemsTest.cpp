/*
 * Exercises the items of an invoice through the program's own datasets: what saving or deleting a
 * line does to the header's totals, which lines are refused, which amounts are calculated and
 * which notices appear. addIssuedInvoice comes first and leaves the header dataset on VF1, so that
 * typeItem can append a line under it. typeItem doesn't save; the test posts the line itself, or
 * changes it further before that. Results are then read back mostly by SQL through stored and
 * storedItems, which shows what reached the database and not what a dataset has in its buffer.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemRules.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>

namespace {

using InvoiceItems = StockProgram;

// An issued invoice VF/1 with a VAT date, rates 21 and 12, VAT and total rounded to hundredths.
void addIssuedInvoice(TdmS &dm)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                     "KdyVyhotUD, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                     "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani) VALUES (?, ?, ?, 'VF', 'F', ?, ?, 21, "
                                     "12, -2, -2, ?, 'B', 0, 'U', 'N')"),
                      {QStringLiteral("VF"), QStringLiteral("1"), QStringLiteral("VF1"), QDate(2026, 3, 2),
                       QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
    // The row was inserted by SQL, so the dataset has to read it again before Locate can stand on
    // it. The items typed afterwards belong to the header that is current here.
    dm.taVydaneFaktH->Refresh();
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
}

// Appends a line and fills it in but leaves it in insert state, so a test can set more fields or
// expect the Post to fail. The caller ends it with Post or Cancel.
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
    // The column name is put into the SQL text because a bound parameter can stand for a value,
    // not for a name. The row is found by its designation VF1, which addIssuedInvoice gave it. A
    // NULL column reads as 0.
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM SVFH WHERE DokladS = ?").arg(QLatin1String(column)),
                      {QStringLiteral("VF1")})
        .toDouble();
}

// Counts the lines of the whole VF series; the tests using it have a single VF invoice, so this is
// that invoice's count.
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

        // The base is 3 × 10.004 + 3 × 0.5 = 31.512, rounded to 31.51; the fee counts per piece.
        // VAT is 31.51 × 0.21 = 6.6171, rounded to 6.62, and together they make 38.13.
        typeItem(items, 3, 10.004, 21, 0.5);
        items.Post();
        // Saving the item writes the header too, and must not leave it open in edit.
        EXPECT_EQ(dm.taVydaneFaktH->State(), dsBrowse);
        EXPECT_NEAR(stored(dm, "ZaklDPHz"), 31.51, 1e-9);
        EXPECT_NEAR(stored(dm, "DPHz"), 6.62, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 38.13, 1e-9);
        EXPECT_NEAR(stored(dm, "Celkem"), 38.13, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 1);
        // The line's own stored amounts are rounded the same way as the header's, so with one line
        // the two agree.
        EXPECT_NEAR(items.FieldByName(QStringLiteral("ZakladDPH"))->AsFloat(), 31.51, 1e-9);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CelkemDPH"))->AsFloat(), 6.62, 1e-9);
        EXPECT_EQ(items.FieldByName(QStringLiteral("TypSazby"))->AsString(), QStringLiteral("Z"));

        // This line goes to the reduced rate: 2 × 50 = 100 and 12 of VAT. The header's total
        // becomes 38.13 + 112 = 150.13.
        typeItem(items, 2, 50, 12);
        items.Post();
        EXPECT_NEAR(stored(dm, "ZaklDPHs"), 100, 1e-9);
        EXPECT_NEAR(stored(dm, "DPHs"), 12, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 150.13, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 2);

        // The dataset still stands on the line just posted, so it is the 12 % line that goes. Its
        // base drops back to 0 and the total to the first line's 38.13.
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
        // One stored line of 100 + 21 is the state that both failures below must leave untouched.
        ASSERT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);

        // The header's handler is swapped for one that throws, and the real one is kept in
        // headerRule to be put back. Since saving an item also posts its header, the failure
        // strikes inside the item's save.
        auto headerRule =
            std::exchange(dm.taVydaneFaktH->BeforePost, [](TDataSet &) { throw Exception(QStringLiteral("disk plný")); });
        typeItem(items, 1, 50, 21);
        EXPECT_ANY_THROW(items.Post());
        EXPECT_EQ(items.State(), dsInsert);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 50, 1e-9);
        EXPECT_EQ(storedItems(dm), 1);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);
        EXPECT_EQ(stored(dm, "PocetPolozek"), 1);

        // The failed Post left the typed line open, so it is dropped before the dataset moves. The
        // real handler goes back before the next swap; otherwise headerRule would pick up the
        // throwing one.
        items.Cancel();
        dm.taVydaneFaktH->BeforePost = headerRule;
        ASSERT_TRUE(items.Locate(QStringLiteral("JednCena"), 100.0));
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        // The same failure for a change of a stored line: the quantity goes from 1 to 2 in the
        // buffer, and the table must still hold 1.
        headerRule =
            std::exchange(dm.taVydaneFaktH->BeforePost, [](TDataSet &) { throw Exception(QStringLiteral("disk plný")); });
        EXPECT_ANY_THROW(items.Post());
        EXPECT_NEAR(dm.dbS()->SelectValue(QStringLiteral("SELECT Mnozstvi FROM SVFP")).toDouble(), 1, 1e-9);
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 121, 1e-9);
        // The edit is dropped and the header's handler put back, so nothing after this point meets
        // the throwing one.
        items.Cancel();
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
        // The line is complete apart from the VAT type, which is why exactly one message is
        // expected below.
        items.FieldByName(QStringLiteral("TypDPH"))->Clear();
        EXPECT_THROW(items.Post(), EAbort);
        // Shown has one entry for each time errors were shown, and each entry is the list of
        // messages. The size is asserted first because front() on an empty container is undefined.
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
        // The header was inserted with type 'U', so 'UO' makes the line differ from its invoice.
        items.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("UO"));
        items.Post();
        // The expected values follow the company's own setting, so the test holds for a VAT payer
        // and a non-payer alike. For a payer the line is processed by itself and the header's
        // ZakladDPHzJ stays at 0; otherwise the line's 100 is counted there.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT ZpracovatDPH FROM SVFP")).toBool(),
                  dm.Company().PlatDPH());
        EXPECT_NEAR(stored(dm, "ZakladDPHzJ"), dm.Company().PlatDPH() ? 0 : 100, 1e-9);
    });
}

namespace {

// The whole text is compared, line break included. QV0007 at its end is the designation of the
// stock document which the notice test stores and links to the invoice.
const char *const kStockDocumentNotice = "K tomuto dokladu již existuje příslušný skladový doklad.\nKaždou změnu "
                                         "musíte provést také ve skladovém dokladu QV0007.";
const char *const kClosedNotice = "Doklad je ukončený. Změna položky nebude mít vliv na stav skladu.";

// The notices shown since Mark.
QStringList noticesSince(const ScriptedMessages &messages, std::size_t mark)
{
    // The message log only grows during a test, so the caller notes its size before a step and
    // passes it as mark. Entries of other kinds, such as questions, are skipped.
    QStringList shown;
    for (std::size_t i = mark; i < messages.Asked().size(); ++i)
        if (messages.Asked()[i].Kind == MessageKind::Info)
            shown << messages.Asked()[i].Text;
    return shown;
}

} // namespace

// The amounts the item windows and the all-items views show, worked out as the save stores them.
TEST_F(InvoiceItems, TheCalculatedAmountsOfTheItems)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        typeItem(items, 3, 10.004, 21, 0.5);
        items.FieldByName(QStringLiteral("ProcSlevy"))->SetAsFloat(0);
        items.Post();
        // Without a discount the unit price stays unrounded at 10.004. The amount and VAT are the
        // 31.51 and 6.62 that the save puts into the header for the same figures.
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CaJednCenaSL"))->AsFloat(), 10.004, 1e-9);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CaCelkem"))->AsFloat(), 31.51, 1e-9);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CaDPH"))->AsFloat(), 6.62, 1e-9);
        EXPECT_TRUE(items.FieldByName(QStringLiteral("CaCelkemC"))->IsNull()) << "a domestic invoice";

        // a line without a price has no amount and no VAT
        items.Append();
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
        EXPECT_TRUE(items.FieldByName(QStringLiteral("CaJednCenaSL"))->IsNull());
        EXPECT_TRUE(items.FieldByName(QStringLiteral("CaCelkem"))->IsNull());
        EXPECT_EQ(items.FieldByName(QStringLiteral("CaDPH"))->AsFloat(), 0);
        // The fields are recalculated while the line is still being typed, with no Post. A
        // discount of 10 % takes the price from 100 to 90; no quantity was typed, and an amount of
        // 90 shows that the line counts as one piece.
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
        items.FieldByName(QStringLiteral("ProcSlevy"))->SetAsFloat(10);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CaJednCenaSL"))->AsFloat(), 90, 1e-9);
        EXPECT_NEAR(items.FieldByName(QStringLiteral("CaCelkem"))->AsFloat(), 90, 1e-9);
        items.Cancel();

        // the all-items view: the designation and the header's VAT settings beside the amounts
        TFTable &all = *dm.taVFAllP;
        // The all-items view is a dataset of its own, so it has to be read again to see the line
        // saved through the other one.
        all.Refresh();
        ASSERT_TRUE(all.Locate(QStringLiteral("DoklSCislo"), QStringLiteral("1")));
        EXPECT_EQ(all.FieldByName(QStringLiteral("CaDoklad"))->AsString(), QStringLiteral("VF1"));
        EXPECT_NEAR(all.FieldByName(QStringLiteral("CaCelkem"))->AsFloat(), 31.51, 1e-9);
        EXPECT_NEAR(all.FieldByName(QStringLiteral("CaDPH"))->AsFloat(), 6.62, 1e-9);
        // These two come from the invoice's header and not from the line: the rounding of -2 was
        // inserted there.
        EXPECT_EQ(all.FieldByName(QStringLiteral("LoDPHZaokMist"))->AsInteger(), -2);
        EXPECT_FALSE(all.FieldByName(QStringLiteral("LoCenySDPH"))->AsBoolean());
    });
}

// A received item: the discount is stored only, prices with VAT give the VAT contained.
TEST_F(InvoiceItems, TheCalculatedAmountsOfAReceivedItem)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The header says that prices include VAT, so the amounts calculated below take the VAT
        // out of the price instead of adding it.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda, CenySDPH, "
                                         "DPHZaokMist) VALUES ('FP', '1', 'FP1', 'PF', ?, -2)"),
                          {true});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPFP (DoklSRada, DoklSCislo, Klic, Mnozstvi, JednCena, "
                                         "ProcSlevy, SazbaDPH) VALUES ('FP', '1', 1, 1, 121, 10, 21)"));
        // The same line is read through the view of all received items and through the items of
        // the current invoice. The second follows the header dataset, which therefore has to stand
        // on FP1 first.
        for (TFTable *items : {dm.taPFAllP, dm.taPrijateFaktP}) {
            if (items == dm.taPrijateFaktP) {
                dm.taPrijateFaktH->Refresh();
                ASSERT_TRUE(dm.taPrijateFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FP1")));
            }
            // An open dataset doesn't see the rows just inserted by SQL until it is refreshed; a
            // closed one reads them when it opens.
            if (items->Active())
                items->Refresh();
            else
                items->Open();
            ASSERT_TRUE(items->Locate(QStringLiteral("DoklSCislo"), QStringLiteral("1")));
            // The amount stays at 121 although the line carries a discount of 10; with the
            // discount taken off it would be 108.90. The VAT of 21.01 fits the factor 21/121
            // rounded to four places: 121 × 0.1736 = 21.0056. The unrounded factor would give
            // exactly 21.00.
            EXPECT_NEAR(items->FieldByName(QStringLiteral("CaCelkem"))->AsFloat(), 121, 1e-9);
            EXPECT_NEAR(items->FieldByName(QStringLiteral("CaDPH"))->AsFloat(), 21.01, 1e-9);
        }
        EXPECT_TRUE(dm.taPFAllP->FieldByName(QStringLiteral("LoCenySDPH"))->AsBoolean());
        EXPECT_EQ(dm.taPFAllP->FieldByName(QStringLiteral("CaDoklad"))->AsString(), QStringLiteral("FP1"));
    });
}

// Once the invoice has its stock issue, a changed stock line tells the user to change the issue too; a
// line whose stock figures stay as they were says nothing; a closed invoice says the stock stays.
TEST_F(InvoiceItems, StockLinesOfAnInvoiceWithItsStockDocumentNotify)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        // The stock document needs its series and its header. The invoice refers to it by
        // designation, through DokladSkladu in the update that follows.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('QV', 'SO', 'R')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu) "
                                         "VALUES ('QV', '0007', 'QV0007', 'SO', 'R')"));
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET DokladSkladu = 'QV0007'"));
        // The link was written by SQL, so the header has to be read again, or the items would be
        // saved under an invoice that seems to have no stock document.
        dm.taVydaneFaktH->Refresh();
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        TFTable &items = *dm.taVydaneFaktP;

        std::size_t mark = messages->Asked().size();
        typeItem(items, 2, 100, 21);
        // Odepsat makes this a stock line. Each step below takes a new mark, so a notice counts
        // for the step that caused it.
        items.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(true);
        items.Post();
        EXPECT_EQ(noticesSince(*messages, mark), QStringList{QString::fromUtf8(kStockDocumentNotice)}) << "a new line";

        mark = messages->Asked().size();
        items.Edit();
        // The line is still a stock line here, so silence shows that it is the change that matters
        // and not the kind of line.
        items.FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("křehké"));
        items.Post();
        EXPECT_TRUE(noticesSince(*messages, mark).isEmpty()) << "a note only";

        mark = messages->Asked().size();
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(3);
        items.Post();
        EXPECT_EQ(noticesSince(*messages, mark), QStringList{QString::fromUtf8(kStockDocumentNotice)}) << "a quantity";

        mark = messages->Asked().size();
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(4);
        // Saves the open edit with the checks skipped. The quantity changes just as in the step
        // before, yet no notice may appear.
        dm.InvoiceItems(false)->Store(TRecordChecks::Skip);
        EXPECT_TRUE(noticesSince(*messages, mark).isEmpty()) << "a program's write";

        // Closes the invoice in the database. The 400 equals the line's present 4 × 100. The
        // header is then read again so that the next edit sees the closed state.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET Ukonceno = ?, CelkemOdepsat = 400"), {true});
        dm.taVydaneFaktH->Refresh();
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        mark = messages->Asked().size();
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(5);
        items.Post();
        EXPECT_EQ(noticesSince(*messages, mark), QStringList{QString::fromUtf8(kClosedNotice)}) << "a closed invoice";

        mark = messages->Asked().size();
        // The invoice is still closed, but a delete brings the notice about the stock document and
        // not the one about the closed invoice.
        items.Delete();
        EXPECT_EQ(noticesSince(*messages, mark), QStringList{QString::fromUtf8(kStockDocumentNotice)}) << "a delete";
        EXPECT_EQ(storedItems(dm), 0);
    });
}

// A price-list card being typed stops every change of an invoice's items until it is saved or dropped:
// the line could name a card that is not stored yet.
TEST_F(InvoiceItems, AnUnsavedPriceListCardStopsEveryChangeOfTheItems)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        typeItem(items, 1, 100, 21);
        items.Post();

        // Leaves a new card open in insert state. It is neither filled in nor posted, and its
        // being open is enough to block the items.
        dm.taCenik->Append();
        // Each change is refused before the dataset leaves browse, so the rows can run one after
        // another on the same stored line.
        const struct
        {
            const char *Name;
            std::function<void()> Change;
        } changes[] = {
            {"a new line", [&] { items.Append(); }},
            {"an edit", [&] { items.Edit(); }},
            {"a delete", [&] { items.Delete(); }},
        };
        for (const auto &row : changes) {
            const std::size_t mark = messages->Asked().size();
            EXPECT_THROW(row.Change(), EAbort) << row.Name;
            // Last() is used next, so there has to be a new message; otherwise an older one could
            // be taken for the refusal.
            ASSERT_GT(messages->Asked().size(), mark) << row.Name;
            EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("rozpracované a neuložené")))
                << row.Name << ": " << messages->Last().Text.toStdString();
            EXPECT_EQ(items.State(), dsBrowse) << row.Name;
        }
        EXPECT_EQ(storedItems(dm), 1);

        // Dropping the card lifts the block. The edit that was refused above now goes through, and
        // the header shows 2 × 100 plus 21 % = 242.
        dm.taCenik->Cancel();
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        items.Post();
        EXPECT_NEAR(stored(dm, "CelkemVlastni"), 242, 1e-9);
    });
}

// An issued line's kind of rate follows the rates valid at the invoice's VAT date, also when the header
// still carries the rates of another day.
TEST_F(InvoiceItems, AnIssuedLinesKindOfRateFollowsTheRatesOfTheVatDate)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        addIssuedInvoice(dm);
        double z = 0, s = 0;
        // The rates come from the program's own lookup for the invoice's VAT date, so the test
        // isn't tied to 21 and 12.
        ASSERT_TRUE(GetSazbyDph(QDate(2026, 3, 2), z, s));
        // Both header rates are moved one point off. A kind worked out by comparing the line with
        // the header would miss, so "Z" and "S" can come only from the rates of the date.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET SazbaDPHz = ?, SazbaDPHs = ?"), {z - 1, s - 1});
        dm.taVydaneFaktH->Refresh();
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        TFTable &items = *dm.taVydaneFaktP;
        const struct
        {
            const char *Name;
            double Sazba;
            const char *TypSazby;
        } lines[] = {{"the standard rate", z, "Z"}, {"the reduced rate", s, "S"}, {"no VAT", 0, "0"}};
        for (const auto &row : lines) {
            typeItem(items, 1, 100, row.Sazba);
            try {
                items.Post();
            } catch (const EAbort &) {
                // the checks may stop the line; its kind is set before them
            }
            // Checked before Cancel, which would throw the stopped line away together with its
            // kind.
            EXPECT_EQ(items.FieldByName(QStringLiteral("TypSazby"))->AsString(), QString::fromUtf8(row.TypSazby))
                << row.Name;
            // A line that was saved is already in browse. One that the checks stopped is still
            // open and has to be dropped before typeItem appends the next.
            if (items.State() != dsBrowse)
                items.Cancel();
        }
    });
}
