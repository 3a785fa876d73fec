/*
 * Runs UpdatePZFromItem against a real CPZ table and reads the result back with plain SQL. The
 * fixture stores two unpaid records. Each case passes the item's former and present payment plus a
 * deletion flag, and the records must end with the amount, state and date that follow from them.
 * The last test takes the table away to see how a failure is reported inside a unit of work and
 * outside one.
 */
#include "AccountingFixture.h"

#include "ledger/ItemPayment.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>

#include <optional>

namespace {

// Two receivables of 1000 (PZ0001, PZ0002) that items pay.
class ItemPayment : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the rows below would be added through a module that may not be there.
        if (HasFatalFailure())
            return;
        for (const char *cislo : {"0001", "0002"})
            addRow(*dmC->taPZ, {{"DoklSRada", QStringLiteral("PZ")},
                                {"DoklSCislo", QString::fromLatin1(cislo)},
                                {"DokladS", QString(QStringLiteral("PZ") + QString::fromLatin1(cislo))},
                                {"TypDokladu", QStringLiteral("F")},
                                {"Celkem", 1000.0},
                                {"CelkemVlastni", 1000.0},
                                {"Uhrazeno", 0.0},
                                {"UhrazVlastni", 0.0},
                                {"StavUhrad", QStringLiteral("N")}});
    }

    // The one amount fills both amount members. The default date of 5 March differs from the 1
    // March of the first payment in APaymentFollowsItsItem.
    static TItemUhrada pays(const char *cislo, double castka, const QDate &datum = QDate(2026, 3, 5))
    {
        return {QStringLiteral("PZ"), QString::fromLatin1(cislo), castka, castka, datum};
    }

    struct TPaid
    {
        double uhrazeno;
        QString stav;
        QString datum;
        // Compares the doubles exactly, which works because the expected amounts are whole
        // numbers.
        bool operator==(const TPaid &) const = default;
    };
    TPaid paid(const char *cislo)
    {
        const QString where = QStringLiteral(" FROM CPZ WHERE DoklSCislo = '%1'").arg(QString::fromLatin1(cislo));
        // Runs a separate SELECT for each column. The number is pasted into the SQL text, so
        // paid() suits only plain literals such as "0001".
        auto value = [&](const char *column) {
            return dmC->dbS()->SelectValue(QStringLiteral("SELECT ") + QString::fromLatin1(column) + where);
        };
        // A record without a payment date gives an empty string here, so TPaid can be compared
        // without a special case for null.
        return {value("Uhrazeno").toDouble(), value("StavUhrad").toString(),
                value("DatumPoslUhrady").isNull() ? QString()
                                                  : value("DatumPoslUhrady").toDate().toString(Qt::ISODate)};
    }
};

struct TStepRow
{
    const char *name;
    // An empty optional stands for an item with no former state. TItemUhrada{} is different: the
    // item existed but paid nothing.
    std::optional<TItemUhrada> old;
    TItemUhrada now;
    bool deleting;
    double first, second; // paid amounts of PZ0001 and PZ0002 afterwards, from 100 paid on PZ0001
};

TEST_F(ItemPayment, APaymentFollowsItsItem)
{
    const TItemUhrada hundred{QStringLiteral("PZ"), QStringLiteral("0001"), 100, 100, QDate(2026, 3, 1)};
    const TStepRow rows[] = {
        {"AnEditRaisesTheAmountByTheDifference", hundred, pays("0001", 120), false, 120, 0},
        {"APaymentMovedToAnotherRecordLeavesTheFirst", hundred, pays("0002", 120), false, 0, 120},
        {"ADeletedItemTakesItsPaymentBack", hundred, hundred, true, 0, 0},
        {"AnItemThatNoLongerPaysTakesItsPaymentBack", hundred, TItemUhrada{}, false, 0, 0},
        {"ARecordThatDoesNotExistIsPassedOver", hundred, pays("0099", 50), false, 0, 0},
        // another item that paid nothing before: the first payment stays where it is
        {"AnItemThatStartsPayingAddsItsWholeAmount", TItemUhrada{}, pays("0002", 120), false, 100, 120},
    };
    for (const TStepRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one database. Without this reset the second row would start from 120 and
        // the first payment would bring PZ0001 to 220 instead of 100.
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 0, UhrazVlastni = 0, StavUhrad = 'N'"));
        ASSERT_TRUE(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), std::nullopt, hundred, false));
        EXPECT_EQ(paid("0001"), (TPaid{100, QStringLiteral("C"), QStringLiteral("2026-03-01")}));
        // For the moved payment PZ0001 goes from 100 back to 0 and PZ0002 from 0 to 120; for the
        // plain edit only the difference of 20 is added to PZ0001.
        ASSERT_TRUE(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), row.old, row.now, row.deleting));
        EXPECT_EQ(paid("0001").uhrazeno, row.first);
        EXPECT_EQ(paid("0002").uhrazeno, row.second);
        // Both records touched show their true state.
        EXPECT_EQ(paid("0001").stav, row.first == 0 ? QStringLiteral("N") : QStringLiteral("C"));
        // No row reaches the full 1000, so only N (nothing paid) and C (partly paid) can occur
        // here; U is left to the next test.
        EXPECT_EQ(paid("0002").stav, row.second == 0 ? QStringLiteral("N") : QStringLiteral("C"));
    }
}

TEST_F(ItemPayment, TheWholeAmountSettlesTheRecord)
{
    ASSERT_TRUE(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), std::nullopt, pays("0002", 1000), false));
    EXPECT_EQ(paid("0002"), (TPaid{1000, QStringLiteral("U"), QStringLiteral("2026-03-05")}));
}

TEST_F(ItemPayment, InsideTheCallersUnitAFailurePassesOnAndAloneTheUserIsAsked)
{
    // The dataset is closed first so that it does not hold the table while it is dropped.
    dmC->taPZ->Close();
    dmC->dbS()->ExecSQL(QStringLiteral("DROP TABLE CPZ"));
    {
        // The unit lives only in this block, so the calls after it run outside any unit of the
        // caller.
        TUnitOfWork unit(*dmC->dbS());
        EXPECT_THROW(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), std::nullopt, pays("0001", 10), false),
                     Exception);
    }
    messages->Answer(IDNO);
    EXPECT_THROW(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), std::nullopt, pays("0001", 10), false), EAbort);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce Pohledávky a "
                                                                "závazky.")));
    // The table is still gone, so true means that the user chose to go on, not that the payment
    // was stored.
    messages->Answer(IDYES);
    EXPECT_TRUE(UpdatePZFromItem(*dmC, QStringLiteral("Položky"), std::nullopt, pays("0001", 10), false));
}

} // namespace
