#pragma once

#include <QString>
#include <QStringList>

class TdmL;
class TUcRozvrh;

struct TCalcVykazResult
{
    bool Ok = false;
    QString Message;    // why nothing was computed, or the warnings of a computation
    QStringList Errors; // shown to the user one by one, in order
    QString LastRow;    // after a failure the row to show ("R10")
};

// Computes one statement of the company over the balances and writes its row values; refused while the
// statement has no rows or the statement rows hold an unsaved change.
TCalcVykazResult CalcVykaz(TdmL &dm, const TUcRozvrh &balances, const QString &statementId, bool thousands);

// The statements that have rows in the company, in id order.
QStringList CompanyVykazIds(TdmL &dm);
