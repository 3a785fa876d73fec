#pragma once

#include <QString>
#include <QVariant>

#include "stock/invoices/InvoiceTexts.h"

#include "ledger/SeriesProposal.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"

#include <optional>

class TdmLsys;
class TdmS;
class TFTable;
struct TOrderTotalsRules;

// The headers of orders (SOBJH): a new order's defaults, the guards, the checks and what a save or delete
// does beside the header. A save writes the header, its items' new designation and cancellation mark, the
// reservations that follow the order (designation, date, reserving or fulfilled) and the series' next
// number in one unit of work, with the texts above and below the items; a delete removes the header, its
// items, their reservations and its texts in one unit.
// A failure leaves all of it as stored.
class TOrderHeaderRules
{
public:
    explicit TOrderHeaderRules(TdmS &dm);
    ~TOrderHeaderRules();
    TOrderHeaderRules(const TOrderHeaderRules &) = delete;
    TOrderHeaderRules &operator=(const TOrderHeaderRules &) = delete;

    // Whether the header checks run (off while a program stores a state it computed).
    bool ShowMessages = true;
    // Whether the orders window is open: the rights, the series guard and the designation check follow it.
    bool WindowOpen = false;
    // Set while the header takes the totals of its items: its save shows no check window.
    bool Recalculating = false;
    // The texts typed for the order being edited, written by its save; none when they were not touched.
    std::optional<TInvoiceTexts> Texts;

    // The header's totals from its stored items, the header put into edit first.
    void Recalc();
    // The state of the current order from its stored items, the header put into edit first; the header
    // checks stay quiet meanwhile. False when it failed.
    bool RecountStav();

    // What the totals and the item VAT read of the current header.
    TOrderTotalsRules TotalsRules() const;
    // The header's value of a field as it was at new record or edit; null when unknown.
    QVariant OldValue(const char *name) const;
    // The header's own-currency total from its currency total; false, with the warning shown, when the
    // currency cannot be converted.
    bool ConvertCelkem();

    // The designation the stored items carry (the header's own until a changed one is saved).
    QString ItemsRada() const { return m_itemsRada; }
    QString ItemsCislo() const { return m_itemsCislo; }

    // After the commit of a save (an item's, when it saved a new order with it): the number a new order
    // got, when another station took the one offered.
    void TellNumberAfterSave();

private:
    void bind();
    void newRecord();
    void beforeInsert();
    void beforeEdit();
    void beforePost();
    void beforeDelete();
    void followersInUnit();
    void reservationsInUnit();
    void refuseUsedNumber();
    void postError(EDatabaseError &e, TDataAction &action);
    void askRaiseNumber(const QString &caption);
    bool runChecks();
    bool inPeriod() const;
    TField *f(const char *name) const;
    TdmLsys &lsys() const;
    QString str(const char *name) const;

    TdmS &m_dm;
    TFTable &m_header;
    std::optional<QVariantList> m_old; // the header as it was at new record or edit
    QString m_itemsRada, m_itemsCislo;
    // A new order that keeps the designation offered from its series takes its number inside its unit.
    TSeriesProposal m_proposal{QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), QStringLiteral("DokladS")};
};

// The caption of the orders' messages.
QString OrderCaption();
// The access right of orders.
constexpr int kEntityObjednavky = 2015;
