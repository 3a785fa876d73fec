#include "LedgerFixture.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

// The rights of the ledger's lists are those of the user the modules' context names, asked when a rule
// runs: the fixture's user is an administrator.
class CompanyContextRights : public LedgerFixture
{
protected:
    static std::unique_ptr<TBoUser> userWithoutRights()
    {
        auto user = std::make_unique<TBoUser>(&DbUser());
        user->SetId(2);
        user->SetUserName(QStringLiteral("svoboda"));
        return user;
    }
    void expectRefused()
    {
        EXPECT_THROW(dm->taTexty->Append(), EAbort);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(dm->taTexty->State(), dsBrowse);
    }
};

TEST_F(CompanyContextRights, TheModulesUserDecidesNotTheProcessWideOne)
{
    std::unique_ptr<TBoUser> svoboda = userWithoutRights();
    context.Company.User = [&svoboda]() -> const TBoUser & { return *svoboda; };
    expectRefused();
}

TEST_F(CompanyContextRights, AUserWhoLogsOnWhileTheListsAreOpenIsHeldToHisOwnRights)
{
    dm->taTexty->Append();
    dm->taTexty->Cancel();
    ReplaceCurrentUser(userWithoutRights());
    expectRefused();
}

} // namespace
