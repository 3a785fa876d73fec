#pragma once

#include "ledger/ZAgendChecks.h"
#include "ledger/ZAgendVat.h"

#include <QDate>
#include <QString>

#include <optional>

class TdmC;

// The partner's name and address as the asking agenda knows them, in place of the address book's.
struct TPZPartner
{
    QString Nazev, Oddeleni, Jmeno, Ulice, PSC, Misto, Stat, ICO, DIC;
};

// The payment data the asking agenda gives, in place of those the partner's rule takes from the address
// book; an empty value stays empty.
struct TPZPlatba
{
    QString KonSym, SpecSym, BaUcet, KodBanky;
};

// A receivable or payable another agenda asks for (the leasing instalments of the fixed assets, the
// wages), in the company's own currency.
struct TPZZadani : TZadaniDPH
{
    QString Rada; // the series of the new record
    QString VarSym, Druh;
    QDate Datum, DatumSpl;
    QString SmerPlatby, Firma, UcetMD, UcetD;
    double Celkem = 0;
    QString Text, Poznamka, Stredisko, Vykon, Zakazka;
    bool Zauctovat = false;
    QString ParZnak;
    std::optional<TPZPartner> Partner;
    std::optional<TPZPlatba> Platba;
    std::optional<int> PoznKlic; // the note's key when the asking agenda sets one
};

// Writes the receivable or payable through the receivables' own rules and checks: the number from its
// series, its work-table row, the partner's data from the address book and, when asked, its journal
// lines, all in one unit of work. The accounts are checked only when it is to be posted. A failure
// leaves nothing written and comes back as Ok false with the reason.
TVytvorenyDoklad CreatePZ(TdmC &dm, const TPZZadani &z);
