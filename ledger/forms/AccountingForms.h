#pragma once

#include <QString>

struct TDenikLine;

// The agenda forms of the accounting module: one instance each, opened through the ledger's form table
// (a form class the program has not registered is an error naming it), and the jumps from a document
// to its journal lines and to a receivable or payable.

// Each brings its open form forward (true) or creates it (false).
bool OpenCPokladna();
bool OpenCIntDokl();
bool OpenCBanka();
bool OpenCPrevPrik();
bool OpenCPZ();
// The receivables and payables opened or brought forward on the first node of their series tree; false when
// the window could not be opened.
bool OpenCPZAllSeries();
bool OpenCDenik();
bool OpenCUzavOp();
bool OpenCPSSaldo();

// Opens the journal on the lines of a document (Klic: of one of its lines); a line that the journal's
// filter hides or that is missing is only reported.
void ShowDokladVDeniku(const QString &caption, const QString &rada, const QString &cislo, int klic);
// Opens the journal on the first line of the document (its designation, Doklad); when the journal's
// selection does not hold it, every series is selected and it is looked for again. False when not found.
bool ShowDokladDeniku(const QString &doklad);
// Opens a receivable or payable made by another agenda in edit for the user to complete.
void ShowDokladVPZ(const QString &caption, const QString &rada, const QString &cislo);

// Opens the agenda a journal line was posted from at its document; a line written straight into the
// journal, or a document the agenda no longer holds, is only reported under Caption.
void ShowPrvotniDoklad(const QString &caption, const TDenikLine &line);
