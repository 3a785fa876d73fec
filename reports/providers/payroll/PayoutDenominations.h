#pragma once

#include <QString>

#include <optional>
#include <vector>

struct TrppInfo;

// The pieces of each denomination an amount is paid out in, the denominations from the highest: each
// takes the whole pieces of the rounded remainder over the denomination (halves to even), so a negative
// amount gives negative pieces and what is below the lowest denomination is left over.
std::vector<int> RozpisPlatidel(double castka, const std::vector<double> &platidlaSestupne);

// Why the denominations cannot break an amount down, or nothing: none at all, or one below a crown (it
// would round to no piece and divide by zero).
std::optional<QString> ChybaSeznamuPlatidel(const std::vector<double> &platidla);

// The column of a denomination in the breakdown table: "p" and its amount ("p5000").
QString PlatidloSloupec(double castka);

// The breakdowns of the usual advance of each employee card (4125), of the advance of each monthly wage
// (4230) and of the cash part of each monthly wage (4231), one row per person with one column per
// denomination. Refused with the Czech message, nothing printed, when the denominations cannot be used.
bool PreparePayoutDenominations(TrppInfo &info, int reportType);
