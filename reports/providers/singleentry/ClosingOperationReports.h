#pragma once

struct TrppInfo;

// The lists of closing operations with the name of their series, within the report's period or records
// and the series chosen in the closing-operations window: by series, date and number (2500) or by type,
// date and number (2501). Their checks are members of the record and numbering checks.
bool PrepareClosingOperationList(TrppInfo &info, bool byType);

void RegisterClosingOperationReports();
