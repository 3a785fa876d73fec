#pragma once

#include "app/dialogs/TfmAskValue.h"
#include "stock/serials/SerialEntry.h"

class QTableWidget;
class TdmS;

// The serial numbers of one document item: a row for each piece, the numbers stored for the item filled
// in; the user writes or corrects them.
class TfmVyrCisla : public TfmAbsDialog
{
    Q_OBJECT
public:
    TfmVyrCisla(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored);

    // The rows written in, in order, each with the stored piece it was read from.
    QList<TZadaneVyrCislo> Zadana() const;

    QTableWidget *grVyrCisla = nullptr;
    QPushButton *btOK = nullptr;

private:
    QList<int> m_klice; // the stored piece of each row, 0 for none
};

// Shows the dialog for the item: mrOk when confirmed, mrCancel when closed otherwise; Cisla takes the rows
// written in either way.
int EnterVyrCislaDlg(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored,
                     QList<TZadaneVyrCislo> &cisla);

// The serial numbers of one document item, for the given number of pieces: the dialog with the numbers
// stored for the item, a question when it is left unconfirmed with new numbers, and the numbers stored
// with the item's side of each piece. A failure to store is shown.
void ZadaniVyrobnichCiselPolozky(TdmS &dm, const TVyrCislaPolozky &polozka, int pocet);
