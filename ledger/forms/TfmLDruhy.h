#pragma once

#include "ledger/forms/DruhySoucty.h"
#include "ledger/forms/TfmLCodeList.h"

// The list of posting kinds, with the incomes and expenses of the tracked period in its status bar.
class TfmLDruhy : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLDruhy(TdmL &dm, QWidget *parent = nullptr);

    // Recomputes the status-bar totals; the tracked period and the journal call it after a change.
    void UpdateSoucty();
    const TDruhySoucty &Soucty() const { return m_soucty; }
    QString PanelHint(int panel) const;

    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override { UpdateSoucty(); }
    void ShowFieldInfo() override {}
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterDelete(TDataSet &dataSet) override;

protected:
    void OnActivate() override;
    void GetDefaultValue(const TField &field, QVariant &value) override;

private:
    TDruhySoucty m_soucty;
};
