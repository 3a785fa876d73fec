/*
 * Finds the control that should get the focus next, either along the tab order or by position on
 * the screen. FindNextFocusControl turns a direction into one of these searches, and both filter
 * candidates through accepted. What counts as a stop is decided once per search by flagJudge: the
 * field flags of a TFFieldsInfo, or the widgets' own focus policies. The functions only search;
 * moving the focus is up to the caller.
 */
#include "lib/controls/FocusMovement.h"

#include "lib/controls/FFieldsInfo.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBRadioGroup.h"
#include "platform/ui/TForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace {

// The data control a widget belongs to: an edit, a check box or a radio group (for one of its buttons).
TFieldControl *dataControlOf(QWidget *control)
{
    if (!control)
        return nullptr;
    if (auto *edit = dynamic_cast<TDBEdit *>(control))
        return edit;
    if (auto *box = dynamic_cast<TDBCheckBox *>(control))
        return box;
    if (auto *group = dynamic_cast<TDBRadioGroup *>(control))
        return group;
    if (auto *group = dynamic_cast<TDBRadioGroup *>(control->parentWidget()))
        return group;
    return nullptr;
}

// The form's controls in tab order.
QList<QWidget *> tabOrderList(QWidget *form)
{
    QList<QWidget *> list;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // form and skips widgets outside it.
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && !list.contains(w))
            list << w;
    return list;
}

bool canFocus(QWidget *w)
{
    if (!w->isEnabled() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus)
        return false;
    // Of an exclusive radio group only the chosen button (or the first when none is) takes the focus.
    if (auto *radio = qobject_cast<QRadioButton *>(w); radio && radio->group()) {
        const QAbstractButton *checked = radio->group()->checkedButton();
        // value(0) gives null for an empty group instead of failing.
        return checked ? checked == radio : radio->group()->buttons().value(0) == radio;
    }
    return true;
}

// Buttons, tables and trees are passed over as targets even though they could take the focus.
bool isExcluded(QWidget *w)
{
    return qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) || qobject_cast<QTableView *>(w) ||
           qobject_cast<QTreeView *>(w);
}

// Which judgement the search uses: the field flags, or the controls' own tab stops (nil).
const TFFieldsInfo *flagJudge(QWidget *control, QWidget *form)
{
    // Flags apply only when the search starts from a TDBEdit. Searches for the first or last
    // control start from null and so go by focus policy.
    if (!dynamic_cast<TDBEdit *>(control))
        return nullptr;
    const TFFieldsInfo *info = FieldsInfoOf(control);
    // Flags that no control on the form carries are ignored, since judging by them would reject
    // every data control.
    return info && info->TabelatorCount() > 0 && FormHasTabFieldControls(form, info) ? info : nullptr;
}

bool accepted(QWidget *w, const TFFieldsInfo *judge)
{
    if (!canFocus(w) || isExcluded(w))
        return false;
    // Under focus policy a widget that takes the focus by click only is refused.
    return judge ? IsTabStopControl(w, judge) : bool(w->focusPolicy() & Qt::TabFocus);
}

} // namespace

// The nearest TForm wins, counting the control itself, so a form embedded in another window is
// searched on its own. Without one the window is used; null gives null.
QWidget *ParentForm(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (qobject_cast<TForm *>(w))
            return w;
    return control ? control->window() : nullptr;
}

TFFieldsInfo *FieldsInfoOf(QWidget *control)
{
    TFieldControl *data = dataControlOf(control);
    QWidget *form = ParentForm(control);
    if (!data || !form || !data->DataSource())
        return nullptr;
    // The info must share the very data source object; the same dataset behind another source is
    // not enough.
    for (TFFieldsInfo *info : form->findChildren<TFFieldsInfo *>())
        if (info->DataSource() == data->DataSource())
            return info;
    return nullptr;
}

bool IsTabStopControl(QWidget *control, const TFFieldsInfo *fieldsInfo)
{
    if (!control || !fieldsInfo)
        return false;
    // A data control is judged by its field's flag alone and is no stop without a field; other
    // controls go by their focus policy.
    if (TFieldControl *data = dataControlOf(control))
        return data->Field() && fieldsInfo->IsTabelator(data->Field()->FieldName());
    return control->focusPolicy() & Qt::TabFocus;
}

bool FormHasTabFieldControls(QWidget *form, const TFFieldsInfo *fieldsInfo)
{
    if (!form || !fieldsInfo)
        return false;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Buttons inside a radio group are skipped, because the group itself is in the list and
        // stands for the same field.
        TFieldControl *data =
            w->parentWidget() && dynamic_cast<TDBRadioGroup *>(w->parentWidget()) ? nullptr : dataControlOf(w);
        if (data && data->Field() && fieldsInfo->IsTabelator(data->Field()->FieldName()))
            return true;
    }
    return false;
}

// Starting from a control, the search stops at the end of the list and returns null, also when the
// control is not in the list. With a null control it wraps around once, which yields the first or
// last accepted control.
QWidget *FindNextTabControl(QWidget *control, QWidget *form, bool forward)
{
    if (!form)
        return nullptr;
    const TFFieldsInfo *judge = flagJudge(control, form);
    const QList<QWidget *> list = tabOrderList(form);
    if (list.isEmpty())
        return nullptr;
    const int last = int(list.size()) - 1;
    int start = control ? int(list.indexOf(control)) : -1;
    const bool wrap = start < 0 && !control;
    // Starts at the opposite end so that the first step wraps. With 5 entries going forward, start
    // is 4, the step gives 5, and that becomes 0.
    if (start < 0)
        start = forward ? last : 0;
    int i = start;
    for (;;) {
        i += forward ? 1 : -1;
        if (i > last || i < 0) {
            if (!wrap && control)
                return nullptr;
            i = i > last ? 0 : last;
        }
        if (accepted(list[i], judge))
            return list[i];
        // One full round is done; the starting entry itself was tested just before.
        if (i == start)
            return nullptr;
    }
}

QWidget *FindVerticalNeighbour(QWidget *control, QWidget *form, bool up)
{
    if (!control || !form)
        return nullptr;
    const TFFieldsInfo *judge = flagJudge(control, form);
    // Global coordinates make controls in different containers comparable.
    const QRect c(control->mapToGlobal(QPoint(0, 0)), control->size());
    QWidget *best = nullptr;
    int bestGap = 0;
    int bestLeft = 0;
    for (QWidget *w : tabOrderList(form)) {
        if (w == control || !accepted(w, judge))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        // The 4 pixels let neighbours overlap slightly. Going up from a control at 100, one at 70
        // with height 33 ends at 103 and gives a gap of 1, which counts; with height 34 the gap is
        // 0 and it is refused.
        const int gap = up ? c.top() - r.top() - r.height() + 4 : r.top() - c.top() - c.height() + 4;
        // The shared width must exceed one pixel. Spans 10 to 110 and 100 to 150 share 10 and
        // count as one above the other.
        const int overlap = std::min(c.left() + c.width(), r.left() + r.width()) - std::max(c.left(), r.left());
        if (overlap <= 1 || gap <= 0)
            continue;
        // The smallest gap wins, then the leftmost control; on a full tie the earlier one in tab
        // order stays.
        if (!best || gap < bestGap || (gap == bestGap && r.left() < bestLeft)) {
            best = w;
            bestGap = gap;
            bestLeft = r.left();
        }
    }
    return best;
}

QWidget *FindNextFocusControl(QWidget *control, int direction)
{
    QWidget *form = ParentForm(control);
    QWidget *found = nullptr;
    switch (direction) {
    case fdFirst:
        found = FindNextTabControl(nullptr, form, true);
        break;
    case fdLast:
        found = FindNextTabControl(nullptr, form, false);
        break;
    case fdNext:
        found = FindNextTabControl(control, form, true);
        break;
    case fdPrior:
        found = FindNextTabControl(control, form, false);
        break;
    case fdAbove:
        found = FindVerticalNeighbour(control, form, true);
        break;
    case fdBelow:
        found = FindVerticalNeighbour(control, form, false);
        break;
    default:
        break;
    }
    // Finding nothing, or an unknown direction, gives back the control itself, so callers compare
    // with it to see whether there is a target.
    return found ? found : control;
}

// Sets the state on every descendant but not on the parent, which must not be null. Enabling also
// clears a disabled state that a descendant had been given on its own.
void SetChildControlsEnabled(QWidget *parent, bool enabled)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(enabled);
        SetChildControlsEnabled(child, enabled);
    }
}
