#pragma once

#include "ledger/ZAgendChecks.h"
#include "ledger/ZAgendVat.h"

#include <QDate>
#include <QString>

class TdmC;

// A receivable or payable another agenda asks for (the leasing instalments of the fixed assets), in the
// company's own currency.
struct TPZZadani : TZadaniDPH
{
    QString Rada; // the series of the new record
    QString VarSym, Druh;
    QDate Datum, DatumSpl;
    QString SmerPlatby, Firma, UcetMD, UcetD;
    double Celkem = 0;
    QString Text, Poznamka, Stredisko, Vykon, Zakazka;
    bool Zauctovat = false;
};

// Writes the receivable or payable through the receivables' own rules and checks: the number from its
// series, its work-table row, the partner's data from the address book and, when asked, its journal
// lines, all in one unit of work. The accounts are checked only when it is to be posted. A failure
// leaves nothing written and comes back as Ok false with the reason.
TVytvorenyDoklad CreatePZ(TdmC &dm, const TPZZadani &z);
