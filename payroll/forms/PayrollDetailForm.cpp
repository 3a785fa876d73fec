#include "payroll/forms/PayrollDetailForm.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/PayrollLinks.h"

#include "ledger/DataModL.h"
#include "ledger/EditRoutines.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "payroll/forms/PayrollModule.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool payrollEditing(const TDataSet &dataSet)
{
    return dataSet.Active() && (dataSet.State() == dsEdit || dataSet.State() == dsInsert);
}

// Stores a record being edited; true when nothing is left unsaved.
bool payrollPostIfEditing(TDataSet &dataSet)
{
    return !payrollEditing(dataSet) || TryPostDataSet(dataSet);
}

// The tab images: 6 a filled sheet (the list has rows), 7 an empty one; the others are not used here.
QList<QPixmap> detailTabImages()
{
    QList<QPixmap> images(8);
    for (const int index : {TfmMDetailForm::kImageFilled, TfmMDetailForm::kImageEmpty}) {
        QPixmap sheet(11, 11);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(index == TfmMDetailForm::kImageFilled ? QColor(0, 0, 128) : QColor(Qt::white));
        painter.drawRect(1, 0, 8, 10);
        if (index == TfmMDetailForm::kImageFilled) {
            painter.setPen(Qt::white);
            for (int y = 3; y <= 7; y += 2)
                painter.drawLine(3, y, 7, y);
        }
        images[index] = sheet;
    }
    return images;
}

// The widget's own background and selected-tab colour.
void paintTabsIn(QWidget &widget, const QColor &color)
{
    QPalette pal = widget.palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Button, color);
    widget.setPalette(pal);
    widget.setAutoFillBackground(true);
}

} // namespace

TfmMDetailForm::TfmMDetailForm(TdmM &dm, TFTable &master, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
    , m_master(master)
{
    AddDataSource(dm.DataSourceOf(&master));
    m_grids << FDBGrid1;
    m_tables << &master;
    m_pageBars << TabSet1;
    // a save's record checks show their findings over this window
    dm.SetAgendaForm(master, this);
    TabSet1->SetImages(detailTabImages());
    TabSet1->show();
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_switching || tab < 0 || IsLoadingOrDestroying())
            return;
        if (!TabChange(tab))
            setTabQuietly(m_tab);
    });
}

TfmMDetailForm::~TfmMDetailForm()
{
    // the data module may have gone before the window at the program's end
    if (TdmM *dm = PayrollModule(); dm == &m_dm)
        for (TFTable *table : {dm->taZamest, dm->taMzdy})
            if (dm->AgendaForm(*table) == this)
                dm->SetAgendaForm(*table, nullptr);
}

void TfmMDetailForm::SetListColumns(const QString &caption, std::initializer_list<TPayrollColumn> columns)
{
    SetGridColumnDefs(*FDBGrid1, m_master, columns);
    if (TabSet1->count() == 0)
        TabSet1->addTab(caption);
}

TFDBGrid *TfmMDetailForm::AddDetailTab(const QString &caption, const char *gridName, TFTable &table,
                                       std::initializer_list<TPayrollColumn> columns)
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
    grid->installEventFilter(this);
    m_grids << grid;
    m_tables << &table;
    TabSet1->addTab(caption);
    return grid;
}

void TfmMDetailForm::setTabQuietly(int tab)
{
    m_switching = true;
    TabSet1->setCurrentIndex(tab);
    m_switching = false;
}

int TfmMDetailForm::TabOfTable(const TDataSet *table) const
{
    for (int i = 0; i < m_tables.size(); ++i)
        if (m_tables[i] == table)
            return i;
    return -1;
}

bool TfmMDetailForm::TabChange(int tab)
{
    if (tab < 0 || tab >= m_grids.size())
        return false;
    if (tab != m_tab) {
        if (TFTable *left = TableLeftByTab(m_tab); left && !payrollPostIfEditing(*left))
            return false;
    }
    m_tab = tab;
    setTabQuietly(tab);
    ShowTab(tab);
    return true;
}

void TfmMDetailForm::ShowTab(int tab)
{
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setVisible(i == tab);
    if (isVisible())
        m_grids[tab]->setFocus();
}

bool TfmMDetailForm::TabHasRows(int tab) const
{
    const TFTable *table = TableOfTab(tab);
    return table && table->Active() && !table->IsEmpty();
}

int TfmMDetailForm::GetTabImageIndex(int tab) const
{
    // With no record at all the lists are empty too: their tabs show the empty sheet.
    if (tab <= 0 || tab >= m_tables.size() || !m_master.Active())
        return -1;
    return TabHasRows(tab) ? kImageFilled : kImageEmpty;
}

TDataSource *TfmMDetailForm::GetActiveDataSource() const
{
    const TFDBGrid *grid = m_grids.value(m_tab);
    return grid && grid->DataSource() ? grid->DataSource() : MainDataSource();
}

bool TfmMDetailForm::childEdited() const
{
    for (int i = 1; i < m_tables.size(); ++i)
        if (payrollEditing(*m_tables[i]))
            return true;
    return false;
}

// Entering a child's grid stores the main record first; the focus stays with it when that fails. While
// a child row is typed (the focus comes back from its cell, or from a question about it), the main record
// is in edit only because that row holds it, and the row's own save stores it: storing it here would ask
// about the row at every return of the focus, and "Ne" could never let the user go on typing.
bool TfmMDetailForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched != FDBGrid1) {
        auto *grid = qobject_cast<TFDBGrid *>(watched);
        if (grid && m_grids.contains(grid) && !childEdited() && !payrollPostIfEditing(m_master)) {
            if (QWidget *card = CardFocus())
                card->setFocus();
            grid->update();
            return true;
        }
        if (grid)
            grid->update();
    }
    return TfmAbsDb::eventFilter(watched, event);
}

// On a display of 256 colours or fewer the window takes the button face, as the other windows' lists do.
QColor TfmMDetailForm::GetDefaultColorForm() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() <= 8)
        return QApplication::palette().color(QPalette::Button);
    return TfmAbsDb::GetDefaultColorForm();
}

void TfmMDetailForm::SetColorForm(const QColor &color)
{
    TfmAbsDb::SetColorForm(color);
    paintTabsIn(*TabSet1, color);
    if (QTabWidget *pages = CardPages()) {
        paintTabsIn(*pages, color);
        paintTabsIn(*pages->tabBar(), color);
    }
}

void TfmMDetailForm::setCardEnabled(bool enabled)
{
    if (DetailPanel()->isEnabled() != enabled)
        DetailPanel()->setEnabled(enabled);
}

void TfmMDetailForm::NotifyStateChange(TDataSource &sender)
{
    TfmAbsDb::NotifyStateChange(sender);
    // A row saved in a list changes what the tabs show (the record's totals, its lists' rows) without a move
    // to another record.
    TabSet1->update();
    if (sender.DataSet() == &m_master || !CardFollowsChildren())
        return;
    setCardEnabled(!childEdited());
}

void TfmMDetailForm::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDb::NotifyAfterScroll(dataSet);
    TabSet1->update();
}

void TfmMDetailForm::FocusGridField(const TField *field)
{
    const int tab = field ? TabOfTable(field->DataSet()) : -1;
    if (tab < 0) {
        TfmAbsDb::FocusGridField(field);
        return;
    }
    if (!TabChange(tab))
        return;
    TFDBGrid *grid = m_grids[tab];
    const int column = grid->Columns().IndexOf(field->FieldName());
    if (column >= 0 && grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
    grid->setFocus();
}

TForm *TfmMDetailForm::OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open)
{
    TForm *form = OpenMzdyFormByClassName(className, wasOpen, open, known);
    // a list of another module (the municipalities) comes through the program's own chain
    return known ? form : TfmAbsDb::OpenAgendaForm(className, wasOpen, known, open);
}

bool TfmMDetailForm::PickDeductionAccount(TFTable &table, TFDBGrid &grid, const QString &refusalCaption)
{
    if (table.ReadOnly()) {
        ShowNavigatorRefused(refusalCaption);
        return true;
    }
    if (ActiveControl() != &grid || !grid.SelectedField() || grid.SelectedField()->FieldName() != u"BaUcet" ||
        !table.CanModify())
        return false;
    QVariantList chosen;
    if (!PickFirmBankAccount(m_dm, table.FieldByName(QStringLiteral("Firma"))->AsString(), chosen))
        return true;
    if (table.State() == dsBrowse)
        table.Edit();
    table.FieldByName(QStringLiteral("BaUcet"))->SetValue(chosen.value(0));
    table.FieldByName(QStringLiteral("KodBanky"))->SetValue(chosen.value(1));
    table.FieldByName(QStringLiteral("SpecSym"))->SetValue(chosen.value(2));
    return true;
}

bool TfmMDetailForm::pageOfKey(const QKeyEvent &key, QTabBar *&bar, int &tab) const
{
    if (key.modifiers() != Qt::AltModifier || key.key() < Qt::Key_Space || key.key() > Qt::Key_ydiaeresis)
        return false;
    const QKeySequence pressed(QKeyCombination(key.modifiers(), Qt::Key(key.key())));
    for (QTabBar *candidate : m_pageBars) {
        if (!candidate->isVisible())
            continue;
        for (int i = 0; i < candidate->count(); ++i)
            if (candidate->isTabEnabled(i) && QKeySequence::mnemonic(candidate->tabText(i)) == pressed) {
                bar = candidate;
                tab = i;
                return true;
            }
    }
    return false;
}

// The key of a tab reaches the window as a key press instead of going to the shortcut that shares it.
bool TfmMDetailForm::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        QTabBar *bar = nullptr;
        int tab = -1;
        if (focus && isAncestorOf(focus) && pageOfKey(*key, bar, tab)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                bar->setCurrentIndex(tab);
            return true;
        }
    }
    return TfmAbsDb::event(event);
}

void TfmMDetailForm::FollowCompanyBreakdown()
{
    // Refreshing the employees stores a row of theirs being typed: a choice from a list for that row would
    // ask about saving the row before the chosen values reach it.
    const auto &children = m_dm.ZamestChildren();
    if (m_dm.taZamest->Active() && m_dm.taZamest->State() == dsBrowse &&
        std::none_of(children.begin(), children.end(), [](TFTable *child) { return payrollEditing(*child); }))
        m_dm.taZamest->Refresh();
    if (!IsFirmaOpen())
        return;
    auto *ledger = dynamic_cast<TdmL *>(m_dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        return;
    const TFTable &settings = *ledger->taFirma;
    for (const auto &[edit, flag] : {std::pair{"feStredisko", "Strediska"}, std::pair{"feVykon", "Vykony"},
                                     std::pair{"feZakazka", "Zakazky"}})
        if (auto *widget = findChild<TFDBEdit *>(QString::fromLatin1(edit)))
            SetEditEnabled(*widget, settings.Active() && !settings.IsEmpty() &&
                                        settings.FieldByName(QString::fromLatin1(flag))->AsBoolean());
}

void TfmMDetailForm::HideRowsWithoutFields()
{
    for (TFLabel *label : DetailPanel()->findChildren<TFLabel *>()) {
        auto *grid = label->buddy() || !label->parentWidget()
                         ? nullptr
                         : qobject_cast<QGridLayout *>(label->parentWidget()->layout());
        const int index = grid ? grid->indexOf(label) : -1;
        if (index < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (column != 0)
            continue;
        QLayoutItem *item = grid->itemAtPosition(row, 1);
        QWidget *fields = item ? item->widget() : nullptr;
        if (fields && (qobject_cast<QLabel *>(fields) || qobject_cast<TFDBEdit *>(fields) ||
                       !fields->findChildren<QWidget *>().isEmpty()))
            continue;
        label->hide();
        if (fields)
            fields->hide();
    }
}
