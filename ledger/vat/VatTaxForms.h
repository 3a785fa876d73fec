#pragma once

#include "platform/sys/Registry.h"

#include <QString>

class TdmL;
struct TVatFormCompany;

// Hands a value text to the tax forms, which create the stored form from it; the office module fills it.
extern TSlot<void(const QString &valueText)> VatTaxFormFromData;

// The open company as the VAT forms name it; Sestavil and SestavilPriznani are the person who fills the
// forms in when given, else the company's surname (the return: the logged-on user's name).
TVatFormCompany ReadVatFormCompany(TdmL &dm, const QString &sestavil);
