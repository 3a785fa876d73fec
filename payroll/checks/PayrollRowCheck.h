#pragma once

#include "ledger/RowCheck.h"

#include <QString>

class TdmL;
class TdmM;
class TWageCalcInputs;

// One pass of a payroll rule set over the current record of its table: the shapes its rules share and
// the look-ups they read other records through. No look-up moves a data set: code lists are asked by a
// bound query, single fields of other records by the payroll look-ups.
class TPayrollRowCheck : public TRowCheck
{
public:
    TPayrollRowCheck(TdmM &dm, const TWageCalcInputs *calc, TFTable &row, TCheckList &list, TField *field);

    TdmM &dm() const { return m_dm; }
    // The field the check was asked about; null for the whole record.
    TField *argument() const { return m_field; }
    // The wage calculation's part; throws when the caller gave none.
    const TWageCalcInputs &calc() const;
    // The ledger's lists of the company.
    TdmL &ledger() const;

    QString trimmed(const char *name) const { return s(name).trimmed(); }
    int i(const char *name) const;
    bool flag(const char *name) const;
    bool hasDate(const char *name) const;
    QDate date(const char *name) const;

    void addOn(const QString &text, TField *on);
    void addWithoutField(const QString &text) { addOn(text, nullptr); }
    // A field the table may lack (a calculated field of the wage calculation): asked about only by its
    // own check, and a message on it carries it when the table has it.
    bool forOptional(const char *name) const;
    void addOptional(const QString &text, const char *name);

    // Required: the field's trimmed text is empty.
    void required(const char *name, const QString &text);
    void requiredPrac() { required("Prac", QStringLiteral("Nezadané označení pracovníka. Zadejte zkratku.")); }
    // Digits: each payment symbol named holds nothing but digits.
    void symbol(const char *name);
    void symbols(const char *first, const char *second, const char *third);
    // In list: a code given is a key of the table (searched by its bound value); an empty code passes.
    bool inTable(TTable &table, const char *key, const QString &value) const;
    void inList(const char *name, TTable &table, const char *key, const QString &text);
    // Posting kind, Account in chart (double-entry books only), Bank account, Bank code.
    void druh();
    void ucty();
    void bankAccount();
    void bankCode();
    // An item of a wage typed before the wage has a key.
    void klicMzdy();

private:
    TdmM &m_dm;
    const TWageCalcInputs *m_calc;
    TField *m_field;
};

// Whether the type of a wage component is wrong for its kind: supplements ("P") allow P and C,
// compensations ("N") D, P, S and O, other components ("S") P, O and S, absences ("A") N, O, C, M, P, V,
// D, U, E and R. False for any other kind.
bool IsChybnyTypP(const QString &druh, const QString &typ);
bool IsChybnyTypN(const QString &druh, const QString &typ);
bool IsChybnyTypS(const QString &druh, const QString &typ);
bool IsChybnyTypA(const QString &druh, const QString &typ);

// The kind of a wage component and its type for the kind (for the whole record or the kind only), the
// message of a wrong absence type given: the code list and the standing components name different nine
// of the ten types.
void CheckKindAndType(TPayrollRowCheck &c, const QString &absenceTypes);

// The kind of a non-taxable part of the tax base: one of sixteen letters.
void CheckNezdCTyp(TPayrollRowCheck &c);

// The days of the month; 0 for a month outside 1 to 12 or a year below 1.
int DaysOfMonth(int rok, int mesic);
// A number as the messages show it: two decimals with the workstation's separators.
QString FormatN(double value);
