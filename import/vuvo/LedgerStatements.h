#pragma once

#include "import/vuvo/VuvoImport.h"

class TDatabase;

// The row formulas of the DOS generation's financial statements (LALGORIT): the balance sheet, the
// profit and loss, the cash flow and the corporate income tax. A file replaces the algorithms of the
// statements it fills as one unit with its file: a file that stops leaves the old ones. Every formula is
// translated by the statement parser; one it refuses is still stored, its error text in front of what
// was translated, and named in the protocol.

enum class TDosVykazFile
{
    RozvahaOld, // UVYKR up to version 9: the full (Typ "P") and short (Typ "Z") balance sheet
    Rozvaha,    // UVYKR.000 (short) or UVYKRAUD.000 (full), version 10 on
    VzzOld,     // UVYKV up to version 9
    Vzz,        // UVYKV.000 or UVYKVAUD.000
    CashFlow,   // UVYKC, UVYKC.000, UVYKCAUD.000
    DanPrijmu   // UVYKD, UVYKD.000, UVYKDAUD.000
};

// FullForm: the …AUD.000 file of a version-10 pair.
bool ConvertDosVykaz(TVuvoData &reader, TDatabase &company, TDosVykazFile file, bool fullForm, int version, int step,
                     int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol);
