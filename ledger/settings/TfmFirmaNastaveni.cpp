#include "ledger/settings/TfmFirmaNastaveni.h"

#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaAbsPage.h"

#include "app/QFMain.h"
#include "app/calculator/TfmKalkulacka.h"
#include "app/dataforms/FieldCalculator.h"
#include "app/dialogs/TfmMsgList.h"
#include "data/DataModG.h"
#include "data/FieldCodeList.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TTable.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TFieldControl.h"
#include "platform/ui/TStatusBar.h"
#include "platform/ui/TObjectTree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TfmFirmaNastaveni *g_instance = nullptr;

constexpr int PageClassRole = Qt::UserRole;
const QString SelectedPageKey = QStringLiteral("SelectedPage");
const QString SplitbarPosKey = QStringLiteral("SplitbarPos");

// The nodes in tree order.
QList<QTreeWidgetItem *> AllNodes(const QTreeWidget &tree)
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        nodes << *it;
    return nodes;
}

bool Terminating()
{
    return QCoreApplication::closingDown();
}

} // namespace

TfmFirmaNastaveni::TfmFirmaNastaveni(QWidget *parent)
    : TfmAbsMdiData(parent)
    , twObsah(new QTreeWidget)
    , laHeader(new QLabel)
    , paLeft(new QWidget)
    , paPage(new QWidget)
    , m_splitter(new QSplitter(Qt::Horizontal))
    , m_status(new TStatusBar(this))
{
    g_instance = this;
    setObjectName(QStringLiteral("fmFirmaNastaveni"));
    twObsah->setObjectName(QStringLiteral("twObsah"));
    twObsah->setHeaderHidden(true);
    ShowWholeCaptions(*twObsah);
    twObsah->setToolTip(QStringLiteral("Skupiny parametrů nastavení (Alt+B)"));
    laHeader->setObjectName(QStringLiteral("laHeader"));
    QFont bold = laHeader->font();
    bold.setBold(true);
    laHeader->setFont(bold);
    paPage->setObjectName(QStringLiteral("paPage"));
    paLeft->setObjectName(QStringLiteral("paLeft"));

    auto *left = new QVBoxLayout(paLeft);
    left->setContentsMargins(4, 4, 0, 4);
    auto *obsah = new QLabel(QStringLiteral("O&bsah"), paLeft);
    obsah->setBuddy(twObsah);
    left->addWidget(obsah);
    left->addWidget(twObsah);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 4, 4, 4);
    rightLayout->addWidget(laHeader);
    rightLayout->addWidget(paPage, 1);
    auto *pageLayout = new QVBoxLayout(paPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(paLeft);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->AddPanel(0);
    setStatusBar(m_status);
    resize(700, 560);
    m_splitter->setSizes({190, 510});

    connect(twObsah, &QTreeWidget::currentItemChanged, this, &TfmFirmaNastaveni::NodeChanging);
    connect(twObsah, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        ShowPage(node);
        FocusFirstControl();
    });
    twObsah->installEventFilter(this);
    // The field assist's keys; the menu that holds them is never shown.
    auto *miNavigator = new TAction(this, QStringLiteral("&Navigátor"), QKeySequence(Qt::Key_F12));
    miNavigator->setObjectName(QStringLiteral("miNavigator"));
    miNavigator->OnExecute = [this](TAction &) { ExecFieldAssist(); };
    auto *mixNavigator =
        new TAction(this, QStringLiteral("x Navigator kvuli Uctu"), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    mixNavigator->setObjectName(QStringLiteral("mixNavigator"));
    mixNavigator->OnExecute = [this](TAction &) { ExecFieldAssist(); };
    addActions({miNavigator, mixNavigator});
}

TfmFirmaNastaveni::~TfmFirmaNastaveni()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TfmFirmaNastaveni *TfmFirmaNastaveni::Instance()
{
    return g_instance;
}

void TfmFirmaNastaveni::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(TfmFirmaAbsPage::FirmaSettingsEntity));
}

void TfmFirmaNastaveni::FormCreate()
{
    SetCaption(QStringLiteral("Nastavení firmy"));
    BuildPageTree();
    TfmAbsMdiData::FormCreate();
}

void TfmFirmaNastaveni::OnDestroy()
{
    FreePage();
    TfmAbsMdiData::OnDestroy();
    if (g_instance == this)
        g_instance = nullptr;
}

void TfmFirmaNastaveni::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdiData::LoadFromIni(ini);
    const QList<QTreeWidgetItem *> nodes = AllNodes(*twObsah);
    if (!nodes.isEmpty()) {
        const int selected = std::clamp(ini.ReadInteger(GetIniSection(), SelectedPageKey, 0), 0, int(nodes.size()) - 1);
        if (!nodes.at(selected)->isDisabled())
            twObsah->setCurrentItem(nodes.at(selected));
    }
    const int width = ini.ReadInteger(GetIniSection(), SplitbarPosKey, paLeft->width());
    m_splitter->setSizes({width, std::max(100, m_splitter->width() - width)});
}

void TfmFirmaNastaveni::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdiData::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), SelectedPageKey, int(AllNodes(*twObsah).indexOf(twObsah->currentItem())));
    ini.WriteInteger(GetIniSection(), SplitbarPosKey, paLeft->width());
}

void TfmFirmaNastaveni::BuildPageTree()
{
    const TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr;
    if (!firma)
        return;
    const QString selected = twObsah->currentItem() ? twObsah->currentItem()->text(0) : QString();
    FreePage();
    m_changingNode = true;
    twObsah->setUpdatesEnabled(false);
    const auto unfreeze = qScopeGuard([this] {
        twObsah->setUpdatesEnabled(true);
        m_changingNode = false;
    });
    twObsah->clear();
    const QString rootCaption = QStringLiteral("Nastavení %1").arg(FirmaSubjectNoun(firma, 2));
    SetCaption(rootCaption);
    QTreeWidgetItem *root = nullptr;
    for (const TFirmaPageNode &node : FirmaPageTree(*firma, rootCaption)) {
        auto *item = node.Root ? new QTreeWidgetItem(twObsah) : new QTreeWidgetItem(root);
        if (node.Root)
            root = item;
        else
            root->setExpanded(true);
        item->setText(0, node.Caption);
        item->setData(0, PageClassRole, node.PageClass);
        // A group whose page no module brings is listed, but cannot be chosen.
        item->setDisabled(!node.Available);
    }
    if (QTreeWidgetItem *first = twObsah->topLevelItem(0))
        first->setExpanded(true);
    QTreeWidgetItem *select = nullptr;
    for (QTreeWidgetItem *node : AllNodes(*twObsah))
        if (!select && node->text(0) == selected && !node->isDisabled())
            select = node;
    if (!select)
        select = twObsah->topLevelItem(0);
    twObsah->setCurrentItem(select);
    m_changingNode = false;
    ShowPage(select);
}

void TfmFirmaNastaveni::SelectFirstPage()
{
    if (QTreeWidgetItem *first = twObsah->topLevelItem(0))
        twObsah->setCurrentItem(first);
}

QString TfmFirmaNastaveni::NodePath(const QTreeWidgetItem *node)
{
    QStringList captions;
    for (; node; node = node->parent())
        captions.prepend(node->text(0));
    return captions.join(QStringLiteral(" - "));
}

bool TfmFirmaNastaveni::SelectPath(const QString &path)
{
    for (QTreeWidgetItem *node : AllNodes(*twObsah)) {
        if (NodePath(node) == path) {
            twObsah->setCurrentItem(node);
            return twObsah->currentItem() == node;
        }
    }
    return false;
}

QString TfmFirmaNastaveni::HeaderText() const
{
    return laHeader->text();
}

void TfmFirmaNastaveni::NodeChanging(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_changingNode)
        return;
    // A changed page is saved on leaving; when that fails the tree stays on it.
    if (previous && IsPageModified() && !SavePage()) {
        m_changingNode = true;
        twObsah->setCurrentItem(previous);
        m_changingNode = false;
        return;
    }
    ShowPage(current);
}

void TfmFirmaNastaveni::FreePage()
{
    if (!m_page)
        return;
    m_page->sbAllPage->hide();
    m_page->sbAllPage->setParent(m_page->ClientArea());
    m_page.reset();
    m_pageClass.clear();
}

void TfmFirmaNastaveni::ShowPage(QTreeWidgetItem *node)
{
    if (!node || node->isDisabled())
        return;
    const QString pageClass = node->data(0, PageClassRole).toString();
    const QString path = NodePath(node);
    if (!m_page || m_pageClass != pageClass) {
        const auto factory = FirmaPageFactories().Find(pageClass);
        if (!factory)
            return;
        FormPtr<TfmFirmaAbsPage> page = (*factory)();
        FreePage();
        m_page = std::move(page);
        m_pageClass = pageClass;
        paPage->layout()->addWidget(m_page->sbAllPage);
        m_page->sbAllPage->show();
        m_page->BindFieldMetadata();
        m_page->SetInterfaceMode(InterfaceMode());
        m_page->SetGridColor(GridColor());
        m_page->SetSelColor(SelColor());
        m_page->SetHighlightColor(HighlightColor());
        m_page->SetCalcColor(CalcColor());
        m_page->SetLkpColor(LkpColor());
        m_page->SetInactiveTextColor(InactiveTextColor());
        m_page->SetHighlightTextColor(HighlightTextColor());
        m_page->ReloadPage();
        m_page->SetCaption(path);
        m_page->ApplyFormAccess();
        connect(m_page.get(), &TfmFirmaAbsPage::lookupRequested, this, [this] { ExecFieldAssist(); });
    }
    laHeader->setText(path);
}

void TfmFirmaNastaveni::FocusFirstControl()
{
    if (!m_page)
        return;
    if (QWidget *first = m_page->GetFirstControl(); first && first->isEnabled())
        first->setFocus();
}

bool TfmFirmaNastaveni::IsPageModified() const
{
    return !Terminating() && m_page && m_page->IsPageModified();
}

bool TfmFirmaNastaveni::SavePage()
{
    if (Terminating())
        return true;
    if (!m_page || !m_page->SavePage())
        return false;
    if (TfmMain *main = MainForm())
        main->NotifyFirmaSettingsChanged();
    return true;
}

bool TfmFirmaNastaveni::CancelPage()
{
    if (Terminating())
        return true;
    return m_page && m_page->CancelPage();
}

void TfmFirmaNastaveni::OnCloseQuery(bool &canClose)
{
    canClose = true;
    if (!IsPageModified())
        return;
    const int answer = Messages().Show({MessageKind::Question, m_page->Caption(),
                                        QStringLiteral("Chcete uložit provedené změny?\n\nAno - uložit změny\nNe - "
                                                       "zrušit změny\nStorno - pokračovat v editaci"),
                                        MB_YESNOCANCEL | MB_ICONQUESTION});
    if (answer == IDYES)
        canClose = SavePage();
    else if (answer == IDNO)
        canClose = CancelPage();
    else
        canClose = false;
}

void TfmFirmaNastaveni::OnActivate()
{
    TfmAbsMdiData::OnActivate();
    // Changes made meanwhile in other windows, and the typed values of the working copy, are shown again.
    if (m_page)
        m_page->ReloadPage();
}

void TfmFirmaNastaveni::OnFirmaChanged()
{
    BuildPageTree();
}

bool TfmFirmaNastaveni::CanCloseByEscape() const
{
    TDataSource *source = GetActiveDataSource();
    QWidget *control = ActiveControl();
    if (!source || !control)
        return true;
    if (TDataSet *dataSet = source->DataSet(); dataSet && dataSet->State() != dsBrowse)
        return false;
    // Esc in a grid's cell editor ends the cell edit, not the dialog.
    return !(control->parentWidget() && control->parentWidget()->parentWidget() &&
             control->parentWidget()->parentWidget()->inherits("QAbstractItemView"));
}

TField *TfmFirmaNastaveni::GetActiveField() const
{
    auto *bound = dynamic_cast<TFieldControl *>(ActiveControl());
    return bound && bound->Field() ? bound->Field() : TfmAbsMdiData::GetActiveField();
}

TDataSource *TfmFirmaNastaveni::GetActiveDataSource() const
{
    auto *bound = dynamic_cast<TFieldControl *>(ActiveControl());
    return bound && bound->DataSource() ? bound->DataSource() : TfmAbsMdiData::GetActiveDataSource();
}

bool TfmFirmaNastaveni::ExecValueList()
{
    TField *field = GetActiveField();
    TDataSet *dataSet = field ? field->DataSet() : nullptr;
    QStringList items;
    int index = -1;
    if (!dataSet || !GetFieldCodeList(*field, items, index))
        return false;
    if (ChooseFromMsgList(field->DisplayName(), items, index) == mrOk && index >= 0 && index < items.size()) {
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert)
            dataSet->Edit();
        // the code without the blanks that pad it to the width of the list
        const int size = field->Size();
        field->SetAsString((size > 0 ? items.at(index).left(size) : items.at(index)).trimmed());
    }
    return true;
}

bool TfmFirmaNastaveni::ExecCalculator()
{
    TField *field = GetActiveField();
    if (!field)
        return false;
    double result = 0;
    if (ShowKalkulacka(result, GetFieldFloat(*field)) == 1)
        SetFieldFromCalculator(Caption(), *field, result);
    return true;
}

TfmAbsMdiData *TfmFirmaNastaveni::OpenLookupSource()
{
    QString formName;
    QString keyField;
    QVariant value;
    if (!m_page || !m_page->BeginLookup(formName, keyField, value))
        return TfmAbsMdiData::OpenLookupSource();
    bool wasOpen = false;
    bool known = false;
    auto *chosen = qobject_cast<TfmAbsMdiData *>(OpenAgendaForm(formName, wasOpen, known, true));
    if (chosen)
        SetLookupState(chosen, !wasOpen, keyField, value);
    return chosen;
}

void TfmFirmaNastaveni::ApplyLookupSelection()
{
    TfmAbsMdiData *chosen = ChosenForm();
    if (m_page && chosen && chosen->MainDataSet() && m_page->ApplyLookup(*chosen->MainDataSet()))
        return;
    TfmAbsMdiData::ApplyLookupSelection();
}

void TfmFirmaNastaveni::UpdateState()
{
    UpdateStatusHint();
}

void TfmFirmaNastaveni::UpdateStatusHint()
{
    QWidget *control = QApplication::focusWidget();
    if (!control || !isAncestorOf(control))
        return;
    m_status->SetPanelText(0, control->toolTip());
}

bool TfmFirmaNastaveni::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twObsah && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && twObsah->currentItem() && m_page) {
            FocusFirstControl();
            return true;
        }
    }
    return TfmAbsMdiData::eventFilter(watched, event);
}

void TfmFirmaNastaveni::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (!HandleAssistAndEscapeKeys(key, shift))
        TfmAbsMdiData::OnKeyDown(key, shift);
}

bool OpenFirmaNastaveni()
{
    if (TfmFirmaNastaveni *open = TfmFirmaNastaveni::Instance()) {
        open->ActivateForm();
        return true;
    }
    TfmMain *main = MainForm();
    if (!main || !IsFirmaOpen())
        return false;
    main->AddChild(TForm::Create<TfmFirmaNastaveni>())->show();
    return false;
}
