#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;
class TdmM;
class TFTable;
class TfmMZamest;

// The employee commands of the year change, over the marked employees or, without marks, over every
// employee the list shows. Each command writes all its rows in one unit of work: a row that cannot be
// stored leaves every employee as before, never half a year changed. The questions come before anything
// is written.

// What a command writes for one employee; empty when nothing changes for them.
using TZamestWrite = std::function<void(TDatabase &db)>;
// The plan of one employee's step, asked before anything is written (it may ask the user).
using TZamestPlan = std::function<TZamestWrite(const QString &prac)>;

// Whether the current row of the filled table is one the command wrote for the employee it follows.
using TZamestWrittenRow = std::function<bool(const TFTable &row)>;

struct TZamestMassTexts
{
    QString AllQuestion;    // with %1 the number of employees in the list
    QString MarkedQuestion; // with %1 the number of marked employees
    QString Result;         // with %1 the number of employees counted
    bool Clear = false;     // a clear: the filter is named first and every employee processed counts
};

// Runs the command; the number counted, or -1 when it was refused or the user said No. The filled table's
// marks are cleared first; afterwards the rows Written tells of are marked, so the user sees what came.
int RunZamestMass(TdmM &dm, TFTable *filledTable, const TZamestMassTexts &texts, const TZamestPlan &plan,
                  const TZamestWrittenRow &written = {});

// The steps of one employee and a year.
TZamestPlan CreateDovolenaForYear(TdmM &dm, int rok);
TZamestPlan UpdateZMinRoku(TdmM &dm, int rok);
TZamestPlan CopyOpNezdCToYear(TdmM &dm, int rok);
// Empties the fields of the employee card (text blank, number 0, date none).
TZamestPlan ClearZamestFields(TdmM &dm, const QStringList &fields);

// Empties the fields of the employees after Question (with %1 the number of employees); the number of
// employees processed, or -1 when refused or answered No.
int MassClearZamestFields(TdmM &dm, const QStringList &fields, const QString &question);

// The commands.
int MassCreateDovolena(TdmM &dm);
int MassUpdateZMinRoku(TdmM &dm);
int MassCreateOpNezdC(TdmM &dm);
int MassClearZPOznameni(TdmM &dm);
int MassClearRocniZuctovani(TdmM &dm);

// The commands in the window's function menu.
void AddZamestMassCommands(TfmMZamest &form);
