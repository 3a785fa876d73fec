/*
 * Checks the asset reports against the fixture company: the functions used in report expressions,
 * the rows the lists and checks prepare, and the printed text. Apart from the test of
 * registration, a test opens the company through inAssetCompany and then binds the report sources,
 * which has to come before an expression is evaluated or a report prepared. A report is prepared
 * into a TPreparedRun, its data sets are read by column, and EndPrepare closes the preparation.
 * Reports that ask for a year or a date need their answer set up beforehand, because the prompt
 * opens during the preparation. Tables of cases hold most of the inputs and expected results.
 */
#include "tests/reports/providers/assetreports/AssetReportsCompany.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetsModule.h"
#include "assets/reports/AssetReportFunctions.h"
#include "assets/reports/AssetReportSources.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/company/TFirmaData.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/ui/TProgressWindow.h"
#include "tests/support/ScriptedMessages.h"
#include "platform/report/TReportExpression.h"
#include "platform/report/TReportFunctionLibrary.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/WhenShown.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Expressions are evaluated here outside a print, so the page number and the page count are fixed
// at one.
struct AssetFunctionContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

TReportValue evaluateAsset(const QString &expression)
{
    // The expression is compiled anew on each call and nothing is kept between cases. A wrong
    // argument comes back as a value of the kind Error, which the cases compare like any other
    // result.
    return TReportExpression::Compile(expression, nullptr)->Evaluate(AssetFunctionContext());
}

// The functions read the asset module and the company as the program gives them; the templates print the
// company by a fixed name, so that a print is the same on every run.
void bindAssetReportSources()
{
    // Static, so the company data are made once and the pointer handed out by the Firma source
    // stays valid after this function returns, through all later tests of the process.
    static const auto firma = [] {
        auto f = std::make_shared<TFirmaData>();
        f->Nazev = QStringLiteral("Autodoprava s.r.o.");
        return f;
    }();
    TReportFunctionSources::Firma = []() -> const TFirmaData * { return firma.get(); };
    TReportFunctionSources::ReportsIni = [] { return GetReportsIniPath(); };
    // The module is looked up at each call and not kept, since each test opens the company again
    // in a new run of the program.
    TAssetReportSources::Module = [] { return AssetsModule(); };
    RegisterAssetReportFunctions();
    RegisterGeneralReportFunctions();
    RegisterCompanyReportFunctions();
    RegisterReportTypes();
}

// Selects what a function case compares: Number reads the case's Number, Text reads its Text, and
// Error checks the kind alone, so the other two fields are then only fillers.
enum class AssetResultKind
{
    Number,
    Text,
    Error
};

struct AssetFunctionCase
{
    const char *Name;
    const char *Expression;
    AssetResultKind Result;
    double Number;
    const char *Text;
};

// The worked examples of the formulas, the arguments' counts and kinds, and the module's figures of the
// fixture company: DM001's tax depreciation is 133 500 applied in 2006 and 144 625 planned in 2007.
const AssetFunctionCase kAssetFunctionCases[] = {
    {"AppliedTaxDepreciationOfAYear", "CalcMajetekDanOdpisyVRoceCastka('DM001', 2006)", AssetResultKind::Number, 133500, ""},
    {"AYearAsTextIsAWholeNumber", "CalcMajetekDanOdpisyVRoceCastka('DM001', '2006')", AssetResultKind::Number, 133500, ""},
    {"AYearWithOnlyPlannedRowsHasNoneApplied", "CalcMajetekDanOdpisyVRoceCastka('DM001', 2007)", AssetResultKind::Number, 0, ""},
    {"AYearWithoutRowsGivesZero", "CalcMajetekDanOdpisyVRoceCastka('DM001', 2010)", AssetResultKind::Number, 0, ""},
    {"AYearTextThatIsNoNumberIsAnError", "CalcMajetekDanOdpisyVRoceCastka('DM001', 'rok')", AssetResultKind::Error, 0, ""},
    {"TheYearlySumWantsTwoArguments", "CalcMajetekDanOdpisyVRoceCastka('DM001')", AssetResultKind::Error, 0, ""},
    {"PlannedTaxDepreciationOfAYear", "CalcMajetekPlanDanOdpisyVRoceCastka('DM001', 2007)", AssetResultKind::Number, 144625, ""},
    {"PlannedIsNotApplied", "CalcMajetekPlanDanOdpisyVRoceCastka('DM001', 2006)", AssetResultKind::Number, 0, ""},
    {"LeapDayInACommonYear", "CalcMajetekAktDatumProOdpSazby('29.02.2004', 2)", AssetResultKind::Text, 0, "28.02.2005"},
    {"LeapDayInALeapYear", "CalcMajetekAktDatumProOdpSazby('29.02.2004', 5)", AssetResultKind::Text, 0, "29.02.2008"},
    {"TheFirstYearIsThePlacement", "CalcMajetekAktDatumProOdpSazby('29.02.2004', 1)", AssetResultKind::Text, 0, "29.02.2004"},
    {"NoPlacementNoDate", "CalcMajetekAktDatumProOdpSazby('', 3)", AssetResultKind::Text, 0, ""},
    {"APlacementThatIsNoDateIsAnError", "CalcMajetekAktDatumProOdpSazby('zítra', 2)", AssetResultKind::Error, 0, ""},
    {"RateNameAtADate", "CalcMajetekOdpisovaSkupinaNazev(600000.0, '15.04.2006', '2', 0)", AssetResultKind::Text, 0,
     "Odpisová skupina 2"},
    {"RateNameOfAnIncrease", "GetOdpSazbyNazev('15.04.2006', '2', 10)", AssetResultKind::Text, 0, "Odp. skupina 2 +10 %"},
    {"NoRateBeforeTheFirstRecord", "GetOdpSazbyNazev('31.12.2004', '2', 0)", AssetResultKind::Text, 0, ""},
    {"NoDateNoRateName", "GetOdpSazbyNazev('', '2', 0)", AssetResultKind::Text, 0, ""},
    {"APriceOfZeroReadsNoRate", "CalcMajetekOdpisovaSkupinaNazev(0.0, '15.04.2006', '2', 0)", AssetResultKind::Text, 0, ""},
    {"RateOfARow", "CalcMajetekOdpisySazbaOdpisu(1000.0, 3000.0)", AssetResultKind::Number, 33.33, ""},
    {"RateOfARowOfWholeNumbers", "CalcMajetekOdpisySazbaOdpisu(2500, 30000)", AssetResultKind::Number, 8.33, ""},
    {"RateOnAPriceOfZero", "CalcMajetekOdpisySazbaOdpisu(1000.0, 0.0)", AssetResultKind::Number, 0, ""},
    {"RateOfATextIsAnError", "CalcMajetekOdpisySazbaOdpisu('1000', 3000.0)", AssetResultKind::Error, 0, ""},
    {"OneArgumentTooManyIsAnError", "CalcMajetekOdpisySazbaOdpisu(1000.0, 3000.0, 1.0)", AssetResultKind::Error, 0, ""},
    {"RaisedTaxPrice", "CalcMajetekDanovaVstupniCenaZvysena(600000.0, 50000.0)", AssetResultKind::Number, 650000, ""},
    {"RaisedAccountingPrice", "CalcMajetekUcetniVstupniCenaZvysena(600000.0, 50000.0)", AssetResultKind::Number, 650000, ""},
    {"TaxWrittenOffPerCent", "CalcMajetekDanoveOdepsanoProcent(162500.0, 650000.0)", AssetResultKind::Number, 25, ""},
    {"TaxWrittenOffWantsFloats", "CalcMajetekDanoveOdepsanoProcent(162500, 650000)", AssetResultKind::Error, 0, ""},
    {"TaxWrittenOffOfNoPrice", "CalcMajetekDanoveOdepsanoProcent(100.0, 0.0)", AssetResultKind::Number, 0, ""},
    {"AccountingWrittenOffPerCent", "CalcMajetekUcetneOdepsanoProcent(65000.0, 650000.0)", AssetResultKind::Number, 10, ""},
    {"TaxRemainingValue", "CalcMajetekDanovaZustatkovaCena(650000.0, 199500.0)", AssetResultKind::Number, 450500, ""},
    {"AccountingRemainingValue", "CalcMajetekUcetniZustatkovaCena(650000.0, 210000.0)", AssetResultKind::Number, 440000, ""},
    {"TaxRemainingPerCent", "CalcMajetekDanovaZustatkovaCenaProcent(25.0)", AssetResultKind::Number, 75, ""},
    {"AccountingRemainingPerCent", "CalcMajetekUcetniZustatkovaCenaProcent(0.0)", AssetResultKind::Number, 100, ""},
    {"TypeName", "CalcMajetekTypNazev('N')", AssetResultKind::Text, 0, "Nehmotný majetek"},
    {"AnUnknownTypeHasNoName", "CalcMajetekTypNazev('X')", AssetResultKind::Text, 0, ""},
    {"ATypeMustBeText", "CalcMajetekTypNazev(1)", AssetResultKind::Error, 0, ""},
    {"TaxMethodName", "CalcMajetekZpusobDanOdepisovaniNazev('Z')", AssetResultKind::Text, 0, "Zrychlené odepisování"},
    {"AccountingMethodName", "CalcMajetekZpusobUcOdepisovaniNazev('D')", AssetResultKind::Text, 0, "Rozdělením na stejné díly"},
    {"ClassificationName", "GetMajKlasifikaceNazev('34.10')", AssetResultKind::Text, 0, "Motorová vozidla"},
    {"AnUnknownClassificationHasNoName", "GetMajKlasifikaceNazev('99.99')", AssetResultKind::Text, 0, ""},
    {"SmallAssetTotal", "CalcDrobMajCelkovaCena(8000.0, 2.0)", AssetResultKind::Number, 16000, ""},
    {"ADisposedSmallAssetIsWorthNothing", "CalcDrobMajZustatkovaCena('31.08.2006', '', 16000.0, 0.0)", AssetResultKind::Number, 0, ""},
    {"AWriteOffNotPostedKeepsThePrice", "CalcDrobMajZustatkovaCena('', '', 16000.0, 5000.0)", AssetResultKind::Number, 16000, ""},
    {"APostedWriteOffLowersThePrice", "CalcDrobMajZustatkovaCena('', '01.06.2005', 16000.0, 5000.0)", AssetResultKind::Number,
     11000, ""},
    {"ADisposalThatIsNoDateIsAnError", "CalcDrobMajZustatkovaCena('vyřazeno', '', 16000.0, 0.0)", AssetResultKind::Error, 0, ""},
    {"LeasingPostedPerCent", "CalcLeasingZauctovanoCelkemProc(360000.0, 720000.0)", AssetResultKind::Number, 50, ""},
    {"LeasingTransferredOfNoPrice", "CalcLeasingPrenesenoDoPZCelProc(100.0, 0.0)", AssetResultKind::Number, 0, ""},
    {"LeasingInstalment", "CalcLeasingSplatka(20000.0, 3800.0, 1000.0, 190.0)", AssetResultKind::Number, 24990, ""},
    {"LeasingToPay", "CalcLeasingKUhrade(100.0, 22.0, 10.0, 2.0, 50.0)", AssetResultKind::Number, 84, ""},
    {"LeasingToPayWantsFiveArguments", "CalcLeasingKUhrade(100.0, 22.0, 10.0, 2.0)", AssetResultKind::Error, 0, ""},
};

using AssetReports = AssetReportsProgram;

// Some of the expected figures: the instalment is 20 000 + 3 800 + 1 000 + 190 = 24 990 and the
// amount to pay 100 + 22 + 10 + 2 - 50 = 84. The rate 1 000 of 3 000 is rounded to 33.33 before
// the comparison, which allows only 1e-9. The date for year n lies n - 1 years after the
// placement: 29.02.2004 gives 28.02.2005 for year 2 and 29.02.2008 for year 5.
TEST_F(AssetReports, FunctionsComputeAsTheCardDoes)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        for (const AssetFunctionCase &c : kAssetFunctionCases) {
            SCOPED_TRACE(c.Name);
            const TReportValue v = evaluateAsset(QString::fromUtf8(c.Expression));
            switch (c.Result) {
            case AssetResultKind::Number:
                // The kind is asserted before the value is compared, because the number of a text
                // or an error would say nothing. A failed ASSERT leaves the body, so the remaining
                // cases are then not run; a failed EXPECT lets them go on.
                ASSERT_TRUE(v.isNumber()) << int(v.Kind) << " " << v.Text.toStdString();
                EXPECT_NEAR(v.toNumber(), c.Number, 1e-9);
                break;
            case AssetResultKind::Text:
                ASSERT_EQ(v.Kind, TValueKind::Text) << int(v.Kind);
                // The case texts are UTF-8 literals with Czech letters, so they are converted with
                // fromUtf8; a Latin-1 conversion would spoil names such as "Motorová vozidla".
                EXPECT_EQ(v.Text, QString::fromUtf8(c.Text));
                break;
            case AssetResultKind::Error:
                EXPECT_EQ(v.Kind, TValueKind::Error);
                break;
            }
        }
    });
}

// Every function is in the library under its name with the argument-type code the designer's wizard
// prompts by, and templates find it without regard to case.
TEST_F(AssetReports, FunctionsAreRegisteredWithTheirCodes)
{
    // Looks only at the registered entries and evaluates nothing, so no company is opened; the
    // module source is just set and not called by this test.
    TAssetReportSources::Module = [] { return AssetsModule(); };
    RegisterAssetReportFunctions();
    const std::pair<const char *, const char *> codes[] = {
        {"CalcMajetekDanOdpisyVRoceCastka", "7SN"}, {"CalcMajetekPlanDanOdpisyVRoceCastka", "7SN"},
        {"CalcMajetekAktDatumProOdpSazby", "7NN"}, {"CalcMajetekOdpisovaSkupinaNazev", "7NNSN"},
        {"CalcMajetekOdpisySazbaOdpisu", "7NN"}, {"CalcMajetekDanovaVstupniCenaZvysena", "7NN"},
        {"CalcMajetekUcetniVstupniCenaZvysena", "7NN"}, {"CalcMajetekDanoveOdepsanoProcent", "7NN"},
        {"CalcMajetekUcetneOdepsanoProcent", "7NN"}, {"CalcMajetekDanovaZustatkovaCena", "7NN"},
        {"CalcMajetekUcetniZustatkovaCena", "7NN"}, {"CalcMajetekDanovaZustatkovaCenaProcent", "7N"},
        {"CalcMajetekUcetniZustatkovaCenaProcent", "7N"}, {"CalcMajetekTypNazev", "7S"},
        {"CalcMajetekZpusobDanOdepisovaniNazev", "7S"}, {"CalcMajetekZpusobUcOdepisovaniNazev", "7S"},
        {"GetOdpSazbyNazev", "7NSN"}, {"GetMajKlasifikaceNazev", "7S"}, {"CalcDrobMajCelkovaCena", "7NN"},
        {"CalcDrobMajZustatkovaCena", "7SSNN"}, {"CalcLeasingZauctovanoCelkemProc", "7NN"},
        {"CalcLeasingPrenesenoDoPZCelProc", "7NN"}, {"CalcLeasingSplatka", "7NNNN"}, {"CalcLeasingKUhrade", "7NNNNN"}};
    for (const auto &[name, code] : codes) {
        SCOPED_TRACE(name);
        // The loop looks the names up in lower case, the check after it in mixed case, and both
        // must find the entry.
        const TReportFunctionEntry *entry = TReportFunctionLibrary::Global().Find(QString::fromLatin1(name).toLower());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ArgumentTypes, QLatin1String(code));
        EXPECT_EQ(entry->Vendor, ProgramFunctionVendor());
        // The description has to begin with the function's own name and an opening bracket, so a
        // text registered with the wrong function is noticed.
        EXPECT_TRUE(entry->Description.startsWith(QLatin1String(name) + u'(')) << entry->Description.toStdString();
    }
    EXPECT_EQ(TReportFunctionLibrary::Global().Find(QStringLiteral("CalcMajetekTypNazev"))->Description,
              QStringLiteral("CalcMajetekTypNazev(<ATyp>)|Dlouhodobý majetek - vrací název typu majetku"));
}

// Answers the year or date the next report asks for: a date as the prompt offers the one kept last.
void answerAssetPrompt(const QString &typed, bool ok = true)
{
    // The parse decides how the prompt is answered: "30.06.2006" is a date and goes through the
    // ini file, while "2006" does not fit the format and is typed into the edit.
    const QDate date = QDate::fromString(typed, QStringLiteral("dd.MM.yyyy"));
    // Must be written before the prompt opens, since the date is not typed later: the prompt is
    // only confirmed and takes the value it offers.
    if (date.isValid())
        TExIniFile(GetReportsIniPath()).WriteDate(QStringLiteral("AskDate"), QStringLiteral("Datum"), date);
    // The values are captured by copy because the handler runs when the dialog is shown, after
    // this function has returned. Call the function just before the preparation that asks; without
    // a prompt the answer would remain waiting.
    WhenShown<TfmAskValue>([typed, date, ok](TfmAskValue &f) {
        if (!date.isValid())
            f.Edits.first()->setText(typed);
        // The key goes to the first edit: Return accepts the value, Escape cancels the prompt,
        // which is what the test of the cancelled year needs.
        QTest::keyClick(f.Edits.first(), ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

// The values of `column` of every row of the run's data set `name`, in their order.
QStringList assetColumnOf(const TPreparedRun &run, const char *name, const char *column)
{
    QStringList values;
    const auto it = run.DataSets.find(QLatin1String(name));
    // A missing data set gives a marker and not an empty list, so it cannot be mistaken for a
    // report that found no rows.
    if (it == run.DataSets.end())
        return {QStringLiteral("<no data set>")};
    TDataSet &ds = *it->second;
    // Moves the data set's own cursor and leaves it behind the last row, so a caller that needs a
    // certain record must position it again afterwards.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const TField *f = ds.FieldByName(QLatin1String(column));
        // Dates are written in one fixed form, independent of the locale. A row without a date
        // gives an empty text but still counts, so two such rows joined by " | " leave just the
        // separator.
        values << (f->DataType() == ftDate ? f->AsDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) : f->AsString());
    }
    return values;
}

// One list and the rows expected from it. Empty From and To mean that no period is given. Rows is
// compared as one joined string, so it checks the selection and the order together, including
// repeated values.
struct AssetListCase
{
    const char *Name;
    const char *Group;
    const char *File;
    const char *Answer; // typed into the prompt; null: none asked
    QDate From, To;
    const char *Column;
    const char *Rows; // the column's values joined by " "
};

// How the expected rows follow from the fixture: by centre, DOP (DM001, DM003) comes before VYR
// (DM002, DM004); by group, DM004 of group 1 comes first. Depreciation rows by date give DM001 and
// DM004 for 2005, DM001 and DM002 for 2006, then DM001 for 2007. On 30.06.2006 DR002 is still in
// use and DR003 is not yet placed; on 31.12.2006 DR002 is disposed and DR003 has joined.
const AssetListCase kAssetListCases[] = {
    {"InUseByTheRegistersOrder", "Majetek/Dlouhodoby/DMVEvid", "00100SS@Seznam majetku.txt", nullptr, {}, {},
     "InvCislo", "DM001 DM002 DM004"},
    {"Disposed", "Majetek/Dlouhodoby/DMVyrazen", "00100SS@Seznam majetku.txt", nullptr, {}, {}, "InvCislo", "DM003"},
    {"AllByCentre", "Majetek/Dlouhodoby/DMVsechen", "00200SS@Podle středisek.txt", nullptr, {}, {}, "InvCislo",
     "DM001 DM003 DM002 DM004"},
    {"DeductionInTheYearAsked", "Majetek/Dlouhodoby/DMVsechen", "00400SS@Odpočet z ceny v roce.txt", "2006", {}, {},
     "InvCislo", "DM002"},
    {"DeductionOfTheDisposed", "Majetek/Dlouhodoby/DMVyrazen", "00400SS@Odpočet z ceny v roce.txt", "2005", {}, {},
     "InvCislo", "DM003"},
    {"DepreciationYearDoesNotSelect", "Majetek/Dlouhodoby/DMVsechen", "00800SS@Daňové odpisy v roce podle skupin.txt",
     "2006", {}, {}, "InvCislo", "DM004 DM001 DM002 DM003"},
    {"TaxDepreciationRowsByDate", "Majetek/Dlouhodoby/DMVEvid/DMDanOdpisy", "00100SS@Daňové odpisy.txt", nullptr, {}, {},
     "InvCislo", "DM001 DM004 DM001 DM002 DM001"},
    {"TaxDepreciationRowsOfThePeriod", "Majetek/Dlouhodoby/DMVsechen/DMDanOdpisy", "00100SS@Daňové odpisy.txt", nullptr,
     QDate(2006, 1, 1), QDate(2006, 12, 31), "Nazev", "Dodávka Ford Transit Soustruh SU 50"},
    {"AccountingDepreciationByAsset", "Majetek/Dlouhodoby/DMVsechen/DMUcOdpisy", "00200SS@Účetní odpisy podle majetku.txt",
     nullptr, {}, {}, "Datum", "2005-12-31 2006-12-31"},
    {"SmallAssetsInUseAtADay", "Majetek/Drobny/DRVsechen", "00800SS@Majetek v užívání k datu.txt", "30.06.2006", {}, {},
     "InvCislo", "DR001 DR002"},
    {"SmallAssetsInUseAtTheYearsEnd", "Majetek/Drobny/DRVsechen", "00800SS@Majetek v užívání k datu.txt", "31.12.2006",
     {}, {}, "InvCislo", "DR001 DR003"},
    {"SmallAssetsDisposed", "Majetek/Drobny/DRVyrazen", "00100SS@Seznam drobného majetku.txt", nullptr, {}, {},
     "InvCislo", "DR002"},
    {"LeasingCalendar", "Majetek/Leasingovy", "00200SS@Splátkový kalendář.txt", nullptr, {}, {}, "Datum",
     "2006-01-15 2006-02-15 2006-03-15"},
    {"LeasingTaxCostsWithTheLeasingsName", "Majetek/Leasingovy", "00400SS@Daňové náklady.txt", nullptr, {}, {}, "Nazev",
     "Dodávka Iveco Traktor Zetor"},
};

TEST_F(AssetReports, ListsSelectAndOrderTheirRows)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        for (const AssetListCase &c : kAssetListCases) {
            SCOPED_TRACE(c.Name);
            // Set up only for the reports that ask, and before the preparation, which does not go
            // on until its prompt is answered.
            if (c.Answer)
                answerAssetPrompt(QString::fromUtf8(c.Answer));
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run, c.From, c.To);
            ASSERT_NE(report, nullptr);
            EXPECT_TRUE(run.Ok);
            EXPECT_EQ(assetColumnOf(run, "dsAux", c.Column).join(u' '), QString::fromUtf8(c.Rows));
            // Ends the preparation before the next case starts its own with a new run; the column
            // has been read by then.
            report->EndPrepare();
        }
    });
}

// A cancelled year prepares nothing and prints nothing.
TEST_F(AssetReports, ACancelledYearPreparesNothing)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        // With false the prompt is closed by Escape, so the year typed into it must have no
        // effect.
        answerAssetPrompt(QStringLiteral("2006"), false);
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Majetek/Dlouhodoby/DMVEvid"),
                                              QStringLiteral("00600SS@Daňové odpisy v roce.txt"), run, {}, {});
        // Cancelling is no missing report: the record is still returned, only the run is not Ok,
        // and EndPrepare is still due.
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(run.Ok);
        report->EndPrepare();
    });
}

// A record range the data do not take stops the list with the frame's message, and nothing is printed.
TEST_F(AssetReports, AConditionTheDataDoNotTakeStopsTheList)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        // Kept in a local variable because info holds only a pointer to it, as it does for names;
        // both must live until the call below is over.
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = ShippedDefinition(env, QStringLiteral("Majetek/Dlouhodoby/DMVsechen"),
                                               QStringLiteral("00100SS@Seznam majetku.txt"));
        ASSERT_NE(report, nullptr);
        // This test does by hand what the others leave to PrepareForPeriod, so that it can pass
        // its own range condition. BeginPrepare therefore has to be paired with EndPrepare here.
        report->BeginPrepare();
        QStringList names;
        TrppInfo info;
        info.Report = report;
        info.Environment = &env;
        info.DataSetNames = &names;
        info.Rozsah = 1;
        // The condition names a field the asset data do not have, so it fails when the list is
        // selected and not while info is being filled.
        info.WhereRozsahu = TSqlText{QStringLiteral("(NeznamyUdaj = 1)"), {}};
        // Calls the function registered for report type 5000 directly; a false result, no data set
        // name and the message together make up the expected refusal.
        EXPECT_FALSE(ReportTypes().Get(5000)(info));
        EXPECT_TRUE(names.isEmpty());
        // Asserted first, because Last is meaningful only when at least one message was asked.
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Pro tisk sestavy nelze použít nastavený filtr"));
        report->EndPrepare();
    });
}

// The window's order is followed when the listed rows have its fields; an order of fields the list does
// not have falls back to the inventory number.
TEST_F(AssetReports, ListsFollowTheWindowsOrder)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        TdmJ &dm = dmJ();
        // Returns the inventory numbers in listed order, or an empty string when there is no
        // report, which then fails the comparison. The rows are copied into the string before
        // EndPrepare.
        const auto listed = [](const char *group, const char *file) {
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(group), QString::fromUtf8(file), run, {}, {});
            const QString rows = report ? assetColumnOf(run, "dsAux", "InvCislo").join(u' ') : QString();
            if (report)
                report->EndPrepare();
            return rows;
        };
        // By name the order is Dodávka (DM001), Kompresor (DM004), Osobní automobil (DM003) and
        // Soustruh (DM002), which differs from the order of the inventory numbers and so shows
        // that the window's order was taken.
        dm.taMajetek->SetIndexFieldNames(QStringLiteral("Nazev"));
        EXPECT_EQ(listed("Majetek/Dlouhodoby/DMVsechen", "00100SS@Seznam majetku.txt"),
                  QStringLiteral("DM001 DM004 DM003 DM002"));
        // DOP sorts before VYR, so DR002 comes first; within VYR the inventory number puts DR001
        // before DR003.
        dm.taDrobMaj->SetIndexFieldNames(QStringLiteral("Stredisko;InvCislo"));
        EXPECT_EQ(listed("Majetek/Drobny/DRVsechen", "00100SS@Seznam drobného majetku.txt"),
                  QStringLiteral("DR002 DR001 DR003"));
    });
}

// DM001's yearly values: the depreciation rows and the improvement of 2007 summed per year beside the
// card's prices (raised by the improvement), the rates in per cent of the raised tax price.
TEST_F(AssetReports, TheCardsYearlyValuesSumEachYear)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Majetek/Dlouhodoby/DMVsechen"),
                                              QStringLiteral("00500SS@Karty majetku.txt"), run, {}, {});
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        TDataSet &assets = *run.DataSets.at(QStringLiteral("dsAux"));
        // The yearly lines in dsAuxDetail follow the current asset, so the asset has to be located
        // before they are read.
        ASSERT_TRUE(assets.Locate(QStringLiteral("InvCislo"), QStringLiteral("DM001")));
        // The rates are rounded to two places from the price of 650 000: 66 000 gives 10.15 and 90
        // 000 gives 13.85. RSazba is the difference of the rounded rates, 10.15 - 13.85 = -3.70;
        // rounding the difference of the amounts, -24 000 of 650 000, would give -3.69. ROdpis is
        // tax less accounting depreciation.
        const struct
        {
            int Rok;
            double TechZhod, DOdpis, DSazba, UOdpis, USazba, ROdpis, RSazba;
        } expected[] = {
            {2005, 0, 66000, 10.15, 90000, 13.85, -24000, -3.70},
            {2006, 0, 133500, 20.54, 120000, 18.46, 13500, 2.08},
            {2007, 50000, 144625, 22.25, 0, 0, 144625, 22.25},
        };
        TDataSet &years = *run.DataSets.at(QStringLiteral("dsAuxDetail"));
        years.First();
        for (const auto &e : expected) {
            SCOPED_TRACE(e.Rok);
            ASSERT_FALSE(years.Eof());
            const auto v = [&years](const char *c) { return years.FieldByName(QLatin1String(c))->AsFloat(); };
            EXPECT_EQ(years.FieldByName(QStringLiteral("InvCislo"))->AsString(), QStringLiteral("DM001"));
            EXPECT_EQ(years.FieldByName(QStringLiteral("Rok"))->AsInteger(), e.Rok);
            EXPECT_NEAR(v("TechZhod"), e.TechZhod, 1e-6);
            EXPECT_NEAR(v("DOdpis"), e.DOdpis, 1e-6);
            EXPECT_NEAR(v("DSazba"), e.DSazba, 1e-6);
            EXPECT_NEAR(v("UOdpis"), e.UOdpis, 1e-6);
            EXPECT_NEAR(v("USazba"), e.USazba, 1e-6);
            EXPECT_NEAR(v("ROdpis"), e.ROdpis, 1e-6);
            EXPECT_NEAR(v("RSazba"), e.RSazba, 1e-6);
            // The prices and remaining values belong to the whole card and repeat in each yearly
            // line, even in 2005, before the improvement. The tax value is 650 000 - 66 000 - 133
            // 500 = 450 500, without the planned 144 625; the accounting value is 650 000 - 210
            // 000 = 440 000, and their difference is 10 500.
            EXPECT_NEAR(v("DVstCenaZv"), 650000, 1e-6);
            EXPECT_NEAR(v("DZustCena"), 450500, 1e-6);
            EXPECT_NEAR(v("UZustCena"), 440000, 1e-6);
            EXPECT_NEAR(v("RZustCena"), 10500, 1e-6);
            years.Next();
        }
        // Together with the assertion in the loop this proves exactly three lines: no fewer and
        // none left over.
        EXPECT_TRUE(years.Eof());
        // an asset without depreciation rows and improvements has no yearly lines
        ASSERT_TRUE(assets.Locate(QStringLiteral("InvCislo"), QStringLiteral("DM003")));
        // Positions the detail anew after the master has moved, so that Eof speaks of DM003 and is
        // not left over from DM001's last line.
        years.First();
        EXPECT_TRUE(years.Eof());
        report->EndPrepare();
    });
}

// The check finds DM004's depreciation row dated before its placement: one error row with the row's date,
// and nothing of the sound assets. The asset window's table stays on its record, filter and links.
TEST_F(AssetReports, TheCheckListsEachMessageAndLeavesTheTablesAsTheyWere)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        TdmJ &dm = dmJ();
        TFTable &m = *dm.taMajetek;
        // The filter leaves DM002 and DM004. DM004 is located next so that the current record is
        // not the first one, and a check that merely went back to the start would be noticed.
        m.SetFilter(QStringLiteral("Stredisko = 'VYR'"));
        m.SetFiltered(true);
        ASSERT_TRUE(m.Locate(QStringLiteral("InvCislo"), QStringLiteral("DM004")));
        // Remembered because the check reads the depreciation rows as well; their link to the
        // asset table must be the same afterwards.
        const QString link = dm.taDanOdpisy->MasterFields();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Majetek/Dlouhodoby/Kontroly"),
                                              QStringLiteral("00100SS@Kontrola dlouhodobého majetku.txt"), run, {}, {});
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        EXPECT_EQ(assetColumnOf(run, "dsAux", "InvCislo"), QStringList{QStringLiteral("DM004")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "Klic"), QStringList{QStringLiteral("-1")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "Datum"), QStringList{QStringLiteral("2005-12-31")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "TblPolozek"), QStringList{QStringLiteral("Daňové odpisy")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "TypChyby"), QStringList{QStringLiteral("Ch")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "Chyba"),
                  QStringList{QStringLiteral("Datum daňového odpisu menší než datum zařazení. Zadejte datum odpisu "
                                             "stejné nebo větší než datum zařazení.")});
        EXPECT_EQ(assetColumnOf(run, "dsAux", "Nazev"), QStringList{QStringLiteral("Kompresor")});
        report->EndPrepare();
        // The state is compared after EndPrepare, when the report is done with the tables. Two
        // records show that the filter still works, not only that its flag is set, and the last
        // line shows that the depreciation table still follows DM004.
        EXPECT_EQ(m.FieldByName(QStringLiteral("InvCislo"))->AsString(), QStringLiteral("DM004"));
        EXPECT_TRUE(m.Filtered());
        EXPECT_EQ(m.RecordCount(), 2);
        EXPECT_EQ(dm.taDanOdpisy->MasterFields(), link);
        EXPECT_EQ(dm.taDanOdpisy->FieldByName(QStringLiteral("InvCislo"))->AsString(), QStringLiteral("DM004"));
    });
}

// One check report with its expected findings. The columns are compared separately, so the parts
// at the same position in the six strings together describe one row.
struct AssetCheckCase
{
    const char *Name;
    const char *Group;
    const char *File;
    // the rows' InvCislo, Klic, Datum, TblPolozek, TypChyby and Chyba, each column joined by " | "
    const char *InvCislo, *Klic, *Datum, *TblPolozek, *TypChyby, *Chyba;
};

// A register's error and warning are two rows, "Ch" with the key -1 and "V" with 0; a detail's row names
// its own table. The message column is as wide as in the other check reports.
const AssetCheckCase kAssetCheckCases[] = {
    {"SmallAssets", "Majetek/Drobny/Kontroly", "00100SS@Kontrola drobného majetku.txt", "DR003 | DR003", "-1 | 0", " | ",
     "Drobný majetek | Drobný majetek", "Ch | V",
     "Chybný nebo nezadaný typ majetku X (seznam možných hodnot zobrazíte klávesou F12). | Nezadaná hodnota údaje "
     "Datum pořízení."},
    {"LeasedAssets", "Majetek/Leasingovy/Kontroly", "00100SS@Kontrola leasingového majetku.txt", "LE002 | LE002", "0 | -1",
     " | ", "Leasingový majetek | Daňové náklady", "V | Ch",
     "Nezadaná hodnota údaje Datum zařazení. | Nezadaná hodnota údaje Datum nákladu. Údaj musí obsahovat nějakou "
     "hodnotu, zadejte ji."},
};

// The fixture provides one faulty record in each register: DR003 has the unknown type X and no
// acquisition date, LE002 no placement date and a tax cost without its date. For LE002 the
// register's own row comes before that of its detail. DR001, DR002 and LE001 must give no rows.
TEST_F(AssetReports, ChecksOfTheOtherRegisters)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        for (const AssetCheckCase &c : kAssetCheckCases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run, {}, {});
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(run.Ok);
            const auto rows = [&run](const char *column) { return assetColumnOf(run, "dsAux", column).join(QStringLiteral(" | ")); };
            EXPECT_EQ(rows("InvCislo"), QString::fromUtf8(c.InvCislo));
            EXPECT_EQ(rows("Klic"), QString::fromUtf8(c.Klic));
            EXPECT_EQ(rows("Datum"), QString::fromUtf8(c.Datum));
            EXPECT_EQ(rows("TblPolozek"), QString::fromUtf8(c.TblPolozek));
            EXPECT_EQ(rows("TypChyby"), QString::fromUtf8(c.TypChyby));
            EXPECT_EQ(rows("Chyba"), QString::fromUtf8(c.Chyba));
            // The width is checked on the field itself, since the texts of these cases would not
            // show a column that is wider or narrower than expected.
            EXPECT_EQ(run.DataSets.at(QStringLiteral("dsAux"))->FieldByName(QStringLiteral("Chyba"))->Size(), 250);
            report->EndPrepare();
        }
    });
}

// Storno in the check's walk keeps what was found so far, says so and prints it: walked by name, the
// check stops when it comes to DM003, after DM001 and DM004.
TEST_F(AssetReports, StornoInTheCheckKeepsTheFindingsSoFar)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        TdmJ &dm = dmJ();
        TFTable &m = *dm.taMajetek;
        // The walk then goes DM001, DM004, DM003, DM002. DM001 has no finding, so DM004's row is
        // the only one there when the check is stopped at DM003.
        m.SetIndexFieldNames(QStringLiteral("Nazev"));
        QTimer stopper;
        // An interval of zero fires whenever the event loop gets its turn, so the stop depends on
        // the check handling events while its progress window is shown.
        stopper.setInterval(0);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            // The window belongs to the check and is found among the top-level widgets. The
            // current record of the asset table tells how far the walk has come, which works
            // because the check moves this very table.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<TProgressWindow *>(w); progress && progress->isVisible() &&
                                                                          m.FieldByName(QStringLiteral("InvCislo"))->AsString() == u"DM003")
                    progress->Stop();
        });
        stopper.start();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Majetek/Dlouhodoby/Kontroly"),
                                              QStringLiteral("00100SS@Kontrola dlouhodobého majetku.txt"), run, {}, {});
        // Stopped right after the preparation, so that the handler cannot run again while the
        // results are being read.
        stopper.stop();
        ASSERT_NE(report, nullptr);
        // A stop is not a cancelled prompt: the run stays Ok, so the findings made so far can be
        // printed.
        ASSERT_TRUE(run.Ok);
        EXPECT_EQ(assetColumnOf(run, "dsAux", "InvCislo"), QStringList{QStringLiteral("DM004")});
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Byla přerušena příprava dat"));
        report->EndPrepare();
    });
}

// One template and the golden file its printed text must match. Answer is null for a report that
// asks nothing; "2006" is typed as a year because it is no full date.
struct AssetPrintCase
{
    const char *Name;
    const char *Group;
    const char *File;
    const char *Answer;
    const char *Golden;
};

const AssetPrintCase kAssetPrintCases[] = {
    {"AssetsInUse", "Majetek/Dlouhodoby/DMVEvid", "00100SS@Seznam majetku.txt", nullptr, "majetek-v-evidenci.txt"},
    {"AssetCards", "Majetek/Dlouhodoby/DMVsechen", "00500SS@Karty majetku.txt", nullptr, "karty-majetku.txt"},
    {"TaxDepreciationOf2006", "Majetek/Dlouhodoby/DMVEvid", "00600SS@Daňové odpisy v roce.txt", "2006",
     "danove-odpisy-2006.txt"},
    {"SmallAssets", "Majetek/Drobny/DRVsechen", "00100SS@Seznam drobného majetku.txt", nullptr, "drobny-majetek.txt"},
    {"LeasingCalendar", "Majetek/Leasingovy", "00200SS@Splátkový kalendář.txt", nullptr, "splatkovy-kalendar.txt"},
    {"LongTermAssetCheck", "Majetek/Dlouhodoby/Kontroly", "00100SS@Kontrola dlouhodobého majetku.txt", nullptr,
     "kontrola-majetku.txt"},
};

TEST_F(AssetReports, TemplatesPrintAsTheGoldenTexts)
{
    inAssetCompany([&] {
        bindAssetReportSources();
        for (const AssetPrintCase &c : kAssetPrintCases) {
            SCOPED_TRACE(c.Name);
            if (c.Answer)
                answerAssetPrompt(QString::fromUtf8(c.Answer));
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run, {}, {});
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(run.Ok);
            // Compared as UTF-8 bytes, so spacing and line ends count as well as the words. The
            // print also depends on the company name bound by bindAssetReportSources and on the
            // fixture's rows; a change to either calls for new golden files.
            ExpectGolden(ProviderGolden(c.Golden), PrintedText(run).toUtf8());
            report->EndPrepare();
        }
    });
}

} // namespace
