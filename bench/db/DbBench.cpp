#include "bench/support/DataLayerTables.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// Runs a prepared statement with these values.
void run(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}

// A data folder with table RADKY (UID I primary, Nazev A30, Castka $) and index ixNazev.
struct Folder
{
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db = std::make_unique<TDatabase>(dir.path());

    std::unique_ptr<TTable> create(bool withIndexes = true) { return DataLayerTables::CreateRadky(*db, withIndexes); }

    void fillRaw(int rows)
    {
        db->StartTransaction();
        SqliteStatement st(EngineHandle(*db), DataLayerTables::RadkyInsert());
        for (int i = 0; i < rows; ++i)
            run(st, DataLayerTables::RadkyRow(i, rows));
        db->Commit();
    }
};

void AppendThroughTable(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        auto t = f.create();
        int posted = 0;
        t->BeforePost = [](TDataSet &ds) { benchmark::DoNotOptimize(ds.State()); };
        t->AfterPost = [&posted](TDataSet &) { ++posted; };
        t->Open();
        state.ResumeTiming();
        f.db->StartTransaction();
        for (int i = 0; i < 100000; ++i) {
            t->Append();
            t->Fields(0)->SetAsInteger(i);
            t->Fields(1)->SetAsString(QStringLiteral("Název %1").arg(i));
            t->Fields(2)->SetAsFloat(i * 0.5);
            t->Post();
        }
        f.db->Commit();
        if (posted != 100000)
            state.SkipWithError("AfterPost did not run for every record");
    }
}
BENCHMARK(AppendThroughTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void AppendRaw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Folder f;
        f.create();
        state.ResumeTiming();
        f.fillRaw(100000);
    }
}
BENCHMARK(AppendRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

// The million rows of RADKY on ixNazev, optionally filtered before they are opened.
std::unique_ptr<TTable> openRadky(Folder &f, const QString &filter = QString())
{
    return DataLayerTables::OpenRadky(*f.db, filter);
}

Folder &million()
{
    static Folder f;
    static bool filled = false;
    if (!filled) {
        // Indexes are built after the rows: the fill is not what is measured.
        auto t = f.create(false);
        f.fillRaw(1000000);
        t->AddIndex("", "UID", ixPrimary);
        t->AddIndex("ixNazev", "Nazev", ixCaseInsensitive);
        filled = true;
    }
    return f;
}

void OpenSecondaryIndexAndWalk(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        auto t = openRadky(f);
        benchmark::DoNotOptimize(DataLayerTables::SumCastka(*t));
    }
}
BENCHMARK(OpenSecondaryIndexAndWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void OpenSecondaryIndexOnly(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        auto t = openRadky(f);
        benchmark::DoNotOptimize(t->RecordCount());
    }
}
BENCHMARK(OpenSecondaryIndexOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the million rows on ixNazev and reading the first screen of 40 rows, as a grid does.
void openFirstScreen(Folder &f)
{
    auto t = openRadky(f);
    QVariantList values;
    double sum = 0;
    for (int i = 0; i < 40; ++i)
        if (t->ReadRecord(i, values))
            sum += values.value(2).toDouble();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(t->RecordCount());
}

void OpenAndFirstScreen(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state)
        openFirstScreen(f);
}
BENCHMARK(OpenAndFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Setting a filter on the million rows and reading the first row that passes it.
void filterFirstRow(benchmark::State &state, const QString &filter)
{
    Folder &f = million();
    for (auto _ : state) {
        auto t = openRadky(f);
        t->SetFilter(filter);
        t->SetFiltered(true);
        benchmark::DoNotOptimize(t->Fields(2)->AsFloat());
    }
}

void FilterFirstRow(benchmark::State &state)
{
    filterFirstRow(state, QStringLiteral("Castka > 500"));
}
BENCHMARK(FilterFirstRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A filter the engine cannot take (a comparison of two fields) stays record by record.
void FilterTwoFieldsFirstRow(benchmark::State &state)
{
    filterFirstRow(state, QStringLiteral("Castka > UID"));
}
BENCHMARK(FilterTwoFieldsFirstRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// The filtered walk: every row with Castka > 500 in the order of ixNazev.
void FilterWalk(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        auto t = openRadky(f, "Castka > 500");
        benchmark::DoNotOptimize(DataLayerTables::SumCastka(*t));
    }
}
BENCHMARK(FilterWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void FilterWalkRaw(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        SqliteStatement st(EngineHandle(*f.db),
                           "SELECT UID, Nazev, Castka FROM RADKY WHERE Castka > ? ORDER BY Nazev COLLATE CS_CI");
        st.bind(1, 500);
        double sum = 0;
        while (st.step())
            sum += st.column(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(FilterWalkRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hundred thousand rows of RADKY, for the filters of many chosen values.
Folder &hundredThousand()
{
    static Folder f;
    static bool filled = false;
    if (!filled) {
        auto t = f.create(false);
        f.fillRaw(100000);
        t->AddIndex("", "UID", ixPrimary);
        t->AddIndex("ixNazev", "Nazev", ixCaseInsensitive);
        filled = true;
    }
    return f;
}

// The names of every twentieth row, as many as asked for (beyond the rows: names no row has).
QStringList chosenNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Název %1").arg(i * 20 < 100000 ? i * 20 : 100000 + i);
    return names;
}

// A filter of Terms equalities of Nazev joined by OR, set before the table opens, every passing row
// walked in the order of ixNazev.
void FilterManyValues(benchmark::State &state)
{
    Folder &f = hundredThousand();
    QStringList terms;
    for (const QString &name : chosenNames(int(state.range(0))))
        terms << QStringLiteral("Nazev = '%1'").arg(name);
    const QString filter = terms.join(QStringLiteral(" or "));
    for (auto _ : state) {
        auto t = openRadky(f, filter);
        benchmark::DoNotOptimize(DataLayerTables::SumCastka(*t));
    }
}
BENCHMARK(FilterManyValues)->Arg(100)->Arg(500)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows by one indexed query over the list of values.
void FilterManyValuesRaw(benchmark::State &state)
{
    Folder &f = hundredThousand();
    QJsonArray values;
    for (const QString &name : chosenNames(int(state.range(0))))
        values.append(name);
    const QString list = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    for (auto _ : state) {
        SqliteStatement st(EngineHandle(*f.db), "SELECT UID, Nazev, Castka FROM RADKY WHERE Nazev IN (SELECT value "
                                                "FROM json_each(?)) ORDER BY Nazev COLLATE CS_CI");
        st.bind(1, list);
        double sum = 0;
        while (st.step())
            sum += st.column(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(FilterManyValuesRaw)->Arg(100)->Arg(500)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The resident size of the process (MB) with the million rows open on two indexes, each walked to the end
// and then sent to a place by number, so that both hold their whole id lists.
double residentMB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / 1048576.0 : 0;
}

void ResidentTwoIndexesOpen(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        auto byName = openRadky(f);
        TTable byKey(f.db.get());
        byKey.SetTableName("RADKY");
        byKey.Open();
        for (TTable *t : {byName.get(), &byKey}) {
            for (t->First(); !t->Eof(); t->Next())
                benchmark::DoNotOptimize(t->Fields(2)->AsFloat());
            t->SetRecNo(500000);
        }
        state.counters["resident_MB"] = residentMB();
    }
}
BENCHMARK(ResidentTwoIndexesOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void WalkRaw(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        SqliteStatement st(EngineHandle(*f.db), "SELECT UID, Nazev, Castka FROM RADKY ORDER BY Nazev COLLATE CS_CI");
        double sum = 0;
        while (st.step())
            sum += st.column(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(WalkRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- reads within one turn of the event loop, as the program's handlers read: they share one read
// snapshot, so the engine takes its read lock once for the turn instead of once per statement.

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_db";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

template <typename Work>
void inOneTurn(Work &&work)
{
    application();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}

void WalkInOneTurn(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        inOneTurn([&] {
            auto t = openRadky(f);
            const double sum = DataLayerTables::SumCastka(*t);
            if (!f.db->ReadSnapshotOpen())
                state.SkipWithError("the walk did not read in a snapshot");
            benchmark::DoNotOptimize(sum);
        });
    }
}
BENCHMARK(WalkInOneTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

void OpenAndFirstScreenInOneTurn(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state)
        inOneTurn([&] { openFirstScreen(f); });
}
BENCHMARK(OpenAndFirstScreenInOneTurn)->Unit(benchmark::kMillisecond)->Iterations(5);

// Another program (a connection of its own) commits a row while this one walks the million rows in one
// turn, holding its read snapshot the whole walk: the writer's time per commit against the same commits
// with no reader. Each commit is its own transaction, synced as the program's saves are.
struct OtherWriter
{
    // Its own connection, written through a raw statement: nothing of this program's layer sees it.
    TDatabase db;
    SqliteStatement insert;
    qint64 nanoseconds = 0;
    int commits = 0;

    explicit OtherWriter(Folder &f)
        : db(f.dir.path())
        , insert(EngineHandle(db), "INSERT INTO RADKY (UID, Nazev, Castka) VALUES (?, 'Nový', 0)")
    {}
    ~OtherWriter()
    {
        SqliteStatement remove(EngineHandle(db), "DELETE FROM RADKY WHERE UID >= 2000000");
        remove.exec();
    }
    void commit()
    {
        QElapsedTimer timer;
        timer.start();
        insert.bind(1, 2000000 + commits);
        insert.exec();
        nanoseconds += timer.nsecsElapsed();
        ++commits;
    }
    double msPerCommit() const { return commits ? nanoseconds / 1e6 / commits : 0; }
};

void WriterCommitsWhileReaderWalks(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        OtherWriter writer(f);
        inOneTurn([&] {
            auto t = openRadky(f);
            int row = 0;
            for (t->First(); !t->Eof(); t->Next())
                if (++row % 10000 == 0)
                    writer.commit();
        });
        state.counters["writer_ms_per_commit"] = writer.msPerCommit();
    }
}
BENCHMARK(WriterCommitsWhileReaderWalks)->Unit(benchmark::kMillisecond)->Iterations(1);

void WriterCommitsAlone(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        OtherWriter writer(f);
        for (int i = 0; i < 100; ++i)
            writer.commit();
        state.counters["writer_ms_per_commit"] = writer.msPerCommit();
    }
}
BENCHMARK(WriterCommitsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void FindKeyAndLocate(benchmark::State &state)
{
    Folder &f = million();
    TTable t(f.db.get());
    t.SetTableName("RADKY");
    t.Open();
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % 1000000;
        benchmark::DoNotOptimize(t.FindKey({i}));
        benchmark::DoNotOptimize(t.Locate("UID", (i * 31) % 1000000));
    }
}
BENCHMARK(FindKeyAndLocate)->Unit(benchmark::kMicrosecond);

void SumThroughQuery(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        TQuery q(f.db.get());
        q.SetSQL("SELECT sum(Castka) FROM RADKY");
        q.Open();
        benchmark::DoNotOptimize(q.Fields(0)->AsFloat());
    }
}
BENCHMARK(SumThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 keyed updates and deletes of the million rows through a prepared TQuery.
void UpdateAndDeleteByKeyThroughQuery(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state)
        DataLayerTables::KeyedWrites(*f.db, 10000, 1000000);
}
BENCHMARK(UpdateAndDeleteByKeyThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void UpdateAndDeleteByKeyRaw(benchmark::State &state)
{
    Folder &f = million();
    for (auto _ : state) {
        SqliteStatement update(EngineHandle(*f.db), "UPDATE RADKY SET Castka = Castka + ? WHERE UID = ?");
        SqliteStatement remove(EngineHandle(*f.db), "DELETE FROM RADKY WHERE UID = ?");
        f.db->StartTransaction();
        for (int i = 0; i < 10000; ++i) {
            update.bind(1, 1);
            update.bind(2, (i * 7919) % 1000000);
            update.exec();
            remove.bind(1, 1000000 + i);
            remove.exec();
        }
        f.db->Rollback();
    }
}
BENCHMARK(UpdateAndDeleteByKeyRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// A cursor stands in the middle of the million rows on ixNazev when another writes a row: it notices
// the change, finds its record again and reads the screen of 40 rows around it, with the count.
void RereadAfterAnotherCursorsPost(benchmark::State &state)
{
    Folder &f = million();
    auto t = openRadky(f);
    t->First();
    t->MoveBy(500000);
    TQuery update(f.db.get());
    update.SetSQL("UPDATE RADKY SET Castka = Castka + 1 WHERE UID = :id");
    update.Prepare();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        update.ParamByName("id") = i++;
        update.ExecSQL();
        state.ResumeTiming();
        benchmark::DoNotOptimize(t->RecordCount());
        const int at = t->RecNo() - 1;
        QVariantList values;
        double sum = 0;
        for (int k = at - 20; k < at + 20; ++k)
            if (t->ReadRecord(k, values))
                sum += values.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
    if (t->RecNo() != 500001)
        state.SkipWithError("the cursor lost its record");
}
BENCHMARK(RereadAfterAnotherCursorsPost)->Unit(benchmark::kMillisecond)->Iterations(10);

// The engine's least for the same: the place of the record (the rows before its key), the count, and the
// screen from 20 rows before it.
void RereadRaw(benchmark::State &state)
{
    Folder &f = million();
    SqliteStatement key(EngineHandle(*f.db), "SELECT Nazev, rowid FROM RADKY ORDER BY Nazev COLLATE CS_CI, rowid "
                                             "LIMIT 1 OFFSET 500000");
    key.step();
    const QVariant nazev = key.column(0);
    const qint64 rowid = key.columnInt64(1);
    key.reset();
    SqliteStatement before(EngineHandle(*f.db), "SELECT count(*) FROM RADKY WHERE Nazev <= ?1 COLLATE CS_CI AND "
                                                "(Nazev < ?1 COLLATE CS_CI OR rowid < ?2)");
    SqliteStatement count(EngineHandle(*f.db), "SELECT count(*) FROM RADKY");
    SqliteStatement screen(EngineHandle(*f.db), "SELECT UID, Nazev, Castka FROM RADKY WHERE Nazev <= ?1 COLLATE CS_CI "
                                                "AND (Nazev < ?1 COLLATE CS_CI OR rowid <= ?2) "
                                                "ORDER BY Nazev COLLATE CS_CI DESC, rowid DESC LIMIT 20");
    SqliteStatement after(EngineHandle(*f.db), "SELECT UID, Nazev, Castka FROM RADKY WHERE Nazev >= ?1 COLLATE CS_CI "
                                               "AND (Nazev > ?1 COLLATE CS_CI OR rowid > ?2) "
                                               "ORDER BY Nazev COLLATE CS_CI, rowid LIMIT 20");
    for (auto _ : state) {
        double sum = 0;
        before.bind(1, nazev);
        before.bind(2, rowid);
        before.step();
        benchmark::DoNotOptimize(before.columnInt64(0));
        before.reset();
        count.step();
        benchmark::DoNotOptimize(count.columnInt64(0));
        count.reset();
        for (SqliteStatement *st : {&screen, &after}) {
            st->bind(1, nazev);
            st->bind(2, rowid);
            while (st->step())
                sum += st->column(2).toDouble();
            st->reset();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(RereadRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

// A document's 20 items appended one by one through a cursor on the million rows of ixNazev, their key
// in the middle of the order, each in its own unit with a write of another row of the table by another
// statement (as a stock item's save moves other rows): the cursor finds its new row again by its key
// after each, without counting the half a million rows before it. Time per document.
void AppendAmongManyAfterOthersWrite(benchmark::State &state)
{
    Folder &f = million();
    auto t = openRadky(f);
    t->First();
    TQuery update(f.db.get());
    update.SetSQL("UPDATE RADKY SET Castka = Castka + 1 WHERE UID = :id");
    update.Prepare();
    int n = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k, ++n) {
            f.db->StartTransaction();
            t->Append();
            t->Fields(0)->SetAsInteger(2000000 + n);
            t->Fields(1)->SetAsString(QStringLiteral("Název 500000 doklad %1").arg(n, 6, 10, QLatin1Char('0')));
            t->Fields(2)->SetAsFloat(k);
            t->Post();
            update.ParamByName("id") = n;
            update.ExecSQL();
            f.db->Commit();
        }
    }
    if (t->FieldByName("UID")->AsInteger() != 2000000 + n - 1)
        state.SkipWithError("the cursor lost its record");
}
BENCHMARK(AppendAmongManyAfterOthersWrite)->Unit(benchmark::kMillisecond)->Iterations(20);

// The engine's least for the same: each item's row inserted and the other row updated in one transaction.
void AppendAmongManyAfterOthersWriteRaw(benchmark::State &state)
{
    Folder &f = million();
    sqlite3 *e = EngineHandle(*f.db);
    SqliteStatement begin(e, "BEGIN IMMEDIATE"), commit(e, "COMMIT");
    SqliteStatement insert(e, DataLayerTables::RadkyInsert());
    SqliteStatement update(e, "UPDATE RADKY SET Castka = Castka + 1 WHERE UID = ?");
    int n = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k, ++n) {
            begin.exec();
            run(insert, {3000000 + n, QStringLiteral("Název 500000 surový %1").arg(n, 6, 10, QLatin1Char('0')), k});
            run(update, {500000 + n});
            commit.exec();
        }
    }
}
BENCHMARK(AppendAmongManyAfterOthersWriteRaw)->Unit(benchmark::kMillisecond)->Iterations(20);

// A range of the million rows on ixNazev (the names from "Název 5" to "Název 6", about 111,000 rows):
// set, counted, and its first screen of 40 rows read.
void RangeFirstScreen(benchmark::State &state)
{
    Folder &f = million();
    auto t = openRadky(f);
    for (auto _ : state) {
        t->SetRange({QStringLiteral("Název 5")}, {QStringLiteral("Název 6")});
        QVariantList values;
        double sum = 0;
        for (int i = 0; i < 40; ++i)
            if (t->ReadRecord(i, values))
                sum += values.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(t->RecordCount());
        t->CancelRange();
    }
}
BENCHMARK(RangeFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void RangeFirstScreenRaw(benchmark::State &state)
{
    Folder &f = million();
    SqliteStatement count(EngineHandle(*f.db), "SELECT count(*) FROM RADKY WHERE Nazev >= ?1 COLLATE CS_CI "
                                               "AND Nazev <= ?2 COLLATE CS_CI");
    SqliteStatement screen(EngineHandle(*f.db),
                           "SELECT UID, Nazev, Castka FROM RADKY WHERE Nazev >= ?1 COLLATE CS_CI "
                           "AND Nazev <= ?2 COLLATE CS_CI ORDER BY Nazev COLLATE CS_CI, rowid LIMIT 40");
    for (auto _ : state) {
        double sum = 0;
        for (SqliteStatement *st : {&count, &screen}) {
            st->bind(1, QStringLiteral("Název 5"));
            st->bind(2, QStringLiteral("Název 6"));
            while (st->step())
                sum += st->column(st == &count ? 0 : 2).toDouble();
            st->reset();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(RangeFirstScreenRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 headers (HLAV: ID) with 10 detail rows each (POL: ID, Radek, Castka; primary ID;Radek).
constexpr int Headers = 10000;
constexpr int LinesPerHeader = 10;

Folder &headersAndLines()
{
    static Folder f;
    static bool filled = false;
    if (!filled) {
        DataLayerTables::CreateHeadersAndLines(*f.db);
        f.db->StartTransaction();
        std::vector<std::unique_ptr<SqliteStatement>> inserts;
        for (const QString &sql : DataLayerTables::MasterDetailInserts())
            inserts.push_back(std::make_unique<SqliteStatement>(EngineHandle(*f.db), sql));
        DataLayerTables::FillHeadersAndLines(Headers, LinesPerHeader, [&](int statement, const QVariantList &values) {
            run(*inserts[statement], values);
        });
        f.db->Commit();
        filled = true;
    }
    return f;
}

// Every header walked with its detail rows through the master link.
void walkMasterDetail(benchmark::State &state, Folder &f)
{
    double sum = 0;
    if (DataLayerTables::WalkMasterDetail(*f.db, sum) != Headers * LinesPerHeader)
        state.SkipWithError("the detail rows were not all walked");
    benchmark::DoNotOptimize(sum);
}

void WalkMasterDetail(benchmark::State &state)
{
    Folder &f = headersAndLines();
    for (auto _ : state)
        walkMasterDetail(state, f);
}
BENCHMARK(WalkMasterDetail)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same walk as one prepared statement per header, the engine's own rate.
void WalkMasterDetailRaw(benchmark::State &state)
{
    Folder &f = headersAndLines();
    for (auto _ : state) {
        SqliteStatement headers(EngineHandle(*f.db), "SELECT ID FROM HLAV ORDER BY ID");
        SqliteStatement lines(EngineHandle(*f.db), "SELECT ID, Radek, Castka FROM POL WHERE ID=? ORDER BY Radek");
        double sum = 0;
        while (headers.step()) {
            lines.bind(1, headers.columnInt64(0));
            while (lines.step())
                sum += lines.column(2).toDouble();
            lines.reset();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(WalkMasterDetailRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

void WalkMasterDetailInOneTurn(benchmark::State &state)
{
    Folder &f = headersAndLines();
    for (auto _ : state)
        inOneTurn([&] { walkMasterDetail(state, f); });
}
BENCHMARK(WalkMasterDetailInOneTurn)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
