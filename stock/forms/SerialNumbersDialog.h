#pragma once

#include "app/dialogs/TfmAskValue.h"
#include "stock/serials/SerialEntry.h"

#include <functional>

class QLabel;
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

    // The count of the rows written in of all, red while some are missing.
    void Recount();
    // F12 or Ctrl+Up: the stored pieces to choose from, when the caller offers them.
    std::function<QList<TZadaneVyrCislo>()> Picker;

    QTableWidget *grVyrCisla = nullptr;
    QLabel *laPocet = nullptr;
    QPushButton *btOK = nullptr;

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void takePicked(const QList<TZadaneVyrCislo> &picked);

    QList<int> m_klice; // the stored piece of each row, 0 for none
};

// Shows the dialog for the item: mrOk when confirmed, mrCancel when closed otherwise; Cisla takes the rows
// written in either way. Picker, when given, offers stored pieces on F12 or Ctrl+Up.
int EnterVyrCislaDlg(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored,
                     QList<TZadaneVyrCislo> &cisla, const std::function<QList<TZadaneVyrCislo>()> &picker = {});

// The serial numbers of one document item, for the given number of pieces: the dialog with the numbers
// stored for the item, a question when it is left unconfirmed with new numbers, and the numbers stored
// with the item's side of each piece. A failure to store is shown.
void ZadaniVyrobnichCiselPolozky(TdmS &dm, const TVyrCislaPolozky &polozka, int pocet);
