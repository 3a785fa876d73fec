#pragma once

#include "app/dataforms/QFAbsDb.h"

#include <array>

class TdmS;
class TFTable;

// The data received from the shop, only to be looked at: the orders, the addresses (customers) and the
// price list (catalogue), one tab each. The tables are opened with the window and closed with it; while
// it is open they take no typed change.
class TfmEData : public TfmAbsDb
{
    Q_OBJECT
public:
    enum TView
    {
        Orders,
        Addresses,
        PriceList
    };

    explicit TfmEData(TdmS &dm, QWidget *parent = nullptr);
    ~TfmEData() override;

    int GetDefaultViewMode() const override { return vmGrid; }
    TFDBGrid *ViewGrid(int view) const { return m_grids.at(std::size_t(view)); }
    void ShowView(int view);
    int CurrentView() const;
    void OnFirmaChanged() override;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;

private:
    std::array<TFTable *, 3> tables() const;

    TdmS &m_dm;
    std::array<TFDBGrid *, 3> m_grids{};
};
