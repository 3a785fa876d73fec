#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The row algorithms of the company's financial statements: edited here, and computed one statement or
// all of them over the balances of a period the user picks.
class TfmLAlgoritmy : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLAlgoritmy(TdmL &dm, QWidget *parent = nullptr);

    int GetDefaultViewMode() const override { return TfmAbsDb::GetDefaultViewMode(); }
    void OnFirmaChanged() override;
    void UpdateMenuItems() override;

    // False, with the reason shown, while the algorithms hold an unsaved change.
    bool MayRecompute() const;
    bool MayRecomputeAll() const;

    QAction *miPrepocistVykaz;
    QAction *miPrepocistVse;
    QList<QAction *> miDoplnit; // 2001 to 2005

    // Computes the current statement, or every statement of the company until one fails or is cancelled.
    void Recompute();
    void RecomputeAll();
    // Offers the statements of the year from the template folder, those the company lacks checked, and
    // copies the chosen ones into the company's algorithms; those it has are replaced only when the user
    // agrees.
    void DoplnitAlgoritmy(int rok, const QString &templateFolder);

private:
    // False when the computation failed or was cancelled; its messages shown.
    bool recompute(const QString &vykazId);
    void setDetailShortcuts();
    void addStatementName();
    void doplnit(int rok);
    QString currentVykazId() const;
    void updateRecomputeCaption();
};
