#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

#include <QList>

class TFDBEdit;
class TFEdit;
class TFLabel;

// The data new official tax forms are pre-filled with: tax office, health insurer, social security
// office, representative, person and line of business.
class TfmLFirmaTiskopisy : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaTiskopisy(QWidget *parent = nullptr);

    void LoadControls() override;
    void StoreControls() override;
    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;

    // The data-aware edit of a field of the company record.
    TFDBEdit *FieldEdit(const QString &field) const;
    // The unbound edit of a property of the company (ObchJmeno, Prijmeni, …).
    TFEdit *FirmaEdit(const QString &property) const;

    TFLabel *laTskpZPKod = nullptr;

private:
    QList<TFDBEdit *> m_fieldEdits;
    QList<TFEdit *> m_firmaEdits;
};
