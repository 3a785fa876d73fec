#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TdmL;

// Where a ledger code is used: each module that keeps documents answers for its agendas under a slot
// name; a guard that finds the code used refuses the change with a message naming the agendas.
using TWhereUsedLookup = std::function<bool(const QString &code, QStringList &agendas)>;

void RegisterWhereUsedLookup(const QString &slot, TWhereUsedLookup lookup);
void UnregisterWhereUsedLookup(const QString &slot);
// The slots each guard asks, in order.
QStringList RadaUseSlots();
QStringList DruhUseSlots();
QStringList SloupecUseSlots();
QStringList UcetUseSlots();
QStringList FirmaUseSlots();

// The names of the agendas that use the code, joined by " ,"; throws naming the first slot no module filled.
QString CollectUse(const QStringList &slots, const QString &code);
bool IsRadaUsed(TdmL &dm, const QString &rada);
bool IsDruhUsed(TdmL &dm, const QString &druh);
bool IsSloupecUsed(TdmL &dm, const QString &sloupec);
bool IsUcetUsed(TdmL &dm, const QString &ucet);
// A partner that documents name is not deleted: they would point at nobody.
bool IsFirmaUsed(TdmL &dm, const QString &firma);
