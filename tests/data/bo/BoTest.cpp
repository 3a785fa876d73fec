/*
 * Runs business objects, their data-access object and the lists over them against a real table in
 * a temporary folder. The fixture creates an empty OSOBY table before each of its tests, and rows
 * mostly reach it through TBoOsoba::Save, which goes on to TDbOsoba::Write. The load counters and
 * failure switches of the shared db object let a test count loads or break a load or a store at a
 * chosen point. The later tests build tables by hand and check them against the descriptor.
 */
#include "PersonObjects.h"

#include "data/bo/TBoList.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class BoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDbOsoba>(folder());
        db->CreateTable();
    }
    QString folder() const { return dir.filePath(QStringLiteral("GDATA")); }
    int store(const QString &jmeno, double castka = 0, const QString &poznamka = QString())
    {
        // The object is new, so its id is 0 and Save stores a new row under the next free id; that
        // id, or -1 on failure, is the answer.
        TBoOsoba o(db.get());
        o.Jmeno = jmeno;
        o.Castka = castka;
        o.Poznamka = poznamka;
        return o.Save();
    }

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before QTemporaryDir removes the folder it works in.
    std::unique_ptr<TDbOsoba> db;
};

TEST_F(BoFixture, SaveLoadAndDeleteRoundTrip)
{
    TBoOsoba o(db.get());
    EXPECT_FALSE(o.IsStored());
    o.Jmeno = QStringLiteral("Šťastná Žofie");
    o.Castka = 1234.56;
    o.Poznamka = QStringLiteral("první řádek\ndruhý řádek");
    const int id = o.Save();
    ASSERT_EQ(id, 1);
    EXPECT_EQ(o.Id(), 1);
    EXPECT_TRUE(o.IsStored());

    // A second object is loaded so that the values compared come from the table and not from the
    // memory of o.
    TBoOsoba loaded(db.get());
    loaded.SetId(id);
    loaded.Load();
    EXPECT_TRUE(loaded.SameAs(o));
    EXPECT_EQ(loaded.Jmeno, o.Jmeno);
    EXPECT_DOUBLE_EQ(loaded.Castka, 1234.56);
    EXPECT_EQ(loaded.Poznamka, o.Poznamka);

    loaded.Jmeno = QStringLiteral("Nováková");
    EXPECT_EQ(loaded.Save(), id); // a stored object keeps its id
    // Until this load o still holds the old name; reading the new one shows that the other
    // object's save replaced the row.
    o.Load();
    EXPECT_EQ(o.Jmeno, QStringLiteral("Nováková"));

    o.Delete();
    TBoOsoba gone(db.get());
    gone.SetId(id);
    // Load empties the fields before it reads, so a missing row shows as an empty Jmeno and raises
    // no error.
    gone.Load();
    EXPECT_TRUE(gone.Jmeno.isEmpty());
    EXPECT_TRUE(TdbOsoby(folder()).GetAllIds()->Ids().isEmpty());
}

TEST_F(BoFixture, NewIdIsTheLargestPlusOne)
{
    EXPECT_EQ(store(QStringLiteral("A")), 1);
    EXPECT_EQ(db->Write(7, QStringLiteral("B"), 0, QString()), 7); // a given id is kept
    // The gap from 2 to 6 is not filled: the largest id is 7, so the next one is 8.
    EXPECT_EQ(store(QStringLiteral("C")), 8);
    db->Delete(8);
    // With row 8 deleted the largest id is 7 again, so 8 is given out a second time.
    EXPECT_EQ(store(QStringLiteral("D")), 8);
    EXPECT_EQ(TdbOsoby(folder()).GetAllIds()->Ids(), (QList<int>{1, 7, 8}));
}

TEST_F(BoFixture, FailedSaveAnswersMinusOneAndKeepsTheStoredRow)
{
    const int id = store(QStringLiteral("Původní"), 10);
    // From here Write throws between its DELETE and its INSERT, when the old row is already gone.
    // The row can be found again below because the deletion is rolled back.
    db->failAfterDelete = true;
    TBoOsoba o(db.get());
    o.SetId(id);
    o.Load();
    o.Jmeno = QStringLiteral("Změněná");
    EXPECT_EQ(o.Save(), -1);
    // Save sets the id for a positive answer, so the -1 does not overwrite the one the object had.
    EXPECT_EQ(o.Id(), id);
    db->failAfterDelete = false;
    o.Load();
    EXPECT_EQ(o.Jmeno, QStringLiteral("Původní")); // the half-done store was undone
    EXPECT_FALSE(db->Database().InTransaction());
}

TEST_F(BoFixture, FailedSaveOfANewObjectAnswersMinusOneAndStaysUnstored)
{
    db->Database().ExecSQL(QStringLiteral("DROP TABLE OSOBY"));
    TBoOsoba o(db.get());
    o.Jmeno = QStringLiteral("Nikdo");
    EXPECT_EQ(o.Save(), -1);
    EXPECT_EQ(o.Id(), 0);
    EXPECT_EQ(TBo(db.get()).Save(), -1); // the base stores nothing
}

TEST_F(BoFixture, FailedSaveInsideACallersTransactionUndoesOnlyItself)
{
    TDatabase &conn = db->Database();
    conn.StartTransaction();
    // This row exists just inside the open transaction. If the failed Write below rolled back the
    // whole transaction instead of its own part, the row would be missing after the commit.
    const int first = store(QStringLiteral("V transakci"));
    db->failAfterDelete = true;
    EXPECT_EQ(db->Write(first, QStringLiteral("Změna"), 0, QString()), -1);
    EXPECT_TRUE(conn.InTransaction());
    conn.Commit();
    db->failAfterDelete = false;
    TBoOsoba o(db.get());
    o.SetId(first);
    o.Load();
    EXPECT_EQ(o.Jmeno, QStringLiteral("V transakci"));
}

TEST_F(BoFixture, CloneOfADescendantIsAPlainObjectWithIdAndDb)
{
    TBoOsoba o(db.get());
    o.SetId(42);
    o.Jmeno = QStringLiteral("Klon");
    const std::unique_ptr<TBo> clone = o.Clone();
    const TBo &made = *clone;
    // The clone holds the base part alone, so Jmeno is not carried over and a cast of the clone to
    // TBoOsoba would be wrong.
    EXPECT_EQ(typeid(made), typeid(TBo));
    EXPECT_EQ(clone->Id(), 42);
    EXPECT_EQ(clone->Db(), db.get());
    // The direction matters: the base comparison runs here, while o.SameAs(*clone) would be false
    // because TBoOsoba::SameAs wants the other object to be a TBoOsoba too.
    EXPECT_TRUE(clone->SameAs(o));
}

TEST_F(BoFixture, FindByIdLoadsTheItemsUpToTheMatch)
{
    TdbOsoby dbList(folder());
    TBoList list(TBoList::ItemClassOf<TBoOsoba>(), &dbList, db.get());
    for (int i = 1; i <= 10; ++i)
        list.AddItem(store(QStringLiteral("Osoba %1").arg(i)));
    // Counting starts here, so the 4 below belongs to the search: ids 1, 2, 3 and 4 are loaded in
    // turn and the items from 5 to 10 stay unloaded.
    db->loads = 0;
    TBo *found = list.FindById(4);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<TBoOsoba *>(found)->Jmeno, QStringLiteral("Osoba 4"));
    EXPECT_EQ(db->loads, 4);
    // Position 2 is the item with id 3, which the search has already loaded, so the load count
    // stays at 4.
    EXPECT_EQ(list.GetObject(2), list.GetObject(2)); // created once
    EXPECT_EQ(db->loads, 4);
    EXPECT_EQ(list.FindById(99), nullptr);
}

TEST_F(BoFixture, ListFromIdsLoadsAllInOneBatchAlsoWhenALoadFails)
{
    for (int i = 1; i <= 3; ++i)
        store(QStringLiteral("Osoba %1").arg(i));
    TdbOsoby dbList(folder());
    TBoList list(TBoList::ItemClassOf<TBoOsoba>(), &dbList, db.get());
    for (int id : dbList.GetAllIds()->Ids())
        list.AddItem(id);
    list.LoadAll();
    // One BeginLoad and one EndLoad enclose the loading of all three items, not one pair per item.
    EXPECT_EQ(db->beginLoads, 1);
    EXPECT_EQ(db->endLoads, 1);
    EXPECT_EQ(static_cast<TBoOsoba *>(list.GetObject(2))->Jmeno, QStringLiteral("Osoba 3"));

    list.Clear();
    for (int id : dbList.GetAllIds()->Ids())
        list.AddItem(id);
    // Id 2 is the middle one of three, so the error comes in the middle of the batch. EndLoad must
    // still be called, which takes its count from 1 to 2.
    db->failLoadOfId = 2;
    EXPECT_THROW(list.LoadAll(), EDatabaseError);
    EXPECT_EQ(db->endLoads, 2);
    EXPECT_EQ(list.GetItem(1).Bo, nullptr); // a failed load leaves no half-loaded object
}

TEST_F(BoFixture, ListChangesFireOnChangePerItem)
{
    TdbOsoby dbList(folder());
    TBoList list(TBoList::ItemClassOf<TBoOsoba>(), &dbList, db.get());
    int changes = 0;
    list.OnChange = [&](TBoList &) { ++changes; };
    const int a = store(QStringLiteral("A"));
    const int b = store(QStringLiteral("B"));
    const int c = store(QStringLiteral("C"));
    list.AddItem(a);
    list.AddItem(b);
    list.AddItem(c);
    EXPECT_EQ(changes, 3);

    // Position 1 holds b. Once it is gone, c moves from position 2 to 1, as GetId(1) shows.
    list.Delete(*list.GetObject(1)); // the row and the item
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetId(1), c);
    EXPECT_EQ(dbList.GetAllIds()->Ids(), (QList<int>{a, c}));

    list.RemoveById(a); // the item only
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(dbList.GetAllIds()->Ids(), (QList<int>{a, c}));

    // An item with id 0 is accepted and counted as the sixth change. Clear then reports each of
    // the two items left, c and this one, which makes 8.
    list.AddItem(0);
    list.Clear();
    EXPECT_EQ(changes, 8);
    EXPECT_EQ(list.Count(), 0);
}

// --- table descriptors

TEST_F(BoFixture, TableCreatedFromItsDescriptorPassesTheCheck)
{
    EXPECT_TRUE(db->TableExists());
    EXPECT_TRUE(db->CheckTable());
}

TEST(BoTables, TableExistsAsksWithoutCreatingTheDataFile)
{
    QTemporaryDir dir;
    // The constructor just keeps the folder, so a data file found below would have been made by
    // the question itself.
    TDbOsoba db(dir.filePath(QStringLiteral("nova")));
    EXPECT_FALSE(db.TableExists());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nova"))));
}

// Stands for a data-access object that has no descriptor, so CheckTable has nothing to compare the
// stored table with.
class TDbOsobaWithout : public TDbOsoba
{
public:
    using TDbOsoba::TDbOsoba;
    std::unique_ptr<TTblInfo> GetTableInfo() const override { return nullptr; }
};

struct StructureCase
{
    const char *name;
    // One or more statements separated by "|", run in the order written; the character therefore
    // cannot be used inside a statement.
    const char *createSql; // the stored table
    bool matches;
};

class BoStructure : public BoFixture, public ::testing::WithParamInterface<StructureCase>
{};

TEST_P(BoStructure, CheckComparesTheStoredTableWithTheDescriptor)
{
    TDatabase &conn = db->Database();
    // SetUp has already created the table from the descriptor, so it must go before the case can
    // create its own under the same name.
    conn.ExecSQL(QStringLiteral("DROP TABLE OSOBY"));
    for (const QString &sql : QString::fromUtf8(GetParam().createSql).split(QLatin1Char('|')))
        conn.ExecSQL(sql);
    EXPECT_EQ(db->CheckTable(), GetParam().matches);
    EXPECT_TRUE(TDbOsobaWithout(folder()).CheckTable()); // no descriptor: any table matches
}

// The check is one-sided. A stored table may lack columns and indexes that the descriptor has, as
// the first case lacks Castka, Poznamka and the indexes and still matches. What is stored must
// agree with the descriptor: Jmeno of size 20 fails against the described 30, and an unknown
// column or index fails as well.
const StructureCase structureCases[] = {
    {"LacksADescribedColumn", "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(30) COLLATE CS)", true},
    {"HasAColumnTheDescriptorDoesNotKnow",
     "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(30) COLLATE CS, \"Navic\" INTEGER)", false},
    {"StringOfAnotherSize", "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(20) COLLATE CS)", false},
    {"ColumnOfAnotherType", "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Castka\" DATE TEXT)", false},
    {"IndexOfAnotherField",
     "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(30) COLLATE CS)|"
     "CREATE INDEX \"OSOBY$ixJmeno\" ON OSOBY (\"Id\")",
     false},
    {"IndexTheDescriptorDoesNotKnow",
     "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(30) COLLATE CS)|"
     "CREATE INDEX \"OSOBY$ixJine\" ON OSOBY (\"Jmeno\" COLLATE CS_CI)",
     false},
    {"IndexCaseSensitiveWhereDescribedInsensitive",
     "CREATE TABLE OSOBY (\"Id\" INTEGER, \"Jmeno\" TEXT(30) COLLATE CS)|"
     "CREATE INDEX \"OSOBY$ixJmeno\" ON OSOBY (\"Jmeno\" COLLATE CS)",
     false},
};

// The case name becomes part of the test name, where GoogleTest takes just letters, digits and
// underscores, so names in the table have no spaces.
INSTANTIATE_TEST_SUITE_P(Tables, BoStructure, ::testing::ValuesIn(structureCases),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
