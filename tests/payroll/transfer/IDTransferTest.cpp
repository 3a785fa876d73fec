/*
 * Checks how a month's wages become internal documents in the ledger. CreateIDDavka turns the
 * wages and the posting rows into a batch of debit and credit rows with a list of messages, and
 * WriteIDDavka turns those rows into numbered documents. The company tests first call
 * setUpPosting, since the batch depends on the wages of March 2006 as well as on the posting rows
 * and the chart of accounts. The composition of an account from its suffixes is tested alone,
 * without a company.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/transfer/IDTransfer.h"

#include "ledger/DataModC.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// March of four employees posted by the employees' posting rows: the insurers' rows take the insurer's
// analytic suffix, the payable of net pay carries the period's pairing symbol on 331.
class IDTransfer : public PayrollMarch
{
protected:
    // Combines both halves of the data: the wages with the books they need, then the posting rows
    // with IDs under 3000 and the chart of accounts.
    static void setUpPosting(TdmM &dm)
    {
        setUpMarch(dm);
        setUpPostingRows(dm);
    }
};

QStringList idtDump(const std::vector<TIDDavkaRow> &rows)
{
    // The amount is printed with two decimals, so 4306 reads 4306.00 and the comparison does not
    // depend on how a double is shown.
    QStringList out;
    for (const TIDDavkaRow &r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(r.Text, r.Firma, r.ParZnak, r.UcetMD, r.UcetD)
                   .arg(r.Castka, 0, 'f', 2);
    return out;
}

} // namespace

TEST(IDTransferAccounts, TheModeNamesWhoseSuffixFollowsTheAccount)
{
    struct Case
    {
        const char *mode, *zamest, *pojist, *ucet;
    };
    // The order of the letters is the order of preference: PA takes 111 and falls back to 007 when
    // the insurer has no suffix, AP does the reverse. A single letter has no fallback, so P
    // without an insurer's suffix leaves plain 336. The blanks around the account are dropped.
    const Case cases[] = {
        {"PA", "007", "111", "336111"}, {"PA", "007", "", "336007"}, {"AP", "007", "111", "336007"},
        {"AP", "", "111", "336111"},    {"A", "007", "111", "336007"}, {"P", "007", "111", "336111"},
        {"P", "007", "", "336"},        {"", "007", "111", "336"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComposeUcetAU(QStringLiteral(" 336 "), QLatin1String(c.mode), QLatin1String(c.zamest),
                                QLatin1String(c.pojist)),
                  QLatin1String(c.ucet))
            << c.mode << "/" << c.zamest << "/" << c.pojist;
}

// The gross pay of 52 000, the insurance of each insurer at its analytic account, the employer's social
// insurance of 26 % of the bases, the taxes, Černá's debt and the two deductions; the rows on 331 carry
// the pairing symbol of March.
TEST_F(IDTransfer, MarchIsPostedByAccountsWithItsPairingSymbolOn331)
{
    inCompany("P", [&] {
        setUpPosting(dmM());
        const TIDDavka davka = CreateIDDavka(dmM(), {2006, 3, {}});
        EXPECT_TRUE(davka.Refusal.isEmpty()) << davka.Refusal.toStdString();
        EXPECT_EQ(davka.Msgs.Errors, 0) << (davka.Msgs.Rows.empty() ? "" : davka.Msgs.Rows.front().Chyba.toStdString());
        // Černá's debt follows from her pay: 10 000 less 800 social insurance, 450 health
        // insurance and 1 056 tax leaves 7 694, and a deduction of 12 000 exceeds that by 4 306.
        // The employer's insurance is posted 524 against 336, touches no 331 and so has no pairing
        // symbol.
        EXPECT_EQ(idtDump(davka.Rows),
                  (QStringList{
                      QStringLiteral("Dluh zaměstnance|CERNA|032006|335000|331000|4306.00"),
                      QStringLiteral("Exekuce (srážka)|EXEK|032006|331000|379100|1000.00"),
                      QStringLiteral("Exekuce Černá (srážka)|EXEK|032006|331000|379100|12000.00"),
                      QStringLiteral("Hrubé mzdy||032006|521100|331000|52000.00"),
                      QStringLiteral("Sociální pojištění zaměstnance||032006|331000|336300|4160.00"),
                      QStringLiteral("Sociální pojištění zaměstnavatele|||524100|336300|13520.00"),
                      QStringLiteral("Srážková daň||032006|331000|342000|452.00"),
                      QStringLiteral("Zdravotní pojištění zaměstnance|VZP|032006|331000|336111|2012.00"),
                      QStringLiteral("Zdravotní pojištění zaměstnance|ZPMV|032006|331000|336211|810.00"),
                      QStringLiteral("Zdravotní pojištění zaměstnavatele|VZP||524100|336111|3060.00"),
                      QStringLiteral("Zdravotní pojištění zaměstnavatele|ZPMV||524100|336211|1620.00"),
                      QStringLiteral("Záloha daně||032006|331000|342000|5969.00"),
                  }));
    });
}

TEST_F(IDTransfer, FinishingPostsTheDocumentsAndASecondRunIsRefused)
{
    inCompany("P", [&] {
        setUpPosting(dmM());
        const TIDDavka davka = CreateIDDavka(dmM(), {2006, 3, {}});
        const TIDZapis zapis = WriteIDDavka(dmM(), 2006, 3, davka.Rows);
        ASSERT_TRUE(zapis.Ok) << zapis.Zprava.toStdString();
        EXPECT_EQ(zapis.Zprava, QStringLiteral("Do interních dokladů bylo přeneseno 12 záznamů (od dokladu MZU0001 do "
                                               "MZU0012)."));
        // Hrubé mzdy is the fourth row of the batch and gets MZU0004: numbers are given in batch
        // order, starting from the 0001 set in the fixture. The document is dated on the last day
        // of the month.
        EXPECT_EQ(rows(QStringLiteral("SELECT i.Doklad, i.KdyUcPripad, i.ZpusobUctovani, i.Uctovano, d.UcetMD, d.UcetD, "
                                      "d.Celkem FROM CINTDOKL i JOIN CDENIK d ON d.Doklad = i.Doklad WHERE i.Text = "
                                      "'Hrubé mzdy'")),
                  QStringList{QStringLiteral("MZU0004|2006-03-31|A|A|521100|331000|52000")});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Doklad LIKE 'MZU%'")).toInt(), 12);
        EXPECT_EQ(dmC().taIntDokl->MarkedRows().Count(), 12);

        // The same rows are offered again. The refusal has to name the existing documents and
        // leave their number at 12.
        const TIDZapis again = WriteIDDavka(dmM(), 2006, 3, davka.Rows);
        EXPECT_FALSE(again.Ok);
        EXPECT_TRUE(again.Zprava.startsWith(QStringLiteral("Mzdy za období 3.2006 již byly zaúčtovány (interní doklady "
                                                           "MZU0001, MZU0002,")))
            << again.Zprava.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CINTDOKL")).toInt(), 12);
    });
}

TEST_F(IDTransfer, AnAccountMissingFromTheChartIsAnErrorOfTheBatch)
{
    inCompany("P", [&] {
        setUpPosting(dmM());
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARUCT SET UcetD = '379999' WHERE ID = 1100"));
        // The account was changed by SQL, past the dataset, so the dataset is reread before the
        // batch is built.
        dmM().taMParUct->Refresh();
        const TIDDavka davka = CreateIDDavka(dmM(), {2006, 3, {}});
        // One wrong posting row gives two errors because it is used for both deductions,
        // Svobodová's and Černá's.
        EXPECT_EQ(davka.Msgs.Errors, 2);
        ASSERT_EQ(davka.Msgs.Rows.size(), 2U);
        EXPECT_EQ(davka.Msgs.Rows.front().Chyba,
                  QStringLiteral("Účet 379999 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu."));
    });
}
