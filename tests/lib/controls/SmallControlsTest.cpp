#include "lib/controls/FKalendarDlg.h"
#include "lib/controls/FLabel.h"
#include "lib/controls/FMainStatusBar.h"
#include "lib/controls/FSpinButton.h"
#include "lib/controls/FSpinEdit.h"
#include "lib/controls/QGBrowseFolder.h"
#include "platform/ui/TForm.h"

#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SpinEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = TForm::Create<TForm>();
        above = new QLineEdit(form->ClientArea());
        above->setGeometry(10, 10, 100, 22);
        spin = new TFSpinEdit(form->ClientArea());
        spin->setGeometry(10, 40, 100, 22);
        spin->MinValue = 1;
        spin->MaxValue = 12;
        below = new QLineEdit(form->ClientArea());
        below->setGeometry(10, 70, 100, 22);
        form->show();
        spin->setFocus();
        QApplication::processEvents();
    }

    FormPtr<TForm> form;
    QLineEdit *above = nullptr;
    TFSpinEdit *spin = nullptr;
    QLineEdit *below = nullptr;
};

TEST_F(SpinEditTest, ValueStaysInItsRange)
{
    EXPECT_EQ(spin->GetIntValue(), 1); // an empty text reads as the minimum
    QTest::keyClicks(spin, QStringLiteral("40"));
    below->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(spin->text(), QStringLiteral("12"));
    spin->SetIntValue(-3);
    EXPECT_EQ(spin->GetIntValue(), 1);
}

TEST_F(SpinEditTest, ButtonsStepByTheIncrement)
{
    spin->SetIntValue(5);
    spin->Increment = 3;
    QTest::mouseClick(spin->Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(spin->GetIntValue(), 8);
    QTest::mouseClick(spin->Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(spin->GetIntValue(), 11);
    QTest::mouseClick(spin->Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(spin->GetIntValue(), 12);
    QTest::mouseClick(spin->Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(spin->GetIntValue(), 9);
    spin->setReadOnly(true);
    QTest::mouseClick(spin->Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(spin->GetIntValue(), 9);
    EXPECT_TRUE(spin->Button()->UpButton()->AllowTimer());
    EXPECT_EQ(spin->Button()->UpButton()->autoRepeatDelay(), 400);
    EXPECT_EQ(spin->Button()->UpButton()->autoRepeatInterval(), 100);
}

TEST_F(SpinEditTest, KeysMoveTheFocusAndOnlyNumberCharactersAreTyped)
{
    QTest::keyClicks(spin, QStringLiteral("1a-x2"));
    EXPECT_EQ(spin->text(), QStringLiteral("1-2"));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), above);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), below);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), below);

    spin->EditorEnabled = false;
    spin->setFocus();
    spin->clear();
    QTest::keyClicks(spin, QStringLiteral("7"));
    EXPECT_EQ(spin->text(), QString());
}

struct KalendarKeyCase
{
    const char *name;
    Qt::Key key;
    bool ctrl;
    QDate shown;
    QDate expected;
};

TEST(KalendarTest, KeysMoveTheShownDate)
{
    const QDate today(2004, 2, 10);
    const KalendarKeyCase cases[] = {
        {"PgUp", Qt::Key_PageUp, false, QDate(2003, 3, 31), QDate(2003, 2, 28)},
        {"Ctrl+PgUp", Qt::Key_PageUp, true, QDate(2004, 2, 29), QDate(2003, 2, 28)},
        {"PgDn", Qt::Key_PageDown, false, QDate(2003, 1, 31), QDate(2003, 2, 28)},
        {"Ctrl+PgDn", Qt::Key_PageDown, true, QDate(2003, 5, 6), QDate(2004, 5, 6)},
        {"Home", Qt::Key_Home, false, QDate(2003, 7, 15), QDate(2004, 2, 1)},
        {"Ctrl+Home", Qt::Key_Home, true, QDate(2003, 7, 15), QDate(2003, 1, 1)},
        {"End", Qt::Key_End, false, QDate(2003, 7, 15), QDate(2004, 2, 29)},
        {"Ctrl+End", Qt::Key_End, true, QDate(2003, 7, 15), QDate(2003, 12, 31)},
        {"Left", Qt::Key_Left, false, QDate(2003, 3, 1), QDate(2003, 2, 28)},
        {"Ctrl+Left", Qt::Key_Left, true, QDate(2003, 3, 1), QDate(2004, 2, 1)},
        {"Right", Qt::Key_Right, false, QDate(2003, 12, 31), QDate(2004, 1, 1)},
        {"Ctrl+Right", Qt::Key_Right, true, QDate(2003, 3, 1), QDate(2004, 2, 29)},
        {"Up", Qt::Key_Up, true, QDate(2003, 3, 3), QDate(2003, 2, 24)},
        {"Down", Qt::Key_Down, false, QDate(2003, 2, 24), QDate(2003, 3, 3)},
    };
    for (const KalendarKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KalendarKeyDate(c.key, c.ctrl, c.shown, today), c.expected);
    }
    EXPECT_FALSE(KalendarKeyDate(Qt::Key_A, false, today, today).has_value());
}

// Runs Script on the dialog once it is shown modal.
void whenDialogShows(std::function<void(TfmKalendar &)> script)
{
    QTimer::singleShot(0, [script] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfmKalendar *>(w); dialog && dialog->isVisible())
                script(*dialog);
    });
}

TEST(KalendarTest, DialogTakesTheDateOnOkOnly)
{
    QDate date(2003, 6, 15);
    whenDialogShows([](TfmKalendar &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datum splatnosti"));
        EXPECT_EQ(dialog.Kalendar()->locale().language(), QLocale::Czech);
        EXPECT_EQ(dialog.Kalendar()->locale().standaloneMonthName(6), QStringLiteral("červen"));
        QTest::keyClick(dialog.Kalendar()->DayView(), Qt::Key_End, Qt::ControlModifier);
        QTest::mouseClick(dialog.btOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(ShowKalendarDlg(date, QStringLiteral("Datum splatnosti"), QPoint(50, 60)));
    EXPECT_EQ(date, QDate(2003, 12, 31));

    whenDialogShows([](TfmKalendar &dialog) {
        QTest::keyClick(dialog.Kalendar()->DayView(), Qt::Key_PageUp);
        QTest::mouseClick(dialog.Button2(), Qt::LeftButton);
    });
    EXPECT_FALSE(ShowKalendarDlg(date, QString(), QPoint()));
    EXPECT_EQ(date, QDate(2003, 12, 31));
}

TEST(KalendarTest, TitleIsGreenWhileTheCalendarHasTheFocus)
{
    FormPtr<TfmKalendar> dialog = TForm::Create<TfmKalendar>();
    auto *other = new QPushButton(dialog->ClientArea());
    dialog->show();
    dialog->Kalendar()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog->Kalendar()->TitleColor(), TFKalendar::FocusedTitleColor);
    EXPECT_NE(dialog->Bevel1()->frameShape(), QFrame::NoFrame);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_NE(dialog->Kalendar()->TitleColor(), TFKalendar::FocusedTitleColor);
    EXPECT_EQ(dialog->Bevel1()->frameShape(), QFrame::NoFrame);
}

TEST(MainStatusBarTest, PanelsHintAndKeyStates)
{
    FormPtr<TForm> form = TForm::Create<TForm>();
    form->resize(600, 300);
    auto *bar = new TFMainStatusBar(form.get());
    form->setStatusBar(bar);
    auto *edit = new QLineEdit(form->ClientArea());
    form->show();
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(bar->PanelCount(), 5);
    EXPECT_TRUE(bar->ShowAppHint());
    EXPECT_TRUE(form->KeyPreview());

    QStatusTipEvent tip(QStringLiteral("První řádek\r\ndruhý řádek"));
    QApplication::sendEvent(edit, &tip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("První řádek druhý řádek"));

    QTest::keyClick(edit, Qt::Key_CapsLock);
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("CAPS"));
    QTest::keyClick(edit, Qt::Key_NumLock);
    EXPECT_EQ(bar->PanelText(3), QStringLiteral("NUM"));
    EXPECT_EQ(bar->PanelText(2), QString());
    QTest::keyClick(edit, Qt::Key_CapsLock);
    EXPECT_EQ(bar->PanelText(1), QString());

    bar->SetShowKeyStatus(false);
    EXPECT_EQ(bar->PanelText(3), QString());
    EXPECT_FALSE(form->KeyPreview());
    bar->SetShowAppHint(false);
    QStatusTipEvent later(QStringLiteral("Jiná nápověda"));
    QApplication::sendEvent(edit, &later);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("První řádek druhý řádek"));
}

TEST(BrowseFolderTest, OpensOnAnExistingDirectoryAndTakesTheChoice)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TBrowseFolder browse;
    browse.Title = QStringLiteral("Vyberte adresář");
    browse.Directory = dir.path();
    dialogs.Answer(dir.filePath(QStringLiteral("zaloha")));
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, dir.filePath(QStringLiteral("zaloha")));
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].Kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.Asked()[0].Caption, QStringLiteral("Vyberte adresář"));
    EXPECT_EQ(dialogs.Asked()[0].Initial.toString(), dir.path());
}

TEST(BrowseFolderTest, MissingDirectoryOpensOnTheDesktopAndCancelKeepsIt)
{
    ScriptedDialogs dialogs;
    TBrowseFolder browse;
    browse.Directory = QStringLiteral("/neni/takova/slozka");
    dialogs.Cancel();
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Directory, QStringLiteral("/neni/takova/slozka"));
    EXPECT_EQ(dialogs.Asked()[0].Initial.toString(), RootFolderPath(foDesktopExpanded));
    browse.SetCustomButtonWidth(0);
    EXPECT_EQ(browse.CustomButtonWidth(), 75);
}

TEST(FLabelTest, RightAlignedLabelKeepsItsRightEdgeAndTheMarkerColumn)
{
    QWidget parent;
    auto *right = new TFLabel(&parent);
    right->setGeometry(100, 10, 65, 17);
    right->SetCaption(QStringLiteral("Název:"));
    const int textWidth = right->fontMetrics().boundingRect(QStringLiteral("Název:")).width();
    EXPECT_EQ(right->x() + right->width(), 165);
    EXPECT_GE(right->width(), textWidth + TFLabel::MarkerWidth);

    auto *left = new TFLabel(&parent);
    left->SetLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->setGeometry(10, 40, 65, 17);
    left->SetCaption(QStringLiteral("Název:"));
    EXPECT_EQ(left->x(), 10);
    EXPECT_EQ(left->width(), right->width() - TFLabel::MarkerWidth);
    EXPECT_EQ(left->MarkerIndex(), TFLabel::NoMarker);
    EXPECT_FALSE(left->IsLookupMode());
    left->LkpMode = true;
    EXPECT_TRUE(left->IsLookupMode());
}

} // namespace
