#pragma once

#include "ledger/DocumentRules.h"
#include "ledger/Pokladna.h"

#include <QString>

#include <functional>
#include <memory>

class TDatabase;
class TdmC;
class TField;
class TForm;

// A statement's credits and debits: the absolute amount of a line is a credit when money comes in (a
// receipt from 0 up, a payment below 0) and a debit in every other case.
struct TBankaKreditDebet
{
    double Kredit = 0, Debet = 0;
};
TBankaKreditDebet BankaKreditDebet(const QString &smerPlatby, double castka);

// A statement's share of its series' turnovers: credits to the receipts and debits to the payments,
// or for a statement carrying the opening balance its turnover to the opening balance alone.
TPokladnaObraty BankaObraty(bool zaznamPS, double kredit, double debet);

// The totals a statement carries from its lines.
struct TBankaSoucty
{
    int PocetPolozek = 0;
    double CelkemKredit = 0, CelkemDebet = 0;
    bool ZaznamPS = false;
};
// The totals of the stored lines of the statement Rada + Cislo; druhPS names the opening-balance kind.
TBankaSoucty BankaSoucty(TDatabase &db, const QString &rada, const QString &cislo, const QString &druhPS);

// The bank-statement agenda of the accounting module (headers in CBANKA): its part of the rules every
// document follows (series turnovers as the related totals, its lines taken along by a delete and moved
// with a changed designation inside the save's unit of work), its entry rules and its totals. The
// header is never posted; its lines are (TBankaPRules).
class TBankaRules
{
public:
    explicit TBankaRules(TdmC &dm, std::function<TForm *()> form = {});
    ~TBankaRules();
    TBankaRules(const TBankaRules &) = delete;
    TBankaRules &operator=(const TBankaRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    static QString Caption();

    // The currency of the statement's series (empty when the series names none or is not found), and
    // whether it is not the company's own.
    QString Mena() const;
    bool IsForeign() const;

    // The parts the shared save runs inside its unit of work.
    void UpdateRelated(bool deleting, QString &context);
    void MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                        const QString &toCislo);

    // Entry rules, bound to the fields' changes.
    void DokladChange();

    // The value the default-value key proposes for a header field.
    QVariant DefaultValue(const TField &field) const;

    // Links the lines table to the statements (true when it was not linked), and unlinks it (true when
    // it was linked).
    bool RelinkBankaP();
    bool UnlinkBankaP();

    // Puts the statement into edit as the lock its lines are changed under; names the holder of a
    // refused lock.
    void LockHeader();
    // The statement's part of a line's save, inside the line's unit after the line's write: the totals of
    // its stored lines, then the shared save's related totals and the statement's write
    // (TDocumentRules::SaveAfterItems). The line's rules keep the statement's sources quiet meanwhile
    // (TItemHeaderWrite).
    void SaveHeaderFromLines();

    // Off while the rate change walks the lines: their saves leave the statement alone.
    bool LinesWalk = false;

private:
    void bind();
    QString str(const char *name) const;
    TField *field(const char *name) const;
    void setRateFromCurrency();
    void removeLines();

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
    bool m_inRule = false;
};
