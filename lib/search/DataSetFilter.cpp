#include "lib/search/DataSetFilter.h"

#include "lib/search/FFilter.h"
#include "lib/search/FilterApply.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

struct FilterState
{
    QString Text;
    TFilterOptions Options;
    TDataSet::TFilterRecordEvent Handler;
    bool Filtered = false;
};

FilterState StateOf(const TDataSet &dataSet)
{
    return {dataSet.Filter(), dataSet.FilterOptions(), dataSet.OnFilterRecord(), dataSet.Filtered()};
}

// Filtering is switched off meanwhile so that the dataset re-reads its records once.
void SetState(TDataSet &dataSet, const FilterState &state)
{
    dataSet.SetFiltered(false);
    dataSet.SetFilter(state.Text);
    dataSet.SetFilterOptions(state.Options);
    dataSet.SetOnFilterRecord(state.Handler);
    dataSet.SetFiltered(state.Filtered);
}

} // namespace

bool ApplyFilter(TDataSet &dataSet, const TFFilter &filter)
{
    const FilterState previous = StateOf(dataSet);
    try {
        FilterState state;
        state.Text = filter.FilterText();
        state.Options.setFlag(foCaseInsensitive, !filter.CaseSensitive());
        state.Options.setFlag(foNoPartialCompare, filter.WholeValues());
        state.Handler = previous.Handler; // the dataset's own record filter stays
        state.Filtered = filter.Count() > 0;
        if (RunFilterWork(dataSet, [&] { SetState(dataSet, state); }))
            return true;
        SetState(dataSet, previous);
        ShowWarningMsg(QString(), QStringLiteral("Výběr záznamů byl přerušen."));
        return false;
    } catch (const EDatabaseError &e) {
        SetState(dataSet, previous);
        ShowErrorMsg(QString(), e.Message());
        return false;
    }
}
