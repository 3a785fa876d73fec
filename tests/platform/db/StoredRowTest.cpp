#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"

namespace {
struct StoredValueCase
{
    const char *name;
    const char *select; // one column
};
} // namespace

// A row kept as the engine's bytes gives each column as the statement itself gives it: the same type,
// the same value, null where it is null.
TEST_F(DbFixture, AStoredRowGivesWhatTheStatementGives)
{
    if (db->OnServer())
        GTEST_SKIP() << "the server's rows are made into values as they arrive";
    const StoredValueCase cases[] = {
        {"null", "SELECT NULL"},
        {"integer", "SELECT 42"},
        {"the largest integer", "SELECT 9223372036854775807"},
        {"real", "SELECT 0.1 + 0.2"},
        {"empty text", "SELECT ''"},
        {"Czech text", "SELECT 'Čeněk Žluťoučký'"},
        {"text beyond the basic plane", "SELECT '𐐀'"},
        {"empty blob", "SELECT x''"},
        {"blob with a zero byte", "SELECT x'00ff10'"},
    };
    for (const StoredValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto st = PrepareStatement(*db, QString::fromUtf8(c.select) + QStringLiteral(", 7"));
        ASSERT_TRUE(st->step());
        const QVariant expected = st->column(0);
        TStoredRowBlocks blocks;
        const TStoredRow row = st->storedRow(0, blocks);
        st->reset();
        ASSERT_EQ(row.count(), 2);
        const QVariant got = row.value(0);
        EXPECT_EQ(got.typeId(), expected.typeId());
        EXPECT_EQ(got.isNull(), expected.isNull());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.toString().isNull(), expected.toString().isNull());
        EXPECT_EQ(row.value(1), QVariant(qlonglong(7)));
        EXPECT_EQ(row.values(), (QVariantList{expected, QVariant(qlonglong(7))}));
    }
}

namespace {
struct LayoutCase
{
    const char *name;
    bool engineBytes; // the engine's bytes, else values made already (as a server's rows are)
};
} // namespace

// A row read with only some columns gives each of them under its column number, and the others as
// unknown nulls; a row without a layout has every column.
TEST_F(DbFixture, ARowOfSomeColumnsGivesThemByTheirPlace)
{
    if (db->OnServer())
        GTEST_SKIP() << "the rows are the same on both engines; this reads the local engine's bytes";
    const LayoutCase cases[] = {{"the engine's bytes", true}, {"values made already", false}};
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto st = PrepareStatement(*db, QStringLiteral("SELECT 'Čáp', 42"));
        ASSERT_TRUE(st->step());
        TStoredRowBlocks blocks;
        TStoredRow row =
            c.engineBytes ? st->storedRow(0, blocks) : TStoredRow(QVariantList{st->column(0), st->column(1)});
        st->reset();
        // Four columns, the second and the fourth read.
        row.setLayout(std::make_shared<std::vector<int>>(std::vector<int>{-1, 0, -1, 1}));
        EXPECT_FALSE(row.complete());
        EXPECT_EQ(row.count(), 4);
        EXPECT_FALSE(row.has(0));
        EXPECT_TRUE(row.has(1));
        EXPECT_FALSE(row.has(2));
        EXPECT_TRUE(row.has(3));
        EXPECT_FALSE(row.has(4));
        EXPECT_EQ(row.value(1), QVariant(QStringLiteral("Čáp")));
        EXPECT_EQ(row.value(3), QVariant(qlonglong(42)));
        EXPECT_TRUE(row.value(0).isNull());
        EXPECT_EQ(row.values(), (QVariantList{QVariant(), QStringLiteral("Čáp"), QVariant(), qlonglong(42)}));
    }
}

namespace {
struct HeldRowsCase
{
    const char *name;
    bool laterHeld;      // the rows of the later reads held as well, else dropped at once
    bool laterByAnother; // the later reads by another cursor of the connection, the first one closed
};
} // namespace

// The rows of a read share one block and later reads take the blocks again, and a closed cursor's chunks
// go to the connection's next cursor: rows still held (the record shown while the next page is read, or
// after its cursor closed) keep their values however many reads follow, and so do the first rows of a long
// read after its block grew.
TEST_F(DbFixture, HeldRowsKeepTheirValuesWhileLaterReadsReuseTheBlocks)
{
    if (db->OnServer())
        GTEST_SKIP() << "the server's rows are made into values as they arrive";
    const HeldRowsCase cases[] = {{"later rows dropped", false, false},
                                  {"later rows held", true, false},
                                  {"later rows read by the next cursor", false, true}};
    const auto st = PrepareStatement(
        *db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i+1 FROM n WHERE i<?2) "
                            "SELECT i, 'řádek č. ' || i FROM n"));
    const auto read = [&](TStoredRowBlocks &blocks, int from, int to) {
        blocks.start();
        st->bind(1, from);
        st->bind(2, to);
        std::vector<TStoredRow> rows;
        while (st->step())
            rows.push_back(st->storedRow(0, blocks));
        st->reset();
        return rows;
    };
    const auto expectRows = [](const std::vector<TStoredRow> &rows, int from) {
        for (size_t k = 0; k < rows.size(); ++k) {
            const int i = from + int(k);
            ASSERT_EQ(rows[k].value(0).toLongLong(), i);
            ASSERT_EQ(rows[k].value(1).toString(), QStringLiteral("řádek č. %1").arg(i));
        }
    };
    for (const HeldRowsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = std::make_shared<TStoredRowChunks>();
        auto first = std::make_unique<TStoredRowBlocks>(chunks);
        const std::vector<TStoredRow> held = read(*first, 1, 2000);
        if (c.laterByAnother)
            first = std::make_unique<TStoredRowBlocks>(chunks);
        std::vector<std::vector<TStoredRow>> later;
        for (int r = 1; r <= 4; ++r) {
            std::vector<TStoredRow> rows = read(*first, r * 10000, r * 10000 + 500);
            if (c.laterHeld)
                later.push_back(std::move(rows));
        }
        expectRows(held, 1);
        for (size_t r = 0; r < later.size(); ++r)
            expectRows(later[r], int(r + 1) * 10000);
    }
}
