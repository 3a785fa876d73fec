#pragma once

struct TrppInfo;

// The internal documents with their series and partner (report types 2200 to 2202): by series, posting
// date and number with their journal lines (2200), in the window's order with them (2201) or without
// them (2202). The journal lines are the detail "dsAuxDetail".
bool PrepareInternalDocuments(TrppInfo &info, int reportType);

void RegisterInternalDocumentReports();
