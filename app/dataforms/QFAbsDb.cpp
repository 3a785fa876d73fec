#include "app/dataforms/QFAbsDb.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "app/colors/TfmBarvy.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFAbortEdit.h"
#include "app/dataforms/QFLsysMsg.h"
#include "app/dataforms/QFPohledy.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessEntity.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/ActiveControlData.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BookmarkText.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TLockManager.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int DesignDetailHeight = 209;

bool formOwnsAction(const QAction *action, const QWidget &form)
{
    for (const QObject *o = action->parent(); o; o = o->parent())
        if (o == &form)
            return true;
    return false;
}

// The window's enabled command of the pressed key when the main window holds an enabled command of the
// same key too: Qt finds the two ambiguous and runs neither, where the window's own menu used to win.
QAction *windowCommandOverMain(QWidget &form, const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    QAction *own = nullptr;
    for (QAction *action : form.actions())
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            own = action;
            break;
        }
    if (!own || form.window() == &form)
        return nullptr;
    for (QAction *other : form.window()->findChildren<QAction *>())
        if (other != own && other->isEnabled() && other->shortcut() == pressed && !formOwnsAction(other, form))
            return own;
    return nullptr;
}
constexpr int SplitterMinimum = 1;
// The grid, its tabs and the status bar below a detail shown whole.
constexpr int MinimumGridHeight = 190;

bool sharedDataHasOtherUsers(TDataSet *dataSet)
{
    auto *table = dynamic_cast<TTable *>(dataSet);
    if (!table || !table->Database())
        return false;
    TLockManager *locks = table->Database()->LockManager(table->DatabaseName());
    return locks && locks->inUseByOthers();
}

// The first item of a menu the user can choose, or none.
QAction *firstOffered(const QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions)
        if (!action->isSeparator() && action->isVisible() && action->isEnabled())
            return action;
    return nullptr;
}

} // namespace

TfmAbsDb::TfmAbsDb(QWidget *parent)
    : TfmAbsMdiData(parent)
    , m_clockFactory(MakeQtEditClock)
{
    resize(640, 480);
    buildLayout();
    buildStatusBar();
    buildMenu();
    OtherUsersShareData = [this] { return sharedDataHasOtherUsers(MainDataSet()); };
}

TfmAbsDb::~TfmAbsDb()
{
    // A form whose creation failed never ran OnDestroy: it must not stay registered with a data module.
    for (TNotifyEvents *shared : m_sharedNotifiers)
        shared->RemoveHooks(this, hmDataChange | hmStateChange | hmAfterScroll | hmAfterInsert | hmAfterDelete);
}

void TfmAbsDb::buildLayout()
{
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Splitter1 = new QSplitter(Qt::Vertical, ClientArea());
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    paTop = new QWidget;
    paTop->setObjectName(QStringLiteral("paTop"));
    paTop->setMinimumHeight(SplitterMinimum);
    auto *topLayout = new QVBoxLayout(paTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(paTop);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("paDetail"));
    ScrollBox1->setWidget(m_detail);
    topLayout->addWidget(ScrollBox1);
    paGrid = new QWidget;
    paGrid->setObjectName(QStringLiteral("paGrid"));
    auto *gridLayout = new QVBoxLayout(paGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    FDBGrid1 = new TFDBGrid(paGrid);
    FDBGrid1->setObjectName(QStringLiteral("FDBGrid1"));
    TabSet1 = new TTabSet(paGrid);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->hide();
    TabSet1->OnGetImageIndex = [this](int tab) { return GetTabImageIndex(tab); };
    connect(TabSet1, &QTabBar::currentChanged, this, [this] {
        if (!IsLoadingOrDestroying())
            RefreshStatus();
    });
    gridLayout->addWidget(FDBGrid1);
    gridLayout->addWidget(TabSet1);
    Splitter1->addWidget(paTop);
    Splitter1->addWidget(paGrid);
    // As a top-aligned panel, the detail keeps its height when the window is resized.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({DesignDetailHeight, 200});
    connect(Splitter1, &QSplitter::splitterMoved, this, [] {
        if (TfmMain *main = MainForm())
            main->RefreshWindowBar();
    });
    layout->addWidget(Splitter1, 1);
    paStatusBar = new QWidget(ClientArea());
    paStatusBar->setObjectName(QStringLiteral("paStatusBar"));
    paStatusBar->setFixedHeight(19);
    layout->addWidget(paStatusBar);
    FDBGrid1->setFocus();
}

void TfmAbsDb::FormCreate()
{
    m_defaultHeight = DesignDetailHeight;
    m_defaultGridColor = FDBGrid1->palette().color(QPalette::Base);
    for (TDataSource *source : DataSources()) {
        // A data module's source has its notifier already: the form joins it.
        if (TNotifyEvents *shared = TNotifyEvents::Of(source)) {
            shared->AddHooks(this, hmDataChange | hmStateChange | hmAfterScroll | hmAfterInsert | hmAfterDelete);
            m_sharedNotifiers.push_back(shared);
            continue;
        }
        auto notifier = std::make_unique<TNotifyEvents>(source);
        notifier->AddHooks(this, hmDataChange | hmStateChange | hmAfterScroll | hmAfterInsert | hmAfterDelete);
        m_notifiers.push_back(std::move(notifier));
    }
    if (MainDataSource() && !FDBGrid1->DataSource())
        FDBGrid1->SetDataSource(MainDataSource());
    for (TDataSource *source : DataSources())
        if (TDataSet *ds = source->DataSet(); ds && !ds->Active())
            ds->Open();
    FDBGrid1->Columns().MakePersistent();
    WireDataControls();
    // The agenda's controls stand by now: the detail opens whole, above a few rows of the grid.
    m_defaultHeight = FittedDetailHeight(m_defaultHeight);
    resize(std::max(width(), FittedFormWidth(0)), std::max(height(), m_defaultHeight + MinimumGridHeight));
    TfmAbsMdiData::FormCreate(); // settings are loaded here
    OnDbFormCreate();
    CancelEdits();
    if (TFormPohledy::Available()) {
        m_pohledy = std::make_unique<TFormPohledy>(*this);
        m_pohledy->Load();
        m_pohledy->LoadAndApplyAktualniPohled();
    }
    RefreshViewsMenu();
    try {
        TExIniFile ini(GetUserIniName());
        loadTablePosition(ini);
    } catch (const Exception &) {
        // A remembered record that is gone leaves the first one current.
    }
    RebuildVzoryMenu();
    RefreshStatus();
}

void TfmAbsDb::OnDestroy()
{
    m_destroying = true;
    DropUndecidedEdits();
    StopEditTimer();
    if (m_fastSearch.running)
        EndFastSearch(false);
    for (const auto &notifier : m_notifiers)
        notifier->RemoveHooks(this, hmDataChange | hmStateChange | hmAfterScroll | hmAfterInsert | hmAfterDelete);
    m_notifiers.clear();
    for (TNotifyEvents *shared : m_sharedNotifiers)
        shared->RemoveHooks(this, hmDataChange | hmStateChange | hmAfterScroll | hmAfterInsert | hmAfterDelete);
    m_sharedNotifiers.clear();
    if (TfmLsysMsg *messages = TfmLsysMsg::Instance();
        messages && messages != this && messages->ActiveDataForm() == this)
        messages->ActiveFormChanged(nullptr);
    if (TfmPohledy *manager = TfmPohledy::Instance())
        manager->FormDestroyed(this);
    TfmAbsMdiData::OnDestroy();
    int count = 0;
    if (TfmMain *main = MainForm()) {
        count = main->CountDbFormsByPrefix(objectName().left(3));
        main->UpdateAllMenus();
    }
    OnDbFormDestroy(count);
}

void TfmAbsDb::DropUndecidedEdits()
{
    // What was pending when the window agreed to close was saved or dropped by the close question; an
    // edit still open now began afterwards and nobody confirmed it. Saving it here would ask a question
    // while the window goes away.
    if (CloseQueryAgreed())
        CancelEdits();
}

void TfmAbsDb::OnActivate()
{
    TfmAbsMdiData::OnActivate();
    RefreshViewsMenu();
    // The system-message list follows the active data window.
    if (TfmLsysMsg *messages = TfmLsysMsg::Instance(); messages && messages != this)
        messages->ActiveFormChanged(this);
    RebuildVzoryMenu();
    // The report manager, when its module has one open, shows this window's report group.
    if (IsDbFormCommandRegistered(DbFormCommand::PointReportManager))
        runGuarded([this] { RunDbFormCommand(DbFormCommand::PointReportManager, *this, GetReportGroupName()); });
}

void TfmAbsDb::WireDataControls()
{
    const auto duplicateQuery = [this](TField &field, const QVariant &value, bool &allowed) {
        DuplicateQuery(field, value, allowed);
    };
    for (TFDBEdit *edit : findChildren<TFDBEdit *>()) {
        edit->SetPopupMenu(pmEditor);
        edit->SetFieldsInfo(FindFieldsInfo(edit->DataSource()));
        edit->OnDuplicateQuery = duplicateQuery;
    }
    for (TFDBCheckBox *check : findChildren<TFDBCheckBox *>()) {
        check->SetFieldsInfo(FindFieldsInfo(check->DataSource()));
        check->OnDuplicateQuery = duplicateQuery;
    }
    for (TFLabel *label : findChildren<TFLabel *>()) {
        auto *edit = qobject_cast<TFDBEdit *>(label->buddy());
        label->SetFieldsInfo(edit ? FindFieldsInfo(edit->DataSource()) : nullptr);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint &point) {
            PreparePopupMenu();
            pmEditor->popup(label->mapToGlobal(point));
        });
    }
    for (TFDBGrid *grid : findChildren<TFDBGrid *>()) {
        grid->SetFieldsInfo(FindFieldsInfo(grid->DataSource()));
        grid->OnDuplicateQuery = duplicateQuery;
        bindGridEvents(grid);
    }
    m_controlsWired = true;
}

void TfmAbsDb::bindGridEvents(TFDBGrid *grid)
{
    grid->OnCalcCellColor = [this](TFDBGrid &g, int dataCol, int dataRow, QStyle::State state, bool &, bool,
                                   TCellColors &colors) {
        // Column colours a view gives: calculated fields in the form's colour, read-only columns gray.
        if (const TField *field = g.DataModel()->ColumnField(dataCol); field && field->Calculated())
            colors.Text = CalcColor();
        if (g.ColumnReadOnly(dataCol))
            colors.Text = QColor(0x80, 0x80, 0x80);
        gridCellColor(g, dataRow, (state & QStyle::State_Selected) != 0, colors);
    };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &point) {
        PreparePopupMenu();
        pmEditor->popup(grid->viewport()->mapToGlobal(point));
    });
    // A double click on a row confirms a choice this window serves (see eventFilter).
    grid->viewport()->installEventFilter(this);
    if (grid == FDBGrid1)
        bindGridCorner(grid);
    // The status bar describes the cell the user is in: Tab or a click moves to another column
    // without changing the active control, so the hint follows the column itself.
    connect(grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] { ShowFieldInfo(); });
}

void TfmAbsDb::bindGridCorner(TFDBGrid *grid)
{
    if (auto *corner = grid->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->disconnect(grid);
        connect(corner, &QAbstractButton::clicked, this, [this, grid] {
            if (QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
                grid->SetMultiLineHeader(!grid->MultiLineHeader());
            else
                runGuarded([this] { RunDbFormCommand(DbFormCommand::OpenViewEditor, *this, QStringLiteral("0")); });
        });
    }
}

void TfmAbsDb::AdoptPageGrid(TFDBGrid *grid)
{
    // Grids of the window's design are wired when the window is made; a page made later is wired here.
    if (m_controlsWired)
        bindGridEvents(grid);
    bindGridCorner(grid);
}

void TfmAbsDb::DuplicateQuery(TField &field, const QVariant &value, bool &allowed)
{
    TfmMain *main = MainForm();
    if (!main || !main->Settings().AskDupl || field.IsNull())
        return;
    const QString text = QStringLiteral("Chcete přepsat údaj %1?\nNový: %2\nPůvodní: %3")
                             .arg(field.DisplayLabel(), field.DisplayTextOf(value), field.Text());
    allowed = Messages().Show({MessageKind::Question, Caption(), text, MB_YESNO | MB_ICONQUESTION}) == IDYES;
}

bool TfmAbsDb::PopupSubmenu(QMenu *submenu, const QPoint &point, bool rightAligned)
{
    if (!submenu || !submenu->menuAction()->isEnabled())
        return false;
    QAction *first = firstOffered(*submenu);
    if (!first)
        return false;
    QPoint global = mapToGlobal(point);
    if (rightAligned)
        global.rx() -= submenu->sizeHint().width();
    submenu->popup(global);
    submenu->setActiveAction(first); // the first item is highlighted at once
    return true;
}

bool TfmAbsDb::PopupSubmenuAtCorner(const QString &submenuName)
{
    PreparePopupMenu();
    return PopupSubmenu(SubMenu(submenuName), ClientArea()->geometry().topRight(), true);
}

void TfmAbsDb::PopupEditorMenuAtCorner()
{
    PreparePopupMenu();
    const QPoint corner = mapToGlobal(ClientArea()->geometry().topRight());
    pmEditor->popup(corner - QPoint(pmEditor->sizeHint().width(), 0));
    if (QAction *first = firstOffered(*pmEditor))
        pmEditor->setActiveAction(first);
}

// ---- view modes

int TfmAbsDb::FittedDetailHeight(int height) const
{
    return std::max(height, m_detail->minimumSizeHint().height() + 2 * ScrollBox1->frameWidth());
}

int TfmAbsDb::FittedFormWidth(int width) const
{
    return std::max(width, DetailSideWidth() + m_detail->minimumSizeHint().width() +
                               ScrollBox1->verticalScrollBar()->sizeHint().width() + 2 * ScrollBox1->frameWidth());
}

int TfmAbsDb::DetailHeight() const
{
    return paTop->isVisibleTo(this) ? Splitter1->sizes().value(0) : 0;
}

void TfmAbsDb::SetViewMode(int mode)
{
    const int previous = m_viewMode;
    TfmMain *main = MainForm();
    if (mode == previous && (mode == vmDetail || mode == vmGrid)) {
        if (main)
            main->RefreshWindowBar();
        return;
    }
    QList<int> sizes = Splitter1->sizes();
    const int total = std::max(2, sizes.value(0) + sizes.value(1));
    if (mode == vmDetail || mode == vmGrid) {
        paTop->setVisible(mode == vmDetail);
        paGrid->setVisible(mode == vmGrid);
        m_viewMode = mode;
        if (main)
            main->RefreshWindowBar();
        return;
    }
    int target = 0;
    const bool gridFocused = FDBGrid1->hasFocus();
    if (mode == vmForm) {
        target = total - SplitterMinimum;
        if (previous == vmList || (previous == vmCombined && gridFocused))
            SwitchFocusPanel();
    } else if (mode == vmList) {
        target = SplitterMinimum;
        if (previous == vmForm || (previous == vmCombined && !gridFocused))
            SwitchFocusPanel();
    } else if (mode == vmCombined) {
        if (m_rememberedHeight >= 0) {
            target = m_rememberedHeight;
            m_rememberedHeight = -1;
        } else if (m_defaultHeight >= 0) {
            target = m_defaultHeight;
        } else {
            target = total / 2;
        }
    }
    const int height = std::max(SplitterMinimum, target);
    paTop->setVisible(true);
    paGrid->setVisible(true);
    Splitter1->setSizes({height, std::max(SplitterMinimum, total - height)});
    m_viewMode = mode;
    if (main)
        main->RefreshWindowBar();
}

bool TfmAbsDb::IsFormView() const
{
    const QList<int> sizes = Splitter1->sizes();
    return sizes.value(1) <= SplitterMinimum;
}

bool TfmAbsDb::IsListView() const
{
    return Splitter1->sizes().value(0) <= SplitterMinimum;
}

bool TfmAbsDb::IsDefaultSplit() const
{
    const QList<int> sizes = Splitter1->sizes();
    const int wanted = m_defaultHeight >= 0 ? m_defaultHeight : (sizes.value(0) + sizes.value(1)) / 2;
    return sizes.value(0) == wanted;
}

// ---- focus

QWidget *TfmAbsDb::FindFirstEditControl(const TField *field) const
{
    QWidget *first = nullptr;
    QWidget *bound = nullptr;
    const QList<QWidget *> children = m_detail->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!qobject_cast<TFDBEdit *>(child) && !qobject_cast<TFDBCheckBox *>(child) &&
            !qobject_cast<TFDBRadioGroup *>(child))
            continue;
        if (!child->isEnabled() || child->focusPolicy() == Qt::NoFocus)
            continue;
        if (!first)
            first = child;
        if (!bound && field && GetControlDataInfo(child).Field == field)
            bound = child;
    }
    return bound ? bound : first;
}

QWidget *TfmAbsDb::GetFirstTabControl() const
{
    QWidget *widget = m_detail->nextInFocusChain();
    return widget && m_detail->isAncestorOf(widget) ? widget : FDBGrid1;
}

void TfmAbsDb::FocusGridOrFirstEdit()
{
    if (ActiveControl() == FDBGrid1) {
        FDBGrid1->SelectColumn(0);
        return;
    }
    if (QWidget *control = FindFirstEditControl(nullptr))
        control->setFocus();
}

void TfmAbsDb::SwitchFocusPanel()
{
    if (ActiveControl() == FDBGrid1) {
        if (QWidget *control = FindFirstEditControl(FDBGrid1->SelectedField()))
            control->setFocus();
        return;
    }
    FocusGridField(GetActiveField());
}

void TfmAbsDb::FocusGridField(const TField *field)
{
    if (!field || !FDBGrid1->isEnabled())
        return;
    FDBGrid1->setFocus();
    if (const int column = FDBGrid1->DataModel()->ColumnOf(field); column >= 0)
        FDBGrid1->SelectColumn(column);
}

TDBGrid *TfmAbsDb::GetGridOfDataSource(const TDataSource *dataSource) const
{
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        if (grid->DataSource() == dataSource)
            return grid;
    return nullptr;
}

// ---- settings

QString TfmAbsDb::GetIniSectionFirma() const
{
    const TBoFirma *firma = CurrentFirma();
    return firma ? GetIniSection() + QLatin1Char('.') + QString::number(firma->Id()) : GetIniSection();
}

void TfmAbsDb::loadTablePosition(TExIniFile &ini)
{
    auto *table = dynamic_cast<TTable *>(MainDataSet());
    if (!table || !table->Active())
        return;
    const TBookmark bookmark =
        TextToBookmark(ini.ReadString(GetIniSectionFirma() + table->TableName(), QStringLiteral("Pos"), QString()));
    if (!bookmark.isEmpty() && table->BookmarkValid(bookmark))
        table->GotoBookmark(bookmark);
}

void TfmAbsDb::saveTablePosition(TExIniFile &ini)
{
    auto *table = dynamic_cast<TTable *>(MainDataSet());
    if (!table || !table->Active())
        return;
    ini.WriteString(GetIniSectionFirma() + table->TableName(), QStringLiteral("Pos"),
                    BookmarkToText(table->GetBookmark()));
}

void TfmAbsDb::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdiData::LoadFromIni(ini);
    const QString section = GetIniSection();
    m_rememberedHeight = ini.ReadInteger(section, QStringLiteral("SplA"), -1);
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        grid->SetMultiLineHeader(ini.ReadBool(section, grid->objectName() + QStringLiteral("MLH"), true));
    SetViewMode(ini.ReadInteger(section, QStringLiteral("VM"), GetDefaultViewMode()));
    const QString controlName = ini.ReadString(section, QStringLiteral("ActCtrl"), QString());
    if (controlName.isEmpty())
        return;
    auto *control = findChild<QWidget *>(controlName);
    if (!control || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
        return;
    control->setFocus();
    const QString fieldName = ini.ReadString(section, QStringLiteral("ActFld"), QString());
    if (control == FDBGrid1 && FDBGrid1->DataSet() && !fieldName.isEmpty())
        if (TField *field = FDBGrid1->DataSet()->FindField(fieldName))
            FocusGridField(field);
}

void TfmAbsDb::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdiData::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteInteger(section, QStringLiteral("clCalc"), ColorToInt(CalcColor()));
    ini.WriteInteger(section, QStringLiteral("clGrid"), ColorToInt(GridColor()));
    ini.WriteInteger(section, QStringLiteral("clLkp"), ColorToInt(LkpColor()));
    ini.WriteInteger(section, QStringLiteral("clSel"), ColorToInt(SelColor()));
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        ini.WriteBool(section, grid->objectName() + QStringLiteral("MLH"), grid->MultiLineHeader());
    ini.WriteInteger(section, QStringLiteral("SplA"), DetailHeight());
    ini.WriteInteger(section, QStringLiteral("VM"), m_viewMode);
    if (m_pohledy && !QCoreApplication::closingDown() && (!MainForm() || MainForm()->Settings().UkladatPohledy))
        m_pohledy->SaveAktualniPohled();
    if (QWidget *control = ActiveControl(); control && !control->objectName().isEmpty())
        ini.WriteString(section, QStringLiteral("ActCtrl"), control->objectName());
    if (TField *field = GetActiveField())
        ini.WriteString(section, QStringLiteral("ActFld"), field->FieldName());
    saveTablePosition(ini);
}

void TfmAbsDb::OnFirmaChanged()
{
    TfmAbsMdiData::OnFirmaChanged();
    // The new company's field catalogue may show other columns.
    if (m_pohledy) {
        TFormPohled view = m_pohledy->NewPohled();
        m_pohledy->ReadFromForm(view);
        m_pohledy->ApplyColumnsOnly(view);
    }
    RefreshStatus();
}

// ---- state and access

void TfmAbsDb::UpdateState()
{
    TfmAbsMdiData::UpdateState();
    ShowFieldInfo();
}

void TfmAbsDb::ApplyFormAccess()
{
    if (AccessEntity() && CurrentUser().HasRight(AccessEntity()->Id, NoAccessRight)) {
        Messages().Show({MessageKind::Error, Caption(),
                         QStringLiteral("Nemáte přístupové oprávnění pro %1.").arg(AccessEntity()->GetName()), MB_OK});
        Release();
        return;
    }
    RefreshStatus();
}

void TfmAbsDb::RefreshStatus()
{
    RepaintStatusBar();
    ShowFieldInfo();
}

void TfmAbsDb::RepaintStatusBar()
{
    StatusBar1->update();
}

void TfmAbsDb::ShowFieldInfo()
{
    if (m_destroying)
        return;
    TField *field = GetActiveField();
    QString text;
    if (field && DmGExists())
        text = dmG().GetFieldShortHint(*field);
    StatusBar1->SetPanelText(2, text);
}

void TfmAbsDb::NotifyDataChange(TDataSource &, TField *)
{
    m_periodRows.clear();
    RepaintStatusBar();
}

void TfmAbsDb::NotifyStateChange(TDataSource &sender)
{
    if (sender.State() != dsEdit)
        StopEditTimer();
}

void TfmAbsDb::NotifyAfterScroll(TDataSet &dataSet)
{
    if (Marking())
        FDBGrid1->viewport()->update();
    if (TfmLsysMsg *messages = TfmLsysMsg::Instance(); messages && messages != this)
        messages->CurrentRecordChanged(dataSet);
}

// ---- record choice

void TfmAbsDb::BeginChoice(TfmAbsMdiData *requester)
{
    TfmAbsMdiData::BeginChoice(requester);
    SetMarking(true);
    FDBGrid1->setFocus();
    FDBGrid1->SelectColumn(0);
}

void TfmAbsDb::ConfirmChoice()
{
    if (!IsEditing())
        TfmAbsMdiData::ConfirmChoice();
}

void TfmAbsDb::ResetChoice()
{
    TfmAbsMdiData::ResetChoice();
    SetMarking(false);
}

void TfmAbsDb::LockEditControls()
{
    MakeReadOnly(paTop);
}

// ---- closing and keys

void TfmAbsDb::OnCloseQuery(bool &canClose)
{
    TfmAbsMdiData::OnCloseQuery(canClose);
    if (!canClose || !IsEditing())
        return;
    const int answer = Messages().Show(
        {MessageKind::Question, Caption(),
         QStringLiteral(
             "Chcete uložit provedené změny?\n\nAno - uložit změny\nNe - zrušit změny\nStorno - pokračovat v editaci"),
         MB_YESNOCANCEL | MB_ICONQUESTION});
    if (answer != IDYES && answer != IDNO) {
        canClose = false;
        return;
    }
    const bool confPost = MainForm() ? MainForm()->Settings().ConfPost : true;
    try {
        for (auto it = DataSources().crbegin(); it != DataSources().crend(); ++it) {
            TDataSet *ds = (*it)->DataSet();
            if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert && ds->State() != dsSetKey))
                continue;
            if (answer == IDNO) {
                ds->Cancel();
                continue;
            }
            // The question was the confirmation; the table asks again afterwards as the user set it.
            auto *table = dynamic_cast<TFTable *>(ds);
            if (table)
                table->ConfirmUsrPost = false;
            const auto restore = qScopeGuard([&] {
                if (table)
                    table->ConfirmUsrPost = confPost;
            });
            ds->Post();
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        Messages().Show({MessageKind::Error, Caption(), QStringLiteral("Nastala chyba: \n%1").arg(e.Message()), MB_OK});
    }
    canClose = !IsEditing();
}

void TfmAbsDb::ChooseColorForm()
{
    ChooseDataFormColors(*this);
}

bool TfmAbsDb::CanCloseByEscape() const
{
    if (m_fastSearch.running)
        return false;
    TDataSource *source = GetActiveDataSource();
    QWidget *control = ActiveControl();
    if (!source || !control)
        return true;
    // A cell editor of any of the form's grids (a document's lines as well as the list) stands for its grid.
    const QWidget *grid = GetControlDataInfo(control).Control;
    const bool inCellEditor = control != grid && qobject_cast<const TFDBGrid *>(grid);
    return source->DataSet() && source->DataSet()->State() == dsBrowse && !inCellEditor;
}

void TfmAbsDb::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (HandleAssistAndEscapeKeys(key, shift))
        return;
    if (key == Qt::Key_F11 && shift == Qt::NoModifier) {
        if (m_viewMode == vmList)
            SetViewMode(vmCombined);
        else if (m_viewMode == vmCombined)
            SetViewMode(vmList);
        key = 0;
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier && ActiveControl() == FDBGrid1 &&
        MainForm() && MainForm()->ChoiceMode() && ServesChoice()) {
        key = 0;
        ConfirmChoice();
        return;
    }
    TfmAbsMdiData::OnKeyDown(key, shift);
}

bool TfmAbsDb::eventFilter(QObject *watched, QEvent *event)
{
    // The double click that chooses a row ends there: the grid neither edits the chosen cell nor takes the
    // focus back into this window once the window that asked is active again.
    if (event->type() == QEvent::MouseButtonDblClick && ServesChoice() && !IsDestroying()) {
        auto *grid = watched->parent() ? qobject_cast<TFDBGrid *>(watched->parent()) : nullptr;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (grid && grid->viewport() == watched && mouse->button() == Qt::LeftButton &&
            grid->indexAt(mouse->position().toPoint()).isValid()) {
            runGuarded([this] { ConfirmChoice(); });
            return true;
        }
    }
    // A key released in this window (seen once, at the control that has the window's focus).
    if (event->type() == QEvent::KeyRelease && !IsDestroying() && watched == focusWidget() &&
        IsDataSetInState({dsEdit}))
        StartEditTimer();
    if (watched == edFastSearch && m_fastSearch.running) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The edit's own keys win over the form's shortcuts (F3 would start the search again).
        if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_F3) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && fastSearchKey(key->key()))
            return true;
    }
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched == focusWidget() &&
        !IsDestroying()) {
        if (QAction *own = windowCommandOverMain(*this, *static_cast<QKeyEvent *>(event))) {
            // taken over, the key comes back as a key press, and there it runs the window's command
            if (event->type() == QEvent::KeyPress)
                own->trigger();
            event->accept();
            return true;
        }
    }
    return TfmAbsMdiData::eventFilter(watched, event);
}

// ---- edit time limit

void TfmAbsDb::SetEditClockFactory(TEditClockFactory factory)
{
    StopEditTimer();
    m_editClock.reset();
    m_clockFactory = std::move(factory);
}

void TfmAbsDb::StartEditTimer()
{
    StopEditTimer();
    TfmMain *main = MainForm();
    if (!main || !main->Settings().TiEdEn || main->Settings().TiToEd == 0)
        return;
    if (!m_editClock)
        m_editClock = m_clockFactory();
    if (!m_editClock)
        throw Exception(QStringLiteral("Nedostatek zdrojů pro vytvoření časovače."));
    m_editClock->Start(main->Settings().TiToEd * 1000, [this] { EditTimerFired(); });
}

void TfmAbsDb::StopEditTimer()
{
    if (m_editClock)
        m_editClock->Stop();
}

int TfmAbsDb::AskAbortEdit(bool &timedOut)
{
    TfmMain *main = MainForm();
    const int wait = main ? main->Settings().TiToEd : 60;
    const int seconds = main ? main->Settings().TiToAb : 60;
    std::unique_ptr<TEditClock> countdown = m_clockFactory();
    if (!countdown)
        throw Exception(QStringLiteral("Nedostatek zdroju pro vytvoreni Casovace"));
    auto dialog = TForm::Create<TfmAbortEdit>(wait, std::move(countdown));
    dialog->Setup(seconds, *this);
    const int result = dialog->ShowModal();
    timedOut = dialog->TimedOut();
    return result;
}

void TfmAbsDb::EditTimerFired()
{
    StopEditTimer();
    if (!IsDataSetInState({dsEdit}) || !OtherUsersShareData || !OtherUsersShareData())
        return;
    try {
        bool timedOut = false;
        const int result = AskAbortEdit(timedOut);
        if (result == mrIgnore) {
            StartEditTimer();
        } else if (result == mrYes) {
            for (auto it = DataSources().crbegin(); it != DataSources().crend(); ++it)
                if (TDataSet *ds = (*it)->DataSet(); ds && ds->State() == dsEdit)
                    ds->Post();
        } else {
            for (auto it = DataSources().crbegin(); it != DataSources().crend(); ++it)
                if (TDataSet *ds = (*it)->DataSet(); ds && ds->State() == dsEdit)
                    ds->Cancel();
            if (timedOut)
                Messages().Show(
                    {MessageKind::Warning, Caption(),
                     QStringLiteral("Program automaticky zrušil změny v rozpracovaném záznamu.\nTím umožnil "
                                    "změnit záznam i ostatním uživatelů.\n\nFunkci Časová omezení při "
                                    "změně záznamu může vypnout v Nastavení programu."),
                     MB_OK | MB_ICONWARNING});
        }
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        // A post the data rules refuse leaves the record in edit with their message.
        Messages().Show({MessageKind::Error, Caption(), e.Message(), MB_OK});
    }
}
