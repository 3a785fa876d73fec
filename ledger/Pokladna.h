#pragma once

#include "ledger/DocumentRules.h"
#include "ledger/PaymentRules.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDatabase;
class TdmC;
class TField;
class TForm;

// A cash voucher's share of its series' turnovers; an empty share leaves that turnover alone.
struct TPokladnaObraty
{
    std::optional<double> Prijem, Vydej, PS;
};
// Receipts and payments count as such, except under the posting kind of opening balances (a blank one
// names none), where a receipt adds to the opening balance and a payment takes from it.
TPokladnaObraty PokladnaObraty(const QString &druh, const QString &druhPS, const QString &smerPlatby, double castka);
// Adds a document's share (sign +1) to its series' turnovers or takes it out (−1); a missing series is
// an error.
void ApplyObratyRady(TDatabase &db, const QString &rada, const TPokladnaObraty &obraty, int sign);

// The signs a voucher's amounts carry into the paid amounts of the receivable or payable it pays: +1
// in the record's direction, −1 against it; in the record's currency only when the voucher's currency
// is the record's, else 0 (a blank currency is the own one on either side). Both 0 when the record is
// not listed.
struct TPokladnaUhradaZnamenko
{
    int Castka = 0, Vlastni = 0;
};
TPokladnaUhradaZnamenko PokladnaUhradaZnamenko(TDatabase &db, const QString &doklSRada, const QString &doklSCislo,
                                               const QString &smerPlatby, const QString &mena,
                                               const QString &vlastniMena);

// The cash-voucher agenda of the accounting module: its part of the rules every document follows (series
// turnovers and paid amounts as the related totals, the posting hand-over, the move of its items and
// journal lines to a new designation), its entry rules, and the sums of a summary voucher. The move of
// the dependents to a changed designation is done inside the save's unit of work, so that a cancelled
// or failed save leaves them under the designation they had.
class TPokladnaRules
{
public:
    explicit TPokladnaRules(TdmC &dm, std::function<TForm *()> form = {});
    ~TPokladnaRules();
    TPokladnaRules(const TPokladnaRules &) = delete;
    TPokladnaRules &operator=(const TPokladnaRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    QString Caption() const;
    // The cash form while it is open, else null.
    TForm *Form() const { return m_form ? m_form() : nullptr; }

    // The currency of the voucher's series (empty: the own currency).
    QString Mena() const;

    // The parts the shared save runs inside its unit of work.
    void UpdateRelated(bool deleting, QString &context);
    TPostResult PostLines();
    void MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                        const QString &toCislo);

    // Entry rules, bound to the fields' changes.
    void DokladChange();
    void AmountChange(); // Castka, Kurz, KurzMn
    void CastkaVlastniChange();
    void ZaklDphChange(bool standard);
    void DatumDphChange();
    void TypDphChange();
    void DruhChange();
    void KdyVystavenoChange();
    void DokladSChange();
    void VarSymChange();
    void FirmaChange();
    void FirmaPscChange();

    // The voucher as its shared payment rules see it, and the module's answer of the paid-document picker.
    TPaymentLine Line() const;
    TTakeOverAnswer Answer() const;

    // The header of a summary voucher in edit takes its amounts and VAT from its own items.
    void RecalcFromItems();
    // Saves a summary voucher's header after its items changed: sums, related totals and posting in
    // the caller's open unit of work.
    void SaveHeaderFromItems();
    // The questions of that save, asked by the item before its unit opens.
    void AskBeforeItemUnit();

private:
    void bind();
    QString str(const char *name) const;
    double num(const char *name) const;
    TField *field(const char *name) const;
    void applyObraty(const QString &rada, const TPokladnaObraty &obraty, int sign);
    void removeItems();

    TdmC &m_dm;
    std::function<TForm *()> m_form;
    std::unique_ptr<TDocumentRules> m_rules;
    bool m_inRule = false;
};
