#pragma once

#include <QString>

struct TrppInfo;

// The financial statements computed by their row algorithms: the statement is chosen by the report type
// and the source name, recomputed from the balances of the period (in thousands when the user says so)
// and its rows reported. Balance sheets (10300, 10303, 10305, 10307) merge each gross and adjustment
// pair into one row; the others (10301, 10302, 10304, 10306) list the rows as they are.

// Which rows a statement report lists beside its statement's.
enum class TStatementRows
{
    All,
    Printed,         // only the rows of the shortened form
    NonZero,         // a current or previous value not zero
    PrintedNonZero
};

struct TStatementChoice
{
    QString VykazId; // empty: the source name names no statement of the report type
    TStatementRows Rows = TStatementRows::All;
};

TStatementChoice StatementOfReport(int reportType, const QString &sourceName);

bool PrepareStatement(TrppInfo &info, int reportType);

void RegisterStatementReports();
