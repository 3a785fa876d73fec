#pragma once

#include "ledger/forms/TfmCDoklad.h"
#include "stock/invoices/InvoiceTotals.h"
#include "stock/invoices/forms/InvoiceEntryMemory.h"

class TdmS;
class TFLabel;
class TInvoiceTextsPage;

// The agenda window of issued or received invoices on the document frame: the invoice series in the
// navigator, the invoice above, the list, the items and the items of all invoices below. The invoices'
// rules and field reactions are the stock module's and run with or without the window; the window
// shows and edits the fields and lends the reactions the move of the cursor.
class TfmSFaktury : public TfmCDoklad
{
    Q_OBJECT
public:
    TfmSFaktury(TdmC &accounting, TdmS &stock, TInvoiceSide side, QWidget *parent = nullptr);
    ~TfmSFaktury() override;

    TdmS &dmS() const { return m_stock; }
    bool Received() const { return m_side == TInvoiceSide::Received; }

    QString GetReportGroupName() const override;
    void OnFirmaChanged() override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyAfterInsert(TDataSet &dataSet) override;
    void NotifyStateChange(TDataSource &sender) override;
    // The page of the texts above and below the items; none on received invoices.
    TInvoiceTextsPage *TextsPage() const { return m_texts; }
    // The designations of the marked invoices in the order they were marked, or of the current one.
    QStringList MarkedOrCurrent();
    // The kind of posting last entered, and the warehouse a new item takes.
    QString RememberedDruh() const;
    QString DefaultSklad() const;
    // The invoice's amounts are typed only while it has no items; with items they are its items' sums.
    void UpdateFieldLocks();
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    TCsvTableOptions CsvExportOptions(const TDataSet &table) const override;
    TCsvTableOptions CsvImportOptions(const TDataSet &table) const override;
    bool ExecFieldAssist() override;
    // Templates of an invoice with its texts and items, or of one item.
    QString GetVzorText() const override;
    void ApplyVzorText(const QString &text) override;
    void ApplyLookupSelection() override;

    // The postcodes of the customer, the supplier and the recipient are chosen from the municipalities,
    // which give their town too.
    bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const override;
    QString LookupTargetFields(const TField &field) const override;

protected:
    void OnDbFormCreate() override;
    TZauctovaniBinding ZauctovaniBinding(bool items) const override;
    void OnFormPageShown() override;
    bool VatFieldWritable(const TField &field) const override;

private:
    void buildHeaderEditor();
    void buildTextsPage();
    void loadTexts();
    void wireKeyFlow();
    void showItemCurrency();
    void showRoundingCurrency();
    QWidget *firstFocusable(const QStringList &fields) const;
    void showPostingFields();
    void addCommands();
    void bindDefaults();
    // The field's default for the default-value key: a remembered entry, else the rules' default.
    void fillDefault(TField &field, bool item);
    void lendReactions(bool open);
    void focusField(const QString &field);
    bool itemFieldAssist(TField &field);
    void editHeader();
    bool headerFieldWritable(const TField &field) const;
    void chooseSouvisejiciDoklad();
    void choosePartnerAccount();

    TdmS &m_stock;
    TInvoiceSide m_side;
    TInvoiceEntryMemory m_memory;
    TInvoiceTextsPage *m_texts = nullptr;
    TFLabel *m_roundingCurrency = nullptr;
};

// The two agenda windows by their own class names: the program remembers and restores its open windows
// by class name.
class TfmSPrijateDokl : public TfmSFaktury
{
    Q_OBJECT
public:
    TfmSPrijateDokl(TdmC &accounting, TdmS &stock, QWidget *parent = nullptr)
        : TfmSFaktury(accounting, stock, TInvoiceSide::Received, parent)
    {}
};

class TfmSVydaneDokl : public TfmSFaktury
{
    Q_OBJECT
public:
    TfmSVydaneDokl(TdmC &accounting, TdmS &stock, QWidget *parent = nullptr)
        : TfmSFaktury(accounting, stock, TInvoiceSide::Issued, parent)
    {}
};
