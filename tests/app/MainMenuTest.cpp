/*
 * Checks the main window's menus and toolbars against the row tables behind them, and checks how
 * items react to what is registered, which company is open and which window is active. The usual
 * path is to register agendas or commands, open a company or a child window, call UpdateAllMenus,
 * and then inspect or execute an item found by its name. The refresh matters because the tests
 * expect an item's state to be right after it, not right after a registration. Registrations are
 * made through free functions and outlast the window, so the fixture keeps their names and
 * withdraws them after each test.
 */
#include "TestForms.h"
#include "tests/support/ShellFixture.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/MainFrameCommands.h"
#include "app/MainMenuItems.h"
#include "app/ProgramPictures.h"
#include "app/QFMain.h"
#include "app/ShellAgendas.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFAbsDb.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "platform/ui/TAction.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolBar>

namespace {

// The rights a user holds in every company.
constexpr int CommonRights = 1;

struct MainMenuTest : MainFormFixture
{
    // The user holds the rights an administrator gets, as the program's first user does.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // The rights are added after the base fixture has set up the user and the window, and the
        // menus are refreshed because they were built before the user held them.
        CurrentUser().AddFirmaWithAdminDefaults(CommonRights);
        main->UpdateAllMenus();
    }
    void TearDown() override
    {
        // The handlers often capture local variables of the test body, which are gone by now, so
        // none may stay registered for the next test.
        for (const QString &name : std::as_const(registeredAgendas))
            UnregisterAgenda(name);
        for (const QString &name : std::as_const(registeredCommands))
            UnregisterCommand(name);
        // Drops the company before the base fixture is torn down, since it was built over the
        // company database.
        SetCurrentFirma(nullptr);
        MainFormFixture::TearDown();
    }

    // Gives null when the name leads to no action or to one that is not a TAction, so a caller
    // that is not sure of the name has to check.
    TAction *Item(const char *name) const { return qobject_cast<TAction *>(main->MenuItem(QString::fromUtf8(name))); }

    // Registers an opener and notes its name for TearDown. It does not look for an earlier
    // registration, so a test that loops over rows with the same agenda checks the list first or
    // unregisters in between.
    void Agenda(const char *className, std::function<void()> opener)
    {
        registeredAgendas << QString::fromUtf8(className);
        RegisterAgenda(registeredAgendas.last(), std::move(opener));
    }
    void Command(const char *name, TCommandHandler handler)
    {
        registeredCommands << QString::fromUtf8(name);
        RegisterCommand(registeredCommands.last(), std::move(handler));
    }
    // Makes a new company the current one in place of the previous one. The tests pass "P" for
    // double entry, "J" for single entry and "H" for a household.
    void OpenFirma(const char *typOrganizace)
    {
        auto firma = std::make_unique<TBoFirma>(&DbFirma());
        firma->TypOrganizace = QString::fromLatin1(typOrganizace);
        firma->PlatDPH = true;
        firma->SetAdresar(QStringLiteral("PEKARNA"));
        SetCurrentFirma(std::move(firma));
    }
    // The object names of a menu's items in order, separators included.
    QStringList NamesIn(const char *menuName) const
    {
        QStringList names;
        const auto actions = main->MenuItem(QString::fromUtf8(menuName))->menu()->actions();
        for (const QAction *action : actions)
            names << action->objectName();
        return names;
    }
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Shortcuts work only in the active window, and activation takes effect with a delay, so
        // the key is sent only once the window is known to be active.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main->MdiArea(), key, modifiers);
    }

    QStringList registeredAgendas;
    QStringList registeredCommands;
};

// A database window that counts the previews of its basic report.
class PreviewCountingDb : public EditingDb
{
public:
    // Replaces the real preview, so a key press can be counted without a report being built.
    void PreviewBasicReport() override { ++previews; }
    int previews = 0;
};

// An item is a submenu when some row of the menu table names it as its parent; the toolbar rows
// are not searched.
bool IsSubmenu(const TMainMenuItem &item)
{
    // Kept in a local variable so that begin and end belong to the same object.
    const auto items = MainMenuItems();
    return std::any_of(items.begin(), items.end(), [&](const TMainMenuItem &other) {
        return QString::fromUtf8(item.Name) == QString::fromUtf8(other.Parent);
    });
}

} // namespace

// The frame shows the table: every menu holds the items that name it as their parent, in the table's
// order, separators included, and the toolbars hold their buttons the same way.
TEST_F(MainMenuTest, TheFrameShowsTheTableInItsOrder)
{
    // Groups the names by parent. Rows are appended as they come, so each list keeps the table's
    // order.
    QMap<QString, QStringList> expected;
    for (const auto items : {MainMenuItems(), ToolbarItems()})
        for (const TMainMenuItem &item : items)
            expected[QString::fromLatin1(item.Parent)] << QString::fromLatin1(item.Name);

    QStringList topMenus;
    const auto menus = main->menuBar()->actions();
    for (const QAction *menu : menus)
        topMenus << menu->objectName();
    // The menu bar itself is no item that could be looked up by name, so it is compared here and
    // skipped in the loop.
    EXPECT_EQ(topMenus, expected.value(QStringLiteral("mmMain")));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.key() == u"mmMain")
            continue;
        SCOPED_TRACE(qPrintable(it.key()));
        // The prefix alone does not decide, since the names of toolbar buttons start with "tb"
        // too. Only a key that really finds a toolbar is read as one; every other key is read as a
        // menu.
        const QList<QAction *> actions = it.key().startsWith(u"tb") && main->Toolbar(it.key())
                                             ? main->Toolbar(it.key())->actions()
                                             : main->MenuItem(it.key())->menu()->actions();
        QStringList names;
        for (const QAction *action : actions)
            names << action->objectName();
        EXPECT_EQ(names, it.value());
    }
}

// The rows themselves: the mistakes a new row could bring in.
TEST(MainMenuTable, RowsAreWellFormed)
{
    // Shared by both tables, so a toolbar button may not reuse the name of a menu item. Items are
    // found by name, and a second one could not be told apart.
    QSet<QString> names;
    // Starts with the menu bar and the three toolbars and grows with each captioned row. A parent
    // therefore has to stand above its children, and a separator, having no caption, can never be
    // a parent.
    QSet<QString> menus = {QStringLiteral("mmMain"), QStringLiteral("tbNavigator"), QStringLiteral("tbAgendy"),
                           QStringLiteral("tbFunkce")};
    for (const auto items : {MainMenuItems(), ToolbarItems()}) {
        for (const TMainMenuItem &item : items) {
            const QString name = QString::fromLatin1(item.Name);
            SCOPED_TRACE(item.Name);
            EXPECT_FALSE(names.contains(name)) << "a name is given twice";
            names << name;
            EXPECT_TRUE(menus.contains(QString::fromLatin1(item.Parent)))
                << "the parent " << item.Parent << " is no menu listed before it";
            if (*item.Caption)
                menus << name;
            for (const char *text : {item.Caption, item.Hint}) {
                const QString t = QString::fromUtf8(text);
                EXPECT_EQ(t, t.trimmed()) << "a text with blanks at its ends";
                EXPECT_FALSE(t.contains(QStringLiteral("  "))) << "a text with a double blank";
            }
            if (!*item.Caption) { // a separator carries nothing
                // Texts that are not given are empty strings, while an agenda or command that is
                // not given is a null pointer, hence the two kinds of check.
                EXPECT_STREQ(item.ShortCut, "");
                EXPECT_STREQ(item.Hint, "");
                EXPECT_EQ(item.Agenda, nullptr);
                EXPECT_EQ(item.Command, nullptr);
            }
            if (*item.ShortCut) { // one key combination the toolkit reads back as written
                // A text such as "Ctrl+K, Ctrl+C" would count as 2 combinations, and "ctrl+w"
                // would be read but written back as "Ctrl+W"; both would fail here.
                const QKeySequence key(QString::fromLatin1(item.ShortCut));
                EXPECT_EQ(key.count(), 1);
                EXPECT_EQ(key.toString(QKeySequence::PortableText), QString::fromLatin1(item.ShortCut));
            }
            if (*item.Argument)
                EXPECT_NE(item.Command, nullptr) << "an argument for no command";
        }
    }
}

// Two items of the frame that could both be triggered by one key make the key do nothing: whatever is
// registered and whatever books the open company keeps, each key belongs to one item at most (an item
// disabled now may be enabled later, so it counts too).
TEST_F(MainMenuTest, EachKeyReachesOneItemAtMost)
{
    for (const auto items : {MainMenuItems(), ToolbarItems()})
        for (const TMainMenuItem &item : items) {
            // Several rows may share one agenda or command, so each name is registered only once.
            // With everything registered, no item lacks its key merely because its target is
            // absent.
            if (item.Agenda && !registeredAgendas.contains(QString::fromLatin1(item.Agenda)))
                Agenda(item.Agenda, [] {});
            if (item.Command && !registeredCommands.contains(QString::fromLatin1(item.Command)))
                Command(item.Command, [](const QString &) {});
        }
    main->AddChild(TForm::Create<EditingDb>())->show(); // the tools' keys act on a database window
    // The empty type has to come first, because the loop opens companies but never closes one.
    for (const char *typ : {"", "J", "P", "H"}) {
        SCOPED_TRACE(*typ ? typ : "no company");
        if (*typ)
            OpenFirma(typ);
        main->UpdateAllMenus();
        QMap<QKeySequence, QStringList> byKey;
        const auto actions = main->findChildren<QAction *>();
        // The search also finds actions that come from child windows or the toolkit; only those
        // whose name is a row of the tables are counted.
        for (const QAction *action : actions)
            if (!action->shortcut().isEmpty() && FindMainMenuItem(action->objectName()))
                byKey[action->shortcut()] << action->objectName();
        // A key held by two items gives a list of two names, which the message then prints.
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << qPrintable(it.key().toString()) << ": "
                                            << qPrintable(it.value().join(QStringLiteral(", ")));
    }
}

// The main window's "Náhled" is offered only with a printer and shows F6; the windows with a basic
// report hold F6 themselves, so the key works with and without a printer.
TEST_F(MainMenuTest, F6PreviewsTheActiveWindowsBasicReportWithAndWithoutAPrinter)
{
    // The handler does nothing. The test counts calls of the overridden PreviewBasicReport
    // instead.
    RegisterDbFormCommand(DbFormCommand::BasicReport, [](TfmAbsDb &, const QString &) {});
    auto *window = main->AddChild(TForm::Create<PreviewCountingDb>());
    window->show();
    window->ActivateForm();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const struct
    {
        const char *name;
        bool printer;
    } cases[] = {{"without a printer", false}, {"with a printer", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main->UpdateAllMenus();
        TAction *item = Item("miSPreviewZakladniSestava");
        ASSERT_NE(item, nullptr);
        // The tests have no printer: the item is offered here as a printer would have it offered.
        if (c.printer) {
            // Has to follow UpdateAllMenus, which would otherwise withdraw the item again for lack
            // of a printer.
            item->SetVisible(true);
            item->SetEnabled(true);
        }
        EXPECT_EQ(item->ShortCut(), QKeySequence(Qt::Key_F6)) << "the menu still shows the key";
        // Held by the main window too, the key meets the preview's own F6 (print) and is ambiguous there.
        EXPECT_FALSE(main->actions().contains(item));
        // With this context a key works only while a widget holding the action has the focus. The
        // menu can thus display F6 without taking it from the database window.
        EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut);
        window->previews = 0;
        window->FDBGrid1->setFocus();
        QTest::keyClick(window->FDBGrid1, Qt::Key_F6);
        // Exactly one preview means that the key was neither swallowed nor handled twice.
        EXPECT_EQ(window->previews, 1);
    }
    // The fixture's lists cover agendas and commands only, so this registration is withdrawn by
    // hand.
    UnregisterDbFormCommand(DbFormCommand::BasicReport);
}

// A button's tip is its item's hint with the key after it: a blank left at the hint's end shows as a
// gap before the key.
TEST_F(MainMenuTest, ButtonTipsHaveNoStrayBlanks)
{
    OpenFirma("P");
    main->UpdateAllMenus();
    for (const TMainMenuItem &item : ToolbarItems()) {
        // A row without a TAction yields an empty tip, which passes both checks.
        const QString tip = Item(item.Name) ? Item(item.Name)->toolTip() : QString();
        EXPECT_EQ(tip, tip.trimmed()) << item.Name;
        EXPECT_FALSE(tip.contains(QStringLiteral("  "))) << item.Name << ": " << qPrintable(tip);
    }
}

// The toolbars show pictures, not captions: every button that is offered has its picture, and the
// program has its own icon instead of the toolkit's.
TEST_F(MainMenuTest, ToolbarButtonsArePictures)
{
    EXPECT_FALSE(ProgramIcon().isNull());
    // An icon can be non-null and still be unable to produce a picture, so one is actually drawn.
    EXPECT_FALSE(ProgramIcon().pixmap(32, 32).isNull());
    for (const char *bar : {"tbNavigator", "tbAgendy", "tbFunkce"})
        EXPECT_EQ(main->Toolbar(QString::fromLatin1(bar))->toolButtonStyle(), Qt::ToolButtonIconOnly) << bar;
    for (const TMainMenuItem &item : ToolbarItems()) {
        if (!*item.Caption || item.Hidden)
            continue;
        // The first check is that a picture exists for the name, the next that it has reached the
        // action on the toolbar.
        EXPECT_FALSE(ToolbarPicture(QString::fromUtf8(item.Name)).isNull()) << item.Name;
        EXPECT_FALSE(Item(item.Name)->icon().isNull()) << item.Name;
        EXPECT_FALSE(Item(item.Name)->toolTip().isEmpty()) << item.Name;
    }
}

TEST_F(MainMenuTest, EveryItemThatCanBeReachedHasATarget)
{
    for (const auto items : {MainMenuItems(), ToolbarItems()}) {
        for (const TMainMenuItem &item : items) {
            const QString name = QString::fromUtf8(item.Name);
            // Separators, submenus and the top menus open nothing themselves and so need no
            // target.
            if (!*item.Caption || IsSubmenu(item) || QLatin1String(item.Parent) == u"mmMain")
                continue;
            // A target is an agenda to open, a command to run, or a command the frame itself keeps
            // under the item's name.
            const bool hasTarget = item.Agenda || item.Command || FrameCommand(name);
            // An item never offered may lack one only while no key reaches it either.
            const auto *action = qobject_cast<TAction *>(main->MenuItem(name));
            ASSERT_TRUE(action) << qPrintable(name);
            EXPECT_TRUE(hasTarget || (!action->Visible() && action->ShortCut().isEmpty())) << qPrintable(name);
        }
    }
}

TEST_F(MainMenuTest, WhatNoModuleRegisteredIsOfferedDisabledUntilItIs)
{
    // Names an item and what it needs before it can run; a null agenda or command means that it
    // does not need one.
    struct Case
    {
        const char *Item;
        const char *Agenda;
        const char *Command;
        const char *Argument; // what the command receives
    };
    const Case cases[] = {
        {"miYUdrzbaDat", "TfmUdrzba", nullptr, ""},
        {"tbbZalohovaniDat", "TfmZalArchivace", nullptr, ""},
        {"miLDPH", "TfmDPHPruv", nullptr, ""},
        {"miSImportTovrelDos", nullptr, "RunImportPruv", "2"},
        {"miJPrenosPZ", nullptr, "OpenJZauctPruv", "1"},
        {"miEOdeslaniDat", nullptr, "RunEObchodPrenos", "1"},
        {"miXSeznam", nullptr, "SetViewMode", "4"},
        {"tbbNPohledDefault", nullptr, "SetViewMode", "5"},
        {"miHotline", nullptr, "SendDiagReport", ""},
        // Opens the tax-form manager, then fills the return in it: needs both.
        {"miLDanZPrijmu", "TfmKTiskopisy", "GenerateIncomeTaxReturn", ""},
    };
    OpenFirma("P"); // a company whose books offer every item above
    // Turns null by itself when the window is destroyed, which tells the loop to open another for
    // the next case.
    QPointer<EditingDb> db;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Item);
        if (!db) { // and a database window whose views can switch (maintenance closes idle ones)
            db = main->AddChild(TForm::Create<EditingDb>());
            db->show();
            db->SetViewMode(TfmAbsDb::vmCombined);
        }
        TAction *item = Item(c.Item);
        main->UpdateAllMenus();
        // An item without its target stays visible but disabled, and Execute reports false instead
        // of running anything.
        EXPECT_TRUE(item->Visible());
        EXPECT_FALSE(item->Enabled());
        EXPECT_FALSE(item->Execute());

        QStringList runs;
        if (c.Agenda) {
            Agenda(c.Agenda, [&] { runs << QStringLiteral("agenda"); });
            // For an item that needs both, the agenda alone must not enable it. This is checked
            // between the two registrations.
            if (c.Command) {
                main->UpdateAllMenus();
                EXPECT_FALSE(item->Enabled()) << "the command is still missing";
            }
        }
        if (c.Command)
            Command(c.Command, [&](const QString &argument) { runs << QStringLiteral("command ") + argument; });
        main->UpdateAllMenus();
        EXPECT_TRUE(item->Enabled());
        // Maintenance, backup and restore ask before they close the open database window.
        for (const char *asking : {"miYUdrzbaDat", "miYZalohovaniDat", "tbbZalohovaniDat", "miYObnovaDat"})
            if (qstrcmp(c.Item, asking) == 0)
                messages->Answer(IDYES);
        EXPECT_TRUE(item->Execute());
        // The agenda has to run before the command. The import item, for instance, has no agenda
        // and must leave only "command 2", while the tax return item leaves "agenda" and then the
        // command with an empty argument.
        QStringList expected;
        if (c.Agenda)
            expected << QStringLiteral("agenda");
        if (c.Command)
            expected << (QStringLiteral("command ") + QString::fromLatin1(c.Argument));
        EXPECT_EQ(runs, expected);

        // The handlers refer to this pass's runs, and the next case expects to start with nothing
        // registered. The lists are emptied too, so TearDown does not withdraw the same names
        // again.
        for (const QString &name : std::as_const(registeredAgendas))
            UnregisterAgenda(name);
        for (const QString &name : std::as_const(registeredCommands))
            UnregisterCommand(name);
        registeredAgendas.clear();
        registeredCommands.clear();
    }
}

TEST_F(MainMenuTest, TriggeringEveryEnabledItemWithNothingRegisteredIsHarmless)
{
    main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna")));
    main->UpdateAllMenus();
    for (const auto items : {MainMenuItems(), ToolbarItems()}) {
        for (const TMainMenuItem &def : items) {
            // The state is read just before each run, since an item executed earlier may have
            // changed it.
            auto *item = qobject_cast<TAction *>(main->MenuItem(QString::fromUtf8(def.Name)));
            // The closing item is kept for the end, because it would take away the window that the
            // other items act on.
            if (item && item->Enabled() && QLatin1String(def.Name) != u"miSKonec")
                item->Execute();
        }
    }
    EXPECT_TRUE(main->isVisible());

    EXPECT_TRUE(Item("miSKonec")->Execute());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainMenuTest, HiddenItemsKeepTheirKeysAndThePriceListKeyIsNeverAmbiguous)
{
    int found = 0;
    // Reached through the hidden item mixPredchoziZaznam1, so the count shows whether a hidden
    // item's key still works.
    Command("SearchPriorRecord", [&](const QString &) { ++found; });
    OpenFirma("P"); // the price list is offered with books only
    int priceLists = 0;
    main->UpdateAllMenus();
    EXPECT_TRUE(Item("miSCenik")->ShortCut().isEmpty()) << "no key while the price list cannot be opened";

    Agenda("TfmSCenik", [&] { ++priceLists; });
    main->UpdateAllMenus();
    EXPECT_FALSE(Item("mixPredchoziZaznam1")->Visible());
    // This second price list item is hidden and has no key, which leaves Ctrl+W to miSCenik alone.
    EXPECT_FALSE(Item("miLCenik")->Visible());
    EXPECT_TRUE(Item("miLCenik")->ShortCut().isEmpty());
    EXPECT_EQ(Item("miSCenik")->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_W));

    // Ctrl+Shift+L has to run the hidden item's command and Ctrl+W has to open the price list
    // once. Were two enabled actions to share a key, Qt would treat it as ambiguous and trigger
    // neither.
    PressKey(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    PressKey(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(priceLists, 1);
}

TEST_F(MainMenuTest, AccountingClosingHelpFollowsTheKindOfBooks)
{
    QStringList contexts;
    Command("ShowHelpContext", [&](const QString &context) { contexts << context; });
    main->UpdateAllMenus();
    TAction *help = Item("miUUcetniUzaverka");
    // As the companies are only ever opened here, the pass without one comes first.
    for (const char *typ : {"", "J", "P", "H"}) {
        if (*typ)
            OpenFirma(typ);
        main->UpdateAllMenus();
        help->Execute();
    }
    // Four passes leave only two entries, so in two of them the item runs no help at all. That is
    // why the result of Execute is not checked in the loop.
    EXPECT_EQ(contexts, (QStringList{"207010", "207020"}));
}

TEST_F(MainMenuTest, HideAllToolbarsOrShowThemAgain)
{
    // Leaves only the navigator showing. One visible toolbar is enough for the item to offer
    // hiding rather than showing.
    main->Toolbar(QStringLiteral("tbFunkce"))->hide();
    main->Toolbar(QStringLiteral("tbAgendy"))->hide();
    main->UpdateAllMenus();
    TAction *all = Item("miXPanelyVse");
    EXPECT_EQ(all->Caption(), QStringLiteral("Skrýt &všechny"));

    all->Execute(); // only the navigator was visible: it goes too
    // isVisibleTo asks about the toolbar's own state below the main window, whether or not the
    // main window itself is on the screen.
    for (const char *name : {"tbFunkce", "tbAgendy", "tbNavigator"})
        EXPECT_FALSE(main->Toolbar(QString::fromLatin1(name))->isVisibleTo(main.get())) << name;
    // No refresh is called in between: running the item has to bring its caption and the check
    // marks up to date by itself.
    EXPECT_EQ(all->Caption(), QStringLiteral("Zobrazit &všechny"));
    EXPECT_FALSE(Item("miXPanelNavigator")->Checked());

    // Shows all three toolbars, including the two that were hidden before the item was first used,
    // rather than restoring the earlier state.
    all->Execute();
    for (const char *name : {"tbFunkce", "tbAgendy", "tbNavigator"})
        EXPECT_TRUE(main->Toolbar(QString::fromLatin1(name))->isVisibleTo(main.get())) << name;
    EXPECT_TRUE(Item("miXPanelFunkce")->Checked());

    Item("miXPanelAgendy")->Execute(); // each panel item inverts its own toolbar
    EXPECT_FALSE(main->Toolbar(QStringLiteral("tbAgendy"))->isVisibleTo(main.get()));
    EXPECT_FALSE(Item("miXPanelAgendy")->Checked());
}

TEST_F(MainMenuTest, MaintenanceAndBackupWaitUntilNoRecordIsBeingEdited)
{
    // Refusal is the whole message shown while a record is being edited; Run is the phrase put
    // into the question in place of %1.
    struct Case
    {
        const char *Item;
        const char *Agenda;
        const char *Refusal;
        const char *Run;
    };
    const Case cases[] = {
        {"miYUdrzbaDat", "TfmUdrzba", "Údržbu dat nelze spustit.\nUložte nejprve všechny rozpracované záznamy.",
         "údržby dat"},
        {"miYZalohovaniDat", "TfmZalArchivace",
         "Zálohování dat nelze spustit.\nUložte nejprve všechny rozpracované záznamy.", "zálohování dat"},
        {"tbbZalohovaniDat", "TfmZalArchivace",
         "Zálohování dat nelze spustit.\nUložte nejprve všechny rozpracované záznamy.", "zálohování dat"},
    };
    OpenFirma("P"); // the backup button needs an open company
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Item);
        int opened = 0;
        Agenda(c.Agenda, [&] { ++opened; });
        main->UpdateAllMenus();
        // Two data windows that differ only in the editing flag. The pointers turn null when a
        // window is destroyed, which shows which of them closed.
        QPointer<EditingData> idle = main->AddChild(TForm::Create<EditingData>());
        QPointer<EditingData> editing = main->AddChild(TForm::Create<EditingData>());
        editing->editing = true;
        // Messages add up over the cases, so each case counts from its own starting point.
        const std::size_t asked = messages->Asked().size();
        const QString question = QStringLiteral("Před spuštěním %1 je potřeba ukončit všechny formuláře. Ukončit "
                                                "všechny otevřené formuláře?")
                                     .arg(QString::fromUtf8(c.Run));

        messages->Answer(IDNO); // the user keeps the windows: nothing closes, nothing runs
        // True means that the item was run, not that its agenda opened: the user's refusal is
        // handled inside the command.
        EXPECT_TRUE(Item(c.Item)->Execute());
        EXPECT_FALSE(idle.isNull());
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, question);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Question);

        messages->Answer(IDYES);
        EXPECT_TRUE(Item(c.Item)->Execute());
        EXPECT_TRUE(idle.isNull()) << "an idle data window closes once the user agreed";
        ASSERT_FALSE(editing.isNull());
        EXPECT_EQ(opened, 0);
        // One question from the first run, then the question and the refusal from the second, make
        // three.
        ASSERT_EQ(messages->Asked().size(), asked + 3);
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(c.Refusal));

        // The window refuses to close while this is set, so it is cleared before Close, and the
        // events are processed so that the window is gone before the next run.
        editing->editing = false;
        editing->Close();
        QApplication::processEvents();
        EXPECT_TRUE(Item(c.Item)->Execute()) << "with no window open nothing is asked";
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(messages->Asked().size(), asked + 3);
        // Two of the cases use the same agenda, so it is withdrawn after each one, and the emptied
        // list keeps TearDown from doing so again.
        UnregisterAgenda(QString::fromLatin1(c.Agenda));
        registeredAgendas.clear();
    }
}

TEST_F(MainMenuTest, RestoreClosesTheDatabaseWindowsAndRefusesWhileOtherDataWindowsStay)
{
    int opened = 0;
    Agenda("TfmZalObnova", [&] { ++opened; });
    main->UpdateAllMenus();
    QPointer<EditingDb> database = main->AddChild(TForm::Create<EditingDb>());
    // Not being edited, yet it must survive the user's consent: restore closes the database window
    // but not other data windows, where maintenance and backup close an idle one.
    QPointer<EditingData> data = main->AddChild(TForm::Create<EditingData>());

    messages->Answer(IDNO);
    EXPECT_TRUE(Item("miYObnovaDat")->Execute());
    EXPECT_FALSE(database.isNull()) << "the user keeps the windows";
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Před spuštěním obnovy dat je potřeba ukončit všechny formuláře. "
                                                    "Ukončit všechny otevřené formuláře?"));

    messages->Answer(IDYES);
    EXPECT_TRUE(Item("miYObnovaDat")->Execute());
    EXPECT_TRUE(database.isNull());
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(opened, 0);
    // The first run asked one question; the second asked it again and then refused, which makes
    // three.
    ASSERT_EQ(messages->Asked().size(), 3u);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Obnova dat nelze spustit.\nZavřete nejprve všechny náhledy a formuláře a poté spusťte "
                             "obnovu znovu."));

    data->Close();
    QApplication::processEvents();
    // No answer is set this time, because with both windows gone there is nothing left to ask.
    EXPECT_TRUE(Item("miYObnovaDat")->Execute());
    EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuTest, CompaniesItemFollowsTheManagerTheUserWorksWith)
{
    QStringList opened;
    // While the setting below is off, the companies item leads to this manager.
    Agenda("TfmFirmy", [&] { opened << QStringLiteral("TfmFirmy"); });
    main->UpdateAllMenus();
    EXPECT_TRUE(Item("miSFirmy")->Execute());

    // The setting switches the target to the clients list. TfmFirmy is still registered, but it
    // must not keep the button enabled once the other manager is the one needed.
    main->Settings().SpravaKlientu = true;
    main->UpdateAllMenus();
    EXPECT_FALSE(Item("tbbJinaFirma")->Enabled()) << "the clients list is not there";
    Agenda("TfmGPoplatnici", [&] { opened << QStringLiteral("TfmGPoplatnici"); });
    main->UpdateAllMenus();
    EXPECT_TRUE(Item("tbbJinaFirma")->Execute());
    EXPECT_EQ(opened, (QStringList{"TfmFirmy", "TfmGPoplatnici"}));
}

TEST_F(MainMenuTest, ToolsMenuOnlyWhileADatabaseWindowIsActive)
{
    QAction *tools = main->MenuItem(QStringLiteral("miYNastroje"));
    // An ordinary child window is not enough to bring up the tools menu.
    main->AddChild(TForm::Create<ChildForm>(QStringLiteral("Pokladna")));
    main->UpdateAllMenus();
    EXPECT_FALSE(tools->isVisible());

    main->AddChild(TForm::Create<EditingDb>())->show();
    main->UpdateAllMenus();
    EXPECT_TRUE(tools->isVisible());
}

TEST_F(MainMenuTest, MenusFollowTheOpenCompanysBooks)
{
    // The empty openers make the journal and cash items count as available. An open company alone
    // does not give an item its key, as the price list test shows.
    Agenda("TfmCDenik", [] {});
    Agenda("TfmCPokladna", [] {});
    const struct
    {
        const char *Name;
        const char *Typ; // "" no company
        const char *Visible;
        const char *Hidden;
        const char *Journal; // the journal item that carries Ctrl+D
        const char *CashCaption;
    } rows[] = {
        {"no company", "", "miYNastPrg miKKalkulacka", "miUcetnictvi miLPokladna miYNastaveniFirmy miMMzdy", "",
         "&Pokladna"},
        {"double entry", "P", "miUcetnictvi miUDenik miLInterniDoklady miYNastaveniFirmy miUSeznamy",
         "miCDenik miHDenik miLDruhy", "miUDenik", "&Pokladna"},
        {"single entry", "J", "miCDenik miLDruhy miSSklady", "miUDenik miHDenik miUSeznamy", "miCDenik", "&Pokladna"},
        {"household", "H", "miHDenik miDUUzaverka miKSpotreby", "miUDenik miLInterniDoklady miKTiskopisy miSSklady",
         "miHDenik", "&Hotovost"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        if (*row.Typ)
            OpenFirma(row.Typ);
        else
            SetCurrentFirma(nullptr);
        main->UpdateAllMenus();
        // Visible and Hidden hold item names separated by single blanks.
        for (const QString &name : QString::fromLatin1(row.Visible).split(QLatin1Char(' ')))
            EXPECT_TRUE(main->MenuItem(name)->isVisible()) << qPrintable(name);
        for (const QString &name : QString::fromLatin1(row.Hidden).split(QLatin1Char(' ')))
            EXPECT_FALSE(main->MenuItem(name)->isVisible()) << qPrintable(name);
        // Only the journal named in the row may have a key. With no company the name is empty and
        // matches none of the three, so all of them must be without one.
        for (const char *journal : {"miHDenik", "miCDenik", "miUDenik"})
            EXPECT_EQ(Item(journal)->ShortCut().isEmpty(), QLatin1String(journal) != QLatin1String(row.Journal))
                << journal;
        EXPECT_EQ(Item("miLPokladna")->Caption(), QString::fromUtf8(row.CashCaption));
        // The toolbar button has to appear and disappear together with its menu item.
        EXPECT_EQ(Item("tbbLPokladna")->Visible(), Item("miLPokladna")->Visible());
    }
    // The household row came last and is still in force here. The tip is the hint followed by the
    // key in brackets.
    EXPECT_EQ(Item("tbbLPokladna")->toolTip(), QStringLiteral("Otevřít evidenci hotovostních plateb (Ctrl+H)"));
}

TEST_F(MainMenuTest, BackupMaintenanceRestoreAndUpdateRefuseAUserWithoutTheRight)
{
    // Registers the program's own openers in place of the test's counters, because the check of
    // rights under test lies behind them.
    RegisterShellAgendas();
    OpenFirma("P");
    const struct
    {
        const char *Name;
        int Entity;
        // Only the first row goes through a toolbar button. The others call the opener directly,
        // so a refusal there cannot come from a disabled item.
        std::function<void()> Run;
    } rows[] = {
        {"backup button", 7050, [this] { Item("tbbZalohovaniDat")->Execute(); }},
        {"backup opener", 7050, [] { OpenAgenda(QStringLiteral("TfmZalArchivace")); }},
        {"restore opener", 7060, [] { OpenAgenda(QStringLiteral("TfmZalObnova")); }},
        {"maintenance opener", 7040, [] { OpenAgenda(QStringLiteral("TfmUdrzba")); }},
        {"update opener", 7070, [] { OpenAgenda(QStringLiteral("TfmAktual")); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        // The right is withdrawn both from the common rights and from those under 5, so that
        // neither can still grant it.
        CurrentUser().SetRightState(CommonRights, row.Entity, rsNotGranted, frUse);
        CurrentUser().SetRightState(5, row.Entity, rsNotGranted, frUse);
        main->UpdateAllMenus();
        QPointer<EditingData> idle = main->AddChild(TForm::Create<EditingData>());
        const std::size_t asked = messages->Asked().size();
        row.Run();
        // Exactly one message, the refusal: the question about closing the windows must not come
        // up before it.
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění\n")));
        EXPECT_FALSE(idle.isNull()) << "no window closes for a refused command";
        // The one remaining child is the idle window added above.
        EXPECT_EQ(main->MdiChildren().size(), 1) << "nothing was opened";
        // Removed so that the next row again counts a single child window.
        if (idle)
            idle->Free();
    }
    // These agendas are not in the fixture's list, so they are withdrawn here.
    UnregisterShellAgendas();
}

TEST_F(MainMenuTest, ViewItemsFollowTheActiveDatabaseWindow)
{
    // Both commands are registered first, so that the items below can be disabled only for lack of
    // a database window.
    Command("SetViewMode", [](const QString &) {});
    Command("PopupRecordSubmenu", [](const QString &) {});
    main->UpdateAllMenus();
    EXPECT_FALSE(Item("miXSeznam")->Enabled()) << "no database window";
    EXPECT_FALSE(Item("tbbNPohledDefault")->Enabled());
    EXPECT_FALSE(Item("tbbVzory")->Enabled());

    EditingDb *db = main->AddChild(TForm::Create<EditingDb>());
    db->show();
    const struct
    {
        const char *Name;
        int Mode;
        bool Switchable;
        bool List;
    } rows[] = {
        {"combined", TfmAbsDb::vmCombined, true, false},
        {"list", TfmAbsDb::vmList, true, true},
        {"detail only", TfmAbsDb::vmDetail, false, false},
        {"grid only", TfmAbsDb::vmGrid, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        db->SetViewMode(row.Mode);
        main->UpdateAllMenus();
        // The menu items and their toolbar counterparts have to agree.
        for (const char *name : {"miXSeznam", "miXDefault", "tbbNPohledSeznam", "tbbNPohledDefault"})
            EXPECT_EQ(Item(name)->Enabled(), row.Switchable) << name;
        EXPECT_EQ(Item("miXSeznam")->Checked(), row.List);
        EXPECT_EQ(Item("tbbNPohledSeznam")->Checked(), row.List);
    }
    EXPECT_EQ(Item("tbbNPohledSeznam")->toolTip(), QStringLiteral("Zobrazit tabulku přes celé okno (F11)"));
    // The window is still in its grid view here, so this button depends on there being a database
    // window, not on switchable views.
    EXPECT_TRUE(Item("tbbVzory")->Enabled());
}

// A closed window or dialog leaves no control with the focus; the menu's keys still work while the main
// window is active.
TEST_F(MainMenuTest, KeysWorkWhileNoControlHasTheFocus)
{
    OpenFirma("P");
    int opened = 0;
    Agenda("TfmCPokladna", [&] { ++opened; });
    main->UpdateAllMenus();
    // Were the item disabled, the key could not work for a reason that has nothing to do with the
    // focus, so the test stops here.
    ASSERT_TRUE(Item("miLPokladna")->Enabled());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // There may be no focused control to begin with, hence the check before clearing it.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // Sent to the main window itself, as there is no focused control to receive it.
    QTest::keyClick(main.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}
