/*
 * Runs the window of a document agenda: a header table in the upper grid and an item table below
 * it, switched by two rows of tabs or, in a flat form, by a single row. The current view lives in
 * m_tab1 and m_tab2, and the tab bars are set from these under m_switching so that no second
 * change starts. A view change first saves pending records, then relinks the items to the header,
 * the series navigator or nothing, and last shows the matching widgets and enables or locks the
 * header editor. The posting pages are made apart from the constructor, and their sources join the
 * window once OnDbFormCreate has run. Notifications from the tables keep the tab icons, balance,
 * posting pages and field locks in step with the current record.
 */
#include "ledger/forms/TfmCDoklad.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/forms/VatCalculator.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Shared by SaveToIni and LoadFromIni: changing it makes an already stored date unreadable, and
// LoadFromIni then falls back to today.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Saves a record being edited; true when nothing is left unsaved.
bool postIfEditing(TDataSet &dataSet)
{
    // A closed table or one merely browsed counts as saved; TryPostDataSet runs just for an open
    // edit or insert, and its result decides whether the caller may go on.
    return !dataSet.Active() || !IsEditing(dataSet) || TryPostDataSet(dataSet);
}

} // namespace

// Sets up both tables, the navigator and the tab rows. The posting tabs are not added here, since
// they depend on the open company and the user's rights; UpdateZauctovaniTabs appends them later.
TfmCDoklad::TfmCDoklad(TdmC &dm, TSetup setup, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
    , m_setup(std::move(setup))
{
    // Comes first because FDBGrid2, TabSet2, paPolozky and paZauctovani, all used further down,
    // are created in it.
    buildLowerPart();
    // The items start without a master; linkItems gives them one when a view of the items is
    // opened.
    Items().SetMasterSource(nullptr);
    AddDataSource(SourceOf(Header()));
    AddDataSource(SourceOf(Items()));
    FDBGrid2->SetDataSource(SourceOf(Items()));
    PrepareNavigRady(*this, dm.dmL());
    // A false result from navigChanging keeps the navigator on its present node, for example while
    // a record cannot be saved.
    twNavig->OnChanging = [this](QTreeWidgetItem *node) { return navigChanging(node); };
    connect(twNavig, &TObjectTree::nodeChanged, this, [this] {
        if (!IsLoadingOrDestroying())
            ShowZustatek();
    });
    FillNavigRadyForAgenda(*this, m_setup.Agenda);

    // In a flat form the captions come from the setup and Tab and TabChange translate between tab
    // index and view. Otherwise the index is the view itself: 0 the list, 1 the items, and 2 the
    // posting tab once it is added.
    if (flat()) {
        for (const TRowTab &tab : m_setup.Tabs)
            TabSet1->addTab(tab.Caption);
    } else {
        TabSet1->addTab(QStringLiteral("&Seznam"));
        TabSet1->addTab(QStringLiteral("&Položky souhrnného dokladu"));
    }
    TabSet1->show();
    // Connected after the tabs are in place, because QTabBar reports a current tab as soon as the
    // first one is added. An index below zero means an empty row and is ignored.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_switching || tab < 0)
            return;
        if (flat())
            TabChange(tab);
        else
            TabSet1Change(tab);
    });
    for (const char *caption : {"Polo&žky", "Deta&il položky", "Položky v&šech dokladů"})
        TabSet2->addTab(QString::fromUtf8(caption));
    connect(TabSet2, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_switching && tab >= 0)
            TabSet2Change(tab);
    });
    // Icon by index in the lower row. Tab 1 tells a document with items (8) from one without (9);
    // tab 3 shows the current item's posting state, where "A" gives 15, "R" gives 11 and other
    // values 12.
    TabSet2->OnGetImageIndex = [this](int tab) {
        if (tab == 1)
            return Header().Active() && Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0 ? 8 : 9;
        if (tab == 2)
            return 10;
        if (tab == 3 && Items().Active() && !Items().IsEmpty()) {
            const QString posted = Items().FieldByName(QStringLiteral("Uctovano"))->AsString();
            return posted == u"A" ? 15 : posted == u"R" ? 11 : 12;
        }
        return -1;
    };
    // Lets eventFilter see the focus entering the item grid, which is the moment the header has to
    // be saved.
    FDBGrid2->installEventFilter(this);
    TabSet2->setVisible(!flat());
    // The window opens on the document list, so the item and posting parts stay hidden until
    // changeTab1 shows them.
    paPolozky->hide();
    paZauctovani->hide();
}

TfmCDoklad::~TfmCDoklad()
{
    // The view of all documents' items leaves the table read-only; it is made writable again
    // before the window lets go of it.
    if (Items().Active() && Items().ReadOnly())
        SetPolozkyEditable(true);
    // A line still open here was never confirmed (the close question saved or dropped what was pending);
    // changing the order would post it and ask while the window is half gone.
    if (Items().State() == dsEdit || Items().State() == dsInsert)
        Items().Cancel();
    // Order and link are state of the table, not of the window, so they are cleared for its next
    // user. This follows the Cancel above, since a change of order would post an open line.
    Items().SetIndexName(QString());
    Items().SetMasterSource(nullptr);
    Items().SetMasterFields(QString());
    // The documents outlive the window: they must not keep following its series navigator.
    if (Header().MasterSource() == NavigatorSource()) {
        Header().SetMasterSource(nullptr);
        Header().SetMasterFields(QString());
    }
}

// Builds the parts that share paGrid with the document list. They are stacked in one layout with
// equal stretch, and changeTab1 shows one of them at a time, so the visible one takes the whole
// space.
void TfmCDoklad::buildLowerPart()
{
    // The cast is unchecked: the base form has to give paGrid a QVBoxLayout, or the insertions
    // below work on the wrong type.
    auto *gridLayout = static_cast<QVBoxLayout *>(paGrid->layout());
    paPolozky = new QWidget(paGrid);
    paPolozky->setObjectName(QStringLiteral("paPolozky"));
    auto *itemsLayout = new QVBoxLayout(paPolozky);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(0);
    FDBGrid2 = new TFDBGrid(paPolozky);
    FDBGrid2->setObjectName(QStringLiteral("FDBGrid2"));
    paDetailPolozky = new QScrollArea(paPolozky);
    paDetailPolozky->setObjectName(QStringLiteral("paDetailPolozky"));
    paDetailPolozky->setWidgetResizable(true);
    paDetailPolozky->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands it over to the scroll area, which then owns
    // and deletes it.
    m_itemDetail = new QWidget;
    m_itemDetail->setObjectName(QStringLiteral("paDetailPolozkyEdits"));
    paDetailPolozky->setWidget(m_itemDetail);
    paDetailPolozky->hide();
    paZauctovaniPolozky = new QWidget(paPolozky);
    paZauctovaniPolozky->setObjectName(QStringLiteral("paZauctovaniPolozky"));
    // A layout constructed with a widget installs itself there, so the pointer need not be kept;
    // it is reached through layout() afterwards.
    new QVBoxLayout(paZauctovaniPolozky);
    paZauctovaniPolozky->layout()->setContentsMargins(0, 0, 0, 0);
    paZauctovaniPolozky->hide();
    TabSet2 = new TTabSet(paPolozky);
    TabSet2->setObjectName(QStringLiteral("TabSet2"));
    // Item grid, item editor and item posting page occupy the same place above the tab row;
    // TabSet2Change shows one and hides the other two.
    itemsLayout->addWidget(FDBGrid2, 1);
    itemsLayout->addWidget(paDetailPolozky, 1);
    itemsLayout->addWidget(paZauctovaniPolozky, 1);
    itemsLayout->addWidget(TabSet2);
    paZauctovani = new QWidget(paGrid);
    paZauctovani->setObjectName(QStringLiteral("paZauctovani"));
    new QVBoxLayout(paZauctovani);
    paZauctovani->layout()->setContentsMargins(0, 0, 0, 0);
    m_formPage = new QWidget(paGrid);
    m_formPage->setObjectName(QStringLiteral("paFormPage"));
    m_formPage->hide();
    // Positions 1 to 3 leave index 0 to what the base form has already placed in the layout.
    gridLayout->insertWidget(1, paPolozky, 1);
    gridLayout->insertWidget(2, paZauctovani, 1);
    gridLayout->insertWidget(3, m_formPage, 1);

    laPocPol = new QLabel(QStringLiteral(" Položek  "), DetailPanel());
    laPocPol->setObjectName(QStringLiteral("laPocPol"));
    dbPocPol = new QLabel(DetailPanel());
    dbPocPol->setObjectName(QStringLiteral("dbPocPol"));
    // Both labels stay hidden until showPocPol finds a document with a count above zero.
    laPocPol->hide();
    dbPocPol->hide();
}

void TfmCDoklad::InitAccessEntity()
{
    // The same entity id is used in UpdateZauctovaniTabs to ask for the posting right, so both
    // follow the one set in the setup.
    SetAccessEntity(AccessRoot().FindById(m_setup.Entity));
}

QString TfmCDoklad::AgendaCaption() const
{
    return BaseCaption();
}

// An empty result means a node without a series, such as the root; linkItems and ApplyVzorText
// treat it as "no particular series".
QString TfmCDoklad::SelectedRada() const
{
    return NavigRadaOf(*this, twNavig->currentItem());
}

// Moves the navigator to a series and reports whether it got there. The current item is read back
// after the move because navigChanging may refuse it, so false can mean an unknown series or a
// refused change.
bool TfmCDoklad::SelectRada(const QString &rada)
{
    // no series: the root, the documents of every series
    if (rada.isEmpty()) {
        QTreeWidgetItem *root = twNavig->topLevelItemCount() > 0 ? twNavig->topLevelItem(0) : nullptr;
        if (root)
            twNavig->setCurrentItem(root);
        return root && twNavig->currentItem() == root;
    }
    for (QTreeWidgetItem *node : twNavig->AllNodes())
        if (!rada.isEmpty() && NavigRadaOf(*this, node) == rada) {
            twNavig->setCurrentItem(node);
            return twNavig->currentItem() == node;
        }
    return false;
}

// --- posting pages

TZauctovaniBinding TfmCDoklad::ZauctovaniBinding(bool items) const
{
    // Tells a posting page which fields of the source table to read. Header and items use the same
    // field names; they differ in the table, the work table and the extra key Klic.
    TZauctovaniBinding b;
    b.Source = items ? &Items() : &Header();
    b.Agenda = m_setup.Agenda;
    b.DoklRada = QStringLiteral("DoklRada");
    b.DoklCislo = QStringLiteral("DoklCislo");
    // A document is identified by series and number alone, so Klic stays unset for the header
    // page.
    if (items)
        b.Klic = QStringLiteral("Klic");
    b.KdyUcPripad = QStringLiteral("KdyUcPripad");
    b.DoklSRada = QStringLiteral("DoklSRada");
    b.DoklSCislo = QStringLiteral("DoklSCislo");
    b.TypDokladuS = QStringLiteral("TypDokladuS");
    b.VarSym = QStringLiteral("VarSym");
    b.ParZnak = QStringLiteral("ParZnak");
    b.Druh = QStringLiteral("Druh");
    b.Firma = QStringLiteral("Firma");
    b.UcetMD = QStringLiteral("UcetMD");
    b.UcetD = QStringLiteral("UcetD");
    b.Castka = QStringLiteral("CastkaVlastni");
    b.Stredisko = QStringLiteral("Stredisko");
    b.Vykon = QStringLiteral("Vykon");
    b.Zakazka = QStringLiteral("Zakazka");
    b.Text = QStringLiteral("Text");
    b.Poznamka = QStringLiteral("Poznamka");
    b.WorkTableName = items ? m_setup.WorkTableItems : m_setup.WorkTable;
    return b;
}

// Makes the posting pages for an open IsPU company and otherwise leaves the window without them.
// It may be called again: a page that exists is kept, and one missing is made if its work table is
// named.
void TfmCDoklad::CreateZauctovaniPages()
{
    if (!IsFirmaOpen() || !CurrentFirma()->IsPU())
        return;
    // A form whose documents are not posted themselves (only their items are) names no document work
    // table, one whose items are not posted on their own none of the items.
    if (!m_page && !m_setup.WorkTable.isEmpty()) {
        m_page = new TfmZauctovani(m_dm, ZauctovaniBinding(false), AgendaCaption(), paZauctovani);
        paZauctovani->layout()->addWidget(m_page);
    }
    if (!m_pagePolozky && !m_setup.WorkTableItems.isEmpty()) {
        m_pagePolozky = new TfmZauctovani(m_dm, ZauctovaniBinding(true), AgendaCaption(), paZauctovaniPolozky);
        paZauctovaniPolozky->layout()->addWidget(m_pagePolozky);
    }
    // Either page may be absent, hence the null check. The callbacks tie a page back to this
    // window: a change in one reloads both, and a double click returns to the document list.
    for (TfmZauctovani *page : {m_page, m_pagePolozky}) {
        if (!page)
            continue;
        AdoptPageGrid(page->FDBGridZauctovani);
        page->OnZauctovaniChanged = [this] { OnZauctovaniChanged(); };
        page->OnGridDblClick = [this] { TabSet1Change(0); };
    }
    // Has no effect before OnDbFormCreate; pages made that early are joined from there.
    joinPageSources();
}

void TfmCDoklad::OnDbFormCreate()
{
    TfmAbsDbNvg::OnDbFormCreate();
    // Set after the base has run, and before joinPageSources, which returns at once while the flag
    // is false.
    m_dbFormCreated = true;
    joinPageSources();
}

// The pages' tables stand among the window's data, so that its commands, views and its question about
// unsaved changes reach them; they join once the window has joined its own tables' notifications: a
// page follows its own table, which is made anew with each company, and a move in it is no move of the
// window's records.
void TfmCDoklad::joinPageSources()
{
    if (!m_dbFormCreated)
        return;
    // The check against DataSources keeps a source from being added twice, since this runs both
    // after page creation and from OnDbFormCreate.
    for (TfmZauctovani *page : {m_page, m_pagePolozky})
        if (page && !DataSources().contains(page->dsZauctovani()))
            AddDataSource(page->dsZauctovani());
}

// Reloads both pages, shown or not, and repaints the tab icons, which are read from the current
// records' posting state.
void TfmCDoklad::OnZauctovaniChanged()
{
    for (TfmZauctovani *page : {m_page, m_pagePolozky})
        if (page)
            page->LoadZauctovani();
    redrawTabs();
}

// Adds or removes the posting tabs to suit the company, the pages made and the user's right. A
// view whose tab is about to go is left first, so that m_tab1 and m_tab2 do not point at a tab
// that no longer exists.
void TfmCDoklad::UpdateZauctovaniTabs()
{
    // Four conditions together: a company is open, it is IsPU, at least one page exists and the
    // user holds frPosting for this entity. Losing one of them takes the tabs away.
    const bool posting = IsFirmaOpen() && CurrentFirma()->IsPU() && (m_page || m_pagePolozky) &&
                         CurrentUser().HasRight(m_setup.Entity, frPosting);
    if (flat()) {
        // one row: the items' posting tab follows the others
        const int withPosting = int(m_setup.Tabs.size()) + 1;
        // With three tabs in the setup withPosting is 4: a count of 3 means the posting tab is
        // missing, a count of 4 that it stands at index 3.
        if (posting && TabSet1->count() < withPosting) {
            m_switching = true;
            TabSet1->addTab(QStringLiteral("&Zaúčtování"));
            m_switching = false;
        } else if (!posting && TabSet1->count() == withPosting) {
            if (Tab() == withPosting - 1)
                TabChange(0);
            // Removing a tab can move the current index and emit currentChanged; m_switching keeps
            // that from being taken for a user's choice.
            m_switching = true;
            TabSet1->removeTab(withPosting - 1);
            m_switching = false;
        }
        if (posting)
            OnZauctovaniChanged();
        return;
    }
    // An agenda that does not post has no posting tabs to add or take away.
    if (m_setup.WorkTable.isEmpty())
        return;
    if (posting) {
        // Three tabs in the upper row mean list, items and posting. The lower row gains and loses
        // its fourth tab in the same blocks, so this one count speaks for both rows.
        if (TabSet1->count() != 3) {
            m_switching = true;
            TabSet1->addTab(QStringLiteral("&Zaúčtování"));
            TabSet2->addTab(QStringLiteral("Za&účtování položky"));
            m_switching = false;
        }
        OnZauctovaniChanged();
    } else if (TabSet1->count() == 3) {
        // Leaving the document's posting page also resets m_tab2 to 0, so the next test concerns a
        // window showing the items' posting page.
        if (m_tab1 == 2)
            TabSet1Change(0);
        if (m_tab2 == 3)
            TabSet2Change(0);
        m_switching = true;
        TabSet1->removeTab(2);
        TabSet2->removeTab(3);
        m_switching = false;
    }
}

void TfmCDoklad::redrawTabs()
{
    TabSet1->update();
    TabSet2->update();
}

// The tab bar asks while the frame is being built too, before a form with one row of tabs can answer for
// its own tabs: such a form's documents need not have the fields these icons read.
int TfmCDoklad::GetTabImageIndex(int tab) const
{
    if (flat() || !Header().Active() || Header().IsEmpty())
        return -1;
    if (tab == 1) {
        // Looked up with FindField because an agenda may have no SlozenyDokl; its documents then
        // get the icon of a plain document, 7.
        const TField *slozeny = Header().FindField(QStringLiteral("SlozenyDokl"));
        return slozeny && slozeny->AsBoolean() ? 6 : 7;
    }
    const TField *uctovano = Header().FindField(QStringLiteral("Uctovano"));
    if (tab == 2 && uctovano) {
        const QString posted = uctovano->AsString();
        return posted == u"A" ? 15 : posted == u"R" ? 11 : 12;
    }
    return -1;
}

// A source function in the setup takes precedence over the data module, for forms whose tables
// have sources of their own.
TDataSource *TfmCDoklad::SourceOf(const TFTable &table) const
{
    return m_setup.SourceOf ? m_setup.SourceOf(&table) : m_dm.DataSourceOf(&table);
}

// Serves both as the field list for Locate and as the master fields of the items. With the fields
// DoklRada and DoklCislo it gives "DoklRada;DoklCislo".
QString TfmCDoklad::documentKey() const
{
    return m_setup.RadaField + u';' + m_setup.CisloField;
}

// The order series, number, Klic has to match the values built by currentItemKey and taken apart
// by locateItem.
QString TfmCDoklad::itemKey() const
{
    return documentKey() + QStringLiteral(";Klic");
}

// --- the lower part

void TfmCDoklad::linkItems(int how)
{
    // The argument picks the master: 1 the current document, 2 the series selected in the
    // navigator, other values none. With 2 and no series selected the items stay unlinked, so
    // lines of all series show.
    TDataSource *master = nullptr;
    QString fields;
    if (how == 1) {
        master = SourceOf(Header());
        fields = documentKey();
    } else if (how == 2 && !SelectedRada().isEmpty()) {
        master = NavigatorSource();
        fields = QStringLiteral("Rada");
    }
    // An unchanged link is left alone. A caller that needs the link set afresh therefore calls
    // linkItems(0) first, as the view of all documents does.
    if (Items().MasterSource() == master && Items().MasterFields() == fields)
        return;
    // the fields of one master are never set against the other
    if (Items().MasterSource() && master)
        SetTableMaster(Items(), nullptr, QString());
    SetTableMaster(Items(), master, fields);
}

// Remembers the current line by value, so it can be found again after the link or order changes.
// An empty list means there is no line, and locateItem then does nothing.
QVariantList TfmCDoklad::currentItemKey() const
{
    if (!Items().Active() || Items().IsEmpty())
        return {};
    return {Items().FieldByName(m_setup.RadaField)->Value(), Items().FieldByName(m_setup.CisloField)->Value(),
            Items().FieldByName(QStringLiteral("Klic"))->Value()};
}

// Goes back to a remembered line. A null series, as on a line without a document, is not searched
// for.
void TfmCDoklad::locateItem(const QVariantList &key, bool withDocument)
{
    if (key.isEmpty() || key[0].isNull())
        return;
    // The header moves first: items linked to it contain the wanted line only after its document
    // has become current.
    if (withDocument)
        Header().Locate(documentKey(), QVariantList{key[0], key[1]});
    Items().Locate(itemKey(), key);
}

// The tab shown without running the tab change again.
void TfmCDoklad::setTabQuietly(QTabBar &tabs, int tab)
{
    // The flag is cleared afterwards, not restored, so this must not be called from inside a block
    // that still relies on m_switching being set.
    m_switching = true;
    tabs.setCurrentIndex(tab);
    m_switching = false;
}

bool TfmCDoklad::TabSet1Change(int newTab)
{
    return changeTab1(newTab);
}

// Changes the upper view. It returns false and leaves the view as it was when a pending record
// cannot be saved; during loading and destruction it does nothing and reports success.
bool TfmCDoklad::changeTab1(int newTab)
{
    if (IsLoadingOrDestroying())
        return true;
    // A clicked tab bar has already moved, while m_tab1 and m_tab2 still hold the old view;
    // syncTabs puts the bars back to it.
    const auto revert = [this] {
        syncTabs();
        return false;
    };
    // The header is saved before the items and both before the posting pages, and the first
    // failure stops the change before links or widgets are touched.
    if (!postIfEditing(Header()) || !postIfEditing(Items()))
        return revert();
    if (m_page && !postIfEditing(m_page->taZauctovani()))
        return revert();
    if (m_pagePolozky && !postIfEditing(m_pagePolozky->taZauctovani()))
        return revert();
    // Leaving the items of all documents: the header is moved to the document of the current line.
    // If the user stood on a line of document 12, the list or the item view opens on document 12,
    // not on the one current before.
    if (const QVariantList key = currentItemKey(); m_tab1 == 1 && m_tab2 == 2 && !key.isEmpty()) {
        Items().SetIndexName(QString());
        linkItems(0);
        locateItem(key, true);
    } else {
        linkItems(0);
    }
    // Away from the items the lower row returns to its first tab. TabChange relies on this: after
    // entering the items part m_tab2 is 0.
    if (newTab != 1) {
        setTabQuietly(*TabSet2, 0);
        m_tab2 = 0;
    }
    // The four parts are tested against the same number, so at most one is visible.
    FDBGrid1->setVisible(newTab == 0);
    paPolozky->setVisible(newTab == 1);
    paZauctovani->setVisible(newTab == 2);
    m_formPage->setVisible(newTab == kFormPageTab);
    // Takes back the read-only state that the view of all documents may have left on the items.
    if (newTab == 0) {
        SetPolozkyEditable(true);
        FDBGrid1->setFocus();
    } else if (newTab == 1) {
        // The order is reset before linking, so that the link by document key does not meet an
        // index chosen in another view.
        Items().SetIndexName(QString());
        linkItems(1);
        FDBGrid2->setVisible(true);
        paDetailPolozky->setVisible(false);
        paZauctovaniPolozky->setVisible(false);
        if (m_pagePolozky)
            m_pagePolozky->LoadZauctovani();
        FDBGrid2->setFocus();
    } else if (newTab == 2 && m_page) {
        m_page->LoadZauctovani();
        m_page->FDBGridZauctovani->setFocus();
    }
    SetHlavickaEnabled(true);
    // Recorded once the widgets are in place. OnFormPageShown is called after it and so already
    // sees the new view.
    m_tab1 = newTab;
    syncTabs();
    if (newTab == kFormPageTab)
        OnFormPageShown();
    RefreshStatus();
    return true;
}

// Changes the view within the items part, under the same terms as changeTab1: a record that cannot
// be saved keeps the old view and gives false.
bool TfmCDoklad::TabSet2Change(int newTab)
{
    if (IsLoadingOrDestroying())
        return true;
    const auto revert = [this] {
        syncTabs();
        return false;
    };
    if (!postIfEditing(Items()))
        return revert();
    // The items' posting page is asked to save just when it is the view being left.
    if (m_tab2 == 3 && m_pagePolozky && !postIfEditing(m_pagePolozky->taZauctovani()))
        return revert();
    // Kept until after the switch because relink has to know which view the items come from.
    m_previousTab2 = m_tab2;
    // Links the items to the current document again while holding the current line. The key is
    // read first, since relinking moves the cursor; coming from all documents, the header is moved
    // to the line's document too.
    const auto relink = [this] {
        const QVariantList key = currentItemKey();
        if (m_previousTab2 == 2)
            Items().SetIndexName(QString());
        linkItems(1);
        locateItem(key, m_previousTab2 == 2);
        SetPolozkyEditable(true);
    };
    switch (newTab) {
    case 0:
        // Between the item list and the item editor the link is already right, so a step from 1 to
        // 0 keeps the cursor and just swaps widgets.
        if (m_previousTab2 != 1)
            relink();
        SetHlavickaEnabled(true);
        FDBGrid2->show();
        paDetailPolozky->hide();
        paZauctovaniPolozky->hide();
        FDBGrid2->setFocus();
        break;
    case 1:
        if (m_previousTab2 != 0)
            relink();
        // In a form with two rows of tabs the header is locked beside the item editor; in a flat
        // form it stays usable.
        SetHlavickaEnabled(headerWithItemTab(1));
        FDBGrid2->hide();
        paDetailPolozky->show();
        paZauctovaniPolozky->hide();
        break;
    case 2: {
        const QVariantList key = currentItemKey();
        // The line is remembered before the link goes, so the wider view opens on the line the
        // user was on.
        Items().SetIndexName(QString());
        // Unlinking first makes linkItems(2) set the navigator link anew even when this view is
        // already shown; otherwise its comparison would return early.
        linkItems(0);
        linkItems(2);
        locateItem(key, true);
        SetHlavickaEnabled(false);
        FDBGrid2->show();
        paDetailPolozky->hide();
        paZauctovaniPolozky->hide();
        // Closes and reopens the table, so it comes after the line has been located; the bookmark
        // taken there keeps the position.
        SetPolozkyEditable(false);
        FDBGrid2->setFocus();
        break;
    }
    case 3:
        if (m_previousTab2 != 0)
            relink();
        SetHlavickaEnabled(headerWithItemTab(3));
        FDBGrid2->hide();
        paDetailPolozky->hide();
        paZauctovaniPolozky->show();
        if (m_pagePolozky) {
            m_pagePolozky->LoadZauctovani();
            m_pagePolozky->FDBGridZauctovani->setFocus();
        }
        break;
    default:
        break;
    }
    m_tab2 = newTab;
    syncTabs();
    RefreshStatus();
    return true;
}

// Works out the visible tab from m_tab1 and m_tab2. In a flat form it looks for the first tab
// whose ItemsView matches the view; if none matches, the result is the first tab.
int TfmCDoklad::Tab() const
{
    if (!flat())
        return m_tab1;
    // The document's posting page sits behind the tabs of the setup: with three of them the result
    // is 3.
    if (m_tab1 == 2)
        return int(m_setup.Tabs.size());
    const int view = m_tab1 == 1 ? m_tab2 : m_tab1 == kFormPageTab ? FormPageView : -1;
    for (int tab = 0; tab < int(m_setup.Tabs.size()); ++tab)
        if (m_setup.Tabs[tab].ItemsView == view)
            return tab;
    return view == 3 ? int(m_setup.Tabs.size()) : 0; // the items' posting follows the row
}

// The reverse of Tab: turns a tab index into a view. With three tabs in the setup index 3 gives
// view 3, the posting; an index below zero gives -1, the document list.
bool TfmCDoklad::TabChange(int newTab)
{
    if (!flat())
        return TabSet1Change(newTab);
    const int view = newTab < 0                           ? -1
                     : newTab < int(m_setup.Tabs.size()) ? m_setup.Tabs[newTab].ItemsView
                                                          : 3;
    if (view == FormPageView)
        return TabSet1Change(kFormPageTab);
    if (view < 0)
        return TabSet1Change(0);
    // the posting tab of a form whose documents are posted as a whole shows the document's page
    if (view == 3 && !m_pagePolozky && m_page)
        return TabSet1Change(2);
    // The items part has to be open before one of its views is chosen. If a record cannot be saved
    // there, the second step is not tried.
    if (m_tab1 != 1 && !TabSet1Change(1))
        return false;
    // Entering the items part already shows view 0, so a second change is made for other views
    // alone.
    return view == m_tab2 || TabSet2Change(view);
}

// Whether the header editor stays usable beside the items' tab: beside the item list always; in a
// form with one row of tabs also beside the item editor and the item's posting, whose header is a few
// fields of the whole document; never beside the items of all documents, which belong to many.
bool TfmCDoklad::headerWithItemTab(int tab2) const
{
    return tab2 == 0 || (flat() && (tab2 == 1 || tab2 == 3));
}

// The tab bars show the view the frame is in.
void TfmCDoklad::syncTabs()
{
    if (flat()) {
        setTabQuietly(*TabSet1, Tab());
        return;
    }
    setTabQuietly(*TabSet1, m_tab1);
    setTabQuietly(*TabSet2, m_tab2);
}

// Toggles between the document list and the items; from the posting page or the form page it goes
// to the items.
void TfmCDoklad::ChangeGrid()
{
    TabSet1Change(m_tab1 == 1 ? 0 : 1);
}

// Switches the item table between writable and read-only. The flag is changed on a closed table,
// so an open one is closed and reopened; pending lines have to be saved beforehand, as the tab
// changes do.
void TfmCDoklad::SetPolozkyEditable(bool editable)
{
    TFTable &items = Items();
    if (items.ReadOnly() == !editable)
        return;
    const bool wasActive = items.Active();
    TBookmark bookmark;
    // Keeps the controls from following the close and reopen, during which the table has no
    // current line.
    items.DisableControls();
    if (wasActive) {
        bookmark = items.GetBookmark();
        items.Close();
    }
    items.SetReadOnly(!editable);
    if (wasActive) {
        items.Open();
        // The remembered line may be gone after reopening; the table then stays where Open has put
        // it.
        if (items.BookmarkValid(bookmark))
            items.GotoBookmark(bookmark);
    }
    items.EnableControls();
    QPalette palette = FDBGrid2->palette();
    // Read-only lines are drawn in the palette's disabled text colour, so the user sees that they
    // cannot be edited here.
    palette.setColor(QPalette::Text, editable ? QColor(Qt::black) : palette.color(QPalette::Disabled, QPalette::Text));
    FDBGrid2->setPalette(palette);
}

// The scroll box is also the record of the lock: HeaderLocked reads its enabled state, and
// UpdateSlozenyDoklState leaves the fields alone while it is off.
void TfmCDoklad::SetHlavickaEnabled(bool enabled)
{
    ScrollBox1->setEnabled(enabled);
}

bool TfmCDoklad::HeaderLocked() const
{
    return !ScrollBox1->isEnabled() || !CanChangeMainTable();
}

// The header lock concerns fields of the header; an item's field depends on CanModify alone.
bool TfmCDoklad::VatFieldWritable(const TField &field) const
{
    return field.CanModify() && (field.DataSet() != &Header() || !HeaderLocked());
}

// Offers the VAT calculator for an amount of the header or an item and leaves other fields to the
// base form. True means the request has been dealt with.
bool TfmCDoklad::EditFieldByKalkulacka(TField *field)
{
    const bool header = field && field->DataSet() == &Header();
    const bool item = field && m_setup.Items && field->DataSet() == &Items();
    if (!header && !item)
        return TfmAbsDbNvg::EditFieldByKalkulacka(field);
    // Answered with a message and true, so that the base form's calculator does not open on a
    // locked field.
    if (header && HeaderLocked()) {
        ShowInfoMsg(CaptionOrAppTitle(QString()), QStringLiteral("Údaj %1 nelze změnit").arg(field->DisplayLabel()));
        return true;
    }
    // The VAT date is taken from the record being edited, then from the header when that record
    // has no such field. With neither, an invalid date is passed on.
    const TField *datum = field->DataSet()->FindField(m_setup.VatDateField);
    if (!datum)
        datum = Header().FindField(m_setup.VatDateField);
    if (EditVatAmountByCalculator(*field, datum ? datum->AsDateTime().date() : QDate(),
                                  [this](const TField &f) { return VatFieldWritable(f); }))
        return true;
    return TfmAbsDbNvg::EditFieldByKalkulacka(field);
}

void TfmCDoklad::UpdateSlozenyDoklState()
{
    // Field locks are set just while the items are browsed and the header editor is on; in other
    // states they stay as they were until a later notification.
    if (!Header().Active() || Items().State() != dsBrowse || !ScrollBox1->isEnabled())
        return;
    TField *slozenyDokl = Header().FindField(QStringLiteral("SlozenyDokl"));
    if (!slozenyDokl)
        return; // the agenda has no summary documents
    // An empty header counts as no summary document, which unlocks the fields again after the last
    // document has gone.
    const bool slozeny = !Header().IsEmpty() && slozenyDokl->AsBoolean();
    for (const char *name : {"Castka", "CastkaVlastni", "DatumDPH", "TypDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs",
                             "BezDane", "ESazbaDPHz", "ESazbaDPHs"}) {
        TField *field = Header().FindField(name);
        // Agendas differ in which of these fields they have, so a missing one is skipped.
        if (!field)
            continue;
        auto *edit = qobject_cast<QLineEdit *>(FindEditControlOfField(field));
        SetFieldReadOnly(*field, FDBGrid1, edit, slozeny);
    }
    for (const char *name : {"FDBCheckBox1", "cbZalohaUct"})
        if (auto *box = findChild<QWidget *>(QString::fromLatin1(name)))
            box->setEnabled(!slozeny);
}

// The item count of a summary document; a document that is never a summary one shows its count itself.
void TfmCDoklad::showPocPol()
{
    // An agenda without SlozenyDokl yields 0 here, which hides both labels even if the document
    // has items.
    const int count = Header().Active() && !Header().IsEmpty() && Header().FindField(QStringLiteral("SlozenyDokl"))
                          ? Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger()
                          : 0;
    laPocPol->setVisible(count > 0);
    dbPocPol->setVisible(count > 0);
    dbPocPol->setText(QString::number(count));
}

// --- record templates

namespace {

// The lines "name=value" of the record's fields, each behind the prefix.
QStringList vzorLines(const TDataSet &ds, const QString &prefix)
{
    // With the prefix "@2" a field Text becomes "@2Text=value"; the header and a single item use
    // an empty prefix.
    QStringList lines;
    for (int i = 0; i < ds.FieldCount(); ++i)
        lines << prefix + ds.Fields(i)->FieldName() + QLatin1Char('=') + ds.Fields(i)->AsString();
    return lines;
}

// The template's values by upper-case name (with its item prefix).
QHash<QString, QString> vzorValues(const QStringList &lines)
{
    QHash<QString, QString> values;
    for (const QString &line : lines) {
        // Split at the first equals sign, so a value may contain more of them: "Text=a=b" gives
        // TEXT with "a=b". Lines without a name before the sign are dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq).toUpper(), line.mid(eq + 1));
    }
    return values;
}

// Fills the modifiable fields but the kept ones from the template's values of the prefix.
void applyVzorValues(TDataSet &ds, const QHash<QString, QString> &values, const QString &prefix,
                     std::initializer_list<const char *> kept)
{
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField *field = ds.Fields(i);
        const bool keep = std::any_of(kept.begin(), kept.end(), [field](const char *name) {
            return field->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
        // Names are looked up in upper case, as vzorValues stored them. A modifiable field the
        // template does not mention is assigned an empty text, not left at what the insert gave
        // it.
        if (!keep && field->CanModify())
            field->SetAsString(values.value(prefix + field->FieldName().toUpper()));
    }
}

} // namespace

QString TfmCDoklad::GetVzorText() const
{
    // Which format is written depends on the active table: an item starts with a lone "@" line, a
    // document with "Recs=". ApplyVzorText tells them apart by that first character.
    if (GetActiveDataSet() == &Items()) {
        if (!Items().Active() || Items().IsEmpty())
            return {};
        return QStringLiteral("@\r") + vzorLines(Items(), QString()).join(u'\r');
    }
    if (!Header().Active() || Header().IsEmpty())
        return {};
    QStringList items;
    int count = 0;
    // the document's items in the table's order, read from the store so that the view stays as it is
    const std::unique_ptr<TTable> reader = CreateTableClone(Items());
    reader->Open();
    const QVariantList key{Header().FieldByName(m_setup.RadaField)->Value(),
                           Header().FieldByName(m_setup.CisloField)->Value()};
    // The same key as lower and upper bound limits the reader to the lines of the current
    // document.
    reader->SetRange(key, key);
    for (reader->First(); !reader->Eof(); reader->Next())
        items << vzorLines(*reader, QStringLiteral("@") + QString::number(++count));
    // For two items the text holds "Recs=2", the header's fields, then the lines prefixed "@1" and
    // "@2". The count is needed on reading to know how many prefixes to ask for.
    QStringList lines{QStringLiteral("Recs=") + QString::number(count)};
    lines << vzorLines(Header(), QString()) << items;
    return lines.join(u'\r');
}

void TfmCDoklad::ApplyVzorText(const QString &text)
{
    if (!Header().Active())
        return;
    const QStringList lines = text.split(u'\r');
    if (text.startsWith(u'@')) {
        // The first line is the "@" mark itself; the names after it carry no prefix.
        applyItemVzor(vzorValues(lines.mid(1)));
        return;
    }
    // At the root the documents of all series are shown, so there is no single series a new
    // document could be filed under.
    if (SelectedRada().isEmpty()) {
        ShowWarningMsg(AgendaCaption(), QStringLiteral("Nový výpis podle vzoru lze uložit pouze do konkrétní řady "
                                                       "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        return;
    }
    const QHash<QString, QString> values = vzorValues(lines);
    HourglassScope hourglass;
    TFTable &h = Header();
    h.Append();
    applyVzorValues(h, values, QString(), {"Doklad", "KdyVystaveno", "KdyUcPripad", "DoklRada", "DoklCislo"});
    // Today's date replaces the remembered one that NotifyAfterInsert may have offered; an agenda
    // without one of these fields skips it.
    for (const char *name : {"KdyVystaveno", "KdyUcPripad"})
        if (TField *date = h.FindField(QLatin1String(name)))
            date->SetValue(QDate::currentDate());
    // Items are appended through their link to the header, so the document has to be stored before
    // the first of them.
    if (!TryPostDataSet(h))
        return;
    bool ok = false;
    const int count = values.value(QStringLiteral("RECS")).toInt(&ok);
    // A missing or non-numeric count raises an exception instead of passing for a document without
    // items.
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné celé číslo.").arg(values.value(QStringLiteral("RECS"))));
    withItemsOfDocument([&] {
        // Counts from 1 as GetVzorText does: the second round reads the names beginning with "@2".
        // Klic is kept out, so the new lines do not take over the old keys.
        for (int i = 1; i <= count; ++i) {
            Items().Append();
            applyVzorValues(Items(), values, QStringLiteral("@") + QString::number(i),
                            {"DoklRada", "DoklCislo", "Klic"});
            // The first line that cannot be saved ends the filling; the lines stored before it
            // remain.
            if (!TryPostDataSet(Items()))
                break;
        }
    });
}

// One item appended to the current document; its moment comes from the document, not from the template.
void TfmCDoklad::applyItemVzor(const QHash<QString, QString> &values)
{
    if (Header().IsEmpty())
        return;
    withItemsOfDocument([&] {
        Items().Append();
        applyVzorValues(Items(), values, QString(), {"DoklRada", "DoklCislo", "Klic", "KdyUcPripad"});
        TryPostDataSet(Items());
    });
}

// New items go to the current document through the items' link to it; the view's link comes back after.
void TfmCDoklad::withItemsOfDocument(const std::function<void()> &append)
{
    TDataSource *master = Items().MasterSource();
    const QString fields = Items().MasterFields();
    linkItems(1);
    // Restores the view's link when the scope is left, also after an exception from append. The
    // master is cleared first so that the fields of one are not set against the other.
    const auto restore = qScopeGuard([&] {
        if (Items().MasterSource() != master || Items().MasterFields() != fields) {
            SetTableMaster(Items(), nullptr, QString());
            SetTableMaster(Items(), master, fields);
        }
        // Runs even when the link did not change, so that the view shows the lines just added.
        Items().Refresh();
    });
    append();
}

QString TfmCDoklad::GetDefaultVzorName() const
{
    if (GetActiveDataSet() == &Items())
        return Items().Active() && !Items().IsEmpty()
                   ? QStringLiteral("položka ") + Items().FieldByName(QStringLiteral("Text"))->AsString()
                   : QString();
    if (!Header().Active() || Header().IsEmpty())
        return {};
    // Text is preferred, Poznamka is the substitute, and an agenda with neither field gets an
    // empty name.
    TField *name = Header().FindField(QStringLiteral("Text"));
    if (!name)
        name = Header().FindField(QStringLiteral("Poznamka"));
    return name ? name->AsString() : QString();
}

// A template made outside the list is marked as one of an item.
void TfmCDoklad::SaveVzor(const QString &name, const QString &text)
{
    TfmAbsDbNvg::SaveVzor(Tab() != 0 ? QStringLiteral("... ") + name : name, text);
}

// --- the balance of a money account

void TfmCDoklad::AddZustatekPanel()
{
    m_zustatekPanel = StatusBar1->AddPanel(170, false);
    StatusBar1->SetPanelText(m_zustatekPanel, QStringLiteral("Zůstatek"));
    StatusBar1->AddPanel(150, false);
    // The earlier hint handler is captured and called for the other panels, so their hints keep
    // working.
    const auto baseHint = StatusBar1->OnPanelHint;
    StatusBar1->OnPanelHint = [this, baseHint](int panel, Qt::CursorShape &cursor) {
        if (panel == m_zustatekPanel)
            return ZustatekHint();
        return baseHint ? baseHint(panel, cursor) : QString();
    };
}

void TfmCDoklad::ShowZustatek()
{
    // The panel index is negative in a form that never called AddZustatekPanel, which makes the
    // calls from notifications harmless there.
    if (m_zustatekPanel < 0 || !IsFirmaOpen() || !twNavig->currentItem())
        return;
    HourglassScope hourglass;
    StatusBar1->SetPanelText(m_zustatekPanel, ZustatekText());
    StatusBar1->update();
}

double TfmCDoklad::PrijmyMinusVydaje(const char *table, const char *amount, const QString &rada) const
{
    TDatabase &db = *m_dm.dbS();
    // Table and column names are put into the text because a placeholder can stand for a value
    // alone; they are meant to be names fixed in code. COALESCE turns the sum over no rows into 0.
    const QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE SmerPlatby = ?")
                            .arg(QString::fromLatin1(amount), QString::fromLatin1(table));
    const auto sum = [&](const char *smer) {
        if (rada.isEmpty())
            return db.SelectValue(sql, {QString::fromLatin1(smer)}).toDouble();
        return db.SelectValue(sql + QStringLiteral(" AND DoklRada = ?"), {QString::fromLatin1(smer), rada}).toDouble();
    };
    // Rows marked P count as plus and V as minus: 500 under P and 120 under V give 380. An empty
    // series adds up the whole table.
    return sum("P") - sum("V");
}

QString TfmCDoklad::FormatZustatek(double value)
{
    // Padded on the left to nine characters, so 12.5 takes four spaces before its five characters;
    // longer numbers are not cut.
    return QLocale().toString(value, 'f', 2).rightJustified(9);
}

// Shows or hides widgets by object name together with their captions. Names the form does not have
// are skipped, and labels inside the widget are left out because they follow it anyway.
void TfmCDoklad::ShowNamed(std::initializer_list<const char *> names, bool visible)
{
    for (const char *name : names) {
        auto *widget = findChild<QWidget *>(QString::fromLatin1(name));
        if (!widget)
            continue;
        widget->setVisible(visible);
        // a row's caption stands beside it in the editor's grid, the buddy of its first edit
        for (QLabel *label : findChildren<QLabel *>())
            if (label->buddy() && (label->buddy() == widget || widget->isAncestorOf(label->buddy())) &&
                !widget->isAncestorOf(label))
                label->setVisible(visible);
    }
}

// --- navigator

bool TfmCDoklad::navigChanging(QTreeWidgetItem *node)
{
    // Decides whether the navigator may move to the node; true lets it go.
    if (!IsFirmaOpen())
        return true;
    // Works out the link the items should have in the present view: the navigator for the items of
    // all documents, the header for the other item views, none elsewhere.
    TDataSource *master = nullptr;
    QString fields;
    if (m_tab1 == 1 && m_tab2 == 2) {
        master = NavigatorSource();
        fields = QStringLiteral("Rada");
    } else if (m_tab1 == 1) {
        master = SourceOf(Header());
        fields = documentKey();
    }
    if (!CanChangeNavigRada(*this, node, master, fields))
        return false;
    // For a node without a series the present view is entered again, and its result is the answer:
    // a record that cannot be saved refuses the move. A flat form showing the items of all
    // documents stays in that view.
    if (NavigRadaOf(*this, node).isEmpty() && (m_tab1 == 1 || m_tab1 == 2))
        return flat() && m_tab1 == 1 && m_tab2 == 2 ? TabSet2Change(2) : TabSet1Change(m_tab1);
    return true;
}

// --- commands

QAction *TfmCDoklad::AddCommand(const char *name, const QString &caption, const QString &hint,
                                std::function<void()> run, const QKeySequence &shortcut)
{
    QAction *action = AddFunction(caption, std::move(run), shortcut);
    // UpdateMenuItems finds the actions by this name, so a renamed command has to be renamed there
    // as well.
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

void TfmCDoklad::AddCommandSeparator()
{
    SubMenu(QStringLiteral("miFunkce"))->addSeparator();
}

// The letters passed to Zauctovat are the values written to ZpusobUctovani: "A" asks for posting
// and "N" for its cancellation, for the document or, in the last three commands, for the current
// item.
void TfmCDoklad::AddZauctovaniCommands()
{
    const QString polozky = QStringLiteral(".\r\nAktivní v položkách u dokladu se způsobem účt. S.");
    AddCommand("miZauctovat", QStringLiteral("&Zaúčtovat"),
               QStringLiteral("Zaúčtovat záznam do deníku nebo aktualizovat zaúčtování"),
               [this] { Zauctovat(false, QStringLiteral("A")); });
    AddCommand(
        "miOpenDenik", QStringLiteral("&Otevřít zaúčtování"), QStringLiteral("Otevřít deník se záznamem zaúčtování"),
        [this] { OpenDenik(false); }, QKeySequence(Qt::CTRL | Qt::Key_F7));
    AddCommand("miOductovat", QStringLiteral("Z&rušit zaúčtování"), QStringLiteral("Zrušit zaúčtování"),
               [this] { Zauctovat(false, QStringLiteral("N")); });
    AddCommand("miZauctovatPol", QStringLiteral("Zaúčtovat položku souhrnného dokladu"),
               QStringLiteral("Zaúčtovat záznam položky souhrnného dokladu nebo aktualizovat zaúčtování") + polozky,
               [this] { Zauctovat(true, QStringLiteral("A")); });
    AddCommand(
        "miOpenDenikPol", QStringLiteral("Otevřít zaúčtování položky souhrnného dokladu"),
        QStringLiteral("Otevřít deník se záznamem zaúčtování položky souhrnného dokladu") + polozky,
        [this] { OpenDenik(true); }, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F7));
    AddCommand("miOductovatPol", QStringLiteral("Zrušit zaúčtování položky souhrnného dokladu"),
               QStringLiteral("Zrušit zaúčtování položky souhrnného dokladu") + polozky,
               [this] { Zauctovat(true, QStringLiteral("N")); });
}

// Does not write to the journal here: it stores the wanted mode in the record and posts that, then
// reloads the posting pages to show the outcome.
void TfmCDoklad::Zauctovat(bool items, const QString &mode)
{
    TFTable &table = items ? static_cast<TFTable &>(Items()) : static_cast<TFTable &>(Header());
    if (!table.Active() || table.IsEmpty())
        return;
    // A record already being edited is not reopened, so the user's pending changes are saved
    // together with the mode.
    if (!::IsEditing(table))
        table.Edit();
    table.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(mode);
    table.Post();
    OnZauctovaniChanged();
}

void TfmCDoklad::OpenDenik(bool items)
{
    TFTable &table = items ? static_cast<TFTable &>(Items()) : static_cast<TFTable &>(Header());
    if (!table.Active() || table.IsEmpty())
        return;
    const QString posted = table.FieldByName(QStringLiteral("Uctovano"))->AsString();
    // "A" and "R" both count as posted, the same pair UpdateMenuItems uses to enable the command.
    if (posted != u"A" && posted != u"R") {
        ShowWarningMsg(AgendaCaption(), QStringLiteral("Nelze otevřít zaúčtování. Doklad nebyl dosud zaúčtován."));
        return;
    }
    const QString rada = table.FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = table.FieldByName(QStringLiteral("DoklCislo"))->AsString();
    // Zero stands for the document as a whole; an item passes its own Klic.
    const int klic = items ? table.FieldByName(QStringLiteral("Klic"))->AsInteger() : 0;
    ShowDokladVDeniku(AgendaCaption(), rada, cislo, klic);
}

void TfmCDoklad::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    const auto item = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    if (IsFirmaOpen()) {
        const bool household = CurrentFirma()->IsDomacnost();
        for (const char *name : {"miZauctovat", "miOductovat", "miChangeGrid", "miZauctovatPol", "miOductovatPol"})
            if (QAction *action = item(name))
                action->setVisible(!household);
        // An empty header or an agenda without Uctovano leaves the state text empty, which
        // disables opening and cancelling.
        const bool header = Header().Active() && !Header().IsEmpty();
        // a document posted only through its items has no posting state of its own
        TField *uctovano = Header().FindField(QStringLiteral("Uctovano"));
        TField *zpusob = Header().FindField(QStringLiteral("ZpusobUctovani"));
        const QString posted = header && uctovano ? uctovano->AsString() : QString();
        const bool isPosted = posted == u"A" || posted == u"R";
        for (const char *name : {"miOpenDenik", "miOductovat"})
            if (QAction *action = item(name))
                action->setEnabled(isPosted);
        // Item commands need the item view and a document whose ZpusobUctovani is "S". If its
        // current item has Uctovano "N", posting is enabled while opening and cancelling are not.
        const bool itemsOn = m_tab1 == 1 && header && zpusob && zpusob->AsString() == u"S";
        const bool item = Items().Active() && !Items().IsEmpty();
        // items of documents posted only as a whole (invoices) keep no posting state of their own
        const TField *itemUctovano = item ? Items().FindField(QStringLiteral("Uctovano")) : nullptr;
        const QString itemPosted = itemUctovano ? itemUctovano->AsString() : QString();
        const bool itemIsPosted = itemPosted == u"A" || itemPosted == u"R";
        if (QAction *action = findChild<QAction *>(QStringLiteral("miZauctovatPol")))
            action->setEnabled(itemsOn);
        for (const char *name : {"miOpenDenikPol", "miOductovatPol"})
            if (QAction *action = findChild<QAction *>(QString::fromLatin1(name)))
                action->setEnabled(itemsOn && item && itemIsPosted);
    }
    // The action is not created in this class; a form without it is passed over.
    if (QAction *action = item("miPrecislovani"))
        action->setEnabled(Header().Active() && !Header().IsEmpty());
}

// --- settings

void TfmCDoklad::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    const QDate datum =
        QDate::fromString(ini.ReadString(GetIniSection(), QStringLiteral("Datum"), QString()), kDateFormat);
    // A missing or unreadable date falls back to today, so new documents have a valid date to
    // offer from the start.
    m_rememberedDate = datum.isValid() ? datum : QDate::currentDate();
    LoadNavigRada(*this, ini, GetIniSection());
}

void TfmCDoklad::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    // An agenda without a date field stores no date.
    if (!m_setup.DateField.isEmpty() && m_rememberedDate.isValid())
        ini.WriteString(GetIniSection(), QStringLiteral("Datum"), m_rememberedDate.toString(kDateFormat));
    SaveNavigRada(*this, ini, GetIniSection());
}

void TfmCDoklad::OnFirmaChanged()
{
    if (!IsFirmaOpen()) {
        UpdateSlozenyDoklState();
        return;
    }
    // A household company works without the upper tab row.
    TabSet1->setVisible(!CurrentFirma()->IsDomacnost());
    // The tabs are fitted to the new company before the window returns to the list, and the
    // navigator and balance follow for its own series.
    UpdateZauctovaniTabs();
    TabSet1Change(0);
    FillNavigRadyForAgenda(*this, m_setup.Agenda);
    ShowZustatek();
    UpdateSlozenyDoklState();
}

// A changed list of series is shown again; the selected series stays while it exists.
void TfmCDoklad::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        FillNavigRadyForAgenda(*this, m_setup.Agenda);
}

// --- notifications

void TfmCDoklad::OnActivate()
{
    TfmAbsDbNvg::OnActivate();
    // Computed again on activation, so amounts saved elsewhere in the meantime are taken in.
    ShowZustatek();
}

void TfmCDoklad::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    // Remembers the date as soon as the field changes; clearing the field keeps the previous one.
    // NotifyAfterInsert offers it to the next document and SaveToIni stores it.
    if (field && field->DataSet() == &Header() && field->FieldName() == m_setup.DateField && !field->IsNull())
        m_rememberedDate = field->AsDateTime().date();
}

void TfmCDoklad::NotifyStateChange(TDataSource &sender)
{
    TfmAbsDbNvg::NotifyStateChange(sender);
    // While a line is edited or inserted the header editor is off. Back in browsing it comes on
    // again if the current item view allows it, so with m_tab2 at 2 it stays off.
    if (sender.DataSet() == &Items())
        ScrollBox1->setEnabled(Items().State() == dsBrowse && headerWithItemTab(m_tab2));
    // The header has returned to browsing after a save or a cancel, so the balance, posting pages
    // and field locks are brought up to date.
    if (sender.DataSet() == &Header() && Header().State() == dsBrowse) {
        ShowZustatek();
        OnZauctovaniChanged();
        UpdateSlozenyDoklState();
    }
}

void TfmCDoklad::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterScroll(dataSet);
    showPocPol();
    // The pages are reloaded on a move while a posting view is open; otherwise the icons alone are
    // redrawn, because the tab changes load a page when they show it.
    if (m_tab1 == 2 || m_tab2 == 3)
        OnZauctovaniChanged();
    else
        redrawTabs();
    UpdateSlozenyDoklState();
}

// A new document is dated the date of the last one edited.
void TfmCDoklad::NotifyAfterInsert(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterInsert(dataSet);
    // A separate field for new documents takes precedence over the date field; with neither named,
    // no date is filled in.
    const QString &field = m_setup.NewDateField.isEmpty() ? m_setup.DateField : m_setup.NewDateField;
    if (&dataSet != &Header() || field.isEmpty())
        return;
    TField *date = Header().FieldByName(field);
    // A date the record already has is kept; without a remembered one today is used.
    if (date->IsNull())
        date->SetValue(m_rememberedDate.isValid() ? m_rememberedDate : QDate::currentDate());
}

void TfmCDoklad::NotifyAfterDelete(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterDelete(dataSet);
    ShowZustatek();
}

// The header is saved before work on its items starts.
bool TfmCDoklad::eventFilter(QObject *watched, QEvent *event)
{
    // Applies when the focus enters the item grid with the header still being edited and no line
    // open. If the header cannot be saved, the focus returns to its first control; the event goes
    // on to the base either way.
    if (watched == FDBGrid2 && event->type() == QEvent::FocusIn && ::IsEditing(Header()) && !::IsEditing(Items())) {
        if (!TryPostDataSet(Header()))
            if (QWidget *first = GetFirstTabControl())
                first->setFocus();
        FDBGrid2->update();
    }
    return TfmAbsDbNvg::eventFilter(watched, event);
}

// Closes the window when the open company is a household and returns true, so that the caller can
// stop its own work.
bool TfmCDoklad::CloseInHousehold(bool creating)
{
    if (!IsFirmaOpen() || !CurrentFirma()->IsDomacnost())
        return false;
    // During creation the close waits for the event loop, when the form is fully built. With this
    // as context the timer does not fire after the form is gone.
    if (creating)
        QTimer::singleShot(0, this, [this] { Close(); });
    else
        Close();
    return true;
}
