/*
 * Checks the readers that turn the lines of a bank file into rows of statements and movements,
 * without any database. Builders write files of each format, ReadStatementFile reads them, and
 * rowText turns each row into one line that is compared with the expected text. Further tables
 * hold files that must be refused, with the start of the message or the line it names. The last
 * two tests cover the helpers for MT940 subfields, trailing numbers and account check digits
 * directly.
 */
#include "BankFileRecords.h"

#include "exchange/bank/Mt940Information.h"
#include "exchange/bank/StatementRows.h"

#include "lib/util/BankAccounts.h"
#include "lib/util/NumberText.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A missing date shows as "-", so the expected texts tell it apart from a date that was read.
QString date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-");
}

// A read row as one line of text: a statement "H account date number", a movement
// "M direction amount VS/KS/SS partner/bank text | message | currency amount rate | due debited".
QString rowText(const TStatementRow &r)
{
    if (r.Hlavicka)
        return QStringLiteral("H %1 %2 %3").arg(r.BaUcetFirmy, date(r.DatumVypisu), r.CisloVypisu);
    // The first call fills markers 1 to 9 and the second the remaining 10 to 14. The texts of the
    // movement are already in place by then, so a test text must not contain a percent sign
    // followed by a digit.
    return QStringLiteral("M %1 %2 %3/%4/%5 %6/%7 %8 | %9 | %10 %11 %12 | %13 %14")
        .arg(r.SmerPlatby, QString::number(r.Castka, 'f', 2), r.VS, r.KS, r.SS, r.BaUcet, r.KodBanky, r.Text, r.AV)
        .arg(r.MenaPlatby, QString::number(r.CastkaPlatby, 'f', 2), QString::number(r.Kurz, 'f', 3),
             date(r.DatumSpl), date(r.DatumOdepsani));
}

QStringList rowTexts(const TStatementFile &file)
{
    QStringList texts;
    for (const TStatementRow &r : file.Rows)
        texts << rowText(r);
    return texts;
}

const QString kSeries = QStringLiteral("19-2000145399"); // the series' own account
// The same account as the files write it: the prefix 19 filled to six digits, followed by the ten
// digits of the number.
const QString kSeries16 = QStringLiteral("0000192000145399");

// The sixteen digits in a bank's internal order, as the "ABOOL" files carry them.
QString internalOrder(const QString &account)
{
    return ConvertBaUcetAboOrder(account, false).remove(u'-');
}

// Builds one ABO file in two account orders. The conversion covers the statement's account and the
// partner's account; the own account repeated in each movement stays in the usual order, and the
// expected rows are the same for both files.
QStringList aboFile(bool internal)
{
    const auto account = [internal](const QString &a) { return internal ? internalOrder(a) : a; };
    // The records cover the four direction codes, a date of zeros, a partner account of zeros, and
    // a 079 record between a movement and its 078 message. Both statements have number 015 and
    // differ only in their dates.
    return {
        Abo074(account(kSeries16), S("015"), S("020326")),
        Abo075(kSeries16, account(S("0000000123456789")), S("000000100000"), S("2"), S("0002026001"), S("0100"), S("0308"),
               S("0000000077"), S("Platba faktury"), S("010326")),
        FixedRecord({{1, S("076")}, {30, S("020326")}}, 35),
        FixedRecord({{1, S("078")}, {4, S("Dekujeme za platbu")}}, 33),
        Abo075(kSeries16, account(S("0000190000012345")), S("000000012345"), S("1"), S("0000000000"), S("0800"), S("0000"),
               S("0000000000"), S("Poplatek"), S("000000")),
        Abo075(kSeries16, account(S("0000000000000000")), S("000000000500"), S("4"), S("0000000042"), S("0000"), S("0000"),
               S("0000000000"), S("Storno"), S("020326")),
        FixedRecord({{1, S("079")}, {4, S("jiny zaznam")}}, 33),
        FixedRecord({{1, S("078")}, {4, S("Zprava po jinem zaznamu")}}, 33),
        Abo074(account(kSeries16), S("015"), S("030326")),
        Abo075(kSeries16, account(S("0000000123456789")), S("000000020000"), S("5"), S("0000000099"), S("0100"), S("0000"),
               S("0000000000"), S("Dobropis"), S("030326")),
    };
}

// One file that must be read: the account's bank and format, the lines, and what should come out,
// including the account and date the reader reports for the file as a whole.
struct ReaderRow
{
    const char *name;
    QString format, kodBanky;
    QStringList lines;
    QStringList expected; // rowText of each row
    QString fileAccount;
    QDate datumVypisu;
};

// Codes 2 and 4 give P, 1 and 5 give V. The date in the movement becomes the due date and the one
// in its 076 record the debit date. Variable and specific symbols lose their leading zeros and an
// all-zero one becomes empty, while the constant symbol keeps its four digits. The second
// statement 015 is told apart as 015/001.
const QStringList kAboExpected = {
    S("H 0000192000145399 2026-03-02 015"),
    S("M P 1000.00 2026001/0308/77 123456789/0100 Platba faktury | Dekujeme za platbu |  0.00 0.000 | 2026-03-01 "
      "2026-03-02"),
    S("M V 123.45 /0000/ 19-0000012345/0800 Poplatek |  |  0.00 0.000 | - -"),
    S("M P 5.00 42/0000/ /0000 Storno | Zprava po jinem zaznamu |  0.00 0.000 | 2026-03-02 -"),
    S("H 0000192000145399 2026-03-03 015/001"),
    S("M V 200.00 99/0000/ 123456789/0100 Dobropis |  |  0.00 0.000 | 2026-03-03 -"),
};

std::vector<ReaderRow> readerRows()
{
    std::vector<ReaderRow> rows;
    // The file's date is that of its last statement, 3 March, not of its first.
    rows.push_back({"ABO: movements completed by their 076 and 078 records, a repeated statement number counted",
                    S("ABO"), S("0800"), aboFile(false), kAboExpected, kSeries16, QDate(2026, 3, 3)});
    rows.push_back({"ABOOL: the same file with the accounts in the bank's internal order", S("ABOOL"), S("0800"),
                    aboFile(true), kAboExpected, kSeries16, QDate(2026, 3, 3)});

    // Builds a movement record of type 52. The amount is in hellers in 15 digits, so
    // 000000000100050 is 1000.50. The dates at columns 168 and 184 become the due date and the
    // debit date.
    const auto mbest52 = [](const QString &dir, const QString &hellers, const QString &vs, const QString &text) {
        return FixedRecord({{1, S("52")},
                       {24, S("0000000123456789")},
                       {43, S("0100")},
                       {47, dir},
                       {48, S("CZK")},
                       {51, hellers},
                       {118, vs},
                       {138, S("0308")},
                       {148, S("0000000077")},
                       {168, S("20260301")},
                       {184, S("20260302")},
                       {270, S("Zprava MBEST")},
                       {440, text}},
                      469);
    };
    // Direction 2 gives P and 0 gives V. The unknown code 9 does not refuse the file: the movement
    // is kept with an empty direction.
    rows.push_back(
        {"MBEST: a numbered statement and one numbered 000, which gets no number", S("MBEST"), S("0100"),
         {S("HO MBEST"), FixedRecord({{1, S("51")}, {3, kSeries16}, {19, S("20260302")}, {27, S("007")}}, 40),
          mbest52(S("2"), S("000000000100050"), S("0002026001"), S("Prichozi platba")),
          mbest52(S("0"), S("000000000020000"), S("0000000000"), S("Odchozi platba")),
          FixedRecord({{1, S("51")}, {3, kSeries16}, {19, S("20260303")}, {27, S("000")}}, 40),
          mbest52(S("9"), S("000000000000100"), S("0000000005"), S("Neznamy smer"))},
         {S("H 0000192000145399 2026-03-02 007"),
          S("M P 1000.50 2026001/0308/77 123456789/0100 Prichozi platba | Zprava MBEST | CZK 0.00 0.000 | 2026-03-01 "
            "2026-03-02"),
          S("M V 200.00 /0308/77 123456789/0100 Odchozi platba | Zprava MBEST | CZK 0.00 0.000 | 2026-03-01 2026-03-02"),
          S("H 0000192000145399 2026-03-03 "),
          S("M  1.00 5/0308/77 123456789/0100 Neznamy smer | Zprava MBEST | CZK 0.00 0.000 | 2026-03-01 2026-03-02")},
         kSeries16, QDate(2026, 3, 3)});

    // The own account has no prefix, so it is filled with zeros to 16 digits. In the domestic line
    // the prefix 19 and the number 12345 become 19-0000012345, and the quotes around the text are
    // dropped. The foreign line has its currency, partner account, text, message and amount in
    // later fields. The single date of a movement serves as both due date and debit date.
    rows.push_back(
        {"CITIBANK: a domestic and a foreign movement, no statement number", S("CITIBANK"), S("2600"),
         {S("1,2000145399,x,x,x,02032026"),
          S("2,01,x,x,x,01032026,1000.50,2,19,12345,0800,0308,0002026001,0000077,\"Faktura\",Zprava"),
          S("2,02,x,x,x,02032026,2500.00,1,,,,0308,0000000042,,x,x,x,x,x,EUR,DE89370400440532013000,Foreign "
            "payment,x,x,x,x,x,x,x,Message,x,x,x,x,x,x,x,100.25")},
         {S("H 0000002000145399 2026-03-02 "),
          S("M P 1000.50 2026001/0308/77 19-0000012345/0800 Faktura | Zprava |  0.00 0.000 | 2026-03-01 2026-03-01"),
          S("M V 2500.00 42/0308/ DE89370400440532013000/ Foreign payment | Message | EUR 100.25 0.000 | 2026-03-02 "
            "2026-03-02")},
         S("0000002000145399"), QDate(2026, 3, 2)});

    // The fixed part has 132 characters, and the optional segments follow it directly. The stated
    // return type makes the result a QString even where Qt builds concatenations lazily.
    const auto gemini = [](const QString &key, const QString &mark, const QString &amount, const QString &type,
                           const QString &segments) -> QString {
        return FixedRecord({{1, S("19 2000145399")},
                       {36, S("CZK")},
                       {44, key},
                       {49, S("20260302")},
                       {73, mark},
                       {75, amount},
                       {126, type}},
                      132) +
               segments;
    };
    // Each segment is preceded by character 4, the separator. Those marked x are not expected in
    // the result.
    QString incoming;
    for (const char *segment : {"x", "800", "x", "x", "0308", "192000145399", "x", "x", "x", "0077", "x", "x",
                                "Zprava GEMINI", "0002026001"})
        incoming += QChar(4) + S(segment);
    // Lines with key 007 belong together although a line without a key stands between them, and
    // key 12 starts statement 012. Marks D and RD both give V. Bank code 800 is filled to 0800,
    // and 192000145399 is split before its last ten digits into 19-2000145399.
    rows.push_back({"GEMINI: lines of one key form one statement; a line without key is passed over", S("GEMINI"),
                    S("2700"),
                    {gemini(S("  007"), S("C"), S("       1000,50"), S("I-GE-CC"), incoming),
                     gemini(S("     "), S("D"), S("         10,00"), S(""), S("")),
                     gemini(S("  007"), S("RD"), S("         20,00"), S(""), S("")),
                     gemini(S("   12"), S("D"), S("         30,00"), S(""), S(""))},
                    {S("H 0000192000145399 2026-03-02 007"),
                     S("M P 1000.50 2026001/0308/77 19-2000145399/0800  | Zprava GEMINI | CZK 0.00 0.000 | - -"),
                     S("M V 20.00 // /  |  | CZK 0.00 0.000 | - -"), S("H 0000192000145399 2026-03-02 012"),
                     S("M V 30.00 // /  |  | CZK 0.00 0.000 | - -")},
                    kSeries16, QDate(2026, 3, 2)});

    // Wraps the given movement lines in one statement. The statement date comes from the opening
    // balance in :60F:, and the number 00015/001 is read as 015.
    const auto mt940 = [](const QString &account, std::initializer_list<QString> body) {
        QStringList lines = {S(":20:STARTUMS"), S(":25:") + account, S(":28C:00015/001"), S(":60F:C260302CZK1000,00")};
        for (const QString &line : body)
            lines << line;
        lines << S(":62F:C260302CZK2500,00");
        return lines;
    };
    // The information goes on in a line without a tag of its own, which has to be joined to the
    // :86: line before it. The first movement has an entry date after its value date and so gets a
    // debit date; the second has none. The amount "200," without decimals is 200.00.
    rows.push_back(
        {"MT940 of bank 2700: structured information, a movement without information keeps the account", S("MCC"),
         S("2700"),
         mt940(S("2700/0000192000145399"), {S(":61:2603020302C1500,00NTRFNONREF//X"),
                                             S(":86:0?2019-2000145399/0800?21KS0308?22VS2026001"),
                                             S("?23SS77?24Zprava pro prijemce"), S(":61:260302D200,NTRF")}),
         {S("H 0000192000145399 2026-03-02 015"),
          S("M P 1500.00 2026001/0308/77 19-2000145399/0800  | Zprava pro prijemce |  0.00 0.000 | 2026-03-02 "
            "2026-03-02"),
          S("M V 200.00 // /  |  |  0.00 0.000 | 2026-03-02 -")},
         kSeries16, QDate(2026, 3, 2)});
    // The partner's foreign account does not go into the account field but in front of the
    // message. The values are taken as written and not compared: 1000.00 at 25.125 would be
    // 25125.00, yet the movement keeps its 2512.50.
    rows.push_back(
        {"MT940 of bank 2700: a foreign payment's currency, amount and rate", S("MCC"), S("2700"),
         mt940(S("2700/0000192000145399"),
               {S(":61:260302C2512,50NTRF"), S(":86:2?20DE89370400440532013000?22EUR 1.000,00?23KURS25,125"),
                S("?24Invoice 7")}),
         {S("H 0000192000145399 2026-03-02 015"),
          S("M P 2512.50 // /  | =účet: DE89370400440532013000; Invoice 7 | EUR 1000.00 25.125 | 2026-03-02 -")},
         kSeries16, QDate(2026, 3, 2)});
    // Here the symbols come in another order than for bank 2700: variable in ?21, specific in ?22
    // and constant in ?23. They are recognised only if the reader follows the bank's layout.
    rows.push_back(
        {"MT940 of bank 0300: a domestic payment of kind 111", S("MCC"), S("0300"),
         mt940(S("0300/0000192000145399"),
               {S(":61:260302C1500,00NTRF"), S(":86:111?2019-2000145399/0800?21VS2026001?22SS77?23KS0308?24Zprava")}),
         {S("H 0000192000145399 2026-03-02 015"),
          S("M P 1500.00 2026001/0308/77 19-2000145399/0800  | Zprava |  0.00 0.000 | 2026-03-02 -")},
         kSeries16, QDate(2026, 3, 2)});
    // The partner stands in ?23 as 0100/19-123457 and comes out as 19-0000123457/0100. The
    // constant symbol loses its leading zero here, 308 instead of 0308.
    rows.push_back(
        {"MT940 of bank 0800: the partner's bank before the account", S("MCC"), S("0800"),
         mt940(S("0800/0000192000145399"),
               {S(":61:260302C1500,00NTRF"), S(":86:020?20KS0308?21VS2026001?22SS77?230100/19-123457?25Zprava")}),
         {S("H 0000192000145399 2026-03-02 015"),
          S("M P 1500.00 2026001/308/77 19-0000123457/0100  | Zprava |  0.00 0.000 | 2026-03-02 -")},
         kSeries16, QDate(2026, 3, 2)});
    // The file gives the own account without its last digit. For 1234567 the check digit is 1,
    // which makes 12345671, filled with zeros to 16 digits. The partner follows ?28N as prefix,
    // number and bank code separated by slashes.
    rows.push_back(
        {"MT940 of bank 6200: the own account completed by its check digit, a domestic transaction", S("MCC"),
         S("6200"),
         mt940(S("6200/XYZ1234567"),
               {S(":61:260302C1500,00NTRF//232"),
                S(":86:232?20x?21VS2026001?22SS77?23KS0308?24Zprava?28N19/2000145399/0800")}),
         {S("H 0000000012345671 2026-03-02 015"),
          S("M P 1500.00 2026001/0308/77 19-2000145399/0800  | Zprava |  0.00 0.000 | 2026-03-02 -")},
         S("0000000012345671"), QDate(2026, 3, 2)});
    // The digits 1000002 are completed by 0 to 10000020. Of EUR100,00 only the currency is taken,
    // so the foreign amount stays 0.00.
    rows.push_back(
        {"MT940 of bank 6200: a check digit of remainder 0 is 0; a foreign payment's currency is the three-letter code",
         S("MCC"), S("6200"),
         mt940(S("6200/XYZ1000002"),
               {S(":61:260302C2512,50NTRF//220"), S(":86:220?24Invoice 7?28N19/2000145399/0800 /OCMT/EUR100,00")}),
         {S("H 0000000010000020 2026-03-02 015"),
          S("M P 2512.50 // 19-2000145399/0800  | Invoice 7 | EUR 0.00 0.000 | 2026-03-02 -")},
         S("0000000010000020"), QDate(2026, 3, 2)});
    // With no numbered subfields, the partner and symbols are found by their labels in running
    // text. The message comes from the next line, with the spaces around it removed.
    rows.push_back({"MT940 of another bank: a domestic payment written as text", S("MCC"), S("5500"),
                    mt940(S("5500/0000192000145399"),
                          {S(":61:260302C1500,00NTRF"), S(":86:REF:19-2000145399/0800 VS:2026001 KS:0308 SS:77"),
                           S("  Zprava pro nas  ")}),
                    {S("H 0000192000145399 2026-03-02 015"),
                     S("M P 1500.00 2026001/0308/77 19-2000145399/0800  | Zprava pro nas |  0.00 0.000 | 2026-03-02 -")},
                    kSeries16, QDate(2026, 3, 2)});
    // The dot in 1.000,50 separates thousands, so the amount is 1000.50. The message starts only
    // after PT and the four letters that follow it.
    rows.push_back({"MT940 of another bank: a foreign payment written as text", S("MCC"), S("5500"),
                    mt940(S("5500/0000192000145399"),
                          {S(":61:260302C25125,00NTRF"), S(":86:REF 1234567890 EUR 1.000,50  KURS 25,125 PT ABCDZprava")}),
                    {S("H 0000192000145399 2026-03-02 015"),
                     S("M P 25125.00 // /  | Zprava | EUR 1000.50 25.125 | 2026-03-02 -")},
                    kSeries16, QDate(2026, 3, 2)});
    // The second :25: names account 99999, so its statement and the movement of 900.00 are left
    // out while the file is still read successfully. The number 15 is filled to 015.
    rows.push_back({"MT940 with a second account: only the first account's statements are read", S("MCC"), S("2700"),
                    {S(":20:STARTUMS"), S(":25:2700/0000192000145399"), S(":28C:15"), S(":60F:C260302CZK0,00"),
                     S(":61:260302C100,00NTRF"), S(":62F:C260302CZK100,00"), S(":20:STARTUMS"),
                     S(":25:2700/0000000000099999"), S(":28C:16"), S(":60F:C260303CZK0,00"),
                     S(":61:260303C900,00NTRF")},
                    {S("H 0000192000145399 2026-03-02 015"), S("M P 100.00 // /  |  |  0.00 0.000 | 2026-03-02 -")},
                    kSeries16, QDate(2026, 3, 2)});
    return rows;
}

TEST(StatementReaders, EachFormatReadsItsFileIntoStatementsAndMovements)
{
    for (const ReaderRow &row : readerRows()) {
        SCOPED_TRACE(row.name);
        // The same series account is passed for each row, although the CITIBANK and bank 6200
        // files belong to other accounts. The reader does not refuse them; it reports the account
        // it found in FileAccount.
        const TStatementFile file = ReadStatementFile(row.lines, kSeries, row.kodBanky, row.format);
        ASSERT_TRUE(file.Ok) << file.Message.toStdString();
        EXPECT_EQ(rowTexts(file), row.expected);
        EXPECT_EQ(file.FileAccount, row.fileAccount);
        EXPECT_EQ(file.DatumVypisu, row.datumVypisu);
        for (const TStatementRow &r : file.Rows)
            EXPECT_FALSE(r.BaUcetFirmy.isEmpty()) << "every movement carries its statement's account";
    }
}

// One file that must be refused. The bank code is filled in only for MT940, whose layout depends
// on the bank.
struct RefusedRow
{
    const char *name;
    QString format, kodBanky;
    QStringList lines;
    QString message; // what the refusal begins with
};

TEST(StatementReaders, ABrokenFileIsRefusedWithItsReason)
{
    const QString structure = S("Importovaný soubor nemá požadovanou strukturu");
    // The undamaged ABO file is the base of the next three, each with one fault, so the message
    // can only come from that fault.
    QStringList shortMovement = aboFile(false);
    shortMovement[1].truncate(55);
    QStringList letters = aboFile(false);
    letters[1].replace(48, 12, S("12345678901x"));
    QStringList badDate = aboFile(false);
    // The date is the last six characters of the 114 of a statement header, so it starts at index
    // 108.
    badDate[0].replace(108, 6, S("320126"));
    // A file of the wrong format fails on its structure before any field is read. An MBEST file
    // with its proper first line but no statement gets a message of its own, unlike a file with no
    // lines at all. For digits 1000008 no check digit exists, so the own account cannot be
    // completed.
    const RefusedRow rows[] = {
        {"an ABO file read as MBEST", S("MBEST"), S(""), aboFile(false), structure},
        {"an MBEST file read as ABO", S("ABO"), S(""), {S("HO MBEST"), S("51")}, structure},
        {"an empty file", S("ABO"), S(""), {}, structure},
        {"a CITIBANK file without its statement line", S("CITIBANK"), S(""), {S("2,01,x")}, structure},
        {"a GEMINI file whose first line has no direction", S("GEMINI"), S(""), {S("garbage")}, structure},
        {"an MT940 file without its tags", S("MCC"), S("2700"), {S("garbage"), S("more")}, structure},
        {"binary garbage read as ABO", S("ABO"), S(""), {S("\x01\x02\x03\xc3\xbf")}, structure},
        {"a movement cut short", S("ABO"), S(""), shortMovement, S("Řádek 2 je kratší")},
        {"letters in an amount", S("ABO"), S(""), letters, S("Chybná částka")},
        {"a statement dated the 32nd", S("ABO"), S(""), badDate, S("Chybný formát datumu 320126")},
        {"a statement header cut short", S("ABO"), S(""), {S("074") + kSeries16}, S("Řádek 1 je kratší")},
        {"an MT940 statement without its balance date", S("MCC"), S("2700"),
         {S(":20:X"), S(":25:2700/0000192000145399"), S(":28C:1")}, S("Chybný formát datumu")},
        {"an account of bank 6200 that no check digit makes valid", S("MCC"), S("6200"),
         {S(":20:X"), S(":25:6200/XYZ1000008"), S(":28C:1"), S(":60F:C260302CZK0,00")},
         S("Číslo účtu XYZ1000008 ve výpisu nelze doplnit kontrolní číslicí")},
        {"a file without any statement", S("MBEST"), S(""), {S("HO MBEST")}, S("Soubor neobsahuje žádný výpis")},
        {"a format no bank uses", S("XYZ"), S(""), aboFile(false), S("Formát výpisu \"XYZ\" není znám.")},
    };
    for (const RefusedRow &row : rows) {
        SCOPED_TRACE(row.name);
        const TStatementFile file = ReadStatementFile(row.lines, kSeries, row.kodBanky, row.format);
        EXPECT_FALSE(file.Ok);
        // Only the beginning is compared, because the rest of a message can hold details such as
        // lengths and line numbers.
        EXPECT_TRUE(file.Message.startsWith(row.message)) << file.Message.toStdString();
    }
}

// An amount a statement line cannot hold (not a number, a sign where the direction has its own field, an
// exponent, more than a number field keeps) refuses the whole file and names its line: it is never read as 0,
// as its last digits or as its absolute value.
TEST(StatementReaders, AnAmountTheFormatCannotHoldRefusesTheFileNamingItsLine)
{
    const auto citibank = [](const char *amount, const char *foreignAmount) {
        return QStringList{
            S("1,2000145399,x,x,x,02032026"), S("2,01,x,x,x,01032026,100.00,2,19,12345,0800,0308,1,77,Text,Zprava"),
            S("2,02,x,x,x,02032026,%1,1,,,,0308,42,,x,x,x,x,x,EUR,DE89,Text,x,x,x,x,x,x,x,AV,x,x,x,x,x,x,x,%2")
                .arg(S(amount), S(foreignAmount))};
    };
    const auto mt940 = [](const char *movement) {
        return QStringList{S(":20:STARTUMS"),           S(":25:2700/0000192000145399"), S(":28C:00015/001"),
                           S(":60F:C260302CZK1000,00"), S(":61:260302C100,00NTRF"),     S(movement),
                           S(":62F:C260302CZK2500,00")};
    };
    // Both lines have the key 007 and belong to one statement; only the second holds the amount
    // under test.
    const auto gemini = [](const char *amount) {
        const auto line = [](const QString &amountText) {
            return FixedRecord({{1, S("19 2000145399")},
                                {36, S("CZK")},
                                {44, S("  007")},
                                {49, S("20260302")},
                                {73, S("C")},
                                {75, amountText}},
                               132);
        };
        return QStringList{line(S("10,00").rightJustified(15)), line(S(amount).rightJustified(15))};
    };
    // The column for the line counts from 1. The MT940 amount 1234567890123,45 has 16 characters,
    // one more than the 999999999999,99 that is accepted further down. 1e309 is beyond the range
    // of a double, while 1e308 would fit and is refused for its exponent.
    const struct
    {
        const char *name;
        QString format;
        QStringList lines;
        int line;
    } rows[] = {
        {"CITIBANK: not a number", S("CITIBANK"), citibank("NaN", "1.00"), 3},
        {"CITIBANK: a negative incoming amount", S("CITIBANK"), citibank("-1000.50", "1.00"), 3},
        {"CITIBANK: beyond any double", S("CITIBANK"), citibank("1e309", "1.00"), 3},
        {"CITIBANK: twenty-one digits", S("CITIBANK"), citibank("999999999999999999999.99", "1.00"), 3},
        {"CITIBANK: infinity", S("CITIBANK"), citibank("inf", "1.00"), 3},
        {"CITIBANK: the foreign amount not a number", S("CITIBANK"), citibank("1.00", "NaN"), 3},
        {"MT940: an exponent", S("MCC"), mt940(":61:260302C1e308,00NTRF"), 6},
        {"MT940: a sign", S("MCC"), mt940(":61:260302C-1500,00NTRF"), 6},
        {"MT940: twenty-four digits", S("MCC"), mt940(":61:260302C100000000000000000000000,00NTRF"), 6},
        {"MT940: sixteen characters", S("MCC"), mt940(":61:260302C1234567890123,45NTRF"), 6},
        {"GEMINI: not a number", S("GEMINI"), gemini("NaN"), 2},
        {"GEMINI: a sign", S("GEMINI"), gemini("-1000,50"), 2},
        {"GEMINI: an exponent", S("GEMINI"), gemini("1e23"), 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TStatementFile file = ReadStatementFile(row.lines, kSeries, S("2700"), row.format);
        EXPECT_FALSE(file.Ok);
        // The valid movement before the faulty one must not be returned either, so a caller cannot
        // import part of the file.
        EXPECT_TRUE(file.Rows.empty());
        EXPECT_TRUE(file.Message.startsWith(S("Chybná částka"))) << file.Message.toStdString();
        EXPECT_TRUE(file.Message.endsWith(S("na řádku %1.").arg(row.line))) << file.Message.toStdString();
    }
    // What the formats do hold is read as before, up to the longest amount MT940 writes.
    const TStatementFile largest =
        ReadStatementFile(mt940(":61:260302C999999999999,99NTRF"), kSeries, S("2700"), S("MCC"));
    ASSERT_TRUE(largest.Ok) << largest.Message.toStdString();
    // Row 0 is the statement and row 1 the movement of 100.00, so the one under test is row 2.
    EXPECT_DOUBLE_EQ(largest.Rows.at(2).Castka, 999999999999.99);
    // The letter K after the direction D is a funds code and not part of the amount, which starts
    // with the digit after it.
    const TStatementFile withFundsCode =
        ReadStatementFile(mt940(":61:2603020302DK1500,00NTRF"), kSeries, S("2700"), S("MCC"));
    ASSERT_TRUE(withFundsCode.Ok) << withFundsCode.Message.toStdString();
    EXPECT_DOUBLE_EQ(withFundsCode.Rows.at(2).Castka, 1500.0);
}

TEST(StatementReaders, TheSubfieldsOfTheInformationField)
{
    struct Row
    {
        const char *name;
        QString text, tag, value;
    };
    // The value runs from the end of the tag to the next tag or to the end of the text. A lone dot
    // or dash counts as a blank filler and gives the same empty result as a missing tag.
    const Row rows[] = {
        {"up to the next tag", S(":86:0?20abc?21def"), S("?20"), S("abc")},
        {"the last one to the end", S(":86:0?20abc?21def"), S("?21"), S("def")},
        {"a text beginning with the tag", S("?20abc?21"), S("?20"), S("abc")},
        {"a dot alone is empty", S("?20.?21x"), S("?20"), S("")},
        {"a dash alone is empty", S("?20-"), S("?20"), S("")},
        {"a missing tag is empty", S("?20abc"), S("?22"), S("")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetMt940Subfield(row.text, row.tag), row.value);
    }
    struct NumberRow
    {
        const char *name;
        QString value;
        int width;
        QString number;
    };
    // The digits are collected from the end backwards and stop before the first character, so
    // "12345" gives 2345 and "5" gives nothing. Leading zeros are then dropped, and a width above
    // 0 fills the number up again: KS308 with width 4 becomes 0308.
    const NumberRow numbers[] = {
        {"digits after letters", S("VS0002026001"), 0, S("2026001")},
        {"filled to the width", S("KS308"), 4, S("0308")},
        {"no trailing digit", S("VS12x"), 0, S("")},
        {"the first character never counts", S("5"), 0, S("")},
        {"all of the value but its first character", S("12345"), 0, S("2345")},
    };
    for (const NumberRow &row : numbers) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetTrailingNumber(row.value, row.width), row.number);
    }
}

TEST(StatementReaders, TheCheckDigitIsOneDigitOrNone)
{
    struct Row
    {
        const char *name;
        QString digits, check;
    };
    // With the weights 7, 9, 10, 5, 8, 4, 2 of Czech account numbers, 1234567 sums to 153,
    // remainder 10 after division by 11, so 1 is missing to the next multiple. 1000002 sums to 11
    // and needs 0. 1000008 sums to 23, remainder 1, and would need 10, which is not one digit, so
    // the result is empty.
    const Row rows[] = {
        {"an ordinary digit", S("1234567"), S("1")},
        {"remainder 0 gives 0", S("1000002"), S("0")},
        {"remainder 1 gives none", S("1000008"), S("")},
        {"a text that is not all digits", S("12a4567"), S("0")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Mod11CheckDigit(row.digits), row.check);
        // The digit is confirmed by the general account check. The rows without a digit and with a
        // letter are left out, because they form no account number; note that the letter gives "0"
        // and not an empty text.
        if (!row.check.isEmpty() && !row.digits.contains(u'a')) {
            EXPECT_TRUE(IsValidBankAccountNo(row.digits + row.check));
        }
    }
}

} // namespace
