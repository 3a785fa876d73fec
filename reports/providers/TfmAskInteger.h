#pragma once

#include "app/QFAbs.h"

class QLabel;
class QPushButton;
class TFSpinEdit;

// Asks for one whole number (the label positions to leave empty on a first sheet and the like). The
// number typed is remembered in Reports.Ini for the next question, whichever button closed the dialog.
class TfmAskInteger : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAskInteger(QWidget *parent = nullptr);

    QLabel *laAsk = nullptr;
    TFSpinEdit *seNumber = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

    // The number as typed: a text that is no number gives the lower bound; a number outside the bounds
    // stays as typed.
    int TypedNumber() const;

protected:
    void OnDestroy() override;
};

// Shows the dialog with `prompt` and `caption`, the remembered number offered; `top` and `left` place it
// (-1 keeps the default place). `value` gets the number also on Storno; true on OK.
bool AskInteger(int &value, int min, int max, int top, int left, const QString &prompt, const QString &caption);
