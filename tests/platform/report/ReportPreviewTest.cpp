/*
 * Drives the page preview and the window around it as a user would, by actions, keys and closing,
 * with message boxes and file dialogs answered from scripts. Some tests hand over a finished
 * report; others let the window prepare one and act inside the PageAvailable signal, which arrives
 * while Prepare is still running, so that cancelling and closing hit a preparation under way.
 * Answers are queued before the action that asks for them and are taken in order. The expected
 * page numbers rest on 44 rows a page.
 */
#include "ReportTestSupport.h"

#include "platform/report/PreparedReportFile.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TReportPreviewWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ReportTest;

namespace {
// The rows and the engine are gone when this returns; the caller owns the report. Where a preview
// gets only the plain pointer, the report is declared before the preview and so outlives it.
std::unique_ptr<TPreparedReport> pages(int rows)
{
    auto items = Items(rows);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    return engine.Prepare(SmallReport());
}

struct ZoomRow
{
    const char *name;
    QSize viewport;
    TZoomMode mode;
    int percent; // the percent set, for Percent
    // Compared only in the Percent rows. The fitted zooms depend on the screen's resolution and
    // are worked out in the test, so their rows hold 0.
    int expected;
};

class PreviewZoom : public ::testing::TestWithParam<ZoomRow>
{};
} // namespace

TEST_P(PreviewZoom, FitsThePage)
{
    const ZoomRow &row = GetParam();
    auto report = pages(3);
    TReportPreview preview;
    preview.SetReport(report.get());
    preview.resize(row.viewport);
    // The fit is measured against the viewport, so the widget is sized and shown before a zoom is
    // chosen.
    preview.show();
    switch (row.mode) {
    case TZoomMode::Percent:
        preview.SetZoom(row.percent);
        break;
    case TZoomMode::WholePage:
        preview.ZoomToFit();
        break;
    case TZoomMode::PageWidth:
        preview.ZoomToWidth();
        break;
    }
    // An A4 page at 100 % is 210 mm at the screen's resolution.
    const double realHeight = 297 / 25.4 * preview.logicalDpiY();
    const double realWidth = 210 / 25.4 * preview.logicalDpiX();
    // The fit leaves 24 pixels free in each direction, and the expected value has to take off the
    // same amount.
    const QSize room = preview.viewport()->size() - QSize(24, 24);
    int expected = row.expected;
    // The tighter direction decides. With room for 376 x 876 pixels at 96 dpi, the width allows
    // 376 / 793.7 = 0.47 and the height 876 / 1122.5 = 0.78, so the zoom is 47 %.
    if (row.mode == TZoomMode::WholePage)
        expected = int(std::lround(100 * std::min(room.width() / realWidth, room.height() / realHeight)));
    EXPECT_EQ(preview.ZoomMode(), row.mode);
    // The width fit may be off by up to 5 percentage points; the other modes must match exactly.
    if (row.mode == TZoomMode::PageWidth)
        EXPECT_NEAR(preview.Zoom(), 100 * room.width() / realWidth, 5);
    else
        EXPECT_EQ(preview.Zoom(), expected);
    // Grabbing makes the viewport paint itself, so the drawing code runs at this zoom too.
    const QImage shot = preview.viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// The percent is held between 10 and 500: 3 becomes 10 and 900 becomes 500.
INSTANTIATE_TEST_SUITE_P(ReportPreview, PreviewZoom,
                         ::testing::Values(ZoomRow{"Percent", {600, 500}, TZoomMode::Percent, 150, 150},
                                           ZoomRow{"PercentBelowTheLeast", {600, 500}, TZoomMode::Percent, 3, 10},
                                           ZoomRow{"PercentAboveTheMost", {600, 500}, TZoomMode::Percent, 900, 500},
                                           ZoomRow{"WholePageTall", {400, 900}, TZoomMode::WholePage, 0, 0},
                                           ZoomRow{"WholePageWide", {900, 400}, TZoomMode::WholePage, 0, 0},
                                           ZoomRow{"PageWidth", {700, 300}, TZoomMode::PageWidth, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
struct NavigationRow
{
    const char *name;
    int rows;
    // Runs once the report is set, when the preview stands on page 1.
    std::function<void(TReportPreview &)> act;
    int page;
};

class PreviewPages : public ::testing::TestWithParam<NavigationRow>
{};
} // namespace

TEST_P(PreviewPages, Navigate)
{
    auto report = pages(GetParam().rows); // 44 rows a page
    TReportPreview preview;
    // The preview is never shown here; moving between pages has to work without a visible window.
    preview.SetReport(report.get());
    GetParam().act(preview);
    EXPECT_EQ(preview.PageNumber(), GetParam().page);
}

// With 44 rows a page, 100 rows make pages of 44, 44 and 12, so 3 is the last. Moves past either
// end stay on the nearest page instead of failing.
INSTANTIATE_TEST_SUITE_P(
    ReportPreview, PreviewPages,
    ::testing::Values(NavigationRow{"StartsOnTheFirst", 100, [](TReportPreview &) {}, 1},
                      NavigationRow{"Next", 100, [](TReportPreview &p) { p.NextPage(); }, 2},
                      NavigationRow{"Last", 100, [](TReportPreview &p) { p.LastPage(); }, 3},
                      NavigationRow{"NextStopsAtTheLast", 100,
                                    [](TReportPreview &p) {
                                        p.LastPage();
                                        p.NextPage();
                                    },
                                    3},
                      NavigationRow{"PriorStopsAtTheFirst", 100, [](TReportPreview &p) { p.PriorPage(); }, 1},
                      NavigationRow{"PageNumberClamped", 100, [](TReportPreview &p) { p.SetPageNumber(99); }, 3},
                      NavigationRow{"OnePage", 3,
                                    [](TReportPreview &p) {
                                        p.NextPage();
                                        p.LastPage();
                                    },
                                    1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReportPreviewWindow, ShowsPagesAsTheyArriveAndCanCancel)
{
    auto items = Items(400); // ten pages
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TReportPreviewWindow window;
    std::vector<int> shownWhileArriving;
    // Called from inside Prepare each time a page is added, so the checks in it see the window in
    // the middle of its work.
    QObject::connect(window.Preview(), &TReportPreview::PageAvailable, [&](int count) {
        shownWhileArriving.push_back(window.Preview()->PageCount());
        // Pages arriving behind the reader must not move the view off the first one.
        EXPECT_EQ(window.Preview()->PageNumber(), 1);
        EXPECT_EQ(window.StatusText(), QStringLiteral("Probíhá příprava náhledu"));
        // The action asks whether to stop, and the scripted yes ends the preparation at this page.
        if (count == 4)
            window.CancelAction()->trigger();
    });
    ScriptedMessages messages;
    // Queued before Prepare, because the question comes up while that call is still running.
    messages.Answer(IDYES);
    window.Prepare(engine, SmallReport());
    // A 5 in this list would mean that the engine went on after the cancel.
    EXPECT_EQ(shownWhileArriving, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Chcete ukončit přípravu náhledu?"));
    // The pages finished before the cancel are kept and remain printable.
    EXPECT_EQ(window.Preview()->PageCount(), 4);
    EXPECT_EQ(window.StatusText(), QStringLiteral("Příprava náhledu byla přerušena"));
    EXPECT_EQ(window.PageText(), QStringLiteral("1 z 4"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Náhled - Přehled položek"));
    EXPECT_TRUE(window.PrintAction()->isEnabled());
}

// What the window says once the preparation is over: a template that fails is reported by a message,
// and the window neither claims a ready preview nor offers the empty one for printing or saving.
struct FinishedRow
{
    const char *name;
    bool missingPicture;
    const char *status;
    int progress;
    bool printable;
    size_t messages;
};

class PreviewFinished : public ::testing::TestWithParam<FinishedRow>
{
};

TEST_P(PreviewFinished, SaysHowThePreparationEnded)
{
    const FinishedRow &row = GetParam();
    auto items = Items(100);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TReport report = SmallReport();
    QTemporaryDir folder;
    if (row.missingPicture) {
        // The folder is new and empty, so the picture is certain to be missing and the preparation
        // has to fail.
        report.Folder = folder.path();
        TReportControl picture;
        picture.Kind = TControlKind::Image;
        picture.ImageFile = QStringLiteral("chybi.png");
        picture.Width = picture.Height = 10;
        report.Bands.front().Controls.push_back(picture);
    }
    ScriptedMessages messages;
    TReportPreviewWindow window;
    window.Prepare(engine, report);
    EXPECT_EQ(window.StatusText(), QString::fromUtf8(row.status));
    // Stops here if the bar is absent, since the next line reads through the pointer.
    ASSERT_NE(window.findChild<QProgressBar *>(), nullptr);
    EXPECT_EQ(window.findChild<QProgressBar *>()->value(), row.progress);
    EXPECT_EQ(window.PrintAction()->isEnabled(), row.printable);
    EXPECT_EQ(window.SaveAction()->isEnabled(), row.printable);
    // A failure is told in exactly one message, a success in none.
    EXPECT_EQ(messages.Asked().size(), row.messages);
}

INSTANTIATE_TEST_SUITE_P(ReportPreview, PreviewFinished,
                         ::testing::Values(FinishedRow{"Ready", false, "Náhled je připraven", 100, true, 0},
                                           FinishedRow{"TemplateFails", true, "Náhled se nepodařilo připravit", 0,
                                                       false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The preview's keys are its own while the focus is in it: shown inside a larger window, they leave
// the keys of the window's other parts alone (both held, Qt finds the key ambiguous and runs neither).
TEST(ReportPreviewWindow, KeysOfTheRestOfTheWindowStayTheirs)
{
    // Keys the preview uses itself, given in turn to an action of the neighbouring widget.
    const struct
    {
        const char *name;
        QKeySequence key;
    } keys[] = {{"print", QKeySequence(Qt::Key_F6)},
                {"save", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
                {"zoom in", QKeySequence(Qt::CTRL | Qt::Key_I)},
                {"zoom out", QKeySequence(Qt::CTRL | Qt::Key_U)}};
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *preview = new TReportPreviewWindow(&host);
    // Ownership of the report passes to the window, unlike the plain pointer given to a bare
    // preview.
    preview->ShowReport(pages(100));
    auto *other = new QWidget(&host);
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(preview);
    layout->addWidget(other);
    host.show();
    host.activateWindow();
    // Qt runs widget shortcuts only in the active window, so without this wait the keys could go
    // nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        QAction action(other);
        action.setShortcut(k.key);
        // Limits the action to the time when the focus is in its own widget.
        action.setShortcutContext(Qt::WidgetWithChildrenShortcut);
        other->addAction(&action);
        int ran = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++ran; });
        other->setFocus();
        QTest::keySequence(other, k.key);
        // Stays 0 if the preview claims the same key, because an ambiguous shortcut triggers
        // neither action.
        EXPECT_EQ(ran, 1);
        // Taken off before the action goes out of scope, so the next round starts with just one.
        other->removeAction(&action);
    }
}

TEST(ReportPreviewWindow, SavesExportsAndReopensThePages)
{
    auto items = Items(100);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TReportPreviewWindow window;
    window.Prepare(engine, SmallReport());
    EXPECT_EQ(window.StatusText(), QStringLiteral("Náhled je připraven"));
    EXPECT_EQ(window.PageText(), QStringLiteral("1 z 3"));
    // Ctrl+Page Down jumps to the end, from page 1 straight to 3.
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.PageText(), QStringLiteral("3 z 3"));

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // The first three answers go to the three saves and the fourth to the opening further down, so
    // the order of the calls must match.
    dialogs
        .Answer(dir.filePath(QStringLiteral("sestava"))) // no extension: the prepared report
        .Answer(dir.filePath(QStringLiteral("sestava.csv")))
        .Answer(dir.filePath(QStringLiteral("sestava.xyz")))
        .Answer(dir.filePath(QStringLiteral("sestava.qrp")));
    // The first save gets a name without extension and writes sestava.qrp, the second exports a
    // CSV, and the third is refused with a message because nothing handles .xyz.
    window.SaveAction()->trigger();
    window.SaveAction()->trigger();
    window.SaveAction()->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sestava.qrp"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sestava.csv"))));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Pro soubory typu .xyz není registrován žádný exportní filtr."));
    EXPECT_EQ(dialogs.Asked().front().Kind, DialogKind::SaveFile);

    TReportPreviewWindow reopened;
    // The fourth answer names the file written by the first save, so this window shows pages read
    // from disk.
    reopened.OpenAction()->trigger();
    EXPECT_EQ(reopened.PageText(), QStringLiteral("1 z 3"));
    // Page counts from zero, so this compares the third and last page.
    EXPECT_EQ(reopened.Report()->Page(2).Texts, window.Report()->Page(2).Texts);
}

TEST(ReportPreviewWindow, ClosingWhilePreparingAsksFirst)
{
    auto items = Items(400);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    TReportPreviewWindow window;
    ScriptedMessages messages;
    // The first attempt to close is answered no and the preparation goes on; the second is
    // answered yes and ends it.
    messages.Answer(IDNO).Answer(IDYES);
    int closeAttempts = 0;
    QObject::connect(window.Preview(), &TReportPreview::PageAvailable, [&](int count) {
        // Closes from inside Prepare, once at page 2 and once at page 3.
        if (count == 2 || count == 3) {
            ++closeAttempts;
            window.close();
        }
    });
    window.Prepare(engine, SmallReport());
    EXPECT_EQ(closeAttempts, 2);
    EXPECT_EQ(messages.Asked().size(), 2u);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Probíhá příprava náhledu.\nOpravdu chcete náhled ukončit?"));
    // No fourth page is added after the yes, although 400 rows would fill ten.
    EXPECT_EQ(window.Preview()->PageCount(), 3);
    EXPECT_FALSE(window.isVisible());
}

// Escape closes the preview wherever the focus stands: on the pages or in a box of the tool bar.
TEST(ReportPreviewWindow, EscapeClosesFromEveryControl)
{
    for (const char *name : {"pages", "page number", "zoom"}) {
        SCOPED_TRACE(name);
        // A new window for each control, since the one before has been closed.
        TReportPreviewWindow window;
        window.ShowReport(pages(100));
        window.show();
        QWidget *focus = window.Preview();
        if (QByteArray(name) == "page number")
            focus = window.findChild<QSpinBox *>();
        else if (QByteArray(name) == "zoom")
            focus = window.findChild<QComboBox *>();
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        // The key goes to the control itself, so a box that kept Escape to itself would leave the
        // window open.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
}

namespace {

// F6 prints straight away and "Nastavit výběr stran před tiskem" after the printer dialog; while the
// pages print the window refuses the first close and lets the second go.
TEST(PreviewPrinting, F6PrintsAtOnceThePageSetupAsksFirst)
{
    auto items = Items(5);
    TReportEngine engine;
    engine.SetDataSet(QStringLiteral("dsAux"), items.get());
    ScriptedMessages messages;
    TReportPreviewWindow window;
    window.Prepare(engine, SmallReport());
    EXPECT_EQ(window.PrintSetupAction()->text(), QStringLiteral("&Nastavit výběr stran před tiskem"));
    EXPECT_EQ(window.PrintSetupAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    std::vector<bool> asked;
    // Starts as true so that the check below also fails if the print handler is never called.
    bool closedWhilePrinting = true;
    // Takes the place of real printing and notes whether the dialog was asked for. It tries to
    // close the window while the print counts as running, then reports success.
    window.PrintHandler = [&](const TPreparedReport &, bool withDialog) {
        asked.push_back(withDialog);
        EXPECT_FALSE(window.PrintAction()->isEnabled()) << "no second print while one runs";
        closedWhilePrinting = window.close();
        return true;
    };
    window.show();
    window.PrintAction()->trigger();
    EXPECT_FALSE(closedWhilePrinting) << "the first close while printing is refused";
    // Checked before the second print, whose handler closes the window again and overwrites the
    // result of the first attempt.
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text,
              QStringLiteral("Náhled nelze ukončit před dokončením tisku.\nPřerušte tisk nebo prosím vyčkejte."));
    window.PrintSetupAction()->trigger();
    // The print action came without the dialog, the setup action with it.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.StatusText(), QStringLiteral("Tisk sestavy byl ukončen"));
    // Switched off during the print, the action has to be available again afterwards.
    EXPECT_TRUE(window.PrintAction()->isEnabled());
}

} // namespace
