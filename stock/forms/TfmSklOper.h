#pragma once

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
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void UpdateMenuItems() override;

    // Opens the invoice or the order the operation names, at that document.
    void OpenFaktura();
    void OpenObjednavka();

protected:
    void OnDbFormCreate() override;

private:
    void buildHeaderEditor();
    // A transfer shows its target warehouse, any other operation its partner.
    void applyTransferRule();

    TdmS &m_stock;
    QGroupBox *m_firma = nullptr;
    QGroupBox *m_sklad = nullptr;
};

// Opens the stock operations window at the operation Designation, all series shown.
void OpenSklOperAtDoklad(const QString &designation);
