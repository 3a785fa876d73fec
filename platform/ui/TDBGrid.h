#pragma once

#include "platform/ui/TDataSetModel.h"

class TGridColumns;

#include <QTableView>

// The grid base of the data forms: a table view over a dataset. Its current row is the dataset's current
// record: moving in the grid moves the dataset (writing an edited record first) and moving the dataset
// moves the grid. Insert inserts a record, Down on the last row appends one, Esc cancels the edit.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    TDataSetModel *DataModel() const { return m_model; }
    TDataSource *DataSource() const { return m_model->DataSource(); }
    void SetDataSource(TDataSource *source) { m_model->SetDataSource(source); }
    TDataSet *DataSet() const { return m_model->DataSet(); }
    void SetColumns(const QStringList &fieldNames) { m_model->SetColumns(fieldNames); }
    TField *SelectedField() const;
    TGridColumns &Columns() const { return *m_columns; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataSet(int row);
    void moveDataSet(int row, int previousRow);

    TDataSetModel *m_model;
    TGridColumns *m_columns;
    bool m_following = false;
    int m_columnBeforeReset = 0;
};
