#include "DbTestSupport.h"

#include "platform/db/ScanGuard.h"
#include "platform/db/TDatabase.h"

namespace {

// A keyed table of more rows than the guard allows to be read whole. Its store is held under the exact
// collation and indexed under the case-blind one, as an index whose collation differs from its column's:
// an exact comparison of the store cannot search that index.
class ScanGuard : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        if (db->OnServer())
            GTEST_SKIP() << "the plans looked at are the local engine's";
        db->ExecSQL(QStringLiteral("CREATE TABLE KARTY (Kod TEXT COLLATE CS, Sklad TEXT COLLATE CS, Nazev TEXT, "
                                   "Cena REAL)"));
        db->ExecSQL(QStringLiteral("CREATE UNIQUE INDEX KARTY$ ON KARTY (Kod COLLATE CS)"));
        db->ExecSQL(QStringLiteral("CREATE INDEX KARTY$Sklad ON KARTY (Sklad COLLATE CS_CI)"));
        db->ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                                   "INSERT INTO KARTY SELECT printf('%06d', i), 'S' || (i % 7), 'Zboží ' || i, i FROM n"));
        db->ExecSQL(QStringLiteral("CREATE TABLE SKLADY (Sklad TEXT COLLATE CS, Nazev TEXT)"));
        db->ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 6) "
                                   "INSERT INTO SKLADY SELECT 'S' || i, 'Sklad ' || i FROM n"));
    }
};

struct GuardCase
{
    const char *name;
    const char *sql;
    const char *scannedTable; // null where the statement may run on a company of any size
};

const GuardCase kCases[] = {
    {"KeyLookUpPasses", "SELECT Nazev FROM KARTY WHERE Kod = ?", nullptr},
    {"IndexWalkedInItsOrderPasses", "SELECT Kod FROM KARTY WHERE Kod > ? ORDER BY Kod", nullptr},
    {"SmallTableReadWholePasses", "SELECT Nazev FROM SKLADY WHERE Nazev = ?", nullptr},
    {"JoinSearchingTheBigTablePasses", "SELECT k.Nazev FROM SKLADY s JOIN KARTY k ON k.Kod = s.Sklad WHERE s.Nazev = ?",
     nullptr},
    {"ConditionWithoutIndexFails", "SELECT Kod FROM KARTY WHERE Nazev = ?", "KARTY"},
    {"IndexOfAnotherCollationFails", "SELECT Nazev FROM KARTY WHERE Sklad = ?", "KARTY"},
    {"UpdateByAFieldWithoutIndexFails", "UPDATE KARTY SET Cena = Cena WHERE Nazev = ?", "KARTY"},
    {"TableUnderAnAliasFails", "SELECT k.Kod FROM KARTY AS k WHERE k.Cena = ?", "KARTY"},
};

} // namespace

TEST_F(ScanGuard, FindsEveryStatementThatReadsABigTableWhole)
{
    for (const GuardCase &c : kCases) {
        SCOPED_TRACE(c.name);
        TScanGuard guard(*db);
        db->ExecSQL(QString::fromUtf8(c.sql), {QStringLiteral("S1")});
        if (!c.scannedTable) {
            EXPECT_TRUE(guard.Scans().empty()) << guard.Scans().front().Plan.toStdString();
            continue;
        }
        ASSERT_EQ(guard.Scans().size(), 1u);
        const TPlanScan &scan = guard.Scans().front();
        EXPECT_EQ(scan.Table, QLatin1String(c.scannedTable));
        EXPECT_EQ(scan.Rows, 12000);
        EXPECT_EQ(scan.Sql, QString::fromUtf8(c.sql));
        EXPECT_TRUE(scan.Plan.startsWith(QStringLiteral("SCAN "))) << scan.Plan.toStdString();
        EXPECT_TRUE(guard.Unplanned().isEmpty());
    }
}

// A statement run again and again is reported once, with its runs; a table it reads whole is counted
// again as it grows, so that it is caught once it passes the limit.
TEST_F(ScanGuard, AStatementRunAgainIsReportedOnceWhenItsTableHasGrown)
{
    TScanGuard guard(*db, 12005);
    const QString insert = QStringLiteral("INSERT INTO KARTY (Kod, Sklad, Nazev, Cena) VALUES (?, 'S1', 'Nové', 1)");
    const QString byName = QStringLiteral("SELECT count(*) FROM KARTY WHERE Nazev = ?");
    for (int i = 0; i < 40; ++i) {
        db->ExecSQL(insert, {QStringLiteral("N%1").arg(i)});
        db->SelectValue(byName, {QStringLiteral("Nové")});
    }
    ASSERT_EQ(guard.Scans().size(), 1u);
    EXPECT_EQ(guard.Scans().front().Sql, byName);
    EXPECT_GT(guard.Scans().front().Rows, 12005);
    EXPECT_EQ(guard.Scans().front().Runs, 40);
}
