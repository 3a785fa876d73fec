#include "stock/invoices/forms/InvoiceItemStock.h"
#include "stock/operations/StockLookups.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// What can be issued is the stock less what unclosed invoices block and the minimum the card keeps;
// reserved and ordered quantities do not lower it. The program's workstation is Czech: "20.000" would
// read as twenty thousand.
TEST(InvoiceItemStock, TheFiguresListLeadsWithWhatCanBeIssued)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
    TCenikStav stav;
    stav.Mnozstvi = 10;
    stav.Blokace = 3;
    stav.MinMnozstvi = 2;
    stav.Rezervace = 1.5;
    stav.Objednano = 40;
    const QStringList expected{QStringLiteral("Lze vyskladnit"), QStringLiteral(" 5,000"),
                               QStringLiteral("Stav skladu"),    QStringLiteral("10,000"),
                               QStringLiteral("Blokováno"),      QStringLiteral(" 3,000"),
                               QStringLiteral("Minimální stav"), QStringLiteral(" 2,000"),
                               QStringLiteral("Rezervováno"),    QStringLiteral(" 1,500"),
                               QStringLiteral("Objednáno"),      QStringLiteral("40,000")};
    EXPECT_EQ(StavSkladuPairs(stav), expected);
}

} // namespace
