#pragma once

#include "ledger/statements/CalcVykaz.h"

#include <QDate>

class TdmC;

// Asks for the period in the balances dialog (dates offered and written back), then computes the
// statement over those balances. Cancelled when the user left the dialog; then nothing is computed.
struct TAskCalcVykazResult : TCalcVykazResult
{
    bool Cancelled = false;
};

TAskCalcVykazResult AskCalcVykaz(TdmC &dm, QDate &dateFrom, QDate &dateTo, const QString &statementId, bool thousands);
