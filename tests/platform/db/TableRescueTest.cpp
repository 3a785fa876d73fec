#include "tests/support/TestServer.h"

#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TableRescue.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int PageSize = 4096;
constexpr int Rows = 1500;

// A table of long rows written before any index, so that its leaf pages lie together near the start of
// the file; a second small table stays untouched. Pages of the first are then overwritten.
struct RescueRow
{
    const char *name;
    bool withIndex;
    QRegularExpression lostForm; // what names a row that cannot be read
};

class TableRescue : public testing::TestWithParam<RescueRow>
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        ASSERT_TRUE(dir.isValid());
        TDatabase db(folder());
        db.ExecSQL(QStringLiteral("CREATE TABLE POLOZKY (Kod INTEGER, Nazev TEXT COLLATE CS, Castka REAL, Pozn TEXT)"));
        db.ExecSQL(QStringLiteral("CREATE TABLE TEXTY (Kod INTEGER)"));
        db.StartTransaction();
        for (int i = 1; i <= Rows; ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO POLOZKY VALUES (?, ?, ?, ?)"),
                       {i, QVariant(QStringLiteral("Položka %1 ").arg(i) + QString(80, QLatin1Char('x'))), i * 1.25,
                        i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("pozn. %1").arg(i))});
        db.ExecSQL(QStringLiteral("INSERT INTO TEXTY VALUES (7)"));
        db.Commit();
        if (GetParam().withIndex) {
            db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"POLOZKY$primary\" ON POLOZKY (Kod)"));
            db.ExecSQL(QStringLiteral("CREATE INDEX \"POLOZKY$ixNazev\" ON POLOZKY (Nazev COLLATE CS)"));
        }
    }

    QString folder() const { return dir.filePath(QStringLiteral("LDATA/S")); }

    // Changes bytes on the pages where they first occur: the table's rows lie before its indexes.
    void alter(const QByteArray &from, const QByteArray &to, int offset = 0)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.readAll().indexOf(from);
        ASSERT_GE(at, 0) << from.toStdString();
        f.seek(at + offset);
        f.write(to);
    }
    QString file() const { return QDir(folder()).filePath(TDatabase::fileName()); }

    // The last connection closed has written every page back into the file.
    void damagePages(std::initializer_list<int> pages)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (int page : pages) {
            ASSERT_LT(qint64(page) * PageSize, f.size());
            f.seek(qint64(page - 1) * PageSize);
            f.write(QByteArray(PageSize, '\xFF'));
        }
    }

    QTemporaryDir dir;
};

// The engine's check stops with an error where the damage keeps it from walking the table.
bool damaged(const TDatabase &db)
{
    try {
        return !db.CheckTable(QStringLiteral("main"), QStringLiteral("POLOZKY")).isEmpty();
    } catch (const EDatabaseError &) {
        return true;
    }
}

TEST_P(TableRescue, KeepsEveryReadableRowAndNamesTheOthers)
{
    damagePages({12, 13, 30});
    TDatabase db(folder());
    ASSERT_TRUE(damaged(db));
    const QStringList indexesBefore = db.IndexNames(QStringLiteral("main"), QStringLiteral("POLOZKY"));

    const TTableRescue rescue = RescueTable(db, QStringLiteral("POLOZKY"));

    EXPECT_FALSE(damaged(db));
    EXPECT_EQ(db.IndexNames(QStringLiteral("main"), QStringLiteral("POLOZKY")), indexesBefore);
    ASSERT_FALSE(rescue.Lost.isEmpty());
    for (const QString &lost : rescue.Lost)
        EXPECT_TRUE(GetParam().lostForm.match(lost).hasMatch()) << lost.toStdString();
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY")).toLongLong(), rescue.Kept);
    EXPECT_GT(rescue.Kept, Rows / 2);
    // Every row kept is whole: its values and their types.
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY WHERE Castka = Kod * 1.25 AND "
                                            "Nazev LIKE 'Položka ' || Kod || ' x%' AND "
                                            "(Pozn IS NULL) = (Kod % 3 = 0) AND typeof(Castka) = 'real'"))
                  .toLongLong(),
              rescue.Kept);
    // And in its place: a table read without an index gives its rows in the order they were written.
    TTable table(&db);
    table.SetTableName(QStringLiteral("POLOZKY"));
    table.Open();
    int previous = 0;
    bool inOrder = true;
    for (table.First(); !table.Eof(); table.Next()) {
        const int kod = table.FieldByName(QStringLiteral("Kod"))->AsInteger();
        inOrder = inOrder && kod > previous;
        previous = kod;
    }
    EXPECT_TRUE(inOrder);
    if (GetParam().withIndex) {
        // The rows named are exactly those missing.
        EXPECT_EQ(rescue.Kept + rescue.Lost.size(), Rows);
        for (const QString &lost : rescue.Lost)
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY WHERE Kod = ?"),
                                     {lost.section(QLatin1Char('='), 1).toInt()})
                          .toInt(),
                      0);
    }
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Kod FROM TEXTY")).toInt(), 7);
    // Compacting leaves a file the engine finds sound throughout.
    db.Compact();
    EXPECT_EQ(CheckDatabaseFile(file()), QString());
}

TEST_P(TableRescue, AStopWhileReadingChangesNothing)
{
    damagePages({12});
    TDatabase db(folder());
    struct Stop
    {};
    EXPECT_THROW(RescueTable(db, QStringLiteral("POLOZKY"), [](int) { throw Stop(); }), Stop);
    EXPECT_TRUE(damaged(db));
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM TEXTY")).toInt(), 1);
}

// The table's first page leads the engine to all others: with it gone the engine reads nothing of the
// table, and the rows are read from the leaves themselves. Without an index nobody knows whether rows
// followed the last one found.
TEST_P(TableRescue, ADestroyedFirstPageStillGivesTheRowsOfTheOtherPages)
{
    damagePages({2});
    TDatabase db(folder());
    const TTableRescue rescue = RescueTable(db, QStringLiteral("POLOZKY"));
    EXPECT_EQ(rescue.Kept, Rows);
    if (GetParam().withIndex)
        EXPECT_EQ(rescue.Lost, QStringList());
    else
        EXPECT_EQ(rescue.Lost, QStringList{QStringLiteral("záznamy v pořadí od %1").arg(Rows + 1)});
    EXPECT_EQ(rescue.Differing, QStringList());
    EXPECT_FALSE(damaged(db));
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY WHERE Castka = Kod * 1.25 AND "
                                            "Nazev LIKE 'Položka ' || Kod || ' x%' AND "
                                            "(Pozn IS NULL) = (Kod % 3 = 0) AND typeof(Castka) = 'real'"))
                  .toLongLong(),
              Rows);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Kod FROM TEXTY")).toInt(), 7);
}

// With the first page gone and other pages besides, every row of a sound page is kept and only those
// of the lost pages are named.
TEST_P(TableRescue, BehindADestroyedFirstPageEveryRowOfASoundPageIsKept)
{
    damagePages({2, 12, 13, 30});
    TDatabase db(folder());
    const TTableRescue rescue = RescueTable(db, QStringLiteral("POLOZKY"));
    EXPECT_GT(rescue.Kept, Rows * 3 / 4);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY WHERE Castka = Kod * 1.25 AND "
                                            "Nazev LIKE 'Položka ' || Kod || ' x%'"))
                  .toLongLong(),
              rescue.Kept);
    ASSERT_FALSE(rescue.Lost.isEmpty());
    // without an index, whether rows followed the last one found is not known either
    const QRegularExpression form(GetParam().withIndex
                                      ? QStringLiteral("^Kod=\\d+$")
                                      : QStringLiteral("^záznamy v pořadí (\\d+ až \\d+|od %1)$").arg(Rows + 1));
    for (const QString &lost : rescue.Lost)
        EXPECT_TRUE(form.match(lost).hasMatch()) << lost.toStdString();
    if (GetParam().withIndex)
        EXPECT_EQ(rescue.Kept + rescue.Lost.size(), Rows);
}

// Values changed on a page under the indexes (flipped bits): each such row is kept as it reads and
// named with what differs; a row whose unique key changed to another row's key cannot push that row
// out, and is lost itself.
TEST_P(TableRescue, RowsThatDifferFromTheirIndexesAreNamed)
{
    if (!GetParam().withIndex)
        GTEST_SKIP() << "nothing to compare the rows with";
    alter(QByteArray("Položka 77 x"), QByteArray("X"), int(QByteArray("Položka 7").size()));
    alter(QByteArray("\x01\xF4Položka 500 x"), QByteArray("\xF5"), 1);
    TDatabase db(folder());
    const TTableRescue rescue = RescueTable(db, QStringLiteral("POLOZKY"));
    EXPECT_EQ(rescue.Kept, Rows - 1);
    EXPECT_EQ(rescue.Lost, QStringList{QStringLiteral("Kod=500")});
    ASSERT_EQ(rescue.Differing.size(), 1) << rescue.Differing.join(u'\n').toStdString();
    EXPECT_TRUE(rescue.Differing.first().startsWith(QStringLiteral("Kod=77: Nazev \"Položka 7X x")))
        << rescue.Differing.first().toStdString();
    EXPECT_NE(rescue.Differing.first().indexOf(QStringLiteral(", v indexu \"Položka 77 x")), -1);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM POLOZKY WHERE Kod = 501")).toString(),
              QStringLiteral("Položka 501 ") + QString(80, QLatin1Char('x')));
    EXPECT_FALSE(damaged(db));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TableRescue,
    testing::Values(RescueRow{"withIndexes", true, QRegularExpression(QStringLiteral("^Kod=\\d+$"))},
                    RescueRow{"withoutIndexes", false,
                              QRegularExpression(QStringLiteral("^záznamy v pořadí \\d+ až \\d+$"))}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
