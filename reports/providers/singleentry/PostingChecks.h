#pragma once

#include "reports/providers/singleentry/AgendaChecks.h"

#include <QString>
#include <QStringList>

// The posting check of an agenda (2020 cash desk, 2120 bank statement lines, 2220 internal documents,
// 2722 receivables and payables): for each document of the report a row per fault of its posting (its
// mode, its posted flag against its journal lines), then each document of the agenda whose amount
// differs from its journal lines' sum by more than 0.0001 ("Částka v prvotní evidenci neodpovídá částce
// v deníku"). Rows: Datum, Doklad, Text, Castka, Chyba.
bool PreparePostingCheck(TrppInfo &info, TCheckedAgenda agenda);

// The faults of one document's posting: posting mode `mode` ("A", "N", "P", "?", "S"), posted flag
// `posted` ("A", "N", "R", "M"), its `lines` journal lines, in books of double entry or not.
QStringList PostingFaults(const QString &mode, const QString &posted, int lines, bool doubleEntry);

void RegisterPostingChecks();
