/*
 * Checks the payment state of a document, simple sums of amounts, the cash, bank and account
 * balances, and the writing of a pairing sign. The payment state and the sums are pure calls on
 * given numbers. The other tests first put rows into the fixture's database, by plain SQL or by
 * posting through the engine, and then compare what the service reads or writes there. The dates
 * sit on both sides of each balance date, so a shifted day limit changes a result.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/posting/AgendaServices.h"

namespace {
// One row of the payment-state table: the arguments of GetStavUhrad and the state it must give.
// The rows are filled by position, so a reordered field would silently change the meaning of the
// two amounts.
struct TStavCase
{
    const char *name;
    const char *typ;
    bool vse;
    double uhrazeno, zbyva;
    const char *stav;
};

class StavUhrad : public testing::TestWithParam<TStavCase>
{};

TEST_P(StavUhrad, NamesThePaymentState)
{
    const TStavCase &c = GetParam();
    // No row expects "?", so a call that leaves the state unset fails instead of passing by
    // chance.
    QString stav = QStringLiteral("?");
    GetStavUhrad(QString::fromLatin1(c.typ), c.vse, stav, c.uhrazeno, c.zbyva);
    EXPECT_EQ(stav, QString::fromLatin1(c.stav));
}

// The amounts sit close to half of 0.01: a remainder of 0.004 or -0.004 counts as zero and gives
// U, while -0.006 rounds to -0.01 and gives V. Type D turns the signs round: -50 paid with -50
// left is partly paid, and a remainder of +10 is an overpayment. The names become parts of the
// test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, StavUhrad,
                         testing::Values(TStavCase{"AllPaidWhateverTheAmounts", "F", true, 0, 500, "U"},
                                         TStavCase{"RemainderRoundsToZero", "F", false, 10, 0.004, "U"},
                                         TStavCase{"NothingPaid", "F", false, 0, 100, "N"},
                                         TStavCase{"PartlyPaid", "F", false, 50, 50, "C"},
                                         TStavCase{"OverpaidBeyondRounding", "F", false, 50, -0.006, "V"},
                                         TStavCase{"UnderHalfAHalerIsPaid", "F", false, 50, -0.004, "U"},
                                         TStavCase{"CreditNotePartlyPaid", "D", false, -50, -50, "C"},
                                         TStavCase{"CreditNoteOverpaid", "D", false, -50, 10, "V"}),
                         [](const testing::TestParamInfo<TStavCase> &info) { return std::string(info.param.name); });

TEST(SoucetARozdilCastek, AddAndSubtract)
{
    EXPECT_DOUBLE_EQ(RozdilCastek(1000, SoucetCastek(100, 200, 50)), 650);
}

TEST_F(PostingFixture, CashBalanceCountsTheDateItselfButNotTheDayAfter)
{
    // V takes cash out and P brings it in: -100 - 50 = -150 on 2 March, then +500 makes 350 on 3
    // March.
    for (const auto &[cislo, date, smer, castka] :
         {std::tuple{"1", "2005-03-01", "V", 100.0}, std::tuple{"2", "2005-03-02", "V", 50.0},
          std::tuple{"3", "2005-03-03", "P", 500.0}})
        db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, KdyUcPripad, SmerPlatby, Castka) "
                                   "VALUES ('PP', ?, ?, ?, ?)"),
                    {QString::fromLatin1(cislo), QString::fromLatin1(date), QString::fromLatin1(smer), castka});
    EXPECT_DOUBLE_EQ(GetZustatekPokladny(*db, QStringLiteral("PP"), QDate(2005, 3, 2)), -150);
    EXPECT_DOUBLE_EQ(GetZustatekPokladny(*db, QStringLiteral("PP"), QDate(2005, 3, 3)), 350);
    // A series without documents has a balance of zero.
    EXPECT_DOUBLE_EQ(GetZustatekPokladny(*db, QStringLiteral("XX"), QDate(2005, 3, 3)), 0);
}

TEST_F(PostingFixture, BankBalanceIsCreditsLessDebits)
{
    // Only the first statement falls by 31 March: 1000 - 300 = 700. Counting the one of 1 April
    // would give 750.
    db->ExecSQL(QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo, KdyVystaveno, CelkemKredit, CelkemDebet) "
                               "VALUES ('BU', '1', '2005-03-01', 1000, 300), ('BU', '2', '2005-04-01', 50, 0)"));
    EXPECT_DOUBLE_EQ(GetZustatekBanky(*db, QStringLiteral("BU"), QDate(2005, 3, 31)), 700);
}

TEST_F(PostingFixture, AccountBalanceIsSignedByTheAccountType)
{
    ASSERT_EQ(
        engine->PostToDenik(document(QStringLiteral("0001"), 300, QStringLiteral("321"), QStringLiteral("211001"))),
        TPostResult::Posted);
    ASSERT_EQ(
        engine->PostToDenik(document(QStringLiteral("0002"), 1000, QStringLiteral("211001"), QStringLiteral("321"))),
        TPostResult::Posted);
    // Account 321 gets 300 on debit and 1000 on credit. As type P it is read as credit less debit,
    // so its 700 is positive just like the 1000 - 300 of account 211001.
    db->ExecSQL(QStringLiteral("UPDATE LROZVRH SET TypUctu = 'P' WHERE Ucet = '321'"));
    EXPECT_DOUBLE_EQ(GetZustatekUctu(*db, QStringLiteral("211001"), QDate(2005, 3, 15)), 700);
    EXPECT_DOUBLE_EQ(GetZustatekUctu(*db, QStringLiteral("321"), QDate(2005, 3, 15)), 700);
    EXPECT_DOUBLE_EQ(GetZustatekUctu(*db, QStringLiteral("321"), QDate(2005, 3, 14)), 0);
}

TEST_F(PostingFixture, PairingSignGoesToTheDocumentAndItsJournalLines)
{
    // PP0001 begins with both listed series, PP and P, so the lookup has to cope with the shorter
    // one as well.
    db->ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda) VALUES ('PP', 'P'), ('P', 'P')"));
    db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('PP', '0001')"));
    ASSERT_EQ(
        engine->PostToDenik(document(QStringLiteral("0001"), 300, QStringLiteral("321"), QStringLiteral("211001"))),
        TPostResult::Posted);
    SetParZnakDokladu(*db, QStringLiteral("P"), QStringLiteral("PP0001"), 0, QStringLiteral("FV001"));
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT ParZnak FROM CPOKL")).toString(), QStringLiteral("FV001"));
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"))[0].ParZnak, QStringLiteral("FV001"));
    // an unknown series changes nothing; another agenda only the journal
    SetParZnakDokladu(*db, QStringLiteral("P"), QStringLiteral("XX0001"), 0, QStringLiteral("ZZ"));
    SetParZnakDokladu(*db, QStringLiteral("PZ"), QStringLiteral("PP0001"), 0, QStringLiteral("PZ9"));
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT ParZnak FROM CPOKL")).toString(), QStringLiteral("FV001"));
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"))[0].ParZnak, QStringLiteral("PZ9"));
}
} // namespace
