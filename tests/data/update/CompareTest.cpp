#include "data/update/TUpdater.h"
#include "data/update/UpdateLists.h"
#include "tests/data/update/UpdateFixture.h"

// Which definitions a search offers, compared with the installed ones.
struct DefCase
{
    const char *name;
    std::optional<ListRow> local;
    ListRow server;
    bool allForms = false;
    bool langVersions = false;
    bool groupSelected = true;
    bool offered = true;
    bool onlyPeriod = false;
    int velikostAll = 0;
};

class CompareDefinitionsTest : public ::testing::TestWithParam<DefCase>
{};

namespace {

ListRow Def(int verze, int rep, const QDate &doDate = QDate(), const QString &variants = QString(),
            bool bezTisku = false)
{
    ListRow row = [] {
        ListRow r(DefsColumns().size());
        return r;
    }();
    using namespace DefsCol;
    row[DefID] = QStringLiteral("DPH");
    row[Verze] = verze;
    row[VerzeRep] = rep;
    row[Skupina] = QStringLiteral("Daně");
    row[PlatnostOd] = QDate(2006, 1, 1);
    if (doDate.isValid())
        row[PlatnostDo] = doDate;
    if (!variants.isEmpty())
        row[VariantySestav] = variants;
    row[BezTisku] = bezTisku;
    row[Velikost] = 10;
    row[VelikostReport] = 20;
    row[VelikostReportVariants] = 5;
    return row;
}

} // namespace

TEST_P(CompareDefinitionsTest, Offers)
{
    const DefCase &c = GetParam();
    TUpdateReport report;
    TUpdater u(TUpdateFolders(QStringLiteral("/nonexistent")), report);
    u.Year = 2006;
    u.AllForms = c.allForms;
    u.LangVersions = c.langVersions;
    u.Groups.Table.Rows = {{QStringLiteral("Daně"), c.groupSelected}};
    if (c.local)
        u.LocalDefs.Rows = {*c.local};
    u.UpdDefs.Rows = {c.server};
    u.CompareDefinitions();
    ASSERT_EQ(u.SelectDefs.size(), c.offered ? 1u : 0u);
    if (c.offered) {
        EXPECT_EQ(u.SelectDefs.front().OnlyPeriod, c.onlyPeriod);
        EXPECT_EQ(u.SelectDefs.front().VelikostAll(), c.velikostAll);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareDefinitionsTest,
    ::testing::Values(
        DefCase{"SameVersionsAndDates", Def(3, 2), Def(3, 2), false, false, true, false},
        DefCase{"OnlyNewEndOfValidity", Def(3, 2), Def(3, 2, QDate(2007, 12, 31)), false, false, true, true, true, 0},
        DefCase{"AllFormsOffersUnchanged", Def(3, 2), Def(3, 2), true, false, true, true, false, 30},
        DefCase{"NewVersionSameReport", Def(3, 2), Def(4, 2), false, false, true, true, false, 10},
        DefCase{"NewReport", Def(3, 2), Def(3, 3), false, false, true, true, false, 30},
        DefCase{"NewButExpiredBeforeTheYear", std::nullopt, Def(1, 0, QDate(2005, 12, 31)), false, false, true, false},
        DefCase{"NewOpenEnded", std::nullopt, Def(1, 0), false, false, true, true, false, 30},
        DefCase{"ChangedButExpired", Def(1, 0), Def(2, 0, QDate(2005, 12, 31)), false, false, true, false},
        DefCase{"GroupNotSelected", std::nullopt, Def(1, 0), false, false, false, false},
        DefCase{"VariantsWithLanguageVersions", std::nullopt, Def(1, 1, QDate(), "EN"), false, true, true, true, false,
                35},
        DefCase{"VariantsWithoutLanguageVersions", std::nullopt, Def(1, 1, QDate(), "EN"), false, false, true, true,
                false, 30},
        DefCase{"WithoutPrintedReport", std::nullopt, Def(1, 1, QDate(), QString(), true), false, false, true, true,
                false, 10}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CompareDefinitions, GroupUnknownToTheSelectionIsOffered)
{
    TUpdateReport report;
    TUpdater u(TUpdateFolders(QStringLiteral("/nonexistent")), report);
    u.Groups.Table.Rows = {{QStringLiteral("Mzdy"), false}};
    u.UpdDefs.Rows = {Def(1, 0)};
    u.CompareDefinitions();
    EXPECT_EQ(u.SelectDefs.size(), 1u);
}

TEST(CompareLists, OffersNewerAndUnknownLists)
{
    TUpdateReport report;
    TUpdater u(TUpdateFolders(QStringLiteral("/nonexistent")), report);
    u.LocalLists.Rows = {UpdateFixture::List(1, QStringLiteral("KURZY"), 2),
                         UpdateFixture::List(2, QStringLiteral("PSC"), 1)};
    u.UpdLists.Rows = {UpdateFixture::List(1, QStringLiteral("KURZY"), 2),
                       UpdateFixture::List(2, QStringLiteral("PSC"), 3),
                       UpdateFixture::List(3, QStringLiteral("BANKY"), 1)};
    u.CompareLists();
    ASSERT_EQ(u.SelectLists.size(), 2u);
    EXPECT_EQ(u.SelectLists.at(0).Seznam(), QStringLiteral("PSC"));
    EXPECT_EQ(u.SelectLists.at(1).Seznam(), QStringLiteral("BANKY"));
}

TEST(CompareProgramModules, OffersByTheInstalledVersionInReverseOrder)
{
    TUpdateReport report;
    TUpdater u(TUpdateFolders(QStringLiteral("/opt/tovrel")), report);
    QStringList asked;
    u.FileVersion = [&](const QString &file) {
        asked.append(file);
        return file.endsWith(u"tovrel") ? QStringLiteral("8.1.4.0") : QString();
    };
    auto module = [](const QString &name, const QString &program, const QString &path, const QString &version) {
        ListRow r(PrgsColumns().size());
        r[PrgsCol::UpdateName] = name;
        r[PrgsCol::ProgramName] = program;
        r[PrgsCol::Path] = path;
        r[PrgsCol::Version] = version;
        r[PrgsCol::TestMinor] = true;
        return r;
    };
    u.UpdPrgs.Rows = {module("jadro", "tovrel", QString(), "8.2.0.0"),
                      module("tisk", "tisk.so", "moduly\\tisk", "0.0.1.0"),
                      module("novy", "novy.so", QString(), "9.0.0.0")};
    u.CompareProgramModules();
    ASSERT_EQ(u.SelectPrgs.size(), 2u);
    EXPECT_EQ(u.SelectPrgs.at(0).at(PrgsCol::UpdateName).toString(), QStringLiteral("tisk"));
    EXPECT_EQ(u.SelectPrgs.at(1).at(PrgsCol::UpdateName).toString(), QStringLiteral("jadro"));
    EXPECT_TRUE(asked.contains(QStringLiteral("/opt/tovrel/moduly/tisk/tisk.so")));
}
