/*
 * Checks that a synthetic account in the chart carries the sums and the number of its analytic
 * accounts, and which changes of an account are refused. The tests enter accounts through the
 * chart's dataset, whose handlers update the synthetic row, show the messages and refuse changes,
 * and then read the synthetic row back. Where-used lookups answering that no account is used are
 * registered before each test and removed after it. Reading a synthetic row moves the dataset's
 * cursor, so a test has to locate its account again before editing or deleting it.
 */
#include "CodeListsFixture.h"

#include "ledger/WhereUsed.h"
#include "ledger/codelists/RozvrhRules.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

// Filled by position, in the order PSMD, PSD, ObratMD, ObratD, PocetAU: {150, 20, 7.5, 0, 2} is
// two analytic accounts with 150 and 20 as opening balances and 7.5 as turnover on MD.
struct Synthetic
{
    double psMD, psD, obratMD, obratD;
    int pocetAU;
};

} // namespace

class SyntheticAccounts : public CodeListsFixture
{
protected:
    void SetUp() override
    {
        CodeListsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Changing an account's number asks these lookups whether the account is used. Each slot
        // gets one that finds nothing, so that only a test which replaces a lookup meets that
        // refusal.
        for (const QString &slot : UcetUseSlots())
            RegisterWhereUsedLookup(slot, [](const QString &, QStringList &) { return false; });
        addUcet(QStringLiteral("311"), QStringLiteral("A"));
        addUcet(QStringLiteral("312"), QStringLiteral("A"));
    }
    void TearDown() override
    {
        // The lookups are registered by slot name outside the fixture object, so they would
        // outlive the test. This also takes out a lookup a test has put in place of the quiet one.
        for (const QString &slot : UcetUseSlots())
            UnregisterWhereUsedLookup(slot);
        CodeListsFixture::TearDown();
    }

    // Enters an analytic account field by field and posts it, which is what sets off the update of
    // its synthetic account and the message about reposting.
    void add(const QString &ucet, double psMD, double psD = 0, double obratMD = 0)
    {
        TFTable &t = *dm->taRozvrh;
        t.Append();
        t.FieldByName(QStringLiteral("Ucet"))->SetAsString(ucet);
        t.FieldByName(QStringLiteral("TypUctu"))->SetAsString(QStringLiteral("A"));
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Odběratelé"));
        t.FieldByName(QStringLiteral("PSMD"))->SetAsFloat(psMD);
        t.FieldByName(QStringLiteral("PSD"))->SetAsFloat(psD);
        t.FieldByName(QStringLiteral("ObratMD"))->SetAsFloat(obratMD);
        t.Post();
    }
    // ASSERT_TRUE ends only this helper when the account is missing; the calling test goes on from
    // wherever the cursor then stands.
    void locate(const QString &ucet) { ASSERT_TRUE(dm->taRozvrh->Locate(QStringLiteral("Ucet"), ucet)); }
    Synthetic synthetic(const QString &su)
    {
        TFTable &t = *dm->taRozvrh;
        // Reloads the rows first, since the synthetic row is changed by the posting of another
        // account and the loaded copy may be older.
        t.Refresh();
        EXPECT_TRUE(t.Locate(QStringLiteral("Ucet"), su));
        const auto num = [&t](const char *name) { return t.FieldByName(name)->AsFloat(); };
        return {num("PSMD"), num("PSD"), num("ObratMD"), num("ObratD"),
                t.FieldByName(QStringLiteral("PocetAU"))->AsInteger()};
    }
    // The account number is added to each comparison because one test checks 311 and 312 in turn.
    void expectSynthetic(const QString &su, const Synthetic &expected)
    {
        const Synthetic got = synthetic(su);
        EXPECT_DOUBLE_EQ(got.psMD, expected.psMD) << su.toStdString();
        EXPECT_DOUBLE_EQ(got.psD, expected.psD) << su.toStdString();
        EXPECT_DOUBLE_EQ(got.obratMD, expected.obratMD) << su.toStdString();
        EXPECT_DOUBLE_EQ(got.obratD, expected.obratD) << su.toStdString();
        EXPECT_EQ(got.pocetAU, expected.pocetAU) << su.toStdString();
    }
};

TEST_F(SyntheticAccounts, FollowEveryInsertEditAndDelete)
{
    add(QStringLiteral("311001"), 100);
    expectSynthetic(QStringLiteral("311"), {100, 0, 0, 0, 1});
    // The sums on 311 become 100 + 50 = 150 and 0 + 20 = 20, with turnover 7.5 and two accounts.
    add(QStringLiteral("311002"), 50, 20, 7.5);
    expectSynthetic(QStringLiteral("311"), {150, 20, 7.5, 0, 2});

    locate(QStringLiteral("311002"));
    dm->taRozvrh->Edit();
    dm->taRozvrh->FieldByName(QStringLiteral("PSMD"))->SetAsFloat(70);
    dm->taRozvrh->Post();
    // The edit replaces 50 by 70, so the sum is 100 + 70 = 170; adding the new value on top of the
    // old sum would give 220.
    expectSynthetic(QStringLiteral("311"), {170, 20, 7.5, 0, 2});

    // Renamed into another synthetic account: both follow.
    locate(QStringLiteral("311002"));
    dm->taRozvrh->Edit();
    dm->taRozvrh->FieldByName(QStringLiteral("Ucet"))->SetAsString(QStringLiteral("312002"));
    // SU and AU follow the number as soon as it is set, before the post: 312002 splits into 312
    // and 002.
    EXPECT_EQ(dm->taRozvrh->FieldByName(QStringLiteral("SU"))->AsString(), QStringLiteral("312"));
    EXPECT_EQ(dm->taRozvrh->FieldByName(QStringLiteral("AU"))->AsString(), QStringLiteral("002"));
    dm->taRozvrh->Post();
    // The whole of 311002 leaves 311, which falls back to 100 and one account, and 312 gains 70,
    // 20 and 7.5. Updating only the new synthetic account would leave 311 at 170.
    expectSynthetic(QStringLiteral("311"), {100, 0, 0, 0, 1});
    expectSynthetic(QStringLiteral("312"), {70, 20, 7.5, 0, 1});

    locate(QStringLiteral("312002"));
    dm->taRozvrh->Delete();
    // With its last analytic account gone the synthetic row stays in the chart, with all sums and
    // the count at zero.
    expectSynthetic(QStringLiteral("312"), {0, 0, 0, 0, 0});
    expectSynthetic(QStringLiteral("311"), {100, 0, 0, 0, 1});
}

TEST_F(SyntheticAccounts, TheExampleOfTwoAnalyticAccounts)
{
    add(QStringLiteral("311001"), 100);
    add(QStringLiteral("311002"), 50);
    expectSynthetic(QStringLiteral("311"), {150, 0, 0, 0, 2});
    locate(QStringLiteral("311002"));
    dm->taRozvrh->Delete();
    expectSynthetic(QStringLiteral("311"), {100, 0, 0, 0, 1});
}

// The message comes when the analytic account is created. Editing that account later must not
// bring it again, so the number of messages stays at one.
TEST_F(SyntheticAccounts, ANewAnalyticAccountTellsAboutRepostingOnce)
{
    add(QStringLiteral("311001"), 0);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Účtový rozvrh"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Byl založen nový analytický účet, pokud máte účtováno na syntetickém účtu 311, proveďte "
                             "přeúčtování na analytický účet. Můžete použít v účtovém rozvrhu funkci (F10) Globální "
                             "přeúčtování."));
    locate(QStringLiteral("311001"));
    dm->taRozvrh->Edit();
    dm->taRozvrh->FieldByName(QStringLiteral("PSMD"))->SetAsFloat(5);
    dm->taRozvrh->Post();
    EXPECT_EQ(messages->Asked().size(), 1u);
}

TEST_F(SyntheticAccounts, ASyntheticAccountWithAnalyticsKeepsItsNumber)
{
    add(QStringLiteral("311001"), 0);
    const QString refusal = QStringLiteral("Syntetický účet (%1) nelze změnit ani smazat, má analytické účty. Pokud "
                                           "chcete účet změnit nebo smazat, smažte nejprve analytické účty.");
    locate(QStringLiteral("311"));
    dm->taRozvrh->Edit();
    // The change is refused as soon as the field is set: it goes back to 311 without an exception,
    // and the message names the number that was tried, 313.
    dm->taRozvrh->FieldByName(QStringLiteral("Ucet"))->SetAsString(QStringLiteral("313"));
    EXPECT_EQ(dm->taRozvrh->FieldByName(QStringLiteral("Ucet"))->AsString(), QStringLiteral("311"));
    EXPECT_EQ(messages->Last().Text, refusal.arg(QStringLiteral("313")));
    dm->taRozvrh->Cancel();

    locate(QStringLiteral("311"));
    // A delete has no field to put back, so it is stopped by EAbort; the message then names 311
    // itself.
    EXPECT_THROW(dm->taRozvrh->Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, refusal.arg(QStringLiteral("311")));
    EXPECT_TRUE(dm->taRozvrh->Locate(QStringLiteral("Ucet"), QStringLiteral("311")));
}

TEST_F(SyntheticAccounts, AUsedAccountKeepsItsNumber)
{
    // The fixture's quiet lookup gives way to one that finds the account in the cash desk.
    UnregisterWhereUsedLookup(QStringLiteral("CollectUcetUseC"));
    RegisterWhereUsedLookup(QStringLiteral("CollectUcetUseC"), [](const QString &ucet, QStringList &agendas) {
        // Only 312 counts as used. The lookup is asked with the number the account has and not
        // with the new 314, and the agenda it adds appears in the message.
        if (ucet != u"312")
            return false;
        agendas << QStringLiteral("Pokladna");
        return true;
    });
    locate(QStringLiteral("312"));
    dm->taRozvrh->Edit();
    dm->taRozvrh->FieldByName(QStringLiteral("Ucet"))->SetAsString(QStringLiteral("314"));
    EXPECT_EQ(dm->taRozvrh->FieldByName(QStringLiteral("Ucet"))->AsString(), QStringLiteral("312"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Účet nelze změnit ani smazat. Účet (312) je použitý v agendě Pokladna."));
    dm->taRozvrh->Cancel();
}

// The stored account and its synthetic row are one unit of work: when the update of the totals fails,
// the account is not stored either.
TEST_F(SyntheticAccounts, AFailedTotalLeavesNothingStored)
{
    TFTable &table = *dm->taRozvrh;
    // The table's own handler is kept and put back, so that only the post below meets the failure.
    const auto keep = table.BeforeCommit;
    // Throws when the work is about to be committed, so the test shows that what was already
    // written is taken back.
    table.BeforeCommit = [] { throw Exception(QStringLiteral("součet selhal")); };
    EXPECT_THROW(add(QStringLiteral("311009"), 10), Exception);
    // Leaves the insert that the failed post did not finish; the refresh after it makes the search
    // look at stored rows.
    dm->taRozvrh->Cancel();
    table.BeforeCommit = keep;
    dm->taRozvrh->Refresh();
    EXPECT_FALSE(dm->taRozvrh->Locate(QStringLiteral("Ucet"), QStringLiteral("311009")));
    expectSynthetic(QStringLiteral("311"), {0, 0, 0, 0, 0});
}

// The totals are the posting's and the maintenance's work, not the user's: no right is asked.
TEST_F(SyntheticAccounts, RewritingTotalsAsksNoRight)
{
    storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QStringLiteral("311005")},
                                            {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                            {QStringLiteral("ObratD"), 12.5}});
    logOnUserWithoutRights();
    // With false the stored account counts, so 311 gets 12.5 on ObratD and one account.
    UpdateSyntetickyUcet(*dm, QStringLiteral("311005"), false);
    expectSynthetic(QStringLiteral("311"), {0, 0, 0, 12.5, 1});
    // With true the account is left out of the sums although its row is still stored, so 311
    // returns to zero.
    UpdateSyntetickyUcet(*dm, QStringLiteral("311005"), true);
    expectSynthetic(QStringLiteral("311"), {0, 0, 0, 0, 0});
    EXPECT_TRUE(messages->Asked().empty());
}
