#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class TdmC;
class TdmK;
class TdmM;
class TdmS;

// What the data closing is told: the closing day and where the new period's opening documents go.
struct TDataClosingSettings
{
    QDate Datum;                                       // the last day of the closed period
    QString RadaIntDoklPS = QStringLiteral("ps");      // series of the accounts' opening balances
    QString RadaPrijemkyPS = QStringLiteral("sprij");  // series of the opening stock receipt
    QString TypPohybuPS = QStringLiteral("PSPMR");     // movement type of the opening stock
};

// One line of the closing's step list with its work. A module this program does not have yet has no work:
// its line says so and the closing goes on without it. A step that goes with the next is one unit of work
// with it (the stock's state, its movements and its opening receipt).
struct TDataClosingStep
{
    QString Caption;
    std::function<void()> Run;
    bool WithNext = false;

    bool Available() const { return bool(Run); }
};

// The module steps of the closing on the company of the new period, as the company's kind of books has
// them, between the wizard's own first line (the new company) and last line (the data maintenance). A
// company without its payroll module open (Payroll null) has no payroll step to run.
std::vector<TDataClosingStep> DataClosingSteps(TdmC &accounting, TdmS &stock, TdmK &office, TdmM *payroll,
                                               const TDataClosingSettings &settings);

// Runs the steps not done yet on the open company, each in a unit of work with its mark, telling the list
// of each step as it starts and ends; a failing step throws with its unit undone, the steps before it stay
// done. A closing stopped or killed and run again goes on where it stopped.
void RunDataClosingSteps(TdmC &accounting, const QDate &datum, const std::vector<TDataClosingStep> &steps,
                         const std::function<void(int)> &running, const std::function<void(int)> &done);

// The text a step's line shows for a module this program does not have yet.
QString NotAvailableStepCaption(const QString &caption);
