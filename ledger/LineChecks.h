#pragma once

#include "ledger/LineCheckProfile.h"
#include "ledger/RowCheck.h"

#include "data/CheckLists.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TBoFirma;
class TDatabase;
class TdmL;
class TField;

// One pass of a record check over a payment line (a document row with a posting kind, accounts or a
// cash-book column and VAT data), with the lookups its rows need.
class TLineCheck : public TRowCheck
{
public:
    TLineCheck(TDatabase &db, TFTable &line, TCheckList &list, TField *field, bool full);

    bool hasDatumDph() const;
    QDate datumDph() const;
    bool full() const { return m_full; }

    QVariant lookup(const QString &sql, const QVariantList &params = {}) const;
    // A column of the line's posting kind in LDRUHY; null when the kind is not listed.
    QVariant kind(const char *column) const;
    bool kindExists() const;

private:
    TDatabase &m_db;
    bool m_full;
};

// A pass over an item of a summary document, with the document at hand for what the item takes from it.
class TItemCheck : public TLineCheck
{
public:
    TItemCheck(TDatabase &db, TFTable &item, TFTable &document, TCheckList &list, TField *field, bool full);

    QString header(const char *name) const;

private:
    TFTable &m_document;
};

// The books the company keeps, as the rows of a line need them.
struct TBooks
{
    bool DoubleEntry = true;
    bool Household = false;
};
TBooks BooksOf(const TBoFirma &firma);

// The rows shared by the payment lines of the agendas; a profile says where the agendas differ.
// The posting right (mode "A" without it), for the whole record being changed.
void CheckPostingRight(TLineCheck &c, const TLineCheckProfile &profile, bool mayPost);
// The posting date of an item that posts itself.
void CheckItemPostingDate(TLineCheck &c);
// The designation's series while the agenda's form is open: its navigator's series while the line
// follows it, else any series of the agenda.
void CheckSeriesOfForm(TLineCheck &c, TdmL &dmL, const TLineCheckProfile &profile, bool formOpen);
void CheckDruhExists(TLineCheck &c);
void CheckZpusobUctovani(TLineCheck &c, const TLineCheckProfile &profile);
// The direction itself and against the posting kind's (not for a credit note, which turns it over).
void CheckSmerPlatby(TLineCheck &c, const TLineCheckProfile &profile, const TBooks &books);
// Double entry: the accounts (required when the line posts itself), each listed in the chart and analytic
// where the chart has analytics. Single entry: the cash-book column follows the kind and is listed
// (household: the group of incomes and expenses).
void CheckUctyOrSloupec(TLineCheck &c, const TLineCheckProfile &profile, const TBooks &books);
// The VAT rows of the whole record: date, type and amounts agree, and the supply suits the direction
// (the row's own, or for an item its document's direction and paid type).
void CheckVatErrors(TLineCheck &c);
void CheckVatErrors(TLineCheck &c, const QString &smer, const QString &typDokladuS);

// Warnings. The rates of the row against those in force at its VAT date.
void CheckVatRates(TLineCheck &c);
// The VAT against its base at either rate (Platba: a payout), and the VAT amounts its type allows.
void CheckVatAgainstBases(TLineCheck &c, TdmL &dmL, bool platba);
// The posting kind's VAT rule (unless the row pays an advance invoice, type P or Z, of the receivables).
void CheckKindVat(TLineCheck &c, TdmL &dmL);
// The VAT flag of a payment: set on a payment of a receivable or payable that is no advance; against the
// VAT date on a row that pays nothing (Summary: a summary document, whose flag follows its items, is not
// judged).
void CheckPaymentVatFlag(TLineCheck &c, bool summary);
// The VAT warnings of a whole voucher or internal document, in this order: the rates, the kind's VAT rule,
// the VAT against its bases, the VAT flag (not judged on a summary document) and the total below the VAT.
void CheckDocumentVatWarnings(TLineCheck &c, TdmL &dmL);
// A total (the named amount field) below the row's VAT.
void CheckTotalBelowVat(TLineCheck &c, const char *amount);
// The amount against the sum of the row's bases, VAT and the part without VAT (with the amount typed or
// for the whole record), told on the field On.
void CheckTotalMatches(TLineCheck &c, const char *on);
// A line of a series in a foreign currency without its amount in that currency.
void CheckForeignAmount(TLineCheck &c, bool foreign);
// A line being changed with the named amount zero.
void CheckZeroAmount(TLineCheck &c, const TLineCheckProfile &profile, const char *amount);
// An item of a summary document: its VAT warnings (rates, the VAT rule of its document's kind, the VAT
// against its bases with its document's direction), and those of a whole save (its total against its
// bases, automatic posting both in it and in its document, a zero amount).
void CheckItemVatWarnings(TItemCheck &c, TdmL &dmL);
void CheckItemSaveWarnings(TItemCheck &c, const TLineCheckProfile &profile);
