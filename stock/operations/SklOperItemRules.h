#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/DocumentRules.h"

#include <QVariant>

#include "lib/datasets/FDBTable.h"

#include <optional>

class TdmS;
class TFTable;
class TSklOperHeaderRules;

// The items of stock operations (SKLOPERP): a new item's defaults from its header, the reactions of its
// card, movement type, unit and quantity, the guards and checks, and the save path. Saving or deleting an
// item is one unit of work: the item, its movements (both sides of a transfer), the cards they move and
// the header's totals are stored together, or on any failure none of them.
class TSklOperItemRules
{
public:
    TSklOperItemRules(TdmS &dm, TSklOperHeaderRules &headerRules);
    ~TSklOperItemRules();
    TSklOperItemRules(const TSklOperItemRules &) = delete;
    TSklOperItemRules &operator=(const TSklOperItemRules &) = delete;

    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

    // A program's new item on the current header: with Skip without the question about a posted document
    // (the program answers for the items it writes).
    void Append(TRecordChecks checks);
    // A program's store of the item being inserted or edited, through the item's save, without the user's
    // confirmation; with Skip without the item's record checks.
    void Store(TRecordChecks checks);

private:
    void beginUnit();
    void refuseShortStockInUnit(double base);
    void bind();
    void refuseOutsidePeriod(const QString &text);
    void polozkaChanged();
    void carovyKodChanged();
    void typPolozkyChanged();
    void pohybChanged();
    void jednotkaChanged();
    void mnozstviChanged();
    bool runChecks();
    void saveHeader();
    void afterWrite();
    void undo();
    double previousAdit() const;
    TField *field(const char *name) const;
    TField *headerField(const char *name) const;

    TdmS &m_dm;
    // the module's rights checks, run first and left bound when the rules go
    decltype(TFTable::BeforeInsert) m_rightsInsert, m_rightsEdit, m_rightsDelete;
    TSklOperHeaderRules &m_headerRules;
    TFTable &m_header;
    TFTable &m_items;
    std::optional<QVariantList> m_old; // the item as it was at new record, edit or delete
    bool m_unitChange = true;          // off while a refused unit is set back
    std::optional<double> m_refused; // the base quantity last refused while typing, until one passes
    QString m_warning;               // what the item's movement warned of, told once the item is stored
    TItemHeaderWrite m_headerWrite;
    bool m_skippingChecks = false; // set while a program's Append or Store that skips the checks runs
};

// The rules of the stock operations' items while the tables are open; a program that writes items with the
// tables closed is a fault of the program, refused with its text.
TSklOperItemRules &SklOperItemRulesOf(TdmS &dm);
