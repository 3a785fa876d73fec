#pragma once

#include <QString>
#include <QVariant>

#include "ledger/SeriesProposal.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"

#include <optional>

class TdmS;
struct TSklOperHlavicka;
class TFTable;
class TField;

// The headers of stock operations (SKLOPERH): a new header's defaults from its series, the guards, the
// header's checks, and what a save or delete does beside the header. A save writes the header, its items'
// and movements' new designation, cancellation mark and partner, and the series' next number in one unit
// of work: a failed statement leaves all of it as stored. A delete removes the header, its items and
// their movements in one unit, all or nothing.
class TSklOperHeaderRules
{
public:
    explicit TSklOperHeaderRules(TdmS &dm);
    ~TSklOperHeaderRules();
    TSklOperHeaderRules(const TSklOperHeaderRules &) = delete;
    TSklOperHeaderRules &operator=(const TSklOperHeaderRules &) = delete;

    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

    // The header's totals and posting state from its stored items, the header put into edit first.
    void Recalc();

    // What the window's grids offer as a header field's value: today for the date of the operation, the
    // municipality of the partner's postcode for its town, else the field's current value.
    QVariant GetSklOperHDefaultValue(const TField &field) const;

    // A new operation that keeps the designation proposed from its series when it started takes its number
    // at its save, inside the save's unit (TakeNumber): another station may have taken the proposed one.
    bool NumberFromSeries() const;
    // Inside the open unit of work of a save: such a new operation takes the series' next free number and
    // shows it in its designation; any other keeps its own.
    void TakeNumber();
    // Before the unit: a new operation whose number the user typed and which is stored already is refused,
    // offering the next number.
    void RefuseUsedNumber();
    // After the commit of a save (an item's, when it saved a new header with it): the number a new
    // operation got, when another station took the one offered.
    void TellNumberAfterSave();

    // Set while an item's save writes the header's totals: the header's save shows no check window.
    bool Recalculating = false;

private:
    void bind();
    void designationChanged();
    void partnerChanged();
    void dateChanged();
    void rewriteMovementDates(const TSklOperHlavicka &h);
    void followersInUnit();
    void deleteItemsInUnit();
    bool runChecks();
    void postError(EDatabaseError &e, TDataAction &action);
    void askRaiseNumber(const QString &caption);
    QString str(const char *name) const;

    TdmS &m_dm;
    // the module's rights checks, run first and left bound when the rules go
    decltype(TFTable::BeforeInsert) m_rightsInsert, m_rightsEdit, m_rightsDelete;
    TFTable &m_header;
    std::optional<QVariantList> m_old; // the header as it was at new record or edit
    bool m_restoringDate = false;
    QString m_itemsRada, m_itemsCislo; // the designation its stored items and movements carry
    TSeriesProposal m_proposal{QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), QStringLiteral("DokladS")};
};

// The caption of the stock operations' messages.
QString SklOperCaption();

// Before a posted document or item of double-entry books under method A is changed: asks whether to go on,
// as the change will not reach the books; No aborts. Not asked while the record's checks are off.
void ConfirmPostedSklOperChange(TdmS &dm, bool checksOn, bool posted);
