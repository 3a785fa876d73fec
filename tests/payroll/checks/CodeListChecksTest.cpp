#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollRowCheck.h"

#include "lib/datasets/FDBTable.h"

namespace {

using CodeListChecks = PayrollChecksFixture;

const QString kVarSym = QStringLiteral("Chybný nenumerický znak ve variabilním symbolu. Zadejte pouze číslice (0..9).");
const QString kKonSym = QStringLiteral("Chybný nenumerický znak v konstantním symbolu. Zadejte pouze číslice (0..9).");
const QString kSpecSym =
    QStringLiteral("Chybný nenumerický znak ve specifickém symbolu. Zadejte pouze číslice (0..9).");

} // namespace

TEST(PayrollWageComponentTypes, EachKindAllowsItsTypesAndJudgesNoOtherKind)
{
    const struct
    {
        bool (*test)(const QString &, const QString &);
        const char *kind;
        const char *allowed;
    } kinds[] = {{IsChybnyTypP, "P", "PC"},
                 {IsChybnyTypN, "N", "DPSO"},
                 {IsChybnyTypS, "S", "POS"},
                 {IsChybnyTypA, "A", "NOCMPVDUER"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString typ(QLatin1Char{letter});
            EXPECT_EQ(k.test(QLatin1String(k.kind), typ), !QLatin1String(k.allowed).contains(typ)) << letter;
            EXPECT_FALSE(k.test(QStringLiteral("X"), typ)) << "another kind is never judged";
        }
        EXPECT_TRUE(k.test(QLatin1String(k.kind), QString())) << "an empty type is wrong";
        EXPECT_TRUE(k.test(QLatin1String(k.kind), QLatin1String(k.allowed).left(1) + QLatin1Char('X')))
            << "the whole type is compared";
    }
}

TEST_F(CodeListChecks, ParametersAndPostingRows)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        const QString different = QStringLiteral(
            "DoklRadaZ|Dokladová řada pro pohledávky mezd musí být jiná jako dokladová řada pro závazky mezd");
        runCases(dm, *dm.taMParZpr, &TPayrollChecks::CheckMParZprErrors, &TPayrollChecks::CheckMParZprWarnings,
                 {{"DenVyplaty", 15}, {"DoklRadaU", "MZU"}, {"DoklRadaP", "MZP"}, {"DoklRadaZ", "MZZ"}},
                 {
                     {"valid", {}, nullptr, {}, {}, true},
                     {"pay day 0",
                      {{"DenVyplaty", 0}},
                      nullptr,
                      {},
                      {"DenVyplaty|Den výplaty nemůže být " + FormatN(0) + ". Zadejte den v rozsahu 1 až 31."},
                      true},
                     {"pay day 32",
                      {{"DenVyplaty", 32}},
                      nullptr,
                      {},
                      {"DenVyplaty|Den výplaty nemůže být " + FormatN(32) + ". Zadejte den v rozsahu 1 až 31."},
                      true},
                     {"pay day 31", {{"DenVyplaty", 31}}, nullptr, {}, {}, true},
                     {"equal empty series",
                      {{"DoklRadaP", QVariant()}, {"DoklRadaZ", QVariant()}},
                      nullptr,
                      {},
                      {"-|Zadejte dokladovou řadu pro přenos do pohledávek",
                       "-|Zadejte dokladovou řadu pro přenos do závazků", different},
                      true},
                     {"unknown series",
                      {{"DoklRadaU", "XX"}, {"DoklRadaP", "YY"}, {"DoklRadaZ", "ZZ"}},
                      nullptr,
                      {},
                      {"-|Dokladová řada pro účtování měsíčních mezd není v seznamu dokladových řad",
                       "-|Dokladová řada pro přenos mezd do pohledávek není v seznamu dokladových řad",
                       "-|Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"},
                      true},
                     {"empty posting series",
                      {{"DoklRadaU", QVariant()}},
                      nullptr,
                      {},
                      {"-|Zadejte dokladovou řadu pro účtování měsíčních mezd"},
                      true},
                     {"equal series told for the receivables' series too",
                      {{"DoklRadaZ", "MZP"}},
                      "DoklRadaP",
                      {},
                      {different},
                      true},
                     {"the pay day alone",
                      {{"DenVyplaty", 0}, {"DoklRadaP", QVariant()}},
                      "DenVyplaty",
                      {},
                      {"DenVyplaty|Den výplaty nemůže být " + FormatN(0) + ". Zadejte den v rozsahu 1 až 31."},
                      true},
                 });

        const QString badAU = QStringLiteral("Chybně zadaná zkratka zpracování AU. Vyberte zkratku ze seznamu (F12)");
        // the posting rows are a given set: a case edits the stored row of the piece-rate wage
        ASSERT_TRUE(dm.taMParUct->Locate(QStringLiteral("ID"), 1005, {}));
        runCases(
            dm, *dm.taMParUct, &TPayrollChecks::CheckMParUctErrors, &TPayrollChecks::CheckMParUctWarnings,
            {{"Druh", "MZ"}, {"VarSym", "123"}, {"KonSym", "0558"}},
            {
                {"valid", {}, nullptr, {}, {}, true},
                {"symbols in their order",
                 {{"VarSym", "1a"}, {"KonSym", "x"}, {"SpecSym", "-"}},
                 nullptr,
                 {"VarSym|" + kVarSym, "SpecSym|" + kSpecSym, "KonSym|" + kKonSym},
                 {},
                 true},
                {"a row whose symbols hold dashes", {{"ID", 3050}, {"VarSym", "-"}, {"SpecSym", "-"}}, nullptr, {}, {}, true},
                {"unknown posting kind",
                 {{"Druh", "NIC"}},
                 nullptr,
                 {"Druh|Chybný druh účtování NIC. Opravte druh nebo jej doplňte do seznamu druhů."},
                 {},
                 true},
                {"double-entry books need no kind", {{"Druh", QVariant()}}, nullptr, {}, {}, true},
                {"processing of analytics", {{"ZpAUMD", "X"}, {"ZpAUD", "PA"}}, nullptr, {}, {"ZpAUMD|" + badAU}, true},
                {"processing of analytics, credit side",
                 {{"ZpAUMD", "AP"}, {"ZpAUD", "Q"}},
                 nullptr,
                 {},
                 {"ZpAUD|" + badAU},
                 true},
            });
    });
}

TEST_F(CodeListChecks, SingleEntryBooksNeedAPostingKindAndNoPostingSeries)
{
    inCompany("J", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        runCases(dm, *dm.taMParZpr, &TPayrollChecks::CheckMParZprErrors, &TPayrollChecks::CheckMParZprWarnings,
                 {{"DenVyplaty", 15}, {"DoklRadaU", QVariant()}, {"DoklRadaP", "MZP"}, {"DoklRadaZ", "MZZ"}},
                 {{"no posting series asked", {}, nullptr, {}, {}, true}});
        const QString required = QStringLiteral("Druh|Nezadaná hodnota údaje %1.")
                                     .arg(dm.taMParUct->FieldByName(QStringLiteral("Druh"))->DisplayLabel());
        ASSERT_TRUE(dm.taMParUct->Locate(QStringLiteral("ID"), 1005, {}));
        runCases(dm, *dm.taMParUct, &TPayrollChecks::CheckMParUctErrors, &TPayrollChecks::CheckMParUctWarnings,
                 {{"Druh", QVariant()}},
                 {
                     {"empty kind", {}, nullptr, {required}, {}, true},
                     {"told when another field is validated", {}, "VarSym", {required}, {}, true},
                 });
    });
}

TEST_F(CodeListChecks, CodeLists)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        const QString zdr = QStringLiteral("Zkratka zdravotního pojištění musí být pouze podle tabulky");
        const QString soc = QStringLiteral("Zkratka sociálního pojištění musí být pouze podle tabulky");
        const QString nem = QStringLiteral("Typ nemocenské účasti musí být pouze podle tabulky");
        runCases(dm, *dm.taOdvody, &TPayrollChecks::CheckOdvodyErrors, &TPayrollChecks::CheckOdvodyWarnings,
                 {{"Odvod", "NOVA"}, {"ZdrPoj", "D"}, {"SocPoj", "P"}, {"Nem", "N"}},
                 {
                     {"valid", {}, nullptr, {}, {}},
                     {"first letters count", {{"ZdrPoj", "0"}, {"SocPoj", "R"}, {"Nem", "P"}}, nullptr, {}, {}},
                     {"empty health code is a blank", {{"ZdrPoj", QVariant()}}, nullptr, {"-|" + zdr}, {}},
                     {"all three, whole record without field",
                      {{"ZdrPoj", "X"}, {"SocPoj", "Y"}, {"Nem", "Z"}},
                      nullptr,
                      {"-|" + zdr, "-|" + soc, "-|" + nem},
                      {}},
                     {"validated field carried", {{"SocPoj", "Y"}}, "SocPoj", {"SocPoj|" + soc}, {}},
                     {"empty code", {{"Odvod", " "}}, nullptr, {}, {"Odvod|Nevyplněná zkratka kategorií (odvodů)"}},
                     {"an error hides nothing in the parts",
                      {{"Nem", "Z"}, {"Odvod", QVariant()}},
                      nullptr,
                      {"-|" + nem},
                      {"Odvod|Nevyplněná zkratka kategorií (odvodů)"}},
                 });

        const QString kinds = QStringLiteral("DruhSkladby|Druh složky může být \"P\", \"N\", \"S\", \"A\", nebo \"D\"");
        runCases(dm, *dm.taSkladby, &TPayrollChecks::CheckSkladbyErrors, &TPayrollChecks::CheckSkladbyWarnings,
                 {{"Skladba", "NOVA"}, {"DruhSkladby", "A"}, {"TypSkladby", "D"}},
                 {
                     {"absence of type D", {}, nullptr, {}, {}},
                     {"unknown kind", {{"DruhSkladby", "X"}}, nullptr, {kinds}, {}},
                     {"supplement",
                      {{"DruhSkladby", "P"}, {"TypSkladby", "O"}},
                      nullptr,
                      {"TypSkladby|Při použití druhu \"P\" může být typ \"P\", nebo \"C\""},
                      {}},
                     {"compensation",
                      {{"DruhSkladby", "N"}, {"TypSkladby", "C"}},
                      nullptr,
                      {"TypSkladby|Při použití druhu \"N\" může být typ \"D\", \"P\", \"S\", nebo \"O\""},
                      {}},
                     {"other component",
                      {{"DruhSkladby", "S"}, {"TypSkladby", "D"}},
                      nullptr,
                      {"TypSkladby|Při použití druhu \"S\" může být typ \"P\", \"O\", nebo \"S\""},
                      {}},
                     {"absence names nine of ten",
                      {{"TypSkladby", "Z"}},
                      nullptr,
                      {"TypSkladby|Při použití druhu \"A\" může být typ \"N\", \"U\", \"O\", \"M\", \"P\", \"V\", "
                       "\"E\", \"R\" nebo \"C\""},
                      {}},
                     {"the type alone runs no error rule", {{"TypSkladby", "Z"}}, "TypSkladby", {}, {}},
                     {"the kind runs them all",
                      {{"TypSkladby", "Z"}},
                      "DruhSkladby",
                      {"TypSkladby|Při použití druhu \"A\" může být typ \"N\", \"U\", \"O\", \"M\", \"P\", \"V\", "
                       "\"E\", \"R\" nebo \"C\""},
                      {}},
                     {"certificate only for absences",
                      {{"DruhSkladby", "P"}, {"TypSkladby", "P"}, {"ZapList", true}},
                      nullptr,
                      {},
                      {"ZapList|Tisknout mzdovou složku v Potvrzení při změně zaměstnání (v zápočtovém listu) má "
                       "význam pouze u typu - Nepřítomnost (absence)"}},
                     {"certificate of an absence", {{"ZapList", true}}, nullptr, {}, {}},
                 });

        const QString mesic = QStringLiteral("Mesic|Chybně zadaný měsíc. Zadejte hodnotu od 1 do 12.");
        runCases(
            dm, *dm.taPlankal, &TPayrollChecks::CheckPlankalErrors, &TPayrollChecks::CheckPlankalWarnings,
            {{"Rok", 2030}, {"Mesic", 2}, {"KalDny", 28}},
            {
                {"valid", {}, nullptr, {}, {}},
                {"29 in February 2023",
                 {{"Rok", 2023}, {"KalDny", 29}},
                 nullptr,
                 {"KalDny|Kalendářní dny mohou být v rozsahu 1 až 28 (dnů)"},
                 {}},
                {"29 in February 2024", {{"Rok", 2024}, {"KalDny", 29}}, nullptr, {}, {}},
                {"no days", {{"KalDny", 0}}, "KalDny", {"KalDny|Kalendářní dny mohou být v rozsahu 1 až 28 (dnů)"}, {}},
                {"wrong month: days held against nothing", {{"Mesic", 13}, {"KalDny", 40}}, nullptr, {mesic}, {}},
                {"wrong year: days held against nothing",
                 {{"Rok", 2051}, {"KalDny", 40}},
                 nullptr,
                 {"Rok|Chybně zadaný rok"},
                 {}},
                {"year 1900 passes", {{"Rok", 1900}}, nullptr, {}, {}},
            });

        runCases(
            dm, *dm.taPojist, &TPayrollChecks::CheckPojistErrors, &TPayrollChecks::CheckPojistWarnings,
            {{"Pojistovna", "211"}, {"ICO", "41197518"}, {"BaUcet", "19-2000145399"}, {"KodBanky", "0800"}},
            {
                {"valid", {}, nullptr, {}, {}},
                {"no code", {{"Pojistovna", " "}}, nullptr, {"Pojistovna|Vyplňte zkratku zdravotní pojišťovny"}, {}},
                {"symbols in their order",
                 {{"VarSym", "a"}, {"KonSym", "b"}, {"SpecSym", "c"}},
                 nullptr,
                 {"VarSym|" + kVarSym, "KonSym|" + kKonSym, "SpecSym|" + kSpecSym},
                 {}},
                {"identification number",
                 {{"ICO", "41197519"}},
                 nullptr,
                 {"ICO|Chybné IČO. Není splněna kontrola na modulo 11. Prověřte jej."},
                 {}},
                {"an account and no bank code",
                 {{"KodBanky", QVariant()}},
                 nullptr,
                 {"KodBanky|Neznámý kód banky . Opravte kód banky, nebo jej doplňte do seznamu bank."},
                 {}},
                {"unknown bank",
                 {{"KodBanky", "9999"}},
                 nullptr,
                 {"KodBanky|Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank."},
                 {}},
                {"bad account",
                 {{"BaUcet", "1234567890"}},
                 nullptr,
                 {},
                 {"BaUcet|Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."}},
            });

        for (TFTable *table : {dm.taPracov, dm.taStav}) {
            const TPayrollChecks checks(dm);
            table->Insert();
            TCheckLists lists;
            EXPECT_FALSE(table == dm.taPracov ? checks.CheckPracovFull(lists) : checks.CheckStavFull(lists));
            EXPECT_TRUE(lists.Errors.isEmpty() && lists.Warnings.isEmpty());
            table->Cancel();
        }
    });
}
