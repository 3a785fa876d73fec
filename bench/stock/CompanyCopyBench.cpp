// The year-end's copy of the company into the company of the new period (TDbFirma::CreateFromOther with no
// list of tables, as the closing calls it: the local part from the templates, the shared folders copied
// table by table, then every table of both parts brought to its definition), against a plain copy of the
// same company's files. The company holds 1,000,000 journal lines and 1,000,000 stock movements
// (TOVREL_BENCH_ITEMS sets fewer of each), in a company of a running program.
#include "bench/support/StockCompany.h"

#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

const int kCopyRows =
    qEnvironmentVariableIsSet("TOVREL_BENCH_ITEMS") ? qEnvironmentVariableIntValue("TOVREL_BENCH_ITEMS") : 1000000;
constexpr int kCopyCards = 10000;

void copyBind(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}

// Runs Body in a new company with the journal lines and the movements written, its log checkpointed so
// that the company file holds them all; Body gets the company's shared folder.
void inCopyCompany(const std::function<void(const QString &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        TDatabase &db = *dm.dbS();
        {
            TUnitOfWork unit(db);
            sqlite3 *h = EngineHandle(db);
            SqliteStatement line(h, QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                                                   "KdyUcPripad, Agenda, Text, Druh, UcetMD, UcetD, Celkem) VALUES "
                                                   "(?, ?, 0, ?, ?, ?, 'ID', 'Přeúčtování', 'TZ', '311', '604', ?)"));
            for (int i = 0; i < kCopyRows; ++i) {
                const QString rada = QStringLiteral("R%1").arg(i / 100000, 3, 10, QLatin1Char('0'));
                const QString cislo = QStringLiteral("%1").arg(i / 2 % 50000, 6, 10, QLatin1Char('0'));
                copyBind(line, {rada, cislo, i % 2, QString(rada + cislo), QDate(2026, 1, 1).addDays(i % 365),
                                double(i % 997)});
            }
            SqliteStatement movement(h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, "
                                                       "SmerToku, AditMnozstvi, SkladovaCena) VALUES (?, 'HL', ?, ?, "
                                                       "1, 1, 10)"));
            for (int k = 0; k < kCopyRows; ++k)
                copyBind(movement, {k + 1, QStringLiteral("%1").arg(k % kCopyCards, 6, 10, QLatin1Char('0')),
                                    QDate(2026, 1, 1).addDays(k % 365)});
            unit.Commit();
        }
        TDatabaseEngine::endReadSnapshot(db);
        SqliteStatement(EngineHandle(db), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).step();
        body(CurrentFirma()->GetDataDir());
    });
}

void BM_CompanyCopy(benchmark::State &state)
{
    inCopyCompany([&](const QString &source) {
        const QString typ = CurrentFirma()->TypOrganizace;
        const QString target = QDir(source).absoluteFilePath(QStringLiteral("../KOPIE"));
        for (auto _ : state) {
            if (!DbFirma().CreateFromOther(typ, 2027, source, target + QStringLiteral("/L"),
                                           target + QStringLiteral("/S"), {}, true))
                state.SkipWithError("nezkopírováno");
            state.PauseTiming();
            QDir(target).removeRecursively();
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_CompanyCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Raw: every file of the company's shared folder copied as it is.
void BM_CompanyCopyRaw(benchmark::State &state)
{
    inCopyCompany([&](const QString &source) {
        const QString target = QDir(source).absoluteFilePath(QStringLiteral("../KOPIE"));
        for (auto _ : state) {
            QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                const QString copy = JoinPath(target, QDir(source).relativeFilePath(file));
                QDir().mkpath(QFileInfo(copy).absolutePath());
                if (!QFile::copy(file, copy))
                    state.SkipWithError("nezkopírováno");
            }
            state.PauseTiming();
            QDir(target).removeRecursively();
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_CompanyCopyRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
