#include "app/map/MapHotSpots.h"
#include "app/map/TfmGrMapa.h"
#include "lib/util/ExIniFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

const TMapHotSpot &Spot(const char *name)
{
    for (const TMapHotSpot &spot : MapHotSpots())
        if (QLatin1String(spot.Name) == QLatin1String(name))
            return spot;
    throw std::logic_error(name);
}

// Everything is there and allowed: each row takes one thing away.
TMapEnvironment Everything()
{
    TMapEnvironment env;
    env.MenuItemActive = [](const QString &) { return true; };
    env.AgendaRegistered = [](const QString &) { return true; };
    env.CommandRegistered = [](const QString &) { return true; };
    env.HasRight = [](int, int right) { return right != 10; };
    env.FirmaOpen = true;
    env.KeepsBooks = true;
    env.DoubleEntry = true;
    return env;
}

struct AvailabilityRow
{
    const char *name;
    const char *spot;
    std::function<void(TMapEnvironment &)> change;
    bool available;
};

void PrintTo(const AvailabilityRow &row, std::ostream *os)
{
    *os << row.name;
}

class MapAvailability : public testing::TestWithParam<AvailabilityRow>
{};

TEST_P(MapAvailability, HotSpotAvailableOnlyWhenItsFunctionIs)
{
    TMapEnvironment env = Everything();
    GetParam().change(env);
    EXPECT_EQ(IsHotSpotAvailable(Spot(GetParam().spot), env), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(
    Map, MapAvailability,
    testing::Values(
        AvailabilityRow{"MenuItemActive", "NakupPrijemFaktury", [](TMapEnvironment &) {}, true},
        AvailabilityRow{
            "MenuItemHidden", "NakupPrijemFaktury",
            [](TMapEnvironment &e) { e.MenuItemActive = [](const QString &n) { return n != "miLPrijateFaktury"; }; },
            false},
        AvailabilityRow{"EitherPriceListItem", "ProdejCenik",
                        [](TMapEnvironment &e) { e.MenuItemActive = [](const QString &n) { return n == "miLCenik"; }; },
                        true},
        AvailabilityRow{"PostNever", "NakupPosta", [](TMapEnvironment &) {}, false},
        AvailabilityRow{
            "AgendaNotBuilt", "KancelarKnihaJizd",
            [](TMapEnvironment &e) { e.AgendaRegistered = [](const QString &c) { return c != "TfmKJizdy"; }; }, false},
        AvailabilityRow{"CommandNotRegistered", "MzdyTskFU",
                        [](TMapEnvironment &e) { e.CommandRegistered = [](const QString &) { return false; }; }, false},
        AvailabilityRow{"NoCompanyForTheAddressBook", "KancelarAdresar",
                        [](TMapEnvironment &e) { e.FirmaOpen = false; }, false},
        AvailabilityRow{"AddressBookDenied", "KancelarAdresar",
                        [](TMapEnvironment &e) {
                            e.HasRight = [](int entity, int right) { return entity == 6020 && right == 10; };
                        },
                        false},
        AvailabilityRow{"CalendarWithoutCompany", "KancelarKalendar", [](TMapEnvironment &e) { e.FirmaOpen = false; },
                        true},
        AvailabilityRow{"CalculatorAlways", "KancelarKalkulacka",
                        [](TMapEnvironment &e) {
                            e.FirmaOpen = false;
                            e.HasRight = [](int, int) { return false; };
                        },
                        true},
        AvailabilityRow{"HelpWithoutCompany", "SpravaNapoveda", [](TMapEnvironment &e) { e.FirmaOpen = false; }, true},
        AvailabilityRow{"CompanyChoiceWithoutCompany", "SpravaVyberFirmy",
                        [](TMapEnvironment &e) { e.FirmaOpen = false; }, true},
        AvailabilityRow{"CompanyChoiceWithoutManager", "SpravaVyberFirmy",
                        [](TMapEnvironment &e) { e.AgendaRegistered = [](const QString &) { return false; }; }, false},
        AvailabilityRow{"WagePostingSingleEntry", "MzdyID", [](TMapEnvironment &e) { e.DoubleEntry = false; },
                        false},
        AvailabilityRow{"WagePostingWithoutRight", "MzdyID",
                        [](TMapEnvironment &e) {
                            e.HasRight = [](int entity, int right) { return entity != 5050 && right != 10; };
                        },
                        false},
        AvailabilityRow{"HouseholdCashInFirmInstallation", "EkonomikaDUPokladna", [](TMapEnvironment &) {}, false},
        AvailabilityRow{"HouseholdCash", "EkonomikaDUPokladna",
                        [](TMapEnvironment &e) { e.Kind = SubjectKind::Household; }, true},
        AvailabilityRow{"TaxFormsNotForHouseholds", "KancelarTiskopisy",
                        [](TMapEnvironment &e) { e.Kind = SubjectKind::Household; }, false},
        AvailabilityRow{"OpeningBalancesNeedBooks", "EkonomikaUcPocatecniStavy",
                        [](TMapEnvironment &e) { e.KeepsBooks = false; }, false}),
    [](const testing::TestParamInfo<AvailabilityRow> &info) { return std::string(info.param.name); });

TEST(MapSheets, HouseholdsGetTheirOwnAccountingSheet)
{
    EXPECT_EQ(MapSheetIds(SubjectKind::Household).first(), QStringLiteral("IdEkonomikaDU"));
    EXPECT_EQ(MapSheetIds(SubjectKind::Firm).first(), QStringLiteral("IdEkonomikaUc"));
    EXPECT_EQ(MapSheetIds(SubjectKind::Firm).size(), 6);
    for (const TMapHotSpot &spot : MapHotSpots())
        EXPECT_NE(FindMapSheet(QString::fromLatin1(spot.Sheet)), nullptr) << spot.Name;
}

TEST(MapLabels, FollowTheKindOfSubjectAndTheBooks)
{
    TMapEnvironment env = Everything();
    EXPECT_EQ(HotSpotLabel(Spot("EkonomikaUcDenik"), env), QStringLiteral("Účetní deník"));
    env.DoubleEntry = false;
    EXPECT_EQ(HotSpotLabel(Spot("EkonomikaUcDenik"), env), QStringLiteral("Peněžní deník"));
    env.Kind = SubjectKind::Taxpayer;
    EXPECT_EQ(HotSpotLabel(Spot("SpravaNovaFirma"), env), QStringLiteral("Zavedení nového\npoplatníka"));
}

class MapWindowTest : public UsersFixture
{
protected:
    ScriptedMessages messages;
};

TEST_F(MapWindowTest, WithoutCompanyAndPicturesTheMapOpensWithGreyHotSpots)
{
    auto map = TForm::Create<TfmGrMapa>();
    TMapEnvironment env = Everything();
    env.FirmaOpen = false;
    map->SetEnvironment([env] { return env; });
    map->RefreshData();
    EXPECT_EQ(map->CurrentSheet(), QStringLiteral("IdSprava"));
    EXPECT_EQ(map->twNavig->topLevelItemCount(), 6);
    map->SelectSheet(QStringLiteral("IdKancelar"));
    EXPECT_FALSE(map->HotSpotButton(QStringLiteral("KancelarAdresar"))->isEnabled());
    EXPECT_TRUE(map->HotSpotButton(QStringLiteral("KancelarKalkulacka"))->isEnabled());
    EXPECT_FALSE(map->HotSpotButton(QStringLiteral("KancelarPosta"))->isEnabled());
    EXPECT_TRUE(map->HotSpotButton(QStringLiteral("KancelarKalkulacka"))->icon().isNull());
}

TEST_F(MapWindowTest, StoredSheetNoLongerListedSelectsNothing)
{
    {
        TExIniFile ini(TForm::Create<TfmGrMapa>()->GetUserIniName());
        ini.WriteString(QStringLiteral("GrMapa"), QStringLiteral("Slozka"), QStringLiteral("IdZrusena"));
        ini.UpdateFile();
    }
    auto map = TForm::Create<TfmGrMapa>();
    map->SetEnvironment(Everything);
    map->RefreshData();
    EXPECT_TRUE(map->CurrentSheet().isEmpty());
    EXPECT_EQ(map->twNavig->currentItem(), nullptr);
}

} // namespace
