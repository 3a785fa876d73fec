/*
 * Checks how TRightsCheck answers from a user's stored grants and the entity tree. A test fills
 * GrantedRights with triples of company, entity and right, where company 1 holds the common
 * rights, and then asks whether a right is held, whether an operation may go on, or which picture
 * and hint sum up an entity. A refused operation hands a text to a hook and throws EAbort. The
 * fixture builds the tree first, since entities and their names and offered rights are read from
 * it.
 */
#include "data/rights/AccessControl.h"
#include "data/rights/DefaultRights.h"
#include "data/rights/TRightsCheck.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace {

using enum TAccountingKind;

struct Grant
{
    int firma;
    int entity;
    int right;
    int state = rsGranted;
};

// A user's stored rights held in memory.
class GrantedRights : public TGrantedRights
{
public:
    // The companies are independent of the grants: with {5, 1010, 15} and no company listed,
    // HasFirma(5) is false and company 5 counts as foreign.
    GrantedRights(std::initializer_list<Grant> grants, std::set<int> companies = {})
        : m_companies(std::move(companies))
    {
        for (const Grant &g : grants)
            Set(g);
    }

    void Set(const Grant &g) { m_states[{g.firma, g.entity, g.right}] = g.state; }

    // A missing entry reads as rsNotGranted, so a right without a record and one stored as not
    // granted give the same answer.
    int GetRightState(int firmaId, int entityId, int rightId) const override
    {
        const auto it = m_states.find({firmaId, entityId, rightId});
        return it == m_states.end() ? rsNotGranted : it->second;
    }
    bool HasFirma(int firmaId) const override { return m_companies.count(firmaId) > 0; }

private:
    std::map<std::tuple<int, int, int>, int> m_states;
    std::set<int> m_companies;
};

constexpr int UserId = 4;
constexpr int OtherUserId = 9;
const TRightsCompany Firma5{5, akDoubleEntry};

class RightsCheck : public testing::Test
{
protected:
    void SetUp() override { CreateAccessControl(SubjectKind::Firm); }
    void TearDown() override { FreeAccessControl(); }

    static const TAccessEntity &Entity(int id) { return *AccessRoot().FindById(id); }
};

struct HasRightCase
{
    const char *what;
    // The list only points to its array, which lives as long as the table because the rows are
    // initialised in place as aggregates; moving them into a std::vector would leave it dangling.
    std::initializer_list<Grant> grants;
    std::set<int> companies;
    std::optional<TRightsCompany> open;
    int entity;
    int right;
    bool expected;
};

// Which set of grants is read depends on the entity and the open company. Common entities, and the
// others too when no company is open, use set 1; the user's own company uses its own set with no
// fallback. A foreign company borrows set 1, but only if right 666 on entity 110 is granted in set
// 1. In the fifth row it is, so {1, 1010, 15} answers true for company 5; without 666 the same
// grant gives false.
TEST_F(RightsCheck, HasRightMatrix)
{
    const HasRightCase cases[] = {
        {"no company open: the common rights decide", {{1, 1010, 15}}, {}, std::nullopt, 1010, 15, true},
        {"no company open: a company's rights do not count", {{5, 1010, 15}}, {5}, std::nullopt, 1010, 15, false},
        {"own company: its set decides", {{5, 1010, 15}}, {5}, Firma5, 1010, 15, true},
        {"own company: the common rights do not stand in", {{1, 1010, 15}}, {5}, Firma5, 1010, 15, false},
        {"foreign company with 666: the common rights", {{1, 110, 666}, {1, 1010, 15}}, {}, Firma5, 1010, 15, true},
        {"foreign company with 666: only what the common rights grant",
         {{1, 110, 666}, {1, 1010, 11}},
         {},
         Firma5,
         1010,
         15,
         false},
        {"foreign company without 666: nothing", {{1, 1010, 15}}, {}, Firma5, 1010, 15, false},
        {"foreign company, 666 granted only in a company", {{5, 110, 666}, {1, 1010, 15}}, {}, Firma5, 1010, 15, false},
        {"own company with 666: its own set still decides",
         {{1, 110, 666}, {1, 1010, 15}},
         {5},
         Firma5,
         1010,
         15,
         false},
        {"common entity while a company is open", {{1, 7020, 102}}, {5}, Firma5, 7020, 102, true},
        {"common entity granted only in the company", {{5, 7020, 102}}, {5}, Firma5, 7020, 102, false},
        {"common entity under a company entity", {{1, 6050, 15}}, {5}, Firma5, 6050, 15, true},
        {"common entity under a company entity, company set", {{5, 6050, 15}}, {5}, Firma5, 6050, 15, false},
        {"entity outside the tree", {{1, 9999, 15}, {5, 9999, 15}}, {5}, Firma5, 9999, 15, false},
        {"function right granted", {{5, 1000, 260}}, {5}, Firma5, 1000, 260, true},
        {"function right mixed grants nothing", {{5, 1000, 260, rsMixed}}, {5}, Firma5, 1000, 260, false},
        {"a state not granted", {{5, 1000, 260, rsNotGranted}}, {5}, Firma5, 1000, 260, false},
        {"a level asks for exactly that level", {{5, 1010, 15}}, {5}, Firma5, 1010, 12, false},
        {"no access level is a right of its own", {{5, 1010, 10}}, {5}, Firma5, 1010, 10, true},
    };
    for (const HasRightCase &c : cases) {
        const GrantedRights granted(c.grants, c.companies);
        const TRightsCheck check(granted, UserId, c.open, {});
        EXPECT_EQ(check.HasRight(c.entity, c.right), c.expected) << c.what;
    }
}

// The company is named in the call, so none has to be open. Company 8 is not in the list {5}, but
// 666 on 110 leads to the common set, which holds level 11 on 1010.
TEST_F(RightsCheck, HasRightInNamedCompany)
{
    const GrantedRights granted({{1, 1010, 11}, {5, 1010, 15}, {1, 110, 666}}, {5});
    const TRightsCheck check(granted, UserId, std::nullopt, {});
    EXPECT_TRUE(check.HasRightInFirma(5, 1010, 15));
    EXPECT_TRUE(check.HasRightInFirma(1, 1010, 11));
    EXPECT_FALSE(check.HasRightInFirma(1, 1010, 15));
    EXPECT_TRUE(check.HasRightInFirma(8, 1010, 11)) << "a foreign company through 666";
    EXPECT_FALSE(check.HasRightInFirma(5, 9999, 15));
    EXPECT_TRUE(check.HasAllFirmyRight());
}

enum class Op
{
    Append,
    EditOwn,
    EditOthers,
    EditWithoutUid,
    Full
};

struct RequireCase
{
    int level; // the user's level on 1010 in company 5, 0 for none
    Op op;
    const char *refusal; // nullptr when the operation passes
};

// Here a higher level includes the lower ones, unlike in HasRight, which asks for one exact level:
// append passes from 12, editing own records from 13, other users' from 14, and only 15 is full.
// The refusal quotes the caption of the lowest level that would do, so a user with 11 is told
// about 12 for append and about 14 for someone else's record. An edit without an owner passes even
// with no level.
TEST_F(RightsCheck, RequireMatrix)
{
    const char *needAppend = "Nemáte přístupové oprávnění\n'zápis nových' pro Pokladna.";
    const char *needOwn = "Nemáte přístupové oprávnění\n'zápis a změna vlastních' pro Pokladna.";
    const char *needAll = "Nemáte přístupové oprávnění\n'zápis a změna všech' pro Pokladna.";
    const char *needFull = "Nemáte přístupové oprávnění\n'bez omezení' pro Pokladna.";
    const RequireCase cases[] = {
        {0, Op::Append, needAppend},   {10, Op::Append, needAppend},     {11, Op::Append, needAppend},
        {12, Op::Append, nullptr},     {13, Op::Append, nullptr},        {14, Op::Append, nullptr},
        {15, Op::Append, nullptr},

        {11, Op::EditOwn, needOwn},    {12, Op::EditOwn, needOwn},       {13, Op::EditOwn, nullptr},
        {14, Op::EditOwn, nullptr},    {15, Op::EditOwn, nullptr},       {11, Op::EditOthers, needAll},
        {12, Op::EditOthers, needAll}, {13, Op::EditOthers, needAll},    {14, Op::EditOthers, nullptr},
        {15, Op::EditOthers, nullptr}, {0, Op::EditWithoutUid, nullptr}, {11, Op::EditWithoutUid, nullptr},

        {0, Op::Full, needFull},       {13, Op::Full, needFull},         {14, Op::Full, needFull},
        {15, Op::Full, nullptr},
    };
    for (const RequireCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " op " << int(c.op));
        GrantedRights granted({}, {5});
        if (c.level)
            granted.Set({5, 1010, c.level});
        // A list, so that a message shown twice would fail the comparison below.
        QStringList shown;
        const TRightsCheck check(granted, UserId, Firma5, [&](const QString &text) { shown.append(text); });
        const auto run = [&] {
            switch (c.op) {
            case Op::Append:
                check.RequireAppend(1010);
                break;
            case Op::EditOwn:
                check.RequireEdit(1010, UserId);
                break;
            case Op::EditOthers:
                check.RequireEdit(1010, OtherUserId);
                break;
            case Op::EditWithoutUid:
                check.RequireEdit(1010, std::nullopt);
                break;
            case Op::Full:
                check.RequireFull(1010);
                break;
            }
        };
        if (c.refusal) {
            EXPECT_THROW(run(), EAbort);
            EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.refusal)});
        } else {
            EXPECT_NO_THROW(run());
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

TEST_F(RightsCheck, RefusalNamesTheEntityOfTheInstallation)
{
    // Rebuilds the tree before the check, because the refusal takes the entity's name from it:
    // 1010 is Hotovost here, not Pokladna.
    CreateAccessControl(SubjectKind::Household);
    const GrantedRights granted({{5, 1010, 13}}, {5});
    QString shown;
    const TRightsCheck check(granted, UserId, TRightsCompany{5, akHousehold}, [&](const QString &t) { shown = t; });
    EXPECT_THROW(check.RequireEdit(1010, OtherUserId), EAbort);
    EXPECT_EQ(shown, QStringLiteral("Nemáte přístupové oprávnění\n'zápis a změna všech' pro Hotovost."));
}

// 7220 is read from set 1 although company 5 is open and the user's own. Level 12 is enough to
// append and too low for full.
TEST_F(RightsCheck, RequireOnCommonListsUsesCommonRightsInAnyCompany)
{
    const GrantedRights granted({{1, 7220, 12}}, {5});
    const TRightsCheck check(granted, UserId, Firma5, {});
    EXPECT_NO_THROW(check.RequireAppend(7220));
    EXPECT_THROW(check.RequireFull(7220), EAbort);
}

// The hook only shows the text; the exception is what stops the caller, so it has to come with an
// empty hook as well.
TEST_F(RightsCheck, RefusalWithoutHookStillAborts)
{
    const GrantedRights granted({}, {5});
    const TRightsCheck check(granted, UserId, Firma5, {});
    EXPECT_THROW(check.RequireFull(1010), EAbort);
}

// The tree decides before the grants do: level 15 on 9999 is stored in set 1 and still refused.
// With no entity there is no name, so the text falls back to the id.
TEST_F(RightsCheck, EntityOutsideTheTreeIsRefusedByItsId)
{
    const GrantedRights granted({{1, 9999, 15}});
    QString shown;
    const TRightsCheck check(granted, UserId, std::nullopt, [&](const QString &t) { shown = t; });
    EXPECT_THROW(check.RequireFull(9999), EAbort);
    EXPECT_EQ(shown, QStringLiteral("Nemáte přístupové oprávnění\n'bez omezení' pro 9999."));
}

// Positions in the list of right pictures: EMPTY, READ, FULL and SOME.
constexpr int Empty = 0, Read = 1, Full = 5, Some = 6;

struct SummaryCase
{
    const char *what;
    std::initializer_list<Grant> grants;
    int entity;
    int image;
};

// With levels offered, level and functions must agree for a plain picture: 15 with all functions
// is Full, 11 with none is Read, and the mixes in between are Some. No level at all is Some too,
// while a stored level 10 is Empty. Where only functions are offered, all give Full, none Empty
// and a part Some.
TEST_F(RightsCheck, SummaryPictureOfOneEntity)
{
    const SummaryCase cases[] = {
        {"full level and every function", {{1, 1070, 15}, {1, 1070, 251}, {1, 1070, 250}}, 1070, Full},
        {"full level without functions", {{1, 1070, 15}}, 1070, Some},
        {"read level without functions", {{1, 1070, 11}}, 1070, Read},
        {"read level with every function", {{1, 1070, 11}, {1, 1070, 251}, {1, 1070, 250}}, 1070, Some},
        {"some functions", {{1, 1070, 15}, {1, 1070, 250}}, 1070, Some},
        {"a mixed function counts as not granted", {{1, 1070, 11}, {1, 1070, 250, rsMixed}}, 1070, Read},
        {"nothing where levels are offered", {}, 1070, Some},
        {"no access level", {{1, 1070, 10}}, 1070, Empty},
        {"function only, granted", {{1, 1080, 101}}, 1080, Full},
        {"function only, not granted", {}, 1080, Empty},
        {"several functions, all granted", {{1, 110, 100}, {1, 110, 103}, {1, 110, 666}}, 110, Full},
        {"several functions, some granted", {{1, 110, 100}, {1, 110, 103}}, 110, Some},
    };
    for (const SummaryCase &c : cases) {
        const GrantedRights granted(c.grants);
        const TRightsCheck check(granted, UserId, std::nullopt, {});
        EXPECT_EQ(check.GetRightsImage(std::nullopt, Entity(c.entity)), c.image) << c.what;
    }
}

// The level's sentence comes first, then one for each granted function, joined by \r with none at
// the end. The order in which grants were stored cannot matter, since GetRightState is asked for
// one right at a time.
TEST_F(RightsCheck, SummaryHintListsLevelThenGrantedFunctions)
{
    const GrantedRights granted({{5, 1020, 14}, {5, 1020, 270}, {5, 1020, 251}}, {5});
    const TRightsCheck check(granted, UserId, Firma5, {});
    const TRightsSummary summary = check.GetRightsSummary(Firma5, Entity(1020));
    EXPECT_EQ(summary.Hint, QStringLiteral("Uživatel má právo prohlížet, přidávat další a opravovat všechny záznamy.\r"
                                           "Uživatel má právo použít funkci Export.\r"
                                           "Uživatel má právo použít funkci Import poštovních poukázek."));
    EXPECT_EQ(summary.ImageIndex, Some);
    EXPECT_EQ(check.GetRightsHint(Firma5, Entity(1080)), QString());
}

TEST_F(RightsCheck, ParentShowsWhatItsApplicableChildrenShow)
{
    // Full rights on the agendas of household books only.
    GrantedRights granted({}, {7});
    // Grants go to the children only; 1000 itself gets none, so its picture below has to come from
    // them.
    for (const int id : {1010, 1020, 1030, 1050, 1070, 1100, 1170}) {
        const TAccessEntity &e = Entity(id);
        granted.Set({7, id, 15});
        for (const TAccessRight *f : e.OfferedFunctions)
            granted.Set({7, id, f->Id});
    }
    granted.Set({7, 1180, 101});
    const TRightsCompany household{7, akHousehold};
    // Same company id, different kind: the stored grants are the same for both, and only the set
    // of applicable children changes.
    const TRightsCompany doubleEntry{7, akDoubleEntry};
    const TRightsCheck check(granted, UserId, household, {});
    EXPECT_EQ(check.GetRightsImage(household, Entity(1000)), Full);
    EXPECT_EQ(check.GetRightsImage(doubleEntry, Entity(1000)), Some) << "1110 and others have no rights";
    EXPECT_EQ(check.GetRightsImage(household, Entity(2000)), Some) << "no child applies to a household";
}

// Unlike GetRightsImage with no company, which reads the common set, the current summary leaves an
// entity that is not common blank until a company is open. So 1010 shows Empty although set 1
// grants it.
TEST_F(RightsCheck, CurrentSummaryWithoutCompanyOnlyForCommonEntities)
{
    const GrantedRights granted({{1, 1010, 15}, {1, 1010, 251}, {1, 1010, 250}, {1, 1010, 260}, {1, 7030, 102}});
    const TRightsCheck check(granted, UserId, std::nullopt, {});
    EXPECT_EQ(check.GetCurrentRightsImage(Entity(1010)), Empty);
    EXPECT_EQ(check.GetCurrentRightsHint(Entity(1010)), QString());
    EXPECT_EQ(check.GetCurrentRightsImage(Entity(7030)), Full);
    EXPECT_EQ(check.GetCurrentRightsHint(Entity(7030)), QStringLiteral("Uživatel má právo použít funkci Změnit."));

    // No company is listed for the user and 666 is missing, so company 5 is foreign and 1010 has
    // no rights; no level where levels are offered gives Some, not Empty.
    const TRightsCheck inFirma(granted, UserId, Firma5, {});
    EXPECT_EQ(inFirma.GetCurrentRightsImage(Entity(1010)), Some) << "company 5 grants nothing";
}

// Stores the defaults as plain grants under one company, which is also listed as the user's own.
// This includes the defaults of common entities, which HasRight would look for in set 1.
GrantedRights WithDefaults(TDefaultsFor who, int firma)
{
    GrantedRights granted({}, {firma});
    ForEachDefaultRight(AccessRoot(), who, [&](int entity, int right) { granted.Set({firma, entity, right}); });
    return granted;
}

// HasAllRights and HasSomeRight read the set of the company they are given even for common
// entities such as 110, whose defaults are stored here only under 5.
TEST_F(RightsCheck, AdministratorDefaultsGiveAllRightsEverywhere)
{
    const GrantedRights granted = WithDefaults(TDefaultsFor::Administrator, 5);
    const TRightsCheck check(granted, UserId, Firma5, {});
    std::function<void(const TAccessEntity &)> walk = [&](const TAccessEntity &e) {
        EXPECT_TRUE(check.HasAllRights(5, e)) << e.Id;
        EXPECT_TRUE(check.HasSomeRight(5, e)) << e.Id;
        for (const auto &child : e.Entities)
            walk(*child);
    };
    walk(AccessRoot());
    EXPECT_EQ(check.GetRightsImage(Firma5, Entity(1000)), Full);
}

// On 1010 a new user gets level 15 and function 260 but not 251, so not all rights; 6010 defaults
// to everything it offers, 7020 to nothing.
TEST_F(RightsCheck, NewUserDefaultsAreNarrower)
{
    const GrantedRights granted = WithDefaults(TDefaultsFor::NewUser, 5);
    const TRightsCheck check(granted, UserId, Firma5, {});
    EXPECT_TRUE(check.HasRight(1010, 15));
    EXPECT_TRUE(check.HasRight(1010, 260));
    EXPECT_FALSE(check.HasRight(1010, 251));
    EXPECT_FALSE(check.HasRightInFirma(5, 100, 1)) << "no default level on a group";
    EXPECT_FALSE(check.HasAllRights(5, Entity(1010)));
    EXPECT_TRUE(check.HasAllRights(5, Entity(6010)));
    EXPECT_FALSE(check.HasSomeRight(5, Entity(7020)));
    EXPECT_EQ(check.GetRightsImage(Firma5, Entity(1070)), Some) << "level 15 without export and import";
}

// With levels offered, the answer is true unless no access is stored: 10 on 1070 gives false,
// while 1010 without a record gives true. Where only functions are offered, one of them must be
// granted, as 101 is on 7040.
TEST_F(RightsCheck, SomeRightLooksAtNoAccessLevels)
{
    const GrantedRights granted({{5, 1070, 10}, {5, 7000, 0}, {5, 7040, 101}}, {5});
    const TRightsCheck check(granted, UserId, Firma5, {});
    EXPECT_FALSE(check.HasSomeRight(5, Entity(1070)));
    EXPECT_TRUE(check.HasSomeRight(5, Entity(1010))) << "no access is not granted there";
    EXPECT_FALSE(check.HasSomeRight(5, Entity(7000)));
    EXPECT_TRUE(check.HasSomeRight(5, Entity(7040)));
    EXPECT_FALSE(check.HasSomeRight(5, Entity(7030)));
}

} // namespace
