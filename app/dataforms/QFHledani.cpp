/*
 * Runs a modal search window over one dataset of a form, searching again at each change of the
 * conditions instead of waiting for OK. Changes in the filter grid, the two check boxes and the
 * history list all end in searchWith, which copies the filter into the shared THledani object and
 * executes it. Setup must run before the window is shown, since it supplies the search, the data
 * source, the history and the bookmark of the starting record. OK stores the search in the history
 * and stays on the current record, while the other ways out try to go back to the bookmark.
 * ShowFindDialog puts these steps together for a calling form.
 */
#include "app/dataforms/QFHledani.h"

#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFAbsDb.h"
#include "lib/controls/FDBFilterGrid.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/search/DataSetSearch.h"
#include "lib/search/FFilter.h"
#include "lib/search/QGHledani.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TfmHledani::TfmHledani(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmHledani"));
    SetKeyPreview(true);
    resize(520, 260);
    auto *layout = new QHBoxLayout(ClientArea());
    auto *left = new QVBoxLayout;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    FDBFilterGrid1 = new TFDBFilterGrid;
    FDBFilterGrid1->setObjectName(QStringLiteral("FDBFilterGrid1"));
    FDBFilterGrid1->SetFunctionMode(fmSearch);
    FDBFilterGrid1->SetHideUnused(false);
    FDBFilterGrid1->SetSplitterPos(92);
    scroll->setWidget(FDBFilterGrid1);
    left->addWidget(scroll, 1);
    auto *historyRow = new QHBoxLayout;
    auto *historyLabel = new QLabel(QStringLiteral("&Historie"));
    cbHistory = new QComboBox;
    cbHistory->setObjectName(QStringLiteral("cbHistory"));
    historyLabel->setBuddy(cbHistory);
    historyRow->addWidget(historyLabel);
    historyRow->addWidget(cbHistory, 1);
    left->addLayout(historyRow);
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"));
    btStorno->setObjectName(QStringLiteral("btStorno"));
    auto *group = new QGroupBox(QStringLiteral("Rozlišovat"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLayout = new QVBoxLayout(group);
    ckCaseSensitive = new QCheckBox(QStringLiteral("&malá a VELKÁ"));
    ckCaseSensitive->setObjectName(QStringLiteral("ckCaseSensitive"));
    ckCaseSensitive->setChecked(true);
    ckFullCompare = new QCheckBox(QStringLiteral("&celé údaje"));
    ckFullCompare->setObjectName(QStringLiteral("ckFullCompare"));
    groupLayout->addWidget(ckCaseSensitive);
    groupLayout->addWidget(ckFullCompare);
    right->addWidget(btOK);
    right->addWidget(btStorno);
    right->addWidget(group);
    right->addStretch();
    layout->addLayout(right);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->AddPanel(0);
    layout->setContentsMargins(6, 6, 6, 6);
    setStatusBar(StatusBar1);

    FDBFilterGrid1->OnSearchChanged = [this](std::unique_ptr<TFFilter> filter) { searchWith(std::move(filter)); };
    // The grid's search command only moves the focus to OK, so the search isn't accepted until the
    // button is pressed.
    FDBFilterGrid1->OnSearchCommand = [this](bool) { btOK->setFocus(); };
    // QCheckBox::clicked reports user clicks but not setChecked, so ShowOptions can set both boxes
    // without starting a search.
    connect(ckCaseSensitive, &QCheckBox::clicked, this, [this] { searchAgain(); });
    connect(ckFullCompare, &QCheckBox::clicked, this, [this] { searchAgain(); });
    connect(cbHistory, &QComboBox::activated, this, [this](int index) { ChooseHistory(index); });
    connect(btOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btStorno, &QPushButton::clicked, this, [this] { Storno(); });
}

TfmHledani::~TfmHledani() = default;

// Keeps pointers to search and source without owning them, so both must outlive the window's use.
// The source must already have a dataset, because it is dereferenced here without a check.
bool TfmHledani::Setup(THledani &search, TfmAbsDb &form, TDataSource &source)
{
    // While the counter is above zero searchWith returns at once, so filling the grid cannot run a
    // search and move the dataset off the record just bookmarked.
    ++m_suppress;
    m_search = &search;
    m_source = &source;
    TDataSet *ds = source.DataSet();
    m_start = ds->GetBookmark();
    m_holdsStart = true;
    m_history = std::make_unique<THledaniHist>(search.GetDataSource(), form.GetUserIniName());
    std::unique_ptr<TFFilter> filter = search.ToFilter();
    // The fields in the order the window's view lists them.
    QList<TField *> fields;
    if (TFormPohledy *views = form.Pohledy()) {
        TDataPohled part;
        // The view part is identified by the position of the source among the form's data sources:
        // the first one gives 0, the second 1.
        part.DataID = int(form.DataSources().indexOf(&source));
        views->ReadPartFromForm(part);
        // A name in the view for which the dataset has no field is skipped. A form without views
        // offers the dataset's fields in their own order.
        for (const QString &name : views->GetFieldList(part))
            if (TField *field = ds->FindField(name))
                fields << field;
    } else {
        for (int i = 0; i < ds->FieldCount(); ++i)
            fields << ds->Fields(i);
    }
    FDBFilterGrid1->SetFields(fields);
    FDBFilterGrid1->SetFilter(filter.get());
    FillHistory();
    ShowOptions();
    // Decides the first focus in OnActivate: a non-empty value in the first node leads to the last
    // value, an empty one or no node at all to the last field.
    m_startedWithCondition = search.Count() > 0 && !search.Node(0).Value.isEmpty();
    SetCaption(QStringLiteral("Hledání ve formuláři ") + form.Caption());
    --m_suppress;
    return true;
}

void TfmHledani::showRecord(const QString &format)
{
    TDataSet *ds = m_source ? m_source->DataSet() : nullptr;
    StatusBar1->SetPanelText(0, format.arg(ds ? ds->RecNo() : 0));
}

void TfmHledani::FillHistory()
{
    cbHistory->clear();
    m_history->Load();
    for (int i = 0; i < m_history->Count(); ++i)
        if (std::unique_ptr<THledani> entry = m_history->GetSearch(i))
            cbHistory->addItem(entry->DisplayText());
    // No entry is preselected. QComboBox::activated comes only from the user's choice, so neither
    // filling the list nor this reset runs a search.
    cbHistory->setCurrentIndex(-1);
    showRecord(QStringLiteral("Záznam %1"));
}

void TfmHledani::ShowOptions()
{
    ckCaseSensitive->setChecked(m_search->CaseSensitive());
    ckFullCompare->setChecked(m_search->WholeValues());
}

// Takes ownership of the filter. A null filter, or a call while m_suppress is above zero, leaves
// both the search and the current record as they are.
void TfmHledani::searchWith(std::unique_ptr<TFFilter> filter)
{
    if (m_suppress > 0 || !filter)
        return;
    // The check boxes decide both comparison options here, whatever the filter carried; its
    // Filtered flag is passed back unchanged.
    filter->SetOptions(ckCaseSensitive->isChecked(), ckFullCompare->isChecked(), filter->Filtered());
    m_search->AssignFilter(*filter);
    m_search->Execute();
    showRecord(QStringLiteral("Záznam  %1"));
}

void TfmHledani::searchAgain()
{
    searchWith(FDBFilterGrid1->CreateFilter());
}

// Loads the chosen entry into the shared search, the check boxes and the grid with searching
// suppressed, then runs one search. ShowOptions has to come before searchAgain, because searchWith
// reads the options from the boxes. An entry that can't be obtained changes nothing.
void TfmHledani::ChooseHistory(int index)
{
    std::unique_ptr<THledani> entry = m_history->GetSearch(index);
    if (!entry)
        return;
    ++m_suppress;
    m_search->AssignSearch(*entry);
    ShowOptions();
    std::unique_ptr<TFFilter> filter = m_search->ToFilter();
    FDBFilterGrid1->SetFilter(filter.get());
    --m_suppress;
    searchAgain();
}

void TfmHledani::OnActivate()
{
    TfmAbs::OnActivate();
    if (m_startedWithCondition)
        FDBFilterGrid1->FocusLastValue();
    else
        FDBFilterGrid1->FocusLastField();
}

void TfmHledani::Ok()
{
    m_history->Add(*m_search);
    // Giving up the start record before closing keeps OnCloseQuery from treating the accepted
    // search as cancelled and jumping back.
    m_holdsStart = false;
    SetModalResult(mrOk);
}

void TfmHledani::Storno()
{
    if (m_holdsStart && m_source && m_source->DataSet()) {
        TDataSet *ds = m_source->DataSet();
        try {
            // The dataset is moved only when it has left the starting record.
            if (ds->CompareBookmarks(ds->GetBookmark(), m_start) != 0)
                ds->GotoBookmark(m_start);
        } catch (const std::exception &) {
            // The record of the start is gone: the search stays where it is.
        }
    }
    // Cleared even when the return failed, so that a following OnCloseQuery doesn't call Storno a
    // second time.
    m_holdsStart = false;
    SetModalResult(mrCancel);
}

// Closing without OK or Storno still holds the start record, so it counts as a cancel. Closing is
// never refused.
void TfmHledani::OnCloseQuery(bool &canClose)
{
    if (m_holdsStart)
        Storno();
    canClose = true;
}

void TfmHledani::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        // Escape is used up here: the key is zeroed and the base class handler isn't called.
        key = 0;
        Storno();
        return;
    }
    TfmAbs::OnKeyDown(key, shift);
}

void TfmHledani::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    // The current splitter position serves as the default, so a missing entry leaves it alone.
    FDBFilterGrid1->SetSplitterPos(
        ini.ReadInteger(GetIniSection(), QStringLiteral("SplA"), FDBFilterGrid1->SplitterPos()));
}

void TfmHledani::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("SplA"), FDBFilterGrid1->SplitterPos());
}

// Searches the form's active data source, or the main one when none is active, and does nothing
// without a dataset. The search objects are locals that the dialog points to, so they must stay
// alive until ShowModal returns.
void ShowFindDialog(TfmAbsDb &form)
{
    TDataSource *source = form.GetActiveDataSource() ? form.GetActiveDataSource() : form.MainDataSource();
    if (!source || !source->DataSet())
        return;
    TDataSourceSearch searchSource(*source, form.SearchSourceName(*source));
    THledani search(&searchSource);
    // The active field presets the search with its current text only if it belongs to the searched
    // dataset. A field that isn't a plain data field brings up a message, and the dialog then
    // opens without that preset.
    if (TField *field = form.GetActiveField(); field && field->DataSet() == source->DataSet()) {
        if (IsPlainDataField(field))
            search.SetSingle(field->FieldName(), field->AsString());
        else
            Messages().Show({MessageKind::Info, form.Caption(),
                             QStringLiteral("Údaj %1 nelze použít pro hledání.").arg(field->DisplayLabel()),
                             MB_OK | MB_ICONINFORMATION});
    }
    FormPtr<TfmHledani> dialog = TForm::Create<TfmHledani>();
    if (dialog->Setup(search, form, *source))
        dialog->ShowModal();
}
