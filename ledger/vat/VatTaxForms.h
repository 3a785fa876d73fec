#pragma once

#include "platform/sys/Registry.h"

#include <QList>
#include <QString>
#include <QStringList>

class TdmL;
struct TVatFormCompany;

// Hands a value text to the tax forms, which create the stored form from it; the office module fills it.
extern TSlot<void(const QString &valueText)> VatTaxFormFromData;

// A VAT return form of an older layout that the program's own editors fill: its name and its type's code.
struct TVatTskpVzor
{
    QString Nazev;
    int Tskp = 0;
};
// The VAT return forms of a year that the program's own editors fill, in the order the known forms of the
// year name them; none for a year without one.
extern TSlot<QList<TVatTskpVzor>(int year)> VatTskpsOfYear;
// Creates a stored form of the type in the tax-form manager, its editor taking over the "item=value" lines.
extern TSlot<void(int tskp, const QStringList &values)> VatTaxFormFromValues;

// The open company as the VAT forms name it; Sestavil and SestavilPriznani are the person who fills the
// forms in when given, else the company's surname (the return: the logged-on user's name).
TVatFormCompany ReadVatFormCompany(TdmL &dm, const QString &sestavil);
