#pragma once

#include "import/vuvo/DosDocumentRules.h"
#include "import/vuvo/ImportDoklad.h"
#include "import/vuvo/VuvoConverterFrame.h"

class TDosJournalWorkTable;

// The old DOS generation's cash journal: one record per document line, each written as a document of the
// agenda that owns its series and as a row of the journal work table, from which the allocation file that
// follows builds the journal. A record whose series the company does not have is left out with its line in
// the protocol.

struct TOldDenikSetup
{
    TImportDokladBooks Books;
    bool JU = false;          // single-entry books: the journal column comes from the posting kind
    int Version = 0;          // the old program's: below 7 the foreign amount has its older name
    TDosImportOptions Options;
    TSymbolPrefixes Prefixes;
    TImportProtocol *Protocol = nullptr;
};

// The converter of one journal file into the work table made for it; the first journal file
// ("UDENIK.000") empties the company's journal.
TVuvoConverter OldDenikConverter(TDatabase &company, TDosJournalWorkTable &work, const TOldDenikSetup &setup,
                                 const QString &fileName);

// The payment direction ("P" receipt, "V" payment or empty), the posting kind and the journal column of a
// line: the series' account against the line's accounts first, then the receivable or payable of the
// document or its related one, then the posting kind.
struct TOldDenikDirection
{
    QString SmerPlatby, Druh, Sloupec;
};
TOldDenikDirection ResolveSmerPlatby(TDatabase &company, bool ju, const QString &druh, const QString &ucetMD,
                                     const QString &ucetD, const QString &rada, const QString &cislo,
                                     const QString &sRada, const QString &sCislo);
