#pragma once

#include "ledger/DocumentRowRules.h"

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

    // Whether the item checks run (off while the window fills an order from a template or an import).
    bool ShowMessages = true;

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
    TItemHeaderWrite m_headerWrite;
};

// The caption of the order items' messages.
QString OrderItemCaption();
