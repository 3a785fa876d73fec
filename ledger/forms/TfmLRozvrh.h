#pragma once

#include "ledger/forms/TfmLCodeList.h"

#include <QString>

class QAction;

// The chart of accounts as a list: accounts with their opening balances, turnovers and balances, the
// account's movements in the journal and its standard account pairs, the tracked period in the status
// bar, re-posting and the accounts of the official charts added from the templates.
class TfmLRozvrh : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLRozvrh(TdmL &dm, QWidget *parent = nullptr);

    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override { UpdateSledovaneObdobi(); }
    // The tracked period of the company record in status panel 2.
    void UpdateSledovaneObdobi();

    // The journal lines of the current account (of all its analytic accounts for a synthetic one) to pick
    // from; the picked document is shown in the journal.
    void PohybyUctu();
    // The standard pairs of the current account's synthetic account to pick from; the picked pair is
    // shown in the list of pairs.
    void SouvztaznostiUctu();
    // Adds the accounts of the official chart of the year (2002 to 2005) and says what happened.
    void DoplnitUctyOsnovy(int rok);

    QAction *miPohybyUctu;
    QAction *miSouvztaznosti;
    QAction *miPreuctovani;
    QAction *miDoplnit2002, *miDoplnit2003, *miDoplnit2004, *miDoplnit2005;

protected:
    void OnActivate() override;
    void GetDefaultValue(const TField &field, QVariant &value) override;

private:
    QString currentUcet() const;
};

// The SQL of the movements of an account: the lines that post to it, or, for a synthetic account, to
// any of its analytic accounts, in date order; the account is the parameter ":Ucet".
QString PohybyUctuSql(const QString &denikTable, bool synteticky);
