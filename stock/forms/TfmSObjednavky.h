#pragma once

#include "ledger/forms/TfmCDoklad.h"

class QLabel;
class TInvoiceTextsPage;
class TTabSet;
class TdmS;

// The agenda window of orders, issued to suppliers ("V") and received from customers ("O" and the
// others), on the document frame: the series of agenda "O" in the navigator, the order above, the list,
// its items and the items of all orders below. The rules are the stock module's; the window shows and
// edits the fields, colours the rows by the order's state and offers the order's commands.
class TfmSObjednavky : public TfmCDoklad
{
    Q_OBJECT
public:
    TfmSObjednavky(TdmC &accounting, TdmS &stock, QWidget *parent = nullptr);
    ~TfmSObjednavky() override;

    TdmS &dmS() const { return m_stock; }
    QString GetReportGroupName() const override { return QStringLiteral("Objednavky"); }
    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override;
    void UpdateMenuItems() override;
    bool ExecFieldAssist() override;
    // The templates of an order with its items and texts, or of an item; see OrderTemplates.
    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;
    QString GetDefaultVzorName() const override;

    // The recipient's address instead of the buyer's, and back.
    void ShowAdresa(bool prijemce);
    // The currency panel instead of the VAT's, where the company uses foreign currencies.
    void ShowMena(bool mena);
    TTabSet *TabSetAdresa = nullptr;
    TTabSet *TabSetDPH = nullptr; // the VAT and the currency
    QLabel *laKurz = nullptr;

    // The type of the series chosen in the navigator; empty at the root.
    QString SelectedTypDokladu() const;
    // Opens the invoice the order names, at that invoice.
    void OpenFaktura();
    // Starts a new address-book record from the order's partner, for the user to complete there.
    void PrenosFirmy();
    // The states of all orders the list shows (Yes) or of the current one (No), from their items.
    void PrepocetStavu();
    // The items of the received order the stock cannot cover; a chosen one is shown in the price list.
    void ChybejiciPolozky();
    // Sends the marked orders, or the current one, as XML packs by e-mail.
    void OdeslaniObjednavek();
    // The page of the texts above and below the items.
    TInvoiceTextsPage *TextsPage() const { return m_texts; }

    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyAfterInsert(TDataSet &dataSet) override;

protected:
    void OnDbFormCreate() override;
    void OnFormPageShown() override;

private:
    void buildHeaderEditor();
    void applyCompanySettings();
    bool itemFieldAssist(TField &field);
    void colourRows();
    void buildTextsPage();
    void loadTexts();

    TdmS &m_stock;
    TInvoiceTextsPage *m_texts = nullptr;
};

// Opens the orders window at the order Designation, all series shown.
void OpenSObjednavkyAtDoklad(const QString &designation);
