#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

#include <memory>

class TdmS;
class TWarehouseNavigator;

// The list of stock movements, read-only: every movement, or one warehouse's chosen in the navigator.
// The movements are written by the documents that make them.
class TfmSPohyb : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmSPohyb(TdmS &dm, QWidget *parent = nullptr);
    ~TfmSPohyb() override;

    TWarehouseNavigator &Navigator() const { return *m_navigator; }
    QString GetReportGroupName() const override { return QStringLiteral("Pohyby"); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void TableChanged(TTable &table) override;
    void OnFirmaChanged() override;
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;

protected:
    void InitAccessEntity() override;

private:
    void buildDetail();
    void showPostingFields();

    TdmS &m_dm;
    std::unique_ptr<TWarehouseNavigator> m_navigator;
};
