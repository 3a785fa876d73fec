#include "app/dataforms/DbFormFrameCommands.h"

#include "app/CommandRegistry.h"
#include "app/QFMain.h"
#include "app/dataforms/QFAbsDb.h"

namespace {

const QString PopupRecordSubmenu = QStringLiteral("PopupRecordSubmenu");
const QString PopupEditorMenu = QStringLiteral("PopupEditorMenu");
const QString SwitchFocusPanel = QStringLiteral("SwitchFocusPanel");
const QString SetViewMode = QStringLiteral("SetViewMode");

TfmAbsDb *activeDbForm()
{
    TfmMain *main = MainForm();
    return main ? qobject_cast<TfmAbsDb *>(main->GetActiveDbForm()) : nullptr;
}

// A command for the active database window; without one there is nothing to act on.
void registerForActive(const QString &name, std::function<void(TfmAbsDb &, const QString &)> run)
{
    RegisterCommand(name, [run = std::move(run)](const QString &argument) {
        if (TfmAbsDb *form = activeDbForm())
            run(*form, argument);
    });
}

} // namespace

void RegisterDbFormFrameCommands()
{
    registerForActive(PopupRecordSubmenu,
                      [](TfmAbsDb &form, const QString &submenu) { form.PopupSubmenuAtCorner(submenu); });
    registerForActive(PopupEditorMenu, [](TfmAbsDb &form, const QString &) { form.PopupEditorMenuAtCorner(); });
    registerForActive(SwitchFocusPanel, [](TfmAbsDb &form, const QString &) { form.SwitchFocusPanel(); });
    registerForActive(SetViewMode, [](TfmAbsDb &form, const QString &mode) { form.SetViewMode(mode.toInt()); });
}

void UnregisterDbFormFrameCommands()
{
    for (const QString &name : {PopupRecordSubmenu, PopupEditorMenu, SwitchFocusPanel, SetViewMode})
        UnregisterCommand(name);
}
