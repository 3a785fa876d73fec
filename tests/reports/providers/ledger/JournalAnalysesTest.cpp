/*
 * Checks the analyses of the accounting journal against one small set of books whose sums can be
 * worked out by hand. A table of cases runs each report type through a minimal definition written
 * on the spot and compares one of its data sets row by row; further tests print shipped
 * definitions against golden files or cover refusal, a user's choice and a missing setting. Each
 * test fills the books inside a company opened as "J" or "P", then sets the VAT status if it
 * matters, then prepares the report for March 2026. The data sets are read from the run before the
 * guard calls EndPrepare.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include "app/dialogs/TfmMsgList.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QScopeGuard>

namespace {

// A bakery's journal of March 2026 analysed along its cost centres, activities, jobs, partners and
// posting kinds and its journal columns (with budgets; "18" and "25" are the VAT columns). Centres S1
// "Prodejna" and S2 "Dílna"; the journal: the opening balance of the cash desk
// (kind PS, column 01 of type A, centre S1), a sale of 1 210 with VAT 210 (TR, column 09 of type P, S1,
// activity V1, job Z1, partner ODB), a purchase of 484 with VAT 84 (MAT, column 10 of type V, S2, V1,
// MLYN), a purchase of 100 without centre and with no VAT at all (MAT, MLYN), an income of 300 in a
// column of type X with a centre missing from the list (TR, S9, ODB) and a sale of April.
class JournalAnalyses : public LedgerCompany
{
protected:
    // Rebuilds the journal and its lists from nothing, so the expected sums depend only on the
    // rows below. A changed amount or date here affects the case table, the golden files and the
    // tests at the end alike.
    void writeBooks()
    {
        registerReports();
        TDatabase &db = *dmS().dbS();
        // Names the posting kind of the opening balance. The reports of income and expense use it
        // to leave out the 5000 of ID0001; the summaries by column type still show that line.
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS'"));
        for (const char *table : {"CDENIK", "LSTRED", "LVYKONY", "LZAKAZKY", "LSLOUPCE", "LDRUHY", "LADRESY"})
            db.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        db.ExecSQL(QStringLiteral("INSERT INTO LSTRED (Stredisko, Nazev) VALUES ('S1', 'Prodejna')"));
        db.ExecSQL(QString::fromUtf8("INSERT INTO LSTRED (Stredisko, Nazev) VALUES ('S2', 'Dílna')"));
        db.ExecSQL(QString::fromUtf8("INSERT INTO LVYKONY (Vykon, Nazev) VALUES ('V1', 'Pečení')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LZAKAZKY (Zakazka, Nazev) VALUES ('Z1', 'Svatba')"));
        // A null Rozpocet means that the column has no budget, and the reports show it as 0. Type
        // D marks the VAT columns, which no journal line names: their amounts come from the DPH of
        // lines posted to other columns.
        const struct
        {
            const char *Sloupec, *Nazev, *Typ;
            QVariant Rozpocet;
        } columns[] = {{"01", "Pokladna", "A", QVariant()},
                       {"09", "Příjmy z prodeje", "P", 3000.0},
                       {"10", "Výdaje na materiál", "V", 1000.0},
                       {"X1", "Převody", "X", QVariant()},
                       {"18", "DPH na výstupu", "D", 500.0},
                       {"25", "DPH na vstupu", "D", 200.0}};
        for (const auto &c : columns)
            db.ExecSQL(QStringLiteral("INSERT INTO LSLOUPCE (Sloupec, Nazev, Typ, Rozpocet) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(c.Sloupec), QString::fromUtf8(c.Nazev), QString::fromLatin1(c.Typ),
                        c.Rozpocet});
        // The kind TR is used by lines of two column types, P and X, so its budget of 2000 appears
        // once under each of them in the summary with budgets.
        const struct
        {
            const char *Druh, *Nazev;
            double Rozpocet;
        } kinds[] = {{"PS", "Počáteční stav", 0}, {"TR", "Tržby", 2000}, {"MAT", "Materiál", 500}};
        for (const auto &k : kinds)
            db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, Rozpocet) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(k.Druh), QString::fromUtf8(k.Nazev), k.Rozpocet});
        db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev) VALUES ('ODB', 'Odběratel a.s.')"));
        db.ExecSQL(QString::fromUtf8("INSERT INTO LADRESY (Firma, Nazev) VALUES ('MLYN', 'Mlýn Herink s.r.o.')"));
        // The amounts in Celkem include the VAT given in Dph: 1210 contains 210 and leaves 1000
        // net, 484 contains 84 and leaves 400. ID0006 is dated 2 April, so its 999 turning up in a
        // result means that the period was not applied.
        const struct
        {
            const char *Cislo;
            QDate Datum;
            const char *Druh, *Stredisko, *Vykon, *Zakazka, *Firma, *Sloupec, *Smer;
            double Celkem;
            // A null here differs from 0.0: ID0004 has no VAT value at all, and a report that
            // subtracts VAT must still count its 100 in full instead of losing the line to a NULL
            // result.
            QVariant Dph;
        } lines[] = {
            {"0001", QDate(2026, 3, 1), "PS", "S1", "", "", "", "01", "P", 5000, 0.0},
            {"0002", QDate(2026, 3, 5), "TR", "S1", "V1", "Z1", "ODB", "09", "P", 1210, 210.0},
            {"0003", QDate(2026, 3, 12), "MAT", "S2", "V1", "", "MLYN", "10", "V", 484, 84.0},
            {"0004", QDate(2026, 3, 12), "MAT", "", "", "", "MLYN", "10", "V", 100, QVariant()},
            {"0005", QDate(2026, 3, 20), "TR", "S9", "", "", "ODB", "X1", "P", 300, 0.0},
            {"0006", QDate(2026, 4, 2), "TR", "S1", "", "", "ODB", "09", "P", 999, 0.0},
        };
        // An empty dimension is stored as NULL, as for a line posted without a centre, activity,
        // job or partner. The kind, column and direction are filled in on every line and do not
        // pass through here.
        const auto orNull = [](const char *text) { return *text ? QVariant(QString::fromLatin1(text)) : QVariant(); };
        // Klic and Poradi are the same for all lines, so DoklCislo is what tells them apart and
        // must differ in each row. The document name is "ID" and that number, for example
        // "ID0002".
        for (const auto &l : lines)
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Druh, "
                                      "Stredisko, Vykon, Zakazka, Firma, Sloupec, SmerPlatby, Celkem, DPH) "
                                      "VALUES ('ID', ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(l.Cislo), QString(QStringLiteral("ID") + QString::fromLatin1(l.Cislo)), l.Datum,
                        QString::fromLatin1(l.Druh), orNull(l.Stredisko), orNull(l.Vykon), orNull(l.Zakazka),
                        orNull(l.Firma), QString::fromLatin1(l.Sloupec), QString::fromLatin1(l.Smer), l.Celkem, l.Dph});
        // DruhPS was changed by direct SQL, so the company table has to be read again before a
        // report asks for the opening-balance kind.
        dmL().taFirma->Refresh();
    }

    // A definition of the report type without a template in the cost centres' folder, prepared for March
    // 2026; the caller ends the run.
    TReportRec *prepareType(int typ, TPreparedRun &run)
    {
        const TReportEnvironment env = RunningProgram();
        const QString dir = QDir(env.ReportsDir).filePath(QStringLiteral("Ucetnictvi/Strediska"));
        QDir().mkpath(dir);
        // arg() replaces every %1, so type 15000 gives "915000SS@Rozbor 15000.txt". Each type gets
        // a file of its own, and preparing the same type again overwrites it with the same text.
        const QString file = QStringLiteral("9%1SS@Rozbor %1.txt").arg(typ);
        QFile out(QDir(dir).filePath(file));
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The number goes both into Typ and into the name of the second source, so type 15020
        // reads Rozbor15020. The text is converted to code page 1250 before it is written.
        out.write(ToCp1250(QStringLiteral("[Nastaveni]\nTyp=%1\nZdrojOznacenychZaznamu=taDenik\nZdrojProObdobi=taDenik\n\n"
                                          "[Data1]\nZdroj=Datamodul\nTabulky=taDenik\n\n[Data2]\nZdroj=Rozbor%1\n\n"
                                          "[Obdobi]\nKdyUcPripad=OdDo\n")
                                  .arg(typ)));
        // The file must be closed, and so completely written, before the preparation opens it.
        out.close();
        return prepareDefinition("Ucetnictvi/Strediska", file, run);
    }

    // The definition of the group folder prepared for March 2026; the caller ends the run.
    TReportRec *prepareDefinition(const char *group, const QString &file, TPreparedRun &run)
    {
        return PrepareForMarch(QString::fromLatin1(group), file, run);
    }
};

// The names are split at single spaces, and their order is the order of the values in a compared
// row.
QStringList analysisFields(const char *list)
{
    return QString::fromLatin1(list).split(u' ');
}

// One expectation about one data set of one report type. A report with two lists needs a case for
// each of them, as type 15020 has for its income and its expense.
struct TAnalysisCase
{
    // Becomes part of the test's name, so it may hold only ASCII letters, digits and underscores
    // and must be unique within the table.
    const char *Name;
    const char *Company; // J single-entry, P double-entry
    // Selects the analysis and also names the definition file. In the cases below 15000 and up are
    // centres, 16000 activities, 17021 jobs, 18003 and up partners, 10000 to 10008 kinds and 10100
    // to 10105 columns.
    int Typ;
    // Where a report has two lists, the expense is usually dsAux and the income a named set, as
    // with 10001. Type 10003 is the other way round: dsAux holds its income.
    const char *DataSet; // the list checked; "dsAux" the report's data set
    const char *Fields;
    // Values are joined by one space and empty ones keep their place: "V   100 0" is type V, no
    // centre, no name, 100 and 0. The rows are compared unsorted, so their order is part of the
    // expectation.
    QStringList Rows;
    // For a payer in single-entry books, type 10105 splits the sale of 1210 into 1000 under column
    // 09 and 210 under column 18. With false, the whole 1210 stays under 09.
    bool PlatDPH = false; // the company pays VAT
};

// Dimension × kind of summary × with or without VAT, in single-entry and double-entry books.
const TAnalysisCase analysisCases[] = {
    {"CentresByColumnTypeDoubleEntry", "P", 15000, "dsAux", "Typ Stredisko Nazev Celkem DPH",
     {"A S1 Prodejna 5000 0", "P S1 Prodejna 1210 210", "V   100 0", QString::fromUtf8("V S2 Dílna 484 84"),
      "X S9  300 0"}},
    {"CentresByColumnTypeSingleEntryWithDirection", "J", 15000, "dsAux", "Typ Stredisko SmerPlatby Celkem",
     {"A S1 P 5000", "P S1 P 1210", "V  V 100", "V S2 V 484", "X S9 P 300"}},
    {"CentresLines", "P", 15001, "dsAux", "Doklad Stredisko",
     {"ID0001 S1", "ID0002 S1", "ID0004 ", "ID0003 S2", "ID0005 S9"}},
    {"CentresByDay", "P", 15002, "dsAux", "KdyUcPripad Stredisko Celkem",
     {"01.03.2026 S1 5000", "05.03.2026 S1 1210", "12.03.2026  100", "12.03.2026 S2 484", "20.03.2026 S9 300"}},
    {"CentresIncomeDoubleEntryKeepsTypeX", "P", 15020, "Rozbor15020P", "Stredisko Nazev Celkem",
     {"S1 Prodejna 1210", "S9  300"}},
    {"CentresExpenseIsTheReportsDataSet", "P", 15020, "dsAux", "Stredisko Nazev Celkem",
     {"  100", QString::fromUtf8("S2 Dílna 484")}},
    {"CentresIncomeSingleEntryLeavesTypeXOut", "J", 15020, "Rozbor15020P", "Stredisko Celkem", {"S1 1210"}},
    {"CentresIncomeWithoutVat", "P", 15022, "Rozbor15022P", "Stredisko Celkem", {"S1 1000", "S9 300"}},
    {"CentresExpenseWithoutVatLineWithoutVatWhole", "P", 15022, "Rozbor15022V", "Stredisko Celkem",
     {" 100", "S2 400"}},
    {"CentresTotalBothDirectionsNoOpening", "J", 15021, "Rozbor15021P", "Stredisko Celkem",
     {" 100", "S1 1210", "S2 484", "S9 300"}},
    {"ActivitiesByColumnType", "P", 16000, "dsAux", "Typ Vykon Nazev Celkem",
     {"A   5000", QString::fromUtf8("P V1 Pečení 1210"), "V   100", QString::fromUtf8("V V1 Pečení 484"), "X   300"}},
    {"JobsTotal", "P", 17021, "Rozbor17021P", "Zakazka Nazev Celkem", {"  884", "Z1 Svatba 1210"}},
    {"PartnersByDirectionLargestFirst", "P", 18003, "dsAux", "SmerPlatby Firma Celkem",
     {"P  5000", "P ODB 1210", "P ODB 300", "V MLYN 584"}},
    {"PartnersByColumnTypeLargestFirst", "P", 18013, "dsAux", "Typ Firma Celkem",
     {"A  5000", "P ODB 1210", "V MLYN 584", "X ODB 300"}},
    {"PartnersLinesByDirection", "P", 18004, "dsAux", "SmerPlatby Firma Doklad",
     {"P  ID0001", "P ODB ID0002", "P ODB ID0005", "V MLYN ID0003", "V MLYN ID0004"}},
    {"PartnersTotalWithoutVat", "P", 18023, "Rozbor18023P", "Firma Celkem", {"MLYN 500", "ODB 1300"}},
    {"KindsWithBudget", "P", 10000, "dsAux", "Typ Druh Nazev Rozpocet Celkem",
     {QString::fromUtf8("A PS Počáteční stav 0 5000"), QString::fromUtf8("P TR Tržby 2000 1210"),
      QString::fromUtf8("V MAT Materiál 500 584"), QString::fromUtf8("X TR Tržby 2000 300")}},
    {"KindsIncome", "P", 10001, "DruhyPrehlPVDPrijmy", "Druh Nazev Celkem", {QString::fromUtf8("TR Tržby 1510")}},
    {"KindsExpenseIsTheReportsDataSet", "P", 10001, "dsAux", "Druh Nazev Celkem",
     {QString::fromUtf8("MAT Materiál 584")}},
    {"KindsByDayIncomeIsTheReportsDataSet", "P", 10003, "dsAux", "KdyUcPripad Druh Celkem",
     {"05.03.2026 TR 1210", "20.03.2026 TR 300"}},
    {"KindsByDayExpense", "P", 10003, "DruhyVyvojPVDVydaje", "KdyUcPripad Druh Celkem", {"12.03.2026 MAT 584"}},
    {"KindsByColumn", "J", 10004, "dsAux", "Sloupec Druh SmerPlatby Celkem",
     {"01 PS P 5000", "09 TR P 1210", "10 MAT V 584", "X1 TR P 300"}},
    {"KindsTotalWithVat", "P", 10006, "DruhyPrehlPVDPrijmy", "Druh Celkem DPH", {"MAT 584 84", "TR 1510 210"}},
    {"KindsIncomeWithoutVat", "J", 10008, "DruhyPrehlPVDPrijmy", "Druh Celkem", {"TR 1000"}},
    {"KindsExpenseWithoutVat", "J", 10008, "DruhyPrehlPVDVydaje", "Druh Celkem", {"MAT 500"}},
    {"ColumnLinesWithVatUnderTheVatColumns", "J", 10105, "dsAux", "Typ Sloupec Rozpocet Doklad Celkem",
     {"A 01 0 ID0001 5000", "OP 18 500 ID0001 0", "OP 18 500 ID0002 210", "OP 18 500 ID0005 0",
      "OV 25 200 ID0003 84", "OV 25 200 ID0004 0", "P 09 3000 ID0002 1000", "V 10 1000 ID0003 400",
      "V 10 1000 ID0004 100", "X X1 0 ID0005 300"},
     true},
    {"ColumnLinesWithoutVatPayerAreWhole", "P", 10100, "dsAux", "Sloupec Celkem",
     {"01 5000", "09 1210", "10 484", "10 100", "X1 300"}},
    {"ColumnLinesOfAVatPayerNotOfTypeJAreNetWithoutVatRows", "P", 10100, "dsAux", "Sloupec Celkem",
     {"01 5000", "09 1000", "10 400", "10 100", "X1 300"},
     true},
    {"ColumnIncomeSingleEntryWithItsVat", "J", 10101, "SloupcePrehlPVSPrijem", "Sloupec Nazev Celkem",
     {QString::fromUtf8("09 Příjmy z prodeje 1000"), QString::fromUtf8("18 DPH na výstupu 210")},
     true},
    {"ColumnExpenseIsTheReportsDataSet", "J", 10101, "dsAux", "Sloupec Nazev Celkem",
     {QString::fromUtf8("10 Výdaje na materiál 500"), "25 DPH na vstupu 84"},
     true},
    {"ColumnIncomeDoubleEntryKeepsTypeXAndNamesNoVatColumn", "P", 10101, "SloupcePrehlPVSPrijem",
     "Sloupec Nazev Celkem",
     {QString::fromUtf8("09 Příjmy z prodeje 1000"), "18  210", QString::fromUtf8("X1 Převody 300")},
     true},
    {"ColumnsByDayWithVatBeside", "J", 10103, "dsAux", "Typ Sloupec KdyUcPripad Celkem DPH",
     {"A 01 01.03.2026 5000 0", "OP 18 01.03.2026 0 0", "OP 18 05.03.2026 0 210", "OP 18 20.03.2026 0 0",
      "OV 25 12.03.2026 0 84", "P 09 05.03.2026 1210 210", "V 10 12.03.2026 584 84", "X X1 20.03.2026 300 0"},
     true},
    {"ColumnsByDayWithoutVatPayer", "P", 10103, "dsAux", "Sloupec KdyUcPripad Celkem DPH",
     {"01 01.03.2026 5000 0", "09 05.03.2026 1210 0", "10 12.03.2026 584 0", "X1 20.03.2026 300 0"}},
    {"ColumnDevelopmentIncomeSingleEntry", "J", 10104, "SloupceVyvojPVDenPrijmy", "KdyUcPripad Celkem",
     {"05.03.2026 1210"}},
    {"ColumnDevelopmentExpenseIsTheReportsDataSet", "J", 10104, "dsAux", "KdyUcPripad Celkem", {"12.03.2026 584"}},
    {"ColumnDevelopmentIncomeDoubleEntryKeepsTypeX", "P", 10104, "SloupceVyvojPVDenPrijmy", "KdyUcPripad Celkem",
     {"05.03.2026 1210", "20.03.2026 300"}},
};

// Adds only the parameter to the fixture, so the plain tests below can use JournalAnalyses without
// one.
class JournalAnalysisCases : public JournalAnalyses, public testing::WithParamInterface<TAnalysisCase>
{
};

// The expected sums follow from the lines in writeBooks. Jobs in total, for example, give 884
// without a job, which is 484 + 100 + 300, and partners in total without VAT give 400 + 100 = 500
// for MLYN and 1000 + 300 = 1300 for ODB.
TEST_P(JournalAnalysisCases, SumsTheJournalOfThePeriod)
{
    const TAnalysisCase &c = GetParam();
    inCompany(c.Company, [&] {
        writeBooks();
        // Set in every case, to false as well, so that no result depends on the VAT status the
        // company happens to have. It comes after writeBooks, which refreshes the company table.
        CurrentFirma()->PlatDPH = c.PlatDPH;
        TPreparedRun run;
        TReportRec *report = prepareType(c.Typ, run);
        ASSERT_NE(report, nullptr);
        // Declared after run, so the preparation is ended before run is destroyed, also when an
        // ASSERT leaves the lambda early.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // Checked before at(), so that a wrong or absent data set name fails with that name in the
        // message.
        ASSERT_TRUE(run.DataSets.count(QLatin1String(c.DataSet))) << c.DataSet;
        EXPECT_EQ(RowsOf(*run.DataSets.at(QLatin1String(c.DataSet)), analysisFields(c.Fields)), c.Rows);
        // The selection text names the period alone.
        EXPECT_EQ(report->SelectionText(), QStringLiteral("Období 01.03.2026 až 31.03.2026 (Uskutečnění)"));
    });
}

// The generator names each test after its case instead of a running number, so a failure shows
// which analysis is wrong.
INSTANTIATE_TEST_SUITE_P(Cases, JournalAnalysisCases, ::testing::ValuesIn(analysisCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A second preparation of the same report while the first still holds its query is refused with the
// frame's message and gives nothing.
TEST_F(JournalAnalyses, TheSameAnalysisPreparedTwiceAtOnceIsRefused)
{
    inCompany("P", [&] {
        writeBooks();
        TPreparedRun first;
        TReportRec *report = prepareType(15000, first);
        ASSERT_NE(report, nullptr);
        // Stays in force until the end of the test, so the first preparation is still open when
        // the second is attempted.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(first.Ok);
        const TReportEnvironment env = RunningProgram();
        TReportRequest request;
        // Called on the same report object and not through prepareType, which would write the
        // definition again. The refused run has no guard of its own; the single EndPrepare belongs
        // to the first.
        const TPreparedRun second = report->Prepare(request, env);
        EXPECT_FALSE(second.Ok);
        // Makes sure that a message was recorded before Last() is read.
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8("Prosím vyčtejte až bude dokončena příprava sestavy."));
    });
}

// The shipped analyses print: the cost centres by column type with the totals of each type.
TEST_F(JournalAnalyses, TheShippedCentreSummaryPrintsItsTotals)
{
    inCompany("P", [&] {
        writeBooks();
        TPreparedRun run;
        TReportRec *report =
            prepareDefinition("Ucetnictvi/Strediska", QString::fromUtf8("01000SS@Přehled podle středisek.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        // The heading carries the day it was printed.
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/prehled-strediska.txt"),
                     PrintedText(run)
                         .replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"))
                         .toUtf8());
    });
}

// The kinds with their budgets, as shipped: each column type's group totals its kinds' budgets, also
// when its first kind has none (the opening balance's), and the report reads in its own font size.
TEST_F(JournalAnalyses, TheShippedKindsWithBudgetTotalTheBudgetsOfEachGroup)
{
    inCompany("P", [&] {
        writeBooks();
        // writeBooks stores 0 for this kind, which would not show the case in question. With NULL,
        // the group of type A starts with a kind that has no budget at all, and its total must
        // still be formed.
        dmS().dbS()->ExecSQL(QStringLiteral("UPDATE LDRUHY SET Rozpocet = NULL WHERE Druh = 'PS'"));
        TPreparedRun run;
        TReportRec *report =
            prepareDefinition("Ucetnictvi/Druhy", QString::fromUtf8("01000SS@Přehled podle druhů s rozpočtem.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/prehled-druhy-rozpocet.txt"),
                     PrintedText(run)
                         .replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"))
                         .toUtf8());
    });
}

// Income against expense without VAT by cost centre, as shipped: two lists in one report, each with its
// heading and its own total; the opening balance and the column of type X are left out of the
// single-entry books.
TEST_F(JournalAnalyses, TheShippedIncomeAndExpenseWithoutVatPrintTwoListsWithTheirTotals)
{
    // The books are the same as in the double-entry tests; only the company differs. Income
    // without VAT comes to 1210 - 210 = 1000 and expense to 484 - 84 + 100 = 500, the 300 in
    // column X1 being left out.
    inCompany("J", [&] {
        writeBooks();
        TPreparedRun run;
        TReportRec *report = prepareDefinition("Ucetnictvi/Strediska/BezDPH",
                                               QString::fromUtf8("01000SS@Příjmy a výdaje bez DPH podle středisek.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/prijmy-vydaje-bez-dph-strediska.txt"),
                     PrintedText(run).toUtf8());
    });
}

// The journal's columns as shipped: income against expense per column and the daily development, each
// two lists with their totals; a VAT payer's VAT stands under the columns 18 and 25.
TEST_F(JournalAnalyses, TheShippedColumnReportsPrintTwoListsWithTheirTotals)
{
    inCompany("J", [&] {
        writeBooks();
        // Without this the VAT columns 18 and 25 would stay out of the lists, since a company that
        // does not pay VAT has its amounts counted whole.
        CurrentFirma()->PlatDPH = true;
        const struct
        {
            const char *File, *Golden;
        } reports[] = {{"01200SS@Příjmy a výdaje podle sloupců.txt", "prijmy-vydaje-sloupce.txt"},
                       {"01500SS@Vývoj příjmů a výdajů po dnech.txt", "vyvoj-sloupce.txt"}};
        for (const auto &r : reports) {
            SCOPED_TRACE(r.File);
            TPreparedRun run;
            TReportRec *report = prepareDefinition("Ucetnictvi/Sloupce", QString::fromUtf8(r.File), run);
            ASSERT_NE(report, nullptr);
            // Ends the first report before the loop prepares the second.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QLatin1String(r.Golden),
                         PrintedText(run).toUtf8());
        }
    });
}

// One column the user chooses from the list of columns, by posting kind and net of VAT; Storno in the
// choice prints nothing.
TEST_F(JournalAnalyses, TheChosenColumnByPostingKind)
{
    inCompany("J", [&] {
        writeBooks();
        CurrentFirma()->PlatDPH = true;
        // Both answers go through the same code, so the caption and the offered columns are
        // checked for Storno as well.
        for (const bool choose : {true, false}) {
            SCOPED_TRACE(choose ? "chosen" : "Storno");
            QStringList offered;
            QString caption;
            // Scheduled before the preparation, which does not return until the dialog is closed:
            // the timer fires once the dialog's event loop runs. Capturing by reference is
            // possible because the variables live until the end of this pass.
            QTimer::singleShot(0, [&] {
                // The dialog is created inside the preparation and the test holds no pointer to
                // it, so it is looked up among the top-level windows by its type and by being
                // modal.
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *dialog = qobject_cast<TfmMsgList *>(widget); dialog && dialog->IsModal()) {
                        // The caption and the items are copied before the dialog is answered,
                        // because it may no longer exist when the preparation returns.
                        caption = dialog->Caption();
                        for (int i = 0; i < dialog->lbMsgs->count(); ++i)
                            offered << dialog->lbMsgs->item(i)->text();
                        if (!choose) {
                            dialog->close();
                            return;
                        }
                        // Rows count from 0 and the columns are listed by number, so row 2 is the
                        // third one, "10", after "01" and "09".
                        dialog->lbMsgs->setCurrentRow(2);
                        dialog->btOpravit->click();
                    }
            });
            TPreparedRun run;
            TReportRec *report =
                prepareDefinition("Ucetnictvi/Sloupce", QString::fromUtf8("01300SS@Sloupec deníku podle druhů.txt"), run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            EXPECT_EQ(caption, QStringLiteral("Vyberte sloupec"));
            // value() gives an empty string if fewer than three columns were offered, so a dialog
            // that never appeared shows up as a failed comparison and not as an index out of
            // range.
            EXPECT_EQ(offered.value(2), QString::fromUtf8("10 - Výdaje na materiál"));
            ASSERT_EQ(run.Ok, choose);
            // After Storno there are no rows to read. The chosen column holds both purchases net
            // of VAT, 484 - 84 = 400 and the 100 without VAT, together 500 under the kind MAT.
            if (choose)
                EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), analysisFields("Sloupec Druh NazevDruhu Celkem")),
                          QStringList{QString::fromUtf8("10 MAT Materiál 500")});
        }
    });
}

// A company without an opening-balance kind counts every line, a line with a kind too.
TEST_F(JournalAnalyses, WithoutAnOpeningBalanceKindEveryLineCounts)
{
    inCompany("P", [&] {
        writeBooks();
        // A company that does not pay VAT keeps the sale at its full 1210, which the expected rows
        // below rely on.
        CurrentFirma()->PlatDPH = false;
        dmS().dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = NULL"));
        // writeBooks has already refreshed the table with DruhPS set to 'PS', so it must be read
        // once more for the NULL to take effect.
        dmL().taFirma->Refresh();
        // One report by kind and one by column, as both leave out the opening balance when its
        // kind is known.
        for (const int typ : {10001, 10101}) {
            SCOPED_TRACE(typ);
            TPreparedRun run;
            TReportRec *report = prepareType(typ, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok);
            // The income list is checked, since the opening balance has the direction P. Each of
            // the two report types gives that list its own name.
            const char *income = typ == 10001 ? "DruhyPrehlPVDPrijmy" : "SloupcePrehlPVSPrijem";
            const char *fields = typ == 10001 ? "Druh Celkem" : "Sloupec Celkem";
            // The 5000 of ID0001 now counts as income, under the kind PS in one report and the
            // column 01 in the other. With the kind set, the first report gives only "TR 1510",
            // which is 1210 + 300.
            const QStringList expected = typ == 10001 ? QStringList{"PS 5000", "TR 1510"}
                                                      : QStringList{"01 5000", "09 1210", "X1 300"};
            EXPECT_EQ(RowsOf(*run.DataSets.at(QLatin1String(income)), analysisFields(fields)), expected);
        }
    });
}

} // namespace
