#pragma once

#include <QDate>
#include <QString>

#include "ledger/ZAgendChecks.h"

class TdmC;

// An internal document another agenda asks for (settlements of the receivables window, the stock
// posting, the fixed assets), in the company's own currency.
struct TIntDoklZadani
{
    QString Rada;                               // the series of the new document
    QString DoklSRada, DoklSCislo, TypDokladuS; // the document it comes from or settles; may be empty
    QString ParZnak;
    QDate Datum; // the accounting event and the issue
    QString Druh, SmerPlatby, Firma, UcetMD, UcetD;
    double Castka = 0;
    double ZaklDPHz = 0, DPHz = 0, ZaklDPHs = 0, DPHs = 0, BezDane = 0;
    QDate DatumDPH;
    QString TypDPH;
    bool ZpracovatDPH = false;
    double ESazbaDPHz = 0, ESazbaDPHs = 0; // 0: left empty
    QString Text, Poznamka, Stredisko, Vykon, Zakazka;
    bool Zauctovat = false;
};

// Writes the internal document through the internal documents' own rules and checks: the number from
// its series, the paid amounts of a settled receivable or payable and, when asked, its journal lines,
// all in one unit of work. A failure leaves nothing written and comes back as Ok false with the reason;
// no message is shown.
TVytvorenyDoklad CreateIntDokl(TdmC &dm, const TIntDoklZadani &z);
