#pragma once

#include "import/vuvo/DosDocumentRules.h"
#include "import/vuvo/VuvoConverterFrame.h"

// The old DOS generation's receivables and payables: one row of the company's receivables and payables per
// old record, with its partner, dates, amounts, VAT and bank account, not yet posted. With only unpaid ones
// asked for, a fully paid record is left out and the others carry what was paid into their paid-before
// amounts. A record whose series the company does not have is left out with its line in the protocol.

struct TOldPohZavSetup
{
    int Version = 0; // the old program's: below 7 the foreign amounts have their older names
    TDosImportOptions Options;
    TSymbolPrefixes Prefixes;
    TImportProtocol *Protocol = nullptr;
};

TVuvoConverter OldPohZavConverter(TDatabase &company, const TOldPohZavSetup &setup);

// Whether an old receivable or payable is paid in full: what is left rounds to no whole unit, in the
// company's currency and, for a foreign one, in its own.
bool OldPohZavFullyPaid(double celkem, double uhrazeno, bool foreign, double celkemCizi, double uhrazenoCizi);

// The two small files that finish the receivables and payables: the archived payments of past years added
// to the paid-before amounts of the documents they pay (a payment of a document that was not converted is
// named in the protocol), and the opening balances of the subledger, which replace the company's.
struct TOldArchivSetup
{
    int Version = 0;
    TDosImportOptions Options;
    TImportProtocol *Protocol = nullptr;
};
TVuvoConverter OldArchivPlatbyConverter(TDatabase &company, const TOldArchivSetup &setup);
TVuvoConverter OldPSSaldoConverter(TDatabase &company, const TOldArchivSetup &setup);
