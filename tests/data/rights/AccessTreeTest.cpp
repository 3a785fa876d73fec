/*
 * Checks the built-in list of access rights and the tree of entities they are granted on: ids,
 * order, names, parents, offered and default rights. CreateAccessControl builds both as global
 * state for one subject kind, and AccessRoot and AccessRights throw while nothing is built, so the
 * fixture builds them before each of its tests and frees them after. The tests look entities up by
 * id or visit the whole tree through Walk, which hands over an entity together with its parent's
 * id.
 */
#include "data/rights/AccessControl.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

using enum TAccountingKind;

class AccessTree : public testing::Test
{
protected:
    void SetUp() override { CreateAccessControl(SubjectKind::Firm); }
    void TearDown() override { FreeAccessControl(); }

    // Throws instead of returning null, so gtest reports the running test as failed on a missing
    // id and goes on with the next one.
    static const TAccessEntity &Entity(int id)
    {
        const TAccessEntity *entity = AccessRoot().FindById(id);
        if (!entity)
            throw std::runtime_error("entity missing");
        return *entity;
    }

    // Depth first, parent before children, siblings in stored order. The parent's id is passed
    // down in the recursion; the entity where the walk starts gets 0, which the tests read as
    // having no parent.
    static void Walk(const TAccessEntity &entity, const std::function<void(const TAccessEntity &, int)> &visit,
                     int parentId = 0)
    {
        visit(entity, parentId);
        for (const auto &child : entity.Entities)
            Walk(*child, visit, entity.Id);
    }

    // Gives 0 for the root, from Walk's default, and -1 for an id that is not in the tree, so the
    // two cases stay apart. It scans the whole tree and relies on ids being unique.
    static int ParentOf(int id)
    {
        int parent = -1;
        Walk(AccessRoot(), [&](const TAccessEntity &e, int p) {
            if (e.Id == id)
                parent = p;
        });
        return parent;
    }
};

QList<int> Ids(const TAccessRights &rights)
{
    QList<int> ids;
    for (const TAccessRight *right : rights)
        ids.append(right->Id);
    return ids;
}

TEST_F(AccessTree, RightsAreTheTwentyOneInOrderWithTheirPictures)
{
    const QList<int> order{0,   1,   10,  11,  12,  13,  14,  15,  100, 101, 102,
                           103, 200, 250, 251, 260, 270, 300, 301, 666, 66};
    EXPECT_EQ(Ids(AccessRights()), order);

    // A right's ImageIndex is a position in this list, so the names and their order belong
    // together: right 11 has index 1, which is READ, and 15 has index 5, FULL.
    const QStringList pictures{"EMPTY", "READ", "READAPPEND", "READAPPENDEDITSELF", "READAPPENDEDITALL",
                               "FULL",  "SOME"};
    EXPECT_EQ(AccessRightImages().Names(), pictures);

    const struct
    {
        const char *name;
        int id;
        int image;
    } images[] = {{"no right: empty", 0, 0},
                  {"everything: full", 1, 5},
                  {"no access: empty", 10, 0},
                  {"read", 11, 1},
                  {"read and append", 12, 2},
                  {"edit own records", 13, 3},
                  {"edit all records", 14, 4},
                  {"full access", 15, 5},
                  {"mixed: some", 66, 6},
                  {"a function has no picture", 101, -1},
                  {"access to all has no picture", 666, -1}};
    for (const auto &c : images) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccessRights().FindById(c.id)->ImageIndex, c.image) << c.id;
    }
    // An unknown id must give null, not a neighbour: 2 lies between the existing 1 and 10.
    EXPECT_EQ(AccessRights().FindById(2), nullptr);
}

// GetPlainCaption drops the & that marks the accelerator and leaves the rest: "v&šech" becomes
// "všech". Caption itself must still hold the mark, so a row compares both.
TEST_F(AccessTree, CaptionsLoseTheirAccelerator)
{
    const struct
    {
        const char *name;
        int id;
        const char *caption;
        const char *plain;
    } cases[] = {
        {"accelerator inside a word", 14, "zápis a změna v&šech", "zápis a změna všech"},
        {"no accelerator", 301, "vytisknout", "vytisknout"},
        {"accelerator on an accented letter", 13, "zápis a zm&ěna vlastních", "zápis a změna vlastních"},
        {"access to all", 666, "povolit p&řístup ke všem", "povolit přístup ke všem"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TAccessRight *right = AccessRights().FindById(c.id);
        EXPECT_EQ(right->Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(right->GetPlainCaption(), QString::fromUtf8(c.plain));
    }
    // The root offers 0 where a list such as 1020 offers 10; both must explain themselves with the
    // same hint.
    EXPECT_EQ(AccessRights().FindById(0)->Hint, AccessRights().FindById(10)->Hint);
    EXPECT_EQ(AccessRights().FindById(66)->Hint, QStringLiteral("Uživatel má kombinaci práv."));
}

// FindById and the helpers above know an entity by its id alone, so a duplicate would hide one of
// the two.
TEST_F(AccessTree, HoldsEightyNineEntitiesWithUniqueIdsAndKnownRights)
{
    QSet<int> ids;
    int below = 0;
    Walk(AccessRoot(), [&](const TAccessEntity &e, int parentId) {
        EXPECT_FALSE(ids.contains(e.Id)) << e.Id;
        ids.insert(e.Id);
        if (parentId != 0) {
            ++below;
            EXPECT_NE(AccessRoot().FindById(parentId), nullptr) << e.Id;
        }
        for (const TAccessRights *list : {&e.OfferedLevels, &e.OfferedFunctions, &e.UserDefaultLevels,
                                          &e.UserDefaultFunctions, &e.AdminDefaultLevels, &e.AdminDefaultFunctions}) {
            // Compares addresses, not ids: the lists must point to the shared objects of
            // AccessRights, so that a right has one caption, hint and picture wherever it is
            // offered.
            for (const TAccessRight *right : *list)
                EXPECT_EQ(AccessRights().FindById(right->Id), right) << e.Id;
        }
        // Every default is offered.
        for (const TAccessRight *r : e.UserDefaultLevels)
            EXPECT_TRUE(e.OfferedLevels.Contains(r->Id)) << e.Id;
        for (const TAccessRight *r : e.AdminDefaultLevels)
            EXPECT_TRUE(e.OfferedLevels.Contains(r->Id)) << e.Id;
        for (const TAccessRight *r : e.UserDefaultFunctions)
            EXPECT_TRUE(e.OfferedFunctions.Contains(r->Id)) << e.Id;
        for (const TAccessRight *r : e.AdminDefaultFunctions)
            EXPECT_TRUE(e.OfferedFunctions.Contains(r->Id)) << e.Id;
    });
    EXPECT_EQ(below, 89);
}

TEST_F(AccessTree, RootIsTheNamelessGroup)
{
    const TAccessEntity &root = AccessRoot();
    EXPECT_EQ(root.Id, 1);
    EXPECT_EQ(root.GetName(), QStringLiteral("xxx"));
    EXPECT_FALSE(root.Common);
    EXPECT_TRUE(root.AccountingKinds.IsEmpty());
    EXPECT_EQ(Ids(root.OfferedLevels), (QList<int>{0, 1}));
    EXPECT_EQ(Ids(root.AdminDefaultLevels), (QList<int>{1}));
    QList<int> top;
    for (const auto &child : root.Entities)
        top.append(child->Id);
    // The order is that of the stored children, not of the numbers: 8000 stands before 6000.
    // Sorting the children would break this.
    EXPECT_EQ(top, (QList<int>{100, 1000, 2000, 4000, 5000, 8000, 6000, 7000}));
}

struct SpotCheck
{
    int id;
    const char *name;
    // Id of the expected parent, which cannot be read from the entity's number: 7020 hangs under
    // 100, and 8110 under 8100, not directly under 8000.
    int under;
    bool common;
    TAccountingKinds kinds;
    // Compared in order, so {251, 250} and {250, 251} are different expectations.
    QList<int> levels, functions, userLevels, userFunctions, adminLevels, adminFunctions;
};

// The rows differ in what they offer: 1020 has levels and functions, 110 functions only, 7000
// levels only. A new user's defaults can be narrower than the administrator's: on 1020 the user
// gets functions 200 and 260, the administrator all five.
TEST_F(AccessTree, EntitiesAreThoseOfTheList)
{
    const QList<int> lv{10, 11, 12, 13, 14, 15};
    const SpotCheck cases[] = {
        {110,
         "Správce firem",
         100,
         true,
         {akSingleEntry, akDoubleEntry, akHousehold},
         {},
         {100, 103, 666},
         {},
         {100, 103},
         {},
         {100, 103, 666}},
        {1020,
         "Bankovní výpisy",
         1000,
         false,
         {akSingleEntry, akDoubleEntry, akHousehold},
         lv,
         {251, 250, 270, 200, 260},
         {15},
         {200, 260},
         {15},
         {251, 250, 270, 200, 260}},
        {1170,
         "Sloupce peněžního deníku",
         1000,
         false,
         {akSingleEntry, akHousehold},
         lv,
         {251, 250},
         {15},
         {},
         {15},
         {251, 250}},
        {5220, "Docházka", 5000, false, {akSingleEntry, akDoubleEntry}, lv, {251, 250}, {15}, {}, {15}, {251, 250}},
        {6010,
         "Tiskopisy",
         6000,
         false,
         {akSingleEntry, akDoubleEntry},
         {},
         {100, 102, 301, 103, 300, 251, 250},
         {},
         {100, 102, 301, 103, 300, 251, 250},
         {},
         {100, 102, 301, 103, 300, 251, 250}},
        {6050,
         "Kalendář",
         6000,
         true,
         {akSingleEntry, akDoubleEntry, akHousehold},
         lv,
         {251, 250},
         {15},
         {},
         {15},
         {251, 250}},
        {7000, "Ostatní", 1, false, {akSingleEntry, akDoubleEntry, akHousehold}, {0, 1}, {}, {}, {}, {1}, {}},
        {7020,
         "Správce uživatelů",
         100,
         true,
         {akSingleEntry, akDoubleEntry, akHousehold},
         {},
         {100, 102, 103},
         {},
         {},
         {},
         {100, 102, 103}},
        {8110,
         "Klasifikace",
         8100,
         false,
         {akSingleEntry, akDoubleEntry, akHousehold},
         lv,
         {251, 250},
         {15},
         {},
         {15},
         {251, 250}},
        {7240,
         "Finanční úřady",
         7200,
         true,
         {akSingleEntry, akDoubleEntry, akHousehold},
         lv,
         {251, 250},
         {15},
         {},
         {15},
         {251, 250}},
    };
    for (const SpotCheck &c : cases) {
        SCOPED_TRACE(c.id);
        const TAccessEntity &e = Entity(c.id);
        EXPECT_EQ(e.GetName(), QString::fromUtf8(c.name));
        EXPECT_EQ(ParentOf(c.id), c.under);
        EXPECT_EQ(e.Common, c.common);
        EXPECT_EQ(e.AccountingKinds, c.kinds);
        EXPECT_EQ(Ids(e.OfferedLevels), c.levels);
        EXPECT_EQ(Ids(e.OfferedFunctions), c.functions);
        EXPECT_EQ(Ids(e.UserDefaultLevels), c.userLevels);
        EXPECT_EQ(Ids(e.UserDefaultFunctions), c.userFunctions);
        EXPECT_EQ(Ids(e.AdminDefaultLevels), c.adminLevels);
        EXPECT_EQ(Ids(e.AdminDefaultFunctions), c.adminFunctions);
    }
}

// The search starts with the receiver itself, so the root finds its own id 1. It stays inside the
// receiver's subtree: 8110 is found from 8000 but not from 6000. The result points into the tree,
// which is why addresses can be compared.
TEST_F(AccessTree, FindByIdReachesEveryDepthAndNothingElse)
{
    EXPECT_EQ(AccessRoot().FindById(1), &AccessRoot());
    EXPECT_EQ(AccessRoot().FindById(2010), nullptr);
    EXPECT_EQ(AccessRoot().FindById(9999), nullptr);
    const TAccessEntity *classification = AccessRoot().FindById(8110);
    ASSERT_NE(classification, nullptr);
    EXPECT_EQ(classification->Id, 8110);
    EXPECT_EQ(Entity(8000).FindById(8110), classification);
    EXPECT_EQ(Entity(6000).FindById(8110), nullptr);
}

// Having children does not make an entity a group: 1000 is the parent of 1020, yet IsGroup must be
// false for it.
TEST_F(AccessTree, OnlyRootAndTwoEntitiesAreGroups)
{
    Walk(AccessRoot(),
         [](const TAccessEntity &e, int) { EXPECT_EQ(e.IsGroup(), e.Id == 1 || e.Id == 100 || e.Id == 7000) << e.Id; });
}

// Applicability compares the company's kind with the entity's AccountingKinds: 1170 lists single
// entry and household, so it applies to companies 5 and 7 here and not to 6.
TEST_F(AccessTree, ApplicabilityFollowsTheKindOfBooks)
{
    const TRightsCompany single{5, akSingleEntry};
    const TRightsCompany doubleEntry{6, akDoubleEntry};
    const TRightsCompany household{7, akHousehold};
    const struct
    {
        const char *name;
        TRightsCompany company;
        QList<int> yes;
        QList<int> no;
    } cases[] = {
        {"double entry", doubleEntry, {1110}, {1160, 1170}},
        {"single entry", single, {1160, 1170}, {1110, 1120, 1130, 1140}},
        {"household",
         household,
         {1170, 6040, 5030, 5035, 5040, 5050, 5060, 5100, 5110, 5210},
         {1040, 1080, 1090, 1110, 1120, 1130, 1140, 1150, 1160, 2000, 2015,
          2030, 2040, 4000, 4010, 4020, 5000, 5010, 5020, 5220, 6010}},
        // Common entities belong to no company, wherever they hang in the tree.
        {"common entities", single, {}, {100, 110, 6050, 7030, 7050, 7060, 7070, 7200, 7210, 7240}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : c.yes)
            EXPECT_TRUE(Entity(id).IsApplicable(c.company)) << id << " kind " << int(c.company.AccountingKind);
        for (const int id : c.no)
            EXPECT_FALSE(Entity(id).IsApplicable(c.company)) << id << " kind " << int(c.company.AccountingKind);
    }
}

// Company id 1 holds the common rights. With it, or with no company, neither the kind nor Common
// restricts anything: 1110 applies under {1, akHousehold} although it does not apply to household
// company 7 above.
TEST_F(AccessTree, CommonRightsSpanTheWholeTree)
{
    Walk(AccessRoot(), [](const TAccessEntity &e, int) {
        EXPECT_TRUE(e.IsApplicable(std::nullopt)) << e.Id;
        EXPECT_TRUE(e.IsApplicable(TRightsCompany{1, akHousehold})) << e.Id;
    });
}

TEST_F(AccessTree, NamesFollowTheSubjectKind)
{
    const struct
    {
        const char *name;
        int id;
        const char *firm;
        const char *household;
        const char *taxpayer;
    } cases[] = {
        {"companies manager", 110, "Správce firem", "Správce domácností", "Správce poplatníků"},
        {"cash book", 1010, "Pokladna", "Hotovost", "Pokladna"},
        {"receivables and payables", 1050, "Pohledávky a závazky", "Plánované příjmy a výdaje", "Pohledávky a závazky"},
        {"company settings", 7010, "Nastavení firmy", "Nastavení domácnosti", "Nastavení poplatníka"},
        {"jobs or persons", 7160, "Zakázky", "Osoby", "Zakázky"},
        {"the same in every kind", 7220, "Obce", "Obce", "Obce"},
    };
    const struct
    {
        const char *name;
        SubjectKind kind;
        int column;
    } kinds[] = {{"firm", SubjectKind::Firm, 0},
                 {"household", SubjectKind::Household, 1},
                 {"taxpayer", SubjectKind::Taxpayer, 2}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.name);
        // Replaces the tree that SetUp built, so entities have to be looked up again after it; a
        // reference taken before would belong to the old tree. TearDown frees the last one.
        CreateAccessControl(k.kind);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const char *names[] = {c.firm, c.household, c.taxpayer};
            EXPECT_EQ(Entity(c.id).GetName(), QString::fromUtf8(names[k.column])) << c.id;
        }
    }
}

// A plain TEST, since the fixture would build the tree first. Freeing at the start makes the
// result independent of the tests that ran before, and must also work when there is nothing to
// free.
TEST(AccessControlLifetime, AccessBeforeCreationIsAnError)
{
    FreeAccessControl();
    EXPECT_THROW(AccessRoot(), Exception);
    EXPECT_THROW(AccessRights(), Exception);
}

// Only capital H, J and C select household or single entry; whatever else comes, even an empty
// string or a small letter, falls back to double entry.
TEST(AccountingKind, ComesFromTheOrganisationTypeLetter)
{
    const struct
    {
        const char *name;
        const char *type;
        TAccountingKind kind;
    } cases[] = {
        {"household", "H", akHousehold},
        {"single entry", "J", akSingleEntry},
        {"single entry, small business", "C", akSingleEntry},
        {"double entry", "P", akDoubleEntry},
        {"double entry, small business", "N", akDoubleEntry},
        {"double entry, budget body", "V", akDoubleEntry},
        {"an unknown letter", "X", akDoubleEntry},
        {"no letter", "", akDoubleEntry},
        {"a small j is no single entry", "j", akDoubleEntry},
        {"a small h is no household", "h", akDoubleEntry},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountingKindOfType(QString::fromLatin1(c.type)), c.kind) << c.type;
    }
}

} // namespace
