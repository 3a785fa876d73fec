#pragma once

#include "import/ImportRoutines.h"

#include <QDate>
#include <QString>

class TDatabase;

// One converted document line of older data, stored in the table of the agenda that owns its series:
// a cash voucher ("P", CPOKL), an internal document ("ID", CINTDOKL), a bank statement line under its
// header ("B", CBANKAP and CBANKA) or, in double-entry books, a receivable or payable ("PZ", CPZ). The
// documents come as the old program left them, already processed: their posting state is set from the
// way of posting and nothing goes through the posting engine (the journal lines are written on their own).
// The writes join the caller's unit of work; a line that cannot be written throws and leaves nothing.

struct TImportDoklad
{
    QString Agenda; // "P", "ID", "B" or "PZ"; any other writes nothing
    QString Doklad, DokladS;
    QString DoklRada, DoklCislo;
    QString DoklSRada, DoklSCislo;
    QString TypDokladuS;
    QString ZpusobUctovani; // "A": posted by the old program
    int Klic = 0;           // a bank statement line's key
    QString SmerPlatby;     // "P" receipt, "V" payment, or empty
    QString Text, Poznamka, Druh, Sloupec, Firma;
    QString VarSym;
    QString KonSym; // only a new receivable or payable keeps it
    QString ParZnak;
    QString Stredisko, Vykon, Zakazka;
    QString UcetMD, UcetD;
    QDate Datum;
    bool Rozuctovano = false; // the line has allocation lines
    double Castka = 0;        // in the document's currency
    double CastkaVlastni = 0; // in the company's
    QDate DatumDPH;           // a valid date: the line carries VAT
    QString TypDPH, Mena;
    double ZaklDPHz = 0, DPHz = 0, ZaklDPHs = 0, DPHs = 0, BezDane = 0;
    double Kurz = 0;
    int KurzMn = 0;
};

// What the writer needs of the company beside its data.
struct TImportDokladBooks
{
    bool FirmaOpen = false;
    bool PU = false; // double-entry books: the only ones that keep receivables and payables from lines
    // The direction of a receivable or payable without one is taken from the chart's account types.
    bool DirectionFromChart = false;
};

// The posting state of an imported document: "R" posted with allocation lines, "A" posted, "N" not.
QString ImportUctovano(const QString &zpusobUctovani, bool rozuctovano);

// Writes the line (see above). A bank statement header is written with the statement's first line; a
// header that cannot be written is the line's error. A "PZ" line whose receivable or payable exists
// changes only its accounts, way of posting, kind and direction; in books other than double-entry it
// writes nothing. Nothing is written while no company is open.
void WriteImportDoklad(TDatabase &company, const TImportDokladBooks &books, const TImportDoklad &doklad);

// The new receivable or payable of a line, with the kind and direction decided by the writer.
void InsertImportPZ(TDatabase &company, const QString &druh, const QString &smerPlatby, const TImportDoklad &doklad);

// The partner's columns from the address book (name, full name, street, place, postcode, country, IČO, DIČ),
// emptied when Firma is not there; a receivable or payable (Pz) also takes the department, the bank
// account and DovozVyvoz (true for a partner with a country).
void AddImportPartner(TDatabase &company, TImportRow &row, const QString &firma, bool pz);

struct TVuvoImportRun;
// The books of the run's company; DirectionFromChart as the caller has a chart to look at.
TImportDokladBooks ImportDokladBooksOf(const TVuvoImportRun &run, bool directionFromChart);
