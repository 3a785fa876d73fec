#pragma once

#include "app/dataforms/GridColumnDefs.h"
#include "app/dataforms/QFAbsDb.h"

#include <QList>

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QTabBar;
class QTabWidget;
class TdmM;
class TFDBGrid;
class TFTable;

using TPayrollColumn = TGridColumnDef;

// The frame the employee card and the monthly wage share: a record of the main table in the detail
// panel, its list on the first tab and one grid per child table on the others. Changing the tab first
// stores the table being left; entering a child's grid first stores the main record; while a child row
// is being edited the main record's controls are disabled. A tab shows the filled image while its child
// has something for the current record and the empty one otherwise.
class TfmMDetailForm : public TfmAbsDb
{
    Q_OBJECT
public:
    static constexpr int kImageFilled = 6;
    static constexpr int kImageEmpty = 7;

    TfmMDetailForm(TdmM &dm, TFTable &master, QWidget *parent = nullptr);
    ~TfmMDetailForm() override;

    TdmM &Module() const { return m_dm; }
    // Shows the tab's grid; false, and the tab stays, when the table being left cannot be stored.
    bool TabChange(int tab);
    int CurrentTab() const { return m_tab; }
    TFDBGrid *Grid(int tab) const { return m_grids.value(tab); }
    TFTable *TableOfTab(int tab) const { return m_tables.value(tab); }
    // The detail tab showing the table; -1 for another table, 0 for the main table.
    int TabOfTable(const TDataSet *table) const;

    int GetTabImageIndex(int tab) const override;
    TDataSource *GetActiveDataSource() const override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void FocusGridField(const TField *field) override;
    TForm *OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open) override;
    // The window keeps a colour of its own unless the user asks for the common one; its tabs and the
    // card's pages follow the window's colour.
    bool GetDefaultUseRootColors() const override { return false; }
    QColor GetDefaultColorForm() const override;
    void SetColorForm(const QColor &color) override;

protected:
    // Sets the list's columns (fields the table has) and names the first tab.
    void SetListColumns(const QString &caption, std::initializer_list<TPayrollColumn> columns);
    // A tab with a grid over a child table; the grid's columns are the fields the table has.
    TFDBGrid *AddDetailTab(const QString &caption, const char *gridName, TFTable &table,
                           std::initializer_list<TPayrollColumn> columns);
    // Whether the child of a tab has something for the current record.
    virtual bool TabHasRows(int tab) const;
    // The table a tab stores when it is left.
    virtual TFTable *TableLeftByTab(int tab) const { return TableOfTab(tab); }
    // What a tab shows; by default its grid alone.
    virtual void ShowTab(int tab);
    // The bank-account picker of a deduction row's firm into BaUcet, KodBanky and SpecSym of Table; true
    // when the key was handled (also when refused).
    bool PickDeductionAccount(TFTable &table, TFDBGrid &grid, const QString &refusalCaption);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Alt and a tab's underlined letter choose that tab of the window's own tab bars while the focus is
    // in the window, also where the main window's menus use the same letter.
    bool event(QEvent *event) override;
    // A tab bar whose tabs' letters the window answers.
    void AddPageBar(QTabBar *bar) { m_pageBars << bar; }
    // The pages of the record's card, whose tabs follow the window's colour.
    virtual QTabWidget *CardPages() const { return nullptr; }
    // The control the focus goes back to when the main record cannot be stored.
    virtual QWidget *CardFocus() const { return DetailPanel(); }
    // Whether the main record's controls follow the children's edits now.
    virtual bool CardFollowsChildren() const { return true; }
    void setTabQuietly(int tab);
    // The employees follow the company; the breakdown edits (feStredisko, feVykon, feZakazka) are
    // editable only where the company keeps cost centres, activities and jobs.
    void FollowCompanyBreakdown();
    // Hides the detail's captions of rows none of whose fields the tables have (a field the data module
    // calculates comes with its rules), so that no caption stands without a value.
    void HideRowsWithoutFields();

    TdmM &m_dm;
    TFTable &m_master;

private:
    void setCardEnabled(bool enabled);
    // Whether a row of a child table is being typed.
    bool childEdited() const;

    // The tab of the window's bars whose letter the key is; false when none.
    bool pageOfKey(const QKeyEvent &key, QTabBar *&bar, int &tab) const;

    QList<TFDBGrid *> m_grids;
    QList<QTabBar *> m_pageBars;
    QList<TFTable *> m_tables;
    bool m_switching = false;
    int m_tab = 0;
};

