#pragma once

#include <QList>
#include <QString>

class TdmL;
class TField;
class TTable;

// Guards over the ledger lists that other agendas rely on, and the budget of a cash-book column.

// The names of the lists holding unsaved records, joined by ", "; false when none (or no company).
bool CollectUnsavedLists(TdmL &dm, QString &names);
// Each shows the refusal and answers true when a list it covers holds unsaved records.
bool CheckUnsavedLists(TdmL &dm);
bool CheckUnsavedUcetLists(TdmL &dm);
// The currencies and, when given, the program-wide bank list.
bool CheckUnsavedMenyBanky(TdmL &dm, const TTable *banky);
// The fields of the ledger lists that hold account numbers, in the order a re-posting replaces them.
QList<TField *> GetUcetFields(TdmL &dm);
// The column's budget becomes the sum of its posting kinds' budgets.
void UpdateRozpocetSloupce(TdmL &dm, const QString &sloupec);
