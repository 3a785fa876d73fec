/*
 * Extends the base data grid with sorting by title, marked rows, tab stops, a check box for
 * Boolean cells and the copying of values from the previous record into a new one. Keys come in
 * through keyPressEvent, or through editorKey while a cell is open, and are carried out by the
 * handler table in handleKey or by editorKey itself. A second data link watches the dataset: it
 * starts the duplication when an insert begins and commits the open cell when the record is
 * written. Sorting, tab stops and duplication depend on the attached fields info; without it every
 * column is a tab stop and the other two are off.
 */
#include "lib/controls/FDBGrid.h"

#include "lib/controls/BackslashKey.h"
#include "lib/controls/FDBGridDelegate.h"
#include "lib/controls/FDBGridHeaders.h"
#include "lib/controls/FDBGridMarkedRows.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FInplaceCkBox.h"
#include "lib/controls/FormEnterNotice.h"
#include "lib/controls/KeyboardMenu.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TFieldControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <unordered_map>

namespace {

const QString kFDBGridUnit = QStringLiteral("FDBGrids");

// Null and the empty string count as empty, but 0 and false are values, so duplicateRecord copies
// them.
bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The dataset is duplicating: its tag tells the table and its controls keep still.
class DuplicationScope
{
public:
    // While the tag is set, duplicateOnInsert returns at once, so the inserts made by
    // duplicateRecord can't start another duplication. The destructor also runs when an exception
    // leaves the scope, so the controls don't stay disabled. The tag ends as 0 whatever it held
    // before.
    explicit DuplicationScope(TDataSet &ds)
        : m_ds(ds)
    {
        m_ds.Tag = DuplicatingTag;
        m_ds.DisableControls();
    }
    ~DuplicationScope()
    {
        m_ds.Tag = 0;
        m_ds.EnableControls();
    }
    DuplicationScope(const DuplicationScope &) = delete;
    DuplicationScope &operator=(const DuplicationScope &) = delete;

private:
    TDataSet &m_ds;
};

// Runs a step started by the user and shows its error instead of letting it escape into the event
// loop. EAbort is caught first and passes in silence. The caller isn't told about a failure, so
// code that has to know sets a flag as the last act of its operation.
template <class Operation>
void showingErrors(Operation operation)
{
    try {
        operation();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
}

// For saves and appends by Ctrl keys: a failure shows no message here, and the key still counts as
// handled.
template <class Operation>
void swallowingErrors(Operation operation)
{
    try {
        operation();
    } catch (const Exception &) {
    }
}

} // namespace

// The grid's second link: an insert starts the duplication of the previous record's values, and a
// write takes the cell being typed in.
class TFDBGrid::DataLink : public TDataLink
{
public:
    explicit DataLink(TFDBGrid &grid)
        : m_grid(grid)
    {}

protected:
    void EditingChanged() override
    {
        // Edits of an existing record come through here too; a duplication makes sense for a new
        // one alone.
        if (DataSet() && DataSet()->State() == dsInsert)
            m_grid.duplicateOnInsert();
    }
    void ActiveChanged() override { m_grid.RecalcTitleHeight(); }
    // A record written while a cell is being typed in takes what was typed: an OK or F9 need not leave
    // the cell first.
    void UpdateData() override { m_grid.closeCellEditor(true); }

private:
    TFDBGrid &m_grid;
};

TFDBGrid::TFDBGrid(QWidget *parent)
    : TDBGrid(parent)
    , m_markedRows(std::make_unique<TGridMarkedRows>(*this))
    , m_dataLink(std::make_unique<DataLink>(*this))
    , m_checkBox(new TFInplaceCkBox(*this))
{
    // Both headers are set before their signals are disconnected below, because the connections to
    // be removed are those the view makes when it gets a header.
    auto *title = new TFGridTitle(*this);
    setHorizontalHeader(title);
    auto *indicator = new TFGridIndicator(*this);
    setVerticalHeader(indicator);
    indicator->show();
    // A press on a title or the indicator must not move the current cell: the grid decides itself.
    for (QHeaderView *header : {static_cast<QHeaderView *>(title), static_cast<QHeaderView *>(indicator)}) {
        disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
        disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
        // Mouse events go to the viewport of a header and not to the header itself, so the filter
        // has to sit there.
        header->viewport()->installEventFilter(this);
    }
    connect(title, &QHeaderView::sectionClicked, this, &TFDBGrid::titleClicked);
    // A quick second click on a title arrives as a double click: it still takes the order on a step.
    connect(title, &QHeaderView::sectionDoubleClicked, this, &TFDBGrid::titleClicked);
    // A column that changes its width moves the cell under the check box, so the box is placed
    // again.
    connect(title, &QHeaderView::sectionResized, this, [this] { PlaceCheckBox(); });
    setItemDelegate(new TFGridDelegate(*this));
    setTabKeyNavigation(true);
    // A reset of the model can mean another data source, so the second link and the marked rows
    // are attached anew and the titles measured for the new columns.
    connect(DataModel(), &QAbstractItemModel::modelReset, this, [this] {
        m_dataLink->SetDataSource(DataSource());
        m_markedRows->Attach();
        RecalcTitleHeight();
    });
    // Repaints the indicator when the current record changes, since the view's own update doesn't
    // cover the header.
    connect(DataModel(), &TDataSetModel::currentRowChanged, this, [this] { verticalHeader()->viewport()->update(); });
}

TFDBGrid::~TFDBGrid()
{
    // The hook captures this grid. If a duplicated insert is still waiting for its AfterInsert,
    // the dataset gets its own handler back, or it would call into a destroyed grid.
    if (m_afterInsertHooked && DataSet())
        DataSet()->AfterInsert = m_savedAfterInsert;
    // The link is detached here, while the members its notifications use still exist.
    m_dataLink->SetDataSource(nullptr);
}

// --- properties

void TFDBGrid::SetLkpMode(bool value)
{
    // The exchange stores the new value and returns the old one, so titles are repainted only on a
    // real change. The setters below use the same pattern.
    if (std::exchange(m_lkpMode, value) != value)
        repaintTitles();
}

void TFDBGrid::SetLkpModeByFieldTag(bool value)
{
    if (std::exchange(m_lkpModeByFieldTag, value) != value)
        repaintTitles();
}

void TFDBGrid::SetLkpColor(const QColor &value)
{
    if (std::exchange(m_lkpColor, value) != value)
        repaintTitles();
}

void TFDBGrid::SetMultiLineHeader(bool value)
{
    // Wrapping changes the height of the titles, so a repaint alone isn't enough here.
    if (std::exchange(m_multiLineHeader, value) != value)
        RecalcTitleHeight();
}

void TFDBGrid::SetFieldsInfo(TFFieldsInfo *info)
{
    if (info == m_fieldsInfo)
        return;
    // The previous info is disconnected first; otherwise its changes would go on recalculating the
    // titles of a grid it no longer serves. Null is allowed and switches off what depends on the
    // info.
    if (m_fieldsInfo)
        disconnect(m_fieldsInfo, nullptr, this, nullptr);
    m_fieldsInfo = info;
    if (info) {
        connect(info, &TFFieldsInfo::layoutChanged, this, [this] { RecalcTitleHeight(); });
        connect(info, &TFFieldsInfo::tabStopsChanged, this, [this] { RecalcTitleHeight(); });
        connect(info, &TFFieldsInfo::fieldFlagsChanged, this, [this] { RecalcTitleHeight(); });
    }
    RecalcTitleHeight();
}

void TFDBGrid::SetColumnReadOnly(int dataCol, bool value)
{
    if (value)
        m_readOnlyColumns.insert(dataCol);
    else
        m_readOnlyColumns.remove(dataCol);
}

TInterfaceToMarkedRows &TFDBGrid::MarkedRows()
{
    // Attaching on each access spares the callers from knowing whether the dataset has changed
    // since the last one.
    m_markedRows->Attach();
    return *m_markedRows;
}

bool TFDBGrid::FieldsInfoActive() const
{
    if (!m_fieldsInfo || !m_fieldsInfo->IsActive())
        return false;
    // An info on another data source would describe the wrong fields, so this is treated as a
    // programming error and not as an inactive info.
    Assert(m_fieldsInfo->DataSource() == DataSource(),
           objectName() + QStringLiteral(".DataSource<>") + objectName() + QStringLiteral(".FieldsInfo.DataSource"),
           kFDBGridUnit);
    return true;
}

bool TFDBGrid::CanSortByTitle() const
{
    return SortOnTitleClick && m_fieldsInfo && m_fieldsInfo->IsActive();
}

bool TFDBGrid::IsLookupColumn(int dataCol) const
{
    TField *field = DataModel()->ColumnField(dataCol);
    // With m_lkpMode each column that has a field counts as a lookup column; otherwise a nonzero
    // Tag of the field decides, if that mode is on.
    return field && (m_lkpMode || (m_lkpModeByFieldTag && field->Tag() != 0));
}

bool TFDBGrid::IsTabStopColumn(int dataCol) const
{
    TField *field = DataModel()->ColumnField(dataCol);
    // If no tab stop is defined at all, every column is one. Without this, Tab would find no
    // column to go to in a grid whose info sets none.
    if (!field || !FieldsInfoActive() || m_fieldsInfo->TabelatorCount() == 0)
        return true;
    int index = 0;
    const TFFieldsInfoItem *item = m_fieldsInfo->FindItem(field->FieldName(), index);
    // A field unknown to the info counts as a tab stop too.
    return !item || item->Tabelator;
}

bool TFDBGrid::IsRowMarked(int row)
{
    TDataSet *ds = DataSet();
    auto *table = dynamic_cast<TFTable *>(ds);
    // Only a TFTable holds marks. The test for an empty list avoids fetching a bookmark when
    // nothing can match.
    if (!table || table->MarkedRows().Count() == 0)
        return false;
    const int position = DataModel()->PositionOfRow(row);
    if (position < 0)
        return false;
    int index = 0;
    const TBookmark bookmark = ds->BookmarkAt(position);
    // A row without a position or a bookmark counts as unmarked.
    return !bookmark.isEmpty() && table->MarkedRows().Find(bookmark, index);
}

void TFDBGrid::repaintTitles()
{
    horizontalHeader()->viewport()->update();
}

// --- titles

void TFDBGrid::RecalcTitleHeight()
{
    // The markers set the least height; a caption can only raise it.
    int height = TFGridTitle::MarkerHeight;
    const QFontMetrics metrics(horizontalHeader()->font());
    for (int col = 0; col < DataModel()->columnCount(); ++col) {
        TField *field = DataModel()->ColumnField(col);
        bool sortMarker = false;
        bool tabMarker = false;
        if (field && FieldsInfoActive()) {
            int position = 0;
            bool duplicate = false;
            bool tabStop = false;
            sortMarker = m_fieldsInfo->GetOrder(field->FieldName(), position) != 0;
            m_fieldsInfo->GetFieldFlags(field->FieldName(), duplicate, tabStop);
            tabMarker = duplicate || tabStop;
        }
        // The width left for the text shrinks when the title also shows markers, so the same
        // caption may wrap into more lines. The flags are asked for each column before it is
        // measured.
        const int width = TFGridTitle::TextWidth(columnWidth(col) - 4, sortMarker, tabMarker);
        const int flags = Qt::AlignLeft | (m_multiLineHeader ? Qt::TextWordWrap : 0);
        const QString caption = field ? model()->headerData(col, Qt::Horizontal).toString() : QString();
        // The rectangle is 10000 high so that wrapping isn't cut short; boundingRect then tells
        // the height the caption really needs. The tallest title decides for all.
        height =
            std::max(height, metrics.boundingRect(QRect(0, 0, std::max(1, width), 10000), flags, caption).height());
    }
    // In multi-line mode a height of 32 gives 36, while 20 or less gets 3 added, as in single-line
    // mode. The geometry update afterwards lets the view take over the new height.
    horizontalHeader()->setMinimumHeight(m_multiLineHeader && height > 20 ? height + 4 : height + 3);
    repaintTitles();
    updateGeometries();
}

void TFDBGrid::titleClicked(int dataCol)
{
    if (!CanSortByTitle())
        return;
    TField *field = DataModel()->ColumnField(dataCol);
    if (field && IsPlainDataField(field)) {
        // The click signal carries no modifiers, so the ones eventFilter stored from the mouse
        // event are used. Shift adds the field to the present order.
        const bool add = m_titleModifiers.testFlag(Qt::ShiftModifier);
        int position = -1;
        const int current = m_fieldsInfo->GetOrder(field->FieldName(), position);
        int next = m_fieldsInfo->NextOrderState(field->FieldName(), add);
        // When the next state equals the present one and the field stands at position 0, the click
        // would change nothing, so the field's order is taken off instead: 0 means no order.
        if (next == current && position == 0)
            next = 0;
        // If SetOrder fails, the dataset isn't reordered. The titles are recalculated below in
        // either case, so they show the state that was reached.
        showingErrors([&] {
            m_fieldsInfo->SetOrder(field->FieldName(), next, add);
            m_fieldsInfo->ReOrderDataSet();
        });
    }
    RecalcTitleHeight();
}

// --- marking with the mouse on the indicator

void TFDBGrid::indicatorPressed(int row, Qt::KeyboardModifiers shift)
{
    TDataSet *ds = DataSet();
    if (!ds || row < 0)
        return;
    // The bookmark of the old record is taken before the move. With the current record in row 3, a
    // Shift press on row 7 marks from row 3 to row 7; taken later, both ends would be the same
    // record.
    const TBookmark anchor = ds->GetBookmark();
    // The column is kept, with 0 used when there is no current cell yet.
    setCurrentIndex(DataModel()->index(row, std::max(0, currentIndex().column())));
    if (shift.testFlag(Qt::ShiftModifier))
        MarkedRows().MarkRange(anchor, ds->GetBookmark());
    else
        MarkedRows().ClickMark(shift);
    viewport()->update();
}

bool TFDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == horizontalHeader()->viewport()) {
            DetachCheckBox();
            // Stored on release as well as on press. The filter sees the release before the header
            // turns it into a click, so titleClicked gets the modifiers of that moment.
            m_titleModifiers = mouse->modifiers();
        } else if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress &&
                   mouse->button() == Qt::LeftButton) {
            DetachCheckBox();
            showingErrors([&] {
                indicatorPressed(verticalHeader()->logicalIndexAt(mouse->position().toPoint()), mouse->modifiers());
            });
            // The press is consumed, so the header does nothing of its own with it. Other buttons
            // and double clicks on the indicator go on to the base class.
            return true;
        }
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent *>(event));
    return TDBGrid::eventFilter(watched, event);
}

void TFDBGrid::mousePressEvent(QMouseEvent *event)
{
    // The check box is let go before the base class moves the current cell. The point is
    // remembered for Alt+F8, which opens the keyboard menu there.
    DetachCheckBox();
    m_lastMousePoint = event->position().toPoint();
    TDBGrid::mousePressEvent(event);
}

void TFDBGrid::wheelEvent(QWheelEvent *event)
{
    TDataSet *ds = DataSet();
    // While a record is being edited the wheel keeps its usual scrolling, since moving through the
    // dataset would leave that record.
    if (!ds || ds->State() != dsBrowse) {
        TDBGrid::wheelEvent(event);
        return;
    }
    auto *table = dynamic_cast<TFTable *>(ds);
    const Qt::KeyboardModifiers shift = event->modifiers();
    showingErrors([&] {
        // Downwards the record is marked before the move, upwards after it. Shift and one step
        // down from record 5 toggles 5 and goes to 6; one step up returns to 5 and toggles it
        // back. Ctrl marks an unmarked record but doesn't unmark one.
        if (event->angleDelta().y() < 0) {
            if (table && (shift.testFlag(Qt::ShiftModifier) ||
                          (shift.testFlag(Qt::ControlModifier) && !MarkedRows().IsCurrentMarked())))
                MarkedRows().ToggleCurrent();
            ds->Next();
        } else if (event->angleDelta().y() > 0) {
            ds->Prior();
            if (table && shift.testFlag(Qt::ShiftModifier))
                MarkedRows().ToggleCurrent();
            else if (table && shift.testFlag(Qt::ControlModifier) && !MarkedRows().IsCurrentMarked())
                MarkedRows().ToggleCurrent();
        }
    });
    viewport()->update();
    event->accept();
}

// --- tab stops and default values

int TFDBGrid::nextTabStop(int dataCol) const
{
    // Looks to the right of dataCol and returns dataCol itself when there is no further stop. With
    // stops at 2 and 4, column 2 gives 4 and column 4 gives 4, which is how the Tab handler
    // recognises the end of the row.
    for (int col = dataCol + 1; col < DataModel()->columnCount(); ++col)
        if (IsTabStopColumn(col))
            return col;
    return dataCol;
}

void TFDBGrid::SelectColumn(int dataCol)
{
    // A column out of range is ignored, including the -1 that nextTabStop can return for
    // GoToTabStop(0).
    if (dataCol < 0 || dataCol >= DataModel()->columnCount())
        return;
    // Without a valid current cell the row of the dataset's current record is used.
    const int row = currentIndex().isValid() ? currentIndex().row() : DataModel()->CurrentRow();
    if (row < 0)
        return;
    setCurrentIndex(DataModel()->index(row, dataCol));
}

void TFDBGrid::GoToTabStop(int dataCol)
{
    // Starting one column earlier makes dataCol itself a candidate: GoToTabStop(0) may stay at
    // column 0. If there is no stop from dataCol on, the result is dataCol - 1, so F4 in the last
    // column stays where it is.
    const int col = nextTabStop(dataCol - 1);
    SelectColumn(col);
    TField *field = SelectedField();
    if (field && field->DataType() == ftBoolean) {
        // PlaceCheckBox does nothing unless the grid or the box has the focus, so the grid takes
        // it first.
        setFocus();
        PlaceCheckBox();
    }
}

void TFDBGrid::DoDefaultDBValue(TField *field)
{
    if (!OnDefaultDBValue || !field || !field->DataSet())
        return;
    TDataSet &ds = *field->DataSet();
    // The record has to be in edit before the handler writes into it. Edit can fail with an
    // exception, so the callers run this under showingErrors or swallowingErrors.
    if (ds.State() != dsInsert)
        ds.Edit();
    OnDefaultDBValue(*this, ds, *field);
}

void TFDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The box is detached while the old cell is still the current one, before the base class moves
    // on.
    if (previous.column() != current.column() || previous.row() != current.row())
        DetachCheckBox();
    TDBGrid::currentChanged(current, previous);
    TDataSet *ds = DataSet();
    TField *field = SelectedField();
    // The default is offered on entering an empty field of a new record. A move to another row in
    // the same column doesn't ask for it.
    if (ds && field && ds->State() == dsInsert && field->IsNull() && current.column() != previous.column())
        showingErrors([&] { DoDefaultDBValue(field); });
    PlaceCheckBox();
}

void TFDBGrid::scrollContentsBy(int dx, int dy)
{
    TDBGrid::scrollContentsBy(dx, dy);
    // Scrolling moves the cell but not the box, which has to follow it.
    if (m_checkBoxAttached)
        PlaceCheckBox();
}

void TFDBGrid::focusInEvent(QFocusEvent *event)
{
    TDBGrid::focusInEvent(event);
    TDataSet *ds = DataSet();
    TField *field = SelectedField();
    // Covers a new record whose selected cell was current before the grid got the focus: no column
    // change comes then, so currentChanged wouldn't offer the default.
    if (ds && field && ds->State() == dsInsert && field->IsNull())
        showingErrors([&] { DoDefaultDBValue(field); });
    PlaceCheckBox();
}

void TFDBGrid::focusOutEvent(QFocusEvent *event)
{
    TDBGrid::focusOutEvent(event);
    // The focus passing to the grid's own check box doesn't count as leaving the grid.
    if (QApplication::focusWidget() != m_checkBox)
        DetachCheckBox();
}

// --- the check box

void TFDBGrid::PlaceCheckBox()
{
    TField *field = SelectedField();
    QWidget *focused = window()->focusWidget();
    if (!DataSet() || !field || field->DataType() != ftBoolean || !currentIndex().isValid() ||
        (focused != this && focused != m_checkBox)) {
        // When only the focus is elsewhere, an attached box stays as it is; it is detached here
        // once the selected field is no longer Boolean.
        if (m_checkBoxAttached && (!field || field->DataType() != ftBoolean))
            DetachCheckBox();
        return;
    }
    // Attaching is needed only for a new column. For the same one the box is just moved to the
    // cell's present rectangle.
    if (!m_checkBoxAttached || m_checkBox->Column() != currentIndex().column())
        m_checkBox->Attach(currentIndex().column());
    m_checkBox->Place(visualRect(currentIndex()));
}

void TFDBGrid::DetachCheckBox()
{
    if (m_checkBoxAttached)
        showingErrors([&] { m_checkBox->Detach(); });
}

// --- the cell editor

// A cell is edited after a key of the grid began the work (F2, Insert, Space, Delete, Ctrl+N): typing
// over a record the user only looks at would change it unawares.
bool TFDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    TField *field = DataModel()->ColumnField(index.column());
    // Boolean cells get no editor, because the check box does that work.
    if (m_readOnly || ColumnReadOnly(index.column()) || (field && field->DataType() == ftBoolean))
        return false;
    const TDataSet *ds = DataSet();
    if (trigger == AnyKeyPressed && !(ds && (ds->State() == dsEdit || ds->State() == dsInsert)))
        return false;
    if (!TDBGrid::edit(index, trigger, event))
        return false;
    // The cast relies on the delegate set in the constructor, so it must not be replaced by one of
    // another type.
    auto *delegate = static_cast<TFGridDelegate *>(itemDelegate());
    // The filter is installed once for a new editor and not again when the same one is reported a
    // second time.
    if (delegate->LastEditor() && delegate->LastEditor() != m_editor) {
        m_editor = delegate->LastEditor();
        m_editor->installEventFilter(this); // after the delegate's filter, so it sees the keys first
    }
    return true;
}

// Left empty on purpose: the base view would jump to a cell that begins with the typed letters.
void TFDBGrid::keyboardSearch(const QString &)
{
}

void TFDBGrid::closeCellEditor(bool commit)
{
    // Does nothing when no cell is open, so it can be called before a save or a move without
    // checking. With commit false the typed text is dropped. NoHint keeps the view from opening a
    // neighbouring cell.
    if (!m_editor || state() != EditingState)
        return;
    QWidget *editor = m_editor;
    if (commit)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFDBGrid::beginCellEdit(bool selectAll, bool clear)
{
    // The EditKeyPressed trigger passes the test in edit() that holds back plain typing over a
    // browsed record.
    if (!edit(currentIndex(), EditKeyPressed, nullptr))
        return;
    // Clear comes before selectAll. Delete empties the cell, Space selects the whole text, and
    // Insert puts the caret at the start. An editor that isn't a line edit is opened and left as
    // it is.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
        if (clear)
            line->clear();
        else if (selectAll)
            line->selectAll();
        else
            line->home(false);
    }
}

void TFDBGrid::selectCellText()
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()); line && state() == EditingState)
        line->selectAll();
}

bool TFDBGrid::editorKey(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    const int key = event->key();
    // Without the keypad flag, Enter on the keypad with no other modifier compares as unmodified.
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (!ds)
        return false;
    // Typing in a cell begins the record's edit at the first key, as typing in a record editor does: a
    // close or a company switch then asks about what was typed instead of dropping it, and a save that
    // comes while the cell is still open (the window's F9, an OK) stores it. A record that cannot be
    // edited takes no typing.
    if (ds->State() == dsBrowse && IsEditingKey(*event)) {
        // Text, caret and selection are saved before Edit, which overwrites the open cell with the
        // field's value. They are restored below, so the key that started the edit acts on what
        // the user saw.
        auto *line = qobject_cast<QLineEdit *>(m_editor.data());
        const QString text = line ? line->text() : QString();
        const int cursor = line ? line->cursorPosition() : 0;
        const int selectionStart = line ? line->selectionStart() : -1;
        const int selectionLength = line ? line->selectionLength() : 0;
        bool editing = false;
        showingErrors([&] { editing = m_dataLink->Edit(); });
        // The flag stays false when Edit throws as well as when it refuses. The cell is closed
        // without a commit and the key is consumed, so nothing typed reaches the record.
        if (!editing) {
            closeCellEditor(false);
            return true;
        }
        // The record's new state reloads the open cell from its field: the key goes where the caret was.
        if (line && m_editor == line) {
            // The editor may have been closed or replaced during Edit, which the test of m_editor
            // above covers.
            line->setText(text);
            if (selectionLength > 0)
                line->setSelection(selectionStart, selectionLength);
            else
                line->setCursorPosition(cursor);
        }
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && ctrl) {
        // The cell is committed before the save, so that the record holds what was typed.
        closeCellEditor(true);
        swallowingErrors([&] { PostAndFlush(); });
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        closeCellEditor(true);
        showingErrors([&] {
            // With the cell closed, the key continues as it would in the grid itself: Tab through
            // the handler table, Enter through handleEnter. Modifiers aren't passed on, so
            // Shift+Enter acts like Enter.
            if (key == Qt::Key_Tab) {
                int k = Qt::Key_Tab;
                KeyDown(k, {});
            } else {
                handleEnter({});
            }
        });
        return true;
    }
    if (key == Qt::Key_Insert && ctrl) {
        closeCellEditor(true);
        swallowingErrors([&] {
            DataModel()->ExpectAppend();
            ds->Append();
            GoToTabStop(0);
            DoDefaultDBValue(SelectedField());
        });
        return true;
    }
    // Insert reaches the grid also while the record is being edited: a new record begins, and what was
    // typed stays with the record being left, which is stored first under its own confirmation and checks
    // (refused, it stays in edit and no record begins). Left to the cell, the key would only move the caret
    // and the typing that follows would change the record the user meant to leave.
    if (key == Qt::Key_Insert && (shift & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const auto *line = qobject_cast<QLineEdit *>(m_editor.data());
        // An untouched text isn't committed, so leaving the cell by Insert doesn't write its text
        // back into the field. An editor that isn't a line edit can't be asked, and is committed.
        closeCellEditor(!line || line->isModified());
        showingErrors([&] {
            ds->Insert();
            GoToTabStop(0);
            DoDefaultDBValue(SelectedField());
        });
        return true;
    }
    if (key == Qt::Key_F9) {
        closeCellEditor(true);
        // a save refused or declined is done with all the same: the key must not save a second time
        PostAndFlush();
        return true;
    }
    if (key == Qt::Key_F8 && shift.testFlag(Qt::AltModifier)) {
        ShowKeyboardMenu(viewport()->mapToGlobal(m_lastMousePoint));
        return true;
    }
    return false;
}

bool TFDBGrid::PostAndFlush()
{
    TDataSet *ds = DataSet();
    // False means that there is no dataset or that FlushDataSet did not succeed.
    return ds && FlushDataSet(*ds);
}

int TFDBGrid::DefaultColumnWidth(const TField &field) const
{
    // With a digit 7 pixels wide and a display width of 10 the column gets 74. A visible title of
    // 90 pixels raises this to 94, so that the caption fits.
    int width = fontMetrics().horizontalAdvance(u'0') * field.DisplayWidth() + 4;
    if (horizontalHeader()->isVisible())
        width = std::max(width, QFontMetrics(horizontalHeader()->font()).horizontalAdvance(field.DisplayLabel()) + 4);
    return width;
}

// --- keys

void TFDBGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        showingErrors([&] { handleEnter(shift); });
        return;
    }
    // Starts as true and is cleared after KeyDown has returned normally, so an exception of either
    // kind leaves it set.
    bool failed = true;
    showingErrors([&] {
        KeyDown(key, shift);
        failed = false;
    });
    // A key whose handling failed or was declined (a save answered "Ne") is done with: the base grid would
    // handle it a second time and ask the same question again.
    if (key != 0 && !failed)
        TDBGrid::keyPressEvent(event);
}

void TFDBGrid::handleEnter(Qt::KeyboardModifiers shift)
{
    if (shift.testFlag(Qt::ControlModifier)) {
        swallowingErrors([&] { PostAndFlush(); });
        return;
    }
    // The notice goes out before the move, while the cell in which Enter was pressed is still the
    // current one.
    SendFormEnterNotice(this);
    int key = Qt::Key_Tab;
    KeyDown(key, shift);
    // The Tab handler consumes the key whenever it runs, so this is reached when the dataset is
    // missing or inactive. The base class then gets a Tab in place of Enter.
    if (key != 0) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, shift);
        TDBGrid::keyPressEvent(&tab);
    }
}

void TFDBGrid::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    TDataSet *ds = DataSet();
    // Without an active dataset the key stays as it is and goes to the base class. This check also
    // lets handleKey use DataSet() without testing it.
    if (!ds || !ds->Active())
        return;
    // Setting the key to 0 is how the callers learn that it was consumed.
    if (handleKey(key, shift))
        key = 0;
}

// Handles one key of the grid's map; true when the key is consumed.
bool TFDBGrid::handleKey(int key, Qt::KeyboardModifiers shift)
{
    // What a key's handler sees; the handlers are defined here so that they may use the grid's own parts.
    struct Press
    {
        TFDBGrid &grid;
        TDataSet &ds;
        bool ctrl, alt, withShift, none;
        TField *field;
        bool mayDuplicate;
    };
    using Handler = bool (*)(Press &);
    // Built once and shared by all grids. The handlers are plain functions without captures, so
    // what belongs to one grid or one key press reaches them through Press.
    static const std::unordered_map<int, Handler> handlers = {
        {Qt::Key_Tab,
         [](Press &p) {
             TFDBGrid &g = p.grid;
             // With stops at 0, 2 and 4, Tab goes from 0 to 2 to 4. From 4 there is no further
             // stop, so an edited record is posted, or the next one is taken, and the cursor
             // returns to the first stop.
             if (g.nextTabStop(g.SelectedIndex()) != g.SelectedIndex()) {
                 g.SelectColumn(g.nextTabStop(g.SelectedIndex()));
                 return true;
             }
             if (p.ds.State() == dsEdit || p.ds.State() == dsInsert || p.ds.State() == dsSetKey)
                 p.ds.Post();
             else
                 p.ds.Next();
             g.GoToTabStop(0);
             return true;
         }},
        {Qt::Key_Space,
         [](Press &p) {
             p.grid.beginCellEdit(true);
             p.grid.DoDefaultDBValue(p.field);
             // The default written into the field reloads the open cell with the caret after its text; the
             // whole value is selected again so that what is typed next replaces it and never joins its
             // digits to an amount.
             p.grid.selectCellText();
             return true;
         }},
        {Qt::Key_PageUp,
         [](Press &p) {
             if (p.ctrl)
                 p.ds.First();
             else if (p.alt)
                 p.grid.MarkedRows().First();
             // Without Ctrl or Alt the key isn't consumed and the base class pages as usual.
             // PageDown works the same way, and Home and End with Ctrl alone.
             return p.ctrl || p.alt;
         }},
        {Qt::Key_PageDown,
         [](Press &p) {
             if (p.ctrl)
                 p.ds.Last();
             else if (p.alt)
                 p.grid.MarkedRows().Last();
             return p.ctrl || p.alt;
         }},
        {Qt::Key_End,
         [](Press &p) {
             if (p.ctrl)
                 p.ds.Next();
             return p.ctrl;
         }},
        {Qt::Key_Home,
         [](Press &p) {
             if (p.ctrl)
                 p.ds.Prior();
             return p.ctrl;
         }},
        {Qt::Key_Up,
         [](Press &p) {
             if (p.alt) {
                 p.grid.MarkedRows().Prior();
             } else if (p.withShift) {
                 // Moves first and then toggles the record it arrives at; Down toggles first and
                 // then moves. Shift+Down from 5 to 7 marks 5 and 6, and Shift+Up from 7 goes to 6
                 // and unmarks it.
                 p.ds.Prior();
                 p.grid.MarkedRows().ToggleCurrent();
             } else if (p.ctrl) {
                 return false;
             } else {
                 p.ds.Prior();
             }
             p.grid.viewport()->update();
             return true;
         }},
        {Qt::Key_Down,
         [](Press &p) {
             if (p.alt) {
                 p.grid.MarkedRows().Next();
             } else if (p.withShift) {
                 p.grid.MarkedRows().ToggleCurrent();
                 p.ds.Next();
             } else if (p.ctrl) {
                 return false;
             } else {
                 p.ds.Next(); // moving down never appends a record
             }
             p.grid.viewport()->update();
             return true;
         }},
        {Qt::Key_Insert,
         [](Press &p) {
             // Over a browsed record Insert starts typing at the start of its cell; an empty list has no
             // cell, and Insert makes its first record there. While a record is being edited, the user
             // types already: Insert starts a new record, the edited one stored first as in the cell.
             const bool editing = p.ds.State() == dsEdit || p.ds.State() == dsInsert;
             if (!p.ctrl && editing) {
                 p.ds.Insert();
                 p.grid.GoToTabStop(0);
                 p.grid.DoDefaultDBValue(p.grid.SelectedField());
                 return true;
             }
             if (!p.ctrl && !(p.ds.State() == dsBrowse && p.ds.IsEmpty())) {
                 p.grid.beginCellEdit(false);
                 return true;
             }
             // Reached with Ctrl, or from an empty browsed list.
             p.grid.DataModel()->ExpectAppend();
             p.ds.Append();
             p.grid.GoToTabStop(0);
             p.grid.DoDefaultDBValue(p.grid.SelectedField());
             return true;
         }},
        {Qt::Key_Delete,
         [](Press &p) {
             // Ctrl+Delete removes records, while plain Delete merely opens the cell with its text
             // cleared.
             if (p.ctrl)
                 p.grid.deleteRecords();
             else
                 p.grid.beginCellEdit(false, true);
             return true;
         }},
        {Qt::Key_Y,
         [](Press &p) {
             if (p.ctrl)
                 p.grid.deleteRecords();
             return p.ctrl;
         }},
        {Qt::Key_N,
         [](Press &p) {
             if (!p.ctrl)
                 return false;
             p.grid.GoToTabStop(0);
             p.ds.Insert();
             p.grid.DoDefaultDBValue(p.grid.SelectedField());
             return true;
         }},
        {Qt::Key_U,
         [](Press &p) {
             if (p.ctrl) {
                 // Cancel comes first, so unsaved changes are dropped before the records are read
                 // again.
                 p.ds.Cancel();
                 p.ds.Refresh();
             }
             return p.ctrl;
         }},
        {Qt::Key_F2,
         [](Press &p) {
             // In the imNew interface plain F2 isn't consumed, and the append mode is switched by
             // Shift+F2.
             if (p.grid.m_interfaceMode == imNew && !p.withShift)
                 return false;
             p.grid.toggleAppendMode();
             return true;
         }},
        {Qt::Key_F4,
         [](Press &p) {
             if (!p.mayDuplicate || p.ctrl || p.alt)
                 return false;
             // Shift asks for the default value; without it the field is duplicated, and the
             // cursor goes to the next tab stop only if that succeeded. The key is consumed in
             // each of these cases.
             if (p.withShift)
                 p.grid.DoDefaultDBValue(p.field);
             else if (DuplicateFieldValue(p.ds, *p.field, p.grid.OnDuplicateQuery))
                 p.grid.GoToTabStop(p.grid.SelectedIndex() + 1);
             return true;
         }},
        {Qt::Key_F5,
         [](Press &p) {
             if (p.grid.m_interfaceMode != imNew)
                 return false;
             p.ds.Cancel();
             p.ds.Refresh();
             return true;
         }},
        {Qt::Key_F8,
         [](Press &p) {
             if (p.alt) {
                 ShowKeyboardMenu(p.grid.viewport()->mapToGlobal(p.grid.m_lastMousePoint));
             } else if (p.none) {
                 // Marking and moving on in one step lets repeated presses of F8 mark one record
                 // after another.
                 p.grid.MarkedRows().ToggleCurrent();
                 p.ds.Next();
             } else if (p.withShift && !p.ctrl) {
                 p.grid.MarkedRows().UnmarkAll();
             } else {
                 return false;
             }
             p.grid.viewport()->update();
             return true;
         }},
        {Qt::Key_F9, [](Press &p) { return p.grid.PostAndFlush(); }},
        {BackslashKey,
         [](Press &p) {
             if (!p.ctrl)
                 return false;
             p.ds.Next();
             p.grid.SelectColumn(0);
             return true;
         }},
    };
    const auto handler = handlers.find(key);
    if (handler == handlers.end())
        return false;
    TField *field = SelectedField();
    Press press{*this,
                *DataSet(),
                shift.testFlag(Qt::ControlModifier),
                shift.testFlag(Qt::AltModifier),
                shift.testFlag(Qt::ShiftModifier),
                false,
                field,
                CanDuplicateField(field) && !ColumnReadOnly(SelectedIndex()) && !m_readOnly};
    // Computed after the others because it depends on them: true when neither Ctrl, Alt nor Shift
    // is held.
    press.none = !press.ctrl && !press.alt && !press.withShift;
    return handler->second(press);
}

void TFDBGrid::toggleAppendMode()
{
    TDataSet &ds = *DataSet();
    auto *table = dynamic_cast<TFTable *>(&ds);
    // A dataset that is no table of ours has no append mode.
    if (!table)
        return;
    // The cursor goes to the first tab stop before the append mode starts, and only when the table
    // would accept a new record.
    if (table->CanModify() && !table->ExMode.testFlag(emNoInsert) && !table->AppendMode())
        GoToTabStop(0);
    if (!table->AppendMode())
        DataModel()->ExpectAppend();
    table->SetAppendMode(!table->AppendMode());
    // The mode is read again and not assumed, since the table may not have switched it on. The
    // default value is for a record that is really being appended.
    if (table->AppendMode())
        DoDefaultDBValue(SelectedField());
    verticalHeader()->viewport()->update();
}

void TFDBGrid::deleteRecords()
{
    TDataSet &ds = *DataSet();
    // The tests stand here so that Ctrl+Delete and Ctrl+Y share them. Marked records take
    // precedence: the current one is deleted only when there are no marks.
    if (m_readOnly || ds.IsEmpty() || !ds.CanModify())
        return;
    if (MarkedRows().Count() > 0)
        MarkedRows().DeleteMarked();
    else
        ds.Delete();
    // The deletion brings another record under the cursor, so the box is placed anew.
    PlaceCheckBox();
}

// --- duplication of the previous record on insert

void TFDBGrid::duplicateOnInsert()
{
    TDataSet *ds = DataSet();
    // The tag test ends the recursion: duplicateRecord starts inserts of its own, and each would
    // lead back here through the data link.
    if (!ds || ds->Tag == DuplicatingTag || !FieldsInfoActive())
        return;
    // Finds the first column that the info names as a tab stop. Without one it is column 0, or the
    // selected column when the dataset has no records.
    int column = -1;
    for (int col = 0; col < DataModel()->columnCount() && column < 0; ++col) {
        TField *field = DataModel()->ColumnField(col);
        if (field && m_fieldsInfo->IsTabelator(field->FieldName()))
            column = col;
    }
    if (column < 0)
        column = ds->RecordCount() > 0 ? 0 : SelectedIndex();
    bool duplicated = false;
    if (m_fieldsInfo->HasDuplikace())
        duplicated = duplicateRecord(*ds);
    SelectColumn(column);
    if (!duplicated)
        return;
    // The selected field is to be rewritten only after the insert is complete, so the work is hung
    // on AfterInsert for one call. A second hook before the first has run would store the hook as
    // the saved handler and lose the real one.
    Assert(!m_afterInsertHooked, QStringLiteral("poruseno parovani navazani na DataSet.AfterInsert"), kFDBGridUnit);
    m_savedAfterInsert = ds->AfterInsert;
    m_afterInsertHooked = true;
    m_duplicated = true;
    ds->AfterInsert = [this](TDataSet &dataSet) { afterInsertHook(dataSet); };
}

bool TFDBGrid::duplicateRecord(TDataSet &ds)
{
    DuplicationScope scope(ds);
    Assert(ds.State() == dsInsert, QStringLiteral("Navrzeno pro Duplikaci v operaci Insert"), kFDBGridUnit);
    // To read the previous record the started insert has to be cancelled and begun again. The
    // values the new record already has are saved first, and so is Eof, which tells an append from
    // an insert and would no longer hold after Cancel.
    const QVariantList newValues = ds.GetValues();
    const bool appended = ds.Eof();
    ds.Cancel();
    // An appended record follows the last one.
    if (appended && !ds.IsEmpty())
        ds.Last();
    // For an insert in the middle, the previous record is one step back; MoveBy returns -1 only if
    // that step was made. At the first record there is nothing to copy, so the insert is simply
    // started again.
    const bool hasPrevious = appended ? !ds.IsEmpty() : ds.MoveBy(-1) == -1;
    if (!appended && !hasPrevious) {
        ds.Insert();
        return false;
    }
    const QVariantList previous = hasPrevious ? ds.GetValues() : QVariantList();
    if (appended) {
        ds.Append();
    } else {
        // Undoes the step back, so that the new record goes in at the place the user chose.
        ds.Next();
        ds.Insert();
    }
    bool duplicated = false;
    // Values of the interrupted insert go in first, and duplicated ones may then overwrite them. A
    // field that started with 0 gets 7 if the previous record has 7, but keeps 0 if the previous
    // one is empty. Fields that can't be modified are left out of both passes.
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField *field = ds.Fields(i);
        if (field->CanModify() && !isEmptyValue(newValues.value(i)))
            field->SetValue(newValues.value(i));
    }
    for (int i = 0; i < ds.FieldCount() && hasPrevious; ++i) {
        TField *field = ds.Fields(i);
        if (field->CanModify() && m_fieldsInfo->IsDuplikace(field->FieldName()) && !isEmptyValue(previous.value(i))) {
            field->SetValue(previous.value(i));
            duplicated = true;
        }
    }
    // True means that at least one value was copied; otherwise duplicateOnInsert sets no hook.
    return duplicated;
}

void TFDBGrid::afterInsertHook(TDataSet &ds)
{
    Assert(&ds == DataSet(), QStringLiteral("spatne navazani"), kFDBGridUnit);
    Assert(m_duplicated, QStringLiteral("Nema vyznam provadet jestlize neprobehla Duplikace pri Insert"), kFDBGridUnit);
    // The hook is taken off and the flag cleared before the saved handler runs, so that the
    // handler may change AfterInsert itself and isn't called twice.
    TDataSet::TDataSetNotifyEvent saved = std::move(m_savedAfterInsert);
    m_savedAfterInsert = {};
    m_afterInsertHooked = false;
    ds.AfterInsert = saved;
    if (saved)
        saved(ds);
    // The selected field is written again so that its change events see the duplicated value.
    if (TField *field = SelectedField()) {
        ds.DisableControls();
        const QVariant value = field->Value();
        // Clearing first makes the write a change even though the field already holds this value.
        // The controls are disabled meanwhile, so the empty state in between isn't shown.
        field->Clear();
        field->SetValue(value);
        ds.EnableControls();
    }
    m_duplicated = false;
}
