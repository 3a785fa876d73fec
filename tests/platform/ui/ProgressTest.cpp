#include "platform/ui/TProgressWindow.h"
#include "platform/ui/TStatusBar.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TProgressWindow, AStopPressedDuringTheLoopReachesItThroughStep)
{
    TProgressWindow progress(QStringLiteral("Kontrola dat"), 100);
    int done = 0;
    int stoppedAt = -1;
    for (int i = 1; i <= 100; ++i) {
        if (i == 40) // the user's click waits in the queue until the loop lets events run
            QTimer::singleShot(0, progress.StopButton(),
                               [&] { QTest::mouseClick(progress.StopButton(), Qt::LeftButton); });
        if (!progress.Step(i, QStringLiteral("Tabulka %1").arg(i))) {
            stoppedAt = i;
            break;
        }
        ++done;
    }
    EXPECT_EQ(stoppedAt, 40);
    EXPECT_EQ(done, 39);
    EXPECT_TRUE(progress.Stopped());
}

TEST(TProgressWindow, ClosingTheWindowOrEscAsksToStop)
{
    {
        TProgressWindow progress(QStringLiteral("Import"), 10);
        progress.close();
        EXPECT_TRUE(progress.isVisible());
        EXPECT_FALSE(progress.Step(1));
    }
    {
        TProgressWindow progress(QStringLiteral("Import"), 10);
        EXPECT_TRUE(progress.Step(1));
        QTest::keyClick(&progress, Qt::Key_Escape);
        EXPECT_FALSE(progress.Step(2));
    }
}

TEST(TStatusBar, PanelsKeepTheirTexts)
{
    TStatusBar bar;
    EXPECT_EQ(bar.AddPanel(120), 0);
    EXPECT_EQ(bar.AddPanel(0), 1);
    bar.SetPanelText(0, QStringLiteral("Firma: Novák s.r.o."));
    bar.SetPanelText(1, QStringLiteral("Období 2006"));
    EXPECT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("Firma: Novák s.r.o."));
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("Období 2006"));
    EXPECT_THROW(bar.PanelText(2), std::out_of_range);
}
