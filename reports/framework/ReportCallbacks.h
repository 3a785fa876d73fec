#pragma once

#include "lib/util/SqlText.h"

#include <QString>

class TDataSet;
class TQuery;
struct TReport;
class TReportRec;
struct TrppInfo;

// The shared steps of the data providers and the adjustments of a loaded template.

// The condition a provider's query takes by the record range (with its own query: the period for all
// records and the form's filter, the range for the current and the marked records; without one: the
// period for all records, the range otherwise). With a query given, the range's record filter is set on
// it too (an empty filter removes it).
TSqlText ApplyReportParamFilter(const TrppInfo &info, TDataSet *query);

// Opens a report query; a database error (a condition the data do not take) tells the user
// "Pro tisk sestavy nelze použít nastavený filtr" and gives false. Other errors pass on.
bool TryOpenReportQuery(TQuery &query);
// Tells the user that the data do not take the report's condition, as TryOpenReportQuery does.
void ShowReportFilterRefused();

// The company's logo into the images "LogoFirmy" and "LogoFirmy2" (cleared without a logo file), and the
// captions of the labels "Stredisko", "Vykon" and "Zakazka" from the fields of those names of the data
// sets the report uses, a later data set winning.
void ApplyReportLogoAndLabels(TReportRec &definition, TReport &report, const QString &logoFile);

// Document lists that can show each document's journal lines: the types 2007, 2105, 2802 and 2902 show
// them, the others of the family hide them; 2008 and 2106 keep the group header on the same page.
void ApplyPostingBands(int reportType, TReport &report);
