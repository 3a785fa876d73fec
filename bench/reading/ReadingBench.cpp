// Reading the books as a user does, through the accounting module's own journal table (its rules, its
// calculated fields and their look-ups bound), against raw SQLite statements in the same run: a full
// walk, a walk of the names a grid shows, the journal's grid report to PDF, and the filters without case.
// The company is made by raw inserts once into a cache folder (TOVREL_BENCH_CACHE, else bench-cache
// beside the executable) and reused by later runs; its size is TOVREL_BENCH_LINES journal lines
// (1,000,000 unless set).
#include "tests/support/CashDeskStation.h"

#include "app/basicreport/BasicReport.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ReadScope.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Firms = 300;
constexpr int ReportLines = 10'000;

const QStringList &texts()
{
    static const QStringList list{QStringLiteral("Nákup spotřebního materiálu"), QStringLiteral("Tržba za zboží"),
                                  QStringLiteral("Nová objednávka služeb"),    QStringLiteral("Úhrada faktury"),
                                  QStringLiteral("Spotřeba energie"),          QStringLiteral("Cestovné Chrudim")};
    return list;
}

QString firm(int n)
{
    return QStringLiteral("F%1").arg(n % Firms, 4, 10, QLatin1Char('0'));
}

int journalLines()
{
    const int lines = qEnvironmentVariableIntValue("TOVREL_BENCH_LINES");
    return lines > 0 ? lines : 1'000'000;
}

// The company of the cash desk with Firms partners and the journal's lines: ReportLines in the series
// REP (the report's), the rest in HIS.
struct Books
{
    Books()
    {
        lines = journalLines();
        root = cacheFolder() + QStringLiteral("/reading-%1").arg(lines);
        const QString done = root + QStringLiteral("/complete");
        if (!QFile::exists(done)) {
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            make();
            station.reset();
            QFile marker(done);
            if (!marker.open(QIODevice::WriteOnly))
                qFatal("reading books: cannot mark %s as built", qPrintable(done));
        }
        station = std::make_unique<CashDeskStation>(root, false);
        orderBy = primaryOrder(journal());
    }

    static QString cacheFolder()
    {
        const QString set = qEnvironmentVariable("TOVREL_BENCH_CACHE");
        return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache") : set;
    }

    void make()
    {
        station = std::make_unique<CashDeskStation>(root, true);
        TdmL &l = station->Ledger();
        TDatabase &ldb = *l.taAdresy->Database();
        {
            TUnitOfWork unit(ldb);
            SqliteStatement insert(EngineHandle(ldb),
                                   QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Prijmeni, Misto) VALUES (?, ?, ?, ?)"));
            for (int i = 0; i < Firms; ++i) {
                insert.bind(1, firm(i));
                insert.bind(2, QStringLiteral("Řemeslná dílna Čížek %1").arg(i));
                insert.bind(3, QString());
                insert.bind(4, i % 2 ? QStringLiteral("Hořice") : QStringLiteral("Chrudim"));
                insert.exec();
            }
            unit.Commit();
        }
        l.taAdresy->Refresh();
        TFTable &denik = *station->Accounting().taDenik;
        TDatabase &db = *denik.Database();
        SqliteStatement insert(
            EngineHandle(db),
            QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Agenda, "
                           "Text, Druh, UcetMD, UcetD, SmerPlatby, Firma, Celkem, Mesic, Rok) "
                           "VALUES (?, ?, 0, 0, ?, ?, 'P', ?, ?, '211000', '602000', ?, ?, ?, ?, 2026)"));
        // In units of a chunk, so that the log of ten million lines does not grow to the size of the file.
        constexpr int chunk = 200'000;
        for (int from = 0; from < lines; from += chunk) {
            TUnitOfWork unit(db);
            for (int i = from; i < std::min(lines, from + chunk); ++i) {
                const bool report = i < ReportLines;
                const QString rada = report ? QStringLiteral("REP") : QStringLiteral("HIS");
                const QString cislo = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
                const QDate date = QDate(2026, 1, 1).addDays(i % 365);
                int column = 0;
                insert.bind(++column, rada);
                insert.bind(++column, cislo);
                insert.bind(++column, QString(rada + cislo));
                insert.bind(++column, date.toString(Qt::ISODate));
                insert.bind(++column, texts()[i % texts().size()]);
                insert.bind(++column, i % 3 ? QStringLiteral("PRI") : QStringLiteral("VYD"));
                insert.bind(++column, i % 3 ? QStringLiteral("P") : QStringLiteral("V"));
                insert.bind(++column, firm(i * 7));
                insert.bind(++column, double(i % 100000) / 4);
                insert.bind(++column, date.month());
                insert.exec();
            }
            unit.Commit();
        }
    }

    // The journal's primary order as raw SQL, with the collations of its key.
    static QString primaryOrder(TFTable &table)
    {
        const TIndexDef *primary = table.IndexDefs().Primary();
        QStringList parts;
        for (const QString &name : primary->FieldList()) {
            const TFieldDef *def = table.FieldDefs().Find(name);
            parts << (isTextType(def->DataType) ? QStringLiteral("\"%1\" COLLATE %2")
                                                      .arg(name, keyCollation(*def, primary->Options.testFlag(
                                                                                           ixCaseInsensitive)))
                                                : QStringLiteral("\"%1\"").arg(name));
        }
        return parts.join(QStringLiteral(", "));
    }

    TFTable &journal() { return *station->Accounting().taDenik; }
    sqlite3 *handle() { return EngineHandle(*journal().Database()); }

    QString root;
    std::unique_ptr<CashDeskStation> station;
    int lines = 0;
    QString orderBy;
};

Books *books = nullptr;

// Runs work in one turn of the event loop, as a window's handler runs.
template <typename Work>
void inOneTurn(Work &&work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}

// The names the grid shows beside the codes, read once, as an ideal program would keep them.
QHash<QString, QString> firmNames(sqlite3 *db)
{
    QHash<QString, QString> names;
    SqliteStatement st(db, "SELECT Firma, Nazev, Misto FROM LADRESY");
    while (st.step())
        names.insert(st.column(0).toString(), st.column(1).toString() + QStringLiteral("/ ") + st.column(2).toString());
    return names;
}

// --- a full walk

double walkStored(TFTable &t)
{
    TField *doklad = t.FieldByName(QStringLiteral("Doklad"));
    TField *datum = t.FieldByName(QStringLiteral("KdyUcPripad"));
    TField *celkem = t.FieldByName(QStringLiteral("Celkem"));
    double sum = 0;
    qsizetype chars = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        chars += doklad->AsString().size();
        sum += celkem->AsFloat() + datum->Value().toDate().day();
    }
    benchmark::DoNotOptimize(chars);
    return sum;
}

void JournalWalk(benchmark::State &state)
{
    for (auto _ : state)
        inOneTurn([&] { benchmark::DoNotOptimize(walkStored(books->journal())); });
    state.counters["rows"] = books->lines;
}
BENCHMARK(JournalWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void JournalWalkOutsideTurn(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkStored(books->journal()));
}
BENCHMARK(JournalWalkOutsideTurn)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void JournalWalkRaw(benchmark::State &state)
{
    for (auto _ : state) {
        SqliteStatement st(books->handle(),
                           QStringLiteral("SELECT Doklad, KdyUcPripad, Celkem FROM CDENIK ORDER BY %1").arg(books->orderBy));
        double sum = 0;
        qsizetype chars = 0;
        while (st.step()) {
            chars += st.column(0).toString().size();
            sum += st.column(2).toDouble() + QDate::fromString(st.column(1).toString(), Qt::ISODate).day();
        }
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(JournalWalkRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- a walk of what a grid shows: the partner's name and the kind's name beside stored fields

void walkNames()
{
    TFTable &t = books->journal();
    TField *doklad = t.FieldByName(QStringLiteral("Doklad"));
    TField *firma = t.FieldByName(QStringLiteral("CaFirmaNazev"));
    TField *druh = t.FieldByName(QStringLiteral("CaNazevDruhu"));
    qsizetype chars = 0;
    for (t.First(); !t.Eof(); t.Next())
        chars += doklad->AsString().size() + firma->AsString().size() + druh->AsString().size();
    benchmark::DoNotOptimize(chars);
}

void JournalWalkNames(benchmark::State &state)
{
    for (auto _ : state)
        inOneTurn(walkNames);
}
BENCHMARK(JournalWalkNames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same walk with no event loop running, as a report or a maintenance pass reads, in a read scope.
void JournalWalkNamesOutsideTurn(benchmark::State &state)
{
    for (auto _ : state) {
        const TReadScope oneRead;
        walkNames();
    }
}
BENCHMARK(JournalWalkNamesOutsideTurn)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void JournalWalkNamesRaw(benchmark::State &state)
{
    for (auto _ : state) {
        const QHash<QString, QString> names = firmNames(books->handle());
        QHash<QString, QString> kinds;
        SqliteStatement k(books->handle(), "SELECT Druh, Nazev FROM LDRUHY");
        while (k.step())
            kinds.insert(k.column(0).toString(), k.column(1).toString());
        SqliteStatement st(books->handle(),
                           QStringLiteral("SELECT Doklad, Firma, Druh FROM CDENIK ORDER BY %1").arg(books->orderBy));
        qsizetype chars = 0;
        while (st.step())
            chars += st.column(0).toString().size() + names.value(st.column(1).toString()).size() +
                     kinds.value(st.column(2).toString()).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(JournalWalkNamesRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- the journal's grid report of the series REP (ReportLines lines) to PDF

const QString reportColumns = QStringLiteral("Doklad;KdyUcPripad;CaFirmaNazev;Text;UcetMD;UcetD;Celkem");

// The grid report as F6 runs it (in one turn of the event loop) or with no event loop running.
void JournalGridReportToPdf(benchmark::State &state, bool inTurn)
{
    TFTable &t = books->journal();
    QTemporaryDir out;
    int pages = 0;
    t.SetFilter(QStringLiteral("DoklRada = 'REP'"));
    t.SetFiltered(true);
    const auto report = [&] {
        TBasicReportOptions options;
        options.Columns = reportColumns;
        options.Sums = QStringLiteral("Celkem");
        options.Title = QStringLiteral("Účetní deník");
        const TReport definition = BuildBasicReport(t, QStringLiteral("dsAux"), options);
        TReportEngine engine;
        engine.SetDataSet(QStringLiteral("dsAux"), &t);
        auto prepared = engine.Prepare(definition);
        ReportPdf::Write(*prepared, out.filePath(QStringLiteral("denik.pdf")));
        pages = prepared->PageCount();
    };
    for (auto _ : state) {
        if (inTurn)
            inOneTurn(report);
        else
            report();
    }
    t.SetFiltered(false);
    t.SetFilter(QString());
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(JournalGridReportToPdf, inTurn, true)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(JournalGridReportToPdf, noLoop, false)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same columns read by one statement, painted straight into the PDF writer, 50 lines a page.
void JournalGridReportRaw(benchmark::State &state)
{
    QTemporaryDir out;
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    int pages = 0;
    for (auto _ : state) {
        const QHash<QString, QString> names = firmNames(books->handle());
        SqliteStatement st(books->handle(),
                           QStringLiteral("SELECT Doklad, KdyUcPripad, Firma, Text, UcetMD, UcetD, Celkem FROM CDENIK "
                                          "WHERE DoklRada = 'REP' ORDER BY %1")
                               .arg(books->orderBy));
        QPdfWriter writer(out.filePath(QStringLiteral("raw.pdf")));
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(8);
        painter.setFont(font);
        const double k = 96 / 25.4;
        const QFontMetricsF metrics(font, &writer);
        const auto at = [&](double x, double y, const QString &s) {
            painter.drawText(QPointF(x * k, y * k + metrics.ascent()), s);
        };
        const auto right = [&](double x, double width, double y, const QString &s) {
            painter.drawText(QPointF((x + width) * k - metrics.horizontalAdvance(s), y * k + metrics.ascent()), s);
        };
        pages = 0;
        double y = 1000, sum = 0;
        int count = 0;
        while (st.step()) {
            if (y > 270) {
                if (pages++ > 0) {
                    right(160, 40, 280, QStringLiteral("Strana %1").arg(pages - 1));
                    writer.newPage();
                }
                at(10, 10, QStringLiteral("Účetní deník"));
                y = 20;
            }
            at(10, y, st.column(0).toString());
            at(35, y, QDate::fromString(st.column(1).toString(), Qt::ISODate).toString(QStringLiteral("d.M.yyyy")));
            at(55, y, names.value(st.column(2).toString()));
            at(95, y, st.column(3).toString());
            at(140, y, st.column(4).toString());
            at(155, y, st.column(5).toString());
            const double amount = st.column(6).toDouble();
            sum += amount;
            ++count;
            right(170, 30, y, czech.toString(amount, 'f', 2));
            y += 5;
        }
        right(170, 30, y, czech.toString(sum, 'f', 2));
        at(10, y, QStringLiteral("Záznamů: %1").arg(count));
        right(160, 40, 280, QStringLiteral("Strana %1").arg(pages));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(JournalGridReportRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// --- filters without case: a prefix and a LIKE pattern, the whole filtered journal walked

int walkFiltered(TFTable &t, const QString &filter)
{
    t.SetFilterOptions(foCaseInsensitive);
    t.SetFilter(filter);
    t.SetFiltered(true);
    int rows = 0;
    TField *celkem = t.FieldByName(QStringLiteral("Celkem"));
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        sum += celkem->AsFloat();
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    t.SetFiltered(false);
    t.SetFilter(QString());
    t.SetFilterOptions({});
    return rows;
}

int walkRaw(const char *condition, const QString &pattern)
{
    SqliteStatement st(books->handle(), QStringLiteral("SELECT Celkem FROM CDENIK WHERE Text IS NOT NULL AND %1 "
                                                       "ORDER BY %2")
                                            .arg(QLatin1String(condition), books->orderBy));
    st.bind(1, pattern);
    int rows = 0;
    double sum = 0;
    while (st.step()) {
        sum += st.column(0).toDouble();
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

void PrefixFilterWalk(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        inOneTurn([&] { rows = walkFiltered(books->journal(), QStringLiteral("Text = 'nov*'")); });
    state.counters["rows"] = rows;
}
BENCHMARK(PrefixFilterWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The engine's own LIKE folds ASCII letters only, enough for these texts.
void PrefixFilterWalkRaw(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = walkRaw("Text LIKE ?", QStringLiteral("nov%"));
    state.counters["rows"] = rows;
}
BENCHMARK(PrefixFilterWalkRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void LikeFilterWalk(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        inOneTurn([&] { rows = walkFiltered(books->journal(), QStringLiteral("Text LIKE '%SPO%'")); });
    state.counters["rows"] = rows;
}
BENCHMARK(LikeFilterWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void LikeFilterWalkRaw(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = walkRaw("Text LIKE ?", QStringLiteral("%SPO%"));
    state.counters["rows"] = rows;
}
BENCHMARK(LikeFilterWalkRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- a filtered first row: the table opened under a filter, its first passing row read

void FilterFirstRow(benchmark::State &state, const QString &filter)
{
    TFTable &t = books->journal();
    for (auto _ : state)
        inOneTurn([&] {
            t.Close();
            t.SetFilterOptions(foCaseInsensitive);
            t.SetFilter(filter);
            t.SetFiltered(true);
            t.Open();
            benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Doklad"))->AsString());
            t.SetFiltered(false);
            t.SetFilter(QString());
            t.SetFilterOptions({});
        });
}
BENCHMARK_CAPTURE(FilterFirstRow, prefix, QStringLiteral("Text = 'úhr*'"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(FilterFirstRow, amount, QStringLiteral("Celkem > 24000"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Books made;
    books = &made;
    benchmark::RunSpecifiedBenchmarks();
    books = nullptr;
    benchmark::Shutdown();
    return 0;
}
