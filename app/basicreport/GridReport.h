#pragma once

#include <QString>

class TDataSet;
class TfmAbsDb;

// The selection a data set's filter makes, as the basic report prints it; empty when unfiltered.
QString FilterRangeText(const TDataSet &dataSet);

// The active grid of the window as an automatic report, shown in the preview (print: sent to the
// printer, or the user is told that there is none).
void ShowGridReport(TfmAbsDb &form, bool print);
