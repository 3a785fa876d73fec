#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class TSqlStatement;

// One journal line as the engine and the totals see it. Blank texts are empty strings here and null in
// the table.
struct TDenikLine
{
    QString DoklRada, DoklCislo;
    int Klic = 0;
    int Poradi = 0;
    QString Doklad, DoklSRada, DoklSCislo;
    QDate KdyUcPripad;
    QString Agenda, DokladS, TypDokladuS, VarSym, ParZnak, Text, Druh, Sloupec, UcetMD, UcetD, SmerPlatby, Firma;
    double Celkem = 0;
    std::optional<double> DPH; // none: null
    QString Stredisko, Vykon, Zakazka, Poznamka;
    QVariant PoznKlic;
    bool Uhrada = false;
    int UID = 0;
};

// The computed amounts of a line, from which every running total is kept.
struct TDenikAmounts
{
    double CastkaPS = 0;          // into opening balances
    double CastkaObrat = 0;       // into turnovers
    bool Uhrada = false;          // pays its receivable or payable (not while payments are skipped)
    double CastkaZn = 0;          // signed payment in the receivable's currency
    double CastkaVlastniZn = 0;   // signed payment in own currency
    std::optional<double> Castka; // without VAT; none while DPH is null
    double CastkaMinusDPH = 0;    // single-entry column turnover
    double CastkaDPH = 0;         // single-entry VAT turnover
    QString SloupecDPH;           // single-entry VAT column, "18" or "25"
    QString SUMD, SUD;            // synthetic accounts of the two sides
};

// A line with its amounts: what a change takes out of the totals (the snapshot) or puts in.
struct TDenikSnapshot
{
    TDenikLine Line;
    TDenikAmounts Amounts;
};

// The journal's columns in table order, as the engine writes and reads them.
const QString &DenikColumnList();
int DenikColumnCount();
// Binds a line to parameters 1 … DenikColumnCount() (the Zmeneno stamp included).
void BindDenikLine(TSqlStatement &st, const TDenikLine &line, int first = 1);
// Reads a line from a statement whose columns start with DenikColumnList().
TDenikLine ReadDenikLine(const TSqlStatement &st);
// The columns a line's running totals are computed from, and the line read from them (the rest left
// blank): what a removal needs of the lines it takes out.
const QString &DenikTotalsColumnList();
TDenikLine ReadDenikTotalsLine(const TSqlStatement &st);
// The time of a change as the tables keep it.
QString ChangeStamp();
// The text of a field truncated to the field's width, as the table keeps it.
QString FitText(const QString &text, int width);
