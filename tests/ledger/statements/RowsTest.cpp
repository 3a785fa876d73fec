/*
 * Computes whole statements from the LALGORIT table of a database and looks at what ends up
 * stored. A typical test fills the table through store, builds a TVykaz, calls Calculate and reads
 * the outcome back with stored. The rows have to be in the table before the TVykaz is built,
 * because it reads them at that point. A formula that does not parse or fails the check, or a
 * cycle among rows, makes Calculate return false with nothing written, while a formula that fails
 * only during evaluation costs just its own row.
 */
#include "LanguageFixture.h"

#include "ledger/statements/Vykaz.h"

#include "data/schema/FolderBuilders.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct AlgRow
{
    const char *vykaz;
    int radek;
    const char *letter;
    const char *vzorec;
    // Left out, the two values are stored as NULL, which is not the same as a stored 0.
    std::optional<double> hodnota = std::nullopt;
    std::optional<double> minula = std::nullopt;
};

// A statement rows table and the balances of a small chart: 311 closes at 1 499, 312 at 1 499, 321 is a
// liability of 200.
class StatementRows : public testing::Test
{
protected:
    void SetUp() override
    {
        db.emplace(dir.path());
        CreateLDataSTables(*db);
        balances.Add(QStringLiteral("311"), Account("A", 1, 0, 0, 1499, 0));
        balances.Add(QStringLiteral("312"), Account("A", 1, 0, 0, 1499, 0));
        balances.Add(QStringLiteral("321"), Account("P", -1, 0, 0, 0, 200));
        balances.Sort();
    }

    // An empty letter goes into Spec as NULL, the form of a row without a column.
    void store(std::initializer_list<AlgRow> rows)
    {
        for (const AlgRow &r : rows)
            db->ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Vzorec, Hodnota, MinulaHodnota) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(r.vykaz), r.radek,
                         *r.letter ? QVariant(QString::fromLatin1(r.letter)) : QVariant(), QString::fromUtf8(r.vzorec),
                         r.hodnota ? QVariant(*r.hodnota) : QVariant(), r.minula ? QVariant(*r.minula) : QVariant()});
    }

    QVariant stored(const char *vykaz, int radek, const char *letter = "")
    {
        // Spec can be NULL, and in SQL a comparison with NULL is not true, so both sides go
        // through COALESCE; with a plain = the rows without a letter would not be found.
        return db->SelectValue(QStringLiteral("SELECT Hodnota FROM LALGORIT WHERE VykazId = ? AND Radek = ? AND "
                                              "COALESCE(Spec, '') = COALESCE(?, '')"),
                               {QString::fromLatin1(vykaz), radek, QString::fromLatin1(letter)});
    }

    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    // Members are destroyed in reverse order of declaration, so the database closes before dir
    // removes its directory. Keep it declared after dir.
    std::optional<TDatabase> db;
    TUcRozvrh balances;
};

TEST_F(StatementRows, RowsAreComputedAfterTheRowsTheyNeed)
{
    // R1 comes first in the table but needs the new values of the other two: 1499 + 2998 = 4497,
    // three times 1499.
    store({{"RP5", 1, "", "R2 + R3"}, {"RP5", 2, "", "U311"}, {"RP5", 3, "", "R2 * 2"}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    ASSERT_TRUE(vykaz.Calculate()) << vykaz.Errors().join(u'|').toStdString();
    EXPECT_EQ(stored("RP5", 1).toDouble(), 3 * 1499);
    EXPECT_EQ(stored("RP5", 3).toDouble(), 2 * 1499);
}

TEST_F(StatementRows, ACycleIsRefusedAndNothingIsWritten)
{
    // R1, R2 and R3 form the ring; R4 stands outside it and must stay untouched as well. Each
    // stored value is the row number plus 4, which lets the loop below check all four.
    store({{"RP5", 1, "", "R2", 5}, {"RP5", 2, "", "R3 + 1", 6}, {"RP5", 3, "", "R1", 7}, {"RP5", 4, "", "U311", 8}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    EXPECT_FALSE(vykaz.Calculate());
    EXPECT_EQ(vykaz.Errors(), QStringList{QString::fromUtf8(
                                  "Výpočet nelze provést protože obsahuje nekonečnou smyčku\nna řádku: R1 = R2.")});
    EXPECT_EQ(vykaz.LastRow(), QStringLiteral("R1"));
    for (int radek = 1; radek <= 4; ++radek)
        EXPECT_EQ(stored("RP5", radek).toDouble(), radek + 4);
}

// Each link adds 1 to the balance that R300 takes from account 311, so R1 ends at 1499 + 299 =
// 1798. The temporary QByteArray lives until the end of the store call, which is as long as the
// pointer inside AlgRow is needed.
TEST_F(StatementRows, ALongChainListedInTheWorstOrderIsOrdered)
{
    // every row needs the one after it, listed in the worst order for the passes
    for (int radek = 1; radek < 300; ++radek)
        store({{"RP5", radek, "", QByteArray("R" + QByteArray::number(radek + 1) + " + 1").constData()}});
    store({{"RP5", 300, "", "U311"}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    ASSERT_TRUE(vykaz.Calculate());
    EXPECT_EQ(stored("RP5", 1).toDouble(), 1499 + 299);
}

TEST_F(StatementRows, RowsReadAsTheRulesOfReferenceSay)
{
    struct Case
    {
        const char *name;
        std::vector<AlgRow> rows;
        const char *vykaz;
        int radek;
        const char *letter;
        double value;
    };
    // A plain R2 stays in the column of the row that names it, so column B reads 1499 and not the
    // 200 of column A, which RA2 picks by its letter. The range in column B likewise adds 5 + 6
    // and leaves out the 100. R1.LAST reads MinulaHodnota: 10 + 1499 = 1509. GRZ(R2) gives the old
    // 9 although R2 has a formula worth 1499, because references inside arguments record no
    // dependency.
    const Case cases[] = {
        {"a previous value is no cycle", {{"RP5", 1, "", "R1.LAST + U311", 0, 10}}, "RP5", 1, "", 1509},
        {"a row without a column in column B reads column B",
         {{"RP5", 1, "B", "R2"}, {"RP5", 2, "B", "U311"}, {"RP5", 2, "A", "U321"}},
         "RP5",
         1,
         "B",
         1499},
        {"another column by its letter",
         {{"RP5", 1, "B", "RA2"}, {"RP5", 2, "B", "U311"}, {"RP5", 2, "A", "U321"}},
         "RP5",
         1,
         "B",
         200},
        {"another statement's stored value",
         {{"RP5", 1, "", "VP5.R10 + 1"}, {"VP5", 10, "", "", 41}},
         "RP5",
         1,
         "",
         42},
        {"another statement's leading zeros", {{"RP5", 1, "", "VP5.R010"}, {"VP5", 10, "", "", 41}}, "RP5", 1, "", 41},
        {"another statement's empty value reads 0",
         {{"RP5", 1, "", "VP5.R10 + 1"}, {"VP5", 10, "", ""}},
         "RP5",
         1,
         "",
         1},
        {"a row range in column B",
         {{"RP5", 1, "B", "R2..3"}, {"RP5", 2, "B", "", 5}, {"RP5", 3, "B", "", 6}, {"RP5", 3, "A", "", 100}},
         "RP5",
         1,
         "B",
         11},
        {"a range of another statement",
         {{"RP5", 1, "", "VP5.R1..2"}, {"VP5", 1, "", "", 3}, {"VP5", 2, "", "", 4}},
         "RP5",
         1,
         "",
         7},
        {"a reference inside arguments reads the stored value",
         {{"RP5", 1, "", "GRZ(R2)"}, {"RP5", 2, "", "U311", 9}},
         "RP5",
         1,
         "",
         9},
        {"a row without a formula keeps its value", {{"RP5", 1, "", "", 17}}, "RP5", 1, "", 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one table, and rows left from the case before would take part in the
        // next computation.
        db->ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
        for (const AlgRow &r : c.rows)
            store({r});
        TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
        EXPECT_TRUE(vykaz.Calculate()) << vykaz.Errors().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(stored(c.vykaz, c.radek, c.letter).toDouble(), c.value);
    }
}

TEST_F(StatementRows, ChecksRefuseWithTheRowNamed)
{
    struct Case
    {
        const char *name;
        const char *vzorec;
        const char *error;
    };
    // Row 10 exists in RP5, yet R010 is refused: rows of the same statement are matched by their
    // exact text, while VP5.R010 does find row 10 of the other statement. VP5 holds only rows 1
    // and 2 here, so its rows 7 and 10 are missing.
    const Case cases[] = {
        {"a row with leading zeros is no row", "R010", "Odkaz na neexistující řádek R010."},
        {"a missing row of another statement", "VP5.R10", "Odkaz na neexistující řádek VP5.R10."},
        {"an empty row range", "R2..1", "Rozsah R2..1 neobsahuje žádný řádek."},
        {"an empty range of another statement", "VP5.R2..1", "Rozsah VP5.R2..1 neobsahuje žádný řádek."},
        {"a missing bound of another statement's range", "VP5.R1..7", "Odkaz na neexistující řádek VP5.R7."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
        store({{"RP5", 1, "", "", 1},
               {"RP5", 2, "", c.vzorec, 2},
               {"RP5", 10, "", "", 3},
               {"VP5", 1, "", "", 3},
               {"VP5", 2, "", "", 3}});
        TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
        EXPECT_FALSE(vykaz.Calculate());
        EXPECT_EQ(vykaz.Errors(), QStringList{QString::fromUtf8("Chyba na řádku RP5.R2.\n%1\n\nVýpočet nebyl proveden.")
                                                  .arg(QString::fromUtf8(c.error))});
        EXPECT_EQ(vykaz.LastRow(), QStringLiteral("R2"));
        EXPECT_EQ(stored("RP5", 2).toDouble(), 2) << "nothing is written";
    }
}

TEST_F(StatementRows, AParseErrorStopsAtItsRow)
{
    store({{"RP5", 1, "", "U311"}, {"RP5", 2, "", "R1 R1", 4}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    EXPECT_FALSE(vykaz.Calculate());
    EXPECT_EQ(vykaz.LastRow(), QStringLiteral("R2"));
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(vykaz.Errors().size(), 1);
    EXPECT_TRUE(vykaz.Errors().front().contains(QStringLiteral("Nalezen symbol: R1")));
}

TEST_F(StatementRows, AFailingRowKeepsItsValueAndTheOthersAreWritten)
{
    store({{"RP5", 1, "", "1 / 0", 5}, {"RP5", 2, "", "U311", 0}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    // The division fails during evaluation, after the checks have passed, so Calculate still
    // returns true. A caller has to look at Errors even then.
    EXPECT_TRUE(vykaz.Calculate());
    EXPECT_EQ(vykaz.Errors(), QStringList{QString::fromUtf8("Dělení nulou.")});
    EXPECT_EQ(stored("RP5", 1).toDouble(), 5);
    EXPECT_EQ(stored("RP5", 2).toDouble(), 1499);
}

TEST_F(StatementRows, ARowGoneBeforeTheWriteLeavesEveryRowAsItWas)
{
    store({{"RP5", 1, "", "U311", 5}, {"RP5", 2, "", "U312", 6}, {"RP5", 3, "", "R1 + R2", 7}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    // The deletion has to follow the construction: the TVykaz already holds R3, so the loss shows
    // only when its value is written. Deleted earlier, R3 would simply not belong to the statement
    // and the run would succeed.
    db->ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE Radek = 3")); // another station, meanwhile
    EXPECT_FALSE(vykaz.Calculate());
    EXPECT_EQ(vykaz.Errors(), QStringList{QString::fromUtf8("Řádek R3 výkazu RP5 nenalezen.")});
    EXPECT_EQ(vykaz.LastRow(), QStringLiteral("R3"));
    EXPECT_EQ(stored("RP5", 1).toDouble(), 5) << "the rows written before are undone with the rest";
    EXPECT_EQ(stored("RP5", 2).toDouble(), 6);
}

TEST_F(StatementRows, ThousandsRoundOnceForAccountsAndPerFigureBesideRows)
{
    // R1 rounds 1499 to 1. R2 refers to a row that is already in thousands, so only its account
    // figure is rounded: 1 + 1 = 2. R3 names accounts alone, so their sum is rounded, where
    // rounding each figure would give 1 + 1 = 2.
    store({{"RP5", 1, "", "U311"}, {"RP5", 2, "", "R1 + U311"}, {"RP5", 3, "", "U311 + U312"}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), true);
    ASSERT_TRUE(vykaz.Calculate());
    EXPECT_EQ(stored("RP5", 1).toDouble(), 1);
    EXPECT_EQ(stored("RP5", 2).toDouble(), 2);
    EXPECT_EQ(stored("RP5", 3).toDouble(), 3) << "2 998 rounded once";
}

TEST_F(StatementRows, UndefinedRangeBoundsAreWarnings)
{
    store({{"RP5", 1, "", "U311..319"}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    ASSERT_TRUE(vykaz.Calculate());
    // The row's name is put in front of the note, and the computation goes on with the accounts
    // that exist: 1499 + 1499 = 2998.
    EXPECT_EQ(vykaz.Warnings(), QString::fromUtf8("RP5.R1: nedefinovaný účet 319 v rozsahu U311..319."));
    EXPECT_EQ(stored("RP5", 1).toDouble(), 2998);
}

TEST_F(StatementRows, StoredValuesAndTextsAreReadExactlyAsNamed)
{
    store({{"RP5", 10, "", "", 3, 2}});
    TVykaz vykaz(*db, balances, QStringLiteral("RP5"), false);
    TStatementValue value, previous;
    // Reads the stored pair without any Calculate. The second lookup reuses the filled variables,
    // so it also proves that a miss clears both instead of leaving 3 and 2 behind.
    EXPECT_TRUE(vykaz.GetRadekHodnoty(QStringLiteral("R10"), value, previous));
    EXPECT_EQ(value, TStatementValue::Real(3));
    EXPECT_EQ(previous, TStatementValue::Real(2));
    EXPECT_FALSE(vykaz.GetRadekHodnoty(QStringLiteral("R11"), value, previous));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(previous.IsEmpty());
}

TEST_F(StatementRows, AStatementIdIsBoundNotPasted)
{
    store({{"RP5", 1, "", "U311", 4}});
    const QString hostile = QStringLiteral("RP5' OR '1'='1");
    TVykaz vykaz(*db, balances, hostile, false);
    // No row carries this id, so there is nothing to compute and the result is still true. Pasted
    // into the SQL text, the quote would end the literal and the OR would match the RP5 row as
    // well.
    EXPECT_TRUE(vykaz.Calculate());
    EXPECT_EQ(stored("RP5", 1).toDouble(), 4) << "no row of another statement was read or written";
}

} // namespace
