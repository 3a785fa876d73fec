#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

class QPlainTextEdit;

// A free note on the company.
class TfmLFirmaPoznamka : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaPoznamka(QWidget *parent = nullptr);

    void LoadControls() override;
    void StoreControls() override;
    bool SavePage() override;
    bool IsPageModified() const override;

    QPlainTextEdit *mePoznamka = nullptr;
};
