/*
 * Checks the rules that guard the code lists and the company record when a record is added,
 * changed, deleted or stored. The tests work on the tables of the data module: an answer is queued
 * in messages, the operation is tried, and the outcome is read from the exception, the table's
 * state and the texts collected in messages and discrepancies. A refused operation ends in EAbort.
 * The form opener and the where-used lookups are registered outside the fixture, so they have to
 * be taken back after each test.
 */
#include "CodeListsFixture.h"

#include "ledger/WhereUsed.h"
#include "ledger/codelists/DruhyRules.h"
#include "ledger/codelists/FirmaRules.h"

#include "data/AgendaForms.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TForm.h"

#include <QLocale>

namespace {

// The question is whether to keep the record, so Yes stops the deletion and No carries it out.
const QString kKeepRecord = QStringLiteral("Smazání záznamu může způsobit problémy při výpočtech součtovaných údajů. "
                                           "Doporučujeme nemazat záznamy, jejichž klíč byl jinde použit. Chcete "
                                           "záznam ponechat?");

} // namespace

class CodeListGuards : public CodeListsFixture
{
protected:
    // The opener captures this fixture and hands out its form, so it must be replaced before the
    // fixture is destroyed. The lookups are removed for every slot, also after tests that
    // registered none.
    void TearDown() override
    {
        SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, {});
        for (const QString &slot : DruhUseSlots())
            UnregisterWhereUsedLookup(slot);
        CodeListsFixture::TearDown();
    }
    // Leaves the new record in insert state, so that the test itself posts it and sees whether it
    // is refused.
    void appendSDph(const QString &typ, const QString &plneni)
    {
        TFTable &t = *dm->taSDph;
        t.Append();
        t.FieldByName(QStringLiteral("TypDPH"))->SetAsString(typ);
        t.FieldByName(QStringLiteral("Plneni"))->SetAsString(plneni);
    }
    // The list form of the class is open (a bare window stands for it).
    void openListForm(const QString &className)
    {
        form = TForm::Create<TForm>();
        // The opener answers for one class name, compared without regard to case. For another name
        // it reports the form as unknown and returns null.
        SetAgendaFormOpener(TAgendaModule::LedgerCodeLists,
                            [this, className](const QString &name, bool &activated, bool, bool &known) -> TForm * {
                                activated = false;
                                known = name.compare(className, Qt::CaseInsensitive) == 0;
                                return known ? form.get() : nullptr;
                            });
    }
    // Owns the window; the opener passes out only a plain pointer to it, so the form has to live
    // as long as the opener is set.
    FormPtr<TForm> form;
};

TEST_F(CodeListGuards, AVatTypeWithErrorsIsRefusedOnlyWhileItsFormIsOpen)
{
    // The empty Plneni is the error in both records of this test; only the open form makes the
    // difference.
    appendSDph(QStringLiteral("PZ"), QString());
    dm->taSDph->Post(); // no form open: stored without showing anything
    EXPECT_TRUE(discrepancies.empty());
    EXPECT_TRUE(dm->taSDph->Locate(QStringLiteral("TypDPH"), QStringLiteral("PZ")));

    openListForm(QStringLiteral("TfmLSDph"));
    appendSDph(QStringLiteral("UZ"), QString());
    EXPECT_THROW(dm->taSDph->Post(), EAbort);
    // The refused record stays in insert state, so the user can correct it and post again, as is
    // done below.
    EXPECT_EQ(dm->taSDph->State(), dsInsert);
    ASSERT_EQ(discrepancies.size(), 1u);
    EXPECT_EQ(discrepancies[0],
              (QStringList{QStringLiteral("Nesrovnalosti - Skupiny DPH"),
                           QStringLiteral("Chybná hodnota typu zdanitelného plnění  (seznam možných hodnot zobrazíte "
                                          "klávesou F12).")}));
    dm->taSDph->FieldByName(QStringLiteral("Plneni"))->SetAsString(QStringLiteral("U"));
    dm->taSDph->Post();
    // Still the one report from the refused attempt: the corrected record was stored without a new
    // one.
    EXPECT_EQ(discrepancies.size(), 1u);
}

TEST_F(CodeListGuards, DeletingAskedToKeep)
{
    const struct
    {
        const char *name;
        int answer;
        bool kept;
    } rows[] = {{"Yes keeps the VAT type", IDYES, true}, {"No deletes it", IDNO, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        storeRow(QStringLiteral("LSDPH.DB"), {{QStringLiteral("TypDPH"), QStringLiteral("PZ")}});
        ASSERT_TRUE(dm->taSDph->Locate(QStringLiteral("TypDPH"), QStringLiteral("PZ")));
        // The answer is queued first because the question comes up inside Delete.
        messages->Answer(row.answer);
        if (row.kept)
            EXPECT_THROW(dm->taSDph->Delete(), EAbort);
        else
            dm->taSDph->Delete();
        EXPECT_EQ(messages->Last().Text, kKeepRecord);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Skupiny DPH"));
        // Reloaded so that the search below finds what is stored and not what the table still
        // holds in memory.
        dm->taSDph->Refresh();
        EXPECT_EQ(dm->taSDph->Locate(QStringLiteral("TypDPH"), QStringLiteral("PZ")), row.kept);
        // The kept record is now deleted with No, since the next row stores the same key again.
        if (row.kept) {
            messages->Answer(IDNO);
            dm->taSDph->Delete();
        }
    }
}

TEST_F(CodeListGuards, ACurrencyCodeChangeAnsweredYesKeepsTheOldCode)
{
    storeRow(QStringLiteral("LMENY.DB"), {{QStringLiteral("Mena"), QStringLiteral("EUR")}});
    const struct
    {
        const char *name;
        int answer;
        const char *code;
    } rows[] = {{"Yes keeps EUR", IDYES, "EUR"}, {"No takes the new code", IDNO, "EUX"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TFTable &t = *dm->taMeny;
        ASSERT_TRUE(t.Locate(QStringLiteral("Mena"), QStringLiteral("EUR")));
        t.Edit();
        messages->Answer(row.answer);
        // Setting the field asks the question at once, before any post. With Yes the field goes
        // back to EUR, with No it holds EUX.
        t.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("EUX"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Mena"))->AsString(), QString::fromLatin1(row.code));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Měny"));
        // The change is dropped in both cases, so the next row finds EUR again.
        t.Cancel();
    }
}

TEST_F(CodeListGuards, AUsedPostingKindKeepsItsCode)
{
    // A lookup is registered for each slot, but only one reports a use, and only for PR. That one
    // hit must be enough to block the change, and the agenda it adds appears in the message.
    for (const QString &slot : DruhUseSlots())
        RegisterWhereUsedLookup(slot, [slot](const QString &druh, QStringList &agendas) {
            if (druh != u"PR" || slot != u"CollectDruhUseC")
                return false;
            agendas << QStringLiteral("Pokladna");
            return true;
        });
    storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QStringLiteral("PR")}});
    TFTable &t = *dm->taDruhy;
    ASSERT_TRUE(t.Locate(QStringLiteral("Druh"), QStringLiteral("PR")));
    t.Edit();
    t.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("PX"));
    // The assignment does not throw; the field simply holds its old code again and the reason is
    // shown. Deleting the same record below does end in EAbort.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("PR"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Označení druhu nelze změnit ani smazat. Druh (PR) je použitý v agendě Pokladna."));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Druhy účtování"));
    t.Cancel();
    EXPECT_THROW(t.Delete(), EAbort);
}

TEST_F(CodeListGuards, AHouseholdGroupBudgetIsTheSumOfItsKinds)
{
    openFirma(QStringLiteral("H"), false);
    storeRow(QStringLiteral("LSLOUPCE.DB"),
             {{QStringLiteral("Sloupec"), QStringLiteral("A")}, {QStringLiteral("Typ"), QStringLiteral("V")}});
    // The group's budget is put together from its kinds: 500 from J1, nothing from J2, which has
    // no budget, and 1000 from J3 posted below, 1500 in all.
    storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QStringLiteral("J1")},
                                           {QStringLiteral("Sloupec"), QStringLiteral("A")},
                                           {QStringLiteral("Rozpocet"), 500.0}});
    storeRow(QStringLiteral("LDRUHY.DB"),
             {{QStringLiteral("Druh"), QStringLiteral("J2")}, {QStringLiteral("Sloupec"), QStringLiteral("A")}});
    TFTable &t = *dm->taDruhy;
    t.Append();
    t.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("J3"));
    t.FieldByName(QStringLiteral("Sloupec"))->SetAsString(QStringLiteral("A"));
    t.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(QStringLiteral("V"));
    t.FieldByName(QStringLiteral("Rozpocet"))->SetAsFloat(1000);
    t.Post();
    // The kinds and the groups are separate tables, so the groups are reloaded before the sum is
    // read.
    dm->taSloupce->Refresh();
    ASSERT_TRUE(dm->taSloupce->Locate(QStringLiteral("Sloupec"), QStringLiteral("A")));
    EXPECT_DOUBLE_EQ(dm->taSloupce->FieldByName(QStringLiteral("Rozpocet"))->AsFloat(), 1500);
    // The default value of the direction follows the group's type.
    QVariant smer;
    GetDruhyDefaultValue(*dm, *t.FieldByName(QStringLiteral("SmerPlatby")), smer);
    EXPECT_EQ(smer.toString(), QStringLiteral("V"));
}

TEST_F(CodeListGuards, AWriteTheUserStartsAsksForTheListsRight)
{
    logOnUserWithoutRights();
    const struct
    {
        const char *name;
        TFTable *table;
    } rows[] = {{"VAT types", dm->taSDph},        {"posting kinds", dm->taDruhy},
                {"currencies", dm->taMeny},       {"chart of accounts", dm->taRozvrh},
                {"account classes", dm->taTridy}, {"VAT record groups", dm->taSkZazPv}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.table->Active())
            row.table->Open();
        // Messages pile up over the loop, so the count is taken before each attempt; exactly one
        // more shows that the refusal was told once for this table.
        const std::size_t before = messages->Asked().size();
        EXPECT_THROW(row.table->Append(), EAbort);
        // The table must not be left in insert state by an Append that was refused.
        EXPECT_EQ(row.table->State(), dsBrowse);
        EXPECT_EQ(messages->Asked().size(), before + 1);
    }
}

TEST_F(CodeListGuards, TheCompanyRecordStaysSingleAndNeedsTheSettingsRight)
{
    // Adding a second company record is refused without a word even before the rights are taken
    // away; the missing right below does give a message.
    EXPECT_THROW(dm->taFirma->Append(), EAbort);
    EXPECT_TRUE(messages->Asked().empty());

    logOnUserWithoutRights();
    EXPECT_THROW(dm->taFirma->Edit(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nemáte přístupové oprávnění pro změnu nastavení firmy."));
}

TEST_F(CodeListGuards, StoringTheCompanyRecordKeepsItsCurrencyAndTellsNothing)
{
    // The empty currency kind and Slovak flag are filled in before the store; neither is a change.
    setFirmaDate(QStringLiteral("SledovaneObdobiOd"), QDate(2025, 1, 1));
    EXPECT_EQ(dm->taFirma->FieldByName(QStringLiteral("Mena"))->AsString(), QStringLiteral("CZK"));
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(CodeListGuards, CompanyRecordFieldRules)
{
    TFTable &f = *dm->taFirma;
    f.Edit();
    // The kind of currency fills in the currency itself: S gives Sk, and J takes the first three
    // characters of the system's currency symbol. The expected value is therefore read from
    // QLocale, as it differs between machines.
    f.FieldByName(QStringLiteral("TypMeny"))->SetAsString(QStringLiteral("S"));
    EXPECT_EQ(f.FieldByName(QStringLiteral("Mena"))->AsString(), QStringLiteral("Sk"));
    f.FieldByName(QStringLiteral("TypMeny"))->SetAsString(QStringLiteral("J"));
    EXPECT_EQ(f.FieldByName(QStringLiteral("Mena"))->AsString(), QLocale().currencySymbol().left(3));
    // This is a notice and not a refusal: the message appears, yet the flag keeps its new value.
    f.FieldByName(QStringLiteral("DPHSlovensko"))->SetAsBoolean(true);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Nastavení firmy"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Změnil(a) jste způsob zpracování DPH dle slovenské legislativy. Zkontrolujte a pokud "
                             "jste změnil(a) parametr omylem, opravte jej v nastavení firmy v záložce DPH."));
    EXPECT_TRUE(f.FieldByName(QStringLiteral("DPHSlovensko"))->AsBoolean());
    // A typed unknown posting kind is refused at once.
    EXPECT_THROW(f.FieldByName(QStringLiteral("DruhPS"))->SetAsString(QStringLiteral("NIC")), EAbort);
    ASSERT_FALSE(discrepancies.empty());
    EXPECT_EQ(
        discrepancies.back(),
        (QStringList{QStringLiteral("Nesrovnalosti - Nastavení firmy"),
                     QStringLiteral("Chybný druh účtování NIC. Opravte druh nebo jej doplňte do seznamu druhů.")}));
    // Nothing of these changes is stored; the rules run while the fields are set.
    f.Cancel();
}

TEST_F(CodeListGuards, ANewCompanyRecordPerKindOfBooks)
{
    // Double entry books of kinds P and R get preset accounts and posting kinds, while N, J and H
    // leave them empty. RejstrikZapsana is set for P alone.
    const struct
    {
        const char *name;
        const char *typ;
        bool rejstrik;
        const char *ucetHV;
        const char *druhFAP;
    } rows[] = {
        {"double entry of an entrepreneur", "P", true, "431", "FAD"},
        {"double entry of another kind", "R", false, "431", "FAD"},
        {"double entry of a non-profit body", "N", false, "", ""},
        {"single entry", "J", false, "", ""},
        {"household", "H", false, "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openFirma(QString::fromLatin1(row.typ), true);
        EXPECT_TRUE(SetNovaFirmaDefaults(*dm));
        TFTable &f = *dm->taFirma;
        f.Refresh();
        // The defaults must leave exactly one company record, seen after the table is reloaded.
        EXPECT_EQ(f.RecordCount(), 1);
        const auto text = [&f](const char *name) { return f.FieldByName(name)->AsString(); };
        EXPECT_EQ(f.FieldByName(QStringLiteral("RejstrikZapsana"))->AsBoolean(), row.rejstrik);
        EXPECT_EQ(text("Mena"), QStringLiteral("Kč"));
        EXPECT_EQ(text("TypMeny"), QStringLiteral("K"));
        EXPECT_EQ(text("ImplZpusobUctovani"), QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("MaxProcRozdilDPHPrizn"))->AsFloat(), 0.5);
        EXPECT_TRUE(f.FieldByName(QStringLiteral("PridavatTextyDoSez"))->AsBoolean());
        EXPECT_TRUE(f.FieldByName(QStringLiteral("DoplnovatText"))->AsBoolean());
        EXPECT_EQ(text("UcetHV"), QString::fromLatin1(row.ucetHV));
        EXPECT_EQ(text("DruhFAP"), QString::fromLatin1(row.druhFAP));
        // A filled result account marks the kinds with preset accounts, and the further presets
        // are checked for those only.
        if (*row.ucetHV) {
            EXPECT_EQ(text("UcetKurzRozVynosy"), QStringLiteral("663"));
            EXPECT_EQ(text("Filler2"), QStringLiteral("314"));
            EXPECT_EQ(text("DruhZFAV"), QStringLiteral("FAOZ"));
            EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("UctNedoplatkuRozdil"))->AsFloat(), 1.0);
        }
        EXPECT_TRUE(discrepancies.empty());
        // Each kind starts from an empty table.
        TFTable plain(dm->dbS());
        plain.SetTableName(QStringLiteral("LFIRMA.DB"));
        // Switched off before the table is emptied, so that no question about deleting holds up
        // the loop.
        plain.ConfirmUsrDelete = false;
        plain.Open();
        plain.EmptyTable();
        plain.Close();
        // The rows were removed through another table object, so the module's own table has to be
        // reloaded to notice it.
        f.Refresh();
    }
}
