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
    void OnFirmaChanged() override;
};
