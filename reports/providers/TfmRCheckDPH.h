#pragma once

#include "app/QFAbs.h"
#include "lib/util/SqlText.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Rozdíl data DPH a data pro zaúčtování": how strictly the VAT-date checks compare the VAT date with
// the date of the accounting event: any difference in the date, a difference in the month (or year), or
// a difference in the year. The choice confirmed last is offered again (Reports.Ini).
class TfmRCheckDPH : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmRCheckDPH(QWidget *parent = nullptr);

    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *rbDen = nullptr;
    QRadioButton *rbMes = nullptr;
    QRadioButton *rbRok = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *Button2 = nullptr;

    // 0 the date, 1 the month, 2 the year; -1 nothing chosen (every close but "Zkontrolovat").
    int CheckKind = -1;

    void btnOkClick();
    void Button2Click();
};

// The comparison of a kind (0, 1 or 2) on the columns DatumDPH and KdyUcPripad of the documents
// processed for VAT (ZpracovatDPH); empty for any other kind.
TSqlText CheckDPHCondition(int kind);

// Shows the dialog; on "Zkontrolovat" true with the condition of the chosen kind, else false and an
// empty condition.
bool AskCheckDPHCondition(TSqlText &condition);
