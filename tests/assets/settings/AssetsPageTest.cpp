/*
 * Checks the asset page of the company settings in a double-entry and a single-entry company:
 * whether the posting panel is offered, and how the page saves and cancels changes. The test edits
 * the taParamMaj dataset instead of the page's fields, and the page has to notice those edits.
 */
#include "assets/DataModJ.h"
#include "assets/forms/AssetsModule.h"
#include "assets/settings/TfmJParametry.h"

#include "lib/datasets/FDBTable.h"
#include "tests/support/FirmaSettingsFixture.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using AssetsPageTest = FirmaSettingsFixture;

} // namespace

TEST_F(AssetsPageTest, ThePostingPanelIsForDoubleEntryAndThePageStoresTheOneRecord)
{
    const struct
    {
        const char *Name;
        const char *Typ;
        bool Panel;
    } rows[] = {{"double entry", "P", true}, {"single entry", "J", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inProgram(row.Typ, [&](TfmFirmaNastaveni &dialog) {
            auto &page = pageAt<TfmJParametry>(dialog, QStringLiteral("Majetek - Zpracování majetku"));
            // Visibility is asked relative to the page, so it does not matter whether the page
            // itself is on screen.
            EXPECT_EQ(page.paJParamUct->isVisibleTo(&page), row.Panel);
            TFTable &t = *AssetsModule()->taParamMaj;
            // The table starts empty, so the first save has to create the record.
            EXPECT_EQ(t.RecordCount(), 0);
            t.Edit();
            t.FieldByName(QStringLiteral("DoklRadaPZLeasMaj"))->SetAsString(QStringLiteral("lm"));
            t.FieldByName(QStringLiteral("UcetMDOdpisuHmMaj"))->SetAsString(QStringLiteral("551000"));
            EXPECT_TRUE(page.IsPageModified());
            messages->Answer(IDYES);
            EXPECT_TRUE(page.SavePage());
            EXPECT_FALSE(page.IsPageModified());
            t.Refresh();
            EXPECT_EQ(t.RecordCount(), 1);
            EXPECT_EQ(t.FieldByName(QStringLiteral("UcetMDOdpisuHmMaj"))->AsString(), QStringLiteral("551000"));
            t.Edit();
            t.FieldByName(QStringLiteral("DoklRadaPZLeasMaj"))->SetAsString(QStringLiteral("xx"));
            // Cancelling must bring back the saved lm, not the empty state from before the first
            // save.
            EXPECT_TRUE(page.CancelPage());
            EXPECT_EQ(t.FieldByName(QStringLiteral("DoklRadaPZLeasMaj"))->AsString(), QStringLiteral("lm"));
        });
    }
}
