/*
 * Checks how a form keeps its place, size, window state and colour in the logged-on user's
 * settings file, and how an access right can refuse it. A case writes the values into a section
 * named after the form, or lets a form write them on being freed, then creates a form and compares
 * its rectangle, colour or keys. The logon comes first because it decides which file is used and
 * whether anything is written. The blocks that write the file end before the form is created, so
 * the form meets finished values.
 */
#include "TestForms.h"
#include "TestScreen.h"
#include "tests/support/ShellFixture.h"

#include "app/QFAbs.h"
#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

using RootFormTest = ShellFixture;

} // namespace

// The cut belongs to the removal of the prefix. fmCPokladna loses its small fm, leaving the nine
// letters CPokladna, and is cut to CPokladn; FMCPokladna has no such prefix and keeps all its
// eleven characters.
TEST_F(RootFormTest, SectionIsTheNameAfterFmCutToEightCharacters)
{
    const struct
    {
        const char *Row;
        const char *Name;
        const char *Section;
    } cases[] = {
        {"cut to eight", "fmCPokladna", "CPokladn"},
        {"short name", "fmMain", "Main"},
        {"two letters", "fmAB", "AB"},
        {"capital FM is kept", "FMCPokladna", "FMCPokladna"},
        {"capital F is kept", "FmCPokladna", "FmCPokladna"},
        {"fm inside is kept", "xfmCPokladna", "xfmCPokladna"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Row);
        FormPtr<NamedForm> form = TForm::Create<NamedForm>(QString::fromLatin1(c.Name));
        EXPECT_EQ(form->GetIniSection(), QString::fromLatin1(c.Section)) << c.Name;
        // The station suffix is added after the cut and does not count towards the eight
        // characters: fmCPokladna gives CPokladn.{STANICE-1}.
        EXPECT_EQ(form->GetStationIniSection(), QString::fromLatin1(c.Section) + QStringLiteral(".{STANICE-1}"));
    }
}

TEST_F(RootFormTest, PlacementIsSavedUnderTheElevenKeysAndRestored)
{
    LogOn(QStringLiteral("Jana"));
    {
        FormPtr<NamedForm> form = TForm::Create<NamedForm>(QStringLiteral("fmCPokladna"));
        // Four different numbers, so that a value stored under the wrong key shows in the checks
        // below.
        form->move(40, 30);
        form->resize(350, 220);
    } // freeing the form saves its settings
    TExIniFile ini(UserIniName());
    EXPECT_TRUE(UserIniName().endsWith(QStringLiteral("TovrelJana.ini")));
    // Lists are compared in content and order, so an added, lost or moved key fails here even if
    // the values read below are still right.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("CPokladn")),
              (QStringList{"RootColors", "clForm", "WS", "L", "T", "W", "H", "MinX", "MinY", "MaxX", "MaxY"}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CPokladn"), QStringLiteral("L"), 0), 40);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CPokladn"), QStringLiteral("T"), 0), 30);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CPokladn"), QStringLiteral("W"), 0), 350);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CPokladn"), QStringLiteral("H"), 0), 220);
    // The default of -1 differs from the expected 0; with 0 as the default a missing WS key would
    // pass for a window in its normal state.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CPokladn"), QStringLiteral("WS"), -1), 0);

    // A second form of the same name derives the same section and so takes the place the first one
    // left.
    FormPtr<NamedForm> again = TForm::Create<NamedForm>(QStringLiteral("fmCPokladna"));
    EXPECT_EQ(again->FormRect(), QRect(40, 30, 350, 220));
}

TEST_F(RootFormTest, StoredPlacementOffTheScreenIsPulledBack)
{
    LogOn(QStringLiteral("Jana"));
    {
        TExIniFile ini(UserIniName());
        // The first entry has to spell out std::pair: the list takes its element type, a pair of
        // const char * and int, from it, and the entries in bare braces follow that type.
        for (const auto &[key, value] : {std::pair{"L", 5000}, {"T", -40}, {"W", 300}, {"H", 200}})
            ini.WriteInteger(QStringLiteral("Dlg"), QString::fromLatin1(key), value);
    }
    FormPtr<NamedForm> form = TForm::Create<NamedForm>(QStringLiteral("fmDlg"));
    // The size fits and is kept; only the corner moves. L 5000 is drawn back until the right edge
    // meets the screen's edge, which on a screen 1000 wide would be 700, and T -40 is raised to 0.
    EXPECT_EQ(form->FormRect(), QRect(Screen().width() - 300, 0, 300, 200));
}

// Whatever a settings file holds, a window is never larger than the screen's free area nor outside it.
TEST_F(RootFormTest, AbsurdStoredPlacementIsBoundedByTheAvailableScreen)
{
    const struct
    {
        const char *name;
        // The outer rows use the two ends of int, where adding L and W as int would overflow. The
        // lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int.
        int l, t, w, h;
    } cases[] = {
        {"Largest", 2147483647, 2147483647, 2147483647, 2147483647},
        {"Smallest", -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
        {"ZeroSize", 10, 10, 0, 0},
        {"WiderThanTheScreen", -500, 20, 100000, 150},
    };
    LogOn(QStringLiteral("Jana"));
    // The available geometry leaves out what the desktop keeps for itself, such as a task bar, so
    // it can be smaller than the whole screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TExIniFile ini(UserIniName());
            for (const auto &[key, value] : {std::pair{"L", c.l}, {"T", c.t}, {"W", c.w}, {"H", c.h}})
                ini.WriteInteger(QStringLiteral("Dlg"), QString::fromLatin1(key), value);
            ini.UpdateFile();
        }
        FormPtr<NamedForm> form = TForm::Create<NamedForm>(QStringLiteral("fmDlg"));
        EXPECT_TRUE(available.contains(form->FormRect()))
            << form->FormRect().width() << "x" << form->FormRect().height();
        EXPECT_GE(form->FormRect().width(), 1);
    }
}

// A stored width or height of zero or less is no size: the form keeps its design size in that direction.
TEST_F(RootFormTest, AStoredSizeNoWindowHasGivesTheDesignSize)
{
    // Width and height are judged separately. With 350 and -5 the width is taken and the height
    // falls back to the design's 200; with 0 and 220 it is the other way round, 300 by 220.
    const struct
    {
        const char *name;
        int w, h;
        QSize size;
    } cases[] = {
        {"NegativeHeight", 350, -5, QSize(350, 200)},
        {"ZeroWidth", 0, 220, QSize(300, 220)},
        {"BothNegative", -350, -220, QSize(300, 200)},
    };
    LogOn(QStringLiteral("Jana"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TExIniFile ini(UserIniName());
            for (const auto &[key, value] : {std::pair{"L", 40}, {"T", 30}, {"W", c.w}, {"H", c.h}})
                ini.WriteInteger(QStringLiteral("Dlg"), QString::fromLatin1(key), value);
            ini.UpdateFile();
        }
        FormPtr<NamedForm> form = TForm::Create<NamedForm>(QStringLiteral("fmDlg"));
        EXPECT_EQ(form->FormRect().size(), c.size);
    }
}

TEST_F(RootFormTest, AbsurdStoredPlacementOfAnMdiChildIsBoundedByTheClientArea)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    // Shown before the child is added, because the child is bounded by the client area and Qt
    // settles that area's size when the window is laid out.
    main->show();
    {
        TExIniFile ini(UserIniName());
        for (const auto &[key, value] :
             {std::pair{"L", 2147483647}, {"T", -5}, {"W", 2147483647}, {"H", 2147483647}, {"WS", 0}})
            ini.WriteInteger(QStringLiteral("Pokl"), QString::fromLatin1(key), value);
        ini.UpdateFile();
    }
    auto *child = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna"), QStringLiteral("fmPokl")));
    // The frame too: its title bar and borders do not reach past the client area's edges.
    const QRect client(QPoint(0, 0), main->ClientBevelRect().size());
    // A subwindow's geometry counts from the corner of the client area, which is why the client
    // rectangle above starts at (0, 0) and borrows only the size of the bevel.
    const QRect frame = child->MdiWindow()->geometry();
    EXPECT_TRUE(client.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(RootFormTest, WithoutALogonTheFormReadsTheNamelessFileAndWritesNothing)
{
    EXPECT_TRUE(UserIniName().endsWith(QStringLiteral("/Tovrel.ini")));
    {
        FormPtr<NamedForm> form = TForm::Create<NamedForm>(QStringLiteral("fmDlg"));
        // No section: the design size, centred on the screen while there is no main window.
        EXPECT_EQ(form->FormRect(), QRect((Screen().width() - 300) / 2, (Screen().height() - 200) / 2, 300, 200));
    }
    // The form has been freed by the end of the block, the moment at which a logged-on user's form
    // would have written its section. The file must still have no section at all.
    EXPECT_TRUE(TExIniFile(UserIniName()).ReadSections().isEmpty());
}

TEST_F(RootFormTest, RootColorsFollowTheMainWindowAndOwnColoursAreKept)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    main->SetColorForm(QColor(10, 20, 30));
    {
        TExIniFile ini(UserIniName());
        ini.WriteBool(QStringLiteral("Own"), QStringLiteral("RootColors"), false);
        // The lowest byte is the red part, as in a Windows colour value, so 0x0000FF reads as
        // QColor(255, 0, 0) and not as blue.
        ini.WriteInteger(QStringLiteral("Own"), QStringLiteral("clForm"), 0x0000FF); // red
        // This section also holds a red of its own. That shows the flag decides: with RootColors
        // true the stored colour is passed over for the main window's.
        ini.WriteBool(QStringLiteral("Root"), QStringLiteral("RootColors"), true);
        ini.WriteInteger(QStringLiteral("Root"), QStringLiteral("clForm"), 0x0000FF);
    }
    FormPtr<NamedForm> own = TForm::Create<NamedForm>(QStringLiteral("fmOwn"));
    FormPtr<NamedForm> root = TForm::Create<NamedForm>(QStringLiteral("fmRoot"));
    EXPECT_EQ(own->GetColorForm(), QColor(255, 0, 0));
    EXPECT_EQ(root->GetColorForm(), QColor(10, 20, 30));
    // Changed while both forms are open: the one with root colours follows at once, without being
    // created again.
    main->SetColorForm(QColor(1, 2, 3));
    EXPECT_EQ(root->GetColorForm(), QColor(1, 2, 3));
    EXPECT_EQ(own->GetColorForm(), QColor(255, 0, 0));
}

TEST_F(RootFormTest, MdiChildTakesItsStoredPlaceInTheClientArea)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    main->show();
    {
        TExIniFile ini(UserIniName());
        // The three sections differ in WS: 0 is a normal window, 2 a maximised one, and 5 stands
        // for a state that the form does not restore.
        for (const auto &[key, value] : {std::pair{"L", 20}, {"T", 10}, {"W", 200}, {"H", 120}, {"WS", 0}})
            ini.WriteInteger(QStringLiteral("Pokl"), QString::fromLatin1(key), value);
        for (const auto &[key, value] : {std::pair{"L", 20}, {"T", 10}, {"W", 200}, {"H", 120}, {"WS", 2}})
            ini.WriteInteger(QStringLiteral("Max"), QString::fromLatin1(key), value);
        for (const auto &[key, value] : {std::pair{"L", 33}, {"T", 44}, {"W", 210}, {"H", 130}, {"WS", 5}})
            ini.WriteInteger(QStringLiteral("Jiny"), QString::fromLatin1(key), value);
    }
    // Opened before the maximised window on purpose. A child added while the area shows its
    // windows maximised would come maximised too, whatever its own WS says.
    auto *normal = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna"), QStringLiteral("fmPokl")));
    EXPECT_EQ(normal->FormRect(), QRect(20, 10, 200, 120));
    EXPECT_FALSE(normal->MdiWindow()->isMaximized());

    auto *maximized = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Maximum"), QStringLiteral("fmMax")));
    EXPECT_TRUE(maximized->MdiWindow()->isMaximized());
    // A maximised child still receives its stored rectangle as its normal place. It becomes
    // visible only when the window is restored, here as 20, 10, 200 by 120.
    maximized->MdiWindow()->showNormal();
    EXPECT_EQ(maximized->FormRect(), QRect(20, 10, 200, 120));

    // Any other state applies no stored placement at all.
    auto *other = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Jiný"), QStringLiteral("fmJiny")));
    EXPECT_NE(other->FormRect().topLeft(), QPoint(33, 44));

    // L and T are the subwindow's position in the client area, so moving the frame to 30, 15
    // stores just these numbers. Free() has to come before the file is read, since it writes the
    // section.
    normal->MdiWindow()->move(30, 15);
    normal->Free();
    TExIniFile ini(UserIniName());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("L"), 0), 30);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("T"), 0), 15);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("W"), 0), 200);
}

// A window opened while the client area shows its windows maximised comes maximised too, as the others
// were; restored, it stands where it stood last. When a maximised window closes, the one coming forward
// is maximised.
TEST_F(RootFormTest, WindowsStayMaximisedWhenOneOpensOrCloses)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    main->show();
    {
        TExIniFile ini(UserIniName());
        for (const auto &[key, value] : {std::pair{"L", 20}, {"T", 10}, {"W", 200}, {"H", 120}, {"WS", 2}})
            ini.WriteInteger(QStringLiteral("Max"), QString::fromLatin1(key), value);
        for (const auto &[key, value] : {std::pair{"L", 40}, {"T", 30}, {"W", 220}, {"H", 140}, {"WS", 0}})
            ini.WriteInteger(QStringLiteral("Pokl"), QString::fromLatin1(key), value);
    }
    auto *maximized = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Maximum"), QStringLiteral("fmMax")));
    ASSERT_TRUE(maximized->MdiWindow()->isMaximized());
    auto *opened = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna"), QStringLiteral("fmPokl")));
    // The stored WS of 0 asks for a normal window, but the state of the area wins; the stored
    // rectangle waits until the window is restored.
    EXPECT_TRUE(opened->MdiWindow()->isMaximized());
    opened->MdiWindow()->showNormal();
    EXPECT_EQ(opened->FormRect(), QRect(40, 30, 220, 140));

    opened->MdiWindow()->showMaximized();
    opened->MdiWindow()->close(); // as the user closes it
    // Closing and handing over the front can go on through queued events, and one event may queue
    // another, so the queue is run three times before the state is read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(maximized->MdiWindow()->isMaximized());
}

// While the client area shows its windows maximised, a window behind the maximised one is stored as
// maximised too, so that the next start brings it back as the user left it; its normal place is kept.
TEST_F(RootFormTest, AWindowBehindAMaximisedOneIsStoredMaximised)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    main->show();
    {
        TExIniFile ini(UserIniName());
        for (const auto &[key, value] : {std::pair{"L", 40}, {"T", 30}, {"W", 220}, {"H", 140}, {"WS", 0}})
            ini.WriteInteger(QStringLiteral("Pokl"), QString::fromLatin1(key), value);
    }
    auto *behind = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna"), QStringLiteral("fmPokl")));
    behind->MdiWindow()->showMaximized();
    auto *front = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Sestavy"), QStringLiteral("fmSest")));
    ASSERT_TRUE(front->MdiWindow()->isMaximized());
    {
        TExIniFile ini(UserIniName());
        // Qt sets a maximised subwindow back to normal when another takes the front, so the
        // window's own state would give 0. The 2 expected here has to come from how the area shows
        // its windows.
        behind->SaveToIni(ini);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("WS"), -1), 2);
        // Place and size must be the normal ones, 40 and 220, and not those of the maximised
        // window, or a later restore would have nothing to go back to.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("L"), -1), 40);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("W"), -1), 220);
    }
    // The program ending hides the main window before its windows store themselves for the last time.
    main->hide();
    {
        TExIniFile ini(UserIniName());
        behind->SaveToIni(ini);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("WS"), -1), 2);
    }
    main->show();
    // Restored, the area shows its windows normal again: so is the one behind.
    front->MdiWindow()->showNormal();
    // Only the front window was restored, yet the WS stored for this one goes from 2 to 0, because
    // both follow the area.
    TExIniFile ini(UserIniName());
    behind->SaveToIni(ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pokl"), QStringLiteral("WS"), -1), 0);
}

// A window closing hands the front to the window used before it.
TEST_F(RootFormTest, AClosingWindowHandsTheFrontToTheWindowUsedBefore)
{
    LogOn(QStringLiteral("Jana"));
    FormPtr<TfmMain> main = TForm::Create<TfmMain>();
    main->show();
    auto *first = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("První"), QStringLiteral("fmPrvni")));
    auto *second = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Druhé"), QStringLiteral("fmDruhe")));
    auto *third = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Třetí"), QStringLiteral("fmTreti")));
    // After these two calls the order of use is third, first, second. Closing the second must give
    // first; going by the order of opening would give third, its neighbour, which the last check
    // rules out.
    main->MdiArea()->setActiveSubWindow(first->MdiWindow());
    main->MdiArea()->setActiveSubWindow(second->MdiWindow());
    second->MdiWindow()->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), first->MdiWindow());
    EXPECT_NE(main->MdiArea()->activeSubWindow(), third->MdiWindow());
}

TEST_F(RootFormTest, NoAccessRightRefusesTheForm)
{
    const int cashDesk = 1010;
    // With no state set for this right the form is created without a question, which shows that
    // the refusal below comes from the right alone.
    EXPECT_NO_THROW(TForm::Create<GuardedForm>(cashDesk).reset());
    EXPECT_TRUE(messages->Asked().empty());

    // The right works in reverse: granting NoAccessRight is what closes the form to the user.
    CurrentUser().SetRightState(1, cashDesk, rsGranted, TfmAbs::NoAccessRight);
    // The message is shown before EAbort leaves Create, so the caller gets no form and the user
    // has been told once.
    EXPECT_THROW(TForm::Create<GuardedForm>(cashDesk), EAbort);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Nemáte přístupové oprávnění pro %1.").arg(AccessRoot().FindById(cashDesk)->GetName()));
}
