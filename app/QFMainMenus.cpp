/*
 * Brings the menu items and tool buttons in line with the open company, the active window and the
 * user's rights. ApplyMenuStates copies a computed table of visibility, enabling and texts onto
 * the actions. ApplyMenuShortCuts then hands out shared keys and button hints by reading those
 * results back from the actions, and TidyMenus settles separators and menus by what is still
 * visible, so both belong after it. The methods share m_items, where an action is found by its
 * component name; a misspelt name gives a null pointer, not an error.
 */
#include "app/QFMain.h"

#include "app/MainMenuItems.h"
#include "app/MenuStates.h"
#include "app/dataforms/QFAbsDb.h"
#include "data/company/CompanyObjects.h"
#include "lib/controls/MenuSeparators.h"
#include "lib/util/Printers.h"
#include "platform/ui/TAction.h"

#include <QMenu>

namespace {

// Each agenda button takes the hint of the item it stands for.
const struct
{
    // The names are keys into m_items. Unused places in Items are null, and a null second place
    // marks a button with a single item.
    const char *Button;
    const char *Items[3]; // one item gives its hint; of several, the first visible one does
} ButtonHints[] = {
    {"tbbLPokladna", {"miLPokladna"}},
    {"tbbLBankaVypisy", {"miLBanka"}},
    {"tbbLInterniDoklady", {"miLInterniDoklady"}},
    {"tbbLPZ", {"miLPZ"}},
    {"tbbLPrevodniPrikazy", {"miLPrevodniPrikazy"}},
    {"tbbUCDenik", {"miCDenik", "miUDenik", "miHDenik"}},
    {"tbbUUctovyRozvrh", {"miUUctovyRozvrh"}},
    {"tbbLAdresy", {"miKAdresy"}},
    {"tbbSVystaveneFaktury", {"miLVystaveneFaktury"}},
    {"tbbSPrijateFaktury", {"miLPrijateFaktury"}},
    {"tbbSLCenik", {"miLCenik", "miSCenik"}},
    {"tbbTiskopisy", {"miKTiskopisy"}},
    {"tbbMPersonalistika", {"miMPersonalistika"}},
    {"tbbMMzdy", {"miMMesicniMzdy"}},
    {"tbbJinaFirma", {"miSFirmy"}},
    {"tbbZalohovaniDat", {"miYZalohovaniDat"}},
    {"tbbParFirmy", {"miYNastaveniFirmy"}},
    {"tbbNastPrg", {"miYNastPrg"}},
    {"tbbSPreviewZakladniSestava", {"miSPreviewZakladniSestava"}},
};

bool IsVisible(const QAction *action)
{
    // A TAction is asked for its own Visible state; other actions answer through Qt. A null action
    // counts as not visible.
    if (const auto *item = qobject_cast<const TAction *>(action))
        return item->Visible();
    return action && action->isVisible();
}

// The action must exist: unlike IsVisible, this does not test for null.
void SetVisible(QAction *action, bool visible)
{
    if (auto *item = qobject_cast<TAction *>(action))
        item->SetVisible(visible);
    else
        action->setVisible(visible);
}

} // namespace

QString TfmMain::MenuItemHint(const QString &name) const
{
    // Reads the tip and the shortcut as they are now, so callers need both set first. A tip
    // "Journal" with Ctrl+D gives "Journal (Ctrl+D)".
    const QAction *item = m_items.value(name);
    if (!item)
        return {};
    QString hint = item->statusTip();
    if (!item->shortcut().isEmpty())
        hint += QStringLiteral(" (") + item->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")");
    return hint;
}

void TfmMain::ApplyMenuStates()
{
    TMenuStateEnv env = CurrentMenuStateEnv();
    const TfmAbs *active = GetActiveChild();
    env.BasicReport = active && active->HasBasicReport();
    // The printer is looked for only when the active window has a basic report to print.
    env.Printer = env.BasicReport && HasPrinter();
    const TMenuStates states = MenuStates(env);

    for (auto it = states.Shown.begin(); it != states.Shown.end(); ++it) {
        QAction *action = m_items.value(it.key());
        if (!action)
            continue;
        const TMainMenuItem *def = FindMainMenuItem(it.key());
        // An item without a definition in the menu table counts as available.
        const bool available = !def || IsMenuItemAvailable(*def);
        if (auto *item = qobject_cast<TAction *>(action)) {
            // An item that should be shown but is unavailable stays visible and greyed. Hidden
            // takes an item out of sight without changing its enabled state.
            item->SetVisible(it.value() && !(def && def->Hidden));
            item->SetEnabled(it.value() && available);
        } else {
            action->setVisible(it.value());
            action->setEnabled(it.value());
        }
    }
    // Must follow the loop over Shown, which also sets the enabled state: for an item in both
    // tables the value from here is the one that stays.
    for (auto it = states.Enabled.begin(); it != states.Enabled.end(); ++it) {
        auto *item = qobject_cast<TAction *>(m_items.value(it.key()));
        const TMainMenuItem *def = FindMainMenuItem(it.key());
        if (item)
            item->SetEnabled(it.value() && (!def || IsMenuItemAvailable(*def)));
    }
    for (auto it = states.Texts.begin(); it != states.Texts.end(); ++it) {
        if (QAction *item = m_items.value(it.key())) {
            item->setText(it.value().Caption);
            item->setStatusTip(it.value().Hint);
            item->setToolTip(it.value().Hint);
        }
    }
}

void TfmMain::ApplyViewModeStates()
{
    // A window that shows only its detail or only its grid cannot switch between the views.
    auto *db = qobject_cast<TfmAbsDb *>(GetActiveDbForm());
    const bool switchable =
        db && !db->IsDestroying() && db->GetViewMode() != TfmAbsDb::vmDetail && db->GetViewMode() != TfmAbsDb::vmGrid;
    // The four names here and tbbVzory below must exist both in m_items and in the menu table, as
    // neither lookup is tested.
    for (const auto &[name, list] : {std::pair{"miXDefault", false}, std::pair{"miXSeznam", true},
                                     std::pair{"tbbNPohledDefault", false}, std::pair{"tbbNPohledSeznam", true}}) {
        auto *item = qobject_cast<TAction *>(m_items.value(QString::fromLatin1(name)));
        const TMainMenuItem *def = FindMainMenuItem(QString::fromLatin1(name));
        item->SetEnabled(switchable && IsMenuItemAvailable(*def));
        item->setCheckable(true);
        // When switching is impossible neither view is checked. The test of switchable also keeps
        // db from being used while it is null.
        item->setChecked(switchable && (list ? db->IsListView() : db->IsDefaultSplit()));
    }
    // The templates button offers the templates of the active database window only.
    auto *templates = qobject_cast<TAction *>(m_items.value(QStringLiteral("tbbVzory")));
    templates->SetEnabled(db && !db->IsDestroying() &&
                          IsMenuItemAvailable(*FindMainMenuItem(QStringLiteral("tbbVzory"))));
    // Enabling required a live database window, so db is not null here.
    if (templates->Enabled())
        db->RefreshMainVzoryPopup();
    // The view buttons name their key.
    for (const auto &[button, menuItem] :
         {std::pair{"tbbNPohledSeznam", "miXSeznam"}, std::pair{"tbbNPohledDefault", "miXDefault"}})
        m_items.value(QString::fromLatin1(button))
            ->setToolTip(MenuItemHint(QString::fromLatin1(menuItem)) + QStringLiteral(" (F11)"));
}

void TfmMain::ApplyMenuShortCuts()
{
    const auto item = [this](const char *name) {
        return qobject_cast<TAction *>(m_items.value(QString::fromLatin1(name)));
    };
    // The price list is offered in Sklady alone, and its key only while it can be used.
    TAction *priceList = item("miSCenik");
    priceList->SetShortCut(priceList->Enabled() ? QKeySequence(Qt::CTRL | Qt::Key_W) : QKeySequence());
    item("miLCenik")->SetShortCut({});
    // One journal at a time carries Ctrl+D: the one of the open company's books.
    for (const char *name : {"miHDenik", "miCDenik", "miUDenik"}) {
        TAction *journal = item(name);
        // The disabled journals must give the key up: Qt treats a key shared by several enabled
        // actions as ambiguous and triggers none of them.
        journal->SetShortCut(journal->Enabled() ? QKeySequence(Qt::CTRL | Qt::Key_D) : QKeySequence());
    }
    // Runs after the keys are handed out, because MenuItemHint puts the shortcut into the text.
    // For tbbUCDenik with only miUDenik visible, the loop passes miCDenik, takes the hint of
    // miUDenik and stops; with none visible the hint stays empty.
    for (const auto &button : ButtonHints) {
        QString hint;
        if (!button.Items[1]) {
            hint = MenuItemHint(QString::fromLatin1(button.Items[0]));
        } else {
            for (const char *name : button.Items) {
                if (name && IsVisible(m_items.value(QString::fromLatin1(name)))) {
                    hint = MenuItemHint(QString::fromLatin1(name));
                    break;
                }
            }
        }
        if (QAction *tool = m_items.value(QString::fromLatin1(button.Button)))
            tool->setToolTip(hint);
    }
}

void TfmMain::TidyMenus()
{
    const auto item = [this](const char *name) { return m_items.value(QString::fromLatin1(name)); };
    const auto showIfAny = [&](const char *name) { SetVisible(item(name), HasVisibleSubItems(item(name))); };
    // Without a company this menu is hidden whatever its items say; with one it follows them like
    // the others.
    if (IsFirmaOpen())
        showIfAny("miKSeznamy");
    else
        SetVisible(item("miKSeznamy"), false);
    showIfAny("miYSeznamy");
    for (const char *menu : {"miSoubor", "miUcetnictvi", "miLNakupProdej", "miJMajetek", "miSSklady", "miMMzdy",
                             "miKKancelar", "miYOstatni", "miXOkno", "miXNapoveda"})
        TidyMenuSeparators(item(menu));
    // Only these four menus disappear when nothing in them is visible; the others above just have
    // their separators tidied.
    for (const char *menu : {"miUcetnictvi", "miLNakupProdej", "miYOstatni", "miXNapoveda"})
        showIfAny(menu);
}
