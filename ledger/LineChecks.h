#pragma once

#include "data/CheckLists.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TDatabase;
class TDataSet;
class TField;

// One pass of a record check over a payment line (a document row with a posting kind, accounts or a
// cash-book column and VAT data): which rows run for the field asked about, the lookups, and the list
// the entries go to. Field null checks the whole record.
class TLineCheck
{
public:
    TLineCheck(TDatabase &db, TDataSet &line, TCheckList &list, TField *field, bool full);

    TField *f(const char *name) const;
    QString s(const char *name) const;
    double n(const char *name) const;
    bool hasDatumDph() const;
    QDate datumDph() const;

    bool record() const { return m_field == nullptr; }
    bool forField(const char *name) const;
    bool full() const { return m_full; }
    bool editing() const;

    QVariant lookup(const QString &sql, const QVariantList &params = {}) const;
    // A column of the line's posting kind in LDRUHY; null when the kind is not listed.
    QVariant kind(const char *column) const;
    bool kindExists() const;

    void add(const QString &text, const char *on);
    void required(const char *name);
    bool added() const { return m_added > 0; }
    TCheckList &list() { return m_list; }
    int &count() { return m_added; }

private:
    TDatabase &m_db;
    TDataSet &m_line;
    TCheckList &m_list;
    TField *m_field;
    bool m_full;
    int m_added = 0;
};

// The rows shared by the payment lines of the agendas.
void CheckDigitsOnly(TLineCheck &c, const char *name);
void CheckDruhExists(TLineCheck &c);
void CheckSmerPlatby(TLineCheck &c);
void CheckZpusobUctovani(TLineCheck &c, const QString &allowed);
// An account typed into UcetMD or UcetD: listed in the chart, and analytic where the chart has them.
void CheckUcet(TLineCheck &c, const char *name);
// Single entry: the column follows the kind and is listed (household: the group of incomes and expenses).
void CheckSloupec(TLineCheck &c, bool household);
// The VAT rows of the whole record: date, type and amounts agree, and the supply suits the direction.
void CheckVatErrors(TLineCheck &c);
