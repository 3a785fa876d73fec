#include "BuilderTestSupport.h"

#include "data/schema/FolderBuilders.h"
#include "data/schema/SessionDataSets.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Every folder built once into an empty temporary root; the tests only read it.
class EmptyFolders : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        for (const TDataFolderDef &folder : DataFolderDefs()) {
            TDatabase database(folderPath(root->path(), folder));
            BuildFolderTables(database, folder);
        }
    }
    static void TearDownTestSuite()
    {
        delete root;
        root = nullptr;
    }
    static QTemporaryDir *root;
};

QTemporaryDir *EmptyFolders::root = nullptr;

TEST_F(EmptyFolders, EveryTableIsCreatedWithItsColumnsAndIndexes)
{
    int tables = 0;
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        SCOPED_TRACE(folder.folder.toStdString());
        TDatabase database(folderPath(root->path(), folder));
        EXPECT_EQ(storedTables(database).size(), folder.total());
        for (const TTableDef &table : *folder.tables) {
            expectTableMatches(database, table);
            ++tables;
        }
    }
    EXPECT_EQ(tables, 141);
}

TEST_F(EmptyFolders, TheDataLayerReadsTheFieldTypesBack)
{
    struct Case
    {
        const char *folder;
        const char *table;
        const char *field;
        TFieldType type;
        int size;
    };
    const Case cases[] = {
        {"GDATA\\L", "Gbanky.DB", "Nazev", ftString, 55},      {"GDATA\\L", "GSouvz.DB", "Por", ftFloat, 0},
        {"GDATA\\L", "GSvatky.DB", "Mesic", ftSmallint, 0},    {"GDATA\\L", "Gbanky.DB", "UID", ftInteger, 0},
        {"GDATA\\L", "Gobce.DB", "HlavniPosta", ftBoolean, 0}, {"GDATA\\S", "Gdph.DB", "DatumOd", ftDate, 0},
        {"GDATA\\S", "Gdph.DB", "Zmeneno", ftDateTime, 0},     {"GDATA\\S", "GFIRMY.DB", "Poznamka", ftMemo, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const auto &folders = DataFolderDefs();
        const auto folder = std::find_if(folders.begin(), folders.end(),
                                         [&](const TDataFolderDef &f) { return f.folder == QLatin1String(c.folder); });
        TDatabase database(folderPath(root->path(), *folder));
        TTable table(&database);
        table.SetTableName(QString::fromLatin1(c.table).toUpper());
        table.UpdateFieldDefs();
        const TFieldDef *def = table.FieldDefs().Find(QLatin1String(c.field));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->DataType, c.type);
        if (c.type == ftString) {
            EXPECT_EQ(def->Size, c.size);
        }
    }
}

TEST_F(EmptyFolders, StoreTakesItsDefaultFromTheValidityCheck)
{
    TDatabase database(folderPath(root->path(), DataFolderDefs()[7]));
    TTable store(&database);
    store.SetTableName(QStringLiteral("STORE.DB"));
    store.UpdateFieldDefs();
    const TFieldDef *number = store.FieldDefs().Find(QStringLiteral("CatalogueNumber"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->DefaultValue.toString(), QStringLiteral("0"));
    EXPECT_FALSE(number->Required);
}

// A dataset of the session, in a folder of its own, that the builder must close and reopen.
class BuilderRun : public testing::Test
{
protected:
    void SetUp() override
    {
        sessionDb = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("session")));
        dataSet = std::make_unique<TTable>(sessionDb.get());
        dataSet->SetTableName(QStringLiteral("Osoby.DB"));
        dataSet->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        dataSet->CreateTable();
        dataSet->Open();
        SetSessionDataSets([this] { return QList<TDataSet *>{dataSet.get()}; });
        database = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("GDATA/L")));
    }
    void TearDown() override { SetSessionDataSets({}); }

    // Answers the progress calls, recording them, and stops at the given step.
    TableBuildProgress stopAt(int stopStep)
    {
        return [this, stopStep](int step, int total, const QString &name) {
            calls << QStringLiteral("%1/%2 %3").arg(step).arg(total).arg(name);
            openDuringBuild << dataSet->Active();
            return step != stopStep;
        };
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> sessionDb;
    std::unique_ptr<TTable> dataSet;
    std::unique_ptr<TDatabase> database;
    QStringList calls;
    QList<bool> openDuringBuild;
};

TEST_F(BuilderRun, StopAtStepZeroTouchesNothing)
{
    CreateGDataLTables(*database, stopAt(0));
    EXPECT_EQ(calls, QStringList{QStringLiteral("0/10 ")});
    EXPECT_TRUE(storedTables(*database).isEmpty());
    EXPECT_TRUE(dataSet->Active());
    EXPECT_EQ(openDuringBuild, QList<bool>{true});
}

TEST_F(BuilderRun, StopInTheMiddleKeepsTheTablesBeforeItAndReopensTheDataSets)
{
    CreateGDataLTables(*database, stopAt(3));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("0/10 "), QStringLiteral("1/10 Gbanky.DB"),
                                  QStringLiteral("2/10 GFinUrad.DB"), QStringLiteral("3/10 Gobce.DB")}));
    QStringList stored = storedTables(*database);
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("GBANKY"), QStringLiteral("GFINURAD")}));
    EXPECT_EQ(openDuringBuild, (QList<bool>{true, false, false, false}));
    EXPECT_TRUE(dataSet->Active());
}

TEST_F(BuilderRun, WithoutCallbackEveryTableIsBuilt)
{
    CreateGDataLTables(*database);
    EXPECT_EQ(storedTables(*database).size(), 10);
    EXPECT_TRUE(dataSet->Active());
}

TEST_F(BuilderRun, DataSetThatFailsToReopenStaysClosedAndTheOthersReopen)
{
    TTable broken(sessionDb.get());
    broken.SetTableName(QStringLiteral("Zrusena.DB"));
    broken.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
    broken.CreateTable();
    broken.Open();
    SetSessionDataSets([&] { return QList<TDataSet *>{dataSet.get(), &broken}; });
    // The table goes away while the builder has it closed.
    CreateGDataLTables(*database, [&](int step, int, const QString &) {
        if (step == 1)
            sessionDb->ExecSQL(QStringLiteral("DROP TABLE \"ZRUSENA\""));
        return step < 2;
    });
    EXPECT_FALSE(broken.Active());
    EXPECT_TRUE(dataSet->Active());
}

// The second table's name is that of the first one's key, which both engines refuse: the error names it,
// the first table stays, the third is not made.
TEST_F(BuilderRun, ATableThatCannotBeMadeIsNamedAndTheTablesBeforeItStay)
{
    const auto table = [](const char *name, int step) {
        TTableDef def;
        def.name = QString::fromLatin1(name);
        def.step = step;
        def.fields = {TTableFieldDef{QStringLiteral("Kod"), TFieldCode::Long, 0, false}};
        def.primaryKey = {QStringLiteral("Kod")};
        return def;
    };
    const std::vector<TTableDef> tables{table("Prvni.DB", 1), table("Prvni$.DB", 2), table("Treti.DB", 3)};
    const TDataFolderDef folder{QStringLiteral("POKUS"), QStringLiteral("CreatePokusTables"), &tables};
    try {
        BuildFolderTables(*database, folder);
        ADD_FAILURE() << "the folder was built";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Tabulku Prvni$.DB nelze vytvořit: ")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(storedTables(*database), QStringList{QStringLiteral("PRVNI")});
    EXPECT_TRUE(dataSet->Active());
}

} // namespace
