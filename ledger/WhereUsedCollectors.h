#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TdmC;
class TdmL;

// The where-used lists of the ledger codes: each clears the list, names every agenda, list or settings
// page whose records hold the code (each once, in a fixed order), and says whether it named any.

// The accounting documents.
bool CollectRadaUseC(TdmC &dm, const QString &rada, QStringList &list);
bool CollectDruhUseC(TdmC &dm, const QString &druh, QStringList &list);
bool CollectSloupecUseC(TdmC &dm, const QString &sloupec, QStringList &list);
bool CollectUcetUseC(TdmC &dm, const QString &ucet, QStringList &list);
bool CollectFirmaUseC(TdmC &dm, const QString &firma, QStringList &list);

// The company settings and the ledger lists.
bool CollectDruhUseL(TdmL &dm, const QString &druh, QStringList &list);
bool CollectSloupecUseL(TdmL &dm, const QString &sloupec, QStringList &list);
bool CollectUcetUseL(TdmL &dm, const QString &ucet, QStringList &list);

// Fills the where-used slots of the collectors above over the accounting module Module finds (and its
// ledger module); unregistering empties every where-used slot.
void RegisterWhereUsedCollectors(std::function<TdmC &()> module);
void UnregisterWhereUsedCollectors();
