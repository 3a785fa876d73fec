/*
 * Builds the popup menu shared by the data controls and carries out its commands. A control calls
 * PrepareEdPopMenu before showing the menu; UpdateEdPopMenu then fits the sorting, flag and
 * marking items to the active control and remembers that control. A click reaches itemClick, which
 * looks up the control and its field again, acts on the data set, the marks or the field metadata,
 * and passes items it doesn't know to OnItemClick.
 */
#include "lib/controls/FEdPopMenu.h"

#include "lib/controls/ActiveControlData.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FieldControlKeys.h"
#include "lib/controls/FocusMovement.h"
#include "lib/controls/InterfaceToMarkedRows.h"
#include "lib/datasets/DataSetRoutines.h"
#include "platform/sys/SysErrors.h"

#include <QActionGroup>
#include <QApplication>

namespace {

// The unit name that goes with a failed Assert.
const QString kFEdPopMenuUnit = QStringLiteral("FEdPopMenu");

} // namespace

TFEdPopMenu::TFEdPopMenu(QWidget *parent)
    : QMenu(parent)
{
    // The top level comes first, because the submenus must exist before items can be added to them
    // below.
    addSeparator();
    miUpravaPohledu = item(this, "miUpravaPohledu", QStringLiteral("&Úprava pohledu"), QKeySequence(Qt::Key_F5));
    miPohledy = submenu("miPohledy", QStringLiteral("&Pohledy"));
    // Set here because submenu() takes no shortcut. The widget context keeps it from acting as a
    // window-wide key, as item() does for its actions.
    miPohledy->menuAction()->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    miPohledy->menuAction()->setShortcutContext(Qt::WidgetShortcut);
    addSeparator();
    miSestavy = item(this, "miSestavy", QStringLiteral("&Sestavy"));
    miFunkce = item(this, "miFunkce", QStringLiteral("F&unkce"));
    miNavigator = item(this, "miNavigator", QStringLiteral("&Navigátor"));
    addSeparator();
    miZaznam = submenu("miZaznam", QStringLiteral("&Záznam"));
    miUdaj = submenu("miUdaj", QStringLiteral("Ú&daj"));
    addSeparator();
    miExport = submenu("miExport", QStringLiteral("&Export a import"));

    miNovy = item(miZaznam, "miNovy", QStringLiteral("&Nový"), QKeySequence(Qt::CTRL | Qt::Key_N));
    miSmazat = item(miZaznam, "miSmazat", QStringLiteral("&Smazat"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    miEditovat = item(miZaznam, "miEditovat", QStringLiteral("&Editovat"));
    miZrusitZmeny = item(miZaznam, "miZrusitZmeny", QStringLiteral("&Zrušit změny"));
    miUlozitAAktualizovat =
        item(miZaznam, "miUlozitAAktualizovat", QStringLiteral("&Uložit a aktualizovat"), QKeySequence(Qt::Key_F9));
    miZaznam->addSeparator();
    miOznacZaznam = item(miZaznam, "miOznacZaznam", QStringLiteral("&Označit"), QKeySequence(Qt::Key_F8));
    miOznacVse = item(miZaznam, "miOznacVse", QStringLiteral("Označit &všechny"), QKeySequence(Qt::SHIFT | Qt::Key_F8));
    miZaznam->addSeparator();
    miNajitDalsi = item(miZaznam, "miNajitDalsi", QStringLiteral("Najít &další"), QKeySequence(Qt::CTRL | Qt::Key_L));

    miAZorder = item(miUdaj, "miAZorder", QStringLiteral("Třídit &vzestupně"));
    miZAorder = item(miUdaj, "miZAorder", QStringLiteral("Třídit &sestupně"));
    miNOorder = item(miUdaj, "miNOorder", QStringLiteral("&Netřídit"));
    // The group is exclusive, so checking one order clears the other two.
    auto *orders = new QActionGroup(this);
    for (QAction *order : {miAZorder, miZAorder, miNOorder}) {
        order->setCheckable(true);
        orders->addAction(order);
    }
    // Matches order 0, the state UpdateEdPopMenu also shows when there is no field or metadata.
    miNOorder->setChecked(true);
    miUdaj->addSeparator();
    miDuplikovat = item(miUdaj, "miDuplikovat", QStringLiteral("D&uplikovat"));
    miDefaultValue =
        item(miUdaj, "miDefaultValue", QStringLiteral("N&aplnit implicitně"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    miUdaj->addSeparator();
    miTabelator = item(miUdaj, "miTabelator", QStringLiteral("&Tabelátor"));
    miDuplikace = item(miUdaj, "miDuplikace", QStringLiteral("&Duplikace"));
    miTabelator->setCheckable(true);
    miDuplikace->setCheckable(true);

    miExportDoExcelu = item(miExport, "miExportDoExcelu", QStringLiteral("Export do &Excelu"));
    miExportDoTextu = item(miExport, "miExportDoTextu", QStringLiteral("Export do &textu"));
    miExport->addSeparator();
    miImportZTetxu = item(miExport, "miImportZTetxu", QStringLiteral("&Import z textu"));
}

// Each action made here reports to itemClick, which tells the items apart by pointer. An item
// added without a branch there ends up in OnItemClick.
QAction *TFEdPopMenu::item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // The controls handle these keys themselves; the menu only shows them.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [this, action] { itemClick(action); });
    return action;
}

QMenu *TFEdPopMenu::submenu(const char *name, const QString &caption)
{
    QMenu *menu = addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The name is set on the menu and on its action, so the entry can be found by name as either
    // object.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TFEdPopMenu::UpdateEdPopMenu()
{
    const TControlDataInfo info = GetActiveControlDataInfo();
    // Kept for itemClick, which may run while no control is active yet.
    m_preparedFor = info.Control;
    TField *field = info.Field;
    TFFieldsInfo *fieldsInfo = info.FieldsInfo;
    // Sort order and flags are stored in the metadata under the field's name, so these items need
    // both the field and the metadata.
    const bool usable = field && fieldsInfo;
    const QString name = field ? field->FieldName() : QString();

    // Sorting is offered only for fields that IsPlainDataField accepts; for others the items are
    // disabled but still show the stored order.
    const bool sortable = usable && IsPlainDataField(field);
    int position = 0;
    const int order = usable ? fieldsInfo->GetOrder(name, position) : 0;
    for (QAction *action : {miAZorder, miZAorder, miNOorder})
        action->setEnabled(sortable);
    // All three are set on each call, so nothing remains from the control the menu was last opened
    // for. Order 2, for example, checks miZAorder alone.
    miAZorder->setChecked(order == 1);
    miZAorder->setChecked(order == 2);
    miNOorder->setChecked(order == 0);

    miTabelator->setEnabled(usable);
    miTabelator->setChecked(usable && fieldsInfo->IsTabelator(name));
    // Stricter than the tab stop: the field must also pass CanDuplicateField.
    miDuplikace->setEnabled(usable && CanDuplicateField(field));
    miDuplikace->setChecked(usable && fieldsInfo->IsDuplikace(name));

    // Marking needs a data set in browse state, not one being edited or inserted into. The null
    // tests come first, and the texts below rely on them: they use MarkedRows only after testing
    // markable.
    const bool markable = usable && field->DataSet() && field->DataSet()->State() == dsBrowse && info.MarkedRows &&
                          info.MarkedRows->IsAttached();
    miOznacZaznam->setEnabled(markable);
    miOznacVse->setEnabled(markable);
    miOznacZaznam->setText(markable && info.MarkedRows->IsCurrentMarked() ? QStringLiteral("Zrušit &označení")
                                                                          : QStringLiteral("&Označit"));
    miOznacVse->setText(markable && info.MarkedRows->Count() > 0 ? QStringLiteral("Zrušit označení &všech")
                                                                 : QStringLiteral("Označit &všechny"));
}

void TFEdPopMenu::itemClick(QAction *item)
{
    // Looked up afresh, so the command works on the present field and data set and not on those
    // from when the menu opened.
    TControlDataInfo info = GetActiveControlDataInfo();
    if (!info.Control && m_preparedFor)
        info = GetControlDataInfo(m_preparedFor); // the focus has not come back from the menu yet
    TField *field = info.Field;
    TDataSet *ds = field ? field->DataSet() : nullptr;
    TInterfaceToMarkedRows *marks = info.MarkedRows;
    TFFieldsInfo *fieldsInfo = info.FieldsInfo;
    const QString name = field ? field->FieldName() : QString();
    // The whole command runs inside RunShowingErrors, so a failing data set call ends it there and
    // skips its remaining steps.
    RunShowingErrors([&] {
        if (item == miNovy) {
            if (ds)
                ds->Insert();
        } else if (item == miSmazat) {
            // One mark is enough to switch from the current record to the marked ones: with three
            // marks DeleteMarked runs, with none the current record is deleted.
            if (marks && marks->Count() >= 1)
                marks->DeleteMarked();
            else if (ds)
                ds->Delete();
        } else if (item == miEditovat) {
            if (ds)
                ds->Edit();
        } else if (item == miZrusitZmeny) {
            if (ds)
                ds->Cancel();
        } else if (item == miUlozitAAktualizovat) {
            if (ds)
                FlushDataSet(*ds);
        } else if (item == miOznacZaznam) {
            // Moves on after toggling, so that repeated use works down the records one by one.
            if (marks && ds) {
                marks->ToggleCurrent();
                ds->Next();
            }
        } else if (item == miOznacVse) {
            if (marks)
                marks->UnmarkAll();
        } else if (item == miAZorder || item == miZAorder || item == miNOorder) {
            if (field && fieldsInfo) {
                // SetOrder only receives the choice, 1, 2 or 0, the same numbers UpdateEdPopMenu
                // reads back; ReOrderDataSet then has to apply it to the data.
                fieldsInfo->SetOrder(name, item == miAZorder ? 1 : item == miZAorder ? 2 : 0, false);
                fieldsInfo->ReOrderDataSet();
            }
        } else if (item == miDefaultValue) {
            if (field)
                fieldDefaultValue(info.Control, field);
        } else if (item == miDuplikovat) {
            if (field)
                duplicate(info.Control, *field);
        } else if (item == miTabelator) {
            // Qt toggles a checkable action before it emits triggered, so isChecked already gives
            // the new state. The same holds for miDuplikace below.
            if (field && fieldsInfo)
                fieldsInfo->SetTabelator(name, miTabelator->isChecked());
        } else if (item == miDuplikace) {
            if (field && fieldsInfo)
                fieldsInfo->SetDuplikace(name, miDuplikace->isChecked());
        } else if (OnItemClick) {
            // Reached only by items without a branch above, such as the views, reports and
            // exports. A known item that finds no field or data set does nothing and is not passed
            // on.
            OnItemClick(item);
        }
    });
}

// The control arrives as a plain QWidget, so its type is found by casts and the default runs
// through that control's own DoDefaultDBValue. A missing control fails the Assert; a control of
// another type is left unchanged.
void TFEdPopMenu::fieldDefaultValue(QWidget *control, TField *field)
{
    Assert(control != nullptr, QStringLiteral("WControl je nil"), kFEdPopMenuUnit);
    if (auto *grid = qobject_cast<TFDBGrid *>(control))
        grid->DoDefaultDBValue(field);
    else if (auto *edit = qobject_cast<TFDBEdit *>(control))
        edit->DoDefaultDBValue(field);
    else if (auto *box = qobject_cast<TFDBCheckBox *>(control))
        box->DoDefaultDBValue(field);
    else if (auto *group = qobject_cast<TFDBRadioGroup *>(control))
        group->DoDefaultDBValue(field);
}

void TFEdPopMenu::duplicate(QWidget *control, TField &field)
{
    // When no value was duplicated the focus stays where it is.
    if (!field.DataSet() || !DuplicateFieldValue(*field.DataSet(), field))
        return;
    if (auto *grid = qobject_cast<TFDBGrid *>(control)) {
        // The search for the next tab stop starts one column to the right of the selected one.
        grid->GoToTabStop(grid->SelectedIndex() + 1); // also from the grid's check box
        return;
    }
    // In a compound control such as the radio group the focus is on a child, so the search starts
    // from that child; otherwise it starts from the control itself.
    QWidget *anchor = QApplication::focusWidget() && control && control->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : control;
    // The focus moves only if the search found a different control.
    if (QWidget *next = FindNextFocusControl(anchor, fdNext); next && next != anchor)
        next->setFocus(Qt::TabFocusReason);
}

// Lets controls hold a plain QMenu: a null pointer or a menu of another class fails the cast and
// is left as it is.
void PrepareEdPopMenu(QMenu *menu)
{
    if (auto *popMenu = qobject_cast<TFEdPopMenu *>(menu))
        popMenu->UpdateEdPopMenu();
}
