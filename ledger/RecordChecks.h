#pragma once

#include "data/FirmaDph.h"
#include "data/CheckLists.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TdmL;
class TField;

// The checks every document's record check is built from: required fields, a designation against its
// series and number, VAT against its base and against the VAT return rows of its VAT type, and the
// VAT setting of a posting kind.

void CheckRequiredField(TField &field, TCheckList &list, int &count, bool shortText);
void CheckDokladMatchesKey(TField &doklad, TField &rada, TField &cislo, TCheckList &list, int &count);

// True when the VAT of one rate differs from its base by more than rounding explains. The payment flag
// and the VAT date are kept for the callers' sake and not used.
bool IsDPHMismatch(const TFirmaDph &firma, bool zakladni, bool platba, const QDate &datumDph, double zaklad, double dph,
                   double sazbaZ, double sazbaS);
QString DphMismatchText(const QString &sazba);

// The VAT date from which the VAT return has its current layout.
QDate DphLayoutChange();

// The five VAT amounts of a document; null stands for an empty amount.
struct TDphAmounts
{
    QVariant ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane;
};

// Names the filled amounts for which the VAT type has no return row; false for an unknown type.
bool CheckDPHFieldsByTypDPH(TdmL &dm, const QString &typDph, const TDphAmounts &amounts, const QDate &datumDph,
                            QString &text);
bool CheckDruhDPH(TdmL &dm, const QString &druh, bool zahrnoutDoDph, QString &message, const QDate &datumDph);
// Moves the messages into the protocol as "agenda(designation): message" lines.
void AddMessagesToProtocol(TCheckList &messages, const QString &agenda, const QString &doklad, QStringList &protocol);
void ZeroEmptyDPHFields(const TField &datumDph, TField &zaklDPHz, TField &dphZ, TField &zaklDPHs, TField &dphS,
                        TField &bezDane);
bool DefaultZpracovatDPH(bool flag);
bool IsCelkemMismatch(double a, double b);
// The VAT to post for a VAT type: none when the type declares it on both sides of the return.
double GetDPHKZauctovani(TdmL &dm, const QString &typDph, double dph);
