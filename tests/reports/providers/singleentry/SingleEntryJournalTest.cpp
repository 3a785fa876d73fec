/*
 * Runs the journal, closing-operation and document-book reports of a single-entry company on a
 * small fixed set of bookings and compares what they produce with expected values. Each test works
 * inside inCompany: prepareCompany and then writeJournal set up the data, prepare runs one report
 * layout into a TPreparedRun, and EndPrepare closes it. The rows are read from the data set dsAux
 * and compared as text, one string per row, while the printed page is compared with a golden file.
 * The expected figures of the tests hang together, since they come from the same bookings, so a
 * change to the fixture's data moves them in several tests at once. SingleEntryJournal is an alias
 * of the fixture, which gives these tests a suite name of their own.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using SingleEntryJournal = SingleEntryCompany;

// The path is relative, so it resolves only from a working directory, or by a lookup in the golden
// helper, that has tests/ beneath it. The name goes through fromLatin1 and therefore has to stay
// free of Czech letters; the golden files are named without diacritics, unlike the report files.
QString journalGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}

// Gives a failed run.Ok assertion the text of the last message raised. With no message asked it
// returns an empty string and never calls Last, so the assertion still reports its own failure.
QString lastJournalMessage(ScriptedMessages *messages)
{
    return messages->Asked().empty() ? QString() : messages->Last().Text;
}

// The order of the names is the order of the values in each expected row, so a field added or
// moved here has to be added or moved in every row string compared with it.
QStringList fieldList(std::initializer_list<const char *> names)
{
    QStringList fields;
    for (const char *name : names)
        fields << QLatin1String(name);
    return fields;
}

// The cash journal of March by date: every journal line of the period spread over the money columns
// (cash, bank), the income and expense by the column's type, the columns and VAT; the closing operations
// follow the journal lines, but the one adjusting the tax base; the line of January is outside.
TEST_F(SingleEntryJournal, TheCashJournalByDateSpreadsTheLinesOfThePeriodWithTheClosingOperationsLast)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        TPreparedRun run;
        // The file name picks the layout and the first argument its group. No dates are passed, so
        // prepare's default period applies; the expected rows are those of March 2026.
        TReportRec *report = prepare("Denik", "01000SS@JC@Peněžní deník.txt", run);
        ASSERT_NE(report, nullptr);
        // The guard is set only once report is known not to be null, and before run.Ok is checked,
        // because a failing ASSERT returns from the lambda and EndPrepare has to run on that path
        // too. Being declared after run, it fires before run is destroyed.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
        // Trideni, the first value, is 0 for journal lines and 1 for closing operations, which
        // puts the latter last even on the same date. For PO0003 the cash received, 1210, splits
        // into 1000 in S07 and S09 and 210 of VAT in S18; for PO0004 the 484 paid splits into 400
        // in S08 and S10 and 84 in S25. ID0001 and the closing operations fill no money column,
        // only the income or expense and their own column.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         fieldList({"Trideni", "KdyUcPripad", "Doklad", "Klic", "Sloupec", "S0105", "S0206", "S03",
                                    "S04", "S07", "S08", "S09", "S10", "S11", "S17", "S18", "S25"})),
                  (QStringList{
                      QStringLiteral("0 05.03.2026 PO0003 1 09 1210 0 0 0 1000 0 1000 0 0 0 210 0"),
                      QStringLiteral("0 12.03.2026 PO0004 1 10 0 484 0 0 0 400 0 400 0 0 0 84"),
                      QStringLiteral("0 20.03.2026 PK0003 1 17 0 50 0 0 0 50 0 0 0 50 0 0"),
                      QStringLiteral("0 25.03.2026 PO0099 1 09 100 0 0 0 100 0 100 0 0 0 0 0"),
                      QStringLiteral("0 31.03.2026 ID0001 1 17 0 0 0 0 0 200 0 0 0 200 0 0"),
                      QStringLiteral("0 31.03.2026 BV0002 1 09 0 0 1210 0 1210 0 1210 0 0 0 0 0"),
                      QStringLiteral("0 31.03.2026 BV0002 2 10 0 0 0 484 0 484 0 484 0 0 0 0"),
                      QStringLiteral("1 31.03.2026 UO0001 0 11 0 0 0 0 500 0 0 0 500 0 0 0"),
                      QStringLiteral("1 31.03.2026 UO0004 0 17 0 0 0 0 0 120 0 0 0 120 0 0"),
                  }));
        ExpectGolden(journalGolden("penezni-denik.txt"), PrintedText(run).toUtf8());
    });
}

// By series and number the lines of one document stand together, series after series; the closing
// operations still come last.
TEST_F(SingleEntryJournal, TheCashJournalBySeriesOrdersTheLinesBySeriesAndNumber)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        TPreparedRun run;
        TReportRec *report = prepare("Denik", "01100SS@JC@Peněžní deník podle dokladů.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
        // Doklad and Klic are enough here, since only the order differs from the journal by date:
        // BV0002 now comes first although it is dated 31 March. Klic keeps the two lines of BV0002
        // in their order.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), fieldList({"Doklad", "Klic"})),
                  (QStringList{QStringLiteral("BV0002 1"), QStringLiteral("BV0002 2"), QStringLiteral("ID0001 1"),
                               QStringLiteral("PK0003 1"), QStringLiteral("PO0003 1"), QStringLiteral("PO0004 1"),
                               QStringLiteral("PO0099 1"), QStringLiteral("UO0001 0"), QStringLiteral("UO0004 0")}));
    });
}

// The wide, the simplified and again the wide journal, printed one after another: each reads the
// columns of its own layout, never those the report before it left.
TEST_F(SingleEntryJournal, EachLayoutOfTheCashJournalPrintsItsOwnColumnsWhateverWasPrintedBefore)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        // The two layouts reuse the same column names for different things. PO0003 has its cash
        // receipt of 1210 in S05 of the wide layout but in S01 of the simplified one, where S05 is
        // 0, so reading a row with the other layout's fields gives wrong figures rather than an
        // error.
        const QStringList wideFields =
            fieldList({"Doklad", "Klic", "S05", "S06", "S07", "S08", "S09", "S10", "S11", "S12", "S13", "S14", "S17"});
        const QStringList simpleFields =
            fieldList({"Doklad", "Klic", "S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "Prijem", "Vydaj"});
        // Journal lines with an expense in column 17 show it in S14 as well (50 for PK0003, 200
        // for ID0001), while the closing operation UO0004 has its 120 in S17 alone.
        const QStringList wide{QStringLiteral("PO0003 1 1210 0 0 0 1000 0 0 0 0 0 0"),
                               QStringLiteral("PO0004 1 0 484 0 0 0 400 0 0 0 0 0"),
                               QStringLiteral("PK0003 1 0 50 0 0 0 0 0 0 0 50 50"),
                               QStringLiteral("PO0099 1 100 0 0 0 100 0 0 0 0 0 0"),
                               QStringLiteral("ID0001 1 0 0 0 0 0 0 0 0 0 200 200"),
                               QStringLiteral("BV0002 1 0 0 1210 0 1210 0 0 0 0 0 0"),
                               QStringLiteral("BV0002 2 0 0 0 484 0 484 0 0 0 0 0"),
                               QStringLiteral("UO0001 0 0 0 0 0 0 0 500 0 0 0 0"),
                               QStringLiteral("UO0004 0 0 0 0 0 0 0 0 0 0 0 120")};
        // Prijem and Vydaj repeat S07 and S08 for journal lines but stay 0 for closing operations:
        // UO0001 has 500 in S07 and UO0004 120 in S08, with nothing in the last two values.
        const QStringList simple{QStringLiteral("PO0003 1 1210 0 0 0 0 0 1000 0 1000 0"),
                                 QStringLiteral("PO0004 1 0 484 0 0 0 0 0 400 0 400"),
                                 QStringLiteral("PK0003 1 0 50 0 0 0 0 0 50 0 50"),
                                 QStringLiteral("PO0099 1 100 0 0 0 0 0 100 0 100 0"),
                                 QStringLiteral("ID0001 1 0 0 0 0 0 0 0 200 0 200"),
                                 QStringLiteral("BV0002 1 0 0 1210 0 0 0 1210 0 1210 0"),
                                 QStringLiteral("BV0002 2 0 0 0 484 0 0 0 484 0 484"),
                                 QStringLiteral("UO0001 0 0 0 0 0 0 0 500 0 0 0"),
                                 QStringLiteral("UO0004 0 0 0 0 0 0 0 0 120 0 0")};
        // Fields and Rows are references to the lists above, so those lists must outlive the
        // table. The order of the cases is part of the test: the wide layout has to run both
        // before and after the simplified one to show that neither leaves its columns to the next.
        const struct
        {
            const char *Name, *File;
            const QStringList &Fields, &Rows;
            const char *Missing; // a column of the other layout
            const char *Golden;
        } cases[] = {
            {"wide", "01200SS@JC@Peněžní deník s rozšířenými sloupci.txt", wideFields, wide, "Prijem",
             "penezni-denik-siroky.txt"},
            {"simplified", "01300SS@JC@Zjednodušený peněžní deník.txt", simpleFields, simple, "S42",
             "penezni-denik-zjednoduseny.txt"},
            {"wide again", "01200SS@JC@Peněžní deník s rozšířenými sloupci.txt", wideFields, wide, "Prijem",
             "penezni-denik-siroky.txt"},
        };
        for (const auto &c : cases) {
            // The same layout runs twice in this loop, so the trace name is what tells the first
            // wide run from the second in a failure message.
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Denik", c.File, run);
            ASSERT_NE(report, nullptr);
            // The guard belongs to one pass of the loop, so each report is ended before the next
            // one is prepared, which is the sequence this test is about.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
            // FindField returns null for an unknown column where FieldByName would raise an error,
            // which makes it the one to use for proving absence. Prijem must not exist in the wide
            // layout, nor S42 in the simplified one.
            EXPECT_EQ(rows.FindField(QLatin1String(c.Missing)), nullptr);
            EXPECT_EQ(RowsOf(rows, c.Fields), c.Rows);
            ExpectGolden(journalGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The money summary of March: cash, both bank accounts, the profit by column type, then every journal
// column with its name; a period without lines keeps the three summary rows, with nothing summed.
// A column's row sums what was received and paid: the closing operations move no money, so UO0001 leaves
// its column 11 at 0 and UO0004 its column 17 at the lines' 250, while the profit, which follows the
// column types, counts both (500 in the income, 120 in the expense).
TEST_F(SingleEntryJournal, TheMoneySummarySumsCashBankProfitAndEveryColumn)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        // Cash received is 1210 + 100 = 1310 and cash paid 484 + 50 = 534. The income of 2810 is
        // column 09 without VAT, 1000 + 100 + 1210 = 2310, plus the 500 of UO0001; the expense of
        // 1254 is 884 in column 10, 250 in column 17 and the 120 of UO0004. The three summary rows
        // begin with a space because their Sloupec is empty.
        const struct
        {
            const char *Name;
            QDate From, To;
            QStringList Rows;
        } cases[] = {
            {"March",
             QDate(2026, 3, 1),
             QDate(2026, 3, 31),
             {QString::fromUtf8(" Peníze v hotovosti 1310 534"),
              QString::fromUtf8(" Peníze na bankovních účtech 1210 484"), QString::fromUtf8(" Zisk 2810 1254"),
              QString::fromUtf8("09 Příjmy z prodeje 2310 0"), QString::fromUtf8("10 Výdaje na materiál 0 884"),
              QString::fromUtf8("11 Pohledávky 0 0"), QString::fromUtf8("17 Ostatní výdaje 0 250")}},
            {"a month without lines",
             QDate(2025, 6, 1),
             QDate(2025, 6, 30),
             {QString::fromUtf8(" Peníze v hotovosti 0 0"), QString::fromUtf8(" Peníze na bankovních účtech 0 0"),
              QString::fromUtf8(" Zisk 0 0")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Denik", "01400SS@JC@Přehled peněz a sloupců.txt", run, c.From, c.To);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                             fieldList({"Sloupec", "NazevSloupce", "Prijem", "Vydaj"})),
                      c.Rows);
        }
        // The printout is compared in a separate run with the default period, as the runs in the
        // loop have already been ended and carry dates of their own.
        TPreparedRun run;
        TReportRec *report = prepare("Denik", "01400SS@JC@Přehled peněz a sloupců.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        ExpectGolden(journalGolden("prehled-penez.txt"), PrintedText(run).toUtf8());
    });
}

// The journal lists: by date and document, or by column, kind, date and document; with the partner's
// name from the address book.
TEST_F(SingleEntryJournal, TheJournalListsOrderTheLinesByDateOrByColumn)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        // An empty field still leaves its separating space, so the blanks in the rows count:
        // PK0003 ends in two spaces for its missing kind and partner, and ID0001 has two before
        // the partner's name. Both column layouts expect the same order, because in this data each
        // column holds a single kind and the kind never has to decide.
        const struct
        {
            const char *Name, *File;
            QStringList Rows;
            const char *Golden;
        } cases[] = {
            {"by date",
             "01500SS@JC@Zápisy deníku podle data.txt",
             {QStringLiteral("05.03.2026 PO0003 09 TR Odběratel a.s."),
              QStringLiteral("12.03.2026 PO0004 10 MAT Mlýn Herink s.r.o."), QStringLiteral("20.03.2026 PK0003 17  "),
              QStringLiteral("25.03.2026 PO0099 09 TR "), QStringLiteral("31.03.2026 BV0002 09 TR Odběratel a.s."),
              QStringLiteral("31.03.2026 BV0002 10 MAT Mlýn Herink s.r.o."),
              QStringLiteral("31.03.2026 ID0001 17  Odběratel a.s.")},
             "zapisy-deniku.txt"},
            {"by column, kind and date",
             "01700SS@JC@Zápisy deníku podle sloupců a druhů.txt",
             {QStringLiteral("05.03.2026 PO0003 09 TR Odběratel a.s."), QStringLiteral("25.03.2026 PO0099 09 TR "),
              QStringLiteral("31.03.2026 BV0002 09 TR Odběratel a.s."),
              QStringLiteral("12.03.2026 PO0004 10 MAT Mlýn Herink s.r.o."),
              QStringLiteral("31.03.2026 BV0002 10 MAT Mlýn Herink s.r.o."), QStringLiteral("20.03.2026 PK0003 17  "),
              QStringLiteral("31.03.2026 ID0001 17  Odběratel a.s.")},
             nullptr},
            {"by column",
             "01600SS@JC@Zápisy deníku podle sloupců.txt",
             {QStringLiteral("05.03.2026 PO0003 09 TR Odběratel a.s."), QStringLiteral("25.03.2026 PO0099 09 TR "),
              QStringLiteral("31.03.2026 BV0002 09 TR Odběratel a.s."),
              QStringLiteral("12.03.2026 PO0004 10 MAT Mlýn Herink s.r.o."),
              QStringLiteral("31.03.2026 BV0002 10 MAT Mlýn Herink s.r.o."), QStringLiteral("20.03.2026 PK0003 17  "),
              QStringLiteral("31.03.2026 ID0001 17  Odběratel a.s.")},
             nullptr},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Denik", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                             fieldList({"KdyUcPripad", "Doklad", "Sloupec", "Druh", "CaFirmaNazev"})),
                      c.Rows);
            // A null Golden means that only the rows of that layout are compared, not its printed
            // page.
            if (c.Golden)
                ExpectGolden(journalGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// A journal line whose voucher, bank line or internal document is missing is listed: the line of a
// voucher never written, and a bank line whose statement is there but whose line is gone.
TEST_F(SingleEntryJournal, TheLinesWithoutADocumentAreThoseWhoseDocumentIsMissing)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        TDatabase &db = *dmS().dbS();
        const struct
        {
            const char *Name, *Removed;
            QStringList Rows;
        } cases[] = {
            {"every document there but one", nullptr, {QStringLiteral("PO0099 1 100")}},
            {"a bank line gone",
             "DELETE FROM CBANKAP WHERE Klic = 2",
             {QStringLiteral("PO0099 1 100"), QStringLiteral("BV0002 2 484")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            if (c.Removed)
                db.ExecSQL(QString::fromLatin1(c.Removed));
            TPreparedRun run;
            TReportRec *report = prepare("Denik/Kontroly", "00200SS@JC@Zápisy bez dokladu.txt", run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
            EXPECT_EQ(RowsOf(rows, fieldList({"Doklad", "Klic", "Celkem"})), c.Rows);
            // RowsOf has read through the data set, so the cursor is set back to the first row
            // before a single field is read. That row is PO0099 in both cases.
            rows.First();
            EXPECT_EQ(rows.FieldByName(QStringLiteral("Chyba"))->AsString().trimmed(),
                      QString::fromUtf8("Doklad neexistuje v prvotní evidenci"));
            // The golden file holds the list with PO0099 alone, so it is compared only while
            // nothing has been deleted.
            if (!c.Removed)
                ExpectGolden(journalGolden("zapisy-bez-dokladu.txt"), PrintedText(run).toUtf8());
        }
    });
}

// The closing operations by series or by type, of the period, the tax base adjustment among them.
TEST_F(SingleEntryJournal, TheClosingOperationsAreListedBySeriesOrByType)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        // By type the order follows the letter, P, V, Z, which moves UO0004 ahead of UO0002.
        // UO0002 with its 800 is the adjustment of the tax base, which the cash journal leaves
        // out.
        const struct
        {
            const char *Name, *File;
            QStringList Rows;
            const char *Golden;
        } cases[] = {
            {"by series",
             "00100SS@JC@Uzávěrkové operace podle řad.txt",
             {QStringLiteral("UO0001 P 500"), QStringLiteral("UO0002 Z 800"), QStringLiteral("UO0004 V 120")},
             "uzaverkove-operace-podle-rad.txt"},
            {"by type",
             "00200SS@JC@Uzávěrkové operace podle typu.txt",
             {QStringLiteral("UO0001 P 500"), QStringLiteral("UO0004 V 120"), QStringLiteral("UO0002 Z 800")},
             "uzaverkove-operace-podle-typu.txt"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("UzaverkoveOperace", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), fieldList({"Doklad", "TypUzavOp", "Castka"})),
                      c.Rows);
            ExpectGolden(journalGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The checks of the journal lines and of the closing operations list what the agenda's own checks find.
TEST_F(SingleEntryJournal, TheRecordChecksListTheFindingsOfTheJournalAndTheClosingOperations)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        // Only the printed pages are compared here, so the golden files alone hold the expected
        // findings. The two checks live in different report groups, hence the Group in each case.
        const struct
        {
            const char *Name, *Group, *File, *Golden;
        } cases[] = {
            {"journal", "Denik/Kontroly", "00100SS@JC@Kontrola zápisů deníku.txt", "kontrola-zapisu-deniku.txt"},
            {"closing operations", "UzaverkoveOperace/Kontroly", "00100SS@JC@Kontrola záznamů.txt",
             "kontrola-uzaverkovych-operaci.txt"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare(c.Group, c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            ExpectGolden(journalGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The book of documents of March: the cash vouchers, the internal document and the bank lines (each under
// its statement's designation) in one list by designation, with the series' name.
TEST_F(SingleEntryJournal, TheBookOfDocumentsListsVouchersInternalDocumentsAndBankLines)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        TDatabase &db = *dmS().dbS();
        // The bank lines get their dates directly: statement 0002 the last day of March, which
        // must still count as inside the period, and statement 0001 the last day of February, just
        // before it. Only the lines of BV0002 are therefore expected.
        db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET KdyUcPripad = ? WHERE DoklCislo = '0002'"), {QDate(2026, 3, 31)});
        db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET KdyUcPripad = ? WHERE DoklCislo = '0001'"), {QDate(2026, 2, 28)});
        TPreparedRun run;
        TReportRec *report = prepare("Denik", "01800SS@JC@Kniha dokladů.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
        // Bank lines keep their line number in Klic, while vouchers and the internal document show
        // 0. PO0099 is absent because the book lists documents and that journal line has none. The
        // row of PK0003 ends in a space for its empty partner name.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         fieldList({"Doklad", "Klic", "SmerPlatby", "Castka", "DPH", "NazevDoklRady", "FirmaNazev"})),
                  (QStringList{QStringLiteral("BV0002 1 P 1210 0 Běžný účet Odběratel a.s."),
                               QStringLiteral("BV0002 2 V 484 0 Běžný účet Mlýn Herink s.r.o."),
                               QStringLiteral("ID0001 0 V 200 0 Interní doklady Odběratel a.s."),
                               QString::fromUtf8("PK0003 0 V 50 0 Pokladna kancelář "),
                               QStringLiteral("PO0003 0 P 1210 210 Pokladna Kč Odběratel a.s."),
                               QStringLiteral("PO0004 0 V 484 48 Pokladna Kč Mlýn Herink s.r.o.")}));
        ExpectGolden(journalGolden("kniha-dokladu.txt"), PrintedText(run).toUtf8());
    });
}

// The development of income and expense leaves out the opening balances and the columns of type X: by
// date, by month in calendar order across the turn of the year, by month with its first day, and by day.
TEST_F(SingleEntryJournal, TheDevelopmentOfIncomeAndExpenseLeavesOutOpeningBalancesAndColumnsOfTypeX)
{
    inCompany("J", [&] {
        prepareCompany();
        writeJournal();
        TDatabase &db = *dmS().dbS();
        // Column 99 needs its own entry with type X, as that type is the ground on which the line
        // PO0091 is to be left out.
        db.ExecSQL(QStringLiteral("INSERT INTO LSLOUPCE (Sloupec, Nazev, Typ) VALUES ('99', 'Mimo deník', 'X')"));
        // All three lines are receipts, and each tests one rule. PO0090 lies in the previous year
        // and must appear; PO0091 stands in the column of type X and PO0092 is of kind PS, and
        // both must not. Were they counted, the March income of 2520 would grow by 700 or 900.
        const struct
        {
            const char *Cislo;
            QDate Datum;
            const char *Druh, *Sloupec;
            double Celkem;
        } lines[] = {{"0090", QDate(2025, 12, 20), "TR", "09", 300},
                     {"0091", QDate(2026, 3, 10), "TR", "99", 700},
                     {"0092", QDate(2026, 3, 11), "PS", "09", 900}};
        for (const auto &l : lines)
            db.ExecSQL(
                QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Agenda, "
                               "SmerPlatby, Druh, Sloupec, Celkem) VALUES ('PO', ?, 1, 1, ?, ?, 'P', 'P', ?, ?, ?)"),
                {QString::fromLatin1(l.Cislo), QString(QStringLiteral("PO") + QString::fromLatin1(l.Cislo)), l.Datum,
                 QString::fromLatin1(l.Druh), QString::fromLatin1(l.Sloupec), l.Celkem});
        // Unlike the profit in the money summary, these totals include VAT and no closing
        // operations: March has 1210 + 100 + 1210 = 2520 received and 484 + 50 + 200 + 484 = 1218
        // paid. December 2025 must precede March 2026, though as text 03/2026 would sort before
        // 12/2025. By day, 31 March joins 484 from the bank with the 200 of ID0001 into 684.
        const struct
        {
            const char *Name, *Group, *File;
            QStringList Fields, Rows;
            const char *Golden;
        } cases[] = {
            {"by date",
             "Denik/VyvojPV",
             "00100SS@JC@Příjmy a výdaje podle data.txt",
             fieldList({"KdyUcPripad", "Doklad", "SmerPlatby", "Celkem"}),
             {QStringLiteral("20.12.2025 PO0090 P 300"), QStringLiteral("05.03.2026 PO0003 P 1210"),
              QStringLiteral("12.03.2026 PO0004 V 484"), QStringLiteral("20.03.2026 PK0003 V 50"),
              QStringLiteral("25.03.2026 PO0099 P 100"), QStringLiteral("31.03.2026 BV0002 P 1210"),
              QStringLiteral("31.03.2026 BV0002 V 484"), QStringLiteral("31.03.2026 ID0001 V 200")},
             nullptr},
            {"by month",
             "Denik/VyvojPV",
             "00200SS@JC@Příjmy a výdaje po měsících.txt",
             fieldList({"MesRok", "CelkemPrijem", "CelkemVydej"}),
             {QStringLiteral("12/2025 300 0"), QStringLiteral("03/2026 2520 1218")},
             "vyvoj-po-mesicich.txt"},
            {"by month with its first day",
             "Denik/VyvojPV",
             "00300SS@JC@Vývoj příjmů a výdajů po měsících.txt",
             fieldList({"DenMesRok", "MesRok", "CelkemPrijem", "CelkemVydej"}),
             {QStringLiteral("01.12.2025 12/2025 300 0"), QStringLiteral("01.03.2026 03/2026 2520 1218")},
             nullptr},
            // Two lists, income and expense, each with its total; the report's data set is the expense.
            {"by day",
             "Denik/VyvojPV",
             "00400SS@JC@Příjmy a výdaje po dnech.txt",
             fieldList({"KdyUcPripad", "Celkem"}),
             {QStringLiteral("12.03.2026 484"), QStringLiteral("20.03.2026 50"), QStringLiteral("31.03.2026 684")},
             "vyvoj-po-dnech.txt"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            // The period is given explicitly because it has to reach back to December 2025 for
            // PO0090 and the turn of the year.
            TReportRec *report = prepare(c.Group, c.File, run, QDate(2025, 12, 1), QDate(2026, 3, 31));
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastJournalMessage(messages).toStdString();
            TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
            EXPECT_EQ(RowsOf(rows, c.Fields), c.Rows);
            if (c.Golden)
                ExpectGolden(journalGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

} // namespace
