/*
 * Checks the vehicle log page of the firm's settings: that an edit is noticed and saved, and that
 * the user's rights decide which lists are shown. Each test opens the settings dialog through the
 * fixture and works on the page inside the callback.
 */
#include "office/DataModK.h"
#include "office/forms/OfficeModule.h"
#include "office/settings/TfmLFirmaKancelar.h"

#include "app/AgendaRegistry.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/FirmaSettingsFixture.h"

#include <QToolButton>

namespace {

using OfficePageTest = FirmaSettingsFixture;

} // namespace

TEST_F(OfficePageTest, TheVehicleLogPageKeepsVehiclesAndTrips)
{
    inProgram("H", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaKancelar>(dialog, QStringLiteral("Kniha jízd"));
        EXPECT_EQ(page.GetFirstControl(), page.Block(QStringLiteral("Auta"))->Grid);
        TFTable &auta = *OfficeModule()->taAuta;
        auta.Append();
        auta.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QStringLiteral("FAB"));
        auta.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Fabia"));
        // The appended row has not been posted yet, and still it must count as a change. SavePage
        // then has to store it, which the search below confirms.
        EXPECT_TRUE(page.IsPageModified());
        EXPECT_TRUE(page.SavePage());
        EXPECT_FALSE(page.IsPageModified());
        EXPECT_TRUE(auta.Locate(QStringLiteral("Vozidlo"), QStringLiteral("FAB")));
        for (const char *name : {"Auta", "Cesty"}) {
            TCodeListBlock *block = page.Block(QString::fromLatin1(name));
            // The button follows the registration of its list's agenda, so the test holds whether
            // or not that agenda is registered.
            EXPECT_EQ(block->Button->isEnabled(), IsAgendaRegistered(block->ListForm)) << name;
        }
    });
}

TEST_F(OfficePageTest, TripsTheUserMayNotSeeAreHidden)
{
    // The right is changed before inProgram opens the dialog.
    beforeDialog = [] { CurrentUser().SetRightState(CommonRightsFirma, 6120, rsGranted, rlNoAccess); };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaKancelar>(dialog, QStringLiteral("Kniha jízd"));
        EXPECT_TRUE(page.Block(QStringLiteral("Auta"))->Grid->isVisibleTo(&page));
        // isVisibleTo asks whether the control would show if the page did, so the result does not
        // depend on the page being on screen.
        EXPECT_FALSE(page.Block(QStringLiteral("Cesty"))->Grid->isVisibleTo(&page));
        EXPECT_FALSE(page.Block(QStringLiteral("Cesty"))->Button->isVisibleTo(&page));
    });
    beforeDialog = [] { CurrentUser().SetRightState(CommonRightsFirma, 6120, rsNotGranted, rlNoAccess); };
}
