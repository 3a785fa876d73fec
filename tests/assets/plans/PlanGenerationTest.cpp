/*
 * Checks how depreciation plans of assets and yearly tax costs of leased assets are generated and
 * stored. A test places an asset through the dataset, queues the answers to the coming questions,
 * runs a generator or its command, then reads the plan rows back with plain SQL and compares them
 * with amounts worked out by hand. The generators take only the data module and work on the
 * register's current row, so the helpers leave the asset they touched current. Rows marked as
 * applied have to survive a regeneration, and a refused or failed run has to leave the stored rows
 * as they were.
 */
#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/plans/PlanCommands.h"
#include "assets/plans/PlanGeneration.h"

#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"

#include <cmath>
#include <map>

namespace {

using PlanGeneration = AssetsProgram;

// A stored depreciation or tax-cost row.
struct TPlanRowStored
{
    QDate Datum;
    // The amount of this one row: a whole year's in a yearly plan, a single month's in a monthly
    // one.
    double Castka;
    // True when the row has a date in DatumUplatneni; the date itself is not kept, so two rows
    // applied on different days compare equal.
    bool Applied;
    bool operator==(const TPlanRowStored &o) const
    {
        // Amounts come from divisions such as 120000 / 36 months, so they are compared with a
        // tolerance while the date and the mark must match exactly. Comparing whole vectors with
        // EXPECT_EQ and EXPECT_NE rests on this operator.
        return Datum == o.Datum && std::abs(Castka - o.Castka) < 1e-9 && Applied == o.Applied;
    }
};

std::vector<TPlanRowStored> storedRows(TdmJ &dm, TFTable &table, const QString &inv)
{
    // Reads the table directly, so the result is what was stored and not what a dataset happens to
    // show. The table name is put into the text because a name cannot be a bound parameter. The
    // order by date is what lets callers compare by position and take the front and back as the
    // first and last period.
    TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT Datum, Castka, DatumUplatneni FROM %1 WHERE InvCislo = ? "
                                                 "ORDER BY Datum")
                                      .arg(GetSqlTableName(table)));
    read.bind(1, inv);
    std::vector<TPlanRowStored> rows;
    while (read.step())
        rows.push_back({read.column(0).toDate(), read.column(1).toDouble(), !read.column(2).isNull()});
    return rows;
}

std::map<int, double> sumsByYear(const std::vector<TPlanRowStored> &rows)
{
    // A year's entry starts at 0 when first seen, so a yearly plan gives its own amounts back and
    // a monthly one the sum of its months. Years without rows have no entry, which is why the
    // caller compares the number of years as well.
    std::map<int, double> sums;
    for (const TPlanRowStored &row : rows)
        sums[row.Datum.year()] += row.Castka;
    return sums;
}

// Builds the expected rows of a yearly plan, each dated 31 December of its year. The years must be
// given in ascending order, as storedRows returns them.
std::vector<TPlanRowStored> yearEnds(std::initializer_list<std::tuple<int, double, bool>> years)
{
    std::vector<TPlanRowStored> rows;
    for (const auto &[year, amount, applied] : years)
        rows.push_back({QDate(year, 12, 31), amount, applied});
    return rows;
}

// A long-term asset stored through its rules; the current one afterwards.
void placeAsset(TdmJ &dm, const QString &inv, const QDate &zarazeni, double cena, const char *ucZpusob = "R",
                const char *typ = "H", const char *danZpusob = "R")
{
    // Goes through Append and Post so that the register's own rules run on the new row. The tax
    // and accounting prices get the same value, so both plans write off the same amount unless
    // applied rows change it.
    TFTable &t = *dm.taMajetek;
    t.Append();
    f(t, "InvCislo").SetAsString(inv);
    f(t, "Nazev").SetAsString(QStringLiteral("Lis ") + inv);
    f(t, "Typ").SetAsString(QLatin1String(typ));
    f(t, "OdpisovaSkupina").SetAsString(QStringLiteral("2"));
    f(t, "ZpusobDanOdepisovani").SetAsString(QLatin1String(danZpusob));
    f(t, "ZpusobUcOdepisovani").SetAsString(QLatin1String(ucZpusob));
    f(t, "DatumPorizeni").SetAsDateTime(QDateTime(zarazeni, QTime()));
    f(t, "DatumZarazeni").SetAsDateTime(QDateTime(zarazeni, QTime()));
    f(t, "DanovaVstupniCena").SetAsFloat(cena);
    f(t, "UcetniVstupniCena").SetAsFloat(cena);
    t.Post();
    // Makes the new asset current for the generators. A failed ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(t.Locate(QStringLiteral("InvCislo"), inv));
}

// Sets columns of the current register row past its rules and shows the row again.
void setStored(TdmJ &dm, TFTable &t, const QString &assignments, const QVariantList &values)
{
    // The number is read before the update, because the row has to be found again after the
    // refresh.
    const QString inv = f(t, "InvCislo").AsString();
    // The placeholders in the assignments come first in the text, so their values go first and the
    // number for the WHERE clause last. With no placeholders the list holds the number alone.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE InvCislo = ?").arg(GetSqlTableName(t), assignments),
                      values + QVariantList{inv});
    // The SQL goes past the dataset, so without a refresh the generators would still see the old
    // column values.
    t.Refresh();
    ASSERT_TRUE(t.Locate(QStringLiteral("InvCislo"), inv));
}

// The rows of Year marked as applied with the amount given, as the posting marks them.
void apply(TdmJ &dm, TFTable &t, const QString &inv, int year, double castka)
{
    // Each row dated within the year gets the same amount, not a share of it: on seven monthly
    // rows of 2005 an amount of 1500 makes 10500 together. Later tests count on this when they
    // work out what is left to write off.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET DatumUplatneni = ?, Castka = ? WHERE InvCislo = ? AND Datum >= ? "
                                     "AND Datum <= ?")
                          .arg(GetSqlTableName(t)),
                      {QDate(year, 12, 31), castka, inv, QDate(year, 1, 1), QDate(year, 12, 31)});
}

// Passed where the asset's accounting method is not equal parts, so no start should be needed. A
// call marks the test as failed but lets it run on, and the empty result stands for a user who
// gave no start.
const TAskUcOdpisyZacatek kNoQuestion = [](const TUcOdpisyZacatek &) -> std::optional<TUcOdpisyZacatek> {
    ADD_FAILURE() << "the start of an accounting plan was asked";
    return std::nullopt;
};

// Returns the texts shown from the given position on. Callers note the size of Asked() before a
// command, so that only the messages of that command are compared, in the order they appeared.
QStringList texts(const ScriptedMessages &messages, std::size_t from)
{
    QStringList shown;
    for (std::size_t i = from; i < messages.Asked().size(); ++i)
        shown << messages.Asked()[i].Text;
    return shown;
}

// The texts are compared as whole strings, so a change of wording in the program has to be
// repeated here.
const QString kDoneDan = QStringLiteral("Generování odpisů bylo dokončeno, můžete je zkontrolovat v záložce Daňové odpisy.");
const QString kDoneUc = QStringLiteral("Generování odpisů bylo dokončeno, můžete je zkontrolovat v záložce Účetní odpisy.");
const QString kAskDan = QStringLiteral("Chcete vytvořit plán daňových odpisů?");
const QString kAskUc = QStringLiteral("Chcete vytvořit plán účetních odpisů?");
const QString kAskRocne =
    QStringLiteral("Vytvořit odpisy pro účtování 1x ročně? (Ano ... roční, Ne ... měsíční účtování)");
const QString kAskVRoce = QStringLiteral("Rozpočítat celý roční odpis v rámci roku? (Ano ... roční odpis bude podělen "
                                         "počtem měsíců, Ne ... měsíční odpis bude jedna dvanáctina ročního odpisu)");
const QString kFailedUc = QStringLiteral("Generování odpisů nebylo možné dokončit.\n\nPokud není záznam majetku uložený, "
                                         "uložte jej (F9), zkontrolujte záznamy v záložce Účetní odpisy, případně "
                                         "zavřete a znovu otevřete formulář majetku a zkuste vytvořit odpisy znovu.");
const QString kFailedDan = QStringLiteral("Generování odpisů nebylo možné dokončit.\n\nPokud není záznam majetku "
                                          "uložený, uložte jej (F9), zkontrolujte záznamy v záložce Daňové odpisy, "
                                          "případně zavřete a znovu otevřete formulář majetku a zkuste vytvořit odpisy "
                                          "znovu.");
const QString kFailedDanNakl =
    QStringLiteral("Generování daňových nákladů nebylo možné dokončit. Zkontrolujte záznamy v záložce Daňové náklady, "
                   "zavřete a znovu otevřete formulář lesingového majetku a zkuste vytvořit daňové náklady znovu.");

// Lets the test framework print a differing row as a readable date, amount and mark instead of raw
// bytes.
std::ostream &operator<<(std::ostream &os, const TPlanRowStored &row)
{
    return os << row.Datum.toString(QStringLiteral("d.M.yyyy")).toStdString() << " " << row.Castka
              << (row.Applied ? " applied" : "");
}

// Names of the environment variables through which the parent test tells its child process where
// the data is and which table to edit. Both sides use these constants, so they cannot drift apart.
const char *const kPlanStationRoot = "TOVREL_PLAN_STATION_ROOT";
const char *const kPlanStationFolder = "TOVREL_PLAN_STATION_FOLDER";
const char *const kPlanStationTable = "TOVREL_PLAN_STATION_TABLE";

} // namespace

// The other station: Novák edits a row M1 of the table given until told to let it go.
TEST(PlanStationChild, DISABLED_EditsTheRow)
{
    // The test framework skips names starting with DISABLED_ in an ordinary run; the test below
    // starts this one by its name in a child process. Run without that parent it would find the
    // variables unset and get empty strings.
    ServeAssetEditingStation(qEnvironmentVariable(kPlanStationRoot), qEnvironmentVariable(kPlanStationFolder),
                             qEnvironmentVariable(kPlanStationTable), QStringLiteral("M1"), QStringLiteral("Novák"));
}

// While another station edits the asset or the leased asset, its plan is not rewritten here; once the
// station lets it go, it is.
TEST_F(PlanGeneration, ARowAnotherStationEditsKeepsItsRows)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("M1");
        placeAsset(dm, inv, QDate(2024, 3, 15), 30000);
        ASSERT_TRUE(GenDanOdpisy(dm).Hotovo);
        dm.taLeasing->Append();
        // The leased asset has the same number as the asset, since the child edits a row M1 in
        // either table.
        f(*dm.taLeasing, "InvCislo").SetAsString(inv);
        f(*dm.taLeasing, "Nazev").SetAsString(QStringLiteral("Dodávka"));
        f(*dm.taLeasing, "Typ").SetAsString(QStringLiteral("H"));
        f(*dm.taLeasing, "CenaCelkem").SetAsFloat(150000);
        f(*dm.taLeasing, "CelkoveNajemne").SetAsFloat(120000);
        f(*dm.taLeasing, "PocMesicuLeasingu").SetAsInteger(36);
        f(*dm.taLeasing, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2024, 10, 1), QTime()));
        dm.taLeasing->Post();
        // The lease generator takes no number, so the lease has to be the current row before it is
        // called.
        ASSERT_TRUE(dm.taLeasing->Locate(QStringLiteral("InvCislo"), inv));
        // the asset's rows made by hand: a generation would replace them
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Castka = 1").arg(GetSqlTableName(*dm.taDanOdpisy)));
        const struct
        {
            const char *Table;
            TFTable &Rows;
            std::function<bool()> Generate;
        } rows[] = {
            {"JMAJETEK.DB", *dm.taDanOdpisy, [&] { return GenDanOdpisy(dm).Hotovo; }},
            {"JLEASING.DB", *dm.taDanNakl, [&] { return GenDanNaklady(dm); }},
        };
        // The asset starts with the hand-made rows and the lease with no rows, so in both passes a
        // successful generation must change what is stored.
        for (const auto &r : rows) {
            SCOPED_TRACE(r.Table);
            const std::vector<TPlanRowStored> before = storedRows(dm, r.Rows, inv);
            ChildProcess other(QStringLiteral("PlanStationChild.DISABLED_EditsTheRow"),
                               {{QString::fromLatin1(kPlanStationRoot), root.path()},
                                {QString::fromLatin1(kPlanStationFolder), dm.dbS()->Folder()},
                                {QString::fromLatin1(kPlanStationTable), QString::fromLatin1(r.Table)}});
            // The attempt below means something only once the other station holds the row, so the
            // test stops here if the child did not get ready.
            ASSERT_TRUE(other.ready());
            EXPECT_FALSE(r.Generate());
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Nelze uzamknout nadřízený záznam o majetku. Je blokován uživatelem Novák. Záznam "
                                     "můžete editovat až bude nadřízený záznam o majetku uvolněn."));
            EXPECT_EQ(storedRows(dm, r.Rows, inv), before);
            // The reply is awaited as proof that the row is free; generating before it could still
            // meet the lock.
            EXPECT_EQ(other.send("release"), QByteArray("released"));
            EXPECT_TRUE(r.Generate());
            EXPECT_NE(storedRows(dm, r.Rows, inv), before);
            other.send("quit");
        }
        // The rent of 120000 over 36 months is 3333.33 a month. Placed in October 2024, the lease
        // has 3 months in that year (10000), 12 in each of the next two (40000) and 9 in 2027
        // (30000).
        EXPECT_EQ(storedRows(dm, *dm.taDanNakl, inv),
                  yearEnds({{2024, 10000, false}, {2025, 40000, false}, {2026, 40000, false}, {2027, 30000, false}}));
    });
}

TEST_F(PlanGeneration, AnAssetOfGroup2PlacedInJune2005GetsBothPlansAndKeepsItsAppliedYears)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("M1");
        placeAsset(dm, inv, QDate(2005, 6, 15), 100000);
        // Answers are queued before the command that asks. Only questions use them up: here one
        // answer serves two messages, the second being the closing notice.
        messages->Answer(IDYES);
        EXPECT_TRUE(GenDanOdpisyCommand(dm));
        EXPECT_EQ(texts(*messages, 0), (QStringList{kAskDan, kDoneDan}));
        // Of the price of 100000 the first year takes 11 % and the following ones 22.25 %: 11000 +
        // 4 × 22250 = 100000, so the fifth year ends the plan exactly.
        EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv),
                  yearEnds({{2005, 11000, false}, {2006, 22250, false}, {2007, 22250, false}, {2008, 22250, false},
                            {2009, 22250, false}}));
        // the accounting plan spread over the months of each calendar year
        messages->Answer(IDYES).Answer(IDNO).Answer(IDYES);
        EXPECT_TRUE(GenUcOdpisyCommand(dm, kNoQuestion));
        EXPECT_EQ(texts(*messages, 2), (QStringList{kAskUc, kAskRocne, kAskVRoce, kDoneUc}));
        const std::vector<TPlanRowStored> monthly = storedRows(dm, *dm.taUcOdpisy, inv);
        // Four times twelve months starting in June 2005 end in May 2009: 7 months, three full
        // years and 5 months, 48 rows in all. The size is asserted because front() and back() need
        // a row to look at.
        ASSERT_EQ(monthly.size(), 7u + 12 + 12 + 12 + 5);
        EXPECT_EQ(monthly.front().Datum, QDate(2005, 6, 30));
        EXPECT_EQ(monthly.back().Datum, QDate(2009, 5, 31));
        const std::map<int, double> sums = sumsByYear(monthly);
        const std::map<int, double> plan{{2005, 11000}, {2006, 22250}, {2007, 22250}, {2008, 22250}, {2009, 22250}};
        ASSERT_EQ(sums.size(), plan.size());
        for (const auto &[year, amount] : plan)
            EXPECT_NEAR(sums.at(year), amount, 1e-6) << year << ": the months add up to the year's amount";
        EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "PocRecDanOdpisy").toInt(), 5);
        EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "PocRecUcOdpisy").toInt(), 48);
        // The checks before this one read the database; this one reads the dataset, which must
        // show the new count without the test refreshing it.
        EXPECT_EQ(f(*dm.taMajetek, "PocRecUcOdpisy").AsInteger(), 48) << "the card shows the new totals";
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse);

        // two years claimed with amounts of their own; the plan regenerated keeps them and replaces the rest
        apply(dm, *dm.taDanOdpisy, inv, 2005, 10000);
        apply(dm, *dm.taDanOdpisy, inv, 2006, 20000);
        EXPECT_TRUE(GenDanOdpisy(dm).Hotovo);
        // After 10000 and 20000 applied, 70000 is left. Three years of 22250 take 66750, and the
        // remaining 3250 falls into an added year, 2010.
        EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv),
                  yearEnds({{2005, 10000, true}, {2006, 20000, true}, {2007, 22250, false}, {2008, 22250, false},
                            {2009, 22250, false}, {2010, 3250, false}}));
        EXPECT_DOUBLE_EQ(stored(dm, *dm.taMajetek, inv, "DanoveOdepsano").toDouble(), 30000);
        // Two years are applied, so the asset stands in its third.
        EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "RokOdepisovani").toInt(), 3);
        EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "PocRecDanOdpisy").toInt(), 6);
        // accounting rows posted monthly through 2006 stay, and the years they belong to get no new rows
        apply(dm, *dm.taUcOdpisy, inv, 2005, 1500);
        apply(dm, *dm.taUcOdpisy, inv, 2006, 1800);
        // Asks for yearly rows although the applied ones are monthly, so the stored plan becomes a
        // mix: 19 monthly rows kept for 2005 and 2006, then 4 yearly ones.
        EXPECT_TRUE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne).Hotovo);
        const std::vector<TPlanRowStored> regenerated = storedRows(dm, *dm.taUcOdpisy, inv);
        ASSERT_EQ(regenerated.size(), 7u + 12 + 4);
        // Index 18 is the last of the 7 + 12 kept rows, December 2006.
        EXPECT_TRUE(regenerated[18].Applied);
        EXPECT_EQ(std::vector<TPlanRowStored>(regenerated.end() - 4, regenerated.end()),
                  yearEnds({{2007, 22250, false}, {2008, 22250, false}, {2009, 22250, false}, {2010, 1150, false}}))
            << "applied 7 × 1500 + 12 × 1800 = 32100: 1150 left for 2010";
        EXPECT_DOUBLE_EQ(stored(dm, *dm.taMajetek, inv, "UcetneOdepsano").toDouble(), 7 * 1500 + 12 * 1800);
        // the other asset's rows are not touched
        placeAsset(dm, QStringLiteral("M2"), QDate(2005, 6, 15), 1000);
        EXPECT_TRUE(GenDanOdpisy(dm).Hotovo);
        EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv).size(), 6u);
    });
}

TEST_F(PlanGeneration, EqualPartsStartWhereTheUserSaysOverTheProposedYears)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("D1");
        placeAsset(dm, inv, QDate(2024, 3, 15), 30000, "D", "D", "N");
        std::optional<TUcOdpisyZacatek> proposed;
        const TAskUcOdpisyZacatek ask = [&](const TUcOdpisyZacatek &navrh) -> std::optional<TUcOdpisyZacatek> {
            // Keeps the proposal so it can be checked after the command, then answers with another
            // start and 0 years.
            proposed = navrh;
            return TUcOdpisyZacatek{QDate(2024, 9, 1), 0};
        };
        messages->Answer(IDYES).Answer(IDNO).Answer(IDYES);
        EXPECT_TRUE(GenUcOdpisyCommand(dm, ask));
        ASSERT_TRUE(proposed.has_value());
        EXPECT_EQ(proposed->Datum, QDate(2024, 3, 15));
        EXPECT_EQ(proposed->Dily, 2) << "a small long-term asset: two years";
        // years below 1 take the proposal; the months run from the given start
        std::vector<TPlanRowStored> expected;
        for (int m = 9; m <= 12; ++m)
            expected.push_back({QDate(2024, m, QDate(2024, m, 1).daysInMonth()), 3750, false});
        for (int m = 1; m <= 8; ++m)
            expected.push_back({QDate(2025, m, QDate(2025, m, 1).daysInMonth()), 1875, false});
        EXPECT_EQ(storedRows(dm, *dm.taUcOdpisy, inv), expected);
        // another asset of group 2 proposes the period of its rate record
        placeAsset(dm, QStringLiteral("H1"), QDate(2024, 3, 15), 30000, "D");
        EXPECT_EQ(NavrhUcOdpisyZacatek(dm).Dily, 5);
    });
}

TEST_F(PlanGeneration, RefusalsChangeNothing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("M1");
        placeAsset(dm, inv, QDate(2024, 3, 15), 30000);
        ASSERT_TRUE(GenDanOdpisy(dm).Hotovo);
        ASSERT_TRUE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne).Hotovo);
        const std::vector<TPlanRowStored> danRows = storedRows(dm, *dm.taDanOdpisy, inv);
        const std::vector<TPlanRowStored> ucRows = storedRows(dm, *dm.taUcOdpisy, inv);
        ASSERT_EQ(danRows.size(), 5u);
        TFTable &m = *dm.taMajetek;
        const auto tax = [&] { return GenDanOdpisyCommand(dm); };
        const auto accounting = [&] {
            // Stands for a user who closes the question about the start without giving one; the
            // command has to stop without a further message.
            return GenUcOdpisyCommand(dm, [](const TUcOdpisyZacatek &) { return std::optional<TUcOdpisyZacatek>(); });
        };
        const auto keep = [] {};
        // Each case spoils one condition, runs a command with the scripted answers and lists every
        // text expected. Undo must bring the asset back fully, because the next case starts from
        // the same row.
        const struct
        {
            const char *Name;
            std::function<void()> Change;
            std::vector<int> Answers;
            std::function<bool()> Command;
            QStringList Shown;
            std::function<void()> Undo;
        } cases[] = {
            {"no tax method", [&] { setStored(dm, m, QStringLiteral("ZpusobDanOdepisovani = NULL"), {}); }, {IDYES}, tax,
             {kAskDan, QStringLiteral("Není zadán způsob odepisování. Nelze vytvořit plán odpisů. Zadejte nejprve "
                                      "způsob odepisování pro daňové odpisy.")},
             [&] { setStored(dm, m, QStringLiteral("ZpusobDanOdepisovani = 'R'"), {}); }},
            {"tax method N", [&] { setStored(dm, m, QStringLiteral("ZpusobDanOdepisovani = 'N'"), {}); }, {IDYES}, tax,
             {kAskDan, QStringLiteral("Je zadán způsob odepisování \"Neodepisovat\". Nelze vytvořit plán odpisů. Pokud "
                                      "se jedná dlouhodobý majetek (ne drobný), nastavte správně způsob odepisování "
                                      "pro daňové odpisy.")},
             [&] { setStored(dm, m, QStringLiteral("ZpusobDanOdepisovani = 'R'"), {}); }},
            {"no accounting method", [&] { setStored(dm, m, QStringLiteral("ZpusobUcOdepisovani = NULL"), {}); },
             {IDYES, IDYES}, accounting,
             {kAskUc, kAskRocne,
              QStringLiteral("Není zadán způsob odepisování. Nelze vytvořit plán odpisů. Zadejte nejprve způsob "
                             "odepisování pro účetní odpisy.")},
             [&] { setStored(dm, m, QStringLiteral("ZpusobUcOdepisovani = 'R'"), {}); }},
            {"no placement date", [&] { setStored(dm, m, QStringLiteral("DatumZarazeni = NULL"), {}); }, {IDYES}, tax,
             {kAskDan, QStringLiteral("Není zadáno datum zařazení majetku. Nelze vytvořit plán odpisů. Zadejte nejprve "
                                      "datum zařazení.")},
             [&] { setStored(dm, m, QStringLiteral("DatumZarazeni = ?"), {QDate(2024, 3, 15)}); }},
            {"the asset edited and not stored",
             [&] {
                 m.Edit();
                 f(m, "Nazev").SetAsString(QStringLiteral("Rozepsáno"));
             },
             {IDYES, IDNO}, tax,
             {kAskDan, QStringLiteral("Před vytvořením plánu odpisů je třeba uložit záznam majetku. Chcete jej uložit?")},
             [&] {
                 EXPECT_EQ(m.State(), dsEdit) << "the edit is the user's to finish";
                 m.Cancel();
             }},
            {"the start of equal parts not given", [&] { setStored(dm, m, QStringLiteral("ZpusobUcOdepisovani = 'D'"), {}); },
             {IDYES, IDYES}, accounting, {kAskUc, kAskRocne},
             [&] { setStored(dm, m, QStringLiteral("ZpusobUcOdepisovani = 'R'"), {}); }},
            {"the question declined", keep, {IDNO}, tax, {kAskDan}, keep},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            c.Change();
            for (int answer : c.Answers)
                messages->Answer(answer);
            // Taken after the change, so a message shown while preparing the case would not be
            // counted as the command's.
            const std::size_t before = messages->Asked().size();
            EXPECT_FALSE(c.Command());
            EXPECT_EQ(texts(*messages, before), c.Shown);
            // An answer left over means an expected question was not asked, and it would answer a
            // question of the next case instead.
            EXPECT_EQ(messages->PendingAnswers(), 0u);
            c.Undo();
            EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv), danRows);
            EXPECT_EQ(storedRows(dm, *dm.taUcOdpisy, inv), ucRows);
        }
        // equal parts with no years and none to propose: no rate record for the group
        setStored(dm, m, QStringLiteral("ZpusobUcOdepisovani = 'D', OdpisovaSkupina = '9'"), {});
        const std::size_t before = messages->Asked().size();
        EXPECT_FALSE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne, {QDate(2024, 3, 15), 0}).Hotovo);
        EXPECT_EQ(texts(*messages, before),
                  QStringList{QStringLiteral("Není zadán počet let pro odepisování. Nelze vytvořit plán odpisů.")});
        EXPECT_EQ(storedRows(dm, *dm.taUcOdpisy, inv), ucRows);
        // a group without rates: the plan has no year, the rows stay and the message says why
        messages->Answer(IDYES);
        const std::size_t beforeTax = messages->Asked().size();
        EXPECT_FALSE(GenDanOdpisyCommand(dm));
        // The asset was placed in 2024 and the very first year has no rate, so the plan reaches
        // only the year before it, 2023.
        EXPECT_EQ(texts(*messages, beforeTax),
                  (QStringList{kAskDan, QStringLiteral("Plán odpisů byl vytvořen jen do roku 2023: chybí odpisové sazby "
                                                       "pro skupinu 9 k 15.3.2024")}));
        EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv), danRows);
        EXPECT_EQ(stored(dm, m, inv, "PocRecDanOdpisy").toInt(), 5);
        // rates of 0 would never write the price off: refused before anything is written
        TFTable &rates = *dmG().taOdpSazby;
        // The rate record starts in 2005, before the asset's placement in 2024, so the zero rates
        // are found and the refusal differs from the one for a group with no record.
        rates.Database()->ExecSQL(QStringLiteral("INSERT INTO %1 (DatumOd, OdpSkupina, ZvyseniSazProc, Nazev, "
                                                 "DobaOdepisovani, SazbaPrvniRok, SazbaDalsiRoky, SazbaZvysenaCena) "
                                                 "VALUES (?, '0', 0, 'Nulová', 1, 0, 0, 0)")
                                      .arg(GetSqlTableName(rates)),
                                  {QDate(2005, 1, 1)});
        setStored(dm, m, QStringLiteral("OdpisovaSkupina = '0'"), {});
        messages->Answer(IDYES);
        const std::size_t beforeZero = messages->Asked().size();
        EXPECT_FALSE(GenDanOdpisyCommand(dm));
        EXPECT_EQ(texts(*messages, beforeZero),
                  (QStringList{kAskDan,
                               QStringLiteral("Odpisové sazby skupiny 0 neodepíší vstupní cenu majetku ani za 200 let. "
                                              "Nelze vytvořit plán odpisů. Zkontrolujte odpisové sazby."),
                               kFailedDan}));
        EXPECT_EQ(storedRows(dm, *dm.taDanOdpisy, inv), danRows);
    });
}

TEST_F(PlanGeneration, AWriteFailingHalfWayLeavesTheRowsAsTheyWere)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        const QString inv = QStringLiteral("M1");
        placeAsset(dm, inv, QDate(2024, 6, 15), 30000);
        ASSERT_TRUE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne).Hotovo);
        // The applied amount equals the planned 11 % of 30000, so generating again gives the same
        // five amounts with 2024 marked as applied. The rows to protect are then both applied and
        // open ones.
        apply(dm, *dm.taUcOdpisy, inv, 2024, 3300);
        ASSERT_TRUE(GenUcOdpisy(dm, TUcOdpisyRozpis::Rocne).Hotovo);
        const std::vector<TPlanRowStored> rows = storedRows(dm, *dm.taUcOdpisy, inv);
        ASSERT_EQ(rows.size(), 5u);
        const QVariant count = stored(dm, *dm.taMajetek, inv, "PocRecUcOdpisy");
        const QVariant applied = stored(dm, *dm.taMajetek, inv, "UcetneOdepsano");
        messages->NoBoxInUnitOf(*dm.dbS());
        // Each way breaks the generation at a different step: removing old rows, writing new ones,
        // and updating the asset once the rows are in place. In the later two, earlier writes have
        // already been made and must be taken back.
        const struct
        {
            const char *Name, *Table;
            RefusedWrite::Kind Kind;
            RefusedWrite::Only Only;
        } ways[] = {
            {"a row deleted", "JUCODPISY", RefusedWrite::Kind::Delete, {}},
            {"the new rows written after the old ones were deleted", "JUCODPISY", RefusedWrite::Kind::Insert, {}},
            {"the asset's totals recounted", "JMAJETEK", RefusedWrite::Kind::Update, {}},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.Name);
            messages->Answer(IDYES).Answer(IDNO).Answer(IDYES);
            {
                // The refusal lasts as long as this object, so the inner block ends it before the
                // checks and before the next way.
                const RefusedWrite refused(*dm.dbS(), QString::fromLatin1(way.Table), way.Kind, way.Only);
                EXPECT_FALSE(GenUcOdpisyCommand(dm, kNoQuestion));
            }
            EXPECT_EQ(messages->Last().Text, kFailedUc);
            // Two messages are expected at the end: the error itself, then the general text that
            // the plan could not be finished.
            EXPECT_EQ(messages->Asked()[messages->Asked().size() - 2].Kind, MessageKind::Error) << "the error shown";
            EXPECT_EQ(storedRows(dm, *dm.taUcOdpisy, inv), rows);
            EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "PocRecUcOdpisy"), count);
            EXPECT_EQ(stored(dm, *dm.taMajetek, inv, "UcetneOdepsano"), applied);
            EXPECT_EQ(dm.taMajetek->State(), dsBrowse) << "the asset is let go";
        }
        // nothing refused: the same command writes the monthly rows
        messages->Answer(IDYES).Answer(IDNO).Answer(IDYES);
        EXPECT_TRUE(GenUcOdpisyCommand(dm, kNoQuestion));
        // The applied 2024 stays as its single yearly row and gets no months. The plan runs 48
        // months from June 2024 to May 2028, which leaves three full years and 5 months: 42 rows.
        EXPECT_EQ(storedRows(dm, *dm.taUcOdpisy, inv).size(), 1u + 12 + 12 + 12 + 5) << "2024 applied";
    });
}

TEST_F(PlanGeneration, ALeasedAssetsTaxCostsPerYearKeepAnAppliedYear)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        TDatabase &db = *dm.dbS();
        const QString params = GetSqlTableName(*dm.taParamMaj);
        // The UPDATE that follows would change nothing in an empty table, so a parameter row is
        // made first if there is none.
        if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(params)).toInt() == 0)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (UcetMDDanNaklLeasMaj) VALUES (NULL)").arg(params));
        db.ExecSQL(QStringLiteral("UPDATE %1 SET UcetMDDanNaklLeasMaj = '518100', UcetDDanNaklLeasMaj = '395100'")
                       .arg(params));
        const QString inv = QStringLiteral("L1");
        TFTable &l = *dm.taLeasing;
        l.Append();
        f(l, "InvCislo").SetAsString(inv);
        f(l, "Nazev").SetAsString(QStringLiteral("Dodávka"));
        f(l, "Typ").SetAsString(QStringLiteral("H"));
        f(l, "CenaCelkem").SetAsFloat(150000);
        f(l, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2004, 7, 15), QTime()));
        l.Post();
        ASSERT_TRUE(l.Locate(QStringLiteral("InvCislo"), inv));
        const QString askDanNakl = QStringLiteral("Chcete vygenerovat daňové náklady?");
        const struct
        {
            const char *Name, *Assignments;
            QString Refusal;
        } refusals[] = {
            {"no total rent", "CelkoveNajemne = 0, PocMesicuLeasingu = 24",
             QStringLiteral("Pro výpočet leasingových nákladů zadejte celkové daňově uznatelné náklady.")},
            {"no months", "CelkoveNajemne = 120000, PocMesicuLeasingu = NULL",
             QStringLiteral("Pro výpočet leasingových nákladů zadejte počet měsíců trvání leasingu.")},
        };
        // The second case gives a total rent, so that the check of the rent passes and the missing
        // months are what stops the command.
        for (const auto &r : refusals) {
            SCOPED_TRACE(r.Name);
            setStored(dm, l, QLatin1String(r.Assignments), {});
            messages->Answer(IDYES);
            const std::size_t before = messages->Asked().size();
            EXPECT_FALSE(GenDanNakladyCommand(dm));
            EXPECT_EQ(texts(*messages, before), (QStringList{askDanNakl, r.Refusal, kFailedDanNakl}));
            EXPECT_TRUE(storedRows(dm, *dm.taDanNakl, inv).empty());
        }
        setStored(dm, l, QStringLiteral("CelkoveNajemne = 120000, PocMesicuLeasingu = 24"), {});
        messages->Answer(IDYES);
        EXPECT_TRUE(GenDanNakladyCommand(dm));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Generování daňových nákladů bylo dokončeno, můžete je "
                                                        "zkontrolovat v záložce Daňové náklady."));
        // The rent of 120000 over 24 months is 5000 a month. From July 2004 that makes 6 months,
        // 12 months and 6 months: 30000, 60000 and 30000.
        EXPECT_EQ(storedRows(dm, *dm.taDanNakl, inv),
                  yearEnds({{2004, 30000, false}, {2005, 60000, false}, {2006, 30000, false}}));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InvCislo = ? AND UcetMD = '518100' AND "
                                                "UcetDal = '395100'")
                                     .arg(GetSqlTableName(*dm.taDanNakl)),
                                 {inv})
                      .toInt(),
                  3)
            << "the posting parameters' accounts";
        EXPECT_EQ(stored(dm, l, inv, "PocRecDanNakl").toInt(), 3);
        // 2005 claimed with an amount of its own: generating again keeps it and does not double the others
        apply(dm, *dm.taDanNakl, inv, 2005, 55000);
        EXPECT_TRUE(GenDanNaklady(dm));
        // The 5000 not claimed in 2005 is not moved to another year: the open years keep their
        // share by months. An asset's depreciation plan behaves differently and carries the rest
        // into a later year.
        EXPECT_EQ(storedRows(dm, *dm.taDanNakl, inv),
                  yearEnds({{2004, 30000, false}, {2005, 55000, true}, {2006, 30000, false}}));
        EXPECT_EQ(stored(dm, l, inv, "PocRecDanNakl").toInt(), 3);
    });
}

TEST_F(PlanGeneration, TheInstalledRatesHoldEachOfTheSixGroups)
{
    inCompany("P", [&] {
        // Expected depreciation periods in years, for groups 1 to 6 in order; group 2, used by
        // most assets above, has 5.
        const int periods[] = {3, 5, 10, 20, 30, 50};
        for (int group = 1; group <= 6; ++group) {
            SCOPED_TRACE(group);
            // A new record for each group, so values found for the previous group cannot satisfy
            // the checks.
            TOdpSazby sazby;
            EXPECT_TRUE(GetOdpSazby(QString::number(group), 0, QDate(2026, 1, 1), sazby));
            EXPECT_EQ(sazby.DobaOdepisovani, periods[group - 1]);
            EXPECT_GT(sazby.SazbaPrvniRok, 0);
            EXPECT_GT(sazby.KoefPrvniRok, 0);
        }
    });
}
