#include "lib/controls/FDBCheckBox.h"

#include "lib/controls/FEdPopMenu.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FocusMovement.h"
#include "lib/controls/FormEnterNotice.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

TFDBCheckBox::TFDBCheckBox(QWidget *parent)
    : TDBCheckBox(parent)
    , m_markedRows(std::make_unique<TCbMarkedRows>(*this))
    , m_keys(*this, *this, *m_markedRows, [this](TField *field) { DoDefaultDBValue(field); })
{}

TFDBCheckBox::~TFDBCheckBox() = default;

TInterfaceToMarkedRows &TFDBCheckBox::MarkedRows()
{
    m_markedRows->Attach();
    return *m_markedRows;
}

void TFDBCheckBox::SetFieldsInfo(TFFieldsInfo *info)
{
    m_fieldsInfo = info;
    update();
}

void TFDBCheckBox::DoDefaultDBValue(TField *field)
{
    RunDefaultDBValue(this, field, OnDefaultDBValue);
}

void TFDBCheckBox::nextCheckState()
{
    TDBCheckBox::nextCheckState();
    m_changedSinceEntry = true;
}

void TFDBCheckBox::focusInEvent(QFocusEvent *event)
{
    TDBCheckBox::focusInEvent(event);
    // Coming back from another window or a popup is no entry; the first focus of a new form is.
    if (m_inside)
        return;
    m_inside = true;
    m_stateAtEntry = checkState();
    m_changedSinceEntry = false;
    TDataSet *ds = m_keys.DataSet();
    if (ds && ds->State() == dsInsert && Field() && Field()->IsNull())
        RunShowingErrors([this] { DoDefaultDBValue(Field()); });
}

void TFDBCheckBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_inside = false;
    TDBCheckBox::focusOutEvent(event);
}

void TFDBCheckBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        TDBCheckBox::contextMenuEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    PrepareEdPopMenu(m_popupMenu);
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TFDBCheckBox::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    RunShowingErrors([&] { consumed = keyDown(event); });
    if (!consumed)
        TDBCheckBox::keyPressEvent(event);
}

void TFDBCheckBox::setCheckedByKey(bool checked)
{
    if (isChecked() != checked)
        click();
}

void TFDBCheckBox::enter()
{
    if (!m_keys.MoveFocus(fdNext))
        m_keys.NextRecordToFirstControl();
}

bool TFDBCheckBox::keyDown(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    TDataSet *ds = m_keys.DataSet();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            m_keys.Flush();
        else
            enter();
        PostFormEnterNotice(this);
        return true;
    case Qt::Key_Escape:
        if (m_changedSinceEntry) {
            {
                const QSignalBlocker quiet(this);
                setCheckState(m_stateAtEntry);
            }
            QCoreApplication::processEvents();
            m_changedSinceEntry = false;
            return false; // the box also throws its pending change away
        }
        if (ds && ds->State() != dsBrowse) {
            ds->Cancel();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        m_keys.InsertAtFirstControl(ctrl);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Y:
    case Qt::Key_N:
        if (ctrl)
            break;
        setCheckedByKey(key != Qt::Key_N);
        return true;
    case Qt::Key_A:
    case Qt::Key_T:
        setCheckedByKey(true);
        return true;
    case Qt::Key_F:
        setCheckedByKey(false);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        setCheckedByKey(key == Qt::Key_Plus);
        return true;
    default:
        break;
    }
    return m_keys.SharedKey(key, mods, ReadOnly(), OnDuplicateQuery);
}
