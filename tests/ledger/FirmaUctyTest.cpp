/*
 * Checks the rules for a company's own bank accounts: which one is the main account, what the
 * company's data take over from it, and which warnings, defaults and refusals the user meets. The
 * tests write through dm->taFirmaUct, so the rules run when a field is set or a record is posted,
 * and CheckFirmaUct is also called directly on the current record. Results are read back from the
 * table, from CurrentFirma() or from the messages the fixture has recorded. Tests that only look
 * at a record being written end with Cancel, so nothing is saved.
 */
#include "ListsFixture.h"

#include "ledger/FirmaUcty.h"

#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

// Kept as UTF-8 and converted with fromUtf8 where it is compared, because fromLatin1 would garble
// the Czech letters.
const char *const kNoMain =
    "Není nastaven hlavní bankovní účet. Nastavte jeden účet jako hlavní (nejčastěji používaný).";

class FirmaUcty : public ListsFixture
{
protected:
    // Fills in a complete account at bank 0100. The optional function runs after these fields are
    // set, so it can add others or replace these values.
    void addUcet(const QString &nazev, const QString &baUcet, std::function<void(TFTable &)> more = {})
    {
        insert(*dm->taFirmaUct, [&](TFTable &t) {
            setText(t, "NazevUctu", nazev);
            setText(t, "BaUcet", baUcet);
            setText(t, "KodBanky", QStringLiteral("0100"));
            // Calling an empty std::function throws, and most callers leave it out.
            if (more)
                more(t);
        });
    }
    bool hlavni(const QString &nazev)
    {
        // Saving one account can change the flag of another, so the rows are read again first. The
        // search also moves the table, which then stands on the account asked for.
        dm->taFirmaUct->Refresh();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing account is
        // only recorded as a failure and the reading goes on.
        EXPECT_TRUE(dm->taFirmaUct->FindKey({nazev}));
        return dm->taFirmaUct->FieldByName(QStringLiteral("Hlavni"))->AsBoolean();
    }
};

// Neither call touches the Hlavni field: A becomes the main account because no other exists when
// it is saved, and B then leaves it so.
TEST_F(FirmaUcty, FirstAccountIsTheMainOne)
{
    addUcet(QStringLiteral("A"), QStringLiteral("19-2000145399"));
    addUcet(QStringLiteral("B"), QStringLiteral("2000145399"));
    EXPECT_TRUE(hlavni(QStringLiteral("A")));
    EXPECT_FALSE(hlavni(QStringLiteral("B")));
    EXPECT_EQ(windows, 0);
}

TEST_F(FirmaUcty, SavingAnotherMainAccountMovesTheFlagAndTheCompanysBankData)
{
    addUcet(QStringLiteral("A"), QStringLiteral("19-2000145399"));
    // A has no specific symbol or place, so finding "77" and "Brno" in the company's data shows
    // that they came from B.
    addUcet(QStringLiteral("B"), QStringLiteral("2000145399"), [&](TFTable &t) {
        setText(t, "SpecSym", QStringLiteral("77"));
        setText(t, "Misto", QStringLiteral("Brno"));
    });
    TFTable &t = *dm->taFirmaUct;
    ASSERT_TRUE(t.FindKey({QStringLiteral("B")}));
    t.Edit();
    t.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(true);
    t.Post();
    EXPECT_FALSE(hlavni(QStringLiteral("A")));
    EXPECT_TRUE(hlavni(QStringLiteral("B")));
    // The save changes more than one record, and no transaction may be left open when it ends.
    EXPECT_FALSE(t.Database()->InTransaction());
    const TBoFirma &firma = *CurrentFirma();
    EXPECT_EQ(firma.BaUcet, QStringLiteral("2000145399"));
    EXPECT_EQ(firma.KodBanky, QStringLiteral("0100"));
    EXPECT_EQ(firma.SpecSym, QStringLiteral("77"));
    EXPECT_EQ(firma.NazevBaUctu, QStringLiteral("B"));
    EXPECT_EQ(firma.MistoBaUctu, QStringLiteral("Brno"));
}

// By the time the write of B fails, the flag may already have been taken from A, so a failed save
// has to bring back the old state as a whole.
TEST_F(FirmaUcty, FailedSaveKeepsTheOldMainAccount)
{
    addUcet(QStringLiteral("A"), QStringLiteral("19-2000145399"));
    addUcet(QStringLiteral("B"), QStringLiteral("2000145399"));
    TFTable &t = *dm->taFirmaUct;
    ASSERT_TRUE(t.FindKey({QStringLiteral("B")}));
    t.Edit();
    t.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(true);
    setText(t, "NazevUctu", QStringLiteral("A")); // the key of another account: the write fails
    EXPECT_ANY_THROW(t.Post());
    // The failed record is still being edited, and has to be dropped before hlavni refreshes the
    // table.
    t.Cancel();
    EXPECT_FALSE(t.Database()->InTransaction());
    EXPECT_TRUE(hlavni(QStringLiteral("A")));
}

// Here the flag is set to false by hand. That differs from leaving the field alone, which would
// make the first account the main one without a warning.
TEST_F(FirmaUcty, OnlyAccountWithoutTheMainFlagWarns)
{
    addUcet(QStringLiteral("A"), QStringLiteral("19-2000145399"),
            [&](TFTable &t) { t.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(false); });
    EXPECT_EQ(shownWarnings, QStringList{QString::fromUtf8(kNoMain)});
}

struct WarningRow
{
    const char *name;
    const char *baUcet;
    const char *kodBanky;
    std::vector<const char *> warnings;
};

// The modulo 11 check weighs digits from the right by 1, 2, 4, 8 and so on, prefix and number
// separately. Prefix 19 gives 9*1 + 1*2 = 11 and passes. In "1-9" the parts give 1 and 9 and both
// fail, though joined they would be that same 19. A slash is not a digit, so "123/0100" fails the
// check and gets its own warning as well.
TEST_F(FirmaUcty, AccountWarnings)
{
    const char *ucet = "Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.";
    const char *lomitko = "Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                          "samostatného údaje.";
    const WarningRow rows[] = {
        {"valid prefix and number", "19-2000145399", "0100", {}},
        {"bank code typed into the number", "123/0100", "0100", {ucet, lomitko}},
        {"prefix and number fail on their own though the joined digits pass", "1-9", "0100", {ucet}},
        {"letters", "12ab", "0100", {ucet}},
        {"unknown bank",
         "2000145399",
         "9999",
         {"Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank."}},
    };
    TFTable &t = *dm->taFirmaUct;
    for (const WarningRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a new record that is never saved, so the same account name can be
        // used again.
        t.Append();
        setText(t, "NazevUctu", QStringLiteral("A"));
        setText(t, "BaUcet", QString::fromUtf8(row.baUcet));
        setText(t, "KodBanky", QString::fromUtf8(row.kodBanky));
        TCheckList errors, warnings;
        CheckFirmaUct(*dm, errors, warnings, nullptr);
        QStringList texts;
        for (const TCheckEntry &e : warnings)
            texts << e.Text;
        QStringList expected;
        for (const char *w : row.warnings)
            expected << QString::fromUtf8(w);
        // Compares whole lists, so the order of the warnings counts and an extra one fails too.
        EXPECT_EQ(texts, expected);
        EXPECT_TRUE(errors.isEmpty());
        t.Cancel();
    }
}

// The account number and bank code are valid, so the warnings come only from the homebanking
// fields: no document series, an unknown format and a forbidden character.
TEST_F(FirmaUcty, HomebankingWarnings)
{
    TFTable &t = *dm->taFirmaUct;
    t.Append();
    setText(t, "NazevUctu", QStringLiteral("A"));
    setText(t, "BaUcet", QStringLiteral("2000145399"));
    setText(t, "KodBanky", QStringLiteral("2400"));
    t.FieldByName(QStringLiteral("PouzivaHB"))->SetAsBoolean(true);
    // Set after homebanking is switched on, so it replaces the default format filled in by the
    // switch. A format that is not known is reported in the same words as a missing one.
    setText(t, "FormatHB", QStringLiteral("XYZ"));
    t.FieldByName(QStringLiteral("ZkrNazev"))->SetText(QStringLiteral("a@b"));
    EXPECT_EQ(text(t, "ZkrNazev"), QStringLiteral("A@B")) << "upper-cased on entry";
    TCheckList errors, warnings;
    CheckFirmaUct(*dm, errors, warnings, nullptr);
    QStringList texts;
    for (const TCheckEntry &e : warnings)
        texts << e.Text;
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Nepřiřazená řada dokladů. Zadejte dokladovou řadu bankovních výpisů "
                                          "odpovídající bankovnímu účtu."),
                           QStringLiteral("Nezadaný formát souborů pro export a import homebankingu. Klávesou F12 "
                                          "otevřte seznam formátů a vyberte odpovídající formát."),
                           QStringLiteral("Nepovolený znak \"@\". Odstraňte nepovolený znak.")}));
    t.Cancel();
}

struct HomebankingRow
{
    const char *name;
    const char *kodBanky;
    const char *formatBefore;
    const char *format;
    const char *klient; // client and branch numbers afterwards
};

// The defaults are filled in at the moment PouzivaHB is set to true, so bank, format, client and
// branch have to be set before it. Bank 2400 gets "ABO" and keeps "12"; bank 0100 gets "MBEST" and
// "000", or keeps a format already chosen.
TEST_F(FirmaUcty, SwitchingHomebankingOnSetsItsDefaults)
{
    const HomebankingRow rows[] = {
        {"bank 2400 keeps client and branch", "2400", "", "ABO", "12"},
        {"other bank zeroes them", "0100", "", "MBEST", "000"},
        {"a chosen format stays", "0100", "MCC", "MCC", "000"},
    };
    TFTable &t = *dm->taFirmaUct;
    for (const HomebankingRow &row : rows) {
        SCOPED_TRACE(row.name);
        t.Append();
        setText(t, "KodBanky", QString::fromLatin1(row.kodBanky));
        setText(t, "FormatHB", QString::fromLatin1(row.formatBefore));
        setText(t, "CisloKlienta", QStringLiteral("12"));
        setText(t, "CisloPobocky", QStringLiteral("12"));
        t.FieldByName(QStringLiteral("PouzivaHB"))->SetAsBoolean(true);
        EXPECT_EQ(text(t, "FormatHB"), QString::fromLatin1(row.format));
        EXPECT_EQ(text(t, "CisloKlienta"), QString::fromLatin1(row.klient));
        EXPECT_EQ(text(t, "CisloPobocky"), QString::fromLatin1(row.klient));
        EXPECT_EQ(text(t, "IntervalOd"), QStringLiteral("001"));
        EXPECT_EQ(text(t, "IntervalDo"), QStringLiteral("999"));
        t.Cancel();
    }
    t.Append();
    setText(t, "CisloKlienta", QStringLiteral("12"));
    t.FieldByName(QStringLiteral("PouzivaHB"))->SetAsBoolean(false);
    EXPECT_EQ(text(t, "CisloKlienta"), QStringLiteral("12")) << "switching off changes nothing";
    t.Cancel();
}

// A letter in the specific symbol is refused at once, with a message and EAbort. In the account
// number it is let through on entry and reported later by the modulo 11 warning.
TEST_F(FirmaUcty, TypingRefusesALetterInTheSpecificSymbolOnly)
{
    TFTable &t = *dm->taFirmaUct;
    t.Append();
    EXPECT_THROW(setText(t, "SpecSym", QStringLiteral("12a")), EAbort);
    EXPECT_EQ(shownErrors, QStringList{QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")});
    EXPECT_NO_THROW(setText(t, "BaUcet", QStringLiteral("abc")));
    t.Cancel();
}

// The first name has 21 characters and stays whole. The second has 24 and is cut to its first 19
// with three dots added, 22 in all.
TEST_F(FirmaUcty, SeriesNameIsShortened)
{
    EXPECT_EQ(ShortDoklRadaName(QStringLiteral("Bankovní výpisy KB 22")), QStringLiteral("Bankovní výpisy KB 22"));
    EXPECT_EQ(ShortDoklRadaName(QStringLiteral("Bankovní výpisy Komerční")), QStringLiteral("Bankovní výpisy Kom..."));
}

// The calculated fields join data from several lists: the name, number and bank code of the
// account itself, the bank's name found by code 0100, and the name of series BK in its shortened
// form.
TEST_F(FirmaUcty, CalculatedValues)
{
    // The series is renamed before the account refers to it, to a name long enough to be
    // shortened.
    addRada(QStringLiteral("BK"), QStringLiteral("B"), QStringLiteral("0001"));
    TFTable &rady = *dm->taDoklRady;
    ASSERT_TRUE(rady.FindKey({QStringLiteral("BK")}));
    rady.ConfirmUsrPost = false;
    rady.Edit();
    setText(rady, "Nazev", QStringLiteral("Bankovní výpisy Komerční"));
    rady.Post();
    addUcet(QStringLiteral("KB"), QStringLiteral("19-2000145399"),
            [&](TFTable &t) { setText(t, "DoklRada", QStringLiteral("BK")); });
    TFTable &t = *dm->taFirmaUct;
    ASSERT_TRUE(t.FindKey({QStringLiteral("KB")}));
    EXPECT_EQ(text(t, "CaNazevCisloUc"), QStringLiteral("KB 19-2000145399/0100"));
    EXPECT_EQ(text(t, "CaNazevBanky"), QStringLiteral("Komerční banka"));
    EXPECT_EQ(text(t, "CaNazevDoklRady"), QStringLiteral("Bankovní výpisy Kom..."));
}

TEST_F(FirmaUcty, ChangesNeedTheSettingsRight)
{
    // Added before the right is taken away, since afterwards this insert would be refused as well.
    addUcet(QStringLiteral("A"), QStringLiteral("19-2000145399"));
    CurrentUser().GrantRight(5, 7010, false, 102);
    TFTable &t = *dm->taFirmaUct;
    for (const auto &[name, write] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"insert", [&] { t.Append(); }}, {"edit", [&] { t.Edit(); }}, {"delete", [&] { t.Delete(); }}}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(write(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nemáte přístupové oprávnění pro změnu nastavení firmy."));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Nastavení firmy"));
    }
    // The refused insert and delete must have left the single account in place.
    EXPECT_EQ(count(t), 1);
}

TEST_F(FirmaUcty, HouseholdCaption)
{
    EXPECT_EQ(FirmaUctCaption(dm->Company()), QStringLiteral("Nastavení firmy"));
    // Opens a company of kind H, after which dm->Company() is asked again and the caption speaks
    // of a household.
    openFirma(QStringLiteral("H"), false);
    EXPECT_EQ(FirmaUctCaption(dm->Company()), QStringLiteral("Nastavení domácnosti"));
}

} // namespace
