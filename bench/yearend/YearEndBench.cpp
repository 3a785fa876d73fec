// The whole year-end closing without its data maintenance, as the closing wizard runs it: the company of
// the new period made as a copy of the open one and opened, then every module step of the closing on it
// (BM_YearEnd); beside it the least raw SQL writing what the steps write (BM_YearEndRaw): the company's
// files copied, then in one transaction the subledger's open items, the accounts' balances and opening
// documents, the receivables of the closed period marked (their invoices' journal lines deleted), the
// stock's state at the day, its movements deleted, the opening receipt inserted from the state and the
// cards' moving average walked once.
//
// The company is the scan guard's (TenYearsCompany.h), closed at 30 June so that half of every agenda is
// old. Its size: TOVREL_YEAREND_INVOICES issued invoices (default 10,000), TOVREL_YEAREND_LINES journal
// lines beside theirs (100,000) and TOVREL_YEAREND_MOVEMENTS stock movements (100,000), a card for every
// hundred. The size is 100,000 / 1,000,000 / 1,000,000. Each iteration starts from the same
// company: the new one is removed and the old one opened again outside the timing. The time of each step
// (wall and CPU) is printed after the run. TOVREL_YEAREND_GUARD runs the steps under the scan guard and
// TOVREL_YEAREND_COMPARE prints what each side left; neither is for measuring.
#include "bench/support/TenYearsCompany.h"

#include "closing/DataClosing.h"
#include "closing/NewPeriodCompany.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "ledger/DataModL.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/yearend/YearEndSteps.h"
#include "office/RegisterOffice.h"
#include "office/forms/OfficeModule.h"
#include "platform/db/EngineAccess.h" // the raw side reaches the engine
#include "platform/db/ScanGuard.h"
#include "payroll/forms/PayrollModule.h"
#include "stock/forms/StockModule.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <vector>

namespace {

int sizeFromEnvironment(const char *name, int fallback)
{
    const int set = qEnvironmentVariableIntValue(name);
    return set > 0 ? set : fallback;
}

const TenYearsSize kSize{sizeFromEnvironment("TOVREL_YEAREND_INVOICES", 10000),
                         sizeFromEnvironment("TOVREL_YEAREND_LINES", 100000),
                         sizeFromEnvironment("TOVREL_YEAREND_MOVEMENTS", 100000)};
const QDate kD(2026, 6, 30);

int g_source = 0;       // the company being closed
QString g_sourceFolder; // its shared folder

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Wall and CPU time of the steps, summed over the iterations, in the order the steps first ran.
struct StepClock
{
    struct Sum
    {
        double Wall = 0, Cpu = 0;
    };
    std::vector<QString> Order;
    std::map<QString, Sum> Sums;
    QString Running;
    QElapsedTimer Wall;
    double CpuAt = 0;

    void Start(const QString &step)
    {
        Stop();
        Running = step;
        Wall.start();
        CpuAt = cpuSeconds();
    }
    void Stop()
    {
        if (Running.isEmpty())
            return;
        if (!Sums.count(Running))
            Order.push_back(Running);
        Sum &s = Sums[Running];
        s.Wall += double(Wall.nsecsElapsed()) / 1e9;
        s.Cpu += cpuSeconds() - CpuAt;
        Running.clear();
    }
    void Print(const char *title, int iterations) const
    {
        std::fprintf(stderr, "%s, seconds an iteration (wall / CPU):\n", title);
        for (const QString &step : Order)
            std::fprintf(stderr, "  %s %9.3f / %9.3f\n", qPrintable(step.leftJustified(48)),
                         Sums.at(step).Wall / iterations, Sums.at(step).Cpu / iterations);
    }
};

TdmC &accounting()
{
    return ConnectedAccountingModule();
}

TDataClosingSettings closingSettings()
{
    TDataClosingSettings settings;
    settings.Datum = kD;
    settings.RadaIntDoklPS = QStringLiteral("IPS");
    settings.RadaPrijemkyPS = QStringLiteral("YP");
    settings.TypPohybuPS = QStringLiteral("PSPMR");
    return settings;
}

// What the closing leaves, in a few sums, printed beside raw's when TOVREL_YEAREND_COMPARE is set: both
// sides are to write the same.
void printOutcome(const char *side, TDatabase &db)
{
    if (!qEnvironmentVariableIsSet("TOVREL_YEAREND_COMPARE"))
        return;
    std::fprintf(stderr, "%s:\n", side);
    for (const char *sql :
         {"SELECT COUNT(*), TOTAL(Celkem) FROM CDENIK", "SELECT COUNT(*) FROM CPZ WHERE Uctovano = 'M'",
          "SELECT COUNT(*) FROM SVFH WHERE Uctovano = 'M'", "SELECT COUNT(*), TOTAL(AditMnozstvi) FROM SPOHYBY",
          "SELECT COUNT(*), TOTAL(AditMnozstvi), TOTAL(Mnozstvi * JednCena) FROM SKLOPERP",
          "SELECT COUNT(*), TOTAL(Mnozstvi), ROUND(TOTAL(SkladovaCena), 4) FROM SCENIK",
          "SELECT ROUND(TOTAL(SkladovaCena), 4), TOTAL(AktStavSkl) FROM SPOHYBY",
          "SELECT COUNT(*) FROM SKLOPERH", "SELECT COUNT(*), TOTAL(Castka) FROM CINTDOKL",
          "SELECT COUNT(*) FROM CDENIKZO", "SELECT TOTAL(ObratMD), TOTAL(ObratD) FROM LROZVRH",
          "SELECT group_concat(DoklRada || DoklCislo || ' ' || UcetMD || '/' || UcetD || ' ' || Castka || ' ' || "
          "Text, '; ') FROM CINTDOKL",
          "SELECT group_concat(Poradi || ' ' || UcetMD || '/' || UcetD || ' ' || Celkem, '; ') FROM CDENIKZO",
          "SELECT group_concat(Ucet || ' ' || TypUctu || ' ' || ObratMD || '/' || ObratD, '; ') FROM LROZVRH WHERE "
          "ObratMD <> 0 OR ObratD <> 0",
          "SELECT group_concat(Rada || ' ' || Agenda, '; ') FROM LDOKLADY WHERE Agenda IN ('P', 'B')",
          "SELECT COUNT(*) FROM CPOKL", "SELECT COUNT(*) FROM CBANKAP",
          "SELECT UcetKonecnyRozvazny, UcetPocatecniRozvazny, UcetZiskuAZtrat, UcetHV, DruhPS FROM LFIRMA",
          "SELECT TOTAL(PosNakcena), TOTAL(PosProdCena) FROM SCENIK",
          "SELECT COUNT(*), TOTAL(Castka), group_concat(DISTINCT Ucet) FROM CPSSALDO"}) {
        SqliteStatement st(EngineHandle(db), QString::fromLatin1(sql));
        QStringList values;
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                values << st.column(i).toString();
        std::fprintf(stderr, "  %s: %s\n", sql, qPrintable(values.join(QStringLiteral(" | "))));
    }
}

// With TOVREL_YEAREND_GUARD set, the steps run with a scan guard on each of the new company's connections
// (platform/db/ScanGuard.h), and every statement that read a table of more than 10,000 rows whole is
// printed after them. The guard looks at each statement's plan, which costs time: not for measuring.
struct StepsGuard
{
    std::vector<std::unique_ptr<TScanGuard>> Guards;

    StepsGuard()
    {
        if (!qEnvironmentVariableIsSet("TOVREL_YEAREND_GUARD"))
            return;
        std::vector<TDatabase *> databases;
        for (TDatabase *db : {accounting().dbS(), StockModule()->dbS(), accounting().dmL().taAdresy->Database()})
            if (std::find(databases.begin(), databases.end(), db) == databases.end())
                databases.push_back(db);
        for (TDatabase *db : databases)
            Guards.push_back(std::make_unique<TScanGuard>(*db));
    }
    void Print() const
    {
        for (const auto &guard : Guards) {
            std::fprintf(stderr, "scan guard: %d statements\n", guard->Planned());
            for (const TPlanScan &scan : guard->Scans())
                std::fprintf(stderr, "  SCAN OF %s (%lld rows, %lld runs)\n    %s\n", qPrintable(scan.Table),
                             static_cast<long long>(scan.Rows), static_cast<long long>(scan.Runs), qPrintable(scan.Sql));
        }
    }
};

// The old company open again and the new one gone, its folders too.
void backToSource(int made)
{
    QString error;
    if (!ReopenFirmaById(g_source, false, error))
        qFatal("the company being closed was not opened again: %s", qPrintable(error));
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.RemoveUnfinishedFirma(made);
}

void BM_YearEnd(benchmark::State &state)
{
    StepClock clock;
    int n = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("Pekárna 2027 %1").arg(++n);
        clock.Start(QStringLiteral("Zavedení nové firmy, příprava dat"));
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        QString error;
        if (!CreateNewPeriodCompany(firmy, *CurrentFirma(), name, name, ReopenFirmaById, error))
            qFatal("the company of the new period was not made: %s", qPrintable(error));
        const int made = CurrentFirma()->Id();
        TYearEndSteps(accounting()).Begin(kD);
        const std::vector<TDataClosingStep> steps =
            DataClosingSteps(accounting(), *StockModule(), *OfficeModule(), PayrollModule(), closingSettings());
        auto guard = std::make_unique<StepsGuard>();
        RunDataClosingSteps(
            accounting(), kD, steps, [&](int i) { clock.Start(steps[size_t(i)].Caption); }, {});
        clock.Stop();
        state.PauseTiming();
        guard->Print();
        guard.reset();
        TDatabaseEngine::endReadSnapshot(*accounting().dbS());
        printOutcome("BM_YearEnd", *accounting().dbS());
        backToSource(made);
        state.ResumeTiming();
    }
    clock.Print("BM_YearEnd", n);
}
BENCHMARK(BM_YearEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);

// Every file of the company's shared folder copied as it is; answers a shared folder of the copy, which
// opens its company file.
QString copyCompanyFiles(const QString &source, const QString &target)
{
    QString company;
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(file));
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(file, copy))
            qFatal("%s was not copied", qPrintable(file));
        if (QFileInfo(copy).fileName() == TDatabase::CompanyFileName())
            company = QFileInfo(copy).absolutePath();
    }
    if (company.isEmpty())
        qFatal("no company file in %s", qPrintable(source));
    return QDir(company).filePath(QStringLiteral("CDATA/S"));
}

void exec(sqlite3 *h, const QString &sql, const QVariantList &values = {})
{
    SqliteStatement st(h, sql);
    RunBound(st, values);
}

// One movement of the moving average's walk as the maintenance values it (a receipt without a price at
// the average, an issue at the average): the stock S and average P after it; gives its stock price.
double movingAverageStep(double &s, double &p, bool receipt, double a, double price, double factor)
{
    double cena = p;
    if (receipt) {
        cena = price == 0 ? p : price / factor;
        p = a + s != 0 ? (a * cena + p * s) / (a + s) : cena;
    }
    s += a;
    return cena;
}

void rawYearEnd(sqlite3 *h, StepClock &clock)
{
    const QDate d = kD;
    const QDate opening = kD.addDays(1);
    exec(h, QStringLiteral("BEGIN IMMEDIATE"));

    clock.Start(QStringLiteral("saldokonto: otevřené položky k datu"));
    // The subledger's open items at the day: both sides of the journal lines on subledger accounts up to
    // it, summed by document line, kept where their account and pairing symbol do not balance.
    exec(h, QStringLiteral("CREATE TEMP TABLE polozky AS SELECT Ucet, ParZnak, VarSym, Doklad, DoklRada, DoklCislo, Klic, "
                           "KdyUcPripad, Firma, MIN(Text) AS Text, SUM(MD) AS MD, SUM(D) AS D FROM (SELECT J.UcetMD AS "
                           "Ucet, J.ParZnak, J.VarSym, J.Doklad, J.DoklRada, J.DoklCislo, J.Klic, J.KdyUcPripad, J.Firma, "
                           "J.Text, J.Celkem AS MD, 0.0 AS D FROM CDENIK J JOIN LROZVRH R ON R.Ucet = J.UcetMD WHERE "
                           "R.Saldokontni = 1 AND J.KdyUcPripad <= ?1 UNION ALL SELECT J.UcetD, J.ParZnak, J.VarSym, "
                           "J.Doklad, J.DoklRada, J.DoklCislo, J.Klic, J.KdyUcPripad, J.Firma, J.Text, 0.0, J.Celkem FROM "
                           "CDENIK J JOIN LROZVRH R ON R.Ucet = J.UcetD WHERE R.Saldokontni = 1 AND J.KdyUcPripad <= ?1) "
                           "GROUP BY Ucet, ParZnak, VarSym, Doklad, DoklRada, DoklCislo, Klic, KdyUcPripad, Firma"),
         {d});
    exec(h, QStringLiteral("DELETE FROM CPSSALDO"));
    exec(h, QStringLiteral("INSERT INTO CPSSALDO (Klic, Ucet, ParZnak, KdyUcPripad, Doklad, DoklRada, DoklCislo, Text, "
                           "Firma, Strana, Castka) SELECT ROW_NUMBER() OVER (ORDER BY Ucet, ParZnak, KdyUcPripad, Doklad, "
                           "Klic), Ucet, ParZnak, KdyUcPripad, Doklad, DoklRada, DoklCislo, Text, Firma, CASE WHEN D > MD "
                           "THEN 'D' ELSE 'M' END, ABS(MD - D) FROM polozky WHERE (COALESCE(Ucet, ''), COALESCE(ParZnak, "
                           "'')) IN (SELECT COALESCE(Ucet, ''), COALESCE(ParZnak, '') FROM polozky GROUP BY 1, 2 HAVING "
                           "ABS(SUM(MD - D)) >= 0.001)"));
    exec(h, QStringLiteral("DROP TABLE polozky"));

    clock.Start(QStringLiteral("účty: obraty k datu, zůstatky, počáteční doklady"));
    // The turnover of every account up to the day, as the trial balance groups it, into the chart.
    exec(h, QStringLiteral("UPDATE LROZVRH SET ObratMD = 0, ObratD = 0, PSMD = 0, PSD = 0"));
    exec(h, QStringLiteral("CREATE TEMP TABLE obraty AS SELECT Ucet, SUM(MD) AS MD, SUM(D) AS D FROM ("
                           "SELECT UcetMD AS Ucet, SUM(Celkem) AS MD, 0 AS D FROM CDENIK WHERE KdyUcPripad <= ?1 "
                           "GROUP BY UcetMD UNION ALL SELECT UcetD, 0, SUM(Celkem) FROM CDENIK WHERE KdyUcPripad <= ?1 "
                           "GROUP BY UcetD) GROUP BY Ucet"),
         {d});
    exec(h, QStringLiteral("UPDATE LROZVRH SET ObratMD = (SELECT MD FROM obraty WHERE obraty.Ucet = LROZVRH.Ucet), "
                           "ObratD = (SELECT D FROM obraty WHERE obraty.Ucet = LROZVRH.Ucet) WHERE Ucet IN (SELECT Ucet "
                           "FROM obraty)"));
    // The balances of the synthetic accounts, closed and opened into the closing entries, the result
    // transferred, and an opening internal document for each balance-sheet account and the result.
    exec(h, QStringLiteral("CREATE TEMP TABLE zustatky AS SELECT R.Ucet, R.TypUctu, CASE WHEN R.TypUctu IN ('P', 'V') "
                           "THEN O.D - O.MD ELSE O.MD - O.D END AS Z FROM LROZVRH R JOIN obraty O ON O.Ucet = R.Ucet "
                           "WHERE COALESCE(R.AU, '') = '' AND ROUND(O.MD - O.D, 2) <> 0"));
    exec(h, QStringLiteral("DELETE FROM CDENIKZO"));
    exec(h, QStringLiteral("INSERT INTO CDENIKZO (Poradi, KdyUcPripad, Text, UcetMD, UcetD, Celkem) SELECT ROW_NUMBER() "
                           "OVER (), ?, Text, MD, D, Z FROM (SELECT 1 AS K, Ucet, 'Uzavření rozvahového účtu ' || Ucet AS "
                           "Text, CASE TypUctu WHEN 'A' THEN F.UcetKonecnyRozvazny ELSE Ucet END AS MD, CASE TypUctu WHEN "
                           "'A' THEN Ucet ELSE F.UcetKonecnyRozvazny END AS D, Z FROM zustatky, LFIRMA F WHERE TypUctu IN "
                           "('A', 'P') UNION ALL SELECT 2, Ucet, 'Otevření rozvahového účtu ' || Ucet, CASE TypUctu WHEN "
                           "'A' THEN Ucet ELSE F.UcetPocatecniRozvazny END, CASE TypUctu WHEN 'A' THEN "
                           "F.UcetPocatecniRozvazny ELSE Ucet END, Z FROM zustatky, LFIRMA F WHERE TypUctu IN ('A', 'P') "
                           "UNION ALL SELECT 3, Ucet, 'Uzavření výsledkového účtu ' || Ucet, CASE TypUctu WHEN 'N' THEN "
                           "F.UcetZiskuAZtrat ELSE Ucet END, CASE TypUctu WHEN 'N' THEN Ucet ELSE F.UcetZiskuAZtrat END, Z "
                           "FROM zustatky, LFIRMA F WHERE TypUctu IN ('N', 'V') UNION ALL SELECT 4, '', 'Převod výsledku "
                           "hospodaření', F.UcetZiskuAZtrat, F.UcetKonecnyRozvazny, (SELECT TOTAL(CASE TypUctu WHEN 'V' "
                           "THEN Z ELSE -Z END) FROM zustatky WHERE TypUctu IN ('N', 'V')) FROM LFIRMA F UNION ALL SELECT "
                           "5, '', 'Převod výsledku hospodaření', F.UcetPocatecniRozvazny, F.UcetHV, (SELECT TOTAL(CASE "
                           "TypUctu WHEN 'V' THEN Z ELSE -Z END) FROM zustatky WHERE TypUctu IN ('N', 'V')) FROM LFIRMA F "
                           "ORDER BY 1, 2)"),
         {d});
    exec(h, QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, KdyVystaveno, Text, UcetMD, "
                           "UcetD, Castka, CastkaVlastni) SELECT 'IPS', printf('%04d', N), 'IPS' || printf('%04d', N), ?1, "
                           "?1, Text, MD, D, Z, Z FROM (SELECT ROW_NUMBER() OVER () - 1 AS N, * FROM (SELECT "
                           "'Počáteční zůstatek účtu ' || Ucet AS Text, CASE TypUctu WHEN 'A' THEN Ucet ELSE "
                           "F.UcetPocatecniRozvazny END AS MD, CASE TypUctu WHEN 'A' THEN F.UcetPocatecniRozvazny ELSE "
                           "Ucet END AS D, Z FROM zustatky, LFIRMA F WHERE TypUctu IN ('A', 'P', 'R') UNION ALL SELECT "
                           "'Převod výsledku hospodaření', F.UcetPocatecniRozvazny, F.UcetHV, (SELECT TOTAL(CASE TypUctu "
                           "WHEN 'V' THEN Z ELSE -Z END) FROM zustatky WHERE TypUctu IN ('N', 'V')) FROM LFIRMA F))"),
         {opening});
    exec(h, QStringLiteral("DROP TABLE zustatky"));
    exec(h, QStringLiteral("DROP TABLE obraty"));

    clock.Start(QStringLiteral("pokladna, banka, příkazy, uzávěrkové operace"));
    exec(h, QStringLiteral("UPDATE LDOKLADY SET PS = 0, Prijem = 0, Vydej = 0"));
    exec(h, QStringLiteral("DELETE FROM CPOKLSD WHERE EXISTS (SELECT 1 FROM CPOKL H WHERE H.DoklRada = CPOKLSD.DoklRada "
                           "AND H.DoklCislo = CPOKLSD.DoklCislo AND H.KdyUcPripad <= ?)"),
         {d});
    exec(h, QStringLiteral("DELETE FROM CPOKL WHERE KdyUcPripad <= ?"), {d});
    exec(h, QStringLiteral("DELETE FROM CBANKAP WHERE EXISTS (SELECT 1 FROM CBANKA H WHERE H.DoklRada = CBANKAP.DoklRada "
                           "AND H.DoklCislo = CBANKAP.DoklCislo AND H.KdyVystaveno <= ?)"),
         {d});
    exec(h, QStringLiteral("DELETE FROM CBANKA WHERE KdyVystaveno <= ?"), {d});
    exec(h, QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, KdyVystaveno, Castka, "
                           "CastkaVlastni) SELECT Rada, '0000', Rada || '0000', ?1, ?1, 0, 0 FROM LDOKLADY WHERE "
                           "Agenda = 'P'"),
         {opening});
    exec(h, QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) SELECT Rada, '0000', "
                           "Rada || '0000', ? FROM LDOKLADY WHERE Agenda = 'B'"),
         {opening});
    exec(h, QStringLiteral("INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, KdyUcPripad, Castka, CastkaVlastni) SELECT "
                           "Rada, '0000', 1, ?, 0, 0 FROM LDOKLADY WHERE Agenda = 'B'"),
         {opening});
    exec(h, QStringLiteral("DELETE FROM CPREPRP WHERE NOT EXISTS (SELECT 1 FROM CPREPR H WHERE H.DoklRada = "
                           "CPREPRP.DoklRada AND H.DoklCislo = CPREPRP.DoklCislo AND H.Datum > ?)"),
         {d});
    exec(h, QStringLiteral("DELETE FROM CPREPR WHERE Datum <= ?"), {d});
    exec(h, QStringLiteral("DELETE FROM CUZAVOP WHERE KdyUcPripad <= ?"), {d});

    clock.Start(QStringLiteral("pohledávky a závazky"));
    // The unsettled receivables posted in the closed period: their journal lines go, they and their
    // invoices are marked as posted in the previous period.
    exec(h, QStringLiteral("CREATE TEMP TABLE posted AS SELECT DoklSRada, DoklSCislo FROM CPZ P WHERE "
                           "COALESCE(Uctovano, '') <> 'N' AND ABS(Celkem - COALESCE(Uhrazeno, 0) - "
                           "COALESCE(UhrazenoDrive, 0) - COALESCE(Zalohy, 0)) >= 0.01 AND (SELECT KdyUcPripad FROM CDENIK "
                           "J WHERE J.DoklRada = P.DoklSRada AND J.DoklCislo = P.DoklSCislo ORDER BY Klic, Poradi LIMIT "
                           "1) <= ?"),
         {d});
    // those of an issued invoice with its header lose their journal lines, and the invoice is marked too
    exec(h, QStringLiteral("CREATE TEMP TABLE issued AS SELECT P.DoklSRada, P.DoklSCislo FROM posted P JOIN CPZ R ON "
                           "R.DoklSRada = P.DoklSRada AND R.DoklSCislo = P.DoklSCislo WHERE R.Agenda = 'VF' AND EXISTS "
                           "(SELECT 1 FROM SVFH H WHERE H.DoklSRada = P.DoklSRada AND H.DoklSCislo = P.DoklSCislo)"));
    exec(h, QStringLiteral("DELETE FROM CDENIK WHERE (DoklRada, DoklCislo) IN (SELECT DoklSRada, DoklSCislo FROM "
                           "issued)"));
    exec(h, QStringLiteral("UPDATE SVFH SET Uctovano = 'M' WHERE (DoklSRada, DoklSCislo) IN (SELECT DoklSRada, "
                           "DoklSCislo FROM issued)"));
    exec(h, QStringLiteral("DROP TABLE issued"));
    exec(h, QStringLiteral("UPDATE CPZ SET Uctovano = 'M' WHERE (DoklSRada, DoklSCislo) IN (SELECT DoklSRada, "
                           "DoklSCislo FROM posted)"));
    exec(h, QStringLiteral("DROP TABLE posted"));

    clock.Start(QStringLiteral("sklad: doklady, stav k datu, pohyby"));
    exec(h, QStringLiteral("DELETE FROM SKLOPERH WHERE KdyUskutUP <= ?"), {d});
    exec(h, QStringLiteral("DELETE FROM SKLOPERP WHERE NOT EXISTS (SELECT 1 FROM SKLOPERH H WHERE H.DoklSRada = "
                           "SKLOPERP.DoklSRada AND H.DoklSCislo = SKLOPERP.DoklSCislo)"));
    // The state at the day: the movements up to it read once in their stored order, each card's walked
    // in date order (receipts first within a day), its stock and average kept where the stock is not zero.
    exec(h, QStringLiteral("CREATE TEMP TABLE stav (Sklad TEXT, PolozkaSkladu TEXT, Mnozstvi REAL, SkladovaCena REAL)"));
    {
        struct Movement
        {
            QString Datum;
            qint64 Smer, Klic;
            double A, Cena;
        };
        std::map<std::pair<QString, QString>, std::vector<Movement>> cards;
        SqliteStatement select(h, QStringLiteral("SELECT Sklad, PolozkaSkladu, Datum, SmerToku, Klic, AditMnozstvi, "
                                                 "SkladovaCena FROM SPOHYBY WHERE Datum <= ?"));
        select.bind(1, d);
        while (select.step())
            cards[{select.column(0).toString(), select.column(1).toString()}].push_back(
                {select.column(2).toString(), select.columnInt64(3), select.columnInt64(4), select.column(5).toDouble(),
                 select.column(6).toDouble()});
        SqliteStatement insert(h, QStringLiteral("INSERT INTO stav VALUES (?, ?, ?, ?)"));
        for (auto &[card, movements] : cards) {
            std::sort(movements.begin(), movements.end(), [](const Movement &x, const Movement &y) {
                return std::tie(x.Datum, y.Smer, x.Klic) < std::tie(y.Datum, x.Smer, y.Klic);
            });
            double s = 0, p = 0;
            for (const Movement &m : movements) {
                if (m.Smer > 0)
                    p = s + m.A != 0 ? (p * s + m.Cena * m.A) / (s + m.A) : m.Cena;
                s += m.A;
            }
            if (s != 0)
                RunBound(insert, {card.first, card.second, s, p});
        }
    }
    exec(h, QStringLiteral("DELETE FROM SPOHYBY WHERE Datum <= ?"), {d});

    clock.Start(QStringLiteral("sklad: počáteční stav a průměrné ceny"));
    exec(h, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyUskutUP, Text) "
                           "VALUES ('YP', '0001', 'YP0001', 'SO', 'N', ?, 'Počáteční stav')"),
         {opening});
    exec(h, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Jednotka, "
                           "TypPolozky, Mnozstvi, JednCena, Pohyb, AditMnozstvi) SELECT 'YP', '0001', 900000000 + S.rowid, "
                           "S.Sklad, S.PolozkaSkladu, C.Nazev, C.Jednotka, C.TypPolozky, S.Mnozstvi, S.SkladovaCena, "
                           "'PSPMR', S.Mnozstvi FROM stav S JOIN SCENIK C ON C.Sklad = S.Sklad AND C.PolozkaSkladu = "
                           "S.PolozkaSkladu"));
    exec(h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, Prevod, AditMnozstvi, "
                           "Mnozstvi, JednotkovaCena, ZaklJednVJedn) SELECT 900000000 + rowid, Sklad, PolozkaSkladu, ?, 1, "
                           "0, Mnozstvi, Mnozstvi, SkladovaCena, 1 FROM stav"),
         {opening});
    // The cards of the receipt walked once in their movements' order, each movement's price and stock
    // written, then the card's.
    {
        SqliteStatement select(h, QStringLiteral("SELECT M.Klic, M.PolozkaSkladu, M.SmerToku, M.AditMnozstvi, "
                                                 "M.JednotkovaCena, M.ZaklJednVJedn FROM SPOHYBY M WHERE "
                                                 "(M.Sklad, M.PolozkaSkladu) IN (SELECT Sklad, PolozkaSkladu FROM stav) "
                                                 "ORDER BY M.Sklad, M.PolozkaSkladu, M.Datum, M.SmerToku DESC, M.Klic"));
        SqliteStatement movement(h, QStringLiteral("UPDATE SPOHYBY SET SkladovaCena = ?, AktStavSkl = ?, "
                                                   "PorusCasPosl = 0 WHERE Klic = ?"));
        SqliteStatement card(h, QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, SkladovaCena = ?, PosNakcena = ?, "
                                               "PosProdCena = ? WHERE Sklad = 'HL' AND PolozkaSkladu = ?"));
        QString current;
        double s = 0, p = 0, nakup = 0, prodej = 0;
        const auto flush = [&] {
            if (!current.isEmpty())
                RunBound(card, {s, p, nakup, prodej, current});
        };
        while (select.step()) {
            const QString polozka = select.column(1).toString();
            if (polozka != current) {
                flush();
                current = polozka;
                s = p = nakup = prodej = 0;
            }
            (select.columnInt64(2) > 0 ? nakup : prodej) = select.column(4).toDouble();
            const double cena = movingAverageStep(s, p, select.columnInt64(2) > 0, select.column(3).toDouble(),
                                                  select.column(4).toDouble(), select.column(5).toDouble());
            RunBound(movement, {cena, s, select.columnInt64(0)});
        }
        flush();
    }
    exec(h, QStringLiteral("DROP TABLE stav"));
    exec(h, QStringLiteral("COMMIT"));
    clock.Stop();
}

void BM_YearEndRaw(benchmark::State &state)
{
    StepClock clock;
    int n = 0;
    const QString target = QDir(g_sourceFolder).absoluteFilePath(QStringLiteral("../SUROVA"));
    for (auto _ : state) {
        ++n;
        clock.Start(QStringLiteral("kopie souborů firmy"));
        {
            TDatabase db(copyCompanyFiles(g_sourceFolder, target));
            rawYearEnd(EngineHandle(db), clock);
            state.PauseTiming();
            printOutcome("BM_YearEndRaw", db);
            state.ResumeTiming();
        }
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    clock.Print("BM_YearEndRaw", n);
}
BENCHMARK(BM_YearEndRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterOffice();
    InNewStockCompany([&](TdmS &dm) {
        dm.SetConfirmUsr(false, false);
        FillTenYearsCompany(dm, ConnectedAccountingModule(), kSize);
        TDatabase &db = *dm.dbS();
        TDatabaseEngine::endReadSnapshot(db);
        SqliteStatement(EngineHandle(db), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).step();
        g_source = CurrentFirma()->Id();
        g_sourceFolder = CurrentFirma()->GetDataDir();
        std::fprintf(stderr, "%d invoices, %d journal lines beside theirs, %d movements on %d cards, closed at %s\n",
                     kSize.Invoices, kSize.Lines, kSize.Movements, kSize.Cards(), qPrintable(kD.toString(Qt::ISODate)));
        benchmark::RunSpecifiedBenchmarks();
    });
    UnregisterOffice();
    benchmark::Shutdown();
    return 0;
}
