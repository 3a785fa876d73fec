/*
 * Tests the rules of the partners' table and of its persons, addresses and accounts: offered
 * values, checks while typing and on saving, the next partner code, deletion with the details, and
 * calculated fields. The tests work on the module's open tables, so field changes and saves go
 * through their event handlers. Where a save would ask the user, the fixture's answer decides, and
 * its windows, shownErrors and shownWarnings tell what was shown. Some rules are also asked
 * directly, through GetAdresyDefaultValue and CheckAdresy, on a row that is then cancelled.
 */
#include "ListsFixture.h"

#include "ledger/AddressBook.h"
#include "ledger/WhereUsed.h"

#include "data/PostingRoutines.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <utility>

namespace {

class AddressBook : public ListsFixture
{
protected:
    // The extra step runs after the code is set, while the row is still being edited, so a test
    // can change fields in it and look at the effect before the save. Without one the function is
    // empty, and calling it would throw, hence the test before the call.
    void addPartner(const QString &firma, std::function<void(TFTable &)> more = {})
    {
        insert(*dm->taAdresy, [&](TFTable &t) {
            setText(t, "Firma", firma);
            if (more)
                more(t);
        });
    }
    // Refreshes the company's row first, so the number read is the stored one and not that of a
    // row loaded before the last save.
    QString pristiCisloFirmy()
    {
        dm->taFirma->Refresh();
        return text(*dm->taFirma, "PristiCisloFirmy");
    }
};

// The postcode, state and IČO are put in a new row, then the value offered for the named field is
// compared with the expected one.
struct DefaultRow
{
    const char *name;
    const char *psc;
    const char *stat;
    const char *ico;
    const char *field;
    const char *expected;
};

TEST_F(AddressBook, DefaultValuesFollowThePostcode)
{
    // The VAT number is the state's prefix and the IČO: 45274649 gives SK45274649 for SK, and
    // CZ45274649 for ČR or a blank state. For the state D the number already in the row comes
    // back.
    const DefaultRow rows[] = {
        {"81101 is Slovak", "81101", "", "", "Stat", "SK"},
        {"81101 mails to .sk like every Slovak postcode", "81101", "", "", "Email", "@.sk"},
        {"90101 mails to .sk", "90101", "", "", "Email", "@.sk"},
        {"01001 is Slovak", "01001", "", "", "Stat", "SK"},
        {"01001 mails to .sk", "01001", "", "", "Email", "@.sk"},
        {"11000 is Czech", "11000", "", "", "Stat", "ČR"},
        {"11000 mails to .cz", "11000", "", "", "Email", "@.cz"},
        {"empty postcode is Czech", "", "", "", "Stat", "ČR"},
        {"empty postcode mails to a bare @", "", "", "", "Email", "@"},
        {"a letter first mails to a bare @", "A1234", "", "", "Email", "@"},
        {"Slovak VAT number", "81101", "SK", "45274649", "DIC", "SK45274649"},
        {"Czech VAT number", "11000", "ČR", "45274649", "DIC", "CZ45274649"},
        {"no state gives a Czech VAT number", "11000", "", "45274649", "DIC", "CZ45274649"},
        {"another state keeps the VAT number", "", "D", "45274649", "DIC", "DE999"},
        {"town of a known postcode", "11000", "", "", "Misto", "Praha 1"},
        {"town of an unknown postcode", "99999", "", "", "Misto", ""},
    };
    TFTable &t = *dm->taAdresy;
    for (const DefaultRow &row : rows) {
        SCOPED_TRACE(row.name);
        t.Append();
        setText(t, "PSC", QString::fromUtf8(row.psc));
        setText(t, "Stat", QString::fromUtf8(row.stat));
        setText(t, "ICO", QString::fromUtf8(row.ico));
        // Filled in for every row, so that the case of another state has a number to keep and the
        // other VAT cases show that it is not simply returned.
        setText(t, "DIC", QStringLiteral("DE999"));
        const TField &field = *t.FieldByName(row.field);
        EXPECT_EQ(GetAdresyDefaultValue(*dm, field).toString(), QString::fromUtf8(row.expected));
        // Nothing is stored, so no case can influence the next one.
        t.Cancel();
    }
}

TEST_F(AddressBook, DefaultPartnerCodeIsTheCompanysNext)
{
    // Saving 105 is what moves the company's next code to 106, which the new row is then offered.
    addPartner(QStringLiteral("105"));
    TFTable &t = *dm->taAdresy;
    t.Append();
    EXPECT_EQ(GetAdresyDefaultValue(*dm, *t.FieldByName(QStringLiteral("Firma"))).toString(), QStringLiteral("106"));
    t.Cancel();
}

TEST_F(AddressBook, PostcodeSetsTheTown)
{
    addPartner(QStringLiteral("A"), [&](TFTable &t) {
        // A town is typed first to show that a known postcode replaces it.
        setText(t, "Misto", QStringLiteral("Kdesi"));
        setText(t, "PSC", QStringLiteral("11000"));
        EXPECT_EQ(text(t, "Misto"), QStringLiteral("Praha 1"));
        setText(t, "PSC", QString());
        EXPECT_EQ(text(t, "Misto"), QStringLiteral("Praha 1")) << "an emptied postcode keeps the town";
        setText(t, "PSC", QStringLiteral("99999"));
        EXPECT_EQ(text(t, "Misto"), QString()) << "an unknown postcode empties the town";
    });
    // The partner saved above is still the current one, so the new person and address belong to
    // it. Both rows are cancelled at the end.
    for (TFTable *detail : {dm->taAdrOs, dm->taAdrAdr}) {
        SCOPED_TRACE(detail->TableName().toStdString());
        detail->Append();
        setText(*detail, "PSC", QStringLiteral("60200"));
        EXPECT_EQ(text(*detail, "Misto"), QStringLiteral("Brno 2"));
        setText(*detail, "PSC", QString());
        EXPECT_EQ(text(*detail, "Misto"), QString()) << "a person's or address's town follows an emptied postcode";
        detail->Cancel();
    }
}

// Only the first error and the first warning are compared, and an empty expected text means that
// the list must be empty or start with an empty text.
struct CheckRow
{
    const char *name;
    const char *field; // the one field set (besides Firma), or none
    const char *value;
    const char *error;   // expected error text, "" for none
    const char *warning; // expected warning text, "" for none
};

// These texts are compared in full, so a change of wording in the checks has to be made here too.
// The first two are expected as warnings, the third as an error.
const char *const kUcet = "Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.";
const char *const kIco = "Chybné IČO. Není splněna kontrola na modulo 11. Prověřte jej.";
const char *const kSpec = "Chybný nenumerický znak. Zadejte pouze číslice (0..9).";

TEST_F(AddressBook, PartnerChecks)
{
    // For the IČO 45274649 the first seven digits times 8 down to 2 add up to 156, which leaves 2
    // after division by 11, so the last digit must be 11 - 2 = 9 and 45274640 warns. 6947 is read
    // as 00006947: the sum is 59, the remainder 4 and the digit 7. In an account the prefix and
    // the number must each give a weighted sum divisible by 11: 19 gives 11 and 2000145399 gives
    // 121, while 1 and 9 give 1 and 9.
    const CheckRow rows[] = {
        {"empty IČO passes", "ICO", "", "", ""},
        {"valid IČO passes", "ICO", "45274649", "", ""},
        {"other check digit warns", "ICO", "45274640", "", kIco},
        {"short IČO read with leading zeros", "ICO", "6947", "", ""},
        {"account prefix and number both valid", "BaUcet", "19-2000145399", "", ""},
        {"account 1-9: prefix and number fail on their own", "BaUcet", "1-9", "", kUcet},
        {"account of sixteen digits without a dash", "BaUcet", "0000192000145399", "", ""},
        {"account with letters", "BaUcet", "12a", "", kUcet},
        {"unknown bank code", "KodBanky", "9999", "",
         "Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do "
         "seznamu bank."},
        {"known bank code", "KodBanky", "0800", "", ""},
        {"specific symbol with a letter", "SpecSym", "12a", kSpec, ""},
        {"specific symbol of digits", "SpecSym", "0123", "", ""},
    };
    TFTable &t = *dm->taAdresy;
    for (const CheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        t.Append();
        setText(t, "Firma", QStringLiteral("X"));
        TField *field = t.FieldByName(row.field);
        // set past the typing check: the record check is asked here
        const auto validate = std::exchange(field->OnValidate, nullptr);
        field->SetAsString(QString::fromUtf8(row.value));
        // With the handler in place, "12a" in SpecSym would be refused with EAbort and never reach
        // the record check. It is put back at once, because the field object serves the following
        // rows too.
        field->OnValidate = validate;
        // An account without a bank code brings a warning about the code, as WholeRecordChecks
        // shows. A known code leaves only the account's own result.
        if (field->FieldName() == u"BaUcet")
            setText(t, "KodBanky", QStringLiteral("0100"));
        TCheckList errors, warnings;
        CheckAdresy(*dm, errors, warnings, field);
        EXPECT_EQ(errors.isEmpty() ? QString() : errors.first().Text, QString::fromUtf8(row.error));
        EXPECT_EQ(warnings.isEmpty() ? QString() : warnings.first().Text, QString::fromUtf8(row.warning));
        t.Cancel();
    }
}

TEST_F(AddressBook, WholeRecordChecks)
{
    TFTable &t = *dm->taAdresy;
    t.Append();
    setText(t, "BaUcet", QStringLiteral("19-2000145399"));
    TCheckList errors, warnings;
    // With nullptr in place of a field the whole record is checked. The row has no partner code,
    // which gives the error, and an account without a bank code, which gives the warning.
    EXPECT_TRUE(CheckAdresy(*dm, errors, warnings, nullptr));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().Text.startsWith(QStringLiteral("Nezadaná hodnota údaje")))
        << errors.first().Text.toStdString();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first().Text,
              QStringLiteral("Neznámý kód banky . Opravte kód banky, nebo jej doplňte do seznamu bank."))
        << "an account without a bank code names an empty code";
    t.Cancel();
}

TEST_F(AddressBook, TypingRefusesOnlyErrors)
{
    addPartner(QStringLiteral("A"));
    TFTable &t = *dm->taAdresy;
    t.Edit();
    // The refused text does not stay: the field reads empty again, and the error has been shown in
    // one window.
    EXPECT_THROW(setText(t, "SpecSym", QStringLiteral("12a")), EAbort);
    EXPECT_EQ(text(t, "SpecSym"), QString());
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shownErrors, QStringList{QString::fromUtf8(kSpec)});
    // A wrong check digit is only a warning, so both values are accepted while typing and no
    // further window opens.
    EXPECT_NO_THROW(setText(t, "ICO", QStringLiteral("45274640")));
    EXPECT_NO_THROW(setText(t, "BaUcet", QStringLiteral("1-9")));
    EXPECT_EQ(windows, 1) << "warnings wait for the save";
    t.Cancel();
}

TEST_F(AddressBook, SaveShowsWarningsAndErrors)
{
    // The default answer lets a save with warnings go on.
    answer = TNesrovnalostiAnswer{};
    addPartner(QStringLiteral("A"), [&](TFTable &t) { setText(t, "ICO", QStringLiteral("45274640")); });
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shownWarnings, QStringList{QString::fromUtf8(kIco)});
    EXPECT_EQ(count(*dm->taAdresy), 1) << "an ignored warning lets the partner be stored";

    answer = TNesrovnalostiAnswer{true, 0};
    TFTable &t = *dm->taAdresy;
    t.Edit();
    // The IČO is not touched here, yet its warning comes again, because a save checks the whole
    // record and not just the changed fields.
    setText(t, "Nazev", QStringLiteral("Změna"));
    EXPECT_THROW(t.Post(), EAbort) << "a warning picked to correct stops the save";
    t.Cancel();

    t.Append();
    // The new row is left quite empty, so the missing code is found when saving; the text of the
    // error is not compared here.
    EXPECT_THROW(t.Post(), EAbort) << "a partner without a code is an error";
    EXPECT_FALSE(shownErrors.isEmpty());
    t.Cancel();
}

TEST_F(AddressBook, NextPartnerCodeFollowsTheLastSavedNumericCode)
{
    struct Row
    {
        const char *name;
        const char *firma;
        const char *next;
    };
    // The rows build on one another in the same table and must keep their order: "A10" expects 18
    // only because 17 was saved just before it. The step from 105 to 17 shows that the number
    // follows the last save and not the highest code.
    const Row rows[] = {
        {"numeric code", "105", "106"},
        {"a smaller code saved afterwards", "17", "18"},
        {"a code with letters leaves the next one", "A10", "18"},
        {"a code of nines grows", "0999", "1000"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        addPartner(QString::fromLatin1(row.firma));
        EXPECT_EQ(pristiCisloFirmy(), QString::fromLatin1(row.next));
    }
    TFTable &t = *dm->taAdresy;
    ASSERT_TRUE(t.FindKey({QStringLiteral("105")}));
    t.Edit();
    setText(t, "Nazev", QStringLiteral("Starší partner"));
    t.Post();
    // 17 and 0999 were saved after 105, but the edit makes 105 the last saved code again.
    EXPECT_EQ(pristiCisloFirmy(), QStringLiteral("106")) << "editing an older partner sets the code after it";
}

// Prepares a partner A with two persons, one address and three accounts beside a partner B without
// any, and leaves A as the current record for the tests to delete.
class PartnerDelete : public AddressBook
{
protected:
    void SetUp() override
    {
        AddressBook::SetUp();
        // No document names these partners.
        for (const QString &slot : FirmaUseSlots())
            RegisterWhereUsedLookup(slot, [](const QString &, QStringList &) { return false; });
        addPartner(QStringLiteral("B"));
        addPartner(QStringLiteral("A"));
        // The details are appended to the current partner, so A has to be found before any of them
        // is inserted. B is there to show that only one partner goes.
        ASSERT_TRUE(dm->taAdresy->FindKey({QStringLiteral("A")}));
        for (const char *prijmeni : {"Novák", "Svoboda"})
            insert(*dm->taAdrOs, [&](TFTable &t) { setText(t, "Prijmeni", QString::fromUtf8(prijmeni)); });
        insert(*dm->taAdrAdr, [&](TFTable &t) { setText(t, "Ulice", QStringLiteral("Dlouhá 1")); });
        // Three accounts, so that a failure at the second one falls in the middle of the deletion.
        // All pass the check on modulo 11; 123457, for example, gives a weighted sum of 77.
        for (const char *ucet : {"19-2000145399", "2000145399", "19-123457"})
            insert(*dm->taAdrUct, [&](TFTable &t) {
                setText(t, "BaUcet", QString::fromLatin1(ucet));
                setText(t, "KodBanky", QStringLiteral("0100"));
            });
        // Questions are switched on for the details and then off for the partner alone, so any
        // question asked during a delete can only come from the details.
        for (TFTable *t : {dm->taAdresy, dm->taAdrOs, dm->taAdrAdr, dm->taAdrUct}) {
            t->ConfirmUsrDelete = true;
            t->ConfirmUsrPost = true;
        }
        dm->taAdresy->ConfirmUsrDelete = false;
    }
    // The lookups are registered by slot and not in the fixture's module, so they are taken off
    // here to keep them from answering in later tests.
    void TearDown() override
    {
        for (const QString &slot : FirmaUseSlots())
            UnregisterWhereUsedLookup(slot);
        AddressBook::TearDown();
    }
    // Gives the number of partners, persons, addresses and accounts, in this order.
    std::vector<int> counts()
    {
        return {count(*dm->taAdresy), count(*dm->taAdrOs), count(*dm->taAdrAdr), count(*dm->taAdrUct)};
    }
};

TEST_F(PartnerDelete, DeletesEveryDetailWithoutAsking)
{
    ASSERT_EQ(counts(), (std::vector<int>{2, 2, 1, 3}));
    dm->taAdresy->Delete();
    // Only B is left. The details' questions were on, so an empty Asked list means the deletion
    // held them back, and the next check that it switched them on again.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_TRUE(dm->taAdrOs->ConfirmUsrDelete) << "the details' confirmations come back";
}

TEST_F(PartnerDelete, AFailureHalfWayLeavesEverythingInPlace)
{
    // The counter lives in the handler and goes up with each account deleted: the first one passes
    // and the second throws.
    dm->taAdrUct->BeforeDelete = [n = 0](TDataSet &) mutable {
        if (++n == 2)
            throw EDatabaseError(QStringLiteral("disk je plný"));
    };
    // The database error does not come out as such: the user gets a message about the accounts,
    // and the delete ends with EAbort.
    EXPECT_THROW(dm->taAdresy->Delete(), EAbort);
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 1, 3}));
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba při mazání bankovních účtů. Otevřte záložku Účty a zrušte "
                                                    "nejprve všechny další bankovní účty."));
    // The open tables are read again before looking, so that what is found are the rows in the
    // database after the undo.
    dm->taAdresy->Refresh();
    EXPECT_TRUE(dm->taAdresy->Locate(QStringLiteral("Firma"), QStringLiteral("A")));
    dm->taAdrOs->Refresh();
    EXPECT_EQ(dm->taAdrOs->RecordCount(), 2) << "the persons deleted before the failure are back";
}

TEST_F(PartnerDelete, AFailingPartnerDeleteUndoesTheDetails)
{
    // the partner's own row fails to go after the details went: its row is gone by then, so the engine
    // deletes nothing and the table reports the record lost
    TFTable &t = *dm->taAdresy;
    // The handler set before is kept in the new one and called first, since it is the one that
    // removes the details. Replacing it outright would leave them in place and test nothing.
    t.BeforeDelete = [&t, rules = t.BeforeDelete](TDataSet &ds) {
        rules(ds);
        // The statement runs on the table's own connection and so within the deletion's
        // transaction, which means that undoing it brings this row back too.
        TSqlStatement gone(*t.Database(), QStringLiteral("DELETE FROM %1 WHERE Firma = ?").arg(GetSqlTableName(t)));
        gone.bind(1, QStringLiteral("A"));
        gone.exec();
    };
    EXPECT_THROW(t.Delete(), EDatabaseError);
    // An open transaction here would mean the failed delete was neither confirmed nor undone. The
    // counts then show the partner and all details back.
    EXPECT_FALSE(dm->taAdresy->Database()->InTransaction());
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 1, 3}));
}

TEST_F(AddressBook, FurtherAccountErrorsStopTheSave)
{
    addPartner(QStringLiteral("A"));
    TFTable &u = *dm->taAdrUct;
    u.Append();
    setText(u, "BaUcet", QStringLiteral("19-2000145399"));
    // The same text is only a warning for the account kept in the partner's own record; for a
    // further account it stops the save.
    EXPECT_THROW(u.Post(), EAbort) << "an account without a bank code is an error here";
    EXPECT_EQ(shownErrors, QStringList{QStringLiteral("Neznámý kód banky . Opravte kód banky, nebo jej doplňte do "
                                                      "seznamu bank.")});
    // Unlike a refused specific symbol of the partner, this code stays in the row. The row is
    // still being edited after the failed save, so it can be corrected without a new Edit and then
    // stored.
    EXPECT_THROW(setText(u, "KodBanky", QStringLiteral("9999")), EAbort);
    EXPECT_EQ(text(u, "KodBanky"), QStringLiteral("9999")) << "the typed code stays in the row";
    setText(u, "KodBanky", QStringLiteral("0100"));
    EXPECT_NO_THROW(u.Post());
    u.Append();
    EXPECT_THROW(u.Post(), EAbort) << "an empty account is required";
    u.Cancel();
}

TEST_F(AddressBook, UnsavedCurrencyStopsPartnerChanges)
{
    addPartner(QStringLiteral("A"));
    // The new currency is left unsaved on purpose. While it is pending, adding, editing and
    // deleting a partner are each refused, and the message names the table to finish first.
    dm->taMeny->Append();
    EXPECT_THROW(dm->taAdresy->Append(), EAbort);
    EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("[Měny]")));
    EXPECT_THROW(dm->taAdresy->Edit(), EAbort);
    EXPECT_THROW(dm->taAdresy->Delete(), EAbort);
    dm->taMeny->Cancel();
    EXPECT_EQ(count(*dm->taAdresy), 1);
}

TEST_F(AddressBook, NewPartnerFlagsAreOff)
{
    TFTable &t = *dm->taAdresy;
    t.Append();
    for (const char *name : {"Dodavatel", "Odberatel", "OznamPovin", "PlatDPH"}) {
        SCOPED_TRACE(name);
        // The flags are tested for NULL as well, since a flag that was never set could also read
        // as false.
        EXPECT_FALSE(t.FieldByName(name)->IsNull());
        EXPECT_FALSE(t.FieldByName(name)->AsBoolean());
    }
    t.Cancel();
}

TEST_F(AddressBook, CalculatedValues)
{
    // This row links the state SK to its name, which the partner's calculated CaNazevStatu shows.
    insert(*dm->taMeny, [&](TFTable &t) {
        setText(t, "Mena", QStringLiteral("EUR"));
        setText(t, "Stat", QStringLiteral("SK"));
        setText(t, "NazevStatu", QStringLiteral("Slovensko"));
        t.FieldByName(QStringLiteral("Kurz"))->SetAsFloat(25);
        t.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
    });
    addPartner(QStringLiteral("A"), [&](TFTable &t) {
        setText(t, "Titul", QStringLiteral("Ing."));
        setText(t, "KrestniJmeno", QStringLiteral("Jan"));
        setText(t, "Prijmeni", QStringLiteral("Novák"));
        setText(t, "ZaPrijmenim", QStringLiteral("CSc."));
        setText(t, "PSC", QStringLiteral("11000"));
        setText(t, "Stat", QStringLiteral("SK"));
        setText(t, "BaUcet", QStringLiteral("19-2000145399"));
        setText(t, "KodBanky", QStringLiteral("0800"));
    });
    TFTable &t = *dm->taAdresy;
    ASSERT_TRUE(t.FindKey({QStringLiteral("A")}));
    EXPECT_EQ(text(t, "CaCeleJmeno"), QStringLiteral("Ing. Jan Novák CSc."));
    // The partner has no Nazev, so the surname stands in its place. The town was not typed either:
    // it came from the postcode 11000.
    EXPECT_EQ(text(t, "CaCelyNazev"), QStringLiteral("Novák/ Praha 1"));
    EXPECT_EQ(text(t, "CaPSC6"), QStringLiteral("110 00"));
    EXPECT_EQ(text(t, "CaNazevStatu"), QStringLiteral("Slovensko"));
    EXPECT_EQ(text(t, "CaBanka"), QStringLiteral("Česká spořitelna"));
}

TEST(AddressBookTexts, PostcodeAsShown)
{
    EXPECT_EQ(FormatPsc6(QStringLiteral("11000")), QStringLiteral("110 00"));
    // A postcode that already has its space must come back unchanged and not get a second one.
    EXPECT_EQ(FormatPsc6(QStringLiteral("110 00")), QStringLiteral("110 00"));
}

} // namespace
