#pragma once

#include "ledger/forms/TfmCDoklad.h"

class QPushButton;

// Payment orders for the bank: an order (CPREPR) pays its items (CPREPRP) from one of the company's own
// bank accounts. The window remembers the account of the last order for the next one, picks a
// partner's account for an item and hands the current order to the homebanking export. Orders are not
// posted.
class TfmCPrevPrik : public TfmCDoklad
{
    Q_OBJECT
public:
    explicit TfmCPrevPrik(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCPrevPrik() override;

    QPushButton *btExportHB = nullptr;

    QString GetReportGroupName() const override { return QStringLiteral("PrevodniPrikazy"); }

    // The own account a new order is paid from, and the folder of the last homebanking export.
    QString RememberedNazevUctu() const { return m_nazevUctu; }
    QString ExportDir() const { return m_exportDir; }
    void SetExportDir(const QString &dir) { m_exportDir = dir; }

    // Offers the partner's accounts for the current item and takes over the chosen one.
    void VyberUcetFirmy();
    void ExportHB();

    bool ExecFieldAssist() override;
    // From a grid the focus goes to the order's designation; from the header to the grid that shows.
    void SwitchFocusPanel() override;
    // A field of an order is shown in the list, a field of an item among the order's items.
    void FocusGridField(const TField *field) override;
    void SetHlavickaEnabled(bool enabled) override;
    int GetTabImageIndex(int tab) const override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnFirmaChanged() override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterInsert(TDataSet &dataSet) override;
    void ApplyFormAccess() override;
    TCsvTableOptions CsvExportOptions(const TDataSet &table) const override;
    TCsvTableOptions CsvImportOptions(const TDataSet &table) const override;

    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;
    QString GetDefaultVzorName() const override;
    void SaveVzor(const QString &name, const QString &text) override;

    bool GetDefaultUseRootColors() const override { return false; }
    QColor GetDefaultColorForm() const override;

protected:
    void OnDbFormCreate() override;

private:
    void buildHeaderEditor();
    void followSeries();
    bool itemsActive() const;

    QString m_nazevUctu;
    QString m_exportDir;
    // A new order is being filled: its account comes from the remembered one.
    bool m_newOrder = false;
    QString m_newOrderNazevUctu;
};
