#pragma once

#include "app/dialogs/TfmAskValue.h"

class QCheckBox;

// The margins for a recalculation of the price list: the base margin and the four dealer margins, whether
// every card of the list changes or only the current one, and whether the margins are added to the
// cards' own.
struct TVybraneMarze
{
    double Marze = 0;
    double MarzeD[4] = {0, 0, 0, 0};
    bool Vse = false;
    bool Pricist = false;
};

class TfmSelectMarze : public TfmAbsDialog
{
    Q_OBJECT
public:
    TfmSelectMarze(const QString &caption, const TVybraneMarze &start);

    TVybraneMarze Vybrane() const;

    TFEdit *edMarze = nullptr;
    TFEdit *edMarzeD[4] = {};
    QCheckBox *cbVse = nullptr;
    QCheckBox *cbPricist = nullptr;
    QPushButton *btOK = nullptr;
};

// True with the chosen margins in Marze when the user confirms; Marze stays as it was otherwise.
bool SelectMarzeDlg(const QString &caption, TVybraneMarze &marze);
