#include "lib/controls/FDBEdit.h"

#include "lib/controls/FEdPopMenu.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FocusMovement.h"
#include "lib/controls/FormEnterNotice.h"
#include "lib/controls/KeyboardMenu.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/CzechLetters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

namespace {

// Keys that go to the edit without ending the frame.
bool keepsFrame(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F11:
    case Qt::Key_F12:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

bool isFloatField(const TField *field)
{
    return field && (field->DataType() == ftFloat || field->DataType() == ftCurrency);
}

} // namespace

TFDBEdit::TFDBEdit(QWidget *parent)
    : TDBEdit(parent)
    , m_markedRows(std::make_unique<TEditMarkedRows>(*this))
    , m_keys(*this, *this, *m_markedRows, [this](TField *field) { DoDefaultDBValue(field); })
{
    setFrame(false);
    m_normalColor = palette().color(QPalette::Base);
    m_normalTextColor = palette().color(QPalette::Text);
}

TFDBEdit::~TFDBEdit() = default;

TInterfaceToMarkedRows &TFDBEdit::MarkedRows()
{
    m_markedRows->Attach();
    return *m_markedRows;
}

void TFDBEdit::SetFieldsInfo(TFFieldsInfo *info)
{
    m_fieldsInfo = info;
    update();
}

void TFDBEdit::SetEditColor(const QColor &color)
{
    m_normalColor = color;
    if (!m_frame)
        applyColors();
}

void TFDBEdit::SetFrame(bool on)
{
    if (on == m_frame)
        return;
    m_frame = on;
    applyColors();
    update();
}

void TFDBEdit::applyColors()
{
    QPalette colors = palette();
    // a disabled edit keeps the greyed look of its group
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Base, m_frame ? colors.color(group, QPalette::Highlight) : m_normalColor);
        colors.setColor(group, QPalette::Text,
                        m_frame ? colors.color(group, QPalette::HighlightedText) : m_normalTextColor);
    }
    setPalette(colors);
}

void TFDBEdit::DoDefaultDBValue(TField *field)
{
    RunDefaultDBValue(this, field, OnDefaultDBValue);
}

void TFDBEdit::DoKeyEnterPress(QWidget *sender, QWidget *&nextControl)
{
    if (OnKeyEnterPress)
        OnKeyEnterPress(sender, nextControl);
}

// --- entering and leaving

void TFDBEdit::focusInEvent(QFocusEvent *event)
{
    // Coming back from another window or a popup is no entry; the first focus of a new form is.
    const bool entering = !m_inside && !m_exiting;
    if (entering) {
        m_inside = true;
        SetFrame(true);
        m_clicks.Entered(*event);
    }
    TDBEdit::focusInEvent(event);
    TDataSet *ds = m_keys.DataSet();
    if (entering && ds && ds->State() == dsInsert && Field() && Field()->IsNull())
        RunShowingErrors([this] { DoDefaultDBValue(Field()); });
}

void TFDBEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        TDBEdit::focusOutEvent(event);
        return;
    }
    SetFrame(false);
    m_clicks.Left();
    m_exiting = true;
    TDBEdit::focusOutEvent(event);
    m_exiting = false;
    m_inside = QApplication::focusWidget() == this;
    // A value the field refused kept the focus here; the user goes on typing, not in the frame.
    if (m_inside)
        SetFrame(false);
}

// --- the mouse

void TFDBEdit::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    TDBEdit::mousePressEvent(event);
}

void TFDBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    TDBEdit::mouseReleaseEvent(event);
    if (m_clicks.EndsFrameOnRelease(*event, m_frame))
        endFrameSelectingAll();
}

void TFDBEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TDBEdit::mouseDoubleClickEvent(event);
    if (m_clicks.EndsFrameOnDoubleClick(*event, m_frame))
        endFrameSelectingAll();
}

void TFDBEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        TDBEdit::contextMenuEvent(event);
        return;
    }
    showPopupMenu(event->globalPos());
    event->accept();
}

void TFDBEdit::showPopupMenu(const QPoint &globalPos)
{
    PrepareEdPopMenu(m_popupMenu);
    m_popupMenu->popup(globalPos);
}

void TFDBEdit::endFrameSelectingAll()
{
    SetFrame(false);
    selectAll();
}

// --- keys

void TFDBEdit::keyPressEvent(QKeyEvent *event)
{
    RunShowingErrors([&] {
        if (event->modifiers().testFlag(Qt::AltModifier)) {
            if (!systemKey(event))
                TDBEdit::keyPressEvent(event);
            return;
        }
        if (m_frame ? frameKeyDown(event) : plainKeyDown(event))
            return;
        const int key = event->key();
        if (m_frame && !IsControlKey(key) && !keepsFrame(key))
            endFrameSelectingAll(); // typing replaces the whole value
        typeCharacter(event);
    });
}

bool TFDBEdit::systemKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F8) {
        ShowKeyboardMenu(mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (!m_frame)
        return false;
    TInterfaceToMarkedRows &marks = MarkedRows();
    switch (key) {
    case Qt::Key_PageUp:
        marks.First();
        return true;
    case Qt::Key_PageDown:
        marks.Last();
        return true;
    case Qt::Key_Up:
        marks.Prior();
        return true;
    case Qt::Key_Down:
        marks.Next();
        return true;
    default:
        return false;
    }
}

bool TFDBEdit::frameKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    TDataSet *ds = m_keys.DataSet();
    if (IsEnterKey(key)) {
        if (ctrl)
            m_keys.Flush();
        else
            frameEnter();
        SendFormEnterNotice(this);
        return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        if (ds && ds->State() != dsBrowse) {
            ds->Cancel();
            return true;
        }
        return false;
    case Qt::Key_Space:
        // The value is erased and the default filled; the blank itself is not typed.
        if (BeginEdit()) {
            clear();
            DataLink().SetModified();
        }
        DoDefaultDBValue(Field());
        endFrameSelectingAll();
        return true;
    case Qt::Key_Insert:
        if (ctrl)
            break;
        SetFrame(false);
        setCursorPosition(0);
        return true;
    case Qt::Key_F2:
        if (m_interfaceMode == imNew && !shift) {
            SetFrame(false);
            setCursorPosition(int(text().size()));
        } else {
            toggleAppendMode();
        }
        return true;
    case Qt::Key_F5:
        if (m_interfaceMode == imOld) {
            if (m_popupMenu)
                showPopupMenu(mapToGlobal(rect().bottomLeft()));
        } else {
            m_keys.CancelAndRefresh();
        }
        return false;
    case Qt::Key_F8:
        if (shift) {
            MarkedRows().UnmarkAll();
        } else if (!ctrl && ds) {
            MarkedRows().ToggleCurrent();
            ds->Next();
        }
        return false;
    default:
        break;
    }
    return m_keys.SharedKey(key, mods, ReadOnly(), OnDuplicateQuery);
}

void TFDBEdit::frameEnter()
{
    QWidget *next = m_keys.FindControl(fdNext);
    if (next != this) {
        next->setFocus(Qt::TabFocusReason);
        if (hasFocus())
            return; // the field refused the value
        DoKeyEnterPress(this, next);
        if (next)
            next->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget *first = m_keys.FindControl(fdFirst);
    first->setFocus(Qt::TabFocusReason);
    DoKeyEnterPress(this, first);
    TDataSet *ds = m_keys.DataSet();
    if (ds && (!ds->Eof() || ds->State() == dsInsert))
        m_keys.NextRecordToFirstControl();
}

bool TFDBEdit::plainKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (IsEnterKey(key)) {
        SetFrame(true);
        if (ctrl)
            m_keys.Flush();
        else
            plainEnter();
        return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        SetFrame(true);
        TDBEdit::keyPressEvent(event); // the edit throws the typing away
        return true;
    case Qt::Key_Insert:
        m_keys.InsertAtFirstControl(ctrl);
        return true;
    case Qt::Key_F4: {
        const int caret = cursorPosition();
        if (hasSelectedText() || caret <= 0)
            return true;
        const QChar next = NextAccentedChar(text().at(caret - 1));
        if (next != text().at(caret - 1) && BeginEdit()) {
            QString changed = text();
            changed[caret - 1] = next;
            setText(changed);
            setCursorPosition(caret);
            DataLink().SetModified();
        }
        return true;
    }
    case Qt::Key_F9:
        m_keys.Flush();
        return true;
    default:
        return false;
    }
}

void TFDBEdit::plainEnter()
{
    QWidget *next = m_keys.FindControl(fdNext);
    if (next != this) {
        next->setFocus(Qt::TabFocusReason);
        auto *edit = qobject_cast<TFDBEdit *>(next);
        if (!edit || !edit->Frame())
            return;
        DoKeyEnterPress(this, next);
        if (!next)
            return;
        next->setFocus(Qt::TabFocusReason);
        if (auto *nextEdit = qobject_cast<TFDBEdit *>(next); nextEdit && nextEdit->hasFocus())
            nextEdit->SetFrame(true);
        return;
    }
    QWidget *first = m_keys.FindControl(fdFirst);
    DoKeyEnterPress(this, first);
    TDataSet *ds = m_keys.DataSet();
    if (!ds)
        return;
    try {
        ds->Next();
    } catch (...) {
        if (first)
            first->setFocus(Qt::TabFocusReason);
        throw;
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void TFDBEdit::toggleAppendMode()
{
    TDataSet *ds = m_keys.DataSet();
    if (!ds)
        return;
    QWidget *first = m_keys.FindControl(fdFirst);
    auto *firstEdit = dynamic_cast<TDBEdit *>(first);
    if (auto *table = dynamic_cast<TFTable *>(ds)) {
        if (!table->CanModify() || table->ExMode.testFlag(emNoInsert))
            return;
        if (!table->AppendMode())
            first->setFocus(Qt::TabFocusReason);
        table->SetAppendMode(!table->AppendMode());
        if (table->AppendMode() && firstEdit)
            DoDefaultDBValue(firstEdit->Field());
    } else if (ds->CanModify()) {
        first->setFocus(Qt::TabFocusReason);
        ds->Insert();
        if (firstEdit)
            DoDefaultDBValue(firstEdit->Field());
    }
}

void TFDBEdit::typeCharacter(QKeyEvent *event)
{
    if (IsEnterKey(event->key()))
        return; // Enter never reaches the edit
    QString typed = event->text();
    const bool character = typed.size() == 1 && typed.front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!character) {
        TDBEdit::keyPressEvent(event);
        return;
    }
    if (m_frame && typed == u" ")
        return;
    if (isFloatField(Field()) && (typed == u"," || typed == u"."))
        typed = QLocale().decimalPoint();
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                      ushort(event->count()));
    TDBEdit::keyPressEvent(&changed);
}

// --- painting

void TFDBEdit::paintEvent(QPaintEvent *event)
{
    if (!m_frame) {
        TDBEdit::paintEvent(event);
        return;
    }
    // The frame look: the whole value highlighted, no caret.
    const Qt::Alignment horizontal = Field() ? alignment() & Qt::AlignHorizontal_Mask : Qt::AlignHCenter;
    PaintEditFrame(*this, Field() ? Field()->DisplayText() : text(), horizontal, hasFrame(), true);
}
