#pragma once

#include "ledger/WorkRozvrh.h"

#include <QString>

class TdmC;

// The cash journal of single-entry books as a work table: every journal line and every closing operation
// of the company (but those adjusting the tax base) is one row, its amount spread over numbered columns:
// money (S0105 cash in, S0206 cash out, S03 bank in, S04 bank out), income and expense by the type of the
// line's journal column (S07, S08), the amount in the journal column of its number (S09 to S30), and VAT
// (S18 on the income side, S25 on the expense side, the other way round for a credit note).

// One row's inputs.
struct TPenDenLine
{
    bool Income = false;  // SmerPlatby "P"
    bool Expense = false; // SmerPlatby "V"
    double Celkem = 0;
    double DPH = 0;
    QString Sloupec;
    QString SloupecTyp; // "P" income, "V" expense
    QString Agenda;
    bool CreditNote = false; // TypDokladuS "D"
};

// The 26 amount columns S0105, S0206, S03, S04, S07 ... S30 of a row, in that order.
struct TPenDenAmounts
{
    double S0105 = 0, S0206 = 0, S03 = 0, S04 = 0, S07 = 0, S08 = 0;
    double S[31] = {}; // S09 ... S30 at their numbers
};
TPenDenAmounts SpreadPenDenLine(const TPenDenLine &line);

// Builds a new work table of the standard layout in the folder (by default the run's work folder) under
// a name no table has there, and answers its full name ("…/_n.DB"). The progress may stop the walks: the
// user is told "Byla přerušena příprava dat" and the table keeps the rows written.
QString PreparePenDenTable(TdmC &dm, const TWorkProgress &progress = {}, const QString &folder = {});
