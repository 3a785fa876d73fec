#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"

#include "lib/datasets/FDBTable.h"

namespace {

using ZamestChecks = PayrollChecksFixture;

const QString kPrac = QStringLiteral("Prac|Nezadané označení pracovníka. Zadejte zkratku.");
const QString kSazba = QStringLiteral("U pokut a sankcí zadejte částku záporně");

// The card's children are typed under the card of P1.
void gotoCard(TdmM &dm)
{
    ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P1"), {}));
}

} // namespace

TEST_F(ZamestChecks, EmployeeCard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        const TValues valid{{"Prac", "P9"},
                            {"KrestniJmeno", "Jan"},
                            {"Prijmeni", "Novák"},
                            {"RodinnyStav", "S"},
                            {"PracPravVztah", "M"},
                            {"Pojistovna", "111"},
                            {"Odvod", "Z"},
                            {"Funkce", "UCT"},
                            {"Pracoviste", "KANC"},
                            {"Vzdelani", "SS"},
                            {"Trida", "01"},
                            {"TydUvazDnu", 5},
                            {"TydUvazHod", 40},
                            {"HodTarif", 0},
                            {"MesTarif", 25000},
                            {"PrumVydelek", 150},
                            {"BaUcet", "19-2000145399"},
                            {"KodBanky", "0800"},
                            {"DatumNastupu", QDate(2024, 1, 1)}};
        const QString jedenTarif = QStringLiteral("HodTarif|Pracovník by měl mít zadán pouze jeden tarif");
        runCases(
            dm, *dm.taZamest, &TPayrollChecks::CheckZamestErrors, &TPayrollChecks::CheckZamestWarnings, valid,
            {
                {"valid", {}, nullptr, {}, {}},
                {"a card with only its code",
                 {{"KrestniJmeno", QVariant()},
                  {"Prijmeni", QVariant()},
                  {"RodinnyStav", QVariant()},
                  {"PracPravVztah", QVariant()},
                  {"Pojistovna", QVariant()},
                  {"Odvod", QVariant()},
                  {"Funkce", QVariant()},
                  {"Pracoviste", QVariant()},
                  {"Vzdelani", QVariant()},
                  {"Trida", QVariant()},
                  {"TydUvazDnu", 0},
                  {"TydUvazHod", 0},
                  {"MesTarif", 0},
                  {"PrumVydelek", 0},
                  {"BaUcet", QVariant()},
                  {"KodBanky", QVariant()},
                  {"VarSym", "1"},
                  {"KonSym", "2"},
                  {"SpecSym", "3"}},
                 nullptr,
                 {},
                 {"KrestniJmeno|Zadejte křestní jméno pracovníka", "Prijmeni|Zadejte přijmení pracovníka",
                  "RodinnyStav|Vyplňte zkratku rodinného stavu",
                  "PracPravVztah|Vyplňte zkratku pracovněprávního vztahu, záložka Pracovní poměr (Alt+P)",
                  "PracPravVztah|Zkratka pracovněprávního vztahu může být P nebo M",
                  "Pojistovna|Zadejte zkratku pojišťovny. Zkratka pojišťovny je na záložce \"Zařazení\" (Alt+A)",
                  "Odvod|Nevyplněná zkratka kategorií (odvodů)", "TydUvazDnu|Zadejte denní úvazek",
                  "TydUvazHod|Zadejte hodinový úvazek", "HodTarif|Vyplňte hodinový nebo měsíční platový tarif",
                  "PrumVydelek|Zadejte pracovníkovi průměrný výdělek (průměr pro výpočet náhrad a příplatků), záložka "
                  "Pracovní poměr (Alt+P)"}},
                {"errors: code and symbols",
                 {{"Prac", " "}, {"VarSym", "1/2"}, {"SpecSym", "x"}, {"KonSym", "y"}},
                 nullptr,
                 {kPrac, "VarSym|Chybný nenumerický znak ve variabilním symbolu. Zadejte pouze číslice (0..9).",
                  "SpecSym|Chybný nenumerický znak ve specifickém symbolu. Zadejte pouze číslice (0..9).",
                  "KonSym|Chybný nenumerický znak v konstantním symbolu. Zadejte pouze číslice (0..9)."},
                 {}},
                {"codes not in their lists",
                 {{"RodinnyStav", "X"},
                  {"PracPravVztah", "Z"},
                  {"Pojistovna", "999"},
                  {"Odvod", "NIC"},
                  {"Funkce", "X"},
                  {"Pracoviste", "X"},
                  {"Vzdelani", "X"},
                  {"Trida", "77"}},
                 nullptr,
                 {},
                 {"RodinnyStav|Zkratka stavu není v číselníku rodinných stavů",
                  "PracPravVztah|Zkratka pracovněprávního vztahu může být P nebo M",
                  "Pojistovna|Zkratka zdravotní pojišťovny není v číselníku pojišťoven. Zkratka pojišťovny je na "
                  "záložce \"Zařazení\" (Alt+A)",
                  "Odvod|Zkratka kategorie není v seznamu kategorií (odvodů). Zkratku najdete na záložce \"Zařazení\" "
                  "(Alt+A)",
                  "Funkce|Zkratka funkce není v číselníku", "Pracoviste|Zkratka pracoviště není v číselníku",
                  "Vzdelani|Zkratka vzdělání není v číselníku", "Trida|Zkratka platové třídy není v číselníku"}},
                {"a code with an apostrophe is found", {{"Pojistovna", "O'Neil"}}, nullptr, {}, {}},
                {"a code with a blank is found", {{"Funkce", "U C"}}, nullptr, {}, {}},
                {"a code that differs in case is not",
                 {{"Funkce", "u c"}},
                 "Funkce",
                 {},
                 {"Funkce|Zkratka funkce není v číselníku"}},
                {"pay class 00 without a look-up", {{"Trida", "00"}}, nullptr, {}, {}},
                {"a category without health insurance asks for no insurer",
                 {{"Odvod", "BEZ"}, {"Pojistovna", "999"}},
                 nullptr,
                 {},
                 {}},
                {"dates",
                 {{"DatumUkonceni", QDate(2023, 12, 31)}},
                 "DatumNastupu",
                 {},
                 {"DatumUkonceni|Datum ukončení je dřívější jak datum nástupu do pracovního poměru"}},
                {"seven days pass", {{"TydUvazDnu", 7}}, nullptr, {}, {}},
                {"seven and a half do not",
                 {{"TydUvazDnu", 7.5}},
                 nullptr,
                 {},
                 {"TydUvazDnu|Týdenní úvazek nemůže být větší jako 7 dnů"}},
                {"both tariffs", {{"HodTarif", 150}}, nullptr, {}, {jedenTarif}},
                {"both tariffs, the monthly one validated", {{"HodTarif", 150}}, "MesTarif", {}, {jedenTarif}},
                {"the wage to an account without one",
                 {{"MzdaNaUcet", true}, {"BaUcet", QVariant()}, {"KodBanky", QVariant()}},
                 "MzdaNaUcet",
                 {},
                 {"BaUcet|Pokud chcete posílat mzdu na účet, vyplňte bankovní účet"}},
                {"bank",
                 {{"BaUcet", "1234567890"}, {"KodBanky", "9999"}},
                 nullptr,
                 {},
                 {"BaUcet|Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.",
                  "KodBanky|Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank."}},
                {"one field runs its rules only",
                 {{"Prijmeni", QVariant()}, {"Odvod", QVariant()}},
                 "Prijmeni",
                 {},
                 {"Prijmeni|Zadejte přijmení pracovníka"}},
            });
    });
}

TEST_F(ZamestChecks, ChildTablesOfTheCard)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        gotoCard(dm);
        const QString absenceTypes = QStringLiteral("TypSkladby|Při použití druhu \"A\" může být typ \"N\", \"U\", "
                                                    "\"O\", \"M\", \"P\", \"E\", \"R\", \"C\" nebo \"D\"");
        runCases(
            dm, *dm.taZa2OpSloz, &TPayrollChecks::CheckOpSlozErrors, &TPayrollChecks::CheckOpSlozWarnings,
            {{"Prac", "P1"},
             {"Skladba", "NEM"},
             {"DruhSkladby", "A"},
             {"TypSkladby", "N"},
             {"Druh", "MZ"},
             {"UcetMD", "331000"}},
            {
                {"valid", {}, nullptr, {}, {}},
                {"absence of type V passes", {{"TypSkladby", "V"}}, nullptr, {}, {}},
                {"absence of type D passes", {{"TypSkladby", "D"}}, nullptr, {}, {}},
                {"absence of type Z", {{"TypSkladby", "Z"}}, nullptr, {absenceTypes}, {}},
                {"kind and code",
                 {{"Prac", QVariant()}, {"Druh", "NIC"}, {"DruhSkladby", "Q"}},
                 nullptr,
                 {kPrac, "Druh|Chybný druh účtování NIC. Opravte druh nebo jej doplňte do seznamu druhů.",
                  "DruhSkladby|Druh složky může být \"P\", \"N\", \"S\", \"A\", nebo \"D\""},
                 {}},
                {"warnings",
                 {{"UcetD", "999999"}, {"Skladba", "NIC"}, {"DruhSkladby", "N"}, {"TypSkladby", "S"}, {"Sazba", 10}},
                 nullptr,
                 {},
                 {"UcetD|Zadaný účet není v účtovém rozvrhu", "Skladba|Zkratka skladby není v číselníku",
                  "Sazba|Pro náhrady nevyplňujte údaj sazba", "Sazba|" + kSazba}},
            });

        const QString absenceOnly =
            QStringLiteral("Skladba|V archivu nepřítomností musí být skladba pouze typu \"Nepřítomnost\"");
        runCases(
            dm, *dm.taZa2Nesch, &TPayrollChecks::CheckNeschErrors, &TPayrollChecks::CheckNeschWarnings,
            {{"Prac", "P1"}, {"Skladba", "NEM"}, {"TypSkladby", "N"}},
            {
                {"valid", {}, nullptr, {}, {}},
                {"unknown component",
                 {{"Skladba", "NIC"}},
                 nullptr,
                 {"Skladba|Zkratka skladby není v číselníku", absenceOnly},
                 {}},
                {"a supplement", {{"Skladba", "PRES"}}, nullptr, {absenceOnly}, {}},
                {"wrong type",
                 {{"TypSkladby", "X"}},
                 nullptr,
                 {"TypSkladby|Typ skladby u nepřítomnosti může být pouze \"N\", \"U\", \"O\", \"M\", \"P\", \"E\", "
                  "\"R\", \"C\" nebo \"D\""},
                 {}},
            });

        runCases(dm, *dm.taZa2ArMz, &TPayrollChecks::CheckArMzErrors, &TPayrollChecks::CheckArMzWarnings,
                 {{"Klic", 900}, {"Prac", "P1"}, {"Rok", 2005}, {"Mesic", 12}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"month and year",
                      {{"Mesic", 0}, {"Rok", 1989}},
                      nullptr,
                      {"Mesic|Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12.", "Rok|Chybně zadaný rok"},
                      {}},
                     {"no employee", {{"Prac", QVariant()}}, "Prac", {kPrac}, {}},
                 });

        const QString noDeclaration =
            QStringLiteral("MesCastka|Nelze uplatnit nezdanitelné částky bez sepsaného prohlášení k dani");
        const QString yearly = QStringLiteral(
            "RocCastka|Vyplněná roční odčitatelná částka se promítne ve výpočtu daně z příjmů fyzických osob ze "
            "závislé činnosti při ročním zúčtování daně. Roční odčitatelnou částku nezadávejte u měsíčních "
            "odčitatelných částek, které do vyúčtování vstupují z měsíčních mezd. Pokud vyplníte roční odčitatelnou "
            "částku, tato se znovu přičte ke všem měsíčním částkám.");
        runCases(dm, *dm.taZa2OpNezdC, &TPayrollChecks::CheckOpNezdCErrors, &TPayrollChecks::CheckOpNezdCWarnings,
                 {{"Klic", 901}, {"Prac", "P1"}, {"Rok", 2024}, {"Typ", "Z"}, {"MesCastka", 2570}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"kind X names the sixteen letters",
                      {{"Typ", "X"}, {"Rok", 0}},
                      nullptr,
                      {"Typ|Druh nezdanitelné části základu daně může být \"Z\", \"D\", \"N\", \"C\", \"P\", \"T\", "
                       "\"S\", \"A\", \"E\", \"I\", \"O\", \"U\", \"V\", \"L\", \"M\" nebo \"R\". Vyberte ze seznamu.",
                       "Rok|Vyplňte rok"},
                      {}},
                     {"yearly and monthly amounts", {{"RocCastka", 1000}}, nullptr, {}, {yearly}},
                     {"the yearly rule only for the whole record", {{"RocCastka", 1000}}, "MesCastka", {}, {}},
                     {"the warnings not for another field", {{"RocCastka", 1000}}, "Typ", {}, {}},
                 });
        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("Prohlaseni"))->SetValue(false);
        runCases(dm, *dm.taZa2OpNezdC, &TPayrollChecks::CheckOpNezdCErrors, &TPayrollChecks::CheckOpNezdCWarnings,
                 {{"Klic", 901}, {"Prac", "P1"}, {"Rok", 2024}, {"Typ", "Z"}, {"MesCastka", 2570}},
                 {{"the card being edited has no declaration", {}, "MesCastka", {}, {noDeclaration}}});
        dm.taZamest->Cancel();

        runCases(dm, *dm.taZa2OpSr, &TPayrollChecks::CheckOpSrErrors, &TPayrollChecks::CheckOpSrWarnings,
                 {{"Klic", 902},
                  {"Prac", "P1"},
                  {"Firma", "SOUD"},
                  {"BaUcet", "19-2000145399"},
                  {"KodBanky", "0800"},
                  {"PlatnostOd", QDate(2024, 1, 1)},
                  {"PlatnostDo", QDate(2024, 12, 31)}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"ends before it starts",
                      {{"PlatnostDo", QDate(2023, 12, 31)}},
                      "PlatnostOd",
                      {},
                      {"PlatnostDo|Datum začátku platnosti je větší jako datum ukončení"}},
                     {"ends before an empty start",
                      {{"PlatnostOd", QVariant()}, {"PlatnostDo", QDate(2023, 1, 1)}},
                      nullptr,
                      {},
                      {}},
                     {"errors",
                      {{"Prac", QVariant()}, {"SpecSym", "x"}, {"Druh", "NIC"}},
                      nullptr,
                      {kPrac, "SpecSym|Chybný nenumerický znak ve specifickém symbolu. Zadejte pouze číslice (0..9).",
                       "Druh|Chybný druh účtování NIC. Opravte druh nebo jej doplňte do seznamu druhů."},
                      {}},
                     {"warnings",
                      {{"UcetMD", "999999"}, {"Firma", "NIKDO"}, {"BaUcet", "1234567890"}, {"KodBanky", "9"}},
                      nullptr,
                      {},
                      {"UcetMD|Zadaný účet není v účtovém rozvrhu", "Firma|Zkratka firmy by měla být v seznamu firem",
                       "BaUcet|Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.",
                       "KodBanky|Neznámý kód banky 9. Opravte kód banky, nebo jej doplňte do seznamu bank."}},
                 });

        runCases(dm, *dm.taZa2Deti, &TPayrollChecks::CheckDetiErrors, &TPayrollChecks::CheckDetiWarnings,
                 {{"Prac", "P1"}, {"Jmeno", "Ema"}, {"RC", "195101/0005"}, {"Narozeni", QDate(2019, 1, 1)}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"missing",
                      {{"Prac", QVariant()}, {"RC", QVariant()}, {"Narozeni", QVariant()}},
                      nullptr,
                      {kPrac},
                      {"RC|Rodné číslo by mělo být vyplněno", "Narozeni|Datum narození by mělo být vyplněno"}},
                 });
        runCases(dm, *dm.taZa2Dovol, &TPayrollChecks::CheckDovolErrors, &TPayrollChecks::CheckDovolWarnings,
                 {{"Prac", "P1"}, {"Rok", 2025}, {"Narok", 25}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"missing",
                      {{"Prac", QVariant()}, {"Rok", 0}, {"Narok", 0}},
                      nullptr,
                      {kPrac},
                      {"Narok|Nárok na dovolenou by měl být větší jak 0", "Rok|Vyplňte rok"}},
                 });
        runCases(dm, *dm.taZa2Prijm, &TPayrollChecks::CheckPrijmErrors, &TPayrollChecks::CheckPrijmWarnings,
                 {{"Prac", "P1"}, {"Prijmeni", "Velká"}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"missing",
                      {{"Prac", QVariant()}, {"Prijmeni", QVariant()}},
                      nullptr,
                      {kPrac},
                      {"Prijmeni|Příjmení by mělo být vyplněno"}},
                 });
    });
}
