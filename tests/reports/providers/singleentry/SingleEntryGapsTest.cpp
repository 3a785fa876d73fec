/*
 * Checks the numbering reports and the cash book over a selection against the small company of
 * SingleEntryCompany. Each test fills the company with prepareCompany, adjusts rows where it needs
 * to, and only then prepares the report. A numbering check asks for a series while it is being
 * prepared, so the answer is arranged beforehand with PickSeriesWhenAsked. The rows are read from
 * the data set dsAux, and some tests also compare the printed text with a golden file. A scope
 * guard ends each preparation, also when an assertion leaves the test early.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "app/dialogs/TfmRecordList.h"
#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

using SingleEntryGaps = SingleEntryCompany;

// The path is relative, so the tests have to run from the directory that contains tests. The name
// is decoded as Latin-1 and has to stay plain ASCII.
QString gapsGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}

// The numbers missing in a series lie between its lowest and highest number within the report's
// period; a number missing below the lowest is no gap, and the other series of the agenda do not count.
TEST_F(SingleEntryGaps, TheNumberingCheckListsTheNumbersMissingInTheChosenSeries)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // The cases cover the whole of 2026, where PO holds the numbers 1 to 5 and PK the numbers
        // 1 to 3 before anything is changed.
        const struct
        {
            const char *Name;
            QStringList Removed; // cash vouchers of 2026 taken away
            const char *Added;   // a voucher number added to series PK
            const char *Series;
            // Each entry is Rozmezi and Msg joined by a space, and the numbers lose their leading
            // zeros. A missing 0003 reads as 3 and the neighbours 0002 and 0003 fold into one
            // range, while 0002 and 0004 stay two rows because 0003 exists between them.
            QStringList Gaps;
        } cases[] = {
            {"a gap in the middle", {QStringLiteral("PO0003")}, nullptr, "PO", {QStringLiteral("3 ... chybí")}},
            {"two runs", {QStringLiteral("PO0002"), QStringLiteral("PO0004")}, nullptr, "PO",
             {QStringLiteral("2 ... chybí"), QStringLiteral("4 ... chybí")}},
            {"a run of numbers", {QStringLiteral("PO0002"), QStringLiteral("PO0003")}, nullptr, "PO",
             {QStringLiteral("2 až 3 ... chybí")}},
            // Below the lowest number nothing is known to be missing.
            {"the first numbers missing", {QStringLiteral("PO0001"), QStringLiteral("PO0002")}, nullptr, "PO", {}},
            {"no gap", {}, nullptr, "PO", {}},
            // The gap of series PK is not that of PO.
            {"several series", {}, "0007", "PK", {QStringLiteral("4 až 6 ... chybí")}},
            {"several series, the other chosen", {}, "0007", "PO", {}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            db.ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
            // Restores the vouchers the previous case removed and drops the one it added, so the
            // cases do not depend on their order.
            prepareCompany();
            for (const QString &doklad : c.Removed)
                db.ExecSQL(QStringLiteral("DELETE FROM CPOKL WHERE Doklad = ?"), {doklad});
            // PK0007 after PK0003 leaves 4 to 6 open. Its date has to lie within the year asked
            // for below, or the number would not be looked at and no gap would appear.
            if (c.Added)
                db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyVystaveno, KdyUcPripad, "
                                          "SmerPlatby, CastkaVlastni, Castka) VALUES ('PK', ?, ?, ?, ?, 'V', 10, 10)"),
                           {QString::fromLatin1(c.Added), QString(QStringLiteral("PK") + QString::fromLatin1(c.Added)),
                            QDate(2026, 6, 1), QDate(2026, 6, 1)});
            // Has to be set up before prepare, as the question comes up during the preparation. It
            // is declared anew in each pass, so the checks below see only what this case was
            // offered.
            TOfferedSeries offered;
            PickSeriesWhenAsked(offered, QString::fromLatin1(c.Series));
            TPreparedRun run;
            TReportRec *report = prepare("Pokladna/Kontroly", "00300SS@Kontrola číslování.txt", run, QDate(2026, 1, 1),
                                         QDate(2026, 12, 31));
            ASSERT_NE(report, nullptr);
            // Placed after the null check, because the guard uses the report unconditionally. It
            // runs at the end of each pass, so one case's preparation is over before the next one
            // begins.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            // If the preparation fails, the last message shown is printed as the reason. Last is
            // used only when there is a message to read.
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(offered.Caption, QStringLiteral("Vyberte dokladovou řadu"));
            // The codes come in alphabetical order, although PO is written to LDOKLADY before PK.
            EXPECT_EQ(offered.Codes, (QStringList{QStringLiteral("PK"), QStringLiteral("PO")}))
                << "only the cash desk's series are offered";
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Rozmezi"), QStringLiteral("Msg")}),
                      c.Gaps);
            // The chosen series stands on its own line after the rest of the selection. The space
            // at the end is part of the text and of the comparison.
            EXPECT_TRUE(report->SelectionText().endsWith(QStringLiteral("\r\nDokladová řada %1 ").arg(QString::fromLatin1(c.Series))))
                << report->SelectionText().toStdString();
        }
    });
}

// The period bounds the numbers looked at: in March the cash series PO holds 3 and 4 only.
TEST_F(SingleEntryGaps, TheNumberingCheckLooksAtTheDocumentsOfThePeriod)
{
    inCompany("J", [&] {
        prepareCompany();
        // Over the whole year this deletion would be reported as the gap 2. March begins with
        // PO0003, which makes 3 the lowest number, so the missing 2 lies below it and is not
        // listed.
        dmS().dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL WHERE Doklad = 'PO0002'"));
        TOfferedSeries offered;
        PickSeriesWhenAsked(offered, QStringLiteral("PO"));
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna/Kontroly", "00300SS@Kontrola číslování.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Rozmezi")}), QStringList{});
    });
}

// Printed for the current voucher, the check looks at that voucher alone: one number has no gap.
TEST_F(SingleEntryGaps, TheNumberingCheckOfTheCurrentVoucherFindsNoGap)
{
    inCompany("J", [&] {
        prepareCompany();
        dmS().dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL WHERE Doklad = 'PO0002'"));
        TFTable &vouchers = *OpenAccountingModule().taPokladna;
        // The vouchers were written and deleted by SQL, so the table is read again before PO0003
        // is looked up in it. Locate then makes that voucher the current one.
        vouchers.Refresh();
        ASSERT_TRUE(vouchers.Locate(QStringLiteral("Doklad"), QStringLiteral("PO0003")));
        TOfferedSeries offered;
        PickSeriesWhenAsked(offered, QStringLiteral("PO"));
        const TReportEnvironment env = RunningProgram();
        TReportRec *report =
            ShippedDefinition(env, QStringLiteral("Pokladna/Kontroly"), QStringLiteral("00300SS@Kontrola číslování.txt"));
        ASSERT_NE(report, nullptr);
        TReportRequest request;
        // Rozsah 1 restricts the report to the current record. The period is the whole year, in
        // which the deleted PO0002 would be a gap, so the empty result can only come from this
        // restriction. The request is built here because prepare sets nothing but the period.
        request.Rozsah = 1;
        request.Period.From = QDate(2026, 1, 1);
        request.Period.To = QDate(2026, 12, 31);
        report->BeginPrepare();
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        const TPreparedRun run = report->Prepare(request, env);
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Rozmezi")}), QStringList{});
    });
}

// Cancelling the series choice prints nothing and tells nothing.
TEST_F(SingleEntryGaps, CancellingTheSeriesChoicePrintsNothing)
{
    inCompany("J", [&] {
        prepareCompany();
        TOfferedSeries offered;
        // An empty code makes the helper cancel the choice instead of picking a series.
        PickSeriesWhenAsked(offered, QString());
        TPreparedRun run;
        // Counted before the preparation, so that a message shown earlier does not disturb the
        // comparison at the end.
        const std::size_t asked = messages->Asked().size();
        TReportRec *report = prepare("Pokladna/Kontroly", "00300SS@Kontrola číslování.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // Shows that the question really came up; without this check a report that failed for
        // another reason before asking would pass as cancelled.
        EXPECT_TRUE(offered.Shown);
        EXPECT_FALSE(run.Ok);
        EXPECT_EQ(messages->Asked().size(), asked);
    });
}

// Every agenda's numbering check offers its own series (receivables and payables those of the invoices
// too) and prints the gap with the chosen series named.
TEST_F(SingleEntryGaps, EachAgendaChecksTheNumbersOfItsOwnSeries)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // Comes after prepareCompany, which empties LDOKLADY. The series has the agenda VF, not
        // PZ, and is expected in the list of receivables and payables only.
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, Mena, PristiCislo) "
                                  "VALUES ('FA', 'Faktury vydané', 'VF', '', '0001')"));
        // One document more in every agenda, two numbers after the last.
        db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, CastkaVlastni) "
                                  "VALUES ('PO', '0008', 'PO0008', ?, 'P', 1)"), {QDate(2026, 3, 30)});
        db.ExecSQL(QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) "
                                  "VALUES ('BV', '0004', 'BV0004', ?)"), {QDate(2026, 3, 31)});
        db.ExecSQL(QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad) "
                                  "VALUES ('ID', '0003', 'ID0003', ?)"), {QDate(2026, 3, 31)});
        db.ExecSQL(QStringLiteral("INSERT INTO CPREPR (DoklRada, DoklCislo, Doklad, Datum) "
                                  "VALUES ('PP', '0003', 'PP0003', ?)"), {QDate(2026, 3, 31)});
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, KdyUcPripad, KdyVystaveno) "
                                  "VALUES ('FV', '0008', 'FV0008', 'PZ', ?, ?)"), {QDate(2026, 3, 31), QDate(2026, 3, 31)});
        const struct
        {
            const char *Group, *Series;
            // All three lists differ in source: the cash desk offers two series, while receivables
            // and payables offer FP and FV together with the invoice series FA, which has no
            // document.
            QStringList Offered;
            // The gap of FV starts at 6, so the cancelled FV0004 counts as a used number; were it
            // passed over, 4 would be listed as missing too.
            const char *Gap, *Golden;
        } cases[] = {
            {"Pokladna", "PO", {QStringLiteral("PK"), QStringLiteral("PO")}, "6 až 7", "kontrola-cislovani-pokladny.txt"},
            {"Banka", "BV", {QStringLiteral("BV")}, "3", "kontrola-cislovani-banky.txt"},
            {"InterniDoklady", "ID", {QStringLiteral("ID")}, "2", "kontrola-cislovani-internich-dokladu.txt"},
            {"PrevodniPrikazy", "PP", {QStringLiteral("PP")}, "2", "kontrola-cislovani-prikazu.txt"},
            {"PohledavkyZavazky", "FV", {QStringLiteral("FA"), QStringLiteral("FP"), QStringLiteral("FV")}, "6 až 7",
             "kontrola-cislovani-pohledavek.txt"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Group);
            TOfferedSeries offered;
            PickSeriesWhenAsked(offered, QString::fromLatin1(c.Series));
            TPreparedRun run;
            // The joined group name is a temporary that lives until prepare returns. That is long
            // enough, because prepareInRun converts the text into a QString of its own.
            TReportRec *report = prepare(QByteArray(QByteArray(c.Group) + "/Kontroly").constData(), "00300SS@Kontrola číslování.txt",
                                         run, QDate(2026, 1, 1), QDate(2026, 12, 31));
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(offered.Codes, c.Offered);
            // The range is decoded as UTF-8 for the letter in its middle word, whereas series
            // codes and golden names are ASCII.
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Rozmezi")}),
                      QStringList{QString::fromUtf8(c.Gap)});
            ExpectGolden(gapsGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The journal's numbering check offers the series of the cash desk, bank and internal documents and
// looks at the numbers of the journal lines of the period; the closing operations' at their own series.
// Cancelling the choice prints nothing.
TEST_F(SingleEntryGaps, TheJournalAndTheClosingOperationsCheckTheNumbersOfTheChosenSeries)
{
    inCompany("J", [&] {
        prepareCompany();
        // Needed after prepareCompany, since it adds the journal lines, the closing operations and
        // the series UO that these checks read.
        writeJournal();
        const struct
        {
            // An empty Series stands for a cancelled choice. The expected lists of such a case
            // stay empty and are not compared.
            const char *Name, *Group, *Series;
            QStringList Offered;
            // The journal is checked for March only, where PO has 3, 4 and 99, hence 5 to 98;
            // PO0001 of January is outside and does not make 2 a gap. The closing operations have
            // 1, 2 and 4, hence 3.
            QStringList Gaps;
            const char *Golden;
        } cases[] = {
            {"journal",
             "Denik/Kontroly",
             "PO",
             {QStringLiteral("BV"), QStringLiteral("ID"), QStringLiteral("PK"), QStringLiteral("PO")},
             {QStringLiteral("5 až 98")},
             "kontrola-cislovani-deniku.txt"},
            {"closing operations",
             "UzaverkoveOperace/Kontroly",
             "UO",
             {QStringLiteral("UO")},
             {QStringLiteral("3")},
             nullptr},
            {"journal, cancelled", "Denik/Kontroly", "", {}, {}, nullptr},
            {"closing operations, cancelled", "UzaverkoveOperace/Kontroly", "", {}, {}, nullptr},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TOfferedSeries offered;
            PickSeriesWhenAsked(offered, QString::fromLatin1(c.Series));
            TPreparedRun run;
            const std::size_t asked = messages->Asked().size();
            // The first letter of the group selects the file, as the two definitions differ in the
            // number at the start of their names. A case for another group would need its own
            // choice here.
            TReportRec *report = prepare(
                c.Group, c.Group[0] == 'D' ? "00300SS@JC@Kontrola číslování.txt" : "00200SS@JC@Kontrola číslování.txt",
                run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            EXPECT_TRUE(offered.Shown);
            // A cancelled case ends here, since it has no rows to read. The guard still ends the
            // preparation when continue leaves the pass.
            if (!*c.Series) {
                EXPECT_FALSE(run.Ok);
                EXPECT_EQ(messages->Asked().size(), asked);
                continue;
            }
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(offered.Codes, c.Offered);
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Rozmezi")}), c.Gaps);
            // Only the journal case names a golden file; for the closing operations the rows alone
            // are compared.
            if (c.Golden)
                ExpectGolden(gapsGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The cash book over the selection: for all records of March the vouchers of March, with nothing
// carried forward, as nothing before March was selected.
TEST_F(SingleEntryGaps, TheCashBookOfTheSelectionListsTheSelectedVouchersOfThePeriod)
{
    inCompany("J", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna", "00300SS@Pokladní kniha výběru.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // Prevod is empty for ordinary vouchers, which leaves two spaces before the amount. PK0003
        // appears among the PO vouchers in order of date, as the book is not limited to one
        // series, and PO0005 of April is left out.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("KdyUcPripad"), QStringLiteral("Doklad"), QStringLiteral("SmerPlatby"),
                          QStringLiteral("Prevod"), QStringLiteral("CastkaVlastni")}),
                  (QStringList{QStringLiteral("05.03.2026 PO0003 P  1210"), QStringLiteral("12.03.2026 PO0004 V  484"),
                               QStringLiteral("20.03.2026 PK0003 V  50")}));
        // No series is asked for here, so the text ends with the period.
        EXPECT_EQ(report->SelectionText(), QStringLiteral("Období 01.03.2026 až 31.03.2026"));
        ExpectGolden(gapsGolden("pokladni-kniha-vyberu.txt"), PrintedText(run).toUtf8());
    });
}

// The carried-forward rows sum what the selection holds before the period: the current voucher of
// February, printed for March, is carried forward alone, over all series.
TEST_F(SingleEntryGaps, TheCashBookOfTheSelectionCarriesForwardTheSelectedVouchersBeforeThePeriod)
{
    inCompany("J", [&] {
        prepareCompany();
        TFTable &vouchers = *OpenAccountingModule().taPokladna;
        vouchers.Refresh();
        // PO0002 is an expense of 300 dated 15 February, before the period requested below.
        ASSERT_TRUE(vouchers.Locate(QStringLiteral("Doklad"), QStringLiteral("PO0002")));
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = ShippedDefinition(env, QStringLiteral("Pokladna"), QStringLiteral("00300SS@Pokladní kniha výběru.txt"));
        ASSERT_NE(report, nullptr);
        TReportRequest request;
        // With the current record alone selected, the opening balance of 5000 from January stays
        // out of the sum. The row carried forward is therefore 300 and not a balance of the cash
        // desk.
        request.Rozsah = 1;
        request.Period.From = QDate(2026, 3, 1);
        request.Period.To = QDate(2026, 3, 31);
        report->BeginPrepare();
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        const TPreparedRun run = report->Prepare(request, env);
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // Series and document number are empty in a carried-forward row, which gives the two
        // leading spaces. The direction V is kept and the amount stays positive, so the 300 is not
        // turned into -300.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("DoklRada"), QStringLiteral("Doklad"), QStringLiteral("SmerPlatby"),
                          QStringLiteral("Prevod"), QStringLiteral("CastkaVlastni")}),
                  QStringList{QStringLiteral("  V převod 300")});
        ExpectGolden(gapsGolden("pokladni-kniha-vyberu-prevod.txt"), PrintedText(run).toUtf8());
    });
}

} // namespace
