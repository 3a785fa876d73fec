#pragma once

#include "import/vuvo/DosDocumentRules.h"
#include "import/vuvo/ImportDoklad.h"
#include "import/vuvo/VuvoConverterFrame.h"

// The sibling product's accounting files: its cash journal ("DENIK") into cash vouchers, internal documents
// and bank statement lines by the way of payment, its receivables and payables ("POHLZAV") and its closing
// operations ("UZAV"). The designations carry the symbols and the related document inside one text; a
// record whose designation cannot be resolved is left out with "Nelze určit označení dokladu".

struct TVexoAccountingSetup
{
    TImportDokladBooks Books;
    TDosImportOptions Options;
    TSymbolPrefixes Prefixes;
};

// The journal: the company's journal, cash vouchers and bank statements are emptied first (internal
// documents are kept).
TVuvoConverter VexoDenikConverter(TDatabase &company, const TVexoAccountingSetup &setup);
// The receivables and payables, emptied first; a record without a designation of its own is numbered in
// the series "opz", made when the company lacks it.
TVuvoConverter VexoPohZavConverter(TDatabase &company, const TVexoAccountingSetup &setup);
// The closing operations, emptied first, numbered on from the series of the agenda "UO" (a series "ux" is
// made when there is none); a record without a date or of an unknown type is left out.
TVuvoConverter VexoUzavOpConverter(TDatabase &company);

// The agenda of a journal record by the first letter of its way of payment: "B" bank, "C" or "H" cash,
// anything else an internal document.
QString VexoAgendaOfPlat(const QString &plat);

// The series "opz" of the receivables without a designation, made when missing; false when it could not be.
bool EnsureOpzRada(TDatabase &company);
// A series "ux" of the closing operations, added without a test; false when it could not be.
bool AddUxRada(TDatabase &company);
