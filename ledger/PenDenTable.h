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

// The cash journal's layouts: standard (above), wide (S05 to S42: cash, main bank account and other
// accounts by direction, taxable and other income and expense, the journal columns 05 to 42) and
// simplified (S01 to S08 money and income/expense by column type, Prijem and Vydaj per journal column).
enum class TPenDenLayout
{
    Standard,
    Wide,
    Simple
};

// What the wide and simplified layouts need to know of a row beyond its inputs.
struct TPenDenLineKind
{
    bool MainBank = false; // a bank line in the series of the company's main account
    bool Taxable = false;  // the posting kind is taxable
};

// The 38 amount columns S05 ... S42 of the wide layout at their numbers.
struct TPenDenWideAmounts
{
    double S[43] = {};
};
TPenDenWideAmounts SpreadPenDenWideLine(const TPenDenLine &line, const TPenDenLineKind &kind);

// S01 ... S08 at their numbers, then Prijem and Vydaj of the simplified layout.
struct TPenDenSimpleAmounts
{
    double S[9] = {};
    double Prijem = 0, Vydaj = 0;
};
TPenDenSimpleAmounts SpreadPenDenSimpleLine(const TPenDenLine &line, const TPenDenLineKind &kind);

// The series of the company's main bank account; empty without one.
QString MainBankSeries(TdmC &dm);

// Builds a new work table of the layout in the folder (by default the run's work folder) under a name
// no table has there, and answers its full name; the name tells the layout, so no layout can be read
// as another. The progress may stop the walks as below.
QString PreparePenDenLayoutTable(TdmC &dm, TPenDenLayout layout, const TWorkProgress &progress = {},
                                 const QString &folder = {});

// Builds a new work table of the standard layout in the folder (by default the run's work folder) under
// a name no table has there, and answers its full name ("…/_n.DB"). The progress may stop the walks: the
// user is told "Byla přerušena příprava dat" and the table keeps the rows written.
QString PreparePenDenTable(TdmC &dm, const TWorkProgress &progress = {}, const QString &folder = {});
