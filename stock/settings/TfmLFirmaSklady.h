#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

class QGroupBox;
class QToolButton;
class TFDBEdit;

// Valuation and issue rules of the stock, price-list updates, margins and rounding, pictures, the
// document series of stock posting method A and the e-shop; fields of the stock parameters record.
class TfmLFirmaSklady : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaSklady(QWidget *parent = nullptr);

    void ApplyFormAccess() override;
    // The folder dialog's choice goes into the pictures folder of the record.
    void ChooseObrRoot();
    // Shows the method-A group for double-entry books whose posting method is A.
    void ShowMetodaA(const QString &metoda);

    TFDBEdit *feMetodaSkladu = nullptr;
    QWidget *paMetodaSkladu = nullptr;
    QGroupBox *gbMetodaA = nullptr;
    TFDBEdit *feObrRoot = nullptr;
    QToolButton *sbtObrRoot = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
