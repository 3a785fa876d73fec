#include "ledger/forms/TfmCDoklad.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/SeriesNavigator.h"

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
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kDoklRadaCislo = QStringLiteral("DoklRada;DoklCislo");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Saves a record being edited; true when nothing is left unsaved.
bool postIfEditing(TDataSet &dataSet)
{
    return !dataSet.Active() || !IsEditing(dataSet) || TryPostDataSet(dataSet);
}

} // namespace

TfmCDoklad::TfmCDoklad(TdmC &dm, TSetup setup, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
    , m_setup(std::move(setup))
{
    buildLowerPart();
    Items().SetMasterSource(nullptr);
    AddDataSource(dm.DataSourceOf(&Header()));
    AddDataSource(dm.DataSourceOf(&Items()));
    FDBGrid2->SetDataSource(dm.DataSourceOf(&Items()));
    PrepareNavigRady(*this, dm.dmL());
    twNavig->OnChanging = [this](QTreeWidgetItem *node) { return navigChanging(node); };
    connect(twNavig, &TObjectTree::nodeChanged, this, [this] {
        if (!IsLoadingOrDestroying())
            ShowZustatek();
    });
    FillNavigRadyForAgenda(*this, m_setup.Agenda);

    TabSet1->addTab(QStringLiteral("&Seznam"));
    TabSet1->addTab(QStringLiteral("&Položky souhrnného dokladu"));
    TabSet1->show();
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_switching && tab >= 0)
            TabSet1Change(tab);
    });
    for (const char *caption : {"Polo&žky", "Deta&il položky", "Položky v&šech dokladů"})
        TabSet2->addTab(QString::fromUtf8(caption));
    connect(TabSet2, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_switching && tab >= 0)
            TabSet2Change(tab);
    });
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
    FDBGrid2->installEventFilter(this);
    paPolozky->hide();
    paZauctovani->hide();
}

TfmCDoklad::~TfmCDoklad()
{
    if (Items().Active() && Items().ReadOnly())
        SetPolozkyEditable(true);
    Items().SetIndexName(QString());
    Items().SetMasterSource(nullptr);
    Items().SetMasterFields(QString());
    // The documents outlive the window: they must not keep following its series navigator.
    if (Header().MasterSource() == NavigatorSource()) {
        Header().SetMasterSource(nullptr);
        Header().SetMasterFields(QString());
    }
}

void TfmCDoklad::buildLowerPart()
{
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
    m_itemDetail = new QWidget;
    m_itemDetail->setObjectName(QStringLiteral("paDetailPolozkyEdits"));
    paDetailPolozky->setWidget(m_itemDetail);
    paDetailPolozky->hide();
    paZauctovaniPolozky = new QWidget(paPolozky);
    paZauctovaniPolozky->setObjectName(QStringLiteral("paZauctovaniPolozky"));
    new QVBoxLayout(paZauctovaniPolozky);
    paZauctovaniPolozky->layout()->setContentsMargins(0, 0, 0, 0);
    paZauctovaniPolozky->hide();
    TabSet2 = new TTabSet(paPolozky);
    TabSet2->setObjectName(QStringLiteral("TabSet2"));
    itemsLayout->addWidget(FDBGrid2, 1);
    itemsLayout->addWidget(paDetailPolozky, 1);
    itemsLayout->addWidget(paZauctovaniPolozky, 1);
    itemsLayout->addWidget(TabSet2);
    paZauctovani = new QWidget(paGrid);
    paZauctovani->setObjectName(QStringLiteral("paZauctovani"));
    new QVBoxLayout(paZauctovani);
    paZauctovani->layout()->setContentsMargins(0, 0, 0, 0);
    gridLayout->insertWidget(1, paPolozky, 1);
    gridLayout->insertWidget(2, paZauctovani, 1);

    laPocPol = new QLabel(QStringLiteral(" Položek  "), DetailPanel());
    laPocPol->setObjectName(QStringLiteral("laPocPol"));
    dbPocPol = new QLabel(DetailPanel());
    dbPocPol->setObjectName(QStringLiteral("dbPocPol"));
    laPocPol->hide();
    dbPocPol->hide();
}

void TfmCDoklad::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(m_setup.Entity));
}

QString TfmCDoklad::AgendaCaption() const
{
    return BaseCaption();
}

QString TfmCDoklad::SelectedRada() const
{
    return NavigRadaOf(*this, twNavig->currentItem());
}

bool TfmCDoklad::SelectRada(const QString &rada)
{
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
    TZauctovaniBinding b;
    b.Source = items ? &Items() : &Header();
    b.Agenda = m_setup.Agenda;
    b.DoklRada = QStringLiteral("DoklRada");
    b.DoklCislo = QStringLiteral("DoklCislo");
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

void TfmCDoklad::CreateZauctovaniPages()
{
    if (!IsFirmaOpen() || !CurrentFirma()->IsPU())
        return;
    m_page = new TfmZauctovani(m_dm, ZauctovaniBinding(false), AgendaCaption(), paZauctovani);
    paZauctovani->layout()->addWidget(m_page);
    m_pagePolozky = new TfmZauctovani(m_dm, ZauctovaniBinding(true), AgendaCaption(), paZauctovaniPolozky);
    paZauctovaniPolozky->layout()->addWidget(m_pagePolozky);
    for (TfmZauctovani *page : {m_page, m_pagePolozky}) {
        page->OnZauctovaniChanged = [this] { OnZauctovaniChanged(); };
        page->OnGridDblClick = [this] { TabSet1Change(0); };
    }
}

void TfmCDoklad::OnZauctovaniChanged()
{
    for (TfmZauctovani *page : {m_page, m_pagePolozky})
        if (page)
            page->LoadZauctovani();
    redrawTabs();
}

void TfmCDoklad::UpdateZauctovaniTabs()
{
    const bool posting =
        IsFirmaOpen() && CurrentFirma()->IsPU() && m_page && CurrentUser().HasRight(m_setup.Entity, frPosting);
    if (posting) {
        if (TabSet1->count() != 3) {
            m_switching = true;
            TabSet1->addTab(QStringLiteral("&Zaúčtování"));
            TabSet2->addTab(QStringLiteral("Za&účtování položky"));
            m_switching = false;
        }
        OnZauctovaniChanged();
    } else if (TabSet1->count() == 3) {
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

int TfmCDoklad::GetTabImageIndex(int tab) const
{
    if (!Header().Active() || Header().IsEmpty())
        return -1;
    if (tab == 1)
        return Header().FieldByName(QStringLiteral("SlozenyDokl"))->AsBoolean() ? 6 : 7;
    if (tab == 2) {
        const QString posted = Header().FieldByName(QStringLiteral("Uctovano"))->AsString();
        return posted == u"A" ? 15 : posted == u"R" ? 11 : 12;
    }
    return -1;
}

// --- the lower part

void TfmCDoklad::linkItems(int how)
{
    TDataSource *master = nullptr;
    QString fields;
    if (how == 1) {
        master = m_dm.DataSourceOf(&Header());
        fields = kDoklRadaCislo;
    } else if (how == 2 && !SelectedRada().isEmpty()) {
        master = NavigatorSource();
        fields = QStringLiteral("Rada");
    }
    if (Items().MasterSource() == master && Items().MasterFields() == fields)
        return;
    // the fields of one master are never set against the other
    if (Items().MasterSource() && master)
        SetTableMaster(Items(), nullptr, QString());
    SetTableMaster(Items(), master, fields);
}

// The tab shown without running the tab change again.
void TfmCDoklad::setTabQuietly(QTabBar &tabs, int tab)
{
    m_switching = true;
    tabs.setCurrentIndex(tab);
    m_switching = false;
}

bool TfmCDoklad::TabSet1Change(int newTab)
{
    if (IsLoadingOrDestroying())
        return true;
    const auto revert = [this] {
        setTabQuietly(*TabSet1, m_tab1);
        return false;
    };
    if (!postIfEditing(Header()) || !postIfEditing(Items()))
        return revert();
    if (m_page && !postIfEditing(m_page->taZauctovani()))
        return revert();
    if (m_pagePolozky && !postIfEditing(m_pagePolozky->taZauctovani()))
        return revert();
    if (m_tab1 == 1 && m_tab2 == 2 && Items().Active() && !Items().IsEmpty()) {
        const QVariant rada = Items().FieldByName(QStringLiteral("DoklRada"))->Value();
        const QVariant cislo = Items().FieldByName(QStringLiteral("DoklCislo"))->Value();
        const QVariant klic = Items().FieldByName(QStringLiteral("Klic"))->Value();
        Items().SetIndexName(QString());
        linkItems(0);
        Header().Locate(kDoklRadaCislo, QVariantList{rada, cislo});
        Items().Locate(QStringLiteral("DoklRada;DoklCislo;Klic"), QVariantList{rada, cislo, klic});
    } else {
        linkItems(0);
    }
    if (newTab == 0 || newTab == 2) {
        setTabQuietly(*TabSet2, 0);
        m_tab2 = 0;
    }
    FDBGrid1->setVisible(newTab == 0);
    paPolozky->setVisible(newTab == 1);
    paZauctovani->setVisible(newTab == 2);
    if (newTab == 0) {
        SetPolozkyEditable(true);
        FDBGrid1->setFocus();
    } else if (newTab == 1) {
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
    m_tab1 = newTab;
    setTabQuietly(*TabSet1, newTab);
    RefreshStatus();
    return true;
}

bool TfmCDoklad::TabSet2Change(int newTab)
{
    if (IsLoadingOrDestroying())
        return true;
    const auto revert = [this] {
        setTabQuietly(*TabSet2, m_tab2);
        return false;
    };
    if (!postIfEditing(Items()))
        return revert();
    if (m_tab2 == 3 && m_pagePolozky && !postIfEditing(m_pagePolozky->taZauctovani()))
        return revert();
    m_previousTab2 = m_tab2;
    const auto relink = [this] {
        QVariant rada, cislo, klic;
        if (Items().Active() && !Items().IsEmpty()) {
            rada = Items().FieldByName(QStringLiteral("DoklRada"))->Value();
            cislo = Items().FieldByName(QStringLiteral("DoklCislo"))->Value();
            klic = Items().FieldByName(QStringLiteral("Klic"))->Value();
        }
        if (m_previousTab2 == 2) {
            Items().SetIndexName(QString());
            linkItems(1);
            if (!rada.isNull())
                Header().Locate(kDoklRadaCislo, QVariantList{rada, cislo});
        } else {
            linkItems(1);
        }
        if (!rada.isNull())
            Items().Locate(QStringLiteral("DoklRada;DoklCislo;Klic"), QVariantList{rada, cislo, klic});
        SetPolozkyEditable(true);
    };
    switch (newTab) {
    case 0:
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
        SetHlavickaEnabled(false);
        FDBGrid2->hide();
        paDetailPolozky->show();
        paZauctovaniPolozky->hide();
        break;
    case 2: {
        QVariant rada, cislo, klic;
        if (Items().Active() && !Items().IsEmpty()) {
            rada = Items().FieldByName(QStringLiteral("DoklRada"))->Value();
            cislo = Items().FieldByName(QStringLiteral("DoklCislo"))->Value();
            klic = Items().FieldByName(QStringLiteral("Klic"))->Value();
        }
        Items().SetIndexName(QString());
        linkItems(0);
        linkItems(2);
        if (!rada.isNull()) {
            Header().Locate(kDoklRadaCislo, QVariantList{rada, cislo});
            Items().Locate(QStringLiteral("DoklRada;DoklCislo;Klic"), QVariantList{rada, cislo, klic});
        }
        SetHlavickaEnabled(false);
        FDBGrid2->show();
        paDetailPolozky->hide();
        paZauctovaniPolozky->hide();
        SetPolozkyEditable(false);
        FDBGrid2->setFocus();
        break;
    }
    case 3:
        if (m_previousTab2 != 0)
            relink();
        SetHlavickaEnabled(false);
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
    setTabQuietly(*TabSet2, newTab);
    RefreshStatus();
    return true;
}

void TfmCDoklad::ChangeGrid()
{
    TabSet1Change(m_tab1 == 1 ? 0 : 1);
}

void TfmCDoklad::SetPolozkyEditable(bool editable)
{
    TFTable &items = Items();
    if (items.ReadOnly() == !editable)
        return;
    const bool wasActive = items.Active();
    TBookmark bookmark;
    items.DisableControls();
    if (wasActive) {
        bookmark = items.GetBookmark();
        items.Close();
    }
    items.SetReadOnly(!editable);
    if (wasActive) {
        items.Open();
        if (items.BookmarkValid(bookmark))
            items.GotoBookmark(bookmark);
    }
    items.EnableControls();
    QPalette palette = FDBGrid2->palette();
    palette.setColor(QPalette::Text, editable ? QColor(Qt::black) : palette.color(QPalette::Disabled, QPalette::Text));
    FDBGrid2->setPalette(palette);
}

void TfmCDoklad::SetHlavickaEnabled(bool enabled)
{
    ScrollBox1->setEnabled(enabled);
}

void TfmCDoklad::UpdateSlozenyDoklState()
{
    if (!Header().Active() || Items().State() != dsBrowse || !ScrollBox1->isEnabled())
        return;
    const bool slozeny = !Header().IsEmpty() && Header().FieldByName(QStringLiteral("SlozenyDokl"))->AsBoolean();
    for (const char *name : {"Castka", "CastkaVlastni", "DatumDPH", "TypDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs",
                             "BezDane", "ESazbaDPHz", "ESazbaDPHs"}) {
        TField *field = Header().FindField(name);
        if (!field)
            continue;
        auto *edit = qobject_cast<QLineEdit *>(FindEditControlOfField(field));
        SetFieldReadOnly(*field, FDBGrid1, edit, slozeny);
    }
    for (const char *name : {"FDBCheckBox1", "cbZalohaUct"})
        if (auto *box = findChild<QWidget *>(QString::fromLatin1(name)))
            box->setEnabled(!slozeny);
}

void TfmCDoklad::showPocPol()
{
    const int count = Header().Active() && !Header().IsEmpty()
                          ? Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger()
                          : 0;
    laPocPol->setVisible(count > 0);
    dbPocPol->setVisible(count > 0);
    dbPocPol->setText(QString::number(count));
}

// --- navigator

bool TfmCDoklad::navigChanging(QTreeWidgetItem *node)
{
    if (!IsFirmaOpen())
        return true;
    TDataSource *master = nullptr;
    QString fields;
    if (m_tab1 == 1 && m_tab2 == 2) {
        master = NavigatorSource();
        fields = QStringLiteral("Rada");
    } else if (m_tab1 == 1) {
        master = m_dm.DataSourceOf(&Header());
        fields = kDoklRadaCislo;
    }
    if (!CanChangeNavigRada(*this, node, master, fields))
        return false;
    if (NavigRadaOf(*this, node).isEmpty() && (m_tab1 == 1 || m_tab1 == 2))
        return TabSet1Change(m_tab1);
    return true;
}

// --- commands

QAction *TfmCDoklad::AddCommand(const char *name, const QString &caption, const QString &hint,
                                std::function<void()> run, const QKeySequence &shortcut)
{
    QAction *action = AddFunction(caption, std::move(run), shortcut);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

void TfmCDoklad::AddCommandSeparator()
{
    SubMenu(QStringLiteral("miFunkce"))->addSeparator();
}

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

void TfmCDoklad::Zauctovat(bool items, const QString &mode)
{
    TFTable &table = items ? static_cast<TFTable &>(Items()) : static_cast<TFTable &>(Header());
    if (!table.Active() || table.IsEmpty())
        return;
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
    if (posted != u"A" && posted != u"R") {
        ShowWarningMsg(AgendaCaption(), QStringLiteral("Nelze otevřít zaúčtování. Doklad nebyl dosud zaúčtován."));
        return;
    }
    const QString rada = table.FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = table.FieldByName(QStringLiteral("DoklCislo"))->AsString();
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
        const bool header = Header().Active() && !Header().IsEmpty();
        const QString posted = header ? Header().FieldByName(QStringLiteral("Uctovano"))->AsString() : QString();
        const bool isPosted = posted == u"A" || posted == u"R";
        for (const char *name : {"miOpenDenik", "miOductovat"})
            if (QAction *action = item(name))
                action->setEnabled(isPosted);
        const bool itemsOn =
            m_tab1 == 1 && header && Header().FieldByName(QStringLiteral("ZpusobUctovani"))->AsString() == u"S";
        const bool item = Items().Active() && !Items().IsEmpty();
        const QString itemPosted = item ? Items().FieldByName(QStringLiteral("Uctovano"))->AsString() : QString();
        const bool itemIsPosted = itemPosted == u"A" || itemPosted == u"R";
        if (QAction *action = findChild<QAction *>(QStringLiteral("miZauctovatPol")))
            action->setEnabled(itemsOn);
        for (const char *name : {"miOpenDenikPol", "miOductovatPol"})
            if (QAction *action = findChild<QAction *>(QString::fromLatin1(name)))
                action->setEnabled(itemsOn && item && itemIsPosted);
    }
    if (QAction *action = item("miPrecislovani"))
        action->setEnabled(Header().Active() && !Header().IsEmpty());
}

// --- settings

void TfmCDoklad::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    const QDate datum =
        QDate::fromString(ini.ReadString(GetIniSection(), QStringLiteral("Datum"), QString()), kDateFormat);
    m_rememberedDate = datum.isValid() ? datum : QDate::currentDate();
    LoadNavigRada(*this, ini, GetIniSection());
}

void TfmCDoklad::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    if (m_rememberedDate.isValid())
        ini.WriteString(GetIniSection(), QStringLiteral("Datum"), m_rememberedDate.toString(kDateFormat));
    SaveNavigRada(*this, ini, GetIniSection());
}

void TfmCDoklad::OnFirmaChanged()
{
    if (!IsFirmaOpen()) {
        UpdateSlozenyDoklState();
        return;
    }
    TabSet1->setVisible(!CurrentFirma()->IsDomacnost());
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
    ShowZustatek();
}

void TfmCDoklad::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    if (field && field->DataSet() == &Header() && field->FieldName() == m_setup.DateField && !field->IsNull())
        m_rememberedDate = field->AsDateTime().date();
}

void TfmCDoklad::NotifyStateChange(TDataSource &sender)
{
    TfmAbsDbNvg::NotifyStateChange(sender);
    if (sender.DataSet() == &Items())
        ScrollBox1->setEnabled(Items().State() == dsBrowse && m_tab2 != 1 && m_tab2 != 2 && m_tab2 != 3);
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
    const QString &field = m_setup.NewDateField.isEmpty() ? m_setup.DateField : m_setup.NewDateField;
    if (&dataSet != &Header() || field.isEmpty())
        return;
    TField *date = Header().FieldByName(field);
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
    if (watched == FDBGrid2 && event->type() == QEvent::FocusIn && ::IsEditing(Header()) && !::IsEditing(Items())) {
        if (!TryPostDataSet(Header()))
            if (QWidget *first = GetFirstTabControl())
                first->setFocus();
        FDBGrid2->update();
    }
    return TfmAbsDbNvg::eventFilter(watched, event);
}
