#pragma once

#include "app/QFAbsMdiPruv.h"

#include "stock/posting/StockPostingA.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class TFEdit;
class TdmC;
class TdmS;
class TStockWizardPeriod;

// The wizard that posts the stock by method A: the period, the check of its movements, the settings, and
// the run with its protocol.
class TfmSSkladyAPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    TfmSSkladyAPruv(TdmC &accounting, TdmS &stock, QWidget *parent = nullptr);
    ~TfmSSkladyAPruv() override;

    void StartPruv() override;
    bool NextPage() override;
    bool PrevPage() override;
    void UpdateButtons() override;

    // A month of the year of the period's start.
    void ChooseMonth(int month);
    QDate DateOd() const;
    QDate DateDo() const;
    // The check of the movements; false when it found errors.
    bool RunCheck();
    // The posting run with its protocol; false when it stopped.
    bool RunPosting();
    // The posting of the last run in preview, by warehouses when they were posted apart.
    void ShowPosting();
    const TStockPostingACheck &LastCheck() const { return m_check; }

    QStackedWidget *Notebook1 = nullptr;
    TStockWizardPeriod *Period = nullptr;
    QList<QRadioButton *> rbMesic;
    TFEdit *feDatumOd = nullptr, *feDatumDo = nullptr, *feDatumOldOd = nullptr, *feDatumOldDo = nullptr;
    QLabel *laCntZauct = nullptr, *laErrZauct = nullptr, *laWarnZauct = nullptr, *laInfoWasErr = nullptr;
    QCheckBox *ckSkipChk = nullptr;
    QPushButton *btKontrolaReport = nullptr;
    QCheckBox *ckPoDokladech = nullptr, *ckPoSkladech = nullptr, *ckUzavrit = nullptr;
    QLineEdit *edRadaObdobi = nullptr, *edRadaDoklady = nullptr, *edUzavritDo = nullptr;
    QTextEdit *reinfo = nullptr;
    QPushButton *btnShowUct = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    void buildPages();
    void datesChanged();
    void followPoDokladech();
    void enterStep();
    void protocol(const QString &line, const QColor &color = {}, bool bold = false);
    void showFindings();
    QString periodText() const;

    TdmC &m_accounting;
    TdmS &m_stock;
    TStockPostingACheck m_check;
    bool m_checkFailed = false;
};
