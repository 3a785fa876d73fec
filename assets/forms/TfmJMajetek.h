#pragma once

#include "assets/forms/AssetRegisterForm.h"

class QPushButton;
class QWidget;

// "Dlouhodobý majetek": the long-term assets with their items, improvements and tax and accounting
// depreciation on the tabs, and the card's pages of placement, tax and accounting depreciation and
// disposal. The plans of the current asset are made from its functions and the two page buttons.
class TfmJMajetek : public TfmJRegisterForm
{
    Q_OBJECT
public:
    enum Tab
    {
        TabSeznam,
        TabPolozky,
        TabTechZhod,
        TabDanOdpisy,
        TabUcOdpisy
    };
    enum CardPage
    {
        PageZarazeni,
        PageDanOdpis,
        PageUcetOdpis,
        PageVyrazeni
    };

    explicit TfmJMajetek(TdmJ &dm, QWidget *parent = nullptr);
    ~TfmJMajetek() override;

    TFDBGrid *FDBGridPolozky = nullptr;
    TFDBGrid *FDBGridTechZhod = nullptr;
    TFDBGrid *FDBGridDanOdpisy = nullptr;
    TFDBGrid *FDBGridUcOdpisy = nullptr;
    QWidget *paZarazeniUcet = nullptr;
    QWidget *paUcetOdpisUcet = nullptr;
    QWidget *paVyrazeniUcet = nullptr;
    QPushButton *btImportHB = nullptr;
    QPushButton *Button1 = nullptr;
    QAction *miGenDanOdpisy = nullptr;
    QAction *miGenUcOdpisy = nullptr;

    void GenDanOdpisy();
    void GenUcOdpisy();

    QString GetReportGroupName() const override { return QStringLiteral("Dlouhodoby"); }
    void NotifyStateChange(TDataSource &sender) override;
    TCsvTableOptions CsvExportOptions(const TDataSet &table) const override;
    TCsvTableOptions CsvImportOptions(const TDataSet &table) const override;

protected:
    void InitAccessEntity() override;
    void LinkDetails(bool linked) override;
    QVariant DefaultValue(const TField &field) override;
    void FollowCompany(bool doubleEntry) override;

private:
    void buildCard();

    bool m_improvementEdited = false;
};
