/*
 * Posts four documents of 100 through the engine, then sets the tracked period with
 * SetSledovaneObdobi() and checks how the stored totals divide into opening balance and turnover.
 * The call changes the caller's settings as well as the database, and the engine is given the new
 * settings separately through SetSettings(). When a write fails midway, the settings and the
 * stored totals have to be as they were.
 */
#include "tests/ledger/posting/PostingFixture.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/TestServer.h"

#include "ledger/posting/TrackedPeriod.h"

namespace {
class TrackedPeriod : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        for (const auto &[cislo, date, druh] :
             {std::tuple{"0001", QDate(2005, 3, 15), "VYD"}, std::tuple{"0002", QDate(2005, 5, 15), "VYD"},
              std::tuple{"0003", QDate(2005, 7, 15), "VYD"}, std::tuple{"0004", QDate(2005, 5, 1), "PS"}}) {
            TPostToDenikArgs a =
                document(QString::fromLatin1(cislo), 100, QStringLiteral("501"), QStringLiteral("211001"));
            a.KdyUcPripad = date;
            a.Druh = QString::fromLatin1(druh);
            EXPECT_EQ(engine->PostToDenik(a), TPostResult::Posted);
        }
        settings = engine->Settings();
    }

    TPostingSettings settings;
};

TEST_F(TrackedPeriod, WithoutBoundsEveryLineIsTurnoverAndOnlyTheOpeningKindOpeningBalance)
{
    ASSERT_TRUE(SetSledovaneObdobi(*db, settings, QDate(), QDate()));
    const TTotals t = StoredTotals(*db);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[0], 100);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], 300);
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("VYD")), 300);
}

// The opening 200 is the March document plus the PS one, whose kind outweighs its May date.
// Turnover keeps the 100 of May, and July falls after the end.
TEST_F(TrackedPeriod, AprilToJuneMovesMarchIntoOpeningBalanceAndJulyNowhere)
{
    ASSERT_TRUE(SetSledovaneObdobi(*db, settings, QDate(2005, 4, 1), QDate(2005, 6, 30)));
    EXPECT_EQ(settings.SledovaneOd, QDate(2005, 4, 1));
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT SledovaneObdobiDo FROM LFIRMA")).toString(),
              QStringLiteral("2005-06-30"));
    const TTotals t = StoredTotals(*db);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[0], 200) << "March and the opening kind";
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], 100) << "May only";
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("211"))[1], 200) << "the synthetic account follows";
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("VYD")), 100);
    // later postings count by the new period
    engine->SetSettings(settings);
    TPostToDenikArgs a = document(QStringLiteral("0005"), 10, QStringLiteral("501"), QStringLiteral("211001"));
    // One day past the end of the period, so the turnover of 501 stays at 100.
    a.KdyUcPripad = QDate(2005, 7, 1);
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    EXPECT_DOUBLE_EQ(StoredTotals(*db).Rozvrh.at(QStringLiteral("501"))[2], 100);
}

TEST_F(TrackedPeriod, AnErrorLeavesTheOldPeriodAndTheOldTotals)
{
    const TTotals before = StoredTotals(*db);
    // The refused update of LDRUHY makes the change fail partway. The refusal stays in force to
    // the end of the test, which does not hinder the reads below.
    const RefusedWrite refused(*db, QStringLiteral("LDRUHY"), RefusedWrite::Kind::Update);
    EXPECT_THROW(SetSledovaneObdobi(*db, settings, QDate(2005, 4, 1), QDate(2005, 6, 30)), Exception);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_FALSE(settings.SledovaneOd.isValid());
    EXPECT_TRUE(db->SelectValue(QStringLiteral("SELECT SledovaneObdobiOd FROM LFIRMA")).isNull());
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty());
}
} // namespace
