#pragma once

#include "ledger/DocumentRules.h"
#include "ledger/PaymentRules.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TDatabase;
class TdmC;
class TField;
class TForm;

// The internal-document agenda of the accounting module: its part of the rules every document follows
// (the paid amounts of the receivable or payable it settles as the related totals, the posting
// hand-over, the move of its items and journal lines to a new designation), its entry rules, the
// paid-document take-over, and the header of a summary document recomputed from its items. The
// dependents move to a changed designation inside the save's unit of work, so that a cancelled or
// failed save leaves them where they were.
class TIntDoklRules
{
public:
    explicit TIntDoklRules(TdmC &dm, std::function<TForm *()> form = {});
    ~TIntDoklRules();
    TIntDoklRules(const TIntDoklRules &) = delete;
    TIntDoklRules &operator=(const TIntDoklRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    static QString Caption();

    // The document's currency differs from the own one (a blank currency is the own one).
    bool IsForeign() const;

    // The parts the shared save runs inside its unit of work.
    void UpdateRelated(bool deleting, QString &context);
    TPostResult PostLines();
    void MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                        const QString &toCislo);

    // Entry rules, bound to the fields' changes.
    void DokladChange();
    void KdyVystavenoChange();
    void DruhChange();
    void AmountChange(); // Castka, Kurz, KurzMn
    void CastkaVlastniChange();
    void MenaChange();
    void DatumDphChange();
    void ZaklDphChange(bool standard);
    void VarSymChange();
    void DokladSChange();

    // The value the default-value key proposes for a field of the document or of its current item;
    // the field's current value when there is no proposal.
    QVariant DefaultValue(const TField &field) const;

    // The header of a summary document in edit takes its amounts and VAT from its own items.
    void RecalcFromItems();
    // Saves the header after its items changed: sums, paid amounts and posting in the caller's open
    // unit of work, the record's own write included.
    void SaveHeaderFromItems();
    // The questions of that save, asked by the item before its unit opens.
    void AskBeforeItemUnit();

private:
    void bind();
    TField *field(const char *name) const;
    QString str(const char *name) const;
    double num(const char *name) const;
    QString ownMena() const;
    void takeOver(const QVariantMap &pz, bool paid);
    TPaymentLine line() const;
    void removeItems();

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
    bool m_inRule = false;
};
