/*
 * Looks up the currency of a document series and expects the company's CZK whenever the series
 * names none, does not exist or is not given.
 */
#include "AgendaFixture.h"

#include "ledger/SeriesCurrency.h"

#include "platform/db/TDatabase.h"

namespace {

class SeriesCurrencyOf : public AgendaFixture
{};

TEST_F(SeriesCurrencyOf, ASeriesKeepsItsOwnCurrencyOrTheCompanys)
{
    addRada(QStringLiteral("PE"), QStringLiteral("P"), QStringLiteral("0001"));
    addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
    // PE alone gets a currency; PO keeps what addRada stored, so it shows the fallback for a
    // series that exists.
    db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = 'EUR' WHERE Rada = 'PE'"));
    const struct
    {
        const char *name;
        const char *rada;
        const char *mena;
    } cases[] = {
        {"a series in euros", "PE", "EUR"},
        {"a series naming no currency", "PO", "CZK"},
        {"a series not found", "XX", "CZK"},
        {"no series: all of them in the own currency", "", "CZK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeriesCurrency(db(), QString::fromLatin1(c.rada)), QString::fromLatin1(c.mena));
    }
}

} // namespace
