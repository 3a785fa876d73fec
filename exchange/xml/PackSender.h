#pragma once

#include "data/company/TFirmaData.h"

#include <QDate>
#include <QString>

#include <functional>

class TField;

// What a pack reads besides its documents, given by the window that sends it: the own company and its
// register data, the user, the producer, the bank names and the memo texts.
struct TPackSender
{
    TFirmaData Firma;
    QString RejstrikSoud, RejstrikZnacka;
    QDate RejstrikDatum;
    bool DphSlovensko = false; // the company follows the Slovak VAT rules
    QString UserFullName;
    QString Vendor, Product, Version;
    // The name of a bank by its code; empty when the list has none.
    std::function<QString(const QString &kodBanky)> BankName;
    // The text a memo key field refers to; empty without one.
    std::function<QString(TField &key)> Memo;

    // Orders only: the company's bank account the window stands on, and the supplier's own code of a
    // stock item from the price list (empty when the list has none).
    QString BaUcet, KodBanky, Iban, Swift, AdresaBanky;
    std::function<QString(const QString &sklad, const QString &polozkaSkladu)> SupplierItemCode;
};
