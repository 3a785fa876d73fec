#include "data/SubjectNouns.h"
#include "data/PrgParam.h"

#include <gtest/gtest.h>

namespace {

struct NounRow
{
    int grammaticalCase;
    const char *firm, *household, *taxpayer, *firmPlural, *householdPlural, *taxpayerPlural;
};

const NounRow Nouns[] = {
    {1, "firma", "domácnost", "poplatník", "firmy", "domácnosti", "poplatníci"},
    {2, "firmy", "domácnosti", "poplatníka", "firem", "domácností", "poplatníků"},
    {3, "firmě", "domácnosti", "poplatníkovi", "firmám", "domácnostem", "poplatníkům"},
    {4, "firmu", "domácnost", "poplatníka", "firmy", "domácnosti", "poplatníky"},
    {5, "firmo", "domácnosti", "poplatníku", "firmy", "domácnosti", "poplatníci"},
    {6, "firmě", "domácnosti", "poplatníkovi", "firmách", "domácnostech", "poplatnících"},
    {7, "firmou", "domácností", "poplatníkem", "firmami", "domácnostmi", "poplatníky"},
};

TEST(SubjectNoun, EveryCaseOfEveryKind)
{
    for (const NounRow &r : Nouns) {
        const int c = r.grammaticalCase;
        EXPECT_EQ(SubjectNoun(SubjectKind::Firm, c), QString::fromUtf8(r.firm)) << c;
        EXPECT_EQ(SubjectNoun(SubjectKind::Household, c), QString::fromUtf8(r.household)) << c;
        EXPECT_EQ(SubjectNoun(SubjectKind::Taxpayer, c), QString::fromUtf8(r.taxpayer)) << c;
        EXPECT_EQ(SubjectNounPlural(SubjectKind::Firm, c), QString::fromUtf8(r.firmPlural)) << c;
        EXPECT_EQ(SubjectNounPlural(SubjectKind::Household, c), QString::fromUtf8(r.householdPlural)) << c;
        EXPECT_EQ(SubjectNounPlural(SubjectKind::Taxpayer, c), QString::fromUtf8(r.taxpayerPlural)) << c;
    }
}

TEST(SubjectNoun, OtherCaseNumbersGiveEmptyText)
{
    for (int c : {0, 8, -1}) {
        EXPECT_TRUE(SubjectNoun(SubjectKind::Taxpayer, c).isEmpty()) << c;
        EXPECT_TRUE(SubjectNounPlural(SubjectKind::Household, c).isEmpty()) << c;
    }
}

TEST(SubjectNoun, InstallationKindIsFirmByDefault)
{
    const TBoPrgParam param(QStringLiteral("/opt/tovrel"), {QStringLiteral("tovrel")});
    EXPECT_EQ(GetSubjectNoun(2), QStringLiteral("firmy"));
    EXPECT_EQ(GetSubjectNounPlural(7), QStringLiteral("firmami"));
    EXPECT_TRUE(GetSubjectNoun(8).isEmpty());
    EXPECT_TRUE(GetSubjectNounPlural(0).isEmpty());
}

} // namespace
