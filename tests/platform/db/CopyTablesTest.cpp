// Tables of another folder copied together, in their order, with their indexes and rows.
#include "DbTestSupport.h"

#include "platform/db/TSqlStatement.h"

namespace {

// Joins Kod and Jmeno with a space, such as "1 Dvořák", so a whole table compares as one list.
// Sorting by Kod keeps the result free of the order in which rows were stored.
QStringList rowsOf(TDatabase &db, const QString &table)
{
    QStringList rows;
    TSqlStatement st(db, QStringLiteral("SELECT \"Kod\", \"Jmeno\" FROM \"%1\" ORDER BY \"Kod\"").arg(table));
    while (st.step())
        rows << st.column(0).toString() + QLatin1Char(' ') + st.column(1).toString();
    return rows;
}

// Collects index names only, not their columns or uniqueness, and sorts them because two databases
// may list the same indexes in a different order.
QStringList indexesOf(TDatabase &db, const QString &table)
{
    QStringList names;
    for (const TIndexInfo &index : db.Indexes(QStringLiteral("main"), table))
        names << index.name;
    names.sort();
    return names;
}

struct CopyCase
{
    const char *name;
    QStringList tables; // asked for, in this order
    bool overwrite;
    int copied;             // the answer
    QStringList osoby;      // rows of OSOBY in the target afterwards
    QStringList targetKeys; // the target's tables afterwards
};

// In the second case Mesta is copied, Chybi is not found and Osoby behind it is never reached, so
// the answer is 1 and the target keeps its own row 9. In the third the existing OSOBY is left
// alone and still counts, which with Mesta gives 2.
const CopyCase copyCases[] = {
    {"EveryTableComesWithItsRows",
     {QStringLiteral("Osoby.DB"), QStringLiteral("Mesta")},
     true,
     2,
     {QStringLiteral("1 Dvořák"), QStringLiteral("2 Čapek")},
     {QStringLiteral("MESTA"), QStringLiteral("OSOBY")}},
    {"ATableTheSourceLacksEndsTheCopy",
     {QStringLiteral("Mesta"), QStringLiteral("Chybi"), QStringLiteral("Osoby")},
     true,
     1,
     {QStringLiteral("9 Nikdo")},
     {QStringLiteral("MESTA"), QStringLiteral("OSOBY")}},
    {"WithoutOverwriteATableThereStaysAndCounts",
     {QStringLiteral("Osoby"), QStringLiteral("Mesta")},
     false,
     2,
     {QStringLiteral("9 Nikdo")},
     {QStringLiteral("MESTA"), QStringLiteral("OSOBY")}},
};

class CopyTables : public DbFixture, public testing::WithParamInterface<CopyCase>
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        sourceFolder = dir.filePath(QStringLiteral("zdroj"));
        source = std::make_unique<TDatabase>(sourceFolder);
        // createPeople and makeTable work on db, so the source takes its place while it is filled;
        // the second swap puts the target back before its own table is made.
        std::swap(db, source); // the fixture's tables made in the source
        createPeople();
        createPeople(QStringLiteral("Mesta.DB"));
        auto people = makeTable();
        people->Open();
        addPerson(*people, 1, QStringLiteral("Dvořák"));
        addPerson(*people, 2, QStringLiteral("Čapek"));
        people->Close();
        std::swap(db, source);
        // The target has a table of people of its own already.
        createPeople();
        auto own = makeTable();
        own->Open();
        // Key 9 is missing from the source, so its presence afterwards tells whether OSOBY was
        // replaced.
        addPerson(*own, 9, QStringLiteral("Nikdo"));
    }

    QString sourceFolder;
    std::unique_ptr<TDatabase> source;
};

TEST_P(CopyTables, CopiesInOrderUpToTheFirstMissing)
{
    const CopyCase &c = GetParam();
    EXPECT_EQ(db->CopyTablesFrom(sourceFolder, c.tables, c.overwrite), c.copied);
    QStringList tables = db->TableNames();
    for (QString &t : tables)
        t = t.toUpper();
    tables.sort();
    EXPECT_EQ(tables, c.targetKeys);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("OSOBY")), c.osoby);
    EXPECT_EQ(indexesOf(*db, QStringLiteral("MESTA")), indexesOf(*source, QStringLiteral("MESTA")));
    // Holds also where OSOBY was not copied, as createPeople made both tables.
    EXPECT_EQ(indexesOf(*db, QStringLiteral("OSOBY")), indexesOf(*source, QStringLiteral("OSOBY")));
    // A copied table takes new rows after those it brought.
    auto people = makeTable();
    people->Open();
    // Key 5 is free in every case, beside 1 and 2 or beside 9.
    addPerson(*people, 5, QStringLiteral("Nový"));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("OSOBY")).size(), c.osoby.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyTables, testing::ValuesIn(copyCases),
                         [](const testing::TestParamInfo<CopyCase> &info) { return std::string(info.param.name); });

} // namespace
