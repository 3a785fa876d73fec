#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The chart of accounts as a list: accounts with their opening balances, turnovers and balances.
class TfmLRozvrh : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLRozvrh(TdmL &dm, QWidget *parent = nullptr);

    void OnFirmaChanged() override;

    QAction *miPreuctovani;

protected:
    void GetDefaultValue(const TField &field, QVariant &value) override;
};
