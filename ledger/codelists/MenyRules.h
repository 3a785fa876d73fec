#pragma once

#include <QString>
#include <QVariant>

class TdmL;
class TField;

// Currencies (LMENY) and the conversion of an amount into the own currency.

// Amount × rate / rate unit, rounded half away from zero to six decimals; a rate unit of 0 counts as 1.
// Without a currency, or while the company record does not use foreign currencies, the amount is
// already the own one. Never throws: a failure leaves Vlastni 0, fills Msg and answers false.
bool ConvertToVlastniMena(TdmL &dm, const QString &mena, int kurzMn, double kurz, double castka, double &vlastni,
                          QString &msg);
// The same arithmetic without the company record.
double ConvertAmount(double castka, double kurz, int kurzMn);

bool CheckMeny(TdmL &dm, TField *field);
void GetMenyDefaultValue(const TField &field, QVariant &value);

void HookMeny(TdmL &dm);
