/*
 * Runs the record checks of the ledger's code lists over tables of cases and compares the exact
 * texts they leave in the company's check lists. The fixture seeds a small set of accounts,
 * classes, columns, VAT types and posting kinds; each case then opens a company of a kind, fills a
 * record without posting it and runs the check for the whole record or one field. Most lists go
 * through one shared loop, while the company record, edited in place, has its own. The
 * expectations lean on the seeded rows, so changing a seed changes results in several tests. The
 * last test covers the default values offered for a new account.
 */
#include "CodeListsFixture.h"

#include "ledger/codelists/DruhyRules.h"
#include "ledger/codelists/FirmaRules.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/codelists/RozvrhRules.h"
#include "ledger/codelists/SDphRules.h"

#include "lib/datasets/FDBTable.h"

#include <functional>

namespace {

// The name of the field goes into %1, as in kRequired.arg("Mena"); the tests of several lists
// share this text.
const QString kRequired = QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");

// One record of a list in a company of a kind, checked whole (no field) or for one field.
struct CheckRow
{
    // Goes into SCOPED_TRACE, so a failure inside the shared loop tells which case it belongs to.
    const char *name;
    // "P" is a company with double entry, "J" one with single entry and "H" a household; the same
    // record can be right in one and wrong in another.
    const char *typOrganizace;
    // Fields not listed here stay as the append leaves them, which is how a case leaves a code or
    // a name out.
    QVariantMap values;
    const char *field; // empty: the whole record
    // Compared as a whole list, so the order of the messages counts as well as their texts.
    QStringList errors;
    // An omitted list still means that no such message may appear. A case that stops after the
    // errors also demands that there are no warnings and no hints.
    QStringList warnings = {};
    QStringList hints = {};
};

// The Czech texts are UTF-8 literals, so they must not go through fromLatin1, which would turn
// each accented letter into two wrong characters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Gives the checks the lists they look values up in. A value a test calls unknown, such as account
// 999 or VAT type QQ, is unknown only because it is not seeded here.
class CodeListChecks : public CodeListsFixture
{
protected:
    using Check = std::function<bool(TdmL &, TField *)>;

    void SetUp() override
    {
        CodeListsFixture::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this return the
        // seeding would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // 343 has two analytic accounts, so using it directly brings the warning about a synthetic
        // account. 311 has none, so the company record can use it everywhere without a warning.
        addUcet(QStringLiteral("343"), QStringLiteral("R"), 0, 2);
        addUcet(QStringLiteral("343100"), QStringLiteral("R"));
        addUcet(QStringLiteral("343200"), QStringLiteral("R"));
        addUcet(QStringLiteral("311"), QStringLiteral("A"));
        addUcet(QStringLiteral("604"), QStringLiteral("V"));
        // The one VAT type the posting kinds can refer to: UZ passes and QQ is reported.
        storeRow(QStringLiteral("LSDPH.DB"), {{QStringLiteral("TypDPH"), QStringLiteral("UZ")}});
        // Class 5 has type N and class 3 type R. Account 501 of type A therefore warns, while 312
        // of type A passes, because a class of type R admits it.
        storeRow(QStringLiteral("LTRIDY.DB"),
                 {{QStringLiteral("Trida"), QStringLiteral("5")}, {QStringLiteral("TypUctu"), QStringLiteral("N")}});
        storeRow(QStringLiteral("LTRIDY.DB"),
                 {{QStringLiteral("Trida"), QStringLiteral("3")}, {QStringLiteral("TypUctu"), QStringLiteral("R")}});
        // One column for each type the direction rule meets. The first element spells out
        // std::pair because the element type of the list is deduced from it; the bare braces after
        // it could not give a type by themselves.
        for (const auto &[sloupec, typ] : {std::pair{"P1", "P"}, {"V1", "V"}, {"OV", "OV"}, {"X1", "X"}})
            storeRow(QStringLiteral("LSLOUPCE.DB"),
                     {{QStringLiteral("Sloupec"), s(sloupec)}, {QStringLiteral("Typ"), s(typ)}});
        // The known posting kind of the company record test, where DruhPS = FAD passes and DruhFAP
        // = XX is an error.
        storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QStringLiteral("FAD")}});
    }

    // Takes each case from opening the company to dropping the record: the values are appended,
    // the check fills the company's check lists, and the three lists are compared as texts. The
    // record is never posted, so the cases do not see each other's records.
    void runRows(TFTable &table, const Check &check, std::initializer_list<CheckRow> rows)
    {
        for (const CheckRow &row : rows) {
            SCOPED_TRACE(row.name);
            // The company's kind has to be set before the check runs, since the outcome depends on
            // it: account 343999 missing from the chart is an error in "P" and passes in "J".
            openFirma(s(row.typOrganizace), true);
            appendQuiet(table, row.values);
            // A null field asks for the check of the whole record; an empty string in the case
            // stands for that.
            TField *field = *row.field ? table.FieldByName(s(row.field)) : nullptr;
            check(*dm, field);
            const TCheckLists &lists = dm->Company().CheckLists();
            EXPECT_EQ(texts(lists.Errors), row.errors);
            EXPECT_EQ(texts(lists.Warnings), row.warnings);
            EXPECT_EQ(texts(lists.Tips), row.hints);
            // Drops the appended record, so the next case can use the same code again. The
            // comparisons above are EXPECT and not ASSERT, so this line is reached after a
            // mismatch too.
            table.Cancel();
        }
    }
};

// The accounts of a VAT type are checked against the chart only in double entry. An account
// missing from the chart is an error there, while a synthetic account that has analytic ones only
// warns.
TEST_F(CodeListChecks, VatTypes)
{
    // An empty value is put into %1 as well, so the expected text then has two spaces where the
    // value would stand.
    const QString plneni =
        s("Chybná hodnota typu zdanitelného plnění %1 (seznam možných hodnot zobrazíte klávesou F12).");
    const QString notInChart = s("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.");
    const QString synthetic = s("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                "analytické účty, použijte analytický účet.");
    const QVariantMap ok{{"TypDPH", "PZ"}, {"Plneni", "P"}};
    // Works on a copy of the complete record, and inserting a map replaces the values of keys
    // already there: with({{"Plneni", "X"}}) keeps TypDPH = PZ and changes only Plneni. A case
    // thus differs from a valid record in just what it names.
    auto with = [&ok](const QVariantMap &more) {
        QVariantMap values = ok;
        values.insert(more);
        return values;
    };
    // With both accounts unknown the error for UcetDPHz (343999) comes before that for UcetDPHs
    // (343888). The last case has three things wrong, a missing code, Plneni = Q and account 1,
    // yet a run for Plneni reports Q alone.
    runRows(*dm->taSDph, CheckSDph,
            {
                {"a complete type", "P", ok, "", {}},
                {"empty supply kind names the empty value", "P", with({{"Plneni", ""}}), "", {plneni.arg(QString())}},
                {"unknown supply kind", "P", with({{"Plneni", "X"}}), "", {plneni.arg("X")}},
                {"lower-case document kind is accepted", "P", with({{"TypDokladuDPH", "b"}}), "", {}},
                {"unknown document kind",
                 "P",
                 with({{"TypDokladuDPH", "X"}}),
                 "",
                 {s("Chybný typ dokladu DPH (seznam možných hodnot zobrazíte klávesou F12).")}},
                {"account missing from the chart",
                 "P",
                 with({{"UcetDPHz", "343999"}, {"UcetDPHs", "343888"}}),
                 "",
                 {notInChart.arg("343999"), notInChart.arg("343888")}},
                {"single entry accepts any account", "J", with({{"UcetDPHz", "343999"}, {"UcetDPHs", "343"}}), "", {}},
                {"household accepts any account", "H", with({{"UcetDPHz", "343"}}), "", {}},
                {"synthetic account with analytics only warns",
                 "P",
                 with({{"UcetDPHz", "343"}}),
                 "",
                 {},
                 {synthetic.arg("343")}},
                {"counter-accounts are not checked", "P", with({{"UcetProtiDPHz", "999999"}}), "", {}},
                {"code missing", "P", {{"Plneni", "U"}}, "", {kRequired.arg("TypDPH")}},
                {"one field checks that field only",
                 "P",
                 {{"Plneni", "Q"}, {"UcetDPHz", "1"}},
                 "Plneni",
                 {plneni.arg("Q")}},
            });
}

// Direction and column are judged by the kind of company: double entry accepts a record without
// them, single entry needs a direction, and a household gets its own text for an unknown column.
TEST_F(CodeListChecks, PostingKinds)
{
    const QString smer = s("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).");
    const QString nazev = s("Název je prázdný (pro identifikaci je vhodné název vyplnit)");
    // The valid record of double entry has neither SmerPlatby nor Sloupec; the one of single entry
    // below has both, with a column whose type P agrees with direction P.
    const QVariantMap pu{{"Druh", "PR"}, {"Nazev", "Tržby"}, {"TypPrijmu", "P"}};
    const QVariantMap ju{
        {"Druh", "PR"}, {"Nazev", "Tržby"}, {"Sloupec", "P1"}, {"SmerPlatby", "P"}, {"TypPrijmu", "P"}};
    // Takes the base record by value, because there are two of them here and neither may change
    // between the cases.
    auto with = [](QVariantMap values, const QVariantMap &more) {
        values.insert(more);
        return values;
    };
    // Double entry lets the direction be empty but still refuses X. In single entry the empty
    // direction is paired with column X1, which takes either direction, so one error is expected
    // and not two. Column OV against direction P is an error for the whole record but not in a run
    // for SmerPlatby. The empty TypPrijmu is reported even when the run is for UcetMD.
    runRows(
        *dm->taDruhy, CheckDruhy,
        {
            {"double entry without accounts or direction", "P", pu, "", {}},
            {"unknown debit account",
             "P",
             with(pu, {{"UcetMD", "999"}}),
             "",
             {s("Účet MD 999 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")}},
            {"unknown credit account",
             "P",
             with(pu, {{"UcetD", "998"}}),
             "",
             {s("Účet 998 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")}},
            {"double entry: wrong direction", "P", with(pu, {{"SmerPlatby", "X"}}), "", {smer.arg("X")}},
            {"unknown VAT type",
             "P",
             with(pu, {{"TypDPH", "QQ"}}),
             "",
             {s("Typ DPH QQ není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH.")}},
            {"known VAT type", "P", with(pu, {{"TypDPH", "UZ"}}), "", {}},
            {"empty name is a hint", "P", with(pu, {{"Nazev", ""}}), "", {}, {}, {nazev}},
            {"code missing", "P", with(pu, {{"Druh", ""}}), "", {kRequired.arg("Druh")}},
            {"single entry complete", "J", ju, "", {}},
            {"single entry: empty direction",
             "J",
             with(ju, {{"SmerPlatby", ""}, {"Sloupec", "X1"}}),
             "",
             {smer.arg(QString())}},
            {"single entry: direction against an OV column",
             "J",
             with(ju, {{"Sloupec", "OV"}}),
             "",
             {s("Směr platby P neodpovídá typu sloupce peněžního deníku (příjmy nebo výdaje).")}},
            {"a column of type X takes either direction",
             "J",
             with(ju, {{"Sloupec", "X1"}, {"SmerPlatby", "V"}}),
             "",
             {}},
            {"the column rule runs only for the whole record", "J", with(ju, {{"Sloupec", "OV"}}), "SmerPlatby", {}},
            {"unknown column",
             "J",
             with(ju, {{"Sloupec", "ZZ"}}),
             "",
             {s("Chybný sloupec peněžního deníku deníku ZZ. Opravte sloupec nebo jej vyberte ze seznamu.")}},
            {"household group has no placeholder",
             "H",
             with(ju, {{"Sloupec", "ZZ"}}),
             "",
             {s("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte do seznamu "
                "skupin.")}},
            {"household: VAT types are not checked", "H", with(ju, {{"TypDPH", "QQ"}}), "", {}},
            {"single entry: unknown income type",
             "J",
             with(ju, {{"TypPrijmu", "Q"}}),
             "",
             {s("Chybný typ Q (seznam možných hodnot zobrazíte klávesou F12).")}},
            {"single entry: empty income type fails every run",
             "J",
             with(ju, {{"TypPrijmu", ""}}),
             "UcetMD",
             {kRequired.arg("TypPrijmu")}},
        });
}

// An account is measured against two things: the synthetic account made of its first three digits,
// where a mismatch of types is an error, and its account class, where a mismatch only warns.
TEST_F(CodeListChecks, ChartOfAccounts)
{
    const QString typText = s("Chybný typ účtu (seznam možných hodnot zobrazíte klávesou F12).");
    // %1 is the type of the account being checked and %2 that of its synthetic account, so 311001
    // of type P under 311 of type A gives typSynt.arg("P", "A").
    const QString typSynt = s("Typ účtu %1 neodpovídá typu syntetického účtu %2. Sjednoťte typ účtu s typem "
                              "syntetického účtu.");
    // Here %1 takes the number of the account, such as 501, and not its type.
    const QString trida = s("Typ účtu %1 neodpovídá seznamu účtových tříd. Zadejte typ účtu podle typu třídy uvedeném "
                            "v seznamu účtových tříd.");
    // A wrong or empty type on 312 gives both the type error and the class warning, so one does
    // not suppress the other. 315001 fails because 315 is not in the chart. 343300 may be A or P
    // because 343 is R. Opening balances warn on the side that does not fit the type: 10 on MD for
    // N, 5 on Dal for A, and neither for R. The class warning also comes in a run for one field.
    runRows(
        *dm->taRozvrh, CheckRozvrh,
        {
            {"synthetic part not digits",
             "P",
             {{"Ucet", "31a"}, {"TypUctu", "A"}, {"Nazev", "x"}},
             "",
             {s("Chybný syntetický účet - nenumerický znak. Použijte účet v rozsahu 000 - 999.")}},
            {"unknown type",
             "P",
             {{"Ucet", "312"}, {"TypUctu", "X"}, {"Nazev", "x"}},
             "",
             {typText},
             {trida.arg("312")}},
            {"empty type", "P", {{"Ucet", "312"}, {"Nazev", "x"}}, "", {typText}, {trida.arg("312")}},
            {"analytic without its synthetic",
             "P",
             {{"Ucet", "315001"}, {"TypUctu", "A"}, {"Nazev", "x"}},
             "",
             {s("V účtovém rozvrhu není odpovídající syntetický účet 315. Opravte účet nebo jej doplňte do "
                "účtového rozvrhu.")}},
            {"R synthetic takes an A analytic", "P", {{"Ucet", "343300"}, {"TypUctu", "A"}, {"Nazev", "x"}}, "", {}},
            {"R synthetic takes a P analytic", "P", {{"Ucet", "343300"}, {"TypUctu", "P"}, {"Nazev", "x"}}, "", {}},
            {"A synthetic refuses a P analytic",
             "P",
             {{"Ucet", "311001"}, {"TypUctu", "P"}, {"Nazev", "x"}},
             "",
             {typSynt.arg("P", "A")}},
            {"N with a debit opening balance warns",
             "P",
             {{"Ucet", "501"}, {"TypUctu", "N"}, {"PSMD", 10.0}, {"Nazev", "x"}},
             "",
             {},
             {s("Na účtu typu N by neměl být počáteční stav na straně MD.")}},
            {"R takes opening balances on both sides",
             "P",
             {{"Ucet", "349"}, {"TypUctu", "R"}, {"PSMD", 10.0}, {"PSD", 5.0}, {"Nazev", "x"}},
             "",
             {}},
            {"A with a credit opening balance warns",
             "P",
             {{"Ucet", "312"}, {"TypUctu", "A"}, {"PSD", 5.0}, {"Nazev", "x"}},
             "",
             {},
             {s("Na účtu typu A by neměl být počáteční stav na straně Dal.")}},
            {"type against its class",
             "P",
             {{"Ucet", "501"}, {"TypUctu", "A"}, {"Nazev", "x"}},
             "",
             {},
             {trida.arg("501")}},
            {"class R admits A", "P", {{"Ucet", "312"}, {"TypUctu", "A"}, {"Nazev", "x"}}, "", {}},
            {"no class warning from 751 up", "P", {{"Ucet", "751"}, {"TypUctu", "A"}, {"Nazev", "x"}}, "", {}},
            {"the class warning comes in a one-field run of another field",
             "P",
             {{"Ucet", "501"}, {"TypUctu", "A"}, {"Nazev", "x"}},
             "TypUctu",
             {},
             {trida.arg("501")}},
            {"empty name is a hint",
             "P",
             {{"Ucet", "312"}, {"TypUctu", "A"}},
             "",
             {},
             {},
             {s("Název je prázdný (pro identifikaci je vhodné název vyplnit)")}},
        });
}

// A class accepts its type in lower case, and a missing type passes. Type A, valid for an account,
// is refused for a class. An empty class gives two errors, first the one for a wrong class and
// then the one for a required value.
TEST_F(CodeListChecks, AccountClasses)
{
    const QString nazev = s("Název je prázdný (pro identifikaci je vhodné název vyplnit)");
    runRows(*dm->taTridy, CheckTridy,
            {
                {"a class", "P", {{"Trida", "6"}, {"TypUctu", "v"}, {"Nazev", "Výnosy"}}, "", {}},
                {"not a digit",
                 "P",
                 {{"Trida", "A"}, {"Nazev", "x"}},
                 "",
                 {s("Chybná účtová třída (seznam možných hodnot zobrazíte klávesou F12).")}},
                {"empty class",
                 "P",
                 {{"Nazev", "x"}},
                 "",
                 {s("Chybná účtová třída (seznam možných hodnot zobrazíte klávesou F12)."), kRequired.arg("Trida")}},
                {"type A is not a class type",
                 "P",
                 {{"Trida", "6"}, {"TypUctu", "A"}, {"Nazev", "x"}},
                 "",
                 {s("Chybný typ účtu (seznam možných hodnot zobrazíte klávesou F12).")}},
                {"empty name", "P", {{"Trida", "6"}}, "", {}, {}, {nazev}},
            });
}

// Only a run over the whole record asks for the code. A currency without a name brings no hint,
// unlike a posting kind, an account or a class.
TEST_F(CodeListChecks, Currencies)
{
    runRows(*dm->taMeny, CheckMeny,
            {
                {"a currency", "P", {{"Mena", "EUR"}}, "", {}},
                {"code missing", "P", {{"Nazev", "euro"}}, "", {kRequired.arg("Mena")}},
                {"a one-field run asks for no code", "P", {{"Nazev", "euro"}}, "Nazev", {}},
            });
}

// The company table is edited and not appended to, so this test cannot use runRows. The accounts
// of the record give warnings, and only in double entry; the period, the constant symbol and the
// posting kinds give errors.
TEST_F(CodeListChecks, CompanyRecord)
{
    // %1 is the account as entered, possibly empty, and %2 the name of the field that holds it.
    const QString ucet = s("Chybný nebo nezadaný účet %1 (%2). Opravte účet nebo jej doplňte do účtového rozvrhu.");
    // Every account of the record set to 311 but the one named.
    auto accounts = [](const QString &missing, QVariantMap values) {
        // Every name but the missing one is set to 311, even over a value the case passed in. An
        // empty missing matches no name, so accounts({}, ...) fills them all, and
        // accounts("UcetHV", {}) leaves UcetHV alone and so expects a single warning.
        for (const char *name : {"UcetNedoplatkuVynosy", "UcetNedoplatkuNaklady", "UcetKurzRozVynosy",
                                 "UcetKurzRozNaklady", "UcetZalohyPrijate", "UcetZalohyPoskytnute", "UcetZiskuAZtrat",
                                 "UcetKonecnyRozvazny", "UcetPocatecniRozvazny", "UcetHV"})
            if (QString::fromLatin1(name) != missing)
                values.insert(QString::fromLatin1(name), QStringLiteral("311"));
        return values;
    };
    const QString interval = s("Neplatný interval pro zpracovávané období - začátek je později než konec.");
    TFTable &f = *dm->taFirma;
    // Like CheckRow but without hints: tips are not compared for the company record.
    struct Row
    {
        const char *name;
        const char *typ;
        QVariantMap values;
        const char *field;
        QStringList errors;
        QStringList warnings;
    };
    // The wrong period starts on 1 July 2025 and ends on 30 June 2025, one day too early. The same
    // error is expected in a run for ImplKonSym, so the period is checked along with that field. A
    // start without an end passes. In "J" no account is set and still no warning may come.
    const Row rows[] = {
        {"complete", "P", accounts({}, {{"ImplKonSym", "0308"}}), "", {}, {}},
        {"constant symbol with a letter",
         "P",
         accounts({}, {{"ImplKonSym", "03a8"}}),
         "",
         {s("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
         {}},
        {"a whole year",
         "P",
         accounts({}, {{"ZpracovavaneObdobiOd", QDate(2025, 1, 1)}, {"ZpracovavaneObdobiDo", QDate(2025, 12, 31)}}),
         "",
         {},
         {}},
        {"a period ending before it starts",
         "P",
         accounts({}, {{"ZpracovavaneObdobiOd", QDate(2025, 7, 1)}, {"ZpracovavaneObdobiDo", QDate(2025, 6, 30)}}),
         "",
         {interval},
         {}},
        {"the period goes with the constant symbol",
         "P",
         accounts({}, {{"ZpracovavaneObdobiOd", QDate(2025, 7, 1)}, {"ZpracovavaneObdobiDo", QDate(2025, 6, 30)}}),
         "ImplKonSym",
         {interval},
         {}},
        {"an open end passes", "P", accounts({}, {{"ZpracovavaneObdobiOd", QDate(2025, 7, 1)}}), "", {}, {}},
        {"unknown posting kind",
         "P",
         accounts({}, {{"DruhFAP", "XX"}, {"DruhPS", "FAD"}}),
         "",
         {s("Chybný druh účtování XX. Opravte druh nebo jej doplňte do seznamu druhů.")},
         {}},
        {"empty profit account", "P", accounts("UcetHV", {}), "", {}, {ucet.arg(QString(), "UcetHV")}},
        {"no account warnings in single entry", "J", {}, "", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        openFirma(s(row.typ), true);
        f.Edit();
        for (auto it = row.values.begin(); it != row.values.end(); ++it) {
            TField *field = f.FieldByName(it.key());
            // The value is set with the field's own validation taken off, so that a wrong value
            // reaches the record and CheckFirma is what judges it. The handler is put back
            // straight after.
            auto validate = std::move(field->OnValidate);
            // A moved-from handler need not be empty, so it is cleared explicitly before the value
            // is set.
            field->OnValidate = nullptr;
            field->SetValue(it.value());
            field->OnValidate = std::move(validate);
        }
        CheckFirma(*dm, *row.field ? f.FieldByName(s(row.field)) : nullptr);
        EXPECT_EQ(texts(dm->Company().CheckLists().Errors), row.errors);
        EXPECT_EQ(texts(dm->Company().CheckLists().Warnings), row.warnings);
        // Nothing is posted, so the wrong values of one case do not reach the company record that
        // the next one edits.
        f.Cancel();
    }
}

// The account number decides where a default comes from: 321001 takes its name and type from the
// stored 321, while 501, a synthetic account itself, takes type N from class 5.
TEST_F(CodeListChecks, DefaultValuesOfAnAccount)
{
    storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QStringLiteral("321")},
                                            {QStringLiteral("Nazev"), s("Dodavatelé")},
                                            {QStringLiteral("TypUctu"), QStringLiteral("P")}});
    const struct
    {
        const char *name;
        const char *ucet;
        const char *field;
        QString expected;
    } rows[] = {
        {"an analytic account takes the synthetic's name", "321001", "Nazev", s("Dodavatelé")},
        {"an analytic account takes the synthetic's type", "321001", "TypUctu", QStringLiteral("P")},
        {"a synthetic account takes its class's type", "501", "TypUctu", QStringLiteral("N")},
        {"other fields keep their value", "501", "Saldokontni", QStringLiteral("kept")},
    };
    TFTable &t = *dm->taRozvrh;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        appendQuiet(t, {{QStringLiteral("Ucet"), s(row.ucet)}});
        // A value no default would give, so the last case can tell a field left alone from one
        // that was filled or emptied.
        QVariant value = QStringLiteral("kept");
        GetRozvrhDefaultValue(*dm, *t.FieldByName(s(row.field)), value);
        EXPECT_EQ(value.toString(), row.expected);
        t.Cancel();
    }
}
