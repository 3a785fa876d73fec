#pragma once

#include "data/CheckLists.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/posting/ItemPosting.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

struct TItemUhrada;
struct TPaymentLine;
class TBankaRules;
class TDatabase;
class TdmC;
class TField;
class TForm;

// The amounts a statement line adds to the paid amounts of the receivable or payable it settles: +1
// in the record's direction, −1 against it; in the record's currency the line's amount when the record
// is kept in the statement's currency, else its amount in the other currency when the record is kept
// in that one, else nothing. A blank currency is the own one on either side.
struct TBankaPUhradaCastky
{
    double Castka = 0, Vlastni = 0;
};
TBankaPUhradaCastky BankaPUhradaCastky(const QString &pzSmer, const QString &pzMena, const QString &smerPlatby,
                                       const QString &menaRady, const QString &menaCizi, const QString &vlastniMena,
                                       double castka, double castkaCizi, double castkaVlastni);

// What of a statement line its payment of a receivable or payable reads.
struct TBankaPUhradaLine
{
    QString DoklRada, DoklCislo;
    int Klic = 0;
    QString PZRada, PZCislo, SmerPlatby, MenaCizi;
    double Castka = 0, CastkaCizi = 0, CastkaVlastni = 0;
    QDate Datum; // of the payment: the line's date, else the statement's
};
// The stored line Rada + Cislo + Klic.
TBankaPUhradaLine BankaPUhradaLineOf(TDatabase &db, const QString &rada, const QString &cislo, int klic);
// The line's payment of its record, signed and in the record's currency as BankaPUhradaCastky gives
// them (nothing for a record that is not listed), dated by the line.
TItemUhrada BankaPUhrada(TDatabase &db, const TBankaPUhradaLine &line);

// The lines of a bank statement (CBANKAP). Saving a line checks it, moves the paid amounts of the
// receivable or payable it settles, posts it, and makes its statement take the totals of its lines and
// run its part of the shared document save (series turnovers, its write), all in one unit of work with
// the line's own write; a failure anywhere leaves the line, the statement, the totals, the payments and
// the journal as they were. The statement stays in edit as a lock while a line is changed, and is not
// saved again after the commit.
class TBankaPRules
{
public:
    TBankaPRules(TdmC &dm, TBankaRules &header, std::function<TForm *()> form = {});
    ~TBankaPRules();
    TBankaPRules(const TBankaPRules &) = delete;
    TBankaPRules &operator=(const TBankaPRules &) = delete;

    static QString Caption();

    // Whether the line's date of the accounting event lies in the processed period.
    bool IsInPeriod() const;
    // The line as it was when its edit began; none for a new line.
    const std::optional<QVariantList> &OldValues() const { return m_old; }

    // The payment of the settled record inside the open unit; throws on failure.
    void UpdateBankaPRelated(bool deleting);
    // The posting hand-over of the current line inside the open unit; false after the error box.
    bool PostBankaP();
    // CastkaVlastni from Castka at the line's rate (else the statement's) per the statement's unit.
    bool RecalcBankaPCastkaVlastni(QString &message);

    // The steps bound to the table's events.
    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void AfterPost();
    void BeforeCancel();
    void AfterCancel();
    void BeforeDelete();
    void AfterDelete();

    // Entry rules.
    void CastkaKurzChange();
    void CastkaVlastniChange();
    void DruhChange();
    void VarSymChange();
    void DokladSChange();
    void DatumDphChange();
    void ZaklDphChange(bool standard);
    void ValidateField(TField &field);
    void ValidateDphField(TField &field);
    // The statement's rate changed: every line of a foreign-currency statement takes its new own amount.
    void RateChange();

    // The value the default-value key proposes for a line field.
    QVariant DefaultValue(const TField &field) const;

    // The record checks of the current line.
    bool CheckBankaPErrors(TCheckList &list, TField *field, bool full);
    bool CheckBankaPWarnings(TCheckList &list, TField *field, bool full);

    // Set when the variable-symbol picker put a designation into DokladS; the user's choice whether to
    // take the settled record's data over.
    bool PickerChosen = false;
    bool TakeOverAnswer = false;

private:
    void bind();
    void unbind();
    QString str(const char *name) const;
    double num(const char *name) const;
    TField *field(const char *name) const;
    QString header(const char *name) const;
    TBankaPUhradaLine uhradaLine(bool old) const;
    int nextKlic() const;
    bool refuseOnBusyJournal() const;
    void lockHeader();
    void beginUnit();
    void headerTotals();
    void restoreAfterFailure();
    TPaymentLine paymentLine() const;
    TItemPostingCall postingCall();

    TdmC &m_dm;
    TBankaRules &m_header;
    std::function<TForm *()> m_form;
    std::optional<QVariantList> m_old;
    bool m_lockedHere = false;
    bool m_keepHandPosting = false; // the answer asked before the unit
    TItemHeaderWrite m_headerWrite;
};
