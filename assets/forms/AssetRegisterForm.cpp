/*
 * Runs a register window with two sets of tabs: TabSet1 chooses the grid below, TabSet2 the page
 * of the card. A tab number indexes three parallel lists (grid, table, count field) with the
 * master's list at 0, and a page number indexes the page, its title and its focus edit. A derived
 * window first adds its columns, detail tabs and card pages, then wires the defaults, and ends
 * with FollowCompany, TabChange and ShowPage. Tab changes go through TabChange, which stores an
 * edited row of the table being left before it relinks the details and swaps the grids. Page
 * changes go through ShowPage, which keeps the bar, the stack and the title together.
 */
#include "assets/forms/AssetRegisterForm.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetForms.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/EditRoutines.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QEvent>
#include <QScreen>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

// Entry 0 of the three lists is the master's own grid and table, with an empty count field.
// TabChange is not called here because it reaches LinkDetails, which is pure virtual at this
// level; the derived constructor has to make the first call. The list tab is added before the
// connect, so making it current runs no handler.
TfmJRegisterForm::TfmJRegisterForm(TdmJ &dm, TFTable &master, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
    , m_master(master)
{
    AddDataSource(dm.DataSourceOf(&master));
    m_grids << FDBGrid1;
    m_tables << &master;
    m_countFields << QString();
    TabSet1->show();
    TabSet1->addTab(QStringLiteral("&Seznam"));
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_switching || tab < 0 || IsLoadingOrDestroying())
            return;
        // The bar has already moved when this signal arrives. A refused change leaves m_tab as it
        // was, so the bar is set back to it.
        if (!TabChange(tab))
            setTabQuietly(m_tab);
    });
}

TfmJRegisterForm::~TfmJRegisterForm() = default;

QColor TfmJRegisterForm::GetDefaultColorForm() const
{
    // The depth is in bits per pixel: 8 bits give 256 colours.
    if (screen() && screen()->depth() <= 8)
        return palette().color(QPalette::Button);
    return DesignColor();
}

bool TfmJRegisterForm::DoubleEntry()
{
    // Without an open company the answer is false and CurrentFirma() is not asked.
    return IsFirmaOpen() && CurrentFirma()->IsPU();
}

void TfmJRegisterForm::SetListColumns(std::initializer_list<TAssetColumn> columns)
{
    SetGridColumnDefs(*FDBGrid1, m_master, columns);
}

// The new tab's number is the size the lists had before the call, so the first detail is tab 1.
// The three lists and the bar must grow together, or a tab would show another table's grid. The
// grid belongs to paGrid, goes in directly above the tab bar and stays hidden until TabChange
// shows it.
TFDBGrid *TfmJRegisterForm::AddDetailTab(const QString &caption, const char *gridName, TFTable &table,
                                         const char *countField, std::initializer_list<TAssetColumn> columns)
{
    TDataSource *source = m_dm.DataSourceOf(&table);
    auto *grid = new TFDBGrid(paGrid);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->SetDataSource(source);
    grid->hide();
    if (auto *layout = qobject_cast<QVBoxLayout *>(paGrid->layout()))
        layout->insertWidget(layout->indexOf(TabSet1), grid);
    SetGridColumnDefs(*grid, table, columns);
    AddDataSource(source);
    // Through this filter eventFilter learns that the focus enters the detail.
    grid->installEventFilter(this);
    m_grids << grid;
    m_tables << &table;
    m_countFields << QString::fromLatin1(countField);
    TabSet1->addTab(caption);
    return grid;
}

bool TfmJRegisterForm::IsTabShown(int tab) const
{
    return tab >= 0 && tab < TabSet1->count() && TabSet1->isTabVisible(tab);
}

void TfmJRegisterForm::SetTabShown(int tab, bool shown)
{
    // Tab 0, the list, cannot be hidden: it is where the window goes when a detail tab disappears.
    if (tab <= 0 || tab >= TabSet1->count() || IsTabShown(tab) == shown)
        return;
    // The window moves to the list first, so that the grid of a hidden tab does not stay on view.
    if (!shown && m_tab == tab)
        TabChange(0);
    TabSet1->setTabVisible(tab, shown);
}

// Moves the bar without a second pass through TabChange: m_switching makes the handler of
// currentChanged return at once. The signal itself is still emitted.
void TfmJRegisterForm::setTabQuietly(int tab)
{
    m_switching = true;
    TabSet1->setCurrentIndex(tab);
    m_switching = false;
}

// Refuses an unknown or hidden tab and a table whose edited row cannot be posted. Both tests come
// before any change, so after a false answer the links, the grids and m_tab are as they were.
bool TfmJRegisterForm::TabChange(int tab)
{
    if (tab < 0 || tab >= m_grids.size() || !IsTabShown(tab))
        return false;
    // A call for the tab already shown posts nothing but still relinks and refreshes. The first
    // TabChange of a new window and the one after a company switch rely on that.
    if (tab != m_tab) {
        TFTable *left = m_tables[m_tab];
        if (left->Active() && ::IsEditing(*left) && !TryPostDataSet(*left))
            return false;
    }
    // the details follow their row only while one of them is shown
    LinkDetails(tab != 0);
    // GetActiveDataSource reads m_tab, so it is set before the focus and the status line are dealt
    // with.
    m_tab = tab;
    setTabQuietly(tab);
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setVisible(i == tab);
    if (isVisible())
        TrySetFocus(m_grids[tab]);
    RefreshStatus();
    return true;
}

// The count comes from a field of the master's row, because the detail table may be unlinked and
// then says nothing about this row. A count of 12 gives kImageFilled; 0 or a missing field gives
// kImageEmpty. The list tab, and any tab while the master is closed or empty, get -1.
int TfmJRegisterForm::GetTabImageIndex(int tab) const
{
    if (tab <= 0 || tab >= m_tables.size() || !m_master.Active() || m_master.IsEmpty())
        return -1;
    const TField *count = m_master.FindField(m_countFields[tab]);
    return count && count->AsInteger() > 0 ? kImageFilled : kImageEmpty;
}

TDataSource *TfmJRegisterForm::GetActiveDataSource() const
{
    const TFDBGrid *grid = m_grids.value(m_tab);
    return grid && grid->DataSource() ? grid->DataSource() : MainDataSource();
}

// Entering a detail's grid stores the row first; the focus goes back to the card when that fails.
bool TfmJRegisterForm::eventFilter(QObject *watched, QEvent *event)
{
    // A busy window skips the whole check, so a run over the details does not post the master when
    // the focus moves.
    if (event->type() == QEvent::FocusIn && watched != FDBGrid1 && !m_busy) {
        auto *grid = qobject_cast<TFDBGrid *>(watched);
        if (grid && m_grids.contains(grid) && m_master.Active() && ::IsEditing(m_master) && !TryPostDataSet(m_master)) {
            TrySetFocus(CardFocus());
            grid->update();
            // Returning true keeps the event from the grid, which therefore does not act as
            // focused while the focus is back in the card.
            return true;
        }
        if (grid)
            grid->update();
    }
    return TfmAbsDb::eventFilter(watched, event);
}

QWidget *TfmJRegisterForm::CardFocus() const
{
    if (QWidget *inv = Edit("feInvCislo"))
        return inv;
    return DetailPanel();
}

void TfmJRegisterForm::NotifyStateChange(TDataSource &sender)
{
    TfmAbsDb::NotifyStateChange(sender);
    // Goes on only when the master itself has entered insert and CreatePages has already run.
    if (sender.DataSet() != &m_master || m_master.State() != dsInsert || !m_pageTabs)
        return;
    // a new row starts on the first page; from a card field on a later page the focus goes to its number
    const bool laterPage = CurrentPage() != 0;
    // laterPage had to be read before this call, which moves the stack to page 0. A user who
    // started the row in the list keeps the focus there.
    ShowPage(0);
    if (laterPage && ActiveControl() != FDBGrid1)
        TrySetFocus(CardFocus());
}

void TfmJRegisterForm::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDb::NotifyAfterScroll(dataSet);
    // The tab images depend on the counts in the current row, so the bar is repainted when the row
    // changes.
    TabSet1->update();
}

// The field's table gives the tab. The master's fields (0), unknown tables and a null field (-1)
// are left to the base class.
void TfmJRegisterForm::FocusGridField(const TField *field)
{
    const int tab = field ? int(m_tables.indexOf(static_cast<TFTable *>(field->DataSet()))) : -1;
    if (tab <= 0) {
        TfmAbsDb::FocusGridField(field);
        return;
    }
    if (!TabChange(tab))
        return;
    TFDBGrid *grid = m_grids[tab];
    const int column = grid->Columns().IndexOf(field->FieldName());
    // IndexOf gives -1 for a field without a column, and a grid without a current row has no valid
    // index. In both cases the grid just gets the focus.
    if (column >= 0 && grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
    grid->setFocus();
}

TForm *TfmJRegisterForm::OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open)
{
    return GetJFormByClassName(className, wasOpen, open, known);
}

void TfmJRegisterForm::OnFirmaChanged()
{
    TfmAbsDb::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    // The tabs and pages are hidden or shown for the new company before the window returns to its
    // first tab and page. TabChange(0) also unlinks the details when the list was already shown.
    FollowCompany(DoubleEntry());
    TabChange(0);
    ShowPage(0);
}

// ---- pages of the card

void TfmJRegisterForm::CreatePages(QWidget *parent)
{
    // Until this has run m_pageTabs and m_pageStack are null, and the page methods do nothing or
    // answer -1 or false.
    m_pageTabs = new TTabSet(parent);
    m_pageTabs->setObjectName(QStringLiteral("TabSet2"));
    m_pageTabs->setShape(QTabBar::RoundedSouth);
    m_pageStack = new QStackedWidget(parent);
    m_pageStack->setObjectName(QStringLiteral("paPravyPanel"));
    // a page chosen by the user takes the focus to its first edit
    connect(m_pageTabs, &QTabBar::currentChanged, this, [this](int page) {
        // The bar has moved by itself; ShowPage brings the stack and the title after it. A page
        // without a focus edit has an empty name, for which Edit gives null.
        if (page >= 0 && !IsLoadingOrDestroying()) {
            ShowPage(page);
            if (isVisible())
                TrySetFocus(Edit(m_pageFocus.value(page).constData()));
        }
    });
}

// Pages are numbered in the order of the calls, and the stack, the lists and the bar must stay in
// step.
QWidget *TfmJRegisterForm::AddPage(const QString &tabCaption, const QString &title, const char *panelName)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(panelName));
    m_pageStack->addWidget(page);
    m_pages << page;
    m_pageTitles << title;
    m_pageFocus << QByteArray();
    // QTabBar makes its first tab current and signals it, which would run the page handler while
    // the card is still being built.
    const QSignalBlocker quiet(m_pageTabs);
    m_pageTabs->addTab(tabCaption);
    return page;
}

// Only the name is kept and it is looked up when the page is shown, so the edit need not exist
// yet.
void TfmJRegisterForm::SetPageFocus(int page, const char *editName)
{
    if (page >= 0 && page < m_pageFocus.size())
        m_pageFocus[page] = editName;
}

bool TfmJRegisterForm::IsPageShown(int page) const
{
    return m_pageTabs && page >= 0 && page < m_pageTabs->count() && m_pageTabs->isTabVisible(page);
}

void TfmJRegisterForm::SetPageShown(int page, bool shown)
{
    if (!m_pageTabs || page < 0 || page >= m_pageTabs->count() || IsPageShown(page) == shown)
        return;
    const bool wasCurrent = CurrentPage() == page;
    {
        const QSignalBlocker quiet(m_pageTabs);
        m_pageTabs->setTabVisible(page, shown);
    }
    // QTabBar picks another tab when its current one is hidden. The blocked signal leaves the
    // stack on the hidden page, so ShowPage(0) sets both again.
    if (wasCurrent && !shown)
        ShowPage(0);
}

// With pages 0, 1 and 2 and page 1 hidden, 0 gives 2, and 2 gives -1.
int TfmJRegisterForm::NextShownPage(int page) const
{
    for (int next = page + 1; m_pageTabs && next < m_pageTabs->count(); ++next)
        if (IsPageShown(next))
            return next;
    return -1;
}

int TfmJRegisterForm::CurrentPage() const
{
    return m_pageStack ? m_pageStack->currentIndex() : -1;
}

QString TfmJRegisterForm::PageTitle() const
{
    return m_pageTitles.value(CurrentPage());
}

void TfmJRegisterForm::ShowPage(int page)
{
    // A hidden page is refused, so callers need not test it first.
    if (!m_pageStack || !IsPageShown(page))
        return;
    {
        const QSignalBlocker quiet(m_pageTabs);
        m_pageTabs->setCurrentIndex(page);
    }
    m_pageStack->setCurrentIndex(page);
    if (auto *title = findChild<QLabel *>(QStringLiteral("laPravyPanel")))
        title->setText(m_pageTitles.value(page));
    // The focus moves only when it is already inside the card; someone working in the list or a
    // detail is not pulled away.
    if (isVisible() && DetailPanel()->isAncestorOf(QApplication::focusWidget()))
        if (QWidget *first = Edit(m_pageFocus.value(page).constData()))
            TrySetFocus(first);
}

// Searches the whole card by object name. A null or empty name gives null, and so does an edit
// that is not built yet.
TFDBEdit *TfmJRegisterForm::Edit(const char *name) const
{
    return name && *name ? DetailPanel()->findChild<TFDBEdit *>(QString::fromLatin1(name)) : nullptr;
}

// The edit must exist at the call, otherwise nothing is wired. OnKeyEnterPress holds one handler,
// so an edit also given to OfferStandardTexts keeps just the later of the two.
void TfmJRegisterForm::EnterGoesToPage(const char *editName, int page, std::function<bool()> condition)
{
    TFDBEdit *edit = Edit(editName);
    if (!edit)
        return;
    edit->OnKeyEnterPress = [this, page, condition](QWidget *, QWidget *&next) {
        // The condition is tested at each Enter, not when it is wired, so it follows a company
        // switch.
        if (condition && !condition())
            return;
        // a page of double-entry books only passes on to the next one shown
        const int target = IsPageShown(page) ? page : NextShownPage(page);
        if (target < 0)
            return;
        ShowPage(target);
        // The focus target is handed back through next. When the condition fails or no page is
        // left, next stays as the caller set it.
        next = Edit(m_pageFocus.value(target).constData());
    };
}

void TfmJRegisterForm::OfferStandardTexts(std::initializer_list<const char *> editNames)
{
    for (const char *name : editNames) {
        TFDBEdit *edit = Edit(name);
        if (!edit)
            continue;
        // textEdited is emitted for the user's typing and not for setText, so a completion written
        // into the edit does not start another one.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (TdmL *ledger = m_dm.Ledger())
                AutoCompleteEditText(*ledger, *edit);
        });
        edit->OnKeyEnterPress = [this, edit](QWidget *, QWidget *&) {
            if (TdmL *ledger = m_dm.Ledger())
                AddEditTextToTexty(*ledger, *edit);
        };
    }
}

void TfmJRegisterForm::applyDefault(TField &field)
{
    const QVariant value = DefaultValue(field);
    // An invalid value means that there is no default for the field. An equal one is not written,
    // which spares the row a needless assignment.
    if (value.isValid() && value != field.Value())
        field.SetValue(value);
}

void TfmJRegisterForm::WireDefaults()
{
    // findChildren sees what exists at this moment; a grid or edit added later gets no default.
    // Grids are searched in the whole window, edits in the card.
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        grid->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { applyDefault(field); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { applyDefault(field); };
}

// ---- CSV exchange of the details

TCsvTableOptions TfmJRegisterForm::DetailCsvExport(const TDataSet &table, std::span<const TDetailCsv> details,
                                                   const char *kind, bool ticked) const
{
    TCsvTableOptions options;
    // A table that is not in the list leaves the options as constructed.
    for (const TDetailCsv &detail : details)
        if (&table == m_dm.*detail.Table) {
            options.ShowOption = true;
            options.OptionDefault = ticked;
            options.OptionCaption = QString::fromUtf8(detail.Export);
            options.OptionHint = QStringLiteral("Zaškrtnutím umožníte exportovat záznamy ze všech předmětů %1 majetku, "
                                                "jinak pouze z aktuálního předmětu")
                                     .arg(QString::fromUtf8(kind));
        }
    return options;
}

TCsvTableOptions TfmJRegisterForm::DetailCsvImport(const TDataSet &table, std::span<const TDetailCsv> details,
                                                   bool linkedOnly) const
{
    TCsvTableOptions options;
    // The table's address is compared first, so the cast to TFTable is made only for one of the
    // module's own tables. With linkedOnly a detail without a MasterSource gets no check box, as
    // no current asset limits it then.
    for (const TDetailCsv &detail : details)
        if (&table == m_dm.*detail.Table && (!linkedOnly || static_cast<const TFTable &>(table).MasterSource())) {
            options.ShowOption = true;
            options.OptionDefault = true;
            options.OptionCaption = QString::fromUtf8(detail.Import);
            options.OptionHint = QStringLiteral("Zaškrtnutím umožníte importovat záznamy pouze k aktuálnímu předmětu "
                                                "majetku, jinak proběhne import do všech předmětů");
        }
    return options;
}
