/*
 * Runs the program's main window: it builds the menus, the toolbars, the bar of open windows and
 * the client area for agenda windows, then keeps them in step with the user, the company and the
 * active window. Both BuildMenus and BuildToolbars file their items by name in m_items, and a
 * click leads through RunMenuItem to a frame command, an agenda or a registered command. Changes
 * of user, data folder or company arrive through callbacks and end in UpdateAllMenus. Settings
 * come in through LoadFromIni and go out through SaveToIni, while WriteStartUp records the open
 * windows before OnDestroy frees them.
 */
#include "app/QFMain.h"

#include "app/AgendaRegistry.h"
#include "app/ColorValues.h"
#include "app/CommandRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/MainFrameCommands.h"
#include "app/ChildShortcuts.h"
#include "app/MainMenuItems.h"
#include "app/ProgramPictures.h"
#include "app/QFAbsMdi.h"
#include "app/Utf8Text.h"
#include "app/WindowBarCaption.h"
#include "app/WindowPlacement.h"
#include "app/users/TfmUzivatele.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor, so MainForm() returns null before the
// window exists and after it is gone.
TfmMain *Instance = nullptr;

// Serves both as the width for a user with nothing stored and as the width ToggleWindowBar opens
// the bar to.
constexpr int DefaultWindowBarWidth = 72;

const QString StartUpSection = QStringLiteral("StartUp");
const QString ToolbarSection = QStringLiteral("Toolbars");

} // namespace

// Puts a soft hyphen (U+00AD) between the characters of a word that is wider than the given width,
// so that text wrapping, which breaks only at allowed places, can split it. Words that fit stay as
// they are: with room for "okna" but not for "Nastavení", only the second gets break points.
// Splitting keeps empty parts, so joining restores double spaces too.
QString WindowBarCaptionText(const QFontMetrics &metrics, const QString &caption, int width)
{
    QStringList words = caption.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (word.size() < 2 || metrics.horizontalAdvance(word) <= width)
            continue;
        QString breakable;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // No break goes before a low surrogate: a character outside the basic plane takes two
            // QChars, and a hyphen between them would spoil it.
            if (i > 0 && !word.at(i).isLowSurrogate())
                breakable += QChar(0x00AD);
            breakable += word.at(i);
        }
        word = breakable;
    }
    return words.join(QLatin1Char(' '));
}

// Shrinks the font in steps of 5 % until the widest single word fits, down to 75 % of the original
// size. Words are measured one by one because the caption may wrap at its spaces. An unknown width
// (zero or less) leaves the font alone.
QFont WindowBarCaptionFont(const QFont &font, const QString &caption, int width)
{
    const auto widest = [&caption](const QFont &f) {
        const QFontMetrics metrics(f);
        int most = 0;
        for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            most = std::max(most, metrics.horizontalAdvance(word));
        return most;
    };
    if (width <= 0 || widest(font) <= width)
        return font;
    // A QFont carries its size in pixels or in points and reports -1 for the other, so the scaling
    // has to stay in the unit the font was set with.
    const bool pixels = font.pixelSize() > 0;
    const qreal size = pixels ? font.pixelSize() : font.pointSizeF();
    if (size <= 0)
        return font;
    QFont smaller(font);
    for (int step = 1; step <= 5; ++step) {
        // A 10 point font is tried at 9.5, 9, 8.5, 8 and 7.5 points. Pixel sizes are whole
        // numbers, so 12 pixels gives 11, 11, 10, 10 and 9, and some steps repeat a size.
        const qreal scaled = size * (1.0 - 0.05 * step);
        if (pixels)
            smaller.setPixelSize(std::max(1, qRound(scaled)));
        else
            smaller.setPointSizeF(scaled);
        if (widest(smaller) <= width)
            break;
    }
    // When even the last step is too wide, the font comes back at 75 % and WindowBarCaptionText
    // breaks the word instead.
    return smaller;
}

namespace {

// The window bar is about as narrow as its icons: a caption wraps under its icon at the bar's width instead
// of running past the bar's edge, where it would be cut ("Nastavení f").
class WindowBarCaptionDelegate : public QStyledItemDelegate
{
public:
    // The bar is also the delegate's parent and so deletes it; setItemDelegate does not take
    // ownership.
    explicit WindowBarCaptionDelegate(QListView *bar)
        : QStyledItemDelegate(bar)
        , m_bar(bar)
    {
    }

    // Measures the item as if it had the whole width of the viewport, which makes the base class
    // count the wrapped lines in the height. The width is then capped at the viewport, so an item
    // cannot push past the bar's edge.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem within(option);
        // The lower limit of 1 keeps the rectangle valid while the viewport has no width yet.
        within.rect = QRect(0, 0, std::max(m_bar->viewport()->width(), 1), 1);
        QSize size = QStyledItemDelegate::sizeHint(within, index);
        size.setWidth(std::min(size.width(), within.rect.width()));
        return size;
    }

protected:
    // The base class calls this both when measuring and when painting, so the shrunken font and
    // the break points are the same in both and the text drawn fits the height reserved for it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
        // The style keeps this margin on both sides of an item's text, so it is taken off twice:
        // with a frame margin of 2 and a viewport of 72 pixels, 66 remain for the words.
        const int margin = m_bar->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, option, m_bar) + 1;
        const int width = m_bar->viewport()->width() - 2 * margin;
        // The order matters: the font is chosen first, the metrics are taken from it, and only
        // then are words broken by those metrics. Breaking by the old metrics would split words
        // that fit in the smaller font.
        option->font = WindowBarCaptionFont(option->font, option->text, width);
        option->fontMetrics = QFontMetrics(option->font);
        option->text = WindowBarCaptionText(option->fontMetrics, option->text, width);
    }

private:
    QListView *m_bar;
};

// An item of a menu or a toolbar, offered disabled when what it runs is not there.
TAction *NewMenuAction(QWidget *owner, const TMainMenuItem &def)
{
    auto *action = new TAction(owner, Utf8Text(def.Caption), QKeySequence(Utf8Text(def.ShortCut)));
    // The program's keys work while its window is active, also when no control has the focus (as after
    // the last window or a dialog closed).
    action->SetShortCutContext(Qt::WindowShortcut);
    // This is only the first state; for items with an agenda or a command UpdateAllMenus asks
    // again on each refresh.
    action->SetEnabled(IsMenuItemAvailable(def));
    action->SetVisible(!def.Hidden);
    return action;
}

} // namespace

TfmMain *MainForm()
{
    return Instance;
}

// The client area and the window bar are created without a parent; the splitter takes them over
// when they are added to it.
TfmMain::TfmMain(QWidget *parent)
    : TfmAbs(parent)
    , m_area(new TMdiArea)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_windowBar(new QListWidget)
    , m_statusBar(new TStatusBar(this))
{
    setObjectName(QStringLiteral("fmMain"));
    // From here on MainForm() returns this window, also to code that runs while the rest of the
    // constructor builds it.
    Instance = this;
    m_area->setObjectName(QStringLiteral("Bevel1"));
    m_windowBar->setObjectName(QStringLiteral("dxWindowBar"));
    m_windowBar->setViewMode(QListView::IconMode);
    m_windowBar->setFlow(QListView::TopToBottom);
    m_windowBar->setWrapping(false);
    m_windowBar->setWordWrap(true);
    m_windowBar->setTextElideMode(Qt::ElideNone);
    m_windowBar->setResizeMode(QListView::Adjust);
    m_windowBar->setItemDelegate(new WindowBarCaptionDelegate(m_windowBar));
    m_windowBar->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_windowBar);
    m_splitter->addWidget(m_area);
    // Index 1 is the client area: it takes the space when the window is resized, and the window
    // bar keeps its width.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(0, true);
    setCentralWidget(m_splitter);
    m_statusBar->setObjectName(QStringLiteral("sbMain"));
    setStatusBar(m_statusBar);
    m_statusBar->AddPanel(0);
    // The root colours start from what the window shows now; LoadFromIni uses them as defaults for
    // colours that are not stored.
    m_settings.clRForm = GetColorForm();
    m_settings.clRGrid = palette().color(QPalette::Base);

    // The splitter signals only a handle that is dragged, not setSizes, so SetWindowBarWidth keeps
    // m_windowBarWidth up to date on its own.
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { m_windowBarWidth = m_windowBar->isHidden() ? 0 : m_splitter->sizes().value(0); });
    connect(m_windowBar, &QListWidget::itemClicked, this, &TfmMain::WindowBarItemClick);
    new TChildShortcuts(*this, *m_area);
    // Under the ActionsContextMenu policy, the actions added to the bar are its right-click menu.
    auto *closeAll = new QAction(QStringLiteral("Zavřít všechna okna"), m_windowBar);
    connect(closeAll, &QAction::triggered, this, &TfmMain::CloseAllWindows);
    auto *minimizeAll = new QAction(QStringLiteral("Minimalizovat všechna okna"), m_windowBar);
    connect(minimizeAll, &QAction::triggered, this, &TfmMain::MinimizeAllWindows);
    m_windowBar->addActions({closeAll, minimizeAll});

    // The menus must come first: BuildToolbars ends with UpdateAllMenus, which looks up items of
    // both by name and uses them without a check.
    BuildMenus();
    BuildToolbars();
    ArrangeToolbars();
    resize(800, 600);

    // These callbacks capture this window but are held by objects outside it, so releaseCallbacks
    // has to take them back before the window goes.
    TBoPrgParam &param = PrgParam();
    param.SetOnBeforeDataDirChange([this](const QString &, const QString &) { OnDataConnectionChanging(); });
    param.SetOnDataConnected([this](const QString &) { OnDataConnectionChanged(); });
    param.SetOnLogoff([this] { OnUserLoggingOff(); });
    CurrentUser().SetOnChange([this] { OnUserChanged(); });
    // With this window as the context object, Qt drops the connection by itself when the window is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { ActiveControlChanged(now); });
}

// Lets the window that holds the newly focused control refresh its state.
void TfmMain::ActiveControlChanged(QWidget *now)
{
    // Focus is null when it leaves the program or no control has it; the last window's state then
    // stays as it was.
    if (!now || QCoreApplication::closingDown())
        return;
    // The window that holds the control: an agenda window inside the client area (not a page embedded in
    // it) or a dialog of its own.
    TfmAbs *form = nullptr;
    const QWidget *top = now->window();
    // The walk does not stop at the first match, so an outer form replaces an inner one: for a
    // control on a page inside an agenda window, the page is found first and the agenda window is
    // kept. The main window itself is passed over.
    for (QWidget *w = now; w; w = w->parentWidget()) {
        if (auto *abs = qobject_cast<TfmAbs *>(w); abs && abs != this)
            form = abs;
        // A dialog may have another form as its parent; stopping at the top-level window keeps
        // that form from being taken instead of the dialog.
        if (w == top)
            break;
    }
    if (form && !form->IsDestroying())
        form->UpdateState();
}

TfmMain::~TfmMain()
{
    if (Instance == this)
        Instance = nullptr;
}

void TfmMain::releaseCallbacks()
{
    // The callbacks belong to the main window created last. If another one has taken over
    // Instance, clearing them here would cut that one off.
    if (Instance != this)
        return;
    TBoPrgParam &param = PrgParam();
    param.SetOnBeforeDataDirChange({});
    param.SetOnDataConnected({});
    param.SetOnLogoff({});
    CurrentUser().SetOnChange({});
}

void TfmMain::OnDestroy()
{
    // Set before the children are freed: WindowListChanged then still refreshes the bar as they go
    // but no longer updates the menus.
    m_closing = true;
    // Done before the children go, so that a change of user or data folder can no longer call into
    // a window being taken apart.
    releaseCallbacks();
    m_area->FreeChildren();
    TfmAbs::OnDestroy();
}

// Menus and toolbars

void TfmMain::BuildMenus()
{
    // One pass over the table builds everything, so a parent has to stand before its children. An
    // item whose parent is not yet in the map becomes a top-level menu of the menu bar.
    const auto defs = MainMenuItems();
    const auto isSubmenu = [&](const QString &name) {
        return std::any_of(defs.begin(), defs.end(),
                           [&](const TMainMenuItem &other) { return name == Utf8Text(other.Parent); });
    };
    QHash<QString, QMenu *> menus;
    for (const TMainMenuItem &def : defs) {
        const QString name = Utf8Text(def.Name);
        QMenu *parentMenu = menus.value(Utf8Text(def.Parent));
        QAction *item = nullptr;
        if (!parentMenu) {
            QMenu *menu = menuBar()->addMenu(Utf8Text(def.Caption));
            menus.insert(name, menu);
            // A top-level menu is filed under its own menu action, a plain QAction and not a
            // TAction, so casts to TAction give null for it.
            item = menu->menuAction();
        } else if (!*def.Caption) {
            // An empty caption marks a separator.
            item = parentMenu->addSeparator();
        } else {
            auto *action = NewMenuAction(this, def);
            // Only the name is captured; RunMenuItem looks the definition up when the item is
            // used.
            action->OnExecute = [this, name](TAction &) { RunMenuItem(name); };
            // An item named as a parent elsewhere in the table gets a submenu, and that submenu
            // goes into the map so that the children coming later find it.
            if (isSubmenu(name)) {
                auto *submenu = new QMenu(Utf8Text(def.Caption), this);
                action->setMenu(submenu);
                menus.insert(name, submenu);
            }
            parentMenu->addAction(action);
            item = action;
        }
        item->setObjectName(name);
        item->setStatusTip(Utf8Text(def.Hint));
        item->setToolTip(Utf8Text(def.Hint));
        m_items.insert(name, item);
    }
    // F6 previews the active window's basic report; each window that has one holds the key itself, also
    // without a printer. The item only shows the key: held here as well, the key would be ambiguous there.
    if (auto *preview = qobject_cast<TAction *>(m_items.value(QStringLiteral("miSPreviewZakladniSestava")))) {
        removeAction(preview);
        preview->SetShortCutContext(Qt::WidgetShortcut);
    }
    m_windowMenu = menus.value(QStringLiteral("miXOkno"));
    // The list of open windows is rebuilt whenever the menu is about to open, so nothing has to
    // keep it current in between.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TfmMain::BuildWindowMenu);
    // These items show a state as well as change it; UpdateAllMenus sets their ticks.
    for (const char *name : {"miXPanelFunkce", "miXPanelAgendy", "miXPanelNavigator", "miXPanelSideBar"})
        m_items.value(Utf8Text(name))->setCheckable(true);
}

void TfmMain::BuildToolbars()
{
    const struct
    {
        const char *Name;
        const char *Caption;
        const char *Hint;
    } bars[] = {
        {"tbNavigator", "Navigátor", "Panel navigace"},
        {"tbAgendy", "Agendy", "Panel agend"},
        {"tbFunkce", "Funkce", "Panel funkcí"},
    };
    for (const auto &bar : bars) {
        auto *toolbar = new QToolBar(Utf8Text(bar.Caption), this);
        toolbar->setObjectName(Utf8Text(bar.Name));
        // Pictures only; the hint (or the caption) tells what a button does.
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolbar->setToolTip(Utf8Text(bar.Hint));
        m_toolbars << toolbar;
    }
    // In this table the parent is the name of a toolbar, so it has to be one of those created just
    // above. The buttons share m_items with the menu items, which is why names must not repeat
    // between the two tables.
    for (const TMainMenuItem &def : ToolbarItems()) {
        const QString name = Utf8Text(def.Name);
        QToolBar *toolbar = Toolbar(Utf8Text(def.Parent));
        QAction *item = nullptr;
        if (*def.Caption) {
            auto *action = NewMenuAction(this, def);
            action->OnExecute = [this, name](TAction &) { RunMenuItem(name); };
            action->setIcon(ToolbarPicture(name));
            toolbar->addAction(action);
            item = action;
        } else {
            item = toolbar->addSeparator();
        }
        item->setObjectName(name);
        item->setToolTip(*def.Hint ? Utf8Text(def.Hint) : Utf8Text(def.Caption));
        m_items.insert(name, item);
    }
    // The templates of the active database window drop down from the button's arrow.
    QAction *templates = m_items.value(QStringLiteral("tbbVzory"));
    // The menu is created empty here and only attached to its button.
    auto *pmVzory = new QMenu(this);
    pmVzory->setObjectName(QStringLiteral("pmVzory"));
    templates->setMenu(pmVzory);
    // Clicking the button itself still runs the action; only the arrow beside it opens the menu.
    if (auto *button = qobject_cast<QToolButton *>(Toolbar(QStringLiteral("tbFunkce"))->widgetForAction(templates)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    UpdateAllMenus();
}

// Returns null for a name that BuildToolbars did not create.
QToolBar *TfmMain::Toolbar(const QString &name) const
{
    for (QToolBar *toolbar : m_toolbars)
        if (toolbar->objectName() == name)
            return toolbar;
    return nullptr;
}

// Puts the toolbars back at the top in the order listed. removeToolBar also hides a toolbar
// without deleting it, hence the show() after each one is added again.
void TfmMain::ArrangeToolbars()
{
    for (const char *name : {"tbFunkce", "tbAgendy", "tbNavigator"}) {
        QToolBar *toolbar = Toolbar(Utf8Text(name));
        removeToolBar(toolbar);
        addToolBar(Qt::TopToolBarArea, toolbar);
        toolbar->show();
    }
}

// A frame command comes first and ends the matter. Otherwise the agenda is opened and the command
// run, in that order, if the definition has both. A name without a definition does nothing.
void TfmMain::RunMenuItem(const QString &name)
{
    const TMainMenuItem *def = FindMainMenuItem(name);
    if (!def)
        return;
    if (const TFrameCommand command = FrameCommand(name)) {
        command(*this, *def);
        return;
    }
    if (def->Agenda)
        OpenAgenda(Utf8Text(def->Agenda));
    if (def->Command)
        RunCommand(Utf8Text(def->Command), Utf8Text(def->Argument));
}

void TfmMain::BuildWindowMenu()
{
    // Deleting an action also takes it out of the menu. Only the entries added by the previous
    // call are deleted, separator included, so the menu's fixed items stay.
    for (QAction *entry : std::as_const(m_windowMenuEntries))
        delete entry;
    m_windowMenuEntries.clear();
    const QList<TForm *> children = MdiChildren();
    if (children.isEmpty())
        return;
    m_windowMenuEntries << m_windowMenu->addSeparator();
    int number = 1;
    for (TForm *child : children) {
        // The number is put in before the caption, so a "%1" within a caption is left alone. A
        // first window "Firmy" reads "&1 Firmy", with 1 as its key; the tenth starts with "&10"
        // and so shares that key.
        QAction *entry = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->Caption()));
        entry->setCheckable(true);
        entry->setChecked(child == m_area->ActiveMdiChild());
        connect(entry, &QAction::triggered, this, [child] {
            if (auto *form = qobject_cast<TfmAbs *>(child))
                form->ActivateForm();
        });
        m_windowMenuEntries << entry;
    }
}

// Brings the items' enabled state, ticks and texts in line with the registry, the settings and the
// active window. The steps run from general to specific, and a later one may overrule an earlier
// one, so their order is part of the result.
void TfmMain::UpdateAllMenus()
{
    if (m_suspendMenuUpdate)
        return;
    // What no module registered cannot be run: its items stay in place, disabled.
    for (const auto defs : {MainMenuItems(), ToolbarItems()})
        for (const TMainMenuItem &def : defs)
            if (auto *action = qobject_cast<TAction *>(m_items.value(Utf8Text(def.Name)));
                action && (def.Agenda || def.Command))
                action->SetEnabled(IsMenuItemAvailable(def));
    // The name must belong to an item built as a TAction; a separator, a top-level menu or an
    // unknown name would give null here.
    const auto setEnabled = [this](const char *name, bool enabled) {
        qobject_cast<TAction *>(m_items.value(Utf8Text(name)))->SetEnabled(enabled);
    };
    // The SpravaKlientu setting decides which agenda stands behind both company items, so their
    // availability follows that agenda and not their own definition.
    const bool companies =
        IsAgendaRegistered(m_settings.SpravaKlientu ? QStringLiteral("TfmGPoplatnici") : QStringLiteral("TfmFirmy"));
    for (const char *name : {"miSFirmy", "tbbJinaFirma"})
        setEnabled(name, companies);
    TfmAbs *active = GetActiveChild();
    ApplyMenuStates();
    for (const char *name :
         {"miXZakladniVelikost", "tbbNDefaultSize", "miXUsporadatOkna", "miXTileVert", "miXTileHorz", "miXTileCasc"})
        setEnabled(name, active != nullptr);
    ApplyMenuShortCuts();
    ApplyViewModeStates();
    // Nástroje offers what the active database window or tax-form editor does; no other window has it.
    m_items.value(QStringLiteral("miYNastroje"))->setVisible(GetActiveDbForm() || GetActiveTskpForm());

    bool anyToolbar = false;
    for (const auto &[item, toolbar] :
         {std::pair{"miXPanelFunkce", "tbFunkce"}, std::pair{"miXPanelAgendy", "tbAgendy"},
          std::pair{"miXPanelNavigator", "tbNavigator"}}) {
        // isVisibleTo asks whether the toolbar would show along with the main window, so the tick
        // is right even before the window itself is shown; isVisible would be false then.
        const bool visible = Toolbar(Utf8Text(toolbar))->isVisibleTo(this);
        m_items.value(Utf8Text(item))->setChecked(visible);
        anyToolbar = anyToolbar || visible;
    }
    m_items.value(QStringLiteral("miXPanelSideBar"))->setChecked(WindowBarWidth() != 0);
    // A single visible toolbar is enough to offer hiding; the window bar does not count.
    m_items.value(QStringLiteral("miXPanelyVse"))
        ->setText(anyToolbar ? QStringLiteral("Skrýt &všechny") : QStringLiteral("Zobrazit &všechny"));
    TidyMenus();
}

// Caption, status, company

void TfmMain::UpdateCaption()
{
    // The company's Oznaceni follows after a comma; with no company open the title stands alone.
    QString caption = PrgParam().GetProductTitle();
    if (const TBoFirma *firma = CurrentFirma())
        caption += QStringLiteral(", ") + firma->Oznaceni;
    SetCaption(caption);
}

void TfmMain::UpdateStatusUser()
{
    // The user's panel appears once logon is required; the bar cannot lose a panel, so it is then emptied.
    const bool twoPanels = CurrentUser().IsLogonRequired();
    if (twoPanels && m_statusBar->PanelCount() < 2)
        m_statusBar->AddPanel(95);
    // With one panel, logon has not been required so far and there is nothing to write or empty.
    if (m_statusBar->PanelCount() > 1)
        m_statusBar->SetPanelText(1, twoPanels ? CurrentUser().UserName() : QString());
}

void TfmMain::SetStatusText(const QString &text)
{
    QString line = text;
    // The panel has a single line: "a\r\nb" becomes "a b". A lone line feed is left as it is.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    m_statusBar->SetPanelText(0, line);
}

void TfmMain::NotifyFirmaChanged()
{
    // The company is recorded as soon as it is open, so that a start after an abnormal end opens it
    // as a start after Konec does.
    if (const TBoFirma *firma = CurrentFirma(); firma && CurrentUser().LoggedOn()) {
        TExIniFile ini(GetUserIniName());
        // The file is written only when the company differs from the one recorded; the default -1
        // stands for nothing recorded.
        if (ini.ReadInteger(StartUpSection, QStringLiteral("FirmaId"), -1) != firma->Id()) {
            ini.WriteInteger(StartUpSection, QStringLiteral("FirmaId"), firma->Id());
            ini.UpdateFile();
        }
    }
    // A window may close itself, or another one, on hearing of the change.
    const QList<TfmAbs *> forms = ScreenForms();
    // A QPointer turns null when its form is deleted, so the loop can skip forms that went away
    // during an earlier call.
    const QList<QPointer<TfmAbs>> alive(forms.begin(), forms.end());
    for (const QPointer<TfmAbs> &form : alive)
        if (form && !form->IsDestroying())
            form->OnFirmaChanged();
}

void TfmMain::NotifyFirmaSettingsChanged()
{
    // The data modules are told before the windows, so a window that reads from a module in its
    // handler finds it already notified.
    for (TdmAbs *module : dmG().AllModules())
        module->FirmaSettingsChanged();
    // A window may close itself, or another one, on hearing of the change.
    const QList<TfmAbs *> forms = ScreenForms();
    const QList<QPointer<TfmAbs>> alive(forms.begin(), forms.end());
    for (const QPointer<TfmAbs> &form : alive)
        if (form && !form->IsDestroying())
            form->OnFirmaSettingsChanged();
}

void TfmMain::OnFirmaChanged()
{
    UpdateAllMenus();
}

void TfmMain::OnFirmaSettingsChanged()
{
    UpdateAllMenus();
}

TfmAbs *TfmMain::ApplySubjectKind()
{
    UpdateCaption();
    UpdateAllMenus();
    UpdateStatusUser();
    return this;
}

void TfmMain::ApplyFormAccess()
{
    OnUserChanged();
}

void TfmMain::OnUserChanged()
{
    const TBoFirma *firma = CurrentFirma();
    const TBoUser &user = CurrentUser();
    // The company is closed when the new user may open neither all companies nor this one. That
    // comes before the refreshes below, so they already see no company.
    if (firma && !user.HasAllFirmyRight() && !user.HasFirma(firma->Id()))
        CloseFirma();
    UpdateStatusUser();
    UpdateAllMenus();
    // The list is a copy, so a window that closes while its access is applied does not disturb the
    // loop's list.
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (auto *form = qobject_cast<TfmAbsMdi *>(child); form && !form->IsDestroying())
            form->ApplyFormAccess();
}

void TfmMain::OnDataConnectionChanging()
{
    CloseFirma();
}

void TfmMain::OnDataConnectionChanged()
{
    if (auto *firmy = qobject_cast<TfmAbs *>(FindForm("TfmFirmy")))
        firmy->RefreshData();
    if (TfmUzivatele *users = TfmUzivatele::Instance())
        users->RefreshData();
    OnFirmaChanged();
}

void TfmMain::OnUserLoggingOff()
{
    ClosePreviews();
    CloseDbForms();
    CloseTskpForms();
    if (TForm *settings = FindForm("TfmFirmaNastaveni"))
        settings->Close();
}

// Window list and window bar

void TfmMain::WindowListChanged(int)
{
    // The bar is refreshed even during closing, because its items hold plain pointers to forms and
    // must not outlast them.
    RefreshWindowBar();
    if (!m_closing)
        UpdateAllMenus();
}

// Rebuilds the bar from the window list instead of patching it. Repainting is held back meanwhile,
// so the emptied bar is not seen.
void TfmMain::RefreshWindowBar()
{
    m_windowBar->setUpdatesEnabled(false);
    m_windowBar->clear();
    for (const TWinObj &entry : m_windowList.Entries()) {
        // Entries that are hidden or whose form is gone get no item.
        if (!entry.Visible || !entry.Form)
            continue;
        // Given the list as its parent, the item appends itself and is owned by the list, so
        // clear() deletes it.
        auto *item = new QListWidgetItem(entry.Image, entry.BarCaption, m_windowBar);
        item->setToolTip(entry.Caption);
        // Stored as a QObject pointer; WindowBarItemClick has to read it back as exactly that
        // type, as a QVariant would not give it up as a form.
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(entry.Form.data()));
    }
    m_windowBar->setUpdatesEnabled(true);
}

void TfmMain::WindowBarItemClick(QListWidgetItem *item)
{
    // No item, a form of another kind or one without an MDI window all end here, and the click
    // does nothing.
    auto *form = qobject_cast<TfmAbsMdi *>(item ? item->data(Qt::UserRole).value<QObject *>() : nullptr);
    if (!form || !form->MdiWindow())
        return;
    QMdiSubWindow *window = form->MdiWindow();
    // Restored first, since activating a minimised window would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    m_area->setActiveSubWindow(window);
    window->raise();
    form->update();
    update();
}

void TfmMain::CloseAllWindows()
{
    // Closing changes the set of children, so the loop runs over a copy.
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        child->Close();
}

void TfmMain::MinimizeAllWindows()
{
    const QList<TForm *> children = MdiChildren();
    // Goes from the last child to the first, so the first in the list is minimised last.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->MdiWindow()->showMinimized();
}

int TfmMain::WindowBarWidth() const
{
    // Gives the width that was set or dragged, not a measured one, so it can be saved even when
    // the splitter is not laid out.
    return m_windowBarWidth;
}

void TfmMain::SetWindowBarWidth(int width)
{
    // A stored width may be anything; the bar is never wider than the screen.
    m_windowBarWidth = std::clamp(width, 0, AvailableScreenRect().width());
    m_windowBar->setVisible(m_windowBarWidth > 0);
    const QList<int> sizes = m_splitter->sizes();
    // The total stays at least one pixel above the bar's width so that the client area never gets
    // zero or less. Sizes of 0 and 800 with a width of 72 give 72 and 728; before the first
    // layout, 0 and 0 give 72 and 1.
    const int total = std::max(sizes.value(0) + sizes.value(1), m_windowBarWidth + 1);
    m_splitter->setSizes({m_windowBarWidth, total - m_windowBarWidth});
}

void TfmMain::ToggleWindowBar()
{
    // A bar of 7 pixels or less counts as shut, so a sliver left by dragging opens instead of
    // closing: 5 becomes 72, while 120 becomes 0. The earlier width is not remembered.
    SetWindowBarWidth(WindowBarWidth() > 7 ? 0 : DefaultWindowBarWidth);
    m_items.value(QStringLiteral("miXPanelSideBar"))->setChecked(WindowBarWidth() != 0);
}

// Settings

void TfmMain::SetColorForm(const QColor &color)
{
    // Without a change there is no walk over the widgets, which matters when settings are loaded
    // again.
    if (color == GetColorForm())
        return;
    TfmAbs::SetColorForm(color);
    m_settings.clRForm = color;
    // Goes through all widgets of the program, not only the MDI children, so dialogs outside the
    // client area take the form colour too. Forms that do not use the root colours keep their own.
    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        if (auto *form = qobject_cast<TfmAbs *>(widget); form && form != this && form->UsesRootColors())
            form->SetColorForm(color);
}

template <class F>
void TfmMain::ForEachChildWithRootColors(F &&f) const
{
    // Reaches only agenda windows inside the client area that follow the root colours; the grid,
    // calculation, lookup and selection colours all spread this way.
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (auto *form = qobject_cast<TfmAbsMdi *>(child); form && form->UsesRootColors())
            f(*form);
}

void TfmMain::SetRootGridColor(const QColor &color)
{
    if (color == m_settings.clRGrid)
        return;
    m_settings.clRGrid = color;
    ForEachChildWithRootColors([&](TfmAbs &form) { form.SetGridColor(color); });
}

void TfmMain::SetRootCalcColor(const QColor &color)
{
    if (color == m_settings.clRCalc)
        return;
    m_settings.clRCalc = color;
    ForEachChildWithRootColors([&](TfmAbs &form) { form.SetCalcColor(color); });
}

void TfmMain::SetRootLkpColor(const QColor &color)
{
    if (color == m_settings.clRLkp)
        return;
    m_settings.clRLkp = color;
    ForEachChildWithRootColors([&](TfmAbs &form) { form.SetLkpColor(color); });
}

void TfmMain::SetRootSelColor(const QColor &color)
{
    if (color == m_settings.clRSel)
        return;
    m_settings.clRSel = color;
    ForEachChildWithRootColors([&](TfmAbs &form) { form.SetSelColor(color); });
}

void TfmMain::SetInterfaceMode(TInterfaceMode mode)
{
    if (mode == InterfaceMode())
        return;
    TfmAbs::SetInterfaceMode(mode);
    m_settings.IM = mode;
    // Unlike the colours, the mode goes to all agenda windows, whether or not they follow the root
    // colours.
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (auto *form = qobject_cast<TfmAbsMdi *>(child))
            form->SetInterfaceMode(mode);
}

QString TfmMain::GetDefaultBackgroundFile() const
{
    return QDir(PrgParam().GetProgramRootDir()).filePath(QStringLiteral("DATAPRG/RESOURCE/Pozadi.bmp"));
}

void TfmMain::SetBackgroundFile(const QString &fileName)
{
    if (fileName == m_settings.BkgFile)
        return;
    // Recorded before loading: a picture that cannot be read stays in the settings, while the
    // background goes on showing the previous one.
    m_settings.BkgFile = fileName;
    // A relative name is taken from the program's root folder, not from the current directory.
    QString path = fileName;
    if (!fileName.isEmpty() && QFileInfo(fileName).isRelative())
        path = QDir(PrgParam().GetProgramRootDir()).absoluteFilePath(fileName);
    QPixmap picture;
    if (!picture.load(path)) {
        // The default picture may be missing without a message; only a file chosen otherwise is
        // reported.
        if (path != GetDefaultBackgroundFile())
            ShowErrorMsg(QString(), QStringLiteral("Obrázek %1 nelze načíst.").arg(path));
        return;
    }
    m_background = picture;
    // In other modes the picture is only kept, ready for SetBackgroundMode to use.
    if (m_settings.Bkg == 1)
        m_area->setBackground(QBrush(m_background));
}

void TfmMain::SetBackgroundMode(int mode)
{
    if (mode == m_settings.Bkg)
        return;
    m_settings.Bkg = mode;
    // Mode 1 without a loaded picture falls back to the plain dark brush, as other modes do.
    m_area->setBackground(mode == 1 && !m_background.isNull() ? QBrush(m_background) : palette().brush(QPalette::Dark));
}

QString TfmMain::GetUserIniName() const
{
    // Before logon there is no user to go by, so the file last used is taken, and the current
    // user's own only if none is remembered. Settings read at start-up therefore come from the
    // last user's file.
    if (CurrentUser().LoggedOn())
        return CurrentUser().GetIniFileName();
    return PrgParam().GetLastIni().isEmpty() ? CurrentUser().GetIniFileName() : PrgParam().GetLastIni();
}

int TfmMain::GetCenteredTop() const
{
    return (ScreenRect().height() - height()) / 2;
}

int TfmMain::GetCenteredLeft() const
{
    return (ScreenRect().width() - width()) / 2;
}

int TfmMain::GetDefaultTop() const
{
    int left = 0;
    int top = 0;
    GetTaskBarOffset(left, top);
    return top;
}

int TfmMain::GetDefaultLeft() const
{
    int left = 0;
    int top = 0;
    GetTaskBarOffset(left, top);
    return left;
}

int TfmMain::GetDefaultWidth() const
{
    int left = 0, top = 0, width = 0, height = 0;
    // Only the size of the taskbar area is used. On a 1920 by 1080 screen with an area of 0 by 40,
    // the default width is 1920 and the default height, worked out the same way below, 1040.
    GetTaskbarArea(left, top, width, height);
    return ScreenRect().width() - width;
}

int TfmMain::GetDefaultHeight() const
{
    int left = 0, top = 0, width = 0, height = 0;
    GetTaskbarArea(left, top, width, height);
    return ScreenRect().height() - height;
}

void TfmMain::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    // Two sections are used: colours, toolbars and options follow the user, while folders and the
    // background file follow the station.
    const QString user = GetIniSection();
    const QString station = GetStationIniSection();
    SetWindowStateCode(ini.ReadInteger(user, QStringLiteral("WS"), GetWindowStateCode()));
    Toolbar(QStringLiteral("tbFunkce"))->setVisible(ini.ReadBool(user, QStringLiteral("TbFunkceVisible"), true));
    Toolbar(QStringLiteral("tbAgendy"))->setVisible(ini.ReadBool(user, QStringLiteral("TbAgendyVisible"), true));
    Toolbar(QStringLiteral("tbNavigator"))->setVisible(ini.ReadBool(user, QStringLiteral("TbNavigatorVisible"), true));
    SetWindowBarWidth(ini.ReadInteger(user, QStringLiteral("dxWindowBarWidth"), DefaultWindowBarWidth));
    // Paths are stored relative to the program's root folder where SaveToIni could make them so,
    // and are turned back here.
    m_settings.DirZaloh =
        FromRootRelativePath(ini.ReadString(station, QStringLiteral("DirZaloh"), m_settings.DirZaloh));
    // The current colour is the default, so a missing key leaves the setter nothing to do.
    SetColorForm(IntToColor(ini.ReadInteger(user, QStringLiteral("clRForm"), ColorToInt(m_settings.clRForm))));
    SetRootGridColor(IntToColor(ini.ReadInteger(user, QStringLiteral("clRGrid"), ColorToInt(m_settings.clRGrid))));
    SetRootCalcColor(IntToColor(ini.ReadInteger(user, QStringLiteral("clRCalc"), ColorToInt(m_settings.clRCalc))));
    SetRootLkpColor(IntToColor(ini.ReadInteger(user, QStringLiteral("clRLkp"), ColorToInt(m_settings.clRLkp))));
    SetRootSelColor(IntToColor(ini.ReadInteger(user, QStringLiteral("clRSel"), ColorToInt(m_settings.clRSel))));
    m_settings.Hints = ini.ReadBool(user, QStringLiteral("Hints"), m_settings.Hints);
    // The file comes before the mode: if the mode is already 1, the picture is painted at once,
    // and if it changes to 1 on the next line, the picture is there to paint.
    SetBackgroundFile(
        FromRootRelativePath(ini.ReadString(station, QStringLiteral("BkgFile"), GetDefaultBackgroundFile())));
    SetBackgroundMode(ini.ReadInteger(user, QStringLiteral("Bkg"), 1));
    m_settings.ReadOptions(ini, user);
    // Any stored value other than imNew is brought down to imOld, so an odd number in the file
    // cannot set an unknown mode.
    SetInterfaceMode(m_settings.IM == imNew ? imNew : imOld);
    m_settings.DirIE =
        FromRootRelativePath(ini.ReadString(station, QStringLiteral("DirIE"), PrgParam().GetExportDir()));
    m_settings.ReadTaxAdviser(ini, user);
}

void TfmMain::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    const QString user = GetIniSection();
    const QString station = GetStationIniSection();
    // Saved with isVisibleTo so that a main window that is hidden or not yet shown does not record
    // its toolbars as switched off.
    ini.WriteBool(user, QStringLiteral("TbFunkceVisible"), Toolbar(QStringLiteral("tbFunkce"))->isVisibleTo(this));
    ini.WriteBool(user, QStringLiteral("TbAgendyVisible"), Toolbar(QStringLiteral("tbAgendy"))->isVisibleTo(this));
    ini.WriteBool(user, QStringLiteral("TbNavigatorVisible"),
                  Toolbar(QStringLiteral("tbNavigator"))->isVisibleTo(this));
    // Only the positions go to a section of their own; LoadFromIni does not read them,
    // LoadToolbarPositions does.
    SaveToolbarPositions(ini);
    ini.WriteInteger(user, QStringLiteral("dxWindowBarWidth"), WindowBarWidth());
    ini.WriteString(station, QStringLiteral("DirZaloh"), ToRootRelativePath(m_settings.DirZaloh));
    ini.WriteInteger(user, QStringLiteral("clRForm"), ColorToInt(m_settings.clRForm));
    ini.WriteInteger(user, QStringLiteral("clRGrid"), ColorToInt(m_settings.clRGrid));
    ini.WriteInteger(user, QStringLiteral("clRCalc"), ColorToInt(m_settings.clRCalc));
    ini.WriteInteger(user, QStringLiteral("clRLkp"), ColorToInt(m_settings.clRLkp));
    ini.WriteInteger(user, QStringLiteral("clRSel"), ColorToInt(m_settings.clRSel));
    ini.WriteBool(user, QStringLiteral("Hints"), m_settings.Hints);
    ini.WriteString(station, QStringLiteral("BkgFile"), ToRootRelativePath(m_settings.BkgFile));
    ini.WriteInteger(user, QStringLiteral("Bkg"), m_settings.Bkg);
    m_settings.WriteOptions(ini, user);
    m_settings.WriteTaxAdviser(ini, user);
    ini.WriteString(station, QStringLiteral("DirIE"), ToRootRelativePath(m_settings.DirIE));
}

void TfmMain::SaveSettingsNow()
{
    SaveSettings();
}

void TfmMain::ApplyAndSaveSettings()
{
    // The confirmations are handed to the data modules before anyone hears settingsApplied, so
    // listeners find them in force.
    dmG().SetConfirmUsrAll(m_settings.ConfPost, m_settings.ConfDel);
    SaveSettings();
    Q_EMIT settingsApplied();
}

void TfmMain::LoadToolbarPositions()
{
    TExIniFile ini(GetUserIniName());
    const QString state = ini.ReadString(ToolbarSection, QStringLiteral("State"), QString());
    // With nothing stored, the toolbars stay as ArrangeToolbars left them. Qt matches the saved
    // state to toolbars by object name, so renaming one in BuildToolbars loses its stored place.
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()));
}

void TfmMain::SaveToolbarPositions(TExIniFile &ini)
{
    // The state is binary, so it is written as Base64 to fit on one line of text.
    ini.WriteString(ToolbarSection, QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
}

void TfmMain::BringAppToFront()
{
    // Restored to the state it had before it was minimised (maximised stays maximised).
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TfmMain::WriteStartUp()
{
    TExIniFile ini(GetUserIniName());
    // Erased first, so that windows closed since the last record are not listed again.
    ini.EraseSection(StartUpSection);
    QList<TForm *> forms;
    // Windows of their own and MDI children are gathered in one list; the main window is left out.
    const auto topLevel = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevel)
        if (auto *form = qobject_cast<TForm *>(widget); form && form != this && !form->IsDestroying())
            forms << form;
    forms += MdiChildren();
    for (TForm *widget : std::as_const(forms)) {
        if (auto *form = qobject_cast<TfmAbs *>(widget)) {
            // A window saves its own settings even if it is not to be opened at the next start, so
            // this stands before the IsStartUpForm test. It writes into the same ini object, and
            // one UpdateFile at the end covers everything.
            form->SaveToIniIfLoggedOn(ini);
            if (!form->IsStartUpForm())
                continue;
        }
        // The key is the class name, so several windows of one class leave a single entry.
        ini.WriteBool(StartUpSection, QString::fromLatin1(widget->metaObject()->className()), true);
    }
    if (TForm *active = m_area->ActiveMdiChild())
        ini.WriteString(StartUpSection, QStringLiteral("Active"),
                        QString::fromLatin1(active->metaObject()->className()));
    if (const TBoFirma *firma = CurrentFirma())
        ini.WriteInteger(StartUpSection, QStringLiteral("FirmaId"), firma->Id());
    else
        ini.DeleteKey(StartUpSection, QStringLiteral("FirmaId"));
    ini.UpdateFile();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // The children are asked first; one that refuses keeps the program running. An end that asks nothing
    // leaves them to be freed after the message loop.
    if (!IsDestroying() && !m_endingUnasked && !m_area->ChildrenCloseQuery()) {
        event->ignore();
        return;
    }
    TfmAbs::closeEvent(event);
}

void TfmMain::OnClose(TCloseAction &action)
{
    // Has to run while the children are still open: OnDestroy frees them, and nothing would be
    // left to record.
    WriteStartUp();
    // Closing the main window ends the program; the start-up frees the window after its clean-up.
    action = caHide;
    // exit, not quit: quit would first ask every window to close, and our forms answer close requests
    // themselves.
    QCoreApplication::exit(0);
}
