/*
 * Lets the user write a filter or search condition as rows of controls and turns those rows into a
 * TFFilter. What a row stands for is kept in its FieldName, Oper and Conn and in the text of its
 * value edit; the combos show the first three. Signals and keys of the controls lead to handlers
 * that update this state and pass a newly built filter to the callbacks that are set. SetFields
 * has to come before a filter is built, because CreateFilter takes its dataset from the first
 * offered field.
 */
#include "lib/controls/FDBFilterGrid.h"

#include "lib/search/DataSetSearch.h"
#include "lib/search/FFilter.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sys/SysErrors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>

#include <algorithm>

namespace {

const QString kFDBFilterGridUnit = QStringLiteral("FDBFilterGrid");
constexpr int RowHeight = 22;
// The connective combo lists its items from 0 upwards, so -1 can't be mistaken for a listed
// connective.
constexpr int Unset = -1; // a row's connective before the user chose one

// CreateFilter stops reading at the first such row that it takes over, so rows below it have no
// part in the command.
bool EndsCommand(int connective)
{
    return connective == cnEnd || connective == cnEndNot;
}

// A joining connective needs a row after it. CreateFilter and FixConnectives therefore turn one
// that is left at the end of the command into cnEnd.
bool Joins(int connective)
{
    return connective == cnAnd || connective == cnOr;
}

// CreateFilter passes over a row in either state, whatever its field and value are.
bool Inactive(int connective)
{
    return connective == Unset || connective == cnUnused;
}

// Decides which fields SetFields keeps. A null entry and a field without a dataset are dropped
// here, so the rest of the grid may use a kept field and its DataSet() without checking them
// again.
bool Offered(const TField *field)
{
    if (!field || !field->DataSet() || field->FieldKind() != fkData)
        return false;
    switch (field->DataType()) {
    case ftMemo:
    case ftBlob:
    case ftGraphic:
        return false;
    default:
        return true;
    }
}

// A drop-down list whose Up and Down open a closed list and wrap round in an open one.
class TMyComboBox : public QComboBox
{
public:
    explicit TMyComboBox(QWidget *parent)
        : QComboBox(parent)
    {
        // While the list is open, the keys go to its view and not to keyPressEvent of the combo,
        // so wrapping round needs this filter.
        view()->installEventFilter(this);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool upDown = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        // The base class would change the selection of the closed list at once on Up and Down.
        // With Ctrl the key is left to the base class; in the grid, eventFilter takes Ctrl+Up and
        // Ctrl+Down before they get here.
        if (upDown && !event->modifiers().testFlag(Qt::ControlModifier)) {
            showPopup();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With a single item the first row is also the last, so there is nothing to wrap to.
        if (watched == view() && event->type() == QEvent::KeyPress && count() > 1) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const int row = view()->currentIndex().row();
            const int last = count() - 1;
            // In a list of five items Up on row 0 goes to row 4 and Down on row 4 goes to row 0.
            // Returning true keeps the view from handling the same key a second time; between the
            // ends the view moves by itself.
            if ((key == Qt::Key_Up && row == 0) || (key == Qt::Key_Down && row == last)) {
                view()->setCurrentIndex(model()->index(key == Qt::Key_Up ? last : 0, modelColumn()));
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }
};

// The value edit selects its whole text when it takes the focus, so that typing replaces the value.
class TMyEdit : public QLineEdit
{
public:
    explicit TMyEdit(QWidget *parent)
        : QLineEdit(parent)
    {}

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // The base handler runs first so that nothing it does to the cursor or selection undoes
        // selectAll.
        QLineEdit::focusInEvent(event);
        selectAll();
    }
};

// A column of the grid: its controls span its whole width whatever the splitter makes of it.
class TGridColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Only direct children are resized, because the inner widgets of a combo are laid out by
        // the combo itself. The y and height that PlaceRows gave a control are kept, and the left
        // edge and width follow the same rule as there.
        QWidget::resizeEvent(event);
        for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->setGeometry(1, control->y(), width() - 1, control->height());
    }
};

// Puts a stretching client beside a column of fixed width, so that dragging the splitter changes
// the width of the client alone. The part is created without a parent; the splitter takes it over
// in addWidget.
QWidget *NewPart(QWidget *client, QWidget *right, int rightWidth)
{
    auto *part = new QWidget;
    auto *layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client->setParent(part);
    right->setParent(part);
    right->setFixedWidth(rightWidth);
    layout->addWidget(client, 1);
    layout->addWidget(right);
    return part;
}

// The text function is called with 0 to count - 1, and the result is 0 when count is 0.
int WidestText(const QFontMetrics &metrics, QString (*text)(int), int count)
{
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(text(i)));
    return widest;
}

QString FieldValueText(const TField *field)
{
    return field->AsString();
}

} // namespace

// One row of the grid: its four controls and what the user chose in them.
class TCtrlRow
{
public:
    TCtrlRow(QWidget *fieldColumn, QWidget *operatorColumn, QWidget *valueColumn, QWidget *connectiveColumn)
        : FieldCombo(new TMyComboBox(fieldColumn))
        , OperCombo(new TMyComboBox(operatorColumn))
        , ValueEdit(new TMyEdit(valueColumn))
        , NextCombo(new TMyComboBox(connectiveColumn))
    {}

    // The controls may be deleted from inside their own key handling: they go once it is done.
    ~TCtrlRow()
    {
        // The signal lambdas made in AddRow hold a plain pointer to this row, so the signals are
        // cut before the row goes. Hiding takes effect at once, while deleteLater waits for the
        // event loop. An event that arrives in between finds no row in RowOf and is passed on.
        for (QWidget *control : Controls()) {
            control->disconnect();
            control->hide();
            control->deleteLater();
        }
    }

    TCtrlRow(const TCtrlRow &) = delete;
    TCtrlRow &operator=(const TCtrlRow &) = delete;

    QList<QWidget *> Controls() const { return {FieldCombo, OperCombo, ValueEdit, NextCombo}; }

    TMyComboBox *FieldCombo;
    TMyComboBox *OperCombo;
    TMyEdit *ValueEdit;
    TMyComboBox *NextCombo;
    // The field is remembered by name and not by index, so that FillFields can find it again after
    // SetFields has replaced the list.
    QString FieldName; // empty when no field is chosen
    int Oper = opEqual;
    // Held apart from the combo, because Unset has no item there: ShowConnective displays another
    // connective in its place while this stays Unset.
    int Conn = Unset;
};

TFDBFilterGrid::TFDBFilterGrid(QWidget *parent)
    : QFrame(parent)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_fieldColumn(new TGridColumn)
    , m_operatorColumn(new TGridColumn)
    , m_valueColumn(new TGridColumn)
    , m_connectiveColumn(new TGridColumn)
{
    // Both widths are measured before the parts are built, because NewPart fixes the columns to
    // them. A widest text of 80 pixels gives a column of 106.
    m_operatorWidth = WidestText(fontMetrics(), FilterOperText, FilterOperCount) + 26;
    m_connectiveWidth = WidestText(fontMetrics(), FilterConnectiveText, FilterConnectiveCount) + 26;

    setFrameShape(QFrame::NoFrame);
    m_leftPart = NewPart(m_fieldColumn, m_operatorColumn, m_operatorWidth);
    m_rightPart = NewPart(m_valueColumn, m_connectiveColumn, m_connectiveWidth);
    m_leftPart->setMinimumWidth(42);
    m_rightPart->setMinimumWidth(42);
    m_splitter->addWidget(m_leftPart);
    m_splitter->addWidget(m_rightPart);
    m_splitter->setHandleWidth(2);
    // Together with the minimum widths above, this keeps the user from dragging either part down
    // to nothing.
    m_splitter->setChildrenCollapsible(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // The grid starts with one row, so m_currentRow 0 is a valid index. No fields are known yet,
    // and the row stays without one until SetFields.
    AddRow();
    m_currentRow = 0;
    // With operator and connective columns of 100 and 90 pixels the grid asks for a width of 326
    // and a splitter position of 172, which leaves 72 for the field column.
    resize(m_operatorWidth + m_connectiveWidth + 136, height());
    SetSplitterPos(m_operatorWidth + 72);
}

// Defined here and not in the header, because destroying the unique_ptr rows needs the complete
// TCtrlRow type.
TFDBFilterGrid::~TFDBFilterGrid() = default;

// --- properties

void TFDBFilterGrid::SetFunctionMode(TFunctionMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The field column's width is read before the operator column is shown or hidden. With an
    // operator width of 100 and a field column of 72 the left part goes from 172 to 122, all of it
    // for the field. On the way back 122 + 50 gives 172 again, and the field column returns to 72.
    SetSplitterPos(m_fieldColumn->width() + m_operatorWidth / 2);
    m_operatorColumn->setVisible(mode == fmFilter);
    for (const auto &row : m_rows)
        SetMode(*row);
    // SetMode has just turned unset and unused rows into cnEnd, so the command may now end earlier
    // than it did. Rows And, Unset, And become And, End, And, and the third row is deleted.
    if (mode == fmSearch) {
        const auto end = std::find_if(m_rows.begin(), m_rows.end(), [](const auto &row) { return row->Conn == cnEnd; });
        if (end != m_rows.end())
            DeleteRowsFrom(int(end - m_rows.begin()) + 1);
    }
}

void TFDBFilterGrid::SetHideUnused(bool value)
{
    // False leaves the present rows as they are and merely stops DoFilterCommand from removing
    // unused ones later. The check for rows is needed because DelUnusedCtrlRow asserts that there
    // is one.
    m_hideUnused = value;
    if (value && !m_rows.empty())
        DelUnusedCtrlRow();
}

int TFDBFilterGrid::SplitterPos() const
{
    return m_splitter->sizes().value(0);
}

void TFDBFilterGrid::SetSplitterPos(int pos)
{
    // The sum of both parts is kept and the right one gets the rest: with 326 in total and pos 172
    // it gets 154. While the splitter has no sizes yet, the width of the grid serves as the total.
    const QList<int> sizes = m_splitter->sizes();
    int total = sizes.value(0) + sizes.value(1);
    if (total <= 0)
        total = width();
    m_splitter->setSizes({pos, std::max(total - pos, 0)});
}

// The row must be from 0 to RowCount() - 1; at() throws for other values, a negative one included,
// since it turns into a huge size_t. The pointer is good until the row is deleted. The three
// accessors below work alike.
QComboBox *TFDBFilterGrid::FieldCombo(int row) const
{
    return m_rows.at(size_t(row))->FieldCombo;
}

QComboBox *TFDBFilterGrid::OperatorCombo(int row) const
{
    return m_rows.at(size_t(row))->OperCombo;
}

QLineEdit *TFDBFilterGrid::ValueEdit(int row) const
{
    return m_rows.at(size_t(row))->ValueEdit;
}

QComboBox *TFDBFilterGrid::ConnectiveCombo(int row) const
{
    return m_rows.at(size_t(row))->NextCombo;
}

// --- fields and filters

void TFDBFilterGrid::SetFields(const QList<TField *> &fields)
{
    // The grid stores the pointers without owning the fields, so they have to live as long as the
    // grid uses them.
    m_fields.clear();
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(m_fields), Offered);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // A row keeps its field if the new list has one of the same name. Otherwise SelectField
        // empties FieldName and the row gets a start field. Going from the top down means that a
        // row's predecessor is settled before ChooseStartField looks at it.
        FillFields(*m_rows[i], false);
        if (m_rows[i]->FieldName.isEmpty())
            ChooseStartField(int(i));
    }
}

bool TFDBFilterGrid::SetFilter(const TFFilter *filter)
{
    // A null filter leaves the rows untouched. The old state of updates is saved and restored, so
    // the call also works inside a caller's own setUpdatesEnabled(false).
    if (!filter)
        return false;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    DeleteRowsFrom(0);
    for (int i = 0; i < filter->Count(); ++i) {
        const TFFilterNode &node = filter->Node(i);
        AddRow();
        TCtrlRow &row = *m_rows.back();
        // Oper and Conn are set before SelectField, because that is what shows them in the combos.
        // A field name that isn't offered leaves the row without a field, and CreateFilter then
        // skips it. Field and value replace the start values AddRow may have filled in.
        row.Conn = node.Connective;
        row.Oper = node.Oper;
        SelectField(row, node.FieldName, false);
        row.ValueEdit->setText(node.Value);
    }
    // AddRow may have chosen a start field and filled in its value, so both are cleared again to
    // get a truly empty row.
    if (filter->Count() == 0) {
        AddRow();
        TCtrlRow &row = *m_rows.back();
        row.Conn = cnEnd;
        row.Oper = opEqual;
        SelectField(row, QString(), false);
        row.ValueEdit->clear();
    }
    setUpdatesEnabled(updates);
    return true;
}

std::unique_ptr<TFFilter> TFDBFilterGrid::CreateFilter() const
{
    // Needs at least one offered field. The result is never null: without a usable row it is a
    // filter with no nodes, and the rows themselves are not changed.
    Assert(!m_fields.isEmpty(), QStringLiteral("Prazdny seznam FFieldNames v TFDBFilterGrid.CreateFilter"),
           kFDBFilterGridUnit);
    const TDataSetSearch dataSet(*m_fields.first()->DataSet());
    std::vector<TFFilterNode> nodes;
    for (const auto &row : m_rows) {
        const int field = FieldIndex(row->FieldName);
        const QString value = row->ValueEdit->text();
        // An incomplete or inactive row is skipped, even one that ends the command. This check
        // also guarantees that Unset, which is -1, doesn't reach the cast to unsigned char below.
        if (field < 0 || value.isEmpty() || Inactive(row->Conn))
            continue;
        const bool quoted = TDataSetSearch(*m_fields[field]->DataSet()).IsQuotedField(row->FieldName);
        nodes.emplace_back(row->FieldName, (unsigned char)row->Oper, value, quoted, (unsigned char)row->Conn);
        if (EndsCommand(row->Conn))
            break;
    }
    // Skipped rows can leave a join with nothing after it. With "A = 1 And" followed by a row with
    // an empty value, only A remains and its And becomes cnEnd.
    if (!nodes.empty() && Joins(nodes.back().Connective))
        nodes.back().Connective = cnEnd;
    auto filter = std::make_unique<TFFilter>(&dataSet);
    for (const TFFilterNode &node : nodes)
        filter->Add(node);
    return filter;
}

QString TFDBFilterGrid::FilterText() const
{
    return CreateFilter()->DisplayText();
}

void TFDBFilterGrid::FocusLastValue()
{
    // Needs at least one row. A hidden or disabled edit doesn't take the focus, and the call then
    // does nothing.
    QWidget *edit = m_rows.back()->ValueEdit;
    if (edit->isVisible() && edit->isEnabled())
        edit->setFocus();
}

void TFDBFilterGrid::FocusLastField()
{
    QWidget *combo = m_rows.back()->FieldCombo;
    if (combo->isVisible() && combo->isEnabled())
        combo->setFocus();
}

// --- rows

void TFDBFilterGrid::AddRow()
{
    // The lambdas below capture r. It stays valid when the vector grows, because the vector moves
    // the unique_ptr and not the row.
    auto row = std::make_unique<TCtrlRow>(m_fieldColumn, m_operatorColumn, m_valueColumn, m_connectiveColumn);
    TCtrlRow *r = row.get();
    for (QWidget *control : r->Controls()) {
        control->installEventFilter(this);
        control->show();
    }
    for (int i = 0; i < FilterOperCount; ++i)
        r->OperCombo->addItem(FilterOperText(i));
    r->OperCombo->setCurrentIndex(opEqual);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so code
    // can set the combos without starting a handler. The textChanged signal comes from setText as
    // well, so a value filled in by code does reach ValueChanged.
    connect(r->FieldCombo, &QComboBox::activated, this, [this, r] { FieldChosen(*r); });
    connect(r->OperCombo, &QComboBox::activated, this, [this, r] { OperatorChosen(*r); });
    connect(r->ValueEdit, &QLineEdit::textChanged, this, [this, r] { ValueChanged(*r); });
    connect(r->NextCombo, &QComboBox::activated, this, [this, r] { ConnectiveChosen(*r); });
    SetMode(*r);
    // The row has to be in m_rows before a start field is chosen: ChooseStartField takes it by
    // index, and the value it fills in leads to ValueChanged, which looks the row up.
    m_rows.push_back(std::move(row));
    PlaceRows();
    UpdateHeight();

    FillFields(*r, false);
    ChooseStartField(int(m_rows.size()) - 1);
}

// The first row starts on the first field, every other row on the field after its predecessor's.
void TFDBFilterGrid::ChooseStartField(int index)
{
    if (m_fields.isEmpty())
        return;
    // The choice wraps round: with three fields, a row after one on field 2 gets (2 + 1) % 3 = 0.
    // A predecessor without a field counts as -1, which also gives field 0. The field's value is
    // filled in only where the edit is empty.
    const int previous = index == 0 ? -1 : FieldIndex(m_rows[size_t(index) - 1]->FieldName);
    SetFieldNo(*m_rows[size_t(index)], (previous + 1) % int(m_fields.size()), true);
}

void TFDBFilterGrid::DeleteRowsFrom(int index)
{
    // A negative index deletes every row, and one past the end deletes none. The remaining rows
    // keep their places, so there is no need for PlaceRows. The current row is pulled back to the
    // last one left, or to 0 when the grid is empty.
    while (int(m_rows.size()) > std::max(index, 0))
        m_rows.pop_back();
    m_currentRow = std::min(m_currentRow, std::max(int(m_rows.size()) - 1, 0));
    UpdateHeight();
}

void TFDBFilterGrid::DeleteRow(int index)
{
    // Placing the remaining rows and setting the height is left to DelUnusedCtrlRow, which does it
    // once after its loop.
    m_rows.erase(m_rows.begin() + index);
    m_currentRow = std::min(m_currentRow, std::max(int(m_rows.size()) - 1, 0));
}

void TFDBFilterGrid::DelUnusedCtrlRow()
{
    Assert(!m_rows.empty(), QStringLiteral("DelUnusedCtrlRow: FCtrls.Count<1"), kFDBFilterGridUnit);
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Without an active row the first one is kept, so that the user still has a row to write in.
    if (!HasActiveRow()) {
        DeleteRowsFrom(1);
    } else {
        size_t i = 0;
        while (i < m_rows.size()) {
            const int connective = m_rows[i]->Conn;
            // The scan starts again from the top after a deletion, which merely passes once more
            // over rows already found active. Connectives And, Unused, Or, End, And end up as And,
            // Or, End: the unused row goes here, the last one in the branch below.
            if (Inactive(connective)) {
                DeleteRow(int(i));
                i = 0;
            } else if (EndsCommand(connective)) {
                DeleteRowsFrom(int(i) + 1);
                break;
            } else {
                ++i;
            }
        }
    }
    PlaceRows();
    UpdateHeight();
    setUpdatesEnabled(updates);
}

void TFDBFilterGrid::PlaceRows()
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Row 0 starts at 1, row 2 at 45. Controls are 21 high, which leaves a gap of one pixel
        // between rows.
        const int top = RowHeight * int(i) + 1;
        const TCtrlRow &row = *m_rows[i];
        for (QWidget *control : row.Controls())
            control->setGeometry(1, top, control->parentWidget()->width() - 1, RowHeight - 1);
    }
}

void TFDBFilterGrid::UpdateHeight()
{
    // Three rows give 69: the last one starts at 45 and ends at 66.
    setFixedHeight(RowHeight * int(m_rows.size()) + 3);
}

void TFDBFilterGrid::FixConnectives()
{
    // When no row is active the current one becomes the end of the command, so that Enter on a
    // freshly written row has something to run.
    if (!HasActiveRow() && m_currentRow < int(m_rows.size()))
        SetConnective(*m_rows[size_t(m_currentRow)], cnEnd);
    TCtrlRow *lastActive = nullptr;
    bool ended = false;
    for (const auto &row : m_rows) {
        if (FieldIndex(row->FieldName) < 0)
            continue;
        // A row without an offered field was passed over above and keeps its connective. One
        // without a value, or one below the end, is marked unused so that DelUnusedCtrlRow can
        // remove it.
        if (row->ValueEdit->text().isEmpty() || ended) {
            SetConnective(*row, cnUnused);
            continue;
        }
        if (row->Conn != cnUnused)
            lastActive = row.get();
        if (EndsCommand(row->Conn))
            ended = true;
    }
    // If the second of two And rows has no value, it has just become unused, and the first one is
    // changed to cnEnd here.
    if (lastActive && Joins(lastActive->Conn))
        SetConnective(*lastActive, cnEnd);
}

void TFDBFilterGrid::DoComboNextKeyDown(TCtrlRow &row)
{
    const int index = RowIndex(row);
    const bool last = index == int(m_rows.size()) - 1;
    if (m_mode == fmSearch) {
        // In search mode an end deletes the rows below and runs the search, and And on the last
        // row opens a new one. And on an earlier row does nothing, since the next row is there
        // already.
        if (row.Conn == Unset || row.Conn == cnEnd) {
            SetConnective(row, cnEnd);
            DeleteRowsFrom(index + 1);
            DoSearchChanged();
            DoSearchCommand(true);
        } else if (row.Conn == cnAnd) {
            if (last) {
                AddRow();
                m_rows.back()->FieldCombo->setFocus();
            }
        } else {
            Assert(false, QStringLiteral("DoComboNextKeyDown invalid key in SearchMode"), kFDBFilterGridUnit);
        }
        return;
    }
    // Enter on a row whose connective was never chosen counts as the end of the command.
    if (Inactive(row.Conn))
        SetConnective(row, cnEnd);
    // Opening a further row reports the change but doesn't run the filter, because the command is
    // still being written.
    if (Joins(row.Conn) && last) {
        AddRow();
        m_rows.back()->FieldCombo->setFocus();
        DoFilterChanged();
        return;
    }
    if (!EndsCommand(row.Conn))
        return;
    // The row on which the user pressed Enter becomes the sole end. An earlier end left in place
    // would cut the command off before it reached this row.
    for (const auto &other : m_rows)
        if (other.get() != &row && EndsCommand(other->Conn))
            SetConnective(*other, cnUnused);
    DoFilterChanged();
    // FixConnectives can mark this very row unused when its value is empty, and DelUnusedCtrlRow
    // can then delete it, so row must not be used after this call.
    DoFilterCommand();
}

// --- row operations

void TFDBFilterGrid::SetMode(TCtrlRow &row)
{
    QComboBox *combo = row.NextCombo;
    // The list is rebuilt because search mode offers a shorter one, up to cnAnd. Refilling
    // disturbs the combo's selection, and ShowConnective at the end restores it.
    combo->clear();
    const int count = m_mode == fmSearch ? cnAnd + 1 : FilterConnectiveCount;
    for (int i = 0; i < count; ++i)
        combo->addItem(FilterConnectiveText(i));
    if (m_mode == fmSearch) {
        // Search mode has no unused rows and no Or, so these are mapped to their nearest meaning:
        // inactive becomes the end, and Or becomes And.
        if (Inactive(row.Conn))
            row.Conn = cnEnd;
        else if (row.Conn == cnOr)
            row.Conn = cnAnd;
    }
    // A change of mode also resets the operator, so one chosen in filter mode isn't there after a
    // switch to search mode and back.
    row.Oper = opEqual;
    row.OperCombo->setCurrentIndex(row.Oper);
    ShowConnective(row);
}

void TFDBFilterGrid::FillFields(TCtrlRow &row, bool fillValue)
{
    // The combo is filled in the order of m_fields, so an index in the combo is also an index in
    // m_fields. FieldChosen relies on that. Clearing loses the selection, and SelectField finds it
    // again by name.
    row.FieldCombo->clear();
    for (const TField *field : std::as_const(m_fields))
        row.FieldCombo->addItem(field->DisplayLabel());
    SelectField(row, row.FieldName, fillValue);
}

void TFDBFilterGrid::SelectField(TCtrlRow &row, const QString &fieldName, bool fillValue)
{
    row.OperCombo->setCurrentIndex(row.Oper);
    ShowConnective(row);
    const int index = FieldIndex(fieldName);
    row.FieldCombo->setCurrentIndex(index);
    row.FieldName = index >= 0 ? fieldName : QString();
    // A value already present is kept. FieldChosen differs here: a field picked by the user
    // replaces the value.
    if (fillValue && index >= 0 && row.ValueEdit->text().isEmpty())
        row.ValueEdit->setText(FieldValueText(m_fields[index]));
}

void TFDBFilterGrid::SetFieldNo(TCtrlRow &row, int fieldNo, bool fillValue)
{
    Assert(fieldNo >= 0 && fieldNo < int(m_fields.size()), QStringLiteral("SetFieldNo FieldNo=%1").arg(fieldNo),
           kFDBFilterGridUnit);
    SelectField(row, m_fields[fieldNo]->FieldName(), fillValue);
}

// An unset connective shows as the one the row stands for until the user chooses.
void TFDBFilterGrid::ShowConnective(TCtrlRow &row)
{
    int shown = row.Conn;
    if (shown == Unset)
        shown = m_mode == fmSearch ? cnEnd : cnUnused;
    // A connective beyond the shorter list of search mode is shown as no selection; the row's Conn
    // stays as it is.
    row.NextCombo->setCurrentIndex(shown < row.NextCombo->count() ? shown : -1);
}

void TFDBFilterGrid::SetConnective(TCtrlRow &row, int connective)
{
    row.Conn = connective;
    ShowConnective(row);
}

// --- change handlers

void TFDBFilterGrid::FieldChosen(TCtrlRow &row)
{
    m_currentRow = RowIndex(row);
    const int index = row.FieldCombo->currentIndex();
    if (index < 0) {
        row.FieldName.clear();
        row.ValueEdit->clear();
    } else {
        // The index can be used on m_fields directly because FillFields fills the combo in that
        // order.
        row.FieldName = m_fields[index]->FieldName();
        row.ValueEdit->setText(FieldValueText(m_fields[index]));
    }
    // Setting the value raises textChanged only when the text differs. The new field changes the
    // filter even with an equal value, so the change is reported here too.
    if (m_mode == fmFilter)
        DoFilterChanged();
}

void TFDBFilterGrid::OperatorChosen(TCtrlRow &row)
{
    m_currentRow = RowIndex(row);
    row.Oper = std::max(row.OperCombo->currentIndex(), 0);
    if (m_mode == fmSearch)
        DoSearchChanged();
    else
        DoFilterChanged();
}

void TFDBFilterGrid::ValueChanged(TCtrlRow &row)
{
    m_currentRow = RowIndex(row);
    if (m_mode == fmSearch)
        DoSearchChanged();
    else
        DoFilterChanged();
}

void TFDBFilterGrid::ConnectiveChosen(TCtrlRow &row)
{
    m_currentRow = RowIndex(row);
    // The combo lists the connectives by their numbers, so the index is the connective itself. No
    // event is raised: the choice takes effect on Enter or a double click, in DoComboNextKeyDown.
    row.Conn = row.NextCombo->currentIndex();
}

// --- keys

bool TFDBFilterGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // Only key presses and double clicks are of interest, so other events are spared the search
    // for a row.
    const int index = key || doubleClick ? RowOf(watched) : -1;
    if (index < 0)
        return QFrame::eventFilter(watched, event);
    TCtrlRow &row = *m_rows[size_t(index)];
    if (doubleClick) {
        // A double click on the connective does the same as Enter there; on the other controls it
        // stays theirs.
        if (watched != row.NextCombo)
            return false;
        DoComboNextKeyDown(row);
        return true;
    }
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const bool ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
    if (watched == row.FieldCombo)
        return FieldKey(index, keyEvent->key(), ctrl);
    if (watched == row.OperCombo)
        return OperatorKey(index, keyEvent->key(), ctrl);
    if (watched == row.ValueEdit)
        return ValueKey(index, keyEvent->key(), ctrl);
    return ConnectiveKey(index, keyEvent->key(), ctrl);
}

namespace {

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Ctrl+Up and Ctrl+Down: the neighbour row's control of the same column, when there is that row.
template <class Control>
bool ToNeighbour(const std::vector<std::unique_ptr<TCtrlRow>> &rows, int index, int key, Control TCtrlRow::*control)
{
    // The key counts as consumed even on the first or last row, so that the control doesn't act on
    // it by itself.
    const int target = key == Qt::Key_Up ? index - 1 : index + 1;
    if (target >= 0 && target < int(rows.size()))
        (rows[size_t(target)].get()->*control)->setFocus();
    return true;
}

} // namespace

bool TFDBFilterGrid::FieldKey(int index, int key, bool ctrl)
{
    TCtrlRow &row = *m_rows[size_t(index)];
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down))
        return ToNeighbour(m_rows, index, key, &TCtrlRow::FieldCombo);
    if (IsEnter(key) || key == Qt::Key_Right) {
        // The operator column is hidden in search mode, so the focus goes straight to the value.
        if (m_mode == fmSearch)
            row.ValueEdit->setFocus();
        else
            row.OperCombo->setFocus();
        return true;
    }
    if (key == Qt::Key_Left) {
        if (index > 0)
            m_rows[size_t(index) - 1]->NextCombo->setFocus();
        return true;
    }
    return false;
}

bool TFDBFilterGrid::OperatorKey(int index, int key, bool ctrl)
{
    TCtrlRow &row = *m_rows[size_t(index)];
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down))
        return ToNeighbour(m_rows, index, key, &TCtrlRow::OperCombo);
    if (IsEnter(key) || key == Qt::Key_Right) {
        row.ValueEdit->setFocus();
        return true;
    }
    if (key == Qt::Key_Left) {
        row.FieldCombo->setFocus();
        return true;
    }
    return false;
}

bool TFDBFilterGrid::ValueKey(int index, int key, bool ctrl)
{
    TCtrlRow &row = *m_rows[size_t(index)];
    const QLineEdit *edit = row.ValueEdit;
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down))
        return ToNeighbour(m_rows, index, key, &TCtrlRow::ValueEdit);
    if (IsEnter(key)) {
        // The focus moves first, because DoComboNextKeyDown may open a new row and put the focus
        // there. In filter mode Enter stops at the connective, while in search mode it acts at
        // once.
        row.NextCombo->setFocus();
        if (m_mode == fmSearch)
            DoComboNextKeyDown(row);
        return true;
    }
    // The arrow leaves the edit only from the very start and without a selection. As the whole
    // text is selected on entry, the first Left just drops the selection; Ctrl+Left leaves at
    // once. Right mirrors this at the end of the text.
    if (key == Qt::Key_Left && (ctrl || (edit->cursorPosition() == 0 && !edit->hasSelectedText()))) {
        if (m_mode == fmSearch)
            row.FieldCombo->setFocus();
        else
            row.OperCombo->setFocus();
        return true;
    }
    if (key == Qt::Key_Right && (ctrl || (edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText()))) {
        row.NextCombo->setFocus();
        return true;
    }
    return false;
}

bool TFDBFilterGrid::ConnectiveKey(int index, int key, bool ctrl)
{
    TCtrlRow &row = *m_rows[size_t(index)];
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down))
        return ToNeighbour(m_rows, index, key, &TCtrlRow::NextCombo);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DoComboNextKeyDown(row);
        return true;
    case Qt::Key_Escape:
        // Escape ends a search with okExit false. In filter mode it is left to the control.
        if (m_mode != fmSearch)
            return false;
        DoSearchCommand(false);
        return true;
    case Qt::Key_Left:
        row.ValueEdit->setFocus();
        return true;
    case Qt::Key_Right:
        if (index + 1 < int(m_rows.size()))
            m_rows[size_t(index) + 1]->FieldCombo->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // The other keys are swallowed, so that typed letters can't change the connective through
        // the combo's own keyboard search.
        return true;
    }
}

// --- events

void TFDBFilterGrid::DoSearchChanged()
{
    // The filter is built only when someone takes it, and its ownership passes to the handler.
    if (!m_rows.empty() && OnSearchChanged)
        OnSearchChanged(CreateFilter());
}

void TFDBFilterGrid::DoSearchCommand(bool okExit)
{
    // The handler gets the latest filter before the command itself, on Escape as well.
    DoSearchChanged();
    if (OnSearchCommand)
        OnSearchCommand(okExit);
}

void TFDBFilterGrid::DoFilterChanged()
{
    if (!m_rows.empty() && OnFilterChanged)
        OnFilterChanged(CreateFilter());
}

void TFDBFilterGrid::DoFilterCommand()
{
    if (m_rows.empty())
        return;
    // The order matters: the connectives tell DelUnusedCtrlRow which rows to remove, and the
    // filter is built from what is left.
    FixConnectives();
    if (m_hideUnused)
        DelUnusedCtrlRow();
    if (OnFilterCommand)
        OnFilterCommand(CreateFilter());
}

// --- lookups

int TFDBFilterGrid::RowIndex(const TCtrlRow &row) const
{
    // Rows are compared by address. The result is -1 for a row that isn't in the grid, or not yet.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&row](const auto &r) { return r.get() == &row; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int TFDBFilterGrid::RowOf(const QObject *control) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        for (const QWidget *own : m_rows[i]->Controls())
            if (own == control)
                return int(i);
    return -1;
}

int TFDBFilterGrid::FieldIndex(const QString &fieldName) const
{
    // An empty name means that no field is chosen. Names must match exactly, and the first match
    // wins.
    if (fieldName.isEmpty())
        return -1;
    const auto found = std::find_if(m_fields.begin(), m_fields.end(),
                                    [&fieldName](const TField *f) { return f->FieldName() == fieldName; });
    return found == m_fields.end() ? -1 : int(found - m_fields.begin());
}

bool TFDBFilterGrid::HasActiveRow() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto &row) { return !Inactive(row->Conn); });
}
