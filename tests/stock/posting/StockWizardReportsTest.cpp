/*
 * Each wizard report is printed from its template over work tables, and the text taken back out of
 * the PDF is compared with a stored golden text. A case row ties a template and its table to a
 * fill function, which builds a fixed result in memory and has the stock code write it into a
 * temporary work folder. Filling has to come first, because the report is then prepared over that
 * folder, written as a PDF and read back through pdftotext. The last test prepares the same report
 * twice and edits the template in between.
 */
#include "tests/support/GoldenFile.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/StockWizardReport.h"
#include "stock/intrastat/IntrastatStatement.h"
#include "stock/posting/StockPostingAWorkTables.h"

#include "platform/db/TDatabase.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using StockWizardReports = StockProgram;

// Needs the pdftotext program on the path. A failure comes back as a marker text instead of an
// exception, so the comparison in the caller fails and shows the marker.
QString swrPdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not be started, so a missing
    // pdftotext ends here too, as does a run longer than 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The item name and the message carry Czech accents, so the golden text also shows whether they
// survive the way into the PDF.
void swrIntraMessages(TDatabase &db, const QString &work)
{
    TIntraCheck check;
    TIntraCheckMessage m;
    m.Agenda = QStringLiteral("PF");
    m.Doklad = QStringLiteral("FP0012");
    m.Datum = QDate(2026, 3, 2);
    m.KodPol = QStringLiteral("27101999");
    m.Sklad = QStringLiteral("HL");
    m.PolozkaSkl = QStringLiteral("OLEJ-5W30");
    m.NazevPolSkl = QStringLiteral("Motorový olej Žluťoučký");
    m.TypChyby = QStringLiteral("Ch");
    m.Hlaseni = QStringLiteral("Statistický znak musí být u zadaného druhu zboží vyplněn");
    check.Messages.push_back(m);
    // The count is set by hand and has to match the number of messages pushed above, here one.
    check.Errors = 1;
    WriteIntraCheckFiles(db, check, work);
}

// Both errors belong to the same document, day and item and differ only in their message, so the
// report has to print two lines for one item.
void swrPostingMessages(TDatabase &db, const QString &work)
{
    TStockPostingACheck check;
    check.Errors.push_back({QStringLiteral("PR0003"), QDate(2026, 3, 5), QStringLiteral("HL"), QStringLiteral("ŠROUB-M8"),
                            QStringLiteral("Šroub M8 pozinkovaný"), -4, QStringLiteral("132100"), QString(),
                            QStringLiteral("Prodej do mínusu. Opravte pořadí dokladů")});
    check.Errors.push_back({QStringLiteral("PR0003"), QDate(2026, 3, 5), QStringLiteral("HL"), QStringLiteral("ŠROUB-M8"),
                            QStringLiteral("Šroub M8 pozinkovaný"), -4, QStringLiteral("132100"), QString(),
                            QStringLiteral("Nevyplněný účet Dal")});
    WriteStockPostingACheckFiles(db, check, QDate(2026, 3, 1), QDate(2026, 3, 31), work);
}

// The three groups cover a positive, a negative and a zero amount. The optional texts are filled
// in differently from group to group, and the last group has neither an amount nor a document
// number.
void swrPostingGroups(TDatabase &db, const QString &work)
{
    TStockPostingAResult result;
    result.Groups.push_back({QString(), QStringLiteral("HL"), QStringLiteral("132100"), QStringLiteral("131100"),
                             QStringLiteral("ST1"), QString(), QString(), 12345.5, QStringLiteral("SA0001"), {1, 2}});
    result.Groups.push_back({QString(), QStringLiteral("VED"), QStringLiteral("504100"), QStringLiteral("132100"),
                             QString(), QStringLiteral("V1"), QStringLiteral("Z-2026"), -45.25, QStringLiteral("SA0002"),
                             {3}});
    result.Groups.push_back({QString(), QStringLiteral("VED"), QStringLiteral("504100"), QStringLiteral("132200"),
                             QString(), QString(), QString(), 0, QString(), {4, 5}});
    WriteStockPostingAGroups(db, result, QDate(2026, 3, 31), work);
}

// The texts are plain pointers to literals, so a row can be copied freely by the test framework
// without anything to own or release.
struct TWizardReportCase
{
    const char *Name;
    const char *File;
    const char *Table;
    void (*Fill)(TDatabase &, const QString &);
    const char *Golden;
};

// The last two rows share the fill function and the table, so a difference between their golden
// texts comes from the template alone. Table has to name a table that Fill writes.
const TWizardReportCase wizardReportCases[] = {
    {"IntrastatErrors", "ChybyIntrastat.QR2", "MsgIntra", swrIntraMessages, "chyby-intrastat.txt"},
    {"PostingErrors", "ChybyZauctovani.QR2", "MsgZauctA", swrPostingMessages, "chyby-zauctovani.txt"},
    {"PostingByWarehouses", "ZauctovaniA.QR2", "GroupAQ", swrPostingGroups, "zauctovani-a.txt"},
    {"PostingTogether", "ZauctovaniAs.QR2", "GroupAQ", swrPostingGroups, "zauctovani-as.txt"},
};

class WizardReports : public StockWizardReports, public ::testing::WithParamInterface<TWizardReportCase>
{
};

} // namespace

// The wizards' reports, written into a reports folder that lacks them and printed to PDF over their work
// tables: their Czech text, with the period, the amounts and the messages, is the golden text.
TEST_P(WizardReports, PrintTheirGoldenText)
{
    const TWizardReportCase &c = GetParam();
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The reports folder starts empty, so a template found in it later was put there by the
        // preparation. Both folders are removed at the end of the block.
        QTemporaryDir work, reports;
        c.Fill(db, work.path());
        const auto prepared = PrepareStockWizardReport(db, QLatin1String(c.File), QLatin1String(c.Table),
                                                       QStringLiteral("1.3.2026 až 31.3.2026"), reports.path(),
                                                       work.path());
        EXPECT_TRUE(QFile::exists(QDir(reports.path()).filePath(QLatin1String(c.File))))
            << "the template is the user's to change";
        const QString pdf = QDir(work.path()).filePath(QStringLiteral("sestava.pdf"));
        ReportPdf::Write(*prepared, pdf);
        ExpectGolden(QStringLiteral("tests/stock/golden/") + QLatin1String(c.Golden), swrPdfText(pdf).toUtf8());
    });
}

INSTANTIATE_TEST_SUITE_P(StockWizards, WizardReports, ::testing::ValuesIn(wizardReportCases),
                         [](const ::testing::TestParamInfo<TWizardReportCase> &info) {
                             // The name becomes part of the test's name, where only letters,
                             // digits and underscores are allowed.
                             return std::string(info.param.Name);
                         });

// A template the user changed in the reports folder is his: it is printed as it stands, not written over.
TEST_F(StockWizardReports, AChangedTemplateIsKept)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        QTemporaryDir work, reports;
        swrIntraMessages(db, work.path());
        // This first call is made only to get the template into the empty folder; the report it
        // returns is dropped.
        PrepareStockWizardReport(db, QStringLiteral("ChybyIntrastat.QR2"), QStringLiteral("MsgIntra"), QString(),
                                 reports.path(), work.path());
        const QString path = QDir(reports.path()).filePath(QStringLiteral("ChybyIntrastat.QR2"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The replacement works on bytes, so it finds the heading only if the template stores it
        // in UTF-8. If nothing were replaced, the last expectation would fail.
        QByteArray changed = file.readAll().replace("Chyby a varování záznamů Intrastatu", "Naše chyby Intrastatu");
        file.close();
        // The new heading is shorter than the old one, so the old content is cut off before
        // writing and no tail of it stays at the end.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed);
        // Closing flushes the text to disk before the second preparation looks at the template.
        file.close();
        const auto prepared = PrepareStockWizardReport(db, QStringLiteral("ChybyIntrastat.QR2"),
                                                       QStringLiteral("MsgIntra"), QString(), reports.path(), work.path());
        const QString pdf = QDir(work.path()).filePath(QStringLiteral("sestava.pdf"));
        ReportPdf::Write(*prepared, pdf);
        EXPECT_TRUE(swrPdfText(pdf).contains(QStringLiteral("Naše chyby Intrastatu")));
    });
}
