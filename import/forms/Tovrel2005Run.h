#pragma once

#include "import/ImportCounts.h"
#include "import/tovrel2005/ImportRunControl.h"

#include <QString>
#include <QStringList>

// The conversion of the chosen companies of an installation of the previous Windows version into new
// companies of this program, one by one, and then of the program data.
struct TTovrel2005RunOptions
{
    bool Udrzba = true;      // each converted company's data maintenance
    bool ProgramData = true; // the calendar and the user's settings after the companies
};

// The window the run reports to and asks.
class TTovrel2005RunWindow
{
public:
    virtual ~TTovrel2005RunWindow() = default;
    // As TImportRunControl: the next step, a record of the table in work, the stop asked for.
    virtual void Step(const QString &caption, bool tableBar) = 0;
    virtual bool Record(int position, int total) = 0;
    virtual void CheckAbort() = 0;
    // A company (or the program data) begins: the texts of the progress panel and the number of steps it
    // will announce. Throws the stop asked for.
    virtual void StartFirm(int index, int count, const QString &moduleText, const QString &firmText, int steps) = 0;
    // The progress of a company's creation; false when the user asked to stop.
    virtual bool CreateProgress(int step, int position, const QString &text, int total) = 0;
    // The designation of a new company when the proposal differs from the old key: the answer, or empty
    // when the user gave none.
    virtual QString AskDesignation(const QString &proposal, const QStringList &used) = 0;
    // Which stop the user asked for: 0 none, 1 the company in work, 2 everything; and back to 0.
    virtual int AbortRequest() const = 0;
    virtual void ResetAbort() = 0;
};

// Each chosen company (its register key, in order) of the installation Root: a new company made, opened,
// filled module by module, its maintenance run when chosen, closed. A company whose conversion fails or is
// stopped is removed again, so that no half-filled company stays listed; its entry in Protocol ends with
// the reason and "Data nebyla převedena.". A stop of everything ends the run there. The id of the last
// company converted, or -1.
int RunTovrel2005(const QString &root, const QStringList &keys, const TTovrel2005RunOptions &options,
                  TTovrel2005RunWindow &window, TImportProtocol &protocol);
