#pragma once

#include "stock/invoices/InvoiceTexts.h"
#include "stock/invoices/InvoiceTotals.h"
#include "stock/invoices/posting/InvoicePosting.h"

#include "ledger/DocumentRules.h"
#include "platform/db/TDataSet.h"

#include <QStringList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TdmS;
class TdmLsys;
class TField;
class TFTable;

// The headers of received (SPFH) or issued (SVFH) invoices on the shared document save (TDocumentRules):
// the invoice's agenda, its defaults and the steps that follow its header. A save writes the header, its
// texts, its items' new series and number and their cancelled flag, the series' next number, the journal
// lines, the receivable or payable and the module's further save steps in one unit of work; a delete
// removes the header, its items, their reservations, its journal lines, texts and receivable in one unit.
// Where the invoice's save differs from the books' documents is its profile (InvoiceHeaderRules.cpp).
class TInvoiceHeaderRules
{
public:
    TInvoiceHeaderRules(TdmS &dm, TInvoiceSide side);
    ~TInvoiceHeaderRules();
    TInvoiceHeaderRules(const TInvoiceHeaderRules &) = delete;
    TInvoiceHeaderRules &operator=(const TInvoiceHeaderRules &) = delete;

    QString Caption() const;

    // Whether the header lies in the processed period (by its date of the taxable supply).
    bool InPeriod() const;
    // Whether the side's invoice window is open (it lends the reactions its link): the rights, a new
    // header's series and the designation's series follow it.
    bool InWindow() const;

    // A program's store of the header being inserted or edited, through the header's save (see
    // TDocumentRules::Store).
    void Store(TRecordChecks checks);

    // The derived header fields before a save: the J columns of an invoice without items, the
    // rounding of an issued invoice, empty flags made false, the VAT columns of a VAT date to the haléř.
    void Normalize();

    // A new invoice that keeps the designation proposed from its series when it started takes its number
    // at its save, inside the save's unit (TakeNumber): another station may have taken the proposed one.
    bool NumberFromSeries() const;
    // Inside the open unit of an item's save: such a new invoice takes the series' next free number and
    // shows it in its designation; any other invoice keeps its own.
    void TakeNumber();
    // Before the unit: a new invoice whose number the user typed and which is stored already is refused,
    // offering the next number.
    void RefuseUsedNumber();
    // After an item's commit that saved a new invoice with it: the number the invoice got, when another
    // station took the one offered.
    void TellNumberAfterSave();

    // The header's save inside a unit its caller opened (an item's save, a recount): its derived fields,
    // the steps that follow it and its write, with no check window and no question. Repost: its journal
    // lines are written again as its posting method says; else they stay as they are. Params: the posting
    // parameters of the side, read once by a run over many invoices; null reads them for this save.
    void SaveInOpenUnit(bool repost, const TInvoicePostingParams *params);

    // A field of the header as it was at new record or when its edit began; null without one. The field
    // reactions compare with it, and a reaction that has taken a change over moves it on.
    QVariant OldValue(const char *name) const;
    void SetOldValue(const char *name, const QVariant &value);

    // A new rate of a foreign invoice with items: its save writes its stored items' own-currency VAT bases
    // at the new rate inside its unit of work, after the items took its series and number. Dropped by a
    // new record, an edit and a save; a save that fails keeps it for the next try.
    void RepriceItemsWithSave() { m_repriceItems = true; }

    // The texts above and below the items typed for the header being edited (issued invoices); let go also
    // once a save wrote them.
    TTypedTexts &TypedTexts() { return m_texts; }
    const TTypedTexts &TypedTexts() const { return m_texts; }

private:
    TDocumentAgenda agenda();
    QStringList validatedFields() const;
    int entity() const;
    void began(bool isNew);
    void postingDefaults();
    void newRecordDefaults();
    void normalizeFields();
    void beforeUnit();
    void refuseItemsWithoutAccounts();
    void offerOrder();
    void offerStockDocument();
    bool fillNewInvoice();
    void markSources(QString &context);
    void refuseDuplicateVarSym();
    void afterWrite();
    void updateRelated(bool deleting, QString &context);
    void moveItems(QString &context);
    void writeRelated(QString &context, const QString &storedRada, const QString &storedCislo);
    void deleteRelated(QString &context);
    void beforeDeleteUnit();
    bool warnOfStockDocument();
    bool hasItems() const;
    QString str(const char *name) const;
    TdmLsys &lsys() const;
    TField *field(const char *name) const;

    TdmS &m_dm;
    TInvoiceSide m_side;
    TFTable &m_header;
    TFTable &m_items;
    std::optional<QVariantList> m_old; // the header as last stored (at new record, edit or delete)
    QString m_itemsRada, m_itemsCislo; // the series and number the stored items carry
    TInvoicePostingPlan m_posting = TInvoicePostingPlan::Keep; // decided before the header's unit
    const TInvoicePostingParams *m_postingParams = nullptr;     // a run's, for the save in its unit
    // the order and the stock document a new invoice is filled from with its save
    QString m_orderRada, m_orderCislo, m_stockRada, m_stockCislo;
    std::optional<QVariantList> m_typed; // a new invoice as typed before its order's header came in
    bool m_repriceItems = false;         // see RepriceItemsWithSave
    TTypedTexts m_texts;
    std::unique_ptr<TDocumentRules> m_rules;
};

// The rules of the side's headers while the invoice tables are open; a program that writes headers with
// the tables closed is a fault of the program, refused with its text.
TInvoiceHeaderRules &InvoiceHeaderRulesOf(TdmS &dm, TInvoiceSide side);
