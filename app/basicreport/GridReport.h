#pragma once

#include <QString>

#include <functional>
#include <memory>

class TDataSet;
class TDBGrid;
class TPreparedReport;
class TfmAbsDb;

// The selection a data set's filter makes, as the basic report prints it; empty when unfiltered.
QString FilterRangeText(const TDataSet &dataSet);

// Shows prepared pages in a preview window.
using TShowPreparedReport = std::function<void(std::unique_ptr<TPreparedReport> report)>;

// The active grid of the window as an automatic report, shown in the preview (print: sent to the
// printer, or the user is told that there is none). Without `show` the engine's own window shows it.
void ShowGridReport(TfmAbsDb &form, bool print, const TShowPreparedReport &show = {});
// The same for a grid of any window, titled Title.
void ShowGridReport(TDBGrid &grid, const QString &title, bool print, const TShowPreparedReport &show = {});
