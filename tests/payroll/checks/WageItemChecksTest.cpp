#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollRowCheck.h"

#include "ledger/posting/PostingSettings.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

namespace {

using WageItemChecks = PayrollChecksFixture;

const QString kNoWage = QStringLiteral("KlicMzdy|Zadejte nejprve mesíční mzdu");
const QString kNotListed = QStringLiteral("Skladba|Skladba musí být v číselníku skladeb");
const QString kDruh = QStringLiteral("Druh|Chybný druh účtování NIC. Opravte druh nebo jej doplňte do seznamu druhů.");
const QString kUcet = QStringLiteral("UcetMD|Zadaný účet není v účtovém rozvrhu");
const QString kPrumer = QStringLiteral("PrumVydelek|Vyplňte průměrný výdělek");

QString mismatch(const char *kind, const char *page)
{
    return QStringLiteral("Skladba|Chybně vybraný druh mzdy. Vámi pořizovaný druh mzdy %1 zadáte na záložce %2.")
        .arg(QString::fromUtf8(kind), QString::fromUtf8(page));
}

void setMalaOrg(TdmM &dm, bool mala)
{
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET MalaOrg = ?").arg(GetSqlTableName(*dm.taMParZpr)), {mala});
    dm.taMParZpr->Refresh();
}

} // namespace

TEST_F(WageItemChecks, DeductionsBenefitsStatementAndNonTaxableParts)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        gotoWage(dm);
        runCases(dm, *dm.taMz2Srazky, &TPayrollChecks::CheckSrazkyErrors, &TPayrollChecks::CheckSrazkyWarnings,
                 {{"Klic", 10},
                  {"KlicMzdy", 1},
                  {"Firma", "SOUD"},
                  {"Druh", "MZ"},
                  {"UcetMD", "331000"},
                  {"BaUcet", "19-2000145399"},
                  {"KodBanky", "0800"}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"typed before the wage has a key", {{"KlicMzdy", QVariant()}}, nullptr, {kNoWage}, {}},
                     {"errors",
                      {{"VarSym", "v"}, {"SpecSym", "s"}, {"KonSym", "k"}, {"Druh", "NIC"}},
                      nullptr,
                      {"VarSym|Chybný nenumerický znak ve variabilním symbolu. Zadejte pouze číslice (0..9).",
                       "SpecSym|Chybný nenumerický znak ve specifickém symbolu. Zadejte pouze číslice (0..9).",
                       "KonSym|Chybný nenumerický znak v konstantním symbolu. Zadejte pouze číslice (0..9).", kDruh},
                      {}},
                     {"warnings",
                      {{"UcetMD", "999999"}, {"Firma", "NIKDO"}, {"BaUcet", "1234567890"}, {"KodBanky", "1"}},
                      nullptr,
                      {},
                      {kUcet, "Firma|Zadaná firma není v adresáři firem",
                       "BaUcet|Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.",
                       "KodBanky|Neznámý kód banky 1. Opravte kód banky, nebo jej doplňte do seznamu bank."}},
                 });
        runCases(dm, *dm.taMz2Davky, &TPayrollChecks::CheckDavkyErrors, &TPayrollChecks::CheckDavkyWarnings,
                 {{"Klic", 11}, {"KlicMzdy", 1}, {"Skladba", "NEM"}, {"Nazev", "Nemocenská"}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"all",
                      {{"KlicMzdy", 0}, {"Skladba", "NIC"}, {"Druh", "NIC"}, {"UcetMD", "999999"}, {"Nazev", " "}},
                      nullptr,
                      {kNoWage, "Skladba|Zkratka skladby není v číselníku", kDruh},
                      {kUcet, "Nazev|Název dávky by měl být vyplněn"}},
                 });
        runCases(dm, *dm.taMz2Vykaz, &TPayrollChecks::CheckVykazErrors, &TPayrollChecks::CheckVykazWarnings,
                 {{"Klic", 12}, {"KlicMzdy", 1}, {"Prace", "KOP"}, {"Datum", QDate(2024, 4, 2)}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"all",
                      {{"KlicMzdy", QVariant()}, {"Prace", "NIC"}, {"Datum", QVariant()}},
                      nullptr,
                      {kNoWage},
                      {"Prace|Zkratka práce není v číselníku", "Datum|Datum není zadáno"}},
                 });

        calc.Mesicni = 2070;
        const QString mena = LoadFirmaMena(*dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L))->dbS());
        const auto amount = [&](const char *kind) {
            return QStringLiteral("Castka|Pro rok 2024 je pro druh %1 nastavena v parametrech částka %2 %3")
                .arg(QLatin1String(kind), FormatN(2070), mena);
        };
        runCases(dm, *dm.taMz2NezdC, &TPayrollChecks::CheckNezdCErrors, &TPayrollChecks::CheckNezdCWarnings,
                 {{"Klic", 13}, {"KlicMzdy", 1}, {"Typ", "Z"}, {"Castka", 2070}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"kind X",
                      {{"Typ", "X"}},
                      nullptr,
                      {"Typ|Druh nezdanitelné části základu daně může být \"Z\", \"D\", \"N\", \"C\", \"P\", \"T\", "
                       "\"S\", \"A\", \"E\", \"I\", \"O\", \"U\", \"V\", \"L\", \"M\" nebo \"R\". Vyberte ze seznamu."},
                      {}},
                     {"a relief off its amount", {{"Castka", 2000}}, nullptr, {}, {amount("Z")}},
                     {"a child at twice the amount", {{"Typ", "D"}, {"Castka", 4140}}, nullptr, {}, {}},
                     {"a child at three times", {{"Typ", "D"}, {"Castka", 6210}}, nullptr, {}, {amount("D")}},
                     {"a deduction of its own amount", {{"Typ", "U"}, {"Castka", 99}}, nullptr, {}, {}},
                     {"not for another field", {{"Castka", 2000}}, "Typ", {}, {}},
                 });
        dm.taMzdy->Edit();
        dm.taMzdy->FieldByName(QStringLiteral("Prohlaseni"))->SetValue(false);
        runCases(dm, *dm.taMz2NezdC, &TPayrollChecks::CheckNezdCErrors, &TPayrollChecks::CheckNezdCWarnings,
                 {{"Klic", 13}, {"KlicMzdy", 1}, {"Typ", "Z"}, {"Castka", 2070}},
                 {{"the right amount without a declaration",
                   {},
                   "Castka",
                   {},
                   {"Castka|Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani"}}});
        dm.taMzdy->Cancel();
    });
}

TEST_F(WageItemChecks, Absences)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        gotoWage(dm);
        setMalaOrg(dm, false); // a new company's parameters make it a small organisation
        calc.CastkaPr = 1200;
        const TValues valid{{"Klic", 20},
                            {"KlicMzdy", 1},
                            {"Skladba", "NEM"},
                            {"TypSkladby", "N"},
                            {"DatumOd", QDate(2024, 4, 2)},
                            {"DatumDo", QDate(2024, 4, 5)},
                            {"Dny", 4},
                            {"HodZac", 8},
                            {"HodKon", 8},
                            {"DnyOCR", 9},
                            {"Castka", 1200}};
        runCases(
            dm, *dm.taMz2Neodpr, &TPayrollChecks::CheckNeodprErrors, &TPayrollChecks::CheckNeodprWarnings, valid,
            {
                {"valid", {}, nullptr, {}, {}},
                {"a supplement chosen", {{"Skladba", "PRES"}}, nullptr, {mismatch("Příplatek", "Příplatky")}, {}},
                {"an unknown component",
                 {{"Skladba", "NIC"}},
                 nullptr,
                 {"Skladba|Zkratka skladby není v číselníku", mismatch("", "")},
                 {}},
                {"errors",
                 {{"TypSkladby", "Z"}, {"KonSym", "k"}, {"Druh", "NIC"}},
                 nullptr,
                 {"TypSkladby|Typ skladby u nepřítomnosti může být pouze \"N\", \"U\", \"O\", \"M\", \"P\", \"E\", "
                  "\"R\", \"C\" nebo \"D\"",
                  "KonSym|Chybný nenumerický znak v konstantním symbolu. Zadejte pouze číslice (0..9).", kDruh},
                 {}},
                {"hours above the daily load",
                 {{"HodZac", 9}, {"HodKon", 8.5}},
                 nullptr,
                 {},
                 {"HodZac|Počet hodin na začátku nepřítomnosti je větší jako pracovní úvazek zaměstnance",
                  "HodKon|Počet hodin na konci nepřítomnosti je větší jako pracovní úvazek zaměstnance"}},
                {"care days of the marital state",
                 {{"DnyOCR", 10}},
                 nullptr,
                 {},
                 {"DnyOCR|Počet dnů pro OČR nesouhlasí s předpokládaným počtem dnů"}},
                {"30 January to 2 February",
                 {{"DatumOd", QDate(2024, 1, 30)}, {"DatumDo", QDate(2024, 2, 2)}},
                 nullptr,
                 {},
                 {"DatumOd|Začátek a konec nepřítomnosti musí být ve stejném měsíci"}},
                {"30 January to 2 February, four days expected",
                 {{"DatumOd", QDate(2024, 1, 30)}, {"DatumDo", QDate(2024, 2, 2)}, {"Dny", 3}},
                 "Dny",
                 {},
                 {"Dny|Počet dnů pro OSSZ nesouhlasí s předpokládaným počtem dnů"}},
                {"ends before it starts",
                 {{"DatumOd", QDate(2024, 4, 5)}, {"DatumDo", QDate(2024, 4, 2)}},
                 "DatumOd",
                 {},
                 {"DatumOd|Konec nepřítomnosti je mladšího data nez začátek"}},
                {"no start",
                 {{"DatumOd", QVariant()}, {"Dny", 0}},
                 nullptr,
                 {},
                 {"DatumOd|Vyplňte začátek nepřítomnosti"}},
                {"no end", {{"DatumDo", QVariant()}, {"Dny", 0}}, nullptr, {}, {"DatumDo|Vyplňte konec nepřítomnosti"}},
                {"benefit off its proposal",
                 {{"Castka", 1000}, {"UcetMD", "999999"}},
                 nullptr,
                 {},
                 {kUcet, "Castka|Vypčtená částka nemocenské dávky nesouhlasí se zadanou"}},
            });

        setMalaOrg(dm, true);
        runCases(dm, *dm.taMz2Neodpr, &TPayrollChecks::CheckNeodprErrors, &TPayrollChecks::CheckNeodprWarnings, valid,
                 {
                     {"a small organisation with an amount",
                      {},
                      nullptr,
                      {"Castka|U malé organizace nezadávejte částku"},
                      {}},
                     {"a small organisation: accounts only",
                      {{"Castka", 0}, {"UcetMD", "999999"}, {"HodZac", 12}, {"DnyOCR", 1}, {"DatumDo", QVariant()}},
                      nullptr,
                      {},
                      {kUcet}},
                 });
        setMalaOrg(dm, false);
    });
}

TEST_F(WageItemChecks, SupplementsCompensationsAndComponents)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        gotoWage(dm);
        runCases(dm, *dm.taMz2Pripl, &TPayrollChecks::CheckPriplErrors, &TPayrollChecks::CheckPriplWarnings,
                 {{"Klic", 30}, {"KlicMzdy", 1}, {"Skladba", "PRES"}, {"TypSkladby", "P"}, {"PrumVydelek", 180}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     // the chosen component brings its own type, which a supplement cannot have either
                     {"a compensation chosen",
                      {{"Skladba", "DOV"}},
                      nullptr,
                      {mismatch("Náhrada", "Náhrady"), "TypSkladby|Typ musí být platný pro příplatky"},
                      {}},
                     {"an empty component", {{"Skladba", QVariant()}}, nullptr, {mismatch("", "")}, {}},
                     {"an unknown component",
                      {{"Skladba", "NIC"}, {"TypSkladby", "X"}},
                      nullptr,
                      {kNotListed, mismatch("", ""), "TypSkladby|Typ musí být platný pro příplatky"},
                      {}},
                     {"typed before the wage has a key",
                      {{"KlicMzdy", QVariant()}, {"PrumVydelek", 0}},
                      nullptr,
                      {kNoWage},
                      {kPrumer}},
                 });

        runCases(
            dm, *dm.taMz2Nahr, &TPayrollChecks::CheckNahrErrors, &TPayrollChecks::CheckNahrWarnings,
            {{"Klic", 31},
             {"KlicMzdy", 1},
             {"Skladba", "DOV"},
             {"TypSkladby", "D"},
             {"PrumVydelek", 180},
             {"Hod", 8},
             {"Celkem", 1440}},
            {
                {"valid", {}, nullptr, {}, {}},
                {"errors",
                 {{"Skladba", "PREM"}, {"TypSkladby", "C"}, {"PrumVydelek", 0}},
                 nullptr,
                 {mismatch("Mzdová složka", "Ostatní složky mzdy"), "TypSkladby|Typ musí být platný pro náhrady",
                  kPrumer},
                 {kPrumer}},
                {"hours without a total", {{"Celkem", 0}}, nullptr, {}, {"Celkem|Vyplňte celkovou částku za náhrady."}},
            });
        // The holiday balance of 2024 (20 days) is used up by the wages, 5 of them by this compensation.
        calc.DovolenaDoMesice = 20;
        calc.PuvodniDny = 5;
        const QString overdrawn = QStringLiteral("Dny|Pracovník čerpá více dovolené, než na jakou má nárok");
        runCases(dm, *dm.taMz2Nahr, &TPayrollChecks::CheckNahrErrors, &TPayrollChecks::CheckNahrWarnings,
                 {{"Klic", 31},
                  {"KlicMzdy", 1},
                  {"Skladba", "DOV"},
                  {"TypSkladby", "D"},
                  {"PrumVydelek", 180},
                  {"Hod", 8},
                  {"Celkem", 1440}},
                 {
                     {"edited from 5 to 6 days", {{"Dny", 6}}, nullptr, {}, {overdrawn}},
                     {"told whatever field is validated", {{"Dny", 6}}, "Hod", {}, {overdrawn}},
                     {"kept at 5 days", {{"Dny", 5}}, nullptr, {}, {}},
                 });
        {
            // Not being changed, the compensation is not held against the balance.
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, KlicMzdy, Skladba, TypSkladby, PrumVydelek, Hod, "
                                             "Celkem, Dny) VALUES (31, 1, 'DOV', 'D', 180, 8, 1440, 9)")
                                  .arg(GetSqlTableName(*dm.taMz2Nahr)));
            dm.taMz2Nahr->Refresh();
            ASSERT_TRUE(dm.taMz2Nahr->Locate(QStringLiteral("Klic"), 31, {}));
            TCheckList warnings;
            EXPECT_FALSE(TPayrollChecks(dm, &calc).CheckNahrWarnings(warnings));
        }

        calc.Slozka = 1500;
        runCases(dm, *dm.taMz2Slozky, &TPayrollChecks::CheckSlozkyErrors, &TPayrollChecks::CheckSlozkyWarnings,
                 {{"Klic", 32},
                  {"KlicMzdy", 1},
                  {"Skladba", "PREM"},
                  {"TypSkladby", "P"},
                  {"Zaklad", 30000},
                  {"Sazba", 5},
                  {"Celkem", 1500}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"errors",
                      {{"Skladba", "NEM"}, {"TypSkladby", "D"}},
                      nullptr,
                      {mismatch("Nepřítomnost (absence)", "Nepřítomnost"), "TypSkladby|Typ musí být platný pro složky"},
                      {}},
                     {"a bonus off its expected amount",
                      {{"Celkem", 1000}},
                      "Celkem",
                      {},
                      {"Celkem|Předpokládaná celková částka je " + FormatN(1500) + ". Stávající částka je " +
                       FormatN(1000) + "."}},
                     {"a positive sanction",
                      {{"TypSkladby", "S"}, {"Celkem", 100}},
                      nullptr,
                      {},
                      {"Celkem|U pokut a sankcí zadejte částku záporně"}},
                     {"not for another field", {{"Celkem", 1000}}, "Sazba", {}, {}},
                     {"an unknown component", {{"Skladba", "NIC"}}, nullptr, {kNotListed, mismatch("", "")}, {}},
                 });
    });
}
