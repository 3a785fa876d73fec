#pragma once

#include "app/QFAbs.h"

#include <QDate>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TFEdit;
class TfmAbsDb;
class TdmL;

// The tracked period of the company: a month, a quarter, the year or no limit with one click, or two
// typed dates; setting it stores the period and recomputes the turnovers of the chart of accounts,
// the posting kinds and the cash-book columns.
class TfmCSledovaneObdobi : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmCSledovaneObdobi(TdmL &dm, QWidget *parent = nullptr);

    // The dates of the company record; empty edits for unset bounds.
    void LoadDates();
    // Checks the button the two dates match, or none.
    void MatchButtons();
    // The click handlers; Today stands for the current date.
    void ChooseMonth(int month, const QDate &today);
    void ChooseQuarter(int quarter, const QDate &today);
    void ChooseRok(const QDate &today);
    void ChooseNeomezene();
    // "&Nastavit": stores the period with the recomputed totals, tells the user and closes; on failure
    // says why and stays open with nothing changed.
    bool Nastavit();

    QDate DateOd() const;
    QDate DateDo() const;
    // The button checked now; none when the dates match no choice.
    QRadioButton *CheckedButton() const;

    TFEdit *feSledovaneObdobiOd = nullptr, *feSledovaneObdobiDo = nullptr;
    QList<QRadioButton *> rbMesic;   // rb1 … rb12
    QList<QRadioButton *> rbKvartal; // rbQ1 … rbQ4
    QRadioButton *rbRok = nullptr, *rbNeomezene = nullptr;
    QPushButton *btNastavit = nullptr, *btZavrit = nullptr;
    QProgressBar *pbPrepocet = nullptr;
    QLabel *laProgresBar = nullptr;

protected:
    void OnShow() override;

private:
    void setDates(const QDate &from, const QDate &to);
    void refreshLists();

    TdmL &m_dm;
    bool m_filling = false;
};

// Shows the dialog modally over the open company.
void ShowSledovaneObdobi();
// The functions item "&Nastavit sledované období" of a list whose status bar shows the tracked period, and
// the double click on that status bar right of its first two panels.
void AddSledovaneObdobiCommands(TfmAbsDb &form);
