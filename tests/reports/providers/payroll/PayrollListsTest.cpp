/*
 * Checks the payroll lists from the selection of their rows to the printed page, on one small set
 * of cards and wages. PayrollLists inserts that data and turns a prepared run into plain strings;
 * two parameterised fixtures run tables of cases over it, one for the rows and their order, the
 * other for the prompts. Two plain tests cover a refused condition and the printed layout. The
 * order inside a test matters: data first, then the answer to a coming prompt, then the
 * preparation, and EndPrepare only after the run has been read or printed.
 */
#include "tests/support/PayrollProgram.h"

#include "data/company/TFirmaData.h"
#include "payroll/DataModM.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/payroll/PayrollReportTestSupport.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenShown.h"

#include "app/dialogs/TfmAskValue.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QDate>
#include <QTest>

namespace {

// Four employees, the wages of the first quarter of 2006 (and one of April the period leaves out), their
// items and the records of their cards.
//   DVO Dvořák    wage of January  (tax by advances, insurer 111)
//   KUC Kučera    wage of February (withholding tax, insurer 201)
//   NOV Nováková  wages of February and March and April (tax by advances, insurer 111)
//   SVO Svoboda   wage of March    (withholding tax, insurer 111)
class PayrollLists : public PayrollProgram
{
protected:
    // The report function sources are set through their class, not through this object, so what
    // they hold stays in place when the test ends. Anything they refer to must therefore live
    // longer than one test.
    void SetUp() override
    {
        PayrollProgram::SetUp();
        // The lists' headers name the company and the dates the prompts kept.
        static const auto firma = [] {
            auto f = std::make_shared<TFirmaData>();
            f->Nazev = QStringLiteral("Mzdová účtárna s.r.o.");
            return f;
        }();
        // The source keeps this lambda after SetUp has returned, and the lambda hands out a bare
        // pointer. The company is a function static for that reason: a local one would be
        // destroyed before a header could print its name. Being static, it also needs no capture.
        TReportFunctionSources::Firma = []() -> const TFirmaData * { return firma.get(); };
        // The path is asked for at each call instead of being stored now, so a report gets the one
        // that holds when it runs.
        TReportFunctionSources::ReportsIni = [] { return GetReportsIniPath(); };
        RegisterGeneralReportFunctions();
        RegisterCompanyReportFunctions();
        RegisterReportTypes();
        UsePayrollModuleInReports();
    }

    // Fills the cards and the records that hang on them. It must run inside inCompany, where dmM()
    // is at hand. Records of one card are mostly inserted against the order their list expects, so
    // that a list which merely kept the order of insertion would fail: PRM of kind B goes in
    // before ZAK of kind A, but the list shows "A ZAK; B PRM".
    static void insertCards(TdmM &dm)
    {
        const QString columns = QStringLiteral("Prac, Prijmeni, KrestniJmeno, Pojistovna, ZPKodZmeny, ZPDatumZmeny");
        // Nováková reports a change by its code, Svoboda by its day; Kučera's code was written empty.
        insert(dm, *dm.taZamest, columns,
               {QStringLiteral("DVO"), QStringLiteral("Dvořák"), QStringLiteral("Jan"), QStringLiteral("111"), QVariant(),
                QVariant()});
        insert(dm, *dm.taZamest, columns,
               {QStringLiteral("KUC"), QStringLiteral("Kučera"), QStringLiteral("Petr"), QStringLiteral("201"), QString(),
                QVariant()});
        insert(dm, *dm.taZamest, columns,
               {QStringLiteral("NOV"), QStringLiteral("Nováková"), QStringLiteral("Eva"), QStringLiteral("111"),
                QStringLiteral("Z"), QVariant()});
        // Svoboda's card has insurer 201 while his wage has 111. The two must stay different: the
        // collective notice goes by the card and expects "201 SVO", the lists of wages by insurer
        // go by the wage and expect "111 3 SVO".
        insert(dm, *dm.taZamest, columns,
               {QStringLiteral("SVO"), QStringLiteral("Svoboda"), QStringLiteral("Karel"), QStringLiteral("201"), QVariant(),
                QDate(2006, 3, 1)});
        insert(dm, *dm.taZa2OpSloz, QStringLiteral("Klic, Prac, Skladba, Nazev, DruhSkladby"),
               {701, QStringLiteral("NOV"), QStringLiteral("PRM"), QStringLiteral("Prémie"), QStringLiteral("B")});
        insert(dm, *dm.taZa2OpSloz, QStringLiteral("Klic, Prac, Skladba, Nazev, DruhSkladby"),
               {702, QStringLiteral("NOV"), QStringLiteral("ZAK"), QStringLiteral("Základní mzda"), QStringLiteral("A")});
        // The key order (711, 712) is the reverse of the order by name, which puts Alimenty first.
        insert(dm, *dm.taZa2OpSr, QStringLiteral("Klic, Prac, Nazev, Castka"),
               {711, QStringLiteral("NOV"), QStringLiteral("Spoření"), 500.0});
        insert(dm, *dm.taZa2OpSr, QStringLiteral("Klic, Prac, Nazev, Castka"),
               {712, QStringLiteral("NOV"), QStringLiteral("Alimenty"), 3000.0});
        // The later year goes in first here and in the vacations below, so that "2005 D; 2006 D"
        // and "2005 20; 2006 25" can only come from sorting by year.
        insert(dm, *dm.taZa2OpNezdC, QStringLiteral("Klic, Prac, Rok, Typ, Nazev"),
               {721, QStringLiteral("DVO"), 2006, QStringLiteral("D"), QStringLiteral("Dítě")});
        insert(dm, *dm.taZa2OpNezdC, QStringLiteral("Klic, Prac, Rok, Typ, Nazev"),
               {722, QStringLiteral("DVO"), 2005, QStringLiteral("D"), QStringLiteral("Dítě")});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {QStringLiteral("KUC"), 2006, 25.0});
        insert(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {QStringLiteral("KUC"), 2005, 20.0});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno"), {QStringLiteral("SVO"), QStringLiteral("Petr")});
        insert(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno"), {QStringLiteral("SVO"), QStringLiteral("Anna")});
        insert(dm, *dm.taZa2Prijm, QStringLiteral("Prac, Prijmeni, DatumOd"),
               {QStringLiteral("NOV"), QStringLiteral("Malá"), QDate(2001, 5, 1)});
        insert(dm, *dm.taZa2Prijm, QStringLiteral("Prac, Prijmeni, DatumOd"),
               {QStringLiteral("NOV"), QStringLiteral("Horká"), QDate(1998, 1, 1)});
        // The refresh follows the last insert, so that the open table of cards takes in all four
        // before a report is prepared.
        dm.taZamest->Refresh();
    }

    // One wage as the table below spells it. The surname is UTF-8 and is converted with fromUtf8;
    // the codes are plain ASCII, for which fromLatin1 is enough. A code with an accent would come
    // out garbled.
    struct WageRow
    {
        int Klic;
        const char *Prac, *Prijmeni;
        int Mesic;
        const char *TypDan, *Pojistovna;
        double Hruba, Cista, ZaklZP, ZPZa, NVDny, NVZa;
    };

    // Inserts the six wages and their items. The expected rows of the cases are worked out from
    // these numbers, so a changed amount, month or key has to be followed through kListCases and
    // the golden files.
    static void insertWages(TdmM &dm)
    {
        // The keys run against the calendar: 981 is a wage of March, 983 of January. Lists in key
        // order and lists in period order thus look different. Wage 985 of April lies outside the
        // quarter and must not turn up in it. NVDny and NVZa are filled independently: 981 has
        // only days, 983 only insurance and 984 both, so each list of unpaid leave has a wage that
        // the other lacks.
        const WageRow wages[] = {
            {981, "NOV", "Nováková", 3, "Z", "111", 20000, 15000, 20000, 900, 2, 0},
            {982, "SVO", "Svoboda", 3, "S", "111", 5000, 4250, 5000, 225, 0, 0},
            {983, "DVO", "Dvořák", 1, "Z", "111", 18000, 13800, 18000, 810, 0, 30},
            {984, "NOV", "Nováková", 2, "Z", "111", 19000, 14500, 19000, 855, 1, 45},
            {985, "NOV", "Nováková", 4, "Z", "111", 21000, 16000, 21000, 945, 3, 60},
            {986, "KUC", "Kučera", 2, "S", "201", 8000, 6500, 8000, 360, 0, 0},
        };
        // What the table leaves out is derived here: MzOb is the first day of the wage's month,
        // and ZaklDanSn is the gross pay less the employee's insurance, for wage 981 20000 - 900 =
        // 19100. The year is 2006 throughout, which leaves the case asking for 2005 without rows.
        for (const WageRow &w : wages)
            insert(dm, *dm.taMzdy,
                   QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, Stredisko, TypDan, Pojistovna, "
                                  "HrubaMzda, CistaMzda, ZaklZP, ZPZa, NVDny, NVZa, ZaklDanSn"),
                   {w.Klic, QString::fromLatin1(w.Prac), QString::fromUtf8(w.Prijmeni), QStringLiteral("J"), 2006, w.Mesic,
                    QDate(2006, w.Mesic, 1), QStringLiteral("VYR"), QString::fromLatin1(w.TypDan),
                    QString::fromLatin1(w.Pojistovna), w.Hruba, w.Cista, w.ZaklZP, w.ZPZa, w.NVDny, w.NVZa, w.Hruba - w.ZPZa});
        // Piece work with its own cost centres, activities and jobs, unlike its wages' VYR.
        const QString vykaz = QStringLiteral("Klic, KlicMzdy, Datum, Prace, Stredisko, Vykon, Zakazka, Mnozstvi, Sazba");
        // The three records inside the quarter are spread so that the sort keys pull them apart.
        // By day they come as 9841, 9812, 9811, by cost centre as 9812 (S1), 9841, 9811 (both S2),
        // and by activity as 9811 (V1), 9841, 9812 (both V2). Where the leading key is equal, the
        // day decides.
        insert(dm, *dm.taMz2Vykaz, vykaz,
               {9811, 981, QDate(2006, 3, 10), QStringLiteral("B"), QStringLiteral("S2"), QStringLiteral("V1"),
                QStringLiteral("Z2"), 10.0, 50.0});
        // Its key is higher than that of 9811 but its day is earlier. The list of wages with piece
        // work shows 10.03. before 05.03., the list of piece work by wage shows them by day, so
        // this pair tells the two orders apart.
        insert(dm, *dm.taMz2Vykaz, vykaz,
               {9812, 981, QDate(2006, 3, 5), QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("V2"),
                QStringLiteral("Z1"), 4.0, 100.0});
        insert(dm, *dm.taMz2Vykaz, vykaz,
               {9841, 984, QDate(2006, 2, 20), QStringLiteral("A"), QStringLiteral("S2"), QStringLiteral("V2"),
                QStringLiteral("Z1"), 3.0, 80.0});
        // Belongs to the April wage and is dated in April, so it must be missing from the
        // quarter's lists whether they select by the wage or by the day of the work.
        insert(dm, *dm.taMz2Vykaz, vykaz,
               {9851, 985, QDate(2006, 4, 2), QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("V1"),
                QStringLiteral("Z1"), 1.0, 80.0});
        const QString nezdc = QStringLiteral("Klic, KlicMzdy, Typ, Nazev, Castka");
        insert(dm, *dm.taMz2NezdC, nezdc, {9813, 981, QStringLiteral("P"), QStringLiteral("Poplatník"), 2070.0});
        insert(dm, *dm.taMz2NezdC, nezdc, {9842, 984, QStringLiteral("P"), QStringLiteral("Poplatník"), 2070.0});
        insert(dm, *dm.taMz2NezdC, nezdc, {9831, 983, QStringLiteral("D"), QStringLiteral("Dítě"), 1117.0});
        // An item belongs to the wage named in KlicMzdy; its own key only has to be unique. The
        // leading digits are no guide: 9817 belongs to wage 982, 9818 to 983 and 9819 to 986. Each
        // of these five tables gets a single item, so in its list one wage has a detail and the
        // other four stand alone.
        const QString items = QStringLiteral("Klic, KlicMzdy, Nazev");
        insert(dm, *dm.taMz2Pripl, items, {9814, 981, QStringLiteral("Přesčas")});
        insert(dm, *dm.taMz2Nahr, items, {9815, 981, QStringLiteral("Dovolená")});
        insert(dm, *dm.taMz2Slozky, items, {9816, 981, QStringLiteral("Prémie")});
        insert(dm, *dm.taMz2Srazky, items, {9817, 982, QStringLiteral("Spoření")});
        insert(dm, *dm.taMz2Neodpr, items, {9818, 983, QStringLiteral("Nemoc")});
        insert(dm, *dm.taMz2Davky, items, {9819, 986, QStringLiteral("Dávka")});
        dm.taMzdy->Refresh();
    }

    // The printed rows of dsAux by `fields`, each followed, when the report has a detail, by its detail's
    // rows by `detailFields` after " |", one row after another joined by ";".
    static QStringList rows(TPreparedRun &run, const QStringList &fields, const QStringList &detailFields)
    {
        QStringList out;
        // The lists under test hand over their main rows as dsAux, so its absence is an error and
        // at() throws. The detail is optional and is looked up with find().
        TDataSet &ds = *run.DataSets.at(QStringLiteral("dsAux"));
        const auto detail = run.DataSets.find(QStringLiteral("dsAuxDetail"));
        const auto cells = [](TDataSet &set, const QStringList &names) {
            QStringList values;
            for (const QString &name : names)
                values << set.FieldByName(name)->AsString();
            return values.join(u' ');
        };
        // The detail follows the current row of dsAux, so it is rewound and read again for each
        // main row. Wage 984 gives "984 | 20.02.2006 A", and wage 982, whose detail is empty at
        // that moment, gives just "982".
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QString row = cells(ds, fields);
            if (detail != run.DataSets.end()) {
                QStringList items;
                TDataSet &d = *detail->second;
                for (d.First(); !d.Eof(); d.Next())
                    items << cells(d, detailFields);
                // The test is on the number of detail rows, not on their text. If a case names no
                // detail fields but the report does deliver detail rows, the separator is still
                // added and the comparison fails, so an unexpected detail does not go unnoticed.
                if (!items.isEmpty())
                    row += QStringLiteral(" | ") + items.join(QStringLiteral("; "));
            }
            out << row;
        }
        return out;
    }
};

// Tells whether preparing the list opens a prompt. With Confirm the test arranges the answer
// before it prepares the report; with None nothing is arranged.
enum class ListPrompt
{
    None,
    Confirm
};

// One list with the rows it must give. Name becomes part of the test's name, so it has to be
// unique and made of letters, digits and underscores. Rows are compared in order and in the form
// rows() builds, with dates as 20.02.2006 and whole amounts without decimals.
struct ListCase
{
    const char *Name;
    const char *Group, *File;
    ListPrompt Asked;
    // Left as empty dates for the lists of cards, which do not depend on a period.
    QDate From, To;
    const char *Fields, *DetailFields; // separated by blanks
    QStringList Rows;
};

// These constants must stay above the table of cases: objects of one source file are initialised
// in the order of their definition, and kListCases copies the dates.
const QDate kJanuary(2006, 1, 1), kEndOfMarch(2006, 3, 31);
const char *const kCards = "Mzdy/Personalistika/MSeznamy";
const char *const kWageItems = "Mzdy/MesMzdy/RozpisMezd";
const char *const kPieceWork = "Mzdy/MesMzdy/UkolPrace";

// The sums follow from the inserted wages. Insurer 111 in March has wages 981 and 982: 2 wages,
// base 20000 + 5000 = 25000, insurance 900 + 225 = 1125. Nováková's gross pay is 19000 + 20000 =
// 39000, on average 19500, and her net pay 14500 + 15000 = 29500, on average 14750. Were her April
// wage let in, the number would be 3 and the gross total 60000. Lists of wages with items run by
// key, 981 to 986 without 985.
const ListCase kListCases[] = {
    {"CardsAlone", kCards, "00100SS@Seznam zaměstnanců.txt", ListPrompt::None, {}, {}, "Prac", "",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV"), QStringLiteral("SVO")}},
    {"CardsWithRepeatedComponentsByKind", kCards, "00200SS@Zaměstnanci s opakovanými složkami.txt", ListPrompt::None, {}, {},
     "Prac", "DruhSkladby Skladba",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV | A ZAK; B PRM"), QStringLiteral("SVO")}},
    {"CardsWithRepeatedDeductionsByName", kCards, "00300SS@Zaměstnanci s opakovanými srážkami.txt", ListPrompt::None, {}, {},
     "Prac", "Nazev Castka",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV | Alimenty 3000; Spoření 500"),
      QStringLiteral("SVO")}},
    {"CardsWithNonTaxablePartsByYear", kCards, "00400SS@Zaměstnanci s nezdanitelnými částmi.txt", ListPrompt::None, {}, {},
     "Prac", "Rok Typ",
     {QStringLiteral("DVO | 2005 D; 2006 D"), QStringLiteral("KUC"), QStringLiteral("NOV"), QStringLiteral("SVO")}},
    {"CardsWithVacationByYear", kCards, "00500SS@Zaměstnanci s dovolenou.txt", ListPrompt::None, {}, {}, "Prac", "Rok Narok",
     {QStringLiteral("DVO"), QStringLiteral("KUC | 2005 20; 2006 25"), QStringLiteral("NOV"), QStringLiteral("SVO")}},
    {"CardsWithChildrenByName", kCards, "00600SS@Zaměstnanci s dětmi.txt", ListPrompt::None, {}, {}, "Prac", "Jmeno",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV"), QStringLiteral("SVO | Anna; Petr")}},
    {"CardsWithEarlierSurnamesFromTheOldest", kCards, "00700SS@Zaměstnanci s dřívějšími příjmeními.txt", ListPrompt::None, {},
     {}, "Prac", "Prijmeni",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV | Horká; Malá"), QStringLiteral("SVO")}},
    // Only the cards with a change code or a change day, by insurer; an empty code is no change.
    {"CollectiveNoticeOnlyCardsWithAChange", "Mzdy/MesMzdy/ZdrPoj", "00200SS@Hromadné oznámení zaměstnavatele.txt",
     ListPrompt::Confirm, {}, {}, "Pojistovna Prac", "", {QStringLiteral("111 NOV"), QStringLiteral("201 SVO")}},
    {"EmploymentsOfADay", "Mzdy/Personalistika/PracPom", "00100SS@Pracovní poměry ke dni.txt", ListPrompt::Confirm, {}, {},
     "Prac", "", {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV"), QStringLiteral("SVO")}},
    {"RegistrationForSocialInsurance", "Mzdy/Personalistika/MPTiskopisy",
     "00200SS@Podklady k přihlášce k sociálnímu pojištění.txt", ListPrompt::Confirm, {}, {}, "Prac", "",
     {QStringLiteral("DVO"), QStringLiteral("KUC"), QStringLiteral("NOV"), QStringLiteral("SVO")}},
    // Unpaid leave: days of it, or the insurance paid for it; the period's months first.
    {"WagesWithDaysOfUnpaidLeave", "Mzdy/MesMzdy/SeznamMezd", "00400SS@Mzdy s neplaceným volnem.txt", ListPrompt::None,
     kJanuary, kEndOfMarch, "Mesic Prac NVDny", "", {QStringLiteral("2 NOV 1"), QStringLiteral("3 NOV 2")}},
    {"WagesWithInsuranceOfUnpaidLeave", "Mzdy/MesMzdy/SeznamMezd", "00500SS@Mzdy s pojistným za neplacené volno.txt",
     ListPrompt::None, kJanuary, kEndOfMarch, "Mesic Prac NVZa", "", {QStringLiteral("1 DVO 30"), QStringLiteral("2 NOV 45")}},
    // The wages with one kind of their items each; a wage without such items stands alone.
    {"WagesWithPieceWork", kWageItems, "00100SS@Mzdy s úkolovou prací.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Datum Prace",
     {QStringLiteral("981 | 10.03.2006 B; 05.03.2006 A"), QStringLiteral("982"), QStringLiteral("983"),
      QStringLiteral("984 | 20.02.2006 A"), QStringLiteral("986")}},
    {"WagesWithSupplements", kWageItems, "00200SS@Mzdy s příplatky.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Nazev",
     {QStringLiteral("981 | Přesčas"), QStringLiteral("982"), QStringLiteral("983"), QStringLiteral("984"),
      QStringLiteral("986")}},
    {"WagesWithCompensations", kWageItems, "00300SS@Mzdy s náhradami.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Nazev",
     {QStringLiteral("981 | Dovolená"), QStringLiteral("982"), QStringLiteral("983"), QStringLiteral("984"),
      QStringLiteral("986")}},
    {"WagesWithComponents", kWageItems, "00400SS@Mzdy se složkami.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Nazev",
     {QStringLiteral("981 | Prémie"), QStringLiteral("982"), QStringLiteral("983"), QStringLiteral("984"),
      QStringLiteral("986")}},
    {"WagesWithNonTaxableParts", kWageItems, "00500SS@Mzdy s nezdanitelnými částmi.txt", ListPrompt::None, kJanuary,
     kEndOfMarch, "Klic", "Typ Castka",
     {QStringLiteral("981 | P 2070"), QStringLiteral("982"), QStringLiteral("983 | D 1117"), QStringLiteral("984 | P 2070"),
      QStringLiteral("986")}},
    {"WagesWithDeductions", kWageItems, "00600SS@Mzdy se srážkami.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Nazev",
     {QStringLiteral("981"), QStringLiteral("982 | Spoření"), QStringLiteral("983"), QStringLiteral("984"),
      QStringLiteral("986")}},
    {"WagesWithAbsences", kWageItems, "00700SS@Mzdy s nepřítomností.txt", ListPrompt::None, kJanuary, kEndOfMarch, "Klic",
     "Nazev",
     {QStringLiteral("981"), QStringLiteral("982"), QStringLiteral("983 | Nemoc"), QStringLiteral("984"),
      QStringLiteral("986")}},
    {"WagesWithOtherBenefits", kWageItems, "00800SS@Mzdy s jinými dávkami.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Klic", "Nazev",
     {QStringLiteral("981"), QStringLiteral("982"), QStringLiteral("983"), QStringLiteral("984"),
      QStringLiteral("986 | Dávka")}},
    // By period and employee, each wage's piece work by day.
    {"PieceWorkByWage", kPieceWork, "00100SS@Úkolová práce po mzdách.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Mesic Prac", "Datum",
     {QStringLiteral("1 DVO"), QStringLiteral("2 KUC"), QStringLiteral("2 NOV | 20.02.2006"),
      QStringLiteral("3 NOV | 05.03.2006; 10.03.2006"), QStringLiteral("3 SVO")}},
    // Piece work by its own day, work, cost centre, activity and job; April's is outside the period.
    {"PieceWorkByDay", kPieceWork, "00200SS@Úkolová práce podle data.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Datum Prac Stredisko", "",
     {QStringLiteral("20.02.2006 NOV S2"), QStringLiteral("05.03.2006 NOV S1"), QStringLiteral("10.03.2006 NOV S2")}},
    {"PieceWorkByWork", kPieceWork, "00300SS@Úkolová práce podle prací.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Prace Datum", "",
     {QStringLiteral("A 20.02.2006"), QStringLiteral("A 05.03.2006"), QStringLiteral("B 10.03.2006")}},
    {"PieceWorkByCostCentre", kPieceWork, "00400SS@Úkolová práce podle středisek.txt", ListPrompt::None, kJanuary,
     kEndOfMarch, "Stredisko Datum KlicVykaz Klic", "",
     {QStringLiteral("S1 05.03.2006 9812 981"), QStringLiteral("S2 20.02.2006 9841 984"),
      QStringLiteral("S2 10.03.2006 9811 981")}},
    {"PieceWorkByActivity", kPieceWork, "00500SS@Úkolová práce podle výkonů.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Vykon Datum", "",
     {QStringLiteral("V1 10.03.2006"), QStringLiteral("V2 20.02.2006"), QStringLiteral("V2 05.03.2006")}},
    {"PieceWorkByJob", kPieceWork, "00600SS@Úkolová práce podle zakázek.txt", ListPrompt::None, kJanuary, kEndOfMarch,
     "Zakazka Datum", "",
     {QStringLiteral("Z1 20.02.2006"), QStringLiteral("Z1 05.03.2006"), QStringLiteral("Z2 10.03.2006")}},
    {"NonTaxablePartsByEmployee", "Mzdy/MesMzdy/Dan", "00300SS@Nezdanitelné části po pracovnících.txt", ListPrompt::None,
     kJanuary, kEndOfMarch, "Prac Typ Mesic Castka", "",
     {QStringLiteral("DVO D 1 1117"), QStringLiteral("NOV P 2 2070"), QStringLiteral("NOV P 3 2070")}},
    // The tax types split the wages: advances Z, withholding S.
    {"WagesTaxedByAdvances", "Mzdy/MesMzdy/Dan", "00100SS@Mzdy se zálohovou daní.txt", ListPrompt::Confirm, kJanuary,
     kEndOfMarch, "Mesic Prac TypDan", "",
     {QStringLiteral("1 DVO Z"), QStringLiteral("2 NOV Z"), QStringLiteral("3 NOV Z")}},
    {"WagesTaxedByWithholding", "Mzdy/MesMzdy/Dan", "00200SS@Mzdy se srážkovou daní.txt", ListPrompt::Confirm, kJanuary,
     kEndOfMarch, "Mesic Prac TypDan", "", {QStringLiteral("2 KUC S"), QStringLiteral("3 SVO S")}},
    {"WagesByInsurer", "Mzdy/MesMzdy/ZdrPoj", "00300SS@Mzdy podle zdravotních pojišťoven.txt", ListPrompt::Confirm, kJanuary,
     kEndOfMarch, "Pojistovna Mesic Prac", "",
     {QStringLiteral("111 1 DVO"), QStringLiteral("111 2 NOV"), QStringLiteral("111 3 NOV"), QStringLiteral("111 3 SVO"),
      QStringLiteral("201 2 KUC")}},
    // One row per insurer and period: the number of wages and the sums of the base and the insurance.
    {"InsurerSummary", "Mzdy/MesMzdy/ZdrPoj", "00400SS@Souhrn podle zdravotních pojišťoven.txt", ListPrompt::Confirm, kJanuary,
     kEndOfMarch, "Pojistovna Rok Mesic PocetMezd SUMZaklZP SUMZPZa", "",
     {QStringLiteral("111 2006 1 1 18000 810"), QStringLiteral("111 2006 2 1 19000 855"),
      QStringLiteral("111 2006 3 2 25000 1125"), QStringLiteral("201 2006 2 1 8000 360")}},
    // Nováková's two wages: number 2, the averages over both.
    {"GrossAndNetPayPerEmployee", "Mzdy/MesMzdy/SeznamMezd", "00300SS@Hrubá a čistá mzda po pracovnících.txt",
     ListPrompt::None, kJanuary, kEndOfMarch, "Prac Pocet HMCelk HMPrum CMCelk CMPrum", "",
     {QStringLiteral("DVO 1 18000 18000 13800 13800"), QStringLiteral("KUC 1 8000 8000 6500 6500"),
      QStringLiteral("NOV 2 39000 19500 29500 14750"), QStringLiteral("SVO 1 5000 5000 4250 4250")}},
    {"GrossAndNetPayOfAPeriodWithoutWages", "Mzdy/MesMzdy/SeznamMezd", "00300SS@Hrubá a čistá mzda po pracovnících.txt",
     ListPrompt::None, QDate(2005, 1, 1), QDate(2005, 12, 31), "Prac Pocet", "", {}},
};

// The parameter is mixed in here and not in PayrollLists, because the TEST_F tests further down
// use that fixture without one.
class PayrollListRows : public PayrollLists, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(PayrollListRows, ListsTheSelectedRowsInTheirOrder)
{
    const ListCase &c = GetParam();
    inCompany("P", [&] {
        insertCards(dmM());
        insertWages(dmM());
        // The answer has to be arranged first, since the prompt opens while PrepareForPeriod is
        // running and the test gets control back only when it has been closed.
        if (c.Asked == ListPrompt::Confirm)
            ConfirmPayrollPrompt();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run, c.From, c.To);
        // ASSERT_NE leaves only this lambda. Nothing is left open by that, as without a report
        // there is nothing for EndPrepare to close.
        ASSERT_NE(report, nullptr);
        // A selection without rows still counts as prepared: the case of 2005 expects Ok together
        // with an empty list. The check is an EXPECT followed by an if, not an ASSERT, so that
        // EndPrepare below is reached after a failure too.
        EXPECT_TRUE(run.Ok);
        if (run.Ok) {
            // SkipEmptyParts matters for lists without a detail: an empty text would otherwise
            // split into one empty name, and rows() would look for a field of that name.
            const QStringList fields = QString::fromLatin1(c.Fields).split(u' ', Qt::SkipEmptyParts);
            const QStringList detail = QString::fromLatin1(c.DetailFields).split(u' ', Qt::SkipEmptyParts);
            EXPECT_EQ(rows(run, fields, detail), c.Rows);
            // Each prints, also without rows.
            EXPECT_FALSE(PrintedText(run).startsWith(QStringLiteral("<pdftotext")));
        }
        // Comes last, because both the rows and the printed text are taken from the prepared run.
        report->EndPrepare();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, PayrollListRows, ::testing::ValuesIn(kListCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The prompts of the lists: their caption, and the keys of Reports.Ini they keep.
struct PromptCase
{
    const char *Name;
    const char *Group, *File;
    const char *Caption;
    // Also tells the test whether a second edit may be touched, as a prompt for one date is not
    // expected to have one.
    bool TwoDates; // the second date is kept under MzOb
};

// These are the same seven lists that kListCases marks with ListPrompt::Confirm. A list that gains
// or loses its prompt has to be changed in both tables.
const PromptCase kPromptCases[] = {
    {"CollectiveNotice", "Mzdy/MesMzdy/ZdrPoj", "00200SS@Hromadné oznámení zaměstnavatele.txt",
     "Parametry pro Hromadné oznámení zaměstnavatele", true},
    {"EmploymentsOfADay", "Mzdy/Personalistika/PracPom", "00100SS@Pracovní poměry ke dni.txt", "Zadejte datum", false},
    {"RegistrationForSocialInsurance", "Mzdy/Personalistika/MPTiskopisy",
     "00200SS@Podklady k přihlášce k sociálnímu pojištění.txt",
     "Parametry pro Přihlášku zaměstnance k sociálnímu pojištění", true},
    {"WagesTaxedByAdvances", "Mzdy/MesMzdy/Dan", "00100SS@Mzdy se zálohovou daní.txt", "Zadejte datum", false},
    {"WagesTaxedByWithholding", "Mzdy/MesMzdy/Dan", "00200SS@Mzdy se srážkovou daní.txt", "Zadejte datum", false},
    {"WagesByInsurer", "Mzdy/MesMzdy/ZdrPoj", "00300SS@Mzdy podle zdravotních pojišťoven.txt", "Zadejte datum", false},
    {"InsurerSummary", "Mzdy/MesMzdy/ZdrPoj", "00400SS@Souhrn podle zdravotních pojišťoven.txt", "Zadejte datum", false},
};

class PayrollListPrompts : public PayrollLists, public ::testing::WithParamInterface<PromptCase>
{
};

// Storno after typing the dates prints nothing, and the dates typed are still kept for the next prompt.
TEST_P(PayrollListPrompts, StornoPrintsNothingAndKeepsTheDates)
{
    const PromptCase &c = GetParam();
    inCompany("P", [&] {
        insertCards(dmM());
        insertWages(dmM());
        QString caption;
        // The handler is set up before the preparation that opens the prompt. It copies the
        // caption while the form is there, as the form need not exist once the prompt is closed.
        // If no prompt appears, the caption stays empty and the comparison below fails.
        WhenShown<TfmAskValue>([&](TfmAskValue &f) {
            caption = f.windowTitle();
            // The typed dates differ from both ends of the period, 1 January and 31 March, so a
            // kept date can only have come from the prompt and not from the period.
            f.Edits.first()->SetAsDate(QDate(2006, 4, 15));
            if (c.TwoDates)
                f.Edits.at(1)->SetAsDate(QDate(2006, 3, 1));
            QTest::keyClick(f.Edits.first(), Qt::Key_Escape);
        });
        TPreparedRun run;
        TReportRec *report =
            PrepareForPeriod(QString::fromUtf8(c.Group), QString::fromUtf8(c.File), run, kJanuary, kEndOfMarch);
        // Cancelling is told by run.Ok alone. The report itself is still returned, and so it still
        // has to be closed with EndPrepare.
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(run.Ok);
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(GetReportsIniDatum().date(), QDate(2006, 4, 15));
        if (c.TwoDates)
            EXPECT_EQ(GetReportsIniMzOb().date(), QDate(2006, 3, 1));
        report->EndPrepare();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, PayrollListPrompts, ::testing::ValuesIn(kPromptCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A record range the data do not take stops each kind of list with the frame's message; nothing is handed
// to the report.
TEST_F(PayrollLists, AConditionTheDataDoNotTakePrintsNothing)
{
    // No cards or wages are inserted. Missing rows are no reason for a refusal, as the list for
    // 2005 shows, so what stops the lists here is the condition.
    inCompany("P", [&] {
        const TReportEnvironment env = RunningProgram();
        struct
        {
            const char *Group, *File;
            // The type picks the function that prepares the list, while Group and File pick the
            // definition handed to it. Both must mean the same list.
            int Type;
        } const lists[] = {
            {kCards, "00200SS@Zaměstnanci s opakovanými složkami.txt", 4100},
            {kWageItems, "00100SS@Mzdy s úkolovou prací.txt", 4211},
            {kPieceWork, "00400SS@Úkolová práce podle středisek.txt", 4303},
            {"Mzdy/MesMzdy/ZdrPoj", "00400SS@Souhrn podle zdravotních pojišťoven.txt", 4239},
        };
        for (const auto &list : lists) {
            // Names the type in a failure message, as all four kinds run through the same checks.
            SCOPED_TRACE(list.Type);
            TReportRec *report = ShippedDefinition(env, QString::fromUtf8(list.Group), QString::fromUtf8(list.File));
            ASSERT_NE(report, nullptr);
            // The preparation is opened and closed by hand here, because this test calls the
            // list's function directly instead of going through PrepareForPeriod. That way it can
            // supply a condition of its own.
            report->BeginPrepare();
            // Made anew for each kind, so a name found in it afterwards was put there by that
            // kind. The info keeps only the addresses of this list and of env, so both must
            // outlive the call.
            QStringList names;
            TrppInfo info;
            info.Report = report;
            info.Environment = &env;
            info.DataSetNames = &names;
            info.Rozsah = 1;
            info.WhereRozsahu = TSqlText{QStringLiteral("(NeznamyUdaj = 1)"), {}};
            // Of the four kinds only this one opens a prompt, and its answer must be ready before
            // the call, as in the cases above.
            if (list.Type == 4239)
                ConfirmPayrollPrompt();
            EXPECT_FALSE(ReportTypes().Get(list.Type)(info));
            EXPECT_TRUE(names.isEmpty());
            EXPECT_FALSE(messages->Asked().empty());
            // Last() is read only when a message exists; the EXPECT before it reports a missing
            // one without ending the loop.
            if (!messages->Asked().empty())
                EXPECT_EQ(messages->Last().Text, QStringLiteral("Pro tisk sestavy nelze použít nastavený filtr"));
            report->EndPrepare();
        }
    });
}

// The printed lists, with their headers, the dates asked for and the totals.
TEST_F(PayrollLists, PrintedListsKeepTheirLayout)
{
    inCompany("P", [&] {
        insertCards(dmM());
        insertWages(dmM());
        // Golden is both the name of the stored printout and the trace in a failure message. Asked
        // must agree with the prompts in kPromptCases.
        struct
        {
            const char *Group, *File, *Golden;
            bool Asked;
        } const printed[] = {
            {"Mzdy/MesMzdy/ZdrPoj", "00400SS@Souhrn podle zdravotních pojišťoven.txt", "souhrn-pojistoven.txt", true},
            {kWageItems, "00100SS@Mzdy s úkolovou prací.txt", "mzdy-s-ukolovou-praci.txt", false},
            {kCards, "00200SS@Zaměstnanci s opakovanými složkami.txt", "zamestnanci-s-opakovanymi-slozkami.txt", false},
            {"Mzdy/MesMzdy/SeznamMezd", "00300SS@Hrubá a čistá mzda po pracovnících.txt", "hruba-a-cista-mzda.txt",
             false},
            // the tax base of each wage and their total, not the card's increase of the base
            {"Mzdy/MesMzdy/Dan", "00100SS@Mzdy se zálohovou daní.txt", "mzdy-se-zalohovou-dani.txt", true},
            {"Mzdy/MesMzdy/Dan", "00200SS@Mzdy se srážkovou daní.txt", "mzdy-se-srazkovou-dani.txt", true},
        };
        for (const auto &p : printed) {
            SCOPED_TRACE(p.Golden);
            // The date is typed here instead of just confirming the prompt, because it shows in
            // the printed header. A fixed 15 April 2006 keeps the text the same on whatever day
            // the test runs.
            if (p.Asked)
                WhenShown<TfmAskValue>([](TfmAskValue &f) {
                    f.Edits.first()->SetAsDate(QDate(2006, 4, 15));
                    QTest::keyClick(f.Edits.first(), Qt::Key_Return);
                });
            TPreparedRun run;
            TReportRec *report =
                PrepareForPeriod(QString::fromUtf8(p.Group), QString::fromUtf8(p.File), run, kJanuary, kEndOfMarch);
            ASSERT_NE(report, nullptr);
            EXPECT_TRUE(run.Ok);
            // After a failed preparation the text is left empty instead of printing a run that is
            // not ready. The test then goes on to EndPrepare, and the comparison fails under the
            // name of this printout.
            const QString text = run.Ok ? PrintedText(run) : QString();
            report->EndPrepare();
            // The printout passes through WithoutToday first, since a stored file cannot follow
            // the day of the run. It is compared as UTF-8 bytes, so accents, spacing and line ends
            // count as well.
            ExpectGolden(ProviderGolden(p.Golden), WithoutToday(text).toUtf8());
        }
    });
}

} // namespace
