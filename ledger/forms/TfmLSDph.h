#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The list of VAT types, with the VAT record groups of the current return forms among its functions.
class TfmLSDph : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLSDph(TdmL &dm, QWidget *parent = nullptr);

    // Points the VAT record groups at the current return forms' table and opens their list.
    void OpenSkupinyZazPv();
    // Asks, then adds the template's VAT types the company lacks and resets the return lines of the others.
    void DoplnitTypy();
    void OnFirmaChanged() override;
};
