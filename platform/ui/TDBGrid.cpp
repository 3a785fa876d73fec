#include "platform/ui/TDBGrid.h"

#include "platform/sys/Exception.h"
#include "platform/ui/TFieldControl.h"
#include "platform/ui/TGridColumns.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cstdlib>

namespace {

// Runs a dataset operation of the user; a refusal is shown, never thrown into the event loop.
template <class Operation>
void guarded(Operation operation)
{
    try {
        operation();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
}

bool isEditing(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

} // namespace

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new TDataSetModel(this))
{
    setModel(m_model);
    m_columns = new TGridColumns(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Every row has the same height, so a million rows cost the header nothing.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    connect(m_model, &TDataSetModel::currentRowChanged, this, &TDBGrid::followDataSet);
    // A reset (a new order, a refresh) keeps the column the user stands in.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_columnBeforeReset = currentIndex().isValid() ? currentIndex().column() : m_columnBeforeReset; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followDataSet(m_model->CurrentRow()); });
}

TField *TDBGrid::SelectedField() const
{
    return m_model->ColumnField(currentIndex().isValid() ? currentIndex().column() : 0);
}

void TDBGrid::followDataSet(int row)
{
    if (m_following || row < 0 || row >= m_model->rowCount())
        return;
    m_following = true;
    const int column = currentIndex().isValid()
                           ? currentIndex().column()
                           : std::clamp(m_columnBeforeReset, 0, std::max(0, m_model->columnCount() - 1));
    setCurrentIndex(m_model->index(row, column));
    // A grid not shown yet has no size to scroll in; the view scrolls to its current cell when shown.
    if (isVisible())
        scrollTo(currentIndex());
    m_following = false;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous); // an open cell editor writes its value first
    // The view moves its current row along with inserted and removed rows (the selection hears of them
    // before anyone else does); the dataset must not follow.
    if (m_following || m_model->RowsChanging() || !current.isValid() ||
        (previous.isValid() && current.row() == previous.row()))
        return;
    moveDataSet(current.row(), previous.isValid() ? previous.row() : m_model->CurrentRow());
}

void TDBGrid::moveDataSet(int row, int previousRow)
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    m_following = true;
    guarded([&] {
        const int distance = row - previousRow;
        if (ds->State() == dsInsert && std::abs(distance) == 1) {
            ds->MoveBy(distance); // from the record just written, or back where the insertion began
        } else {
            const int position = m_model->PositionOfRow(row);
            ds->CheckBrowseMode();
            if (position >= 0)
                ds->SetRecNo(position + 1);
        }
    });
    m_following = false;
    followDataSet(m_model->CurrentRow());
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (ds && plain && event->key() == Qt::Key_Escape && isEditing(ds)) {
        guarded([&] { ds->Cancel(); });
        return;
    }
    if (ds && plain && event->key() == Qt::Key_Insert) {
        guarded([&] { ds->Insert(); });
        return;
    }
    const bool lastRow = currentIndex().row() == m_model->rowCount() - 1;
    if (ds && plain && event->key() == Qt::Key_Down && lastRow) {
        // An untouched new record at the end stays the last one.
        if (!(ds->State() == dsInsert && !ds->Modified()))
            guarded([&] {
                ds->CheckBrowseMode();
                m_model->ExpectAppend();
                ds->Append();
            });
        return;
    }
    QTableView::keyPressEvent(event);
}
