#pragma once

#include <QString>

class TdmS;

// The items of a received invoice copied into the current issued invoice: one issued item per received
// item with its warehouse, code, text, quantity, unit, unit price and VAT rate, each saved through the
// issued items' own save, which brings the invoice's totals up to them. False with the reason in Error
// when an item cannot be saved; then none of the items is copied.
bool CopyPrijateFaktPDoVydane(TdmS &dm, const QString &rada, const QString &cislo, QString &error);
