#pragma once

#include <QString>

class TImportRunControl;
class TdmC;
class TdmJ;
class TdmK;
class TdmL;
class TdmLsys;
class TdmM;
class TdmS;

// The modules of the open company the old company's tables are copied into; a module this program does
// not have is null and its tables are left out.
struct TTovrel2005Modules
{
    TdmLsys *Lsys = nullptr;
    TdmL *L = nullptr;
    TdmC *C = nullptr;
    TdmS *S = nullptr;
    TdmM *M = nullptr;
    TdmJ *J = nullptr;
    TdmK *K = nullptr;
};

// The copies of one module of an old company of the previous Windows version (its folder OldFirm, which
// holds "LDATA/S", "CDATA/S" and the others) into the open company, table by table by matching field
// names, each step announced to Run. Each module's copy is one unit of work: a table that cannot be
// copied (one that does not fit its header, a record the company's table refuses) undoes the module and
// raises ETableCopyFailed with the message; a table the old installation lacks leaves the company's own and
// is noted to Run; a stop of the user raises the stop's exception.

// The ledger lists in their order (the company settings with the variable-symbol check off, the document
// series replacing the new company's), then the statement algorithms of the double-entry template that the
// older version lacked (the statements whose id ends in "5"; a row the company has is never changed).
void ImportLedgerTablesFromDataDir(TdmL &dm, const QString &oldFirm, TImportRunControl &run);
// The rows the statement algorithms of the template folder add to the company's: those of the
// statements whose id ends in "5" that the company lacks (same statement, row and kind).
void AddMissingTemplateAlgoritmy(TdmL &dm, const QString &templateFolder);

// The accounting documents and the journal.
void CopyCDataTables(TdmC &dm, const QString &oldFirm, TImportRunControl &run);
// The asset tables.
void CopyJDataTables(TdmJ &dm, const QString &oldFirm, TImportRunControl &run);
// The payroll tables, then what the current version adds: the posting parameters 1005 and 2005 when the
// company lacks them, every compensation counting into the days worked, the planning calendar of 2006 and
// the cash part of every monthly wage.
void ImportMzdyOldVersion(TdmM &dm, const QString &oldFirm, TImportRunControl &run);
// The cash part of a wage: what is left to pay beyond the amount sent to the account, never below 0.
double CalcVHotovosti(double cistaMzda, double srazky, double zaloha, double neodpr, double davky, double naUcet);
// The stock and invoicing tables (the stock's own copy of the previous version).
void CopyTovrel2005Stock(TdmS &dm, const QString &oldFirm, TImportRunControl &run);
// The texts (one step), the stored tax forms, the cars, the routes and the trips.
void CopyTovrel2005Texty(TdmLsys &dm, const QString &oldFirm, TImportRunControl &run);
void CopyKDataTables(TdmK &dm, const QString &oldFirm, TImportRunControl &run);
