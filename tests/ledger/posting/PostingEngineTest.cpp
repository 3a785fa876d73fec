/*
 * Drives TPostingEngine against the test database: documents go in as argument structures, come
 * out as lines in CDENIK, and move the running totals and the payments of receivables. Stored
 * totals are checked against known amounts, a rebuild from the journal, or a copy taken before a
 * failure. A failure must leave lines and totals as they were and show no box; the caller gets an
 * exception, a refusal or, in a batch, a protocol entry. Settings belong to the engine from its
 * construction, so tests that change them build a new one.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "platform/db/TUnitOfWork.h"
#include "platform/ui/MessageService.h"

#include <functional>

namespace {
struct TVatCase
{
    const char *name;
    // Belongs to the company's settings, while the next flag belongs to the document. VAT gets its
    // own lines when both are true; with either one false the amount stays in one line.
    bool platDph;
    bool zpracovat;
    // Names the VAT type whose accounts go into the VAT lines. A type that does not exist is
    // allowed and leaves the document's own accounts in them.
    const char *typDph;
    // The amount includes both VAT amounts, so the base line gets what is left: 131 less 21 and 10
    // is 100.
    double castka, dphZ, dphS;
    // expected lines: order, debit, credit, amount, text
    std::vector<std::tuple<int, const char *, const char *, double, const char *>> lines;
};

class PostToDenikVat : public PostingFixture, public testing::WithParamInterface<TVatCase>
{};

// Checks the document's lines one by one in their order, then the totals as a whole. The second
// check would catch a line that is right in the journal but was added to the wrong account's
// total.
TEST_P(PostToDenikVat, WritesBaseAndVatLines)
{
    const TVatCase &c = GetParam();
    TPostingSettings settings = DoubleEntrySettings(*db);
    settings.PlatDPH = c.platDph;
    // PlatDPH is read from the settings, so the engine made by the fixture is replaced by one that
    // has the case's value.
    engine = std::make_unique<TPostingEngine>(*db, settings);
    TPostToDenikArgs a = document(QStringLiteral("0001"), c.castka, QStringLiteral("311"), QStringLiteral("602"));
    a.ZpracovatDPH = c.zpracovat;
    a.TypDPH = QString::fromLatin1(c.typDph);
    a.DPHz = c.dphZ;
    a.DPHs = c.dphS;
    a.Text = QStringLiteral("Prodej");
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    const std::vector<TDenikLine> written = lines(QStringLiteral("PP"), QStringLiteral("0001"));
    // Fatal, because the loop below uses the index of the written lines to read the expected ones.
    ASSERT_EQ(written.size(), c.lines.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto &[poradi, md, d, amount, text] = c.lines[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].Poradi, poradi);
        EXPECT_EQ(written[i].UcetMD, QString::fromLatin1(md));
        EXPECT_EQ(written[i].UcetD, QString::fromLatin1(d));
        EXPECT_DOUBLE_EQ(written[i].Celkem, amount);
        EXPECT_EQ(written[i].Text, QString::fromUtf8(text));
    }
    // The rebuild adds up the lines now in the journal. No difference means that the amounts moved
    // during the posting agree with it.
    const QStringList diff = CompareTotals(RebuiltTotals(*db, settings, false), StoredTotals(*db));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

// The standard rate has order 1 and the reduced rate order 2, even when it stands alone. Type U
// credits a 343 account and keeps the document's debit, P does the reverse, and EU replaces both
// sides. With U1 both rates share an account, so 21 and 10 become one line of 31. With PX the
// reduced rate has no account of its own and uses the standard one, yet stays a separate line. An
// amount of 21 that is all VAT still writes a base line of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostToDenikVat,
    testing::Values(TVatCase{"StandardRateOutputVat",
                             true,
                             true,
                             "U",
                             121,
                             21,
                             0,
                             {{0, "311", "602", 100, "Prodej"}, {1, "311", "343110", 21, "DPH Prodej"}}},
                    TVatCase{"OneAccountForBothRates",
                             true,
                             true,
                             "U1",
                             121,
                             21,
                             0,
                             {{0, "311", "602", 100, "Prodej"}, {1, "311", "343110", 21, "DPH Prodej"}}},
                    TVatCase{"OneAccountBothAmountsInOneLine",
                             true,
                             true,
                             "U1",
                             131,
                             21,
                             10,
                             {{0, "311", "602", 100, "Prodej"}, {1, "311", "343110", 31, "DPH Prodej"}}},
                    TVatCase{"ReducedRateOnlyHasOrderTwo",
                             true,
                             true,
                             "U",
                             110,
                             0,
                             10,
                             {{0, "311", "602", 100, "Prodej"}, {2, "311", "343120", 10, "DPH Prodej"}}},
                    TVatCase{"BothRatesTwoVatLines",
                             true,
                             true,
                             "U",
                             131,
                             21,
                             10,
                             {{0, "311", "602", 100, "Prodej"},
                              {1, "311", "343110", 21, "DPH Prodej"},
                              {2, "311", "343120", 10, "DPH Prodej"}}},
                    TVatCase{"InputVatOnDebitSide",
                             true,
                             true,
                             "P",
                             121,
                             21,
                             0,
                             {{0, "311", "602", 100, "Prodej"}, {1, "343210", "602", 21, "DPH Prodej"}}},
                    TVatCase{"CounterAccountsOfSelfAssessment",
                             true,
                             true,
                             "EU",
                             131,
                             21,
                             10,
                             {{0, "311", "602", 100, "Prodej"},
                              {1, "343210", "343110", 21, "DPH Prodej"},
                              {2, "343220", "343120", 10, "DPH Prodej"}}},
                    TVatCase{"ReducedRowWithoutAccountKeepsStandard",
                             true,
                             true,
                             "PX",
                             131,
                             21,
                             10,
                             {{0, "311", "602", 100, "Prodej"},
                              {1, "343210", "602", 21, "DPH Prodej"},
                              {2, "343210", "602", 10, "DPH Prodej"}}},
                    TVatCase{"MissingVatTypeKeepsDocumentAccounts",
                             true,
                             true,
                             "XX",
                             121,
                             21,
                             0,
                             {{0, "311", "602", 100, "Prodej"}, {1, "311", "602", 21, "DPH Prodej"}}},
                    TVatCase{"NotVatPayerOneLine", false, true, "U", 121, 21, 0, {{0, "311", "602", 121, "Prodej"}}},
                    TVatCase{
                        "NoVatProcessingOneLine", true, false, "U", 121, 21, 0, {{0, "311", "602", 121, "Prodej"}}},
                    TVatCase{"AmountEqualToVatKeepsZeroBaseLine",
                             true,
                             true,
                             "U",
                             21,
                             21,
                             0,
                             {{0, "311", "602", 0, "Prodej"}, {1, "311", "343110", 21, "DPH Prodej"}}}),
    [](const testing::TestParamInfo<TVatCase> &info) { return std::string(info.param.name); });

// One document of 121 gives two lines, 100 and 21, and both debit 311, so that account gets 121
// while 602 gets 100. The kind PRI gets the sum of both lines.
TEST_F(PostingFixture, PostingMovesTheRunningTotals)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 121, QStringLiteral("311"), QStringLiteral("602"));
    a.ZpracovatDPH = true;
    a.TypDPH = QStringLiteral("U");
    a.DPHz = 21;
    a.Druh = QStringLiteral("PRI");
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    const TTotals t = StoredTotals(*db);
    // Index 2 holds the debit turnover of an account and index 3 the credit turnover.
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("311"))[2], 121);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("602"))[3], 100);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("343110"))[3], 21);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("343"))[3], 21) << "synthetic account sums its analytics";
    EXPECT_DOUBLE_EQ(t.Druhy.at(QStringLiteral("PRI")), 121);
}

TEST_F(PostingFixture, RepostingUnderANewNumberMovesTheLinesAndTheirAmounts)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    // The new number goes into Key alone. OldKey still names 0001, and that is how the engine
    // finds the lines to take back.
    a.Key.Cislo = QStringLiteral("0002");
    a.Castka = 300;
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    EXPECT_TRUE(lines(QStringLiteral("PP"), QStringLiteral("0001")).empty());
    ASSERT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0002")).size(), 1u);
    const TTotals t = StoredTotals(*db);
    // The old 500 has to be taken off before the new amount is added; a total of 800 would mean
    // that it stayed.
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], 300);
    // Posted on 211001 and read on 211, so the synthetic account has to follow the move as well.
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("211"))[3], 300);
}

TEST_F(PostingFixture, UnpostTakesTheLinesAndTheirAmountsAway)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    ASSERT_EQ(engine->UnpostFromDenik(a.Key, true, 0), TPostResult::Posted);
    EXPECT_TRUE(lines(QStringLiteral("PP"), QStringLiteral("0001")).empty());
    // The account keeps its entry with a total of 0. Reading it with at() would throw if the entry
    // were gone.
    EXPECT_DOUBLE_EQ(StoredTotals(*db).Rozvrh.at(QStringLiteral("501"))[2], 0);
}

// Every way a posting can fail: the engine asks nothing and shows nothing, rolls its lines and totals
// back and returns Refused or throws EPostingFailed naming the table that failed.
class PostingFailure;

// One way to fail and how it must show. The posting is a function because the cases call different
// methods of the engine and prepare it differently.
struct TFailureCase
{
    const char *name;
    std::function<TPostResult(PostingFailure &)> post;
    const char *context; // of the EPostingFailed thrown; null: Refused returned
};

// The functions in the table below are not members of the fixture, so what they use of it is made
// public here.
class PostingFailure : public PostingFixture, public testing::WithParamInterface<TFailureCase>
{
public:
    using PostingFixture::document;
    using PostingFixture::engine;
    using PostingFixture::useSingleEntry;
};

TEST_P(PostingFailure, AsksNothingAndLeavesNothing)
{
    const TFailureCase &c = GetParam();
    // Both copies are taken before the case runs, since its function may change the engine as well
    // as post.
    const TTotals before = StoredTotals(*db);
    const qlonglong linesBefore = value(QStringLiteral("SELECT COUNT(*) FROM CDENIK"));
    if (c.context) {
        try {
            c.post(*this);
            // Leaves the test at once, so the checks below are reached after a real failure and
            // not after a posting that went through.
            FAIL() << "the failure must reach the caller";
        } catch (const EPostingFailed &e) {
            EXPECT_EQ(e.Context(), QString::fromUtf8(c.context));
        }
    } else {
        EXPECT_EQ(c.post(*this), TPostResult::Refused);
    }
    // The engine leaves it to its caller to tell the user, so a box here would be one too many.
    EXPECT_TRUE(messages->Asked().empty()) << messages->Last().Text.toStdString();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), linesBefore);
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty())
        << CompareTotals(before, StoredTotals(*db)).join('\n').toStdString();
}

// The first two cases fail on a missing row and throw with the name of the table that lacks it.
// The last two are turned down before anything is written and return Refused, so they have no
// context.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PostingFailure,
    testing::Values(
        TFailureCase{"MissingAccount",
                     [](PostingFailure &f) {
                         return f.engine->PostToDenik(f.document(QStringLiteral("0001"), 500, QStringLiteral("501"),
                                                                 QStringLiteral("999")));
                     },
                     "Účtový rozvrh"},
        TFailureCase{"MissingCashBookColumn",
                     [](PostingFailure &f) {
                         // The cash book is posted under single entry, so the fixture's engine has
                         // to be switched before the call.
                         f.useSingleEntry();
                         TPostToPenezniDenikArgs a;
                         a.OldKey = a.Key = {QStringLiteral("PP"), QStringLiteral("0001"), 0};
                         a.KdyUcPripad = QDate(2005, 3, 15);
                         // A column that the table of cash-book columns does not have, as 999 is
                         // an account missing from the chart.
                         a.Sloupec = QStringLiteral("77");
                         a.Celkem = 50;
                         return f.engine->PostToPenezniDenik(a);
                     },
                     "Sloupce peněžního deníku"},
        TFailureCase{"UnsavedJournalLine",
                     [](PostingFailure &f) {
                         // The engine asks this function whether a journal line is still being
                         // edited. True must stop the posting although the document itself is in
                         // order.
                         f.engine->JournalInEdit = [] { return true; };
                         return f.engine->PostToDenik(f.document(QStringLiteral("0001"), 500, QStringLiteral("501"),
                                                                 QStringLiteral("211001")));
                     },
                     nullptr},
        TFailureCase{"UnsavedJournalLineOnRemoval",
                     [](PostingFailure &f) {
                         // The same guard has to hold for taking lines away, not just for writing
                         // them.
                         f.engine->JournalInEdit = [] { return true; };
                         return f.engine->UnpostFromDenik({QStringLiteral("PP"), QStringLiteral("0001"), 0}, true, 0);
                     },
                     nullptr}),
    [](const testing::TestParamInfo<TFailureCase> &info) { return std::string(info.param.name); });

// A document posted again in one call (its old lines taken back, its new ones written, the totals moved
// once for each account and kind): the totals agree with a rebuild from the journal whatever the lines,
// and a line on an account outside the chart leaves the old lines and totals as they were.
struct TRepostLine
{
    const char *cislo;
    // The order within the document. The cases use 0 and 3, so two lines of one document can stand
    // side by side.
    int poradi;
    double castka;
    const char *md, *d, *druh;
};

struct TRepostCase
{
    const char *name;
    std::vector<TRepostLine> before, after; // after: the new lines, each taking back its line of 0001
    std::vector<const char *> removed;      // the numbers whose lines go
    const char *failure;                    // the context of the failure; null: posted
};

class Reposting : public PostingFixture, public testing::WithParamInterface<TRepostCase>
{
protected:
    // Turns a table row into a call that takes back its line under 0001, whatever number the row
    // has. A row with 0002 therefore describes a document that got a new number.
    TPostToDenikArgs call(const TRepostLine &l) const
    {
        TPostToDenikArgs a = document(QString::fromLatin1(l.cislo), l.castka, QString::fromLatin1(l.md),
                                      QString::fromLatin1(l.d));
        a.OldKey.Cislo = QStringLiteral("0001");
        a.Druh = QString::fromLatin1(l.druh);
        a.Poradi = l.poradi;
        // Each call stands for one line, so the line with order 3 can be posted without removing
        // the one with order 0.
        a.ReplaceAll = false;
        return a;
    }
};

TEST_P(Reposting, MovesTheTotalsAsARebuildGivesThem)
{
    const TRepostCase &c = GetParam();
    for (const TRepostLine &l : c.before) {
        TPostToDenikArgs a = call(l);
        // At the first posting there is nothing to take back. Without this the line for 0002 would
        // name 0001 as its old key and could remove the line posted just before it.
        a.OldKey = a.Key;
        ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    }
    // Taken after the first lines are posted, so a failed repost is compared with a journal and
    // totals that are not empty.
    const TTotals before = StoredTotals(*db);
    const qlonglong linesBefore = value(QStringLiteral("SELECT COUNT(*) FROM CDENIK"));
    std::vector<TPostingKey> removed;
    for (const char *cislo : c.removed)
        removed.push_back({QStringLiteral("PP"), QString::fromLatin1(cislo), 0});
    std::vector<TPostToDenikArgs> calls;
    for (const TRepostLine &l : c.after)
        calls.push_back(call(l));
    if (c.failure) {
        try {
            engine->RepostToDenik(removed, calls);
            FAIL() << "the failure must reach the caller";
        } catch (const EPostingFailed &e) {
            EXPECT_EQ(e.Context(), QString::fromUtf8(c.failure));
        }
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), linesBefore) << "the old lines stay";
        EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty())
            << CompareTotals(before, StoredTotals(*db)).join('\n').toStdString();
        // The checks below expect a posting that went through and do not hold for a failure.
        return;
    }
    ASSERT_EQ(engine->RepostToDenik(removed, calls), TPostResult::Posted);
    // The calls ask for no VAT processing, so each gives one line. A higher count would mean that
    // old lines stayed.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), qlonglong(c.after.size()));
    // The totals are moved once for each account and kind, after old and new amounts are set
    // against each other. The rebuild knows nothing of that and adds line by line, so it is an
    // independent check.
    const QStringList diff = CompareTotals(RebuiltTotals(*db, engine->Settings(), false), StoredTotals(*db));
    EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
}

// In the first case two old lines of 500 and 20 give way to one of 300 on the same accounts, so
// 501 has to go down by 220. An empty list of new lines is valid and just takes the old ones away.
// In the last case the first new line is good and the second is not; the good one must not stay
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reposting,
    testing::Values(
        TRepostCase{"TheSameAccounts",
                    {{"0001", 0, 500, "501", "211001", "VYD"}, {"0001", 3, 20, "501", "211001", "VYD"}},
                    {{"0001", 0, 300, "501", "211001", "VYD"}},
                    {"0001"},
                    nullptr},
        TRepostCase{"OtherAccountsAndKinds",
                    {{"0001", 0, 500, "501", "211001", "VYD"}, {"0001", 3, 20, "518", "343110", "PRI"}},
                    {{"0001", 0, 300, "518", "211002", "PRI"}, {"0001", 3, 40.5, "221", "343110", "PS"}},
                    {"0001"},
                    nullptr},
        TRepostCase{"UnderANewNumber",
                    {{"0001", 0, 500, "501", "211001", "VYD"}, {"0002", 0, 70, "501", "211001", "VYD"}},
                    {{"0002", 0, 300, "501", "211001", "VYD"}},
                    {"0001", "0002"},
                    nullptr},
        TRepostCase{"NothingPostedAgain",
                    {{"0001", 0, 500, "501", "211001", "VYD"}, {"0001", 3, 20, "501", "343110", "VYD"}},
                    {},
                    {"0001"},
                    nullptr},
        TRepostCase{"ALineOutsideTheChart",
                    {{"0001", 0, 500, "501", "211001", "VYD"}},
                    {{"0001", 0, 500, "501", "211001", "VYD"}, {"0001", 3, 20, "501", "999", "VYD"}},
                    {"0001"},
                    "Účtový rozvrh"}),
    [](const testing::TestParamInfo<TRepostCase> &info) { return std::string(info.param.name); });

TEST_F(PostingFixture, AFailureKeepsTheOldLinesAndTotals)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    const TTotals before = StoredTotals(*db);
    // The debit account stays valid, so the posting fails on the credit side, with the old line of
    // 500 already due to be replaced.
    a.UcetD = QStringLiteral("999"); // not in the chart
    a.Castka = 700;
    EXPECT_THROW(engine->PostToDenik(a), EPostingFailed);
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_FALSE(db->InTransaction());
    EXPECT_TRUE(CompareTotals(before, StoredTotals(*db)).isEmpty())
        << CompareTotals(before, StoredTotals(*db)).join('\n').toStdString();
    ASSERT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001")).size(), 1u) << "the old line stays";
    // Still 500, not the 700 of the failed call, so the old line was neither changed nor lost.
    EXPECT_DOUBLE_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"))[0].Celkem, 500);
}

TEST_F(PostingFixture, InsideTheCallersUnitAFailurePassesOnAndNothingStays)
{
    // Written before the unit opens, so the value N survives when the unit is undone.
    db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Uctovano) VALUES ('PP', '0001', 'N')"));
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("999"));
    // Tells the engine that the transaction belongs to the caller. It must neither commit nor open
    // one of its own for this document.
    a.InTransaction = true;
    {
        TUnitOfWork unit(*db);
        // Stands for the caller's own work in the same unit. It has to disappear together with the
        // failed posting.
        db->ExecSQL(QStringLiteral("UPDATE CPOKL SET Uctovano = 'A' WHERE DoklRada = 'PP'"));
        try {
            engine->PostToDenik(a);
            FAIL() << "the failure must reach the caller";
        } catch (const EPostingFailed &e) {
            // The exception passes through with the name of the failed table, just as it does
            // without a caller's unit.
            EXPECT_EQ(e.Context(), QStringLiteral("Účtový rozvrh"));
        }
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_TRUE(messages->Asked().empty()) << "the caller asks, not the engine";
    // Back to N: the caller's update was undone when the unit was left without a commit.
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Uctovano FROM CPOKL")).toString(), QStringLiteral("N"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), 0);
}

TEST_F(PostingFixture, InsideTheCallersUnitNothingIsCommittedBeforeTheCaller)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    a.InTransaction = true;
    {
        TUnitOfWork unit(*db);
        ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
        // Posted means that the lines are written, not that they are committed. The transaction
        // must still be open for the caller to decide.
        EXPECT_TRUE(db->InTransaction());
        // the caller gives up: the lines and their totals go with it
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), 0);
    EXPECT_DOUBLE_EQ(StoredTotals(*db).Rozvrh.at(QStringLiteral("501"))[2], 0);
}

TEST_F(PostingFixture, BatchErrorGoesToTheProtocolAndReturnsFalse)
{
    QStringList protocol;
    // The engine holds a pointer to this list, so the list has to live as long as postings are
    // made with it.
    engine->Protocol = &protocol;
    // a line whose key is taken already: the batch does not remove old lines
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    // Posted outside a batch first, so that its key is in the journal when the batch comes to the
    // same document.
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    a.Batch = true;
    // The same arguments that would replace the old line outside a batch are now refused. A batch
    // returns its error and does not throw, so that it can go on.
    EXPECT_EQ(engine->PostToDenik(a), TPostResult::Refused);
    ASSERT_EQ(protocol.size(), 1);
    EXPECT_TRUE(messages->Asked().empty());
}

// A batch run inside the caller's unit goes on after a refused document, without any of its lines.
TEST_F(PostingFixture, BatchRefusalInsideTheCallersUnitLeavesNoneOfTheDocumentsLines)
{
    QStringList protocol;
    engine->Protocol = &protocol;
    // the place of the document's VAT line is taken
    db->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Celkem) "
                               "VALUES ('PP', '0001', 0, 1, 5)"));
    // The document splits into 100 under order 0 and 21 under order 1. The first line finds its
    // place free, the second does not, so the refusal comes when part of the document is already
    // written.
    TPostToDenikArgs a = document(QStringLiteral("0001"), 121, QStringLiteral("311"), QStringLiteral("602"));
    a.ZpracovatDPH = true;
    a.TypDPH = QStringLiteral("U");
    a.DPHz = 21;
    a.Druh = QStringLiteral("PRI");
    a.Batch = true;
    TPostToDenikArgs next = document(QStringLiteral("0002"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    next.Batch = true;
    {
        TUnitOfWork unit(*db);
        EXPECT_EQ(engine->PostToDenik(a), TPostResult::Refused);
        // The refusal must not spoil the unit for the next document, which is posted in full.
        EXPECT_EQ(engine->PostToDenik(next), TPostResult::Posted);
        // Committed on purpose: a line left over from the refused document would now be stored for
        // good and show in the checks below.
        unit.Commit();
    }
    EXPECT_EQ(protocol.size(), 1);
    const std::vector<TDenikLine> kept = lines(QStringLiteral("PP"), QStringLiteral("0001"));
    ASSERT_EQ(kept.size(), 1u) << "the refused document's first line stayed";
    // The order 1 and the amount 5 identify the row put in at the start, so the one line found is
    // not a remainder of the refused document.
    EXPECT_EQ(kept[0].Poradi, 1);
    EXPECT_DOUBLE_EQ(kept[0].Celkem, 5);
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0002")).size(), 1u);
}

// In a batch the totals stay at 0 although the line of 500 is in the journal. Whoever runs a batch
// has to bring the totals up to date afterwards.
TEST_F(PostingFixture, BatchWritesLinesWithoutTotals)
{
    TPostToDenikArgs a = document(QStringLiteral("0001"), 500, QStringLiteral("501"), QStringLiteral("211001"));
    a.Batch = true;
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001")).size(), 1u);
    EXPECT_DOUBLE_EQ(StoredTotals(*db).Rozvrh.at(QStringLiteral("501"))[2], 0);
}

struct TPeriodCase
{
    const char *name;
    const char *druh;
    QDate date;
    // The expected opening balance and turnover of account 501, then the turnover of the kind.
    double ps, obrat, druhObrat;
};

class TrackedPeriodAmounts : public PostingFixture, public testing::WithParamInterface<TPeriodCase>
{};

TEST_P(TrackedPeriodAmounts, CountIntoOpeningBalanceOrTurnover)
{
    const TPeriodCase &c = GetParam();
    // The tracked period is April to June 2005. The engine is built again below because it works
    // with the settings it got at construction.
    db->ExecSQL(QStringLiteral("UPDATE LFIRMA SET SledovaneObdobiOd = '2005-04-01', SledovaneObdobiDo = '2005-06-30'"));
    engine = std::make_unique<TPostingEngine>(*db, DoubleEntrySettings(*db));
    TPostToDenikArgs a = document(QStringLiteral("0001"), 100, QStringLiteral("501"), QStringLiteral("211001"));
    a.Druh = QString::fromLatin1(c.druh);
    a.KdyUcPripad = c.date;
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    const TTotals t = StoredTotals(*db);
    // Index 0 is the opening balance on the debit side and index 2 the debit turnover, so one
    // amount of 100 shows which of the two it went to, or neither.
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[0], c.ps);
    EXPECT_DOUBLE_EQ(t.Rozvrh.at(QStringLiteral("501"))[2], c.obrat);
    EXPECT_DOUBLE_EQ(t.Druhy.at(a.Druh), c.druhObrat);
}

// With the period from April to June, a line of March counts into the opening balance, one of May
// into the turnover and one of July into neither. The kind PS goes into the opening balance even
// when its date is inside the period, and has no turnover of its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, TrackedPeriodAmounts,
    testing::Values(TPeriodCase{"BeforeThePeriodOpeningBalance", "VYD", QDate(2005, 3, 15), 100, 0, 0},
                    TPeriodCase{"InsideThePeriodTurnover", "VYD", QDate(2005, 5, 15), 0, 100, 100},
                    TPeriodCase{"AfterThePeriodNowhere", "VYD", QDate(2005, 7, 15), 0, 0, 0},
                    TPeriodCase{"OpeningKindOnlyOpeningBalance", "PS", QDate(2005, 5, 15), 100, 0, 0}),
    [](const testing::TestParamInfo<TPeriodCase> &info) { return std::string(info.param.name); });

struct TPaymentCase
{
    const char *name;
    const char *rada;
    const char *cislo;
    const char *smer;
    // The paid amount in the receivable's currency, then the same in the company's own currency.
    double uhrazeno, vlastni;
};

class PaymentLines : public PostingFixture, public testing::WithParamInterface<TPaymentCase>
{};

// A payment of 200 is posted and then taken back, so the receivable is checked in both directions.
// The last payment date follows as well: it is set by the posting and empty again afterwards.
TEST_P(PaymentLines, MoveThePaymentsOfTheReceivable)
{
    const TPaymentCase &c = GetParam();
    TPostToDenikArgs a = document(QStringLiteral("0001"), 200, QStringLiteral("211001"), QStringLiteral("311"));
    // Marks the line as a payment. The series and number below name the receivable in CPZ it
    // belongs to, which is not the document being posted.
    a.Uhrada = true;
    a.DoklSRada = QString::fromLatin1(c.rada);
    a.DoklSCislo = QString::fromLatin1(c.cislo);
    a.SmerPlatby = QString::fromLatin1(c.smer);
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    const QVariantList key{a.DoklSRada, a.DoklSCislo};
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), key),
                     c.uhrazeno);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UhrazVlastni FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), key),
                     c.vlastni);
    EXPECT_EQ(
        db->SelectValue(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), key)
            .toString(),
        QStringLiteral("2005-03-15"));
    // Taking the lines away must also take back the payment, so the paid amount returns to 0 and
    // does not keep the 200.
    ASSERT_EQ(engine->UnpostFromDenik(a.Key, true, 0), TPostResult::Posted);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), key), 0);
    EXPECT_TRUE(
        db->SelectValue(QStringLiteral("SELECT DatumPoslUhrady FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), key)
            .isNull());
}

// The same 200 is added for direction P and subtracted for V, which gives -200 because nothing was
// paid before. For the receivable in a foreign currency the line has no amount in that currency,
// so just the own amount moves.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentLines,
                         testing::Values(TPaymentCase{"SameDirectionAdds", "FV", "001", "P", 200, 200},
                                         TPaymentCase{"OppositeDirectionSubtracts", "FV", "001", "V", -200, -200},
                                         TPaymentCase{"ForeignCurrencyOnlyOwnAmount", "FV", "003", "P", 0, 200}),
                         [](const testing::TestParamInfo<TPaymentCase> &info) { return std::string(info.param.name); });

// The same payment as in the first case above, where the receivable gets 200. With payments
// skipped it stays at 0, while the document itself is posted as usual.
TEST_F(PostingFixture, SkippedPaymentsTouchNoReceivable)
{
    engine->SkipUhrady = true;
    TPostToDenikArgs a = document(QStringLiteral("0001"), 200, QStringLiteral("211001"), QStringLiteral("311"));
    a.Uhrada = true;
    a.DoklSRada = QStringLiteral("FV");
    a.DoklSCislo = QStringLiteral("001");
    a.SmerPlatby = QStringLiteral("P");
    ASSERT_EQ(engine->PostToDenik(a), TPostResult::Posted);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Uhrazeno FROM CPZ WHERE DoklSCislo = '001' AND DoklSRada = 'FV'")),
                     0);
}

TEST_F(PostingFixture, SingleEntryLineIsEditedInPlaceAndKeepsItsAccounts)
{
    // Comes before the first posting, because it changes the engine that the rest of the test
    // uses.
    useSingleEntry();
    TPostToPenezniDenikArgs a;
    a.OldKey = a.Key = {QStringLiteral("PP"), QStringLiteral("0001"), 0};
    a.KdyUcPripad = QDate(2005, 3, 15);
    a.Agenda = QStringLiteral("P");
    a.Doklad = QStringLiteral("PP0001");
    a.Druh = QStringLiteral("PRI");
    a.SmerPlatby = QStringLiteral("P");
    a.Sloupec = QStringLiteral("01");
    a.Celkem = 1210;
    a.DPH = 210;
    ASSERT_EQ(engine->PostToPenezniDenik(a), TPostResult::Posted);
    // These two fields are set past the engine, and the arguments of the second posting do not
    // mention them. If the line were deleted and written anew they would be lost.
    db->ExecSQL(QStringLiteral("UPDATE CDENIK SET ParZnak = 'X1', UcetMD = '211'"));
    TTotals t = StoredTotals(*db);
    // The column gets the amount without VAT, 1210 less 210, and the VAT goes into column 18.
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("01")), 1000);
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("18")), 210);
    // an allocation line added by hand goes, the base line is rewritten in place
    TDenikLine allocation = lines(QStringLiteral("PP"), QStringLiteral("0001"))[0];
    allocation.Poradi = 1;
    // No amount and no VAT, so the extra line leaves the totals alone and the sums checked at the
    // end come from the base line.
    allocation.Celkem = 0;
    allocation.DPH.reset();
    QString context;
    engine->InsertLine(allocation, true, context);
    a.Celkem = 605;
    a.DPH = 105;
    // Turns the document into a credit note, which moves its VAT from column 18 to column 25.
    a.TypDokladuS = QStringLiteral("D");
    ASSERT_EQ(engine->PostToPenezniDenik(a), TPostResult::Posted);
    const std::vector<TDenikLine> now = lines(QStringLiteral("PP"), QStringLiteral("0001"));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].ParZnak, QStringLiteral("X1"));
    EXPECT_EQ(now[0].UcetMD, QStringLiteral("211"));
    t = StoredTotals(*db);
    // The earlier 1000 is replaced and not added to: 605 less 105 leaves 500. Column 18 loses its
    // 210 again, since the old amounts are taken back under the rule they were added by.
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("01")), 500) << "a credit note counts by the rebuild's rule";
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("18")), 0);
    EXPECT_DOUBLE_EQ(t.Sloupce.at(QStringLiteral("25")), 105) << "an income credit note puts its VAT into 25";
}

TEST_F(PostingFixture, SingleEntryZeroVatLeavesTheVatNull)
{
    useSingleEntry();
    TPostToPenezniDenikArgs a;
    a.OldKey = a.Key = {QStringLiteral("PP"), QStringLiteral("0001"), 0};
    a.KdyUcPripad = QDate(2005, 3, 15);
    a.Sloupec = QStringLiteral("02");
    a.SmerPlatby = QStringLiteral("V");
    // The VAT amount is not set, so it keeps its default and the line must be stored without a VAT
    // value.
    a.Celkem = 50;
    ASSERT_EQ(engine->PostToPenezniDenik(a), TPostResult::Posted);
    EXPECT_FALSE(lines(QStringLiteral("PP"), QStringLiteral("0001"))[0].DPH.has_value());
    // What the totals read from the stored line has to agree: with no VAT on the line there is no
    // Castka in its snapshot.
    EXPECT_FALSE(engine->Totals().Snapshot(lines(QStringLiteral("PP"), QStringLiteral("0001"))[0]).Amounts.Castka);
}

} // namespace
