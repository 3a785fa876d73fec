/*
 * Follows a wage record through its life: filled from an employee, moved to another period,
 * computed while typed and on save, cancelled or deleted, and interrupted by a refused write or a
 * killed process. The fixture tests seed the company first and choose the employee afterwards,
 * because that choice copies the card and the standing items into the wage. Item rows reach the
 * database while the wage itself is still unposted, so helpers count them by SQL under the wage's
 * key, while the wage's own values come from the open record. The last two tests work as a pair, a
 * child that refills endlessly and a parent that inspects what its kills leave.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"

#include <QDate>
#include <QMap>

#include <cstdio>

namespace {

// A new wage takes its employee's card and standing items, and keeps them with its period.
class MzdaFill : public PayrollProgram
{
protected:
    // Employee P1 with standing items of every kind, P2 with none; the processing period March 2006.
    void seed(TdmM &dm)
    {
        // The advance of 0 is there on purpose: the fill has to leave the wage's Zaloha null
        // instead of copying the zero.
        insert(dm, *dm.taZamest,
               QStringLiteral("Prac, Prijmeni, KrestniJmeno, MesTarif, Pojistovna, Prohlaseni, Zaloha, NaUcet, "
                              "MzdaNaUcet, PrumVydelek"),
               {QStringLiteral("P1"), QStringLiteral("Malá"), QStringLiteral("Eva"), 20000.0, QStringLiteral("111"),
                true, 0.0, 5000.0, true, 180.0});
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, MesTarif"),
               {QStringLiteral("P2"), QStringLiteral("Veselý"), QStringLiteral("Jan"), 18000.0});
        // This deduction starts exactly on the first day of March, so it counts in March and not
        // in February. The next one has no start date and counts in both, which gives 2000 + 500 =
        // 2500 for March and 500 for February.
        insert(dm, *dm.taZa2OpSr, QStringLiteral("Klic, Prac, Nazev, Castka, PlatnostOd"),
               {501, QStringLiteral("P1"), QStringLiteral("Výživné"), 2000.0, QDate(2006, 3, 1)});
        insert(dm, *dm.taZa2OpSr, QStringLiteral("Klic, Prac, Nazev, Castka"),
               {502, QStringLiteral("P1"), QStringLiteral("Spoření"), 500.0});
        const auto nezdC = [&](int klic, int rok, const char *typ, double castka) {
            insert(dm, *dm.taZa2OpNezdC, QStringLiteral("Klic, Prac, Rok, Typ, Nazev, MesCastka"),
                   {klic, QStringLiteral("P1"), rok, QLatin1String(typ), QStringLiteral("Sleva"), castka});
        };
        // The three rows cover the three cases of the choice by year: an amount in 2006 is taken,
        // a zero amount in 2006 is not, and the 2007 row is taken only once the wage moves to that
        // year. DanSleva is therefore 600 first and 700 after the move.
        nezdC(601, 2006, "Z", 600);
        nezdC(602, 2006, "D", 0);
        nezdC(603, 2007, "Z", 700);
        const auto sloz = [&](int klic, const char *skladba, const char *druh, const char *typ, double sazba) {
            insert(dm, *dm.taZa2OpSloz, QStringLiteral("Klic, Prac, Skladba, DruhSkladby, TypSkladby, Sazba, Nazev"),
                   {klic, QStringLiteral("P1"), QLatin1String(skladba), QLatin1String(druh), QLatin1String(typ), sazba,
                    QLatin1String(skladba)});
        };
        // The third argument, DruhSkladby, decides which item table receives the component: P goes
        // to taMz2Pripl, N to taMz2Nahr, S to taMz2Slozky, A to taMz2Neodpr and D to taMz2Davky. Q
        // has no table, so XX must leave no row anywhere.
        sloz(701, "PRES", "P", "P", 25);
        sloz(702, "DOV", "N", "D", 0);
        // Two components of the same kind S but of different types: for type P the 10 stays a rate
        // and Celkem is null, for type O the 1500 becomes Celkem at once. The Slozky total of a
        // new wage is therefore 1500, not 1510.
        sloz(703, "PREM", "S", "P", 10);
        sloz(704, "ODM", "S", "O", 1500);
        sloz(705, "NEM", "A", "N", 0);
        sloz(706, "JD", "D", "", 300);
        sloz(707, "XX", "Q", "", 99);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Rok = ?, Mesic = ?").arg(GetSqlTableName(*dm.taMParZpr)),
                          {2006, 3});
        // The period was written by SQL, past the open table, so the tables are read again before
        // a new wage takes its period and card from them.
        for (TFTable *table : {dm.taZamest, dm.taMParZpr})
            table->Refresh();
        dm.SetConfirmUsr(false, false);
    }

    // Counts in the database and not through the open item table, so the result depends neither on
    // that table's current record nor on whether the wage has been posted.
    static int rows(TdmM &dm, TFTable &table, int klicMzdy)
    {
        return dm.dbS()
            ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KlicMzdy = ?").arg(GetSqlTableName(table)),
                          {klicMzdy})
            .toInt();
    }

    // Goes through the program's own list of item tables, so a table added to MzdyChildren is
    // covered by the cancel, delete and refill checks without a change here.
    static int allRows(TdmM &dm, int klicMzdy)
    {
        int all = 0;
        for (TFTable *child : dm.MzdyChildren())
            all += rows(dm, *child, klicMzdy);
        return all;
    }

    // The condition is appended behind the wage key, so it has to begin with AND, and its params
    // are bound after the key. Without a condition the wage should have just one row in the table,
    // as the callers arrange; otherwise it is open which row is read.
    static QVariant itemValue(TdmM &dm, TFTable &table, int klicMzdy, const char *field, const QString &where = {},
                              const QVariantList &params = {})
    {
        return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE KlicMzdy = ? %3")
                                         .arg(QLatin1String(field), GetSqlTableName(table), where),
                                     QVariantList{klicMzdy} + params);
    }

    // Reads the current record of taMzdy with its unsaved changes. What a save really wrote has to
    // be asked of the database instead.
    static double number(TdmM &dm, const char *field)
    {
        return dm.taMzdy->FieldByName(QLatin1String(field))->AsFloat();
    }

    // The order matters: Append gives the wage its period and key, and setting Prac then runs the
    // fill, which writes the item rows under that key. The wage is left in insert state with its
    // items already in the database, so the caller has to Post or Cancel it.
    static int newWageOf(TdmM &dm, const char *prac)
    {
        dm.taMzdy->Append();
        dm.taMzdy->FieldByName(QStringLiteral("Prac"))->SetAsString(QLatin1String(prac));
        return dm.taMzdy->FieldByName(QStringLiteral("Klic"))->AsInteger();
    }

    // Reads the holiday account of P1 alone. A missing row gives 0 just like a stored zero, so an
    // expected 0 does not prove that the year has an account.
    static double account(TdmM &dm, const char *field, int rok)
    {
        return dm.dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Prac = ? AND Rok = ?")
                              .arg(QLatin1String(field), GetSqlTableName(*dm.taZa2Dovol)),
                          {QStringLiteral("P1"), rok})
            .toDouble();
    }
};

} // namespace

// The employee chosen for a new wage fills it: the card's values, the standing deductions valid on the
// period's first day, the non-taxable parts of the year with an amount and each component in the table of
// its kind; the wage's totals follow. A later month or year makes them again; a cancel takes them along.
TEST_F(MzdaFill, ANewWageIsFilledFromTheCardAndFollowsItsPeriod)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const int klic = newWageOf(dm, "P1");
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Prijmeni"))->AsString(), QStringLiteral("Malá"));
        EXPECT_DOUBLE_EQ(number(dm, "MesTarif"), 20000);
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Pojistovna"))->AsString(), QStringLiteral("111"));
        EXPECT_DOUBLE_EQ(number(dm, "NaUcet"), 5000);
        EXPECT_TRUE(dm.taMzdy->FieldByName(QStringLiteral("Zaloha"))->IsNull()) << "a card advance of 0 is not taken";

        // Each count follows from the seeded rows and is labelled by SCOPED_TRACE, so a failure
        // names the kind of item and not just two numbers.
        const struct
        {
            const char *Name;
            TFTable *Table;
            int Rows;
        } kinds[] = {
            {"deductions valid in March", dm.taMz2Srazky, 2},
            {"the year's parts with an amount", dm.taMz2NezdC, 1},
            {"a supplement", dm.taMz2Pripl, 1},
            {"a compensation", dm.taMz2Nahr, 1},
            {"two other components", dm.taMz2Slozky, 2},
            {"an absence", dm.taMz2Neodpr, 1},
            {"a benefit; a component of another kind is passed over", dm.taMz2Davky, 1},
        };
        for (const auto &kind : kinds) {
            SCOPED_TRACE(kind.Name);
            EXPECT_EQ(rows(dm, *kind.Table, klic), kind.Rows);
        }
        // PREM and ODM are the two rows of one table, hence the condition on Skladba. The rate of
        // 10 has to arrive although no amount can be derived from it yet.
        EXPECT_DOUBLE_EQ(itemValue(dm, *dm.taMz2Slozky, klic, "Sazba", QStringLiteral("AND Skladba = ?"),
                                   {QStringLiteral("PREM")})
                             .toDouble(),
                         10);
        EXPECT_TRUE(itemValue(dm, *dm.taMz2Slozky, klic, "Celkem", QStringLiteral("AND Skladba = ?"),
                              {QStringLiteral("PREM")})
                        .isNull());
        EXPECT_DOUBLE_EQ(itemValue(dm, *dm.taMz2Slozky, klic, "Celkem", QStringLiteral("AND Skladba = ?"),
                                   {QStringLiteral("ODM")})
                             .toDouble(),
                         1500);
        // The 180 comes from the card's PrumVydelek and not from the standing component, whose
        // rate is 25.
        EXPECT_DOUBLE_EQ(itemValue(dm, *dm.taMz2Pripl, klic, "PrumVydelek").toDouble(), 180);
        EXPECT_EQ(itemValue(dm, *dm.taMz2Nahr, klic, "Prac").toString(), QStringLiteral("P1"));
        EXPECT_EQ(itemValue(dm, *dm.taMz2Nahr, klic, "Rok").toInt(), 2006);
        EXPECT_TRUE(itemValue(dm, *dm.taMz2Nahr, klic, "VlivNaOdpracD").toBool());
        // The totals on the wage are the sums of the rows just made: 2000 + 500 for the
        // deductions, 300 for JD, 1500 for ODM alone as PREM has no amount, and 600 for the tax
        // credit.
        EXPECT_DOUBLE_EQ(number(dm, "Srazky"), 2500);
        EXPECT_DOUBLE_EQ(number(dm, "Davky"), 300);
        EXPECT_DOUBLE_EQ(number(dm, "Slozky"), 1500);
        EXPECT_DOUBLE_EQ(number(dm, "DanSleva"), 600);

        // For a wage not yet stored, the assignment itself makes the items again, with no Post in
        // between. The rows and the total have to change together.
        dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->SetAsInteger(2);
        EXPECT_EQ(rows(dm, *dm.taMz2Srazky, klic), 1) << "the deduction from March is not valid in February";
        EXPECT_DOUBLE_EQ(number(dm, "Srazky"), 500);
        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetAsInteger(2007);
        EXPECT_DOUBLE_EQ(itemValue(dm, *dm.taMz2NezdC, klic, "Castka").toDouble(), 700);
        EXPECT_DOUBLE_EQ(number(dm, "DanSleva"), 700);
        // In a new wage the compensation's own Rok follows at once; in a stored wage it waits for
        // the save.
        EXPECT_EQ(itemValue(dm, *dm.taMz2Nahr, klic, "Rok").toInt(), 2007);

        // The wage row was never posted, but its items are already in the database, so Cancel has
        // to delete them itself or they would stay behind under a key without a wage.
        dm.taMzdy->Cancel();
        EXPECT_EQ(allRows(dm, klic), 0) << "a cancelled new wage loses its supplements and every other item";
    });
}

// A second employee chosen for a new wage is asked first: No keeps the first with its items, Yes fills the
// wage from the second. A stored wage's employee change is asked too and fills nothing.
TEST_F(MzdaFill, AnotherEmployeeIsTakenOnlyWhenTheUserSaysSo)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const int klic = newWageOf(dm, "P1");
        const int items = allRows(dm, klic);
        // Makes sure the first employee did bring items; otherwise the comparison after the answer
        // No would be 0 with 0 and prove nothing.
        ASSERT_GT(items, 0);
        // The answer has to be prepared before the assignment, because the question comes up
        // inside SetAsString and is answered there.
        messages->Answer(IDNO);
        dm.taMzdy->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P2"));
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Chcete změnit zkratku pracovníka a vytvořit novou mzdu podle údajů v personalistice"));
        // No has to undo the assignment itself: the field is back at P1, and neither the items nor
        // the values from the card have been touched.
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P1"));
        EXPECT_EQ(allRows(dm, klic), items);
        EXPECT_DOUBLE_EQ(number(dm, "MesTarif"), 20000);

        messages->Answer(IDYES);
        dm.taMzdy->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P2"));
        // Yes removes the items of P1 before it fills from P2. Since P2 brings none, a single row
        // left here would belong to the wrong employee.
        EXPECT_EQ(allRows(dm, klic), 0) << "P2 has no standing items";
        EXPECT_DOUBLE_EQ(number(dm, "MesTarif"), 18000);
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Prijmeni"))->AsString(), QStringLiteral("Veselý"));
        EXPECT_DOUBLE_EQ(number(dm, "Srazky"), 0);
        dm.taMzdy->Post();

        dm.taMzdy->Edit();
        // The count before the change shows that exactly one question is asked. Its text differs
        // from that for a new wage, because a stored wage is not filled again.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDNO);
        dm.taMzdy->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P1"));
        EXPECT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete změnit pracovníka"));
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P2"));
        dm.taMzdy->Cancel();
    });
}

// A stored wage moved to another year takes its compensations along with its save, and their holiday
// days move from the old year's account to the new year's.
TEST_F(MzdaFill, AWageMovedToAnotherYearTakesItsHolidayDaysAlong)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const int klic = newWageOf(dm, "P1");
        dm.taMzdy->Post();
        TFTable &nahr = *dm.taMz2Nahr;
        // The fill made one compensation, DOV, which is the holiday component. Its days feed the
        // employee's account, so the edit below has to be made on this very row.
        ASSERT_TRUE(nahr.Locate(QStringLiteral("Skladba"), QStringLiteral("DOV")));
        nahr.Edit();
        nahr.FieldByName(QStringLiteral("Dny"))->SetAsFloat(3);
        nahr.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(2400);
        nahr.Post();
        // Posting the item alone books the 3 days in the account of the year 2006; the wage needs
        // no further save for that.
        EXPECT_DOUBLE_EQ(account(dm, "Vybrana", 2006), 3);

        dm.taMzdy->Edit();
        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetAsInteger(2007);
        // Until the save a Cancel could still take the new year back, so the compensation and both
        // accounts have to stay in 2006.
        EXPECT_EQ(itemValue(dm, nahr, klic, "Rok").toInt(), 2006) << "nothing moves before the wage is saved";
        dm.taMzdy->Post();
        EXPECT_EQ(itemValue(dm, nahr, klic, "Rok").toInt(), 2007);
        // The days have to leave one year and enter the other: 3 and 0 become 0 and 3. Were only
        // one side booked, the employee would have the 3 days counted twice or not at all.
        EXPECT_DOUBLE_EQ(account(dm, "Vybrana", 2006), 0);
        EXPECT_DOUBLE_EQ(account(dm, "Vybrana", 2007), 3);
        // The seed writes no holiday account, so the account of 2007 with its entitlement of 20
        // days comes from the program and not from the test data.
        EXPECT_DOUBLE_EQ(account(dm, "Narok", 2007), 20);

        // Deleting a stored wage asks first. With the wage go its items, and the 3 days booked in
        // 2007 are given back.
        messages->Answer(IDYES);
        dm.taMzdy->Delete();
        EXPECT_EQ(allRows(dm, klic), 0);
        EXPECT_DOUBLE_EQ(account(dm, "Vybrana", 2007), 0);
    });
}

// A refill the database refuses half way changes nothing: the items of the first employee stay, the wage
// keeps that employee, and the message names the wage.
TEST_F(MzdaFill, ARefillThatFailsHalfWayChangesNothing)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        // The seeded P2 has no standing items, so a fill from it would insert nothing and could
        // not be refused. This benefit of kind D gives the fill a row to write into MDAVKY, the
        // table refused below.
        insert(dm, *dm.taZa2OpSloz, QStringLiteral("Klic, Prac, Skladba, DruhSkladby, TypSkladby, Sazba, Nazev"),
               {801, QStringLiteral("P2"), QStringLiteral("JD"), QStringLiteral("D"), QString(), 100.0,
                QStringLiteral("Jiné dávky")});
        const int klic = newWageOf(dm, "P1");
        const int items = allRows(dm, klic);
        {
            // Only inserts into this one table are refused, so the refill fails once it is under
            // way. The inner block ends the refusal before the state is checked and the wage
            // cancelled.
            RefusedWrite refused(*dm.dbS(), QStringLiteral("MDAVKY"), RefusedWrite::Kind::Insert);
            messages->Answer(IDYES);
            // The failure leaves the assignment as an EAbort after the message has been shown, so
            // callers of SetAsString must expect an exception here and not just an unchanged
            // field.
            EXPECT_THROW(dm.taMzdy->FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P2")), EAbort);
        }
        // Only the beginning is compared, with the period 3/2006 and the employee P2, whose items
        // could not be made; the full text is printed if it differs.
        EXPECT_TRUE(messages->Last().Text.startsWith(
            QStringLiteral("Položky mzdy 3/2006 pracovníka P2 nelze vytvořit podle personalistiky; nic nebylo změněno.")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P1"));
        // The items of P1 have to be there again in full, and the total on the open record has to
        // agree with them: 2500, as before the attempt.
        EXPECT_EQ(allRows(dm, klic), items);
        EXPECT_DOUBLE_EQ(number(dm, "Srazky"), 2500);
        dm.taMzdy->Cancel();
        // The failed refill must not spoil the later cancel, which still has to find and remove
        // the restored items.
        EXPECT_EQ(allRows(dm, klic), 0);
    });
}

// A wage moved into a new quarter after the processing period, whose averages are not computed yet, is
// warned about; the entry goes on.
TEST_F(MzdaFill, ANewQuarterWithoutItsAveragesIsWarnedAbout)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        newWageOf(dm, "P1");
        // Starting the wage may already have shown messages, so the check is for a new one after
        // the change of month.
        const std::size_t before = messages->Asked().size();
        // April begins the second quarter and lies after the processing period of March 2006, so
        // both conditions of the warning hold. The warning only informs, and the month typed
        // stays.
        dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->SetAsInteger(4);
        ASSERT_GT(messages->Asked().size(), before);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Před zahájením pořizování měsíčních mezd v novém období "
                                                        "vypočtěte nové průměry pro průměrný výdělek"));
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->AsInteger(), 4);
        const std::size_t shown = messages->Asked().size();
        dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->SetAsInteger(5);
        // Other messages may appear for May. Only those shown after the change are searched, and
        // none of them may speak of the average earnings.
        for (std::size_t i = shown; i < messages->Asked().size(); ++i)
            EXPECT_FALSE(messages->Asked()[i].Text.contains(QStringLiteral("průměrný výdělek")))
                << "May starts no quarter";
        dm.taMzdy->Cancel();
    });
}

namespace {

// Only the card's monthly tariff, category and work load; no standing items.
void plainEmployee(TdmM &dm)
{
    // Clears the standing deductions and components of all employees but leaves taZa2OpNezdC
    // alone, so the tax credit of 600 still enters the wage. Call it after seed, which creates P1,
    // and before newWageOf, which copies whatever items are there at that moment.
    for (TFTable *table : {dm.taZa2OpSr, dm.taZa2OpSloz})
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*table)));
    // A work load of 40 hours in 5 days makes 8 hours a day, so the 23 days used by the tests go
    // with 23 * 8 = 184 hours.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Odvod = ?, TydUvazHod = ?, TydUvazDnu = ? WHERE Prac = ?")
                          .arg(GetSqlTableName(*dm.taZamest)),
                      {QStringLiteral("HPP"), 40.0, 5.0, QStringLiteral("P1")});
    dm.taZamest->Refresh();
}

} // namespace

// A wage's save computes it by the law of its month: March 2006, a tariff of 20 000 Kč for the month's 23
// working days and the basic tax credit give health insurance 900, social insurance 1 600, the tax base
// 17 500, the tax 12 % of 10 100 and 19 % of the rest less the credit of 600, 2 018, and the net pay 15 482.
// A value the user typed stands; the fields still holding their proposals follow a new tariff.
TEST_F(MzdaFill, AWageIsComputedByTheLawOfItsMonth)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        plainEmployee(dm);
        const int klic = newWageOf(dm, "P1");
        dm.taMzdy->FieldByName(QStringLiteral("DnyVMes"))->SetAsFloat(23);
        dm.taMzdy->FieldByName(QStringLiteral("HodVMes"))->SetAsFloat(184);
        dm.taMzdy->Post();
        // Asks the database by the wage's key, so the checks see what the save wrote and not what
        // the open record shows.
        const auto stored = [&](const char *field) {
            return dm.dbS()
                ->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Klic = ?")
                                  .arg(QLatin1String(field), GetSqlTableName(*dm.taMzdy)),
                              {klic})
                .toDouble();
        };
        // The tax in steps: 20 000 - 900 - 1 600 = 17 500; 12 % of 10 100 is 1 212 and 19 % of the
        // remaining 7 400 is 1 406, together 2 618, less 600 makes 2 018. The net pay is 17 500 -
        // 2 018 = 15 482.
        const std::pair<const char *, double> march[] = {
            {"OdpracovaneD", 23}, {"OdpracovaneH", 184}, {"HrubaMzda", 20000}, {"ZaklZP", 20000},
            {"ZPZa", 900},        {"ZaklSP", 20000},     {"SPZa", 1600},       {"ZaklDanSn", 17500},
            {"Dan", 2018},        {"CistaMzda", 15482},  {"Dobirka", 15482},
        };
        for (const auto &[field, value] : march)
            EXPECT_DOUBLE_EQ(stored(field), value) << field;
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("MzOb"))->AsDateTime().date(), QDate(2006, 3, 1));

        dm.taMzdy->Edit();
        // 2 100 differs from the proposal of 2 018, and that difference is what marks it as typed.
        // The proposal for the new tariff would be higher too, about 2 184 before any rounding, so
        // the 2 100 found after the save cannot have been computed.
        dm.taMzdy->FieldByName(QStringLiteral("Dan"))->SetAsFloat(2100);
        dm.taMzdy->FieldByName(QStringLiteral("MesTarif"))->SetAsFloat(21000);
        dm.taMzdy->Post();
        EXPECT_DOUBLE_EQ(stored("Dan"), 2100) << "typed by the user";
        // The insurance fields still held their proposals and follow the tariff in the same
        // proportion: 900 / 20 000 * 21 000 = 945 and 1 600 / 20 000 * 21 000 = 1 680.
        EXPECT_DOUBLE_EQ(stored("ZPZa"), 945);
        EXPECT_DOUBLE_EQ(stored("SPZa"), 1680);
        EXPECT_DOUBLE_EQ(stored("CistaMzda"), 21000 - 945 - 1680 - 2100);
    });
}

// A change typed into a stored wage computes it at once, before the save: its insurance, tax and net pay
// follow the new tariff, a tax typed by the user stays and alone keeps its marker, and the save stores
// exactly what was shown. Before, they kept their stored values, marked "!", until the save.
TEST_F(MzdaFill, AChangeTypedIntoAWageComputesItsInsuranceAndTaxAtOnce)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        plainEmployee(dm);
        const int klic = newWageOf(dm, "P1");
        dm.taMzdy->FieldByName(QStringLiteral("DnyVMes"))->SetAsFloat(23);
        dm.taMzdy->FieldByName(QStringLiteral("HodVMes"))->SetAsFloat(184);
        dm.taMzdy->Post();
        const auto text = [&](const char *field) { return dm.taMzdy->FieldByName(QLatin1String(field))->AsString(); };

        dm.taMzdy->Edit();
        dm.taMzdy->FieldByName(QStringLiteral("Dan"))->SetAsFloat(2100);
        dm.taMzdy->FieldByName(QStringLiteral("MesTarif"))->SetAsFloat(21000);
        // The record has to be still in edit here; had something posted it, the values below would
        // only show the result of a save.
        ASSERT_EQ(dm.taMzdy->State(), dsEdit);
        // Both the wage's own fields and the calculated ones, which begin with Ca, have to agree
        // while typing. The net pay already counts the typed tax: 21 000 - 945 - 1 680 - 2 100 =
        // 16 275.
        const std::pair<const char *, double> typed[] = {
            {"ZaklZP", 21000},   {"ZPZa", 945},         {"ZaklSP", 21000},
            {"SPZa", 1680},      {"Dan", 2100},         {"HrubaMzda", 21000},
            {"CaZPZa", 945},     {"CaSPZa", 1680},      {"CistaMzda", 21000 - 945 - 1680 - 2100},
            {"CaCistaMzda", 21000 - 945 - 1680 - 2100},
        };
        for (const auto &[field, value] : typed)
            EXPECT_DOUBLE_EQ(number(dm, field), value) << field << " while the wage is typed";
        // An empty marker means that the field agrees with its calculation. All of these have to
        // be empty, or the insurance would have lagged behind the new tariff.
        for (const char *marker : {"CaNesouladZaklZPZP", "CaNesouladZP", "CaNesouladZaklZP", "CaNesouladZaklSPSP",
                                   "CaNesouladSP", "CaNesouladZaklSP", "CaNesouladTypDane"})
            EXPECT_EQ(text(marker), QString()) << marker;
        EXPECT_EQ(text("CaNesouladDan"), QStringLiteral("!")) << "the tax typed by the user";
        // Has to be collected before the Post, which may change the record. Read afterwards, the
        // comparison would set the saved values against themselves.
        QMap<QString, double> shown;
        for (const char *field : {"ZaklZP", "ZPZa", "ZaklSP", "SPZa", "Dan", "HrubaMzda", "CistaMzda", "Dobirka",
                                  "OdpracovaneD", "OdpracovaneH", "MesicniMzdaH", "ZaklDanSn"})
            shown.insert(QLatin1String(field), number(dm, field));

        dm.taMzdy->Post();
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            EXPECT_DOUBLE_EQ(dm.dbS()
                                 ->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Klic = ?")
                                                   .arg(it.key(), GetSqlTableName(*dm.taMzdy)),
                                               {klic})
                                 .toDouble(),
                             it.value())
                << it.key().toStdString() << " stored as shown";
    });
}

// The stored wage shows its calculation in the table's calculated fields, read back from the file: the
// March proposals, the employee's name, and a marker "!" beside a tax typed over its proposal and nowhere
// else.
TEST_F(MzdaFill, AStoredWageShowsItsCalculationAndMarksWhatDiffersFromIt)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        plainEmployee(dm);
        const int klic = newWageOf(dm, "P1");
        dm.taMzdy->FieldByName(QStringLiteral("DnyVMes"))->SetAsFloat(23);
        dm.taMzdy->FieldByName(QStringLiteral("HodVMes"))->SetAsFloat(184);
        dm.taMzdy->Post();
        // The tax is typed in a second edit, after the first save has stored the proposal of 2
        // 018. It then differs from its calculation while everything else still agrees.
        dm.taMzdy->Edit();
        dm.taMzdy->FieldByName(QStringLiteral("Dan"))->SetAsFloat(2100);
        dm.taMzdy->Post();
        // Closing and opening again drops the record held in memory, so the calculated fields have
        // to be worked out from the stored row alone.
        dm.taMzdy->Close();
        dm.taMzdy->Open();
        // An opened table need not stand on this wage, and all checks below read the current
        // record.
        ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), klic, {}));
        // Takes the place of the fixture's number in this test. FindField gives null for a missing
        // field, and the -1 then fails as a plain difference, since no expected value is negative.
        const auto number = [&](const char *field) {
            const TField *f = dm.taMzdy->FindField(QLatin1String(field));
            return f ? f->AsFloat() : -1.0;
        };
        const auto text = [&](const char *field) {
            const TField *f = dm.taMzdy->FindField(QLatin1String(field));
            return f ? f->AsString() : QStringLiteral("(none)");
        };
        // CaDanPr holds the computed tax of 2 018 and CaDan the stored one of 2 100; their
        // difference sets the marker. The net pay goes by the stored tax: 20 000 - 900 - 1 600 - 2
        // 100 = 15 400.
        const std::pair<const char *, double> shown[] = {
            {"CaHrubaMzda", 20000}, {"CaZaklZPPr", 20000}, {"CaZPZaPr", 900},   {"CaSPZaPr", 1600},
            {"CaDanPr", 2018},      {"CaDan", 2100},       {"CaZPZa", 900},     {"CaCistaMzda", 20000 - 900 - 1600 - 2100},
        };
        for (const auto &[field, value] : shown)
            EXPECT_DOUBLE_EQ(number(field), value) << field;
        EXPECT_EQ(text("CaNesouladDan"), QStringLiteral("!"));
        for (const char *marker : {"CaNesouladZP", "CaNesouladZaklZP", "CaNesouladSP", "CaNesouladZaklSP",
                                   "CaNesouladNVZa", "CaNesouladTypDane"})
            EXPECT_EQ(text(marker), QString()) << marker;
        EXPECT_TRUE(text("CaJmeno").contains(QStringLiteral("Malá"))) << text("CaJmeno").toStdString();
        EXPECT_EQ(text("CaOrderPage"), QStringLiteral("»"));
        // Calculated fields must not put the table into edit or replace the stored tax by its
        // proposal, or merely looking at a wage would change it.
        EXPECT_EQ(dm.taMzdy->State(), dsBrowse) << "showing the calculation changes nothing";
        EXPECT_DOUBLE_EQ(dm.dbS()
                             ->SelectValue(QStringLiteral("SELECT Dan FROM %1 WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)),
                                           {klic})
                             .toDouble(),
                         2100);
    });
}

// A month whose legal figures the program lacks is not stored: no tax of 0 stands in for its law.
TEST_F(MzdaFill, AWageOfAMonthWithoutItsLawIsRefused)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        plainEmployee(dm);
        const int klic = newWageOf(dm, "P1");
        // The year itself is accepted; the refusal comes only with the save, which has to compute
        // the wage and finds no figures for 3/2030.
        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetAsInteger(2030);
        EXPECT_THROW(dm.taMzdy->Post(), EAbort);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Pro 3/2030 chybí v programu zákonné parametry mezd (")))
            << messages->Last().Text.toStdString();
        // The refused save leaves the wage open for a correction, so it takes an explicit Cancel
        // to get rid of it. The query below then finds no row, which SelectValue reports as null.
        EXPECT_EQ(dm.taMzdy->State(), dsInsert);
        dm.taMzdy->Cancel();
        EXPECT_TRUE(dm.dbS()
                        ->SelectValue(QStringLiteral("SELECT Klic FROM %1 WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)),
                                      {klic})
                        .isNull());
    });
}

// An absence's amount takes its sickness-benefit proposal and follows it while it still holds it; an
// amount the user typed stands.
TEST_F(MzdaFill, AnAbsenceTakesItsSicknessBenefitProposal)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        plainEmployee(dm);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET MalaOrg = ?").arg(GetSqlTableName(*dm.taMParZpr)), {false});
        // The setting was changed by SQL past the open table, so it has to be read again before
        // the wage and its absence are computed.
        dm.taMParZpr->Refresh();
        newWageOf(dm, "P1");
        dm.taMzdy->Post();
        // Computes the expected amount with the program's own CalcNemDav from the same start, end
        // and PrumDav as the row typed below. The test thus checks that the row takes and follows
        // the proposal, not that the benefit formula is right.
        const auto benefit = [&](const QDate &doDne) {
            TNemDavVstup v;
            v.Rok = 2006;
            v.Mesic = 3;
            v.TypSkladby = QStringLiteral("N");
            v.DatumOd = QDate(2006, 3, 1);
            v.DatumDo = doDne;
            v.PrumDav = 700;
            return CalcNemDav(dm, QStringLiteral("P1"), QStringLiteral("NEM"), v).Castka;
        };
        TFTable &n = *dm.taMz2Neodpr;
        // The standing components were deleted before the wage was made, so the fill left no
        // absence and this row alone makes up the wage's Neodpr.
        n.Append();
        n.FieldByName(QStringLiteral("Skladba"))->SetAsString(QStringLiteral("NEM"));
        n.FieldByName(QStringLiteral("TypSkladby"))->SetAsString(QStringLiteral("N"));
        n.FieldByName(QStringLiteral("DatumOd"))->SetAsDateTime(QDateTime(QDate(2006, 3, 1), QTime()));
        n.FieldByName(QStringLiteral("DatumDo"))->SetAsDateTime(QDateTime(QDate(2006, 3, 10), QTime()));
        n.FieldByName(QStringLiteral("Dny"))->SetAsFloat(10);
        n.FieldByName(QStringLiteral("PrumDav"))->SetAsFloat(700);
        n.Post();
        const double tenDays = benefit(QDate(2006, 3, 10));
        // Without an amount above 0 the next checks could pass with a field that was never filled.
        ASSERT_GT(tenDays, 0);
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("Castka"))->AsFloat(), tenDays);
        EXPECT_DOUBLE_EQ(dm.taMzdy->FieldByName(QStringLiteral("Neodpr"))->AsFloat(), tenDays);

        n.Edit();
        // Castka still holds the proposal for ten days, so it counts as not typed and has to move
        // to the proposal for 1 to 5 March. Dny is left at 10, as the expected amount is computed
        // from the dates.
        n.FieldByName(QStringLiteral("DatumDo"))->SetAsDateTime(QDateTime(QDate(2006, 3, 5), QTime()));
        n.Post();
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("Castka"))->AsFloat(), benefit(QDate(2006, 3, 5)));
        // Proves that the check before it means something: were both periods worth the same, an
        // amount that did not move would pass as well.
        EXPECT_NE(benefit(QDate(2006, 3, 5)), tenDays);

        n.Edit();
        // The amount is typed and the end date moved in the same edit, so the save has a reason to
        // propose anew and still has to leave the 1234 alone.
        n.FieldByName(QStringLiteral("Castka"))->SetAsFloat(1234);
        n.FieldByName(QStringLiteral("DatumDo"))->SetAsDateTime(QDateTime(QDate(2006, 3, 8), QTime()));
        n.Post();
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("Castka"))->AsFloat(), 1234) << "typed by the user";
    });
}

namespace {

// The parent passes the test folder and the company's number to the child in these environment
// variables, so both sides have to use the same names.
const char kFillRoot[] = "TOVREL_PAYROLL_FILL_ROOT";
const char kFillFirma[] = "TOVREL_PAYROLL_FILL_FIRMA";

// The item rows of each wage key, one count per item table in the given order: "2 1 1 1 2 1 1".
QMap<int, QString> itemsPerWage(TDatabase &db, const QStringList &tables)
{
    // A wage gets an entry as soon as one table has a row for it; a wage without items is missing
    // from the map, and looking it up gives an empty string.
    QMap<int, QList<int>> counts;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT KlicMzdy, COUNT(*) AS N FROM %1 GROUP BY KlicMzdy").arg(tables[i]));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            QList<int> &row = counts[q.FieldByName(QStringLiteral("KlicMzdy"))->AsInteger()];
            // Fills up with zeros on the first hit and changes nothing later, so a table without
            // rows for a wage still keeps its place: with 2 rows in the first of three tables and
            // 1 in the third the text is "2 0 1".
            row.resize(tables.size());
            row[i] = q.FieldByName(QStringLiteral("N"))->AsInteger();
        }
    }
    QMap<int, QString> shown;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QStringList numbers;
        for (int n : it.value())
            numbers << QString::number(n);
        shown.insert(it.key(), numbers.join(u' '));
    }
    return shown;
}

} // namespace

// Starts a new wage of P1, which fills it from the card and the standing items, moves it to February,
// which makes its deductions again, and cancels it, which takes its items away; over and over until killed.
TEST(MzdaFillChild, DISABLED_FillsNewWagesUntilKilled)
{
    // The outer function runs the preparation and returns the pass that is repeated. The pass
    // holds dm by reference, so dm has to stay alive as long as passes run. GoogleTest leaves out
    // tests named DISABLED_ in an ordinary run; the parent test below starts this one by name.
    RunPayrollPassesUntilKilled(qEnvironmentVariable(kFillRoot), qEnvironmentVariableIntValue(kFillFirma), [](TdmM &dm) {
        dm.SetConfirmUsr(false, false);
        return [&dm] {
            TFTable &mzdy = *dm.taMzdy;
            mzdy.Append();
            mzdy.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P1"));
            mzdy.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(2);
            // Each undisturbed pass cleans up after itself, so item rows found by the parent come
            // from a pass that was cut short.
            mzdy.Cancel();
        };
    });
}

// A refill killed at any moment leaves each new wage's items whole: those of March as the card makes them,
// those after the move to February, or none; never a part of a refill or of the removal, never twice.
TEST_F(MzdaFill, AKilledRefillLeavesEachWagesItemsWhole)
{
    // The parent has to start this same program again as its child. Without the path there is
    // nothing to start, so the test is skipped and not failed.
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    QStringList tables;
    QString march, february;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        // The names and their order are kept for use after the company is closed. Every text
        // compared below has to be built from this same list.
        for (TFTable *child : dm.MzdyChildren())
            tables << GetSqlTableName(*child);
        // the two whole fills, as one undisturbed pass leaves them before its cancel
        const int klic = newWageOf(dm, "P1");
        // The reference texts are taken from a real fill, not written by hand, so they follow the
        // seed. Between them the number of deductions falls from 2 to 1.
        march = itemsPerWage(*dm.dbS(), tables).value(klic);
        dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->SetAsInteger(2);
        february = itemsPerWage(*dm.dbS(), tables).value(klic);
        dm.taMzdy->Cancel();
        folder = dm.dbS()->Folder();
    });
    // These checks stand outside the function given to inCompany, because a failed ASSERT only
    // leaves the function it is in and the kills would go on with empty references.
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_FALSE(march.isEmpty()) << "the card's standing items fill a new wage";
    ASSERT_NE(march, february) << "the move to February makes other deductions";
    int leftBehind = 0;
    // The child gets the folder and company seeded above, so it refills the same P1 in the same
    // period and its whole fills have to equal the two references.
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("MzdaFillChild.DISABLED_FillsNewWagesUntilKilled"),
        {{QString::fromLatin1(kFillRoot), root.path()},
         {QString::fromLatin1(kFillFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        123,
        [&] {
            // Opens the existing database anew for each check, so it sees what is on disk and
            // nothing held over from the seeding.
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            // Only wages with at least one item row appear here, so a wage whose items are all
            // gone passes by being absent. A doubled or partly written fill changes a count and
            // matches neither text.
            const QMap<int, QString> wages = itemsPerWage(db, tables);
            for (auto it = wages.cbegin(); it != wages.cend(); ++it)
                EXPECT_TRUE(it.value() == march || it.value() == february)
                    << "wage " << it.key() << ": " << it.value().toStdString();
            // Adds up the wages found at each check, so one that is still there at the next check
            // counts again. The number is only printed and may be 0.
            leftBehind += int(wages.size());
            // The pass never posts, so a row in MMZDY would mean that the fill had stored the wage
            // on its own.
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM MMZDY")).toInt(), 0)
                << "a new wage is never stored by its fill";
        },
        24);
    // The checks above also pass when nothing ran. These two conditions make sure that children
    // started and that at least one kill came in the middle of a pass.
    EXPECT_GT(runs.Started, 0) << "the refill ran in no child";
    std::printf("%d of %d kills came inside a pass; %d wages' items were left by a killed pass\n", runs.InsidePass,
                runs.Kills, leftBehind);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a refill was writing";
}
