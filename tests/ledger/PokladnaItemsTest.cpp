/*
 * Checks how items of a summary cash voucher behave when they are added, changed, saved or deleted
 * through the item dataset and the item rules. Setup leaves the saved voucher PO0001 current, so
 * an appended item belongs to it and puts it into edit, and ending the item returns it to browse.
 * Item saves also reach the voucher's total, the journal and the turnovers, which is why several
 * tests compare a snapshot of the tables or rebuild the sums. Messages, picker questions and
 * discrepancy windows are answered and recorded by the fixtures, so an answer must be set before
 * the assignment or save that asks for it.
 */
#include "PokladnaFixture.h"

#include "ledger/PokladnaDefaults.h"

#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "platform/db/DbErrors.h"

#include <functional>

namespace {

// The items of a summary voucher PO0001 whose items post themselves: their guards, checks and entry
// rules.
class PokladnaItems : public PokladnaFixture
{
protected:
    // The base setup comes first because it creates the series, accounts and kinds that the
    // voucher uses. The voucher comes last and stays current, so each test starts with PO0001 in
    // browse state and without items.
    void SetUp() override
    {
        PokladnaFixture::SetUp();
        paidDocumentLists();
        summaryVoucher();
    }

    TFTable &sd() { return *dmC->taPokladnaSD; }
    TField &i(const char *name) { return *sd().FieldByName(name); }
};

// --- guards

TEST_F(PokladnaItems, AnItemHoldsItsVoucherInEditUntilItIsSavedOrCancelled)
{
    ASSERT_EQ(voucher().State(), dsBrowse);
    sd().Append();
    EXPECT_EQ(voucher().State(), dsEdit) << "the voucher's record lock guards its items";
    sd().Cancel();
    EXPECT_EQ(voucher().State(), dsBrowse) << "a cancelled item leaves its voucher saved";
    addItem(100);
    EXPECT_EQ(voucher().State(), dsBrowse);
    // The voucher was saved with amount 0, so the stored 100 can only come from its single item:
    // saving an item also rewrites the voucher's total.
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT Castka FROM CPOKL")).toDouble(), 100.0);
    expectInvariant();
}

// One forbidden operation and the message it must give. The step receives both the dataset and the
// rules because adding and changing start on the dataset, while deleting goes through the rules'
// Delete.
struct PeriodRow
{
    const char *name;
    std::function<void(TFTable &, TPokladnaSDRules &)> step;
    const char *text;
};

// The guard must act before the item dataset changes state. After each refusal both the item and
// its voucher have to be in browse, otherwise the next row would start from a half-open edit.
TEST_F(PokladnaItems, ItemsOfAVoucherOutsideTheProcessedPeriodCanBeNeitherAddedChangedNorDeleted)
{
    // The item is stored while its voucher can still be changed, since the change and the delete
    // below need an existing row.
    addItem(100);
    const QStringList before = state();
    // The voucher is dated 2 March 2026, so a period covering 2027 puts it outside. The period is
    // set only now because the item above had to be saved first.
    dm->SetPeriod(QDate(2027, 1, 1).startOfDay(), QDate(2027, 12, 31).startOfDay());
    dm->SetPeriodCheck(true);
    const PeriodRow rows[] = {
        {"a new item", [](TFTable &t, TPokladnaSDRules &) { t.Append(); },
         "Záznam nelze pořídit, protože doklad není ve zpracovávaném období"},
        {"a change", [](TFTable &t, TPokladnaSDRules &) { t.Edit(); },
         "Záznam nelze změnit, protože doklad není ve zpracovávaném období"},
        {"a delete", [](TFTable &, TPokladnaSDRules &r) { r.Delete(); },
         "Záznam nelze smazat, protože doklad není ve zpracovávaném období."},
    };
    for (const PeriodRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.step(sd(), *items), EAbort);
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Položky souhrnného pokladního dokladu"));
        EXPECT_EQ(sd().State(), dsBrowse);
        EXPECT_EQ(voucher().State(), dsBrowse);
    }
    EXPECT_EQ(state(), before);
}

// Append, Edit and Delete of an item each need the voucher in edit first. A lock error raised
// there has to come out as an abort with a message naming the holder, not as the database error
// itself.
TEST_F(PokladnaItems, AnItemOfAVoucherAnotherUserHoldsIsRefusedNamingThatUser)
{
    addItem(100);
    const QStringList before = state();
    // the voucher's record as the lock table reports it while another station edits it
    const auto beforeEdit = voucher().BeforeEdit;
    // Replacing the handler makes every attempt to edit the voucher fail with a record lock held
    // by Jana. The original handler is put back after the loop.
    voucher().BeforeEdit = [](TDataSet &) {
        throw EDBEngineError::recordLocked(QStringLiteral("CPOKL"), QStringLiteral("Jana"));
    };
    const std::function<void()> steps[] = {[this] { sd().Append(); }, [this] { sd().Edit(); },
                                           [this] { items->Delete(); }};
    for (const auto &step : steps) {
        EXPECT_THROW(step(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nelze uzamknout hlavičku dokladu. Záznam je blokován "
                                                        "uživatelem Jana. Položky můžete editovat až bude doklad "
                                                        "uvolněn."));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Pokladna"));
        EXPECT_EQ(sd().State(), dsBrowse);
    }
    voucher().BeforeEdit = beforeEdit;
    EXPECT_EQ(state(), before) << "nothing written";
}

// The key of a new item has two sources. With the system module registered, the generator
// continues past keys it has seen, even deleted ones; without it, the key is one above the highest
// stored.
TEST_F(PokladnaItems, AnItemIsKeyedByTheCompanysKeyGenerator)
{
    TdmLsys lsys(context);
    QString msg;
    ASSERT_TRUE(lsys.ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
    lsys.OpenTables();
    // a key handed out before and deleted since is not handed out again
    storeC(QStringLiteral("CPOKLSD"), {{QStringLiteral("DoklRada"), QStringLiteral("XX")},
                                       {QStringLiteral("DoklCislo"), QStringLiteral("1")},
                                       {QStringLiteral("Klic"), 40}});
    int was = 0, now = 0;
    // The stored row has key 40, so the generator moves to 41. This must happen before the row is
    // deleted, because afterwards the table no longer shows that 40 was ever used.
    lsys.CheckKeyGen(dmC->taPokladnaSD, was, now);
    ASSERT_EQ(now, 41);
    db().ExecSQL(QStringLiteral("DELETE FROM CPOKLSD"));
    g->SetCompanyModule(TCompanyModule::Lsys, &lsys);
    sd().Append();
    EXPECT_EQ(i("Klic").AsInteger(), 41);
    sd().Cancel();
    // The module is a local object, so the registration has to be withdrawn before the test ends.
    // The table is still empty, as the item with key 41 was cancelled, and the next key is
    // therefore 1 and not 42.
    g->SetCompanyModule(TCompanyModule::Lsys, nullptr);
    sd().Append();
    EXPECT_EQ(i("Klic").AsInteger(), 1) << "without the system module: past the highest key";
    sd().Cancel();
}

// --- the item's record check on its save

struct ItemCheckRow
{
    const char *name;
    // Runs on a freshly appended item, so a field it doesn't set keeps the value proposed from the
    // voucher.
    std::function<void(TFTable &)> fill;
    QStringList errors, warnings;
    bool saved; // after "Ignorovat" where only warnings stand
};

// Errors and warnings take different paths: an error aborts the save and leaves the tables
// untouched, while a warning can be ignored and the item is stored. The voucher must be back in
// browse after either outcome.
TEST_F(PokladnaItems, TheItemsCheckStopsItsSaveOnErrorsAndAsksOnWarnings)
{
    storeRow(QStringLiteral("LSDPH"),
             {{QStringLiteral("TypDPH"), QStringLiteral("PR")}, {QStringLiteral("Plneni"), QStringLiteral("P")}});
    const QString nulova = QStringLiteral("Nulová častka.");
    const ItemCheckRow rows[] = {
        {"an amount of 0 is only a warning",
         [](TFTable &t) { t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(0); },
         {},
         {nulova},
         true},
        {"automatic posting in the item and its voucher is warned about",
         [](TFTable &t) {
             t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(50);
             t.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
         },
         {},
         {QStringLiteral("Nastaven automatický způsob účtování v položce i v hlavičce souhrnného dokladu. Účtování "
                         "by se mělo provádět buď jen z hlavičky nebo jen z položek.")},
         true},
        {"a VAT date without a VAT type stops the save",
         [](TFTable &t) {
             // The amount of 121 is the base 100 plus 21 % tax, so the figures agree and the
             // missing VAT type is the one error expected. The date is set before the base because
             // setting it fills in the rates and zeroes the base.
             t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(121);
             t.FieldByName(QStringLiteral("DatumDPH"))->SetValue(QDate(2026, 3, 2));
             t.FieldByName(QStringLiteral("ZaklDPHz"))->SetAsFloat(100);
         },
         {QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte "
                         "klávesou F12).")},
         {},
         false},
        {"a VAT type of supplies received on a receipt stops the save",
         [](TFTable &t) {
             t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(121);
             t.FieldByName(QStringLiteral("DatumDPH"))->SetValue(QDate(2026, 3, 2));
             // PR was stored above with supply type P, supplies received, while the item inherits
             // the receipt direction from the voucher's kind PRI. The type therefore exists in the
             // list but contradicts the direction.
             t.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("PR"));
             t.FieldByName(QStringLiteral("ZaklDPHz"))->SetAsFloat(100);
         },
         {QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ "
                         "DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje "
                         "přijaté plnění nebo vrácení daně cizincům.")},
         {},
         false},
    };
    // the voucher posts; its items post by their own mode
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    // Switching the voucher from S to A is what lets the second row meet automatic posting on both
    // levels.
    voucher().Edit();
    f("ZpusobUctovani").SetAsString(QStringLiteral("A"));
    voucher().Post();
    // The discrepancies are shown only for an agenda with a form. The voucher is located again
    // afterwards so that the items appended in the loop go to PO0001.
    withForm();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    for (const ItemCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Taken anew for each row, because the rows that save add an item and so change the
        // tables.
        const QStringList before = state();
        sd().Append();
        row.fill(sd());
        answer = {};
        shownErrors.clear();
        shownWarnings.clear();
        if (row.saved) {
            EXPECT_NO_THROW(items->Save());
        } else {
            EXPECT_THROW(items->Save(), EAbort);
            EXPECT_EQ(state(), before) << "nothing written";
            // A refused save leaves the item open. Cancelling it releases the voucher and lets the
            // next row append again.
            sd().Cancel();
        }
        EXPECT_EQ(shownErrors, row.errors) << shownWarnings.join(u'|').toStdString();
        // Errors have to match exactly, but the expected warnings only have to be among those
        // shown, so a row may raise further warnings without failing.
        for (const QString &w : row.warnings)
            EXPECT_TRUE(shownWarnings.contains(w)) << w.toStdString();
        if (row.warnings.isEmpty() && row.errors.isEmpty()) {
            EXPECT_TRUE(shownWarnings.isEmpty()) << shownWarnings.join(u'|').toStdString();
        }
        EXPECT_EQ(voucher().State(), dsBrowse);
    }
    // The saved items include one that posts automatically under a voucher that does so too. The
    // stored turnovers must still agree with the journal and the vouchers.
    expectInvariant();
}

// With no form open, a run nobody watches (an import) is refused by the item's errors, which it keeps
// for its report, while an attended save without the form goes on as before.
TEST_F(PokladnaItems, WithNoFormAnUnattendedRunIsRefusedByTheItemsErrors)
{
    const QString error = QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných "
                                         "hodnot zobrazíte klávesou F12).");
    // Leaves an open item with a VAT date and base but no VAT type. Both halves of the test start
    // from this same error, so only the unattended marker makes the difference.
    const auto typeError = [this] {
        sd().Append();
        i("CastkaVlastni").SetAsFloat(121);
        i("DatumDPH").SetValue(QDate(2026, 3, 2));
        i("ZaklDPHz").SetAsFloat(100);
    };
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    {
        // The run counts as unattended while this object lives. The inner block ends it before the
        // attended save below.
        TUnattendedChecks run;
        const QStringList before = state();
        typeError();
        EXPECT_THROW(sd().Post(), EAbort);
        EXPECT_EQ(state(), before) << "nothing written";
        // The refused save leaves its error with the run, which hands it over here as text instead
        // of showing a window.
        EXPECT_EQ(run.Take(), QStringList{error});
        sd().Cancel();
    }
    windows = 0;
    typeError();
    EXPECT_NO_THROW(sd().Post());
    EXPECT_EQ(windows, 0);
}

// The kind is checked as soon as it is assigned, not at the save. The assignment itself throws and
// the field keeps its former value.
TEST_F(PokladnaItems, ATypedUnknownKindIsRefusedInTheDiscrepancyWindow)
{
    sd().Append();
    EXPECT_THROW(i("Druh").SetAsString(QStringLiteral("XXX")), EAbort);
    EXPECT_EQ(shownErrors,
              QStringList{QStringLiteral("Chybný druh účtování XXX. Opravte druh nebo jej doplňte do seznamu druhů.")});
    EXPECT_EQ(i("Druh").AsString(), QStringLiteral("PRI")) << "the voucher's kind stays";
    sd().Cancel();
}

// --- entry rules

TEST_F(PokladnaItems, ANewItemTakesTheVouchersKindDateRateAndTheKindsAccounts)
{
    // Nothing is typed before the first checks, so these values come from the append alone: the
    // date and kind from the voucher, the direction and both accounts from the kind PRI.
    sd().Append();
    EXPECT_EQ(i("DoklRada").AsString(), QStringLiteral("PO"));
    EXPECT_EQ(i("Druh").AsString(), QStringLiteral("PRI"));
    EXPECT_EQ(i("SmerPlatby").AsString(), QStringLiteral("P"));
    EXPECT_EQ(i("UcetMD").AsString(), QStringLiteral("211000"));
    EXPECT_EQ(i("UcetD").AsString(), QStringLiteral("602000"));
    EXPECT_EQ(i("KdyUcPripad").AsDateTime().date(), QDate(2026, 3, 2));
    EXPECT_EQ(i("ZpusobUctovani").AsString(), QStringLiteral("A")) << "the company's mode under a voucher in S";
    EXPECT_DOUBLE_EQ(i("Kurz").AsFloat(), 1.0);
    i("CastkaVlastni").SetAsFloat(80);
    EXPECT_DOUBLE_EQ(i("Castka").AsFloat(), 80.0) << "in the own currency the amount follows";
    sd().Cancel();
}

TEST_F(PokladnaItems, AnItemsPartnerAndVatDateFillTheirFields)
{
    sd().Append();
    i("Firma").SetAsString(QStringLiteral("MLYN"));
    EXPECT_EQ(i("FirmaNazev").AsString(), QStringLiteral("Mlýn u potoka"));
    // The name is put together from the partner's title, first name and surname, which are stored
    // as three separate fields.
    EXPECT_EQ(i("FirmaJmeno").AsString(), QStringLiteral("Ing. Jan Novák"));
    EXPECT_EQ(i("FirmaDIC").AsString(), QStringLiteral("CZ12345678"));
    i("DatumDPH").SetValue(QDate(2026, 3, 2));
    EXPECT_TRUE(i("ZpracovatDPH").AsBoolean());
    EXPECT_DOUBLE_EQ(i("ESazbaDPHz").AsFloat(), 21.0);
    EXPECT_DOUBLE_EQ(i("ZaklDPHz").AsFloat(), 0.0);
    i("ZaklDPHz").SetAsFloat(100);
    EXPECT_DOUBLE_EQ(i("DPHz").AsFloat(), 21.0);
    // A type is entered only so that clearing the date has something to remove. Emptying the VAT
    // date must reset the whole VAT part to null, not to zero.
    i("TypDPH").SetAsString(QStringLiteral("U"));
    i("DatumDPH").Clear();
    EXPECT_FALSE(i("ZpracovatDPH").AsBoolean());
    for (const char *name : {"TypDPH", "ZaklDPHz", "DPHz", "ESazbaDPHz", "ESazbaDPHs"})
        EXPECT_TRUE(i(name).IsNull()) << name;
    sd().Cancel();
}

// One paid record and the state of the item after taking it over. The amounts are signed as
// stored, so a credit note has both its total and its paid part negative.
struct ItemPaidRow
{
    const char *name;
    const char *typ, *smerPZ;
    double celkem, uhrazeno; // of the paid record
    double castka;           // taken over
    const char *smer;        // the item's direction afterwards
    const char *md, *d;      // its accounts
    const char *text;        // its text afterwards
    const char *warning;     // shown, if any
};

// The remainder is total less paid. The invoice gives 1000 - 300 = 700. The credit note gives
// -1000 + 300 = -700, which becomes 700 with direction V in place of P and the accounts exchanged.
// The third record has direction V against the item's P, so the amount stays 0.
const ItemPaidRow kItemPaid[] = {
    {"an invoice gives what is left to pay", "F", "P", 1000, 300, 700, "P", "211000", "602000", "Faktura 011", nullptr},
    {"a credit note: amount negated, direction reversed, accounts swapped", "D", "P", -1000, -300, 700, "V", "602000",
     "211000", "Faktura 011", nullptr},
    {"a record of the opposite direction gives nothing but its designation", "F", "V", 1000, 300, 0, "P", "211000",
     "602000", "",
     "Uhrazovaný doklad FV011 má opačný směr platby, nepřevezmou se hodnoty dalších údajů. Zkontrolujte "
     "správnost použití uhrazovaného dokladu."},
};

TEST_F(PokladnaItems, AnItemTakesOverItsPaidDocument)
{
    for (const ItemPaidRow &row : kItemPaid) {
        SCOPED_TRACE(row.name);
        // Each row stores its record under the same designation FV011, so the previous one has to
        // go first.
        db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        addPZ(QStringLiteral("011"), QString::fromLatin1(row.typ), QString::fromLatin1(row.smerPZ), row.celkem,
              row.uhrazeno);
        sd().Append();
        askTakesData = true;
        // Messages accumulate over the rows. The count taken before the assignment is the index of
        // the first message this row causes.
        const std::size_t before = messages->Asked().size();
        i("DokladS").SetAsString(QStringLiteral("FV011"));
        EXPECT_EQ(i("DoklSCislo").AsString(), QStringLiteral("011"));
        EXPECT_DOUBLE_EQ(i("Castka").AsFloat(), row.castka);
        EXPECT_DOUBLE_EQ(i("CastkaVlastni").AsFloat(), row.castka);
        EXPECT_EQ(i("SmerPlatby").AsString(), QString::fromLatin1(row.smer));
        EXPECT_EQ(i("UcetMD").AsString(), QString::fromLatin1(row.md));
        EXPECT_EQ(i("UcetD").AsString(), QString::fromLatin1(row.d));
        EXPECT_EQ(i("Text").AsString(), QString::fromLatin1(row.text));
        if (row.warning) {
            ASSERT_GT(messages->Asked().size(), before);
            EXPECT_EQ(messages->Asked()[before].Text, QString::fromUtf8(row.warning));
            EXPECT_TRUE(i("TypDokladuS").AsString().isEmpty());
        } else {
            EXPECT_EQ(i("Stredisko").AsString(), QStringLiteral("ST1"));
            EXPECT_EQ(i("Firma").AsString(), QStringLiteral("MLYN"));
            EXPECT_EQ(i("FirmaNazev").AsString(), QStringLiteral("Mlýn u potoka")) << "by the partner rule";
        }
        sd().Cancel();
    }
}

// Choosing a record by variable symbol without taking over its data still fills the fields that
// identify it, but leaves the text, partner and amount empty.
TEST_F(PokladnaItems, ADesignationOnlyPickFillsTheDesignationTypeAndKindAndAsksNothingMore)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 0);
    sd().Append();
    pickDoklad = QStringLiteral("FV011");
    pickTakesData = false;
    i("VarSym").SetAsString(QStringLiteral("2026011"));
    // The trailing 0 records that the item's amount was empty when the picker was called. No PZ
    // entry follows, so filling in the designation from the pick doesn't raise the take-over
    // question a second time.
    EXPECT_EQ(asked, QStringList{QStringLiteral("VS 2026011 0")});
    EXPECT_EQ(i("DokladS").AsString(), QStringLiteral("FV011"));
    EXPECT_EQ(i("DoklSRada").AsString(), QStringLiteral("FV"));
    EXPECT_EQ(i("TypDokladuS").AsString(), QStringLiteral("F"));
    EXPECT_EQ(i("Druh").AsString(), QStringLiteral("PRI"));
    EXPECT_EQ(i("ParZnak").AsString(), QStringLiteral("PAR011"));
    EXPECT_TRUE(i("Text").AsString().isEmpty());
    EXPECT_TRUE(i("Firma").AsString().isEmpty());
    EXPECT_DOUBLE_EQ(i("Castka").AsFloat(), 0.0);
    sd().Cancel();
}

// A new item and a stored one differ here: changing the kind of a new item neither asks nor sets
// the VAT type, while a stored item changes its type only after a Yes.
TEST_F(PokladnaItems, ChangingTheKindOfAStoredItemAsksBeforeItSetsTheVatType)
{
    storeRow(QStringLiteral("LSDPH"),
             {{QStringLiteral("TypDPH"), QStringLiteral("U")}, {QStringLiteral("Plneni"), QStringLiteral("U")}});
    // PRD has the same direction and accounts as PRI, so the VAT type given to it below is what
    // sets the two kinds apart.
    addKind(QStringLiteral("PRD"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
    db().ExecSQL(QStringLiteral("UPDATE LDRUHY SET TypDPH = 'U' WHERE Druh = 'PRD'"));
    CurrentFirma()->PlatDPH = true;
    sd().Append();
    i("Druh").SetAsString(QStringLiteral("PRD"));
    EXPECT_TRUE(i("TypDPH").AsString().isEmpty()) << "a new item's VAT type is left alone";
    sd().Cancel();
    addItem(100);
    sd().Edit();
    messages->Answer(IDNO);
    i("Druh").SetAsString(QStringLiteral("PRD"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nastavit typ DPH podle druhu účtování?"));
    EXPECT_TRUE(i("TypDPH").AsString().isEmpty());
    // Going back to PRI makes the next assignment of PRD a real change of kind, so the question is
    // asked again, this time answered with Yes.
    i("Druh").SetAsString(QStringLiteral("PRI"));
    messages->Answer(IDYES);
    i("Druh").SetAsString(QStringLiteral("PRD"));
    EXPECT_EQ(i("TypDPH").AsString(), QStringLiteral("U"));
    sd().Cancel();
}

TEST_F(PokladnaItems, AnItemIsProposedItsVouchersAccountsPartnerAndRate)
{
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    // The partner and centre are saved on the voucher before the item is appended, so the
    // proposals below can be read from the voucher.
    voucher().Edit();
    f("Firma").SetAsString(QStringLiteral("MLYN"));
    f("Stredisko").SetAsString(QStringLiteral("ST9"));
    voucher().Post();
    sd().Append();
    // The account is deliberately changed away from 211000: the proposal must still return the
    // voucher's account, not what the item currently holds.
    i("UcetMD").SetAsString(QStringLiteral("501000"));
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, i("UcetMD")), QVariant(QStringLiteral("211000")));
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, i("Firma")), QVariant(QStringLiteral("MLYN")));
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, i("Stredisko")), QVariant(QStringLiteral("ST9")));
    EXPECT_DOUBLE_EQ(GetPokladnaDefaultValue(*dmC, i("Kurz")).toDouble(), 1.0);
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, i("Text")), QVariant(QStringLiteral("PRI")));
    sd().Cancel();
}

} // namespace

namespace {

// The remainder is taken over in the foreign currency and converted afresh at the voucher's rate.
// The own-currency amounts stored with the paid record are not used.
TEST_F(PokladnaItems, AnItemOfAVoucherInAnotherCurrencyConvertsTheTakenAmountAtTheVouchersRate)
{
    addRada(QStringLiteral("PE"), QStringLiteral("P"), QStringLiteral("0001"));
    // The currency belongs to the series, so it has to be set, along with its rate of 25.5, before
    // a voucher of that series is created.
    db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'PE'"));
    storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                       {QStringLiteral("Kurz"), 25.5},
                                       {QStringLiteral("Mnozstvi"), 1}});
    // the record's own remainder (at its own rate 25) is not what the voucher's rate gives
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 300, QStringLiteral("EUR"));
    newVoucher(QStringLiteral("PE0001"), QStringLiteral("PRI"), 0, QStringLiteral("S"));
    voucher().Post();
    locate(QStringLiteral("PE"), QStringLiteral("0001"));
    sd().Append();
    askTakesData = true;
    i("DokladS").SetAsString(QStringLiteral("FV011"));
    // 1000 - 300 leaves 700 EUR, and 700 * 25.5 = 17850. Subtracting the record's own-currency
    // amounts would give 25000 - 7500 = 17500, so the check tells the two ways apart.
    EXPECT_DOUBLE_EQ(i("Castka").AsFloat(), 700.0);
    EXPECT_DOUBLE_EQ(i("CastkaVlastni").AsFloat(), 17850.0);
    sd().Cancel();
}

} // namespace
