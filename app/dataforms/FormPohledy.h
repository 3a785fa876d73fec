#pragma once

#include "data/PohledList.h"
#include "platform/db/TDataSet.h"

#include <QHash>
#include <QStringList>

#include <memory>

class TDataSource;
class TFDBGrid;
class TFFieldsInfo;
class TField;
class TfmAbsMdiData;

// The views of one data window: its saved views for the logged-on user, the settings it had when last
// closed, and how a view is read from the window's grids, sort, flags and filters and put back.
class TFormPohledy
{
public:
    // Views need the program-wide tables and a logged-on user; without them the window has none.
    static bool Available();

    explicit TFormPohledy(TfmAbsMdiData &form);
    ~TFormPohledy();

    TfmAbsMdiData &Form() const { return m_form; }
    TPohledList &List() { return *m_list; }
    TPohledStore &Store() { return *m_store; }

    // An empty view of the window: one part per data source.
    TFormPohled NewPohled() const;
    void Load();

    // The window's present settings (no name).
    void ReadFromForm(TFormPohled &view) const;
    void ReadPartFromForm(TDataPohled &part) const;
    void ReadSortFromFieldsInfo(TDataPohled &part) const;
    // Puts every part on the window; an error stops it with message 90002. The settings restored at
    // opening keep a filter that was off switched off, yet ready for the toggle.
    void Apply(const TFormPohled &view, bool aktualniNastaveni = false);
    void ApplyColumnsOnly(const TFormPohled &view);
    void ApplyPart(const TDataPohled &part, bool aktualniNastaveni);
    void ApplySort(const TDataPohled &part);
    void ApplyFlags(const TDataPohled &part);
    void ApplyTabStops(const TDataPohled &part);
    void ApplyDuplicates(const TDataPohled &part);
    void ApplyColumns(const TDataPohled &part);
    void ApplyFilter(TDataPohled &part, bool aktualniNastaveni);
    // The field catalogue's flags for the columns, then the window's own changes.
    void LoadMetaData(TDataPohled &part) const;
    void SortForDisplay(TDataPohled &part) const;
    int DefaultColumnWidth(const TDataPohled &part, const TField *field) const;
    // The columns' fields in the part's order, for the find dialog.
    QStringList GetFieldList(const TDataPohled &part) const;
    // The filter text, or the empty condition list of the part's data set when there is none.
    QString GetFilterText(const TDataPohled &part) const;

    void SaveAktualniPohled();
    void LoadAndApplyAktualniPohled();
    // Applies the named view, makes it current and stores the window's settings.
    void DoNastavitPohled(const QString &name);
    // Switches the filter of the window's active data source off or back on; false when there is none.
    bool ToggleFilter();

    TDataSource *Source(const TDataPohled &part) const;
    TDataSet *DataSet(const TDataPohled &part) const;
    TFDBGrid *Grid(const TDataPohled &part) const;
    TFFieldsInfo *ActiveFieldsInfo(const TDataPohled &part) const;

private:
    // A data set's filter kept while the toggle has it switched off.
    struct FilterSnapshot
    {
        QString Filter;
        TDataSet::TFilterRecordEvent OnFilterRecord;
        TFilterOptions Options;
        bool Filtered = false;
    };
    void keepAndClearFilter(const TDataSource &source, TDataSet &dataSet);
    void completeLoaded(TFormPohled &view) const;

    TfmAbsMdiData &m_form;
    std::unique_ptr<TPohledStore> m_store;
    std::unique_ptr<TPohledList> m_list;
    QHash<const TDataSource *, FilterSnapshot> m_snapshots;
};

// The title of a data source in the view windows: its table's label, else its data set's name in "<>".
QString GetDataSourceTitle(const TDataSource &source);
