#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/DocumentRules.h"

#include <QVariant>

#include <optional>

class TdmS;
class TFTable;
class TOrderHeaderRules;

// The items of orders (SOBJP): a new item's defaults from its order, the guards and checks, the values an
// item completes before its write, and the save path. Saving or deleting an item is one unit of work: the
// item, its reservation, the card's reserved figure and the order's totals are stored together, or on any
// failure none of them.
class TOrderItemRules
{
public:
    TOrderItemRules(TdmS &dm, TOrderHeaderRules &headerRules);
    ~TOrderItemRules();
    TOrderItemRules(const TOrderItemRules &) = delete;
    TOrderItemRules &operator=(const TOrderItemRules &) = delete;

    // A program's store of the item being inserted or edited, through the item's save, without the user's
    // confirmation; with Skip without the item's record checks (a template's items, an import that checked
    // them).
    void Store(TRecordChecks checks);

    // The item's VAT (CelkemDPH) from its amount at its rate.
    void CalcDph();

private:
    void bind();
    void beforeInsert();
    void newRecord();
    void beforeEdit();
    void beforePost();
    void beforeDelete();
    void prepareForPost();
    void reservationInUnit();
    void refuseOutsidePeriod(const QString &text);
    bool runChecks();
    bool amountsChanged() const;
    void saveHeader();
    void afterWrite();
    void undo();
    TField *field(const char *name) const;
    TField *headerField(const char *name) const;
    double itemCelkem(bool foreign) const;

    TdmS &m_dm;
    TOrderHeaderRules &m_headerRules;
    TFTable &m_header;
    TFTable &m_items;
    std::optional<QVariantList> m_old; // the item as it was at new record, edit or delete
    bool m_deleting = false;
    bool m_skippingChecks = false; // set while a program's Store that skips the checks writes the item
    TItemHeaderWrite m_headerWrite;
};

// The rules of the order items while the tables are open; a program that writes items with the tables
// closed is a fault of the program, refused with its text.
TOrderItemRules &OrderItemRulesOf(TdmS &dm);

// The caption of the order items' messages.
QString OrderItemCaption();
