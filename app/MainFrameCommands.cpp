#include "app/MainFrameCommands.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/FunctionRights.h"
#include "app/MainMenuItems.h"
#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "app/Utf8Text.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/FSysUtils.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

constexpr int HelpSingleEntryClosing = 207010;
constexpr int HelpDoubleEntryClosing = 207020;

const std::array<const char *, 3> ToolbarNames = {"tbFunkce", "tbAgendy", "tbNavigator"};

void PreviewBasicReport(TfmMain &main, const TMainMenuItem &)
{
    if (TfmAbs *active = main.GetActiveChild())
        active->PreviewBasicReport();
}

void PrintBasicReport(TfmMain &main, const TMainMenuItem &)
{
    if (TfmAbs *active = main.GetActiveChild())
        active->PrintBasicReport();
}

// The question before a run that closes the open windows: what runs is named in the genitive.
QString closeFormsQuestion(const QString &run)
{
    return QStringLiteral("Před spuštěním %1 je potřeba ukončit všechny formuláře. Ukončit všechny otevřené "
                          "formuláře?")
        .arg(run);
}

// Maintenance and backup wait until no window holds a record being edited; the idle data windows close
// once the user agreed. A user without the right loses no window for nothing: the right is asked first.
void GuardedAgenda(TfmMain &main, const TMainMenuItem &item, int entityId, const QString &run,
                   const QString &refusal)
{
    if (MayUseFunction(entityId) && main.AskToCloseDataForms(closeFormsQuestion(run)) &&
        main.CheckNoUnsavedRecords(refusal))
        OpenAgenda(Utf8Text(item.Agenda));
}

// A restore replaces the data under every window, so none of them may stay open.
void Restore(TfmMain &main, const TMainMenuItem &item)
{
    if (!MayUseFunction(ObnovaDatEntity) || !main.AskToCloseDataForms(closeFormsQuestion(QStringLiteral("obnovy dat"))))
        return;
    main.CloseDbForms();
    if (main.CountChildren("TfmAbsMdiData") > 0 || main.CountChildren("TfmPreview") > 0) {
        ShowInfoMsg(QString(),
                    QStringLiteral("Obnova dat nelze spustit.\nZavřete nejprve všechny náhledy a formuláře a "
                                   "poté spusťte obnovu znovu."));
        return;
    }
    OpenAgenda(Utf8Text(item.Agenda));
}

void AccountingClosingHelp(TfmMain &, const TMainMenuItem &item)
{
    const TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr;
    if (!firma)
        return;
    if (firma->IsJU())
        RunCommand(Utf8Text(item.Command), QString::number(HelpSingleEntryClosing));
    else if (firma->IsPU())
        RunCommand(Utf8Text(item.Command), QString::number(HelpDoubleEntryClosing));
}

void Calculator(TfmMain &main, const TMainMenuItem &item)
{
    // A data window may compute the value of its own field instead.
    if (TfmAbs *active = main.GetActiveChild(); active && active->ExecCalculator())
        return;
    OpenAgenda(Utf8Text(item.Agenda));
}

// Toggles the active window between its default size and the size the user gave it.
void DefaultSize(TfmMain &main, const TMainMenuItem &)
{
    if (auto *active = qobject_cast<TfmAbsMdi *>(main.GetActiveChild())) {
        if (QMdiSubWindow *window = active->MdiWindow(); window && (window->isMinimized() || window->isMaximized()))
            window->showNormal();
        if (IsFormDefaultSize(*active))
            active->RestoreUserSize();
        else
            active->RestoreDesignSize();
    }
    main.UpdateAllMenus();
}

// Side by side (Qt::Horizontal) or one above another (Qt::Vertical), each window its share of the area.
void Tile(TfmMain &main, Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    const auto all = main.MdiArea()->subWindowList();
    for (QMdiSubWindow *window : all)
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    if (windows.isEmpty())
        return;
    const QSize area = main.MdiArea()->viewport()->size();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows[i];
        window->showNormal();
        if (orientation == Qt::Horizontal) {
            const int w = area.width() / count;
            window->setGeometry(i * w, 0, w, area.height());
        } else {
            const int h = area.height() / count;
            window->setGeometry(0, i * h, area.width(), h);
        }
    }
}

void ToggleToolbar(TfmMain &main, const QString &itemName, const char *toolbarName)
{
    QToolBar *toolbar = main.Toolbar(Utf8Text(toolbarName));
    const bool show = !toolbar->isVisibleTo(&main);
    toolbar->setVisible(show);
    main.MenuItem(itemName)->setChecked(show);
}

bool IsAnyToolbarVisible(const TfmMain &main)
{
    return std::any_of(ToolbarNames.begin(), ToolbarNames.end(),
                       [&](const char *name) { return main.Toolbar(Utf8Text(name))->isVisibleTo(&main); });
}

void ToggleAllToolbars(TfmMain &main, const TMainMenuItem &)
{
    const bool show = !IsAnyToolbarVisible(main);
    for (const char *name : ToolbarNames)
        main.Toolbar(Utf8Text(name))->setVisible(show);
    main.UpdateAllMenus();
}

const struct
{
    const char *Name;
    TFrameCommand Command;
} Commands[] = {
    {"miSMapaProgramu", [](TfmMain &main, const TMainMenuItem &) { main.OpenProgramMap(); }},
    {"miSFirmy", [](TfmMain &main, const TMainMenuItem &) { main.OpenFirmyManager(); }},
    {"miSUzivatele", [](TfmMain &main, const TMainMenuItem &) { main.OpenUsersManager(); }},
    {"miSSestavy", [](TfmMain &main, const TMainMenuItem &) { main.OpenSestavy(); }},
    {"tbbJinaFirma", [](TfmMain &main, const TMainMenuItem &) { main.OpenFirmyManager(); }},
    {"miSPreviewZakladniSestava", PreviewBasicReport},
    {"tbbSPreviewZakladniSestava", PreviewBasicReport},
    {"miSTiskZakladniSestava", PrintBasicReport},
    {"miSKonec", [](TfmMain &main, const TMainMenuItem &) { main.Close(); }},
    {"miUUcetniUzaverka", AccountingClosingHelp},
    {"miKKalkulacka", Calculator},
    {"miYUdrzbaDat",
     [](TfmMain &main, const TMainMenuItem &item) {
         GuardedAgenda(main, item, UdrzbaDatEntity, QStringLiteral("údržby dat"),
                       QStringLiteral("Údržbu dat nelze spustit."));
     }},
    {"miYZalohovaniDat",
     [](TfmMain &main, const TMainMenuItem &item) {
         GuardedAgenda(main, item, ZalohovaniDatEntity, QStringLiteral("zálohování dat"),
                       QStringLiteral("Zálohování dat nelze spustit."));
     }},
    {"tbbZalohovaniDat",
     [](TfmMain &main, const TMainMenuItem &item) {
         GuardedAgenda(main, item, ZalohovaniDatEntity, QStringLiteral("zálohování dat"),
                       QStringLiteral("Zálohování dat nelze spustit."));
     }},
    {"miYObnovaDat", Restore},
    {"miXZakladniVelikost", DefaultSize},
    {"tbbNDefaultSize", DefaultSize},
    {"miXTileVert", [](TfmMain &main, const TMainMenuItem &) { Tile(main, Qt::Horizontal); }},
    {"miXTileHorz", [](TfmMain &main, const TMainMenuItem &) { Tile(main, Qt::Vertical); }},
    {"miXTileCasc", [](TfmMain &main, const TMainMenuItem &) { main.MdiArea()->cascadeSubWindows(); }},
    {"miXPanelFunkce",
     [](TfmMain &main, const TMainMenuItem &item) { ToggleToolbar(main, Utf8Text(item.Name), "tbFunkce"); }},
    {"miXPanelAgendy",
     [](TfmMain &main, const TMainMenuItem &item) { ToggleToolbar(main, Utf8Text(item.Name), "tbAgendy"); }},
    {"miXPanelNavigator",
     [](TfmMain &main, const TMainMenuItem &item) { ToggleToolbar(main, Utf8Text(item.Name), "tbNavigator"); }},
    {"miXPanelSideBar", [](TfmMain &main, const TMainMenuItem &) { main.ToggleWindowBar(); }},
    {"miXPanelyVse", ToggleAllToolbars},
    {"miHZakony", [](TfmMain &, const TMainMenuItem &item) { RunCommand(Utf8Text(item.Command), GetLawsHelpFile()); }},
    {"miHTiskopisObjednavky",
     [](TfmMain &, const TMainMenuItem &item) { RunCommand(Utf8Text(item.Command), GetObjednavkaTemplateFile()); }},
};

} // namespace

TFrameCommand FrameCommand(const QString &itemName)
{
    for (const auto &command : Commands)
        if (itemName == QLatin1String(command.Name))
            return command.Command;
    return nullptr;
}
