#pragma once

#include "stock/invoices/posting/InvoiceSaveSteps.h"

#include "data/dmAbsS.h"

#include <functional>
#include <memory>
#include <vector>

class TdmL;
class TDataSource;
class TInvoiceHeaderRules;
class TInvoiceItemRules;
class TInvoiceReactions;
class TOrderHeaderRules;
class TOrderItemRules;
class TOrderReactions;
class TSklOperOrderLabel;
class TInvoiceOrderLabel;
class TIntraRecordRules;
class TInvoiceStockLabel;
class TSklOperHeaderRules;
class TSklOperItemRules;
class TNotifyEvents;
class TPostingService;

// The stock and invoicing data module of the open company: every table of its SDATA folder (price list,
// warehouses, item groups, movement types, stock parameters, movements, stock operations, invoices,
// orders, reservations, serial numbers, Intrastat and the e-shop tables), opened in a fixed order on the
// company connection it shares with the ledger, so that a stock document and what it moves in the ledger
// are saved in one unit of work.
class TdmS : public TdmAbsS
{
public:
    TdmS(const TDataModuleContext &context, TdmL &dmL);
    ~TdmS() override;

    TdmL &dmL() const { return m_dmL; }

    TFTable *taCenik = nullptr;
    TFTable *taCenikP = nullptr; // view: the movements of the card the price-list window shows
    TFTable *taCenikR = nullptr;
    TFTable *taCenikV = nullptr;
    TFTable *taVyrCis = nullptr;
    TFTable *taSklady = nullptr;
    TFTable *taSkupiny = nullptr;
    TFTable *taTypyPoh = nullptr;
    TFTable *taSklPar = nullptr;
    TFTable *taPohyby = nullptr;
    TFTable *taSklOperH = nullptr;
    TFTable *taSklOperP = nullptr;
    TFTable *taSOAllP = nullptr; // view
    TFTable *taPrijateFaktH = nullptr;
    TFTable *taPrijateFaktP = nullptr;
    TFTable *taPFAllP = nullptr; // view
    TFTable *taVydaneFaktH = nullptr;
    TFTable *taVydaneFaktP = nullptr;
    TFTable *taVFAllP = nullptr; // view
    TFTable *taObjH = nullptr;
    TFTable *taObjP = nullptr;
    TFTable *taObAllP = nullptr; // view
    TFTable *taKodyKN = nullptr;
    TFTable *taIntra = nullptr;
    TFTable *taEOddeleni = nullptr;
    TFTable *taEVyrobci = nullptr;
    TFTable *taCustomers = nullptr;
    TFTable *taOrders = nullptr;
    TFTable *taStore = nullptr;

    // The data source of one of the module's tables.
    TDataSource *DataSourceOf(const TFTable *table) const;
    // The notifier the stock windows register with; null for a source that has none.
    TNotifyEvents *NotifierOf(const TDataSource *source) const;

    // The right a change of stock operations is checked against: the stock operations' own, or while a
    // program writes a stock document for another agenda (an invoice's receipt or issue), that agenda's.
    int SklOperEntity() const { return m_sklOperEntity; }
    // The rules of the stock operations' headers and items; null while the tables are closed.
    TSklOperHeaderRules *SklOperHeaders() const { return m_sklOperHeaders.get(); }
    TSklOperItemRules *SklOperItems() const { return m_sklOperItems.get(); }

    // True while the card's serial numbers may not be changed where they are shown (the price list's grid
    // has the focus); such a change stops without a message.
    std::function<bool()> CardSerialsLocked;
    // True while the price list's window is open: a card is then begun only in the warehouse its tree has
    // chosen, the warehouse the new card takes.
    bool PriceListWindowOpen = false;

    // What an invoice's save or delete also writes in its unit of work, after its journal lines and its
    // receivable or payable.
    TInvoiceSaveSteps InvoiceSaveSteps;
    // The accounting module's posting of the same company, through which the invoices' journal lines
    // are written; filled by the registrations, null while the company has no accounting module.
    std::function<TPostingService *()> AccountingPosting;

    // --- overrides of the base
    void OpenTables() override;
    bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen) override;
    void Disconnect() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("SDATA"); }
    void SetTableDisplayLabels() override;
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    void WriteMasterDetails(TExIniFile &ini) override;
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override;
    // The stock steps of data maintenance.
    void CheckData(TUdrzbaItem &item) override;

    // The field reactions of received (Prijate) or issued invoices; null while the tables are closed.
    TInvoiceReactions *InvoiceReactions(bool prijate) const
    {
        return prijate ? m_receivedReactions.get() : m_issuedReactions.get();
    }

    // The rules of received or issued invoice headers; null while the tables are closed.
    TInvoiceHeaderRules *InvoiceHeaders(bool prijate) const
    {
        return prijate ? m_receivedHeaders.get() : m_issuedHeaders.get();
    }
    // The rules of received or issued invoice items; null while the tables are closed.
    TInvoiceItemRules *InvoiceItems(bool prijate) const
    {
        return prijate ? m_receivedItems.get() : m_issuedItems.get();
    }

    // The rules of order headers and items; null while the tables are closed.
    TOrderHeaderRules *OrderHeaders() const { return m_orderHeaders.get(); }
    TOrderItemRules *OrderItems() const { return m_orderItems.get(); }
    // The rule of a stock operation's order label; null while the tables are closed.
    TSklOperOrderLabel *SklOperOrderLabel() const { return m_sklOperOrderLabel.get(); }
    // The rules of the Intrastat records.
    TIntraRecordRules &IntraRecords() const { return *m_intraRecords; }

    // Closes the tables, details before their masters.
    void CloseTables();

    // A quantity typed into a received-invoice item: empty clears it, a number is kept to three decimal
    // places.
    static void FloatSetText3(TField &field, const QString &text);

    // Raises the key generators of the item, movement and reservation tables to their highest keys, as
    // opening the company does; also after their rows were taken over from older data.
    void CheckKeyGenerators();

private:
    friend class TStockDocumentsFor;
    TFTable *addTable(const QString &component, const QString &tableName, bool view = false);
    void linkDetails();
    void guardRights();

    TdmL &m_dmL;
    int m_sklOperEntity;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    // The invoices' rules, bound while the tables are open.
    std::unique_ptr<TInvoiceHeaderRules> m_receivedHeaders;
    std::unique_ptr<TInvoiceHeaderRules> m_issuedHeaders;
    std::unique_ptr<TInvoiceItemRules> m_receivedItems;
    std::unique_ptr<TInvoiceItemRules> m_issuedItems;
    std::unique_ptr<TInvoiceReactions> m_receivedReactions;
    std::unique_ptr<TInvoiceReactions> m_issuedReactions;
    // The stock operations' rules, bound while the tables are open.
    std::unique_ptr<TSklOperHeaderRules> m_sklOperHeaders;
    std::unique_ptr<TSklOperItemRules> m_sklOperItems;
    // The orders' rules, bound while the tables are open.
    std::unique_ptr<TOrderHeaderRules> m_orderHeaders;
    std::unique_ptr<TOrderItemRules> m_orderItems;
    std::unique_ptr<TOrderReactions> m_orderReactions;
    std::unique_ptr<TSklOperOrderLabel> m_sklOperOrderLabel;
    std::unique_ptr<TInvoiceOrderLabel> m_receivedOrderLabel;
    std::unique_ptr<TInvoiceOrderLabel> m_issuedOrderLabel;
    std::unique_ptr<TIntraRecordRules> m_intraRecords;
    std::unique_ptr<TInvoiceStockLabel> m_receivedStockLabel;
    std::unique_ptr<TInvoiceStockLabel> m_issuedStockLabel;
};

// While it lives, the stock documents a program writes for another agenda (an invoice's receipt or issue)
// are checked against that agenda's right instead of the stock operations' right.
class TStockDocumentsFor
{
public:
    TStockDocumentsFor(TdmS &dm, int agendaEntity);
    ~TStockDocumentsFor();
    TStockDocumentsFor(const TStockDocumentsFor &) = delete;
    TStockDocumentsFor &operator=(const TStockDocumentsFor &) = delete;

private:
    TdmS &m_dm;
    int m_previous;
};

// The rights of the stock agendas.
constexpr int kEntitySklady = 4000;
constexpr int kEntityCenik = 4010;
constexpr int kEntitySklOper = 4020;

