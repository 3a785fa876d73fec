#include "tests/support/TestServer.h"

#include "platform/db/TDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// On the server a table is checked by the server's own checker where the database has it installed,
// else by reading every row; a sound table has no findings either way, a missing one is named.
struct ServerCheckRow
{
    const char *name;
    bool withChecker;
};

class ServerTableCheck : public testing::TestWithParam<ServerCheckRow>
{};

TEST_P(ServerTableCheck, FindsNothingInASoundTableAndNamesAMissingOne)
{
    if (!TestServer::Active())
        GTEST_SKIP() << "the server's own check";
    QTemporaryDir dir;
    TDatabase db(dir.filePath(QStringLiteral("LDATA/S")));
    db.ExecSQL(GetParam().withChecker ? QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck")
                                      : QStringLiteral("DROP EXTENSION IF EXISTS amcheck"));
    db.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Nazev VARCHAR(30))"));
    db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"ADRESY$primary\" ON ADRESY (Kod)"));
    db.ExecSQL(QStringLiteral("CREATE INDEX \"ADRESY$ixNazev\" ON ADRESY (Nazev)"));
    for (int i = 1; i <= 50; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO ADRESY (Kod, Nazev) VALUES (?, ?)"),
                   {i, QStringLiteral("Položka %1").arg(i)});

    EXPECT_EQ(db.CheckTable(QStringLiteral("main"), QStringLiteral("adresy")), QStringList());
    EXPECT_EQ(db.CheckTable(QStringLiteral("main"), QStringLiteral("NENI")), QStringList{"Tabulka NENI neexistuje"});
    if (GetParam().withChecker)
        db.ExecSQL(QStringLiteral("DROP EXTENSION amcheck"));
}

INSTANTIATE_TEST_SUITE_P(Checkers, ServerTableCheck,
                         testing::Values(ServerCheckRow{"readsEveryRow", false},
                                         ServerCheckRow{"serversChecker", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
