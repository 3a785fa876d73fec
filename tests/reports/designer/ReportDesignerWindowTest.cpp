/*
 * Opens a real designer window on a small template, feeds it synthetic mouse and keyboard events
 * and checks the design behind it. SetUp() writes journal() to a temporary file and loads it back,
 * so each window test starts from the same known millimetres. The tests act on the canvas, often
 * with distances turned into pixels by its scale, and read the outcome from window->Design() or
 * from the saved file. The last test needs no window and calls DesignerPlaceholderText() with font
 * metrics alone.
 */
#include "reports/designer/TfmReportDesigner.h"

#include "platform/report/ReportTemplateFile.h"
#include "reports/designer/OwnReportControls.h"
#include "reports/designer/ReportCanvas.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The journal's shape in small: a page header with a title, a detail with two fields.
TReport journal()
{
    TReport r;
    r.Title = QStringLiteral("Účetní deník");
    r.DataSet = QStringLiteral("dsDenik");
    TReportBand header;
    header.Kind = TBandKind::PageHeader;
    header.Name = QStringLiteral("ZahlaviStrany");
    header.Height = 12;
    TReportControl title;
    title.Name = QStringLiteral("Nadpis");
    title.Text = QStringLiteral("Účetní deník");
    title.Width = 60;
    header.Controls.push_back(title);
    TReportBand detail;
    detail.Kind = TBandKind::Detail;
    detail.Name = QStringLiteral("Detail");
    detail.Height = 6;
    TReportControl doklad;
    doklad.Kind = TControlKind::DataField;
    doklad.Name = QStringLiteral("Doklad");
    doklad.DataSet = QStringLiteral("dsDenik");
    doklad.DataField = QStringLiteral("Doklad");
    doklad.Left = 10;
    doklad.Top = 1;
    doklad.Width = 30;
    doklad.Height = 4;
    detail.Controls.push_back(doklad);
    // A copy of doklad, so it keeps Kind, DataSet, Top 1, Width 30 and Height 4; changing doklad's
    // box changes this one too.
    TReportControl castka = doklad;
    castka.Name = QStringLiteral("Castka");
    castka.DataField = QStringLiteral("Castka");
    castka.Left = 120;
    castka.Alignment = Qt::AlignRight;
    castka.BlockMove = true;
    detail.Controls.push_back(castka);
    // The order of these two lines fixes the band references used below: the header becomes {0, 0}
    // and the detail {1, 0}. Both bands are moved from, so their controls must be complete by now.
    r.Bands.push_back(std::move(header));
    r.Bands.push_back(std::move(detail));
    return r;
}

const TDesignDataSets journalData = {
    {QStringLiteral("dsDenik"),
     {{QStringLiteral("Doklad"), QStringLiteral("Doklad")}, {QStringLiteral("Castka"), QStringLiteral("Částka")}}}};

// The inner pair is the band, the last number the control's place in it: this is
// Bands[1].Controls[0], which the closing test reads straight from the reloaded file.
const TControlRef dokladRef{{1, 0}, 0};
const TControlRef castkaRef{{1, 0}, 1};

// Turns millimetres measured from a band's upper left corner into a canvas pixel. The casts cut
// the fraction off, so the pixel may lie a little short of the exact place; the grid absorbs that.
QPoint mmPoint(const TReportCanvas &canvas, TBandRef band, double x, double y)
{
    const QRect area = canvas.BandRect(band);
    return area.topLeft() + QPoint(int(x * canvas.Scale()), int(y * canvas.Scale()));
}

class DesignerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Denik.qr2"));
        ReportTemplateFile::Save(journal(), path);
        window = std::make_unique<TfmReportDesigner>(ReportTemplateFile::Load(path), path, journalData, nullptr);
        window->show();
        // Events and canvas rectangles are used straight after this, so the window must be on
        // screen first. A failed ASSERT in SetUp() makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Presses at one canvas point and releases at another, with a stop halfway, so the canvas sees
    // a drag of more than one move and the result has to follow the last position.
    void drag(const QPoint &from, const QPoint &to)
    {
        QWidget *canvas = window->Canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    // Members are destroyed in reverse order, so the window goes before the directory with its
    // template is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TfmReportDesigner> window;
};
} // namespace

TEST_F(DesignerWindow, DraggingAFieldMovesItByMillimetresOnTheGrid)
{
    const TReportCanvas &canvas = *window->Canvas();
    const QPoint grab = canvas.ControlRect(dokladRef).center();
    // 25.3 mm right and 0.8 mm down: the grid of 1 mm gives 35 and 2.
    drag(grab, grab + QPoint(int(25.3 * canvas.Scale()), int(0.8 * canvas.Scale())));
    const TReportControl *moved = window->Design().Control(dokladRef);
    // 10 + 25.3 = 35.3 goes down to 35 and 1 + 0.8 = 1.8 goes up to 2: the nearest grid line, not
    // a cut. Snapped values are whole, so an exact comparison holds.
    EXPECT_DOUBLE_EQ(moved->Left, 35);
    EXPECT_DOUBLE_EQ(moved->Top, 2);
    EXPECT_EQ(moved->Width, 30); // a move is no resize
    EXPECT_TRUE(window->acZpet->isEnabled());
}

TEST_F(DesignerWindow, TheLowerRightCornerResizes)
{
    const TReportCanvas &canvas = *window->Canvas();
    const QPoint corner = canvas.ControlRect(dokladRef).bottomRight() - QPoint(1, 1);
    drag(corner, corner + QPoint(int(10 * canvas.Scale()), int(2 * canvas.Scale())));
    const TReportControl *resized = window->Design().Control(dokladRef);
    EXPECT_DOUBLE_EQ(resized->Width, 40);
    EXPECT_DOUBLE_EQ(resized->Height, 6);
    EXPECT_DOUBLE_EQ(resized->Left, 10);
}

TEST_F(DesignerWindow, AControlLockedAgainstMovingStaysWhereItIs)
{
    const TReportCanvas &canvas = *window->Canvas();
    const QPoint grab = canvas.ControlRect(castkaRef).center();
    // 30 mm to the left is far more than one grid step, so an unchanged 120 cannot come from
    // snapping.
    drag(grab, grab - QPoint(int(30 * canvas.Scale()), 0));
    EXPECT_DOUBLE_EQ(window->Design().Control(castkaRef)->Left, 120);
    QTest::keyClick(window->Canvas(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(window->Design().Control(castkaRef)->Left, 120);
    EXPECT_FALSE(window->Design().IsModified());
}

TEST_F(DesignerWindow, ArrowKeysMoveAndShiftArrowsResizeByTheGrid)
{
    // Arrow keys act on the selection, and no click has made one here.
    window->Canvas()->Select(dokladRef);
    QTest::keyClick(window->Canvas(), Qt::Key_Right);
    QTest::keyClick(window->Canvas(), Qt::Key_Right);
    QTest::keyClick(window->Canvas(), Qt::Key_Down);
    QTest::keyClick(window->Canvas(), Qt::Key_Right, Qt::ShiftModifier);
    const TReportControl *c = window->Design().Control(dokladRef);
    EXPECT_DOUBLE_EQ(c->Left, 12);
    EXPECT_DOUBLE_EQ(c->Top, 2);
    EXPECT_DOUBLE_EQ(c->Width, 31);
    // One undo takes back one key press, here the Shift+Right that made 31 of 30. The control is
    // looked up again, so the check does not lean on c surviving the undo.
    window->acZpet->trigger();
    EXPECT_DOUBLE_EQ(window->Design().Control(dokladRef)->Width, 30);
}

TEST_F(DesignerWindow, TheBarcodeToolPlacesAnEanWhereTheUserClicks)
{
    window->ToolAction(ToolBarcode)->trigger();
    EXPECT_EQ(window->ToolAction(ToolBarcode)->toolTip(), QStringLiteral("add new barcode"));
    EXPECT_EQ(window->ToolAction(ToolDBBarcode)->toolTip(), QStringLiteral("add new barcode data field"));
    EXPECT_EQ(window->ToolAction(ToolRoundRect)->toolTip(), QStringLiteral("přidat zaoblený obdélník"));
    const TReportCanvas &canvas = *window->Canvas();
    // The odd tenths make the snap visible: 150.2 and 2.1 become 150 and 2.
    QTest::mouseClick(window->Canvas(), Qt::LeftButton, {}, mmPoint(canvas, {0, 0}, 150.2, 2.1));
    const TReportControl *code = window->Design().Control({{0, 0}, 1});
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Kind, TControlKind::Barcode);
    EXPECT_EQ(code->Name, QStringLiteral("FqrBarCode1"));
    EXPECT_DOUBLE_EQ(code->Left, 150);
    EXPECT_DOUBLE_EQ(code->Top, 2);
    EXPECT_EQ(window->Tool(), 0); // back to selection
}

TEST_F(DesignerWindow, ABandsLowerEdgeSetsItsHeight)
{
    const TReportCanvas &canvas = *window->Canvas();
    const QRect area = canvas.BandRect({1, 0});
    // The band's last pixel row; dragged by 3.2 mm, a height of 6 becomes 9.2 and snaps to 9.
    const QPoint edge(area.center().x(), area.bottom());
    drag(edge, edge + QPoint(0, int(3.2 * canvas.Scale())));
    EXPECT_DOUBLE_EQ(window->Design().Band({1, 0})->Height, 9);
}

TEST_F(DesignerWindow, AnEditedTemplateIsSavedAsTheGoldenTextAndReadsBackEqual)
{
    TReportDesign &design = window->Design();
    ASSERT_TRUE(design.MoveControl(dokladRef, 12, 1));
    TReportControl label;
    label.Text = QStringLiteral("Celkem");
    design.AddControl({1, 0}, label);
    std::optional<TReportControl> code = CreateOwnControl(ToolBarcode, journalData, 150, 0);
    code->Text = QStringLiteral("8594000000005");
    design.AddControl({0, 0}, *code);
    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(design.IsModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    ExpectGolden(QStringLiteral("tests/reports/designer/golden/edited.qr2"), saved);
    TReport back = ReportTemplateFile::Read(saved, QStringLiteral("Denik.qr2"));
    // Read() gets the bytes and a bare file name, so the folder cannot come from them; it is
    // copied over before whole reports are compared.
    back.Folder = design.Report().Folder;
    EXPECT_TRUE(back == design.Report());
}

TEST_F(DesignerWindow, ClosingWithChangesAsksWhetherToSave)
{
    ASSERT_TRUE(window->Design().MoveControl(dokladRef, 20, 1));
    {
        // A scope of its own ends this script before the next one is set up. Cancel must leave the
        // window open with its change, which the second attempt then saves.
        ScriptedMessages messages;
        messages.Answer(IDCANCEL);
        window->reject();
        EXPECT_EQ(messages.Last().Text, QStringLiteral("Uložit změny předlohy sestavy?"));
        EXPECT_TRUE(window->isVisible());
    }
    ScriptedMessages messages;
    messages.Answer(IDYES);
    window->reject();
    EXPECT_FALSE(window->isVisible());
    // SetUp() wrote the file with 10 here, so 20 can only come from the save that Yes brought
    // about.
    EXPECT_DOUBLE_EQ(ReportTemplateFile::Load(path).Bands[1].Controls[0].Left, 20);
}

// The invoice's title is a long formula in a right-aligned box: the designer writes it from its start, cut
// with an ellipsis, instead of showing only its end ("…KTURA – DAŇOVÝ DOKLAD', 'FAKTURA'))))"); a formula
// that fits keeps its box's alignment, and so does wrapped text.
TEST(DesignerPlaceholder, AFormulaWiderThanItsBoxIsShownFromItsStart)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the measured widths free of the screen's resolution.
    font.setPixelSize(20);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString title = QStringLiteral("IF(dsAux.TypDokladu = 'D', 'OPRAVNÝ DAŇOVÝ DOKLAD', IF(UctFyPlatDPH, "
                                         "'FAKTURA – DAŇOVÝ DOKLAD', 'FAKTURA'))");
    const int right = int(Qt::AlignRight) | int(Qt::AlignTop);
    const int width = 400;

    const auto [shown, flags] = DesignerPlaceholderText(metrics, title, width, right);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("IF(dsAux."))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The ellipsis counts too: the shortened text together with it must still fit the box.
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_EQ(flags & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    EXPECT_EQ(flags & Qt::AlignVertical_Mask, int(Qt::AlignTop));

    const auto [shortShown, shortFlags] = DesignerPlaceholderText(metrics, QStringLiteral("Celkem"), width, right);
    EXPECT_EQ(shortShown, QStringLiteral("Celkem"));
    EXPECT_EQ(shortFlags, right);

    const int wrapped = right | int(Qt::TextWordWrap);
    const auto [wrappedShown, wrappedFlags] = DesignerPlaceholderText(metrics, title, width, wrapped);
    EXPECT_EQ(wrappedShown, title);
    EXPECT_EQ(wrappedFlags, wrapped);
}
