// The writes of a batch inside a unit of work: one whole, whether the engine answers each write at once
// or only with the next read.
#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TBatchedWrites.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <functional>
#include <stdexcept>

namespace {

struct BatchCase
{
    const char *name;
    std::function<void(TDatabase &)> work; // inside the batch
    bool fails;                            // the work or Finish throws
    QList<int> kept;                       // the people after the unit, which goes on and commits
};

void insertPeople(TDatabase &db, std::initializer_list<int> kods)
{
    TSqlStatement insert(db, QStringLiteral("INSERT INTO main.OSOBY (Kod, Jmeno) VALUES (?, ?)"));
    for (int kod : kods) {
        insert.bindAll({kod, QStringLiteral("Osoba %1").arg(kod)});
        insert.exec();
    }
}

int countPeople(TDatabase &db)
{
    return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY")).toInt();
}

const BatchCase batchCases[] = {
    {"Kept", [](TDatabase &db) { insertPeople(db, {10, 11, 12}); }, false, {1, 10, 11, 12, 100}},
    {"AFailedWriteUndoesTheBatch", [](TDatabase &db) { insertPeople(db, {10, 11, 10}); }, true, {1, 100}},
    {"LeftByAnException",
     [](TDatabase &db) {
         insertPeople(db, {10, 11});
         throw std::runtime_error("přerušeno");
     },
     true,
     {1, 100}},
    {"AReadSeesTheWritesBeforeIt",
     [](TDatabase &db) {
         insertPeople(db, {10, 11});
         EXPECT_EQ(countPeople(db), 3);
     },
     false,
     {1, 10, 11, 100}},
    {"AFailedWriteAfterAReadUndoesTheWritesBeforeTheReadToo",
     [](TDatabase &db) {
         TSqlStatement insert(db, QStringLiteral("INSERT INTO main.OSOBY (Kod) VALUES (?)"));
         for (int kod : {10, 11}) {
             insert.bindAll({kod});
             insert.exec();
         }
         EXPECT_EQ(countPeople(db), 3);
         insert.bindAll({11});
         insert.exec();
     },
     true,
     {1, 100}},
    {"AFailedWriteFailsTheNextRead",
     [](TDatabase &db) {
         insertPeople(db, {10, 11, 10});
         countPeople(db);
         ADD_FAILURE() << "the read after the failed write ran";
     },
     true,
     {1, 100}},
    {"TellsWhatAWriteChanged",
     [](TDatabase &db) {
         insertPeople(db, {10, 11});
         TSqlStatement update(db, QStringLiteral("UPDATE main.OSOBY SET Mesto = ? WHERE Kod >= ?"));
         const struct
         {
             int from;
             int changed;
         } runs[] = {{11, 1}, {10, 2}, {12, 0}, {1, 3}};
         for (const auto &run : runs) {
             update.bindAll({QStringLiteral("Brno"), run.from});
             update.step();
             EXPECT_EQ(update.changes(), run.changed) << run.from;
             update.reset();
         }
     },
     false,
     {1, 10, 11, 100}},
};

class BatchedWrites : public DbFixture, public testing::WithParamInterface<BatchCase>
{};

TEST_P(BatchedWrites, AreOneWholeInsideTheUnit)
{
    const BatchCase &c = GetParam();
    createPeople();
    insertPeople(*db, {1});
    TUnitOfWork unit(*db);
    bool failed = false;
    try {
        TBatchedWrites writes(*db, TBatchFailure::UndoesTheBatch);
        c.work(*db);
        writes.Finish();
    } catch (const EDBEngineError &e) {
        failed = true;
        EXPECT_TRUE(e.HasCode(DbErrorCode::KeyViolation)) << e.what();
    } catch (const std::runtime_error &) {
        failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    insertPeople(*db, {100});
    unit.Commit();
    QList<int> kept;
    TSqlStatement read(*db, QStringLiteral("SELECT Kod FROM main.OSOBY ORDER BY Kod"));
    while (read.step())
        kept << read.column(0).toInt();
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchedWrites, testing::ValuesIn(batchCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A batch whose failure ends the unit: what it kept is there after the commit, and after a failure the
// caller's undo leaves nothing of the unit.
const BatchCase unitCases[] = {
    {"Kept", [](TDatabase &db) { insertPeople(db, {10, 11, 12}); }, false, {1, 10, 11, 12, 100}},
    {"AFailedWrite", [](TDatabase &db) { insertPeople(db, {10, 11, 10}); }, true, {1}},
    {"AFailedWriteBeforeARead",
     [](TDatabase &db) {
         insertPeople(db, {10, 11, 10});
         countPeople(db);
     },
     true,
     {1}},
    {"TellsWhatAWriteChanged",
     [](TDatabase &db) {
         insertPeople(db, {10, 11});
         TSqlStatement update(db, QStringLiteral("UPDATE main.OSOBY SET Mesto = ? WHERE Kod >= ?"));
         for (int from : {11, 10, 1}) {
             update.bindAll({QStringLiteral("Brno"), from});
             update.step();
             EXPECT_EQ(update.changes(), from == 11 ? 1 : from == 10 ? 2 : 3) << from;
             update.reset();
         }
     },
     false,
     {1, 10, 11, 100}},
};

class BatchEndingTheUnit : public DbFixture, public testing::WithParamInterface<BatchCase>
{};

TEST_P(BatchEndingTheUnit, KeepsAllOrTheUnitIsUndone)
{
    const BatchCase &c = GetParam();
    createPeople();
    insertPeople(*db, {1});
    bool failed = false;
    try {
        TUnitOfWork unit(*db);
        TBatchedWrites writes(*db, TBatchFailure::EndsTheUnit);
        c.work(*db);
        writes.Finish();
        insertPeople(*db, {100});
        unit.Commit();
    } catch (const EDBEngineError &e) {
        failed = true;
        EXPECT_TRUE(e.HasCode(DbErrorCode::KeyViolation)) << e.what();
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_FALSE(db->InTransaction());
    QList<int> kept;
    TSqlStatement read(*db, QStringLiteral("SELECT Kod FROM main.OSOBY ORDER BY Kod"));
    while (read.step())
        kept << read.column(0).toInt();
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchEndingTheUnit, testing::ValuesIn(unitCases),
                         [](const auto &info) { return std::string(info.param.name); });

// On the server the writes of a batch wait for no answer: they go with the batch's end in one round trip.
using BatchOnServer = DbFixture;

TEST_F(BatchOnServer, WritesGoToTheServerTogether)
{
    if (!TDatabaseEngine::serverOf(*db))
        GTEST_SKIP() << "a local file answers every write at once";
    createPeople();
    TUnitOfWork unit(*db);
    TBatchedWrites writes(*db, TBatchFailure::EndsTheUnit);
    TSqlStatement insert(*db, QStringLiteral("INSERT INTO main.OSOBY (Kod) VALUES (?)"));
    insert.bindAll({1});
    insert.exec();
    StatementCount count(*db);
    for (int kod = 2; kod <= 50; ++kod) {
        insert.bindAll({kod});
        insert.exec();
    }
    writes.Finish();
    EXPECT_EQ(count(), 1u);
    unit.Commit();
    EXPECT_EQ(countPeople(*db), 50);
}

} // namespace
