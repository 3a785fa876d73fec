#pragma once

#include "assets/forms/AssetRegisterForm.h"

// "Leasingový majetek": the leased assets with their instalment calendar and tax costs on the tabs, the
// card with its placement and instalment totals, the repetition of a calendar row on a schedule of dates
// and the generation of the yearly tax costs.
class TfmJLeasMaj : public TfmJRegisterForm
{
    Q_OBJECT
public:
    enum Tab
    {
        TabSeznam,
        TabSplatKal,
        TabDanNakl
    };

    explicit TfmJLeasMaj(TdmJ &dm, QWidget *parent = nullptr);
    ~TfmJLeasMaj() override;

    TFDBGrid *FDBGridSplatKal = nullptr;
    TFDBGrid *FDBGridDanNakl = nullptr;
    QAction *miOpakovaniZaznamu = nullptr;
    QAction *miGenDanNakl = nullptr;
    QWidget *paZauctovano = nullptr;

    // Copies the current calendar row on the dates the user describes (the repetition dialog, then the
    // question); each refusal is a box and makes nothing.
    void OpakovaniZaznamu();
    void GenDanNakl();
    bool Generating() const { return m_generating; }

    QString GetReportGroupName() const override { return QStringLiteral("Leasingovy"); }
    void UpdateMenuItems() override;
    TCsvTableOptions CsvExportOptions(const TDataSet &table) const override;
    TCsvTableOptions CsvImportOptions(const TDataSet &table) const override;

protected:
    QColor DesignColor() const override { return QColor(216, 240, 216); } // pale green
    void InitAccessEntity() override;
    void LinkDetails(bool linked) override;
    QVariant DefaultValue(const TField &field) override;
    void FollowCompany(bool doubleEntry) override;

private:
    void buildCard();

    bool m_generating = false;
};
