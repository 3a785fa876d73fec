#pragma once

#include "platform/db/TDataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>

// The rows of a dataset for a view: it reads only the records the view asks for, by their position in
// the dataset's cursor, and follows the data source's notifications. The current record is shown from
// the dataset's record buffer, so edits show before they are written; a record being inserted is an
// extra row.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(QObject *parent = nullptr);
    ~TDataSetModel() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;
    // The fields shown, by name; empty: every visible field of the dataset in field order.
    void SetColumns(const QStringList &fieldNames);
    TField *ColumnField(int column) const;
    // Titles and background colours that replace the field's label and the grid's colour, by column.
    void SetColumnLook(const QStringList &titles, const QList<QColor> &colors);
    int ColumnOf(const TField *field) const;
    // The row of the dataset's current record (or of the record being inserted); -1 for none.
    int CurrentRow() const;
    // The dataset position a row shows; -1 for the row of a record being inserted.
    int PositionOfRow(int row) const;
    // The next insertion is an append: its row goes to the end.
    void ExpectAppend() { m_expectAppend = true; }
    // Rows are being inserted or removed: a view's current row moves with them, not the dataset.
    bool RowsChanging() const { return m_rowsChanging; }
    // Records read from the cursor since the model was made.
    qint64 RecordsRead() const { return m_recordsRead; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The dataset's current record is at this row now (told after every change of the rows).
    void currentRowChanged(int row);

private:
    class Link;

    void rebuildColumns();
    void resetAll();
    void syncRows();
    void syncRowsOnce();
    void refreshRow(int row);
    const QVariantList *recordAt(int position) const;
    bool isCurrentPosition(int position) const;

    std::unique_ptr<Link> m_link;
    QStringList m_columnNames;
    QStringList m_columnTitles;
    QList<QColor> m_columnColors;
    QList<TField *> m_columns;
    int m_rows = 0;
    int m_insertRow = -1;
    int m_currentRow = -1;
    bool m_expectAppend = false;
    bool m_rowsChanging = false;
    bool m_syncAgain = false; // the dataset changed again while the rows were changing
    mutable QHash<int, QVariantList> m_cache; // position → record; emptied whenever the data change
    mutable qint64 m_recordsRead = 0;
};
