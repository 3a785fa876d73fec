/*
 * Asks for the period, loads the prepared account balances and calculates the statement from them;
 * a dialog that returns no table counts as cancelled.
 */
#include "ledger/forms/AskCalcVykaz.h"

#include "ledger/forms/TfmPrepareUcRozvrh.h"

#include "ledger/DataModC.h"
#include "ledger/statements/UcRozvrh.h"

#include "lib/datasets/FDBTable.h"

TAskCalcVykazResult AskCalcVykaz(TdmC &dm, QDate &dateFrom, QDate &dateTo, const QString &statementId, bool thousands)
{
    TAskCalcVykazResult result;
    const std::unique_ptr<TFTable> table = PrepareUcRozvrhDlg(dm, dateFrom, dateTo, false, QString());
    if (!table) {
        result.Cancelled = true;
        return result;
    }
    TUcRozvrh balances;
    balances.Load(*table);
    // Assigns only the base part of the result, leaving Cancelled untouched.
    static_cast<TCalcVykazResult &>(result) = CalcVykaz(dm.dmL(), balances, statementId, thousands);
    return result;
}
