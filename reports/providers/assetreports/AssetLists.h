#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QString>

#include <vector>

class TdmJ;
struct TAssetReportsContext;
struct TrppInfo;

// The lists of the asset registers: one base relation per listed table (the long-term assets, their tax
// and accounting depreciation with the asset's columns beside each row, the small assets, the leased
// assets, the instalment calendar and the tax costs with the leasing's columns), restricted by the
// report's record range or period and the member's own condition, ordered by the member's fields or by
// the order the register's window shows, some after a year or a date asked first.

// The report ids of the family, in the order of their members.
std::vector<int> AssetListTypes();

// What a member of the family selects, given the year or date it asked for.
struct TAssetListQuery
{
    TSqlText Rows;    // the relation of the listed rows
    TSqlText Own;     // the member's own condition; empty: none
    QString OrderBy;  // the fields of the order, joined by ","
};
// The member's relation, condition and order; `year` and `date` are its answers to its prompt (unused
// when it asks none).
TAssetListQuery AssetListQuery(TdmJ &dm, int reportType, int year, const QDate &date);

// What the member asks before it prepares.
enum class TAssetListPrompt
{
    None,
    Year,             // "Rok pro zpracování": the year of the deduction from the price
    DepreciationYear, // "Rok uplatnění odpisů": kept for the report's functions, not in the selection
    Date              // "Zadejte datum": the day the small assets were in use
};
TAssetListPrompt AssetListPrompt(int reportType);

// The provider of the family: asks, selects and hands the list over. False for a cancelled prompt, a
// run that still holds the report's query, or a condition the data do not take.
bool PrepareAssetList(TrppInfo &info, const TAssetReportsContext &context, int reportType);
