#pragma once

#include "exchange/bank/StatementRows.h"

// The readers of the banks' statement formats behind ReadStatementFile. Each gets the file's lines and
// the series' account in sixteen digits, and throws EStatementFile when the file is broken.
TStatementFile ReadAboStatement(const QStringList &lines, const QString &seriesAccount16, bool internalOrder);
TStatementFile ReadMbestStatement(const QStringList &lines, const QString &seriesAccount16);
TStatementFile ReadCitibankStatement(const QStringList &lines, const QString &seriesAccount16);
TStatementFile ReadGeminiStatement(const QStringList &lines, const QString &seriesAccount16);
TStatementFile ReadMt940Statement(const QStringList &lines, const QString &seriesAccount16, const QString &kodBanky);
