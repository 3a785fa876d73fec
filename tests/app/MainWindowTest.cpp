#include "TestForms.h"
#include "tests/support/ShellFixture.h"

#include "app/AgendaRegistry.h"
#include "app/QFAbsMdi.h"
#include "app/WindowBarCaption.h"
#include "app/QFMain.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/ExIniFile.h"
#include "platform/ui/TAction.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTextLayout>
#include <QTest>
#include <QToolBar>

namespace {

struct MainWindowTest : MainFormFixture
{
    QStringList BarCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < main->WindowBar()->count(); ++i)
            captions << main->WindowBar()->item(i)->text();
        return captions;
    }
};

} // namespace

TEST_F(MainWindowTest, CaptionNamesTheOpenCompany)
{
    main->UpdateCaption();
    EXPECT_EQ(main->Caption(), QStringLiteral("Tovrel 2006"));

    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->Oznaceni = QStringLiteral("Pekařství Novák");
    SetCurrentFirma(std::move(firma));
    main->UpdateCaption();
    EXPECT_EQ(main->Caption(), QStringLiteral("Tovrel 2006, Pekařství Novák"));

    SetCurrentFirma(nullptr);
    main->UpdateCaption();
    EXPECT_EQ(main->Caption(), QStringLiteral("Tovrel 2006"));
}

TEST_F(MainWindowTest, StoredWindowBarWidthIsBoundedByTheScreen)
{
    LogOn(QStringLiteral("Jana"));
    {
        TExIniFile ini(UserIniName());
        ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("dxWindowBarWidth"), 2147483647);
        ini.UpdateFile();
    }
    main = TForm::Create<TfmMain>();
    EXPECT_GT(main->WindowBarWidth(), 0);
    EXPECT_LE(main->WindowBarWidth(), QGuiApplication::primaryScreen()->availableGeometry().width());
}

// Esc in the main window, also the second one after a menu was closed by the first, ends nothing.
TEST_F(MainWindowTest, EscapeDoesNotCloseTheMainWindow)
{
    main->show();
    QMenu *menu = main->menuBar()->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(main->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    QTest::keyClick(main.get(), Qt::Key_Escape);
    QTest::keyClick(main.get(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindowTest, AgendaWithoutItsModuleIsOfferedDisabled)
{
    // The cash book is offered to a company that keeps books.
    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->TypOrganizace = QStringLiteral("J");
    firma->SetAdresar(QStringLiteral("PEKARNA"));
    SetCurrentFirma(std::move(firma));
    main->UpdateAllMenus();
    auto *cashDesk = qobject_cast<TAction *>(main->MenuItem(QStringLiteral("miLPokladna")));
    auto *cashButton = qobject_cast<TAction *>(main->MenuItem(QStringLiteral("tbbLPokladna")));
    ASSERT_TRUE(cashDesk && cashButton);
    EXPECT_EQ(cashDesk->Caption(), QStringLiteral("&Pokladna"));
    EXPECT_TRUE(cashDesk->Visible());
    EXPECT_FALSE(cashDesk->Enabled());
    EXPECT_FALSE(cashButton->Enabled());
    EXPECT_FALSE(cashDesk->Execute()); // a disabled item does nothing

    int opened = 0;
    RegisterAgenda(QStringLiteral("TfmCPokladna"), [&] { ++opened; });
    main->UpdateAllMenus();
    EXPECT_TRUE(cashDesk->Enabled());
    EXPECT_TRUE(cashDesk->Execute());
    EXPECT_TRUE(cashButton->Execute());
    EXPECT_EQ(opened, 2);
    UnregisterAgenda(QStringLiteral("TfmCPokladna"));
    SetCurrentFirma(nullptr);

    // While the start-up suspends the menus, nothing is refreshed.
    main->SetSuspendMenuUpdate(true);
    RegisterAgenda(QStringLiteral("TfmCBanka"), [] {});
    main->UpdateAllMenus();
    EXPECT_FALSE(qobject_cast<TAction *>(main->MenuItem(QStringLiteral("miLBanka")))->Enabled());
    UnregisterAgenda(QStringLiteral("TfmCBanka"));
}

TEST_F(MainWindowTest, WindowBarFollowsOpenedAndClosedChildren)
{
    auto *first = main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna")));
    auto *second = main->AddChild(TForm::Create<OtherChild>(QStringLiteral("Banka")));
    EXPECT_EQ(BarCaptions(), (QStringList{"Pokladna", "Banka"}));
    EXPECT_EQ(main->WindowBar()->item(0)->toolTip(), QStringLiteral("Pokladna"));

    // A caption change and a second show refresh the entry instead of adding one.
    second->SetCaption(QStringLiteral("Bankovní výpisy"));
    second->RegisterInWindowList();
    EXPECT_EQ(BarCaptions(), (QStringList{"Pokladna", "Bankovní výpisy"}));
    EXPECT_EQ(main->WindowBar()->item(1)->toolTip(), QStringLiteral("Bankovní výpisy"));
    EXPECT_EQ(main->WindowList().Entries().size(), 2u);

    first->Close();
    QApplication::processEvents(); // the close frees the child once its event is done
    EXPECT_EQ(main->MdiChildren().size(), 1);
    EXPECT_EQ(BarCaptions(), (QStringList{"Bankovní výpisy"}));
    ASSERT_EQ(main->WindowList().Entries().size(), 2u);
    EXPECT_FALSE(main->WindowList().Entries()[0].Visible);

    // Clicking the item of a minimised window restores it.
    second->MdiWindow()->showMinimized();
    main->WindowBarItemClick(main->WindowBar()->item(0));
    EXPECT_FALSE(second->MdiWindow()->isMinimized());
}

// A caption wider than the bar wraps under its icon inside the bar instead of being cut at its edge.
TEST_F(MainWindowTest, WindowBarCaptionsWrapWithinTheBar)
{
    main->resize(1000, 700);
    main->show();
    main->SetWindowBarWidth(72);
    main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Nastavení firmy")));
    main->AddChild(TForm::Create<OtherChild>(QStringLiteral("Přijaté faktury")));
    QApplication::processEvents();
    QListWidget *bar = main->WindowBar();
    const int inner = bar->viewport()->width();
    ASSERT_GT(inner, 0);
    for (int i = 0; i < bar->count(); ++i) {
        const QListWidgetItem *item = bar->item(i);
        SCOPED_TRACE(item->text().toStdString());
        const QRect rect = bar->visualItemRect(item);
        EXPECT_LE(rect.width(), inner);
        const QRect text = bar->fontMetrics().boundingRect(QRect(0, 0, rect.width() - 4, 1000),
                                                           Qt::AlignHCenter | Qt::TextWordWrap, item->text());
        EXPECT_LE(text.width(), rect.width());
        EXPECT_GE(rect.height(), bar->iconSize().height() + text.height());
    }
}

// A word wider than the bar ("zpracováním" in 72 pixels) breaks with a hyphen; captions whose words fit
// keep their text, and every line stays within the bar.
TEST(WindowBarCaption, AWordWiderThanTheBarBreaksWithinIt)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int width = 60;
    const struct
    {
        const char *caption;
        bool changed;
    } rows[] = {{"Průvodce zpracováním DPH", true}, {"Nastavení firmy", false}, {"Banka", false}};
    for (const auto &row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        SCOPED_TRACE(row.caption);
        const QString shown = WindowBarCaptionText(metrics, caption, width);
        EXPECT_EQ(shown != caption, row.changed);
        EXPECT_EQ(QString(shown).remove(QChar(0x00AD)), caption); // nothing but break points is added
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            EXPECT_LE(line.naturalTextWidth(), width) << line.textStart();
        }
        layout.endLayout();
    }
}

TEST_F(MainWindowTest, WindowBarHiddenAndShownAgainGetsItsDefaultWidth)
{
    main->SetWindowBarWidth(140);
    main->ToggleWindowBar();
    EXPECT_EQ(main->WindowBarWidth(), 0);
    EXPECT_FALSE(main->MenuItem(QStringLiteral("miXPanelSideBar"))->isChecked());
    main->ToggleWindowBar();
    EXPECT_EQ(main->WindowBarWidth(), 72);
    EXPECT_TRUE(main->MenuItem(QStringLiteral("miXPanelSideBar"))->isChecked());
}

TEST_F(MainWindowTest, StartUpSectionListsTheOpenWindowsAndTheCompany)
{
    LogOn(QStringLiteral("Jana"));
    main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna")));
    {
        TExIniFile ini(UserIniName());
        ini.WriteInteger(QStringLiteral("StartUp"), QStringLiteral("FirmaId"), 7);
        ini.WriteBool(QStringLiteral("StartUp"), QStringLiteral("TfmZavrena"), true);
    }
    main->WriteStartUp();
    TExIniFile ini(UserIniName());
    EXPECT_EQ(ini.ReadSection(QStringLiteral("StartUp")), (QStringList{"ChildForm", "Active"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("StartUp"), QStringLiteral("Active"), {}), QStringLiteral("ChildForm"));

    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->SetId(12);
    SetCurrentFirma(std::move(firma));
    main->WriteStartUp();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("StartUp"), QStringLiteral("FirmaId"), 0), 12);
    SetCurrentFirma(nullptr);
}

// Folders inside the program root are kept relative to it, so that a copy of the root (the user's
// settings file with it) works in its own folders, never in the original's; folders elsewhere stay as
// they are.
TEST_F(MainWindowTest, FoldersInsideTheRootAreKeptRelativeToIt)
{
    const QString rootPath = QDir::cleanPath(root.path());
    const struct
    {
        const char *name;
        QString folder;
        QString kept;
    } rows[] = {
        {"InsideTheRoot", rootPath + QStringLiteral("/Exporty/Banka"), QStringLiteral("Exporty/Banka")},
        {"TheRootItself", rootPath, QStringLiteral(".")},
        {"ANeighbourSharingTheRootsName", rootPath + QStringLiteral("-kopie/Exporty"),
         rootPath + QStringLiteral("-kopie/Exporty")},
        {"Elsewhere", QStringLiteral("/srv/exporty"), QStringLiteral("/srv/exporty")},
    };
    LogOn(QStringLiteral("Jana"));
    const QString station = QStringLiteral("Main.{STANICE-1}");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        main->Settings().DirIE = row.folder;
        main->Settings().DirZaloh = row.folder;
        main->SaveSettingsNow();
        {
            TExIniFile ini(UserIniName());
            EXPECT_EQ(ini.ReadString(station, QStringLiteral("DirIE"), {}), row.kept);
            EXPECT_EQ(ini.ReadString(station, QStringLiteral("DirZaloh"), {}), row.kept);
        }
        main.reset(); // closing saves them again
        main = TForm::Create<TfmMain>();
        EXPECT_EQ(main->Settings().DirIE, row.folder);
        EXPECT_EQ(main->Settings().DirZaloh, row.folder);
    }
    // A file written by another system keeps its own form.
    main.reset();
    {
        TExIniFile ini(UserIniName());
        ini.WriteString(station, QStringLiteral("DirIE"), QStringLiteral("C:\\Exporty"));
        ini.WriteString(station, QStringLiteral("DirZaloh"), QStringLiteral("Zalohy\\2026"));
        ini.UpdateFile();
    }
    main = TForm::Create<TfmMain>();
    EXPECT_EQ(main->Settings().DirIE, QStringLiteral("C:\\Exporty"));
    EXPECT_EQ(main->Settings().DirZaloh, rootPath + QStringLiteral("/Zalohy/2026"));
}

TEST_F(MainWindowTest, SettingsRoundTripThroughTheMainSection)
{
    LogOn(QStringLiteral("Jana"));
    main->Settings().ZipEmail = false;
    main->Settings().InsInForm = false;
    main->Settings().DKJmeno = QStringLiteral("Věra");
    main->Toolbar(QStringLiteral("tbAgendy"))->setVisible(false);
    main->SetWindowBarWidth(90);
    main->SetRootSelColor(QColor(1, 2, 3));
    main->SaveSettingsNow();

    main.reset(); // closing saves them again
    TExIniFile ini(UserIniName());
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("ZipEmail"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("TbAgendyVisible"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("dxWindowBarWidth"), 0), 90);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("clRSel"), 0), 0x030201);
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Main.{STANICE-1}"), QStringLiteral("DirIE")));
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("TiToEd"), 65536 + 30);

    main = TForm::Create<TfmMain>();
    EXPECT_FALSE(main->Settings().ZipEmail);
    EXPECT_FALSE(main->Settings().InsInForm);
    EXPECT_EQ(main->Settings().DKJmeno, QStringLiteral("Věra"));
    EXPECT_EQ(main->Settings().TiToEd, 30);
    EXPECT_FALSE(main->Toolbar(QStringLiteral("tbAgendy"))->isVisibleTo(main.get()));
    EXPECT_EQ(main->WindowBarWidth(), 90);
    EXPECT_EQ(main->Settings().clRSel, QColor(1, 2, 3));
}

// A word a little wider than the bar ("pracovníků") is written smaller and whole, so the caption reads
// as the window's own ("Kategorie pracovníků ", before shown as "pracovník-ů"); a word far wider keeps
// the smallest size and still breaks within the bar; a caption that fits keeps the bar's font.
TEST(WindowBarCaption, AWordALittleWiderThanTheBarIsWrittenSmallerAndWhole)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    const QString caption = QStringLiteral("Kategorie pracovníků ");
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("pracovníků")) * 95 / 100;
    const QFont smaller = WindowBarCaptionFont(font, caption, width);
    EXPECT_LT(smaller.pixelSize(), font.pixelSize());
    EXPECT_GE(smaller.pixelSize(), font.pixelSize() * 3 / 4);
    EXPECT_EQ(WindowBarCaptionText(QFontMetrics(smaller), caption, width), caption);

    const QString wide = QStringLiteral("Průvodce zpracováním DPH");
    const int narrow = QFontMetrics(font).horizontalAdvance(QStringLiteral("zpracováním")) / 2;
    const QFont smallest = WindowBarCaptionFont(font, wide, narrow);
    EXPECT_GE(smallest.pixelSize(), font.pixelSize() * 3 / 4);
    EXPECT_NE(WindowBarCaptionText(QFontMetrics(smallest), wide, narrow), wide);

    EXPECT_EQ(WindowBarCaptionFont(font, QStringLiteral("Banka"), 60).pixelSize(), font.pixelSize());
}
