#pragma once

#include "app/QFAbsMdiPruv.h"

#include "stock/intrastat/IntrastatStatement.h"

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QStackedWidget;
class TStockWizardPeriod;
class TdmS;

// The wizard of the monthly Intrastat statement: the period, the check of its records, and the sheets,
// each opened as a new tax form.
class TfmSIntrastatPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    explicit TfmSIntrastatPruv(TdmS &stock, QWidget *parent = nullptr);
    ~TfmSIntrastatPruv() override;

    void StartPruv() override;
    bool NextPage() override;
    bool PrevPage() override;
    void UpdateButtons() override;

    // The check of the period's records; false when it found errors.
    bool RunCheck();
    // The sheets of the period made anew from the records as they are now.
    void BuildSheets();
    // Hands the chosen sheet to the tax forms as a new form; nothing without a choice.
    void OpenSheet();
    // The error list of the last check in preview.
    void ShowCheckReport();
    const TIntraCheck &LastCheck() const { return m_check; }
    const std::vector<TIntraSheet> &Sheets() const { return m_sheets; }

    QStackedWidget *Notebook1 = nullptr;
    TStockWizardPeriod *Period = nullptr;
    QLabel *laCntIntra = nullptr, *laErrIntra = nullptr, *laWarnIntra = nullptr, *laIntrastat = nullptr;
    QLabel *imIntrastat = nullptr, *laInfoWasErr = nullptr;
    QCheckBox *ckSkipChk = nullptr;
    QPushButton *btKontrolaReport = nullptr;
    QListWidget *lbTiskopisy = nullptr;
    QPushButton *btnShowForm = nullptr;

private:
    void buildPages();
    void enterStep();
    QString periodText() const;

    TdmS &m_stock;
    TIntraCheck m_check;
    std::vector<TIntraSheet> m_sheets;
    bool m_checkFailed = false;
};
