/*
 * Adds the data forms' keyboard, default values and popup menu to a radio group whose focus lies
 * on its buttons, not on the group. Button events arrive in eventFilter: focus events keep
 * m_inside and run entered() once per entry, and keys pass through buttonKey, then keyDown, then
 * the shared m_keys. A key that one of them consumes never reaches the button.
 */
#include "lib/controls/FDBRadioGroup.h"

#include "lib/controls/FDBGrid.h"
#include "lib/controls/FEdPopMenu.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FocusMovement.h"
#include "lib/controls/FormEnterNotice.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>

// m_markedRows is declared before m_keys and so is built first; m_keys needs it in its own
// constructor. The lambda calls the virtual DoDefaultDBValue, so an override is honoured for
// shared keys too.
TFDBRadioGroup::TFDBRadioGroup(QWidget *parent)
    : TDBRadioGroup(parent)
    , m_markedRows(std::make_unique<TRgMarkedRows>(*this))
    , m_keys(
          *this, *this, *m_markedRows, [this](TField *field) { DoDefaultDBValue(field); },
          [this] { return focusAnchor(); })
{}

TFDBRadioGroup::~TFDBRadioGroup() = default;

TInterfaceToMarkedRows &TFDBRadioGroup::MarkedRows()
{
    // Attach runs before every hand-out. The group owns the object, so the reference must not
    // outlive the group.
    m_markedRows->Attach();
    return *m_markedRows;
}

void TFDBRadioGroup::SetFieldsInfo(TFFieldsInfo *info)
{
    m_fieldsInfo = info;
    update();
}

void TFDBRadioGroup::DoDefaultDBValue(TField *field)
{
    RunDefaultDBValue(this, field, OnDefaultDBValue);
}

// Focus searches start from the button that has the focus: the group itself is not in the tab order.
QWidget *TFDBRadioGroup::focusAnchor() const
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        return focused;
    // An ItemIndex of -1 becomes 0, the first button. If there is no such button, the group itself
    // is the anchor.
    QWidget *chosen = Button(std::max(0, ItemIndex()));
    return chosen ? chosen : const_cast<TFDBRadioGroup *>(this);
}

void TFDBRadioGroup::FocusSelectedButton()
{
    QRadioButton *button = Button(std::max(0, ItemIndex()));
    if (!button)
        return;
    button->setFocus(Qt::OtherFocusReason);
    if (ItemIndex() < 0)
        DataLink().Reset(); // focusing chose nothing: the buttons show the field again
}

void TFDBRadioGroup::entered()
{
    // Set before anything below can move the focus: FocusSelectedButton causes another FocusIn,
    // which would otherwise enter again.
    m_inside = true;
    TDataSet *ds = m_keys.DataSet();
    // Only an empty field of a record being inserted is filled, so an existing value is not
    // overwritten.
    if (ds && ds->State() == dsInsert && Field() && Field()->IsNull())
        RunShowingErrors([this] { DoDefaultDBValue(Field()); });
    // Tested after the default was filled in, since that may have changed the chosen button.
    if (ItemIndex() >= 0 && QApplication::focusWidget() != Button(ItemIndex()))
        FocusSelectedButton();
}

bool TFDBRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QRadioButton *>(watched);
    if (button && button->parentWidget() == this) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!m_inside)
                entered();
            break;
        case QEvent::FocusOut:
            // Qt has already set the new focus widget when FocusOut arrives, so a move between two
            // buttons of the group is no exit. With no focus widget at all the group counts as
            // left.
            if (!isAncestorOf(QApplication::focusWidget()))
                m_inside = false;
            break;
        case QEvent::KeyPress: {
            bool consumed = false;
            RunShowingErrors([&] { consumed = buttonKey(static_cast<QKeyEvent *>(event)); });
            if (consumed)
                return true;
            break;
        }
        case QEvent::ContextMenu:
            if (m_popupMenu) {
                // The focus goes to the button first because the menu sets up its items from the
                // active control.
                FocusSelectedButton();
                PrepareEdPopMenu(m_popupMenu);
                m_popupMenu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TDBRadioGroup::eventFilter(watched, event);
}

bool TFDBRadioGroup::buttonKey(QKeyEvent *event)
{
    const int key = event->key();
    // Plain Up and Down are consumed even without a data set, so the button can't change its
    // choice. With Ctrl they go on to keyDown, which returns false and leaves them to the button.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !event->modifiers().testFlag(Qt::ControlModifier)) {
        if (TDataSet *ds = m_keys.DataSet())
            ds->MoveBy(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return keyDown(event);
}

bool TFDBRadioGroup::keyDown(QKeyEvent *event)
{
    const int key = event->key();
    // Drops the keypad flag, so that keys of the numeric pad compare equal to the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    TDataSet *ds = m_keys.DataSet();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When there is no next control to go to, Enter continues with the next record; the notice
        // is posted in both cases.
        if (!m_keys.MoveFocus(fdNext))
            m_keys.NextRecordToFirstControl();
        PostFormEnterNotice(this);
        return true;
    case Qt::Key_Escape:
        // Esc works in steps: first the control's own pending change, at the next press the
        // record's edit. With neither to undo it returns false, so the key stays available to
        // others.
        if (DataLink().Modified())
            DataLink().Reset();
        else if (ds && ds->State() != dsBrowse)
            ds->Cancel();
        else
            return false;
        FocusSelectedButton();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (ctrl)
            break;
        // A grid on the same data source gets the key, so that it pages by its own rules; without
        // a grid the key moves one record. sendEvent returns after delivery, so the event can live
        // on the stack.
        if (TFDBGrid *grid = FindGridOfDataSource(ParentForm(this), DataSource())) {
            QKeyEvent page(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(grid, &page);
        } else if (ds) {
            ds->MoveBy(key == Qt::Key_PageUp ? -1 : 1);
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
        return false; // the buttons' own keys
    default:
        break;
    }
    return m_keys.SharedKey(key, mods, ReadOnly(), OnDuplicateQuery);
}
