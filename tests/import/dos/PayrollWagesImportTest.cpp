/*
 * Converts old employee cards, standing items and monthly wages and checks the rows they leave in
 * the payroll tables. The simpler wage tests are driven by WageCase: recordsOf turns the cases
 * into the records of one MZDY file, a single convert imports them, and checkCases runs each
 * case's query. Items are tied to their wage by KlicMzdy, which holds the wage's Klic, so the
 * queries join on it. The remaining tests build whole firms to check how files work together, what
 * is refused, and that data maintenance run after the import finds nothing to change. Cards are
 * added for the employees whose wages are imported.
 */
#include "import/vuvo/payroll/PayrollMzdyImport.h"
#include "import/vuvo/payroll/PayrollRepeatedImport.h"

#include "tests/import/dos/PayrollDosFirm.h"
#include "tests/support/PayrollProgram.h"
#include "tests/support/RefusedWrite.h"

#include "lib/datasets/FDBTable.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using PayrollWagesImport = PayrollProgram;

// Employee cards with just their codes and surnames.
TVuvoTestFile cards(const QStringList &codes)
{
    // Each record carries its code and a NováDovol of 20, the same for all of them, so the cards
    // differ in nothing but the code.
    QList<QVariantMap> records;
    for (const QString &code : codes)
        records.append({{QStringLiteral("Číslo"), code}, {QStringLiteral("NováDovol"), 20}});
    return listFile({oldText("Číslo", 10), oldNumber("NováDovol")}, records);
}

// The old monthly wage layout of version 9 with the fields the cases use.
std::vector<TVuvoTestField> wageLayout(bool version11)
{
    // The layout is wider than any single record: a case names just the fields it is about and
    // leaves the others out. A field used in a case must be declared here as well, or its value
    // has no place in the file.
    std::vector<TVuvoTestField> layout{
        oldText("Číslo", 10), oldDate("Měsíc"), oldNumber("MěsTarif"), oldNumber("OdpracDny"),
        oldNumber("OdpracHod"), oldNumber("HodVMěsíci"), oldNumber("ÚkolMzda"), oldText("Odvod", 5), oldText("Pojišťovna", 10),
        oldNumber("NVDZPDnyP"), oldNumber("ZPZamDnyK"), oldNumber("PrůmNáhrad"), oldNumber("PřesčasH"), oldNumber("PřesčasP"), oldText("PřípBT"),
        oldNumber("PřípBH"), oldNumber("PřípBČ"), oldText("NaHrTxt60"), oldNumber("NaHrHod60"), oldNumber("NaHrDnyP60"), oldNumber("NADovDnyP"),
        oldNumber("NADovHod"), oldNumber("PrémieZákl"), oldNumber("PrémieP"), oldText("OdměnyAT"), oldNumber("DaňSleva"), oldNumber("DaňBonus"),
        oldNumber("VyživDítě"), oldNumber("NDNem"), oldNumber("NDNemDnyK"), oldText("NDNemSymb"), oldText("SrážkyBT", 20), oldNumber("SrážkyB"),
        oldText("BÚSrážB", 25), oldText("SymbSrážB"), oldText("DávkyAT"), oldNumber("DávkyA"), oldNumber("Záloha"), oldText("Poznámka", 20)};
    // The reward is the one difference. The later layout splits it into a kind and an amount,
    // OdmTypA and OdmA, where the older has the amount OdměnyA alone. Its text OdměnyAT is common
    // to both.
    if (version11) {
        layout.push_back(oldText("OdmTypA", 1));
        layout.push_back(oldNumber("OdmA"));
    } else {
        layout.push_back(oldNumber("OdměnyA"));
    }
    return layout;
}

// The standing deductions' layout: the three named deductions and A to F, each with its payee, account,
// bank account, symbols and specific symbol.
std::vector<TVuvoTestField> srazLayout()
{
    // The field names are put together from patterns because the old layout repeats the same five
    // or six fields per deduction. The order of the fields here does not follow the amounts: texts
    // of a group come first and the amounts are added in loops of their own.
    std::vector<TVuvoTestField> sraz{oldText("Číslo", 10), oldText("Odvod", 5), oldNumber("Záloha")};
    // "Spoř" gives FirmaSpoř, SpořÚčet, BÚSpoř, SymbSpoř and SpSymSpoř. The group name stands
    // after the word in four of them and before it in the account.
    for (const char *group : {"Spoř", "Poj", "Výživ"}) {
        const QString g = QString::fromUtf8(group);
        for (const QString &name : QStringList{QStringLiteral("Firma") + g, g + QStringLiteral("Účet"),
                                               QStringLiteral("BÚ") + g, QStringLiteral("Symb") + g,
                                               QStringLiteral("SpSym") + g})
            sraz.push_back(oldText(name.toUtf8().constData(), 25));
    }
    // The amounts carry the full word, Spoření against the group Spoř, so they cannot be derived
    // from the groups above.
    for (const char *amount : {"Spoření", "Pojištění", "Výživné"})
        sraz.push_back(oldNumber(amount));
    // For B the patterns give SrážkyBT, FirmaSrB, SrážBÚčet, BÚSrážB, SymbSrážB and SpSymB. The
    // pointer from constData belongs to a temporary that ends with the statement, so the field has
    // to be made within it.
    for (const char l : {'A', 'B', 'C', 'D', 'E', 'F'})
        for (const char *pattern : {"Srážky%1T", "FirmaSr%1", "Sráž%1Účet", "BÚSráž%1", "SymbSráž%1", "SpSym%1"})
            sraz.push_back(oldText(QString::fromUtf8(pattern).arg(QLatin1Char(l)).toUtf8().constData(), 25));
    for (const char l : {'A', 'B', 'C', 'D', 'E', 'F'})
        sraz.push_back(oldNumber(QStringLiteral("Srážky%1").arg(l).toUtf8().constData()));
    return sraz;
}

// Date fields of the records hold the number delphiDays gives for a date, not a QDate.
QVariant day(int y, int m, int d)
{
    return delphiDays(QDate(y, m, d));
}

// The wage of an employee and month, the case's one record.
struct WageCase
{
    // Printed when the case fails; it plays no part in the import.
    const char *name;
    const char *prac;
    // The fields special to the case. The employee's code is put in by recordsOf, and so is the
    // month unless the case brings its own.
    QVariantMap record;
    const char *sql; // rows of the wage's items, :prac the case's employee
    // Compared with the query's rows in order, so a query that can give several rows needs an
    // ORDER BY.
    QStringList expected;
};

// Runs the cases' queries after the import. A mismatch does not stop the loop, so one run reports
// every failing case with its name and the protocol.
void checkCases(TdmM &dm, const std::vector<WageCase> &cases, const std::string &log)
{
    for (const WageCase &c : cases) {
        QString sql = QString::fromUtf8(c.sql);
        // The code is pasted into the SQL as a quoted literal, wherever ":prac" occurs. Codes
        // therefore have to be plain ASCII without an apostrophe.
        sql.replace(QStringLiteral(":prac"), QStringLiteral("'%1'").arg(QLatin1String(c.prac)));
        EXPECT_EQ(QueryRows(*dm.dbS(), sql), c.expected) << c.name << "\n" << log;
    }
}

// Makes one record per case, in the order of the cases. The case's map is copied first, so the
// cases stay as they were for checkCases.
QList<QVariantMap> recordsOf(const std::vector<WageCase> &cases)
{
    QList<QVariantMap> records;
    for (const WageCase &c : cases) {
        QVariantMap r = c.record;
        r.insert(QStringLiteral("Číslo"), QLatin1String(c.prac));
        // The default is the 15th and not the first of the month, which shows where the day is
        // kept: the piece wage row is dated 2006-05-15, while the wage's MzOb becomes 2006-05-01.
        if (!r.contains(QStringLiteral("Měsíc")))
            r.insert(QStringLiteral("Měsíc"), day(2006, 5, 15));
        records.append(r);
    }
    return records;
}

} // namespace

// The wage items the old amounts give, each case the wage of an employee of its own in May 2006.
TEST_F(PayrollWagesImport, EachOldAmountGivesItsItemRows)
{
    // Every case has its own employee, so a query by Prac meets no items of another case. The
    // compensations are counted by hours: 8 × 150 × 60 % = 720, and the holiday is 16 × 150 =
    // 2400, its 2 days being stored beside it. The bonus is 10000 × 15 % = 1500, and without a
    // rate it would be 0, so no row is written. The insurance days 3 and 2 are stored as 5. In the
    // account "19-2000145399/0800" the part after the slash becomes the bank code.
    const std::vector<WageCase> cases = {
        {"all amounts 0: the wage alone, finished",
         "NULA",
         oldRecord({}),
         "SELECT m.Rok, m.Mesic, m.MzOb, m.Ukonceno, m.NVOdvZa, (SELECT COUNT(*) FROM MVYKAZ WHERE KlicMzdy = m.Klic) + "
         "(SELECT COUNT(*) FROM MNEZDC WHERE KlicMzdy = m.Klic) + (SELECT COUNT(*) FROM MPRIPL WHERE KlicMzdy = m.Klic) + "
         "(SELECT COUNT(*) FROM MNAHR WHERE KlicMzdy = m.Klic) + (SELECT COUNT(*) FROM MSLOZKY WHERE KlicMzdy = m.Klic) + "
         "(SELECT COUNT(*) FROM MSRAZKY WHERE KlicMzdy = m.Klic) + (SELECT COUNT(*) FROM MNEODPR WHERE KlicMzdy = m.Klic) + "
         "(SELECT COUNT(*) FROM MDAVKY WHERE KlicMzdy = m.Klic) FROM MMZDY m WHERE m.Prac = :prac",
         {"2006|5|2006-05-01|1|1|0"}},
        {"piece wage 3000: a row dated as the month",
         "UKOL",
         oldRecord({{"ÚkolMzda", 3000}}),
         "SELECT v.Datum, v.Sazba, v.Mnozstvi, COALESCE(v.Prace, '') FROM MVYKAZ v JOIN MMZDY m ON m.Klic = v.KlicMzdy "
         "WHERE m.Prac = :prac",
         {"2006-05-15|3000.00|1.00|"}},
        {"overtime 10 h at 25 % of 100",
         "PRESCAS",
         oldRecord({{"PřesčasH", 10}, {"PřesčasP", 25}, {"PrůmNáhrad", 100}}),
         "SELECT p.Skladba, p.TypSkladby, p.Nazev, p.Hod, p.Sazba, p.PrumVydelek FROM MPRIPL p JOIN MMZDY m ON m.Klic = "
         "p.KlicMzdy WHERE m.Prac = :prac",
         {"PRES|P|Přesčas|10.00|25.00|100.00"}},
        {"a supplement B of 5 hours takes the name of its text",
         "PRIPB",
         oldRecord({{"PřípBH", 5}, {"PřípBT", "Směnnost"}}),
         "SELECT p.Skladba, p.TypSkladby, p.Nazev, p.Hod FROM MPRIPL p JOIN MMZDY m ON m.Klic = p.KlicMzdy WHERE "
         "m.Prac = :prac",
         {"JPC|C|Směnnost|5.00"}},
        {"8 hours at 60 % of 150 come to 720; a holiday of 2 days at 150",
         "NAHRADA",
         oldRecord({{"NaHrHod60", 8}, {"PrůmNáhrad", 150}, {"NaHrTxt60", "Překážka 60 %"}, {"NADovDnyP", 2},
              {"NADovHod", 16}}),
         "SELECT n.Skladba, n.TypSkladby, n.Nazev, n.Dny, n.Hod, n.Celkem, n.PrumVydelek, n.Rok, n.Prac, "
         "n.VlivNaOdpracD FROM MNAHR n JOIN MMZDY m ON m.Klic = n.KlicMzdy WHERE m.Prac = :prac ORDER BY n.Klic",
         {"DOV|D|Dovolená|2.00|16.00|2400.00|150.00|2006|NAHRADA|1",
          "JN|O|Překážka 60 %|0.00|8.00|720.00|150.00|2006|NAHRADA|1"}},
        {"a bonus of 15 % of 10000 is 1500",
         "PREMIE",
         oldRecord({{"PrémieZákl", 10000}, {"PrémieP", 15}}),
         "SELECT s.Skladba, s.TypSkladby, s.Nazev, s.Zaklad, s.Sazba, s.Celkem FROM MSLOZKY s JOIN MMZDY m ON m.Klic = "
         "s.KlicMzdy WHERE m.Prac = :prac",
         {"PREM|P|Prémie|10000.00|15.00|1500.00"}},
        {"a bonus base without a rate comes to nothing: no row",
         "BEZSAZBY",
         oldRecord({{"PrémieZákl", 10000}}),
         "SELECT COUNT(*) FROM MSLOZKY s JOIN MMZDY m ON m.Klic = s.KlicMzdy WHERE m.Prac = :prac",
         {"0"}},
        {"a reward of the older layouts: its amount",
         "ODMENA",
         oldRecord({{"OdměnyA", 700}, {"OdměnyAT", "Za úsporu"}}),
         "SELECT s.Skladba, s.TypSkladby, s.Nazev, s.Zaklad, s.Sazba, s.Celkem FROM MSLOZKY s JOIN MMZDY m ON m.Klic = "
         "s.KlicMzdy WHERE m.Prac = :prac",
         {"ODM|O|Za úsporu|0.00|0.00|700.00"}},
        {"tax credit 600 and bonus 200 are one child row of 800, beside the child's part",
         "DITE",
         oldRecord({{"DaňSleva", 600}, {"DaňBonus", 200}, {"VyživDítě", 500}}),
         "SELECT n.Typ, n.Nazev, n.Castka FROM MNEZDC n JOIN MMZDY m ON m.Klic = n.KlicMzdy WHERE m.Prac = :prac "
         "ORDER BY n.Klic",
         {"D|Vyživované dítě|800.00", "D|Vyživované dítě|500.00"}},
        {"sickness with its symbols",
         "NEMOC",
         oldRecord({{"NDNem", 1200}, {"NDNemDnyK", 10}, {"NDNemSymb", "v/2006/05,k0558"}}),
         "SELECT a.Skladba, a.TypSkladby, a.Nazev, a.Dny, a.Castka, a.VarSym, a.KonSym, COALESCE(a.SpecSym, '') FROM "
         "MNEODPR a JOIN MMZDY m ON m.Klic = a.KlicMzdy WHERE m.Prac = :prac",
         {"NEM|N|Nemoc|10.00|1200.00|200605|0558|"}},
        {"a deduction B of 500 with its bank account and symbols",
         "SRAZKA",
         oldRecord({{"SrážkyB", 500}, {"SrážkyBT", "Půjčka"}, {"BÚSrážB", "19-2000145399/0800"}, {"SymbSrážB", "v77,k308"}}),
         "SELECT s.Nazev, s.Castka, s.BaUcet, s.KodBanky, s.VarSym, s.KonSym FROM MSRAZKY s JOIN MMZDY m ON m.Klic = "
         "s.KlicMzdy WHERE m.Prac = :prac",
         {"Půjčka|500.00|19-2000145399|0800|77|308"}},
        {"a benefit A",
         "DAVKA",
         oldRecord({{"DávkyA", 350}, {"DávkyAT", "Příspěvek"}}),
         "SELECT d.Nazev, d.Castka FROM MDAVKY d JOIN MMZDY m ON m.Klic = d.KlicMzdy WHERE m.Prac = :prac",
         {"Příspěvek|350.00"}},
        {"the category upper-cased, the days of the insurance summed, the advance kept",
         "KATEG",
         oldRecord({{"Odvod", "zam"}, {"NVDZPDnyP", 3}, {"ZPZamDnyK", 2}, {"Záloha", 1500}, {"Poznámka", "Dohoda"}}),
         "SELECT Odvod, NVOdvZa, NVDny, Zaloha, Poznamka FROM MMZDY WHERE Prac = :prac",
         {"ZAM|0|5.00|1500.00|Dohoda"}},
    };
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        QStringList codes;
        // The cards are made from the cases' own codes, so a new case gets its employee without
        // further work.
        for (const WageCase &c : cases)
            codes << QLatin1String(c.prac);
        firm.add(QStringLiteral("MZAMEST"), cards(codes));
        // The version 9 given to the firm and the layout without the later fields belong together.
        firm.add(QStringLiteral("MZDY"), listFile(wageLayout(false), recordsOf(cases)));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        checkCases(dm, cases, log);
        const qsizetype at = protocol.indexOf(QStringLiteral("Import měsíčních mezd"));
        ASSERT_GE(at, 0) << log;
        // Each case counts as one transferred wage, also the ones that leave no item, such as the
        // bonus base without a rate.
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("přeneseno záznamů: %1").arg(cases.size())) << log;
    });
}

// The bonuses of version 11 by their kind: a share of the month's hours, a sanction.
TEST_F(PayrollWagesImport, BonusesOfTheLaterLayoutsByTheirKind)
{
    // The share is 84 / 168 × 2000 = 1000. The base keeps the old 2000 in both cases; the kind
    // shows in the total, which is negative for the sanction, and in the component, SAN instead of
    // ODM.
    const std::vector<WageCase> cases = {
        {"kind P: 2000 for 84 of 168 hours is 1000",
         "PODIL",
         oldRecord({{"OdmTypA", "P"}, {"OdmA", 2000}, {"OdpracHod", 84}, {"HodVMěsíci", 168}, {"OdměnyAT", "Podíl"}}),
         "SELECT s.Skladba, s.Zaklad, s.Celkem, s.Nazev FROM MSLOZKY s JOIN MMZDY m ON m.Klic = s.KlicMzdy WHERE "
         "m.Prac = :prac",
         {"ODM|2000.00|1000.00|Podíl"}},
        {"kind -: a sanction of 2000",
         "SANKCE",
         oldRecord({{"OdmTypA", "-"}, {"OdmA", 2000}}),
         "SELECT s.Skladba, s.Zaklad, s.Celkem FROM MSLOZKY s JOIN MMZDY m ON m.Klic = s.KlicMzdy WHERE m.Prac = :prac",
         {"SAN|2000.00|-2000.00"}},
    };
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        // Version 11 makes the converter look for OdmTypA and OdmA, which wageLayout(true)
        // supplies.
        PayrollDosFirm firm(dir.path(), 11);
        firm.add(QStringLiteral("MZAMEST"), cards({QStringLiteral("PODIL"), QStringLiteral("SANKCE")}));
        firm.add(QStringLiteral("MZDY"), listFile(wageLayout(true), recordsOf(cases)));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        checkCases(dm, cases, protocol.join(u'\n').toStdString());
    });
}

// Asks the calculating functions directly, without a company or files, so kinds and zero values
// that are awkward to reach through an import can be covered.
TEST(PayrollWagesImportRules, BonusAmountsAndComponents)
{
    // The numbers stand in the order of CalcOdmenaCastka's arguments: days worked, hours in the
    // month, hours worked and the amount.
    struct Case
    {
        const char *name, *kind;
        double dny, hodVMesici, hod, castka, expected;
    };
    // Kind D multiplies by the days, 20 × 150 = 3000. Kind P divides by the hours of the month, 84
    // / 168 × 2000 = 1000, and gives 0 when the month has none, so the division by zero is
    // avoided. The share of 1 hour in 3 stays 33.333… because rounding is not this function's
    // task.
    const Case cases[] = {
        {"sanction negated", "-", 20, 168, 160, 2000, -2000},
        {"reward as it is", "+", 20, 168, 160, 2000, 2000},
        {"share of the hours", "P", 20, 168, 84, 2000, 1000},
        {"per day worked", "D", 20, 168, 160, 150, 3000},
        {"any other kind as it is", "X", 20, 168, 160, 900, 900},
        {"not rounded", "P", 0, 3, 1, 100, 100.0 / 3},
        {"a month without hours gives no share", "P", 20, 0, 84, 2000, 0},
    };
    // The comparison allows a few units in the last place, enough for the arithmetic of doubles
    // but far too little for a result rounded to two decimals.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CalcOdmenaCastka(QLatin1String(c.kind), c.dny, c.hodVMesici, c.hod, c.castka), c.expected)
            << c.name;
    // The two mappings agree on "-" and "+" or "P" as tested, but have different fallbacks to
    // watch: OdmTypToSkladba turns an empty or unknown kind into PREM.
    EXPECT_EQ(OdmZnamenkoToSkladba(QStringLiteral("-")), QStringLiteral("SAN"));
    EXPECT_EQ(OdmZnamenkoToSkladba(QStringLiteral("P")), QStringLiteral("ODM"));
    EXPECT_EQ(OdmTypToSkladba(QStringLiteral("+")), QStringLiteral("ODM"));
    EXPECT_EQ(OdmTypToSkladba(QStringLiteral("-")), QStringLiteral("SAN"));
    EXPECT_EQ(OdmTypToSkladba(QString()), QStringLiteral("PREM"));
    EXPECT_EQ(OdmTypToSkladba(QStringLiteral("x")), QStringLiteral("PREM"));
}

// The standing items of two employees of 2006: supplements whatever their rates, bonuses by their kind,
// the monthly allowances joining the card's yearly ones, numbered children, deductions with their bank
// and symbols, the card's advance and tax columns, benefits.
TEST_F(PayrollWagesImport, StandingItemsOfTheEmployees)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The wage period has to be 2006 because the monthly allowances below are taken by the
        // year of the run, and this file is the one that sets it.
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("15"), QDate(2006, 3, 1)));
        // NOVAK has NezdMin on the card and again in MDANE. The card supplies the yearly 7200 and
        // the other file the monthly 600, and the two must end in one row, not two. MALA has it in
        // neither.
        firm.add(QStringLiteral("MZAMEST"),
                 listFile({oldText("Číslo", 10), oldFlag("NezdMin"), oldNumber("NováDovol")},
                          {oldRecord({{"Číslo", "NOVAK"}, {"NezdMin", true}}), oldRecord({{"Číslo", "MALA"}})}));
        // Six supplements have a rate and an hours field each. PřesčasP, SvátekP and PřípAP lead
        // to TypSkladby P, while ProstředíČ, NocČ and PřípBČ lead to C.
        std::vector<TVuvoTestField> prip{oldText("Číslo", 10), oldText("Odvod", 5), oldText("PřípAT"), oldText("PřípBT")};
        for (const char *f : {"PřesčasP", "SvátekP", "PřípAP", "ProstředíČ", "NocČ", "PřípBČ", "PřesčasH", "SvátekH",
                              "ProstředíH", "NocH", "PřípAH", "PřípBH"})
            prip.push_back(oldNumber(f));
        // The record has two texts and no rate, yet six rows are expected: a standing supplement
        // is kept at a rate of 0, unlike an amount of 0 in a wage.
        firm.add(QStringLiteral("MPRIP"),
                 listFile(prip, {oldRecord({{"Číslo", "NOVAK"}, {"PřípAT", "Ztížené"}, {"PřípBT", "Směna"}})}));
        // One general bonus, PrémieP, and five of A to E, each with its kind, text and amount.
        std::vector<TVuvoTestField> sloz{oldText("Číslo", 10), oldText("Odvod", 5), oldNumber("PrémieP")};
        for (const char l : {'A', 'B', 'C', 'D', 'E'}) {
            sloz.push_back(oldText(QStringLiteral("OdmTyp%1").arg(l).toUtf8().constData(), 1));
            sloz.push_back(oldText(QStringLiteral("Odměny%1T").arg(l).toUtf8().constData()));
            sloz.push_back(oldNumber(QStringLiteral("Odměny%1").arg(l).toUtf8().constData()));
        }
        // Kind "-" gives SAN and "+" gives ODM, the latter although it has no amount. C, D and E
        // have no kind at all and become PREM rows with an empty name, by the fallback of
        // OdmTypToSkladba.
        firm.add(QStringLiteral("MSLOZ"),
                 listFile(sloz, {oldRecord({{"Číslo", "MALA"},
                                      {"PrémieP", 10},
                                      {"OdmTypA", "-"},
                                      {"OdměnyAT", "Srážka"},
                                      {"OdměnyA", 300},
                                      {"OdmTypB", "+"},
                                      {"OdměnyBT", "Odměna"}})}));
        std::vector<TVuvoTestField> dane{oldText("Číslo", 10), oldText("Odvod", 5), oldNumber("PenzZam"), oldNumber("PenzPod"),
                                         oldFlag("NezdMin"),  oldNumber("VyživDítě"), oldNumber("ZvýhDítě"), oldFlag("ČásInvD"),
                                         oldFlag("InvalDůch"), oldFlag("ZTP_P"),  oldFlag("Student"), oldNumber("JinéOdpMČ"),
                                         oldText("JinéOdpMČT"), oldFlag("Prohlášení"), oldNumber("ZvýšDaňZák"),
                                         oldText("ZdanPříjT", 20), oldNumber("ZdanPříj")};
        // VyživDítě 2 and ZvýhDítě 1 make three child rows numbered 1, 2 and again 1, as each
        // field is counted on its own. BEZKARTY has no card in MZAMEST but still gets its
        // student's allowance.
        firm.add(QStringLiteral("MDANE"),
                 listFile(dane, {oldRecord({{"Číslo", "NOVAK"},
                                      {"NezdMin", true},
                                      {"VyživDítě", 2},
                                      {"ZvýhDítě", 1},
                                      {"JinéOdpMČ", 250},
                                      {"JinéOdpMČT", "Penzijní připojištění"},
                                      {"Prohlášení", true},
                                      {"ZvýšDaňZák", 120},
                                      {"ZdanPříjT", "Jiný příjem"},
                                      {"ZdanPříj", 900}}),
                                 oldRecord({{"Číslo", "BEZKARTY"}, {"Student", true}})}));
        // One deduction of the nine in the layout has an amount. In "v/55,k/0308" the slashes are
        // dropped to give 55 and 0308. The account "123456" comes without a bank code.
        firm.add(QStringLiteral("MSRAZ"), listFile(srazLayout(), {oldRecord({{"Číslo", "MALA"},
                                                               {"Záloha", 2000},
                                                               {"SrážkyB", 500},
                                                               {"SrážkyBT", "Půjčka"},
                                                               {"FirmaSrB", "BANKA"},
                                                               {"SrážBÚčet", "379"},
                                                               {"BÚSrážB", "123456"},
                                                               {"SymbSrážB", "v/55,k/0308"},
                                                               {"SpSymB", "9"}})}));
        // Four benefits, A to D, as pairs of a text and an amount; the record fills A and leaves
        // the others empty.
        std::vector<TVuvoTestField> davk{oldText("Číslo", 10), oldText("Odvod", 5)};
        for (const char l : {'A', 'B', 'C', 'D'}) {
            davk.push_back(oldText(QStringLiteral("Dávky%1T").arg(l).toUtf8().constData()));
            davk.push_back(oldNumber(QStringLiteral("Dávky%1").arg(l).toUtf8().constData()));
        }
        firm.add(QStringLiteral("MDAVK"),
                 listFile(davk, {oldRecord({{"Číslo", "MALA"}, {"DávkyAT", "Stravné"}, {"DávkyA", 40}})}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        // Ordered by key, the rows show the order of writing: six supplements from MPRIP, six
        // bonuses from MSLOZ, then four benefits from MDAVK. The last three benefits are empty and
        // still take a row.
        EXPECT_EQ(rows(dm, "SELECT Prac, Skladba, DruhSkladby, COALESCE(TypSkladby, ''), Nazev, Sazba FROM MOPSLOZ "
                           "ORDER BY Klic"),
                  (QStringList{"NOVAK|PRES|P|P|Přesčas|0.00", "NOVAK|SV|P|P|Svátek|0.00", "NOVAK|JPP|P|P|Ztížené|0.00",
                               "NOVAK|PROS|P|C|Prostředí|0.00", "NOVAK|NOC|P|C|Noc|0.00", "NOVAK|JPC|P|C|Směna|0.00",
                               "MALA|PREM|S|P|Prémie|10.00", "MALA|SAN|S|O|Srážka|300.00",
                               "MALA|ODM|S|O|Odměna|0.00", "MALA|PREM|S|O||0.00", "MALA|PREM|S|O||0.00",
                               "MALA|PREM|S|O||0.00", "MALA|JD|D||Stravné|40.00", "MALA|JD|D|||0.00",
                               "MALA|JD|D|||0.00", "MALA|JD|D|||0.00"}))
            << log;
        // 2006: 600 a month for the taxpayer, 500 for a child, a twelfth of 2000 for a student
        EXPECT_EQ(rows(dm, "SELECT Prac, Typ, Nazev, RocCastka, MesCastka FROM MOPNEZDC ORDER BY Klic"),
                  (QStringList{"NOVAK|Z|Základní sleva na poplatníka|7200.00|600.00",
                               "NOVAK|D|1. vyživované dítě|0.00|500.00", "NOVAK|D|2. vyživované dítě|0.00|500.00",
                               "NOVAK|D|1. vyživované dítě|0.00|500.00",
                               "NOVAK|M|Penzijní připojištění|0.00|250.00",
                               "BEZKARTY|S|Sleva na studenta|0.00|166.67"}))
            << log;
        // MALA's 2000 is the advance from MSRAZ, and NOVAK's values come from MDANE; columns that
        // neither file fills stay NULL and print as nothing. No card appears for BEZKARTY.
        EXPECT_EQ(rows(dm, "SELECT Prac, Prohlaseni, ZaklDanZv, COALESCE(ZdanitPrijemT, ''), ZdanitPrijem, "
                           "Zaloha FROM MZAMEST ORDER BY Prac"),
                  (QStringList{"MALA|||||2000.00", "NOVAK|1|120.00|Jiný příjem|900.00|"}));
        // Deductions without an amount leave no row, so the other eight are absent. The account
        // without its bank code is not taken over, while the rest of the deduction is.
        EXPECT_EQ(rows(dm, "SELECT Prac, Nazev, Castka, Firma, UcetD, COALESCE(BaUcet, ''), COALESCE(KodBanky, ''), "
                           "VarSym, KonSym, SpecSym FROM MOPSR"),
                  QStringList{"MALA|Půjčka|500.00|BANKA|379|||55|0308|9"});
        // Seven files were added, and each must report its count once.
        EXPECT_EQ(protocol.filter(QStringLiteral("přeneseno záznamů")).size(), 7) << log;
    });
}

// A wage file without the employee's code writes nothing; a wage without its month is named with its
// reason and brings none of its items, the others are written.
TEST_F(PayrollWagesImport, RefusedFilesAndWages)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        firm.add(QStringLiteral("MZAMEST"), cards({QStringLiteral("NOVAK")}));
        // The records are given directly and not through recordsOf, which would put a month into
        // the first one. The two benefits differ, 100 and 200, so the surviving row tells which
        // wage it came from.
        firm.add(QStringLiteral("MZDY"), listFile(wageLayout(false), {oldRecord({{"Číslo", "NOVAK"}, {"DávkyA", 100}}),
                                                                      oldRecord({{"Číslo", "NOVAK"},
                                                                           {"Měsíc", day(2006, 4, 1)},
                                                                           {"DávkyA", 200}})}));
        // "Cislo" without accents is not the field the converter needs, so the archive is refused
        // by its layout although its record has a code and a month.
        firm.add(QStringLiteral("MZDYar"),
                 listFile({oldText("Cislo", 10), oldDate("Měsíc")},
                          {oldRecord({{"Cislo", "NOVAK"}, {"Měsíc", day(2005, 12, 1)}})}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        EXPECT_EQ(rows(dm, "SELECT m.Rok, m.Mesic, d.Castka FROM MMZDY m JOIN MDAVKY d ON d.KlicMzdy = m.Klic"),
                  QStringList{"2006|4|200.00"})
            << log;
        // The join above cannot show a benefit without a wage; counting the table by itself proves
        // that the 100 was not left behind.
        EXPECT_EQ(rows(dm, "SELECT COUNT(*) FROM MDAVKY"), QStringList{"1"});
        const qsizetype at = protocol.indexOf(QStringLiteral("Import měsíčních mezd"));
        ASSERT_GE(at, 0) << log;
        // With no month to name it by, the refused wage goes by the employee's code, followed by a
        // blank.
        EXPECT_EQ(protocol.mid(at + 1, 4), (QStringList{QStringLiteral("NOVAK "),
                                                        QStringLiteral("  chyba: Mzda nemá vyplněný měsíc."),
                                                        QStringLiteral("přeneseno záznamů: 1"),
                                                        QStringLiteral("nepřeneseno: 1")}))
            << log;
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("MZDYar")))))
            << log;
    });
}

namespace {

// Every total a wage keeps of its items, and its period and name.
const char *const kWageTotals =
    "SELECT Prac, Rok, Mesic, MzOb, COALESCE(Prijmeni, ''), Priplatky, Slozky, UkolovaMzda, Srazky, Davky, Neodpr, "
    "NemocD, NeprKalDny, OmluvAbsencePr, VylouceneDobyPr, NeodprPracDny, Nahrady, DovolenaD, FillDbl3, NezdCastky, "
    "DanZvyh, DanSleva, FillInt1 FROM MMZDY ORDER BY Rok, Mesic, Prac";

} // namespace

// A firm of version 9 with two employees, one with a child and a standing deduction, three wages of 2006
// with a supplement, an absence and a holiday, and an archived wage of 2005: each wage keeps the totals
// of its items and the holiday accounts the days of its compensations, so the data maintenance that
// follows the import recounts none of them, and its record checks find no error. The protocol names
// every file with its counts.
TEST_F(PayrollWagesImport, TheMaintenanceAfterTheImportChangesNoWageTotal)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // a firm that paid its employees' sickness benefits itself was no small organisation
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET MalaOrg = ?"), {false});
        // The update went to the database past the open dataset, which has to read the row again
        // to hand the new value to the code that uses it.
        dm.taMParZpr->Refresh();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("15"), QDate(2006, 5, 1)));
        firm.add(QStringLiteral("MZAMEST"),
                 listFile({oldText("Číslo", 10), oldFlag("NezdMin"), oldNumber("VyžDítěMěs"), oldNumber("NováDovol"),
                           oldNumber("TýdÚvazHod"), oldNumber("TýdÚvazDnů"), oldNumber("MěsTarif")},
                          {oldRecord({{"Číslo", "NOVAK"}, {"NezdMin", true}, {"VyžDítěMěs", 12}, {"NováDovol", 20},
                                {"TýdÚvazHod", 40}, {"TýdÚvazDnů", 5}, {"MěsTarif", 18000}}),
                           oldRecord({{"Číslo", "MALA"}, {"NováDovol", 25}, {"TýdÚvazHod", 40}, {"TýdÚvazDnů", 5},
                                {"MěsTarif", 15000}})}));
        // The standing deduction of NOVAK sits in field A, while the wages below bring theirs in
        // field B with the same text and amount.
        firm.add(QStringLiteral("MSRAZ"), listFile(srazLayout(), {oldRecord({{"Číslo", "NOVAK"},
                                                                       {"SrážkyA", 1000},
                                                                       {"SrážkyAT", "Půjčka"},
                                                                       {"BÚSrážA", "123456/0800"}})}));
        // The totals expected below follow from these fields: overtime 10 × 120 × 25 % = 300, the
        // bonus 18000 × 10 % = 1800, and MALA's holiday 16 × 110 = 1760. The sickness of 1500 and
        // the benefit of 300 are taken as they are.
        const QList<QVariantMap> wages{
            oldRecord({{"Číslo", "NOVAK"}, {"Měsíc", day(2006, 3, 1)}, {"MěsTarif", 18000}, {"PřesčasH", 10},
                 {"PřesčasP", 25}, {"PrůmNáhrad", 120}, {"SrážkyB", 1000}, {"SrážkyBT", "Půjčka"},
                 {"DaňSleva", 600}, {"VyživDítě", 500}}),
            oldRecord({{"Číslo", "NOVAK"}, {"Měsíc", day(2006, 4, 1)}, {"MěsTarif", 18000}, {"NDNem", 1500},
                 {"NDNemDnyK", 5}, {"SrážkyB", 1000}, {"SrážkyBT", "Půjčka"}, {"PrémieZákl", 18000}, {"PrémieP", 10}}),
            oldRecord({{"Číslo", "MALA"}, {"Měsíc", day(2006, 4, 1)}, {"MěsTarif", 15000}, {"NADovDnyP", 2},
                 {"NADovHod", 16}, {"PrůmNáhrad", 110}, {"DávkyA", 300}, {"DávkyAT", "Stravné"}})};
        firm.add(QStringLiteral("MZDY"), listFile(wageLayout(false), wages));
        // The archived wage belongs to 2005 while the run's year is 2006, so its Rok has to come
        // from its own month.
        firm.add(QStringLiteral("MZDYar"),
                 listFile(wageLayout(false),
                          {oldRecord({{"Číslo", "MALA"}, {"Měsíc", day(2005, 12, 1)}, {"ÚkolMzda", 2000}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();

        // Kept as text from the moment before the maintenance; the same query afterwards has to
        // give the same strings.
        const QStringList converted = rows(dm, kWageTotals);
        // Three current wages and the archived one.
        EXPECT_EQ(converted.size(), 4) << log;
        EXPECT_EQ(rows(dm, "SELECT Prac, Rok, Mesic, Priplatky, Slozky, UkolovaMzda, Srazky, Davky, Neodpr, Nahrady, "
                           "DovolenaD FROM MMZDY ORDER BY Rok, Mesic, Prac"),
                  (QStringList{"MALA|2005|12|0.00|0.00|2000.00|0.00|0.00|0.00|0.00|0.00",
                               "NOVAK|2006|3|300.00|0.00|0.00|1000.00|0.00|0.00|0.00|0.00",
                               "MALA|2006|4|0.00|0.00|0.00|0.00|300.00|0.00|1760.00|2.00",
                               "NOVAK|2006|4|0.00|1800.00|0.00|1000.00|0.00|1500.00|0.00|0.00"}))
            << log;

        // the holiday of April came off the account of 2006 as it would have when entered
        const char *const holidays = "SELECT Prac, Rok, Narok, Vybrana, Proplacena FROM MDOVOL ORDER BY Prac, Rok";
        // Read before the maintenance as well, to see whether it alters the accounts. MALA's 25
        // days come from the card and the 2 taken from the April wage.
        const QStringList accounts = rows(dm, holidays);
        EXPECT_TRUE(accounts.contains(QStringLiteral("MALA|2006|25.00|2.00|0.00"))) << accounts.join(u'\n').toStdString();

        ModuleUpkeepRun upkeep(dm);
        TUdrzbaOptions options;
        // The maintenance is to check the records too, so Errors has something to report if the
        // import left a bad one.
        options.CheckRecords = true;
        upkeep.Execute(options);
        // Critical and Errors are separate lists and both have to be empty; the contents are
        // printed if they are not.
        EXPECT_TRUE(upkeep.Critical.isEmpty()) << upkeep.Critical.join(u'\n').toStdString();
        EXPECT_TRUE(upkeep.Errors.isEmpty()) << upkeep.Errors.join(u'\n').toStdString();
        // A total stored wrongly by the import would be recounted here and differ from the text
        // kept above.
        EXPECT_EQ(rows(dm, kWageTotals), converted);
        EXPECT_EQ(rows(dm, holidays), accounts);

        // each file read names itself and ends with its counts
        QStringList files;
        // For each line that names a file, a line with its counts must follow before the next file
        // is named.
        for (qsizetype i = 0; i < protocol.size(); ++i)
            if (protocol.at(i).startsWith(QStringLiteral("Soubor "))) {
                files << protocol.at(i).section(u'/', -1);
                // With an expression, the list's indexOf has to match a whole line, hence the
                // digits at the end here and the ".*" in the next search.
                const qsizetype counts = protocol.indexOf(QRegularExpression(QStringLiteral("přeneseno záznamů: \\d+")), i);
                // Searching from i + 1 keeps the line from finding itself. The last file has no
                // successor and gives -1, which the check below accepts.
                const qsizetype next = protocol.indexOf(QRegularExpression(QStringLiteral("Soubor .*")), i + 1);
                EXPECT_TRUE(counts > i && (next < 0 || counts < next)) << protocol.at(i).toStdString();
            }
        // The names stand in the converters' order, the archive after the current wages.
        EXPECT_EQ(files, (QStringList{"MFIRMA.000", "MZAMEST.000", "MSRAZ.000", "MZDY.000", "MZDYar.000"})) << log;
    });
}

// Writes the company refuses: a card that cannot take its tax data names its record, which brings none
// of its allowances; a wage that cannot be stored is named by its month and brings none of its items;
// an item that cannot be stored is left out and its wage keeps the totals of the items it has.
TEST_F(PayrollWagesImport, RefusedWritesNameTheirRecords)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("15"), QDate(2006, 5, 1)));
        firm.add(QStringLiteral("MZAMEST"), cards({QStringLiteral("NOVAK"), QStringLiteral("MALA")}));
        std::vector<TVuvoTestField> dane{oldText("Číslo", 10), oldText("Odvod", 5),  oldNumber("PenzZam"),    oldNumber("PenzPod"),
                                         oldFlag("NezdMin"),  oldNumber("VyživDítě"), oldFlag("ČásInvD"),   oldFlag("InvalDůch"),
                                         oldFlag("ZTP_P"),    oldFlag("Student"),  oldNumber("JinéOdpMČ"),  oldText("JinéOdpMČT"),
                                         oldFlag("Prohlášení"), oldNumber("ZvýšDaňZák"), oldText("ZdanPříjT", 20), oldNumber("ZdanPříj")};
        // Both employees have the same tax data, so a difference in the result can come from the
        // refused write alone.
        firm.add(QStringLiteral("MDANE"), listFile(dane, {oldRecord({{"Číslo", "NOVAK"}, {"NezdMin", true}}),
                                                          oldRecord({{"Číslo", "MALA"}, {"NezdMin", true}})}));
        // Both wages have a piece wage and a benefit. NOVAK's is meant to fail as a whole and
        // MALA's in the benefit called "Odmítnutá".
        firm.add(QStringLiteral("MZDY"),
                 listFile(wageLayout(false),
                          {oldRecord({{"Číslo", "NOVAK"}, {"Měsíc", day(2006, 4, 1)}, {"DávkyA", 100}, {"ÚkolMzda", 500}}),
                           oldRecord({{"Číslo", "MALA"}, {"Měsíc", day(2006, 4, 1)}, {"DávkyA", 200},
                                {"DávkyAT", "Odmítnutá"}, {"ÚkolMzda", 700}})}));
        // Updates are refused, not inserts: the card itself must still be created, and the failure
        // comes when MDANE writes its tax data to it. The three refusals are named objects, so
        // they live until after the conversion; a temporary would be gone at the end of its
        // statement.
        const RefusedWrite card(*dm.dbS(), QStringLiteral("MZAMEST"), RefusedWrite::Kind::Update, QStringLiteral("Prac"),
                                QStringLiteral("NOVAK"));
        // This one concerns the insert of the wage row, before there is a key its items could
        // refer to.
        const RefusedWrite wage(*dm.dbS(), QStringLiteral("MMZDY"), RefusedWrite::Kind::Insert, QStringLiteral("Prac"),
                                QStringLiteral("NOVAK"));
        // Matches by the benefit's name, so MALA's wage and her piece wage row are not affected.
        const RefusedWrite item(*dm.dbS(), QStringLiteral("MDAVKY"), RefusedWrite::Kind::Insert, QStringLiteral("Nazev"),
                                QStringLiteral("Odmítnutá"));
        TImportProtocol protocol;
        // Refusals by the database are treated like refused records: they are reported and the run
        // goes on to its end.
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        EXPECT_EQ(rows(dm, "SELECT Prac, MesCastka FROM MOPNEZDC WHERE Typ = 'Z' ORDER BY Prac"),
                  QStringList{"MALA|600.00"})
            << log;
        // The first such line belongs to the card, since MDANE is converted before MZDY. The
        // reason follows directly after the name.
        const qsizetype named = protocol.indexOf(QStringLiteral("NOVAK "));
        ASSERT_GE(named, 0) << log;
        EXPECT_TRUE(protocol.at(named + 1).startsWith(QStringLiteral("  chyba: "))) << log;
        EXPECT_TRUE(protocol.contains(QStringLiteral("4.2006 "))) << log;
        // One wage is left. Its Davky is 0.00 and not 200.00 because the benefit was not stored,
        // while UkolovaMzda keeps 700.00. The single MVYKAZ row is MALA's, so NOVAK's 500 went
        // with the refused wage.
        EXPECT_EQ(rows(dm, "SELECT Prac, UkolovaMzda, Davky, (SELECT COUNT(*) FROM MDAVKY), (SELECT COUNT(*) FROM "
                           "MVYKAZ) FROM MMZDY"),
                  QStringList{"MALA|700.00|0.00|0|1"})
            << log;
    });
}

// What the card converter cannot take over is said: the standing items of a version 5 card, once per
// file, and a marital state no code is known for (a widower's), whose column stays empty.
TEST_F(PayrollWagesImport, WhatTheCardsCannotTakeOverIsSaid)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 5);
        // Two cards with nearly the same word, one with a known code and one without, so a match
        // by the beginning of the word would show. Having two also lets the test see that the
        // notice about standing items is not repeated.
        firm.add(QStringLiteral("MZAMEST"),
                 listFile({oldText("Číslo", 10), oldText("RodinStav", 12), oldText("RodnéPříjm", 15)},
                          {oldRecord({{"Číslo", "VDOVEC"}, {"RodinStav", "vdovec"}}),
                           oldRecord({{"Číslo", "VDOVA"}, {"RodinStav", "vdova"}})}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        // The card with the unknown state is stored all the same; just its RodinnyStav has no
        // value.
        EXPECT_EQ(rows(dm, "SELECT Prac, RodinnyStav FROM MZAMEST ORDER BY Prac"),
                  (QStringList{"VDOVA|vda", "VDOVEC|"}))
            << log;
        const qsizetype at = protocol.indexOf(QStringLiteral("Import personálních karet"));
        ASSERT_GE(at, 0) << log;
        // The notice about the version comes before the first card's own message. Both cards count
        // as transferred, because a state that cannot be converted is reported without refusing
        // the card.
        EXPECT_EQ(protocol.mid(at + 1, 3),
                  (QStringList{QStringLiteral("Opakované srážky, příplatky, dovolená a odměny z karet verze 5 nebyly "
                                              "převedeny."),
                               QStringLiteral("VDOVEC: rodinný stav \"vdovec\" nebyl převeden."),
                               QStringLiteral("přeneseno záznamů: 2")}))
            << log;
    });
}
