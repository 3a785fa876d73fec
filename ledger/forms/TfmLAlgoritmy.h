#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The row algorithms of the company's financial statements. Their computation belongs to the statements
// engine; until the program has it, the recompute commands stay disabled.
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

private:
    void setDetailShortcuts();
    QString currentVykazId() const;
    void updateRecomputeCaption();
};
