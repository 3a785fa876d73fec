#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "ledger/ZAgendChecks.h"

class TdmC;
class TFTable;

// The stored values of a receivable or payable to repeat, without its designation.
struct TPZVzor
{
    QVariantMap Hodnoty;
    bool DatumDph = false; // it has a VAT date, which each copy takes from its own date
};
TPZVzor PZVzorOf(const TFTable &pz);

// Why the repetition cannot run with these dates (the processed period, a closed VAT period), or empty.
QString CheckOpakovaniDates(TdmC &dm, const QList<QDate> &dates, bool datumDph);

// Stores one copy of Vzor in series Rada dated Datum (issue, accounting event and, when it had one, VAT;
// due after the company's due period), with nothing paid: through the receivables' own save, its journal
// lines, its work-table row and the series' next number in one unit of work. A failure leaves nothing.
TVytvorenyDoklad CreateOpakovanyPZ(TdmC &dm, const TPZVzor &vzor, const QString &rada, const QDate &datum);
