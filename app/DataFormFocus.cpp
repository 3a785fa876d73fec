#include "app/DataFormFocus.h"

#include "app/QFAbs.h"
#include "app/QFMain.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TFieldControl.h"

#include <QApplication>

#include <algorithm>

namespace {

bool canFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

void activate(QWidget *control)
{
    control->window()->raise();
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

QWidget *boundControl(const QList<QWidget *> &widgets, const TField &field)
{
    for (QWidget *widget : widgets) {
        auto *control = dynamic_cast<TFieldControl *>(widget);
        if (control && control->Field() == &field && canFocus(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

void FocusFieldControl(TField &field)
{
    if (QWidget *control = boundControl(QApplication::allWidgets(), field))
        activate(control);
}

bool FocusOnDataForm(TForm &form, TField *field)
{
    const QList<QWidget *> widgets = form.findChildren<QWidget *>();
    const QList<TDBGrid *> grids = form.findChildren<TDBGrid *>();
    const bool hasDataControls = !grids.isEmpty() || std::any_of(widgets.begin(), widgets.end(), [](QWidget *w) {
        return dynamic_cast<TFieldControl *>(w) != nullptr;
    });
    if (!hasDataControls)
        return false;
    form.raise();
    form.activateWindow();
    if (field) {
        if (QWidget *control = boundControl(widgets, *field)) {
            activate(control);
            return true;
        }
        for (TDBGrid *grid : grids) {
            const int column = grid->DataModel()->ColumnOf(field);
            if (column >= 0 && canFocus(grid)) {
                activate(grid);
                grid->setCurrentIndex(grid->model()->index(std::max(grid->currentIndex().row(), 0), column));
                return true;
            }
        }
    }
    for (QWidget *widget : widgets)
        if (canFocus(widget)) {
            activate(widget);
            break;
        }
    return true;
}

TForm *FindEditingDataForm()
{
    TfmMain *main = MainForm();
    if (!main)
        return nullptr;
    for (TfmAbs *form : main->findChildren<TfmAbs *>())
        if (form->IsEditing())
            return form;
    return nullptr;
}
