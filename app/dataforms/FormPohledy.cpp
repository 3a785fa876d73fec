#include "app/dataforms/FormPohledy.h"

#include "app/dataforms/QFAbsMdiData.h"
#include "data/DataModG.h"
#include "data/PohledOps.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterApply.h"
#include "lib/search/FilterBox.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TGridColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Disables the data set's controls for a scope, so that its grid repaints once.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(TDataSet *dataSet)
        : m_dataSet(dataSet)
    {
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    ~ControlsDisabled()
    {
        if (m_dataSet)
            m_dataSet->EnableControls();
    }

private:
    TDataSet *m_dataSet;
};

QString dataName(const TDataSet *dataSet, int index)
{
    return dataSet && !dataSet->Name.isEmpty() ? dataSet->Name : QStringLiteral("ds%1").arg(index);
}

} // namespace

QString GetDataSourceTitle(const TDataSource &source)
{
    TDataSet *ds = source.DataSet();
    if (auto *table = dynamic_cast<TTable *>(ds); table && DmGExists()) {
        const QString label = dmG().GetTableDisplayLabel(*table);
        if (!label.isEmpty())
            return label;
    }
    return QStringLiteral("<") + (ds ? ds->Name : QString()) + QStringLiteral(">");
}

bool TFormPohledy::Available()
{
    return DmGExists() && CurrentUser().Id() > 0;
}

TFormPohledy::TFormPohledy(TfmAbsMdiData &form)
    : m_form(form)
{
    m_store = std::make_unique<TPohledStore>(dmG(), CurrentUser().Id(), GetFiltryDir());
    m_list = std::make_unique<TPohledList>(*m_store, CurrentUser(), [this] { return NewPohled(); });
    m_list->OnLoaded = [this](TFormPohled &view) { completeLoaded(view); };
}

TFormPohledy::~TFormPohledy() = default;

TFormPohled TFormPohledy::NewPohled() const
{
    TFormPohled view;
    view.Section = m_form.GetDefaultIniSection();
    view.Caption = m_form.Caption();
    view.UID = m_store->UserId();
    const QList<TDataSource *> &sources = m_form.DataSources();
    for (int i = 0; i < sources.size(); ++i) {
        TDataPohled part;
        part.DataID = i;
        part.DataName = dataName(sources.at(i)->DataSet(), i);
        view.Parts.append(part);
    }
    return view;
}

void TFormPohledy::Load()
{
    try {
        m_list->Load();
    } catch (const std::exception &) {
        // A list that cannot be read leaves the window without saved views.
    }
}

TDataSource *TFormPohledy::Source(const TDataPohled &part) const
{
    return m_form.DataSources().value(part.DataID);
}

TDataSet *TFormPohledy::DataSet(const TDataPohled &part) const
{
    TDataSource *source = Source(part);
    return source ? source->DataSet() : nullptr;
}

TFDBGrid *TFormPohledy::Grid(const TDataPohled &part) const
{
    TDataSource *source = Source(part);
    return source ? dynamic_cast<TFDBGrid *>(m_form.GetGridOfDataSource(source)) : nullptr;
}

TFFieldsInfo *TFormPohledy::ActiveFieldsInfo(const TDataPohled &part) const
{
    TDataSource *source = Source(part);
    TFFieldsInfo *info = source ? m_form.FindFieldsInfo(source) : nullptr;
    return info && info->IsActive() ? info : nullptr;
}

// ---- reading

int TFormPohledy::DefaultColumnWidth(const TDataPohled &part, const TField *field) const
{
    TFDBGrid *grid = Grid(part);
    return grid && field ? grid->DefaultColumnWidth(*field) : 64;
}

void TFormPohledy::ReadFromForm(TFormPohled &view) const
{
    view.Name.clear();
    for (TDataPohled &part : view.Parts)
        ReadPartFromForm(part);
}

void TFormPohledy::ReadPartFromForm(TDataPohled &part) const
{
    part.Sloupce.clear();
    TDataSet *ds = DataSet(part);
    if (!ds)
        return;
    TFDBGrid *grid = Grid(part);
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TField *field = ds->Fields(i);
        TSloupec column;
        column.Field = field->FieldName();
        const int index = grid ? grid->Columns().IndexOf(field->FieldName()) : -1;
        column.Visible = column.Allowed = index >= 0;
        column.ReadOnly = field->ReadOnly();
        column.Width = index >= 0 ? grid->Columns().Items(index).Width : DefaultColumnWidth(part, field);
        column.ColumnIndex = index >= 0 ? index : INT_MAX;
        part.Sloupce.append(column);
    }
    if (TFFieldsInfo *info = ActiveFieldsInfo(part)) {
        for (TSloupec &column : part.Sloupce)
            info->GetFieldFlags(column.Field, column.Duplicate, column.Tabelator);
        ReadSortFromFieldsInfo(part);
    }
    const auto *table = dynamic_cast<const TFTable *>(ds);
    bool caseSensitive = false;
    bool noPartialCompare = true;
    if (ds->Filtered())
        DecodeFilterOptions(ds->FilterOptions(), caseSensitive, noPartialCompare);
    part.FilterText = table ? table->AdvFilterDfmText : QString();
    part.CaseSensitive = caseSensitive;
    part.NoPartialCompare = noPartialCompare;
    SortForDisplay(part);
    LoadMetaData(part);
}

void TFormPohledy::ReadSortFromFieldsInfo(TDataPohled &part) const
{
    TFFieldsInfo *info = ActiveFieldsInfo(part);
    if (!info)
        return;
    info->RefreshOrderFromIndex();
    for (TSloupec &column : part.Sloupce) {
        int position = -1;
        column.SortDir = info->GetOrder(column.Field, position);
        column.SortIndex = column.SortDir == 0 ? -1 : position;
    }
}

void TFormPohledy::SortForDisplay(TDataPohled &part) const
{
    TDataSet *ds = DataSet(part);
    ::SortForDisplay(part.Sloupce, [ds](const QString &name) {
        const TField *field = ds ? ds->FindField(name) : nullptr;
        return field ? field->DisplayName() : name;
    });
}

void TFormPohledy::LoadMetaData(TDataPohled &part) const
{
    auto *table = dynamic_cast<TTable *>(DataSet(part));
    if (!table)
        return;
    // A table the field catalogue does not describe at all keeps every field it has: the catalogue
    // of this installation may not cover every table, and hiding all columns would leave an empty grid.
    bool described = false;
    if (DmGExists()) {
        TdmG &dm = dmG();
        const QHash<QString, TFieldCatalogRow> catalog = dm.FieldCatalogRows(table->TableName());
        const bool firmaOpen = IsFirmaOpen();
        for (TSloupec &column : part.Sloupce) {
            if (const auto row = catalog.constFind(column.Field); row != catalog.cend()) {
                described = true;
                column.Allowed = row->Visible && (!firmaOpen || dm.IsFieldForFirma(row->ProUcto));
                column.ReadOnly = row->ReadOnly;
            } else {
                column.Allowed = false;
                column.ReadOnly = false;
            }
        }
    }
    if (!described)
        for (TSloupec &column : part.Sloupce) {
            const TField *field = table->FindField(column.Field);
            column.Allowed = field != nullptr;
            column.ReadOnly = field && field->ReadOnly();
        }
    m_form.OnLoadPohledMetaData(part);
}

void TFormPohledy::completeLoaded(TFormPohled &view) const
{
    for (TDataPohled &part : view.Parts) {
        LoadMetaData(part);
        SortForDisplay(part);
    }
}

QStringList TFormPohledy::GetFieldList(const TDataPohled &part) const
{
    QStringList names;
    for (const TSloupec &column : part.Sloupce)
        names.append(column.Field);
    return names;
}

QString TFormPohledy::GetFilterText(const TDataPohled &part) const
{
    return part.FilterText.trimmed().isEmpty() ? GetEmptyFilterText() : part.FilterText;
}

// ---- applying

void TFormPohledy::Apply(const TFormPohled &view, bool aktualniNastaveni)
{
    try {
        for (const TDataPohled &part : view.Parts)
            ApplyPart(part, aktualniNastaveni);
    } catch (const std::exception &e) {
        ShowErrorMsg(m_form.Caption(),
                     QStringLiteral("90002\nNastala chyba při nastavování pohledu.\nTFormPohled.Apply: ") +
                         QStringLiteral("Id=%1, Nazev=\"%2\"\n%3")
                             .arg(view.PohledID)
                             .arg(view.Name, QString::fromUtf8(e.what())));
    }
}

void TFormPohledy::ApplyColumnsOnly(const TFormPohled &view)
{
    try {
        for (const TDataPohled &part : view.Parts)
            ApplyColumns(part);
    } catch (const std::exception &) {
    }
}

void TFormPohledy::ApplyPart(const TDataPohled &part, bool aktualniNastaveni)
{
    TDataSet *ds = DataSet(part);
    if (!ds || ds->State() != dsBrowse)
        return;
    HourglassScope hourglass;
    try {
        ControlsDisabled disabled(ds);
        for (auto step : {&TFormPohledy::ApplySort, &TFormPohledy::ApplyFlags, &TFormPohledy::ApplyColumns}) {
            try {
                (this->*step)(part);
            } catch (const std::exception &) {
                // One kind of setting that cannot be applied leaves the others in force.
            }
        }
        TDataPohled filter = part;
        ApplyFilter(filter, aktualniNastaveni);
    } catch (const std::exception &) {
    }
}

void TFormPohledy::ApplySort(const TDataPohled &part)
{
    TFFieldsInfo *info = ActiveFieldsInfo(part);
    if (!info)
        return;
    const QList<TSloupec> order = SortOrderColumns(part.Sloupce);
    if (order.isEmpty())
        return;
    bool append = false;
    for (const TSloupec &column : order) {
        info->SetOrder(column.Field, column.SortDir, append);
        append = true;
    }
    info->ReOrderDataSet();
    info->RefreshOrderFromIndex();
}

void TFormPohledy::ApplyFlags(const TDataPohled &part)
{
    TFFieldsInfo *info = ActiveFieldsInfo(part);
    if (!info)
        return;
    for (const TSloupec &column : part.Sloupce) {
        int index;
        if (info->FindItem(column.Field, index))
            info->SetFieldFlags(column.Field, column.Duplicate, column.Tabelator);
    }
    info->RefreshControls();
}

void TFormPohledy::ApplyTabStops(const TDataPohled &part)
{
    TFFieldsInfo *info = ActiveFieldsInfo(part);
    if (!info)
        return;
    for (const TSloupec &column : part.Sloupce) {
        int index;
        if (!info->FindItem(column.Field, index))
            return;
        info->BatchSetTabelator(column.Field, column.Tabelator);
    }
    info->RefreshControls();
}

void TFormPohledy::ApplyDuplicates(const TDataPohled &part)
{
    TFFieldsInfo *info = ActiveFieldsInfo(part);
    if (!info)
        return;
    for (const TSloupec &column : part.Sloupce) {
        int index;
        if (!info->FindItem(column.Field, index))
            return;
        info->BatchSetDuplikace(column.Field, column.Duplicate);
    }
    info->RefreshControls();
}

void TFormPohledy::ApplyColumns(const TDataPohled &part)
{
    TFDBGrid *grid = Grid(part);
    TDataSet *ds = DataSet(part);
    if (!grid || !ds)
        return;
    TGridColumns &columns = grid->Columns();
    columns.BeginUpdate();
    auto endUpdate = qScopeGuard([&columns] { columns.EndUpdate(); });
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TField *field = ds->Fields(i);
        const auto found = std::find_if(part.Sloupce.begin(), part.Sloupce.end(),
                                        [field](const TSloupec &c) { return c.Field == field->FieldName(); });
        if (found == part.Sloupce.end())
            continue; // a field the view does not know keeps its column
        int index = columns.IndexOf(field->FieldName());
        if (!found->Shown()) {
            if (index >= 0)
                columns.Remove(index);
            continue;
        }
        if (index < 0)
            index = columns.Add(field->FieldName(), field->DisplayLabel(), found->Width);
        if (columns.Items(index).Width != found->Width)
            columns.SetWidth(index, found->Width);
    }
    // The shown columns take their places in view order; grid positions count from 0 here.
    int number = 0;
    for (const TSloupec &column : GridOrderColumns(part.Sloupce)) {
        if (!column.Shown())
            continue;
        const int index = columns.IndexOf(column.Field);
        if (index < 0)
            continue;
        if (number < columns.Count() && index != number)
            columns.Move(index, number);
        ++number;
    }
    for (int i = 0; i < columns.Count(); ++i) {
        const auto found = std::find_if(part.Sloupce.begin(), part.Sloupce.end(),
                                        [&](const TSloupec &c) { return c.Field == columns.Items(i).FieldName; });
        if (found != part.Sloupce.end())
            grid->SetColumnReadOnly(i, found->ReadOnly);
    }
}

void TFormPohledy::ApplyFilter(TDataPohled &part, bool aktualniNastaveni)
{
    TDataSource *source = Source(part);
    auto *table = dynamic_cast<TFTable *>(DataSet(part));
    if (!source || !table)
        return;
    const TBookmark bookmark = table->GetBookmark();
    const TFilterOptions options = EncodeFilterOptions(part.CaseSensitive, part.NoPartialCompare);
    if (ApplyFilterText(*table, part.FilterText, options)) {
        if (!aktualniNastaveni || part.ToggleOn) {
            table->SetFiltered(HasFilterDefined(*table));
        } else {
            // The settings of the last closing had the filter off: keep it ready for the toggle.
            m_snapshots[source] = {table->Filter(), table->OnFilterRecord(), table->FilterOptions(),
                                   HasFilterDefined(*table)};
            table->SetFilter(QString());
            table->SetOnFilterRecord({});
            table->SetFilterOptions({});
            table->SetFiltered(false);
        }
    } else {
        part.FilterText = GetEmptyFilterText();
        ApplyFilterText(*table, part.FilterText, {});
        table->SetFiltered(false);
    }
    try {
        table->GotoBookmark(bookmark);
    } catch (const std::exception &) {
        // The record left the filtered set: the cursor stays where the filter put it.
    }
}

void TFormPohledy::keepAndClearFilter(const TDataSource &source, TDataSet &dataSet)
{
    m_snapshots[&source] = {dataSet.Filter(), dataSet.OnFilterRecord(), dataSet.FilterOptions(), true};
    dataSet.SetFiltered(false);
    dataSet.SetFilter(QString());
    dataSet.SetOnFilterRecord({});
    dataSet.SetFilterOptions({});
}

bool TFormPohledy::ToggleFilter()
{
    TDataSource *source = m_form.GetActiveDataSource();
    TDataSet *ds = source ? source->DataSet() : nullptr;
    if (!ds)
        return false;
    if (ds->Filtered()) {
        keepAndClearFilter(*source, *ds);
        return true;
    }
    const auto found = m_snapshots.constFind(source);
    if (found == m_snapshots.constEnd() || !found->Filtered)
        return false;
    ds->SetFilterOptions(found->Options);
    ds->SetFilter(found->Filter);
    ds->SetOnFilterRecord(found->OnFilterRecord);
    ds->SetFiltered(true);
    return true;
}

// ---- the window's settings

void TFormPohledy::SaveAktualniPohled()
{
    TFormPohled view = NewPohled();
    ReadFromForm(view);
    for (TDataPohled &part : view.Parts)
        if (TDataSet *ds = DataSet(part))
            part.ToggleOn = ds->Filtered();
    m_store->Save(view);
}

void TFormPohledy::LoadAndApplyAktualniPohled()
{
    try {
        TFormPohled view = NewPohled();
        if (m_store->Load(view)) {
            completeLoaded(view);
            Apply(view, true);
            return;
        }
        if (!m_list->PendingName().isEmpty()) {
            m_list->LoadAktualniPohled();
            if (const TFormPohled *current = m_list->GetAktualniPohled()) {
                Apply(*current, true);
                return;
            }
        }
        ReadFromForm(view);
        Apply(view, true);
    } catch (const std::exception &e) {
        ShowErrorMsg(
            m_form.Caption(),
            QStringLiteral("90004\nNastala chyba při zavádění pohledu.\nTFormPohled.LoadAndApplyAktualniPohled: ") +
                QString::fromUtf8(e.what()));
    }
}

void TFormPohledy::DoNastavitPohled(const QString &name)
{
    std::unique_ptr<TFormPohled> view = m_list->GetPohled(name);
    if (!view)
        return;
    Apply(*view);
    m_list->SetAktualniPohled(std::move(view));
    m_form.RefreshStatus();
    SaveAktualniPohled();
}
