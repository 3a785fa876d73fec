// Statements run as one piece: every one of them, or none when one fails; inside a unit of work a failed
// script takes back only itself.
#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"

#include <functional>

namespace {

// Writes an index as its name and its columns in key order, for example NOVA$Nazev(Nazev). The
// list is not sorted, so expectations follow the order in which Indexes gives them.
QStringList indexesWithColumns(TDatabase &db, const QString &table)
{
    QStringList names;
    for (const TIndexInfo &index : db.Indexes(QStringLiteral("main"), table)) {
        QStringList parts;
        for (const TIndexInfo::Part &part : index.parts)
            parts << part.column;
        names << index.name + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return names;
}

// One script with the state it must leave behind. The name becomes part of the test's name, so it
// is kept to letters and digits.
struct ScriptCase
{
    const char *name;
    QStringList script;
    bool fails;
    // Written in capitals and sorted, because otherTables returns them that way.
    QStringList tables;  // of the folder afterwards, besides OSOBY
    // An empty list means the indexes are not compared.
    QStringList indexes; // of the table NOVA afterwards
};

// The failing scripts break at their last statement, after others have succeeded, so there is
// something to take back: one indexes the table CHYBI, which nobody creates, the other creates
// OSOBY again, which SetUp has already made.
const ScriptCase scriptCases[] = {
    {"TablesAndIndexesAreMadeInOrder",
     {QStringLiteral("CREATE TABLE \"NOVA\" (\"Kod\" INTEGER, \"Nazev\" TEXT(20) COLLATE CS)"),
      QStringLiteral("CREATE UNIQUE INDEX main.\"NOVA$\" ON \"NOVA\" (\"Kod\")"),
      QStringLiteral("CREATE INDEX main.\"NOVA$Nazev\" ON \"NOVA\" (\"Nazev\" COLLATE CS_CI)"),
      QStringLiteral("CREATE TABLE \"DALSI\" (\"Kod\" INTEGER)")},
     false,
     {QStringLiteral("DALSI"), QStringLiteral("NOVA")},
     {QStringLiteral("NOVA$(Kod)"), QStringLiteral("NOVA$Nazev(Nazev)")}},
    {"AFailingIndexTakesTheTablesBeforeItBack",
     {QStringLiteral("CREATE TABLE \"DALSI\" (\"Kod\" INTEGER)"),
      QStringLiteral("CREATE TABLE \"NOVA\" (\"Kod\" INTEGER)"),
      QStringLiteral("CREATE INDEX main.\"NOVA$X\" ON \"CHYBI\" (\"Kod\")")},
     true,
     {},
     {}},
    {"ATableThatExistsTakesTheScriptBack",
     {QStringLiteral("CREATE TABLE \"NOVA\" (\"Kod\" INTEGER)"),
      QStringLiteral("CREATE TABLE \"OSOBY\" (\"Kod\" INTEGER)")},
     true,
     {},
     {}},
};

class ExecScript : public DbFixture, public testing::WithParamInterface<ScriptCase>
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeople();
    }
    QStringList otherTables() const
    {
        QStringList tables = db->TableNames();
        // OSOBY is dropped and the rest put in capitals, so the comparison does not depend on the
        // case in which the names are reported.
        tables.removeIf([](const QString &t) { return t.compare(QLatin1String("OSOBY"), Qt::CaseInsensitive) == 0; });
        for (QString &t : tables)
            t = t.toUpper();
        tables.sort();
        return tables;
    }
    // An exception from a script that should succeed is not caught here; it leaves the test body
    // and the framework reports it as a failure.
    void runScript(const ScriptCase &c)
    {
        if (c.fails)
            EXPECT_THROW(db->ExecScript(c.script), EDatabaseError);
        else
            db->ExecScript(c.script);
    }
};

TEST_P(ExecScript, RunsWholeOrNotAtAll)
{
    const ScriptCase &c = GetParam();
    runScript(c);
    EXPECT_EQ(otherTables(), c.tables);
    if (!c.indexes.isEmpty())
        EXPECT_EQ(indexesWithColumns(*db, QStringLiteral("NOVA")), c.indexes);
    // The connection goes on, whether the script ran or not: the tables take rows.
    auto people = makeTable();
    people->Open();
    addPerson(*people, 1, QStringLiteral("Dvořák"));
    EXPECT_EQ(column(*people, QStringLiteral("Jmeno")), QStringList{QStringLiteral("Dvořák")});
    // The new table must take a row as well; the result compared with 1 is the count of rows
    // inserted.
    if (c.tables.contains(QStringLiteral("NOVA")))
        EXPECT_EQ(db->ExecSQL(QStringLiteral("INSERT INTO NOVA (\"Kod\") VALUES (?)"), {1}), 1);
}

// One person is saved before the script and one after it, all in one transaction. Both must be
// there after the commit even when the script failed between them, which shows that the failure
// neither undid the earlier row nor closed the transaction.
TEST_P(ExecScript, InsideAUnitOfWorkOnlyTheScriptIsTakenBack)
{
    const ScriptCase &c = GetParam();
    auto people = makeTable();
    people->Open();
    db->StartTransaction();
    addPerson(*people, 1, QStringLiteral("Dvořák"));
    runScript(c);
    addPerson(*people, 2, QStringLiteral("Čapek"));
    db->Commit();
    EXPECT_EQ(otherTables(), c.tables);
    people->Refresh();
    // The expected order is that of Kod, 1 then 2; by name Čapek would come first.
    EXPECT_EQ(column(*people, QStringLiteral("Jmeno")),
              (QStringList{QStringLiteral("Dvořák"), QStringLiteral("Čapek")}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ExecScript, testing::ValuesIn(scriptCases),
                         [](const testing::TestParamInfo<ScriptCase> &info) { return std::string(info.param.name); });

// Unlike ExecScript it takes no parameter and creates no table in SetUp, so its test calls
// createPeople itself.
class ExecScriptNames : public DbFixture
{};

// Another table's column "Jmeno", known to the connection, does not stand for the new table's "JMENO" in
// the index made after it.
TEST_F(ExecScriptNames, ANewColumnKeepsItsOwnCaseInTheIndexesAfterIt)
{
    createPeople();
    auto people = makeTable();
    // Opened and closed without reading a record: this is what brings the column Jmeno to the
    // connection before the script runs.
    people->Open();
    people->Close();
    db->ExecScript({QStringLiteral("CREATE TABLE \"NOVA\" (\"JMENO\" TEXT(20) COLLATE CS)"),
                    QStringLiteral("CREATE INDEX main.\"NOVA$Jm\" ON \"NOVA\" (\"JMENO\" COLLATE CS)")});
    // The comparison is exact in case, so an index reported on Jmeno instead of JMENO fails here.
    EXPECT_EQ(indexesWithColumns(*db, QStringLiteral("NOVA")), QStringList{QStringLiteral("NOVA$Jm(JMENO)")});
}

} // namespace
