#include "reports/designer/OwnReportControls.h"

#include "tests/support/ScriptedMessages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {
const TDesignDataSets twoDataSets = {
    {QStringLiteral("dsCenik"),
     {{QStringLiteral("Ean"), QStringLiteral("Kód EAN")}, {QStringLiteral("Nazev"), QStringLiteral("Název")}}},
    {QStringLiteral("dsSklad"), {{QStringLiteral("KodEan"), QStringLiteral("Kód EAN")}}}};

struct FactoryRow
{
    const char *name;
    int code;
    bool withData;
    std::optional<TControlKind> kind; // none: nothing is placed
    double width, height;             // mm
    const char *dataSet;
    bool told; // "No Databases Available"
};

class OwnControlFactory : public ::testing::TestWithParam<FactoryRow>
{};
} // namespace

TEST_P(OwnControlFactory, PlacesTheToolsControlOrNothing)
{
    const FactoryRow &row = GetParam();
    ScriptedMessages messages;
    const std::optional<TReportControl> c =
        CreateOwnControl(row.code, row.withData ? twoDataSets : TDesignDataSets{}, 12, 3);
    ASSERT_EQ(c.has_value(), row.kind.has_value());
    EXPECT_EQ(messages.Asked().size(), row.told ? 1u : 0u);
    if (row.told)
        EXPECT_EQ(messages.Last().Text, QStringLiteral("No Databases Available"));
    if (!c)
        return;
    EXPECT_EQ(c->Kind, *row.kind);
    EXPECT_EQ(c->Left, 12);
    EXPECT_EQ(c->Top, 3);
    EXPECT_NEAR(c->Width, row.width, 0.05);
    EXPECT_NEAR(c->Height, row.height, 0.05);
    EXPECT_EQ(c->DataSet, QString::fromLatin1(row.dataSet));
}

INSTANTIATE_TEST_SUITE_P(
    Designer, OwnControlFactory,
    ::testing::Values(
        // 113 × 79 and 100 × 100 screen pixels of the designer.
        FactoryRow{"DataBarcodeTakesTheFirstDataSet", ToolDBBarcode, true, TControlKind::DBBarcode, 29.9, 20.9,
                   "dsCenik", false},
        FactoryRow{"DataBarcodeWithoutDataIsNotPlaced", ToolDBBarcode, false, std::nullopt, 0, 0, "", true},
        FactoryRow{"Barcode", ToolBarcode, false, TControlKind::Barcode, 29.9, 20.9, "", false},
        FactoryRow{"RoundedRectangle", ToolRoundRect, true, TControlKind::RoundRect, 26.5, 26.5, "", false},
        FactoryRow{"OtherCode", 104, true, std::nullopt, 0, 0, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
TReportControl ofKind(TControlKind kind)
{
    TReportControl c;
    c.Kind = kind;
    return c;
}

struct DispatchRow
{
    const char *name;
    TControlKind kind;
    const char *title; // nullptr: not handled, the designer edits the control itself
};

class OwnDialogDispatch : public ::testing::TestWithParam<DispatchRow>
{};
} // namespace

TEST_P(OwnDialogDispatch, OpensTheKindsOwnDialogOrLeavesItToTheDesigner)
{
    const auto dialog = OwnPropertyDialog(ofKind(GetParam().kind), {}, nullptr);
    if (!GetParam().title) {
        EXPECT_FALSE(dialog);
        return;
    }
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Designer, OwnDialogDispatch,
                         ::testing::Values(DispatchRow{"DataBarcode", TControlKind::DBBarcode, "Datafield"},
                                           DispatchRow{"Barcode", TControlKind::Barcode, "Barcode "},
                                           DispatchRow{"RoundedRectangle", TControlKind::RoundRect,
                                                       "Zaoblený obdélník"},
                                           DispatchRow{"Label", TControlKind::Label, nullptr},
                                           DispatchRow{"Expression", TControlKind::Expression, nullptr},
                                           DispatchRow{"Shape", TControlKind::Shape, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OwnDialogs, RoundRectangleStartsAtTheWholeOutline)
{
    TReportControl c = ofKind(TControlKind::RoundRect);
    c.Style = TStyleRect::srTopLine;
    c.Width = 40;
    c.Height = 12;
    const auto dialog = OwnPropertyDialog(c, {}, nullptr);
    const TReportControl result = dialog->Result();
    EXPECT_EQ(result.Style, TStyleRect::srBothLine);
    // The dialog leaves the control's size alone.
    EXPECT_EQ(result.Width, 40);
    EXPECT_EQ(result.Height, 12);
}

TEST(OwnDialogs, BarcodeTextFollowsTheEditUnlessTheContentIsLocked)
{
    TReportControl c = ofKind(TControlKind::Barcode);
    c.Text = QStringLiteral("8594000000005");
    auto dialog = OwnPropertyDialog(c, {}, nullptr);
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Text"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isEnabled());
    edit->setText(QStringLiteral("96385074"));
    EXPECT_EQ(dialog->Result().Text, QStringLiteral("96385074"));
    c.BlockChange = true;
    dialog = OwnPropertyDialog(c, {}, nullptr);
    EXPECT_FALSE(dialog->findChild<QLineEdit *>(QStringLiteral("Text"))->isEnabled());
}

TEST(OwnDialogs, DataBarcodeOffersTheDataSetsAndTheirFieldsByLabel)
{
    TReportControl c = ofKind(TControlKind::DBBarcode);
    c.DataSet = QStringLiteral("dsCenik");
    c.DataField = QStringLiteral("Ean");
    auto dialog = OwnPropertyDialog(c, twoDataSets, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Datafield dsCenik"));
    auto *sets = dialog->findChild<QComboBox *>(QStringLiteral("DataSet"));
    auto *fields = dialog->findChild<QListWidget *>(QStringLiteral("Fields"));
    ASSERT_TRUE(sets && fields);
    EXPECT_EQ(fields->currentItem()->text(), QStringLiteral("Kód EAN"));
    // Another data set: the field of the same label is chosen there.
    sets->setCurrentText(QStringLiteral("dsSklad"));
    const TReportControl result = dialog->Result();
    EXPECT_EQ(result.DataSet, QStringLiteral("dsSklad"));
    EXPECT_EQ(result.DataField, QStringLiteral("KodEan"));

    // One data source: no list, and a control without a data set takes it.
    TReportControl bare = ofKind(TControlKind::DBBarcode);
    dialog = OwnPropertyDialog(bare, {twoDataSets.front()}, nullptr);
    EXPECT_TRUE(dialog->findChild<QComboBox *>(QStringLiteral("DataSet"))->isHidden());
    EXPECT_EQ(dialog->Result().DataSet, QStringLiteral("dsCenik"));

    bare.BlockChange = true;
    dialog = OwnPropertyDialog(bare, twoDataSets, nullptr);
    EXPECT_FALSE(dialog->findChild<QListWidget *>(QStringLiteral("Fields"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QComboBox *>(QStringLiteral("DataSet"))->isEnabled());
}
