/*
 * Runs CreatePrevPrikZPZ, which makes one payment order out of a list of receivables and payables,
 * and checks what it stores and what it refuses. The fixture turns the rows of one table into
 * records PZ001 to PZ008, and the same table holds the outcome expected for each. One test follows
 * every record into the order, its items and the record's own share; another runs twice over one
 * record. The others make the run fail and compare snapshots of the tables, since a run has to
 * store everything or nothing.
 */
#include "AccountingFixture.h"

#include "ledger/DataModL.h"
#include "ledger/PrevPrikZPZ.h"

#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/TestServer.h"

#include <QDate>

namespace {

// Monday 2 March 2026: the orders made from the records are dated and due that day.
const QDate kZPZToday(2026, 3, 2);

// A receivable or payable marked for the run, and what the run makes of it.
struct ZPZRow
{
    const char *name;
    const char *smer;  // SmerPlatby
    const char *typ;   // TypDokladu
    const char *mena;  // empty: the company's
    double celkem;
    double uhrazeno;
    double item;       // the item's amount; 0: no item
    bool named;        // named in the message as not money the firm sends
};

// A row's place gives its number, and tests name PZ001, PZ004 and PZ008 directly, so a row put in
// between shifts them. The first pays 1000 - 200 = 800, the fourth turns -250 into a payment of
// 250, and the last rounds 100.004 to 100. Paid, overpaid and foreign-currency records give no
// item but are not named in the message either; only the second and third are.
const ZPZRow kZPZRows[] = {
    {"PayablePartlyPaid", "V", "F", "", 1000, 200, 800, false},
    {"ReceivableIsNotSent", "P", "F", "", 500, 0, 0, true},
    {"CreditNoteOfAPayableIsNotSent", "V", "D", "", -300, 0, 0, true},
    {"CreditNoteOfAReceivableIsSent", "P", "D", "", -250, 0, 250, false},
    {"PaidPayableGivesNoItem", "V", "F", "", 1000, 1000, 0, false},
    {"OverpaidPayableGivesNoItem", "V", "F", "", 1000, 1100, 0, false},
    {"PayableInAnotherCurrencyGivesNoItem", "V", "F", "EUR", 400, 0, 0, false},
    {"AmountRoundedToHalere", "V", "Z", "", 100.004, 0, 100, false},
};

// Payment orders of series "PP" made from receivables and payables of series "PZ"; the company pays from
// its main account 19-2000145399/0800 and its default constant symbol is 0308.
class PrevPrikZPZRun : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("001"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', ImplKonSym = '0308'"));
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("HLAV")},
                                              {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                              {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                              {QStringLiteral("SpecSym"), QStringLiteral("77")},
                                              {QStringLiteral("Hlavni"), true}});
        dm->taFirma->Refresh();
        dm->taFirmaUct->Refresh();
        int n = 0;
        for (const ZPZRow &row : kZPZRows)
            record(QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')), row);
        dmC->taPZ->Refresh();
    }
    void TearDown() override
    {
        cancelPending({dmC->taPrevPrikP, dmC->taPrevPrik});
        AccountingFixture::TearDown();
    }

    TDatabase &db() { return *dmC->dbS(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().SelectValue(sql, params); }

    // The row's name goes into Text, from where it should reach the item's Poznamka, and the
    // variable symbol is 55 and the number, 55004 for PZ004. Each item can so be traced to its
    // record.
    void record(const QString &cislo, const ZPZRow &row)
    {
        db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, SmerPlatby, TypDokladu, Mena, "
                                    "Celkem, Uhrazeno, Text, Firma, BaUcet, KodBanky, SpecSym, VarSym, KonSym) "
                                    "VALUES ('PZ', ?, ?, ?, ?, ?, ?, ?, ?, 'ALFA', '2000145399', '0100', '9', ?, ?)"),
                     {cislo, QString(QStringLiteral("PZ") + cislo), QString::fromLatin1(row.smer),
                      QString::fromLatin1(row.typ), QString::fromLatin1(row.mena), row.celkem, row.uhrazeno,
                      QString::fromLatin1(row.name), QString(QStringLiteral("55") + cislo),
                      // a record without a constant symbol takes the company's
                      cislo == u"001" ? QString() : QStringLiteral("0558")});
    }
    static QStringList allRecords()
    {
        QStringList doklady;
        for (int n = 1; n <= int(std::size(kZPZRows)); ++n)
            doklady << QStringLiteral("PZ%1").arg(n, 3, 10, QLatin1Char('0'));
        return doklady;
    }
    TPrevPrikZPZ run(const QStringList &doklady)
    {
        return CreatePrevPrikZPZ(*dmC, QStringLiteral("PP"), doklady, kZPZToday);
    }
    // Holds orders, items, records and the number series. With LDOKLADY among them, a failed run
    // that used up an order number would show as a difference too.
    QStringList snapshot()
    {
        return tableRows(QStringLiteral("CPREPR")) + tableRows(QStringLiteral("CPREPRP")) +
               tableRows(QStringLiteral("CPZ")) + tableRows(QStringLiteral("LDOKLADY"));
    }
};

} // namespace

// The totals are added up from the table while its rows are checked: 800 + 250 + 100 gives an
// order of 1150 with three items, and PZ002 and PZ003 are the ones named.
TEST_F(PrevPrikZPZRun, OnlyMoneyTheFirmSendsBecomesAnItem)
{
    const TPrevPrikZPZ made = run(allRecords());

    EXPECT_EQ(made.Doklad, QStringLiteral("PP0001"));
    QStringList named;
    int items = 0;
    double celkem = 0;
    int n = 0;
    for (const ZPZRow &row : kZPZRows) {
        SCOPED_TRACE(row.name);
        const QString dokladS = QStringLiteral("PZ%1").arg(++n, 3, 10, QLatin1Char('0'));
        if (row.named)
            named << dokladS;
        const QVariant castka = value(QStringLiteral("SELECT Castka FROM CPREPRP WHERE DokladS = ?"), {dokladS});
        const double share = value(QStringLiteral("SELECT COALESCE(UhrazenoPrevPrik, 0) FROM CPZ WHERE DokladS = ?"),
                                   {dokladS})
                                 .toDouble();
        if (row.item == 0) {
            // Without an item the query may give an invalid or a null value; both count as no
            // item.
            EXPECT_FALSE(castka.isValid() && !castka.isNull()) << "no item";
            EXPECT_DOUBLE_EQ(share, 0.0);
            continue;
        }
        ++items;
        celkem += row.item;
        EXPECT_DOUBLE_EQ(castka.toDouble(), row.item);
        EXPECT_DOUBLE_EQ(share, row.item) << "the record keeps what was sent to the bank";
        EXPECT_EQ(value(QStringLiteral("SELECT DatumPrevPrik FROM CPZ WHERE DokladS = ?"), {dokladS}).toDate(),
                  kZPZToday);
        EXPECT_EQ(value(QStringLiteral("SELECT DoklSRada || DoklSCislo || '|' || Firma || '|' || BaUcet || '/' || "
                                       "KodBanky || '|' || VarSym || '|' || Poznamka FROM CPREPRP WHERE DokladS = ?"),
                        {dokladS})
                      .toString(),
                  QStringLiteral("%1|ALFA|2000145399/0100|55%2|%3").arg(dokladS, dokladS.mid(2), row.name));
    }
    EXPECT_EQ(made.Polozky, items);
    EXPECT_EQ(made.NejsouPlatbou, named);
    EXPECT_EQ(value(QStringLiteral("SELECT KonSym FROM CPREPRP WHERE DokladS = 'PZ001'")).toString(),
              QStringLiteral("0308"));
    EXPECT_EQ(value(QStringLiteral("SELECT Doklad || '|' || BaUcet || '/' || KodBanky || '|' || NazevUctu || '|' || "
                                   "Mena FROM CPREPR"))
                  .toString(),
              QStringLiteral("PP0001|19-2000145399/0800|HLAV|CZK"));
    EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM CPREPR")).toInt(), items);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Celkem FROM CPREPR")).toDouble(), celkem);
    EXPECT_EQ(value(QStringLiteral("SELECT DatumSpl FROM CPREPR")).toDate(), kZPZToday);
    // The order took 0001, so the series has to stand at the next number.
    EXPECT_EQ(value(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'PP'")).toString(),
              QStringLiteral("0002"));
    EXPECT_TRUE(NejsouPlatbouText(made.NejsouPlatbou).contains(QStringLiteral("PZ002, PZ003")));
}

// An order does not count as payment: Uhrazeno stays 200, so the second run again finds 800 left
// and pays it once more. The share sent to the bank grows to 800 + 800 = 1600, above the record's
// total of 1000.
TEST_F(PrevPrikZPZRun, ASecondRunAddsTheShareAgain)
{
    run({QStringLiteral("PZ001")});
    const TPrevPrikZPZ second = run({QStringLiteral("PZ001")});
    EXPECT_EQ(second.Doklad, QStringLiteral("PP0002"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UhrazenoPrevPrik FROM CPZ WHERE DokladS = 'PZ001'")).toDouble(),
                     1600.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Celkem - Uhrazeno FROM CPZ WHERE DokladS = 'PZ001'")).toDouble(),
                     800.0);
}

TEST_F(PrevPrikZPZRun, AFailureHalfWayLeavesNothing)
{
    const QStringList before = snapshot();
    {
        // Refuses the update of PZ004, which lies between PZ001 and PZ008, the other two records
        // that give an item. The inner block ends the refusal before the tables are compared.
        const RefusedWrite refused(db(), QStringLiteral("CPZ"), RefusedWrite::Kind::Update,
                                   QStringLiteral("DoklSCislo"), QStringLiteral("004"));
        EXPECT_ANY_THROW(run(allRecords()));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db().InTransaction());
    ASSERT_FALSE(messages->Asked().empty()) << "the failure is told";
}

TEST_F(PrevPrikZPZRun, WithoutTheRightToAddOrdersNothingIsMade)
{
    const QStringList before = snapshot();
    // The right is withdrawn at all four levels listed and for both numbers, so that none of these
    // is left to permit the new order.
    for (int level : {rlAppend, rlEditOwn, rlEditAll, rlFull})
        for (int firma : {5, 1})
            CurrentUser().SetRightState(firma, 1030, rsNotGranted, level);
    EXPECT_THROW(run(allRecords()), EAbort);
    EXPECT_EQ(snapshot(), before);
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
}

namespace {

// What stops a run before anything is stored: the payment orders' own checks, also without their window.
struct ZPZRefusalRow
{
    const char *name;
    // An SQL statement run before the attempt, to spoil the data the fixture has stored.
    const char *setUp;
    // The beginning of the expected text; the reason that follows it is not compared.
    const char *message;
};

class PrevPrikZPZRefused : public PrevPrikZPZRun, public testing::WithParamInterface<ZPZRefusalRow>
{};

} // namespace

TEST_P(PrevPrikZPZRefused, NothingIsStored)
{
    db().ExecSQL(QString::fromUtf8(GetParam().setUp));
    // The statement may have deleted the account behind the dataset's back, so it is read again.
    // The snapshot comes after the statement, or the test's own change would count as a
    // difference.
    dm->taFirmaUct->Refresh();
    const QStringList before = snapshot();
    try {
        run(allRecords());
        ADD_FAILURE() << "the run was not refused";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(GetParam().message))) << e.Message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db().InTransaction());
}

// PZ008 is the last record, so a fault in it has to stop the order for the records before it as
// well. The row names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrevPrikZPZRefused,
    testing::Values(ZPZRefusalRow{"WithoutAnOwnAccount", "DELETE FROM LFIRMAUC", "Příkaz k úhradě nelze vytvořit: "},
                    ZPZRefusalRow{"APayableWithoutAnAccount", "UPDATE CPZ SET BaUcet = NULL WHERE DoklSCislo = '008'",
                                  "Položku příkazu k úhradě pro záznam PZ008 nelze vytvořit: "}),
    [](const testing::TestParamInfo<ZPZRefusalRow> &info) { return std::string(info.param.name); });
