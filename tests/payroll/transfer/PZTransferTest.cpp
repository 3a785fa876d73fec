/*
 * Checks how a month's wages become receivables and payables. CreatePZDavka builds work rows from
 * the wages, checks them, and groups them into the rows of a batch; WritePZDavka then writes one
 * document for each batch row, or nothing at all. Most tests prepare March 2006 through
 * setUpMarch, spoil one thing by SQL and refresh the dataset concerned before they create the
 * batch. The last test starts this program again as a child, kills it during transfers and counts
 * what is left in the database.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/transfer/PZTransfer.h"

#include "ledger/DataModC.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDatabase.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/ScriptedMessages.h"

#include <cstdio>

namespace {

using PZTransfer = PayrollMarch;

// The parent sets these two variables for the child and the child reads them, so both sides have
// to use the same names.
const char kPZRoot[] = "TOVREL_PAYROLL_PZ_ROOT";
const char kPZFirma[] = "TOVREL_PAYROLL_PZ_FIRMA";

// A batch row as series|text|partner|partner's name|kind|VarSym|KonSym|SpecSym|account/bank|amount.
QStringList pztDump(const std::vector<TPZDavkaRow> &rows)
{
    QStringList out;
    // The first arg call fills the markers 1 to 9 and the second one the lowest marker left, which
    // is 10. A partner shows whichever of Nazev and Jmeno is filled, and a row without an account
    // shows a bare slash.
    for (const TPZDavkaRow &r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                   .arg(r.DoklSRada, r.Text, r.Firma, r.Partner.Nazev + r.Partner.Jmeno, r.Druh, r.VarSym, r.KonSym,
                        r.SpecSym, r.BaUcet + u'/' + r.KodBanky)
                   .arg(r.Celkem, 0, 'f', 2);
    return out;
}

// March's batch: the employee's and the employer's health insurance summed per insurer (VZP: Novák 900 +
// 1 800, Dvořák 662 + 360 at the minimum base of 7 570, Černá 450 + 900; ZP MV: 810 + 1 620), the
// employees' social insurance 4 160 and the employer's 26 % of the bases of 52 000, 13 520, as one payable,
// the advances of Novák, Svobodová and Černá 2 618 + 2 295 + 1 056, Dvořák's withholding tax, the pay to
// Novák's account, each one's cash pay, the two deductions owed to the bailiff, and the rest of the
// deduction Černá's pay did not cover, 4 306, as her debt.
const QStringList kMarchBatch = {
    QStringLiteral("MZP|Dluh zaměstnance (3.2006)|CERNA|Eva Černá|MZDLU||||/|4306.00"),
    QStringLiteral("MZZ|Exekuce (srážka ze mzdy)|EXEK|Exekutorský úřad|MZSRA|555|||/|1000.00"),
    QStringLiteral("MZZ|Exekuce Černá (srážka ze mzdy)|EXEK|Exekutorský úřad|MZSRA|555|||/|12000.00"),
    QStringLiteral("MZZ|Mzda na účet (3.2006)|NOVAK|Petr Novák|MZVYP||||19-2000145399/0800|5000.00"),
    QStringLiteral("MZZ|Mzda v hotovosti (3.2006)|DVORAK|Karel Dvořák|MZHOT||||/|2566.00"),
    QStringLiteral("MZZ|Mzda v hotovosti (3.2006)|NOVAK|Petr Novák|MZHOT||||/|9882.00"),
    QStringLiteral("MZZ|Mzda v hotovosti (3.2006)|SVOBODOVA|Jana Svobodová|MZHOT||||/|12455.00"),
    QStringLiteral("MZZ|Sociální pojištění|OSSZ|Okresní správa sociálního zabezpečení|MZSP|1234567|||/|17680.00"),
    QStringLiteral("MZZ|Srážková daň|FU|Finanční úřad|MZSD||||/|452.00"),
    QStringLiteral("MZZ|Zdravotní pojištění|VZP|VZP ČR|MZZP|111||2006|2000145399/0800|5072.00"),
    QStringLiteral("MZZ|Zdravotní pojištění|ZPMV|ZP MV ČR|MZZP|211|||/|2430.00"),
    QStringLiteral("MZZ|Záloha daně|FU|Finanční úřad|MZDAN||||/|5969.00"),
};

} // namespace

TEST_F(PZTransfer, MarchBecomesOneDocumentPerPartnerAndSymbols)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
        EXPECT_TRUE(davka.Refusal.isEmpty()) << davka.Refusal.toStdString();
        // The lists are compared in order too: the receivable of series MZP comes first, then the
        // payables by text and partner. Novák's cash, for example, is 20 000 less 1 600, 900 and 2
        // 618, less the 5 000 sent to his account, which gives 9 882.
        EXPECT_EQ(pztDump(davka.Rows), kMarchBatch);
        EXPECT_EQ(davka.Msgs.Errors, 0);
        EXPECT_EQ(davka.Msgs.Warnings, 0);
    });
}

// With the third parameter true, the cash pay of the employees is merged into one row, which then
// can't name a partner.
TEST_F(PZTransfer, CumulatedCashPayIsOnePayableWithoutAPartner)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, true, {}});
        QStringList expected = kMarchBatch;
        expected.removeIf([](const QString &r) { return r.contains(QStringLiteral("Mzda v hotovosti")); });
        // The three cash rows stood at positions 4 to 6, so their sum goes back in at 4: 2 566 + 9
        // 882 + 12 455 = 24 903.
        expected.insert(4, QStringLiteral("MZZ|Mzda v hotovosti (3.2006)|||MZHOT||||/|24903.00"));
        EXPECT_EQ(pztDump(davka.Rows), expected);
    });
}

// Looks at the rows in davka.Work, before grouping, where the share of a single employee can still
// be told apart.
TEST_F(PZTransfer, TheRowsOfEachWageFollowItsValues)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        TDatabase &db = *dmM().dbS();
        // no tax type: no tax row; all social insurance covered by absence: no social row; a parameter of
        // dashes stands for no SpecSym while the card has none
        db.ExecSQL(QStringLiteral("UPDATE MMZDY SET TypDan = '', SPZa = 1440, Neodpr = 1440 WHERE Prac = 'SVOBODOVA'"));
        db.ExecSQL(QStringLiteral("UPDATE MPARUCT SET SpecSym = '----------' WHERE ID = 3060"));
        db.ExecSQL(QStringLiteral("UPDATE MPARUCT SET KonSym = '0138' WHERE ID = 3060"));
        dmM().taMParUct->Refresh();
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
        // Gives the first work row with this text and partner, or null. The pointer leads into
        // davka.Work, so it is valid only as long as davka lives unchanged.
        const auto rowOf = [&](const QString &text, const QString &firma) -> const TPZDavkaRow * {
            for (const TPZDavkaRow &r : davka.Work)
                if (r.Text == text && r.Firma == firma)
                    return &r;
            return nullptr;
        };
        int svobodova = 0;
        // Work rows of tax name the office as partner, not the employee, so hers is recognised by
        // its amount: 2 295 differs from the 2 618 and 1 056 of the others. A zero amount would
        // mean that an empty social insurance row was kept.
        for (const TPZDavkaRow &r : davka.Work)
            if (r.Text == u"Záloha daně" || r.Text == u"Sociální pojištění")
                svobodova += r.Celkem == 2295 || r.Celkem == 0 ? 1 : 0;
        EXPECT_EQ(svobodova, 0) << "neither her tax nor a zero social row";
        const TPZDavkaRow *ucet = rowOf(QStringLiteral("Mzda na účet (3.2006)"), QStringLiteral("NOVAK"));
        ASSERT_TRUE(ucet);
        EXPECT_EQ(ucet->SpecSym, QString());
        EXPECT_EQ(ucet->KonSym, QStringLiteral("0138"));
        // The address book entry written by setUpMarch has no Misto, so Brno can only come from
        // the employee's card.
        EXPECT_EQ(ucet->Partner.Misto, QStringLiteral("Brno")) << "the employee's address is the card's";
    });
}

TEST_F(PZTransfer, AnEmptyPeriodGivesAnEmptyBatch)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        // No wages exist for April. That is not a reason for refusal: the batch is simply empty.
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 4, false, {}});
        EXPECT_TRUE(davka.Refusal.isEmpty());
        EXPECT_TRUE(davka.Rows.empty()) << pztDump(davka.Rows).join(u'\n').toStdString();
    });
}

TEST_F(PZTransfer, BadSymbolsAndAccountsAreCountedInTheErrorBatch)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        // The letter in 21A makes the symbol an error, the account only a warning. By the weights
        // 6, 3, 7, 9, 10, 5, 8, 4, 2, 1 the digits of 2000145399 add up to 121, a multiple of 11;
        // ending in 8 they give 120, which is not.
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPOJIST SET VarSym = '21A', BaUcet = '2000145398' WHERE Pojistovna = 'ZPMV'"));
        dmM().taPojist->Refresh();
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
        // the employee's and the employer's row of ZP MV each
        EXPECT_EQ(davka.Msgs.Errors, 2);
        // Checks run on the work rows, before grouping, so one bad insurer counts twice. The first
        // message below therefore carries the employee's 810 and not the grouped 2 430.
        EXPECT_EQ(davka.Msgs.Warnings, 2);
        ASSERT_FALSE(davka.Msgs.Rows.empty());
        const TDavkaMsg &m = davka.Msgs.Rows.front();
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5").arg(m.Text, m.Firma).arg(m.Castka).arg(m.TypChyby, m.Chyba),
                  QStringLiteral("Zdravotní pojištění|ZPMV|810|E|Chybný nenumerický znak. Zadejte pouze číslice (0..9)."));
    });
}

// Settings that make the whole batch impossible end in Refusal with no rows, unlike a bad symbol,
// which is only counted among the messages.
TEST_F(PZTransfer, ASeriesOrPayDayThatDoesNotFitRefusesTheBatch)
{
    struct Case
    {
        const char *name, *sql, *message;
    };
    // Each statement spoils one parameter. XX is absent from the series written by setUpBooks, and
    // MZU is present there but belongs to agenda ID.
    const Case cases[] = {
        {"NoSeriesOfReceivables", "UPDATE MPARZPR SET DoklRadaP = ''", "Zadejte dokladovou řadu pro přenos do pohledávek"},
        {"UnknownSeriesOfPayables", "UPDATE MPARZPR SET DoklRadaZ = 'XX'",
         "Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"},
        {"SeriesOfInternalDocuments", "UPDATE MPARZPR SET DoklRadaZ = 'MZU'",
         "Dokladová řada MZU patří agendě ID, mzdy do ní nelze přenést. Zadejte řadu agendy PZ."},
        {"PayDayPastTheNextMonth", "UPDATE MPARZPR SET DenVyplaty = 31",
         "Den výplaty (Nastavení firmy, záložka Zpracování mezd) není dnem měsíce ve zpracovávaném nebo "
         "nasledujícím měsíci"},
    };
    inCompany("P", [&] {
        setUpMarch(dmM());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // All three parameters are put back first, so that a case meets only its own fault and
            // not the one left by the case before.
            dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DoklRadaP = 'MZP', DoklRadaZ = 'MZZ', DenVyplaty = 15"));
            dmM().dbS()->ExecSQL(QString::fromLatin1(c.sql));
            dmM().taMParZpr->Refresh();
            // March is followed by April of 30 days
            const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
            EXPECT_EQ(davka.Refusal, QString::fromUtf8(c.message));
            EXPECT_TRUE(davka.Rows.empty());
        }
    });
}

// Needs no company, since GroupPZDavka works on the rows alone. The rows differ only in Stredisko,
// Vykon and amount, so what splits them is decided by the flags.
TEST(PZTransferGrouping, KeptCostCentresSplitTheDocuments)
{
    const auto r = [](const char *stredisko, const char *vykon, double castka) {
        TPZDavkaRow row;
        row.DoklSRada = QStringLiteral("MZZ");
        row.Text = QStringLiteral("Zdravotní pojištění");
        row.Firma = QStringLiteral("VZP");
        row.Stredisko = QString::fromLatin1(stredisko);
        row.Vykon = QString::fromLatin1(vykon);
        row.Celkem = castka;
        return row;
    };
    // The second row has another Stredisko and the third another Vykon, so keeping either one
    // gives a different pair of sums.
    const std::vector<TPZDavkaRow> work{r("S1", "V1", 100.10), r("S2", "V1", 200.20), r("S1", "V2", 300.30)};
    const auto dump = [](const std::vector<TPZDavkaRow> &rows) {
        QStringList out;
        for (const TPZDavkaRow &row : rows)
            out << QStringLiteral("%1|%2|%3").arg(row.Stredisko, row.Vykon).arg(row.Celkem, 0, 'f', 2);
        return out;
    };
    // With no flag set, everything falls into one row, and the values that were not kept come out
    // empty.
    EXPECT_EQ(dump(GroupPZDavka(work, {})), QStringList{QStringLiteral("||600.60")});
    EXPECT_EQ(dump(GroupPZDavka(work, {true, false, false})),
              (QStringList{QStringLiteral("S1||400.40"), QStringLiteral("S2||200.20")}));
    // V1 is 100.10 + 200.20, which happens to equal the single V2 row of 300.30.
    EXPECT_EQ(dump(GroupPZDavka(work, {false, true, false})),
              (QStringList{QStringLiteral("|V1|300.30"), QStringLiteral("|V2|300.30")}));
    // The result is sorted by Stredisko and then Vykon, so S1 with V2 moves ahead of S2 although
    // it came last in the input.
    EXPECT_EQ(dump(GroupPZDavka(work, {true, true, true})),
              (QStringList{QStringLiteral("S1|V1|100.10"), QStringLiteral("S1|V2|300.30"),
                           QStringLiteral("S2|V1|200.20")}));
}

TEST_F(PZTransfer, FinishingWritesMarkedPayablesAndASecondRunIsRefused)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
        const TPZZapis zapis = WritePZDavka(dmM(), 2006, 3, davka.Rows);
        ASSERT_TRUE(zapis.Ok) << zapis.Zprava.toStdString();
        EXPECT_EQ(zapis.Zprava, QStringLiteral("Do pohledávek a závazků bylo přeneseno 12 záznamů."));
        EXPECT_EQ(zapis.Doklady.size(), 12);
        // The pay day of 15 is taken in the following month, hence the due date 2006-04-15 for
        // wages dated 2006-03-31. VZP is the ninth payable of the batch and gets MZZ0009, while
        // the receivable counts in its own series from MZP0001.
        EXPECT_EQ(rows(QStringLiteral("SELECT DokladS, SmerPlatby, KdyVystaveno, KdyUcPripad, DatumSpl, ParZnak, "
                                      "Firma, FirmaJmeno, Celkem, ZpusobUctovani FROM CPZ WHERE Firma IN ('CERNA', "
                                      "'VZP') ORDER BY DokladS")),
                  (QStringList{QStringLiteral("MZP0001|P|2006-03-31|2006-03-31|2006-04-15|032006|CERNA|Eva Černá|4306|N"),
                               QStringLiteral("MZZ0009|V|2006-03-31|2006-03-31|2006-04-15|032006|VZP||5072|N")}));
        // Each document has exactly one row in CPZZ.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZZ WHERE DoklSRada IN ('MZP', 'MZZ')")).toInt(), 12);
        EXPECT_EQ(value(QStringLiteral("SELECT BaUcet || '/' || KodBanky FROM CPZ WHERE Firma = 'NOVAK' AND Celkem = 5000"))
                      .toString(),
                  QStringLiteral("19-2000145399/0800"));
        EXPECT_EQ(dmC().taPZ->MarkedRows().Count(), 12);

        // The batch can be created again without complaint; it is the writing that finds the
        // earlier documents and refuses.
        const TPZZapis again = WritePZDavka(dmM(), 2006, 3, CreatePZDavka(dmM(), {2006, 3, false, {}}).Rows);
        EXPECT_FALSE(again.Ok);
        EXPECT_TRUE(again.Zprava.startsWith(QStringLiteral("Mzdy za období 3.2006 již byly přeneseny do pohledávek a "
                                                           "závazků (doklady MZP0001, MZZ0001, MZZ0002,")))
            << again.Zprava.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 12);
    });
}

TEST_F(PZTransfer, APeriodOutsideTheProcessedPeriodIsNotWritten)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        const TPZDavka davka = CreatePZDavka(dmM(), {2006, 3, false, {}});
        // The batch is made while 2006 is being processed, and only then does the period move to
        // 2007. WritePZDavka has to check the period itself and can't rely on the batch having
        // been created.
        processYear(2007);
        const TPZZapis zapis = WritePZDavka(dmM(), 2006, 3, davka.Rows);
        EXPECT_FALSE(zapis.Ok);
        EXPECT_TRUE(zapis.Zprava.startsWith(
            QStringLiteral("Vybrané mzdové období pro přenos do účetnictví není ve zpracovávaném období účetnictví.")));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    });
}

TEST_F(PZTransfer, ADocumentRefusedHalfWayLeavesNothing)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        std::vector<TPZDavkaRow> rows = CreatePZDavka(dmM(), {2006, 3, false, {}}).Rows;
        // the last document names a cost centre the company lacks: its creator refuses it
        rows.back().Stredisko = QStringLiteral("NENI");
        const TPZZapis zapis = WritePZDavka(dmM(), 2006, 3, rows);
        EXPECT_FALSE(zapis.Ok);
        EXPECT_TRUE(zapis.Zprava.startsWith(QStringLiteral("Do pohledávek a závazků nebylo nic přeneseno: "))) << zapis.Zprava.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZZ")).toInt(), 0);
        // The counter has to go back as well; otherwise the next transfer would start with a gap
        // in its numbers.
        EXPECT_EQ(value(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = 'MZZ'")).toString(),
                  QStringLiteral("0001"));
    });
}

// Writes March's batch and removes its documents again, in one unit (so that a kill leaves every document
// with its rows), over and over, until it is killed.
TEST(PZTransferChild, DISABLED_TransfersMarchUntilKilled)
{
    RunPayrollPassesUntilKilled(qEnvironmentVariable(kPZRoot), qEnvironmentVariableIntValue(kPZFirma), [](TdmM &dm) {
        // The outer lambda receives the data module and returns the pass to be repeated. The pass
        // holds dm by reference, so the module has to outlive it.
        return [&dm] {
            const TPZDavka davka = CreatePZDavka(dm, {2006, 3, false, {}});
            const TPZZapis zapis = WritePZDavka(dm, 2006, 3, davka.Rows);
            // A refusal is printed and not asserted, and the deletion below still runs, so the
            // next pass starts with empty tables.
            if (!zapis.Ok)
                std::printf("refused %s\n", qPrintable(zapis.Zprava));
            TDatabase &db = *dm.dbS();
            db.StartTransaction();
            db.ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
            db.ExecSQL(QStringLiteral("DELETE FROM CPZ"));
            db.Commit();
        };
    });
}

// A transfer killed at any moment leaves either all of March's twelve documents or none.
TEST_F(PZTransfer, AKilledTransferLeavesAllDocumentsOrNone)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    // March is prepared once here, and the folder is copied out because the check below opens the
    // database itself, outside inCompany.
    inCompany("P", [&] {
        setUpMarch(dmM());
        folder = dmM().dbS()->Folder();
    });
    ASSERT_FALSE(folder.isEmpty());
    // The child test is disabled in normal runs, as it does not end by itself, and is selected by
    // its full name. It gets the root and the company's number through its environment.
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("PZTransferChild.DISABLED_TransfersMarchUntilKilled"),
        {{QString::fromLatin1(kPZRoot), root.path()},
         {QString::fromLatin1(kPZFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        122,
        [&] {
            // A new connection to the existing database shows what the child left on disk.
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            const int documents = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt();
            // Zero is as valid as twelve: the child may die before its transfer is committed or
            // after its own deletion.
            EXPECT_TRUE(documents == 0 || documents == 12) << documents << " documents";
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZZ")).toInt(), documents);
        },
        24);
    EXPECT_GT(runs.Started, 0) << "the transfer ran in no child";
    std::printf("%d of %d kills came inside a transfer\n", runs.InsidePass, runs.Kills);
    // If no kill hit a running transfer, the counts above would hold without having proved
    // anything, so that is a failure too.
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a transfer was writing";
}
