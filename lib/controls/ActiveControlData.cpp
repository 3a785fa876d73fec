#include "lib/controls/ActiveControlData.h"

#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"

#include <QApplication>

namespace {

// The grid or radio group a child belongs to (the grid's in-place check box lies on its viewport).
QWidget *standingFor(QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w && w != control->window(); w = w->parentWidget())
        if (qobject_cast<TFDBGrid *>(w) || qobject_cast<TFDBRadioGroup *>(w))
            return w;
    return control;
}

} // namespace

TControlDataInfo GetControlDataInfo(QWidget *control)
{
    TControlDataInfo info;
    if (!control)
        return info;
    control = standingFor(control);
    if (auto *grid = qobject_cast<TFDBGrid *>(control))
        info = {grid, &grid->MarkedRows(), grid->FieldsInfo(), grid->SelectedField()};
    else if (auto *edit = qobject_cast<TFDBEdit *>(control))
        info = {edit, &edit->MarkedRows(), edit->FieldsInfo(), edit->Field()};
    else if (auto *box = qobject_cast<TFDBCheckBox *>(control))
        info = {box, &box->MarkedRows(), box->FieldsInfo(), box->Field()};
    else if (auto *group = qobject_cast<TFDBRadioGroup *>(control))
        info = {group, &group->MarkedRows(), group->FieldsInfo(), group->Field()};
    return info;
}

TControlDataInfo GetActiveControlDataInfo()
{
    return GetControlDataInfo(QApplication::focusWidget());
}
