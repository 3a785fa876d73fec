#pragma once

class TdmK;
class TUdrzbaItem;

// The office steps of a company's data maintenance: the consumption types' and the vehicles' figures
// rebuilt from their readings and trips, each vehicle's odometer chained through its trips by date and
// departure time with the trips' keys renumbered in that order, on request the record checks of every
// reading and trip, and the tax-form register's note keys checked. Each rebuild is one unit of work: a
// stop, a failure or a killed program leaves the figures as before it or as after it.
void RunOfficeUpkeep(TdmK &dm, TUdrzbaItem &item, bool checkRecords);

// The log's chain for every vehicle, in one unit: the first trip departs at the start of the log, every
// later one where the previous arrived, each arrives its distance further; the keys follow the order
// vehicle, date, departure time; the vehicles' figures are rebuilt.
void RecalcKnihaJizd(TdmK &dm);
