#pragma once

#include <QDate>
#include <QString>

#include "ledger/ZAgendChecks.h"
#include "ledger/ZAgendVat.h"

class TdmC;

// An internal document another agenda asks for (settlements of the receivables window, the stock
// posting, the fixed assets), in the company's own currency.
struct TIntDoklZadani : TZadaniDPH
{
    QString Rada;                               // the series of the new document
    QString DoklSRada, DoklSCislo, TypDokladuS; // the document it comes from or settles; may be empty
    QString ParZnak;
    QDate Datum; // the accounting event and the issue
    QString Druh, SmerPlatby, Firma, UcetMD, UcetD;
    double Castka = 0;
    QString Text, Poznamka, Stredisko, Vykon, Zakazka;
    bool Zauctovat = false;
};

// Writes the internal document through the internal documents' own rules and checks: the number from
// its series, the paid amounts of a settled receivable or payable and, when asked, its journal lines,
// all in one unit of work. A failure leaves nothing written and comes back as Ok false with the reason;
// no message is shown.
TVytvorenyDoklad CreateIntDokl(TdmC &dm, const TIntDoklZadani &z);
