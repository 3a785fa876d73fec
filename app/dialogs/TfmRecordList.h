#pragma once

#include "app/QFAbs.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QStackedLayout;
class TDataSet;
class TDataSource;
class TDatabase;
class TFDBGrid;
class TFTable;
class TQuery;

// The rows of a query to pick from: one row, or several marked rows taken over through a work table.
// The caller's datasets lend the grid their field labels and number formats.
class TfmRecordList : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmRecordList(TDatabase &database, QWidget *parent = nullptr);
    ~TfmRecordList() override;

    // Opens the query; false when it gave no row, which the window then says instead of the grid.
    bool OpenQuery(const QString &sql, const QVariantMap &params, const QList<const TDataSet *> &tables,
                   bool openRecordMode, bool rowSelect);
    // Copies the query's rows into the empty work table and shows that instead.
    void ShowInWorkTable(bool showFirstField);
    // The current row of the shown dataset, in field order.
    QVariantList CurrentRow() const;
    // The marked rows of the work table in their order.
    QList<QVariantList> MarkedRows() const;

    TFDBGrid *FDBGrid1 = nullptr;
    QFrame *paMsg = nullptr;
    QLabel *laMsg = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TQuery> Q;
    std::unique_ptr<TDataSource> dsQ;
    std::unique_ptr<TFTable> taQ;

protected:
    bool IsStartUpForm() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDataSet &Shown() const;
    static QVariantList RowOf(const TDataSet &dataSet);

    QStackedLayout *m_stack = nullptr;
};

// The rows come from the SQL run on the database with the named parameters bound. True when the user
// confirmed a row; Row then holds its values in field order, else it is left empty.
bool SelectQueryRecord(const QString &caption, TDatabase &database, const QString &sql, const QVariantMap &params,
                       const QList<const TDataSet *> &tables, bool openRecordMode, QVariantList &row,
                       bool rowSelect = false);
// The same over the work table of this run's work folder that the caller made with the columns to
// show. On confirmation without marked rows Count is 0 and Rows holds the current row alone; with
// marked rows Count is their number and Rows holds them in the table's order. Count stays on a cancel.
bool SelectQueryRecords(const QString &caption, TDatabase &database, const QString &sql, const QVariantMap &params,
                        const QString &workTableName, const QList<const TDataSet *> &tables, bool openRecordMode,
                        QList<QVariantList> &rows, int &count, bool rowSelect = false, bool showFirstField = false);
