#pragma once

#include <QString>

struct TReportEnvironment;
struct TrppInfo;

// What the statement catalogue knows of a statement; a statement it does not list has no title and the
// year -1.
struct TStatementDesc
{
    QString Title;
    int Year = -1;
    // Of the newest layout the program carries: a later period has no other report to turn to, only the
    // command that adds the statement's rows.
    bool Newest = false;
};

// True when the company's algorithm table holds rows of the statement; else `reason` says it is missing
// (and, for a listed statement, for which year it may be added).
bool CheckVykazAlgoritmus(const TReportEnvironment &env, const QString &statementId, const TStatementDesc &desc,
                          QString &reason);

// The statement reports' check before they compute: without the statement's algorithm the user is told
// why the report cannot be shown and which folder's report suits the run's period, or for the newest
// layout how to add its rows; false then.
bool CheckVykazObdobi(const TrppInfo &info, const QString &statementId, const TStatementDesc &desc,
                      const TReportEnvironment &env);
