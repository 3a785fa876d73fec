#pragma once

#include <QString>
#include <QVariant>

#include "stock/invoices/InvoiceTexts.h"

#include "ledger/DocumentRules.h"

#include <memory>
#include <optional>

class TdmLsys;
class TdmS;
class TFTable;
struct TOrderTotalsRules;

// The headers of orders (SOBJH) on the shared document save (TDocumentRules): the agenda, a new order's
// defaults, the checks and what a save or delete does beside the header. A save writes the header, its
// texts above and below the items, its items' new designation and cancellation mark, the reservations that
// follow the order (designation, date, reserving or fulfilled) and the series' next number in one unit of
// work; a delete removes the header, its items, their reservations and its texts in one unit. A failure
// leaves all of it as stored and is told once the unit is undone. Where the order's save differs from the
// books' documents is its profile (OrderHeaderRules.cpp).
class TOrderHeaderRules
{
public:
    explicit TOrderHeaderRules(TdmS &dm);
    ~TOrderHeaderRules();
    TOrderHeaderRules(const TOrderHeaderRules &) = delete;
    TOrderHeaderRules &operator=(const TOrderHeaderRules &) = delete;

    // Whether the orders window is open: the rights, the series guard and the designation check follow it.
    bool InWindow() const { return m_inWindow; }
    // The orders window lends itself when it opens and takes itself back when it closes.
    void LinkWindow(bool open) { m_inWindow = open; }
    // True while the header takes the totals of its items: the reactions that would count again stay quiet.
    bool IsRecalculating() const { return m_recalculating; }

    // A program's store of the header being inserted or edited, through the header's save (see
    // TDocumentRules::Store).
    void Store(TRecordChecks checks);

    // The texts typed for the order being edited, written by its save.
    TTypedTexts &TypedTexts() { return m_texts; }
    const TTypedTexts &TypedTexts() const { return m_texts; }

    // The header's totals from its stored items, the header put into edit first.
    void Recalc();
    // The state of the current order from its stored items, the header put into edit first. False when it
    // failed.
    bool RecountStav();

    // What the totals and the item VAT read of the current header.
    TOrderTotalsRules TotalsRules() const;
    // The header's value of a field as it was when its edit began; null for a new order.
    QVariant OldValue(const char *name) const;
    // The header's own-currency total from its currency total; false, with the warning shown, when the
    // currency cannot be converted.
    bool ConvertCelkem();

    // The designation the stored items carry (the header's own until a changed one is saved).
    QString ItemsRada() const { return m_itemsRada; }
    QString ItemsCislo() const { return m_itemsCislo; }

    // Before an item's unit: a new order whose number the user typed and which is stored already is
    // refused, offering the next number; the header's questions of the item's save.
    void AskBeforeItemUnit();
    // Inside the open unit of an item's save: a new order that keeps the designation proposed from its
    // series takes the series' next free number; any other keeps its own.
    void TakeNumber();
    // The header's part of an item's save, inside the item's unit after the item's write: its totals from
    // its stored items (Recount) and, when it is in edit, what follows it and its write.
    void SaveInItemUnit(bool recount);
    // After the commit of an item's save (when it saved a new order with it): the number a new order got,
    // when another station took the one offered.
    void TellNumberAfterSave();

private:
    TDocumentAgenda agenda();
    void began(bool isNew);
    void normalize();
    void beforeUnit();
    void updateRelated(bool deleting, QString &context);
    void followItems(QString &context);
    void reservations(QString &context);
    void deleteRelated(QString &context);
    void afterWrite();
    bool inPeriod() const;
    TField *f(const char *name) const;
    TdmLsys &lsys() const;
    QString str(const char *name) const;

    TdmS &m_dm;
    TFTable &m_header;
    QString m_itemsRada, m_itemsCislo;
    TTypedTexts m_texts;
    bool m_inWindow = false;
    bool m_recalculating = false;
    std::unique_ptr<TDocumentRules> m_rules;
};

// The rules of the order headers while the tables are open; a program that writes orders with the tables
// closed is a fault of the program, refused with its text.
TOrderHeaderRules &OrderHeaderRulesOf(TdmS &dm);

// The caption of the orders' messages.
QString OrderCaption();
// The access right of orders.
constexpr int kEntityObjednavky = 2015;
