#pragma once

#include <QString>

#include <functional>

// A long report preparation runs as a loop of steps in the progress window: each step does one record's
// work. The provider keeps whatever its steps share (its queries, work tables, counters and a copy of its
// TrppInfo) in its own state and lets the step reach it; the loop only counts.
struct TReportPreparation
{
    QString Caption = QStringLiteral("Příprava dat");
    QString Action = QStringLiteral("Probíhá příprava dat pro sestavu");
    int Divisor = 100; // the bar moves every max(Total / Divisor, 1) steps
    int Total = 0;     // as a rule the record count of the table the steps walk
};

// One step: `count` steps are done of `total`. It may raise `total` to run longer or set `count` to
// `total` to finish early; false ends the loop as interrupted.
using TPreparationStep = std::function<bool(int &count, int &total)>;

// Runs the steps while fewer than the total are done, the user has not stopped the window and each step
// answers true. True when the count reached the total; otherwise "Byla přerušena příprava dat" has been
// shown and the provider decides whether to show what was written so far. A step's exception ends the
// loop, closes the window and passes on.
bool RunReportPreparation(const TReportPreparation &preparation, const TPreparationStep &step);
