// Reading a table's description does not cost the connection's kept statements their preparation: an
// authoriser set while preparing expires every statement the connection holds, and each was prepared
// again at its next run (a window opening read its tables' indexes several times over).
#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"

namespace {

struct DescriptionCase
{
    const char *name;
    std::function<void(TDatabase &)> read;
};

const DescriptionCase descriptionCases[] = {
    {"TheIndexes",
     [](TDatabase &db) { EXPECT_FALSE(db.Indexes(QStringLiteral("main"), QStringLiteral("Osoby.DB")).isEmpty()); }},
    {"TheColumns",
     [](TDatabase &db) { EXPECT_FALSE(db.Columns(QStringLiteral("main"), QStringLiteral("Osoby.DB")).isEmpty()); }},
};

class KeptStatements : public DbFixture, public testing::WithParamInterface<DescriptionCase>
{};

TEST_P(KeptStatements, OutliveReadingATablesDescription)
{
    if (db->OnServer())
        GTEST_SKIP() << "the preparation of statements kept is the local engine's";
    createPeopleWith({{1, "Novák", "Brno", 10}});
    sqlite3_stmt *kept = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(EngineHandle(*db), "SELECT count(*) FROM sqlite_master", -1, &kept, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
    sqlite3_reset(kept);
    GetParam().read(*db);
    ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
    EXPECT_EQ(sqlite3_stmt_status(kept, SQLITE_STMTSTATUS_REPREPARE, 0), 0);
    sqlite3_finalize(kept);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, KeptStatements, testing::ValuesIn(descriptionCases),
                         [](const testing::TestParamInfo<DescriptionCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
