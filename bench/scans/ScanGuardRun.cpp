// The scan guard: the operations a user runs on a company of many years (the invoices' maintenance pass,
// the VAT records of a month, an issued invoice of 20 stock items saved and closed into its stock issue,
// the accounting part of the year-end, the moving average of the year-end and the stock's closing, the
// journal scrolled back from its end, its window, a walk reading the partners' names, its grid report and
// the trial balance) run with the plan of every statement looked
// at. A statement that reads a whole table of more than 10,000 rows, where the same job done by hand
// searches an index, is listed with its plan and the table's size, and the run exits with 1.
//
// The company is made anew in a temporary folder at the size the environment sets:
// TOVREL_SCAN_INVOICES issued invoices of two items (20,000), TOVREL_SCAN_LINES journal lines beside the
// invoices' own (100,000) and TOVREL_SCAN_MOVEMENTS stock movements on a card for every hundred (100,000).
#include "bench/support/PostingCompany.h"
#include "bench/support/RawRows.h"
#include "bench/support/StockCompany.h"
#include "bench/support/TenYearsCompany.h"

#include "app/basicreport/BasicReport.h"
#include "data/Nesrovnalosti.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/yearend/YearEndAccounting.h"
#include "ledger/vat/ZazPvDPH.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ReadScope.h"
#include "platform/db/ScanGuard.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TReportEngine.h"
#include "platform/sys/Exception.h"
#include "stock/DataModS.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/posting/InvoiceBatch.h"
#include "stock/rules/MovingAverage.h"
#include "stock/yearend/StockYearEnd.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kRowLimit = 10000;

int sizeFromEnvironment(const char *name, int fallback)
{
    const int set = qEnvironmentVariableIntValue(name);
    return set > 0 ? set : fallback;
}

const int kInvoices = sizeFromEnvironment("TOVREL_SCAN_INVOICES", 20000);
const int kLines = sizeFromEnvironment("TOVREL_SCAN_LINES", 100000);
const int kMovements = sizeFromEnvironment("TOVREL_SCAN_MOVEMENTS", 100000);
const int kCards = TenYearsSize{kInvoices, kLines, kMovements}.Cards();

// A scan the same job done by hand makes as well, a few times a run at most: read once, a table costs
// what the raw side pays. The same statement run once a document or a row would fail.
struct AllowedScan
{
    const char *Operation;
    const char *Table;
    qint64 MaxRuns;
    const char *Why;
};
const AllowedScan kAllowed[] = {
    {"the stock's year-end closing at 30 June", "SPOHYBY", 1,
     "the movements up to the closing day, read for the state and then deleted, each once: no index leads by "
     "the date, and they are most of the table"},
};

const AllowedScan *allowed(const QString &operation, const TPlanScan &scan)
{
    for (const AllowedScan &a : kAllowed)
        if (operation == QLatin1String(a.Operation) &&
            scan.Table.compare(QLatin1String(a.Table), Qt::CaseInsensitive) == 0 && scan.Runs <= a.MaxRuns)
            return &a;
    return nullptr;
}

void fillCompany(TdmS &dm, TdmC &accounting)
{
    FillTenYearsCompany(dm, accounting, {kInvoices, kLines, kMovements});
}

// An issued invoice FV1 with 20 stock lines of the first cards, each saved as the invoice's window saves
// it, then closed into its stock issue.
void invoiceOfStockItemsClosed(TdmS &dm)
{
    AddIssuedInvoiceOfStockItems(dm, 1, 20, [](int i) { return i; });
    ScriptedMessages messages;
    if (!CloseFaktura(dm, TInvoiceSide::Issued))
        qFatal("the invoice FV1 was not closed: %s",
               messages.Asked().empty() ? "no message" : qPrintable(messages.Last().Text));
}

struct Operation
{
    const char *Name;
    std::function<void()> Run;
};

// Runs the operation with a guard on each of the company's connections; prints what they found and
// answers the scans that count against it.
int guarded(const Operation &operation, const std::vector<TDatabase *> &databases)
{
    std::vector<std::unique_ptr<TScanGuard>> guards;
    for (TDatabase *db : databases)
        guards.push_back(std::make_unique<TScanGuard>(*db, kRowLimit));
    operation.Run();
    int failing = 0, planned = 0;
    QStringList unplanned;
    for (const auto &guard : guards) {
        planned += guard->Planned();
        unplanned << guard->Unplanned();
        for (const TPlanScan &scan : guard->Scans()) {
            const AllowedScan *ok = allowed(QLatin1String(operation.Name), scan);
            failing += ok ? 0 : 1;
            std::printf("  %s %s (%lld rows, %lld runs)\n    %s\n    plan: %s\n", ok ? "allowed scan of" : "SCAN OF",
                        qPrintable(scan.Table), static_cast<long long>(scan.Rows), static_cast<long long>(scan.Runs),
                        qPrintable(scan.Sql), qPrintable(QString(scan.Plan).replace(u'\n', QStringLiteral(" | "))));
            if (ok)
                std::printf("    allowed: %s\n", ok->Why);
        }
    }
    for (const QString &sql : unplanned)
        std::printf("  plan not read: %s\n", qPrintable(sql));
    std::printf("%-58s %5d statements, %s\n", operation.Name, planned,
                failing ? qPrintable(QStringLiteral("%1 scan(s)").arg(failing)) : "no scan");
    std::fflush(stdout);
    return failing;
}

int runGuarded()
{
    int failing = 0;
    InNewStockCompany([&](TdmS &dm) {
        dm.SetConfirmUsr(false, false);
        // a check that still has something to say ends the run with it
        TNesrovnalostiServices::Window = [](TNesrovnalostiModel &model) -> TNesrovnalostiAnswer {
            QStringList lines;
            for (int row = 0; row < model.rowCount(); ++row)
                lines << model.Entry(row).Text;
            qFatal("%s", qPrintable(lines.join(u'\n')));
        };
        TdmC &accounting = ConnectedAccountingModule();
        fillCompany(dm, accounting);
        std::printf("%d invoices, %d journal lines beside theirs, %d movements on %d cards; a scan counts above "
                    "%lld rows\n",
                    kInvoices, kLines, kMovements, kCards, static_cast<long long>(kRowLimit));
        std::vector<TDatabase *> databases;
        for (TDatabase *db : {dm.dbS(), dm.dmL().taAdresy->Database(), accounting.taDenik->Database()})
            if (std::find(databases.begin(), databases.end(), db) == databases.end())
                databases.push_back(db);
        TFTable &denik = *accounting.taDenik;
        const std::vector<Operation> operations = {
            {"data maintenance, the invoices' pass",
             [&] {
                 TUdrzbaItem item(QStringLiteral("Pekárna"), QString(), QString());
                 RecalcAndRepostInvoices(dm, item, true);
             }},
            {"the VAT records of a month",
             [&] {
                 QTemporaryDir folder;
                 std::unique_ptr<TFTable> work = CreateZazPvDPHTable(*dm.dbS(), folder.path());
                 work->Open();
                 CollectZazPvDPH(*dm.dbS(), *work, {QStringLiteral("13"), {QDate(2026, 3, 1), QDate(2026, 3, 31)}, false});
                 work->Close();
             }},
            {"an issued invoice of 20 stock items saved and closed", [&] { invoiceOfStockItemsClosed(dm); }},
            {"the year-end's moving average, card by card",
             [&] {
                 QStringList failed;
                 for (int i = 0; i < std::min(kCards, 50); ++i)
                     PrepocetSkladoveCeny(*dm.dbS(), QStringLiteral("SCENIK"), QStringLiteral("SPOHYBY"),
                                          {QStringLiteral("HL"), BenchCardCode(i)}, TPrepocetBeh::Udrzba, true, failed);
             }},
            {"the journal: Last, then 2,000 x Prior",
             [&] {
                 denik.Last();
                 for (int i = 0; i < 2000 && !denik.Bof(); ++i)
                     denik.Prior();
             }},
            {"the journal window: first screen and count",
             [&] {
                 denik.First();
                 for (int i = 0; i < 40 && !denik.Eof(); ++i)
                     denik.Next();
                 (void)denik.RecordCount();
             }},
            {"a walk reading the partners' names, no event loop",
             [&] {
                 TReadScope scope;
                 TField *firma = denik.FieldByName(QStringLiteral("CaFirmaNazev"));
                 int n = 0;
                 for (denik.First(); !denik.Eof() && n < 20000; denik.Next(), ++n)
                     (void)firma->AsString();
             }},
            {"the journal's grid report to PDF",
             [&] {
                 QTemporaryDir out;
                 denik.SetFilter(QStringLiteral("DoklRada = 'REP'"));
                 denik.SetFiltered(true);
                 TBasicReportOptions options;
                 options.Columns = QStringLiteral("Doklad;KdyUcPripad;CaFirmaNazev;Text;UcetMD;UcetD;Celkem");
                 options.Sums = QStringLiteral("Celkem");
                 options.Title = QStringLiteral("Účetní deník");
                 const TReport definition = BuildBasicReport(denik, QStringLiteral("dsAux"), options);
                 TReportEngine engine;
                 engine.SetDataSet(QStringLiteral("dsAux"), &denik);
                 auto prepared = engine.Prepare(definition);
                 ReportPdf::Write(*prepared, out.filePath(QStringLiteral("denik.pdf")));
                 denik.SetFiltered(false);
                 denik.SetFilter(QString());
             }},
            {"the accounting part of the year-end at 30 June",
             [&] {
                 // the steps of double-entry books in the closing's order, each its own unit of work
                 const QDate d(2026, 6, 30);
                 const std::vector<std::pair<const char *, std::function<void(TYearEndAccounting &)>>> steps = {
                     {"closing operations", [](TYearEndAccounting &y) { y.YearEndUzavOp(); }},
                     {"internal documents", [](TYearEndAccounting &y) { y.YearEndIntDokl(QStringLiteral("IPS")); }},
                     {"cash desk", [](TYearEndAccounting &y) { y.YearEndPokladna(); }},
                     {"bank statements", [](TYearEndAccounting &y) { y.YearEndBanka(); }},
                     {"payment orders", [](TYearEndAccounting &y) { y.YearEndPrevPrik(); }},
                     {"receivables and payables", [](TYearEndAccounting &y) { y.YearEndPZ(); }},
                 };
                 for (const auto &[name, step] : steps) {
                     try {
                         TYearEndAccounting yearEnd(accounting, d);
                         step(yearEnd);
                     } catch (const Exception &e) {
                         std::printf("  the %s stopped: %s\n", name, qPrintable(e.Message()));
                     }
                 }
             }},
            {"the stock's year-end closing at 30 June",
             [&] {
                 QString error;
                 if (!UzaverkaSkladu(dm, QDate(2026, 6, 30), QStringLiteral("YP"), QStringLiteral("PSPMR"), error))
                     std::printf("  the closing stopped: %s\n", qPrintable(error));
             }},
            {"the trial balance (every running total rebuilt)",
             [&] { PostingCompany::RebuildTotals(*denik.Database(), PostingCompany::Settings(*denik.Database())); }},
        };
        for (const Operation &operation : operations)
            failing += guarded(operation, databases);
        TNesrovnalostiServices::Window.Reset();
    });
    return failing;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int failing = runGuarded();
    std::printf(failing ? "%d statement(s) scan a table where an index would do\n" : "no statement scans a big table\n",
                failing);
    return failing ? 1 : 0;
}
