#include "app/dataforms/QFPohEditor.h"

#include "app/dataforms/FilterBoxEdit.h"
#include "app/dataforms/FilterHistory.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFAbsDb.h"
#include "app/dataforms/QFUlozJako.h"
#include "data/PohledOps.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterApply.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QListWidget *checkList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setDragDropMode(QAbstractItemView::InternalMove); // moving an item by mouse
    return list;
}

QToolButton *arrow(const QString &name, Qt::ArrowType type)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setArrowType(type);
    return b;
}

QListWidgetItem *addCheckItem(QListWidget *list, const QString &text, const QString &field, bool checked)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, field);
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void setAll(QListWidget *list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

TSloupec *findColumn(TDataPohled &part, const QString &field)
{
    for (TSloupec &c : part.Sloupce)
        if (c.Field == field)
            return &c;
    return nullptr;
}

QString fieldOf(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).toString();
}

// A first condition for the value of the field the user stands on.
TFilterCondition conditionForValue(const TField &field)
{
    TFilterCondition c;
    c.Field = field.FieldName();
    if (field.IsNull()) {
        c.Template = QStringLiteral("je nezadáno");
        return c;
    }
    switch (field.DataType()) {
    case ftDate:
    case ftDateTime:
        c.Template = QStringLiteral("~je dne~");
        break;
    case ftString:
    case ftTime:
        c.Template = QStringLiteral("je (přesně)");
        break;
    default:
        c.Template = QStringLiteral("je rovno");
        break;
    }
    c.Value1 = field.AsString();
    return c;
}

} // namespace

TfmPohEditor::TfmPohEditor(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmPohEditor"));
    SetCaption(QStringLiteral("Vlastnosti pohledu"));
    SetKeyPreview(true);
    resize(560, 460);
    auto *layout = new QVBoxLayout(ClientArea());
    paNazev = new QWidget;
    paNazev->setObjectName(QStringLiteral("paNazev"));
    auto *top = new QHBoxLayout(paNazev);
    top->setContentsMargins(0, 0, 0, 0);
    auto *partLabel = new QLabel(QStringLiteral("&Část pohledu"));
    cbDataSources = new QComboBox;
    cbDataSources->setObjectName(QStringLiteral("cbDataSources"));
    partLabel->setBuddy(cbDataSources);
    top->addWidget(partLabel);
    top->addWidget(cbDataSources, 1);
    layout->addWidget(paNazev);
    pcMain = new QTabWidget;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addTab(buildSloupce(), QStringLiteral("Sloup&ce"));
    pcMain->addTab(buildFiltr(), QStringLiteral("&Filtr"));
    pcMain->addTab(buildTrideni(), QStringLiteral("T&řídění"));
    pcMain->addTab(buildFlagsPage(QStringLiteral("&Nastavení tabelátorů k údajům"), cklbTabelatory, btPouzitTabelatory),
                   QStringLiteral("&Tabelátory"));
    pcMain->addTab(buildFlagsPage(QStringLiteral("&Nastavení duplikací k údajům"), cklbDuplikace, btPouzitDuplikace),
                   QStringLiteral("&Duplikace"));
    cklbTabelatory->setObjectName(QStringLiteral("cklbTabelatory"));
    cklbDuplikace->setObjectName(QStringLiteral("cklbDuplikace"));
    layout->addWidget(pcMain, 1);
    auto *bottom = new QHBoxLayout;
    ButtonOK = button(QStringLiteral("ButtonOK"), QStringLiteral("&OK"));
    ButtonOK->setToolTip(QStringLiteral("Ctrl+Enter"));
    btStorno = button(QStringLiteral("btStorno"), QStringLiteral("&Storno"));
    bottom->addStretch();
    bottom->addWidget(ButtonOK);
    bottom->addWidget(btStorno);
    layout->addLayout(bottom);

    connect(cbDataSources, &QComboBox::activated, this, [this](int index) { SwitchPart(index); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btStorno, &QPushButton::clicked, this, [this] { Storno(); });
    connect(btPouzitTabelatory, &QPushButton::clicked, this, [this] { PouzitTabelatory(); });
    connect(btPouzitDuplikace, &QPushButton::clicked, this, [this] { PouzitDuplikace(); });
}

TfmPohEditor::~TfmPohEditor() = default;

QWidget *TfmPohEditor::buildSloupce()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSloupce"));
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("&Nastavení viditelnosti sloupců"));
    cklbSloupce = checkList(QStringLiteral("cklbSloupce"));
    label->setBuddy(cklbSloupce);
    auto *widthLabel = new QLabel(QStringLiteral("Šířka sloupc&e"));
    edSloupecWidth = new QLineEdit;
    edSloupecWidth->setObjectName(QStringLiteral("edSloupecWidth"));
    widthLabel->setBuddy(edSloupecWidth);
    bibSloupecUp = arrow(QStringLiteral("bibSloupecUp"), Qt::UpArrow);
    bibSloupecDown = arrow(QStringLiteral("bibSloupecDown"), Qt::DownArrow);
    btSetSloupceVse = button(QStringLiteral("btSetSloupceVse"), QStringLiteral("N&astavit vše"));
    btClearSloupceVse = button(QStringLiteral("btClearSloupceVse"), QStringLiteral("&Zrušit vše"));
    btPouzitSloupce = button(QStringLiteral("btPouzitSloupce"), QStringLiteral("&Použít"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(cklbSloupce, 1, 0, 6, 1);
    grid->addWidget(bibSloupecUp, 1, 1);
    grid->addWidget(bibSloupecDown, 2, 1);
    grid->addWidget(widthLabel, 3, 1);
    grid->addWidget(edSloupecWidth, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btSetSloupceVse);
    buttons->addWidget(btClearSloupceVse);
    buttons->addStretch();
    buttons->addWidget(btPouzitSloupce);
    grid->addLayout(buttons, 7, 0, 1, 2);
    connect(cklbSloupce, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = cklbSloupce->currentItem();
        const TSloupec *c = item && m_part ? findColumn(*m_part, fieldOf(item)) : nullptr;
        edSloupecWidth->setText(c ? QString::number(c->Width) : QStringLiteral("*"));
        updateArrows();
    });
    connect(cklbSloupce, &QListWidget::itemChanged, this, [this] { updateArrows(); });
    connect(edSloupecWidth, &QLineEdit::editingFinished, this, [this] { widthEntered(); });
    connect(bibSloupecUp, &QToolButton::clicked, this, [this] { MoveItem(cklbSloupce, -1); });
    connect(bibSloupecDown, &QToolButton::clicked, this, [this] { MoveItem(cklbSloupce, 1); });
    connect(btSetSloupceVse, &QPushButton::clicked, this, [this] { setAll(cklbSloupce, true); });
    connect(btClearSloupceVse, &QPushButton::clicked, this, [this] { setAll(cklbSloupce, false); });
    connect(btPouzitSloupce, &QPushButton::clicked, this, [this] { PouzitSloupce(); });
    return page;
}

QWidget *TfmPohEditor::buildFiltr()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsVyber"));
    auto *grid = new QGridLayout(page);
    auto *historyLabel = new QLabel(QStringLiteral("H&istorie"));
    cbHistory = new QComboBox;
    cbHistory->setObjectName(QStringLiteral("cbHistory"));
    cbHistory->setMaxVisibleItems(10);
    historyLabel->setBuddy(cbHistory);
    auto *nameLabel = new QLabel(QStringLiteral("Náz&ev"));
    fedFilterUsrName = new QLineEdit;
    fedFilterUsrName->setObjectName(QStringLiteral("fedFilterUsrName"));
    fedFilterUsrName->setToolTip(QStringLiteral("Název podmínky"));
    nameLabel->setBuddy(fedFilterUsrName);
    auto *boxLabel = new QLabel(QStringLiteral("Podmín&ka pro výběr záznamů"));
    PSCFltBox1 = new TFilterBoxEdit;
    PSCFltBox1->setObjectName(QStringLiteral("PSCFltBox1"));
    boxLabel->setBuddy(PSCFltBox1);
    fckCaseSensitive = new QCheckBox(QStringLiteral("m&alá "));
    fckCaseSensitive->setObjectName(QStringLiteral("fckCaseSensitive"));
    fckCaseSensitive->setToolTip(QStringLiteral("Rozlišovat malá a VELKÁ písmena"));
    btFilterUlozitDoHistorie = button(QStringLiteral("btFilterUlozitDoHistorie"), QStringLiteral("&Uložit"));
    btFilterSmazat = button(QStringLiteral("btFilterSmazat"), QStringLiteral("S&mazat"));
    btFilterNovy = button(QStringLiteral("btFilterNovy"), QStringLiteral("&Nový filtr"));
    btFilterPouzit = button(QStringLiteral("btFilterPouzit"), QStringLiteral("&Použít"));
    grid->addWidget(historyLabel, 0, 0);
    grid->addWidget(cbHistory, 0, 1, 1, 3);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(fedFilterUsrName, 1, 1, 1, 3);
    grid->addWidget(boxLabel, 2, 0, 1, 4);
    auto *indentRow = new QHBoxLayout;
    auto *outdent = arrow(QStringLiteral("btFilterOutdent"), Qt::LeftArrow);
    auto *indent = arrow(QStringLiteral("btFilterIndent"), Qt::RightArrow);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("btFilterDelete"));
    remove->setText(QStringLiteral("×"));
    indentRow->addWidget(outdent);
    indentRow->addWidget(indent);
    indentRow->addWidget(remove);
    indentRow->addStretch();
    grid->addLayout(indentRow, 3, 0, 1, 4);
    grid->addWidget(PSCFltBox1, 4, 0, 1, 4);
    auto *caseRow = new QHBoxLayout;
    caseRow->addWidget(new QLabel(QStringLiteral("Rozlišovat")));
    caseRow->addWidget(fckCaseSensitive);
    caseRow->addWidget(new QLabel(QStringLiteral("a VELKÁ")));
    caseRow->addStretch();
    grid->addLayout(caseRow, 5, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btFilterUlozitDoHistorie);
    buttons->addWidget(btFilterSmazat);
    buttons->addWidget(btFilterNovy);
    buttons->addStretch();
    buttons->addWidget(btFilterPouzit);
    grid->addLayout(buttons, 6, 0, 1, 4);
    grid->setRowStretch(4, 1);
    connect(cbHistory, &QComboBox::activated, this, [this](int index) { ChooseHistory(cbHistory->itemText(index)); });
    connect(PSCFltBox1, &TFilterBoxEdit::conditionsChanged, this, [this] {
        const QString name = fedFilterUsrName->text();
        if (name.isEmpty() || name == m_autoName) {
            m_autoName = DescribeFilterBox(PSCFltBox1->Box());
            fedFilterUsrName->setText(m_autoName);
        }
        UpdateFilterButtons();
    });
    connect(outdent, &QToolButton::clicked, this, [this] { PSCFltBox1->Indent(PSCFltBox1->currentRow(), -1); });
    connect(indent, &QToolButton::clicked, this, [this] { PSCFltBox1->Indent(PSCFltBox1->currentRow(), 1); });
    connect(remove, &QToolButton::clicked, this, [this] { PSCFltBox1->DeleteCondition(PSCFltBox1->currentRow()); });
    connect(btFilterPouzit, &QPushButton::clicked, this, [this] { FilterPouzit(); });
    connect(btFilterUlozitDoHistorie, &QPushButton::clicked, this, [this] { FilterUlozit(); });
    connect(btFilterSmazat, &QPushButton::clicked, this, [this] { FilterSmazat(); });
    connect(btFilterNovy, &QPushButton::clicked, this, [this] { FilterNovy(); });
    return page;
}

QWidget *TfmPohEditor::buildTrideni()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsTrideni"));
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("&Nastavení třídění"));
    cklbTrideni = checkList(QStringLiteral("cklbTrideni"));
    label->setBuddy(cklbTrideni);
    rbRostouci = new QRadioButton(QStringLiteral("&rostoucí"));
    rbRostouci->setObjectName(QStringLiteral("rbRostouci"));
    rbRostouci->setChecked(true);
    rbKlesajici = new QRadioButton(QStringLiteral("&klesající"));
    rbKlesajici->setObjectName(QStringLiteral("rbKlesajici"));
    bibTrideniUp = arrow(QStringLiteral("bibTrideniUp"), Qt::UpArrow);
    bibTrideniDown = arrow(QStringLiteral("bibTrideniDown"), Qt::DownArrow);
    btPouzitTrideni = button(QStringLiteral("btPouzitTrideni"), QStringLiteral("&Použít"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(cklbTrideni, 1, 0, 5, 1);
    grid->addWidget(bibTrideniUp, 1, 1);
    grid->addWidget(bibTrideniDown, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pořadí")), 3, 1);
    grid->addWidget(rbRostouci, 4, 1);
    grid->addWidget(rbKlesajici, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btPouzitTrideni);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(cklbTrideni, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // A click passes the grayed state on its way from unchecked; the user means checked.
        if (item->checkState() == Qt::PartiallyChecked) {
            item->setCheckState(Qt::Checked);
            return;
        }
        if (!m_part)
            return;
        if (TSloupec *c = findColumn(*m_part, fieldOf(item)); c && item->checkState() == Qt::Checked && c->SortDir == 0)
            c->SortDir = 1;
    });
    connect(rbRostouci, &QRadioButton::toggled, this, [this] { sortDirectionChanged(); });
    connect(bibTrideniUp, &QToolButton::clicked, this, [this] { MoveItem(cklbTrideni, -1); });
    connect(bibTrideniDown, &QToolButton::clicked, this, [this] { MoveItem(cklbTrideni, 1); });
    connect(cklbTrideni, &QListWidget::currentRowChanged, this, [this] { updateArrows(); });
    connect(btPouzitTrideni, &QPushButton::clicked, this, [this] { PouzitTrideni(); });
    return page;
}

QWidget *TfmPohEditor::buildFlagsPage(const QString &caption, QListWidget *&list, QPushButton *&apply)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(caption);
    list = checkList(QString());
    label->setBuddy(list);
    auto *all = button(QStringLiteral("btSetVse"), QStringLiteral("N&astavit vše"));
    auto *none = button(QStringLiteral("btClearVse"), QStringLiteral("&Zrušit vše"));
    apply = button(QStringLiteral("btPouzit"), QStringLiteral("&Použít"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(list, 1, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(apply);
    grid->addLayout(buttons, 2, 0);
    QListWidget *target = list;
    connect(all, &QPushButton::clicked, this, [target] { setAll(target, true); });
    connect(none, &QPushButton::clicked, this, [target] { setAll(target, false); });
    return page;
}

// ---- opening

bool TfmPohEditor::Init(TfmAbsDb &form, TFormPohled &view, TDataSource *activeSource, TField *activeField,
                        bool filterPage, TfmPohledy *manager)
{
    for (TDataSource *source : form.DataSources()) {
        TDataSet *ds = source->DataSet();
        if (!ds || ds->State() == dsBrowse)
            continue;
        const auto *table = dynamic_cast<const TFTable *>(ds);
        const QString name = table && !table->DisplayLabel.isEmpty() ? table->DisplayLabel : ds->Name;
        const int answer = Messages().Show(
            {MessageKind::Info, QApplication::applicationName(),
             QStringLiteral(
                 "Před použitím Editoru pohledů je třeba nejprve uložit změny \nv tabulce '%1'. Chcete uložit změny?")
                 .arg(name),
             MB_YESNO | MB_ICONINFORMATION});
        if (answer == IDYES) {
            try {
                ds->Post();
            } catch (const std::exception &) {
            }
        }
        return false;
    }
    m_form = &form;
    m_pohledy = form.Pohledy();
    m_manager = manager;
    m_pohledy->List().LoadAktualniPohled();
    m_view = &view;
    m_copy = std::make_unique<TFormPohled>(view);
    m_copy->Name.clear();
    m_copy->PohledID = 0;

    int selected = 0;
    for (int i = 0; i < form.DataSources().size(); ++i) {
        cbDataSources->addItem(GetDataSourceTitle(*form.DataSources().at(i)));
        if (form.DataSources().at(i) == activeSource)
            selected = i;
    }
    cbDataSources->setCurrentIndex(selected);
    paNazev->setVisible(form.DataSources().size() > 1);
    const QString name = !view.Name.isEmpty() ? view.Name
                         : manager            ? QStringLiteral("<nový pohled>")
                                              : QStringLiteral("současné nastavení");
    SetCaption(QStringLiteral("Vlastnosti pohledu - %1").arg(name));
    SwitchPart(selected);
    StoreControls();

    QWidget *focus = cklbSloupce;
    if (filterPage) {
        pcMain->setCurrentIndex(1);
        TDataSet *ds = source() ? source()->DataSet() : nullptr;
        const bool prefill = ds && !ds->Filtered() && activeField && IsOrderableField(activeField);
        if (prefill) {
            PSCFltBox1->ClearConditions();
            PSCFltBox1->AddCondition(conditionForValue(*activeField));
        }
        if (PSCFltBox1->ConditionCount() > 0)
            PSCFltBox1->selectRow(0);
        focus = PSCFltBox1;
    } else {
        const QList<QWidget *> lists{cklbSloupce, PSCFltBox1, cklbTrideni, cklbTabelatory, cklbDuplikace};
        focus = lists.value(pcMain->currentIndex(), cklbSloupce);
    }
    focus->setFocus();
    m_initialised = true;
    UpdateFilterButtons();
    return true;
}

TDataSource *TfmPohEditor::source() const
{
    return m_part ? m_pohledy->Source(*m_part) : nullptr;
}

QString TfmPohEditor::columnLabel(const QString &field) const
{
    TDataSet *ds = m_part ? m_pohledy->DataSet(*m_part) : nullptr;
    const TField *f = ds ? ds->FindField(field) : nullptr;
    return f ? f->DisplayName() : field;
}

void TfmPohEditor::SwitchPart(int index)
{
    if (m_part)
        StoreControls();
    if (index < 0 || index >= m_copy->Parts.size())
        return;
    m_part = &m_copy->Parts[index];
    fillPages();
}

void TfmPohEditor::fillPages()
{
    TDataSet *ds = m_pohledy->DataSet(*m_part);
    for (QListWidget *list : {cklbSloupce, cklbDuplikace, cklbTabelatory, cklbTrideni}) {
        const QSignalBlocker block(list);
        list->clear();
    }
    int firstSorted = 0;
    QStringList hidden;
    for (const TSloupec &c : std::as_const(m_part->Sloupce)) {
        if (!c.Allowed) {
            hidden << c.Field;
            continue;
        }
        TField *field = ds ? ds->FindField(c.Field) : nullptr;
        const QString label = columnLabel(c.Field);
        QListWidgetItem *column = addCheckItem(cklbSloupce, label, c.Field, c.Visible);
        if (field && field->Calculated() && m_form) // selected rows keep the highlight's own text colour
            column->setForeground(m_form->CalcColor());
        if (field && CanDuplicateField(field) && !c.ReadOnly)
            addCheckItem(cklbDuplikace, label, c.Field, c.Duplicate);
        if (field)
            addCheckItem(cklbTabelatory, label, c.Field, c.Tabelator);
        if (field && IsOrderableField(field)) {
            const QSignalBlocker block(cklbTrideni);
            QListWidgetItem *sort = addCheckItem(cklbTrideni, label, c.Field, c.SortDir != 0);
            sort->setFlags(sort->flags() | Qt::ItemIsUserTristate);
            if (firstSorted == 0 && c.SortDir != 0)
                firstSorted = c.SortDir;
        }
    }
    {
        const QSignalBlocker a(rbRostouci), b(rbKlesajici);
        rbRostouci->setAutoExclusive(false);
        rbKlesajici->setAutoExclusive(false);
        rbRostouci->setChecked(firstSorted == 1);
        rbKlesajici->setChecked(firstSorted == 2);
        rbRostouci->setAutoExclusive(true);
        rbKlesajici->setAutoExclusive(true);
    }
    cklbSloupce->setCurrentRow(cklbSloupce->count() > 0 ? 0 : -1);
    QList<TFilterField> fields = ds ? FilterFieldsOf(*ds) : QList<TFilterField>();
    fields.erase(
        std::remove_if(fields.begin(), fields.end(), [&](const TFilterField &f) { return hidden.contains(f.Name); }),
        fields.end());
    PSCFltBox1->SetFields(fields);
    try {
        PSCFltBox1->LoadFromText(m_pohledy->GetFilterText(*m_part));
    } catch (const std::exception &) {
        PSCFltBox1->ClearConditions();
    }
    fckCaseSensitive->setChecked(m_part->CaseSensitive);
    fillHistory();
    fedFilterUsrName->clear();
    m_autoName.clear();
    UpdateFilterButtons();
    updateArrows();
}

void TfmPohEditor::StoreControls()
{
    if (!m_part)
        return;
    TDataSet *ds = m_pohledy->DataSet(*m_part);
    for (int row = 0; row < cklbSloupce->count(); ++row) {
        const QListWidgetItem *item = cklbSloupce->item(row);
        TSloupec *c = findColumn(*m_part, fieldOf(item));
        if (!c)
            continue;
        c->Visible = item->checkState() == Qt::Checked;
        const TField *field = ds ? ds->FindField(c->Field) : nullptr;
        c->ColumnIndex = c->Visible ? row : (field ? field->Index() : INT_MAX);
    }
    m_pohledy->SortForDisplay(*m_part);
    for (int row = 0; row < cklbDuplikace->count(); ++row)
        if (TSloupec *c = findColumn(*m_part, fieldOf(cklbDuplikace->item(row))))
            c->Duplicate = cklbDuplikace->item(row)->checkState() == Qt::Checked;
    for (int row = 0; row < cklbTabelatory->count(); ++row)
        if (TSloupec *c = findColumn(*m_part, fieldOf(cklbTabelatory->item(row))))
            c->Tabelator = cklbTabelatory->item(row)->checkState() == Qt::Checked;
    const QString text = PSCFltBox1->SaveToText();
    m_part->FilterText = text;
    m_part->CaseSensitive = fckCaseSensitive->isChecked();
    m_part->NoPartialCompare = false;
}

// ---- columns and sort

void TfmPohEditor::updateArrows()
{
    for (auto [list, up, down] : {std::tuple{cklbSloupce, bibSloupecUp, bibSloupecDown},
                                  std::tuple{cklbTrideni, bibTrideniUp, bibTrideniDown}}) {
        const int row = list->currentRow();
        up->setEnabled(row > 0);
        down->setEnabled(list->count() > 0 && row >= 0 && row < list->count() - 1);
    }
    bool anyChecked = false;
    for (int i = 0; i < cklbSloupce->count(); ++i)
        anyChecked = anyChecked || cklbSloupce->item(i)->checkState() == Qt::Checked;
    btPouzitSloupce->setEnabled(anyChecked);
}

void TfmPohEditor::MoveItem(QListWidget *list, int delta)
{
    const int row = list->currentRow();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    const QSignalBlocker block(list);
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
    updateArrows();
}

void TfmPohEditor::widthEntered()
{
    const QListWidgetItem *item = cklbSloupce->currentItem();
    TSloupec *c = item && m_part ? findColumn(*m_part, fieldOf(item)) : nullptr;
    if (!c)
        return;
    bool ok = false;
    const int width = edSloupecWidth->text().trimmed().toInt(&ok);
    if (!ok || width <= 0) {
        Messages().Show({MessageKind::Warning, QStringLiteral("Chyba"),
                         QStringLiteral("Neplatná hodnota šírky sloupce\r") + edSloupecWidth->text(),
                         MB_OK | MB_ICONWARNING});
        edSloupecWidth->setText(QString::number(c->Width));
        return;
    }
    c->Width = width;
}

void TfmPohEditor::PouzitSloupce()
{
    widthEntered();
    StoreControls();
    m_pohledy->ApplyColumns(*m_part);
}

void TfmPohEditor::sortDirectionChanged()
{
    if (!m_part)
        return;
    const int dir = rbRostouci->isChecked() ? 1 : rbKlesajici->isChecked() ? 2 : 0;
    for (int row = 0; row < cklbTrideni->count(); ++row)
        if (TSloupec *c = findColumn(*m_part, fieldOf(cklbTrideni->item(row))))
            c->SortDir = cklbTrideni->item(row)->checkState() == Qt::Checked ? dir : 0;
}

void TfmPohEditor::PouzitTrideni()
{
    const int dir = rbKlesajici->isChecked() ? 2 : 1;
    int number = 0;
    for (int row = 0; row < cklbTrideni->count(); ++row) {
        TSloupec *c = findColumn(*m_part, fieldOf(cklbTrideni->item(row)));
        if (!c)
            continue;
        const bool checked = cklbTrideni->item(row)->checkState() == Qt::Checked;
        c->SortIndex = checked ? number++ : -1;
        c->SortDir = checked ? dir : 0;
    }
    TDataSet *ds = m_pohledy->DataSet(*m_part);
    if (ds)
        ds->DisableControls();
    try {
        m_pohledy->ApplySort(*m_part);
        m_pohledy->ApplyColumns(*m_part);
    } catch (...) {
        if (ds)
            ds->EnableControls();
        throw;
    }
    if (ds)
        ds->EnableControls();
    m_pohledy->ReadSortFromFieldsInfo(*m_part);
    const QSignalBlocker block(cklbTrideni);
    int first = 0;
    for (int row = 0; row < cklbTrideni->count(); ++row)
        if (const TSloupec *c = findColumn(*m_part, fieldOf(cklbTrideni->item(row)))) {
            cklbTrideni->item(row)->setCheckState(c->SortDir != 0 ? Qt::Checked : Qt::Unchecked);
            if (first == 0)
                first = c->SortDir;
        }
    if (first == 2)
        rbKlesajici->setChecked(true);
    else if (first == 1)
        rbRostouci->setChecked(true);
}

void TfmPohEditor::PouzitTabelatory()
{
    StoreControls();
    m_pohledy->ApplyTabStops(*m_part);
}

void TfmPohEditor::PouzitDuplikace()
{
    StoreControls();
    m_pohledy->ApplyDuplicates(*m_part);
}

// ---- filter

QString TfmPohEditor::historyKey() const
{
    return m_part ? m_part->DataName : QString();
}

void TfmPohEditor::fillHistory()
{
    TFilterHistory history(GetFiltryDir(), historyKey());
    history.Load();
    const QSignalBlocker block(cbHistory);
    cbHistory->clear();
    for (const QString &value : history.RecentValues()) {
        cbHistory->addItem(value);
        cbHistory->setItemData(cbHistory->count() - 1, QColor(0x00, 0x00, 0x80), Qt::ForegroundRole);
    }
    for (const QString &value : history.NamedValues())
        cbHistory->addItem(value);
    cbHistory->setCurrentIndex(-1);
}

void TfmPohEditor::ChooseHistory(const QString &text)
{
    TFilterHistory history(GetFiltryDir(), historyKey());
    history.Load();
    const QString file = history.FindEntryFile(text);
    TFilterFileContent content;
    if (!file.isEmpty() && QFile::exists(file) && ReadFilterFileContent(file, content)) {
        try {
            PSCFltBox1->LoadFromText(content.Text);
        } catch (const std::exception &) {
            PSCFltBox1->ClearConditions();
        }
        fckCaseSensitive->setChecked(content.CaseSensitive);
    } else {
        PSCFltBox1->ClearConditions();
        Messages().Show({MessageKind::Warning, Caption(), QStringLiteral("Soubor %1 nenalezen.").arg(file),
                         MB_OK | MB_ICONWARNING});
    }
    fedFilterUsrName->setText(text);
    m_autoName = text;
    UpdateFilterButtons();
}

void TfmPohEditor::FilterPouzit()
{
    auto *table = dynamic_cast<TFTable *>(m_pohledy->DataSet(*m_part));
    if (!table)
        return;
    const QString text = PSCFltBox1->SaveToText();
    if (!ApplyFilterText(*table, text, EncodeFilterOptions(fckCaseSensitive->isChecked(), false))) {
        PSCFltBox1->UncheckAll();
        return;
    }
    table->SetFiltered(HasFilterDefined(*table));
    const QString description = DescribeFilterBox(PSCFltBox1->Box());
    if (!description.isEmpty()) {
        TFilterHistory history(GetFiltryDir(), historyKey());
        history.SaveFilter(description, text, fckCaseSensitive->isChecked(), false, AskSaveFiltrAs);
    }
    fillHistory();
    fedFilterUsrName->clear();
    m_autoName.clear();
    UpdateFilterButtons();
}

void TfmPohEditor::FilterUlozit()
{
    TFilterHistory history(GetFiltryDir(), historyKey());
    history.SaveFilter(fedFilterUsrName->text(), PSCFltBox1->SaveToText(), fckCaseSensitive->isChecked(), true,
                       AskSaveFiltrAs);
    fillHistory();
    fedFilterUsrName->clear();
    m_autoName.clear();
    UpdateFilterButtons();
}

void TfmPohEditor::FilterSmazat()
{
    TFilterHistory history(GetFiltryDir(), historyKey());
    history.RemoveFilter(fedFilterUsrName->text());
    fillHistory();
    fedFilterUsrName->clear();
    m_autoName.clear();
    UpdateFilterButtons();
}

void TfmPohEditor::FilterNovy()
{
    PSCFltBox1->ClearConditions();
    if (auto *table = dynamic_cast<TFTable *>(m_pohledy->DataSet(*m_part))) {
        ApplyFilterText(*table, QString(), {});
        table->SetFiltered(HasFilterDefined(*table));
    }
    UpdateFilterButtons();
}

void TfmPohEditor::UpdateFilterButtons()
{
    if (!m_initialised)
        return;
    const QString description = DescribeFilterBox(PSCFltBox1->Box());
    TDataSet *ds = m_part ? m_pohledy->DataSet(*m_part) : nullptr;
    btFilterUlozitDoHistorie->setEnabled(!description.isEmpty());
    btFilterSmazat->setEnabled(cbHistory->findText(fedFilterUsrName->text()) >= 0 &&
                               !fedFilterUsrName->text().isEmpty());
    btFilterNovy->setEnabled(!description.isEmpty() || (ds && ds->Filtered()));
}

// ---- closing

void TfmPohEditor::Ok()
{
    widthEntered();
    StoreControls();
    for (int i = 0; i < m_copy->Parts.size(); ++i) {
        const TDataPohled &part = m_copy->Parts.at(i);
        const bool anyVisible =
            std::any_of(part.Sloupce.begin(), part.Sloupce.end(), [](const TSloupec &c) { return c.Visible; });
        if (!anyVisible) {
            Messages().Show({MessageKind::Info, cbDataSources->itemText(i),
                             QStringLiteral("Alespoň jeden sloupec musí být zadán jako viditelný."),
                             MB_OK | MB_ICONINFORMATION});
            cbDataSources->setCurrentIndex(i);
            m_part = nullptr;
            SwitchPart(i);
            pcMain->setCurrentIndex(0);
            return;
        }
    }
    const bool changed = !SamePohled(*m_copy, *m_view);
    for (int i = 0; i < m_view->Parts.size() && i < m_copy->Parts.size(); ++i) {
        TDataPohled &target = m_view->Parts[i];
        const TDataPohled &from = m_copy->Parts.at(i);
        target.Sloupce = from.Sloupce;
        target.FilterText = from.FilterText;
        target.CaseSensitive = from.CaseSensitive;
        target.NoPartialCompare = from.NoPartialCompare;
    }
    m_copy.reset();
    if (!m_manager && changed && m_form) {
        m_pohledy->Apply(*m_view);
        m_form->RefreshStatus();
    }
    m_closing = true;
    SetModalResult(mrOk);
}

void TfmPohEditor::Storno()
{
    m_copy.reset();
    if (!m_manager && m_form) {
        TFormPohled fresh = m_pohledy->NewPohled();
        m_pohledy->ReadFromForm(fresh);
        if (!SamePohled(fresh, *m_view)) {
            m_pohledy->Apply(*m_view);
            m_form->RefreshStatus();
        }
    }
    m_closing = true;
    SetModalResult(mrCancel);
}

void TfmPohEditor::OnCloseQuery(bool &canClose)
{
    if (m_copy && !m_closing)
        Storno();
    canClose = true;
}

void TfmPohEditor::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift.testFlag(Qt::ControlModifier)) {
        key = 0;
        Ok();
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        Storno();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && shift.testFlag(Qt::ControlModifier)) {
        QListWidget *list = cklbSloupce->hasFocus() ? cklbSloupce : cklbTrideni->hasFocus() ? cklbTrideni : nullptr;
        if (list) {
            const int delta = key == Qt::Key_Up ? -1 : 1;
            key = 0;
            MoveItem(list, delta);
            return;
        }
    }
    TfmAbs::OnKeyDown(key, shift);
}

void TfmPohEditor::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    pcMain->setCurrentIndex(ini.ReadInteger(GetIniSection(), QStringLiteral("Active"), 0));
}

void TfmPohEditor::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("Active"), pcMain->currentIndex());
}

bool EditPohledModal(TfmAbsDb &form, TFormPohled &view, TfmPohledy *manager, TDataSource *activeSource,
                     TField *activeField, bool filterPage)
{
    FormPtr<TfmPohEditor> editor = TForm::Create<TfmPohEditor>();
    if (!editor->Init(form, view, activeSource, activeField, filterPage, manager))
        return false;
    return editor->ShowModal() == mrOk;
}
