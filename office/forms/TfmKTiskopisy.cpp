#include "office/forms/TfmKTiskopisy.h"

#include "office/DataModK.h"
#include "office/editor/TfmKAbsTskp.h"
#include "office/editor/forms/TskpEditors.h"
#include "office/forms/OfficeModule.h"
#include "office/forms/TaxFormChoosers.h"
#include "office/tskp/ExchangeFiles.h"
#include "office/tskp/StoreFilledForm.h"
#include "office/tskp/TskpBody.h"
#include "office/tskp/TskpRegister.h"
#include "office/tskp/TskpStore.h"
#include "office/tskp/TskpType.h"
#include "office/tskp/TskpTitle.h"
#include "office/tskp/TskpXml.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "ledger/statements/CalcVykaz.h"
#include "ledger/statements/UcRozvrh.h"

#include "app/QFMain.h"
#include "data/company/TBoFirma.h"
#include "platform/ui/DialogService.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/NamedControls.h"
#include "platform/ui/TStatusBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kTiskopisyEntity = 6010;
constexpr int kNoYear = 2147483647;
constexpr int kKlicRole = Qt::UserRole;

TfmKTiskopisy *g_instance = nullptr;

const QString kBusyText =
    QStringLiteral("Máte otevřený tiskopis. Před provedením požadované akce jej nejprve uzavřete.");

TdmL &ledgerModule()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    if (!IsFirmaOpen() || !dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

TdmK *openOffice()
{
    TdmK *dm = OfficeModule();
    return IsFirmaOpen() && dm && dm->IsConnected() ? dm : nullptr;
}

TdmK &officeModule()
{
    if (TdmK *dm = openOffice())
        return *dm;
    throw Exception(QStringLiteral("Není otevřena žádná firma."));
}

TdmC *openAccounting()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    return IsFirmaOpen() && dm && dm->IsConnected() ? dm : nullptr;
}

bool hasRight(int right)
{
    return CurrentUser().HasRight(kTiskopisyEntity, right);
}

// A stored form as the tree shows it.
struct TTskpRow
{
    int Klic = 0;
    int Group = 0;
    bool UsrLock = false;
    QString Title;
};

} // namespace

TfmKTiskopisy::TfmKTiskopisy(QWidget *parent)
    : TfmAbsSpravce(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fmKTiskopisy"));
    SetCaption(QStringLiteral("Tiskopisy"));
    setToolTip(QStringLiteral("Správce tiskopisů"));

    // The tree takes the place of the base's list.
    lbSeznam->hide();
    twTskp = new QTreeWidget(Panel1);
    twTskp->setObjectName(QStringLiteral("twTskp"));
    twTskp->setToolTip(QStringLiteral("Seznam pořízených tiskopisů"));
    twTskp->setHeaderHidden(true);
    twTskp->setRootIsDecorated(false);
    twTskp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cbSetrideni = new QComboBox(Panel1);
    cbSetrideni->setObjectName(QStringLiteral("cbSetrideni"));
    cbSetrideni->addItems({QStringLiteral("Zobrazení: strom podle zdaňovacího období"),
                           QStringLiteral("Zobrazení: strom podle roku podání"), QStringLiteral("Zobrazení: tabulka")});
    paGrid = new QSplitter(Qt::Vertical, Panel1);
    paGrid->setObjectName(QStringLiteral("paGrid"));
    cxGrid1 = new QTableWidget(paGrid);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    meCharacteristics = new QPlainTextEdit(paGrid);
    meCharacteristics->setObjectName(QStringLiteral("meCharacteristics"));
    meCharacteristics->setReadOnly(true);
    paGrid->setStretchFactor(0, 3);
    paGrid->setStretchFactor(1, 1);
    paGrid->hide();
    if (auto *column = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        column->insertWidget(1, cbSetrideni);
        column->addWidget(twTskp, 1);
        column->addWidget(paGrid, 1);
    }
    Label1->setBuddy(twTskp);

    for (QPushButton *button : {btNovy, btZkopirovat, btPouzit})
        button->hide();
    btFA = NamedButton(Panel3, "btFA", QStringLiteral("&Nový ..."), QStringLiteral("Vytvoří nový tiskopis"));
    btVlastnosti->setText(QStringLiteral("&Otevřít"));
    btVlastnosti->setToolTip(QStringLiteral("Otevře editor tiskopisu"));
    btVlastnosti->setDefault(true);
    btSmazat->setToolTip(QStringLiteral("Smaže vybraný tiskopis"));
    btZamknout =
        NamedButton(Panel3, "btZamknout", QStringLiteral("Za&mknout"), QStringLiteral("Zakáže/povolí změny v tiskopise"));
    btFunkce = NamedButton(Panel3, "btFunkce", QStringLiteral("&Funkce"), QStringLiteral("Další funkce nad tiskopisy"));
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel3->layout())) {
        buttons->insertWidget(0, btFA);
        buttons->removeWidget(btVlastnosti);
        buttons->insertWidget(1, btVlastnosti);
        buttons->insertWidget(buttons->indexOf(btSmazat) + 1, btZamknout);
        buttons->insertWidget(buttons->indexOf(btZamknout) + 1, btFunkce);
    }
    btKonec->setText(QStringLiteral("Za&vřít"));
    btKonec->setToolTip(QStringLiteral("Zavře správce tiskopisů"));
    pmHotKeys = new QMenu(this);
    pmHotKeys->setObjectName(QStringLiteral("pmHotKeys"));
    miNovyStarsi = pmHotKeys->addAction(QStringLiteral("&Vytvořit nový formulář staršího typu"));
    miNovyStarsi->setObjectName(QStringLiteral("miNovyStarsi"));
    pmHotKeys->addSeparator();
    // Previews come from an open editor only: the item stays hidden.
    miNahled = pmHotKeys->addAction(QStringLiteral("&Náhled"));
    miNahled->setObjectName(QStringLiteral("miNahled"));
    miNahled->setVisible(false);
    miNahled->setEnabled(false);
    miZkopirovat = pmHotKeys->addAction(QStringLiteral("&Zkopírovat"));
    miZkopirovat->setObjectName(QStringLiteral("miZkopirovat"));
    miZkopirovat->setToolTip(QStringLiteral("Vytvořit kopii tiskopisu"));
    pmHotKeys->addSeparator();
    miExport = pmHotKeys->addAction(QStringLiteral("&Export"));
    miExport->setObjectName(QStringLiteral("miExport"));
    miExportVse = pmHotKeys->addAction(QStringLiteral("Export &všech"));
    miExportVse->setObjectName(QStringLiteral("miExportVse"));
    miImport = pmHotKeys->addAction(QStringLiteral("&Import"));
    miImport->setObjectName(QStringLiteral("miImport"));

    // Wide enough for "Otevřený formulář" and its dots.
    StatusBar1->AddPanel(140);
    StatusBar1->AddPanel(250);

    connect(btFA, &QPushButton::clicked, this, [this] { NovyTiskopis(); });
    connect(btZamknout, &QPushButton::clicked, this, [this] { RunGuarded([this] { ToggleLock(); }); });
    connect(btFunkce, &QPushButton::clicked, this, [this] {
        UpdateButtons();
        pmHotKeys->popup(btFunkce->mapToGlobal(btFunkce->rect().bottomLeft()));
    });
    connect(miZkopirovat, &QAction::triggered, this, [this] { RunGuarded([this] { CopyItem(); }); });
    connect(miNovyStarsi, &QAction::triggered, this, [this] { RunGuarded([this] { NewOlderType(); }); });
    connect(miExport, &QAction::triggered, this, [this] { RunGuarded([this] { ExportItem(); }); });
    connect(miExportVse, &QAction::triggered, this, [this] { RunGuarded([this] { ExportAll(); }); });
    connect(miImport, &QAction::triggered, this, [this] { RunGuarded([this] { ImportItems(); }); });
    connect(cbSetrideni, &QComboBox::activated, this, [this](int) {
        if (!m_filling)
            refreshTree();
    });
    connect(twTskp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_filling)
            return;
        if (item && item->data(0, kKlicRole).isValid())
            m_currentKlic = item->data(0, kKlicRole).toInt();
        UpdateButtons();
    });
    connect(cxGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        // The table's row is the tree's selected form.
        if (const QTableWidgetItem *item = cxGrid1->item(row, 0))
            SelectKey(item->data(kKlicRole).toInt());
        if (const QTableWidgetItem *item = cxGrid1->item(row, 0))
            meCharacteristics->setPlainText(item->data(kKlicRole + 1).toString());
    });
    connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, [this](int) {
        if (!IsBusy())
            PropertiesClick();
    });
    connect(twTskp, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, kKlicRole).isValid() && !IsBusy())
            PropertiesClick();
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { PollExchange(); });
    resize(520, 340);
    refreshTree();
    ApplyFormAccess();
}

void TfmKTiskopisy::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kTiskopisyEntity));
}

TfmKTiskopisy::~TfmKTiskopisy()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TfmKTiskopisy *TfmKTiskopisy::Instance()
{
    return g_instance;
}

void TfmKTiskopisy::OnDestroy()
{
    endExchange();
    TfmAbsSpravce::OnDestroy();
    if (g_instance == this)
        g_instance = nullptr;
}

void TfmKTiskopisy::LoadFromIni(TExIniFile &ini)
{
    TfmAbsSpravce::LoadFromIni(ini);
    const int klic = ini.ReadInteger(GetIniSection(), QStringLiteral("Klc"), 0);
    if (klic != 0)
        m_currentKlic = klic;
    const int view = ini.ReadInteger(GetIniSection(), QStringLiteral("Ord"), 0);
    cbSetrideni->setCurrentIndex(view >= 0 && view <= 2 ? view : 0);
    refreshTree();
}

void TfmKTiskopisy::SaveToIni(TExIniFile &ini)
{
    TfmAbsSpravce::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("Klc"), m_currentKlic.value_or(0));
    ini.WriteInteger(GetIniSection(), QStringLiteral("Ord"), GetView());
}

void TfmKTiskopisy::ApplyFormAccess()
{
    TfmAbsSpravce::ApplyFormAccess();
    UpdateButtons();
}

QString TfmKTiskopisy::GetSelectedText() const
{
    const QTreeWidgetItem *item = twTskp ? twTskp->currentItem() : nullptr;
    return item && item->data(0, kKlicRole).isValid() ? item->text(0) : QString();
}

std::optional<int> TfmKTiskopisy::selectedKlic() const
{
    const QTreeWidgetItem *item = twTskp->currentItem();
    if (item && item->data(0, kKlicRole).isValid())
        return item->data(0, kKlicRole).toInt();
    return std::nullopt;
}

int TfmKTiskopisy::GetView() const
{
    return cbSetrideni->currentIndex();
}

void TfmKTiskopisy::SetView(int view)
{
    if (view < 0 || view > 2 || view == GetView())
        return;
    cbSetrideni->setCurrentIndex(view);
    refreshTree();
}

bool TfmKTiskopisy::WarnBusy()
{
    if (!IsBusy())
        return false;
    ShowWarningMsg(Caption(), kBusyText);
    return true;
}

void TfmKTiskopisy::fillTree()
{
    m_filling = true;
    twTskp->clear();
    std::vector<TTskpRow> rows;
    if (TdmK *dm = openOffice()) {
        // A cursor of its own, in the order of the view's year.
        std::unique_ptr<TTable> tskp = CreateTableClone(*dm->taTskp);
        const bool byPodani = GetView() == 1;
        tskp->SetIndexName(byPodani ? QStringLiteral("ixDisplayByPodani") : QStringLiteral("ixDisplayByObdobi"));
        tskp->Open();
        for (tskp->First(); !tskp->Eof(); tskp->Next()) {
            TTskpRow row;
            row.Klic = tskp->FieldByName(QStringLiteral("Klic"))->AsInteger();
            row.Group = tskp->FieldByName(byPodani ? QStringLiteral("RokPodani") : QStringLiteral("RokZdanovaciObdobi"))
                            ->AsInteger();
            row.UsrLock = tskp->FieldByName(QStringLiteral("UsrLock"))->AsBoolean();
            row.Title = TskpRegisterTitle(*tskp);
            rows.push_back(row);
        }
    }
    QTreeWidgetItem *group = nullptr;
    int groupKey = -1;
    for (const TTskpRow &row : rows) {
        if (!group || row.Group != groupKey) {
            groupKey = row.Group;
            group = new QTreeWidgetItem(twTskp, {groupKey == kNoYear ? QStringLiteral("Nezařazeno")
                                                                     : QStringLiteral("Rok %1").arg(groupKey)});
        }
        auto *leaf = new QTreeWidgetItem(group, {row.Title});
        leaf->setData(0, kKlicRole, row.Klic);
        // The lock shows beside the title, as there are no images yet.
        if (row.UsrLock)
            leaf->setData(0, Qt::ToolTipRole, QStringLiteral("Zamknuto"));
    }
    m_filling = false;
}

void TfmKTiskopisy::fillGrid()
{
    m_filling = true;
    cxGrid1->clear();
    cxGrid1->setRowCount(0);
    struct Column
    {
        const char *field;
        const char *label;
    };
    static const Column columns[] = {
        {"RokZdanovaciObdobi", "Rok"}, {"Caption", "Tiskopis"},   {"SysPozn", "Typ"},           {"Period", "Období"},
        {"UsrPozn", "Poznámka"},       {"Porizeno", "Pořízeno"},  {"Zmeneno", "Změněno"},       {"DobaUprav", "Doba úprav"},
        {"DefGroup", "Skupina"},       {"SubGroup", "Podskupina"}, {"RokPodani", "Rok podání"}, {"UsrLock", "Zamknuto"}};
    cxGrid1->setColumnCount(int(std::size(columns)));
    QStringList labels;
    for (const Column &c : columns)
        labels << QString::fromUtf8(c.label);
    cxGrid1->setHorizontalHeaderLabels(labels);
    if (TdmK *dm = openOffice()) {
        std::unique_ptr<TTable> tskp = CreateTableClone(*dm->taTskp);
        tskp->SetIndexName(QStringLiteral("ixDisplayByObdobi"));
        tskp->Open();
        for (tskp->First(); !tskp->Eof(); tskp->Next()) {
            const int row = cxGrid1->rowCount();
            cxGrid1->insertRow(row);
            for (int i = 0; i < int(std::size(columns)); ++i) {
                const TField *field = tskp->FieldByName(QLatin1String(columns[i].field));
                QString text = field->AsString();
                if (QLatin1String(columns[i].field) == QLatin1String("UsrLock"))
                    text = field->AsBoolean() ? QStringLiteral("Ano") : QString();
                else if (QLatin1String(columns[i].field) == QLatin1String("Porizeno") ||
                         QLatin1String(columns[i].field) == QLatin1String("Zmeneno"))
                    text = field->IsNull() ? QString() : field->AsDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
                cxGrid1->setItem(row, i, new QTableWidgetItem(text));
            }
            cxGrid1->item(row, 0)->setData(kKlicRole, tskp->FieldByName(QStringLiteral("Klic"))->AsInteger());
            cxGrid1->item(row, 0)->setData(kKlicRole + 1,
                                           tskp->FieldByName(QStringLiteral("Characteristics"))->AsString());
        }
    }
    cxGrid1->resizeColumnsToContents();
    m_filling = false;
}

void TfmKTiskopisy::syncGridToTree()
{
    const std::optional<int> klic = selectedKlic();
    for (int row = 0; row < cxGrid1->rowCount(); ++row)
        if (klic && cxGrid1->item(row, 0)->data(kKlicRole).toInt() == *klic) {
            m_filling = true;
            cxGrid1->setCurrentCell(row, 0);
            m_filling = false;
            meCharacteristics->setPlainText(cxGrid1->item(row, 0)->data(kKlicRole + 1).toString());
            return;
        }
    meCharacteristics->clear();
}

void TfmKTiskopisy::refreshTree()
{
    const bool grid = GetView() == 2;
    twTskp->setVisible(!grid);
    paGrid->setVisible(grid);
    fillTree();
    if (grid)
        fillGrid();
    if (!m_currentKlic || !SelectKey(*m_currentKlic)) {
        if (QTreeWidgetItem *first = twTskp->topLevelItem(0)) {
            first->setExpanded(true);
            if (first->childCount() > 0)
                twTskp->setCurrentItem(first->child(0));
        }
    }
    if (grid)
        syncGridToTree();
    UpdateButtons();
}

bool TfmKTiskopisy::SelectKey(int klic)
{
    for (int i = 0; i < twTskp->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = twTskp->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            QTreeWidgetItem *leaf = group->child(j);
            if (leaf->data(0, kKlicRole).toInt() == klic) {
                group->setExpanded(true);
                twTskp->setCurrentItem(leaf);
                twTskp->scrollToItem(leaf);
                return true;
            }
        }
    }
    return false;
}

void TfmKTiskopisy::RefreshForm()
{
    refreshTree();
}

void TfmKTiskopisy::ActivateForm()
{
    TfmAbsSpravce::ActivateForm();
    twTskp->setFocus();
}

void TfmKTiskopisy::showStatus()
{
    if (IsBusy()) {
        StatusBar1->SetPanelText(0, QStringLiteral("Otevřený formulář") + QString(m_pollStep, QLatin1Char('.')));
        return;
    }
    const QTreeWidgetItem *item = twTskp->currentItem();
    StatusBar1->SetPanelText(1, item ? item->text(0) : QString());
    QString changed;
    if (const std::optional<int> klic = selectedKlic(); klic && openOffice()) {
        std::unique_ptr<TTable> tskp = CreateTableClone(*openOffice()->taTskp);
        tskp->Open();
        if (tskp->Locate(QStringLiteral("Klic"), *klic))
            changed = tskp->FieldByName(QStringLiteral("Zmeneno"))->AsDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
    }
    StatusBar1->SetPanelText(0, changed);
}

void TfmKTiskopisy::UpdateButtons()
{
    if (!twTskp)
        return;
    const bool busy = IsBusy();
    for (QWidget *widget : {static_cast<QWidget *>(btFA), static_cast<QWidget *>(btSmazat),
                            static_cast<QWidget *>(btZamknout), static_cast<QWidget *>(btFunkce),
                            static_cast<QWidget *>(twTskp), static_cast<QWidget *>(cxGrid1),
                            static_cast<QWidget *>(cbSetrideni)})
        widget->setEnabled(!busy);
    if (busy) {
        showStatus();
        return;
    }
    const bool company = openOffice() != nullptr;
    const std::optional<int> klic = selectedKlic();
    bool locked = false;
    if (klic)
        locked = twTskp->currentItem()->data(0, Qt::ToolTipRole).isValid();
    // A button without its right is hidden; the window itself may not be shown yet.
    const bool create = hasRight(frCreate);
    const bool remove = hasRight(frDelete);
    const bool lock = hasRight(frLockForm);
    const bool open = hasRight(frChange);
    btFA->setVisible(create);
    btFA->setEnabled(create && company);
    btSmazat->setVisible(remove);
    btSmazat->setEnabled(remove && klic && !locked);
    btZamknout->setText(locked ? QStringLiteral("Ode&mknout") : QStringLiteral("Za&mknout"));
    btVlastnosti->setText(locked ? QStringLiteral("&Prohlédnout") : QStringLiteral("&Otevřít"));
    btZamknout->setVisible(lock);
    btZamknout->setEnabled(lock && klic.has_value());
    btVlastnosti->setVisible(open);
    btVlastnosti->setEnabled(open && klic.has_value());
    cbSetrideni->setEnabled(twTskp->topLevelItemCount() > 0 || !btFA->isEnabled());
    miZkopirovat->setVisible(company && create);
    miZkopirovat->setEnabled(company && create && klic.has_value());
    miNovyStarsi->setVisible(create && !BuiltInTskps().isEmpty());
    miNovyStarsi->setEnabled(company && create);
    miExport->setVisible(hasRight(frExport));
    miExport->setEnabled(company && klic.has_value());
    miExportVse->setVisible(hasRight(frExport));
    miExportVse->setEnabled(company && twTskp->topLevelItemCount() > 0);
    miImport->setVisible(hasRight(frImport));
    miImport->setEnabled(company);
    btFunkce->setEnabled(company && create);
    showStatus();
    if (TfmMain *main = MainForm())
        main->UpdateAllMenus();
}

void TfmKTiskopisy::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Insert) {
        key = 0;
        if (btFA->isEnabled())
            NovyTiskopis();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !btVlastnosti->isEnabled()) {
        key = 0;
        if (QTreeWidgetItem *item = twTskp->currentItem(); item && item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
        return;
    }
    TfmAbsSpravce::OnKeyDown(key, shift);
}

void TfmKTiskopisy::NovyTiskopis(const QString &valueText)
{
    if (WarnBusy())
        return;
    handOver(TFormHandOver{valueText, true, false, false}, std::nullopt);
}

void TfmKTiskopisy::handOver(const TFormHandOver &form, std::optional<int> klic)
{
    const QString forms = PrgParam().GetFormsDir();
    try {
        HandOverToFormKompas(ledgerModule(), officeModule(), forms, PrgParam().GetFormsLauncher(), form, Starter);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // Nothing is open in the program: what was written for it goes, and the manager stays free.
        try {
            RemoveExchangeFiles(forms);
        } catch (const Exception &) {
            // The first failure is the one to tell.
        }
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    m_exchange.emplace(forms, klic);
    m_pollStep = 0;
    Timer1->start();
    UpdateButtons();
}

void TfmKTiskopisy::ItemProperties()
{
    if (WarnBusy())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic || !btVlastnosti->isEnabled())
        return;
    TdmK &dm = officeModule();
    if (!LocateTskp(dm, *klic)) {
        ShowErrorMsg(Caption(), QStringLiteral("Data tiskopisu nebyla nalezena"));
        return;
    }
    TFTable &row = *dm.taTskp;
    const auto field = [&row](const char *name) { return row.FieldByName(QLatin1String(name)); };
    const bool locked = field("UsrLock")->AsBoolean();
    m_currentKlic = klic;
    // A form of the program's own editors opens there.
    if (field("Tskp")->AsInteger() >= 0 && FindBuiltInTskp(field("Tskp")->AsInteger())) {
        OpenTskpEditor(*klic);
        return;
    }
    if (field("Tskp")->AsInteger() < 0) {
        handOver(TFormHandOver{field("Body")->AsString(), false, false, locked}, klic);
        return;
    }
    // A form of the program's own catalogue goes over as tax-form XML.
    const std::optional<TTskpBody> body = ReadStoredTskp(dm, *klic);
    if (!body) {
        ShowErrorMsg(Caption(), QStringLiteral("Data tiskopisu nebyla nalezena"));
        return;
    }
    QString xml;
    try {
        xml = TskpXmlText(NewTskpXmlHeader(), {*body});
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    handOver(TFormHandOver{xml, false, true, locked}, klic);
}

void TfmKTiskopisy::CopyItem()
{
    if (WarnBusy())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic)
        return;
    TdmK &dm = officeModule();
    if (!LocateTskp(dm, *klic)) {
        RefreshForm();
        return;
    }
    const int tskp = dm.taTskp->FieldByName(QStringLiteral("Tskp"))->AsInteger();
    if (tskp < 0) {
        HourglassScope hourglass;
        m_currentKlic = CopyFilledFormTskp(dm, QDateTime::currentDateTime());
    } else {
        // the year to copy into, and the note of the copy; no year chosen keeps the type
        FormPtr<TfmKVyberRokKopie> chooser = TForm::Create<TfmKVyberRokKopie>();
        chooser->Fill(BuiltInTskps(), FindBuiltInTskp(tskp),
                      MakeCopyNote(dm, tskp, dm.taTskp->FieldByName(QStringLiteral("AuxSubTskp"))->AsInteger()));
        chooser->PlaceUnder(btZkopirovat);
        if (chooser->ShowModal() != mrOk)
            return;
        if (!LocateTskp(dm, *klic)) {
            RefreshForm();
            return;
        }
        HourglassScope hourglass;
        std::optional<TTskpCopyTarget> target;
        if (const TTskp *year = chooser->SelectedTskp())
            target = TTskpCopyTarget{year->Tskp, year->AuxOrder};
        m_currentKlic = CopyTskp(dm, target, chooser->Note(), QDateTime::currentDateTime());
    }
    refreshTree();
}

QTreeWidgetItem *TfmKTiskopisy::neighbourLeaf(QTreeWidgetItem *leaf) const
{
    QTreeWidgetItem *group = leaf->parent();
    const int index = group->indexOfChild(leaf);
    if (index + 1 < group->childCount())
        return group->child(index + 1);
    if (index > 0)
        return group->child(index - 1);
    const int groupIndex = twTskp->indexOfTopLevelItem(group);
    if (QTreeWidgetItem *next = twTskp->topLevelItem(groupIndex + 1); next && next->childCount() > 0)
        return next->child(0);
    if (groupIndex > 0) {
        QTreeWidgetItem *previous = twTskp->topLevelItem(groupIndex - 1);
        if (previous->childCount() > 0)
            return previous->child(previous->childCount() - 1);
    }
    return nullptr;
}

void TfmKTiskopisy::DeleteItem()
{
    if (WarnBusy())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic || !btSmazat->isEnabled())
        return;
    TdmK &dm = officeModule();
    if (!LocateTskp(dm, *klic)) {
        RefreshForm();
        return;
    }
    QTreeWidgetItem *leaf = twTskp->currentItem();
    if (ShowQuestionMsg(Caption(), QStringLiteral("Chcete smazat tiskopis \n%1?").arg(leaf->text(0)),
                        MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    HourglassScope hourglass;
    QTreeWidgetItem *neighbour = neighbourLeaf(leaf);
    if (neighbour)
        m_currentKlic = neighbour->data(0, kKlicRole).toInt();
    else
        m_currentKlic.reset();
    DeleteTskp(dm, *klic);
    refreshTree();
}

void TfmKTiskopisy::ToggleLock()
{
    if (WarnBusy())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic || !btZamknout->isEnabled())
        return;
    TdmK &dm = officeModule();
    if (LocateTskp(dm, *klic)) {
        TFTable &row = *dm.taTskp;
        row.Edit();
        try {
            row.FieldByName(QStringLiteral("UsrLock"))->SetAsBoolean(!row.FieldByName(QStringLiteral("UsrLock"))->AsBoolean());
            row.Post();
        } catch (...) {
            row.Cancel();
            throw;
        }
    }
    RefreshForm();
}

void TfmKTiskopisy::NewOlderType()
{
    if (WarnBusy() || !IsFirmaOpen())
        return;
    FormPtr<TfmKVyberNovy> chooser = TForm::Create<TfmKVyberNovy>();
    chooser->Fill(BuiltInTskps());
    chooser->PlaceUnder(btNovy);
    if (chooser->ShowModal() != mrOk)
        return;
    if (const TTskp *tskp = chooser->SelectedTskp())
        NovyVestavenyTiskopis(*tskp);
}

void TfmKTiskopisy::NovyVestavenyTiskopis(const TTskp &tskp, const QStringList &values)
{
    if (WarnBusy())
        return;
    HourglassScope hourglass;
    m_currentKlic = CreateBuiltInTskp(tskp, QString(), QString(), values);
    refreshTree();
}

namespace {

// The form of the key as its XML names it: with the name of its type; none, told, for a form of another
// program or one that is gone.
std::optional<TTskpBody> exportedBody(TdmK &dm, int klic, const QString &caption)
{
    std::optional<TTskpBody> body = ReadStoredTskp(dm, klic);
    if (!body) {
        ShowErrorMsg(caption, QStringLiteral("Data tiskopisu nebyla nalezena"));
        return std::nullopt;
    }
    const TTskp *tskp = body->Typ >= 0 ? FindBuiltInTskp(body->Typ) : nullptr;
    if (!tskp) {
        ShowErrorMsg(caption, QStringLiteral("Neznámý vzor tiskopisu"));
        return std::nullopt;
    }
    body->Nazev = tskp->Nazev;
    return body;
}

QString exportFileName(const QString &caption, const QString &name)
{
    const QString folder = PrgParam().GetExportDir();
    QDir().mkpath(folder);
    const QString company = IsFirmaOpen() ? CurrentFirma()->Oznaceni : QString();
    return Dialogs().SaveFileName({caption, folder, QStringLiteral("%1 %2.xml").arg(company, name),
                                   QStringLiteral("XML soubory (*.xml *.XML);;Všechny soubory (*)"), true});
}

} // namespace

void TfmKTiskopisy::ExportItem()
{
    if (WarnBusy())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic)
        return;
    const std::optional<TTskpBody> body = exportedBody(officeModule(), *klic, Caption());
    if (!body)
        return;
    const QString file = exportFileName(Caption(), body->Nazev);
    if (file.isEmpty())
        return;
    HourglassScope hourglass;
    QString error;
    if (!WriteTskpXml(file, *body, error))
        ShowErrorMsg(Caption(), error);
}

void TfmKTiskopisy::ExportAll()
{
    if (WarnBusy())
        return;
    TdmK &dm = officeModule();
    QList<int> keys;
    {
        std::unique_ptr<TTable> rows = CreateTableClone(*dm.taTskp);
        rows->Open();
        for (rows->First(); !rows->Eof(); rows->Next())
            keys << rows->FieldByName(QStringLiteral("Klic"))->AsInteger();
    }
    QList<TTskpBody> bodies;
    for (int klic : keys)
        if (std::optional<TTskpBody> body = exportedBody(dm, klic, Caption()))
            bodies << *body;
    if (bodies.isEmpty())
        return;
    const QString file = exportFileName(Caption(), Caption());
    if (file.isEmpty())
        return;
    HourglassScope hourglass;
    QString error;
    if (!WriteTskpXmlList(file, bodies, error))
        ShowErrorMsg(Caption(), error);
}

void TfmKTiskopisy::ImportItems()
{
    if (WarnBusy())
        return;
    const QString file = Dialogs().OpenFileName({Caption(), PrgParam().GetExportDir(), QString(),
                                                 QStringLiteral("XML soubory (*.xml *.XML);;Všechny soubory (*)")});
    if (file.isEmpty())
        return;
    QList<TTskpBody> bodies;
    QString error;
    if (!ReadTskpXml(file, bodies, error)) {
        ShowErrorMsg(Caption(), error);
        RefreshForm();
        return;
    }
    if (!bodies.isEmpty()) {
        HourglassScope hourglass;
        const QList<int> keys = InsertStoredTskps(officeModule(), bodies);
        m_currentKlic = keys.value(0);
    }
    RefreshForm();
}

void TfmKTiskopisy::PrintBasicReport()
{
    if (!btVlastnosti->isEnabled())
        return;
    const std::optional<int> klic = selectedKlic();
    if (!klic)
        return;
    RunGuarded([this, klic] {
        TfmKAbsTskp *editor = FindOpenEditor(*klic);
        if (!editor) {
            std::optional<TTskpBody> stored = ReadStoredTskp(officeModule(), *klic);
            if (!stored) {
                ShowErrorMsg(Caption(), QStringLiteral("Data tiskopisu nebyla nalezena"));
                return;
            }
            if (stored->Typ < 0 || !FindBuiltInTskp(stored->Typ)) {
                ShowErrorMsg(Caption(), QStringLiteral("Neznámý vzor tiskopisu"));
                return;
            }
            editor = OpenTskpEditor(*klic);
        } else {
            editor->ActivateForm();
        }
        if (editor)
            editor->PrintWithDialog();
    });
    RefreshForm();
}

void TfmKTiskopisy::PollExchange()
{
    if (!m_exchange)
        return;
    // No second look while this one stores or shows a message.
    Timer1->stop();
    m_pollStep = (m_pollStep + 1) % 4;
    TExchangeState state = TExchangeState::Waiting;
    try {
        state = m_exchange->Poll(
            [](const TFilledForm &form, std::optional<int> klic) {
                return StoreFilledFormOrSay(officeModule(), form, klic, QDateTime::currentDateTime());
            },
            [this](const TVykazRequest &request) { return AnswerVykaz(request); });
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // The program's status cannot be read: the form is given up, so that the manager is free again and
        // the failure is told once.
        endExchange();
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    if (m_exchange->Klic())
        m_currentKlic = m_exchange->Klic();
    if (state == TExchangeState::Applied)
        refreshTree();
    if (state == TExchangeState::Saved || state == TExchangeState::Cancelled) {
        endExchange();
        refreshTree();
    } else {
        showStatus();
        Timer1->start();
    }
}

QString TfmKTiskopisy::AnswerVykaz(const TVykazRequest &request)
{
    HourglassScope hourglass;
    const QString label = Label1->text();
    Label1->setText(QStringLiteral("Probíhá příparava dat pro výkaz, vyčkejte prosím."));
    struct RestoreLabel
    {
        QLabel *l;
        QString text;
        ~RestoreLabel() { l->setText(text); }
    } restore{Label1, label};
    TdmC *dm = openAccounting();
    if (!dm)
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    QDate from = request.From;
    QDate to = request.To;
    // The balances of the period at once, without a journal filter; a cancel leaves the rows as they are.
    if (const std::unique_ptr<TFTable> table = PrepareUcRozvrhDlg(*dm, from, to, true, QString())) {
        TUcRozvrh balances;
        balances.Load(*table);
        const TCalcVykazResult result = CalcVykaz(dm->dmL(), balances, request.VykazId, request.Thousands);
        for (const QString &error : result.Errors)
            ShowErrorMsg(Caption(), error);
        if (!result.Ok && !result.Message.isEmpty())
            ShowInfoMsg(Caption(), result.Message);
    }
    TFTable &algoritmy = *dm->dmL().taAlgoritmy;
    if (!algoritmy.Active())
        algoritmy.Open();
    return VykazValuesText(algoritmy, request.VykazId);
}

void TfmKTiskopisy::endExchange()
{
    if (Timer1)
        Timer1->stop();
    if (!m_exchange)
        return;
    const QString forms = m_exchange->Folder();
    m_exchange.reset();
    UpdateButtons();
    try {
        RemoveExchangeFiles(forms);
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
}

void TfmKTiskopisy::OnCloseQuery(bool &canClose)
{
    TfmAbsSpravce::OnCloseQuery(canClose);
    if (!canClose || !IsBusy())
        return;
    canClose = ShowQuestionMsg(Caption(),
                               QStringLiteral("Máte otevřený tiskopis. Pokud zavřete správce tiskopisů, nebude jej "
                                              "možné uložit. Chcete přesto zavřít správce tiskopisů?"),
                               MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void TfmKTiskopisy::OnFirmaChanged()
{
    TfmAbsSpravce::OnFirmaChanged();
    // The form open in the program belongs to the company left; what it saves is not stored.
    endExchange();
    m_currentKlic.reset();
    refreshTree();
}

bool OpenKTiskopisy()
{
    if (TfmKTiskopisy *open = TfmKTiskopisy::Instance()) {
        open->RefreshForm();
        open->ActivateForm();
        return true;
    }
    if (TfmMain *main = MainForm())
        main->AddChild(TForm::Create<TfmKTiskopisy>())->show();
    return false;
}

void CreateTskpFromData(const QString &valueText)
{
    OpenKTiskopisy();
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        manager->NovyTiskopis(valueText);
}

void CreateTskp(const TTskp &tskp, const QStringList &values)
{
    OpenKTiskopisy();
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        manager->NovyVestavenyTiskopis(tskp, values);
}
