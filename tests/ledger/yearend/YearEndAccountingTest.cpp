/*
 * Checks the steps that close a double-entry company's books at the end of 2025 and open the new
 * year, and the balance rule of a single account. The fixture writes the company's settings,
 * series and chart of accounts; its helpers insert documents and journal lines by SQL, straight
 * into the tables. A test prepares such books, runs one or two steps of TYearEndAccounting with kD
 * as the closing day and reads the tables back as rows of text. Calling the steps singly shows
 * which rows a step deletes, carries over or leaves alone.
 */
#include "tests/ledger/AccountingFixture.h"
#include "tests/support/QueryRows.h"

#include "ledger/yearend/AccountBalance.h"
#include "ledger/yearend/YearEndAccounting.h"

#include "data/schema/FolderBuilders.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

// The closing day, called D in the comments here, still belongs to the old period: a closing
// operation dated kD is removed, one dated kOpening stays. Opening documents are dated kOpening.
const QDate kD(2025, 12, 31);
const QDate kOpening(2026, 1, 1);

TEST(AccountBalance, TheSignFollowsTheTypeAndAnRAccountItsSide)
{
    struct Case
    {
        // Opening balances and turnovers come in pairs of debit (MD) and credit (D). The type in
        // effective is the one the account counts as after the call, and it differs from typ for
        // the R accounts.
        const char *name, *typ;
        double psMD, psD, obratMD, obratD;
        double balance;
        const char *effective;
    };
    // Types A, N and Z count debit less credit, P and V credit less debit: 100 + 50 - 30 = 120 for
    // the first asset, 200 + 70 - 20 = 250 for the liability. The sign is kept, so an asset with
    // 10 against 40 gives -30. An R account follows its larger side, so 10 and 5 on credit give 15
    // as P, and equal sides give 0 as A.
    const Case cases[] = {
        {"asset with a debit balance", "A", 100, 0, 50, 30, 120, "A"},
        {"asset with a credit balance closes negative", "A", 0, 0, 10, 40, -30, "A"},
        {"liability with a credit balance", "P", 0, 200, 20, 70, 250, "P"},
        {"R on the debit side is an asset", "R", 10, 0, 5, 0, 15, "A"},
        {"R on the credit side is a liability", "R", 0, 10, 0, 5, 15, "P"},
        {"R with both sides equal takes the debit side", "R", 5, 5, 0, 0, 0, "A"},
        {"expense", "N", 0, 0, 400, 0, 400, "N"},
        {"revenue", "V", 0, 0, 0, 1000, 1000, "V"},
        {"closing account keeps its type", "Z", 0, 0, 0, 30, -30, "Z"},
    };
    for (const Case &c : cases) {
        const TZustatekUctu z = GetZustatekUctuRozvrhu(QString::fromLatin1(c.typ), c.psMD, c.psD, c.obratMD, c.obratD);
        EXPECT_DOUBLE_EQ(z.Zustatek, c.balance) << c.name;
        EXPECT_EQ(z.Typ, QString::fromLatin1(c.effective)) << c.name;
    }
}

// A double-entry company at the end of 2025: cash series PO (account 211), bank series BU (221), the
// opening-balance kind PS, a subledger account 311 with two analytics and the closing accounts.
class YearEndAccounting : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // inserts below would run on a company that is half set up.
        if (HasFatalFailure())
            return;
        CreateSDataSTables(db());
        // An UPDATE, so the company's row has to exist by now. 702 takes the closing balances, 701
        // the opening ones, 710 gathers costs and revenue, and 431 receives the result; the
        // expected postings are built on these four.
        exec("UPDATE LFIRMA SET DruhPS = 'PS', Mena = 'CZK', UcetKonecnyRozvazny = '702', "
             "UcetPocatecniRozvazny = '701', UcetZiskuAZtrat = '710', UcetHV = '431'");
        // The kind's name becomes the text of the opening vouchers and its 701 their credit
        // account. The debit account comes from the series instead: 211 for PO, 213 for PO2.
        exec("INSERT INTO LDRUHY (Druh, Nazev, SmerPlatby, UcetMD, UcetD) "
             "VALUES ('PS', 'Počáteční stav', 'P', '', '701')");
        // The account ties a cash or bank series to the chart. Such an account is opened by the
        // document of its series, so YearEndIntDokl writes no opening document for it.
        exec("INSERT INTO LDOKLADY (Rada, Agenda, Ucet, Mena) VALUES ('PO', 'P', '211', 'CZK')");
        exec("INSERT INTO LDOKLADY (Rada, Agenda, Ucet, Mena) VALUES ('PO2', 'P', '213', 'CZK')");
        exec("INSERT INTO LDOKLADY (Rada, Agenda, Ucet, Mena) VALUES ('BU', 'B', '221', 'CZK')");
        // Lower-case ps is the series in which the opening internal documents are numbered, not
        // the kind PS inserted above.
        exec("INSERT INTO LDOKLADY (Rada, Agenda, Mena) VALUES ('ps', 'ID', 'CZK')");
        exec("INSERT INTO LMENY (Mena, Kurz, Mnozstvi) VALUES ('CZK', 1, 1)");
        // The third value marks a subledger account, one whose open items YearEndPSSaldo carries.
        // Stored balances and turnovers start at zero, so the closing amounts expected later come
        // from the journal lines that the tests insert.
        for (const auto &[ucet, typ, saldo] :
             {std::tuple{"211", "A", 0}, {"213", "A", 0}, {"221", "A", 0}, {"311", "A", 1}, {"311001", "A", 1},
              {"311002", "A", 1}, {"321", "P", 1}, {"395", "R", 0}, {"411", "P", 0}, {"431", "P", 0},
              {"501", "N", 0}, {"601", "V", 0}, {"701", "Z", 0}, {"702", "Z", 0}, {"710", "Z", 0}})
            db().ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, Saldokontni, PSMD, PSD, ObratMD, "
                                        "ObratD, PocetAU) VALUES (?, ?, ?, 0, 0, 0, 0, 0)"),
                         {QString::fromLatin1(ucet), QString::fromLatin1(typ), saldo});
    }

    TDatabase &db() { return *dmC->dbS(); }
    // Read as UTF-8 because some statements hold Czech letters. The helpers below convert their
    // own texts from Latin-1, so those have to stay within it.
    void exec(const char *sql, const QVariantList &params = {}) { db().ExecSQL(QString::fromUtf8(sql), params); }
    QVariant value(const char *sql, const QVariantList &params = {})
    {
        return db().SelectValue(QString::fromUtf8(sql), params);
    }
    // A row becomes one string with its columns joined by bars, dates as year-month-day and
    // amounts with two decimals. Differences smaller than that do not show in such a comparison.
    QStringList list(const char *sql) { return QueryRows(db(), QString::fromUtf8(sql)); }
    // A journal line of a document, key 0, order Poradi.
    void journal(const char *rada, const char *cislo, const char *md, const char *d, double celkem, const QDate &date,
                 const char *druh = "", const char *parZnak = "", int poradi = 0)
    {
        // The debit account is given before the credit one. A test that needs a line under another
        // key than 0 inserts it by hand.
        exec("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, UcetMD, UcetD, Celkem, "
             "Druh, ParZnak, Uhrada) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
             {QString::fromLatin1(rada), QString::fromLatin1(cislo), poradi,
              QString(QString::fromLatin1(rada) + QString::fromLatin1(cislo)), date, QString::fromLatin1(md),
              QString::fromLatin1(d), celkem, QString::fromLatin1(druh), QString::fromLatin1(parZnak)});
    }
    // The paid document comes as one text in doklS and is split after two characters: FV0001
    // becomes FV and 0001. Its series must therefore have two letters, while rada may be longer,
    // as PO2 is.
    void voucher(const char *cislo, const QDate &date, const char *smer, double castka, const char *druh = "PRI",
                 const char *doklS = "", const char *rada = "PO")
    {
        exec("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, KdyVystaveno, Druh, SmerPlatby, Castka, "
             "CastkaVlastni, DoklSRada, DoklSCislo, Uctovano, ZpusobUctovani) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', 'A')",
             {QString::fromLatin1(rada), QString::fromLatin1(cislo),
              QString(QString::fromLatin1(rada) + QString::fromLatin1(cislo)), date, date, QString::fromLatin1(druh),
              QString::fromLatin1(smer), castka, castka, QString::fromLatin1(doklS).left(2), QString::fromLatin1(doklS).mid(2)});
        // Posts 211 against 601 whatever the direction and series. The carried cash balance does
        // not follow from these lines: in the cash desk test they add up to 1000 + 300 + 120.50 +
        // 50 = 1470.50, while the expected 1229.50 needs the direction stored in CPOKL.
        journal(rada, cislo, "211", "601", castka, date, druh);
    }
    // UhrazenoVse is written as 0 even when uhrazeno equals celkem, so a step that removes paid
    // records has to tell it from the amounts. Earlier payments start at 0, which makes a payment
    // moved there visible.
    void receivable(const char *doklS, const char *agenda, double celkem, double uhrazeno, const QDate &date,
                    const QDate &lastPayment, const char *uctovano = "A", const char *typ = "F", double zalohy = 0)
    {
        exec("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyUcPripad, DatumPoslUhrady, "
             "Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, UhrazenoDrive, UhrazenoDriveVlastni, Zalohy, "
             "ZalohyVlastni, UhrazenoVse, Stornovano, Uctovano, ZpusobUctovani, SmerPlatby) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, 'CZK', ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, ?, 'A', 'P')",
             {QString::fromLatin1(doklS).left(2), QString::fromLatin1(doklS).mid(2), QString::fromLatin1(doklS), QString::fromLatin1(agenda),
              QString::fromLatin1(typ), date, lastPayment, celkem, celkem, uhrazeno, uhrazeno, zalohy, zalohy,
              QString::fromLatin1(uctovano)});
    }
};

TEST_F(YearEndAccounting, OpeningDocumentsAreNumberedFromZerosInTheirSeries)
{
    // With true as the last argument a taken 0000 is followed by 0000a and 0000b, numbers that
    // still sort before 0001. With false the next number is 0001.
    EXPECT_EQ(TYearEndAccounting::GetPSDoklCislo(db(), QStringLiteral("CPOKL"), QStringLiteral("PO"), true), "0000");
    exec("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('PO', '0000')");
    EXPECT_EQ(TYearEndAccounting::GetPSDoklCislo(db(), QStringLiteral("CPOKL"), QStringLiteral("PO"), true), "0000a");
    exec("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('PO', '0000a')");
    EXPECT_EQ(TYearEndAccounting::GetPSDoklCislo(db(), QStringLiteral("CPOKL"), QStringLiteral("PO"), true), "0000b");
    exec("INSERT INTO CINTDOKL (DoklRada, DoklCislo) VALUES ('ps', '0000')");
    EXPECT_EQ(TYearEndAccounting::GetPSDoklCislo(db(), QStringLiteral("CINTDOKL"), QStringLiteral("ps"), false),
              "0001");
}

// The cash desk: the old vouchers and an opening-kind one after D are carried into one opening voucher
// per series, with their items and journal lines gone; payments move to the earlier periods.
TEST_F(YearEndAccounting, TheCashDeskOpensWithTheCarriedBalanceOfEachSeries)
{
    // Voucher 0002 below pays 300 of the 500. When the voucher goes, the sum moves from Uhrazeno
    // to UhrazenoDrive, so the record of the payment outlives it.
    receivable("FV0001", "PZ", 500, 300, QDate(2025, 11, 1), QDate(2025, 12, 10));
    voucher("0001", QDate(2025, 3, 1), "P", 1000);
    voucher("0002", QDate(2025, 12, 10), "P", 300, "PRI", "FV0001");
    voucher("0003", QDate(2025, 12, 20), "V", 120.5);
    voucher("0004", QDate(2026, 1, 1), "P", 50, "PS");  // an opening one after D goes into the balance
    voucher("0005", QDate(2026, 1, 5), "P", 70);        // stays
    exec("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, Castka, CastkaVlastni) VALUES ('PO', '0001', 1, 10, 10)");

    TYearEndAccounting(*dmC, kD).YearEndPokladna();

    // PO opens with 1000 + 300 - 120.50 + 50 = 1229.50. The 70 of 0005 is left out because that
    // voucher stays and would count twice. PO2 has no vouchers and still gets an opening one, over
    // 0.00.
    EXPECT_EQ(list("SELECT DoklRada, DoklCislo, KdyUcPripad, Druh, Text, SmerPlatby, UcetMD, UcetD, ZpusobUctovani, "
                   "Castka, CastkaVlastni FROM CPOKL ORDER BY DoklRada, DoklCislo"),
              (QStringList{"PO|0000|2026-01-01|PS|Počáteční stav|P|211|701|A|1229.50|1229.50",
                           "PO|0005|2026-01-05|PRI||P|||A|70.00|70.00",
                           "PO2|0000|2026-01-01|PS|Počáteční stav|P|213|701|A|0.00|0.00"}));
    // The line of the kept voucher is the one left; the step has written none for the opening
    // voucher.
    EXPECT_EQ(list("SELECT DoklCislo FROM CDENIK ORDER BY DoklCislo"), QStringList{"0005"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPOKLSD").toInt(), 0);
    EXPECT_EQ(list("SELECT Uhrazeno, UhrazenoDrive, UhrazVlastni, UhrazenoDriveVlastni FROM CPZ"),
              QStringList{"0.00|300.00|0.00|300.00"});
    // Both sums of a series are set to the carried balance, without the 70 received after D.
    EXPECT_EQ(list("SELECT Rada, Prijem, Vydej FROM LDOKLADY WHERE Agenda = 'P' ORDER BY Rada"),
              (QStringList{"PO|1229.50|1229.50", "PO2|0.00|0.00"}));
}

TEST_F(YearEndAccounting, TheBankOpensEachSeriesWithOneStatementAndItsLine)
{
    exec("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0001', 'BU0001', ?)",
         {QDate(2025, 6, 30)});
    // This statement holds the number 0000, so the new opening one has to take 0000a. Its line is
    // carried and removed, but the statement row itself stays.
    exec("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0000', 'BU0000', ?)",
         {QDate(2026, 1, 2)});
    exec("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0002', 'BU0002', ?)",
         {QDate(2026, 1, 3)});
    const char *line = "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, Druh, SmerPlatby, Castka, CastkaVlastni, "
                       "KdyUcPripad) VALUES ('BU', ?, ?, ?, ?, ?, ?, ?)";
    exec(line, {"0001", 1, "PRI", "P", 5000.0, 5000.0, QDate(2025, 6, 30)});
    exec(line, {"0001", 2, "VYD", "V", 1200.0, 1200.0, QDate(2025, 6, 30)});
    exec(line, {"0000", 1, "PS", "P", 800.0, 800.0, QDate(2026, 1, 2)}); // all of its lines opening ones
    exec(line, {"0002", 1, "PRI", "P", 99.0, 99.0, QDate(2026, 1, 3)});
    exec(line, {"0009", 1, "PRI", "P", 7.0, 7.0, QDate(2025, 1, 3)}); // no statement: carries nothing
    // Inserted by hand because this posting carries key 1, the key of the bank line it belongs to,
    // where journal() would write 0.
    exec("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, UcetMD, UcetD, Celkem) "
         "VALUES ('BU', '0001', 1, 0, ?, '221', '601', 5000)",
         {QDate(2025, 6, 30)});
    journal("BU", "0002", "221", "601", 99, QDate(2026, 1, 3)); // stays with its statement

    TYearEndAccounting(*dmC, kD).YearEndBanka();

    EXPECT_EQ(list("SELECT DoklCislo, KdyVystaveno FROM CBANKA ORDER BY DoklCislo"),
              (QStringList{"0000|2026-01-02", "0000a|2026-01-01", "0002|2026-01-03"}));
    EXPECT_EQ(list("SELECT DoklCislo, Klic, Druh, UcetMD, UcetD, Castka FROM CBANKAP ORDER BY DoklCislo"),
              (QStringList{"0000a|1|PS|221|701|4600.00", "0002|1|PRI|||99.00"}));
    EXPECT_EQ(list("SELECT DoklRada || DoklCislo FROM CDENIK"), QStringList{"BU0002"});
}

TEST_F(YearEndAccounting, PaymentOrdersAndClosingOperationsUpToTheDayGo)
{
    exec("INSERT INTO CPREPR (DoklRada, DoklCislo, Datum) VALUES ('PP', '0001', ?)", {QDate(2025, 5, 1)});
    exec("INSERT INTO CPREPR (DoklRada, DoklCislo, Datum) VALUES ('PP', '0002', ?)", {QDate(2026, 1, 10)});
    exec("INSERT INTO CPREPRP (DoklRada, DoklCislo, Klic) VALUES ('PP', '0001', 1)");
    exec("INSERT INTO CPREPRP (DoklRada, DoklCislo, Klic) VALUES ('PP', '0002', 1)");
    exec("INSERT INTO CPREPRP (DoklRada, DoklCislo, Klic) VALUES ('PP', '0003', 1)"); // its order is gone
    exec("INSERT INTO CUZAVOP (DoklRada, DoklCislo, KdyUcPripad) VALUES ('UO', '0001', ?)", {kD});
    exec("INSERT INTO CUZAVOP (DoklRada, DoklCislo, KdyUcPripad) VALUES ('UO', '0002', ?)", {kOpening});

    // One object runs both steps, which work on different tables. Order lines go when no order of
    // their number is left, and that takes the line of 0003 as well as the line of 0001.
    TYearEndAccounting transition(*dmC, kD);
    transition.YearEndPrevPrik();
    transition.YearEndUzavOp();

    EXPECT_EQ(list("SELECT DoklCislo FROM CPREPR"), QStringList{"0002"});
    EXPECT_EQ(list("SELECT DoklCislo FROM CPREPRP"), QStringList{"0002"});
    EXPECT_EQ(list("SELECT DoklCislo FROM CUZAVOP"), QStringList{"0002"});
}

// The year's books: sales 1000 on the analytic 311001, costs 400, a payment of 300 into the cash desk, a
// supplier's 150 still open, an R account 395 with a credit balance, a bank account gone below zero and an
// opening balance of capital.
TEST_F(YearEndAccounting, TheAccountsCloseAndOpenWithTheResultOfThePeriod)
{
    // At D, 211 holds 200 + 300 = 500, 221 holds -100 and 311 holds 1000 - 300 = 700; on credit
    // 321 holds 400 - 250 = 150, 395 holds 250 - 100 = 150 and 411 holds 200. With the profit of
    // 600 the closing account 702 comes out even: 500 - 100 + 700 on debit and 150 + 150 + 200 +
    // 600 on credit, 1100 on either side.
    journal("PS", "0001", "211", "411", 200, QDate(2025, 1, 1), "PS");
    journal("FV", "0001", "311001", "601", 1000, QDate(2025, 2, 1));
    journal("FP", "0001", "501", "321", 400, QDate(2025, 3, 1));
    journal("PO", "0001", "211", "311001", 300, QDate(2025, 4, 1));
    journal("ID", "0001", "321", "395", 250, QDate(2025, 5, 1));
    journal("ID", "0002", "395", "221", 100, QDate(2025, 5, 2));
    journal("FV", "0002", "311002", "601", 80, QDate(2026, 1, 10)); // after D: not in the balances
    // Dated in the closed period, so this document is removed. ID0003 below is dated after D and
    // has to stay as it is.
    exec("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, Druh, Castka, CastkaVlastni, Mena) "
         "VALUES ('ID', '0001', 'ID0001', ?, 'PRI', 250, 250, 'CZK')",
         {QDate(2025, 5, 1)});
    exec("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, Druh, Castka, CastkaVlastni, Mena) "
         "VALUES ('ID', '0003', 'ID0003', ?, 'PRI', 10, 10, 'CZK')",
         {QDate(2026, 2, 1)});

    // The argument is the series of the opening documents. Their numbers count up from 0000 in the
    // order of the accounts, and the one for the result comes last.
    TYearEndAccounting(*dmC, kD).YearEndIntDokl(QStringLiteral("ps"));

    // Result: revenue 1000 − expense 400 = profit 600.
    EXPECT_EQ(list("SELECT Poradi, UcetMD, UcetD, Celkem, Text FROM CDENIKZO ORDER BY Poradi"),
              (QStringList{"1|702|211|500.00|Uzavření rozvahového účtu 211",
                           "2|211|701|500.00|Otevření rozvahového účtu 211",
                           "3|702|221|-100.00|Uzavření rozvahového účtu 221",
                           "4|221|701|-100.00|Otevření rozvahového účtu 221",
                           "5|702|311|700.00|Uzavření rozvahového účtu 311",
                           "6|311|701|700.00|Otevření rozvahového účtu 311",
                           "7|321|702|150.00|Uzavření rozvahového účtu 321",
                           "8|701|321|150.00|Otevření rozvahového účtu 321",
                           "9|395|702|150.00|Uzavření rozvahového účtu 395",
                           "10|701|395|150.00|Otevření rozvahového účtu 395",
                           "11|411|702|200.00|Uzavření rozvahového účtu 411",
                           "12|701|411|200.00|Otevření rozvahového účtu 411",
                           "13|710|501|400.00|Uzavření výsledkového účtu 501",
                           "14|601|710|1000.00|Uzavření výsledkového účtu 601",
                           "15|710|702|600.00|Převod výsledku hospodaření",
                           "16|701|431|600.00|Převod výsledku hospodaření"}));
    // The cash and bank accounts travel with their series' opening documents; 311 opens per analytic.
    EXPECT_EQ(list("SELECT DoklRada, DoklCislo, KdyUcPripad, Druh, UcetMD, UcetD, Castka, Text, ZpusobUctovani "
                   "FROM CINTDOKL ORDER BY DoklRada, DoklCislo"),
              (QStringList{"ID|0003|2026-02-01|PRI|||10.00||",
                           "ps|0000|2026-01-01|PS|311001|701|700.00|Počáteční zůstatek účtu 311001|A",
                           "ps|0001|2026-01-01|PS|701|321|150.00|Počáteční zůstatek účtu 321|A",
                           "ps|0002|2026-01-01|PS|701|395|150.00|Počáteční zůstatek účtu 395|A",
                           "ps|0003|2026-01-01|PS|701|411|200.00|Počáteční zůstatek účtu 411|A",
                           "ps|0004|2026-01-01|PS|701|431|600.00|Převod výsledku hospodaření|A"}));
    // The line is gone, yet its 250 is in the closing balances of 321 and 395 above. The step
    // therefore has to sum the journal before it deletes from it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'ID' AND DoklCislo = '0001'").toInt(), 0);
}

TEST_F(YearEndAccounting, ALossIsCarriedToTheDebitOfTheResultAccount)
{
    // Revenue of 100 less costs of 400 is -300. The amount is written as 300 and the sides change
    // places instead: 702/710 and 431/701, where a profit gives 710/702 and 701/431.
    journal("FP", "0001", "501", "321", 400, QDate(2025, 3, 1));
    journal("FV", "0001", "311001", "601", 100, QDate(2025, 3, 1));

    TYearEndAccounting(*dmC, kD).YearEndIntDokl(QStringLiteral("ps"));

    EXPECT_EQ(list("SELECT UcetMD, UcetD, Celkem FROM CDENIKZO WHERE Text = 'Převod výsledku hospodaření' "
                   "ORDER BY Poradi"),
              (QStringList{"702|710|300.00", "431|701|300.00"}));
    // Of the two transfers just the opening one becomes a document; the one between 702 and 710
    // appears in CDENIKZO alone.
    EXPECT_EQ(list("SELECT UcetMD, UcetD, Castka FROM CINTDOKL WHERE Text = 'Převod výsledku hospodaření'"),
              QStringList{"431|701|300.00"});
}

TEST_F(YearEndAccounting, ReceivablesAndPayablesStayUnlessSettledUpToTheDay)
{
    struct Case
    {
        const char *doklS, *agenda;
        double celkem, uhrazeno;
        QDate date, lastPayment;
        const char *uctovano, *typ;
        double zalohy;
        bool stays;
    };
    // A removed record is dated up to D, covered by payments and advances with no payment after D,
    // and either posted or of type P. FV0003 shows the tolerance: 400 + 599.995 = 999.995 is 0.005
    // short of 1000 and still counts as settled. FV0005 is covered as well, but it is of type F
    // and not posted, so it stays.
    const Case cases[] = {
        {"FV0001", "VF", 1000, 1000, QDate(2025, 3, 1), QDate(2025, 4, 1), "A", "F", 0, false}, // paid in time
        {"FV0002", "VF", 1000, 1000, QDate(2025, 3, 1), QDate(2026, 1, 4), "A", "F", 0, true},  // paid after D
        {"FV0003", "VF", 1000, 400, QDate(2025, 3, 1), QDate(2025, 4, 1), "A", "F", 599.995, false}, // advances
        {"FV0004", "VF", 1000, 0, QDate(2025, 3, 1), QDate(), "A", "F", 0, true},          // unpaid
        {"FV0005", "VF", 1000, 1000, QDate(2025, 3, 1), QDate(), "N", "F", 0, true},       // not posted yet
        {"FV0006", "VF", 1000, 1000, QDate(2025, 3, 1), QDate(), "N", "P", 0, false},      // pro-forma
        {"PZ0001", "PZ", 200, 200, QDate(2026, 1, 2), QDate(2026, 1, 2), "A", "", 0, true}, // after D
    };
    for (const Case &c : cases) {
        receivable(c.doklS, c.agenda, c.celkem, c.uhrazeno, c.date, c.lastPayment, c.uctovano, c.typ, c.zalohy);
        // An issued invoice has a header and an item row beside its CPZ record, and the PZ record
        // here has neither. This is why the check below expects 2 rows for a kept invoice and 0
        // for a removed one.
        if (QLatin1String(c.agenda) == u"VF") {
            exec("INSERT INTO SVFH (DoklSRada, DoklSCislo, Uctovano) VALUES (?, ?, ?)",
                 {QString::fromLatin1(c.doklS).left(2), QString::fromLatin1(c.doklS).mid(2),
                  QString::fromLatin1(c.uctovano)});
            exec("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic) VALUES (?, ?, 1)",
                 {QString::fromLatin1(c.doklS).left(2), QString::fromLatin1(c.doklS).mid(2)});
        }
        // The arrays from toLatin1() are temporaries that live until the call ends, which is
        // enough because journal() converts the texts before it returns.
        journal(QString::fromLatin1(c.doklS).left(2).toLatin1(), QString::fromLatin1(c.doklS).mid(2).toLatin1(), "311001", "601", c.celkem,
                c.date);
    }

    TYearEndAccounting(*dmC, kD).YearEndPZ();

    for (const Case &c : cases) {
        const QVariantList key{QString::fromLatin1(c.doklS).left(2), QString::fromLatin1(c.doklS).mid(2)};
        EXPECT_EQ(value("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?", key).toInt(), c.stays ? 1 : 0)
            << c.doklS;
        if (QLatin1String(c.agenda) == u"VF") {
            EXPECT_EQ(value("SELECT COUNT(*) FROM SVFH WHERE DoklSRada = ? AND DoklSCislo = ?", key).toInt() +
                          value("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = ? AND DoklSCislo = ?", key).toInt(),
                      c.stays ? 2 : 0)
                << c.doklS;
        }
    }
    // Posted in the closed period and kept: marked "Dříve", the invoice's journal lines gone.
    EXPECT_EQ(list("SELECT DoklSCislo, Uctovano FROM CPZ ORDER BY DoklSRada, DoklSCislo"),
              (QStringList{"0002|M", "0004|M", "0005|N", "0001|A"}));
    EXPECT_EQ(list("SELECT DoklSCislo, Uctovano FROM SVFH ORDER BY DoklSCislo"),
              (QStringList{"0002|M", "0004|M", "0005|N"}));
    // FV0002 and FV0004 stay as records but lose their lines, which belong to the closed period.
    // FV0005 was not marked as posted and keeps its line; PZ0001 is dated after D.
    EXPECT_EQ(list("SELECT DoklRada || DoklCislo FROM CDENIK ORDER BY DoklRada, DoklCislo"),
              (QStringList{"FV0005", "PZ0001"}));
}

TEST_F(YearEndAccounting, TheSubledgerOpensWithItsOpenItems)
{
    journal("FV", "0001", "311001", "601", 1000, QDate(2025, 2, 1), "", "VS1");
    journal("PO", "0001", "211", "311001", 1000, QDate(2025, 3, 1), "", "VS1"); // paired: balanced
    journal("FV", "0002", "311001", "601", 700, QDate(2025, 4, 1), "", "VS2");
    journal("PO", "0002", "211", "311001", 200, QDate(2025, 5, 1), "", "VS2");
    journal("FP", "0001", "501", "321", 300, QDate(2025, 6, 1), "", "DF1");
    journal("FV", "0003", "311001", "601", 50, QDate(2026, 1, 3), "", "VS3"); // after D
    journal("ID", "0001", "501", "601", 10, QDate(2025, 6, 1), "", "X");      // no subledger account

    TYearEndAccounting(*dmC, kD).YearEndPSSaldo();

    // Lines are grouped by account and pairing sign. VS2 has 700 against 200, and both lines are
    // carried, not the difference of 500; VS1 is even at 1000 and writes nothing. Strana gives the
    // side, M for debit and D for credit, and the keys run on from one account to the next.
    EXPECT_EQ(list("SELECT Klic, Ucet, ParZnak, Doklad, Strana, Castka FROM CPSSALDO ORDER BY Klic"),
              (QStringList{"1|311001|VS2|FV0002|M|700.00", "2|311001|VS2|PO0002|D|200.00",
                           "3|321|DF1|FP0001|D|300.00"}));
}

// A year opened with the subledger's items: the opening-balance line of 311001 stands for them and is no
// item itself; a carried invoice paid in part stays open with its payment, one paid in full goes, and
// a carried item paid across the year end within 0.001 goes too.
TEST_F(YearEndAccounting, TheSubledgerCarriesTheOpenItemsOfTheOpeningBalancesOnward)
{
    const QDate last(2024, 12, 31);
    exec("INSERT INTO CPSSALDO (DoklRada, DoklCislo, Klic, Doklad, KdyUcPripad, ParZnak, Text, Ucet, Strana, Castka, "
         "Firma) VALUES ('FV', '0090', 1, 'FV0090', ?, 'VS90', 'Faktura z minulého roku', '311001', 'M', 1000, 'ALFA')",
         {last});
    exec("INSERT INTO CPSSALDO (DoklRada, DoklCislo, Klic, Doklad, KdyUcPripad, ParZnak, Text, Ucet, Strana, Castka, "
         "Firma) VALUES ('FV', '0091', 2, 'FV0091', ?, 'VS91', 'Zaplacená', '311001', 'M', 500, 'ALFA')",
         {last});
    exec("INSERT INTO CPSSALDO (DoklRada, DoklCislo, Klic, Doklad, KdyUcPripad, ParZnak, Text, Ucet, Strana, Castka, "
         "Firma) VALUES ('FV', '0092', 3, 'FV0092', ?, 'VS92', 'Haléřový rozdíl', '311001', 'M', 200.0004, 'ALFA')",
         {last});
    // The amount is the sum of the three carried items, 1000 + 500 + 200.0004. Taken as an item as
    // well, it would count them a second time.
    journal("ps", "0000", "311001", "701", 1700.0004, QDate(2025, 1, 1), "PS");
    journal("PO", "0001", "211", "311001", 400, QDate(2025, 2, 1), "", "VS90");
    journal("PO", "0002", "211", "311001", 500, QDate(2025, 2, 2), "", "VS91");
    journal("PO", "0003", "211", "311001", 200, QDate(2025, 2, 3), "", "VS92");

    TYearEndAccounting(*dmC, kD).YearEndPSSaldo();

    // VS90 has 1000 against 400 and keeps both rows, VS91 is even, and VS92 leaves just 0.0004.
    // The table is written anew with keys from 1: the carried item keeps its text and partner, and
    // the payment taken from the journal has neither.
    EXPECT_EQ(list("SELECT Klic, Ucet, ParZnak, Doklad, Strana, Castka, Text, Firma FROM CPSSALDO ORDER BY Klic"),
              (QStringList{"1|311001|VS90|FV0090|M|1000.00|Faktura z minulého roku|ALFA", "2|311001|VS90|PO0001|D|400.00||"}));
}

// Long series: the old vouchers, their items and their journal lines go, many a statement, and nothing
// else: not the vouchers after D, not a number's lines in another series, not items of a kept voucher.
// Each voucher's rows are what its own deletes by its key removed.
TEST_F(YearEndAccounting, TheOldVouchersOfLongSeriesGoWithTheirRowsAndNothingElse)
{
    struct Series
    {
        const char *rada;
        int vouchers;
    };
    // More old vouchers in PO than one statement's list holds; PO2 a few.
    const Series series[] = {{"PO", 800}, {"PO2", 11}};
    // Multiples of 8 are dated after D, and those of 16 among them go all the same. Of the 800
    // vouchers in PO, 700 are old, 50 are opening ones and 50 stay; in PO2 number 8 alone stays.
    const auto isOldVoucher = [](int i) { return i % 8 != 0; };
    const auto isOpeningKind = [](int i) { return i % 16 == 0; }; // after D, but of the opening kind
    QStringList keptVouchers, keptItems, keptLines;
    // One transaction spares a commit for each inserted row. It has to be finished before the step
    // runs on the same database.
    db().StartTransaction();
    for (const Series &s : series) {
        for (int i = 1; i <= s.vouchers; ++i) {
            const QString cislo = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            // Kept in a variable because constData() points into it, and the pointer is used until
            // the end of the pass.
            const QByteArray c = cislo.toLatin1();
            const bool goes = isOldVoucher(i) || isOpeningKind(i);
            // Month 1 to 12 and day 1 to 28 make a valid date for any i. Old dates reach 28
            // December 2025 at the latest and the others start at 1 January 2026, so the two
            // groups lie on either side of D.
            voucher(c.constData(), isOldVoucher(i) ? QDate(2025, 1 + i % 12, 1 + i % 28) : QDate(2026, 1, 1 + i % 28),
                    "P", 1, isOpeningKind(i) ? "PS" : "PRI", "", s.rada);
            if (i % 3 == 0)
                exec("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, Castka, CastkaVlastni) VALUES (?, ?, 1, 1, 1)",
                     {QString::fromLatin1(s.rada), cislo});
            // The same number in a series of another agenda keeps its lines.
            const QByteArray other = QByteArray("X") + s.rada;
            // Written for every number, whether its voucher goes or stays, so a delete that
            // matched the number without the series would be noticed.
            journal(other.constData(), c.constData(), "311", "601", 1, QDate(2025, 6, 1));
            keptLines << QString::fromLatin1(other) + '|' + cislo;
            if (goes)
                continue;
            keptVouchers << QString::fromLatin1(s.rada) + '|' + cislo;
            keptLines << QString::fromLatin1(s.rada) + '|' + cislo;
            if (i % 3 == 0)
                keptItems << QString::fromLatin1(s.rada) + '|' + cislo;
        }
    }
    db().Commit();
    keptVouchers << QStringLiteral("PO|0000") << QStringLiteral("PO2|0000"); // the opening vouchers

    TYearEndAccounting(*dmC, kD).YearEndPokladna();

    // Sorting both sides makes the comparison independent of the order in which rows are read and
    // in which the loop built the lists. Duplicates still count.
    const auto sorted = [](QStringList rows) {
        rows.sort();
        return rows;
    };
    EXPECT_EQ(sorted(list("SELECT DoklRada, DoklCislo FROM CPOKL")), sorted(keptVouchers));
    EXPECT_EQ(sorted(list("SELECT DoklRada, DoklCislo FROM CPOKLSD")), sorted(keptItems));
    EXPECT_EQ(sorted(list("SELECT DoklRada, DoklCislo FROM CDENIK")), sorted(keptLines));
}

// Invoices settled before D go with their items and the lines of their key 0; an invoice kept but posted
// in the closed period loses only the lines of key 0. Lines of other keys stay with either.
TEST_F(YearEndAccounting, SettledInvoicesGoWithTheirItemsAndTheirLinesOfKeyZero)
{
    db().StartTransaction();
    QStringList keptRecords, keptIssued, keptLines;
    for (int i = 1; i <= 70; ++i) {
        const QString cislo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        const bool received = i % 2 == 0;
        const QString rada = received ? QStringLiteral("FP") : QStringLiteral("FV");
        // Every fifth invoice is unpaid. Of the 70 that leaves 14, seven received and seven
        // issued, while the other 56 go.
        const bool settled = i % 5 != 0;
        receivable(QString(rada + cislo).toLatin1().constData(), received ? "PF" : "VF", 100, settled ? 100 : 0,
                   QDate(2025, 3, 1), settled ? QDate(2025, 4, 1) : QDate());
        exec(received ? "INSERT INTO SPFH (DoklSRada, DoklSCislo, Uctovano) VALUES (?, ?, 'A')"
                      : "INSERT INTO SVFH (DoklSRada, DoklSCislo, Uctovano) VALUES (?, ?, 'A')",
             {rada, cislo});
        for (int klic = 1; klic <= 2; ++klic)
            exec(received ? "INSERT INTO SPFP (DoklSRada, DoklSCislo, Klic) VALUES (?, ?, ?)"
                          : "INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic) VALUES (?, ?, ?)",
                 {rada, cislo, klic});
        journal(rada.toLatin1().constData(), cislo.toLatin1().constData(), "311001", "601", 100, QDate(2025, 3, 1));
        // A second line, under key 1, for each invoice. All 70 of these are expected to remain, so
        // a delete that ignored the key would show.
        exec("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, UcetMD, UcetD, Celkem) "
             "VALUES (?, ?, 1, 0, ?, '311001', '601', 5)",
             {rada, cislo, QDate(2025, 3, 1)});
        keptLines << rada + '|' + cislo + QStringLiteral("|1");
        if (!settled) {
            keptRecords << rada + '|' + cislo + QStringLiteral("|M");
            if (!received)
                keptIssued << cislo + QStringLiteral("|M");
        }
    }
    db().Commit();

    TYearEndAccounting(*dmC, kD).YearEndPZ();

    // Series and number have a fixed width here, so a plain sort of the texts gives the same order
    // as the query.
    keptRecords.sort();
    EXPECT_EQ(list("SELECT DoklSRada, DoklSCislo, Uctovano FROM CPZ ORDER BY DoklSRada, DoklSCislo"), keptRecords);
    EXPECT_EQ(list("SELECT DoklSCislo, Uctovano FROM SVFH ORDER BY DoklSCislo"), keptIssued);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SVFP").toInt(), 2 * int(keptIssued.size()));
    // A kept invoice has one header and two items. Seven received ones make 3 * 7 = 21 rows, as
    // the seven issued ones make 14 items above.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SPFP").toInt() + value("SELECT COUNT(*) FROM SPFH").toInt(),
              3 * int(keptRecords.size() - keptIssued.size()));
    keptLines.sort();
    EXPECT_EQ(list("SELECT DoklRada, DoklCislo, Klic FROM CDENIK ORDER BY DoklRada, DoklCislo, Klic"), keptLines);
}

// A document whose journal lines cannot be removed stops the step, named, and the step leaves nothing.
TEST_F(YearEndAccounting, AJournalHoldingAnUnsavedLineStopsTheStepNamingTheDocument)
{
    voucher("0001", QDate(2025, 3, 1), "P", 1000);
    // Snapshot of the two tables that the cash desk step changes, the vouchers and the sums of
    // their series, to compare after the failure.
    const QStringList before = tableRows(QStringLiteral("CPOKL")) + tableRows(QStringLiteral("LDOKLADY"));
    if (!dmC->taDenik->Active())
        dmC->taDenik->Open();
    dmC->taDenik->First();
    // The answer is set before Edit(), so that the question finds it ready.
    messages->Answer(IDYES); // only the posting is changed
    // The journal's one line, that of PO0001, is now in an edit that is neither posted nor
    // cancelled, and this keeps the step from removing it.
    dmC->taDenik->Edit();
    try {
        TYearEndAccounting(*dmC, kD).YearEndPokladna();
        ADD_FAILURE() << "the step went on";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PO0001"))) << e.Message().toStdString();
    }
    // Ends the pending edit without storing it, so the reads below see the journal as it was.
    dmC->taDenik->Cancel();
    EXPECT_EQ(tableRows(QStringLiteral("CPOKL")) + tableRows(QStringLiteral("LDOKLADY")), before);
    // The line written by voucher() is still there: the failed step took neither the document nor
    // its posting.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CDENIK").toInt(), 1);
}

} // namespace
