/*
 * Runs cash vouchers through entry, editing, deletion and refusal, and compares the stored
 * vouchers, items, journal lines, series turnovers and paid records after each step. Tests type
 * into the voucher or item table, which fills dependent fields at once, and then save through Post
 * or items->Save, which carries the change into the other tables. Questions are answered from a
 * queue, so an answer has to be set before the step that asks. A saved voucher is located again
 * before it is edited or deleted, and expectInvariant closes most of the scenarios that change
 * stored totals.
 */
#include "PokladnaFixture.h"

namespace {

using Pokladna = PokladnaFixture;

// --- the series' turnovers and the journal through a voucher's life

enum class VoucherStep
{
    New,
    Edit,
    Delete
};

// One step in the life of a series. The rows build on each other: the expected figures are running
// totals after all the steps so far, so moving or inserting a row changes those below it.
struct VoucherLifeRow
{
    const char *name;
    VoucherStep step;
    const char *cislo;
    const char *druh;
    double castka;
    double prijem, vydej, ps; // of the series afterwards
    double journal;           // of the voucher afterwards
};

// The edit counts by its difference: 1000 + (1200 - 1000) = 1200. The payment under PS goes to
// neither turnover but lowers the opening balance, 0 - 300 = -300, and its deletion brings it back
// to 0. The 50 of voucher 0003 stays to the end, which shows that the deletions touch only their
// own voucher.
const VoucherLifeRow kVoucherLife[] = {
    {"a receipt of 1000.00 adds 1000.00 to the receipts", VoucherStep::New, "0001", "PRI", 1000, 1000, 0, 0, 1000},
    {"edited to 1200.00 it adds 200.00 more", VoucherStep::Edit, "0001", "PRI", 1200, 1200, 0, 0, 1200},
    {"a payment of 300.00 under the opening kind takes 300.00 from the opening balance", VoucherStep::New, "0002", "PS",
     300, 1200, 0, -300, 300},
    {"a payment of 50.00 adds to the payments", VoucherStep::New, "0003", "VYD", 50, 1200, 50, -300, 50},
    {"the receipt deleted takes 1200.00 away", VoucherStep::Delete, "0001", "PRI", 0, 0, 50, -300, 0},
    {"the payment under the opening kind deleted", VoucherStep::Delete, "0002", "PS", 0, 0, 50, 0, 0},
};

// The database is kept between the rows, so the checks after a row cover that step and also
// whatever earlier steps left behind.
TEST_F(Pokladna, SeriesTurnoversAndJournalFollowTheVoucher)
{
    for (const VoucherLifeRow &row : kVoucherLife) {
        SCOPED_TRACE(row.name);
        const QString cislo = QString::fromLatin1(row.cislo);
        switch (row.step) {
        case VoucherStep::New:
            newVoucher(QStringLiteral("PO") + cislo, QString::fromLatin1(row.druh), row.castka);
            // The direction is typed over after the kind has been set, making this voucher a
            // payment; that is why its 300 is subtracted from the opening balance.
            if (QLatin1String(row.druh) == QLatin1String("PS"))
                f("SmerPlatby").SetAsString(QStringLiteral("V"));
            voucher().Post();
            break;
        case VoucherStep::Edit:
            locate(QStringLiteral("PO"), cislo);
            voucher().Edit();
            // Only the own amount is typed. Turnover and journal are both expected to follow it to
            // 1200, so the old 1000 has to be taken out of each.
            f("CastkaVlastni").SetAsFloat(row.castka);
            voucher().Post();
            break;
        case VoucherStep::Delete:
            locate(QStringLiteral("PO"), cislo);
            voucher().Delete();
            break;
        }
        EXPECT_DOUBLE_EQ(series("Prijem"), row.prijem);
        EXPECT_DOUBLE_EQ(series("Vydej"), row.vydej);
        EXPECT_DOUBLE_EQ(series("PS"), row.ps);
        EXPECT_DOUBLE_EQ(journal(cislo), row.journal);
        expectInvariant();
    }
}

// What the posting of a voucher did reaches the save as it is: posted, or failed (the save's envelope
// asks); nothing is asked on the way.
enum class PostLinesOutcome
{
    Posted,
    Failed
};

// The expected number of journal lines goes with the outcome: a failed posting must leave none
// behind.
struct PostLinesRow
{
    const char *name;
    PostLinesOutcome outcome;
    int lines; // journal lines of the voucher afterwards
};

const PostLinesRow kPostLines[] = {
    {"posted", PostLinesOutcome::Posted, 1},
    {"an account missing from the chart fails", PostLinesOutcome::Failed, 0},
};

// PostLines is called directly on a voucher that is typed but not yet saved, so its result is seen
// without the handling that Post puts around it.
TEST_F(Pokladna, PostLinesKeepsItsOutcomesApart)
{
    for (const PostLinesRow &row : kPostLines) {
        SCOPED_TRACE(row.name);
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
        // The account goes only after newVoucher has filled it in. Removed earlier, it would
        // already be refused when typed, and the posting would never be reached.
        if (row.outcome == PostLinesOutcome::Failed) // the chart loses the income account meanwhile
            dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '602000'"));
        // The count is taken just before the call, so boxes shown during typing do not matter and
        // only those raised by PostLines would make a difference.
        const std::size_t boxes = messages->Asked().size();
        if (row.outcome == PostLinesOutcome::Failed)
            EXPECT_THROW(rules->PostLines(), EPostingFailed);
        else
            EXPECT_EQ(rules->PostLines(), TPostResult::Posted);
        EXPECT_EQ(messages->Asked().size(), boxes) << "the engine asks nothing";
        EXPECT_EQ(lines(QStringLiteral("0001")), row.lines);
        // Cancel drops the unsaved voucher, but the journal lines written by the direct call are
        // rows of their own and are removed in SQL. Refresh then brings the open table in line
        // with the emptied one.
        voucher().Cancel();
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
        voucher().Refresh();
        // The chart gets its account back, so a row placed after the failing one would start from
        // the same state as the first.
        if (row.outcome == PostLinesOutcome::Failed)
            addAccounts({"602000"});
    }
}

// Of the inputs only designation, kind and own amount are given: PO0001 splits into series PO and
// number 0001, VYD brings direction V with accounts 501000 and 211000, and the own amount of 250
// is copied to the amount.
TEST_F(Pokladna, TheKindSetsDirectionAndAccountsAndTheOwnAmountTheAmount)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("VYD"), 250);
    EXPECT_EQ(f("DoklRada").AsString(), QStringLiteral("PO"));
    EXPECT_EQ(f("DoklCislo").AsString(), QStringLiteral("0001"));
    EXPECT_EQ(f("SmerPlatby").AsString(), QStringLiteral("V"));
    EXPECT_EQ(f("UcetMD").AsString(), QStringLiteral("501000"));
    EXPECT_EQ(f("UcetD").AsString(), QStringLiteral("211000"));
    EXPECT_EQ(f("KdyUcPripad").AsDateTime().date(), QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 250.0);
    EXPECT_EQ(f("Uctovano").AsString(), QStringLiteral("N"));
    voucher().Post();
    // Uctovano is N while the voucher is being typed and turns to A with the save, when the 250
    // also reaches the credit turnover of account 211000.
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL")).toString(), QStringLiteral("A"));
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT ObratD FROM LROZVRH WHERE Ucet = '211000'")).toDouble(), 250.0);
}

// --- VAT and the own currency

struct VatRow
{
    const char *name;
    bool standard;
    // A QVariant rather than a double, so that a row can type an empty base, which is a different
    // case from a base of zero.
    QVariant zaklad;
    double sazba;
    int zaokMist;
    QVariant dph; // null: empty
};

// 1234.56 at 21 % is 259.2576. Under setting 0 it becomes 259.26 and then goes up to 259.30; under
// -2 it stops at 259.26; under 9 it is treated as under 0. The small base gives 33.33 x 0.12 =
// 3.9996, rounded to 4.00.
const VatRow kVat[] = {
    {"standard rate, whole crowns", true, 1000.0, 21, 0, 210.0},
    {"the statutory rounding: to haléře, then up to tenths", true, 1234.56, 21, 0, 259.3},
    {"the company's rounding to haléře", true, 1234.56, 21, -2, 259.26},
    {"reduced rate", false, 100.0, 15, 0, 15.0},
    {"reduced rate of a small base", false, 33.33, 12, 0, 4.0},
    {"a rounding code above 8 rounds as the law does", true, 1234.56, 21, 9, 259.3},
    {"an emptied base empties the VAT", true, QVariant(), 21, 0, QVariant()},
};

// Each voucher is only typed and then cancelled, so the VAT is read from the fields and nothing is
// stored between the rows.
TEST_F(Pokladna, TypedBasesComputeTheirVatWithTheCompanysRounding)
{
    for (const VatRow &row : kVat) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DPHZaokMist = ?"), {row.zaokMist});
        // The setting was changed in SQL, behind the open table. Refresh reads the row again, and
        // FirmaSettingsChanged announces the change to what depends on the settings.
        dm->taFirma->Refresh();
        dm->FirmaSettingsChanged();
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 0);
        // The order matters: the date opens the VAT fields and sets the amounts to zero, the rate
        // is typed over next, and the base comes last because the VAT is computed when the base is
        // typed.
        f("DatumDPH").SetValue(QDate(2026, 3, 2));
        f(row.standard ? "ESazbaDPHz" : "ESazbaDPHs").SetAsFloat(row.sazba);
        f(row.standard ? "ZaklDPHz" : "ZaklDPHs").SetValue(row.zaklad);
        const TField &dph = f(row.standard ? "DPHz" : "DPHs");
        // An emptied base has to leave the VAT null. Read as a number a null field gives 0, so
        // comparing amounts would not tell the two apart.
        if (row.dph.isNull())
            EXPECT_TRUE(dph.IsNull());
        else
            EXPECT_DOUBLE_EQ(dph.AsFloat(), row.dph.toDouble());
        voucher().Cancel();
    }
}

// The date of VAT switches the whole group. Setting it turns the amounts to 0 and ZpracovatDPH on;
// clearing it empties the amounts, the type and the rate to null and turns the flag off.
TEST_F(Pokladna, ADateOfVatFillsTheAmountsAndItsRemovalClearsThem)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 121);
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        EXPECT_EQ(f(name).AsFloat(), 0.0) << name;
    EXPECT_TRUE(f("ZpracovatDPH").AsBoolean());
    // A type and a base are typed first, so the removal of the date has real values to clear and
    // not only the zeros it filled in before.
    f("TypDPH").SetAsString(QStringLiteral("U"));
    f("ZaklDPHz").SetAsFloat(100);
    f("DatumDPH").Clear();
    for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane", "TypDPH", "ESazbaDPHz"})
        EXPECT_TRUE(f(name).IsNull()) << name;
    EXPECT_FALSE(f("ZpracovatDPH").AsBoolean());
}

// The own amount is amount x rate / units, rounded to two places: 10.01 x 25.123 = 251.48123 gives
// 251.48, and 1000 x 2.5 / 100 gives 25. The last row lands exactly on a half, 0.01 x 0.5 = 0.005,
// and goes up to 0.01.
const CurrencyRow kVoucherCurrency[] = {
    {"100.00 at 25.5 for one unit", 25.5, 1, 100, 2550},
    {"10.01 at 25.123 rounded to the haléř", 25.123, 1, 10.01, 251.48},
    {"1000 at 2.5 for a hundred units", 2.5, 100, 1000, 25},
    {"a half haléř rounds away from zero", 0.5, 1, 0.01, 0.01},
};

// The currency belongs to the series: typing a designation of PE brings in EUR, and with it the
// rate and the number of units from LMENY. The amount is typed after that, because its conversion
// uses both.
TEST_F(Pokladna, AnAmountInAnotherCurrencyIsConvertedToTheOwnOne)
{
    addRada(QStringLiteral("PE"), QStringLiteral("P"), QStringLiteral("0001"));
    db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'PE'"));
    for (const CurrencyRow &row : kVoucherCurrency) {
        SCOPED_TRACE(row.name);
        // The old rate is removed first, so each row finds exactly one EUR rate, its own.
        db().ExecSQL(QStringLiteral("DELETE FROM LMENY"));
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), row.kurz},
                                           {QStringLiteral("Mnozstvi"), row.mnozstvi}});
        voucher().Append();
        f("Doklad").SetAsString(QStringLiteral("PE0001"));
        EXPECT_DOUBLE_EQ(f("Kurz").AsFloat(), row.kurz);
        EXPECT_EQ(f("KurzMn").AsInteger(), row.mnozstvi);
        f("Castka").SetAsFloat(row.castka);
        EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), row.vlastni);
        voucher().Cancel();
    }
}

// The link runs one way. The own amount of 500 sets the amount to 500, while the amount changed to
// 700 afterwards leaves the own amount at 500.
TEST_F(Pokladna, InTheOwnCurrencyTheOwnAmountIsTheAmount)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 500);
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 500.0);
    f("Castka").SetAsFloat(700);
    EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 500.0); // the amount alone converts nothing
}

// --- the designation

TEST_F(Pokladna, AChangedDesignationMovesItemsAndJournalOnlyWithTheSave)
{
    // The same change of designation is made three times: accepted and then cancelled, refused,
    // and accepted and saved. Only the last may touch the stored tables, which state() captures
    // before the first attempt.
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    voucher().Post();
    // The item is written straight into its table, giving the voucher a dependent row beside its
    // journal line, both of which carry the designation.
    addRow(*dmC->taPokladnaSD,
           {{"DoklRada", QStringLiteral("PO")}, {"DoklCislo", QStringLiteral("0001")}, {"Klic", 7}});
    const QStringList before = state();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    voucher().Edit();
    // The question comes up inside SetAsString, so the answer has to be waiting before the field
    // is typed.
    messages->Answer(IDYES);
    f("Doklad").SetAsString(QStringLiteral("PO0005"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit "
                                                    "změněné označení dokladu?"));
    // The number part follows in the record being edited at once, while the stored rows still
    // carry 0001.
    EXPECT_EQ(f("DoklCislo").AsString(), QStringLiteral("0005"));
    EXPECT_EQ(state(), before) << "nothing moves before the save";
    voucher().Cancel();
    EXPECT_EQ(state(), before) << "a cancel leaves everything where it was";
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("PO0001"));

    voucher().Edit();
    messages->Answer(IDNO);
    f("Doklad").SetAsString(QStringLiteral("PO0005"));
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("PO0001")) << "No keeps the designation";

    // The refusal puts back the designation but leaves the voucher in edit, so it can be typed
    // again without another Edit.
    messages->Answer(IDYES);
    f("Doklad").SetAsString(QStringLiteral("PO0005"));
    voucher().Post();
    // The line has moved rather than been copied: none is left under 0001 and one stands under
    // 0005. The turnover stays at 100, so the voucher is not counted a second time under its new
    // number.
    EXPECT_EQ(lines(QStringLiteral("0001")), 0);
    EXPECT_EQ(lines(QStringLiteral("0005")), 1);
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT DoklCislo FROM CPOKLSD")).toString(), QStringLiteral("0005"));
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT Doklad FROM CDENIK")).toString(), QStringLiteral("PO0005"));
    EXPECT_DOUBLE_EQ(series("Prijem"), 100.0);
    expectInvariant();
}

// Two questions are answered in turn: Yes to the changed designation, then No to saving without
// the updates once the posting has failed. The refusal ends in EAbort, and voucher, journal and
// totals have to be as they were.
TEST_F(Pokladna, AFailedSaveOfAChangedDesignationLeavesTheDependents)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    voucher().Post();
    // the counter account leaves the chart: the re-posting fails
    db().ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = '602000'"));
    const QStringList before = state();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    voucher().Edit();
    messages->Answer(IDYES);
    f("Doklad").SetAsString(QStringLiteral("PO0005"));
    messages->Answer(IDNO); // do not save without the updates
    EXPECT_THROW(voucher().Post(), EAbort);
    EXPECT_EQ(state(), before);
    // The failed save must also have closed its transaction, or later work on this connection
    // would run inside it.
    EXPECT_FALSE(db().InTransaction());
}

// --- summary vouchers

TEST_F(Pokladna, ItemsAddUpIntoTheHeaderAndPostThemselves)
{
    // Mode S leaves the posting to the items. The header starts at 0 and gets its amounts only
    // from their sum.
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 0, QStringLiteral("S"));
    voucher().Post();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));

    // The figures are expected after the step. The column header serves both for the voucher's
    // amount and for the receipts of the series, which have to agree.
    struct ItemRow
    {
        const char *name;
        double castka;
        double header;
        int count;
        int lines;
    };
    // The sums run on: 0 + 100 = 100, then 100 + 250 = 350, with one journal line for each item.
    const ItemRow added[] = {{"first item of 100.00", 100, 100, 1, 1}, {"second item of 250.00", 250, 350, 2, 2}};
    TFTable &sd = *dmC->taPokladnaSD;
    for (const ItemRow &row : added) {
        SCOPED_TRACE(row.name);
        sd.Append();
        // A new item under a header in mode S starts with automatic posting and the header's kind.
        // The test types the direction, the accounts and both amounts itself.
        EXPECT_EQ(sd.FieldByName(QStringLiteral("ZpusobUctovani"))->AsString(), QStringLiteral("A"));
        EXPECT_EQ(sd.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("PRI"));
        sd.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(QStringLiteral("P"));
        sd.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        sd.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        sd.FieldByName(QStringLiteral("Castka"))->SetAsFloat(row.castka);
        sd.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(row.castka);
        items->Save();
        EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT Castka FROM CPOKL")).toDouble(), row.header);
        EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT CastkaVlastni FROM CPOKL")).toDouble(), row.header);
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT PocetPolozek FROM CPOKL")).toInt(), row.count);
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT SlozenyDokl FROM CPOKL")).toInt(), 1);
        EXPECT_EQ(lines(QStringLiteral("0001")), row.lines) << "the header in mode S posts nothing itself";
        EXPECT_DOUBLE_EQ(series("Prijem"), row.header);
        expectInvariant();
    }

    // Deleting the first item takes off its 100 and leaves 250; deleting the other leaves 0, and
    // SlozenyDokl falls back to 0 with the last item. No amount is typed here, so castka stays 0.
    const ItemRow removed[] = {{"the first item deleted", 0, 250, 1, 1}, {"the last item deleted", 0, 0, 0, 0}};
    for (const ItemRow &row : removed) {
        SCOPED_TRACE(row.name);
        // items->Delete takes the item the table stands on, so the rows are read again and the
        // first one is chosen before each deletion.
        sd.Refresh();
        sd.First();
        items->Delete();
        EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT Castka FROM CPOKL")).toDouble(), row.header);
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT PocetPolozek FROM CPOKL")).toInt(), row.count);
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT SlozenyDokl FROM CPOKL")).toInt(), row.count > 0 ? 1 : 0);
        EXPECT_EQ(lines(QStringLiteral("0001")), row.lines);
        EXPECT_DOUBLE_EQ(series("Prijem"), row.header);
        expectInvariant();
    }
}

// Two summary vouchers of one series stand side by side. Were the items summed by series alone,
// header 0001 would come to 140 instead of 100; the 140 belongs only to the series, as 40 + 100.
TEST_F(Pokladna, TheHeaderSumsItsOwnItemsOnly)
{
    newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 40, QStringLiteral("S"));
    voucher().Post();
    // This item is written past the item agenda and so does not recompute its header, which
    // already holds the 40 given to newVoucher.
    addRow(*dmC->taPokladnaSD, {{"DoklRada", QStringLiteral("PO")},
                                {"DoklCislo", QStringLiteral("0002")},
                                {"Klic", 1},
                                {"Castka", 40.0},
                                {"CastkaVlastni", 40.0}});
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 0, QStringLiteral("S"));
    voucher().Post();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    TFTable &sd = *dmC->taPokladnaSD;
    sd.Append();
    // Mode P saves the item without posting it now, so it needs no accounts.
    sd.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("P"));
    sd.FieldByName(QStringLiteral("Castka"))->SetAsFloat(100);
    items->Save();
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT Castka FROM CPOKL WHERE DoklCislo = '0001'")).toDouble(),
                     100.0);
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT PocetPolozek FROM CPOKL WHERE DoklCislo = '0001'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(series("Prijem"), 140.0);
    expectInvariant();
}

// Saves that fail while posting are tried on a new item and on a changed one. The second matters
// because there the old amount and the old journal line already exist and have to survive.
TEST_F(Pokladna, AFailingItemPostingLeavesHeaderItemsTotalsAndJournal)
{
    summaryVoucher();
    addItem(100);
    TFTable &sd = *dmC->taPokladnaSD;
    // Taken once, after the item of 100 is stored, and used for both rows: the first failure must
    // leave exactly the state from which the second starts.
    const QStringList before = state();

    struct FailRow
    {
        const char *name;
        bool insert;
    };
    for (const FailRow row : {FailRow{"a new item", true}, FailRow{"a changed item", false}}) {
        SCOPED_TRACE(row.name);
        if (row.insert) {
            sd.Append();
            sd.FieldByName(QStringLiteral("Castka"))->SetAsFloat(250);
            sd.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(250);
        } else {
            // After the cancelled insert the stored rows are read again, so that the edit falls on
            // the saved item of 100.
            sd.Refresh();
            sd.First();
            sd.Edit();
            sd.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(120);
        }
        sd.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        // an account not in the chart, stored past the typing check as a program filling items would
        TField &ucetD = *sd.FieldByName(QStringLiteral("UcetD"));
        // The handler is taken off for this one assignment and put back at once; with it in place
        // the account would be refused on typing and the save would never get as far as posting.
        const auto validate = std::exchange(ucetD.OnValidate, nullptr);
        ucetD.SetAsString(QStringLiteral("999000"));
        ucetD.OnValidate = validate;
        // EAbort carries no text for the user, so the reason is looked for in the last message
        // box.
        EXPECT_THROW(items->Save(), EAbort);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(db().InTransaction());
        // Typing an item holds its header in edit, and a failed save does not let go of it. Only
        // cancelling the item returns the voucher to browsing, again without a change to the
        // stored rows.
        EXPECT_EQ(voucher().State(), dsEdit) << "the voucher stays held while its item is being typed";
        sd.Cancel();
        EXPECT_EQ(voucher().State(), dsBrowse);
        EXPECT_EQ(state(), before);
    }
    expectInvariant();
}

// Only the header is deleted by the test. Both items, their two journal lines and the receipts of
// 350 have to go with it.
TEST_F(Pokladna, DeletingAHeaderTakesItsItemsAlongInOneUnit)
{
    summaryVoucher();
    for (double castka : {100.0, 250.0})
        addItem(castka);
    // Checked first, since an empty journal at the end would prove nothing if the items had not
    // been posted.
    ASSERT_EQ(lines(QStringLiteral("0001")), 2);
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    voucher().Delete();
    EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
    EXPECT_EQ(count(QStringLiteral("CPOKLSD")), 0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    EXPECT_DOUBLE_EQ(series("Prijem"), 0.0);
    expectInvariant();
}

// The voucher itself has no VAT date; only its item has one, 31 January 2020, which lies before
// the period of the year 2026. The deletion therefore has to look at the items and not just at the
// header.
TEST_F(Pokladna, AnItemOfAClosedVatPeriodRefusesTheHeadersDelete)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    voucher().Post();
    addRow(*dmC->taPokladnaSD, {{"DoklRada", QStringLiteral("PO")},
                                {"DoklCislo", QStringLiteral("0001")},
                                {"Klic", 1},
                                {"DatumDPH", QDate(2020, 1, 31)}});
    // The period is set after the voucher and the item are stored, so it bears only on the
    // deletion. It is written in SQL, hence the Refresh that lets the program see it.
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObdobiDPHOd = ?, ObdobiDPHDo = ?"),
                 {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    dm->taFirma->Refresh();
    const QStringList before = state();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    // refused before the unit opens: no other station waits on the box
    messages->NoBoxInUnitOf(db());
    EXPECT_THROW(voucher().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Položky souhrnného pokladního dokladu"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, datum DPH některé z položek je mimo "
                                                    "zpracovávané období DPH. Období lze změnit v nastavení firmy."));
    EXPECT_EQ(state(), before);
}

// --- record checks

const TypedValueRow kVoucherTyped[] = {
    {"an unknown posting kind", "Druh", "XYZ",
     "Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
    {"a synthetic account with analytics", "UcetMD", "211",
     "Použitý syntetický účet 211 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické účty, použijte "
     "analytický účet."},
    {"an account not in the chart", "UcetD", "999000",
     "Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu."},
    {"a variable symbol with a letter", "VarSym", "12a", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
    {"an unknown posting mode", "ZpusobUctovani", "X",
     "Chybný způsob účtování X (seznam možných hodnot zobrazíte klávesou F12)."},
};

// The values are tried in turn on the same unsaved voucher. refusedValue gives back the caption
// and the text of the refusal, and both are compared, so a value refused for another reason fails
// the row.
TEST_F(Pokladna, ATypedValueTheCheckFindsWrongIsRefused)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    for (const TypedValueRow &row : kVoucherTyped) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusedValue(f(row.field), row.value),
                  (QStringList{QStringLiteral("Nesrovnalosti - Pokladna"), QString::fromUtf8(row.error)}));
    }
}

// Each row spoils a fresh voucher in one way and saves it. An error stops the save and leaves
// nothing stored; a warning is recorded too, but the voucher is saved.
TEST_F(Pokladna, TheSaveStopsOnErrorsAndGoesOnPastWarnings)
{
    withForm();
    // The lambdas type into the voucher that is current when they are called, so they run only
    // after newVoucher in the loop below.
    const SaveCheckRow rows[] = {
        {"a VAT date without a VAT type",
         [this] {
             f("DatumDPH").SetValue(QDate(2026, 3, 2));
             f("ZaklDPHz").SetAsFloat(100);
         },
         "Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte klávesou F12).",
         false},
        {"a direction against the posting kind", [this] { f("SmerPlatby").SetAsString(QStringLiteral("V")); },
         "Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr platby v seznamu druhů.",
         false},
        {"VAT amounts without a VAT date", [this] { f("BezDane").SetAsFloat(10); },
         "Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u nezdanitelného "
         "plnění smažte informace o DPH.",
         false},
        {"a total smaller than its VAT",
         [this] {
             // VAT type U is entered in the list first, so that the type itself is accepted and
             // the total of 10, too small beside a base of 100, is the only thing to report.
             storeRow(QStringLiteral("LSDPH"), {{QStringLiteral("TypDPH"), QStringLiteral("U")},
                                                {QStringLiteral("Plneni"), QStringLiteral("U")},
                                                {QStringLiteral("RadekZakladZ"), QStringLiteral("1")},
                                                {QStringLiteral("RadekDanZ"), QStringLiteral("1")}});
             f("DatumDPH").SetValue(QDate(2026, 3, 2));
             f("TypDPH").SetAsString(QStringLiteral("U"));
             f("ZaklDPHz").SetAsFloat(100);
             f("CastkaVlastni").SetAsFloat(10);
             f("ZpusobUctovani").SetAsString(QStringLiteral("P")); // saved now, posted later
         },
         "Celková částka je menší než DPH. Zkontrolujte.", true},
        // a voucher without an amount is told of as every payment line is; "Ignorovat" saves it
        {"a voucher without an amount", [this] { f("CastkaVlastni").Clear(); }, "Nulová častka.", true},
    };
    for (const SaveCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Both the collected findings and the list of VAT types are emptied, so a row can neither
        // pass on an earlier report nor rely on an earlier row's VAT type.
        discrepancies.clear();
        db().ExecSQL(QStringLiteral("DELETE FROM LSDPH"));
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 121);
        row.type();
        if (row.saved) {
            voucher().Post();
        } else {
            // After a refused save the voucher is still being typed. The table and the turnover
            // are checked in that state, and Cancel then clears the way for the next row.
            EXPECT_THROW(voucher().Post(), EAbort);
            EXPECT_EQ(count(QStringLiteral("CPOKL")), 0);
            EXPECT_DOUBLE_EQ(series("Prijem"), 0.0);
            voucher().Cancel();
        }
        // One save must give one report. ASSERT is used because front() on an empty list is
        // undefined.
        ASSERT_EQ(discrepancies.size(), 1u);
        EXPECT_TRUE(discrepancies.front().contains(QString::fromUtf8(row.entry)))
            << discrepancies.front().join(QLatin1Char('\n')).toStdString();
        if (row.saved) {
            EXPECT_EQ(count(QStringLiteral("CPOKL")), 1);
            locate(QStringLiteral("PO"), QStringLiteral("0001"));
            // The saved voucher is removed again, since the next row uses the designation PO0001
            // as well.
            voucher().Delete();
        }
        expectInvariant();
    }
}

// --- the paid receivable or payable

struct VoucherPaidRow
{
    const char *name;
    const char *smerPZ;
    const char *menaPZ;
    double uhrazeno, uhrazVlastni; // of the receivable after a receipt of 100.00
};

// Matching directions add the 100 and opposite ones subtract it. With the record in EUR the
// receipt in the own currency leaves Uhrazeno at 0 and moves only UhrazVlastni.
const VoucherPaidRow kVoucherPaid[] = {
    {"a receipt that pays a receivable in the own currency", "P", "", 100, 100},
    {"a receipt against a payable takes its amounts back out", "V", "", -100, -100},
    {"a receivable in another currency: only the own amount moves", "P", "EUR", 0, 100},
};

TEST_F(Pokladna, ThePaidAmountsOfThePaidRecordFollowTheVoucher)
{
    for (const VoucherPaidRow &row : kVoucherPaid) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        db().ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
        // An empty string in the table becomes a database null, so the record in the own currency
        // is one that names no currency at all.
        const QVariant mena = *row.menaPZ ? QVariant(QString::fromLatin1(row.menaPZ)) : QVariant();
        db().ExecSQL(
            QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, "
                           "Celkem, Uhrazeno, UhrazVlastni) VALUES ('FV', '001', 'FV001', 'F', ?, ?, 1000, 0, 0)"),
            {QString::fromLatin1(row.smerPZ), mena});
        // The work row repeats the direction and currency of the CPZ record, so the two agree
        // whichever the program reads.
        db().ExecSQL(
            QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', '001', ?, ?)"),
            {QString::fromLatin1(row.smerPZ), mena});
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
        // The series and number FV and 001 tie the voucher to the record it pays. They are typed
        // before the save, which moves the paid amounts.
        f("DoklSRada").SetAsString(QStringLiteral("FV"));
        f("DoklSCislo").SetAsString(QStringLiteral("001"));
        voucher().Post();
        const auto paid = [&](const char *column) {
            return db().SelectValue(QStringLiteral("SELECT %1 FROM CPZ").arg(QString::fromLatin1(column))).toDouble();
        };
        EXPECT_DOUBLE_EQ(paid("Uhrazeno"), row.uhrazeno);
        EXPECT_DOUBLE_EQ(paid("UhrazVlastni"), row.uhrazVlastni);
        EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ")).toDate(), QDate(2026, 3, 2));
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
        // Deleting the voucher has to undo its payment exactly, whether it was added or
        // subtracted, so both amounts return to 0.
        voucher().Delete();
        EXPECT_DOUBLE_EQ(paid("Uhrazeno"), 0.0);
        EXPECT_DOUBLE_EQ(paid("UhrazVlastni"), 0.0);
        expectInvariant();
    }
}

// A receivable or payable written without its work row (an issued invoice's, written outside the
// receivables agenda) is paid by its own direction and currency: a receipt settles it.
TEST_F(Pokladna, ARecordWithoutItsWorkRowIsPaidByItsOwnDirection)
{
    // The full 2420 is paid, so the receivable becomes U. Against the payable the same receipt
    // gives -2420 and state C, and deleting the voucher returns either record to N.
    const struct
    {
        const char *name;
        const char *smerPZ;
        double uhrazeno;
        const char *stav;
    } rows[] = {
        {"a receipt settles a receivable", "P", 2420, "U"},
        {"a receipt against a payable takes the amount back out", "V", -2420, "C"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        db().ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
        // CPZZ has just been emptied and gets no row here, so the direction and the currency CZK
        // can come only from the CPZ record.
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                                    "Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, StavUhrad) VALUES ('FV', "
                                    "'0001', 'FV0001', 'VF', 'F', ?, 'CZK', 2420, 2420, 0, 0, 'N')"),
                     {QString::fromLatin1(row.smerPZ)});
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 2420);
        f("DoklSRada").SetAsString(QStringLiteral("FV"));
        f("DoklSCislo").SetAsString(QStringLiteral("0001"));
        voucher().Post();
        const auto paid = [&](const char *column) {
            return db().SelectValue(QStringLiteral("SELECT %1 FROM CPZ").arg(QString::fromLatin1(column)));
        };
        EXPECT_DOUBLE_EQ(paid("Uhrazeno").toDouble(), row.uhrazeno);
        EXPECT_DOUBLE_EQ(paid("UhrazVlastni").toDouble(), row.uhrazeno);
        EXPECT_EQ(paid("StavUhrad").toString(), QString::fromLatin1(row.stav));
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
        // The field is read after locate, on the saved voucher, and carries the sign of the
        // payment: 2420 for the receivable and -2420 for the payable.
        EXPECT_DOUBLE_EQ(f("CaCastkaVlastniZn").AsFloat(), row.uhrazeno) << "the voucher shows what it pays";
        voucher().Delete();
        EXPECT_DOUBLE_EQ(paid("Uhrazeno").toDouble(), 0.0);
        EXPECT_EQ(paid("StavUhrad").toString(), QStringLiteral("N"));
        expectInvariant();
    }
}

// A payment moved to another record: the record it left loses its amounts and its date of the last
// payment, the new one gains them with the payment's date; an item without a posting date of its own
// pays with its voucher's.
TEST_F(Pokladna, APaymentMovedToAnotherRecordLeavesTheFirstWithoutItsDate)
{
    // Two receivables alike but for their number, so that a payment can be moved from one to the
    // other and both sides watched.
    for (const char *cislo : {"001", "002"}) {
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Celkem, "
                                    "Uhrazeno, UhrazVlastni) VALUES ('FV', ?, ?, 'F', 'P', 1000, 0, 0)"),
                     {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo))});
        db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby) VALUES ('FV', ?, 'P')"),
                     {QString::fromLatin1(cislo)});
    }
    const auto paid = [&](const char *cislo) {
        return db().SelectValue(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSCislo = ?"),
                                {QString::fromLatin1(cislo)});
    };
    const auto datum = [&](const char *cislo) {
        return db().SelectValue(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ WHERE DoklSCislo = ?"),
                                {QString::fromLatin1(cislo)});
    };
    // Takes a TDataSet, so the same two fields can be typed into a voucher or into an item of a
    // summary voucher.
    const auto pay = [](TDataSet &row, const char *cislo) {
        row.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("FV"));
        row.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QString::fromLatin1(cislo));
    };
    {
        SCOPED_TRACE("a voucher");
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
        pay(voucher(), "001");
        voucher().Post();
        EXPECT_DOUBLE_EQ(paid("001").toDouble(), 100.0);
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
        // Only the link is changed in this edit. The save has to take the 100 off record 001,
        // which the voucher no longer names, and add it to 002.
        voucher().Edit();
        pay(voucher(), "002");
        voucher().Post();
        EXPECT_DOUBLE_EQ(paid("001").toDouble(), 0.0);
        // Nothing else has paid record 001, so its date of the last payment goes back to null and
        // does not keep the day of the payment that left.
        EXPECT_TRUE(datum("001").isNull());
        EXPECT_DOUBLE_EQ(paid("002").toDouble(), 100.0);
        EXPECT_EQ(datum("002").toDate(), QDate(2026, 3, 2));
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
        voucher().Delete();
        EXPECT_DOUBLE_EQ(paid("002").toDouble(), 0.0);
        EXPECT_TRUE(datum("002").isNull());
    }
    {
        SCOPED_TRACE("an item of a summary voucher");
        // The first part ended by deleting its voucher, so both records start here again from 0
        // and without a date.
        newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 0, QStringLiteral("S"));
        voucher().Post();
        locate(QStringLiteral("PO"), QStringLiteral("0002"));
        TFTable &sd = *dmC->taPokladnaSD;
        sd.Append();
        sd.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(QStringLiteral("P"));
        sd.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        sd.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        sd.FieldByName(QStringLiteral("Castka"))->SetAsFloat(40);
        sd.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(40);
        // The posting date is emptied on purpose: the date stored on the paid record then has to
        // be the voucher's.
        sd.FieldByName(QStringLiteral("KdyUcPripad"))->Clear();
        pay(sd, "001");
        items->Save();
        EXPECT_DOUBLE_EQ(paid("001").toDouble(), 40.0);
        EXPECT_EQ(datum("001").toDate(), voucher().FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date())
            << "the voucher's date";
        // The table still stands on the item just saved, so it is edited and later deleted without
        // being looked up again.
        sd.Edit();
        pay(sd, "002");
        items->Save();
        EXPECT_DOUBLE_EQ(paid("001").toDouble(), 0.0);
        EXPECT_TRUE(datum("001").isNull());
        EXPECT_DOUBLE_EQ(paid("002").toDouble(), 40.0);
        items->Delete();
        EXPECT_DOUBLE_EQ(paid("002").toDouble(), 0.0);
        EXPECT_TRUE(datum("002").isNull());
    }
    expectInvariant();
}

// --- the posting hand-over

const AdvanceRow kVoucherAdvance[] = {
    {"an advance dated 30 April 2004 is posted as any voucher: base and VAT in one call", QDate(2004, 4, 30), 2, 101},
    {"dated 1 May 2004 the base line and one line per VAT amount", QDate(2004, 5, 1), 3, 121},
};

// The same voucher is saved with dates on either side of 1 May 2004. The earlier one gives two
// journal lines and the later one three; each voucher is deleted before the next, which has to
// empty the journal.
TEST_F(Pokladna, AnAdvanceWithVatPostsItsVatInLinesOfItsOwn)
{
    advanceAccounts();
    for (const AdvanceRow &row : kVoucherAdvance) {
        SCOPED_TRACE(row.name);
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 121);
        // The issue date is set to the row's date as well, before the VAT is typed, so the voucher
        // and its VAT fall on the same side of the change.
        f("KdyVystaveno").SetValue(row.datumDph);
        typeAdvanceVat(voucher(), row.datumDph);
        voucher().Post();
        EXPECT_EQ(lines(QStringLiteral("0001")), row.lines);
        expectAdvanceLines(row);
        // Poradi counts from 0, so number 2 is the third line and exists only for the later date.
        if (row.lines == 3) {
            EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Celkem FROM CDENIK WHERE Poradi = 2")).toDouble(), 1.0);
        }
        expectInvariant();
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
        voucher().Delete();
        EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    }
}

// Posting and turnover are separate: with mode N the journal line goes and Uctovano returns to N,
// but the series keeps its 100, because the voucher itself is still there.
TEST_F(Pokladna, LeavingAutomaticPostingRemovesTheJournalLines)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    voucher().Post();
    ASSERT_EQ(lines(QStringLiteral("0001")), 1);
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    voucher().Edit();
    f("ZpusobUctovani").SetAsString(QStringLiteral("N"));
    voucher().Post();
    EXPECT_EQ(lines(QStringLiteral("0001")), 0);
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL")).toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(series("Prijem"), 100.0);
    expectInvariant();
}

// Here the header stays in automatic mode and its item has no mode of its own, the reverse of a
// header in mode S. The item's VAT then has to reach the journal through the header.
TEST_F(Pokladna, ASummaryVoucherPostedFromItsHeaderPostsTheItemsVat)
{
    vatTypeU();
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 0);
    voucher().Post();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    TFTable &sd = *dmC->taPokladnaSD;
    sd.Append();
    EXPECT_TRUE(sd.FieldByName(QStringLiteral("ZpusobUctovani"))->AsString().isEmpty()) << "items under a header in A";
    // The amounts belong together: a base of 100 and VAT of 21 make up the total of 121, so the
    // sum of the journal lines can be checked against it.
    for (const auto &[name, value] :
         std::initializer_list<std::pair<const char *, QVariant>>{{"Castka", 121.0},
                                                                  {"CastkaVlastni", 121.0},
                                                                  {"DatumDPH", QDate(2026, 3, 2)},
                                                                  {"TypDPH", QStringLiteral("U")},
                                                                  {"ZpracovatDPH", true},
                                                                  {"ZaklDPHz", 100.0},
                                                                  {"DPHz", 21.0}})
        sd.FieldByName(name)->SetValue(value);
    // A refused save shows its reason in a box and throws EAbort, which says nothing itself. The
    // catch puts the text of the box into the test's report.
    try {
        items->Save();
    } catch (const EAbort &) {
        FAIL() << messages->Last().Text.toStdString();
    }
    // The header takes over the summed VAT of 21 but not the item's flag, so the flag alone cannot
    // be what decides whether the VAT is posted.
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT DPHz FROM CPOKL")).toDouble(), 21.0);
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT ZpracovatDPH FROM CPOKL")).toInt(), 0);
    // posted with its VAT: the base line and a VAT line, though the header's own flag is off
    EXPECT_EQ(lines(QStringLiteral("0001")), 2);
    // The line with Poradi 0 holds the base of 100, and all the lines together come to 121, which
    // leaves 21 for the VAT line.
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT Celkem FROM CDENIK WHERE Poradi = 0")).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK")).toDouble(), 121.0);
    expectInvariant();
}

// With the form open, Append alone supplies the designation, so the test types none. The other
// defaults are checked on the untouched record, before the date, kind and amount are entered.
TEST_F(Pokladna, ANewVoucherTakesTheNavigatorsNextDesignationAndTheDefaults)
{
    withForm();
    voucher().Append();
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("PO0001"));
    EXPECT_EQ(f("DoklRada").AsString(), QStringLiteral("PO"));
    EXPECT_EQ(f("DoklCislo").AsString(), QStringLiteral("0001"));
    EXPECT_EQ(f("ZpusobUctovani").AsString(), QStringLiteral("A"));
    EXPECT_EQ(f("Uctovano").AsString(), QStringLiteral("N"));
    for (const char *flag : {"ZpracovatDPH", "SlozenyDokl", "ZalohaUct"})
        EXPECT_FALSE(f(flag).AsBoolean()) << flag;
    // A rate of 1 for 1 unit is the neutral one: an amount converted with it stays the same.
    EXPECT_DOUBLE_EQ(f("Kurz").AsFloat(), 1.0);
    EXPECT_EQ(f("KurzMn").AsInteger(), 1);
    f("KdyVystaveno").SetValue(QDate(2026, 3, 2));
    f("Druh").SetAsString(QStringLiteral("PRI"));
    f("CastkaVlastni").SetAsFloat(10);
    voucher().Post();
    // The next number of the series moves on with the save, from 0001 to 0002, and the following
    // Append takes it from there.
    EXPECT_EQ(pristiCislo(QStringLiteral("PO")), QStringLiteral("0002"));
    voucher().Append();
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("PO0002"));
}

} // namespace
