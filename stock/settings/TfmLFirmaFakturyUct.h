#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

// The posting kind and text with which the items of received or issued invoices are posted, by item
// type; fields of the stock parameters record.
class TfmLFirmaFakturyUct : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    // Prefix "PF" for received invoices, "VF" for issued ones.
    TfmLFirmaFakturyUct(const QString &prefix, QWidget *parent = nullptr);
};

class TfmLFirmaNakupUct : public TfmLFirmaFakturyUct
{
    Q_OBJECT
public:
    explicit TfmLFirmaNakupUct(QWidget *parent = nullptr);
};

class TfmLFirmaProdejUct : public TfmLFirmaFakturyUct
{
    Q_OBJECT
public:
    explicit TfmLFirmaProdejUct(QWidget *parent = nullptr);
};
