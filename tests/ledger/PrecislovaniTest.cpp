#include "AccountingFixture.h"

#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/PostingRoutines.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "ledger/Precislovani.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>
#include <QRegularExpression>

namespace {

struct Voucher
{
    const char *rada;
    const char *cislo;
    QDate datum;
};

// A renumbering from a start document: the vouchers as stored, and what the series reads afterwards
// in date order (the designations), with the changes the protocol lists.
struct RenumberRow
{
    const char *name;
    std::vector<Voucher> vouchers;
    const char *startCislo;
    QDate startDatum;
    QStringList after; // rada + cislo of every voucher of series PO, by date and then designation
    QStringList changes;
    bool refused = false;
};

class Precislovani : public AccountingFixture, public testing::WithParamInterface<RenumberRow>
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        if (HasFatalFailure())
            return;
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        addRada(QStringLiteral("PX"), QStringLiteral("P"), QStringLiteral("0001"));
    }
    void TearDown() override
    {
        AccountingFixture::TearDown();
    }

    // A voucher with one item and a journal line for the voucher and for the item.
    void store(const Voucher &v, int klic)
    {
        const QString rada = QString::fromLatin1(v.rada), cislo = QString::fromLatin1(v.cislo);
        addRow(*dmC->taPokladna, {{"DoklRada", rada},
                                  {"DoklCislo", cislo},
                                  {"Doklad", QString(rada + cislo)},
                                  {"KdyVystaveno", v.datum},
                                  {"KdyUcPripad", v.datum},
                                  {"SmerPlatby", QStringLiteral("P")},
                                  {"CastkaVlastni", 100.0}});
        addRow(*dmC->taPokladnaSD, {{"DoklRada", rada}, {"DoklCislo", cislo}, {"Klic", klic}});
        for (int lineKlic : {0, klic})
            addRow(*dmC->taDenik, {{"DoklRada", rada},
                                   {"DoklCislo", cislo},
                                   {"Klic", lineKlic},
                                   {"Poradi", 0},
                                   {"Doklad", QString(rada + cislo)},
                                   {"Agenda", QStringLiteral("P")},
                                   {"Celkem", 100.0}});
    }

    QStringList column(const QString &sql)
    {
        QStringList values;
        TSqlStatement st(*dmC->dbS(), sql);
        while (st.step())
            values << st.column(0).toString();
        return values;
    }
};

TEST_P(Precislovani, RenumbersTheSeriesInDateOrder)
{
    const RenumberRow &row = GetParam();
    int klic = 1;
    for (const Voucher &v : row.vouchers)
        store(v, klic++);
    if (!row.refused)
        messages->Answer(IDYES).Answer(IDYES).Answer(IDNO);
    else
        messages->Answer(IDYES).Answer(IDYES);
    const QStringList protocol =
        PrecislovatPokladnu(*dmC, QStringLiteral("PO"), QString::fromLatin1(row.startCislo), row.startDatum);
    EXPECT_EQ(messages->PendingAnswers(), 0u);
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPOKL WHERE DoklRada = 'PO' ORDER BY KdyUcPripad, Doklad")),
              row.after);
    // the designation is series and number again; items and journal lines follow their voucher
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM CPOKL WHERE Doklad <> DoklRada || DoklCislo")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM CPOKLSD i WHERE NOT EXISTS (SELECT 1 FROM CPOKL d "
                                    "WHERE d.DoklRada = i.DoklRada AND d.DoklCislo = i.DoklCislo)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM CDENIK j WHERE NOT EXISTS (SELECT 1 FROM CPOKL d "
                                    "WHERE d.DoklRada = j.DoklRada AND d.DoklCislo = j.DoklCislo AND "
                                    "d.Doklad = j.Doklad)")),
              QStringList{QStringLiteral("0")});
    // the other series keeps its numbers
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPOKL WHERE DoklRada = 'PX' ORDER BY Doklad")),
              column(QStringLiteral("SELECT DoklRada || DoklCislo FROM CPOKL WHERE DoklRada = 'PX' ORDER BY Doklad")));
    if (row.refused) {
        EXPECT_TRUE(protocol.isEmpty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Počáteční číslo pro přečíslování je menší nebo stejné jako "
                                                        "největší číslo v předchozím období."));
        return;
    }
    ASSERT_GE(protocol.size(), 4);
    EXPECT_EQ(protocol.at(0), QStringLiteral("Protokol o přečíslování dokladů v agendě Pokladna"));
    const QStringList listed = protocol.mid(3);
    QStringList expected;
    if (!row.changes.isEmpty())
        expected
            << QStringLiteral("(původní označení dokladu -> nové označení dokladu)") << row.changes
            << QStringLiteral("Přečíslování dokončeno. Označení dokladu změněno u %1 záznamů.").arg(row.changes.size());
    else
        expected << QStringLiteral("Nenalezen žádný záznam k přečíslování.");
    EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Precislovani,
    testing::Values(
        RenumberRow{"later voucher entered earlier",
                    {{"PO", "0005", QDate(2026, 3, 1)},
                     {"PO", "0007", QDate(2026, 3, 1)},
                     {"PO", "0006", QDate(2026, 3, 2)},
                     {"PX", "0006", QDate(2026, 3, 1)}},
                    "0005",
                    QDate(2026, 3, 1),
                    {"PO0005", "PO0006", "PO0007"},
                    {"PO0007 -> PO0006", "PO0006 -> PO0007"}},
        RenumberRow{"already consecutive",
                    {{"PO", "0001", QDate(2026, 3, 1)}, {"PO", "0002", QDate(2026, 3, 2)}},
                    "0001",
                    QDate(2026, 3, 1),
                    {"PO0001", "PO0002"},
                    {}},
        RenumberRow{
            "earlier vouchers keep their numbers",
            {{"PO", "0001", QDate(2026, 2, 1)}, {"PO", "0004", QDate(2026, 3, 1)}, {"PO", "0002", QDate(2026, 3, 5)}},
            "0002",
            QDate(2026, 3, 1),
            {"PO0001", "PO0002", "PO0003"},
            {"PO0004 -> PO0002", "PO0002 -> PO0003"}},
        RenumberRow{"numbers without leading zeros compare as numbers",
                    {{"PO", "9", QDate(2026, 3, 1)}, {"PO", "10", QDate(2026, 3, 1)}, {"PO", "11", QDate(2026, 3, 1)}},
                    "9",
                    QDate(2026, 3, 1),
                    {"PO10", "PO11", "PO9"},
                    {}},
        RenumberRow{"start number not above an earlier one",
                    {{"PO", "0005", QDate(2026, 2, 1)}, {"PO", "0003", QDate(2026, 3, 1)}},
                    "0003",
                    QDate(2026, 3, 1),
                    {"PO0005", "PO0003"},
                    {},
                    true},
        RenumberRow{
            "a number that fills the field",
            {{"PO", "99999999998", QDate(2026, 3, 1)},
             {"PO", "99999999999", QDate(2026, 3, 2)},
             {"PO", "99999999997", QDate(2026, 3, 3)}},
            "99999999997",
            QDate(2026, 3, 1),
            {"PO99999999997", "PO99999999998", "PO99999999999"},
            {"PO99999999998 -> PO99999999997", "PO99999999999 -> PO99999999998", "PO99999999997 -> PO99999999999"}}),
    [](const testing::TestParamInfo<RenumberRow> &info) {
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

class PrecislovaniRefused : public Precislovani
{};

TEST_F(PrecislovaniRefused, ChangesNothingWithoutTheFullRight)
{
    store({"PO", "0002", QDate(2026, 3, 1)}, 1);
    store({"PO", "0001", QDate(2026, 3, 2)}, 2);
    CurrentUser().SetRightState(5, 1010, rsNotGranted, rlFull);
    CurrentUser().SetRightState(1, 1010, rsNotGranted, rlFull); // the rights common to all companies
    messages->Answer(IDYES).Answer(IDYES);
    QStringList protocol;
    try {
        protocol = PrecislovatPokladnu(*dmC, QStringLiteral("PO"), QStringLiteral("0001"), QDate(2026, 3, 1));
    } catch (const EAbort &) {
    }
    EXPECT_TRUE(protocol.isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPOKL ORDER BY KdyUcPripad")),
              (QStringList{QStringLiteral("PO0002"), QStringLiteral("PO0001")}));
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Doklad FROM CDENIK ORDER BY Doklad")),
              (QStringList{QStringLiteral("PO0001"), QStringLiteral("PO0002")}));
}

TEST_F(PrecislovaniRefused, AnUnsavedJournalLineRefusesTheRun)
{
    store({"PO", "0002", QDate(2026, 3, 1)}, 1);
    store({"PO", "0001", QDate(2026, 3, 2)}, 2);
    messages->Answer(IDYES); // change the posting only
    dmC->taDenik->Edit();
    messages->Answer(IDYES).Answer(IDYES);
    EXPECT_TRUE(PrecislovatPokladnu(*dmC, QStringLiteral("PO"), QStringLiteral("0001"), QDate(2026, 3, 1)).isEmpty());
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Přečíslování nelze spustit, protože potřebné")));
    dmC->taDenik->Cancel();
    messages->Answer(IDYES).Answer(IDYES).Answer(IDNO);
    EXPECT_FALSE(PrecislovatPokladnu(*dmC, QStringLiteral("PO"), QStringLiteral("0001"), QDate(2026, 3, 1)).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPOKL ORDER BY KdyUcPripad")),
              (QStringList{QStringLiteral("PO0001"), QStringLiteral("PO0002")}));
}

// A table another holder keeps open cannot be had alone: the run goes on with it shared.
TEST_F(PrecislovaniRefused, ATableHeldElsewhereIsRenumberedShared)
{
    store({"PO", "0002", QDate(2026, 3, 1)}, 1);
    store({"PO", "0001", QDate(2026, 3, 2)}, 2);
    const std::unique_ptr<TTable> other = CreateTableClone(*dmC->taPokladna);
    other->Open();
    messages->Answer(IDYES).Answer(IDYES).Answer(IDNO);
    EXPECT_FALSE(PrecislovatPokladnu(*dmC, QStringLiteral("PO"), QStringLiteral("0001"), QDate(2026, 3, 1)).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPOKL ORDER BY KdyUcPripad")),
              (QStringList{QStringLiteral("PO0001"), QStringLiteral("PO0002")}));
    EXPECT_TRUE(dmC->taPokladna->Active());
}

} // namespace
