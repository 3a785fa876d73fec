#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The list of currencies and their rates.
class TfmLMeny : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLMeny(TdmL &dm, QWidget *parent = nullptr);

protected:
    void GetDefaultValue(const TField &field, QVariant &value) override;
};
