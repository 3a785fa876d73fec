#pragma once

#include <QString>

class TForm;
struct TDenikLine;

// The agenda forms of the accounting module: one instance each, opened through the same registry as the
// ledger's list forms (a form class the program has not registered is an error naming it), the jumps
// from a document to its journal lines and to a receivable or payable, and the module's link in the
// chain of by-name form dispatchers.

// Each brings its open form forward (true) or creates it (false).
bool OpenCPokladna();
bool OpenCIntDokl();
bool OpenCBanka();
bool OpenCPrevPrik();
bool OpenCPZ();
bool OpenCDenik();
bool OpenCUzavOp();
bool OpenCPSSaldo();

// The receivables form and the journal by class name (ignoring case); any other name is left to the
// ledger's dispatcher, which answers Known for it.
TForm *GetCFormByClassName(const QString &className, bool &existed, bool open, bool &known);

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

void RegisterAccountingForms();
void UnregisterAccountingForms();
