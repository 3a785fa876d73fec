#include "ReportTestSupport.h"

#include "platform/report/TReportDesign.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ReportTest;

namespace {
// A detail band with one label at 10/1 mm, 30 × 4 mm, and a summary band.
TReport designSample()
{
    TReport r = Report(QStringLiteral("Deník"));
    TReportBand detail = Band(TBandKind::Detail, 6, QStringLiteral("Detail"));
    TReportControl label = Label(QStringLiteral("Doklad"), 10, 1, 30, 4);
    label.Name = QStringLiteral("QRLabel1");
    detail.Controls.push_back(label);
    r.Bands.push_back(std::move(detail));
    r.Bands.push_back(Band(TBandKind::Summary, 8, QStringLiteral("Souhrn")));
    return r;
}

const TControlRef labelRef{{0, 0}, 0};

struct LockRow
{
    const char *name;
    std::function<void(TReportControl &)> lock;
    std::function<bool(TReportDesign &)> operation;
    bool allowed;
};

class DesignLocks : public ::testing::TestWithParam<LockRow>
{};
} // namespace

TEST_P(DesignLocks, RefuseWhatTheyNameAndNothingElse)
{
    TReport r = designSample();
    GetParam().lock(r.Bands[0].Controls[0]);
    TReportDesign design(r);
    EXPECT_EQ(GetParam().operation(design), GetParam().allowed);
    if (GetParam().allowed) {
        EXPECT_TRUE(design.IsModified());
        EXPECT_TRUE(design.CanUndo());
    } else {
        EXPECT_TRUE(design.Report() == r) << "a refused operation changed the report";
        EXPECT_FALSE(design.CanUndo());
    }
}

namespace {
auto none = [](TReportControl &) {};
auto moveTo = [](TReportDesign &d) { return d.MoveControl(labelRef, 20, 2); };
auto resizeTo = [](TReportDesign &d) { return d.ResizeControl(labelRef, 50, 6); };
auto deleteIt = [](TReportDesign &d) { return d.DeleteControl(labelRef); };
auto retext = [](TReportDesign &d) {
    TReportControl c = *d.Control(labelRef);
    c.Text = QStringLiteral("Číslo dokladu");
    return d.ChangeControl(labelRef, c);
};
auto reformat = [](TReportDesign &d) {
    TReportControl c = *d.Control(labelRef);
    c.Alignment = Qt::AlignRight;
    return d.ChangeControl(labelRef, c);
};
auto removeBand = [](TReportDesign &d) { return d.DeleteBand({0, 0}); };
} // namespace

INSTANTIATE_TEST_SUITE_P(
    ReportDesign, DesignLocks,
    ::testing::Values(LockRow{"MoveFree", none, moveTo, true},
                      LockRow{"MoveLocked", [](TReportControl &c) { c.BlockMove = true; }, moveTo, false},
                      LockRow{"MoveUnderResizeLock", [](TReportControl &c) { c.BlockResize = true; }, moveTo, true},
                      LockRow{"ResizeFree", none, resizeTo, true},
                      LockRow{"ResizeLocked", [](TReportControl &c) { c.BlockResize = true; }, resizeTo, false},
                      LockRow{"ResizeUnderMoveLock", [](TReportControl &c) { c.BlockMove = true; }, resizeTo, true},
                      LockRow{"DeleteFree", none, deleteIt, true},
                      LockRow{"DeleteLocked", [](TReportControl &c) { c.BlockDelete = true; }, deleteIt, false},
                      LockRow{"BandWithLockedControl", [](TReportControl &c) { c.BlockDelete = true; }, removeBand,
                              false},
                      LockRow{"BandFree", none, removeBand, true}, LockRow{"TextFree", none, retext, true},
                      LockRow{"TextUnderChangeLock", [](TReportControl &c) { c.BlockChange = true; }, retext, false},
                      LockRow{"FormatUnderChangeLock", [](TReportControl &c) { c.BlockChange = true; }, reformat, true},
                      LockRow{"FormatUnderEditLock", [](TReportControl &c) { c.BlockEdit = true; }, reformat, false},
                      LockRow{"MoveUnderEditLock", [](TReportControl &c) { c.BlockEdit = true; }, moveTo, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReportDesign, UndoAndRedoWalkTheStepsBothWays)
{
    const TReport original = designSample();
    TReportDesign design(original);
    ASSERT_TRUE(design.MoveControl(labelRef, 25, 2));
    const TReport moved = design.Report();
    const TControlRef added = design.AddControl({1, 0}, Label(QStringLiteral("Celkem"), 0, 1));
    ASSERT_TRUE(added.IsValid());
    const TReport withLabel = design.Report();
    ASSERT_TRUE(design.DeleteControl(labelRef));

    EXPECT_TRUE(design.Undo());
    EXPECT_TRUE(design.Report() == withLabel);
    EXPECT_TRUE(design.Undo());
    EXPECT_TRUE(design.Report() == moved);
    EXPECT_TRUE(design.Undo());
    EXPECT_TRUE(design.Report() == original);
    EXPECT_FALSE(design.IsModified());
    EXPECT_FALSE(design.Undo());
    EXPECT_TRUE(design.Redo());
    EXPECT_TRUE(design.Redo());
    EXPECT_TRUE(design.Report() == withLabel);
    // A new step after undoing drops the steps that were undone.
    ASSERT_TRUE(design.ResizeControl(labelRef, 40, 5));
    EXPECT_FALSE(design.CanRedo());
}

TEST(ReportDesign, ANewControlGetsTheKindsNextFreeName)
{
    TReportDesign design(designSample());
    TReportControl label = Label(QStringLiteral("Nový"));
    const TControlRef a = design.AddControl({0, 0}, label);
    label.Name = QStringLiteral("qrlabel1"); // taken, names compare without case
    const TControlRef b = design.AddControl({0, 0}, label);
    TReportControl code;
    code.Kind = TControlKind::Barcode;
    const TControlRef c = design.AddControl({1, 0}, code);
    EXPECT_EQ(design.Control(a)->Name, QStringLiteral("QRLabel2"));
    EXPECT_EQ(design.Control(b)->Name, QStringLiteral("QRLabel3"));
    EXPECT_EQ(design.Control(c)->Name, QStringLiteral("FqrBarCode1"));
    EXPECT_FALSE(design.AddControl({5, 0}, label).IsValid());
    // Renaming onto another control's name is refused.
    TReportControl renamed = *design.Control(a);
    renamed.Name = QStringLiteral("QRLabel1");
    EXPECT_FALSE(design.ChangeControl(a, renamed));
}

TEST(ReportDesign, PropertyChangesKeepThePlaceThatMoveAndResizeOwn)
{
    TReport r = designSample();
    r.Bands[0].Controls[0].BlockMove = true;
    TReportDesign design(r);
    TReportControl c = *design.Control(labelRef);
    c.Left = 90;
    c.Width = 1;
    c.Text = QStringLiteral("Jinak");
    ASSERT_TRUE(design.ChangeControl(labelRef, c));
    EXPECT_EQ(design.Control(labelRef)->Left, 10);
    EXPECT_EQ(design.Control(labelRef)->Width, 30);
    EXPECT_EQ(design.Control(labelRef)->Text, QStringLiteral("Jinak"));
}

TEST(ReportDesign, BandsGoToTheirPlaceInPrintOrder)
{
    TReportDesign design(designSample());
    const TBandRef title = design.AddBand(TBandKind::Title);
    const TBandRef footer = design.AddBand(TBandKind::PageFooter);
    const TBandRef header = design.AddBand(TBandKind::GroupHeader);
    const TBandRef child = design.AddBand(TBandKind::Child, header);
    std::vector<TBandKind> kinds;
    for (const TBandRef ref : design.Bands())
        kinds.push_back(design.Band(ref)->Kind);
    EXPECT_EQ(kinds, (std::vector<TBandKind>{TBandKind::Title, TBandKind::GroupHeader, TBandKind::Child,
                                             TBandKind::Detail, TBandKind::Summary, TBandKind::PageFooter}));
    EXPECT_EQ(title, (TBandRef{0, 0}));
    EXPECT_EQ(footer.Child, 0);
    EXPECT_EQ(child, (TBandRef{1, 1}));
    EXPECT_TRUE(design.SetBandHeight(child, 7.5));
    EXPECT_EQ(design.Band(child)->Height, 7.5);
    EXPECT_TRUE(design.DeleteBand(child));
    EXPECT_FALSE(design.Band(header)->Child);
}

// A property change of a sub-detail keeps the band it names as its header, and changes it when asked.
TEST(ReportDesign, ASubDetailsHeaderSurvivesAndTakesPropertyChanges)
{
    TReport r = designSample();
    TReportBand header = Band(TBandKind::Child, 5, QStringLiteral("ZauctZahl"));
    TReportBand sub = Band(TBandKind::SubDetail, 4, QStringLiteral("ZauctDet"));
    sub.DataSet = QStringLiteral("dsAuxZauct");
    sub.Header = QStringLiteral("ZauctZahl");
    r.Bands.insert(r.Bands.begin() + 1, std::move(header));
    r.Bands.insert(r.Bands.begin() + 2, std::move(sub));
    TReportDesign design(r);
    const TBandRef ref{2, 0};
    TReportBand changed = *design.Band(ref);
    changed.Height = 6;
    ASSERT_TRUE(design.ChangeBand(ref, changed));
    EXPECT_EQ(design.Band(ref)->Height, 6);
    EXPECT_EQ(design.Band(ref)->Header, QStringLiteral("ZauctZahl"));
    changed.Header.clear();
    ASSERT_TRUE(design.ChangeBand(ref, changed));
    EXPECT_TRUE(design.Band(ref)->Header.isEmpty());
}

TEST(ReportDesign, NegativePlacesAndSizesStopAtZero)
{
    TReportDesign design(designSample());
    ASSERT_TRUE(design.MoveControl(labelRef, -3, -0.5));
    ASSERT_TRUE(design.ResizeControl(labelRef, -1, 2));
    EXPECT_EQ(design.Control(labelRef)->Left, 0);
    EXPECT_EQ(design.Control(labelRef)->Top, 0);
    EXPECT_EQ(design.Control(labelRef)->Width, 0);
}

TEST(ReportDesign, GridSnapsToTheNearestPoint)
{
    EXPECT_DOUBLE_EQ(SnapToGrid(12.4, 1), 12);
    EXPECT_DOUBLE_EQ(SnapToGrid(12.6, 1), 13);
    EXPECT_DOUBLE_EQ(SnapToGrid(3.7, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(SnapToGrid(3.8, 2.5), 5);
    EXPECT_DOUBLE_EQ(SnapToGrid(3.7, 0), 3.7);
}
