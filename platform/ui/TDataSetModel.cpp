/*
 * Presents a dataset to views as a table and turns the data link's notifications into model
 * signals. Layout and activity changes go through resetAll, which rebuilds the columns; data and
 * edit state changes go through syncRows, which compares the dataset's record count with m_rows
 * and inserts or removes rows to match. While a record is being inserted, m_insertRow shifts view
 * rows against dataset positions, so cell access goes through PositionOfRow. The current record is
 * read from its fields, other records from a cache that each sync empties.
 */
#include "platform/ui/TDataSetModel.h"

#include "platform/sys/Exception.h"
#include "platform/ui/TFieldControl.h"

class TDataSetModel::Link : public TDataLink
{
public:
    explicit Link(TDataSetModel &model)
        : m_model(model)
    {}

protected:
    void ActiveChanged() override { m_model.resetAll(); }
    void LayoutChanged() override { m_model.resetAll(); }
    void DataSetChanged() override { m_model.syncRows(); }
    void EditingChanged() override { m_model.syncRows(); }
    void RecordChanged(TField *) override { m_model.refreshRow(m_model.CurrentRow()); }

private:
    TDataSetModel &m_model;
};

// A view asks for a screenful of rows at a time; the cache is emptied when it grows past this.
constexpr int CacheLimit = 1024;

TDataSetModel::TDataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_link(std::make_unique<Link>(*this))
{}

// Defined here because unique_ptr needs the complete Link to destroy it.
TDataSetModel::~TDataSetModel() = default;

TDataSource *TDataSetModel::DataSource() const
{
    return m_link->DataSource();
}

void TDataSetModel::SetDataSource(TDataSource *source)
{
    m_link->SetDataSource(source);
    resetAll();
}

TDataSet *TDataSetModel::DataSet() const
{
    return m_link->Active() ? m_link->DataSet() : nullptr;
}

void TDataSetModel::SetColumns(const QStringList &fieldNames)
{
    m_columnNames = fieldNames;
    resetAll();
}

void TDataSetModel::SetColumnLook(const QStringList &titles, const QList<QColor> &colors)
{
    m_columnTitles = titles;
    m_columnColors = colors;
    if (columnCount() > 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::BackgroundRole});
    }
}

TField *TDataSetModel::ColumnField(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return nullptr;
    // Closing a dataset frees its fields before every link has heard of it; a column whose field
    // is gone reads as none until the columns are rebuilt.
    TField *field = m_columns[column];
    const TDataSet *ds = DataSet();
    // Pointers are only compared, so a freed field is not touched.
    for (int i = 0; ds && i < ds->FieldCount(); ++i)
        if (ds->Fields(i) == field)
            return field;
    return nullptr;
}

int TDataSetModel::ColumnOf(const TField *field) const
{
    return m_columns.indexOf(const_cast<TField *>(field));
}

void TDataSetModel::rebuildColumns()
{
    m_columns.clear();
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    if (m_columnNames.isEmpty()) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                m_columns << ds->Fields(i);
        return;
    }
    // Names the dataset does not know are skipped and later columns move left: A, X, B without X
    // gives B column 1.
    for (const QString &name : m_columnNames)
        if (TField *field = ds->FindField(name))
            m_columns << field;
}

void TDataSetModel::resetAll()
{
    beginResetModel();
    rebuildColumns();
    m_cache.clear();
    m_insertRow = -1;
    m_rows = DataSet() ? DataSet()->RecordCount() : 0;
    endResetModel();
    // No row has this number. If an insertion is already under way, the clamp in syncRowsOnce
    // turns it into 0 and the extra row goes to the top, unless an append is expected.
    m_currentRow = -2;
    syncRows();
}

void TDataSetModel::syncRows()
{
    // A view that hears of the changing rows may move the dataset, which tells the model again: the
    // rows are brought up to date once the change under way has ended.
    if (m_rowsChanging) {
        m_syncAgain = true;
        return;
    }
    do {
        m_syncAgain = false;
        syncRowsOnce();
    } while (m_syncAgain);
    // Told also when the row stayed: inserted rows may have pushed a view's current row.
    m_currentRow = CurrentRow();
    Q_EMIT currentRowChanged(m_currentRow);
}

void TDataSetModel::syncRowsOnce()
{
    TDataSet *ds = DataSet();
    m_cache.clear();
    int insertRow = -1;
    // The extra row keeps its place once chosen. Otherwise an append puts it after the last
    // record, and a plain insertion at the last known current row: with 5 records and current row
    // 2 it takes row 2 and the old row 2 becomes 3.
    if (ds && ds->State() == dsInsert) {
        if (m_insertRow >= 0)
            insertRow = m_insertRow;
        else if (m_expectAppend)
            insertRow = ds->RecordCount();
        else
            insertRow = std::clamp(m_currentRow, 0, ds->RecordCount());
    }
    // The expectation lasts for one sync, whether or not an insertion came of it.
    m_expectAppend = false;
    const int rows = (ds ? ds->RecordCount() : 0) + (insertRow >= 0 ? 1 : 0);
    m_rowsChanging = true;
    // Members change between the begin and end calls, as views read the new row count at the end.
    // With 5 records, starting an insertion gives 6 rows and inserts one; cancelling gives 5 and
    // removes it. If posting makes the count 6, rows still equals m_rows, so the extra row becomes
    // an ordinary one and no row moves.
    if (insertRow >= 0 && m_insertRow < 0 && rows == m_rows + 1) {
        beginInsertRows({}, insertRow, insertRow);
        m_insertRow = insertRow;
        m_rows = rows;
        endInsertRows();
    } else if (insertRow < 0 && m_insertRow >= 0 && rows == m_rows - 1) {
        beginRemoveRows({}, m_insertRow, m_insertRow);
        m_insertRow = -1;
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        // Which records were added is not known here, so the rows grow at the end, 5 to 8 adding
        // rows 5 to 7; the dataChanged below refreshes the rest.
        beginInsertRows({}, m_rows, rows - 1);
        m_insertRow = insertRow;
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_insertRow = insertRow;
        m_rows = rows;
        endRemoveRows();
    } else {
        m_insertRow = insertRow;
    }
    m_rowsChanging = false;
    if (m_rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void TDataSetModel::refreshRow(int row)
{
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int TDataSetModel::CurrentRow() const
{
    TDataSet *ds = DataSet();
    if (!ds)
        return -1;
    // RecNo is not used during an insertion; otherwise it counts from 1 and rows from 0.
    if (ds->State() == dsInsert)
        return m_insertRow;
    return ds->RecNo() - 1;
}

// With m_insertRow 2, rows 0 and 1 keep their numbers, row 2 gives -1 and row 3 gives position 2.
int TDataSetModel::PositionOfRow(int row) const
{
    if (m_insertRow < 0 || row < m_insertRow)
        return row;
    return row == m_insertRow ? -1 : row - 1;
}

bool TDataSetModel::isCurrentPosition(int position) const
{
    TDataSet *ds = DataSet();
    return ds && ds->State() != dsInsert && position == ds->RecNo() - 1;
}

// The pointer leads into m_cache and holds only until the next read or clear. A failed read gives
// null and is not cached, so the next request tries again. The caller must have checked that
// DataSet() is not null.
const QVariantList *TDataSetModel::recordAt(int position) const
{
    auto found = m_cache.constFind(position);
    if (found != m_cache.constEnd())
        return &found.value();
    if (m_cache.size() >= CacheLimit)
        m_cache.clear();
    QVariantList values;
    if (!DataSet()->ReadRecord(position, values))
        return nullptr;
    ++m_recordsRead;
    return &m_cache.insert(position, values).value();
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    TField *field = ColumnField(index.column());
    if (!field || !DataSet() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (isNumericType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft));
    if (role == Qt::BackgroundRole) {
        const QColor color = m_columnColors.value(index.column());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Views call this while painting, so a failed read leaves the cell blank instead of throwing.
    try {
        const int position = PositionOfRow(index.row());
        if (position < 0 || isCurrentPosition(position))
            return role == Qt::EditRole ? field->Text() : field->DisplayText();
        const QVariantList *record = recordAt(position);
        // Record values are looked up by the field's own index, not by the column.
        return record ? field->DisplayTextOf(record->value(field->Index())) : QVariant();
    } catch (const Exception &) {
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (const QString title = m_columnTitles.value(section); !title.isEmpty())
        return title;
    TField *field = ColumnField(section);
    return field ? field->DisplayLabel() : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    TField *field = ColumnField(index.column());
    if (field && !m_link->ReadOnly && field->CanModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TField *field = ColumnField(index.column());
    const int position = PositionOfRow(index.row());
    // Edits go into the record buffer, so only the current record's row or the inserted row
    // (position -1) is accepted.
    if (role != Qt::EditRole || !field || (position >= 0 && !isCurrentPosition(position)))
        return false;
    // EAbort is a silent refusal; other failures are shown, and both answer false.
    try {
        if (!m_link->Edit())
            return false;
        field->SetText(value.toString());
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
    return false;
}
