#pragma once

#include <QFrame>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QSplitter;
class TCtrlRow;
class TFFilter;
class TField;

enum TFunctionMode
{
    fmFilter,
    fmSearch
};

// A panel in which the user writes a filter or search command row by row: field, operator, value and
// the connective to the next row. The rows become a TFFilter handed to the owner through the events;
// the panel can also be filled from one. In search mode the rows join only by "&" and there is no
// operator column.
class TFDBFilterGrid : public QFrame
{
    Q_OBJECT
public:
    // The handler owns the filter it is given.
    using TFFilterCommandEvent = std::function<void(std::unique_ptr<TFFilter> filter)>;
    using TSearchCommandEvent = std::function<void(bool okExit)>;

    explicit TFDBFilterGrid(QWidget *parent = nullptr);
    ~TFDBFilterGrid() override;

    TFunctionMode FunctionMode() const { return m_mode; }
    void SetFunctionMode(TFunctionMode mode);
    bool HideUnused() const { return m_hideUnused; }
    void SetHideUnused(bool value); // True removes the unused rows at once
    int SplitterPos() const;
    void SetSplitterPos(int pos);

    TFFilterCommandEvent OnSearchChanged;
    TSearchCommandEvent OnSearchCommand;
    TFFilterCommandEvent OnFilterChanged;
    TFFilterCommandEvent OnFilterCommand;

    // The fields offered: data fields only, without BLOB and memo fields.
    void SetFields(const QList<TField *> &fields);
    // Rows from the filter's nodes, one empty row for an empty filter; false for none.
    bool SetFilter(const TFFilter *filter);
    // The command of the rows, on the dataset of the first offered field.
    std::unique_ptr<TFFilter> CreateFilter() const;
    virtual QString FilterText() const;
    void FocusLastValue();
    void FocusLastField();

    int RowCount() const { return int(m_rows.size()); }
    QComboBox *FieldCombo(int row) const;
    QComboBox *OperatorCombo(int row) const;
    QLineEdit *ValueEdit(int row) const;
    QComboBox *ConnectiveCombo(int row) const;

protected:
    virtual void DoSearchChanged();
    virtual void DoSearchCommand(bool okExit);
    virtual void DoFilterChanged();
    virtual void DoFilterCommand();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddRow();
    void ChooseStartField(int index);
    void DeleteRowsFrom(int index);
    void DeleteRow(int index);
    void DelUnusedCtrlRow();
    void PlaceRows();
    void UpdateHeight();
    void FixConnectives();
    void DoComboNextKeyDown(TCtrlRow &row);

    // Row operations.
    void SetMode(TCtrlRow &row);
    void FillFields(TCtrlRow &row, bool fillValue);
    void SelectField(TCtrlRow &row, const QString &fieldName, bool fillValue);
    void SetFieldNo(TCtrlRow &row, int fieldNo, bool fillValue);
    void ShowConnective(TCtrlRow &row);
    void SetConnective(TCtrlRow &row, int connective);

    // Change handlers.
    void FieldChosen(TCtrlRow &row);
    void OperatorChosen(TCtrlRow &row);
    void ValueChanged(TCtrlRow &row);
    void ConnectiveChosen(TCtrlRow &row);

    // Keys; each answers whether the key was consumed.
    bool FieldKey(int index, int key, bool ctrl);
    bool OperatorKey(int index, int key, bool ctrl);
    bool ValueKey(int index, int key, bool ctrl);
    bool ConnectiveKey(int index, int key, bool ctrl);

    int RowIndex(const TCtrlRow &row) const;
    int RowOf(const QObject *control) const;
    int FieldIndex(const QString &fieldName) const;
    bool HasActiveRow() const;

    QList<TField *> m_fields; // the fields offered, in the order the field combos list them
    std::vector<std::unique_ptr<TCtrlRow>> m_rows;
    int m_currentRow = 0;
    TFunctionMode m_mode = fmFilter;
    bool m_hideUnused = false;
    int m_operatorWidth = 40;
    int m_connectiveWidth = 37;

    QSplitter *m_splitter;
    QWidget *m_leftPart;
    QWidget *m_rightPart;
    QWidget *m_fieldColumn;
    QWidget *m_operatorColumn;
    QWidget *m_valueColumn;
    QWidget *m_connectiveColumn;
};
