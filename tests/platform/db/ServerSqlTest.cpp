// The statements of the program as the database server takes them.
#include "platform/db/ServerSql.h"
#include "platform/db/EngineAccess.h"

#include <gtest/gtest.h>

namespace {

struct TranslationCase
{
    const char *name;
    const char *sql;
    const char *server;
    QStringList parameters = {};
};

ServerNames names()
{
    ServerNames n;
    n.tables.insert(QStringLiteral("osoby"), QStringLiteral("OSOBY"));
    n.tables.insert(QStringLiteral("adresy"), QStringLiteral("ADRESY"));
    n.addColumn(QStringLiteral("OSOBY"), QStringLiteral("Jmeno"));
    n.addColumn(QStringLiteral("OSOBY"), QStringLiteral("Kod"));
    n.addColumn(QStringLiteral("OSOBY"), QStringLiteral("EMail"));
    n.addColumn(QStringLiteral("ADRESY"), QStringLiteral("Email"));
    n.addColumn(QStringLiteral("ADRESY"), QStringLiteral("Mesto"));
    return n;
}

QString schemaOf(const QString &lower)
{
    if (lower == QLatin1String("main"))
        return QStringLiteral("d_own");
    if (lower == QLatin1String("ucto"))
        return QStringLiteral("d_ucto");
    return QString();
}

const TranslationCase translationCases[] = {
    {"PlainParametersAreNumbered",
     "SELECT Jmeno FROM OSOBY WHERE Kod=? AND Jmeno=?",
     R"q(SELECT "Jmeno" FROM "OSOBY" WHERE "Kod"=$1 AND "Jmeno"=$2)q",
     {QString(), QString()}},
    {"NumberedParametersKeepTheirNumbers",
     "SELECT 1 FROM OSOBY WHERE (Kod>?1 OR (?2 IS NULL)) LIMIT ?3",
     R"q(SELECT 1 FROM "OSOBY" WHERE ("Kod">$1 OR ($2 IS NULL)) LIMIT $3)q",
     {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")}},
    {"ANullTestOfAParameterPlacedElsewhereReadsACopy",
     "SELECT 1 FROM OSOBY WHERE (:d IS NULL OR Kod = :d) AND Jmeno = ?",
     R"q(SELECT 1 FROM "OSOBY" WHERE ($3 IS NULL OR "Kod" = $1) AND "Jmeno" = $2)q",
     {QStringLiteral(":d"), QString()}},
    {"NamedParametersShareANumber",
     "UPDATE OSOBY SET Kod = :k WHERE Kod = :old OR Kod = :K",
     R"q(UPDATE "OSOBY" SET "Kod" = $1 WHERE "Kod" = $2 OR "Kod" = $1)q",
     {QStringLiteral(":k"), QStringLiteral(":old")}},
    {"TextsAndCastsStayAsWritten", "SELECT 'a:b ? \"x\"', Kod::text FROM osoby",
     R"q(SELECT 'a:b ? "x"', "Kod"::text FROM "OSOBY")q"},
    {"NamesTakeTheStoredCase", R"q(SELECT "JMENO", jmeno FROM Osoby)q", R"q(SELECT "Jmeno", "Jmeno" FROM "OSOBY")q"},
    {"TheStatementsTablesDecideBetweenCases", "SELECT email FROM ADRESY", R"q(SELECT "Email" FROM "ADRESY")q"},
    {"AnAliasKeepsItsCase", "SELECT count(*) AS Pocet FROM OSOBY o WHERE o.Kod > 0 ORDER BY Pocet",
     R"q(SELECT count(*) AS "Pocet" FROM "OSOBY" o WHERE o."Kod" > 0 ORDER BY "Pocet" NULLS FIRST )q"},
    {"SchemaAliasesBecomeTheServersSchemas", R"q(SELECT * FROM ucto.OSOBY JOIN "main"."ADRESY" ON 1=1)q",
     R"q(SELECT * FROM "d_ucto"."OSOBY" JOIN "d_own"."ADRESY" ON 1=1)q"},
    {"IsComparesWithoutNullsAsValues",
     "SELECT 1 FROM OSOBY WHERE Jmeno IS ?1 COLLATE CS AND Kod IS NOT ?2",
     R"q(SELECT 1 FROM "OSOBY" WHERE ("Jmeno" = $1 COLLATE CS OR ("Jmeno" IS NULL AND $1 IS NULL)) AND "Kod" IS DISTINCT FROM $2)q",
     {QStringLiteral("?1"), QStringLiteral("?2")}},
    {"IsOutsideTheTermsOfAWhereStaysExact",
     "SELECT Jmeno IS ? FROM OSOBY WHERE NOT (Kod IS ?) AND Jmeno IS ? || 'x'",
     R"q(SELECT "Jmeno" IS NOT DISTINCT FROM $1 FROM "OSOBY" WHERE NOT ("Kod" IS NOT DISTINCT FROM $2) AND "Jmeno" IS NOT DISTINCT FROM $3 || 'x')q",
     {QString(), QString(), QString()}},
    {"IsNullStays", "SELECT 1 FROM OSOBY WHERE Jmeno IS NULL OR Kod IS NOT NULL",
     R"q(SELECT 1 FROM "OSOBY" WHERE "Jmeno" IS NULL OR "Kod" IS NOT NULL)q"},
    {"BinaryCollationIsQuoted",
     "SELECT 1 FROM OSOBY WHERE Jmeno=? COLLATE BINARY",
     R"q(SELECT 1 FROM "OSOBY" WHERE "Jmeno"=$1 COLLATE "binary")q",
     {QString()}},
    {"ANewTableGetsTypesAndItsRowId",
     R"q(CREATE TABLE "main"."NOVA" ("Nazev" TEXT(40) COLLATE CS NOT NULL,"Ok" LOGICAL INTEGER,"Castka" MONEY REAL,"Pocet" INTEGER,"Kdy" DATE TEXT,"Text" MEMO TEXT,"Cislo" REAL DEFAULT 0 CHECK ("Cislo" IS NULL OR ("Cislo">=0))))q",
     R"q(CREATE TABLE "d_own"."NOVA" ("Nazev" public."TEXT(40)" COLLATE CS NOT NULL,"Ok" public."LOGICAL INTEGER","Castka" public."MONEY REAL","Pocet" bigint,"Kdy" public."DATE TEXT","Text" public."MEMO TEXT","Cislo" double precision DEFAULT 0 CHECK ("Cislo" IS NULL OR ("Cislo">=0)),rowid bigint NOT NULL UNIQUE DEFAULT nextval('public.tovrel_rowid')))q"},
    {"APlainIndexEndsWithTheRowId",
     R"q(CREATE INDEX "main"."OSOBY$ixJmeno" ON "main"."OSOBY" ("Jmeno" COLLATE CS_CI DESC))q",
     R"q(CREATE INDEX "OSOBY$ixJmeno" ON "d_own"."OSOBY" ("Jmeno" COLLATE CS_CI DESC NULLS LAST ,rowid))q"},
    {"AnIndexTakesItsTableFromItsSchema", R"q(CREATE INDEX "ucto"."OSOBY$ix" ON "OSOBY" ("Kod"))q",
     R"q(CREATE INDEX "OSOBY$ix" ON "d_ucto"."OSOBY" ("Kod" NULLS FIRST ,rowid))q"},
    {"AUniqueIndexStaysUnique", R"q(CREATE UNIQUE INDEX "main"."OSOBY$" ON "main"."OSOBY" ("Kod"))q",
     R"q(CREATE UNIQUE INDEX "OSOBY$" ON "d_own"."OSOBY" ("Kod" NULLS FIRST ))q"},
    {"ACastTakesTheServersType", "SELECT CAST(Kod AS REAL), CAST(Jmeno AS INTEGER) FROM OSOBY",
     R"q(SELECT CAST("Kod" AS double precision), CAST("Jmeno" AS bigint) FROM "OSOBY")q"},
    {"FunctionsKeepTheirNames", "SELECT COALESCE(MAX(Kod), 0) + 1, substr(Jmeno, 1, 2) FROM OSOBY",
     R"q(SELECT COALESCE(MAX("Kod"), 0) + 1, substr("Jmeno", 1, 2) FROM "OSOBY")q"},
    {"NullsComeFirstInARisingOrder",
     "SELECT Kod FROM OSOBY ORDER BY Jmeno COLLATE CS_CI DESC, Kod, rowid LIMIT ?",
     R"q(SELECT "Kod" FROM "OSOBY" ORDER BY "Jmeno" COLLATE CS_CI DESC NULLS LAST , "Kod" NULLS FIRST , rowid  NULLS FIRST LIMIT $1)q",
     {QString()}},
    {"AnInsertNamesItsTable",
     "INSERT INTO osoby (kod) VALUES (?)",
     R"q(INSERT INTO "OSOBY" ("Kod") VALUES ($1))q",
     {QString()}},
    {"AByteWiseGroupingGroupsByTheColumn", "SELECT Jmeno, count(*) FROM OSOBY GROUP BY Jmeno COLLATE BINARY",
     R"q(SELECT "Jmeno", count(*) FROM "OSOBY" GROUP BY "Jmeno" )q"},
    {"CommentsGo", "SELECT 1 -- why\nFROM OSOBY /* x */", "SELECT 1  \nFROM \"OSOBY\"  "},
    {"ANewTablesColumnsAreNamedAsWritten", R"q(CREATE TABLE NOVA (email TEXT, "JMENO" TEXT CHECK (Email <> '')))q",
     R"q(CREATE TABLE "NOVA" ("email" text, "JMENO" text CHECK ("email" <> ''),rowid bigint NOT NULL UNIQUE DEFAULT nextval('public.tovrel_rowid')))q"},
    {"AnInsertOfAllColumnsLeavesTheRowIdOut", "INSERT INTO main.osoby SELECT * FROM ucto.OSOBY WHERE Kod > 1",
     R"q(INSERT INTO "d_own"."OSOBY" ("EMail", "Jmeno", "Kod") SELECT "EMail", "Jmeno", "Kod" FROM "d_ucto"."OSOBY" WHERE "Kod" > 1)q"},
};

class Translation : public testing::TestWithParam<TranslationCase>
{};

TEST_P(Translation, GivesTheServersStatement)
{
    const TranslationCase &c = GetParam();
    const ServerSql out = TranslateForServer(QString::fromUtf8(c.sql), schemaOf, names());
    EXPECT_EQ(out.sql, QString::fromUtf8(c.server));
    EXPECT_EQ(out.parameterNames, c.parameters);
}

INSTANTIATE_TEST_SUITE_P(Statements, Translation, testing::ValuesIn(translationCases),
                         [](const testing::TestParamInfo<TranslationCase> &info) { return info.param.name; });

// A column named like a type keeps its stored case beside a CAST to that type.
TEST(ServerNamesInCasts, ACastsTypeIsNoAliasOfAColumn)
{
    ServerNames n;
    n.tables.insert(QStringLiteral("polozky"), QStringLiteral("POLOZKY"));
    n.addColumn(QStringLiteral("POLOZKY"), QStringLiteral("Text"));
    const ServerSql out =
        TranslateForServer(QStringLiteral("SELECT CAST(? AS TEXT), p.Text FROM POLOZKY p"), schemaOf, n);
    EXPECT_EQ(out.sql, QStringLiteral(R"q(SELECT CAST($1 AS text), p."Text" FROM "POLOZKY" p)q"));
}

TEST(ServerTypes, DeclaredTypesComeBackAsDeclared)
{
    for (const char *declared :
         {"TEXT(40)", "LOGICAL INTEGER", "MONEY REAL", "DATE TEXT", "TIME TEXT", "TIMESTAMP TEXT", "MEMO TEXT",
          "GRAPHIC BLOB", "INTEGER", "REAL", "TEXT", "BLOB", "SMALLINT"}) {
        SCOPED_TRACE(declared);
        QString server = ServerColumnType(QString::fromLatin1(declared));
        // format_type names a domain of the search path without its schema
        server.remove(QStringLiteral("public."));
        EXPECT_EQ(DeclaredColumnType(server), QString::fromLatin1(declared));
    }
}

} // namespace
