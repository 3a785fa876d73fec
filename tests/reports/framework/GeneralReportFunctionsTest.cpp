/*
 * Checks the report functions by compiling expressions that call them and comparing the printed
 * results. The fixture puts lambdas over its own members in place of the sources the functions
 * read, so a row of a table can change the state of the program just before its expression is
 * evaluated. Two tables of rows run through the same check(), one for general and one for company
 * functions. The last test prints a whole template to PDF and looks for the results in its text.
 */
#include "data/company/TFirmaData.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TMemTable.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportExpression.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using Sources = TReportFunctionSources;

// Stands in for a running report: expressions here are evaluated outside one, so the page numbers
// are fixed.
struct FunctionContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

// Puts a mark before an error's text, so an error cannot pass for an ordinary value. A row that
// expects "<chyba>" alone therefore demands an error with no text, while a longer one also pins
// the message.
QString printedValue(const TReportValue &v)
{
    return v.isError() ? QStringLiteral("<chyba>") + v.Text : v.toText();
}

QString evaluate(const QString &expression)
{
    return printedValue(TReportExpression::Compile(expression, nullptr)->Evaluate(FunctionContext()));
}

// What the functions read of the program: a company that can be closed, the user's settings, a small
// address book, VAT marks, one data set with rows and one without, and a prompts file.
class ReportFunctionsProgram : public ::testing::Test
{
protected:
    // gtest calls this once for each suite that inherits it, and the two row suites and the PDF
    // test are separate suites. In a run of all of them the registration is repeated in one
    // process, so it has to bear that.
    static void SetUpTestSuite()
    {
        RegisterGeneralReportFunctions();
        RegisterCompanyReportFunctions();
    }

    void SetUp() override
    {
        firma.Nazev = QStringLiteral("Pekárna Novák s.r.o.");
        firma.TypOrganizace = QStringLiteral("P");
        firma.PlatDPH = true;
        firma.ICO = QStringLiteral("12345678");
        // Longer than 255 characters on purpose: the NoteCutTo255 row measures what is left of it.
        firma.Poznamka = QString(300, u'p');
        rows = itemsTable(2);
        empty = itemsTable(0);
        ini = dir.filePath(QStringLiteral("Reports.Ini"));
        {
            TExIniFile file(ini);
            // Only these three prompts exist. The rows for StringFromINI and DatumDoFromINI count
            // on theirs being absent, and expect an empty text and today's date.
            file.WriteString(QStringLiteral("AskText"), QStringLiteral("Zadost"), QStringLiteral("Žádost o vrácení"));
            file.WriteDate(QStringLiteral("AskDate"), QStringLiteral("DatumOd"), QDate(2024, 1, 1));
            file.WriteInteger(QStringLiteral("AskDate"), QStringLiteral("Rok"), 2023);
            file.UpdateFile();
        }

        // The lambdas that capture this read the members when they are called, not now. That is
        // why check() can still change settings, open, firma and hasMainAccount after SetUp() has
        // finished.
        Sources::UserSettings = [this] { return settings; };
        Sources::Company = [this]() -> std::optional<TReportCompany> {
            if (!open)
                return std::nullopt;
            return TReportCompany{firma.Nazev, QStringLiteral("Pekárna Novák s.r.o., Dlouhá 5, 110 00 Praha"),
                                  firma.TypOrganizace == u"J", firma.TypOrganizace == u"P",
                                  firma.TypOrganizace == u"H"};
        };
        // Tied to the same flag as Company above, so a closed company is missing from both: no
        // value there, a null pointer here.
        Sources::Firma = [this]() -> const TFirmaData * { return open ? &firma : nullptr; };
        Sources::MainAccount = [this](TReportMainAccount field) {
            return hasMainAccount && field == TReportMainAccount::BaUcet ? QStringLiteral("123456789") : QString();
        };
        // Does not look at open, so the tax adviser's name is there without a company as well; a
        // row checks that.
        Sources::TaxAdviser = [](const QString &key) {
            return key == u"DKJmeno" ? QStringLiteral("Eva") : QString();
        };
        Sources::ReportsIni = [this] { return ini; };
        // Codes must match exactly. 'NOV ' with its trailing space finds nothing, which shows that
        // NazevFirmy passes its argument on untrimmed.
        Sources::Lookup = [](TReportLookup what, const QString &code) {
            if (what == TReportLookup::AdresaNazev && code == u"NOV")
                return QStringLiteral("Novák a syn");
            if (what == TReportLookup::Rozvrh && code == u"311")
                return QStringLiteral("Odběratelé");
            return QString();
        };
        Sources::MistoBanky = [](const QString &ucet, const QString &kod) {
            return ucet == u"1234" && kod == u"0800" ? QStringLiteral("Praha") : QString();
        };
        // No value is different from an empty text: for the unknown partner XYZ the payment term
        // becomes an error, while the phone, which comes from Lookup, prints as nothing.
        Sources::AdresaSplatnost = [](const QString &firmaKod) -> std::optional<int> {
            return firmaKod == u"NOV" ? std::optional<int>(14) : std::nullopt;
        };
        Sources::DokladDatumSpl = [](const QString &, const QString &, int) { return QStringLiteral("31.01.2024"); };
        // Hands the document number back, so the row for VarSymByDokl shows that its second
        // argument arrives here.
        Sources::DokladVarSym = [](const QString &, const QString &cislo, int) { return cislo; };
        Sources::VatMarks = [](const QDate &) -> std::optional<TReportVatMarks> {
            // The first three are the codes and the last three their marks in the same order:
            // OznDPH with 'Z' gives "21%", and with a lower-case 'z' nothing.
            return TReportVatMarks{QStringLiteral("Z"), QStringLiteral("S"), QStringLiteral("0"),
                                   QStringLiteral("21%"), QStringLiteral("12%"), QStringLiteral("0%")};
        };
        Sources::FindDataSet = [this](const QString &name, const QString &field) -> TDataSet * {
            TDataSet *ds = name == u"dsPolozky" ? rows.get() : name == u"dsPrazdne" ? empty.get() : nullptr;
            // An empty field name asks for the data set alone. A field the data set lacks gives
            // null just as an unknown data set does, so FloatAsString on 'Nic' ends in an error.
            return ds && (field.isEmpty() || ds->FindField(field)) ? ds : nullptr;
        };
        // Ignores the condition and counts the whole table, so the expected 2 says nothing about
        // filtering by 'Cislo > 0'.
        Sources::CountRows = [](TDataSet &dataSet, const QString &) -> std::optional<int> {
            return dataSet.RecordCount();
        };
        Sources::Version = [] { return QStringLiteral("3.1.4"); };
        Sources::ProductTitle = [] { return QStringLiteral("Tovrel"); };
    }

    void TearDown() override
    {
        // The sources are static and outlive the fixture, while many of the lambdas hold its
        // address. Any source set in SetUp() needs its Reset() here, or a later test could call
        // into a destroyed object.
        Sources::UserSettings.Reset();
        Sources::Company.Reset();
        Sources::Firma.Reset();
        Sources::MainAccount.Reset();
        Sources::TaxAdviser.Reset();
        Sources::ReportsIni.Reset();
        Sources::Lookup.Reset();
        Sources::MistoBanky.Reset();
        Sources::AdresaSplatnost.Reset();
        Sources::DokladDatumSpl.Reset();
        Sources::DokladVarSym.Reset();
        Sources::VatMarks.Reset();
        Sources::FindDataSet.Reset();
        Sources::CountRows.Reset();
        Sources::Version.Reset();
        Sources::ProductTitle.Reset();
    }

    // Builds an open table whose rows are numbered from 1 and carry multiples of 10.5, so two rows
    // hold 10.5 and 21. A count of 0 skips the loop and leaves the table open but empty.
    static std::unique_ptr<TMemTable> itemsTable(int count)
    {
        auto t = std::make_unique<TMemTable>();
        t->FieldDefs().AddCode("Cislo", "I");
        t->FieldDefs().AddCode("Castka", "N");
        t->IndexDefs().Add("", "Cislo", ixPrimary);
        t->CreateAndOpen();
        for (int i = 1; i <= count; ++i) {
            t->Append();
            t->FieldByName("Cislo")->SetAsInteger(i);
            t->FieldByName("Castka")->SetAsFloat(i * 10.5);
            t->Post();
        }
        // Appending leaves the cursor on the last row. FloatAsString reads the current one, and
        // its row expects the 10,5 of the first.
        t->First();
        return t;
    }

    TFirmaData firma;
    bool open = true;
    bool hasMainAccount = true;
    TReportUserSettings settings;
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<TMemTable> rows, empty;
};

// How the program stands when a row is evaluated.
enum class TWorld
{
    // The state SetUp() leaves behind, and the one a row gets when it names none.
    Firm,
    NoCompany,
    Household,
    PrintDateOff,
    NoMainAccount,
};

struct FunctionRow
{
    // Becomes part of the test's name, so it must be unique within its table and made of letters,
    // digits or underscores.
    const char *name;
    const char *expression;
    const char *expected; // as printed; "<chyba>" and its text for the error result, {today} for today's date text
    TWorld world = TWorld::Firm;
};

class FunctionRows : public ReportFunctionsProgram, public ::testing::WithParamInterface<FunctionRow>
{
protected:
    // Puts the program into the row's state, then evaluates. The state must be set first, since
    // the sources look at it during evaluation. gtest builds a new fixture for each row, so
    // nothing has to be put back afterwards.
    void check()
    {
        const FunctionRow &row = GetParam();
        open = row.world != TWorld::NoCompany;
        if (row.world == TWorld::Household)
            firma.TypOrganizace = QStringLiteral("H");
        settings.PrintDate = row.world != TWorld::PrintDateOff;
        hasMainAccount = row.world != TWorld::NoMainAccount;
        QString expected = QString::fromUtf8(row.expected);
        // Filled in here because the table holds fixed text. It uses the formatter of the reports,
        // so the expectation follows their date format.
        expected.replace(QStringLiteral("{today}"), ReportFormat::DateText(QDate::currentDate()));
        EXPECT_EQ(evaluate(QString::fromUtf8(row.expression)), expected);
    }
};

// Number literals matter: 1000.0 is a float and 1000 a whole number, which some functions refuse.
// The penalty's rate is a percentage per day: 1000 × 5 days × 0.05 / 100 = 2.5. A business trip
// costs 100 × 5 + 1 + 2 + 3 = 506. Day 45306 is 15.01.2024, and a fraction of .5 is noon.
// PADLEFTSTR adds its whole filler until the width is reached, so 5 grows to ab5 and then to
// abab5, past the asked 4. RoundAriEx takes a power of ten, -2 for hundredths, and rounds halves
// away from zero.
const FunctionRow generalRows[] = {
    {"PenaltyForFiveDays", "CalcPenale('15.01.2024', '20.01.2024', 1000.0, 0.05)", "2,5"},
    {"PenaltyPaidBeforeDue", "CalcPenale('20.01.2024', '15.01.2024', 1000.0, 0.05)", "0"},
    {"PenaltyWithoutDueDate", "CalcPenale('', '15.01.2024', 1000.0, 0.05)", "0"},
    {"PenaltyOfADateThatIsNot", "CalcPenale('32.01.2024', '15.01.2024', 1000.0, 0.05)", "0"},
    {"PenaltyOfAWholeAmount", "CalcPenale('15.01.2024', '20.01.2024', 1000, 0.05)", "<chyba>"},
    {"LeftToPay", "ZbyvaPlatit(1000.0, 200.0, 300.0, 100.0)", "400"},
    {"Profitability", "VysledovkaRentabilita(150.0, 100.0)", "50"},
    {"ProfitabilityWithoutCosts", "VysledovkaRentabilita(150.0, 0.0)", "0"},
    {"PrivateTripPaysNothing", "CalcJizdyNahrady(TRUE, 100, 5.0, 1.0, 2.0, 3.0)", "0"},
    {"BusinessTrip", "CalcJizdyNahrady(FALSE, 100, 5.0, 1.0, 2.0, 3.0)", "506"},
    {"TripWithAWholeAmount", "CalcJizdyNahrady(FALSE, 100, 5.0, 1, 2.0, 3.0)", "<chyba>"},
    {"PrintDateOn", "RepDatum", "{today}"},
    {"PrintDateOff", "RepDatum", " ", TWorld::PrintDateOff},
    {"FullAccount", "CalcFullBaUcet('1234', '0800')", "1234/0800"},
    {"AccountWithoutBank", "CalcFullBaUcet('1234', '')", "1234"},
    {"PostalCode", "PSC6('12345')", "123 45"},
    {"ShortPostalCode", "PSC6('12')", "12 "},
    {"PostalCodeWithTwoArguments", "PSC6('12345', '6')", "<chyba>"},
    {"RecordCount", "GetRecordCountEx('dsPolozky', 'Cislo > 0')", "2"},
    {"RecordCountOfNoDataSet", "GetRecordCountEx('dsNic', '')", "<chyba>"},
    {"Quoted", "QuotedStr('it''s')", "'it's'"},
    {"DateTimeOfZero", "DateTimeToStr(0.0)", ""},
    {"DateTimeOfAWholeNumber", "DateTimeToStr(45306)", ""},
    {"DateTimeAtNoon", "DateTimeToStr(45306.5)", "15.01.2024 12:00:00"},
    {"DateTimeAtMidnight", "DateTimeToStr(45306.0)", "15.01.2024"},
    {"BoolShown", "BoolToDisplayStr(TRUE)", "ano"},
    {"RequestFromPrompts", "StringZadostFromINI", "Žádost o vrácení"},
    {"PowerOfAttorneyMissing", "StringFromINI", ""},
    {"DateFromFromPrompts", "DatumOdFromINI", "01.01.2024"},
    {"DateMissingInPrompts", "DatumDoFromINI", "{today}"},
    {"YearFromPrompts", "RokFromINI", "2023"},
    {"LeapDayEncoded", "EncodeDate(2024, 2, 29)", "45351"},
    {"ImpossibleDate", "EncodeDate(2024, 2, 30)", "<chyba>"},
    {"DatePartOfAFloat", "DateTimeToDate(45306.75)", "45306"},
    {"DatePartOfEmptyDate", "DateTimeToDate('0.0.0000')", "0"},
    {"DatePartOfADateText", "DateTimeToDate('15.01.2024')", "45306"},
    {"DatePartOfALogical", "DateTimeToDate(TRUE)", "<chyba>"},
    {"AccountTypeOfEmptyText", "TypUctuRVZ('')", "Z"},
    {"AccountTypeOfAssets", "TypUctuRVZ('A')", "R"},
    {"AccountTypeOfRevenues", "TypUctuRVZ('V')", "V"},
    {"MonthName", "LongMonthNames(3)", "březen"},
    {"FirstWhenGiven", "PrvniOrDruhy('A', 'B')", "A"},
    {"SecondWhenFirstEmpty", "PrvniOrDruhy('', 'B')", "B"},
    {"AccountAsSixteenDigits", "NormBaUcet('19-2000145399')", "0000192000145399"},
    {"AmountInWords", "CastkaSlovy(1234)", "jedentisíc dvěstětřicetčtyři"},
    {"AmountInWordsOfAFloat", "CastkaSlovy(21.7)", "dvacetjedna"},
    {"AmountInWordsOfALogical", "CastkaSlovy(TRUE)", "True"},
    {"AmountInWordsOfAText", "CastkaSlovy('12')", "<chyba>Chybný datový typ ve funkci CastkaSlovy"},
    {"AmountInOneWord", "CastkaSlovem(1234)", "jedentisícdvěstětřicetčtyři"},
    {"AmountInOneWordOfALogical", "CastkaSlovem(TRUE)", "<chyba>Chybný datový typ ve funkci CastkaSlovem"},
    {"SpacedWithTwo", "VlozMezery('AB', 2)", "A  B  "},
    {"SpacedWithOne", "VlozMezery('AB')", "A B "},
    {"SpacedNumber", "VlozMezery(12)", "1 2 "},
    {"SpacedLogical", "VlozMezery(TRUE, 2)", "True"},
    {"SpacedWithThreeArguments", "VlozMezery('AB', 1, 1)", "<chyba>Chybný datový typ ve funkci VlozMezery"},
    {"SpacedTextCutTo255", "LENGTH(VlozMezery('ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ', 9))", "255"},
    {"PaddedNumber", "PADLEFTSTR(7, 3, '0')", "007"},
    {"PaddedLongText", "PADLEFTSTR('12345', 3, '0')", "12345"},
    {"PaddedWithTwoCharacters", "PADLEFTSTR(5, 4, 'ab')", "abab5"},
    {"PaddedWithNothing", "PADLEFTSTR(5, 4, '')", "5"},
    {"PaddedLogical", "PADLEFTSTR(TRUE, 6, '-')", "--True"},
    {"Cancelled", "Storno(TRUE, 10.5)", "Stornováno"},
    {"NotCancelled", "Storno(FALSE, 10.5)", "10,5"},
    {"NotCancelledWholeAmount", "Storno(FALSE, 10)", "<chyba>"},
    {"DaysAdded", "AddDays('28.02.2024', 1)", "29.02.2024"},
    {"DaysAddedToADayCount", "AddDays(45306, 2)", "17.01.2024"},
    {"MonthAddedToTheLastDay", "IncMonth('31.01.2024', 1)", "29.02.2024"},
    {"DayAdded", "IncDay('31.12.2023', 1)", "01.01.2024"},
    {"YearAddedToLeapDay", "IncYear('29.02.2024', 1)", "28.02.2025"},
    {"MonthsOfAFloat", "IncMonth('31.01.2024', 1.0)", "<chyba>"},
    {"FirstNameOfFullName", "RemoveJmeno('Ing.Jan Novák, CSc.')", "Jan"},
    {"SurnameOfFullName", "RemovePrijmeni('Ing.Jan Novák, CSc.')", "Novák"},
    {"TitleOfFullName", "RemoveTitul('Prof.Ing.Jan Novák')", "Prof.Ing."},
    {"SuffixOfFullName", "RemoveHodnost('Ing.Jan Novák, CSc.')", "CSc."},
    {"FirstNameAfterMrs", "RemoveJmeno('pí.Marie Nová')", "Marie"},
    {"SingleWordIsTheFirstName", "RemovePrijmeni('Novák')", ""},
    {"VatMarkOfStandardRate", "OznDPH('15.01.2024', 'Z')", "21%"},
    {"VatMarkOfLowerCase", "OznDPH('15.01.2024', 'z')", ""},
    {"VatMarkWithoutDate", "OznDPH('', 'Z')", ""},
    {"VatRate", "OznDPHSaz(19.0)", "19%"},
    {"VatRateWhole", "OznDPHSaz(19)", "<chyba>"},
    {"ZeroVatMarkUncounted", "OznDPH0('a', 'b')", "--"},
    {"TrialBalanceSignOfCosts", "UDZnamPredv('N')", "-1"},
    {"BalanceSignOfCosts", "UDZnamOb('N')", "1"},
    {"ClosingOperationType", "NazevTypuUzavOp('H')", "Odpisy HIM"},
    {"ClosingOperationUnknown", "NazevTypuUzavOp('Q')", ""},
    {"StatementClassName", "NazevTypuUctu('V')", "Výsledkové účty"},
    {"StatementClassOther", "NazevTypuUctu('Q')", "Ostatní účty"},
    {"ChartAccountType", "RozvrhNazevTypuUctu('P')", "Pasiva"},
    {"ChartAccountName", "RozvrhNazev('311')", "Odběratelé"},
    {"ChartAccountUnknown", "RozvrhNazev('999')", ""},
    {"FieldAsText", "FloatAsString('dsPolozky', 'Castka')", "10,5"},
    {"FieldOfNoDataSet", "FloatAsString('dsPolozky', 'Nic')", "<chyba>"},
    {"WholeNumberText", "IsInteger('-12')", "True"},
    {"NotAWholeNumberText", "IsInteger('1,5')", "False"},
    {"DateSeparator", "DateSeparator", "."},
    {"RoundedHalfUp", "RoundAriEx(2.5, 0)", "3"},
    {"RoundedHalfDown", "RoundAriEx(-2.5, 0)", "-3"},
    {"RoundedToHundredths", "RoundAriEx(2.675, -2)", "2,68"},
    {"RoundedWholeValue", "RoundAriEx(2, 0)", "<chyba>Chybný datový typ ve funkci ROUNDARIEX"},
    {"RoundedOutsideTheOrders", "RoundAriEx(2.5, 40)", "<chyba>"},
    {"RoundedUp", "RoundUpEx(2.01, 0)", "3"},
    {"RoundedUpWrongKind", "RoundUpEx('2', 0)", "<chyba>Chybný datový typ ve funkci ROUNDUPEX"},
    {"EmptyDataSet", "IsEmpty('dsPrazdne')", "True"},
    {"DataSetWithRows", "IsNotEmpty('dsPolozky')", "True"},
    {"EmptyOfNoDataSet", "IsEmpty('dsNic')", "<chyba>"},
    {"DueDateOfDocument", "DatSplatByDokl('FV', '2024001', 0)", "31.01.2024"},
    {"VariableSymbolOfDocument", "VarSymByDokl('FV', '2024001', 0)", "2024001"},
    {"DoubleEntry", "IsPodvojne", "True"},
    {"SingleEntryWithoutCompany", "IsJednoduche", "False", TWorld::NoCompany},
    {"Household", "IsDomaci", "True", TWorld::Household},
    {"ColumnCaption", "CapSloupec", "Sloupec"},
    {"CentreCaptionOfHousehold", "CapStredisko", "Místo", TWorld::Household},
    {"ActivityCaption", "CapVykon", "Výkon"},
    {"OrderCaptionOfHousehold", "CapZakazka", "Osoba", TWorld::Household},
    {"OrderCaptionWithoutCompany", "CapZakazka", "", TWorld::NoCompany},
    {"CaptionWithAnArgument", "CapZakazka(1)", "<chyba>"},
    {"ColumnType", "NazevTypuSloupce('OV')", "Ostatní výdaje"},
    {"BankPlace", "MistoBanky('1234', '0800')", "Praha"},
    {"BankPlaceUnknown", "MistoBanky('1234', '0100')", ""},
    {"Version", "VerzeProgramu", "3.1.4"},
    {"Licence", "Licence", "Vytvořeno v programu Tovrel"},
    {"CompanyName", "NastavenaFirma", "Pekárna Novák s.r.o."},
    {"CompanyNameWithoutCompany", "NastavenaFirma", "", TWorld::NoCompany},
    {"CompanyDesignation", "PrintOznFy", "True"},
    {"CompanyOnOneLine", "CaptionFirmy", "Pekárna Novák s.r.o., Dlouhá 5, 110 00 Praha"},
    {"CompanyOnOneLineWithoutCompany", "CaptionFirmy", "<chyba>", TWorld::NoCompany},
    {"PartnerName", "NazevFirmy('NOV')", "Novák a syn"},
    {"PartnerKeyNotTrimmed", "NazevFirmy('NOV ')", ""},
    {"PartnerPaymentTerm", "GetAdresySplatnost('NOV')", "14"},
    {"UnknownPartnerPaymentTerm", "GetAdresySplatnost('XYZ')", "<chyba>"},
    {"UnknownPartnerPhone", "GetAdresyTelefon('XYZ')", ""},
    {"DesignersPrintDate", "PrintDate", "{today}", TWorld::PrintDateOff},
};

TEST_P(FunctionRows, General)
{
    check();
}

INSTANTIATE_TEST_SUITE_P(GeneralFunctions, FunctionRows, ::testing::ValuesIn(generalRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A suite of its own, because an instantiation runs its table through every TEST_P of the suite it
// names. On FunctionRows itself, both tables would run under both tests.
class CompanyFunctionRows : public FunctionRows
{};

// Without a company the UctFy functions print a message in place of a value, even where a logical
// is due. That differs from an open company with no main account, which gives an empty text. A
// date that was never set prints as day zero, 30.12.1899. The DKUsr functions do not depend on the
// company.
const FunctionRow companyRows[] = {
    {"Name", "UctFyNazev", "Pekárna Novák s.r.o."},
    {"IdentificationNumber", "UctFyICO", "12345678"},
    {"VatPayer", "UctFyPlatDPH", "True"},
    {"VatPayerWithoutCompany", "UctFyPlatDPH", "Firma není aktivní", TWorld::NoCompany},
    {"NameWithoutCompany", "UctFyNazev", "Firma není aktivní", TWorld::NoCompany},
    {"MainAccount", "UctFyBaUcet", "123456789"},
    {"NoMainAccount", "UctFyBaUcet", "", TWorld::NoMainAccount},
    {"MainAccountWithoutCompany", "UctFyBaUcet", "Firma není aktivní", TWorld::NoCompany},
    {"BooksOpenedNever", "UctFyDatumOtevUcetKnih", "30.12.1899"},
    {"NeverUsed", "UctFyKdyPouziti", "0"},
    {"NoteCutTo255", "LENGTH(UctFyPoznamka)", "255"},
    {"TaxAdviserFirstName", "DKUsrJmeno", "Eva"},
    {"TaxAdviserWithoutCompany", "DKUsrJmeno", "Eva", TWorld::NoCompany},
    {"TaxAdviserEmptySetting", "DKUsrFax", ""},
};

TEST_P(CompanyFunctionRows, Company)
{
    check();
}

INSTANTIATE_TEST_SUITE_P(CompanyFunctions, CompanyFunctionRows, ::testing::ValuesIn(companyRows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace

namespace {
// Needs the pdftotext program on the search path; the final "-" sends the text to standard output
// instead of a file. Any failure, a program that cannot start included, comes back as a marker
// text. The caller's search for expected strings then fails and shows that marker in its message.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The name comes from the position, so controls in one band must differ in whole millimetres of
// Top: 0, 6 and 12 give qe0, qe6 and qe12. A height of 5 fits the steps of 6 used below.
TReportControl expressionControl(const QString &expression, double top)
{
    TReportControl c;
    c.Kind = TControlKind::Expression;
    c.Name = QStringLiteral("qe%1").arg(int(top));
    c.Expression = expression;
    c.Top = top;
    c.Width = 180;
    c.Height = 5;
    return c;
}

// A letter template: the company in its header, each row's amount in words and its partner's name, and
// two calls a user got wrong, which print their error text or nothing instead of stopping the report.
TEST_F(ReportFunctionsProgram, ATemplateWithSeveralFunctionsPrintsToPdf)
{
    TReport report;
    report.Name = QStringLiteral("dopis.qr2");
    report.Title = QStringLiteral("Dopis");
    report.DataSet = QStringLiteral("dsPolozky");
    report.Font.Family = QStringLiteral("Arial");
    report.Font.Size = 9;
    TReportBand header;
    header.Kind = TBandKind::PageHeader;
    header.Height = 12;
    header.Controls.push_back(expressionControl(QStringLiteral("UctFyNazev + ', IČO ' + UctFyICO"), 0));
    header.Controls.push_back(expressionControl(QStringLiteral("CapZakazka + ': ' + NazevFirmy('NOV')"), 6));
    // The band is copied into the report, so its controls have to be added before this line; later
    // ones would not print.
    report.Bands.push_back(header);
    TReportBand detail;
    detail.Kind = TBandKind::Detail;
    detail.Height = 18;
    // Cislo and Castka are fields of the current row. The words leave the fraction out: row 1 with
    // 10.5 gives "Řádek 001: deset", row 2 with 21 gives "Řádek 002: dvacetjedna".
    detail.Controls.push_back(
        expressionControl(QStringLiteral("'Řádek ' + PADLEFTSTR(Cislo, 3, '0') + ': ' + CastkaSlovy(Castka)"), 0));
    detail.Controls.push_back(expressionControl(QStringLiteral("'Splatno ' + AddDays('15.01.2024', Cislo)"), 6));
    // A text where a number is due gives an error that carries a message, and that message is
    // printed in the control's place.
    detail.Controls.push_back(expressionControl(QStringLiteral("CastkaSlovy('deset')"), 12));
    report.Bands.push_back(detail);
    TReportBand footer;
    footer.Kind = TBandKind::Summary;
    footer.Height = 6;
    // The second argument is one too many, and this error has no text. It takes over the whole
    // sum, so 'Konec' in front of it disappears as well.
    footer.Controls.push_back(expressionControl(QStringLiteral("'Konec' + PSC6('1', '2')"), 0));
    report.Bands.push_back(footer);

    TReportEngine engine;
    // The name must be the one in report.DataSet, which is how the report and the rows come
    // together. The engine gets a bare pointer and the fixture keeps the table.
    engine.SetDataSet(QStringLiteral("dsPolozky"), rows.get());
    auto prepared = engine.Prepare(report);
    const QString pdf = dir.filePath(QStringLiteral("dopis.pdf"));
    ReportPdf::Write(*prepared, pdf);
    const QString text = pdfText(pdf);
    for (const char *expected :
         {"Pekárna Novák s.r.o., IČO 12345678", "Zakázka: Novák a syn", "Řádek 001: deset", "Řádek 002: dvacetjedna",
          "Splatno 16.01.2024", "Splatno 17.01.2024", "Chybný datový typ ve funkci CastkaSlovy"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // An absent word would also be absent from the marker of a failed pdftotext, so this check
    // means something only together with the ones above.
    EXPECT_FALSE(text.contains(QStringLiteral("Konec"))) << text.toStdString();
}
} // namespace
