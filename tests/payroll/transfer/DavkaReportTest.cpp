#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollDavkaReport.h"
#include "payroll/transfer/PayrollDavka.h"

#include "platform/db/TDatabase.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"
#include "tests/support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using DavkaReport = PayrollBooks;

QString drPdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The errors and warnings of a batch, written into the work folder and printed by the program's own
// template, which is written into the reports folder first: the Czech text with the partner's code, the
// amount and the kind of each message is the golden text.
TEST_F(DavkaReport, TheErrorBatchPrintsItsGoldenText)
{
    inCompany("P", [&] {
        TDatabase &db = *dmM().dbS();
        QTemporaryDir work, reports;
        TDavkaMsgs msgs;
        msgs.Add(QStringLiteral("Zdravotní pojištění"), QStringLiteral("ZPMV"), 2430,
                 {QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
                 {QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.")});
        msgs.Add(QStringLiteral("Exekuce Černá (srážka ze mzdy)"), QStringLiteral("EXEK"), -12000.5,
                 {QStringLiteral("Chybný druh účtování MZX. Opravte druh nebo jej doplňte do seznamu druhů.")}, {});
        EXPECT_EQ(msgs.Errors, 2);
        EXPECT_EQ(msgs.Warnings, 1);
        WriteMsgDavka(db, msgs, work.path());
        const auto prepared = PreparePayrollDavkaReport(db, reports.path(), work.path());
        EXPECT_TRUE(QFile::exists(QDir(reports.path()).filePath(QStringLiteral("MZDY/ChybyDavka.QR2"))))
            << "the template is the user's to change";
        const QString pdf = QDir(work.path()).filePath(QStringLiteral("sestava.pdf"));
        ReportPdf::Write(*prepared, pdf);
        ExpectGolden(QStringLiteral("tests/payroll/golden/chyby-davka.txt"), drPdfText(pdf).toUtf8());
    });
}
