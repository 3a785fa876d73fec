#pragma once

#include "app/QFAbs.h"

#include "stock/intrastat/IntrastatRecords.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TdmS;

// The values every Intrastat record generated from a document gets: seven edits, remembered per user
// (also when the dialog is cancelled), each with the value list of its Intrastat field on F12 or Ctrl+Up.
class TfmSSetupIntra : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmSSetupIntra(TdmS &dm, QWidget *parent = nullptr);

    // A value given by the caller replaces the remembered one; an empty one leaves it.
    void Offer(const TIntraDefaults &values);
    TIntraDefaults Values() const;
    // The dispatch variant: the country of dispatch is neither offered nor returned.
    void SetDispatch();
    // Shows the value list of the edit's field; the chosen line's code goes into the edit.
    void ChooseValue(QLineEdit &edit);

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    QLineEdit *edStatOdesl = nullptr, *edStatPuvodu = nullptr, *edKrajUrc = nullptr, *edDodaciPodm = nullptr,
              *edDruhDopr = nullptr, *edTransakce = nullptr, *edZvlPohyb = nullptr;
    QLabel *laStatOdesl = nullptr;
    QPushButton *btGenerovat = nullptr, *btZrusit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool IsStartUpForm() const override { return false; }

private:
    struct TEditKey
    {
        QLineEdit *TfmSSetupIntra::*Edit;
        const char *IniKey;
        const char *Field;
        int Length;
    };
    static const TEditKey kEdits[7];

    TdmS &m_dm;
};

// The dialog for arrivals (received invoices, stock receipts) and for dispatches (issued invoices, stock
// issues): 1 when the user confirmed with "&Generovat" and Values took the edits, 2 otherwise with Values as
// they were.
int ShowSetupIntraDovoz(TdmS &dm, TIntraDefaults &values);
int ShowSetupIntraVyvoz(TdmS &dm, TIntraDefaults &values);
