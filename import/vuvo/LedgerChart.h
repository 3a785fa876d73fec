#pragma once

#include "import/vuvo/ImportDoklad.h"
#include "import/vuvo/VuvoConverterFrame.h"

#include <QDate>

class TDatabase;
struct TVuvoImportRun;

// What the opening-balance documents of converted accounts and series take from the company: its books,
// the opening balance-sheet account, the posting kind of opening balances and its currency (LFIRMA), and
// the day its books were opened (the company object). The company parameters are converted first.
struct TLedgerOpening
{
    TImportDokladBooks Books;
    QString UcetPocatecniRozvazny, DruhPS, Mena;
    QDate DatumOtevUcetKnih;
};
TLedgerOpening ReadLedgerOpening(TDatabase &company, const TVuvoImportRun &run);

// The account classes of the DOS generation below version 8 (GUCTTR).
TVuvoConverter DosTridyConverter(TDatabase &company, int version);

// The DOS chart of accounts (GROZVRH), emptied and written anew: an account without analytic sub-accounts
// brings its opening balances as internal documents of the series "ps" (ps0000, ps0001, … in the file's
// order, the debit balance first) against the opening balance-sheet account. An account and its documents
// are written together or not at all. Opening is read when the file starts.
TVuvoConverter DosRozvrhConverter(TDatabase &company, const TLedgerOpening &opening, int version);

// The opening-balance document of an account: Side "M" debit, "D" credit; Number its number in "ps".
TImportDoklad UcetOpeningDoklad(const TLedgerOpening &opening, const QString &ucet, const QString &side, double amount,
                                const QString &number);
