#include "tests/support/TestServer.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TableCopy.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A table made as the program makes its tables, in a data file on this run's engine, copied to the other.
class TableCopyAcross : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("GDATA/S")));
        const QString here = TDatabase::ServerOf(dir.path());
        source = TDatabase::OpenDataFile(file(), dir.path(), here);
        target = TDatabase::OpenDataFile(file(), dir.path(), here.isEmpty() ? TestServer::Shared() : QString());
        source->ExecSQL(QStringLiteral(
            "CREATE TABLE \"GBANKY\" (\"Kod\" TEXT(4) COLLATE CS NOT NULL, \"Nazev\" TEXT(40) COLLATE CS, "
            "\"Kurz\" MONEY REAL DEFAULT 0 CHECK (\"Kurz\" IS NULL OR (\"Kurz\">=0)), \"Pocet\" INTEGER, "
            "\"Platnost\" DATE TEXT, \"Aktivni\" LOGICAL INTEGER DEFAULT 1, \"Logo\" GRAPHIC BLOB)"));
        source->ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"GBANKY$\" ON \"GBANKY\" (\"Kod\" COLLATE CS)"));
        source->ExecSQL(QStringLiteral("CREATE INDEX \"GBANKY$Nazev\" ON \"GBANKY\" (\"Nazev\" COLLATE CS_CI DESC)"));
        const QVariantList rows[] = {
            {QStringLiteral("0800"), QStringLiteral("Česká spořitelna"), 25.125, 9007199254740993LL,
             QStringLiteral("2024-02-29"), 1, QByteArray("\x00\x01\xff", 3)},
            {QStringLiteral("0100"), QVariant(), 0.1, -3, QVariant(), 0, QVariant()},
            {QStringLiteral("2010"), QStringLiteral("Žluťoučký kůň"), 1e-7, 0, QStringLiteral("1999-12-31"), 1,
             QByteArray()},
        };
        for (const QVariantList &row : rows)
            source->ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod, Nazev, Kurz, Pocet, Platnost, Aktivni, Logo) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            row);
    }
    QString file() const { return dir.filePath(QStringLiteral("GDATA/S/") + TDatabase::fileName()); }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> source;
    std::unique_ptr<TDatabase> target;
};

TEST_F(TableCopyAcross, RowsDefinitionsAndChecksCome)
{
    CopyTable(*source, *target, QStringLiteral("gbanky.db"));
    EXPECT_EQ(TallyTable(*target, QStringLiteral("GBANKY")), TallyTable(*source, QStringLiteral("GBANKY")));
    EXPECT_EQ(TallyTable(*target, QStringLiteral("GBANKY")).rows, 3);
    EXPECT_EQ(target->SelectValue(QStringLiteral("SELECT Pocet FROM GBANKY WHERE Kod = ?"), {QStringLiteral("0800")}),
              QVariant(9007199254740993LL));
    // Czech order, case-insensitive and falling, as the index has it.
    EXPECT_EQ(target->SelectValue(QStringLiteral("SELECT Kod FROM GBANKY WHERE Nazev IS NOT NULL "
                                                 "ORDER BY Nazev COLLATE CS_CI DESC LIMIT 1")),
              QVariant(QStringLiteral("2010")));
    // The default, the check and the unique index hold in the copy.
    target->ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod) VALUES (?)"), {QStringLiteral("5500")});
    EXPECT_EQ(target->SelectValue(QStringLiteral("SELECT Aktivni FROM GBANKY WHERE Kod = ?"), {QStringLiteral("5500")})
                  .toInt(),
              1);
    EXPECT_THROW(
        target->ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod, Kurz) VALUES (?, ?)"), {QStringLiteral("6000"), -1.0}),
        EDatabaseError);
    EXPECT_THROW(target->ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod) VALUES (?)"), {QStringLiteral("0800")}),
                 EDatabaseError);
    // Copied back, the table reads as it was made.
    const auto back = TDatabase::OpenDataFile(dir.filePath(QStringLiteral("GDATA/S/kopie.sqlite")), dir.path(),
                                              TDatabase::ServerOf(dir.path()));
    target->ExecSQL(QStringLiteral("DELETE FROM GBANKY WHERE Kod = ?"), {QStringLiteral("5500")});
    CopyTable(*target, *back, QStringLiteral("GBANKY"));
    EXPECT_EQ(TallyTable(*back, QStringLiteral("GBANKY")), TallyTable(*source, QStringLiteral("GBANKY")));
    const auto columns = [](TDatabase &db) {
        QStringList text;
        for (const TColumnInfo &c : db.Columns(QStringLiteral("main"), QStringLiteral("GBANKY")))
            text << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(c.name, c.declaredType)
                        .arg(c.notNull)
                        .arg(c.defaultLiteral, c.collation);
        for (const TIndexInfo &index : db.Indexes(QStringLiteral("main"), QStringLiteral("GBANKY")))
            for (const TIndexInfo::Part &part : index.parts)
                text << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(index.name)
                            .arg(index.unique)
                            .arg(part.column)
                            .arg(part.descending)
                            .arg(part.collation);
        return text;
    };
    EXPECT_EQ(columns(*back), columns(*source));
}

TEST_F(TableCopyAcross, TheTallyTellsWhatDiffers)
{
    const struct
    {
        const char *name;
        const char *sql;
        bool same;
    } rows[] = {
        {"nothing changed", "UPDATE GBANKY SET Kod = Kod", true},
        {"a blank text is no text", "UPDATE GBANKY SET Nazev = '' WHERE Nazev IS NULL", true},
        {"a changed amount", "UPDATE GBANKY SET Kurz = 25.126 WHERE Kod = '0800'", false},
        {"a changed letter", "UPDATE GBANKY SET Nazev = 'Česká Spořitelna' WHERE Kod = '0800'", false},
        {"a row less", "DELETE FROM GBANKY WHERE Kod = '0100'", false},
    };
    CopyTable(*source, *target, QStringLiteral("GBANKY"));
    const TTableTally original = TallyTable(*source, QStringLiteral("GBANKY"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        target->StartTransaction();
        target->ExecSQL(QString::fromUtf8(row.sql));
        EXPECT_EQ(TallyTable(*target, QStringLiteral("GBANKY")) == original, row.same);
        target->Rollback();
    }
}

TEST_F(TableCopyAcross, AStopHalfWayLeavesTheLastWholeCopy)
{
    CopyTable(*source, *target, QStringLiteral("GBANKY"));
    const TTableTally first = TallyTable(*target, QStringLiteral("GBANKY"));
    for (int i = 0; i < 1200; ++i)
        source->ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod) VALUES (?)"), {QStringLiteral("x%1").arg(i)});
    qint64 heard = 0;
    EXPECT_THROW(CopyTable(*source, *target, QStringLiteral("GBANKY"),
                           [&](qint64 rows) {
                               heard = rows;
                               return rows < 500;
                           }),
                 EAbort);
    EXPECT_EQ(heard, 500);
    EXPECT_EQ(TallyTable(*target, QStringLiteral("GBANKY")), first);
    EXPECT_FALSE(target->InTransaction());
}

TEST_F(TableCopyAcross, AMissingTableIsNamed)
{
    try {
        CopyTable(*source, *target, QStringLiteral("GCHYBI"));
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Tabulka GCHYBI neexistuje"));
    }
}

} // namespace
