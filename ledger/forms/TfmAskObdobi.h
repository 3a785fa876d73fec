#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <QDate>

class QDateEdit;

// Asks for a period given by two dates.
class TfmAskObdobi : public TfmAbsDialog
{
    Q_OBJECT
public:
    explicit TfmAskObdobi(QWidget *parent = nullptr);

    QDateEdit *dtpOd;
    QDateEdit *dtpDo;
    QPushButton *btOK;
    QPushButton *btStorno;

protected:
    void OnShow() override;
};

// True for OK, with the picked dates written into dateFrom and dateTo; Storno leaves both as they were.
// The order of the two dates is not checked.
bool AskObdobi(QDate &dateFrom, QDate &dateTo, const QString &caption);
