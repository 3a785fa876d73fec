#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollTableService.h"
#include "payroll/wages/MzdaSums.h"

#include "app/FirmaSwitch.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/ScriptedMessages.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

const QString kLocked = QStringLiteral("Mzda je uzamčena a nelze ji měnit. Pokud chcete provést změnu v měsíční mzdě, "
                                       "použijte funkci F10/ Odemknout.");

class MzdyRules : public PayrollProgram
{
protected:
    static void seed(TdmM &dm)
    {
        dm.dbS()->ExecSQL(
            QStringLiteral("INSERT INTO %1 (Prac, Prijmeni, KrestniJmeno, PrumVydelek) VALUES (?, ?, ?, ?)")
                .arg(GetSqlTableName(*dm.taZamest)),
            {QStringLiteral("P1"), QStringLiteral("Malá"), QStringLiteral("Eva"), 180.0});
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Rok = ?, Mesic = ?").arg(GetSqlTableName(*dm.taMParZpr)),
                          {2006, 4});
        dm.taZamest->Refresh();
        dm.taMParZpr->Refresh();
        // the user's confirmation of each save is a window's question, not these rules'
        dm.SetConfirmUsr(false, false);
    }

    static double stored(TdmM &dm, const char *field, int klic)
    {
        return dm.dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Klic = ?")
                              .arg(QLatin1String(field), GetSqlTableName(*dm.taMzdy)),
                          {klic})
            .toDouble();
    }

    static int items(TdmM &dm, int klic)
    {
        int rows = 0;
        for (TFTable *child : dm.MzdyChildren())
            rows += dm.dbS()
                        ->SelectValue(
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KlicMzdy = ?").arg(GetSqlTableName(*child)),
                            {klic})
                        .toInt();
        return rows;
    }

    static void add(TFTable &table, const std::vector<std::pair<const char *, QVariant>> &values)
    {
        table.Append();
        for (const auto &[name, value] : values)
            table.FieldByName(QLatin1String(name))->SetValue(value);
        table.Post();
    }

    static int newWage(TdmM &dm)
    {
        TFTable &mzdy = *dm.taMzdy;
        mzdy.Append();
        mzdy.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P1"));
        mzdy.Post();
        return mzdy.FieldByName(QStringLiteral("Klic"))->AsInteger();
    }
};

const char kWagesRoot[] = "TOVREL_PAYROLL_WAGES_ROOT";
const char kWagesFirma[] = "TOVREL_PAYROLL_WAGES_FIRMA";

// The wages whose stored totals of deductions or benefits differ from their stored items.
QStringList wagesOffTheirItems(TDatabase &db)
{
    QStringList off;
    for (int klic : {1, 2}) {
        const auto sum = [&](const char *table) {
            return db
                .SelectValue(QStringLiteral("SELECT COALESCE(SUM(Castka), 0) FROM %1 WHERE KlicMzdy = ?")
                                 .arg(QLatin1String(table)),
                             {klic})
                .toDouble();
        };
        const auto total = [&](const char *field) {
            return db
                .SelectValue(QStringLiteral("SELECT %1 FROM MMZDY WHERE Klic = ?").arg(QLatin1String(field)), {klic})
                .toDouble();
        };
        if (std::abs(sum("MSRAZKY") - total("Srazky")) > 0.001 || std::abs(sum("MDAVKY") - total("Davky")) > 0.001)
            off << QString::number(klic);
    }
    return off;
}

} // namespace

// Adds, changes and removes deductions and benefits of two wages through the rules until it is killed.
TEST(MzdyRulesChild, DISABLED_EditsItemsUntilKilled)
{
    std::mt19937 random{static_cast<unsigned>(QCoreApplication::applicationPid())};
    RunPayrollPassesUntilKilled(
        qEnvironmentVariable(kWagesRoot), qEnvironmentVariableIntValue(kWagesFirma), [&](TdmM &dm) {
            dm.SetConfirmUsr(false, false);
            return [&dm, &random] {
                dm.taMzdy->Locate(QStringLiteral("Klic"), static_cast<int>(random() % 2 + 1));
                TFTable &items = random() % 2 ? *dm.taMz2Srazky : *dm.taMz2Davky;
                if (items.IsEmpty() || random() % 3 == 0) {
                    items.Append();
                    items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(static_cast<double>(random() % 100000) / 100);
                    items.Post();
                } else if (random() % 2) {
                    items.Edit();
                    items.FieldByName(QStringLiteral("Castka"))->SetAsFloat(static_cast<double>(random() % 100000) / 100);
                    items.Post();
                } else {
                    items.Delete();
                }
            };
        });
}

// A save of an item killed at any moment leaves every wage's totals equal to its stored items.
TEST_F(MzdyRules, AKilledItemSaveLeavesEveryWageEqualToItsItems)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        EXPECT_EQ(newWage(dm), 1);
        EXPECT_EQ(newWage(dm), 2);
        folder = dm.dbS()->Folder();
    });
    ASSERT_FALSE(folder.isEmpty());
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("MzdyRulesChild.DISABLED_EditsItemsUntilKilled"),
        {{QString::fromLatin1(kWagesRoot), root.path()},
         {QString::fromLatin1(kWagesFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        120,
        [&] {
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            EXPECT_EQ(wagesOffTheirItems(db), QStringList());
        },
        24);
    EXPECT_GT(runs.Started, 0) << "the item saves ran in no child";
    std::printf("%d of %d kills came inside an item save\n", runs.InsidePass, runs.Kills);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while an item save was writing";
}

// A wage's life through its rules: created for the processing period, items added, changed and removed
// with its totals following each, locked and unlocked, deleted with its items after the question.
TEST_F(MzdyRules, AWagesTotalsFollowItsItemsThroughItsLife)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        TFTable &mzdy = *dm.taMzdy;
        const int klic = newWage(dm);
        EXPECT_EQ(mzdy.FieldByName(QStringLiteral("Rok"))->AsInteger(), 2006);
        EXPECT_EQ(mzdy.FieldByName(QStringLiteral("Mesic"))->AsInteger(), 4);
        EXPECT_EQ(mzdy.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean(), false);

        add(*dm.taMz2Srazky, {{"Nazev", "Exekuce"}, {"Castka", 1500.0}});
        add(*dm.taMz2Pripl, {{"Nazev", "Přesčas"}, {"TypSkladby", "H"}, {"Hod", 10.0}, {"Sazba", 50.0}});
        add(*dm.taMz2Nahr, {{"Nazev", "Dovolená"}, {"TypSkladby", "D"}, {"Dny", 3.0}, {"Celkem", 2400.0}});
        add(*dm.taMz2Neodpr, {{"Nazev", "Nemoc"}, {"TypSkladby", "N"}, {"Dny", 5.0}, {"Castka", 1000.0}});
        EXPECT_DOUBLE_EQ(stored(dm, "Srazky", klic), 1500);
        EXPECT_DOUBLE_EQ(stored(dm, "Priplatky", klic), 500);
        EXPECT_DOUBLE_EQ(stored(dm, "Nahrady", klic), 2400);
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 3);
        EXPECT_DOUBLE_EQ(stored(dm, "Neodpr", klic), 1000);
        EXPECT_DOUBLE_EQ(stored(dm, "NemocD", klic), 5);
        EXPECT_EQ(dm.taMz2Nahr->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P1"));
        EXPECT_DOUBLE_EQ(dm.taMz2Nahr->FieldByName(QStringLiteral("PrumVydelek"))->AsFloat(), 180);

        dm.taMz2Srazky->Edit();
        dm.taMz2Srazky->FieldByName(QStringLiteral("Castka"))->SetAsFloat(1000);
        dm.taMz2Srazky->Post();
        dm.taMz2Pripl->Delete();
        EXPECT_DOUBLE_EQ(stored(dm, "Srazky", klic), 1000);
        EXPECT_DOUBLE_EQ(stored(dm, "Priplatky", klic), 0);
        EXPECT_EQ(mzdy.State(), dsBrowse);

        // locked: neither the wage nor an item changes, each refusal with the one message
        SetMzdaUkonceno(dm, klic, true);
        mzdy.Refresh();
        const std::pair<const char *, std::function<void()>> refused[] = {
            {"wage edit", [&] { mzdy.Edit(); }},
            {"wage delete", [&] { mzdy.Delete(); }},
            {"item insert", [&] { dm.taMz2Srazky->Append(); }},
            {"item edit", [&] { dm.taMz2Srazky->Edit(); }},
            {"item delete", [&] { dm.taMz2Nahr->Delete(); }},
        };
        for (const auto &[name, change] : refused) {
            SCOPED_TRACE(name);
            const std::size_t before = messages->Asked().size();
            EXPECT_THROW(change(), EAbort);
            ASSERT_EQ(messages->Asked().size(), before + 1);
            EXPECT_EQ(messages->Last().Text, kLocked);
            EXPECT_EQ(mzdy.State(), dsBrowse);
        }
        EXPECT_EQ(items(dm, klic), 3);
        SetMzdaUkonceno(dm, klic, false);
        mzdy.Refresh();

        // No keeps the wage with its items; Yes removes them all
        messages->Answer(IDNO);
        EXPECT_THROW(mzdy.Delete(), EAbort);
        EXPECT_EQ(items(dm, klic), 3);
        messages->Answer(IDYES);
        mzdy.Delete();
        EXPECT_EQ(items(dm, klic), 0);
        EXPECT_TRUE(
            dm.dbS()
                ->SelectValue(QStringLiteral("SELECT Klic FROM %1 WHERE Klic = ?").arg(GetSqlTableName(mzdy)), {klic})
                .isNull());
    });
}

// The record checks stop a save before anything is written: a wage of an employee not on the list, and
// an item the checks refuse leaves its wage's totals as they were.
TEST_F(MzdyRules, TheChecksRefuseASaveBeforeAnythingIsWritten)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        TFTable &mzdy = *dm.taMzdy;
        const int klic = newWage(dm);
        TUnattendedChecks unattended;
        mzdy.Append();
        mzdy.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("XX"));
        EXPECT_THROW(mzdy.Post(), EAbort);
        EXPECT_EQ(mzdy.State(), dsInsert);
        mzdy.Cancel();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(mzdy))).toInt(),
                  1);
        EXPECT_EQ(
            dm.dbS()
                ->SelectValue(QStringLiteral("SELECT Rok * 100 + Mesic FROM %1").arg(GetSqlTableName(*dm.taMParZpr)))
                .toInt(),
            200604);

        mzdy.Locate(QStringLiteral("Klic"), klic);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET MalaOrg = ?").arg(GetSqlTableName(*dm.taMParZpr)), {true});
        dm.taMParZpr->Refresh();
        dm.taMz2Neodpr->Append();
        dm.taMz2Neodpr->FieldByName(QStringLiteral("Castka"))->SetAsFloat(700);
        EXPECT_THROW(dm.taMz2Neodpr->Post(), EAbort);
        const QStringList refused = unattended.Take();
        EXPECT_TRUE(refused.contains(QStringLiteral("U malé organizace nezadávejte částku")))
            << refused.join(u'|').toStdString();
        dm.taMz2Neodpr->Cancel();
        EXPECT_EQ(items(dm, klic), 0);
        EXPECT_DOUBLE_EQ(stored(dm, "Neodpr", klic), 0);
        EXPECT_EQ(mzdy.State(), dsBrowse) << "the wage's edit for the item ends with it";
    });
}

// Choosing a wage component on a supplement, a component or an absence row gives the row the
// component's type, as the list of components holds it.
TEST_F(MzdyRules, AChosenComponentGivesTheItemItsType)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        for (const auto &[code, typ] : {std::pair{"PRESX", "P"}, {"SVATX", "S"}, {"ODMX", "O"}, {"NEMX", "N"}}) {
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Skladba, DruhSkladby, TypSkladby) VALUES (?, ?, ?)")
                                  .arg(GetSqlTableName(*dm.taSkladby)),
                              {QLatin1String(code), QStringLiteral("A"), QLatin1String(typ)});
        }
        dm.taSkladby->Refresh();
        newWage(dm);
        const struct
        {
            const char *Name;
            TFTable *Table;
            const char *First, *FirstTyp, *Second, *SecondTyp;
        } cases[] = {
            {"supplement", dm.taMz2Pripl, "PRESX", "P", "SVATX", "S"},
            {"compensation", dm.taMz2Nahr, "SVATX", "S", "ODMX", "O"},
            {"component", dm.taMz2Slozky, "ODMX", "O", "PRESX", "P"},
            {"absence", dm.taMz2Neodpr, "NEMX", "N", "ODMX", "O"},
        };
        for (const auto &c : cases) {
            TFTable &items = *c.Table;
            items.Append();
            items.FieldByName(QStringLiteral("Skladba"))->SetAsString(QLatin1String(c.First));
            EXPECT_EQ(items.FieldByName(QStringLiteral("TypSkladby"))->AsString(), QLatin1String(c.FirstTyp)) << c.Name;
            items.FieldByName(QStringLiteral("Skladba"))->SetAsString(QLatin1String(c.Second));
            EXPECT_EQ(items.FieldByName(QStringLiteral("TypSkladby"))->AsString(), QLatin1String(c.SecondTyp)) << c.Name;
            items.Cancel();
        }
    });
}

// A new compensation shortens the days worked when its component is a holiday ("D"), and not when it is
// another one; a stored compensation keeps what it says when its component changes.
TEST_F(MzdyRules, ANewCompensationShortensTheDaysWorkedOnlyAsAHoliday)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        for (const auto &[code, typ] : {std::pair{"DOVX", "D"}, {"PDOVX", "P"}})
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Skladba, DruhSkladby, TypSkladby) VALUES (?, ?, ?)")
                                  .arg(GetSqlTableName(*dm.taSkladby)),
                              {QLatin1String(code), QStringLiteral("N"), QLatin1String(typ)});
        dm.taSkladby->Refresh();
        const int klic = newWage(dm);
        TFTable &nahr = *dm.taMz2Nahr;
        const auto shortens = [&nahr] { return nahr.FieldByName(QStringLiteral("VlivNaOdpracD"))->AsBoolean(); };
        nahr.Append();
        nahr.FieldByName(QStringLiteral("Skladba"))->SetAsString(QStringLiteral("PDOVX"));
        EXPECT_FALSE(shortens()) << "paid-out holiday";
        nahr.FieldByName(QStringLiteral("Skladba"))->SetAsString(QStringLiteral("DOVX"));
        EXPECT_TRUE(shortens()) << "holiday";
        nahr.Cancel();

        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, KlicMzdy, Prac, Rok, Skladba, TypSkladby, VlivNaOdpracD) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)")
                              .arg(GetSqlTableName(nahr)),
                          {900, klic, QStringLiteral("P1"), 2006, QStringLiteral("PDOVX"), QStringLiteral("P"), false});
        nahr.Refresh();
        ASSERT_TRUE(nahr.Locate(QStringLiteral("Klic"), 900));
        nahr.Edit();
        nahr.FieldByName(QStringLiteral("Skladba"))->SetAsString(QStringLiteral("DOVX"));
        EXPECT_EQ(nahr.FieldByName(QStringLiteral("TypSkladby"))->AsString(), QStringLiteral("D"));
        EXPECT_FALSE(shortens()) << "a stored compensation keeps its flag";
        nahr.Cancel();
    });
}

// A holiday compensation keeps its employee's holiday account in its own unit: 3 days on an employee
// without an account create it with the entitlement, 2 days leave 2, a deletion 0; a wage deleted with
// its compensations gives their days back.
TEST_F(MzdyRules, AHolidayCompensationKeepsTheHolidayAccount)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const auto account = [&](const char *field) {
            return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Prac = ? AND Rok = ?")
                                             .arg(QLatin1String(field), GetSqlTableName(*dm.taZa2Dovol)),
                                         {QStringLiteral("P1"), 2006});
        };
        const int klic = newWage(dm);
        TFTable &nahr = *dm.taMz2Nahr;
        add(nahr, {{"TypSkladby", "D"}, {"Dny", 3.0}, {"Celkem", 2400.0}});
        EXPECT_DOUBLE_EQ(account("Narok").toDouble(), 20);
        EXPECT_DOUBLE_EQ(account("Vybrana").toDouble(), 3);
        nahr.Edit();
        nahr.FieldByName(QStringLiteral("Dny"))->SetAsFloat(2);
        nahr.Post();
        EXPECT_DOUBLE_EQ(account("Vybrana").toDouble(), 2);
        add(nahr, {{"TypSkladby", "P"}, {"Dny", 4.0}, {"Celkem", 3200.0}});
        EXPECT_DOUBLE_EQ(account("Proplacena").toDouble(), 4);
        nahr.Locate(QStringLiteral("TypSkladby"), QStringLiteral("D"));
        nahr.Delete();
        EXPECT_DOUBLE_EQ(account("Vybrana").toDouble(), 0);
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 4);

        messages->Answer(IDYES);
        dm.taMzdy->Delete();
        EXPECT_DOUBLE_EQ(account("Proplacena").toDouble(), 0);
        EXPECT_DOUBLE_EQ(account("Narok").toDouble(), 20);
    });
}

// An account that cannot be changed asks whether to save the compensation alone: No changes nothing,
// Yes saves the compensation without the account.
TEST_F(MzdyRules, ACompensationWhoseAccountFailsIsSavedAloneOnlyWhenTheUserSaysSo)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const int klic = newWage(dm);
        TFTable &nahr = *dm.taMz2Nahr;
        add(nahr, {{"TypSkladby", "D"}, {"Dny", 3.0}, {"Celkem", 2400.0}});
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*dm.taZa2Dovol)));
        messages->Answer(IDNO);
        EXPECT_THROW(nahr.Delete(), EAbort);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Neexistuje nadřízený záznam - Dovolená")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(items(dm, klic), 1);
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 3);
        messages->Answer(IDYES);
        nahr.Delete();
        EXPECT_EQ(items(dm, klic), 0);
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 0);
    });
}

// The first item of a wage not yet stored stores the wage with it, under the wage's key, and the wage's
// period becomes the processing period offered next.
TEST_F(MzdyRules, TheFirstItemOfANewWageStoresTheWageWithIt)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        TFTable &mzdy = *dm.taMzdy;
        mzdy.Append();
        mzdy.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P1"));
        mzdy.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(5);
        const int klic = mzdy.FieldByName(QStringLiteral("Klic"))->AsInteger();
        add(*dm.taMz2Davky, {{"Castka", 321.5}});
        EXPECT_EQ(mzdy.State(), dsBrowse);
        EXPECT_DOUBLE_EQ(stored(dm, "Davky", klic), 321.5);
        EXPECT_EQ(dm.taMz2Davky->FieldByName(QStringLiteral("KlicMzdy"))->AsInteger(), klic);
        EXPECT_EQ(dm.taMParZpr->FieldByName(QStringLiteral("Mesic"))->AsInteger(), 5);
        mzdy.Append();
        EXPECT_EQ(mzdy.FieldByName(QStringLiteral("Mesic"))->AsInteger(), 5);
        mzdy.Cancel();
    });
}

// A holiday account row another station holds in its edit is found before anything is written: the user
// is asked whether to save the compensation alone; No changes nothing, Yes saves it without the account.
TEST_F(MzdyRules, AnAccountHeldByAnotherStationIsAskedAboutBeforeTheUpdate)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seed(dm);
        const auto account = [&] {
            return dm.dbS()
                ->SelectValue(QStringLiteral("SELECT Vybrana FROM %1 WHERE Prac = ? AND Rok = ?")
                                  .arg(GetSqlTableName(*dm.taZa2Dovol)),
                              {QStringLiteral("P1"), 2006})
                .toDouble();
        };
        const int klic = newWage(dm);
        TFTable &nahr = *dm.taMz2Nahr;
        add(nahr, {{"TypSkladby", "D"}, {"Dny", 3.0}, {"Celkem", 2400.0}});
        ASSERT_DOUBLE_EQ(account(), 3);

        const TLockHooks own = dm.dbS()->LockHooks();
        TLockHooks held = own;
        held.LockRecord = [own](const QString &folder, const QString &table, const QString &key) {
            if (table.contains(QLatin1String("MDOVOL"), Qt::CaseInsensitive))
                throw EDBEngineError::recordLocked(table, QStringLiteral("Novák"));
            if (own.LockRecord)
                own.LockRecord(folder, table, key);
        };
        dm.dbS()->SetLockHooks(held);
        messages->Answer(IDNO);
        nahr.Edit();
        nahr.FieldByName(QStringLiteral("Dny"))->SetAsFloat(2);
        EXPECT_THROW(nahr.Post(), EAbort);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Záznam uzamčen uživatelem Novák.")))
            << messages->Last().Text.toStdString();
        EXPECT_DOUBLE_EQ(account(), 3);
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 3);
        messages->Answer(IDYES);
        nahr.Post();
        EXPECT_DOUBLE_EQ(account(), 3) << "the account waits for the maintenance's recount";
        EXPECT_DOUBLE_EQ(stored(dm, "DovolenaD", klic), 2);
        dm.dbS()->SetLockHooks(own);
    });
}
