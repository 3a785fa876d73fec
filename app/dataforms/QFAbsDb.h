#pragma once

#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/EditClock.h"
#include "app/dataforms/FastSearch.h"
#include "app/dataforms/QFAbsMdiData.h"
#include "data/QGNotify.h"
#include "platform/db/TDataSet.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class TFDBGrid;
class TFTable;
class TFormPohledy;
class TPanelStatusBar;
class TTabSet;

// The window every agenda is: a detail panel of data controls above a grid of records, page tabs
// under the grid, a status bar and one record menu. It adds to the data form the view modes, the
// remembered layout and current record, the record menu with its commands, the fast search in the
// status bar, the status panels, row colours and the edit time limit.
//
// An agenda window puts its data sources in with AddDataSource (the first is the main one), its
// detail controls into DetailPanel(), and sets the grid's columns; everything else comes from here.
class TfmAbsDb : public TfmAbsMdiData, public TNotifyReceiver
{
    Q_OBJECT
public:
    enum ViewMode
    {
        vmDetail = 1,
        vmGrid = 2,
        vmForm = 3,
        vmList = 4,
        vmCombined = 5
    };

    explicit TfmAbsDb(QWidget *parent = nullptr);
    ~TfmAbsDb() override;

    // Components.
    QWidget *paTop;          // the detail panel
    QScrollArea *ScrollBox1; // holds the data controls
    QSplitter *Splitter1;
    QWidget *paGrid;
    TFDBGrid *FDBGrid1;
    TTabSet *TabSet1;
    QWidget *paStatusBar;
    TPanelStatusBar *StatusBar1;
    QWidget *paFastSearch;
    QLabel *laSearchFieldName;
    QLineEdit *edFastSearch;
    QProgressBar *ProgressBar1;
    QMenu *pmEditor;
    // The parent of the agenda's data controls.
    QWidget *DetailPanel() const { return m_detail; }
    QAction *MenuItem(const QString &name) const { return m_menuItems.value(name); }
    QMenu *SubMenu(const QString &name) const { return m_subMenus.value(name); }
    // The form's own function items ("&Funkce"): the agenda adds them here.
    QAction *AddFunction(const QString &caption, std::function<void()> run, const QKeySequence &shortcut = {});

    // View modes.
    QColor DefaultGridColor() const override { return m_defaultGridColor; }
    int GetViewMode() const { return m_viewMode; }
    virtual void SetViewMode(int mode);
    virtual int GetDefaultViewMode() const { return vmCombined; }
    int DetailHeight() const;
    int DefaultDetailHeight() const { return m_defaultHeight; }
    void SetDefaultDetailHeight(int height) { m_defaultHeight = height; }
    // A detail height at least the given one and enough to show the whole detail without a scroll bar.
    int FittedDetailHeight(int height) const;
    // A form width at least the given one and enough to show the whole detail.
    int FittedFormWidth(int width) const;
    // The width beside the detail panel (a navigator).
    virtual int DetailSideWidth() const { return 0; }
    // The default detail height, which the next combined view takes too.
    void SetSplitterPos(int height) { m_defaultHeight = m_rememberedHeight = height; }
    bool IsFormView() const;
    bool IsListView() const;
    bool IsDefaultSplit() const;

    // Hooks.
    virtual QWidget *FindFirstEditControl(const TField *field) const;
    virtual int GetTabImageIndex(int tab) const
    {
        (void)tab;
        return -1;
    }
    virtual QWidget *GetFirstTabControl() const;
    virtual void FocusGridOrFirstEdit();
    virtual void SwitchFocusPanel();
    virtual void FocusGridField(const TField *field);
    virtual void OnDbFormCreate() {}
    virtual void OnDbFormDestroy(int count) { (void)count; }
    virtual void WireDataControls();
    virtual void UpdateMenuItems();
    virtual void PreparePopupMenu();
    virtual void ExportData();
    virtual void ImportData();
    // What the CSV wizards offer for a table of the window; by default no check box and no required
    // field.
    virtual TCsvTableOptions CsvExportOptions(const TDataSet &table) const;
    virtual TCsvTableOptions CsvImportOptions(const TDataSet &table) const;
    virtual void PrintListing();
    virtual bool EditFieldByKalkulacka(TField *field);
    virtual void ShowFieldInfo();
    // Asked before a duplicated value overwrites a filled field (the data controls' handler).
    void DuplicateQuery(TField &field, const QVariant &value, bool &allowed);
    // Shows the submenu as a pop-up at a point of the form, right-aligned when asked; false when it
    // has no item to offer.
    bool PopupSubmenu(QMenu *submenu, const QPoint &point, bool rightAligned);
    bool PopupSubmenuAtCorner(const QString &submenuName);
    void PopupEditorMenuAtCorner();
    void RepaintStatusBar();
    QString GetIniSectionFirma() const;

    // Record commands of the menu (the main window's tool commands reach them too).
    void CmdNew();
    void CmdDelete();
    void CmdEdit();
    void CmdCancel();
    void CmdPostAndRefresh();
    void CmdMark();
    void CmdMarkAll();
    void CmdSort(int order);
    void CmdDuplicate();
    void CmdDefaultValue();
    void CmdToggleTabStop();
    void CmdToggleDuplication();
    void CmdFind();

    // Fast search.
    void StartFastSearch();
    void EndFastSearch(bool keep);
    bool FastSearchRunning() const { return m_fastSearch.running; }
    // The name under which the searches of a data source of the form are remembered.
    QString SearchSourceName(const TDataSource &source) const;
    TFastSearchCondition FastSearchConditionNow() const { return m_fastSearch.condition; }

    // Templates.
    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;
    QString GetDefaultVzorName() const override;
    void CreateVzor();
    void ChooseVzorToDelete();
    void RebuildVzoryMenu();
    // The main window's templates drop-down offers the templates of the active database window.
    void RefreshMainVzoryPopup();
    static QString AcceleratorPrefix(int index);

    // Views: none while the program-wide tables or a logged-on user are missing.
    TFormPohledy *Pohledy() const { return m_pohledy.get(); }
    void DoNastavitPohled(const QString &name);
    // One item per saved view in the views menu, the current one checked and named in the caption.
    void RefreshViewsMenu();
    // The caption the current view's name is added to.
    virtual QString CaptionBase() const { return BaseCaption(); }

    // Status bar.
    QString GetFilterHint() const;
    QString GetRightsHint() const;
    QString StatusPanel0Text() const;
    void StatusBarClick(int panel, const QPoint &point);
    void StatusBarDoubleClick(int panel);
    QWidget *CountWindow() const { return m_countWindow; }

    // The edit time limit. The clocks and the test for other users of the shared data can be replaced.
    void SetEditClockFactory(TEditClockFactory factory);
    std::function<bool()> OtherUsersShareData;
    void StartEditTimer();
    void StopEditTimer();
    bool EditTimerRunning() const { return m_editClock && m_editClock->Running(); }
    void EditTimerFired();

    // Overrides of the earlier bases.
    bool CanCloseByEscape() const override;
    void ChooseColorForm() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void UpdateState() override;
    void ApplyFormAccess() override;
    TDBGrid *GetGridOfDataSource(const TDataSource *dataSource) const override;
    void OnFirmaChanged() override;
    bool ExecCalculator() override;
    bool ExecValueList() override;
    bool HasBasicReport() const override { return true; }
    void PreviewBasicReport() override;
    void PrintBasicReport() override;
    void BeginChoice(TfmAbsMdiData *requester) override;
    void ConfirmChoice() override;
    void ResetChoice() override;
    void LockEditControls() override;
    void RefreshStatus() override;

    // The data-source notifications.
    QString NotifyName() const override { return objectName(); }
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;

Q_SIGNALS:
    // The saved views or the current one changed (the view manager follows them).
    void viewsChanged();

protected:
    // A page embedded in the window with a grid over a table of its own (a document's posting lines):
    // the grid gets the window's record menu and colours, its corner works as the window's grid's, and
    // moving between its columns describes the column's field in the status bar. Its table stays the
    // page's: the window's record notifications, refresh and views are for the window's own records.
    void AdoptPageGrid(TFDBGrid *grid);

    void FormCreate() override;
    void OnDestroy() override;
    void OnActivate() override;
    void OnCloseQuery(bool &canClose) override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The question asked when the edit limit ran out; returns mrIgnore, mrYes or mrCancel and whether
    // the countdown ran out.
    virtual int AskAbortEdit(bool &timedOut);
    // The calculator started on a value; 1 and the result on OK.
    virtual int RunCalculator(double &result, double initialValue);
    // A form's own colour of a grid cell, set before the common colouring (rows outside the period,
    // the marked row) is applied over it.
    virtual void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, struct TCellColors &colors)
    {
        (void)grid, (void)dataRow, (void)selected, (void)colors;
    }
    // The fields a record template leaves as they are (upper case): the primary key's.
    virtual QStringList VzorKeptFields() const;

private:
    void DropUndecidedEdits();
    void buildLayout();
    void buildMenu();
    void buildStatusBar();
    void bindGridEvents(TFDBGrid *grid);
    // The upper-left cell: with Shift it switches the grid's multi-line titles, else it edits the view.
    void bindGridCorner(TFDBGrid *grid);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut,
                     std::function<void()> run);
    QMenu *addSubMenu(QMenu *menu, const QString &name, const QString &caption);
    void runGuarded(const std::function<void()> &command);
    // One item per template, each applying it to this window.
    void addVzorItems(QMenu &menu);
    void runRegistered(const QString &command, const QString &argument = {});
    void fastSearchTextChanged();
    bool fastSearchKey(int key);
    void layoutFastSearch();
    void drawStatusPanel(QPainter &painter, int panel, const QRect &rect);
    QString statusPanelHint(int panel, Qt::CursorShape &cursor);
    void gridCellColor(TFDBGrid &grid, int dataRow, bool selected, struct TCellColors &colors);
    // Whether the record at a position of the table lies in the processed period; remembered per
    // row until the table's records or order change.
    bool rowInPeriod(TFTable &table, int position);
    void saveTablePosition(TExIniFile &ini);
    void loadTablePosition(TExIniFile &ini);
    TFTable *activeTable() const;
    bool usable(TField *field) const;

    QWidget *m_detail;
    QHash<QString, QAction *> m_menuItems;
    QHash<QString, QMenu *> m_subMenus;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    std::vector<TNotifyEvents *> m_sharedNotifiers; // owned by the data module
    int m_viewMode = vmCombined;
    int m_defaultHeight = -1;
    int m_rememberedHeight = -1;
    bool m_destroying = false;
    bool m_controlsWired = false; // the grids and edits of the design have their events
    QPointer<QWidget> m_countWindow;
    struct PeriodRows
    {
        quint64 orderVersion = 0;
        QHash<int, bool> inPeriod; // by position
    };
    QHash<const TFTable *, PeriodRows> m_periodRows;
    QColor m_defaultGridColor;

    struct FastSearchState
    {
        bool running = false;
        bool suppress = false;
        TDataSet *dataSet = nullptr;
        TDataSource *source = nullptr;
        TBookmark start;
        QString fieldName;
        QString startText;
        TFastSearchCondition condition;
        QPointer<QWidget> previousControl;
    } m_fastSearch;

    TEditClockFactory m_clockFactory;
    std::unique_ptr<TEditClock> m_editClock;
    std::unique_ptr<TFormPohledy> m_pohledy;
    QList<QAction *> m_viewItems;
};
