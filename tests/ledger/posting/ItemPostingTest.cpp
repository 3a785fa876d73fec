/*
 * Follows one document item from its fields to lines in the journal. The first group compares the
 * engine calls that ItemDenikPostings builds with a table, field by field; the rest run PostItem
 * against the test database and look at the lines in CDENIK, the item's Uctovano and the boxes
 * asked. The tests start from advanceItem() and change a few fields, so its values are part of the
 * expected results. The failure tests follow an error outward: from PostItem to its caller's unit,
 * then to RunRelatedUpdates, which tells the user after the unit is gone.
 */
#include "tests/ledger/posting/PostingFixture.h"

#include "ledger/PostingService.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/posting/ItemPosting.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <optional>

namespace {
// The amounts, accounts and dates here reappear in the expected calls below. A changed value has
// to be changed in those tables too.
TPostingItem advanceItem()
{
    TPostingItem item;
    item.DoklRada = QStringLiteral("PP");
    item.DoklCislo = QStringLiteral("0001");
    item.Klic = 1;
    item.Text = QStringLiteral("Záloha");
    // The amount includes the VAT: 121 is a base of 100 and 21 of VAT. As an advance it is posted
    // whole, and the 21 is then moved by a second call.
    item.CastkaVlastni = 121;
    item.DPHz = 21;
    item.TypDPH = QStringLiteral("U");
    item.ZpracovatDPH = true;
    item.ZalohaUct = true;
    // This is the date that decides about the advance's VAT line: the case before May 2004 changes
    // it alone and leaves KdyUcPripad in 2005.
    item.DatumDPH = QDate(2005, 3, 1);
    item.KdyUcPripad = QDate(2005, 3, 1);
    item.SmerPlatby = QStringLiteral("P");
    item.UcetMD = QStringLiteral("211001");
    item.UcetD = QStringLiteral("324");
    item.ZpusobUctovani = QStringLiteral("A");
    // The item starts as not posted, so a test that reads A afterwards knows that PostItem set it.
    item.Uctovano = QStringLiteral("N");
    return item;
}

struct TItemCase
{
    const char *name;
    TItemAgenda agenda;
    // Runs on a fresh advanceItem() for each case, so changes do not carry over from one case to
    // the next. An empty function keeps the item as it is.
    std::function<void(TPostingItem &)> change;
    // expected calls: Castka, UcetMD, UcetD, Poradi, ZpracovatDPH, Doklad
    std::vector<std::tuple<double, const char *, const char *, int, bool, const char *>> calls;
};

class ItemCalls : public PostingFixture, public testing::WithParamInterface<TItemCase>
{};

// Compares the arguments prepared for the engine, in the order they are to be run. The lines that
// come of them are the subject of the ItemPosting tests.
TEST_P(ItemCalls, TurnAnItemIntoEngineCalls)
{
    const TItemCase &c = GetParam();
    TPostingItem item = advanceItem();
    c.change(item);
    // The header keeps the designation PP0001 in all cases, while the key is taken from the
    // changed item. A Doklad of PP0009 in the result can therefore come from the item alone.
    const std::vector<TPostToDenikArgs> calls =
        ItemDenikPostings(c.agenda, item, {QStringLiteral("PP0001"), QDate(2005, 3, 2)},
                          {item.DoklRada, item.DoklCislo, item.Klic}, *engine, false);
    // A fatal check, because the loop reads c.calls with the index of calls and would run past its
    // end if the engine calls were more than expected.
    ASSERT_EQ(calls.size(), c.calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &[castka, md, d, poradi, zpracovat, doklad] = c.calls[i];
        EXPECT_DOUBLE_EQ(calls[i].Castka, castka);
        EXPECT_EQ(calls[i].UcetMD, QString::fromLatin1(md));
        EXPECT_EQ(calls[i].UcetD, QString::fromLatin1(d));
        EXPECT_EQ(calls[i].Poradi, poradi);
        EXPECT_EQ(calls[i].ZpracovatDPH, zpracovat);
        // Not a column of the table, because it follows from the order: the call with order 0
        // replaces, the VAT calls with order 1 and 2 must not.
        EXPECT_EQ(calls[i].ReplaceAll, poradi == 0);
        EXPECT_EQ(calls[i].Doklad, QString::fromLatin1(doklad));
        // Any agenda other than Pokladna is expected as ID, so a case for a third agenda needs
        // this line extended.
        EXPECT_EQ(calls[i].Agenda, c.agenda == TItemAgenda::Pokladna ? QStringLiteral("P") : QStringLiteral("ID"));
    }
}

// An advance gives two calls: 121 with VAT processing off, then 21 from 324001 to 343110 under
// order 1. The item of 30 April 2004 gives one call with VAT processing on, which leaves the VAT
// to the engine. In the last two cases the item's number differs from the header's: the internal
// document keeps the header's PP0001, the cash item is named PP0009 after itself.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemCalls,
    testing::Values(
        TItemCase{"AdvanceReceiptAfterMay2004",
                  TItemAgenda::Pokladna,
                  [](TPostingItem &) {},
                  {{121, "211001", "324", 0, false, "PP0001"}, {21, "324001", "343110", 1, false, "PP0001"}}},
        TItemCase{"AdvanceBeforeMay2004IsPlain",
                  TItemAgenda::Pokladna,
                  [](TPostingItem &i) { i.DatumDPH = QDate(2004, 4, 30); },
                  {{121, "211001", "324", 0, true, "PP0001"}}},
        TItemCase{"AdvancePayout",
                  TItemAgenda::Pokladna,
                  [](TPostingItem &i) {
                      // A payout turns the VAT call round. The receipt debits 324001 and credits
                      // 343110; here 343110 is debited and 314001, taken from the debit account
                      // 314, is credited.
                      i.SmerPlatby = QStringLiteral("V");
                      i.UcetMD = QStringLiteral("314");
                      i.UcetD = QStringLiteral("211001");
                  },
                  {{121, "314", "211001", 0, false, "PP0001"}, {21, "343110", "314001", 1, false, "PP0001"}}},
        TItemCase{"EuPayoutBothRates",
                  TItemAgenda::Pokladna,
                  [](TPostingItem &i) {
                      // The advance flag goes off so that the EU rule decides about the calls and
                      // not the advance rule.
                      i.ZalohaUct = false;
                      i.EU = true;
                      i.TypDPH = QStringLiteral("EU");
                      i.SmerPlatby = QStringLiteral("V");
                      i.DPHs = 10;
                      // Both rates are in the amount: 131 is 100 and 21 and 10. The whole 131 is
                      // posted first, then 21 under order 1 and 10 under order 2, each between two
                      // 343 accounts.
                      i.CastkaVlastni = 131;
                  },
                  {{131, "211001", "324", 0, false, "PP0001"},
                   {21, "343110", "343210", 1, false, "PP0001"},
                   {10, "343120", "343220", 2, false, "PP0001"}}},
        TItemCase{"EuItemOfInternalDocumentIsPlain",
                  TItemAgenda::IntDokl,
                  [](TPostingItem &i) {
                      // EU and the direction V are set as in the cash case, yet an internal
                      // document gets one plain call of 121 with VAT processing on.
                      i.ZalohaUct = false;
                      i.EU = true;
                      i.SmerPlatby = QStringLiteral("V");
                  },
                  {{121, "211001", "324", 0, true, "PP0001"}}},
        TItemCase{"AdvanceOfInternalDocumentKeepsHeaderDesignation",
                  TItemAgenda::IntDokl,
                  [](TPostingItem &i) { i.DoklCislo = QStringLiteral("0009"); },
                  {{121, "211001", "324", 0, false, "PP0001"}, {21, "324001", "343110", 1, false, "PP0001"}}},
        TItemCase{"AdvanceOfCashItemNamesTheItem",
                  TItemAgenda::Pokladna,
                  [](TPostingItem &i) { i.DoklCislo = QStringLiteral("0009"); },
                  {{121, "211001", "324", 0, false, "PP0009"}, {21, "324001", "343110", 1, false, "PP0009"}}}),
    [](const testing::TestParamInfo<TItemCase> &info) { return std::string(info.param.name); });

class ItemPosting : public PostingFixture
{
protected:
    // Builds the call for an item being edited, with no earlier state in Old; a test of a changed
    // item sets Old itself. The outcome is read from the Item inside the returned call, so the
    // call has to be kept in a variable.
    TItemPostingCall call(const TPostingItem &item)
    {
        TItemPostingCall c;
        c.Item = item;
        c.Header = {QStringLiteral("PP0001"), QDate(2005, 3, 2)};
        c.Editing = true;
        return c;
    }
};

// The two lines are the whole amount of 121 and its VAT of 21, as in the first case of the table
// above.
TEST_F(ItemPosting, AdvanceItemIsPostedWithItsVatLineAndMarkedPosted)
{
    TItemPostingCall c = call(advanceItem());
    c.Inserting = true;
    ASSERT_TRUE(PostItem(*engine, c));
    EXPECT_EQ(c.Item.Uctovano, QStringLiteral("A"));
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"), 1).size(), 2u);
}

TEST_F(ItemPosting, MethodNThatWasNDoesNothing)
{
    TPostingItem item = advanceItem();
    item.ZpusobUctovani = QStringLiteral("N");
    TItemPostingCall c = call(item);
    // The earlier state has N as well, so there is nothing to post and nothing to take back:
    // success, no question and an empty journal.
    c.Old = item;
    EXPECT_TRUE(PostItem(*engine, c));
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), 0);
}

TEST_F(ItemPosting, SwitchingToNRemovesExactlyThatItemsLines)
{
    TPostingItem first = advanceItem();
    TPostingItem second = advanceItem();
    // Both items share the series and number and differ in Klic alone, so a removal by document
    // number would take the second item's lines too.
    second.Klic = 2;
    for (const TPostingItem &item : {first, second}) {
        TItemPostingCall c = call(item);
        ASSERT_TRUE(PostItem(*engine, c));
    }
    TPostingItem now = first;
    now.ZpusobUctovani = QStringLiteral("N");
    TItemPostingCall c = call(now);
    // The change from A to N shows only by comparing Old with Item. It makes PostItem remove the
    // lines and set Uctovano to N.
    c.Old = first;
    ASSERT_TRUE(PostItem(*engine, c));
    EXPECT_EQ(c.Item.Uctovano, QStringLiteral("N"));
    EXPECT_TRUE(lines(QStringLiteral("PP"), QStringLiteral("0001"), 1).empty());
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"), 2).size(), 2u);
}

TEST_F(ItemPosting, CashItemMovedToAnotherNumberMovesItsLines)
{
    TPostingItem item = advanceItem();
    TItemPostingCall first = call(item);
    ASSERT_TRUE(PostItem(*engine, first));
    TPostingItem moved = item;
    moved.DoklCislo = QStringLiteral("0002");
    TItemPostingCall c = call(moved);
    // Old still holds the number 0001 and tells PostItem where the earlier lines are. Without it
    // the two lines under 0001 would stay beside the two under 0002.
    c.Old = item;
    ASSERT_TRUE(PostItem(*engine, c));
    EXPECT_TRUE(lines(QStringLiteral("PP"), QStringLiteral("0001"), 1).empty());
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0002"), 1).size(), 2u);
}

TEST_F(ItemPosting, BatchOverABrowsedTableLeavesThePostedFlag)
{
    TItemPostingCall c = call(advanceItem());
    // The item is not in edit here, so the flag must stay N although both lines are written.
    c.Editing = false;
    c.Batch = true;
    ASSERT_TRUE(PostItem(*engine, c));
    EXPECT_EQ(c.Item.Uctovano, QStringLiteral("N"));
    EXPECT_EQ(lines(QStringLiteral("PP"), QStringLiteral("0001"), 1).size(), 2u);
}

// The question of a hand-posted item is asked on its own, before the caller's unit; the posting then only
// follows the answer.
TEST_F(ItemPosting, HandPostedItemIsAskedBeforeItsUnitAndKeptOnNo)
{
    TPostingItem item = advanceItem();
    item.Uctovano = QStringLiteral("R");
    TItemPostingCall c = call(item);
    // The answer has to be ready before the question is asked. The text asks whether to post
    // again, so No means that the posting made by hand is kept.
    messages->Answer(IDNO);
    c.KeepHandPosting = AskKeepHandPosting(*engine, c);
    EXPECT_TRUE(c.KeepHandPosting);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, zaúčtovat znovu?"));
    // Counted before the unit opens, so that a box shown by PostItem itself would raise the
    // number.
    const std::size_t asked = messages->Asked().size();
    {
        TUnitOfWork unit(*db);
        EXPECT_TRUE(PostItem(*engine, c));
        unit.Commit();
    }
    EXPECT_EQ(messages->Asked().size(), asked) << "no box inside the unit";
    // Keeping the posting made by hand counts as success: PostItem returns true, the flag stays R
    // and no line is written.
    EXPECT_EQ(c.Item.Uctovano, QStringLiteral("R"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), 0);
}

// An item's failed posting in its caller's unit shows no box (every other station would wait on it): a
// posting the engine refused and a failed write both reach the caller, whose envelope tells the user.
struct TItemFailureCase
{
    const char *name;
    bool journalInEdit; // else the advance VAT account is missing
    bool refused;       // EPostingRefused with the posting's message; else EPostingFailed
};

class ItemPostingFailure : public ItemPosting, public testing::WithParamInterface<TItemFailureCase>
{};

TEST_P(ItemPostingFailure, ShowsNoBoxInsideTheUnit)
{
    const TItemFailureCase &f = GetParam();
    // The missing account is set in the company table, and the engine works with the settings it
    // was built with. It has to be built again after the update, or it would go on with the old
    // account.
    if (!f.journalInEdit) {
        db->ExecSQL(QStringLiteral("UPDATE LFIRMA SET Filler1 = '999'"));
        engine = std::make_unique<TPostingEngine>(*db, DoubleEntrySettings(*db));
    } else {
        // Makes the engine believe that a journal line is being edited and not yet saved, which it
        // answers with a refusal and not with an error of its own.
        engine->JournalInEdit = [] { return true; };
    }
    messages->NoBoxInUnitOf(*db);
    TItemPostingCall c = call(advanceItem());
    {
        // The unit is never committed, so leaving the block undoes it. The checks of the journal
        // and the transaction therefore stand after the block.
        TUnitOfWork unit(*db);
        if (f.refused) {
            try {
                PostItem(*engine, c);
                // Does not end the test, unlike FAIL, so the checks after the unit still run.
                ADD_FAILURE() << "the refusal did not reach the caller";
            } catch (const EPostingRefused &e) {
                EXPECT_EQ(e.Message(), PostingFailedText());
            }
        } else {
            EXPECT_THROW(PostItem(*engine, c), EPostingFailed);
        }
    }
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDENIK")), 0);
    EXPECT_FALSE(db->InTransaction());
}

// The two flags go together: an unsaved journal line gives a refusal, a missing account gives a
// failed write. A case with another pairing would expect the wrong exception.
INSTANTIATE_TEST_SUITE_P(Kinds, ItemPostingFailure,
                         testing::Values(TItemFailureCase{"UnsavedJournalLine", true, true},
                                         TItemFailureCase{"FailedWrite", false, false}),
                         [](const testing::TestParamInfo<TItemFailureCase> &info) {
                             return std::string(info.param.name);
                         });

// The save's envelope tells the user of a refused posting once the unit is undone, and stops the save.
TEST_F(ItemPosting, ARefusedPostingIsToldAfterItsUnit)
{
    engine->JournalInEdit = [] { return true; };
    messages->NoBoxInUnitOf(*db);
    TItemPostingCall c = call(advanceItem());
    // Held in an optional so that the callback below can end the unit at the moment
    // RunRelatedUpdates chooses. Resetting it without a commit undoes the work.
    std::optional<TUnitOfWork> unit(std::in_place, *db);
    // The refusal is turned into EAbort, which stops the save. The one box must come after the
    // reset, with the name passed here as its caption.
    EXPECT_THROW(RunRelatedUpdates(
                     QStringLiteral("Banka"), TUpdateFailure::AskSaveAlone, [&](QString &) { PostItem(*engine, c); },
                     [&] { unit.reset(); }),
                 EAbort);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text, PostingFailedText());
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Banka"));
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(ItemPosting, SingleEntryItemCarriesNoAccountsNorPairingSign)
{
    useSingleEntry();
    TPostingItem item = advanceItem();
    item.ParZnak = QStringLiteral("PZ1");
    item.Sloupec = QStringLiteral("01");
    TItemPostingCall c = call(item);
    // Stands in for the VAT rule and gives 0 whatever the type and amount, so the line must have
    // no VAT value at all, not a zero.
    c.VatToPost = [](const QString &, double) { return 0.0; };
    ASSERT_TRUE(PostItem(*engine, c));
    const std::vector<TDenikLine> written = lines(QStringLiteral("PP"), QStringLiteral("0001"), 1);
    ASSERT_EQ(written.size(), 1u);
    // The item has a pairing sign and both accounts filled in, so empty fields here show that
    // single entry left them out.
    EXPECT_TRUE(written[0].ParZnak.isEmpty());
    EXPECT_TRUE(written[0].UcetMD.isEmpty());
    EXPECT_FALSE(written[0].DPH.has_value()) << "the VAT type posts no VAT";
}
} // namespace
