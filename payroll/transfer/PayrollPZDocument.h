#pragma once

#include "ledger/PZZAgend.h"
#include "payroll/transfer/PZDocumentChecks.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TdmM;

// A document series payroll writes into, checked against the ledger's list: an empty series gives
// TextEmpty, one the list lacks TextNotFound, one of another agenda than Agenda a message naming both.
// Appended to List; true when nothing was found.
bool AddPayrollSeriesErrors(TdmM &dm, QStringList &list, const QString &rada, const QString &agenda,
                            const QString &textEmpty, const QString &textNotFound);

// Shows the entry checks of a document in the discrepancy window under Caption: a document with errors
// is not written; with warnings only the user goes on ("Ignorovat") or stops to correct them. True when
// the document may be written.
bool ShowPZDocumentChecks(TdmM &dm, const QString &caption, const TPZDocumentCodes &codes);

// The payable of the statutory accident insurance of Amount issued on Today, as the posting parameters'
// row of the insurance and the payroll's series of payables give it.
TPZZadani ZakPojPZZadani(TdmM &dm, double amount, const QDate &today);

// The accident-insurance wizard's "Přenos do PZ": the payable of Amount checked (its errors refuse it, its
// warnings are shown for the user to decide) and written into the payroll's series of payables, marked in
// the receivables window among no other marks. A message names its designation, or why nothing was
// written. The designation, or empty when nothing was written.
QString CreateZakPojPZ(TdmM &dm, double amount);
