/*
 * Exercises the rules that run when an employee card is deleted, recoded, checked, created or
 * filled from the address book. Each test works inside company "P": it prepares rows, drives the
 * taZamest dataset through Append, Edit, Post or Delete, and reads the outcome from message texts,
 * field values or row counts taken by SQL. Replies to questions are queued in messages before the
 * call that asks, because the question comes up inside that call. Rows are seeded by direct
 * inserts, so the card helper refreshes taZamest before a test looks for its card there.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QDate>

namespace {

// The expected totals in the tests depend on card and rowsOf together: a row added to or dropped
// from card shifts each total counted on a card it made.
class ZamestRules : public PayrollProgram
{
protected:
    // A card with a row in each of its eight child tables.
    static void card(TdmM &dm, const QString &prac)
    {
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno"),
               {prac, QStringLiteral("Malá"), QStringLiteral("Eva")});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno"), {prac, QStringLiteral("Anna")});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {prac, 2024, 20.0});
        insert(dm, *dm.taZa2Prijm, QStringLiteral("Prac, Prijmeni"), {prac, QStringLiteral("Nová")});
        // The counter starts again at 100 in each call, so the five rows get Klic 101 to 105; a
        // second card in the same company would repeat those keys.
        int klic = 100;
        for (TFTable *table : {dm.taZa2OpSr, dm.taZa2OpSloz, dm.taZa2OpNezdC, dm.taZa2Nesch, dm.taZa2ArMz})
            insert(dm, *table, QStringLiteral("Klic, Prac"), {++klic, prac});
        dm.taZamest->Refresh();
        // Even with both switches off, deleting a card still asks its question, so a test that
        // gets that far has to queue a reply.
        dm.SetConfirmUsr(false, false);
    }

    // Adds up the child tables, the card itself, its wages and its compensations for one code. A
    // fresh card gives 8 + 1 + 0 + 0 = 9, a wage makes it 10, and a wage with a compensation 11.
    static int rowsOf(TdmM &dm, const QString &prac)
    {
        int rows = 0;
        for (TFTable *table : dm.ZamestChildren())
            rows += count(dm, *table, prac);
        return rows + count(dm, *dm.taZamest, prac) + count(dm, *dm.taMzdy, prac) + count(dm, *dm.taMz2Nahr, prac);
    }

    // Asks the database and not the dataset, so the dataset's current record or an unsaved edit
    // has no effect on the number. The table name is put into the text because SQL cannot bind it
    // as a parameter; the code is bound.
    static int count(TdmM &dm, TFTable &table, const QString &prac)
    {
        return dm.dbS()
            ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Prac = ?").arg(GetSqlTableName(table)), {prac})
            .toInt();
    }
};

} // namespace

// A single wage, here from June 2019, is enough to block the deletion.
TEST_F(ZamestRules, AnEmployeeWithAWageIsNotDeleted)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        card(dm, QStringLiteral("P1"));
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic"), {1, QStringLiteral("P1"), 2019, 6});
        // Delete acts on the current record, so the card must be located first.
        dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P1"));
        EXPECT_THROW(dm.taZamest->Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Pracovníka lze smazat až po zrušení všech jeho měsíčních mezd"));
        // 1 card + 8 child rows + 1 wage: the refusal comes before any child row is lost.
        EXPECT_EQ(rowsOf(dm, QStringLiteral("P1")), 10);
    });
}

// No keeps the card with its rows; Yes removes them together.
TEST_F(ZamestRules, ADeletedEmployeeTakesTheRowsOfTheCardAlong)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        card(dm, QStringLiteral("P1"));
        dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P1"));
        messages->Answer(IDNO);
        EXPECT_THROW(dm.taZamest->Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete opravdu zrušit pracovníka Malá v personalistice"));
        EXPECT_EQ(rowsOf(dm, QStringLiteral("P1")), 9);
        // The refused deletion left the same card current, so the second attempt needs no new
        // Locate.
        messages->Answer(IDYES);
        dm.taZamest->Delete();
        EXPECT_EQ(rowsOf(dm, QStringLiteral("P1")), 0);
    });
}

// A card's new code reaches its rows, wages and compensations with the card's own save; a new card's
// code reaches nothing.
TEST_F(ZamestRules, AChangedCodeMovesTheEmployeesRowsWithTheCard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        card(dm, QStringLiteral("7"));
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic"), {1, QStringLiteral("7"), 2024, 3});
        // KlicMzdy 1 ties the compensation to the wage with Klic 1 inserted just above.
        insert(dm, *dm.taMz2Nahr, QStringLiteral("Klic, KlicMzdy, Prac, Rok"), {5, 1, QStringLiteral("7"), 2024});
        dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("7"));
        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("17"));
        dm.taZamest->Post();
        // Zero under the old code together with 11 (1 + 8 + 1 + 1) under the new one shows that
        // the rows were moved, neither copied nor left behind.
        EXPECT_EQ(rowsOf(dm, QStringLiteral("7")), 0);
        EXPECT_EQ(rowsOf(dm, QStringLiteral("17")), 11);
    });
}

// Pairs an acceptable change of code with a bad value in another field, to show that the child
// rows are not moved ahead of the checks.
TEST_F(ZamestRules, TheChecksRefuseACardBeforeAnythingIsWritten)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        card(dm, QStringLiteral("7"));
        // Has to exist before Post runs the checks; Take then hands over what they found.
        TUnattendedChecks unattended;
        dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("7"));
        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("17"));
        // The change from 7 to 17 passes by itself in the test above, so the letter in this symbol
        // is what gets the card refused.
        dm.taZamest->FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12A"));
        EXPECT_THROW(dm.taZamest->Post(), EAbort);
        EXPECT_FALSE(unattended.Take().isEmpty());
        // A refused Post leaves the card in edit with the typed values; Cancel drops them before
        // the rows are counted.
        dm.taZamest->Cancel();
        EXPECT_EQ(rowsOf(dm, QStringLiteral("17")), 0);
        EXPECT_EQ(rowsOf(dm, QStringLiteral("7")), 9);
    });
}

// A new card asks once for its standing items; Yes writes them with the card (the tax reliefs only
// with the declaration signed), No writes none.
TEST_F(ZamestRules, ANewCardTakesItsStandingItemsWithItsSave)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        // Queues the reply first, since Post is what raises the question about standing items. The
        // same name is used for each card, so the expected texts differ only by the declaration.
        const auto newCard = [&](const char *prac, bool prohlaseni, int answer) {
            messages->Answer(answer);
            dm.taZamest->Append();
            dm.taZamest->FieldByName(QStringLiteral("Prac"))->SetAsString(QLatin1String(prac));
            dm.taZamest->FieldByName(QStringLiteral("KrestniJmeno"))->SetAsString(QStringLiteral("Eva"));
            dm.taZamest->FieldByName(QStringLiteral("Prijmeni"))->SetAsString(QStringLiteral("Malá"));
            dm.taZamest->FieldByName(QStringLiteral("Prohlaseni"))->SetAsBoolean(prohlaseni);
            dm.taZamest->Post();
        };
        const int rok = QDate::currentDate().year();
        newCard("P1", true, IDYES);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Vytvořit pracovníkovi Eva Malá obvyklé složky mzdy, opakované "
                                                        "srážky ze mzdy, nezdanitelné částky a dovolenou"));
        EXPECT_EQ(count(dm, *dm.taZa2OpNezdC, QStringLiteral("P1")), 12);
        EXPECT_EQ(count(dm, *dm.taZa2OpSloz, QStringLiteral("P1")), 24);
        EXPECT_EQ(count(dm, *dm.taZa2OpSr, QStringLiteral("P1")), 4);
        // The year is part of the condition, so an entitlement written for another year would not
        // satisfy this.
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT Narok FROM %1 WHERE Prac = ? AND Rok = ?")
                                        .arg(GetSqlTableName(*dm.taZa2Dovol)),
                                    {QStringLiteral("P1"), rok})
                      .toDouble(),
                  20);
        newCard("P2", false, IDYES);
        // Without the declaration the question leaves out the non-taxable amounts, matching the
        // zero rows counted below; the 24 wage components are written all the same.
        EXPECT_EQ(
            messages->Last().Text,
            QStringLiteral("Vytvořit pracovníkovi Eva Malá obvyklé složky mzdy, opakované srážky ze mzdy a dovolenou"));
        EXPECT_EQ(count(dm, *dm.taZa2OpNezdC, QStringLiteral("P2")), 0);
        EXPECT_EQ(count(dm, *dm.taZa2OpSloz, QStringLiteral("P2")), 24);
        newCard("P3", true, IDNO);
        // Only the card itself: 0 child rows + 1 card + 0 wages + 0 compensations.
        EXPECT_EQ(rowsOf(dm, QStringLiteral("P3")), 1);
        // Remembers the number of questions so far; P3 is still current after its save, so the
        // edit below changes a stored card.
        const std::size_t asked = messages->Asked().size();
        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("x"));
        dm.taZamest->Post();
        EXPECT_EQ(messages->Asked().size(), asked) << "a stored card is not asked again";
    });
}

// A code the address book knows brings the person's names, contacts, bank data and address; the town
// stays the book's even where the postcode belongs elsewhere. A postcode typed on a card whose code the
// book does not know brings its municipality.
TEST_F(ZamestRules, ACodeFromTheAddressBookFillsTheCard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);
        // The address book belongs to the ledger module of the same company, so the entry is
        // written through that module's own database.
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->dbS()->ExecSQL(
            QStringLiteral("INSERT INTO %1 (Firma, Nazev, Titul, KrestniJmeno, Prijmeni, Telefon, Email, BaUcet, "
                           "KodBanky, Ulice, PSC, Misto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(GetSqlTableName(*ledger->taAdresy)),
            {QStringLiteral("NOVA"), QStringLiteral("Nováková Jana"), QStringLiteral("Ing."), QStringLiteral("Jana"),
             QStringLiteral("Nováková"), QStringLiteral("602111222"), QStringLiteral("jana@example.cz"),
             QStringLiteral("19-2000145399"), QStringLiteral("0800"), QStringLiteral("Lidická 5"),
             QStringLiteral("11000"), QStringLiteral("Brno")});
        TFTable &t = *dm.taZamest;
        t.Append();
        // Assigning the code is what triggers the copying, so the values are read from the unsaved
        // card without a Post.
        t.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("NOVA"));
        // Postcode 11000 belongs to Prague while the town is Brno; if the copied postcode looked
        // up its municipality, Misto would no longer be Brno.
        const std::pair<const char *, const char *> copied[] = {
            {"Titul", "Ing."},         {"KrestniJmeno", "Jana"},   {"Prijmeni", "Nováková"},
            {"Telefon", "602111222"},  {"Email", "jana@example.cz"}, {"BaUcet", "19-2000145399"},
            {"KodBanky", "0800"},      {"Ulice", "Lidická 5"},     {"PSC", "11000"},
            {"Misto", "Brno"},
        };
        for (const auto &[field, value] : copied)
            EXPECT_EQ(t.FieldByName(QLatin1String(field))->AsString(), QString::fromUtf8(value)) << field;
        t.Cancel();

        t.Append();
        t.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("X1"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Prijmeni"))->AsString(), QString()) << "not in the address book";
        // Here the postcode is typed and not copied, so it does look up the town: 50002 gives
        // Hradec Králové.
        t.FieldByName(QStringLiteral("PSC"))->SetAsString(QStringLiteral("50002"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Hradec Králové"));
        t.Cancel();
    });
}
