/*
 * Checks the texts that carry a firm's settings and book results into the income tax returns. The
 * tests start from one of two sample records, a person's or a firm's, change the few settings the
 * case is about and pass the copy on with a given year and day. Whole texts are compared with
 * golden files, while single rules are checked by looking for one line ended by CR LF. The rule
 * for the processed year and the joining of two values by a comma are tested on their own.
 */
#include "office/incometax/IncomeTaxTexts.h"

#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

// A person with a trade, books and a tax adviser as the settings of a small firm hold them.
TIncomeTaxSources person()
{
    TIncomeTaxSources s;
    s.DIC = QStringLiteral("CZ7001011234");
    s.RodneCislo = QStringLiteral("700101/1234");
    s.Prijmeni = QStringLiteral("Dvořáková");
    s.Jmeno = QStringLiteral("Jana");
    s.RodnePrijmeni = QStringLiteral("Malá");
    s.Titul = QStringLiteral("Ing.");
    s.StatniPrislusnost = QStringLiteral("ČR");
    s.Misto = QStringLiteral("Brno");
    s.Ulice = QStringLiteral("Údolní");
    s.CisloPopisne = QStringLiteral("12");
    s.PSC = QStringLiteral("602 00");
    s.Telefon = QStringLiteral("541 000 111");
    s.Email = QStringLiteral("jana@example.cz");
    s.Stat = QStringLiteral("Česká republika");
    s.TypOrganizace = QStringLiteral("P");
    s.TskpFU = QStringLiteral("Finanční úřad pro Jihomoravský kraj");
    s.KodFU = QStringLiteral("463");
    s.OKEC = QStringLiteral("62010");
    s.PredmetPodnikaniHlavni = QStringLiteral("Programování");
    s.DatumZahajeni = QDate(2025, 3, 1);
    s.BaUcet = QStringLiteral("19-2000145399");
    s.KodBanky = QStringLiteral("0800");
    s.NazevBanky = QStringLiteral("Česká spořitelna, a.s.");
    s.DKEvCislo = QStringLiteral("1234");
    // The blanks around this name and the next one are deliberate: the adviser's test expects
    // "fes8kJmeno= Petr ", so they must reach the text untrimmed.
    s.DKJmeno = QStringLiteral(" Petr ");
    s.DKPrijmeni = QStringLiteral("Novák ");
    s.DKObec = QStringLiteral("Praha");
    s.DKUlice = QStringLiteral("Dlouhá");
    s.DKCisloPop = QStringLiteral("5");
    s.DKPSC = QStringLiteral("110 00");
    return s;
}

// Builds on the person's record, so Jana Dvořáková's name, address and bank stay filled in beside
// the firm's own data. A change in person() therefore changes the corporate texts too.
TIncomeTaxSources firm()
{
    TIncomeTaxSources s = person();
    s.PravnickaOsoba = true;
    s.ObchJmeno = QStringLiteral("Kalamář");
    s.DodatekObJmena = QStringLiteral("s.r.o.");
    s.ICO = QStringLiteral("12345678");
    s.Fax = QStringLiteral("541 000 112");
    s.OKEC1 = QStringLiteral("47910");
    s.PredmetPodnikaniDalsi = QStringLiteral("Obchod");
    // Only the adviser's number is cleared and the adviser's name and address stay. The
    // representative is then the one to sign, until a test puts the number back.
    s.DKEvCislo.clear();
    s.ZastupceJmeno = QStringLiteral("Karel");
    s.ZastupcePrijmeni = QStringLiteral("Veselý");
    s.ZastupcePostaveni = QStringLiteral("jednatel");
    // One whole rate and one with a fraction, so that the golden text covers both ways of writing
    // a rate.
    s.DPPOSazba1 = 21;
    s.DPPOSazba2 = 15.5;
    return s;
}

// The day passed as today. Being constant, it keeps the compared texts the same whatever day the
// tests run.
const QDate kToday(2026, 3, 20);

// Up to the end of June the previous year is still being processed, so 30 June 2006 gives 2005 and
// 1 July 2006 gives 2006. The January and December rows guard the turn of the calendar year.
TEST(IncomeTaxReturn, TheProcessedYearTurnsInJuly)
{
    struct Row
    {
        const char *name;
        QDate today;
        int year;
    } rows[] = {
        {"30 June", {2006, 6, 30}, 2005},
        {"1 July", {2006, 7, 1}, 2006},
        {"1 January", {2027, 1, 1}, 2026},
        {"31 December", {2026, 12, 31}, 2026},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ProcessedYear(row.today), row.year);
    }
}

// The comma belongs between two filled values only. With either side empty the other comes back
// alone, and two empty values give an empty text.
TEST(IncomeTaxReturn, JoinCommaLeavesNoStrayComma)
{
    EXPECT_EQ(JoinComma(QStringLiteral("541"), QStringLiteral("777")), QStringLiteral("541, 777"));
    EXPECT_EQ(JoinComma(QStringLiteral("541"), QString()), QStringLiteral("541"));
    EXPECT_EQ(JoinComma(QString(), QStringLiteral("777")), QStringLiteral("777"));
    EXPECT_EQ(JoinComma(QString(), QString()), QString());
}

TEST(IncomeTaxReturn, TextsForAFirmAndAPerson)
{
    // A fraction and a loss, so that the golden texts show how both are written.
    const TDp5Values dp5{12500.5, -3000};
    struct Row
    {
        const char *golden;
        QString text;
    } rows[] = {
        {"dppo-representative.txt", MakeDppoText(firm(), 2025, kToday, dp5)},
        {"dpfo-double-entry.txt", MakeDpfoPuText(person(), 2025, kToday, dp5)},
        {"dpfo-double-entry-no-statement.txt", MakeDpfoPuText(person(), 2025, kToday, std::nullopt)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.golden);
        // The texts are compared as UTF-8 bytes, so the Czech letters and the line ends count as
        // well.
        ExpectGolden(QStringLiteral("tests/office/incometax/golden/") + QString::fromLatin1(row.golden),
                     row.text.toUtf8());
    }
}

TEST(IncomeTaxReturn, ATaxAdviserSignsTheCorporateReturn)
{
    TIncomeTaxSources s = firm();
    s.DKEvCislo = QStringLiteral("1234");
    const QString text = MakeDppoText(s, 2025, kToday, std::nullopt);
    // CR LF is added to each expected line, so a value with something more behind it does not
    // pass.
    for (const char *line : {"FChks1k08=TRUE", "fes8kOsvedceni=1234", "fes8kJmeno= Petr ", "fes8kPrijmeni=Novák ",
                             "fes8kPostaveni=Daňový poradce"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line) + QStringLiteral("\r\n"))) << line;
    // The post comes from the representative set in firm(). Its absence shows that the adviser
    // takes the representative's place instead of being added.
    EXPECT_FALSE(text.contains(QStringLiteral("jednatel")));
}

TEST(IncomeTaxReturn, TheTaxYearAndTheStartOfBusinessFollowTheProcessedYear)
{
    struct Row
    {
        const char *name;
        int year;
        QDate start;
        bool startWritten;
    } rows[] = {
        {"business started in the year", 2025, {2025, 3, 1}, true},
        {"business started earlier", 2026, {2025, 3, 1}, false},
        {"no start", 2025, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TIncomeTaxSources s = person();
        s.DatumZahajeni = row.start;
        const QString text = MakeDpfoCommonText(s, row.year, kToday);
        // Line ends on both sides make this match a whole line, such as ZdOb=2025, and not the
        // tail of a longer key.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nZdOb=%1\r\n").arg(row.year)));
        // The start of business is written only when it falls in the processed year: 1 March 2025
        // appears for 2025 and is left out for 2026.
        EXPECT_EQ(text.contains(QStringLiteral("P1CDatumZahajeni=1.3.2025\r\n")), row.startWritten);
    }
}

TEST(IncomeTaxReturn, SingleEntryBooks)
{
    TIncomeTaxSources s = person();
    s.TypOrganizace = QStringLiteral("J");
    s.SingleEntry = true;
    TCashJournalSums sums;
    // The fractions lie below, at and above one half and one sum is negative, so the golden text
    // pins the treatment of each.
    sums.S07P = 250000.4;
    sums.S08P = 120000.5;
    sums.S07K = 1500;
    sums.S07N = 30000;
    sums.S14 = -200.6;
    ExpectGolden(QStringLiteral("tests/office/incometax/golden/dpfo-single-entry.txt"),
                 MakeDpfoJuText(s, 2025, kToday, sums).toUtf8());

    struct Row
    {
        const char *name;
        const char *typ;
        bool sums;
        int fckJU;
    } rows[] = {
        {"type J: in the common lines and the books' part", "J", true, 2},
        {"type C: in the books' part only", "C", true, 1},
        {"the period question cancelled", "C", false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Only the type changes between rows; SingleEntry stays true from above. That is why type
        // C still gets the mark once, from the books' part.
        s.TypOrganizace = QString::fromLatin1(row.typ);
        // Empty sums and no sums are different cases. A default TCashJournalSums means books
        // without movement, nullopt means that the user cancelled the question about the period.
        const QString text = MakeDpfoJuText(s, 2025, kToday, row.sums ? std::optional(TCashJournalSums{}) : std::nullopt);
        EXPECT_EQ(text.count(QStringLiteral("fckJU=TRUE")), row.fckJU);
        if (row.sums) {
            EXPECT_FALSE(text.contains(QStringLiteral("fckP2"))) << "no other income";
            EXPECT_FALSE(text.contains(QStringLiteral("R31="))) << "nothing of kind Z";
            // These three lines are written even when they are zero, directly after one another,
            // while the lines checked above are left out.
            EXPECT_TRUE(text.contains(QStringLiteral("R101=0\r\nR102=0\r\nR38=0\r\n")));
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("R101")));
        }
    }
}

} // namespace
