#include "DmgFixture.h"

#include "data/PohledStore.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>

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
        TFormPohled v = empty(evaNow);
        ASSERT_TRUE(store->Load(v));
        EXPECT_EQ(v.Parts.at(0).Sloupce.at(0).Width, width);
    }
    QFile written(filters + QStringLiteral("/pfmFaktur@@dsFaktury.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("CS=0\r\nFC=1\r\nToggleOn=1\r\n{\"filter\":1,\"conditions\":[]}\r\n"));
    TFormPohled other = empty(evaNow);
    other.Section = QStringLiteral("fmJiny");
    EXPECT_FALSE(eva.Load(other));
}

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
        t->SetMasterSource(nullptr);
        EXPECT_EQ(t->RecordCount(), 0) << t->TableName().toStdString();
    }
}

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
    EXPECT_TRUE(ReadFilterFileContent(filters + QStringLiteral("/none.txt"), missing));
    EXPECT_FALSE(missing.ToggleOn);
}

} // namespace
