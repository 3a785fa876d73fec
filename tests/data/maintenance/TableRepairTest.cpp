#include "data/maintenance/TableRepair.h"

#include "data/schema/TableDefs.h"
#include "platform/db/DataFilePages.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/SqlQuoting.h"
#include "tests/support/TestServer.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

// A three-level chain: FAKTURY ← POLOZKY (by Faktura) ← ROZPIS (by Polozka). Invoice 9 is gone, so
// items 3 and 4 are orphans, and the breakdown rows 5 and 6 below item 4 hang on an orphan.
class Orphans : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("firma/LDATA/S"));
        QDir().mkpath(folder);
        TDatabase db(folder);
        create(db, QStringLiteral("FAKTURY"), QString(), {{1, 0}, {2, 0}});
        create(db, QStringLiteral("POLOZKY"), QStringLiteral("Faktura"), {{1, 1}, {2, 2}, {3, 9}, {4, 9}});
        create(db, QStringLiteral("ROZPIS"), QStringLiteral("Polozka"), {{1, 1}, {5, 4}, {6, 4}, {7, 2}});
    }

    static void create(TDatabase &db, const QString &name, const QString &link, const QList<QPair<int, int>> &rows)
    {
        TTable t(&db);
        t.SetTableName(name);
        t.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        if (!link.isEmpty())
            t.FieldDefs().AddCode(link, QStringLiteral("I"));
        t.IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
        t.CreateTable();
        t.Open();
        for (const auto &[kod, master] : rows) {
            t.Append();
            t.FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
            if (!link.isEmpty())
                t.FieldByName(link)->SetAsInteger(master);
            t.Post();
        }
        t.Close();
    }

    QList<int> codes(const QString &table) const
    {
        TDatabase db(folder);
        TTable t(&db);
        t.SetTableName(table);
        t.Open();
        QList<int> found;
        for (t.First(); !t.Eof(); t.Next())
            found << t.FieldByName(QStringLiteral("Kod"))->AsInteger();
        return found;
    }

    TRepairRequest request(int mode, bool remove) const
    {
        TRepairRequest r;
        r.Mode = mode;
        r.RemoveOrphans = remove;
        r.CopyFolder = root.filePath(QStringLiteral("copies"));
        r.Relations = {{QStringLiteral("POLOZKY.DB"),
                        QStringLiteral("FAKTURY.DB"),
                        {QStringLiteral("Kod")},
                        {QStringLiteral("Faktura")}},
                       {QStringLiteral("ROZPIS"),
                        QStringLiteral("POLOZKY"),
                        {QStringLiteral("Kod")},
                        {QStringLiteral("Polozka")}}};
        return r;
    }

    // The reports with a text, as "TABLE code text".
    QStringList run(const TRepairRequest &r, const std::function<int(int, const TProgressRecord &)> &progress = {})
    {
        QStringList lines;
        TRepairCallbacks callbacks;
        callbacks.Status = [&](const TCallbackRecord &record) {
            if (!record.Text.isEmpty())
                lines << QStringLiteral("%1 %2 %3").arg(record.TableName).arg(record.Code).arg(record.Text);
            return RepairContinue;
        };
        callbacks.Progress = progress;
        RepairTables(folder, r, callbacks);
        return lines;
    }

    QStringList copies() const { return QDir(root.filePath(QStringLiteral("copies"))).entryList(QDir::Files); }

    QTemporaryDir root;
    QString folder;
};

struct OrphanRow
{
    const char *name;
    int mode;
    bool remove;
    QList<int> polozky, rozpis;
    QStringList reports;
    bool copied;
};

class OrphanRun : public Orphans, public ::testing::WithParamInterface<OrphanRow>
{};

TEST_P(OrphanRun, FindsAndRemovesAsTheOptionsSay)
{
    const OrphanRow &row = GetParam();
    QStringList reports = run(request(row.mode, row.remove));
    if (row.copied) {
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_TRUE(reports.takeFirst().startsWith(QStringLiteral("POLOZKY 0 Data před opravou uložena do souboru ")));
    }
    EXPECT_EQ(reports, row.reports);
    EXPECT_EQ(codes(QStringLiteral("POLOZKY")), row.polozky);
    EXPECT_EQ(codes(QStringLiteral("ROZPIS")), row.rozpis);
    EXPECT_EQ(copies().size(), row.copied ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Options, OrphanRun,
    ::testing::Values(
        // Checking only, the breakdown rows under the orphan item count as orphans too.
        OrphanRow{"checkOnlyKeepsAndFollowsTheChain",
                  rmVerify,
                  true,
                  {1, 2, 3, 4},
                  {1, 5, 6, 7},
                  {"POLOZKY 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)",
                   "ROZPIS 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)"},
                  false},
        OrphanRow{"repairRemovesEachKeyNamed",
                  rmRebuildDamaged,
                  true,
                  {1, 2},
                  {1, 7},
                  {"POLOZKY 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)", "POLOZKY 203 Odstraněn záznam Kod=3",
                   "POLOZKY 203 Odstraněn záznam Kod=4", "POLOZKY 203 Všechny nepřiřazené záznamy odstraněny",
                   "ROZPIS 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)", "ROZPIS 203 Odstraněn záznam Kod=5",
                   "ROZPIS 203 Odstraněn záznam Kod=6", "ROZPIS 203 Všechny nepřiřazené záznamy odstraněny"},
                  true},
        OrphanRow{"repairWithRemovalOffKeeps",
                  rmRebuildDamaged,
                  false,
                  {1, 2, 3, 4},
                  {1, 5, 6, 7},
                  {"POLOZKY 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)",
                   "ROZPIS 203 Tabulka obsahuje nepřiřazené záznamy (celkem 2)"},
                  false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Orphans, TheCopyHoldsTheRowsTheRepairDeleted)
{
    run(request(rmRebuildDamaged, true));
    ASSERT_EQ(copies().size(), 1);
    // The copy is a local file whichever engine holds the folder.
    const auto copy =
        TDatabase::OpenDataFile(root.filePath(QStringLiteral("copies/")) + copies().first(), root.path(), QString());
    EXPECT_EQ(copy->SelectValue(QStringLiteral("SELECT count(*) FROM POLOZKY")).toInt(), 4);
    EXPECT_EQ(copy->SelectValue(QStringLiteral("SELECT count(*) FROM ROZPIS")).toInt(), 4);
}

// A detail table without a primary index cannot name its orphans: the run says so in Czech.
TEST_F(Orphans, ADetailWithoutPrimaryIndexIsReported)
{
    {
        TDatabase db(folder);
        TTable t(&db);
        t.SetTableName(QStringLiteral("BEZKLICE"));
        t.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        t.FieldDefs().AddCode(QStringLiteral("Faktura"), QStringLiteral("I"));
        t.CreateTable();
    }
    TRepairRequest r = request(rmVerify, false);
    r.Relations = {{QStringLiteral("BEZKLICE"), QStringLiteral("FAKTURY"), {QStringLiteral("Kod")},
                    {QStringLiteral("Faktura")}}};
    const QStringList reports = run(r);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().endsWith(QStringLiteral(
        "Nemohu zjistit nepřiřazené záznamy:Hledání a odstranění osiřelých záznamů potřebuje primární index "
        "(tabulka BEZKLICE).")))
        << reports.first().toStdString();
}

TEST_F(Orphans, AStoppedRunLeavesTheRowsAsTheyWere)
{
    const auto stop = [](int, const TProgressRecord &) { return RepairStop; };
    EXPECT_THROW(run(request(rmRebuildDamaged, true), stop), ERepairStopped);
    EXPECT_EQ(codes(QStringLiteral("POLOZKY")), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(codes(QStringLiteral("ROZPIS")), (QList<int>{1, 5, 6, 7}));
}

struct BadRelationRow
{
    const char *name;
    TMasterDetailRelation relation;
};

class BadRelation : public Orphans, public ::testing::WithParamInterface<BadRelationRow>
{};

// A relation that cannot be followed is reported for its table, and the run goes on.
TEST_P(BadRelation, IsReportedAndTheRunGoesOn)
{
    TRepairRequest r = request(rmRebuildDamaged, true);
    r.Relations = {GetParam().relation};
    const QStringList reports = run(r);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(
        reports.first().startsWith(QStringLiteral("POLOZKY 39 Nemohu zjistit nepřiřazené záznamy:Chybný soubor OCHECK.INI pro podřízenou tabulku POLOZKY")))
        << reports.first().toStdString();
    EXPECT_EQ(codes(QStringLiteral("POLOZKY")), (QList<int>{1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Relations, BadRelation,
    ::testing::Values(
        BadRelationRow{"missingMasterTable",
                       {QStringLiteral("POLOZKY"),
                        QStringLiteral("ZRUSENO"),
                        {QStringLiteral("Kod")},
                        {QStringLiteral("Faktura")}}},
        BadRelationRow{
            "missingDetailField",
            {QStringLiteral("POLOZKY"), QStringLiteral("FAKTURY"), {QStringLiteral("Kod")}, {QStringLiteral("Nic")}}},
        BadRelationRow{"listsOfDifferentLength",
                       {QStringLiteral("POLOZKY"),
                        QStringLiteral("FAKTURY"),
                        {QStringLiteral("Kod")},
                        {QStringLiteral("Faktura"), QStringLiteral("Kod")}}},
        BadRelationRow{"noMasterFields", {QStringLiteral("POLOZKY"), QStringLiteral("FAKTURY"), {}, {}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A file whose pages are partly overwritten. A check finds the damaged table and changes nothing; a
// repair first copies the file aside as it is, then copies every row it can read into a new table, names
// the rows it cannot read, and leaves a sound file; the tables on sound pages answer as before.
struct DamageRow
{
    const char *name;
    int mode;
};

class DamagedFile : public testing::TestWithParam<DamageRow>
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        QDir().mkpath(folder());
        {
            TDatabase db(folder());
            db.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Nazev VARCHAR(30))"));
            db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"ADRESY$primary\" ON ADRESY (Kod)"));
            db.ExecSQL(QStringLiteral("CREATE INDEX ADRESY$ixNazev ON ADRESY (Nazev)"));
            db.ExecSQL(QStringLiteral("CREATE TABLE TEXTY (Kod INTEGER)"));
            db.StartTransaction();
            for (int i = 1; i <= 3; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO TEXTY (Kod) VALUES (?)"), {i});
            for (int i = 1; i <= 2000; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO ADRESY (Kod, Nazev) VALUES (?, ?)"),
                           {i, QStringLiteral("Položka %1").arg(i)});
            db.Commit();
        }
        QFile file(dataFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 20 * 4096);
        for (int page : {9, 10, 11}) {
            file.seek(qint64(page) * 4096);
            file.write(QByteArray(4096, '\xFF'));
        }
    }

    QString folder() const { return root.filePath(QStringLiteral("LDATA/S")); }
    QString dataFile() const { return QDir(folder()).filePath(TDatabase::fileName()); }
    QString copies() const { return root.filePath(QStringLiteral("copies")); }

    QTemporaryDir root;
};

TEST_P(DamagedFile, IsFoundAndRepairedAsTheModeSays)
{
    QStringList verified;
    QStringList repaired;
    QList<int> lost;
    qint64 kept = -1;
    TRepairCallbacks callbacks;
    callbacks.Status = [&](const TCallbackRecord &r) {
        if (r.State == rsEnd && r.Phase == rpVerify)
            verified << QStringLiteral("%1 %2 %3").arg(r.TableName).arg(r.Code).arg(r.Text);
        if (r.State == rsEnd && r.Phase == rpRebuild)
            repaired << QStringLiteral("%1 %2 %3").arg(r.TableName).arg(r.Code).arg(r.Text);
        // Named by their keys; a stretch of the table that no index reads whole is named besides.
        if (r.State == rsMessage && r.Phase == rpRebuild && r.Text.startsWith(QStringLiteral("Záznam nelze")) &&
            r.Text.contains(QLatin1String("Kod=")))
            lost << r.Text.section(QLatin1Char('='), 1).toInt();
        if (r.State == rsMessage && r.Phase == rpRebuild && r.Text.startsWith(QStringLiteral("Čitelné")))
            kept = r.Text.section(QLatin1Char(' '), -1).toLongLong();
        return RepairContinue;
    };
    TRepairRequest request;
    request.Mode = GetParam().mode;
    request.CopyFolder = copies();
    ASSERT_NO_THROW(RepairTables(folder(), request, callbacks));
    EXPECT_EQ(verified, (QStringList{"ADRESY 100 Tabulka je poškozena", "TEXTY 0 "}));

    if (request.Mode == rmVerify) {
        EXPECT_TRUE(repaired.isEmpty());
        EXPECT_FALSE(QDir(copies()).exists());
        EXPECT_NE(CheckDatabaseFile(dataFile()), QString());
        return;
    }
    EXPECT_EQ(repaired, (QStringList{"ADRESY 200 Tabulka opravena, nečitelné záznamy obnovte ze zálohy"}));
    ASSERT_FALSE(lost.isEmpty());
    EXPECT_EQ(kept + lost.size(), 2000);
    EXPECT_EQ(CheckDatabaseFile(dataFile()), QString());
    TDatabase db(folder());
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM ADRESY")).toLongLong(), kept);
    EXPECT_EQ(
        db.SelectValue(QStringLiteral("SELECT count(*) FROM ADRESY WHERE Nazev = 'Položka ' || Kod")).toLongLong(),
        kept);
    for (int kod : std::as_const(lost))
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM ADRESY WHERE Kod = ?"), {kod}).toInt(), 0);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM TEXTY")).toInt(), 3);
    // The copy made before the repair holds the file as the damage left it.
    const QStringList copied = QDir(copies()).entryList(QDir::Files);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_NE(CheckDatabaseFile(QDir(copies()).filePath(copied.first())), QString());
}

INSTANTIATE_TEST_SUITE_P(Modes, DamagedFile,
                         testing::Values(DamageRow{"checkOnly", rmVerify},
                                         DamageRow{"repairDamaged", rmRebuildDamaged}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Values changed on a page under the indexes of a table (flipped bits): the engine's check reports only
// its indexes. The repair copies the rows as they read and names each row that differs from its
// indexes; the row whose unique key became another row's key is lost, the other row kept.
class AlteredRows : public testing::Test
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        QDir().mkpath(folder());
        {
            TDatabase db(folder());
            db.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Nazev VARCHAR(30))"));
            db.StartTransaction();
            for (int i = 1; i <= 2000; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO ADRESY (Kod, Nazev) VALUES (?, ?)"),
                           {i, QStringLiteral("Položka %1.").arg(i)});
            db.Commit();
            // made after the rows, so that the rows lie first in the file
            db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"ADRESY$primary\" ON ADRESY (Kod)"));
            db.ExecSQL(QStringLiteral("CREATE INDEX ADRESY$ixNazev ON ADRESY (Nazev)"));
        }
        alter(QByteArray("Položka 77."), QByteArray("X"), int(QByteArray("Položka 7").size()));
        alter(QByteArray("\x01\xF4Položka 500."), QByteArray("\xF5"), 1);
    }

    void alter(const QByteArray &from, const QByteArray &to, int offset)
    {
        QFile f(QDir(folder()).filePath(TDatabase::fileName()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.readAll().indexOf(from);
        ASSERT_GE(at, 0);
        f.seek(at + offset);
        f.write(to);
    }

    QString folder() const { return root.filePath(QStringLiteral("LDATA/S")); }

    QTemporaryDir root;
};

TEST_F(AlteredRows, AreNamedByTheRepair)
{
    QStringList named;
    QStringList ends;
    TRepairCallbacks callbacks;
    callbacks.Status = [&](const TCallbackRecord &r) {
        if (r.State == rsMessage && r.Phase == rpRebuild && r.Text.startsWith(QStringLiteral("Záznam")))
            named << r.Text;
        if (r.State == rsEnd && r.Phase == rpRebuild)
            ends << QStringLiteral("%1 %2").arg(r.Code).arg(r.Text);
        return RepairContinue;
    };
    TRepairRequest request;
    request.Mode = rmRebuildDamaged;
    request.CopyFolder = root.filePath(QStringLiteral("copies"));
    ASSERT_NO_THROW(RepairTables(folder(), request, callbacks));
    EXPECT_EQ(named, (QStringList{QStringLiteral("Záznam nelze přečíst: Kod=500"),
                                  QStringLiteral("Záznam se liší od indexu, zkontrolujte jej: Kod=77: Nazev "
                                                 "\"Položka 7X.\", v indexu \"Položka 77.\"")}));
    EXPECT_EQ(ends, QStringList{QStringLiteral("200 Tabulka opravena, nečitelné záznamy obnovte ze zálohy")});
    TDatabase db(folder());
    EXPECT_TRUE(db.CheckTable(QStringLiteral("main"), QStringLiteral("ADRESY")).isEmpty());
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM ADRESY")).toInt(), 1999);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM ADRESY WHERE Kod = ?"), {501}).toString(),
              QStringLiteral("Položka 501."));
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM ADRESY WHERE Kod = ?"), {77}).toString(),
              QStringLiteral("Položka 7X."));
}

} // namespace

namespace {

// A bit flipped in the stored text of a definition: the engine then refuses every table of the file.
// A check names the definition; a repair copies the file aside, writes the one text a bit away that
// reads as the definition (among the program's own tables, the one whose columns are the program's),
// or takes out a definition that cannot be told, and every table it keeps has all its rows.
struct DefinitionRow
{
    const char *name;
    const char *table;  // whose text is damaged
    const char *within; // the text the damage lies in
    const char *at;     // the byte flipped, within it
    int bit;
    const char *ending; // what the repair says of the definition
    qint64 rowsAfter;   // of the damaged definition's table; -1 when it is left out
    bool opens = false; // the text still reads: the file opens, with a column under another name
};

class DamagedDefinition : public testing::TestWithParam<DefinitionRow>
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        QDir().mkpath(folder());
        TDatabase db(folder());
        QStringList columns;
        for (const TTableFieldDef &field : FindTableDef(QStringLiteral("GBANKY"))->fields)
            columns << QuoteIdentifier(field.name);
        db.ExecSQL(QStringLiteral("CREATE TABLE GBANKY (%1)").arg(columns.join(QStringLiteral(", "))));
        db.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Nazev VARCHAR(30))"));
        db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"ADRESY$primary\" ON ADRESY (Kod)"));
        db.StartTransaction();
        for (int i = 1; i <= 500; ++i) {
            db.ExecSQL(QStringLiteral("INSERT INTO ADRESY (Kod, Nazev) VALUES (?, ?)"),
                       {i, QStringLiteral("Položka %1").arg(i)});
            db.ExecSQL(QStringLiteral("INSERT INTO GBANKY (%1) VALUES (?)").arg(columns.first()), {i});
        }
        db.Commit();
    }

    void flip(const QByteArray &within, const QByteArray &at, int bit)
    {
        QFile f(dataFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        const qint64 start = bytes.indexOf(within);
        ASSERT_GE(start, 0) << within.toStdString();
        const qint64 place = bytes.indexOf(at, start);
        ASSERT_GT(place, start);
        f.seek(place);
        f.write(QByteArray(1, char(bytes.at(place) ^ (1 << bit))));
    }

    QString folder() const { return root.filePath(QStringLiteral("LDATA/S")); }
    QString dataFile() const { return QDir(folder()).filePath(TDatabase::fileName()); }
    QString copies() const { return root.filePath(QStringLiteral("copies")); }

    QTemporaryDir root;
};

TEST_P(DamagedDefinition, IsMendedOrLeftOutAndTheOtherTablesKeepTheirRows)
{
    const DefinitionRow &row = GetParam();
    flip(row.within, row.at, row.bit);
    QStringList said;
    TRepairCallbacks callbacks;
    callbacks.Status = [&](const TCallbackRecord &r) {
        if (r.State == rsEnd)
            said << QStringLiteral("%1 %2 %3 %4").arg(r.Phase).arg(r.TableName).arg(r.Code).arg(r.Text);
        return RepairContinue;
    };
    TRepairRequest request;
    request.CopyFolder = copies();

    // A check names the definition and changes nothing.
    request.Mode = rmVerify;
    if (row.opens)
        EXPECT_NO_THROW(RepairTables(folder(), request, callbacks));
    else
        EXPECT_THROW(RepairTables(folder(), request, callbacks), Exception);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("0 %1 ").arg(QLatin1String(row.table))))
        << said.first().toStdString();
    EXPECT_FALSE(QDir(copies()).exists());
    EXPECT_EQ(CheckDatabaseFile(dataFile()).isEmpty(), row.opens);

    said.clear();
    request.Mode = rmRebuildDamaged;
    ASSERT_NO_THROW(RepairTables(folder(), request, callbacks));
    const QString ending = QStringLiteral("1 %1 %2").arg(QLatin1String(row.table), QString::fromUtf8(row.ending));
    EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [&](const QString &s) { return s.startsWith(ending); }))
        << said.join(u'\n').toStdString();
    EXPECT_EQ(CheckDatabaseFile(dataFile()), QString());
    TDatabase db(folder());
    for (const char *table : {"ADRESY", "GBANKY"}) {
        const bool damaged = qstrcmp(table, row.table) == 0;
        const qint64 expected = damaged ? row.rowsAfter : 500;
        if (expected < 0) {
            EXPECT_FALSE(db.TableExists(QStringLiteral("main"), QLatin1String(table)));
            continue;
        }
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong(),
                  expected)
            << table;
    }
    // every column under the program's name again
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(Zkratka) + count(*) FROM GBANKY")).toLongLong(), 500);
    if (row.rowsAfter >= 0 && qstrcmp(row.table, "ADRESY") == 0)
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Nazev FROM ADRESY WHERE Kod = 77")).toString(),
                  QStringLiteral("Položka 77"));
    // The copy made before holds the file as the damage left it.
    const QStringList copied = QDir(copies()).entryList(QDir::Files);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(CheckDatabaseFile(QDir(copies()).filePath(copied.first())).isEmpty(), row.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedDefinition,
    testing::Values(
        // "(" read as ")": only one text a bit away reads
        DefinitionRow{"aParenthesis", "ADRESY", "CREATE TABLE ADRESY", "(", 0, "0 Definice tabulky opravena", 500},
        // "Nazev" read as "Naz%v": "Naz$v" and "Naz5v" read as well, and the program does not know the table
        DefinitionRow{"anUnquotedColumnOfAnUnknownTable", "ADRESY", "CREATE TABLE ADRESY", "ev VARCHAR", 6,
                      "200 Definici tabulky nelze přečíst, tabulka vynechána", -1},
        // a quote of a column's name in a table of the program, as the program writes it
        DefinitionRow{"aQuoteInTheProgramsTable", "GBANKY", "CREATE TABLE GBANKY", "\"", 0,
                      "0 Definice tabulky opravena", 500},
        DefinitionRow{"anIndex", "ADRESY", "CREATE UNIQUE INDEX", "(", 0,
                      "0 Definice indexu ADRESY$primary opravena", 500},
        // "Zkratka" read as "Zjratka": the text reads, the program's table lacks the one and has the other
        DefinitionRow{"aQuotedColumnNameOfTheProgramsTable", "GBANKY", "CREATE TABLE GBANKY", "kratka", 0,
                      "0 Definice tabulky opravena", 500, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Damage the engine meets before any definition: a page of the file's list of definitions overwritten, or
// the file cut short. Either refuses every table of the file. A check names it; a repair keeps every
// table whose definition still reads with every row that still reads, each as it was stored, and leaves
// a sound file.
struct ListDamageRow
{
    const char *name;
    void (*damage)(const QString &file);
    const char *found;    // what the check says of the file
    bool tablesLost;      // some definitions are lost with the list's page
};

constexpr int ListTables = 40;
constexpr int ListRows = 60;

class ListDamage : public testing::TestWithParam<ListDamageRow>
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        QDir().mkpath(folder());
        TDatabase db(folder());
        // long definitions, so that the list runs over several pages
        QStringList columns;
        for (int i = 1; i <= 12; ++i)
            columns << QStringLiteral("PopisPolozkySkladuCislo%1 VARCHAR(40)").arg(i);
        for (int t = 0; t < ListTables; ++t) {
            db.ExecSQL(QStringLiteral("CREATE TABLE T%1 (Kod INTEGER, Nazev VARCHAR(30), %2)")
                           .arg(t, 2, 10, QLatin1Char('0'))
                           .arg(columns.join(QStringLiteral(", "))));
            db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"T%1$primary\" ON T%1 (Kod)").arg(t, 2, 10, QLatin1Char('0')));
        }
        db.StartTransaction();
        for (int t = 0; t < ListTables; ++t)
            for (int i = 1; i <= ListRows; ++i)
                db.ExecSQL(QStringLiteral("INSERT INTO T%1 (Kod, Nazev, PopisPolozkySkladuCislo1) VALUES (?, ?, ?)")
                               .arg(t, 2, 10, QLatin1Char('0')),
                           {i, QStringLiteral("Položka %1").arg(i), QString(300, QLatin1Char('x'))});
        db.Commit();
    }

    QString folder() const { return root.filePath(QStringLiteral("LDATA/S")); }
    QString dataFile() const { return QDir(folder()).filePath(TDatabase::fileName()); }
    QString copies() const { return root.filePath(QStringLiteral("copies")); }

    QTemporaryDir root;
};

// A leaf of the list in its middle, overwritten.
void overwriteAPageOfTheList(const QString &file)
{
    QList<quint32> leaves;
    {
        TDataFilePages pages(file);
        QSet<quint32> reached;
        leaves = pages.TreeLeaves(1, reached);
    }
    ASSERT_GE(leaves.size(), 3);
    std::sort(leaves.begin(), leaves.end());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    f.seek((leaves.at(leaves.size() / 2) - 1) * pageSize);
    f.write(QByteArray(pageSize, '\xFF'));
}

// Cut to 60 % of its pages.
void cutShort(const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 4096 * 6 / 10 * 4096));
}

TEST_P(ListDamage, KeepsWhatStillReadsAndLeavesASoundFile)
{
    const ListDamageRow &row = GetParam();
    row.damage(dataFile());
    QStringList said;
    TRepairCallbacks callbacks;
    callbacks.Status = [&](const TCallbackRecord &r) {
        if (r.State == rsEnd || (r.State == rsMessage && r.Phase == rpRebuild))
            said << QStringLiteral("%1 %2 %3 %4").arg(r.Phase).arg(r.TableName).arg(r.Code).arg(r.Text);
        return RepairContinue;
    };
    TRepairRequest request;
    request.CopyFolder = copies();

    request.Mode = rmVerify;
    EXPECT_THROW(RepairTables(folder(), request, callbacks), Exception);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("0 tables ") + QString::fromUtf8(row.found)))
        << said.join(u'\n').toStdString();
    EXPECT_FALSE(QDir(copies()).exists());

    said.clear();
    request.Mode = rmRebuildDamaged;
    try {
        RepairTables(folder(), request, callbacks);
    } catch (const Exception &e) {
        FAIL() << e.Message().toStdString() << "\n" << said.join(u'\n').toStdString();
    }
    EXPECT_EQ(CheckDatabaseFile(dataFile()), QString()) << said.join(u'\n').toStdString();
    TDatabase db(folder());
    int tables = 0;
    qint64 kept = 0;
    for (int t = 0; t < ListTables; ++t) {
        const QString table = QStringLiteral("T%1").arg(t, 2, 10, QLatin1Char('0'));
        if (!db.TableExists(QStringLiteral("main"), table))
            continue;
        ++tables;
        const qint64 rows = db.SelectValue(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        // nothing kept that was altered
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT count(*) FROM %1 WHERE Nazev = 'Položka ' || Kod AND "
                                                "length(PopisPolozkySkladuCislo1) = 300")
                                     .arg(table))
                      .toLongLong(),
                  rows)
            << table.toStdString();
        if (row.tablesLost)
            EXPECT_EQ(rows, ListRows) << table.toStdString(); // the rows' own pages are sound
        kept += rows;
    }
    if (row.tablesLost) {
        EXPECT_LT(tables, ListTables);
        EXPECT_GT(tables, ListTables / 2);
    } else {
        EXPECT_EQ(tables, ListTables);
        EXPECT_GT(kept, ListTables * ListRows / 3);
        EXPECT_LT(kept, ListTables * ListRows);
    }
    // The copy made before holds the file as the damage left it.
    const QStringList copied = QDir(copies()).entryList(QDir::Files);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_NE(CheckDatabaseFile(QDir(copies()).filePath(copied.first())), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListDamage,
    testing::Values(ListDamageRow{"aPageOfTheList", overwriteAPageOfTheList, "200 Seznam tabulek souboru je poškozen",
                                  true},
                    ListDamageRow{"cutShort", cutShort, "100 Soubor je zkrácen", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// How much a repair keeps of a file of 8,685 rows after random damage: forty single-bit flips anywhere in
// the file (two seeds) and a cut to 60 % of its pages. Run on demand; it prints the rows kept and how many of
// them differ from what was written (TOVREL_SHOW_REPAIR=1 prints what the repair said). A changed value
// that an index also holds is named; one no index holds cannot be told from a true value, since the file
// keeps no sums of its rows.
class RescueFigures : public testing::TestWithParam<int>
{
};

constexpr int FigureTables = 15;
constexpr int FigureRows = 8685;

QString figureName(int row)
{
    return QStringLiteral("Odběratel %1 s.r.o., Dlouhá %2").arg(row).arg(row % 97);
}

TEST_P(RescueFigures, DISABLED_RowsKeptAfterRandomDamage)
{
    if (TestServer::Active())
        GTEST_SKIP() << "damages a local file";
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("LDATA/S"));
    QDir().mkpath(folder);
    {
        TDatabase db(folder);
        for (int t = 0; t < FigureTables; ++t) {
            db.ExecSQL(QStringLiteral("CREATE TABLE R%1 (Kod INTEGER, Nazev VARCHAR(60), Castka NUMERIC, Poznamka VARCHAR(80))")
                           .arg(t));
            db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"R%1$primary\" ON R%1 (Kod)").arg(t));
            db.ExecSQL(QStringLiteral("CREATE INDEX \"R%1$ixNazev\" ON R%1 (Nazev)").arg(t));
        }
        db.StartTransaction();
        for (int i = 0; i < FigureRows; ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO R%1 (Kod, Nazev, Castka, Poznamka) VALUES (?, ?, ?, ?)").arg(i % FigureTables),
                       {i, figureName(i), i * 1.25, QString(40 + i % 40, QLatin1Char('p'))});
        db.Commit();
    }
    const QString file = QDir(folder).filePath(TDatabase::fileName());
    const int seed = GetParam();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        if (seed == 0) {
            ASSERT_TRUE(f.resize(f.size() / 4096 * 6 / 10 * 4096));
        } else {
            std::mt19937 random(seed);
            for (int flip = 0; flip < 40; ++flip) {
                const qint64 at = std::uniform_int_distribution<qint64>(0, f.size() - 1)(random);
                f.seek(at);
                char byte = 0;
                f.getChar(&byte);
                byte ^= char(1 << std::uniform_int_distribution<int>(0, 7)(random));
                f.seek(at);
                f.putChar(byte);
            }
        }
    }
    int named = 0;
    TRepairCallbacks callbacks;
    callbacks.Status = [&](const TCallbackRecord &r) {
        named += r.State == rsMessage ? 1 : 0;
        if (r.State == rsMessage && qEnvironmentVariableIsSet("TOVREL_SHOW_REPAIR"))
            std::printf("  %s %s\n", qPrintable(r.TableName), qPrintable(r.Text));
        return RepairContinue;
    };
    TRepairRequest request;
    request.Mode = rmRebuildDamaged;
    request.CopyFolder = root.filePath(QStringLiteral("copies"));
    QString failed;
    try {
        RepairTables(folder, request, callbacks);
    } catch (const Exception &e) {
        failed = e.Message();
    }
    qint64 kept = 0, altered = 0;
    if (failed.isEmpty()) {
        TDatabase db(folder);
        for (int t = 0; t < FigureTables; ++t) {
            const QString table = QStringLiteral("R%1").arg(t);
            if (!db.TableExists(QStringLiteral("main"), table))
                continue;
            TQuery q(&db);
            q.SetSQL(QStringLiteral("SELECT Kod, Nazev, Castka, Poznamka FROM %1").arg(table));
            q.Open();
            for (; !q.Eof(); q.Next()) {
                ++kept;
                const int kod = q.FieldByName(QStringLiteral("Kod"))->AsInteger();
                const bool same = kod % FigureTables == t && q.FieldByName(QStringLiteral("Nazev"))->AsString() == figureName(kod) &&
                                  q.FieldByName(QStringLiteral("Castka"))->AsFloat() == kod * 1.25 &&
                                  q.FieldByName(QStringLiteral("Poznamka"))->AsString() == QString(40 + kod % 40, QLatin1Char('p'));
                altered += same ? 0 : 1;
            }
        }
    }
    std::printf("%s: kept %lld of %d rows, %lld of them altered; %d messages%s%s\n",
                seed == 0 ? "cut to 60 %" : qPrintable(QStringLiteral("40 flips, seed %1").arg(seed)), kept, FigureRows,
                altered, named, failed.isEmpty() ? "" : "; refused: ", qPrintable(failed));
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Audit, RescueFigures, testing::Values(1, 2, 0),
                         [](const auto &info) { return info.param == 0 ? std::string("cut") : "seed" + std::to_string(info.param); });

} // namespace
