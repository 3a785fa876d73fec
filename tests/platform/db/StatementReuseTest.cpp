// A statement made again after its table changed reads the table as it is now: on the server statements of
// the same text share what was prepared before, which a change of the table or an undone unit of work must
// not outlive.
#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TSqlStatement.h"

#include <functional>

namespace {

struct ReuseCase
{
    const char *name;
    // Changes the table T (A, B) between the two runs of the same statements; `other` is another program.
    std::function<void(TDatabase &own, TDatabase &other)> change;
    QStringList columns; // of "SELECT * FROM T" afterwards
    QStringList row;     // its only row, as texts
    int a;               // its column A
};

QStringList columnsOf(TSqlStatement &st)
{
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnDef(i).Name;
    return names;
}

const ReuseCase reuseCases[] = {
    {"ThisProgramMakesTheTableAgain",
     [](TDatabase &own, TDatabase &) {
         own.ExecSQL(QStringLiteral("DROP TABLE T"));
         own.ExecSQL(QStringLiteral("CREATE TABLE \"T\" (\"B\" TEXT, \"A\" INTEGER)"));
         own.ExecSQL(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), {3, QStringLiteral("třetí")});
     },
     {QStringLiteral("B"), QStringLiteral("A")},
     {QStringLiteral("třetí"), QStringLiteral("3")},
     3},
    {"AnUndoneUnitTakesItsTableAlong",
     [](TDatabase &own, TDatabase &other) {
         own.StartTransaction();
         own.ExecSQL(QStringLiteral("DROP TABLE T"));
         own.ExecSQL(QStringLiteral("CREATE TABLE \"T\" (\"X\" INTEGER)"));
         TSqlStatement inUnit(own, QStringLiteral("SELECT * FROM T"));
         EXPECT_EQ(inUnit.columnCount(), 1);
         own.Rollback();
         other.ExecSQL(QStringLiteral("UPDATE T SET B = ?"), {QStringLiteral("zpět")});
     },
     {QStringLiteral("A"), QStringLiteral("B")},
     {QStringLiteral("1"), QStringLiteral("zpět")},
     1},
};

class StatementReuse : public DbFixture, public testing::WithParamInterface<ReuseCase>
{};

TEST_P(StatementReuse, ReadsTheTableAsItIsNow)
{
    const ReuseCase &c = GetParam();
    db->ExecSQL(QStringLiteral("CREATE TABLE \"T\" (\"A\" INTEGER, \"B\" TEXT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), {1, QStringLiteral("první")});
    {
        TSqlStatement before(*db, QStringLiteral("SELECT * FROM T"));
        EXPECT_EQ(columnsOf(before), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        TSqlStatement write(*db, QStringLiteral("UPDATE T SET A = A WHERE A = ?"));
        write.bindAll({1});
        write.exec();
    }
    TDatabase other(db->Folder()); // another program on the same folder
    c.change(*db, other);

    TSqlStatement after(*db, QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(columnsOf(after), c.columns);
    ASSERT_TRUE(after.step());
    QStringList row;
    for (int i = 0; i < after.columnCount(); ++i)
        row << after.column(i).toString();
    EXPECT_EQ(row, c.row);
    EXPECT_FALSE(after.step());
    after.reset();
    // A write of a text run before works on the table as it is now, inside a unit too.
    db->StartTransaction();
    TSqlStatement write(*db, QStringLiteral("UPDATE T SET A = A WHERE A = ?"));
    write.bindAll({c.a});
    write.exec();
    EXPECT_EQ(write.changes(), 1);
    db->Commit();
}

INSTANTIATE_TEST_SUITE_P(Changes, StatementReuse, testing::ValuesIn(reuseCases),
                         [](const testing::TestParamInfo<ReuseCase> &info) { return info.param.name; });

// The texts run through the database itself (a rule's look-up, a total moved by SQL) keep their
// statement from one run to the next instead of being prepared every time; each run still reads and
// writes what it should. On local files the engine counts the runs of each statement.
TEST_F(DbFixture, StatementsOfTheDatabaseAreKeptFromRunToRun)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE \"T\" (\"A\" INTEGER PRIMARY KEY, \"B\" TEXT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'jedna'), (2, 'dvě')"));
    const QString lookUp = QStringLiteral("SELECT B FROM T WHERE A = ?");
    const QString insert = QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)");
    const auto runsOf = [this](const QString &sql) {
        int runs = 0;
        sqlite3 *h = EngineHandle(*db);
        for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
            if (QString::fromUtf8(sqlite3_sql(st)) == sql)
                runs = std::max(runs, sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0));
        return runs;
    };
    struct Case
    {
        const char *name;
        std::function<void()> run;
        QString text; // whose statement has run `runs` times afterwards (local files)
        int runs;
    };
    const Case cases[] = {
        {"a look-up run twice",
         [&] {
             EXPECT_EQ(db->SelectValue(lookUp, {1}).toString(), QStringLiteral("jedna"));
             EXPECT_EQ(db->SelectValue(lookUp, {2}).toString(), QStringLiteral("dvě"));
         },
         lookUp, 2},
        {"the same text while its statement is open",
         [&] {
             TSqlStatement outer(*db, lookUp);
             outer.bindAll({1});
             ASSERT_TRUE(outer.step());
             EXPECT_EQ(db->SelectValue(lookUp, {2}).toString(), QStringLiteral("dvě"));
             EXPECT_EQ(outer.column(0).toString(), QStringLiteral("jedna"));
         },
         lookUp, 3},
        {"a write refused, then the same text again (the refused run counted)",
         [&] {
             EXPECT_THROW(db->ExecSQL(insert, {1, QStringLiteral("znovu")}), EDBEngineError);
             EXPECT_EQ(db->ExecSQL(insert, {3, QStringLiteral("tři")}), 1);
             EXPECT_EQ(db->ExecSQL(insert, {4, QStringLiteral("čtyři")}), 1);
             EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT count(*) FROM T")).toInt(), 4);
         },
         insert, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        if (!db->OnServer())
            EXPECT_EQ(runsOf(c.text), c.runs);
    }
}

// A statement kept for its next run (a look-up, a cursor's page) is not prepared again because another
// query was prepared on the connection meanwhile: each preparation used to expire every statement of the
// connection, so a walk's page statements and a save's kept look-ups were parsed again at their next
// run. What the other statement writes is still known: a query nothing, a write its table.
TEST_F(DbFixture, AKeptStatementIsNotPreparedAgainAfterAnotherQuery)
{
    if (db->OnServer())
        GTEST_SKIP() << "the engine's own count of preparations is that of local files";
    db->ExecSQL(QStringLiteral("CREATE TABLE \"T\" (\"A\" INTEGER PRIMARY KEY, \"B\" TEXT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'jedna'), (2, 'dvě')"));
    sqlite3 *h = EngineHandle(*db);
    const auto preparedAgain = [h](const QString &sql) {
        int count = 0;
        for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
            if (QString::fromUtf8(sqlite3_sql(st)) == sql)
                count += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        return count;
    };
    struct Case
    {
        const char *name;
        QString other;   // prepared and run between two runs of the kept statement
        bool writes;     // whether it writes T (the kept statement then sees the new row)
    };
    const Case cases[] = {
        {"a select", QStringLiteral("SELECT count(*) FROM T"), false},
        {"a select in lower case after blanks", QStringLiteral("  \n select max(A) from T"), false},
        {"a common table expression", QStringLiteral("WITH n AS (SELECT A FROM T) SELECT count(*) FROM n"), false},
        {"values", QStringLiteral("VALUES (1), (2)"), false},
        {"a common table expression that inserts",
         QStringLiteral("WITH n(k) AS (VALUES (10)) INSERT INTO T (A, B) SELECT k, 'deset' FROM n"), true},
    };
    int rows = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = QStringLiteral("SELECT count(*) FROM T WHERE A > ? -- %1").arg(QLatin1String(c.name));
        EXPECT_EQ(db->SelectValue(kept, {0}).toInt(), rows);
        const quint64 changes = db->ChangeCount();
        db->ExecSQL(c.other);
        if (c.writes)
            ++rows;
        EXPECT_EQ(db->ChangeCount() != changes, c.writes);
        EXPECT_EQ(db->SelectValue(kept, {0}).toInt(), rows);
        if (!c.writes)
            EXPECT_EQ(preparedAgain(kept), 0);
    }
}

} // namespace
