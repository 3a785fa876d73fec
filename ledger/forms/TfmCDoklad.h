#pragma once

#include "app/dataforms/QFAbsDbNvg.h"
#include "ledger/forms/TfmZauctovani.h"

#include <QDate>

#include <functional>

class TDataSource;
class TFTable;
class TdmC;
class TFDBGrid;
class TTabSet;
class QTabBar;
class QTreeWidgetItem;

// The frame of the accounting document forms: the document series in the navigator, and below the
// header editor the list of documents, the items of a summary document and the document's posting
// page on the tabs of TabSet1; in the items area the item list, the item editor, the items of all
// documents and the item's posting page on the tabs of TabSet2. The rules are the data module's; the
// frame links the item table to what the tabs show, posts what is being left, offers the posting
// commands and remembers the date of the last edited document.
class TfmCDoklad : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    // The tables, the agenda letter of the series, the access entity and the posting pages' work
    // tables (document, item).
    struct TRowTab
    {
        QString Caption;
        int ItemsView = -1;
    };
    // The ItemsView of a tab that shows the form's own page (FormPage) over the current document.
    static constexpr int FormPageView = -2;
    struct TSetup
    {
        TFTable *Header = nullptr;
        TFTable *Items = nullptr;
        QString Agenda;
        int Entity = 0;
        QString WorkTable, WorkTableItems;
        QString DateField; // the remembered date's field
        // The field of a new document that takes the remembered date; empty: DateField itself.
        QString NewDateField;
        // The lower part's tabs in one row, for a form whose items have no tab set of their own: each
        // shows the list (ItemsView -1) or a view of the items (TabSet2's index: 0 the items, 1 the item
        // editor, 2 the items of all documents) or the form's own page (FormPageView); the posting tab
        // follows them, with the items' posting page or,
        // for a form whose items are not posted on their own, the document's. Empty: TabSet1
        // with the list and the items of a summary document (and the posting), the items' views in TabSet2.
        QList<TRowTab> Tabs = {};
        // The data sources of the tables, for a form over another module's tables (the invoices are the
        // stock module's); empty: the accounting module's own.
        std::function<TDataSource *(const TFTable *)> SourceOf = {};
        // The fields of a document's series and number, in the header and in its items.
        QString RadaField = QStringLiteral("DoklRada");
        QString CisloField = QStringLiteral("DoklCislo");
    };
    TfmCDoklad(TdmC &dm, TSetup setup, QWidget *parent = nullptr);
    ~TfmCDoklad() override;

    // Components of the lower part.
    QWidget *paPolozky;
    TFDBGrid *FDBGrid2;
    QScrollArea *paDetailPolozky;
    QWidget *paZauctovani;
    QWidget *paZauctovaniPolozky;
    TTabSet *TabSet2;
    QLabel *laPocPol;
    QLabel *dbPocPol;

    TdmC &dm() const { return m_dm; }
    TFTable &Header() const { return *m_setup.Header; }
    TFTable &Items() const { return *m_setup.Items; }
    // The data source of the header or the items table.
    TDataSource *SourceOf(const TFTable &table) const;
    // The posting pages; none in companies without double-entry books.
    TfmZauctovani *ZauctovaniPage() const { return m_page; }
    TfmZauctovani *ZauctovaniPagePolozky() const { return m_pagePolozky; }
    // The parent of the item editor's controls.
    QWidget *ItemDetailPanel() const { return m_itemDetail; }
    // The page a form fills with its own controls, shown by its tab of FormPageView.
    QWidget *FormPage() const { return m_formPage; }
    bool FormPageShown() const { return m_tab1 == kFormPageTab; }

    QDate RememberedDate() const { return m_rememberedDate; }
    int Tab1() const { return m_tab1; }
    int Tab2() const { return m_tab2; }
    // Switches the lower part; false when the record being left could not be saved.
    bool TabSet1Change(int newTab);
    bool TabSet2Change(int newTab);
    // The tab of the one row of a form without the items' tab set (TSetup::Tabs).
    bool TabChange(int newTab);
    int Tab() const;
    void ShowSeznam() { TabSet1Change(0); }
    void ShowPolozky() { TabSet1Change(1); }
    void ChangeGrid();

    // Posting commands.
    void Zauctovat(bool items, const QString &mode);
    void OpenDenik(bool items);
    virtual void OnZauctovaniChanged();
    void UpdateZauctovaniTabs();
    void UpdateSlozenyDoklState();
    void SetPolozkyEditable(bool editable);
    virtual void SetHlavickaEnabled(bool enabled);
    // The series of the selected navigator node; empty at the root.
    QString SelectedRada() const;
    // Selects the series' node, or the root for no series; false when there is none.
    bool SelectRada(const QString &rada);

    // Record templates: a document with its items, or one item of the current document.
    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;
    QString GetDefaultVzorName() const override;
    void SaveVzor(const QString &name, const QString &text) override;

    // Overrides of the bases.
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void UpdateMenuItems() override;
    // On the VAT columns of the header and the items the calculator offers the base and the VAT of an
    // amount at the record's VAT date; a chosen pair goes into the columns of its rate.
    bool EditFieldByKalkulacka(TField *field) override;
    void OnFirmaChanged() override;
    void TableChanged(TTable &table) override;
    int GetTabImageIndex(int tab) const override;
    // The balance in the status bar of the forms of money accounts, and the hint of its panel.
    int ZustatekPanel() const { return m_zustatekPanel; }
    virtual QString ZustatekText() const { return {}; }
    virtual QString ZustatekHint() const { return {}; }
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyAfterInsert(TDataSet &dataSet) override;
    void NotifyAfterDelete(TDataSet &dataSet) override;

protected:
    void InitAccessEntity() override;
    void OnActivate() override;
    void OnDbFormCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The form's own page has been shown over the current document.
    virtual void OnFormPageShown() {}
    // The forms of money accounts show their balance in a panel of the status bar.
    void AddZustatekPanel();
    void ShowZustatek();
    // Receipts minus expenditures of the table's amount column, of one series or (empty) of all.
    double PrijmyMinusVydaje(const char *table, const char *amount, const QString &rada) const;
    static QString FormatZustatek(double value);
    // Shows or hides the named controls, with the labels that caption them.
    void ShowNamed(std::initializer_list<const char *> names, bool visible);
    // The header's controls are locked while an item is edited.
    bool HeaderLocked() const;
    // Whether the VAT calculator may write the field (the header's only while it is not locked).
    virtual bool VatFieldWritable(const TField &field) const;
    // What the posting page binds of the header or of the items table.
    virtual TZauctovaniBinding ZauctovaniBinding(bool items) const;
    // A command of the form's functions, found by its name.
    QAction *AddCommand(const char *name, const QString &caption, const QString &hint, std::function<void()> run,
                        const QKeySequence &shortcut = {});
    void AddCommandSeparator();
    // Adds the posting commands to the form's functions (the agenda orders its own around them).
    void AddZauctovaniCommands();
    // Builds the posting pages when the open company keeps double-entry books.
    void CreateZauctovaniPages();
    QString AgendaCaption() const;
    // Agendas a household company does not keep close their window; true when it closes. A window still
    // in the making (Creating) closes once the current event is done.
    bool CloseInHousehold(bool creating);

private:
    void buildLowerPart();
    bool changeTab1(int newTab);
    void linkItems(int how); // 0 unlinked, 1 items of the document, 2 items of the series
    // The current item's series, number and key; empty without an item.
    QVariantList currentItemKey() const;
    // Stands on the item of Key again after the items were linked anew, and on its document first.
    void locateItem(const QVariantList &key, bool withDocument);
    bool navigChanging(QTreeWidgetItem *node);
    void redrawTabs();
    void setTabQuietly(QTabBar &tabs, int tab);
    void syncTabs();
    bool headerWithItemTab(int tab2) const;
    bool flat() const { return !m_setup.Tabs.isEmpty(); }
    // The series and number fields ("DoklRada;DoklCislo"), and with the item's key field.
    QString documentKey() const;
    QString itemKey() const;
    void showPocPol();
    void joinPageSources();
    void applyItemVzor(const QHash<QString, QString> &values);
    void withItemsOfDocument(const std::function<void()> &append);

    TdmC &m_dm;
    TSetup m_setup;
    static constexpr int kFormPageTab = 3; // m_tab1 of the form's own page
    QWidget *m_itemDetail = nullptr;
    QWidget *m_formPage = nullptr;
    TfmZauctovani *m_page = nullptr;
    TfmZauctovani *m_pagePolozky = nullptr;
    QDate m_rememberedDate;
    int m_tab1 = 0;
    int m_tab2 = 0;
    int m_previousTab2 = 0;
    bool m_switching = false;
    bool m_dbFormCreated = false;
    int m_selectedRada = 1;
    int m_zustatekPanel = -1;
};
