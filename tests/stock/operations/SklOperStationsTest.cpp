/*
 * Lets two processes save receipts onto the same three cards at once and checks that no update of
 * a card is lost. The parent test sets up the company and starts the disabled child test twice;
 * each child opens that company, waits for the common start and saves its receipts one by one. The
 * parent then compares the cards with the sum of their movements, rebuilds the cards from the
 * movements and expects the same figures again.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/rules/MovingAverage.h"
#include "stock/rules/StockWriters.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "ledger/RegisterLedger.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "stock/RegisterStock.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockStationChild.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>
#include <map>

// Two stations save receipts of their own stock documents onto the same cards at once, each a process of
// its own: every card's quantity and average price are those its movements give.
namespace {

const char *const kStationsCompany = "TOVREL_STOCK_STATIONS";
// With 40 saves over 3 cards a child gives K0 14 receipts and K1 and K2 13 each.
constexpr int kSavesEach = 40;
constexpr int kCards = 3;

// Both children go through the cards in the same order, K0, K1, K2, K0 and so on, so they keep
// meeting on the same card.
QString stationCard(int i)
{
    return QStringLiteral("K%1").arg(i % kCards);
}

// Each item with its movement and card in one unit, as an item's save does; prints each movement's key.
void saveReceipts(TdmS &dm)
{
    TSklOperHlavicka h;
    h.DoklSRada = QStringLiteral("QS");
    // The process id serves as the document number, which keeps the documents of the two children
    // apart within the one series.
    h.DoklSCislo = QString::number(QCoreApplication::applicationPid());
    h.DokladS = h.DoklSRada + h.DoklSCislo;
    h.Agenda = QStringLiteral("SO");
    h.TypDokladu = QStringLiteral("N");
    h.KdyUskutUP = QDate(2026, 3, 2);
    // Everything that takes time to prepare is done before this wait, so the children enter the
    // loop together.
    AnnounceReadyAndWaitForGo();
    for (int i = 0; i < kSavesEach; ++i) {
        TSklOperPolozka p;
        p.DoklSRada = h.DoklSRada;
        p.DoklSCislo = h.DoklSCislo;
        p.Klic = i + 1;
        p.Sklad = QStringLiteral("HL");
        p.PolozkaSkladu = stationCard(i);
        p.TypPolozky = QStringLiteral("Z");
        p.Prijem = true;
        // Quantities run through 1 to 4 and prices through 10 to 16, so the average moves with the
        // receipts: i = 5 saves 2 pieces at 15 onto K2.
        p.Mnozstvi = 1 + i % 4;
        p.JednCena = 10 + i % 7;
        p.AditMnozstvi = *p.Mnozstvi;
        p.Pohyb = QStringLiteral("P01");
        // The unit spans the item, its movement and the card's new figures. A failed assertion
        // below leaves the function before the Commit.
        TUnitOfWork unit(*dm.dbS());
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, "
                                         "Mnozstvi, JednCena, AditMnozstvi, Prijem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                          {p.DoklSRada, p.DoklSCislo, p.Klic, p.Sklad, p.PolozkaSkladu, *p.Mnozstvi, p.JednCena,
                           p.AditMnozstvi});
        QString error, warning;
        ASSERT_TRUE(GenerateSklPrevod(dm, h, p, error, warning)) << error.toStdString() << warning.toStdString();
        unit.Commit();
        TStockRecord pohyb;
        // The movement is looked up after the commit by its document and item, and its key goes to
        // the output for the parent.
        ASSERT_TRUE(ReadPohybDokladu(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, pohyb));
        std::printf("id %d\n", pohyb.Integer("Klic"));
    }
}

// The child: opens the company named in the environment ("root;company id") and saves its receipts.
TEST(SklOperStationChild, DISABLED_SavesReceipts)
{
    // on a server the parent's root is a data root of its own there, as it is in the parent
    const QStringList given = StockStationChild::Given(kStationsCompany, 2);
    // The DISABLED_ prefix keeps googletest from running this in an ordinary run; started without
    // the variable it skips itself.
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' test";
    ScriptedMessages scripted;
    const int result = StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [](TdmS &dm) {
        saveReceipts(dm);
        // Output to a pipe is buffered, so it is flushed while the work is still under way.
        std::fflush(stdout);
    });
    EXPECT_EQ(result, 0) << (scripted.Asked().empty() ? QString() : scripted.Asked().back().Text).toStdString();
}

using SklOperStations = StockProgram;

// Quantity and average of every card.
std::map<QString, std::pair<double, double>> cardFigures(TDatabase &db)
{
    std::map<QString, std::pair<double, double>> figures;
    TSqlStatement st(db, QStringLiteral("SELECT PolozkaSkladu, Mnozstvi, SkladovaCena FROM SCENIK WHERE Sklad = 'HL'"));
    while (st.step())
        figures[st.column(0).toString()] = {st.column(1).toDouble(), st.column(2).toDouble()};
    return figures;
}

TEST_F(SklOperStations, TwoStationsSavingOntoTheSameCardsKeepTheFiguresARebuildGives)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, 1)"));
        dm.taSklPar->Refresh();
        // The cards start at zero quantity and price, so their final figures come from the
        // children's receipts alone.
        for (int i = 0; i < kCards; ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                      "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', ?, 'Mouka', 'Z', 1, 0, 0, 0)"),
                       {stationCard(i)});

        QList<int> keys;
        RunRacingChildren(QStringLiteral("SklOperStationChild.DISABLED_SavesReceipts"),
                          QString::fromLatin1(kStationsCompany), root.path() + QLatin1Char(';') + QString::number(firmaId),
                          2, keys);
        // Two children with 40 saves each give 80 keys. A key taken twice would make the set
        // smaller than the list.
        ASSERT_EQ(keys.size(), 2 * kSavesEach);
        EXPECT_EQ(QSet<int>(keys.cbegin(), keys.cend()).size(), keys.size()) << "a movement key taken twice";

        // Taken before the rebuild, because the rebuild writes its results into these same cards.
        const auto stored = cardFigures(db);
        ASSERT_EQ(int(stored.size()), kCards);
        for (const auto &[card, figures] : stored) {
            SCOPED_TRACE(card.toStdString());
            EXPECT_NEAR(figures.first,
                        db.SelectValue(QStringLiteral("SELECT SUM(AditMnozstvi) FROM SPOHYBY WHERE Sklad = 'HL' AND "
                                                      "PolozkaSkladu = ?"),
                                       {card})
                            .toDouble(),
                        1e-9);
        }
        QString error;
        // Works out quantity and average price from the movements again, which gives the figures
        // to compare the concurrent saves with.
        ASSERT_TRUE(PrepocetSkladoveCeny(dm, {}, TPrepocetBeh::Udrzba, error)) << error.toStdString();
        const auto rebuilt = cardFigures(db);
        for (const auto &[card, figures] : rebuilt) {
            SCOPED_TRACE(card.toStdString());
            EXPECT_NEAR(stored.at(card).first, figures.first, 1e-9);
            EXPECT_NEAR(stored.at(card).second, figures.second, 1e-6);
        }
    });
}

} // namespace
