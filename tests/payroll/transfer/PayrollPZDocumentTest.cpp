/*
 * Tests the checks a receivable or payable must pass and the making of the payable for accident
 * insurance. The first tests call the checks directly with codes or accounts and compare the
 * collected texts and counters. The later ones run CreateZakPojPZ on books set up in a company,
 * then read the written rows back by SQL. Errors, a wrong series or a wrong period must leave CPZ
 * empty, while warnings alone let the document through. Where a test changes parameters by SQL, it
 * refreshes the open table before the call.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/transfer/PZDocumentChecks.h"
#include "payroll/transfer/PayrollPZDocument.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"

#include <QDate>

namespace {

class PayrollPZDocument : public PayrollBooks
{};

// The codes of a document and the messages its entry checks give.
struct PZCheckRow
{
    const char *name;
    // The kind comes first; the account number and the bank code are the last two. Tests compare
    // messages in the order in which the checks add them.
    TPZDocumentCodes codes;
    const char *errors;   // joined by "|"
    const char *warnings; // joined by "|"
};

// The texts are compared whole, so a change of wording in the checks must be repeated here.
const char kDigits[] = "Chybný nenumerický znak. Zadejte pouze číslice (0..9).";
const char kModulo[] = "Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.";
const char kSlash[] = "Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                      "samostatného údaje.";

// With the weights of Czech account numbers, 2000145399 gives 12+10+20+40+12+18+9 = 121, which is
// 11 times 11. Ending in 8 it gives 120 and fails. The prefix 19 gives 2+9 = 11, so it passes by
// itself. A slash in the number fails the modulo check too, hence two warnings in that row.
const PZCheckRow kPZCheckRows[] = {
    {"AllCodesRight", {"MZZAK", "77", "2006", "0558", "19-2000145399", "0800"}, "", ""},
    {"EverySymbolWithLettersIsAnError", {"MZZAK", "7A", "X", "05 8", "", ""}, "#D|#D|#D", ""},
    {"AnUnknownKind", {"NEZNA", "", "", "", "", ""}, "Chybný druh účtování NEZNA. Opravte druh nebo jej doplňte do "
                                                   "seznamu druhů.", ""},
    {"AnEmptyKindPassesInDoubleEntryBooks", {"", "", "", "", "", ""}, "", ""},
    {"ADashedPrefixIsCheckedApartFromTheNumber", {"", "", "", "", "19-2000145399", ""}, "", ""},
    {"AWrongCheckDigit", {"", "", "", "", "2000145398", ""}, "", "#M"},
    {"ASlashGetsBothWarnings", {"", "", "", "", "2000145399/0800", ""}, "", "#M|#S"},
    {"AnUnknownBankCode", {"", "", "", "", "2000145399", "9999"},
     "", "Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank."},
};

// Turns the short marks of the table into the full messages, so "#M|#S" becomes the modulo text, a
// bar and the slash text. An empty string stays empty and so matches an empty list once joined.
QString expand(const char *joined)
{
    QString text = QString::fromUtf8(joined);
    text.replace(QStringLiteral("#D"), QString::fromUtf8(kDigits));
    text.replace(QStringLiteral("#M"), QString::fromUtf8(kModulo));
    text.replace(QStringLiteral("#S"), QString::fromUtf8(kSlash));
    return text;
}

} // namespace

TEST_F(PayrollPZDocument, TheEntryChecksFindEachFaultOfTheCodes)
{
    inCompany("P", [&] {
        setUpBooks(dmM());
        for (const PZCheckRow &row : kPZCheckRows) {
            SCOPED_TRACE(row.name);
            QStringList errors, warnings;
            // The unequal starts also show up a mix-up of the two: the row with the slash must end
            // with 1 error and 4 warnings.
            int errorCount = 1, warningCount = 2; // the counters go on from the caller's
            const bool clean = CheckPZDocument(dmM(), row.codes, errors, errorCount, warnings, warningCount);
            EXPECT_EQ(errors.join(u'|'), expand(row.errors));
            EXPECT_EQ(warnings.join(u'|'), expand(row.warnings));
            EXPECT_EQ(errorCount, 1 + errors.size());
            EXPECT_EQ(warningCount, 2 + warnings.size());
            // A warning alone is enough to make the result false, so false does not by itself mean
            // an error.
            EXPECT_EQ(clean, errors.isEmpty() && warnings.isEmpty());
        }
    });
}

// The same empty kind passes in company P, so the result hangs on the kind of books. No books are
// set up here, as all codes are left empty.
TEST_F(PayrollPZDocument, AnEmptyKindIsAnErrorInSingleEntryBooks)
{
    inCompany("J", [&] {
        QStringList errors, warnings;
        int errorCount = 0, warningCount = 0;
        EXPECT_FALSE(CheckPZDocument(dmM(), {}, errors, errorCount, warnings, warningCount));
        ASSERT_EQ(errors.size(), 1);
        // Only the start is compared, because the name of the missing value follows it.
        EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Nezadaná hodnota údaje "))) << errors.front().toStdString();
        EXPECT_EQ(errorCount, 1);
    });
}

TEST_F(PayrollPZDocument, AnAccountMustBeInTheChartAndAnalytic)
{
    inCompany("P", [&] {
        // Clears the 379 accounts so that the chart holds just the two rows below: 379 with one
        // analytic account and 379100 with none under it.
        dmM().dbS()->ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet LIKE '379%'"));
        row(QStringLiteral("LROZVRH"), {{"Ucet", QStringLiteral("379")}, {"PocetAU", 1}});
        row(QStringLiteral("LROZVRH"), {{"Ucet", QStringLiteral("379100")}, {"PocetAU", 0}});
        QStringList list;
        int count = 0;
        AddUcetErrors(dmL(), list, QStringLiteral("379100"), count);
        // An empty account is passed over without an error.
        AddUcetErrors(dmL(), list, QString(), count);
        EXPECT_TRUE(list.isEmpty()) << list.join(u'\n').toStdString();
        AddUcetErrors(dmL(), list, QStringLiteral("379"), count);
        AddUcetErrors(dmL(), list, QStringLiteral("999999"), count);
        EXPECT_EQ(list, (QStringList{QStringLiteral("Použitý syntetický účet 379 bez analytiky. U účtů, které mají v "
                                                    "účtovém rozvrhu analytické účty, použijte analytický účet."),
                                     QStringLiteral("Účet 999999 není v účtovém rozvrhu. Opravte účet nebo jej doplňte "
                                                    "do účtového rozvrhu.")}));
        // The counter grows with each error, not with each call: four calls leave it at 2.
        EXPECT_EQ(count, 2);
    });
}

// Follows one payable from the amount to the stored row, its due date, the next number of the
// series, the CPZZ row, the mark in the table and the closing message.
TEST_F(PayrollPZDocument, TheAccidentInsurancePayableIsWrittenMarkedAndNamed)
{
    inCompany("P", [&] {
        setUpBooks(dmM());
        // a number of the series taken by hand is stepped over
        row(QStringLiteral("CPZ"), {{"DokladS", QStringLiteral("MZZ0001")},
                                    {"DoklSRada", QStringLiteral("MZZ")},
                                    {"DoklSCislo", QStringLiteral("0001")},
                                    {"Agenda", QStringLiteral("PZ")}});
        // The row taken by hand must be visible in the open table before the payable is made.
        dmC().taPZ->Refresh();

        const QString doklad = CreateZakPojPZ(dmM(), 1234.5);

        EXPECT_EQ(doklad, QStringLiteral("MZZ0002"));
        EXPECT_EQ(rows(QStringLiteral("SELECT SmerPlatby, Celkem, CelkemVlastni, Firma, FirmaNazev, Text, Druh, "
                                      "VarSym, KonSym, BaUcet, KodBanky, ZpusobUctovani, Uctovano, PoznKlic FROM CPZ "
                                      "WHERE DokladS = ?"),
                       {doklad}),
                  QStringList{QStringLiteral("V|1234.5|1234.5|KOOP|Kooperativa pojišťovna|Zákonné pojištění "
                                             "odpovědnosti|MZZAK|77|0558|19-2000145399|0800|N|N|-1")});
        const QDate today = QDate::currentDate();
        // The payable falls due on the last day of the current month, so one made on 10 April is
        // due on 30 April.
        EXPECT_EQ(value(QStringLiteral("SELECT DatumSpl FROM CPZ WHERE DokladS = ?"), {doklad}).toDate(),
                  QDate(today.year(), today.month(), today.daysInMonth()));
        // The series moves past the number just used, and the stored number keeps its leading
        // zeros.
        EXPECT_EQ(value(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'MZZ'")).toString(),
                  QStringLiteral("0003"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZZ WHERE DoklSRada = 'MZZ' AND DoklSCislo = '0002'"))
                      .toInt(),
                  1);
        TFTable &pz = *dmC().taPZ;
        // Only the new payable is marked; the row MZZ0001 put in by hand is not.
        EXPECT_EQ(pz.MarkedRows().Count(), 1);
        // The mark is asked of the current row, so the table must first stand on the new document.
        ASSERT_TRUE(pz.Locate(QStringLiteral("DokladS"), doklad));
        EXPECT_TRUE(pz.MarkedRows().IsCurrentMarked());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("V pohledávkách a závazcích byl vytvořen doklad MZZ0002 s částkou ") +
                                             FormatN(1234.5));
    });
}

TEST_F(PayrollPZDocument, AnAccidentInsurancePayableWithErrorsIsNotWritten)
{
    inCompany("P", [&] {
        setUpBooks(dmM());
        // Row 3090 of the posting parameters gives the payable its variable symbol; the letter in
        // A77 turns the digits check into an error.
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARUCT SET VarSym = 'A77' WHERE ID = 3090"));
        dmM().taMParUct->Refresh();
        ShownDiscrepancies shown;

        // An empty document number tells the caller that nothing was written.
        EXPECT_TRUE(CreateZakPojPZ(dmM(), 500).isEmpty());

        ASSERT_EQ(shown.Shown.size(), 1U);
        EXPECT_EQ(shown.Shown.front().join(u'|'), QString::fromUtf8(kDigits));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    });
}

TEST_F(PayrollPZDocument, AnAccidentInsurancePayableWithWarningsIsWrittenWhenTheUserGoesOn)
{
    inCompany("P", [&] {
        setUpBooks(dmM());
        // The last digit is one less than in the valid 2000145399, which breaks the modulo check
        // but gives only a warning.
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARUCT SET BaUcet = '2000145398' WHERE ID = 3090"));
        dmM().taMParUct->Refresh();
        ShownDiscrepancies shown; // closed without picking a warning to correct

        EXPECT_EQ(CreateZakPojPZ(dmM(), 500), QStringLiteral("MZZ0001"));

        ASSERT_EQ(shown.Shown.size(), 1U);
        EXPECT_EQ(shown.Shown.front().join(u'|'), QString::fromUtf8(kModulo));
        // The account is stored as entered; going on past the warning does not correct it.
        EXPECT_EQ(value(QStringLiteral("SELECT BaUcet FROM CPZ")).toString(), QStringLiteral("2000145398"));
    });
}

// Three faults of the series in the parameters, each of which stops the payable with its own
// message.
TEST_F(PayrollPZDocument, AnAccidentInsurancePayableNeedsASeriesOfPayables)
{
    struct Case
    {
        const char *name, *rada, *message;
    };
    const Case cases[] = {
        {"NoSeries", "", "Zadejte dokladovou řadu pro přenos do závazků"},
        {"UnknownSeries", "XYZ", "Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"},
        {"SeriesOfAnotherAgenda", "MZU",
         "Dokladová řada MZU patří agendě ID, mzdy do ní nelze přenést. Zadejte řadu agendy PZ."},
    };
    inCompany("P", [&] {
        setUpBooks(dmM());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Each case overwrites the series of the one before, so the cases do not build on each
            // other.
            dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DoklRadaZ = ?"), {QString::fromLatin1(c.rada)});
            dmM().taMParZpr->Refresh();
            EXPECT_TRUE(CreateZakPojPZ(dmM(), 500).isEmpty());
            EXPECT_TRUE(messages->Last().Text.contains(QString::fromUtf8(c.message)))
                << messages->Last().Text.toStdString();
        }
        // Counted once after the loop, which covers all three attempts.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    });
}

// A payable made today lies outside the processed year 2006, so it is refused before a row reaches
// CPZ.
TEST_F(PayrollPZDocument, AnAccidentInsurancePayableOutsideTheProcessedPeriodIsRefused)
{
    inCompany("P", [&] {
        // Set before the books, because setUpBooks reads the tables again.
        processYear(2006);
        setUpBooks(dmM());
        EXPECT_TRUE(CreateZakPojPZ(dmM(), 500).isEmpty());
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Okamžik vystavení nebo Okamžik uskutečnění není")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    });
}
