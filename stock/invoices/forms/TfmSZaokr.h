#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <QList>

class QRadioButton;

// How the total of an issued invoice is rounded: to hundredths (-2), tenths (-1), halves (-5) or whole
// units (0).
class TfmSZaokr : public TfmAbsDialog
{
    Q_OBJECT
public:
    explicit TfmSZaokr(QWidget *parent = nullptr);

    // Selects the button of the code; none for any other code.
    void SetCode(int code);
    // The code of the selected button; hundredths when none is.
    int Code() const;

    QList<QRadioButton *> Codes; // top to bottom
};

// Shows the dialog at the current code; on OK (the result mrOk) Code takes the chosen one.
int ShowSZaokr(int current, int &code);
