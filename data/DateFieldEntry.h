#pragma once

class TDataSet;

// Gives every date field of the data set without a set-text handler of its own the lenient date entry:
// a typed day, or day and month ("16.12."), is completed from today; blank text clears the field. A full
// date in any form the field reads itself is taken as it is.
void ApplyLenientDateEntry(TDataSet &dataSet);
