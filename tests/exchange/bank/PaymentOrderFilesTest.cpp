/*
 * Checks the bytes that BuildHBFile and the MBEST writer produce from an order held in memory,
 * with no database, window or dialog. The tests start from goldenOrder, change at most a few
 * values and let TAnswers play the user who is asked for a number. Whole files are compared with
 * golden files; the other tests look at the record length, the effect of the answer, refused
 * values, line breaks and an unknown format. A failed build has to leave the file empty, and the
 * error text tells a refused value from an unknown format.
 */
#include "tests/support/GoldenFile.h"

#include "exchange/bank/PaymentOrderWriters.h"
#include "platform/sys/Cp1250Codec.h"

#include <gtest/gtest.h>

namespace {

// Monday 2 March 2026, due on the 5th: the order the golden files were written for from the banks'
// layouts. The own account has a prefix, the first item a prefix and a message with the characters some
// banks' programs read as separators, the second a partner without a firm name and no message.
THBOrder goldenOrder(const QString &kodBanky, bool inkaso = false)
{
    THBOrder order;
    order.BaUcet = QStringLiteral("19-2000145399");
    order.KodBanky = kodBanky;
    order.DatumSpl = QDate(2026, 3, 5);
    // The sum of the two items below, 1234.5 and 100; it is stored and not computed, so it has to
    // follow a change of their amounts.
    order.Celkem = 1334.5;
    order.Inkaso = inkaso;
    order.Today = QDate(2026, 3, 2);
    // Filled by position, so the sequence has to match the declaration of the account's structure;
    // a field added in the middle would shift the values after it.
    order.Account = {QStringLiteral("Alfa Beta @ s.r.o."),
                     QStringLiteral("1234"),
                     QStringLiteral("12"),
                     QStringLiteral("5"),
                     QStringLiteral("9"),
                     QStringLiteral("AB12"),
                     QStringLiteral("77"),
                     QStringLiteral("Účetní")};
    order.Company.Nazev = QStringLiteral("Účetní kancelář Tovrel s.r.o. a partneři Praha");
    THBItem first;
    first.BaUcet = QStringLiteral("35-123");
    first.KodBanky = QStringLiteral("0100");
    first.Castka = 1234.5;
    first.VarSym = QStringLiteral("2026001");
    first.KonSym = QStringLiteral("8");
    first.Zprava = QStringLiteral("Záloha | č. #3 ~ díky");
    first.Poznamka = QStringLiteral("pozn");
    first.Partner.Nazev = QStringLiteral("Alfa s.r.o.");
    THBItem second;
    second.BaUcet = QStringLiteral("123457");
    second.KodBanky = QStringLiteral("0800");
    second.Castka = 100;
    second.VarSym = QStringLiteral("77");
    second.KonSym = QStringLiteral("0308");
    second.SpecSym = QStringLiteral("99");
    // Also filled by position: the empty first value is the missing firm name, followed by title,
    // first name and surname.
    second.Partner = {QString(), QStringLiteral("Ing."), QStringLiteral("Jan"), QStringLiteral("Novák")};
    order.Items = {first, second};
    return order;
}

// Answers every question with Value, confirmed or not, and records the prompts.
struct TAnswers
{
    // With false the answer still carries Value, which lets a test see whether a format ignores a
    // number that was not confirmed.
    bool Ok = true;
    int Value = 1;
    QStringList Prompts;
    // The returned function keeps a pointer to this object, so the object must outlive the build
    // and must not be copied in between. Value and Ok are read when the question comes, so they
    // may be set before or after this call.
    THBAskNumber Ask()
    {
        return [this](const QString &prompt, int initial) {
            Prompts << prompt;
            // The formats that ask have to offer 1 as the initial number; another one fails the
            // test from within the callback.
            EXPECT_EQ(initial, 1);
            return THBAskedNumber{Ok, Value};
        };
    }
};

QString golden(const char *name)
{
    return QStringLiteral("tests/exchange/bank/golden/") + QLatin1String(name);
}

} // namespace

TEST(PaymentOrderFiles, EachFormatAndBankVariantByteForByte)
{
    struct Row
    {
        const char *name;
        const char *format;
        const char *kodBanky;
        bool inkaso;
        // It influences just the files of formats that ask. The first row uses 7 so that a number
        // lost on the way and replaced by 1 would show.
        int answer; // the day's order or file number the user gives
        // Rows may share a golden file: ABOOL is compared with the file of ABO, so the two have to
        // stay identical.
        const char *golden;
    } rows[] = {
        {"AboKomercniBankaAsksTheFileNumber", "ABO", "0100", false, 7, "abo_0100.KPC"},
        {"AboCsobNoFileNumber", "ABO", "0300", false, 1, "abo_0300.KPC"},
        {"AboSporitelnaNoMessage", "ABO", "0800", false, 1, "abo_0800.KPC"},
        {"AboSporitelnaCollection", "ABO", "0800", true, 1, "abo_0800_inkaso.KPC"},
        {"AboBank2400FixedClientFields", "ABO", "2400", false, 1, "abo_2400.KPC"},
        {"AboBank3400SymbolsLeftAligned", "ABO", "3400", false, 1, "abo_3400.KPC"},
        {"AboOtherBankFromSettings", "ABO", "5500", false, 1, "abo_5500.KPC"},
        {"AboolSameAsAbo", "ABOOL", "0100", false, 7, "abo_0100.KPC"},
        {"MbestThirdOrderOfTheDay", "MBEST", "0100", false, 3, "mbest.IKM"},
        {"MbestCollection", "MBEST", "0100", true, 1, "mbest_inkaso.IKM"},
        {"Gemini", "GEMINI", "0100", false, 1, "gemini.P01"},
        {"GeminiCollection", "GEMINI", "0100", true, 1, "gemini_inkaso.P01"},
        {"MccFromTheFourthPayment", "MCC", "0100", false, 4, "mcc.CFD"},
        {"MccCollectionSwapsTheSides", "MCC", "0100", true, 4, "mcc_inkaso.CFD"},
        {"Citibank", "CITIBANK", "0100", false, 1, "citibank.TXT"},
        {"CitibankCollection", "CITIBANK", "0100", true, 1, "citibank_inkaso.TXT"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TAnswers answers;
        answers.Value = row.answer;
        QString error;
        QByteArray file;
        // Stops at a failed build and prints the error, since comparing an empty file would say
        // nothing about the cause.
        ASSERT_TRUE(BuildHBFile(QLatin1String(row.format), goldenOrder(QLatin1String(row.kodBanky), row.inkaso),
                                answers.Ask(), error, file))
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        ExpectGolden(golden(row.golden), file);
    }
}

TEST(PaymentOrderFiles, EveryMbestRecordHasItsFixedLength)
{
    TAnswers answers;
    // Calls the writer directly. Splitting at LF leaves the CR at the end of each record and gives
    // one more, empty part after the last line break, hence five parts for four records.
    const QList<QByteArray> records = WriteMbestFile(goldenOrder(QStringLiteral("0100")), answers.Ask()).split('\n');
    ASSERT_EQ(records.size(), 5); // header, two items, trailer, and nothing after the last CR LF
    EXPECT_TRUE(records.last().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records[i].size(), 352) << i; // 351 characters and the CR
}

TEST(PaymentOrderFiles, NumbersAskedFromTheUser)
{
    // ABO writes a confirmed 7 as 007 and falls back to 001 when cancelled. MBEST limits the
    // number to 1 to 99 and writes it less one: 0 becomes 1 and gives 00, 120 becomes 99 and gives
    // 98, and 3 gives 02 even when cancelled. MCC has no upper limit and counts up by payment: 120
    // goes to the first item and 121 to the second, the one for bank 0800.
    struct Row
    {
        const char *name;
        const char *format;
        bool ok;
        int value;
        // Includes some neighbouring characters, so that the number is found at its own place and
        // not by chance elsewhere in the file.
        const char *expected; // the part of the file the answer decides
    } rows[] = {
        {"AboFileNumberConfirmed", "ABO", true, 7, "1 1501 00712  0100\r\n"},
        {"AboFileNumberCancelledIsOne", "ABO", false, 7, "1 1501 00112  0100\r\n"},
        {"MbestDayOrderBelowOneIsOne", "MBEST", true, 0, "\r\n0100001"},
        {"MbestDayOrderAboveNinetyNineIsNinetyNine", "MBEST", true, 120, "\r\n0198001"},
        {"MbestDayOrderTakenAlsoWhenCancelled", "MBEST", false, 3, "\r\n0102001"},
        {"MccOrderNotLimited", "MCC", true, 120, "HD:11 260305 0100 121 0800"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TAnswers answers;
        answers.Ok = row.ok;
        answers.Value = row.value;
        QString error;
        QByteArray file;
        ASSERT_TRUE(
            BuildHBFile(QLatin1String(row.format), goldenOrder(QStringLiteral("0100")), answers.Ask(), error, file));
        EXPECT_TRUE(file.contains(row.expected)) << file.toStdString();
        // One question for the whole file, although the order has two items.
        EXPECT_EQ(answers.Prompts.size(), 1);
    }
}

// A value that does not fit its field is refused naming the field; nothing is written, and no later
// field moves.
TEST(PaymentOrderFiles, ValueLongerThanItsFieldIsRefusedNamingTheField)
{
    // The messages count items from 1, so a change of Items[1] is reported as item 2. Values of
    // the order itself carry no item number, except in GEMINI, where the own account is reported
    // with item 1. The MBEST amount is counted in hundredths: 12345678901234.0 becomes
    // 1234567890123400, which has 16 digits for 15 places. The last row is not about length:
    // CITIBANK puts texts in quotation marks, so a value may not contain one.
    struct Row
    {
        const char *name;
        const char *format;
        // Spoils one value of an otherwise valid order, so the refusal can be put down to that
        // value.
        std::function<void(THBOrder &)> change;
        const char *message;
    } rows[] = {
        {"AboClientName", "ABO",
         [](THBOrder &o) { o.Account.ZkrNazev = QStringLiteral("Alfa Beta Gama Delta s.r.o."); },
         "Chyba při exportu: Název klienta „Alfa Beta Gama Delta s.r.o.“ je delší, než dovoluje formát banky (nejvýše "
         "20 znaků). Export nebyl proveden."},
        {"AboClientNumber", "ABO", [](THBOrder &o) { o.Account.CisloKlienta = QStringLiteral("12345678901"); },
         "Chyba při exportu: Číslo klienta „12345678901“ je delší, než dovoluje formát banky (nejvýše 10 znaků). "
         "Export nebyl proveden."},
        {"AboOwnAccountPrefix", "ABO", [](THBOrder &o) { o.BaUcet = QStringLiteral("1234567-2000145399"); },
         "Chyba při exportu: Číslo vlastního účtu „1234567-2000145399“ je delší, než dovoluje formát banky "
         "(předčíslí nejvýše 6 a číslo nejvýše 10 číslic). Export nebyl proveden."},
        {"AboPartnerAccountNamesTheItem", "ABO",
         [](THBOrder &o) { o.Items[1].BaUcet = QStringLiteral("12345678901234567"); },
         "Chyba při exportu: položka 2: Číslo účtu „12345678901234567“ je delší, než dovoluje formát banky (předčíslí "
         "nejvýše 6 a číslo nejvýše 10 číslic). Export nebyl proveden."},
        {"AboVariableSymbol", "ABO", [](THBOrder &o) { o.Items[0].VarSym = QStringLiteral("12345678901"); },
         "Chyba při exportu: položka 1: Variabilní symbol „12345678901“ je delší, než dovoluje formát banky (nejvýše "
         "10 znaků). Export nebyl proveden."},
        {"AboConstantSymbol", "ABO", [](THBOrder &o) { o.Items[0].KonSym = QStringLiteral("12345"); },
         "Chyba při exportu: položka 1: Konstantní symbol „12345“ je delší, než dovoluje formát banky (nejvýše 4 "
         "znaků). Export nebyl proveden."},
        {"MbestStationNumber", "MBEST", [](THBOrder &o) { o.Account.CisloStanice = QStringLiteral("1234567"); },
         "Chyba při exportu: Číslo stanice „1234567“ je delší, než dovoluje formát banky (nejvýše 6 znaků). Export "
         "nebyl proveden."},
        {"MbestCreator", "MBEST",
         [](THBOrder &o) { o.Account.IdentPorizovatele = QStringLiteral("Účetní oddělení firmy Alfa"); },
         "Chyba při exportu: Identifikace pořizovatele „Účetní oddělení firmy Alfa“ je delší, než dovoluje formát "
         "banky (nejvýše 20 znaků). Export nebyl proveden."},
        {"MbestAmount", "MBEST", [](THBOrder &o) { o.Items[0].Castka = 12345678901234.0; },
         "Chyba při exportu: položka 1: Částka „1234567890123400“ je delší, než dovoluje formát banky (nejvýše 15 "
         "znaků). Export nebyl proveden."},
        {"GeminiSpecificSymbol", "GEMINI", [](THBOrder &o) { o.Items[1].SpecSym = QStringLiteral("12345678901"); },
         "Chyba při exportu: položka 2: Specifický symbol „12345678901“ je delší, než dovoluje formát banky (nejvýše "
         "10 znaků). Export nebyl proveden."},
        {"GeminiOwnAccountNumber", "GEMINI", [](THBOrder &o) { o.BaUcet = QStringLiteral("19-12345678901"); },
         "Chyba při exportu: položka 1: Číslo vlastního účtu „12345678901“ je delší, než dovoluje formát banky "
         "(nejvýše 10 znaků). Export nebyl proveden."},
        {"MccPartnerBank", "MCC", [](THBOrder &o) { o.Items[0].KodBanky = QStringLiteral("01000"); },
         "Chyba při exportu: položka 1: Kód banky „01000“ je delší, než dovoluje formát banky (nejvýše 4 znaků). "
         "Export nebyl proveden."},
        {"CitibankQuotationMark", "CITIBANK", [](THBOrder &o) { o.Items[0].VarSym = QStringLiteral("12\"3"); },
         "Chyba při exportu: položka 1: Variabilní symbol „12\"3“ nesmí obsahovat uvozovky. Export nebyl proveden."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh order for each row, so that the changes do not add up.
        THBOrder order = goldenOrder(QStringLiteral("0800"));
        row.change(order);
        TAnswers answers;
        QString error;
        // Starts with some content to prove that a refusal empties the result and does not leave
        // an older file for the caller to write.
        QByteArray file = "previous";
        EXPECT_FALSE(BuildHBFile(QLatin1String(row.format), order, answers.Ask(), error, file));
        // The whole text is compared, because it has to name the item, the field, the offending
        // value and the limit.
        EXPECT_EQ(error, QString::fromUtf8(row.message));
        EXPECT_TRUE(file.isEmpty());
    }
}

// A record ends at its line break: a break inside a text would start a record the bank reads as garbage.
TEST(PaymentOrderFiles, LineBreakInsideATextBecomesABlank)
{
    // A CR LF pair gives one blank and not two, and a lone CR, a lone LF and a tab give one each.
    // MCC also turns the text into capitals. CITIBANK leaves out blanks and diacritics, so there
    // the two words end up joined as ZABREZEN.
    struct Row
    {
        const char *name;
        const char *format;
        std::function<void(THBItem &)> change;
        // Where the text closes its record, the expected part includes the CR LF, which shows that
        // nothing is left over behind the text.
        const char *expected;
    } rows[] = {
        {"AboMessageCrLf", "ABO", [](THBItem &i) { i.Zprava = QStringLiteral("za\r\nbřezen"); }, " AV: za březen\r\n"},
        {"AboMessageLf", "ABO", [](THBItem &i) { i.Zprava = QStringLiteral("za\nbřezen"); }, " AV: za březen\r\n"},
        {"AboMessageTab", "ABO", [](THBItem &i) { i.Zprava = QStringLiteral("za\tbřezen"); }, " AV: za březen\r\n"},
        {"GeminiMessage", "GEMINI", [](THBItem &i) { i.Zprava = QStringLiteral("za\r\nbřezen"); },
         "0000000123za březen\r\n"},
        {"MccMessage", "MCC", [](THBItem &i) { i.Zprava = QStringLiteral("za\rbřezen"); }, "\r\nAV:ZA BŘEZEN\r\n"},
        {"MccPartnerName", "MCC", [](THBItem &i) { i.Partner.Nazev = QStringLiteral("Alfa\r\nBrno"); },
         "\r\nKI:ALFA BRNO\r\n"},
        {"MbestNote", "MBEST", [](THBItem &i) { i.Poznamka = QStringLiteral("a\nb"); }, "a b000"},
        {"CitibankMessage", "CITIBANK", [](THBItem &i) { i.Zprava = QStringLiteral("za\r\nbřezen"); },
         "\"ZABREZEN\"\r\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        THBOrder order = goldenOrder(QStringLiteral("0100"));
        // Just the first item is changed; the second has no message and keeps its own values.
        row.change(order.Items[0]);
        TAnswers answers;
        QString error;
        QByteArray file;
        ASSERT_TRUE(BuildHBFile(QLatin1String(row.format), order, answers.Ask(), error, file)) << error.toStdString();
        // The table is written in UTF-8 and the file in code page 1250, so the expected text is
        // converted before searching, and the file is converted back for the failure message.
        EXPECT_TRUE(file.contains(ToCp1250(QString::fromUtf8(row.expected)))) << FromCp1250(file).toStdString();
        // Every line break of the file ends a record.
        EXPECT_EQ(file.count('\n'), file.count("\r\n"));
        // Together with the check of LF this leaves no lone CR and no lone LF anywhere in the
        // file.
        EXPECT_EQ(file.count('\r'), file.count("\r\n"));
    }
}

TEST(PaymentOrderFiles, UnknownFormatGivesNoFileAndNoMessage)
{
    TAnswers answers;
    // Both results start non-empty, so the test sees that they are cleared and not merely left
    // alone.
    QString error = QStringLiteral("x");
    QByteArray file = "x";
    EXPECT_FALSE(BuildHBFile(QStringLiteral("SWIFT"), goldenOrder(QStringLiteral("0100")), answers.Ask(), error, file));
    // False with an empty error is the sign of an unknown format; a refused value comes with a
    // text. The caller needs the difference to give its own message about the format.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(file.isEmpty());
    // The format is settled before the user is asked for anything.
    EXPECT_TRUE(answers.Prompts.isEmpty());
}
