#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/PaymentRules.h"
#include "ledger/SummaryDocument.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TdmC;
class TField;
class TPokladnaRules;

// The items of a summary cash voucher (CPOKLSD). An item pays its own receivable or payable and may
// post its own journal lines; its header then takes the sums of its items, moves its own totals and
// posts. Saving or deleting an item is one unit of work with all of that: a failure anywhere leaves
// the header, the items, the totals and the journal as they were. Every change of an item holds the
// header in edit, so that its record lock keeps other stations off the voucher.
class TPokladnaSDRules
{
public:
    TPokladnaSDRules(TdmC &dm, TPokladnaRules &header);
    ~TPokladnaSDRules();
    TPokladnaSDRules(const TPokladnaSDRules &) = delete;
    TPokladnaSDRules &operator=(const TPokladnaSDRules &) = delete;

    // The item's save and delete are its table's post and delete (BeforePost, BeforeDelete): these are
    // the same, for callers that hold the rules.
    void Save();
    void Delete();

    // The steps bound to the item table's events.
    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();
    void AfterCancel();
    void AfterWrite();

    // Entry rules, bound to the fields' changes and validations.
    void VarSymChange();
    void DokladSChange();
    void DruhChange();
    void CastkaChange();
    void CastkaVlastniChange();
    void DatumDphChange();
    void ZaklDphChange(bool standard);
    void FirmaChange();
    void ValidateField(TField &field);
    void ValidateDphField(TField &field);

    // The item as the shared payment rules see it.
    TPaymentLine Line() const;

private:
    void bind();
    void guardHeader(const QString &outsidePeriod);
    void updateInUnit(bool deleting);
    void saveHeader();
    void relatedAndPosting(bool deleting);
    TSummaryItemPosting itemPosting() const;
    void restoreAfterFailure();
    QString str(const char *name) const;
    double num(const char *name) const;

    TdmC &m_dm;
    TPokladnaRules &m_header;
    std::optional<QVariantList> m_old;
    bool m_keepHandPosting = false; // the answer asked before the unit
    TItemHeaderWrite m_headerWrite;
};
