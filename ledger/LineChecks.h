#pragma once

#include "ledger/RowCheck.h"

#include "data/CheckLists.h"

#include <QDate>
#include <QString>
#include <QVariant>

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
    bool editing() const { return changing(); }

    QVariant lookup(const QString &sql, const QVariantList &params = {}) const;
    // A column of the line's posting kind in LDRUHY; null when the kind is not listed.
    QVariant kind(const char *column) const;
    bool kindExists() const;

private:
    TDatabase &m_db;
    bool m_full;
};

// The rows shared by the payment lines of the agendas.
void CheckDruhExists(TLineCheck &c);
void CheckSmerPlatby(TLineCheck &c);
void CheckZpusobUctovani(TLineCheck &c, const QString &allowed);
// An account typed into UcetMD or UcetD: listed in the chart, and analytic where the chart has them.
void CheckUcet(TLineCheck &c, const char *name);
// Single entry: the column follows the kind and is listed (household: the group of incomes and expenses).
void CheckSloupec(TLineCheck &c, bool household);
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
// A total (the named amount field) below the row's VAT.
void CheckTotalBelowVat(TLineCheck &c, const char *amount);
// The amount against the sum of the row's bases, VAT and the part without VAT; a foreign VAT type is
// not judged.
bool IsTotalMismatch(TLineCheck &c, double amount);
