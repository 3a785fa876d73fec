#pragma once

#include "app/dataforms/GridColumnDefs.h"
#include "app/dataforms/QFAbsDb.h"

#include <QList>
#include <QStringList>

#include <initializer_list>
#include <span>

class QStackedWidget;
class QTabBar;
class TdmJ;
class TFDBEdit;
class TFDBGrid;
class TFTable;

// A detail table whose CSV export and import are offered for the current asset: the check boxes' texts.
struct TDetailCsv
{
    TFTable *TdmJ::*Table;
    const char *Export;
    const char *Import;
};

using TAssetColumn = TGridColumnDef;

// The frame the three asset registers share: the card of the current row above, below it the list of
// rows and one grid per detail table on the tabs of TabSet1, and on the card's right a set of pages
// chosen by TabSet2. The details follow their row only while a detail tab is shown (the list scrolls
// without reloading them); entering a detail's grid stores the row first, and when that is refused the
// focus goes back to the card. A detail tab shows the filled image while the row counts rows of it and
// the empty one otherwise. Tabs and pages of double-entry books only are hidden elsewhere, and follow a
// company switch without reopening the window.
class TfmJRegisterForm : public TfmAbsDb
{
    Q_OBJECT
public:
    static constexpr int kImageFilled = 6;
    static constexpr int kImageEmpty = 7;

    TfmJRegisterForm(TdmJ &dm, TFTable &master, QWidget *parent = nullptr);
    ~TfmJRegisterForm() override;

    TdmJ &Module() const { return m_dm; }
    TFTable &Master() const { return m_master; }

    // The tab of TabSet1 shown (0 the list); false when the table being left cannot be stored.
    bool TabChange(int tab);
    int CurrentTab() const { return m_tab; }
    TFDBGrid *Grid(int tab) const { return m_grids.value(tab); }
    int TabCount() const { return int(m_grids.size()); }
    bool IsTabShown(int tab) const;

    // The page of the card shown; Enter in a page's last edit goes on to the next shown page.
    void ShowPage(int page);
    int CurrentPage() const;
    QWidget *Page(int page) const { return m_pages.value(page); }
    bool IsPageShown(int page) const;
    int NextShownPage(int page) const;
    QTabBar *PageTabs() const { return m_pageTabs; }
    QString PageTitle() const;

    // Whether the company keeps double-entry books now.
    static bool DoubleEntry();

    int GetTabImageIndex(int tab) const override;
    TDataSource *GetActiveDataSource() const override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void FocusGridField(const TField *field) override;
    TForm *OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open) override;
    void OnFirmaChanged() override;
    // The registers keep their own colour, not the users' root colours; a display of 256 colours or fewer
    // gets the button face instead.
    bool GetDefaultUseRootColors() const override { return false; }
    QColor GetDefaultColorForm() const override;

protected:
    friend class TAssetCard;

    void SetListColumns(std::initializer_list<TAssetColumn> columns);
    // A tab with a grid over a detail table whose rows the master counts in CountField.
    TFDBGrid *AddDetailTab(const QString &caption, const char *gridName, TFTable &table, const char *countField,
                           std::initializer_list<TAssetColumn> columns);
    void SetTabShown(int tab, bool shown);

    // The card: the page tabs and their stack, which the window places; then the pages, each titled,
    // with the edit that gets the focus when it is shown.
    void CreatePages(QWidget *parent);
    QWidget *AddPage(const QString &tabCaption, const QString &title, const char *panelName);
    void SetPageFocus(int page, const char *editName);
    void SetPageShown(int page, bool shown);
    QStackedWidget *PageStack() const { return m_pageStack; }

    // Enter in the edit goes on to the page (or the next one shown) when Condition holds (always without one).
    void EnterGoesToPage(const char *editName, int page, std::function<bool()> condition = {});
    // The note texts completed from the standard texts while typed, a new one added on Enter.
    void OfferStandardTexts(std::initializer_list<const char *> editNames);
    TFDBEdit *Edit(const char *name) const;

    // The details' link to their row.
    virtual void LinkDetails(bool linked) = 0;
    // The value the field-default command proposes for a field of the window's tables.
    virtual QVariant DefaultValue(const TField &field) = 0;
    // The window's parts of double-entry books: shown or hidden for the company open now.
    virtual void FollowCompany(bool doubleEntry) = 0;
    // The window's own colour; by default the framework's.
    virtual QColor DesignColor() const { return TfmAbsDb::GetDefaultColorForm(); }
    // The first card edit, which gets the focus when a new row starts and when the row cannot be stored.
    virtual QWidget *CardFocus() const;
    // The CSV wizards' check box for a detail table of the list (none for another table): the export of every
    // asset's rows (Kind names the register, "dlouhodobého" or "leasingového"), the import into the current
    // asset only (offered only while the details are linked when LinkedOnly).
    TCsvTableOptions DetailCsvExport(const TDataSet &table, std::span<const TDetailCsv> details,
                                     const char *kind, bool ticked) const;
    TCsvTableOptions DetailCsvImport(const TDataSet &table, std::span<const TDetailCsv> details,
                                     bool linkedOnly) const;
    // Wires the default values of the grids and edits; call once the card is built.
    void WireDefaults();
    // While a command of the window holds the row under its lock (a run over its details), entering a
    // detail's grid does not store the row.
    void SetBusy(bool busy) { m_busy = busy; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    TdmJ &m_dm;
    TFTable &m_master;

private:
    void setTabQuietly(int tab);
    void applyDefault(TField &field);

    QList<TFDBGrid *> m_grids;
    QList<TFTable *> m_tables;
    QStringList m_countFields;
    QTabBar *m_pageTabs = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    QList<QWidget *> m_pages;
    QStringList m_pageTitles;
    QList<QByteArray> m_pageFocus;
    bool m_switching = false;
    bool m_busy = false;
    int m_tab = 0;
};

