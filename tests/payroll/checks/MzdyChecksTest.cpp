#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"

#include "app/dialogs/TfmMsgList.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "tests/support/WhenShown.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using MzdyChecks = PayrollChecksFixture;

// A wage of April 2024 whose entered values equal the proposals below.
const TValues kWage{{"Klic", 2},     {"Prac", "P1"},        {"Rok", 2024},        {"Mesic", 4},
                    {"Odvod", "Z"},  {"Pojistovna", "111"}, {"Prohlaseni", true}, {"ZaklZP", 30000},
                    {"ZPZa", 1350},  {"ZaklSP", 30000},     {"SPZa", 2130},       {"Dan", 3000},
                    {"TypDan", "Z"}, {"DnyVMes", 30},       {"MesTarif", 30000}};

TMzdaProposals proposals()
{
    TMzdaProposals p;
    p.CaZaklZPPr = 30000;
    p.CaZPZaPr = 1350;
    p.CaZaklSPPr = 30000;
    p.CaSPZaPr = 2130;
    p.CaDanPr = 3000;
    p.CaTypDanPr = QStringLiteral("Z");
    p.CaCistaMzda = 23520;
    p.CaVyplata = 23520;
    return p;
}

} // namespace

TEST_F(MzdyChecks, MonthlyWage)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        calc.Proposals = proposals();
        const QString removed =
            QStringLiteral("Prac|Nelze pořídit mzdu pracovníkovi, který je vyřazen z evidence. Pokud mzdu chcete "
                           "zpracovat, nastavte v personální kartě údaj \"Vyřazen\" na NE");
        runCases(
            dm, *dm.taMzdy, &TPayrollChecks::CheckMzdyErrors, &TPayrollChecks::CheckMzdyWarnings, kWage,
            {
                {"valid", {}, nullptr, {}, {}},
                {"what makes a wage",
                 {{"Prac", QVariant()}, {"Mesic", 0}, {"Rok", 0}},
                 nullptr,
                 {"Prac|Nezadané označení pracovníka. Zadejte zkratku.", "Mesic|Vyplňte měsíc", "Rok|Vyplňte rok"},
                 {"Odvod|Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka",
                  "Prohlaseni|Prohlášení k dani v měsíční mzdě se neshoduje s údajem v personální kartě pracovníka",
                  "Pojistovna|Zkratka zdravotní pojišťovny ve mzdě se neshoduje s pojišťovnou v personální kartě "
                  "pracovníka"}},
                {"unknown employee",
                 {{"Prac", "NIKDO"}},
                 "Prac",
                 {"Prac|Zkratka pracovníka není v seznamu zaměstnanců. Pracovníka vyberte ze seznamu (F12)."},
                 {}},
                {"a new wage of a removed employee", {{"Prac", "P2"}}, "Prac", {removed}, {}},
                {"a new wage of an employee only in the overviews",
                 {{"Prac", "P3"}},
                 "Prac",
                 {"Prac|Nelze pořídit mzdu pracovníkovi, který má nastaveno v personální kartě pracovníka "
                  "\"Vystupovat v přehledech pro OSSZ\""},
                 {}},
                {"an existing wage of a removed employee", {{"Prac", "P2"}}, "Prac", {}, {}, true},
                {"month 13 is told and no month length is made up",
                 {{"Mesic", 13}, {"DnyVMes", 40}, {"OmluvAbsence", 40}},
                 nullptr,
                 {"Mesic|Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12."},
                 {}},
                {"31 days in April",
                 {{"DnyVMes", 31}},
                 "DnyVMes",
                 {},
                 {"DnyVMes|Počet dnů by neměl být větší, jak počet kalendářních dnů"}},
                {"29 days in February 2024", {{"Mesic", 2}, {"DnyVMes", 29}}, "DnyVMes", {}, {}},
                {"wrong category",
                 {{"Odvod", "RUC"}},
                 "Odvod",
                 {},
                 {"Odvod|Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka"}},
                {"unknown and empty category",
                 {{"Odvod", "  "}},
                 "Odvod",
                 {},
                 {"Odvod|Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka",
                  "Odvod|Nevyplněná zkratka kategorií (odvodů)"}},
                {"a closed wage is not compared with the card",
                 {{"Odvod", "NIC"}, {"Pojistovna", "O'Neil"}, {"Prohlaseni", false}, {"Ukonceno", true}},
                 nullptr,
                 {},
                 {"Odvod|Zkratka kategorie není v seznamu kategorií (odvodů). Zkratku najdete na záložce \"Zařazení\" "
                  "(Alt+A)"}},
                {"a category entered by hand is not held to the proposals",
                 {{"Odvod", "RUC"},
                  {"ZaklZP", 1},
                  {"ZPZa", 1},
                  {"ZaklSP", 1},
                  {"SPZa", 1},
                  {"NVZa", 5},
                  {"Ukonceno", true}},
                 nullptr,
                 {},
                 {"NVZa|Nesouhlasí odvod zdravotního pojištění odváděného při neplaceném volnu nebo neomluvené "
                  "nepřítomnosti se zadaným."}},
                {"differences from the proposals",
                 {{"ZaklZP", 1}, {"ZPZa", 1}, {"NVDny", 2}, {"ZaklSP", 1}, {"SPZa", 1}, {"Dan", 1}},
                 nullptr,
                 {},
                 {"ZaklZP|Nesouhlasí vypočtený základ zdravotního pojištění se zadaným",
                  "ZPZa|Nesouhlasí vypočtené zdravotní pojištění se zadaným",
                  "NVDny|Nesouhlasí předpokládaný počet dnů pro neplacené volno (podle zadaní v části mzdy "
                  "\"Nepřítomnost\") se zadaným",
                  "ZaklSP|Nesouhlasí vypočtený základ sociálního pojištění se zadaným",
                  "SPZa|Nesouhlasí vypočtené sociální pojištění se zadaným",
                  "Dan|Nesouhlasí vypočtená daň se zadanou"}},
                {"both tariffs, the monthly one validated",
                 {{"HodTarif", 100}},
                 "MesTarif",
                 {},
                 {"HodTarif|Pracovník by měl mít zadán pouze jeden tarif"}},
                {"insurer",
                 {{"Pojistovna", "999"}},
                 "Pojistovna",
                 {},
                 {"Pojistovna|Zkratka pojišťovny není v číselníku pojišťoven",
                  "Pojistovna|Zkratka zdravotní pojišťovny ve mzdě se neshoduje s pojišťovnou v personální kartě "
                  "pracovníka"}},
                {"no insurer",
                 {{"Pojistovna", QVariant()}},
                 "Pojistovna",
                 {},
                 {"Pojistovna|Zadejte zkratku pojišťovny",
                  "Pojistovna|Zkratka zdravotní pojišťovny ve mzdě se neshoduje s pojišťovnou v personální kartě "
                  "pracovníka"}},
                {"reliefs without a declaration",
                 {{"Prohlaseni", false}, {"DanSleva", 2070}},
                 "Prohlaseni",
                 {},
                 {"Prohlaseni|Prohlášení k dani v měsíční mzdě se neshoduje s údajem v personální kartě pracovníka",
                  "Prohlaseni|Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani"}},
                {"absence days above the month",
                 {{"OmluvAbsence", 31}, {"VylouceneDoby", 31}},
                 "VylouceneDoby",
                 {},
                 {"OmluvAbsence|Počet dnů Omluvené absence (záložka Pojistné, Alt+P) je větší jako maximální počet "
                  "dnů měsíce",
                  "VylouceneDoby|Počet dnů Vyloučené doby (záložka Pojistné, Alt+P) je větší jako maximální počet "
                  "dnů měsíce"}},
            });

        // Proposals the entered values fall short of, and amounts the calculation finds wrong.
        calc.Proposals.CaTypDanPr = QStringLiteral("S");
        calc.Proposals.CaDluh = 500;
        calc.Proposals.CaCistaMzda = -1;
        calc.Proposals.CaVyplata = -1;
        calc.Proposals.CaDobirka = -1;
        calc.Proposals.CaVHotovosti = 100;
        calc.Proposals.OmlAbsPr = 3;
        calc.Proposals.VylDobyPr = 2;
        const QString celou = QStringLiteral("NaUcet|Pracovník má v personální kartě nastaveno posílat celou mzdu na "
                                             "účet, v měsíční mzdě se ale má část mzdy vyplatit v hotovosti");
        const QString vyse = QStringLiteral(
            "NaUcet|Neshoduje se výše mzdy zasílané procovníkovi na účet s nastavenou výší v personální kartě");
        runCases(dm, *dm.taMzdy, &TPayrollChecks::CheckMzdyErrors, &TPayrollChecks::CheckMzdyWarnings, kWage,
                 {
                     {"tax kind Z against a proposal S gives two warnings",
                      {},
                      "TypDan",
                      {},
                      {"TypDan|Nesouhlasí vypočtený typ daně se zadaným",
                       "TypDan|Typ daně by měl být shodný s předepsaným typem"}},
                     {"deductions above the pay with an amount to the account",
                      {{"NaUcet", 1000}},
                      "NaUcet",
                      {},
                      {"NaUcet|Snižte pracovníkovi mzdu na účet", vyse}},
                     {"the account rules run for any field", {{"NaUcet", 1000}}, "Dan", {}, {vyse}},
                     {"whole record",
                      {{"NaUcet", 1000}, {"OmluvAbsence", 1}, {"VylouceneDoby", 1}, {"TypDan", "Z"}},
                      nullptr,
                      {},
                      // the calculated amounts are fields of the wage table, so their findings name them
                      {"CaDluh|Celková částka srážek je větší jako výplata pracovníka",
                       "NaUcet|Snižte pracovníkovi mzdu na účet", "TypDan|Nesouhlasí vypočtený typ daně se zadaným",
                       "TypDan|Typ daně by měl být shodný s předepsaným typem", "CaCistaMzda|Čistá mzda je záporná",
                       "CaVyplata|Výplata by neměla být záporná", "CaDobirka|Dobírka by neměla být záporná",
                       "OmluvAbsence|Počet dnů Omluvené absence (záložka Pojistné, Alt+P) je menší jako předpokládaný "
                       "počet dnů",
                       "VylouceneDoby|Vyloučené doby (záložka Pojistné, Alt+P) jsou menší jako předpokládaný počet dnů",
                       vyse}},
                     {"a closed wage keeps no account rule", {{"NaUcet", 1000}, {"Ukonceno", true}}, "Dan", {}, {}},
                 });

        // The card sends the whole wage to the account.
        dm.dbS()->ExecSQL(
            QStringLiteral("UPDATE %1 SET MzdaNaUcet = ? WHERE Prac = ?").arg(GetSqlTableName(*dm.taZamest)),
            {true, "P1"});
        dm.taZamest->Refresh();
        runCases(dm, *dm.taMzdy, &TPayrollChecks::CheckMzdyErrors, &TPayrollChecks::CheckMzdyWarnings, kWage,
                 {{"a cash part while the card sends all", {}, "Dan", {}, {celou}}});

        calc.Proposals = proposals();
        calc.Proposals.MissingLegal = QStringList{QStringLiteral("SrazkovaDan"), QStringLiteral("NDMax1")};
        runCases(dm, *dm.taMzdy, &TPayrollChecks::CheckMzdyErrors, &TPayrollChecks::CheckMzdyWarnings, kWage,
                 {{"legal parameters missing for the month",
                   {},
                   "Mesic",
                   {"Rok|Pro 4/2024 chybí v programu zákonné parametry mezd (SrazkovaDan, NDMax1)"},
                   {}}});
    });
}

// The combined check gives a record's warnings only when it has no error, and the full check clears the
// lists first; the two parts on their own give both.
TEST_F(MzdyChecks, AnErrorHidesTheWarningsOfTheCombinedCheckOnly)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        calc.Proposals = proposals();
        const TPayrollChecks checks(dm, &calc);
        dm.taMzdy->Insert();
        dm.NewMzda = 0;
        setValues(*dm.taMzdy, kWage);
        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetValue(0);
        dm.taMzdy->FieldByName(QStringLiteral("Odvod"))->SetValue(QStringLiteral("RUC"));

        TCheckLists lists;
        lists.Tips << TCheckEntry{QStringLiteral("stará"), nullptr};
        EXPECT_TRUE(checks.CheckMzdyFull(lists));
        EXPECT_EQ(texts(lists.Errors), QStringList{"Rok|Vyplňte rok"});
        EXPECT_TRUE(lists.Warnings.isEmpty());
        EXPECT_TRUE(lists.Tips.isEmpty());
        EXPECT_FALSE(checks.CheckMzdyTips(lists.Tips));

        TCheckList errors, warnings;
        EXPECT_TRUE(checks.CheckMzdyErrors(errors));
        EXPECT_TRUE(checks.CheckMzdyWarnings(warnings));
        EXPECT_EQ(texts(warnings),
                  QStringList{"Odvod|Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka"});

        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetValue(2024);
        EXPECT_TRUE(checks.CheckMzdy(lists));
        EXPECT_EQ(texts(lists.Errors), QStringList{"Rok|Vyplňte rok"}) << "the combined check does not clear";
        EXPECT_EQ(lists.Warnings.size(), 1);

        // Asked by its table, the wage runs its own rule set; a table without one reports nothing.
        EXPECT_TRUE(checks.CheckTableFull(*dm.taMzdy, lists));
        EXPECT_TRUE(lists.Errors.isEmpty());
        EXPECT_EQ(texts(lists.Warnings),
                  QStringList{"Odvod|Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka"});
        EXPECT_FALSE(checks.CheckTableFull(*dm.taFunkce, lists));
        EXPECT_TRUE(lists.Warnings.isEmpty());
        dm.taMzdy->Cancel();
    });
}

// Running a check moves no data set: the code lists, the cards and the wage stay on their records.
TEST_F(MzdyChecks, ACheckLeavesEveryDataSetWhereItWas)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        calc.Proposals = proposals();
        const TPayrollChecks checks(dm, &calc);
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P3"), {}));
        ASSERT_TRUE(dm.taPojist->Locate(QStringLiteral("Pojistovna"), QStringLiteral("O'Neil"), {}));
        dm.taOdvody->Last();
        const QVariant odvod = dm.taOdvody->FieldByName(QStringLiteral("Odvod"))->Value();
        dm.taMzdy->Insert();
        setValues(*dm.taMzdy, kWage);
        TCheckLists lists;
        checks.CheckMzdyFull(lists);
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P3"));
        EXPECT_EQ(dm.taPojist->FieldByName(QStringLiteral("Pojistovna"))->AsString(), QStringLiteral("O'Neil"));
        EXPECT_EQ(dm.taOdvody->FieldByName(QStringLiteral("Odvod"))->Value(), odvod);
        EXPECT_EQ(dm.taMzdy->State(), dsInsert);
        EXPECT_EQ(dm.taMzdy->FieldByName(QStringLiteral("Klic"))->AsInteger(), 2);
        dm.taMzdy->Cancel();
    });
}

// The check of a wage with a wrong category shows its warning in the discrepancy window, which takes the
// user to the category when the warning is chosen.
TEST_F(MzdyChecks, AWrongCategoryIsShownInTheDiscrepancyWindow)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        calc.Proposals = proposals();
        QStringList focused;
        TNesrovnalostiServices::Window = [](TNesrovnalostiModel &model) {
            QStringList errors, warnings;
            for (int row = 0; row < model.rowCount(); ++row)
                (model.IsWarning(row) ? warnings : errors) << model.Entry(row).Text;
            int index = -1;
            bool isWarning = false;
            TNesrovnalostiAnswer answer;
            answer.Ok = ShowErrorWarningList(model.Caption(), &errors, &warnings, index, isWarning) == mrOk;
            answer.Index = answer.Ok ? (isWarning ? int(errors.size()) + index : index) : -1;
            return answer;
        };
        TNesrovnalostiServices::FocusField = [&](TField &field) { focused << field.FieldName(); };

        dm.taMzdy->Insert();
        setValues(*dm.taMzdy, kWage);
        dm.taMzdy->FieldByName(QStringLiteral("Odvod"))->SetValue(QStringLiteral("RUC"));
        TCheckLists lists;
        TPayrollChecks(dm, &calc).CheckMzdyFull(lists);

        QStringList shown;
        bool ignoreOffered = false;
        WhenShown<TfmMsgList>([&](TfmMsgList &window) {
            shown << window.Caption();
            for (int row = 0; row < window.lbMsgs->count(); ++row)
                shown << window.lbMsgs->item(row)->text();
            ignoreOffered = window.btIgnorovat->isVisible();
            window.lbMsgs->setCurrentRow(0);
            window.btOpravit->click();
        });
        EXPECT_TRUE(ShowNesrovnalosti(QStringLiteral("Měsíční mzdy"), lists.Errors, lists.Warnings))
            << "the user chose the warning to correct it";
        EXPECT_EQ(shown, (QStringList{"Nesrovnalosti - Měsíční mzdy",
                                      "Kategorie ve mzdě se neshoduje s kategorií v personální kartě pracovníka"}));
        EXPECT_TRUE(ignoreOffered);
        EXPECT_EQ(focused, QStringList{"Odvod"});
        dm.taMzdy->Cancel();
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
    });
}
