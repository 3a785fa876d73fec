#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

// The asset module's parameters: the series for leasing instalments and, for double-entry books, the
// series and accounts with which asset events are posted.
class TfmJParametry : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmJParametry(QWidget *parent = nullptr);

    void OnFirmaChanged() override;

    QWidget *paJParamUct = nullptr;
};
