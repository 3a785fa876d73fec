#pragma once

#include "app/dialogs/TfmAskValue.h"

class QWidget;

// The computed VAT of an invoice beside the actual VAT the user enters, at the standard and the reduced
// rate.
class TfmSUpravaDPH : public TfmAbsDialog
{
    Q_OBJECT
public:
    explicit TfmSUpravaDPH(QWidget *parent = nullptr);

    QWidget *paPFDPH = nullptr;
    TFEdit *feZakladniOld = nullptr;
    TFEdit *feSnizenaOld = nullptr;
    TFEdit *feZakladni = nullptr;
    TFEdit *feSnizena = nullptr;
};

// Shows the computed VAT (the current VAT less its adjustment) and the current VAT as the actual one;
// the actual amounts come back in Zakladni and Snizena whatever the result (mrOk on OK).
int EditTabulkaDPH(double &zakladni, double &snizena, double upravDPHs, double upravDPHz, double dphS, double dphZ);
