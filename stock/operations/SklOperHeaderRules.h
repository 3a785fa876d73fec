#pragma once

#include <QString>
#include <QVariant>

#include "ledger/DocumentRules.h"

#include <memory>

class TdmS;
struct TSklOperHlavicka;
class TFTable;
class TField;

// The headers of stock operations (SKLOPERH) on the shared document save (TDocumentRules): the agenda,
// a new header's defaults from its series, the header's checks, and what a save or delete does beside
// the header. A save writes the header, its items' and movements' new designation, cancellation mark,
// partner and date, and the series' next number in one unit of work: a failed statement leaves all of it
// as stored. A delete removes the header, its items and their movements in one unit, all or nothing.
// Where the stock operation's save differs from the books' documents is its profile
// (SklOperHeaderRules.cpp).
class TSklOperHeaderRules
{
public:
    explicit TSklOperHeaderRules(TdmS &dm);
    ~TSklOperHeaderRules();
    TSklOperHeaderRules(const TSklOperHeaderRules &) = delete;
    TSklOperHeaderRules &operator=(const TSklOperHeaderRules &) = delete;

    // The header's totals and posting state from its stored items, the header put into edit first.
    void Recalc();

    // A program's store of the header being inserted or edited, through the header's save (see
    // TDocumentRules::Store); with Skip also without the load of a named order's items (the program wrote
    // the document as it wants it).
    void Store(TRecordChecks checks);

    // What the window's grids offer as a header field's value: today for the date of the operation, the
    // municipality of the partner's postcode for its town, else the field's current value.
    QVariant GetSklOperHDefaultValue(const TField &field) const;

    // Before an item's unit: a new operation whose number the user typed and which is stored already is
    // refused, offering the next number; the header's questions of the item's save.
    void AskBeforeItemUnit();
    // Inside the open unit of an item's save: a new operation that keeps the designation proposed from its
    // series takes the series' next free number and shows it in its designation; any other keeps its own.
    void TakeNumber();
    // The header's part of an item's save, inside the item's unit after the item's write: its totals and
    // posting state from its stored items, what follows it, and its write.
    void SaveInItemUnit();
    // After the commit of an item's save that saved a new header with it: the number the operation got,
    // when another station took the one offered.
    void TellNumberAfterSave();

private:
    TDocumentAgenda agenda();
    void began(bool isNew);
    void normalize();
    void designationChanged();
    void partnerChanged();
    void dateChanged();
    void updateRelated(bool deleting, QString &context);
    void followItems(QString &context);
    void rewriteMovementDates(const TSklOperHlavicka &h);
    void deleteItems(QString &context);
    void beforeDeleteUnit();
    void loadOrder();
    void afterWrite();
    bool inPeriod() const;
    QVariant oldValue(const char *name) const;
    QString str(const char *name) const;

    TdmS &m_dm;
    TFTable &m_header;
    bool m_restoringDate = false;
    bool m_skippingChecks = false;     // set while a program's Store that skips the checks writes the header
    QString m_itemsRada, m_itemsCislo; // the designation its stored items and movements carry
    std::unique_ptr<TDocumentRules> m_rules;
};

// The rules of the stock operations' headers while the tables are open; a program that writes headers with
// the tables closed is a fault of the program, refused with its text.
TSklOperHeaderRules &SklOperHeaderRulesOf(TdmS &dm);

// The caption of the stock operations' messages.
QString SklOperCaption();

// Before a posted document or item of double-entry books under method A is changed: asks whether to go on,
// as the change will not reach the books; No aborts.
void ConfirmPostedSklOperChange(TdmS &dm, bool posted);
