// The record menu of the database window and the commands behind it.

#include "app/dataforms/FieldCalculator.h"
#include "app/dataforms/QFAbsDb.h"

#include "app/QFMain.h"
#include "app/calculator/TfmKalkulacka.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFUlozJako.h"
#include "app/dialogs/TfmMsgList.h"
#include "data/DataModG.h"
#include "data/FieldCodeList.h"
#include "data/rights/TAccessEntity.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/ActiveControlData.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/InterfaceToMarkedRows.h"
#include "lib/controls/MenuSeparators.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FileNames.h"
#include "lib/util/Rounding.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>

namespace {

// The tabs push the key into the column where Qt menus show shortcuts, so the key is only text:
// withKey("&Pohledy", 3, "Shift+F5") gives the caption, three tabs and "Shift+F5", and nothing
// here makes that key work.
QString withKey(const QString &caption, int tabs, const QString &key)
{
    return caption + QString(tabs, u'\t') + key;
}

// Commands whose module has not registered them are offered disabled, their shortcuts with them.
void enableRegisteredCommands(const TfmAbsDb &form)
{
    using namespace DbFormCommand;
    // Pairs an item's object name with the command it runs. miFiltr and miUpravaPohledu share
    // OpenViewEditor and so go on and off together. An item added to the menu for a registered
    // command needs a row here, or it stays enabled without its module.
    const std::pair<const char *, QString> registered[]{
        {"miFiltr", OpenViewEditor},          {"miUpravaPohledu", OpenViewEditor},
        {"miSpravcePohledu", ViewManager},    {"miSaveAktualniPohled", SaveCurrentView},
        {"miVypnoutFiltr", ToggleViewFilter}, {"miSpravceSestav", ReportManager},
        {"miVychoziSestava", BasicReport},    {"miOpis", DbFormCommand::PrintListing}};
    // MenuItem is used unchecked, so the items named in the table must already be in the menu when
    // this runs.
    for (const auto &[item, command] : registered)
        form.MenuItem(QLatin1String(item))->setEnabled(IsDbFormCommandRegistered(command));
}

} // namespace

// Creates the action, files it in m_menuItems under its object name, which is how MenuItem finds
// it later, and routes its trigger through runGuarded. The action is returned so that the caller
// can hide it or make it checkable. A name used twice would leave only the later action in the
// map.
QAction *TfmAbsDb::addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut,
                           std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    // The action is added to the window as well as to the menu, because the popup is closed most
    // of the time and the key has to work then too. The context limits the key to this window and
    // its children, so that other open windows with the same keys do not make it ambiguous.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    // The command is moved into the connection and lives as long as the action does; with the
    // window as context object, the connection ends with the window.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] { runGuarded(run); });
    m_menuItems.insert(name, action);
    return action;
}

// A submenu is filed twice under one name: in m_subMenus as the menu to fill, and in m_menuItems
// as the action whose visibility and enabled state are set.
QMenu *TfmAbsDb::addSubMenu(QMenu *menu, const QString &name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    m_subMenus.insert(name, sub);
    m_menuItems.insert(name, sub->menuAction());
    return sub;
}

// The place where errors of menu commands end, since Qt does not support exceptions passing out of
// a slot. EAbort cancels the command without a word; an Exception is shown under the window's
// caption.
void TfmAbsDb::runGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        Messages().Show({MessageKind::Error, Caption(), e.Message(), MB_OK});
    }
}

// What the argument means is up to the command: the callers here pass "1" or "0", "print", or a
// file name.
void TfmAbsDb::runRegistered(const QString &command, const QString &argument)
{
    RunDbFormCommand(command, *this, argument);
}

// Builds the menu once; UpdateMenuItems later changes only states and captions. miFunkce and
// miVzory are left empty here, to be filled by AddFunction and RebuildVzoryMenu. Where a caption
// goes through withKey, the action itself gets no shortcut.
void TfmAbsDb::buildMenu()
{
    using namespace DbFormCommand;
    pmEditor = new QMenu(this);
    pmEditor->setObjectName(QStringLiteral("pmEditor"));
    // States are worked out at each opening, because they depend on the focused control, the
    // record's state and the marks at that moment.
    connect(pmEditor, &QMenu::aboutToShow, this, [this] { PreparePopupMenu(); });
    addItem(pmEditor, QStringLiteral("miNavigator"), QStringLiteral("&Navigátor"), Qt::Key_F12,
            [this] { ExecFieldAssist(); });
    addItem(pmEditor, QStringLiteral("mixNavigator"), QStringLiteral("x Navigator kvuli Uctu"), Qt::SHIFT | Qt::Key_F7,
            [this] { ExecFieldAssist(); })
        ->setVisible(false);
    pmEditor->addSeparator();
    QMenu *selection = addSubMenu(pmEditor, QStringLiteral("miVyberZaznamu"),
                                  withKey(QStringLiteral("&Výběr záznamů"), 2, QStringLiteral("Shift+F3")));
    selection->addSeparator()->setObjectName(QStringLiteral("miVyberZaznamuSep1"));
    addItem(selection, QStringLiteral("miHledani"), QStringLiteral("&Hledání"), Qt::Key_F3, [this] { CmdFind(); });
    // Runs the same command as miUpravaPohledu; only the argument differs, "1" here and "0" there.
    addItem(selection, QStringLiteral("miFiltr"), QStringLiteral("&Filtr"), Qt::ALT | Qt::Key_F3,
            [this] { runRegistered(OpenViewEditor, QStringLiteral("1")); });
    // RefreshStatus runs after the toggle and under the same guard, so it is skipped when the
    // toggle throws.
    addItem(selection, QStringLiteral("miVypnoutFiltr"), QStringLiteral("Vypnout filt&r"), Qt::CTRL | Qt::Key_F3,
            [this] {
                runRegistered(ToggleViewFilter);
                RefreshStatus();
            });
    QMenu *views = addSubMenu(pmEditor, QStringLiteral("miPohledy"),
                              withKey(QStringLiteral("&Pohledy"), 3, QStringLiteral("Shift+F5")));
    views->addSeparator()->setObjectName(QStringLiteral("miPohledySep1"));
    addItem(views, QStringLiteral("miUpravaPohledu"), QStringLiteral("&Úprava pohledu"), Qt::Key_F5,
            [this] { runRegistered(OpenViewEditor, QStringLiteral("0")); });
    addItem(views, QStringLiteral("miSpravcePohledu"), QStringLiteral("&Správce pohledů"),
            Qt::SHIFT | Qt::CTRL | Qt::Key_F5, [this] { runRegistered(ViewManager); });
    addItem(views, QStringLiteral("miSaveAktualniPohled"), QStringLiteral("&Uložit aktuální pohled"), {},
            [this] { runRegistered(SaveCurrentView); });
    QMenu *reports = addSubMenu(pmEditor, QStringLiteral("miSestavy"),
                                withKey(QStringLiteral("&Sestavy"), 3, QStringLiteral("Shift+F6")));
    addItem(reports, QStringLiteral("miVychoziSestava"), QStringLiteral("&Základní sestava (opis)"), Qt::Key_F6,
            [this] { PreviewBasicReport(); });
    addItem(reports, QStringLiteral("miOpis"), QStringLiteral("&Opis"), Qt::SHIFT | Qt::ALT | Qt::Key_F6, [this] {
        PrintListing();
    })->setVisible(false);
    QAction *manager = addItem(reports, QStringLiteral("miSpravceSestav"), QStringLiteral("&Správce sestav"),
                               Qt::CTRL | Qt::Key_P, [this] { runRegistered(ReportManager); });
    // The main window's Ctrl+P opens the same manager at this window's group; the key registered here
    // as well would be ambiguous and do nothing at all.
    removeAction(manager);
    // addItem has already put the action on the window with a window-wide context, so both halves
    // are undone: the action is taken off the window and its context narrowed. The action keeps
    // its key sequence.
    manager->setShortcutContext(Qt::WidgetShortcut);
    // Stays empty, and therefore hidden by UpdateMenuItems, until AddFunction puts something in
    // it.
    addSubMenu(pmEditor, QStringLiteral("miFunkce"), withKey(QStringLiteral("&Funkce"), 3, QStringLiteral("F10")));
    pmEditor->addSeparator();
    QMenu *record = addSubMenu(pmEditor, QStringLiteral("miZaznam"), QStringLiteral("&Záznam"));
    addItem(record, QStringLiteral("miNovy"), QStringLiteral("&Nový"), Qt::CTRL | Qt::Key_N, [this] { CmdNew(); });
    addItem(record, QStringLiteral("miSmazat"), QStringLiteral("&Smazat"), Qt::CTRL | Qt::Key_Y,
            [this] { CmdDelete(); });
    // The empty sequence leaves the Ins key to the focused control; the caption only mentions it.
    addItem(record, QStringLiteral("miEditovat"), withKey(QStringLiteral("&Editovat"), 3, QStringLiteral("Ins")), {},
            [this] { CmdEdit(); });
    addItem(record, QStringLiteral("miZrusitZmeny"), withKey(QStringLiteral("&Zrušit změny"), 3, QStringLiteral("Esc")),
            {}, [this] { CmdCancel(); });
    addItem(record, QStringLiteral("miUlozitAAktualizovat"), QStringLiteral("&Uložit a aktualizovat"), Qt::Key_F9,
            [this] { CmdPostAndRefresh(); });
    record->addSeparator();
    addItem(record, QStringLiteral("miOznacit"), QStringLiteral("&Označit"), Qt::Key_F8, [this] { CmdMark(); });
    addItem(record, QStringLiteral("miOznacitVse"), QStringLiteral("Označit &vše"), Qt::SHIFT | Qt::Key_F8, [this] {
        CmdMarkAll();
    })->setVisible(false);
    QMenu *field = addSubMenu(pmEditor, QStringLiteral("miUdaj"), QStringLiteral("&Údaj"));
    // The numbers are the order states used throughout: 1 ascending, 2 descending, 0 unsorted.
    // UpdateMenuItems compares GetOrder and NextOrderState with the same values.
    addItem(field, QStringLiteral("miTriditVzestupne"), QStringLiteral("Třídit &vzestupně"),
            Qt::CTRL | Qt::ALT | Qt::Key_Z, [this] { CmdSort(1); });
    addItem(field, QStringLiteral("miTriditSestupne"), QStringLiteral("Třídit &sestupně"),
            Qt::CTRL | Qt::ALT | Qt::Key_S, [this] { CmdSort(2); });
    addItem(field, QStringLiteral("miNetridit"), QStringLiteral("&Netřídit"), Qt::CTRL | Qt::ALT | Qt::Key_N,
            [this] { CmdSort(0); });
    field->addSeparator();
    addItem(field, QStringLiteral("miDuplikovat"), withKey(QStringLiteral("D&uplikovat"), 2, QStringLiteral("F4")), {},
            [this] { CmdDuplicate(); });
    addItem(field, QStringLiteral("miNaplnitImplicitne"), QStringLiteral("N&aplnit implicitně"), Qt::SHIFT | Qt::Key_F4,
            [this] { CmdDefaultValue(); });
    field->addSeparator();
    // Qt flips the check mark on a click, but the command does not read it: it inverts the stored
    // setting, and UpdateMenuItems sets the mark again from there.
    addItem(field, QStringLiteral("miTabelator"), QStringLiteral("&Tabelátor"), Qt::CTRL | Qt::ALT | Qt::Key_T, [this] {
        CmdToggleTabStop();
    })->setCheckable(true);
    addItem(field, QStringLiteral("miDuplikace"), QStringLiteral("&Duplikace"), Qt::CTRL | Qt::ALT | Qt::Key_D, [this] {
        CmdToggleDuplication();
    })->setCheckable(true);
    pmEditor->addSeparator();
    // Import and export start hidden; UpdateMenuItems shows them once it has checked the user's
    // rights.
    addItem(pmEditor, QStringLiteral("miDataImport"), QStringLiteral("&Import"), {}, [this] {
        ImportData();
    })->setVisible(false);
    addItem(pmEditor, QStringLiteral("miDataExport"), QStringLiteral("&Export"), {}, [this] {
        ExportData();
    })->setVisible(false);
    pmEditor->addSeparator();
    QMenu *templates = addSubMenu(pmEditor, QStringLiteral("miVzory"),
                                  withKey(QStringLiteral("V&zory"), 3, QStringLiteral("Ctrl+Alt+V")));
    Q_UNUSED(templates);
    // The three sort items form no action group, so nothing excludes the others when one is
    // checked; UpdateMenuItems sets all three marks from a single state.
    for (const char *name : {"miTriditVzestupne", "miTriditSestupne", "miNetridit"})
        m_menuItems.value(QLatin1String(name))->setCheckable(true);
    // Has to come after the items are added, since it looks them up by name.
    enableRegisteredCommands(*this);
}

// Names the item after the current number of entries, so the first function becomes miFunkce0 and
// the next miFunkce1. The names stay distinct only while entries are not removed from the submenu.
// buildMenu must have run before.
QAction *TfmAbsDb::AddFunction(const QString &caption, std::function<void()> run, const QKeySequence &shortcut)
{
    QMenu *functions = SubMenu(QStringLiteral("miFunkce"));
    return addItem(functions, QStringLiteral("miFunkce%1").arg(functions->actions().size()), caption, shortcut,
                   std::move(run));
}

// ---- states

bool TfmAbsDb::usable(TField *field) const
{
    // A field from another data set stays usable even when the main table may not be changed.
    // Without a field the main table alone decides.
    return CanChangeMainTable() || (field && field->DataSet() != MainDataSet());
}

// Works out one target, meaning a field with its settings and marks, and derives the item states
// from it. It can run without the menu being open, and disabling an action also switches off its
// shortcut.
void TfmAbsDb::UpdateMenuItems()
{
    using namespace DbFormCommand;
    // The active control's info wins if it carries a field; otherwise the info is read from
    // whatever control ActiveControl names.
    const TControlDataInfo target =
        GetActiveControlDataInfo().Field ? GetActiveControlDataInfo() : GetControlDataInfo(ActiveControl());
    TField *field = target.Field;
    TFFieldsInfo *info = target.FieldsInfo;
    const bool canUse = usable(field);
    // The record groups need all three: permission to change, a field, and the field settings that
    // sorting and the toggles write to.
    const bool hasTarget = canUse && field && info;
    MenuItem(QStringLiteral("miNavigator"))->setEnabled(canUse);
    for (const char *name : {"miVyberZaznamu", "miPohledy", "miSestavy", "miZaznam", "miUdaj", "miVzory"}) {
        MenuItem(QLatin1String(name))->setVisible(hasTarget);
        MenuItem(QLatin1String(name))->setEnabled(hasTarget);
    }
    QAction *functions = MenuItem(QStringLiteral("miFunkce"));
    const bool hasFunctions = !SubMenu(QStringLiteral("miFunkce"))->actions().isEmpty();
    // Visibility and enabling differ on purpose: with functions present but no field in focus, the
    // submenu is shown greyed. PreparePopupMenu replaces the enabled state afterwards.
    functions->setVisible(hasFunctions && canUse);
    functions->setEnabled(hasTarget);
    // Without a main window the setting counts as off, and the item for saving the view by hand is
    // shown.
    const bool savesViews = MainForm() && MainForm()->Settings().UkladatPohledy;
    MenuItem(QStringLiteral("miSaveAktualniPohled"))->setVisible(!savesViews);

    enableRegisteredCommands(*this);
    // Searching depends on no registered module to begin with: CmdFind starts with the window's
    // own fast search.
    MenuItem(QStringLiteral("miHledani"))->setEnabled(true);

    // Sorting.
    const bool orderable = field && info && IsOrderableField(field);
    int position = 0;
    const int state = orderable ? info->GetOrder(field->FieldName(), position) : 0;
    // The value -1 matches none of the states 0, 1 and 2, so a field that cannot be sorted enables
    // no sort item.
    const int next = orderable ? info->NextOrderState(field->FieldName(), false) : -1;
    MenuItem(QStringLiteral("miTriditVzestupne"))->setEnabled(orderable && next == 1);
    MenuItem(QStringLiteral("miTriditVzestupne"))->setChecked(orderable && state == 1);
    MenuItem(QStringLiteral("miTriditSestupne"))->setEnabled(orderable && next == 2);
    MenuItem(QStringLiteral("miTriditSestupne"))->setChecked(orderable && state == 2);
    // Enabled when the next state is 0 or equals the present one. With state 1 and next 2, only
    // descending is enabled while ascending carries the mark; with state 2 and next 0, this item
    // is the enabled one.
    MenuItem(QStringLiteral("miNetridit"))->setEnabled(orderable && !(next != 0 && next != state));
    MenuItem(QStringLiteral("miNetridit"))->setChecked(orderable && state == 0);

    const bool plain = field && info && IsPlainDataField(field);
    MenuItem(QStringLiteral("miTabelator"))->setEnabled(plain);
    MenuItem(QStringLiteral("miTabelator"))->setChecked(plain && info->IsTabelator(field->FieldName()));
    MenuItem(QStringLiteral("miDuplikace"))->setEnabled(plain && CanDuplicateField(field));
    MenuItem(QStringLiteral("miDuplikace"))->setChecked(plain && info->IsDuplikace(field->FieldName()));

    // Marking.
    const bool canMark = info && info->DataSource() && info->DataSource()->State() == dsBrowse && target.MarkedRows;
    MenuItem(QStringLiteral("miOznacit"))->setEnabled(canMark);
    MenuItem(QStringLiteral("miOznacitVse"))->setEnabled(canMark);
    // The captions announce what the command will do next: one follows the current row, the other
    // the count, because CmdMarkAll clears the marks as soon as a single row is marked. When
    // marking is not possible, the earlier captions stay.
    if (canMark) {
        MenuItem(QStringLiteral("miOznacit"))
            ->setText(target.MarkedRows->IsCurrentMarked() ? QStringLiteral("Zrušit &označení")
                                                           : QStringLiteral("&Označit"));
        MenuItem(QStringLiteral("miOznacitVse"))
            ->setText(target.MarkedRows->Count() > 0 ? QStringLiteral("Zrušit označení &všech")
                                                     : QStringLiteral("Označit &všechny"));
    }

    // CSV exchange: the right on the agenda, and a module that offers the wizard.
    const auto allowed = [this](int right) {
        // A window without an access entity has no right to check, so it allows both directions.
        return !AccessEntity() || CurrentUser().HasRight(AccessEntity()->Id, right);
    };
    // The user's right decides whether the item is seen; the registered module decides whether it
    // can be clicked.
    MenuItem(QStringLiteral("miDataExport"))->setVisible(canUse && allowed(frExport));
    MenuItem(QStringLiteral("miDataExport"))->setEnabled(IsDbFormCommandRegistered(RunExportCSVPruv));
    MenuItem(QStringLiteral("miDataImport"))->setVisible(canUse && allowed(frImport));
    MenuItem(QStringLiteral("miDataImport"))->setEnabled(IsDbFormCommandRegistered(RunImportCSVPruv));
}

void TfmAbsDb::PreparePopupMenu()
{
    // Comes first, because the lines below refine or override what it sets.
    UpdateMenuItems();
    TDataSet *ds = GetActiveDataSet();
    QAction *filter = MenuItem(QStringLiteral("miVypnoutFiltr"));
    // Without an active data set the filter counts as off, and the caption offers to turn it on.
    const bool filtered = ds && HasFilterDefined(*ds);
    filter->setText(filtered ? QStringLiteral("Vypnout filt&r") : QStringLiteral("Zapnout filt&r"));
    filter->setEnabled(IsDbFormCommandRegistered(DbFormCommand::ToggleViewFilter));
    // Overrides the stricter state from UpdateMenuItems: in the popup, having functions is enough,
    // even with no field in focus.
    MenuItem(QStringLiteral("miFunkce"))->setEnabled(!SubMenu(QStringLiteral("miFunkce"))->actions().isEmpty());
    // Comes last, since which separators are needed depends on the items left visible above.
    TidyPopupMenuSeparators(pmEditor);
}

// ---- record commands

TFTable *TfmAbsDb::activeTable() const
{
    // Null when there is neither an active nor a main data set, or when the one found is not a
    // TFTable; callers have to test for it.
    return dynamic_cast<TFTable *>(GetActiveDataSet() ? GetActiveDataSet() : MainDataSet());
}

void TfmAbsDb::CmdNew()
{
    // Falls back to the main data set, so a new record can be started while the focus is on no
    // data control.
    if (TDataSet *ds = GetActiveDataSet() ? GetActiveDataSet() : MainDataSet())
        ds->Insert();
}

void TfmAbsDb::CmdDelete()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    TDataSet *ds = GetActiveDataSet() ? GetActiveDataSet() : MainDataSet();
    if (!ds)
        return;
    // Marked rows take precedence: if there are any, they are deleted and the current record is
    // not treated separately. Without marks the current record goes.
    if (target.MarkedRows && target.MarkedRows->Count() > 0) {
        target.MarkedRows->DeleteMarked();
        return;
    }
    ds->Delete();
}

void TfmAbsDb::CmdEdit()
{
    // Unlike CmdNew there is no fallback to the main data set: with no active data set, nothing
    // happens.
    if (TDataSet *ds = GetActiveDataSet())
        ds->Edit();
}

void TfmAbsDb::CmdCancel()
{
    if (TDataSet *ds = GetActiveDataSet())
        ds->Cancel();
}

void TfmAbsDb::CmdPostAndRefresh()
{
    TDataSet *ds = GetActiveDataSet();
    if (!ds)
        return;
    // Errors are the user's to see in the record itself; the command only tries.
    FlushDataSet(*ds);
}

void TfmAbsDb::CmdMark()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    if (!target.MarkedRows)
        return;
    // Moving on after the toggle lets repeated presses of the key mark consecutive rows.
    target.MarkedRows->ToggleCurrent();
    if (TDataSet *ds = GetActiveDataSet())
        ds->Next();
}

void TfmAbsDb::CmdMarkAll()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    if (!target.MarkedRows)
        return;
    // One command for both directions: with even one mark present it clears them all, and only
    // from a clean state does it mark everything.
    if (target.MarkedRows->Count() > 0) {
        target.MarkedRows->UnmarkAll();
        return;
    }
    TFTable *table = activeTable();
    if (!table)
        return;
    // The position is saved before the walk and restored after it. Controls are detached
    // meanwhile, so the grid does not scroll through every record; the guard attaches them again
    // even if a step throws, and in the normal case only after the bookmark is reached.
    const TBookmark here = table->GetBookmark();
    table->DisableControls();
    const auto enable = qScopeGuard([table] { table->EnableControls(); });
    for (table->First(); !table->Eof(); table->Next())
        table->MarkedRows().SetCurrentMarked(true);
    table->GotoBookmark(here);
}

void TfmAbsDb::CmdSort(int order)
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    if (!target.Field || !target.FieldsInfo)
        return;
    // SetOrder records the wish in the field settings; the records change their order only with
    // ReOrderDataSet, so the two calls belong together.
    target.FieldsInfo->SetOrder(target.Field->FieldName(), order, false);
    target.FieldsInfo->ReOrderDataSet();
}

void TfmAbsDb::CmdDuplicate()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    TDataSet *ds = GetActiveDataSet();
    if (!target.Field || !ds)
        return;
    // Hands each field and value to the window's DuplicateQuery, which can refuse the copy through
    // the allowed flag.
    const auto query = [this](TField &f, const QVariant &value, bool &allowed) { DuplicateQuery(f, value, allowed); };
    // When nothing was duplicated the focus stays where it is, so the user can type the value
    // instead.
    if (!DuplicateFieldValue(*ds, *target.Field, query))
        return;
    // After a copy the input moves on: in a grid to the next column, from index 2 to 3 for
    // example, elsewhere to the next widget in the focus chain.
    if (auto *grid = qobject_cast<TFDBGrid *>(target.Control))
        grid->SelectColumn(grid->SelectedIndex() + 1);
    else if (target.Control)
        target.Control->nextInFocusChain()->setFocus();
}

void TfmAbsDb::CmdDefaultValue()
{
    QWidget *control = ActiveControl();
    // The focus may sit on a child, such as a button of the radio group or an inner widget of the
    // grid. The field and the default value belong to the outer control, so it takes the child's
    // place before the field is looked up.
    if (control &&
        (qobject_cast<TFDBRadioGroup *>(control->parentWidget()) || qobject_cast<TFDBGrid *>(control->parentWidget())))
        control = control->parentWidget();
    TField *field = GetControlDataInfo(control).Field;
    if (!field)
        return;
    // The four control classes each have their own DoDefaultDBValue, hence the chain of casts; a
    // control of another kind is left unchanged.
    if (auto *grid = qobject_cast<TFDBGrid *>(control))
        grid->DoDefaultDBValue(field);
    else if (auto *edit = qobject_cast<TFDBEdit *>(control))
        edit->DoDefaultDBValue(field);
    else if (auto *check = qobject_cast<TFDBCheckBox *>(control))
        check->DoDefaultDBValue(field);
    else if (auto *radio = qobject_cast<TFDBRadioGroup *>(control))
        radio->DoDefaultDBValue(field);
}

void TfmAbsDb::CmdToggleTabStop()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    // Inverts the stored setting rather than taking over the menu's check mark, so the key and the
    // menu act alike.
    if (target.Field && target.FieldsInfo)
        target.FieldsInfo->SetTabelator(target.Field->FieldName(),
                                        !target.FieldsInfo->IsTabelator(target.Field->FieldName()));
}

void TfmAbsDb::CmdToggleDuplication()
{
    const TControlDataInfo target = GetControlDataInfo(ActiveControl());
    if (target.Field && target.FieldsInfo)
        target.FieldsInfo->SetDuplikace(target.Field->FieldName(),
                                        !target.FieldsInfo->IsDuplikace(target.Field->FieldName()));
}

void TfmAbsDb::CmdFind()
{
    // The first call starts the fast search, a second one while it is running ends it and opens
    // the find dialog. A record being edited is posted first, because searching leaves it; if the
    // post throws, no search starts.
    TDataSet *ds = GetActiveDataSet();
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
        ds->Post();
    if (!m_fastSearch.running) {
        StartFastSearch();
        return;
    }
    EndFastSearch(true);
    runRegistered(DbFormCommand::FindDialog);
}

// ---- reports and exchange

void TfmAbsDb::PreviewBasicReport()
{
    // Callers get some output even when no report module is registered: the plain listing stands
    // in.
    if (IsDbFormCommandRegistered(DbFormCommand::BasicReport))
        runRegistered(DbFormCommand::BasicReport);
    else
        PrintListing();
}

void TfmAbsDb::PrintBasicReport()
{
    // The same command as the preview; the argument "print" is the only difference.
    runRegistered(DbFormCommand::BasicReport, QStringLiteral("print"));
}

void TfmAbsDb::PrintListing()
{
    // The qualifier is needed: inside the class, plain PrintListing means this method and not the
    // command's name.
    runRegistered(DbFormCommand::PrintListing);
}

void TfmAbsDb::ExportData()
{
    // Without a table to export, the command does nothing and shows no message.
    if (activeTable())
        runRegistered(DbFormCommand::RunExportCSVPruv);
}

TCsvTableOptions TfmAbsDb::CsvExportOptions(const TDataSet &) const
{
    return {};
}

TCsvTableOptions TfmAbsDb::CsvImportOptions(const TDataSet &) const
{
    return {};
}

void TfmAbsDb::ImportData()
{
    if (!activeTable())
        return;
    TfmMain *main = MainForm();
    // The dialog opens in the folder used last, kept in DirIE. Without a main window it gets an
    // empty folder and nothing is remembered.
    const QString fileName = Dialogs().OpenFileName(
        {QString(), main ? main->Settings().DirIE : QString(), QString(),
         QStringLiteral("Textové CSV soubory (*.csv);;Textové soubory (*.txt);;Všechny soubory (*.*)")});
    // An empty name means the dialog was cancelled; DirIE then keeps its old value.
    if (fileName.isEmpty())
        return;
    // Stored before the import runs, so the folder is remembered even if the import fails.
    if (main)
        main->Settings().DirIE = QFileInfo(fileName).absolutePath();
    runRegistered(DbFormCommand::RunImportCSVPruv, fileName);
}

// ---- field assist

int TfmAbsDb::RunCalculator(double &result, double initialValue)
{
    return ShowKalkulacka(result, initialValue);
}

// The result tells whether the calculator applied to the field, not whether the value changed:
// false without a field, true when the user closes it without accepting, otherwise whatever
// SetFieldFromCalculator reports.
bool TfmAbsDb::EditFieldByKalkulacka(TField *field)
{
    if (!field)
        return false;
    double result = 0;
    // Only 1 means the result was accepted; the field's current value is the starting number.
    if (RunCalculator(result, GetFieldFloat(*field)) != 1)
        return true;
    return SetFieldFromCalculator(Caption(), *field, result, usable(field));
}

bool TfmAbsDb::ExecCalculator()
{
    TField *field = GetActiveField();
    if (!field)
        return false;
    // The control and field are noted before the dialog takes the focus, so that it can be put
    // back afterwards.
    QWidget *control = nullptr;
    TField *activeField = nullptr;
    GetActiveFieldControl(control, activeField);
    const bool done = EditFieldByKalkulacka(field);
    RestoreFieldFocus(control, activeField);
    return done;
}

// Only a text field offers its codes; the chosen line, cut to the field's size, is its code.
bool TfmAbsDb::ExecValueList()
{
    TField *field = GetActiveField();
    QStringList lines;
    int index = -1;
    // The tests run left to right, so the field is known to be a text field with a data set before
    // its code list is asked for. False tells the caller that this assist does not apply.
    if (!field || field->DataType() != ftString || !field->DataSet() || !GetFieldCodeList(*field, lines, index))
        return false;
    QWidget *control = nullptr;
    TField *activeField = nullptr;
    GetActiveFieldControl(control, activeField);
    // The index is checked as well as the button, since a list can be confirmed with no line
    // chosen.
    if (ChooseFromMsgList(field->DisplayLabel(), lines, index) == mrOk && index >= 0 && index < lines.size()) {
        TDataSet &dataSet = *field->DataSet();
        // A field can be written only while its data set is in edit or insert state, so a browsed
        // record is switched to editing first.
        if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
            dataSet.Edit();
        // With size 3 the line "10 Praha" is cut to "10 " and trimmed to "10". A size of 0 means
        // no limit, and the whole line is taken.
        const int size = field->Size();
        field->SetAsString((size > 0 ? lines[index].left(size) : lines[index]).trimmed());
    }
    RestoreFieldFocus(control, activeField);
    // True even after a cancel: the list was offered, so the assist counts as done.
    return true;
}

// ---- templates

QString TfmAbsDb::AcceleratorPrefix(int index)
{
    // 1 to 9 as digits, then the letters from K on.
    const QString mark = index < 9 ? QString::number(index + 1) : QString(QChar(u'K' + (index - 9)));
    // The ampersand makes the mark the item's menu key: index 0 gives "&1. ", index 8 "&9. ",
    // index 9 "&K. " and index 10 "&L. ".
    return QStringLiteral("&") + mark + QStringLiteral(". ");
}

// Writes one NAME=value entry per field of the main data set, parted by carriage returns.
// ApplyVzorText reads this format back, so the two have to change together.
QString TfmAbsDb::GetVzorText() const
{
    TDataSet *ds = MainDataSet();
    if (!ds)
        return {};
    QStringList lines;
    for (int i = 0; i < ds->FieldCount(); ++i)
        lines << ds->Fields(i)->FieldName() + QLatin1Char('=') + ds->Fields(i)->AsString();
    return lines.join(u'\r');
}

// Starts a new record and fills it from the template. The record is not posted here, so the user
// can still complete or cancel it.
void TfmAbsDb::ApplyVzorText(const QString &text)
{
    TDataSet *ds = MainDataSet();
    if (!ds)
        return;
    HourglassScope hourglass;
    QHash<QString, QString> values;
    const QStringList lines = text.split(u'\r');
    for (const QString &line : lines) {
        // Only the first equals sign parts name from value, so "Text=a=b" stores "a=b" under TEXT.
        // Lines without a name in front of the sign are skipped. Names are put in upper case to
        // make the lookup below independent of case.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq).toUpper(), line.mid(eq + 1));
    }
    const QStringList keyFields = VzorKeptFields();
    ds->Insert();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField *field = ds->Fields(i);
        // Primary key fields keep what the new record has, as copying them would repeat the key of
        // the record the template came from.
        if (!field->CanModify() || keyFields.contains(field->FieldName().toUpper()))
            continue;
        // A field the template does not mention is set to an empty string, which also replaces
        // anything Insert put there.
        field->SetAsString(values.value(field->FieldName().toUpper()));
    }
}

QStringList TfmAbsDb::VzorKeptFields() const
{
    // The names come back in upper case, the form ApplyVzorText compares with: a primary index on
    // "Rok;Cislo" gives ROK and CISLO. A data set that is not a TTable yields an empty list, and
    // then no field is held back.
    QStringList keyFields;
    if (auto *table = dynamic_cast<TTable *>(MainDataSet()))
        for (int i = 0; i < table->IndexDefs().Count(); ++i)
            if (table->IndexDefs().Items(i).Options.testFlag(ixPrimary))
                keyFields = table->IndexDefs().Items(i).Fields.toUpper().split(u';', Qt::SkipEmptyParts);
    return keyFields;
}

QString TfmAbsDb::GetDefaultVzorName() const
{
    TDataSet *ds = MainDataSet();
    if (!ds)
        return {};
    QString name;
    // The first of the two fields that exists and is not empty supplies the name; if neither does,
    // the suggestion is empty.
    for (const char *fieldName : {"Nazev", "Text"})
        if (TField *field = ds->FindField(QLatin1String(fieldName)); field && !field->AsString().isEmpty()) {
            name = field->AsString();
            break;
        }
    return RemoveInvalidFileChars(name);
}

void TfmAbsDb::CreateVzor()
{
    // The name goes in as a suggestion and comes back as the user's choice; the existing names are
    // passed along with it.
    QString name = GetDefaultVzorName();
    if (!AskSaveVzorAs(name, VzorNames()))
        return;
    SaveVzor(name, GetVzorText());
    RebuildVzoryMenu();
}

void TfmAbsDb::ChooseVzorToDelete()
{
    // The list is read once, so the index chosen in the dialog refers to the same names that are
    // used for deleting.
    const QStringList names = VzorNames();
    int index = 0;
    if (ChooseItemToDelete(QStringLiteral("Smazat vzor"), names, index) != mrOk || index < 0 || index >= names.size())
        return;
    DeleteVzor(names[index]);
    RebuildVzoryMenu();
}

void TfmAbsDb::RebuildVzoryMenu()
{
    QMenu *menu = SubMenu(QStringLiteral("miVzory"));
    // Clearing deletes the actions the menu owns, so pointers to the old items must not be kept
    // beyond this point.
    menu->clear();
    const QStringList names = VzorNames();
    addVzorItems(*menu);
    menu->addSeparator()->setObjectName(QStringLiteral("N7"));
    QAction *create = menu->addAction(QStringLiteral("&Vytvořit nový vzor"));
    create->setObjectName(QStringLiteral("miVzoryNovy"));
    create->setShortcut(Qt::CTRL | Qt::ALT | Qt::Key_C);
    // These items do not go through addItem, so the guard against exceptions has to be added by
    // hand.
    connect(create, &QAction::triggered, this, [this] { runGuarded([this] { CreateVzor(); }); });
    QAction *remove = menu->addAction(QStringLiteral("&Smazat"));
    remove->setObjectName(QStringLiteral("miVzorySmazat"));
    remove->setEnabled(!names.isEmpty());
    connect(remove, &QAction::triggered, this, [this] { runGuarded([this] { ChooseVzorToDelete(); }); });
    // Replaces the entries that pointed to the actions deleted by the clear above.
    m_menuItems.insert(QStringLiteral("miVzoryNovy"), create);
    m_menuItems.insert(QStringLiteral("miVzorySmazat"), remove);
    // Only the active window may fill the main window's popup; otherwise a window in the
    // background would put its own templates there.
    if (TfmMain *main = MainForm(); main && main->GetActiveDbForm() == this)
        RefreshMainVzoryPopup();
}

void TfmAbsDb::RefreshMainVzoryPopup()
{
    TfmMain *main = MainForm();
    auto *popup = main ? main->findChild<QMenu *>(QStringLiteral("pmVzory")) : nullptr;
    if (!popup)
        return;
    // The popup is shared by the windows, and its items call the window that filled it, so the
    // previous contents have to go first.
    popup->clear();
    addVzorItems(*popup);
}

void TfmAbsDb::addVzorItems(QMenu &menu)
{
    const QStringList names = VzorNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        QAction *item = menu.addAction(AcceleratorPrefix(i) + name);
        // The name is captured by value because the list is gone by the time the item is clicked.
        // The inner lambda may use references, as it runs before the outer one returns.
        connect(item, &QAction::triggered, this, [this, name] { runGuarded([&] { ApplyVzor(name); }); });
    }
}
