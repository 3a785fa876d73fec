/*
 * Runs the cash-desk, bank, receivables and document reports of a single-entry company against a
 * small set of known vouchers. A typical test fills the company with prepareCompany, adjusts rows
 * or writes extra report definitions, prepares a report and compares the rows of its dsAux data
 * set; some also compare the printed text with a golden file. Each successful prepare is paired
 * with EndPrepare, and data and definitions must be in place before prepare is called. The last
 * tests call the posting and title rules directly, without a company.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"
#include "platform/ui/TObjectTree.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "stock/DataModS.h"
#include "platform/report/TReportModel.h"
#include "reports/providers/singleentry/PostingChecks.h"
#include "reports/providers/singleentry/ReceivablesReports.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using SingleEntryReports = SingleEntryCompany;

// The name is read as Latin-1, so golden file names given here have to stay plain ASCII, unlike
// the report file names, which are UTF-8.
QString golden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}

// Gives an empty text when nothing was asked, so Last() is not called on an empty list. Most
// callers use it to show why a report failed to prepare.
QString lastMessage(ScriptedMessages *messages)
{
    return messages->Asked().empty() ? QString() : messages->Last().Text;
}

// The cash book of March: per series the vouchers of the period and, before them, one carried-forward
// row per direction with the sum before 1 March (the opening balance counts); a series whose earlier
// vouchers sum to zero carries nothing forward.
TEST_F(SingleEntryReports, TheCashBookCarriesTheSumsBeforeThePeriodForwardPerSeriesAndDirection)
{
    inCompany("J", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna", "00100SS@79@Pokladní kniha.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // RowsOf joins the fields with single spaces, so an empty field shows as a doubled space;
        // carried-forward rows have neither date nor voucher number. Series PO carries 5000 of
        // PO0001 and 300 of PO0002 as two rows, not as a balance of 4700. In series PK the earlier
        // 80 and -80 add up to 0, so only PK0003 appears.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("DoklRada"), QStringLiteral("KdyUcPripad"), QStringLiteral("Doklad"),
                          QStringLiteral("SmerPlatby"), QStringLiteral("Prevod"), QStringLiteral("CastkaVlastni")}),
                  (QStringList{QStringLiteral("PK 20.03.2026 PK0003 V  50"),
                               QStringLiteral("PO   P převod 5000"),
                               QStringLiteral("PO   V převod 300"),
                               QStringLiteral("PO 05.03.2026 PO0003 P  1210"),
                               QStringLiteral("PO 12.03.2026 PO0004 V  484")}));
        ExpectGolden(golden("pokladni-kniha.txt"), PrintedText(run).toUtf8());
    });
}

// The series chosen in the cash-desk window restricts the book, its carried-forward rows too, and names
// itself in the selection text.
TEST_F(SingleEntryReports, TheSeriesChosenInTheCashDeskWindowRestrictsTheBook)
{
    inCompany("J", [&] {
        prepareCompany();
        dmL().taDoklRady->Refresh();
        OpenLForm(QStringLiteral("TfmCPokladna"));
        // The cast gives null both when the window was not found and when it is of another type,
        // and the assertion below covers both.
        auto *form = qobject_cast<TfmAbsDbNvg *>(FindLForm(QStringLiteral("TfmCPokladna")));
        ASSERT_NE(form, nullptr);
        // The test deletes the window it opened. This guard is declared before the one calling
        // EndPrepare, so the report is finished first, while the window still exists.
        auto close = qScopeGuard([&] { delete form; });
        QTreeWidgetItem *series = nullptr;
        // The space after PO is part of the match, so a series whose code merely begins with PO is
        // not taken.
        for (QTreeWidgetItem *node : form->twNavig->AllNodes())
            if (node->text(0).startsWith(QStringLiteral("PO ")))
                series = node;
        ASSERT_NE(series, nullptr);
        // The selection must be made before prepare, because the report takes its series from the
        // window at that time.
        form->twNavig->setCurrentItem(series);
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna", "00100SS@79@Pokladní kniha.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // PK0003 is gone, and the two rows with an empty voucher number are the carried sums of
        // series PO, one for each direction.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Doklad"), QStringLiteral("Prevod")}),
                  (QStringList{QStringLiteral(" převod"), QStringLiteral(" převod"), QStringLiteral("PO0003 "),
                               QStringLiteral("PO0004 ")}));
        // The parts of the selection text are separated by CR LF, and the series line ends with a
        // space that belongs to the expected text.
        EXPECT_EQ(report->SelectionText(), QStringLiteral("Všechny záznamy\r\nObdobí od 01.03.2026\r\nDokladová řada PO "));
    });
}

// The book follows the windows of the run that prints it: a run started without windows is restricted
// by no series, though the program has the cash-desk window open on series PO.
TEST_F(SingleEntryReports, ARunWithoutWindowsFollowsNoSeriesOfAnOpenWindow)
{
    inCompany("J", [&] {
        prepareCompany();
        dmL().taDoklRady->Refresh();
        OpenLForm(QStringLiteral("TfmCPokladna"));
        auto *form = qobject_cast<TfmAbsDbNvg *>(FindLForm(QStringLiteral("TfmCPokladna")));
        ASSERT_NE(form, nullptr);
        auto close = qScopeGuard([&] { delete form; });
        for (QTreeWidgetItem *node : form->twNavig->AllNodes())
            if (node->text(0).startsWith(QStringLiteral("PO ")))
                form->twNavig->setCurrentItem(node);
        // Only this copy of the environment loses its NavigatorKey. The open window and its
        // selected PO node stay as they are, so a report that looked at the program instead of its
        // run would still be restricted to PO.
        TReportEnvironment withoutWindows = RunningProgram();
        withoutWindows.NavigatorKey = nullptr;
        TPreparedRun run;
        TReportRec *report = prepareInRun(withoutWindows, "Pokladna", "00100SS@79@Pokladní kniha.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // PK0003 is back beside the PO rows, which is the difference from the restricted book of
        // the previous test.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("DoklRada"), QStringLiteral("Doklad"), QStringLiteral("Prevod")}),
                  (QStringList{QStringLiteral("PK PK0003 "), QStringLiteral("PO  převod"),
                               QStringLiteral("PO  převod"), QStringLiteral("PO PO0003 "),
                               QStringLiteral("PO PO0004 ")}));
        // The line naming the series must be missing as well, so that the printed heading agrees
        // with the unrestricted rows.
        EXPECT_EQ(report->SelectionText(), QStringLiteral("Všechny záznamy\r\nObdobí od 01.03.2026"));
    });
}

// Each report that needs the company reads it from its run: a run whose company context has no company
// open stops it with the Czech error and hands the report nothing, though the program has one open.
TEST_F(SingleEntryReports, ARunWithoutACompanyStopsTheReportsThatNeedOne)
{
    // The reports come from two groups, so the missing company has to be noticed in the checks as
    // well as in the ordinary cash-desk reports.
    const struct
    {
        const char *Name, *Group, *File;
    } cases[] = {
        {"the cash vouchers", "Pokladna", "00200SS@Pokladní doklad.txt"},
        {"the cash development", "Pokladna", "00700SS@Vývoj.txt"},
        {"the numbering check", "Pokladna/Kontroly", "00300SS@Kontrola číslování.txt"},
        {"the record check", "Pokladna/Kontroly", "00200SS@Kontrola záznamů.txt"},
    };
    inCompany("J", [&] {
        prepareCompany();
        writeDefinition("Pokladna", "00700SS@Vývoj.txt", 2003, "taPokladna", "KdyUcPripad");
        // Both lookups are replaced by functions returning null, so neither the company nor any of
        // its modules can be reached through this context.
        TCompanyContext noCompany;
        noCompany.OpenFirma = []() -> TBoFirma * { return nullptr; };
        noCompany.Module = [](TCompanyModule) -> TdmAbs * { return nullptr; };
        TReportEnvironment env = RunningProgram();
        // The environment keeps a pointer to the local context, so noCompany has to outlive every
        // run prepared with env.
        env.Company = &noCompany;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepareInRun(env, c.Group, c.File, run);
            ASSERT_NE(report, nullptr);
            // Called directly, without a guard, as no assertion between here and the end of the
            // pass can leave the lambda early.
            report->EndPrepare();
            EXPECT_FALSE(run.Ok);
            EXPECT_EQ(lastMessage(messages), QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma."));
            // Either no data set at all or a set without dsAux is accepted; what matters is that
            // no rows were handed to the report.
            EXPECT_TRUE(run.DataSets.empty() || !run.DataSets.count(QStringLiteral("dsAux")));
        }
    });
}

// Without a first day of the period the book has no carried-forward rows.
TEST_F(SingleEntryReports, TheCashBookWithoutAFirstDayCarriesNothingForward)
{
    inCompany("J", [&] {
        prepareCompany();
        TPreparedRun run;
        // A null first day leaves the period open at its start, so every voucher up to 28 February
        // is inside it and none lies before it.
        TReportRec *report = prepare("Pokladna", "00100SS@79@Pokladní kniha.txt", run, QDate(), QDate(2026, 2, 28));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                                  {QStringLiteral("Doklad"), QStringLiteral("Prevod"), QStringLiteral("CastkaVlastni")});
        // Sorted because this test is about which rows exist; their order is checked by the March
        // cash book.
        rows.sort();
        // PK0001 and PK0002 are listed separately although they cancel out, since a zero sum only
        // suppresses a carried-forward row. The doubled space is the empty Prevod field.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("PK0001  80"), QStringLiteral("PK0002  -80"),
                                     QStringLiteral("PO0001  5000"), QStringLiteral("PO0002  300")}));
    });
}

// The cash voucher: an income voucher reads "příjmový", an expense voucher "výdajový", each with the
// partner, the purpose, the VAT by rates, the amount in words and the places to sign.
TEST_F(SingleEntryReports, TheCashVoucherPrintsAsAnIncomeOrAnExpenseVoucher)
{
    inCompany("J", [&] {
        prepareCompany();
        // Each case uses a day on which just one voucher was booked, so the day alone selects the
        // voucher to print.
        const struct
        {
            const char *Name;
            QDate Day;
            const char *Doklad, *Golden;
        } cases[] = {{"income", QDate(2026, 3, 5), "PO0003", "prijmovy-pokladni-doklad.txt"},
                     {"expense", QDate(2026, 3, 12), "PO0004", "vydajovy-pokladni-doklad.txt"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Pokladna", "00200SS@Pokladní doklad.txt", run, c.Day, c.Day);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            // Checked before the golden text, so a wrong selection of vouchers shows up as such
            // and not only as a difference in the page.
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Doklad")}),
                      QStringList{QString::fromLatin1(c.Doklad)});
            ExpectGolden(golden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The other cash-desk reports on the same vouchers.
TEST_F(SingleEntryReports, TheCashDeskListsAndTheDevelopment)
{
    inCompany("J", [&] {
        prepareCompany();
        // These definitions share the group, the table and the date field and differ in file name
        // and number. They have to be written before prepare looks the file up.
        writeDefinition("Pokladna", "00500SS@Souhrn řad.txt", 2001, "taPokladna", "KdyUcPripad");
        writeDefinition("Pokladna", "00600SS@Seznam dokladů.txt", 2002, "taPokladna", "KdyUcPripad");
        writeDefinition("Pokladna", "00700SS@Vývoj.txt", 2003, "taPokladna", "KdyUcPripad");
        writeDefinition("Pokladna", "00800SS@Doklady s položkami.txt", 2005, "taPokladna", "KdyUcPripad");
        // From differs by case. The summary starts in March, so earlier vouchers come as carried
        // rows of 5000 and 300, whereas the development starts in January and lists them by day:
        // 300 on 15 February, 484 on 12 March, 50 on 20 March.
        const struct
        {
            const char *Name, *File;
            QDate From;
            QStringList Fields, Rows;
        } cases[] = {
            {"series summary", "00500SS@Souhrn řad.txt", QDate(2026, 3, 1),
             {QStringLiteral("DoklRada"), QStringLiteral("SmerPlatby"), QStringLiteral("Prevod"), QStringLiteral("CastkaVlastni")},
             {QStringLiteral("PK V  50"), QStringLiteral("PO P převod 5000"), QStringLiteral("PO V převod 300"),
              QStringLiteral("PO P  1210"), QStringLiteral("PO V  484")}},
            {"voucher list by series, date and number", "00600SS@Seznam dokladů.txt", QDate(2026, 3, 1),
             {QStringLiteral("Doklad"), QStringLiteral("RadaNazev")},
             {QStringLiteral("PK0003 Pokladna kancelář"), QStringLiteral("PO0003 Pokladna Kč"),
              QStringLiteral("PO0004 Pokladna Kč")}},
            // The expenses of each day.
            {"development of expenses", "00700SS@Vývoj.txt", QDate(2026, 1, 1),
             {QStringLiteral("KdyUcPripad"), QStringLiteral("CastkaVlastni")},
             {QStringLiteral("15.02.2026 300"), QStringLiteral("12.03.2026 484"), QStringLiteral("20.03.2026 50")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Pokladna", c.File, run, c.From, QDate(2026, 3, 31));
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), c.Fields), c.Rows);
        }
        // The income of each day: the opening balance of January is none.
        TPreparedRun run;
        // The development report fills a second data set beside dsAux: the loop found the expenses
        // in dsAux, and the income is in PokladnaPrijmyVyvojPV. The -80 of 4 February stays an
        // income row of its own day with a negative amount; it is neither moved to the expenses
        // nor netted with the 80 of the day before.
        TReportRec *report = prepare("Pokladna", "00700SS@Vývoj.txt", run, QDate(2026, 1, 1), QDate(2026, 3, 31));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("PokladnaPrijmyVyvojPV")),
                         {QStringLiteral("KdyUcPripad"), QStringLiteral("CastkaVlastni")}),
                  (QStringList{QStringLiteral("03.02.2026 80"), QStringLiteral("04.02.2026 -80"),
                               QStringLiteral("05.03.2026 1210")}));
    });
}

// The open items by the title of the list, as of 31 March 2026: a document due today is overdue, a
// partly paid one is open, a paid, a cancelled and an overpaid one are not.
TEST_F(SingleEntryReports, TheReceivablesListsShowTheOpenItemsTheirTitleNames)
{
    inCompany("J", [&] {
        prepareCompany();
        // Two lists that need their own definitions: the overpaid documents, and the overdue
        // receivables, which follow a stricter rule than the general overdue list.
        writeDefinition("PohledavkyZavazky", "00800SS@Přeplacené.txt", 2712, "taPZ", "KdyVystaveno");
        writeDefinition("PohledavkyZavazky", "00900SS@Pohledávky po splatnosti s adresou.txt", 2701, "taPZ", "KdyVystaveno");
        // Rows read DokladS, Celkem, Uhrazeno. FV0003 with 300 paid of 605 is still open, while
        // FV0005 with 150 paid of 100 appears only among the overpaid. FP0001, due today, belongs
        // to both the overdue and the due-soon list, so these two overlap. A null Golden means
        // that only the rows are compared.
        const struct
        {
            const char *Name, *File, *Golden;
            QStringList Rows;
        } cases[] = {
            {"unpaid", "00100SS@79@Neuhrazené.txt", "neuhrazene.txt",
             {QStringLiteral("FP0001 484 0"), QStringLiteral("FP0002 1000 0"),
              QStringLiteral("FV0002 2420 0"), QStringLiteral("FV0003 605 300")}},
            {"overdue", "00200SS@Po splatnosti.txt", "po-splatnosti.txt",
             {QStringLiteral("FP0001 484 0"), QStringLiteral("FV0002 2420 0")}},
            // BlizkaSplat 10: due from today to 10 April.
            {"due soon", "00300SS@Splatné brzy.txt", nullptr,
             {QStringLiteral("FP0001 484 0"), QStringLiteral("FV0003 605 300")}},
            {"overpaid", "00800SS@Přeplacené.txt", nullptr, {QStringLiteral("FV0005 100 150")}},
            // Receivables due before today: not the payable, not the one due today.
            {"overdue receivables", "00900SS@Pohledávky po splatnosti s adresou.txt", nullptr,
             {QStringLiteral("FV0002 2420 0")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("PohledavkyZavazky", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                                      {QStringLiteral("DokladS"), QStringLiteral("Celkem"), QStringLiteral("Uhrazeno")});
            // Sorting leaves the list's own order out of this test; the next test deals with it.
            rows.sort();
            EXPECT_EQ(rows, c.Rows);
            if (c.Golden)
                ExpectGolden(golden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The list's own order from its definition: field names go between the series and the issue date;
// anything else is refused before a statement is made.
TEST_F(SingleEntryReports, TheDefinitionsOwnOrderOfTheReceivablesMayNameFieldsOnly)
{
    inCompany("J", [&] {
        prepareCompany();
        // The last argument is the definition's own order. Both definitions use the same number,
        // so the order text and the title are what distinguishes them.
        writeDefinition("PohledavkyZavazky", "00800SS@Neuhrazené podle textu.txt", 2700, "taPZ", "KdyVystaveno",
                        "Text DESC");
        writeDefinition("PohledavkyZavazky", "00900SS@Neuhrazené s příkazem.txt", 2700, "taPZ", "KdyVystaveno",
                        "Text; DELETE FROM CPZ");
        TPreparedRun run;
        TReportRec *report = prepare("PohledavkyZavazky", "00800SS@Neuhrazené podle textu.txt", run);
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // FP stands before FV whatever the texts are, because the series comes first in the order;
        // Text DESC decides only inside a series.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("DokladS")}),
                  (QStringList{QStringLiteral("FP0002"), QStringLiteral("FP0001"), QStringLiteral("FV0002"),
                               QStringLiteral("FV0003")}));
        // The first report has to be ended before the variable is reused, as the pointer to it is
        // lost with the next assignment.
        report->EndPrepare();
        report = prepare("PohledavkyZavazky", "00900SS@Neuhrazené s příkazem.txt", run);
        ASSERT_NE(report, nullptr);
        report->EndPrepare();
        EXPECT_FALSE(run.Ok);
        // The message quotes the refused order in full, so the user can find it in the definition.
        EXPECT_EQ(lastMessage(messages),
                  QStringLiteral("Řazení \"Text; DELETE FROM CPZ\" z definice sestavy nelze použít, smí obsahovat jen názvy polí."));
        // An update without a condition returns the number of rows in the table. Seven are the
        // documents FV0001 to FV0005, FP0001 and FP0002, so the DELETE in the refused order was
        // not executed.
        EXPECT_EQ(dmS().dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Text = Text")), 7);
    });
}

// The open items by how soon they fall due: overdue (0), due today (1), within a month (30); one due in
// more than a year is in no group.
TEST_F(SingleEntryReports, TheDueDateGroupsPutEachOpenItemIntoOneGroup)
{
    inCompany("J", [&] {
        prepareCompany();
        writeDefinition("PohledavkyZavazky", "00700SS@Podle splatnosti.txt", 2710, "taPZ", "KdyVystaveno");
        TPreparedRun run;
        TReportRec *report = prepare("PohledavkyZavazky", "00700SS@Podle splatnosti.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // FP0001, due today, gets group 1 and not 0, although the overdue list counts it as
        // overdue. FP0002 is unpaid but falls due in more than a year, so it is missing here.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("GrSplat"), QStringLiteral("DokladS")}),
                  (QStringList{QStringLiteral("0 FV0002"), QStringLiteral("1 FP0001"), QStringLiteral("30 FV0003")}));
    });
}

// The list of bank statements' lines with their totals, the bank book with the statement of February
// carried forward, and the statements' list.
TEST_F(SingleEntryReports, TheBankReportsListTheStatementsAndTheirLines)
{
    inCompany("J", [&] {
        prepareCompany();
        // Four bank reports over the same table and date field, told apart by number and file
        // name; the statement lines of the first case need no definition written here.
        writeDefinition("Banka", "00500SS@Bankovní kniha.txt", 2103, "taBanka", "KdyVystaveno");
        writeDefinition("Banka", "00600SS@Seznam výpisů.txt", 2100, "taBanka", "KdyVystaveno");
        writeDefinition("Banka", "00700SS@Položky podle řad dokladů.txt", 2140, "taBanka", "KdyVystaveno");
        writeDefinition("Banka", "00800SS@Vývoj.txt", 2101, "taBanka", "KdyVystaveno");
        // The bank book carries February forward in one row holding credit 2000 and debit 0,
        // unlike the cash book with its row for each direction. In the lines by series, RadaNazev
        // is the series of the paid document, such as Vydané faktury for FV0001, not that of the
        // statement. The development case expects the outgoing 484 and not the incoming 1210.
        const struct
        {
            const char *Name, *File;
            QStringList Fields, Rows;
        } cases[] = {
            {"statement lines", "00100SS@79@Bankovní výpisy.txt",
             {QStringLiteral("Doklad"), QStringLiteral("Klic"), QStringLiteral("AdrNazev"), QStringLiteral("CastkaVlastni")},
             {QStringLiteral("BV0002 1 Odběratel a.s. 1210"), QStringLiteral("BV0002 2 Mlýn Herink s.r.o. 484")}},
            {"bank book", "00500SS@Bankovní kniha.txt",
             {QStringLiteral("Doklad"), QStringLiteral("Prevod"), QStringLiteral("CelkemKredit"), QStringLiteral("CelkemDebet")},
             {QStringLiteral(" převod 2000 0"), QStringLiteral("BV0002  1210 484")}},
            {"statements", "00600SS@Seznam výpisů.txt",
             {QStringLiteral("Doklad"), QStringLiteral("RadaNazev"), QStringLiteral("Poznamka")},
             {QStringLiteral("BV0002 Běžný účet Březnový výpis")}},
            {"lines by the paid document's series", "00700SS@Položky podle řad dokladů.txt",
             {QStringLiteral("DokladS"), QStringLiteral("RadaNazev")},
             {QStringLiteral("FV0001 Vydané faktury"), QStringLiteral("FP0001 Přijaté faktury")}},
            {"development of payments", "00800SS@Vývoj.txt",
             {QStringLiteral("KdyVystaveno"), QStringLiteral("CastkaVlastni")}, {QStringLiteral("31.03.2026 484")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Banka", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), c.Fields), c.Rows);
            // Only the first case has 79 in its file name, so the golden page is compared for the
            // statement lines alone. A new case whose name contains 79 would be compared with the
            // same page.
            if (QString::fromUtf8(c.File).contains(QStringLiteral("79")))
                ExpectGolden(golden("bankovni-vypisy.txt"), PrintedText(run).toUtf8());
        }
    });
}

// The internal document and the payment order print as the documents they are.
TEST_F(SingleEntryReports, TheInternalDocumentAndThePaymentOrderPrintWhole)
{
    inCompany("J", [&] {
        prepareCompany();
        // The groups differ as well as the files, so each case names its own. The expected row
        // holds the document number and the name of its series, which shows that the series was
        // found for the document.
        const struct
        {
            const char *Name, *Group, *File, *Golden;
            QStringList Rows;
        } cases[] = {
            {"internal document", "InterniDoklady", "00100SS@79@Interní doklad.txt", "interni-doklad.txt",
             {QStringLiteral("ID0001 Interní doklady")}},
            {"payment order", "PrevodniPrikazy", "00100SS@79@Příkaz k úhradě.txt", "prikaz-k-uhrade.txt",
             {QStringLiteral("PP0001 Příkazy k úhradě")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare(c.Group, c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Doklad"), QStringLiteral("RadaNazev")}),
                      c.Rows);
            ExpectGolden(golden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The control reports of the cash desk: the vouchers not posted (not the items of a summary document),
// and the variable symbols found more than once in the period (an empty one never) with every voucher
// that bears them, also outside the period.
TEST_F(SingleEntryReports, TheCashDeskChecksListUnpostedVouchersAndRepeatedSymbols)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // Three vouchers are marked as not posted, and two of them must still be missing from the
        // list: PO0002 lies in February, outside the period, and PK0003 becomes an item of a
        // summary document in the next statement.
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = 'N' WHERE Doklad IN ('PO0004', 'PK0003', 'PO0002')"));
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET ZpusobUctovani = 'S' WHERE Doklad = 'PK0003'"));
        // PO0003 bears this symbol already, so three vouchers share it afterwards, two of them in
        // the first quarter.
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET VarSym = '2026001' WHERE Doklad IN ('PK0003', 'PO0005')"));
        writeDefinition("Pokladna", "00500SS@Nezaúčtované doklady.txt", 2023, "taPokladna", "KdyUcPripad");
        writeDefinition("Pokladna", "00600SS@Duplicitní variabilní symboly.txt", 2024, "taPokladna", "KdyUcPripad");
        // Pocet is 2 although three rows are listed: PK0003 and PO0003 are counted in the period,
        // while PO0005 is booked in April and is only shown because it bears the same symbol. In
        // February no voucher repeats a symbol, so the list is empty.
        const struct
        {
            const char *Name, *File;
            QDate From, To;
            QStringList Fields, Rows;
        } cases[] = {
            {"unposted in March", "00500SS@Nezaúčtované doklady.txt", QDate(2026, 3, 1), QDate(2026, 3, 31),
             {QStringLiteral("Doklad")}, {QStringLiteral("PO0004")}},
            {"repeated symbols from January to March", "00600SS@Duplicitní variabilní symboly.txt", QDate(2026, 1, 1),
             QDate(2026, 3, 31), {QStringLiteral("Pocet"), QStringLiteral("VarSym"), QStringLiteral("Doklad")},
             {QStringLiteral("2 2026001 PK0003"), QStringLiteral("2 2026001 PO0003"), QStringLiteral("2 2026001 PO0005")}},
            {"no repeated symbol in February", "00600SS@Duplicitní variabilní symboly.txt", QDate(2026, 2, 1),
             QDate(2026, 2, 28), {QStringLiteral("Doklad")}, {}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Pokladna", c.File, run, c.From, c.To);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), c.Fields), c.Rows);
        }
    });
}

// The posting check of the cash desk in March: a single-entry voucher with two journal lines, one with
// none; and an amount that differs from its lines by 0.001 (not by 0.00005).
TEST_F(SingleEntryReports, ThePostingCheckListsFaultyPostingsAndAmountsThatDifferFromTheJournal)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // Starts from an empty journal, so that each voucher has exactly the lines inserted below
        // and PK0003 has none.
        db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        // PO0003 differs from its voucher by 1210.00005 - 1210 = 0.00005, which is tolerated. The
        // lines of PO0004 add up to 400 + 84.001 = 484.001 against 484, and this difference of
        // 0.001 is reported.
        const struct
        {
            int Poradi;
            const char *Doklad;
            double Celkem;
        } lines[] = {{1, "PO0003", 1210.00005}, {2, "PO0004", 400}, {3, "PO0004", 84.001}};
        // The series is fixed as PO in the statement and mid(2) cuts the same two letters off, so
        // PO0003 gives the number 0003. A voucher of another series could not be added to this
        // table without changing the statement.
        for (const auto &l : lines)
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (Poradi, DoklRada, DoklCislo, Klic, Doklad, KdyUcPripad, Celkem) "
                                      "VALUES (?, 'PO', ?, 1, ?, ?, ?)"),
                       {l.Poradi, QString::fromLatin1(l.Doklad).mid(2), QString::fromLatin1(l.Doklad), QDate(2026, 3, 5), l.Celkem});
        writeDefinition("Pokladna", "00500SS@Kontrola zaúčtování.txt", 2020, "taPokladna", "KdyUcPripad");
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna", "00500SS@Kontrola zaúčtování.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage(messages).toStdString();
        // PO0004 is listed twice, for its two lines in single entry and for its amount. The
        // posting faults come before the differing amounts. PK0003, having no journal line, is
        // reported as a posting fault only and not also as a difference of 50.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("Doklad"), QStringLiteral("Castka"), QStringLiteral("Chyba")}),
                  (QStringList{QStringLiteral("PO0004 484 Chyba při zaúčtování záznamu."),
                               QStringLiteral("PK0003 50 Chyba při mazání záznamu."),
                               QStringLiteral("PO0004 484 Částka v prvotní evidenci neodpovídá částce v deníku")}));
    });
}

// The posting rules by posting mode, posted flag and number of journal lines.
TEST(PostingCheck, TheFaultsOfADocumentsPostingFollowItsModeFlagAndLines)
{
    // The same two lines are a fault in single entry and correct in double entry. For an automatic
    // document not yet posted, the number of lines picks the message: one line gives the fault of
    // zaúčtování, three give that of rozúčtování. A summary item without lines has no fault, as in
    // the cash-desk checks above.
    const struct
    {
        const char *Name, *Mode, *Posted;
        int Lines;
        bool DoubleEntry;
        QStringList Faults;
    } cases[] = {
        {"single entry posted on two lines", "A", "A", 2, false, {QStringLiteral("Chyba při zaúčtování záznamu.")}},
        {"double entry posted on two lines", "A", "A", 2, true, {}},
        {"posted without lines", "A", "A", 0, true, {QStringLiteral("Chyba při mazání záznamu.")}},
        {"single entry posted on one line", "A", "A", 1, false, {}},
        {"automatic not posted with a line", "A", "N", 1, false, {QStringLiteral("Chyba při zaúčtování záznamu.")}},
        {"automatic not posted with lines", "A", "N", 3, false, {QStringLiteral("Chyba při rozúčtování záznamu.")}},
        {"automatic removed without lines", "A", "R", 0, false, {QStringLiteral("Chyba při mazání záznamu.")}},
        {"manual posted with lines", "N", "A", 2, true, {QStringLiteral("Chyba při rozúčtování záznamu.")}},
        {"manual posted without lines", "N", "A", 0, false, {QStringLiteral("Chyba při odúčtování záznamu.")}},
        {"manual not posted with a line", "N", "N", 1, false, {QStringLiteral("Chyba při zaúčtování záznamu.")}},
        {"manual marked without lines", "N", "M", 0, false, {QStringLiteral("Chyba při mazání záznamu.")}},
        {"summary item", "S", "A", 0, false, {}},
        // An unknown mode is told alone: no rule of the table matches it.
        {"unknown mode", "X", "A", 0, false, {QStringLiteral("Chybný způsob účtování \"X\"")}},
        {"unknown flag", "A", "Q", 0, false, {QStringLiteral("Chybné účtování \"Q\"")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The whole list is compared, so an additional fault fails the case just as a missing one
        // does.
        EXPECT_EQ(PostingFaults(QString::fromLatin1(c.Mode), QString::fromLatin1(c.Posted), c.Lines, c.DoubleEntry),
                  c.Faults);
    }
}

// The caption of the receivables' lists by their exact title, for a firm and for a household.
TEST(ReceivablesTitle, TheCaptionFollowsTheExactTitle)
{
    // Vlastní nadpis is the caption already in the template, so expecting it means that the title
    // was not recognized and nothing was replaced. The match is case-sensitive: neuhrazené with a
    // small letter keeps the template's caption.
    const struct
    {
        const char *Title;
        bool Household;
        const char *Caption;
    } cases[] = {
        {"Neuhrazené", false, "Nezaplacené pohledávky a závazky"},
        {"Neuhrazené", true, "Nezaplacené plánované příjmy a výdaje"},
        {"Po splatnosti", false, "Pohledávky a závazky po splatnosti"},
        {"Splatné brzy", true, "Plánované příjmy a výdaje splatné brzy"},
        // A longer title keeps the template's caption, though its rows are the unpaid ones.
        {"Neuhrazené faktury", false, "Vlastní nadpis"},
        {"neuhrazené", false, "Vlastní nadpis"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title);
        // The smallest report the function can work on: one band with one label of the name it
        // looks for. The label is filled in before push_back, and the header before it goes into
        // the report, because each push_back stores a copy.
        TReport report;
        TReportBand header;
        TReportControl label;
        label.Kind = TControlKind::Label;
        label.Name = QStringLiteral("NazevSestavy");
        label.Text = QStringLiteral("Vlastní nadpis");
        header.Controls.push_back(label);
        report.Bands.push_back(header);
        SetPZReportTitle(QString::fromUtf8(c.Title), c.Household, report);
        // Read back through the report, since the local label is only the source of the copy and
        // keeps its first text.
        EXPECT_EQ(report.FindControl(QStringLiteral("NazevSestavy"))->Text, QString::fromUtf8(c.Caption));
    }
}

// Unlike the caption, the choice of rows ignores case and accepts the word inside a longer title,
// so Neuhrazené faktury still lists the unpaid items. A title with none of the known words chooses
// all documents.
TEST(ReceivablesTitle, TheOpenItemsAreChosenByAWordOfTheTitle)
{
    EXPECT_EQ(OpenItemsOfTitle(QStringLiteral("Neuhrazené faktury")), TOpenItems::Unpaid);
    EXPECT_EQ(OpenItemsOfTitle(QStringLiteral("NEUHRAZENÉ")), TOpenItems::Unpaid);
    EXPECT_EQ(OpenItemsOfTitle(QStringLiteral("Závazky po splatnosti")), TOpenItems::Overdue);
    EXPECT_EQ(OpenItemsOfTitle(QStringLiteral("Splatné brzy")), TOpenItems::DueSoon);
    EXPECT_EQ(OpenItemsOfTitle(QStringLiteral("Všechny doklady")), TOpenItems::All);
}

} // namespace
