#pragma once

class TDataSet;
class TFFilter;

// Filters the dataset by the command: its conditions through the data layer's filter parser, its
// options as the dataset's filter options; an empty command shows every record. A value that does not
// fit its field is reported to the user and the dataset keeps the filter it had: false then.
bool ApplyFilter(TDataSet &dataSet, const TFFilter &filter);
