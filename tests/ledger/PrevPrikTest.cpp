/*
 * Exercises payment orders from a new record's defaults, through the checks on header and items,
 * to the amounts that pass between an order, its items and the payables they pay. The fixture
 * stores a company, its main account and one address, fixes the current day and gives access to
 * two datasets, the orders and their items. Tests of stored data save an order first, because
 * items go under the current header, then add items and read the result back by SQL. Those reads
 * carry no WHERE, so they count on a single order and a single payable.
 */
#include "AccountingFixture.h"
#include "CheckHelpers.h"

#include "ledger/DataModL.h"
#include "ledger/PZPicker.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/PrevPrikP.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace {

// Monday 2 March 2026 is "today" for the orders.
const QDate kOrdersToday(2026, 3, 2);

// Payment orders on a company whose main account is 19-2000145399 at bank 0800 and whose default
// constant symbol is 0308; series "PP".
class PrevPrik : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', ImplKonSym = '0308'"));
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("HLAV")},
                                              {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                              {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                              {QStringLiteral("SpecSym"), QStringLiteral("77")},
                                              {QStringLiteral("Hlavni"), true}});
        // Bank data can come from three places that differ in value: the company has
        // 19-2000145399/0800 with symbol 77, this address 123457/0100 with symbol 5, and payable()
        // stores 2000145399/0800 with symbol 9. An assertion on an item's account thus shows which
        // source was used.
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Alfa s.r.o.")},
                                             {QStringLiteral("BaUcet"), QStringLiteral("123457")},
                                             {QStringLiteral("KodBanky"), QStringLiteral("0100")},
                                             {QStringLiteral("SpecSym"), QStringLiteral("5")}});
        // The company was changed by SQL and not through its dataset, so it is read again before
        // an order takes its defaults.
        dm->taFirma->Refresh();
        dm->taFirmaUct->Refresh();
        rules = &dmC->PrevPrik();
        // Keeps the issue date of new orders, and the weekdays counted from it, the same on
        // whatever day the tests run.
        rules->Today = [] { return kOrdersToday; };
        items = &dmC->PrevPrikP();
    }
    void TearDown() override
    {
        // A test can end with a record still being edited, also when an ASSERT leaves it early.
        // Items are cancelled before the order they belong to.
        cancelPending({dmC->taPrevPrikP, dmC->taPrevPrik});
        // The hook outlives the test, while the lambda put there refers to the test's local
        // variables, so it must not stay in place.
        TPZPickerServices::AskTakeOverBank.Reset();
        AccountingFixture::TearDown();
        g.reset();
    }

    TDatabase &db() { return *dmC->dbS(); }
    TFTable &order() { return *dmC->taPrevPrik; }
    TFTable &pp() { return *dmC->taPrevPrikP; }
    TField &f(const char *name) { return *order().FieldByName(name); }
    TField &item(const char *name) { return *pp().FieldByName(name); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().SelectValue(sql, params); }

    // Leaves the order unposted, for the caller to post or cancel. A new order has no due date, so
    // one is set: 2 March plus three days is Thursday 5 March, a working day that gives no
    // warning.
    void newOrder(const QString &doklad = QStringLiteral("PP0001"))
    {
        order().Append();
        f("Doklad").SetAsString(doklad);
        f("DatumSpl").SetValue(kOrdersToday.addDays(3));
    }
    // Stores the order and makes it current again. The refresh may move the cursor, and later
    // items go under the current order, so it is looked up by the two parts of PP0001, series and
    // number.
    void savedOrder()
    {
        newOrder();
        order().Post();
        order().Refresh();
        ASSERT_TRUE(order().Locate(QStringLiteral("DoklRada;DoklCislo"),
                                   QVariant(QVariantList{QStringLiteral("PP"), QStringLiteral("0001")})));
    }
    // Stores the item through Save() of the item rules, after which tests expect the header and
    // the payable to have followed. A payable is linked by series and number, FP001 as FP and 001;
    // DokladS is left alone, since setting it starts the take-over of the payable's data.
    void addItem(double castka, const QString &konSym, const QString &dokladS = {})
    {
        pp().Append();
        item("BaUcet").SetAsString(QStringLiteral("123457"));
        item("KodBanky").SetAsString(QStringLiteral("0100"));
        item("VarSym").SetAsString(QStringLiteral("2026001"));
        item("KonSym").SetAsString(konSym);
        item("Castka").SetAsFloat(castka);
        if (!dokladS.isEmpty()) {
            item("DoklSRada").SetAsString(dokladS.left(2));
            item("DoklSCislo").SetAsString(dokladS.mid(2));
        }
        items->Save();
    }
    // Stores a payable of 1000 with its series, of which uhrazeno is already paid. Its constant
    // symbol is empty, so that an item taking over its data has to fall back on the company's.
    void payable(const QString &dokladS, double uhrazeno = 0)
    {
        addRada(dokladS.left(2), QStringLiteral("PZ"), QStringLiteral("001"));
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Celkem, "
                                    "Uhrazeno, Text, Firma, BaUcet, KodBanky, SpecSym, VarSym, KonSym) "
                                    "VALUES (?, ?, ?, 'F', 'V', 1000, ?, 'Nájem', 'ALFA', '2000145399', '0800', '9', "
                                    "'555', '')"),
                     {dokladS.left(2), dokladS.mid(2), dokladS, uhrazeno});
    }
    // The records of the check tests are filled past the typed-value checks.
    void withoutValidation()
    {
        // With the handlers in place, a value such as the symbol 03a8 could be turned down on
        // assignment, before the checks have a record to look at.
        for (TFTable *t : {&order(), &pp()})
            for (int i = 0; i < t->FieldCount(); ++i)
                t->Fields(i)->OnValidate = nullptr;
    }
    // The column name is put into the statement's text because a name cannot be bound as a
    // parameter. A null column reads as 0.
    double header(const char *column)
    {
        return value(QStringLiteral("SELECT COALESCE(%1, 0) FROM CPREPR").arg(QString::fromLatin1(column))).toDouble();
    }

    TPrevPrikRules *rules = nullptr;
    TPrevPrikPRules *items = nullptr;
};

} // namespace

// Appending alone fills the record; nothing is posted. Currency and constant symbol come from
// LFIRMA, the account from the LFIRMAUC row marked Hlavni, and the bank's name follows from the
// code 0800.
TEST_F(PrevPrik, ANewOrderTakesTheCompanysDefaultsAndItsMainAccount)
{
    order().Append();
    EXPECT_EQ(f("Mena").AsString(), QStringLiteral("CZK"));
    EXPECT_EQ(f("KonSym").AsString(), QStringLiteral("0308"));
    EXPECT_EQ(f("NazevUctu").AsString(), QStringLiteral("HLAV"));
    EXPECT_EQ(f("BaUcet").AsString(), QStringLiteral("19-2000145399"));
    EXPECT_EQ(f("KodBanky").AsString(), QStringLiteral("0800"));
    EXPECT_EQ(f("SpecSym").AsString(), QStringLiteral("77"));
    EXPECT_EQ(f("Banka").AsString(), QStringLiteral("Česká spořitelna"));
    EXPECT_EQ(f("Datum").AsDateTime().date(), kOrdersToday);
    EXPECT_TRUE(f("DatumSpl").IsNull()) << "left to the user";
    EXPECT_DOUBLE_EQ(f("Celkem").AsFloat(), 0.0);
    EXPECT_EQ(f("PocetPolozek").AsInteger(), 0);
    EXPECT_FALSE(f("Inkaso").AsBoolean());
}

struct WorkDayRow
{
    const char *name;
    QDate datum, proposed;
};

// Easter Sunday of 2026 is 5 April, so the 3rd to the 6th are free without a break. Starting from
// the 3rd or the 4th, a step over the weekend alone would stop at Easter Monday; the first working
// day is Tuesday the 7th.
const WorkDayRow kWorkDays[] = {
    {"a Friday proposes the Friday itself", QDate(2026, 3, 6), QDate(2026, 3, 6)},
    {"a Saturday proposes the next Monday", QDate(2026, 3, 7), QDate(2026, 3, 9)},
    {"a Sunday proposes the next day", QDate(2026, 3, 8), QDate(2026, 3, 9)},
    {"the Saturday before Easter skips Easter Monday", QDate(2026, 4, 4), QDate(2026, 4, 7)},
    {"Good Friday is no working day", QDate(2026, 4, 3), QDate(2026, 4, 7)},
};

// DefaultValue proposes a value from the issue date in the record, and the test compares it
// without storing it. The same call serves the currency and an item's constant symbol, the latter
// with no item appended.
TEST_F(PrevPrik, TheProposedDueDateIsTheFirstWorkingDayFromTheIssue)
{
    for (const WorkDayRow &row : kWorkDays) {
        SCOPED_TRACE(row.name);
        order().Append();
        f("Datum").SetValue(row.datum);
        EXPECT_EQ(rules->DefaultValue(f("DatumSpl")).toDate(), row.proposed);
        order().Cancel();
    }
    order().Append();
    EXPECT_EQ(rules->DefaultValue(f("Mena")).toString(), QStringLiteral("CZK"));
    EXPECT_EQ(rules->DefaultValue(item("KonSym")).toString(), QStringLiteral("0308"));
    order().Cancel();
}

struct HeaderCheckRow
{
    const char *name;
    std::function<void(TFTable &)> fill;
    QStringList errors, warnings;
};

// Each row starts from a valid new order, changes at most one field, runs both checks and cancels,
// so PP0001 can be used again. The lists are compared whole: a missing, extra or differently
// ordered message fails the row.
TEST_F(PrevPrik, HeaderChecksGiveTheirMessages)
{
    withoutValidation();
    const QString passed = QStringLiteral("Prošlé datum splatnosti.");
    const QString before = QStringLiteral("Datum splatnosti je starší než datum (okamžik) vystavení. Nastavte správně "
                                          "datum vystavení a splatnosti.");
    const QString freeDay = QStringLiteral("Datum splatnosti připadá na volný den (sobota, neděle nebo svátek). Pokud "
                                           "vaše banka provádí příkazy k úhradě jen v pracovní dny, upravte datum "
                                           "splatnosti.");
    // Digits are weighted 1, 2, 4, 8, 5, 10 and so on from the right, and the sum must divide by
    // 11. For 19 it is 9*1 + 1*2 = 11, which passes. In 1-9 the parts give 1 and 9, and both fail,
    // though the same digits joined would pass.
    const QString modulo =
        QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.");
    const QString slash = QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky "
                                         "zadejte do samostatného údaje.");
    // Name and value are captured by copy, because the returned function runs later in the loop,
    // when the parameters of this call are gone.
    const auto set = [](const char *name, const QVariant &v) {
        return [=](TFTable &t) { t.FieldByName(name)->SetValue(v); };
    };
    const HeaderCheckRow rows[] = {
        {"a valid order", [](TFTable &) {}, {}, {}},
        {"an empty due date on a new order gives four warnings",
         set("DatumSpl", QVariant()),
         {},
         {QStringLiteral("Nezadaná hodnota údaje DatumSpl. Údaj musí obsahovat nějakou hodnotu, zadejte ji."), passed,
          before, freeDay}},
        {"a due date of today is not passed", set("DatumSpl", kOrdersToday), {}, {}},
        {"yesterday, a Sunday, is passed, before the issue and free",
         set("DatumSpl", kOrdersToday.addDays(-1)),
         {},
         {passed, before, freeDay}},
        {"a Saturday is a free day", set("DatumSpl", QDate(2026, 3, 7)), {}, {freeDay}},
        {"19 passes the weighted-digit test", set("BaUcet", QStringLiteral("19")), {}, {}},
        {"prefix and number are tested apart: 1-9 fails", set("BaUcet", QStringLiteral("1-9")), {}, {modulo}},
        {"a valid prefix and number", set("BaUcet", QStringLiteral("19-2000145399")), {}, {}},
        {"1-8 fails", set("BaUcet", QStringLiteral("1-8")), {}, {modulo}},
        {"an account with a slash gets both warnings",
         set("BaUcet", QStringLiteral("2000145399/0800")),
         {},
         {modulo, slash}},
        {"an unknown bank code is a warning",
         set("KodBanky", QStringLiteral("9999")),
         {},
         {QStringLiteral("Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank.")}},
        {"an account without a bank code",
         set("KodBanky", QVariant()),
         {QStringLiteral("Nezadaná hodnota údaje KodBanky. Údaj musí obsahovat nějakou hodnotu, zadejte ji."),
          QStringLiteral("Neúplné číslo bankovního účtu - chybí kód banky. Zadejte kód banky do odpovídajícího "
                         "údaje.")},
         {}},
        {"a bank code without an account",
         set("BaUcet", QVariant()),
         {QStringLiteral("Nezadaná hodnota údaje BaUcet. Údaj musí obsahovat nějakou hodnotu, zadejte ji."),
          QStringLiteral("Neúplné číslo bankovního účtu - chybí číslo účtu. Zadejte číslo účtu do odpovídajícího "
                         "údaje.")},
         {}},
        {"symbols are digits only",
         set("KonSym", QStringLiteral("03a8")),
         {QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
         {}},
    };
    for (const HeaderCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        newOrder();
        row.fill(order());
        TCheckList errors, warnings;
        CheckPrevPrikErrors(*dmC, errors, nullptr);
        // The due date is measured against the day passed in: 2 March is still in time, 1 March is
        // late. That Sunday also precedes the issue date and is a free day, hence its three
        // warnings.
        CheckPrevPrikWarnings(*dmC, warnings, nullptr, kOrdersToday);
        EXPECT_EQ(CheckTexts(errors), row.errors);
        EXPECT_EQ(CheckTexts(warnings), row.warnings);
        order().Cancel();
    }
}

// A new order with this due date would be warned, but this one is saved and then edited. Only the
// absence of that one text is tested; other warnings on the due date may still come.
TEST_F(PrevPrik, AnEditedOrderIsNotWarnedOfAPassedDueDate)
{
    savedOrder();
    order().Edit();
    f("DatumSpl").SetValue(kOrdersToday.addDays(-1));
    TCheckList warnings;
    CheckPrevPrikWarnings(*dmC, warnings, nullptr, kOrdersToday);
    EXPECT_FALSE(CheckTexts(warnings).contains(QStringLiteral("Prošlé datum splatnosti.")));
    order().Cancel();
}

// Items need a saved order above them. An unknown bank code, merely a warning in the header, is an
// error here, while a zero amount and a failed modulo 11 test remain warnings.
TEST_F(PrevPrik, ItemChecksGiveTheirMessages)
{
    withoutValidation();
    savedOrder();
    struct Row
    {
        const char *name;
        std::function<void()> fill;
        QStringList errors, warnings;
    };
    const Row rows[] = {
        {"a valid item", [] {}, {}, {}},
        {"an unknown bank code stops an item",
         [&] { item("KodBanky").SetAsString(QStringLiteral("9999")); },
         {QStringLiteral("Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank.")},
         {}},
        {"a missing variable symbol",
         [&] { item("VarSym").Clear(); },
         {QStringLiteral("Nezadaná hodnota údaje VarSym. Údaj musí obsahovat nějakou hodnotu, zadejte ji.")},
         {}},
        {"a specific symbol with a letter",
         [&] { item("SpecSym").SetAsString(QStringLiteral("1x")); },
         {QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
         {}},
        {"a zero amount", [&] { item("Castka").SetAsFloat(0); }, {}, {QStringLiteral("Nulová nebo záporná častka.")}},
        {"an account failing the test",
         [&] { item("BaUcet").SetAsString(QStringLiteral("1-8")); },
         {},
         {QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pp().Append();
        item("BaUcet").SetAsString(QStringLiteral("123457"));
        item("KodBanky").SetAsString(QStringLiteral("0100"));
        item("VarSym").SetAsString(QStringLiteral("2026001"));
        item("KonSym").SetAsString(QStringLiteral("0308"));
        item("Castka").SetAsFloat(100);
        row.fill();
        TCheckList errors, warnings;
        CheckPrevPrikPErrors(*dmC, errors, nullptr);
        CheckPrevPrikPWarnings(*dmC, warnings, nullptr);
        EXPECT_EQ(CheckTexts(errors), row.errors);
        EXPECT_EQ(CheckTexts(warnings), row.warnings);
        pp().Cancel();
    }
}

// The rows build on one another in a single order: 100, 150, 175. The header keeps a constant
// symbol only while its items agree on it, so 0008 beside 0308 empties it, and removing that item
// brings 0308 back.
TEST_F(PrevPrik, TheHeaderHoldsTheSumCountAndCommonSymbolOfItsItems)
{
    savedOrder();
    struct Row
    {
        const char *name;
        double castka;
        const char *konSym;
        double celkem;
        int count;
        const char *common;
    };
    const Row added[] = {
        {"one item", 100, "0308", 100, 1, "0308"},
        {"the same symbol", 50, "0308", 150, 2, "0308"},
        {"another symbol empties the common one", 25, "0008", 175, 3, ""},
    };
    for (const Row &row : added) {
        SCOPED_TRACE(row.name);
        addItem(row.castka, QString::fromLatin1(row.konSym));
        EXPECT_DOUBLE_EQ(header("Celkem"), row.celkem);
        EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM CPREPR")).toInt(), row.count);
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(KonSym, '') FROM CPREPR")).toString(),
                  QString::fromLatin1(row.common));
    }
    // Delete() takes the current record, so the cursor has to stand on the item of 25 with symbol
    // 0008; 175 - 25 leaves 150.
    pp().Refresh();
    pp().Last();
    items->Delete();
    EXPECT_DOUBLE_EQ(header("Celkem"), 150.0);
    EXPECT_EQ(value(QStringLiteral("SELECT KonSym FROM CPREPR")).toString(), QStringLiteral("0308"))
        << "deleting that item restores the common symbol";
}

// The payable's share follows the item: 400 when added, 300 after the edit, because the new amount
// replaces the old one instead of adding up to 700, and 0 after the delete. DatumPrevPrik takes
// the order's due date, 5 March, not its issue date, and is emptied with the share.
TEST_F(PrevPrik, AnItemKeepsThePayableInformed)
{
    payable(QStringLiteral("FP001"));
    savedOrder();
    addItem(400, QStringLiteral("0308"), QStringLiteral("FP001"));
    const auto covered = [&] { return value(QStringLiteral("SELECT UhrazenoPrevPrik FROM CPZ")).toDouble(); };
    EXPECT_DOUBLE_EQ(covered(), 400.0);
    EXPECT_EQ(value(QStringLiteral("SELECT DatumPrevPrik FROM CPZ")).toDate(), kOrdersToday.addDays(3));
    pp().Refresh();
    pp().First();
    pp().Edit();
    item("Castka").SetAsFloat(300);
    items->Save();
    EXPECT_DOUBLE_EQ(covered(), 300.0);
    pp().Refresh();
    pp().First();
    items->Delete();
    EXPECT_DOUBLE_EQ(covered(), 0.0);
    EXPECT_TRUE(value(QStringLiteral("SELECT DatumPrevPrik FROM CPZ")).isNull());
}

// One item pays FP001 and the other no payable; both have to go with the header. The payable must
// lose its 400 just as if the item had been deleted alone.
TEST_F(PrevPrik, DeletingAnOrderTakesItsItemsAndTheirSharesAlong)
{
    payable(QStringLiteral("FP001"));
    savedOrder();
    addItem(400, QStringLiteral("0308"), QStringLiteral("FP001"));
    addItem(100, QStringLiteral("0308"));
    order().Refresh();
    order().First();
    order().Delete();
    EXPECT_EQ(count(QStringLiteral("CPREPR")), 0);
    EXPECT_EQ(count(QStringLiteral("CPREPRP")), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UhrazenoPrevPrik FROM CPZ")).toDouble(), 0.0);
    EXPECT_FALSE(db().InTransaction());
}

// Setting DokladS starts the take-over. Of 1000 the payable has 250 paid, so 750 replaces the
// typed 99. The payee is filled in as well, yet the payable's account has to win over the one ALFA
// has in the address book.
TEST_F(PrevPrik, TakingAPayableOverCopiesItsAccountAndRemainingAmount)
{
    payable(QStringLiteral("FP001"), 250);
    savedOrder();
    std::vector<bool> shownAmounts;
    // Answers in place of the user: the assignment in the return sets takeData for the caller and
    // gives true as the result. showAmount is kept for the comparison below.
    TPZPickerServices::AskTakeOverBank = [&](TdmC &, const QString &dokladS, bool showAmount, bool &takeData,
                                             QVariantList &) {
        EXPECT_EQ(dokladS, QStringLiteral("FP001"));
        shownAmounts.push_back(showAmount);
        return takeData = true;
    };
    pp().Append();
    item("Castka").SetAsFloat(99);
    item("DokladS").SetAsString(QStringLiteral("FP001"));
    EXPECT_EQ(item("Firma").AsString(), QStringLiteral("ALFA"));
    EXPECT_EQ(item("BaUcet").AsString(), QStringLiteral("2000145399")) << "the payable's, not the address book's";
    EXPECT_EQ(item("KodBanky").AsString(), QStringLiteral("0800"));
    EXPECT_EQ(item("SpecSym").AsString(), QStringLiteral("9"));
    EXPECT_EQ(item("VarSym").AsString(), QStringLiteral("555"));
    EXPECT_EQ(item("KonSym").AsString(), QStringLiteral("0308")) << "the company's when the payable has none";
    EXPECT_EQ(item("Poznamka").AsString(), QStringLiteral("Nájem"));
    EXPECT_DOUBLE_EQ(item("Castka").AsFloat(), 750.0) << "the remaining amount over the typed one";
    EXPECT_EQ(shownAmounts, std::vector<bool>{false}) << "an amount was typed";
    items->Save();

    // a second order item for the same payable is warned of the first order
    pp().Append();
    item("DokladS").SetAsString(QStringLiteral("FP001"));
    EXPECT_TRUE(std::any_of(messages->Asked().begin(), messages->Asked().end(), [](const MessageRequest &r) {
        return r.Text ==
               QStringLiteral("Upozornění: na uhrazovaný doklad FP001 byl již vystaven příkaz k úhradě PP0001.");
    }));
    pp().Cancel();
}

TEST_F(PrevPrik, ThePayeeBringsItsBankData)
{
    savedOrder();
    pp().Append();
    item("Firma").SetAsString(QStringLiteral("ALFA"));
    EXPECT_EQ(item("BaUcet").AsString(), QStringLiteral("123457"));
    EXPECT_EQ(item("KodBanky").AsString(), QStringLiteral("0100"));
    EXPECT_EQ(item("SpecSym").AsString(), QStringLiteral("5"));
    pp().Cancel();
}

// With Interactive off the warning is still given, exactly once, and the payable's data is taken
// over although no answer to the question is set up here.
TEST_F(PrevPrik, AnOrderAlreadyPayingThePayableIsNamedAlsoWithoutTheUser)
{
    payable(QStringLiteral("FP001"));
    savedOrder();
    addItem(100, QStringLiteral("0308"), QStringLiteral("FP001"));
    // addItem() sets only series and number, so the full designation is written to the stored item
    // by SQL.
    db().ExecSQL(QStringLiteral("UPDATE CPREPRP SET DokladS = 'FP001'"));
    dmC->Interactive = false;
    pp().Append();
    item("DokladS").SetAsString(QStringLiteral("FP001"));
    dmC->Interactive = true;
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Příkazy k úhradě"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Upozornění: na uhrazovaný doklad FP001 byl již vystaven příkaz k úhradě PP0001."));
    EXPECT_EQ(item("BaUcet").AsString(), QStringLiteral("2000145399")) << "taken over unasked";
    pp().Cancel();
}

// Items carry the series and number of their order, so a new designation has to reach them too.
// Setting the field only brings a message; Cancel() leaves the items at 0001 and Post() moves them
// to 0007. Moved any earlier, they would lose their order when the edit is cancelled.
TEST_F(PrevPrik, AChangedDesignationMovesTheItemsWithTheSave)
{
    savedOrder();
    addItem(100, QStringLiteral("0308"));
    order().Edit();
    f("Doklad").SetAsString(QStringLiteral("PP0007"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Původní "
                                                    "hodnoty záznamu můžete vrátit klávesou Esc."));
    EXPECT_EQ(value(QStringLiteral("SELECT DoklCislo FROM CPREPRP")).toString(), QStringLiteral("0001"))
        << "nothing moves before the save";
    order().Cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT DoklCislo FROM CPREPRP")).toString(), QStringLiteral("0001"));

    order().Edit();
    f("Doklad").SetAsString(QStringLiteral("PP0007"));
    order().Post();
    EXPECT_EQ(value(QStringLiteral("SELECT DoklCislo FROM CPREPRP")).toString(), QStringLiteral("0007"));
    EXPECT_FALSE(db().InTransaction());
}

// With no form open, a run nobody watches (an import) is refused by an item's errors, which it keeps for
// its report.
TEST_F(PrevPrik, WithNoFormAnUnattendedRunIsRefusedByAnItemsErrors)
{
    savedOrder();
    // Taken after the order is saved, so the comparison below shows that the refused item changed
    // neither the items nor the header's totals.
    const QStringList before = tableRows(QStringLiteral("CPREPRP")) + tableRows(QStringLiteral("CPREPR"));
    TUnattendedChecks run;
    // The fields are set here one by one because addItem() would fill VarSym, whose absence is the
    // single error expected.
    pp().Append();
    item("BaUcet").SetAsString(QStringLiteral("123457"));
    item("KodBanky").SetAsString(QStringLiteral("0100"));
    item("KonSym").SetAsString(QStringLiteral("0308"));
    item("Castka").SetAsFloat(100);
    EXPECT_THROW(pp().Post(), EAbort);
    EXPECT_EQ(tableRows(QStringLiteral("CPREPRP")) + tableRows(QStringLiteral("CPREPR")), before);
    EXPECT_EQ(run.Take(), QStringList{QStringLiteral(
                              "Nezadaná hodnota údaje VarSym. Údaj musí obsahovat nějakou hodnotu, zadejte ji.")});
    pp().Cancel();
}
