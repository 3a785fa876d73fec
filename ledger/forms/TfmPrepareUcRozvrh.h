#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <QDate>

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QRadioButton;
class QWidget;
class TdmC;
class TFTable;

// Asks for the period whose opening balances, turnovers and closing balances of the chart of accounts
// are to be computed from the journal, computes them and keeps the balances table. In automatic mode
// the period is the caller's and the computation starts as soon as the dialog shows.
class TfmPrepareUcRozvrh : public TfmAbsDialog
{
    Q_OBJECT
public:
    TfmPrepareUcRozvrh(TdmC &dm, bool autoMode, const QString &journalFilter, QWidget *parent = nullptr);
    ~TfmPrepareUcRozvrh() override;

    void SetPeriod(const QDate &from, const QDate &to);
    QDate DateFrom() const;
    QDate DateTo() const;
    // The computed balances; none before the computation or after a cancel.
    std::unique_ptr<TFTable> TakeBalances();

    QLabel *laZadejte;
    QLabel *laProbiha;
    QLabel *laSledovaneObdobi;
    QDateEdit *feDatumOd;
    QDateEdit *feDatumDo;
    QWidget *paMiddle;
    QCheckBox *ckUseCurrentUcRozvrh;
    QList<QRadioButton *> rbMesic;     // leden to prosinec
    QList<QRadioButton *> rbCtvrtleti; // I. to IV.
    QProgressBar *ProgressBar1;
    QPushButton *btOK;
    QPushButton *btStorno;

    // Runs the computation as OK does.
    void Start();

protected:
    void OnShow() override;
    void OnCloseQuery(bool &canClose) override;
    void OnDestroy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateControls();
    void periodChanged();
    void setPeriodGuarded(const QDate &from, const QDate &to);
    void proposeDefault(QDateEdit *edit);
    // The dates and the check box the user picked last, in the user's settings file.
    QString settingsFile() const;
    void loadSettings();
    void saveSettings();

    TdmC &m_dm;
    bool m_auto;
    QString m_filter;
    bool m_running = false;
    bool m_cancel = false;
    bool m_cancelAsked = false;
    bool m_guard = false;
    QDate m_trackedFrom, m_trackedTo;
    std::unique_ptr<TFTable> m_balances;
};

// The period a date edit proposes on its default-value key (Space, Shift+F4): the previous calendar quarter
// for a quarterly VAT payer, else the previous calendar month, seen from `today`.
void DefaultBalancesPeriod(const QDate &today, bool quarterly, QDate &from, QDate &to);

// Shows the dialog; the balances table (the caller's) and the dates of the edits written back, or none
// when it was cancelled. Null dates leave the edits at the company's tracked period.
std::unique_ptr<TFTable> PrepareUcRozvrhDlg(TdmC &dm, QDate &dateFrom, QDate &dateTo, bool autoMode,
                                            const QString &journalFilter);
