/*
 * Takes the check box through its life on a grid cell. Attach binds it to a Boolean field, Place
 * lays it over the cell, keys change a pending value, and Detach writes that value and gives the
 * cell back. The box holds two copies of the value, the one last read from the field and the
 * pending one, and Detach takes a difference between them for a change by the user. Link turns
 * dataset events into a write of the pending value or a reload of both copies. Attach has to come
 * before Place, since painting and editing go by the attached field.
 */
#include "lib/controls/FInplaceCkBox.h"

#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBGridDelegate.h"
#include "platform/sys/Exception.h"
#include "platform/sys/SysErrors.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TFieldControl.h"

#include <QCoreApplication>

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {
const QString kInplaceCkBoxUnit = QStringLiteral("FDBGrids");
}

// Binds the box to the record's life: the pending value goes out when the dataset asks for it, and
// both copies are read again when the record changes. EditingChanged acts only once editing is
// over, when a pending value no longer belongs to an open edit.
class TFInplaceCkBox::Link : public TDataLink
{
public:
    explicit Link(TFInplaceCkBox &box)
        : m_box(box)
    {}

protected:
    void UpdateData() override { m_box.writePending(); }
    void DataSetChanged() override { m_box.reload(); }
    void DataSetScrolled(int) override { m_box.reload(); }
    void EditingChanged() override
    {
        if (!Editing())
            m_box.reload();
    }

private:
    TFInplaceCkBox &m_box;
};

TFInplaceCkBox::TFInplaceCkBox(TFDBGrid &grid)
    : QWidget(grid.viewport())
    , m_grid(grid)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without a cell the box has no area. Place gives it one in viewport coordinates, because the
    // viewport is its parent.
    setGeometry(0, 0, 0, 0);
    hide();
}

TFInplaceCkBox::~TFInplaceCkBox() = default;

void TFInplaceCkBox::Attach(int dataCol)
{
    TField *field = m_grid.DataModel()->ColumnField(dataCol);
    Assert(field && field->DataType() == ftBoolean, QStringLiteral("FColumn.Field neni BooleanField"),
           kInplaceCkBoxUnit);
    m_column = dataCol;
    m_field = field;
    // Both copies start equal, so leaving the cell untouched writes nothing. If the field holds
    // true, Space makes the pending value false while the start value stays true, and Detach sees
    // the difference.
    m_startValue = field->Value();
    m_value = m_startValue;
    m_selectedLook = true;
    if (!m_link)
        m_link = std::make_unique<Link>(*this);
    // The field is already set here, so a dataset event raised by connecting finds something for
    // reload to read.
    m_link->SetDataSource(m_grid.DataSource());
    // This flag has to change together with m_field: Detach asserts that the two agree, and
    // focusOutEvent goes by the flag.
    m_grid.SetCheckBoxAttached(true);
    raise();
}

// Runs while the record is being written, so it sets the field without calling Edit. A value equal
// to the field's is not set again, and a detached box has no field and does nothing.
void TFInplaceCkBox::writePending()
{
    if (m_field && m_field->DataSet() && m_field->Value() != m_value && m_field->CanModify())
        m_field->SetValue(m_value);
}

void TFInplaceCkBox::reload()
{
    if (!m_field)
        return;
    // With both copies equal again, a later Detach finds no change to carry into the new record.
    m_startValue = m_field->Value();
    m_value = m_startValue;
    update();
}

// Writes first and lets go afterwards: if Edit or SetValue throws, the box is still attached to
// its field and the caller can report the error. Calling it on a detached box does nothing.
void TFInplaceCkBox::Detach()
{
    Assert(m_grid.CheckBoxAttached() == (m_field != nullptr), QStringLiteral("Nesoulad priznaku v TFInplaceCkBox"),
           kInplaceCkBoxUnit);
    if (!m_field || !m_field->DataSet() || !m_field->DataSet()->CanModify())
        return;
    TDataSet &ds = *m_field->DataSet();
    // only what the user changed since the box last showed its field: a value left from a record written
    // or left meanwhile is no change of the record now current
    if (const QVariant value = m_value; value != m_startValue && m_field->Value() != value) {
        // The value was copied beforehand because Edit can bring a reload, which would replace
        // m_value with the field's own value.
        ds.Edit();
        m_field->SetValue(value);
    }
    if (m_link)
        m_link->SetDataSource(nullptr);
    m_column = -1;
    m_field = nullptr;
    m_selectedLook = false;
    // Cleared before the focus moves: clearFocus runs focusOutEvent at once, and with the flag
    // still set that could start a second Detach.
    m_grid.SetCheckBoxAttached(false);
    // Hiding the focused box would pass the focus on as a Tab would, and the grid takes a Tab as a move to its
    // next cell: the key that detached it would move twice and what the user types next would land elsewhere.
    const bool focused = hasFocus();
    if (focused)
        clearFocus();
    lower();
    setGeometry(0, 0, 0, 0);
    hide();
    if (focused)
        m_grid.setFocus();
}

void TFInplaceCkBox::Place(const QRect &rect)
{
    setGeometry(rect);
    show();
    update();
    // Takes the focus only from the grid, so placing the box does not pull the user out of another
    // control. The second test covers an inactive window, where hasFocus is false although the
    // grid is still the window's focus widget.
    if (m_grid.hasFocus() || m_grid.window()->focusWidget() == &m_grid)
        setFocus();
}

// Changes the pending value only; the field gets it from Detach or writePending. Value() reads a
// null as false, so the null test is needed to let SetValue(false) turn a null into a real false.
void TFInplaceCkBox::SetValue(bool value)
{
    if (!m_field || !m_field->CanModify() || (!m_value.isNull() && Value() == value))
        return;
    TDataSet &ds = *m_field->DataSet();
    // Editing is begun only from an unmodified record in browse state; one already being edited or
    // inserted is carried on. If Edit throws, the new value is not taken over.
    if (!ds.Modified() && ds.State() == dsBrowse && ds.CanModify())
        ds.Edit();
    // after the edit began: a record put into editing shows its field again
    m_value = value;
    update();
}

void TFInplaceCkBox::setEditingLook()
{
    m_selectedLook = false;
    update();
}

void TFInplaceCkBox::paintEvent(QPaintEvent *)
{
    if (!m_field)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(m_selectedLook ? QPalette::Highlight : QPalette::Base));
    QStyleOptionViewItem check;
    check.initFrom(this);
    check.widget = this;
    DrawGridCheckMark(painter, check, Value());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TFInplaceCkBox::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (m_selectedLook) {
        // The first press only starts the editing; a click never changes the value.
        setEditingLook();
        return;
    }
    // QWidget ignores the press, so Qt passes it on to the viewport, the box's parent.
    QWidget::mousePressEvent(event);
}

void TFInplaceCkBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    QWidget *focused = window()->focusWidget();
    // When the whole window loses activation its focus widget is still this box, so the pending
    // value waits there. Only a move to another control than the grid detaches. An Exception is
    // stopped here because it must not leave a Qt event handler.
    if (focused != &m_grid && focused != this && m_grid.CheckBoxAttached()) {
        try {
            Detach();
        } catch (const Exception &) {
        }
    }
}

void TFInplaceCkBox::backToGrid()
{
    m_grid.setFocus();
}

// Works on its own copy of the key, so a change made to it by the grid does not reach keyDown,
// which compares the key again afterwards. With swallowErrors false the exception goes up to
// keyPressEvent, which shows it.
void TFInplaceCkBox::handToGrid(int key, Qt::KeyboardModifiers shift, bool swallowErrors)
{
    try {
        m_grid.KeyDown(key, shift);
    } catch (const Exception &) {
        if (!swallowErrors)
            throw;
    }
}

bool TFInplaceCkBox::recordEdited() const
{
    const TDataSet *ds = m_field ? m_field->DataSet() : nullptr;
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

void TFInplaceCkBox::insertRecord(bool append)
{
    Assert(m_field != nullptr, QStringLiteral("FBoolField<>nil je nil"), kInplaceCkBoxUnit);
    TDataSet &ds = *m_field->DataSet();
    if (append)
        m_grid.DataModel()->ExpectAppend();
    if (append)
        ds.Append();
    else
        ds.Insert();
}

void TFInplaceCkBox::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    try {
        // The keypad flag is dropped so that keypad keys carry the same modifiers as the main
        // ones.
        keyDown(key, event->modifiers() & ~Qt::KeypadModifier);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
    // Accepted even after an error; otherwise Qt would offer the same key to the box's parent.
    event->accept();
}

void TFInplaceCkBox::keyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The value is written before the grid acts, so a post by Ctrl+Enter already includes it.
        // If Detach throws, neither the post nor the move takes place.
        Detach();
        backToGrid();
        if (ctrl) {
            try {
                m_grid.PostAndFlush();
            } catch (const Exception &) {
            }
        } else {
            // The grid gets a plain Return for the keypad's Enter too, and sendEvent has it
            // handled before this method goes on.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(&m_grid, &enter);
        }
        return;
    }
    case Qt::Key_Escape:
        // Escape works in two steps: the first gives up the box's value and returns to the
        // selected look, leaving the dataset alone; the next one cancels the record and leaves the
        // box.
        if (!m_selectedLook) {
            m_selectedLook = true;
            m_value = m_startValue;
            update();
        } else if (m_field) {
            m_field->DataSet()->Cancel();
            // Being equal to the field, the pending value gives Detach nothing to write, so the
            // cancelled record is not put into editing again.
            m_value = m_field->Value();
            Detach();
            backToGrid();
        }
        break;
    case Qt::Key_Space:
        m_selectedLook = false;
        SetValue(!Value());
        update();
        break;
    // These keys set a value instead of toggling it, so a repeated press ends early in SetValue,
    // while each Space flips the value.
    case Qt::Key_A:
    case Qt::Key_T:
    case Qt::Key_Y:
    case Qt::Key_Plus:
        m_selectedLook = false;
        SetValue(true);
        break;
    case Qt::Key_F:
    case Qt::Key_N:
    case Qt::Key_Minus:
        m_selectedLook = false;
        SetValue(false);
        break;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // Read before Detach and the grid's key handling, so the target column is counted from
        // where the user was.
        const int column = m_grid.SelectedIndex();
        Detach();
        handToGrid(key, shift, true);
        backToGrid();
        // The grid's own moves between columns are the view's.
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) {
            // From column 3, Left selects 2 and Right 4; Home selects 0 and End, with six columns,
            // 5.
            if (key == Qt::Key_Left || key == Qt::Key_Home)
                m_grid.SelectColumn(key == Qt::Key_Left ? column - 1 : 0);
            else
                m_grid.SelectColumn(key == Qt::Key_Right ? column + 1 : m_grid.DataModel()->columnCount() - 1);
        }
        break;
    }
    case Qt::Key_Insert:
        Assert(m_field != nullptr, QStringLiteral("FBoolField<>nil je nil"), kInplaceCkBoxUnit);
        if (m_selectedLook && ctrl) {
            m_selectedLook = false;
            m_startValue = false;
            m_value = false;
            insertRecord(true);
            m_grid.GoToTabStop(0);
            backToGrid();
        } else if (m_selectedLook && !recordEdited()) {
            // Without Ctrl, Insert on a record that is not being edited only leaves the selected
            // look and adds no record.
            m_selectedLook = false;
        } else {
            // while the record is being edited, Insert starts a new one, as in the grid's cells
            m_selectedLook = false;
            Detach();
            insertRecord(ctrl);
            m_grid.GoToTabStop(0);
            backToGrid();
        }
        update();
        break;
    case Qt::Key_F2:
        // In the selected look F2 goes to the grid, except a press without Shift in imNew mode,
        // which starts editing in the box. Once editing, F2 does nothing.
        if (m_selectedLook && (shift.testFlag(Qt::ShiftModifier) || m_grid.InterfaceMode() != imNew)) {
            handToGrid(key, shift, true);
            backToGrid();
        } else if (m_selectedLook) {
            setEditingLook();
        }
        break;
    case Qt::Key_F4:
        if (m_selectedLook && m_field && CanDuplicateField(m_field) && !m_grid.ColumnReadOnly(m_grid.SelectedIndex()) &&
            (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::NoModifier) {
            // The local pointer stays usable should m_field be cleared before the value is read
            // back.
            TField *field = m_field;
            const bool written = DuplicateFieldValue(*field->DataSet(), *field, m_grid.OnDuplicateQuery);
            // Without this, writePending would find the box's old value different from the
            // duplicated one and put it back when the record is written.
            m_value = field->Value();
            update();
            if (written) {
                // Counted before Detach: from column 2 the search for a tab stop starts at 3.
                const int next = m_grid.SelectedIndex() + 1;
                Detach();
                backToGrid();
                m_grid.GoToTabStop(next);
            }
        } else if (m_selectedLook && m_field && CanDuplicateField(m_field) &&
                   !m_grid.ColumnReadOnly(m_grid.SelectedIndex()) &&
                   (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier) {
            m_grid.DoDefaultDBValue(m_field);
        }
        break;
    case Qt::Key_F8:
        Detach();
        // An error here skips the two calls below and is shown by keyPressEvent. After success the
        // box, hidden by Detach, has to be placed anew.
        handToGrid(key, shift, false);
        backToGrid();
        m_grid.PlaceCheckBox();
        break;
    default:
        // The box stays attached and keeps its pending value while the grid handles the key.
        handToGrid(key, shift, false);
        break;
    }
    key = 0;
}
