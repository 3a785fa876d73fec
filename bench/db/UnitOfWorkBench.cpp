// How a unit of work over two folders of a company commits: (a) one file per folder, attached, with a
// rollback journal; (b) one company file in WAL mode; and the layer's own unit of work on (b). Measured
// alone (commit latency) and while another connection keeps reading (the writer's wait).
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3 *openFile(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_busy_timeout(db, 60000);
    return db;
}

// The documents and the totals of a company, laid out one way or the other.
struct Company
{
    enum Layout
    {
        AttachedRollbackJournal,
        CompanyFileWal
    };

    explicit Company(Layout layout)
    {
        const QString documents = dir.filePath("CDATA.sqlite");
        const QString totals = dir.filePath("LDATA.sqlite");
        if (layout == AttachedRollbackJournal) {
            db = openFile(documents);
            exec(db, "PRAGMA journal_mode=DELETE");
            SqliteStatement attach(db, "ATTACH DATABASE ? AS l");
            attach.bind(1, totals);
            attach.exec();
            exec(db, "PRAGMA l.journal_mode=DELETE");
            totalsTable = "l.LOBRAT";
            readerFile = documents;
        } else {
            db = openFile(dir.filePath("company.sqlite"));
            exec(db, "PRAGMA journal_mode=WAL");
            totalsTable = "LOBRAT";
            readerFile = dir.filePath("company.sqlite");
        }
        exec(db, "CREATE TABLE CDOKL (Cislo INTEGER PRIMARY KEY, Castka REAL)");
        exec(db, QByteArray("CREATE TABLE " + totalsTable + " (Ucet TEXT PRIMARY KEY, Obrat REAL)").constData());
        insert = std::make_unique<SqliteStatement>(db, "INSERT INTO CDOKL (Castka) VALUES (?)");
        update = std::make_unique<SqliteStatement>(
            db, QStringLiteral("UPDATE %1 SET Obrat = Obrat + ? WHERE Ucet = ?").arg(QString::fromLatin1(totalsTable)));
        SqliteStatement first(db, QStringLiteral("INSERT INTO %1 VALUES (?, 0)").arg(QString::fromLatin1(totalsTable)));
        first.bind(1, QStringLiteral("211"));
        first.exec();
    }
    ~Company()
    {
        insert.reset();
        update.reset();
        sqlite3_close(db);
    }

    void saveDocument()
    {
        exec(db, "BEGIN IMMEDIATE");
        insert->bind(1, 10.5);
        insert->exec();
        update->bind(1, 10.5);
        update->bind(2, QStringLiteral("211"));
        update->exec();
        exec(db, "COMMIT");
    }

    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    QByteArray totalsTable;
    QString readerFile;
    std::unique_ptr<SqliteStatement> insert, update;
};

// Another program that keeps reading: a read transaction of a few milliseconds, then a short pause.
class Reader
{
public:
    explicit Reader(const QString &file)
        : m_thread([this, file] {
            sqlite3 *db = openFile(file);
            while (!m_stop) {
                exec(db, "BEGIN");
                exec(db, "SELECT count(*) FROM CDOKL");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                exec(db, "COMMIT");
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sqlite3_close(db);
        })
    {}
    ~Reader()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

void saveLoop(benchmark::State &state, Company::Layout layout, bool withReader)
{
    Company company(layout);
    std::unique_ptr<Reader> reader;
    if (withReader)
        reader = std::make_unique<Reader>(company.readerFile);
    for (auto _ : state)
        company.saveDocument();
    state.counters["commits/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CommitAttachedRollbackJournal(benchmark::State &state)
{
    saveLoop(state, Company::AttachedRollbackJournal, false);
}
void BM_CommitCompanyFileWal(benchmark::State &state)
{
    saveLoop(state, Company::CompanyFileWal, false);
}
void BM_CommitWhileReadingAttachedRollbackJournal(benchmark::State &state)
{
    saveLoop(state, Company::AttachedRollbackJournal, true);
}
void BM_CommitWhileReadingCompanyFileWal(benchmark::State &state)
{
    saveLoop(state, Company::CompanyFileWal, true);
}

// The same save through the layer: a unit of work over the company's two folders.
void BM_CommitThroughUnitOfWork(benchmark::State &state)
{
    QTemporaryDir dir;
    TDatabase::CreateCompanyFile(dir.path());
    TDatabase db(QDir(dir.path()).filePath("CDATA/S"));
    const QString totals = db.SchemaFor(QDir(dir.path()).filePath("LDATA/S"));
    db.ExecSQL("CREATE TABLE CDOKL (Cislo INTEGER PRIMARY KEY, Castka REAL)");
    db.ExecSQL(QStringLiteral("CREATE TABLE %1.LOBRAT (Ucet TEXT PRIMARY KEY, Obrat REAL)").arg(totals));
    db.ExecSQL(QStringLiteral("INSERT INTO %1.LOBRAT VALUES (?, 0)").arg(totals), {QStringLiteral("211")});
    for (auto _ : state) {
        TUnitOfWork unit(db);
        db.ExecSQL("INSERT INTO CDOKL (Castka) VALUES (?)", {10.5});
        db.ExecSQL(QStringLiteral("UPDATE %1.LOBRAT SET Obrat = Obrat + ? WHERE Ucet = ?").arg(totals),
                   {10.5, QStringLiteral("211")});
        unit.Commit();
    }
    state.counters["commits/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CommitAttachedRollbackJournal)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_CommitCompanyFileWal)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_CommitThroughUnitOfWork)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_CommitWhileReadingAttachedRollbackJournal)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_CommitWhileReadingCompanyFileWal)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace
