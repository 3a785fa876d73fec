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
        const TStoredRow row = st->storedRow(0);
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
