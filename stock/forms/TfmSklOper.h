#pragma once

#include "stock/forms/SklOperEntryMemory.h"

#include "ledger/forms/TfmCDoklad.h"

class TdmS;
class QGroupBox;

// The agenda window of stock operations (receipts, issues, transfers and inventories) on the document
// frame: the series of agenda "SO" in the navigator, the operation above, the list, its items and the
// items of all operations below. The rules are the stock module's; the window shows and edits the
// fields: the partner's block for a receipt or an issue, the target warehouse for a transfer.
class TfmSklOper : public TfmCDoklad
{
    Q_OBJECT
public:
    TfmSklOper(TdmC &accounting, TdmS &stock, QWidget *parent = nullptr);

    TdmS &dmS() const { return m_stock; }
    QString GetReportGroupName() const override { return QStringLiteral("SkladoveOperace"); }
    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void UpdateMenuItems() override;
    bool ExecFieldAssist() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    // A cancelled operation or item is struck out; the rows of a document in progress are red.
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;
    // The templates of an operation with its items, or of an item; see SklOperTemplates.
    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;

    // Opens the invoice or the order the operation names, at that document.
    void OpenFaktura();
    void OpenObjednavka();
    // A new address-book entry with the operation's firm, left for the user to complete there.
    void ZapisFirmu();

protected:
    void OnDbFormCreate() override;

private:
    void buildHeaderEditor();
    // A transfer shows its target warehouse, any other operation its partner.
    void applyTransferRule();
    void applyPostingRule();
    void bindDefaults();
    // The unit and the price of an item from its card, the stock figures of an item that leaves the stock.
    bool itemFieldAssist(TField &field);
    // The remembered value, else the rules' default: the header's own, an item's the header's division.
    void fillDefault(TField &field, bool item);

    TSklOperEntryMemory m_memory;

    TdmS &m_stock;
    QGroupBox *m_firma = nullptr;
    QGroupBox *m_sklad = nullptr;
    QGroupBox *m_uctovaniA = nullptr;
};

// Opens the stock operations window at the operation Designation, all series shown.
void OpenSklOperAtDoklad(const QString &designation);
