/*
 * Checks how TPohledStore keeps the views of a form: headers, data sources and columns in three
 * linked tables, and filters in text files in a folder. Several stores with different user ids
 * share one data module, which lets a test act as more than one user. Most tests save a view,
 * strip a copy down to its identity with empty(), load into that copy and compare. Failures are
 * read from the scripted messages, and a result of 0 from Save means that nothing was saved.
 */
#include "DmgFixture.h"

#include "data/PohledStore.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

class PohledStoreTest : public DmgFixture
{
protected:
    void SetUp() override
    {
        DmgFixture::SetUp();
        filters = dir.filePath(QStringLiteral("FILTRY"));
        ASSERT_TRUE(QDir().mkpath(filters));
    }

    TPohledStore store(int uid) { return TPohledStore(*dm, uid, filters); }

    // The id 0 marks a view not saved yet. The two parts differ on purpose: the first has a
    // filter, both switches, a sorted column and a hidden one, while the second has no filter and
    // one column sorted in the other direction.
    static TFormPohled view(const QString &name, int uid, int width)
    {
        TFormPohled v{QStringLiteral("fmFaktur"), QStringLiteral("Faktury"), name, uid, 0, {}};
        TDataPohled part;
        part.DataName = QStringLiteral("dsFaktury");
        part.FilterText = QStringLiteral("{\"filter\":1,\"conditions\":[]}");
        part.ToggleOn = true;
        part.NoPartialCompare = true;
        TSloupec a{QStringLiteral("Cislo"), true, true, false, width, 0, true, false, 1, 0};
        TSloupec b{QStringLiteral("Popis"), false, true, false, 80, 1, false, true, 0, -1};
        part.Sloupce = {a, b};
        v.Parts = {part};
        TDataPohled second;
        second.DataID = 1;
        second.DataName = QStringLiteral("dsPolozky");
        second.Sloupce = {TSloupec{QStringLiteral("Text"), true, true, false, 120, 0, false, false, 2, 0}};
        v.Parts.append(second);
        return v;
    }

    // Keeps what identifies the view and its parts and clears what Load has to fill in, so that
    // leftovers from the saved view cannot make a comparison succeed.
    static TFormPohled empty(const TFormPohled &like)
    {
        TFormPohled v = like;
        for (TDataPohled &p : v.Parts) {
            p.Sloupce.clear();
            p.FilterText.clear();
            p.ToggleOn = false;
            p.NoPartialCompare = false;
        }
        return v;
    }

    QString filters;
};

QStringList names(const QList<TFormPohledInfo> &list)
{
    QStringList result;
    for (const TFormPohledInfo &i : list)
        result << i.Name;
    return result;
}

// Ids come from one sequence for all users, hence 1, 2 and 3. A user's list holds that user's
// views and the administrator's; the administrator does not see Evin. Names match without regard
// to case, as the toUpper call and "všem" show.
TEST_F(PohledStoreTest, ViewsOfTwoUsersAndTheAdministrator)
{
    TPohledStore admin = store(1), eva = store(7), jan = store(8);
    TFormPohled shared = view(QStringLiteral("Všem"), 1, 50);
    TFormPohled evas = view(QStringLiteral("Evin"), 7, 60);
    TFormPohled jans = view(QStringLiteral("Janův"), 8, 70);
    ASSERT_EQ(admin.Save(shared), 1);
    ASSERT_EQ(eva.Save(evas), 2);
    ASSERT_EQ(jan.Save(jans), 3);

    struct Row
    {
        const char *name;
        TPohledStore *store;
        QStringList seen;
        QString own;
        // For Eva and Jan this name is in the list but belongs to the administrator; for the
        // administrator it is not listed. IsOwn must be false in both situations.
        QString foreign;
    } rows[] = {
        {"Administrator", &admin, {QStringLiteral("Všem")}, QStringLiteral("Všem"), QStringLiteral("Evin")},
        {"Eva", &eva, {QStringLiteral("Evin"), QStringLiteral("Všem")}, QStringLiteral("Evin"), QStringLiteral("Všem")},
        {"Jan",
         &jan,
         {QStringLiteral("Janův"), QStringLiteral("Všem")},
         QStringLiteral("Janův"),
         QStringLiteral("Všem")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<TFormPohledInfo> list = row.store->LoadList(QStringLiteral("fmFaktur"));
        EXPECT_EQ(names(list), row.seen);
        EXPECT_TRUE(TPohledStore::IsOwn(list, row.own.toUpper(), row.store->UserId()));
        EXPECT_FALSE(TPohledStore::IsOwn(list, row.foreign, row.store->UserId()));
        EXPECT_TRUE(TPohledStore::IsShared(list, QStringLiteral("všem")));
        EXPECT_TRUE(row.store->LoadList(QStringLiteral("fmJiny")).isEmpty());
    }

    // Jan loads the administrator's view with its columns, flags, sort and filter.
    TFormPohled loaded = empty(shared);
    // The id picks the view to load. Jan's store has user id 8, so this also shows that a view of
    // user 1 can be read through it.
    loaded.PohledID = 1;
    ASSERT_TRUE(jan.Load(loaded));
    ASSERT_EQ(loaded.Parts.size(), 2);
    const TDataPohled &part = loaded.Parts.at(0);
    ASSERT_EQ(part.Sloupce.size(), 2);
    EXPECT_EQ(part.Sloupce.at(0).Field, QStringLiteral("Cislo"));
    EXPECT_EQ(part.Sloupce.at(0).Width, 50);
    EXPECT_TRUE(part.Sloupce.at(0).Shown());
    EXPECT_TRUE(part.Sloupce.at(0).Duplicate);
    EXPECT_EQ(part.Sloupce.at(0).SortDir, 1);
    EXPECT_FALSE(part.Sloupce.at(1).Visible);
    EXPECT_TRUE(part.Sloupce.at(1).Tabelator);
    EXPECT_EQ(part.FilterText, shared.Parts.at(0).FilterText);
    EXPECT_TRUE(part.ToggleOn);
    EXPECT_TRUE(part.NoPartialCompare);
    EXPECT_EQ(loaded.Parts.at(1).Sloupce.at(0).SortDir, 2);
    EXPECT_TRUE(messages->Asked().empty());
}

// Views without a name are kept apart by user, although section and name are the same. Saving
// Eva's again returns 1, so her row is replaced and no further one is added.
TEST_F(PohledStoreTest, UnnamedViewPerUserAndResavedViewKeepsItsId)
{
    TPohledStore eva = store(7), jan = store(8);
    TFormPohled evaNow = view(QString(), 7, 11), janNow = view(QString(), 8, 22);
    ASSERT_EQ(eva.Save(evaNow), 1);
    ASSERT_EQ(jan.Save(janNow), 2);
    evaNow.Parts[0].Sloupce[0].Width = 33;
    EXPECT_EQ(eva.Save(evaNow), 1);
    EXPECT_TRUE(eva.LoadList(QStringLiteral("fmFaktur")).isEmpty()); // the unnamed row is no list entry

    for (auto [store, width] : {std::pair{&eva, 33}, std::pair{&jan, 22}}) {
        // Both stores get a copy of Eva's view, yet Jan's store answers with width 22: an unnamed
        // view is found by the store's user, not by the user id in the argument.
        TFormPohled v = empty(evaNow);
        ASSERT_TRUE(store->Load(v));
        EXPECT_EQ(v.Parts.at(0).Sloupce.at(0).Width, width);
    }
    QFile written(filters + QStringLiteral("/pfmFaktur@@dsFaktury.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The three switches come first, then the filter text, with CR LF after each line. CS is 0
    // because the view leaves case sensitivity off, and FC=1 comes from NoPartialCompare.
    EXPECT_EQ(written.readAll(), QByteArray("CS=0\r\nFC=1\r\nToggleOn=1\r\n{\"filter\":1,\"conditions\":[]}\r\n"));
    TFormPohled other = empty(evaNow);
    // No view was saved for this section, so Load returns false.
    other.Section = QStringLiteral("fmJiny");
    EXPECT_FALSE(eva.Load(other));
}

// The columns as a loaded view reads them, in the order the rows keep them.
QStringList stored(const QList<TSloupec> &columns)
{
    QStringList rows;
    // Shown() is compared instead of Visible, since the rows are read back as shown or not. The
    // final sort makes the result independent of the order in which a list holds its columns.
    for (const TSloupec &s : columns)
        rows << QStringLiteral("%1 %2 shown=%3 w=%4 dup=%5 tab=%6 sort=%7/%8")
                    .arg(s.ColumnIndex)
                    .arg(s.Field)
                    .arg(s.Shown())
                    .arg(s.Width)
                    .arg(s.Duplicate)
                    .arg(s.Tabelator)
                    .arg(s.SortDir)
                    .arg(s.SortIndex);
    rows.sort();
    return rows;
}

// A second save must return the same id and load back unchanged, but post column rows just when a
// column or data source differs. Filter text and ToggleOn live in the filter file, so changing
// them posts none. Swapping two list entries posts none either, because ColumnIndex travels with
// the column.
TEST_F(PohledStoreTest, ResavedViewKeepsWhatItHoldsAndWritesRowsOnlyWhenTheyChange)
{
    struct Row
    {
        // Even ColumnGone and DataSourceAdded, which bring no new column, expect posts: once
        // something differs, column rows are written again instead of being left in place.
        const char *name;
        std::function<void(TFormPohled &)> change;
        bool writesRows;
    } rows[] = {
        {"Unchanged", [](TFormPohled &) {}, false},
        {"ListedInAnotherOrder", [](TFormPohled &v) { v.Parts[0].Sloupce.swapItemsAt(0, 1); }, false},
        {"FilterOnly", [](TFormPohled &v) { v.Parts[0].FilterText = QStringLiteral("jiný"); }, false},
        {"FilterToggledOff", [](TFormPohled &v) { v.Parts[0].ToggleOn = false; }, false},
        {"Width", [](TFormPohled &v) { v.Parts[0].Sloupce[0].Width = 99; }, true},
        {"Hidden", [](TFormPohled &v) { v.Parts[0].Sloupce[0].Visible = false; }, true},
        {"NoLongerAllowed", [](TFormPohled &v) { v.Parts[1].Sloupce[0].Allowed = false; }, true},
        {"Shown", [](TFormPohled &v) { v.Parts[0].Sloupce[1].Visible = true; }, true},
        {"Moved", [](TFormPohled &v) { v.Parts[0].Sloupce[1].ColumnIndex = 5; }, true},
        {"SortDirection", [](TFormPohled &v) { v.Parts[1].Sloupce[0].SortDir = 1; }, true},
        {"SortPlace", [](TFormPohled &v) { v.Parts[0].Sloupce[0].SortIndex = 1; }, true},
        {"Duplicate", [](TFormPohled &v) { v.Parts[0].Sloupce[0].Duplicate = false; }, true},
        {"TabStop", [](TFormPohled &v) { v.Parts[0].Sloupce[0].Tabelator = true; }, true},
        {"ColumnGone", [](TFormPohled &v) { v.Parts[0].Sloupce.removeLast(); }, true},
        {"ColumnAdded",
         [](TFormPohled &v) {
             v.Parts[1].Sloupce.append(TSloupec{QStringLiteral("Kod"), true, true, false, 30, 1});
         },
         true},
        {"DataSourceRenamed", [](TFormPohled &v) { v.Parts[1].DataName = QStringLiteral("dsJine"); }, true},
        {"DataSourceAdded",
         [](TFormPohled &v) {
             TDataPohled third;
             third.DataID = 2;
             third.DataName = QStringLiteral("dsTreti");
             v.Parts.append(third);
         },
         true},
    };
    int posts = 0;
    // Counts the rows posted to the column table, which a comparison of the loaded view could not
    // reveal.
    dm->taPohlSloupce->AfterPost = [&posts](TDataSet &) { ++posts; };
    int saved = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TPohledStore eva = store(7);
        // A new name for each case gives a new view, so no case starts from rows changed by the
        // one before.
        TFormPohled v = view(QStringLiteral("V%1").arg(++saved), 7, 40);
        const int id = eva.Save(v);
        ASSERT_GT(id, 0);
        row.change(v);
        // The first save had to post the columns; counting starts with the second.
        posts = 0;
        EXPECT_EQ(eva.Save(v), id);
        EXPECT_EQ(posts > 0, row.writesRows);

        TFormPohled loaded = empty(v);
        ASSERT_TRUE(eva.Load(loaded));
        ASSERT_EQ(loaded.Parts.size(), v.Parts.size());
        for (int i = 0; i < v.Parts.size(); ++i) {
            const TDataPohled &part = loaded.Parts.at(i);
            EXPECT_EQ(stored(part.Sloupce), stored(v.Parts.at(i).Sloupce));
            EXPECT_EQ(part.FilterText, v.Parts.at(i).FilterText);
            EXPECT_EQ(part.ToggleOn, v.Parts.at(i).ToggleOn);
        }
    }
    EXPECT_TRUE(messages->Asked().empty());
}

// Names too long for their table columns are stored cut. The comparison with the stored rows has
// to allow for that, or an unchanged view would look different and be written again at each save.
TEST_F(PohledStoreTest, NamesLongerThanTheirColumnsCountAsStoredWhenResaved)
{
    TPohledStore eva = store(7);
    TFormPohled v = view(QStringLiteral("Dlouhý"), 7, 40);
    v.Parts[1].DataName = QStringLiteral("dsPolozkyFakturyVydane");
    v.Parts[1].Sloupce[0].Field = QStringLiteral("caDanovaVstupniCenaZvysena");
    ASSERT_GT(eva.Save(v), 0);
    int posts = 0;
    dm->taPohlSloupce->AfterPost = [&posts](TDataSet &) { ++posts; };
    ASSERT_GT(eva.Save(v), 0);
    EXPECT_EQ(posts, 0);
}

// The first part gets a valid new width and the second a repeated key, so the failure comes from
// the second part. Save returns 0, and the width must still load as 40, not 99: the whole write is
// undone, not just the failing row.
TEST_F(PohledStoreTest, ViewThatCannotBeWrittenWholeLeavesTheSavedOneAsItWas)
{
    TPohledStore eva = store(7);
    TFormPohled v = view(QString(), 7, 40);
    const int id = eva.Save(v);
    ASSERT_GT(id, 0);
    TFormPohled changed = v;
    changed.Parts[0].Sloupce[0].Width = 99;
    changed.Parts[1].Sloupce.append(changed.Parts[1].Sloupce.at(0)); // the same key twice
    EXPECT_EQ(eva.Save(changed), 0);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("90003b\n")));

    TFormPohled loaded = empty(v);
    ASSERT_TRUE(eva.Load(loaded));
    for (int i = 0; i < v.Parts.size(); ++i)
        EXPECT_EQ(stored(loaded.Parts.at(i).Sloupce), stored(v.Parts.at(i).Sloupce));
}

// NewId keeps returning 1, which the first view already holds, so the header row hits a key
// violation. Answering No gives 0 and leaves no row behind. Answering Yes retries with the
// following id, 1 + 1 = 2, without relying on NewId for a fresh one. The closing list shows one B
// although two saves were tried.
TEST_F(PohledStoreTest, KeyViolationOnHeaderIsRetriedWithTheNextId)
{
    TPohledStore eva = store(7);
    TFormPohled first = view(QStringLiteral("A"), 7, 10);
    ASSERT_EQ(eva.Save(first), 1);
    eva.NewId = [] { return 1; }; // another station took the id meanwhile

    struct Row
    {
        const char *name;
        int answer;
        int result;
    } rows[] = {{"No", IDNO, 0}, {"Yes", IDYES, 2}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        messages->Answer(row.answer);
        TFormPohled second = view(QStringLiteral("B"), 7, 20);
        EXPECT_EQ(eva.Save(second), row.result);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("90003a\n")));
        EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral("\nZkusit znovu?")));
    }
    EXPECT_EQ(names(eva.LoadList(QStringLiteral("fmFaktur"))), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// The name holds characters that would act as path separators or are not allowed in file names on
// Windows, so the filter file needs a changed form of it. Delete has to arrive at the same file
// name to remove it.
TEST_F(PohledStoreTest, DeleteRemovesRowsAndFilterFiles)
{
    TPohledStore eva = store(7);
    TFormPohled v = view(QStringLiteral("a\\b:c%"), 7, 10);
    ASSERT_EQ(eva.Save(v), 1);
    const QString file = eva.FilterFileName(v, v.Parts.at(0));
    EXPECT_FALSE(QFileInfo(file).fileName().contains(u'\\'));
    EXPECT_TRUE(QFile::exists(file));
    eva.Delete(v);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(eva.LoadList(QStringLiteral("fmFaktur")).isEmpty());
    for (TFTable *t : {dm->taPohledy, dm->taPohlData, dm->taPohlSloupce}) {
        // The detail tables show the rows of the current master record. Without unlinking them,
        // RecordCount could be 0 while orphaned rows remain.
        t->SetMasterSource(nullptr);
        EXPECT_EQ(t->RecordCount(), 0) << t->TableName().toStdString();
    }
}

// The last line break is dropped from the text and inner ones are kept. A file without a ToggleOn
// line counts as switched on. A switch is true for exactly "1", so "yes" and "1 " with a space are
// false. With header lines alone the result is false, although the switches have been read.
TEST_F(PohledStoreTest, FilterFileForms)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool ok;
        TFilterFileContent expected;
    } rows[] = {
        {"Current",
         "CS=1\r\nFC=0\r\nToggleOn=0\r\nradek 1\r\nradek 2\r\n",
         true,
         {true, false, false, QStringLiteral("radek 1\r\nradek 2")}},
        {"OlderWithoutToggle", "CS=0\r\nFC=1\r\ntext\r\n", true, {false, true, true, QStringLiteral("text")}},
        {"OnlyTrueForExactOne",
         "CS=yes\r\nFC=1 \r\nToggleOn=1\r\nx\r\n",
         true,
         {false, false, true, QStringLiteral("x")}},
        {"HeaderOnly", "CS=1\r\nFC=1\r\nToggleOn=1\r\n", false, {true, true, true, QString()}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = filters + QStringLiteral("/f.txt");
        QFile f(name);
        // The rows reuse one file name, so the earlier content is truncated; closing the file
        // flushes the bytes before they are read.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.bytes);
        f.close();
        TFilterFileContent c;
        EXPECT_EQ(ReadFilterFileContent(name, c), row.ok);
        EXPECT_EQ(c.CaseSensitive, row.expected.CaseSensitive);
        EXPECT_EQ(c.NoPartialCompare, row.expected.NoPartialCompare);
        EXPECT_EQ(c.ToggleOn, row.expected.ToggleOn);
        EXPECT_EQ(c.Text, row.expected.Text);
    }
    TFilterFileContent missing;
    // A file that does not exist is no error: the result is true and the filter is off, unlike an
    // existing file that lacks the ToggleOn line.
    EXPECT_TRUE(ReadFilterFileContent(filters + QStringLiteral("/none.txt"), missing));
    EXPECT_FALSE(missing.ToggleOn);
}

} // namespace
