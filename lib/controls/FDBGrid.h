#pragma once

#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/InterfaceMode.h"
#include "lib/datasets/DataSetRoutines.h"
#include "platform/ui/TDBGrid.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QStyle>

#include <functional>
#include <memory>

class TFInplaceCkBox;
class TGridMarkedRows;
class TInterfaceToMarkedRows;

// The colours and font of one cell, as a colour handler may change them.
struct TCellColors
{
    QColor Background;
    QColor Text;
    QFont Font;
};

// The data grid of every data form: the shared keyboard of data forms, marked records painted in the
// table's mark colour, sorting by a click on a column title through the field metadata, duplication of
// the previous record's values, default values, word-wrapped titles with the tab-stop, duplicate and
// sort markers, and an in-place check box for Boolean cells.
class TFDBGrid : public TDBGrid
{
    Q_OBJECT
public:
    using TCalcCellColorEvent = std::function<void(TFDBGrid &grid, int dataCol, int dataRow, QStyle::State state,
                                                   bool &highlighted, bool currentRowMarked, TCellColors &colors)>;
    using TDefaultDBValueEvent = std::function<void(TFDBGrid &grid, TDataSet &dataSet, TField &field)>;
    // A picture drawn in a cell in place of its text; a null icon keeps the text.
    using TCellIconEvent = std::function<QIcon(TFDBGrid &grid, int dataCol, int dataRow)>;

    explicit TFDBGrid(QWidget *parent = nullptr);
    ~TFDBGrid() override;

    bool LkpMode() const { return m_lkpMode; }
    void SetLkpMode(bool value);
    bool LkpModeByFieldTag() const { return m_lkpModeByFieldTag; }
    void SetLkpModeByFieldTag(bool value);
    const QColor &LkpColor() const { return m_lkpColor; }
    void SetLkpColor(const QColor &value);
    TInterfaceMode InterfaceMode() const { return m_interfaceMode; }
    void SetInterfaceMode(TInterfaceMode value) { m_interfaceMode = value; }
    bool MultiLineHeader() const { return m_multiLineHeader; }
    void SetMultiLineHeader(bool value);
    bool SortOnTitleClick = true;
    TFFieldsInfo *FieldsInfo() const { return m_fieldsInfo; }
    void SetFieldsInfo(TFFieldsInfo *info);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool ColumnReadOnly(int dataCol) const { return m_readOnlyColumns.contains(dataCol); }
    void SetColumnReadOnly(int dataCol, bool value);

    TCalcCellColorEvent OnCalcCellColor;
    TCellIconEvent OnGetCellIcon;
    TDuplicateQueryEvent OnDuplicateQuery;
    TDefaultDBValueEvent OnDefaultDBValue;

    TInterfaceToMarkedRows &MarkedRows();
    TFInplaceCkBox &CheckBox() { return *m_checkBox; }
    bool CheckBoxAttached() const { return m_checkBoxAttached; }
    void SetCheckBoxAttached(bool value) { m_checkBoxAttached = value; }

    // The grid's key handling; a handled key is set to 0. Dataset errors propagate.
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    // Selects the first tab-stop column at or after DataCol; after the last tab stop the selection stays.
    void GoToTabStop(int dataCol);
    void DoDefaultDBValue(TField *field);
    bool CanSortByTitle() const;
    bool FieldsInfoActive() const;
    bool IsTabStopColumn(int dataCol) const;
    bool IsLookupColumn(int dataCol) const;
    // Whether the record a row shows is marked; reads only that row's bookmark.
    bool IsRowMarked(int row);
    void RecalcTitleHeight();
    int SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : 0; }
    void SelectColumn(int dataCol);
    // Lays the check box over the current cell when that shows a Boolean field and the grid is focused.
    void PlaceCheckBox();
    void DetachCheckBox();
    // Posts a pending change and writes it to disk; false when that failed.
    bool PostAndFlush();
    // The width a column of FIELD takes unless told otherwise: the field's display width in digits, and
    // its label whole while the titles are shown.
    int DefaultColumnWidth(const TField &field) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Typed letters neither edit a browsed record nor jump to a row: the grid's keys do (F3 searches).
    void keyboardSearch(const QString &search) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class DataLink;
    friend class DataLink;

    bool handleKey(int key, Qt::KeyboardModifiers shift);
    void handleEnter(Qt::KeyboardModifiers shift);
    bool editorKey(QKeyEvent *event);
    void closeCellEditor(bool commit);
    void beginCellEdit(bool selectAll, bool clear = false);
    void selectCellText();
    void toggleAppendMode();
    void deleteRecords();
    int nextTabStop(int dataCol) const;
    void titleClicked(int dataCol);
    void indicatorPressed(int row, Qt::KeyboardModifiers shift);
    void duplicateOnInsert();
    bool duplicateRecord(TDataSet &ds);
    void afterInsertHook(TDataSet &ds);
    void repaintTitles();

    bool m_lkpMode = false;
    bool m_lkpModeByFieldTag = true;
    QColor m_lkpColor = Qt::blue;
    TInterfaceMode m_interfaceMode = imOld;
    bool m_multiLineHeader = true;
    QPointer<TFFieldsInfo> m_fieldsInfo;
    bool m_readOnly = false;
    QSet<int> m_readOnlyColumns;
    std::unique_ptr<TGridMarkedRows> m_markedRows;
    std::unique_ptr<DataLink> m_dataLink;
    TFInplaceCkBox *m_checkBox;
    bool m_checkBoxAttached = false;
    QPointer<QWidget> m_editor;
    TDataSet::TDataSetNotifyEvent m_savedAfterInsert;
    bool m_afterInsertHooked = false;
    bool m_duplicated = false;
    Qt::KeyboardModifiers m_titleModifiers;
    QPoint m_lastMousePoint;
};
