/*
 * Checks where the splash window appears, that it leaves the settings alone and how its bar
 * counts. The place comes from the Main section of the settings file that the program parameters
 * name as the last one, so that name and the file must be set before a splash is created. A stored
 * rectangle is first brought onto the screen as a main window's would be, and the splash is
 * centred in the result.
 */
#include "TestScreen.h"
#include "tests/support/ShellFixture.h"

#include "app/QFUvodni.h"
#include "lib/util/ExIniFile.h"

#include <QLabel>
#include <QProgressBar>

namespace {

using SplashTest = ShellFixture;

// The window is six pixels larger than its picture in both directions, and centring goes by the
// whole window.
constexpr int SplashWidth = TfmUvodni::PictureWidth + 6;
constexpr int SplashHeight = TfmUvodni::PictureHeight + 6;

void WriteMainPlacement(const QString &file, int l, int t, int w, int h)
{
    TExIniFile ini(file);
    for (const auto &[key, value] : {std::pair{"L", l}, {"T", t}, {"W", w}, {"H", h}})
        ini.WriteInteger(QStringLiteral("Main"), QString::fromLatin1(key), value);
}

} // namespace

TEST_F(SplashTest, CentredOverTheLastUsersMainWindow)
{
    const QString lastIni = root.filePath(QStringLiteral("TovrelJana.ini"));
    param->SetLastIni(lastIni);
    const struct
    {
        int L, T, W, H;
        QPoint Expected;
    } cases[] = {
        // No remembered main window: centred on the screen.
        {0, 0, -1, -1, QPoint((Screen().width() - SplashWidth) / 2, (Screen().height() - SplashHeight) / 2)},
        {10, 20, 700, 500, QPoint(10 + (700 - SplashWidth) / 2, 20 + (500 - SplashHeight) / 2)},
        // Partly off the screen: centred in the rectangle pulled onto it.
        {Screen().width() - 100, -50, 700, 500,
         QPoint(Screen().width() - 700 + (700 - SplashWidth) / 2, (500 - SplashHeight) / 2)},
        // A splash wider than the main window starts left of it.
        {100, 100, 400, 400, QPoint(100 + (400 - SplashWidth) / 2, 100 + (400 - SplashHeight) / 2)},
        // Absurd stored values: a main window as large as the screen; a size no window has, which the
        // main window does not take either.
        {2147483647, 2147483647, 2147483647, 2147483647,
         QPoint((Screen().width() - SplashWidth) / 2, (Screen().height() - SplashHeight) / 2)},
        {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1,
         QPoint((Screen().width() - SplashWidth) / 2, (Screen().height() - SplashHeight) / 2)},
        {10, 20, 700, -5, QPoint((Screen().width() - SplashWidth) / 2, (Screen().height() - SplashHeight) / 2)},
    };
    for (const auto &c : cases) {
        // Removed for each row, so that a row without a remembered window does not find the values
        // of the row before.
        QFile::remove(lastIni);
        // A W of -1 is the table's own mark for writing no file. Other negative sizes are written
        // and must be refused by the splash itself.
        if (c.W != -1)
            WriteMainPlacement(lastIni, c.L, c.T, c.W, c.H);
        FormPtr<TfmUvodni> splash = TForm::Create<TfmUvodni>();
        EXPECT_EQ(splash->pos(), c.Expected) << c.L << "," << c.T << " " << c.W << "x" << c.H;
        EXPECT_EQ(splash->size(), QSize(SplashWidth, SplashHeight));
    }
}

TEST_F(SplashTest, NeverWritesTheSettings)
{
    LogOn(QStringLiteral("Jana"));
    // Points to the file of the logged-on user, where a splash that saved itself like other forms
    // would leave its mark.
    param->SetLastIni(UserIniName());
    TForm::Create<TfmUvodni>().reset();
    EXPECT_FALSE(TExIniFile(UserIniName()).ValueExists(QStringLiteral("Main"), QStringLiteral("W")));
}

TEST_F(SplashTest, ProgressStepsUpToItsRangeAndShowsTheVersion)
{
    FormPtr<TfmUvodni> splash = TForm::Create<TfmUvodni>();
    splash->show();
    EXPECT_TRUE(splash->VersionLabel()->text().startsWith(QStringLiteral("verze ")));
    EXPECT_TRUE(splash->VersionLabel()->text().endsWith(param->GetFullVersion()));
    splash->SetProgressRange(0, 3);
    EXPECT_EQ(splash->ProgressPosition(), 0);
    // The range ends at 3, so the fourth step leaves the bar there instead of running past it or
    // starting again.
    for (int expected : {1, 2, 3, 3}) {
        splash->StepProgress();
        EXPECT_EQ(splash->ProgressPosition(), expected);
    }
    EXPECT_EQ(splash->Progress()->geometry(), QRect(32, 293, 188, 6));
}
