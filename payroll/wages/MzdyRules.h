#pragma once

#include "ledger/DocumentModule.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDocumentRules;
class TdmM;
class TForm;
class TMzdaItemRules;
class TPayrollChecks;
class TWageCalcInputs;
class TWageItemAmounts;
struct TMzdaNavrhy;
struct TMzdaVypocet;

// The payroll module's documents on the shared save: its ledger module, its unsaved employee records,
// no posting of its own (the wages are posted by the transfer to the accounting).
TDocumentModule PayrollDocuments(TdmM &dm);

// The rules of the monthly wages and their eight item tables. A wage and its items are saved on the
// shared document save: an item's save or delete and its wage's totals (the sums of its stored items)
// are one unit of work, and so is a wage deleted with its items. A finished wage is locked: it and its
// items refuse every change. The rules take the wage calculation's item amounts and proposals from the
// caller (the calculation), and bind the tables' events while they live; the tables keep their rights
// guards afterwards.
class TMzdyRules
{
public:
    TMzdyRules(TdmM &dm, const TWageItemAmounts &amounts, const TWageCalcInputs *calc,
               std::function<TForm *()> form = {});
    ~TMzdyRules();
    TMzdyRules(const TMzdyRules &) = delete;
    TMzdyRules &operator=(const TMzdyRules &) = delete;

    TDocumentRules &Rules() const { return *m_rules; }
    // The wage's totals from its stored items followed into the wage in edit, and its part of an item's
    // save (inside the item's unit).
    void SaveHeaderFromItems();
    // The wage calculation of the current wage, run after every change of a field of the wage being
    // edited or inserted and before its save: its overwritable fields that still hold their last
    // proposals take the new ones, and its summary fields follow. A wage that is only shown is not
    // computed here (its calculated fields show it).
    TMzdaVypocet Calculate();
    // The calculation's part of the rules, for the item rules (an absence's benefit proposal).
    const TWageCalcInputs *CalcInputs() const { return m_calc; }

private:
    void bind();
    void newRecord();
    void beforeDelete();
    void beforeCancel();
    void updateRelated(bool deleting, QString &context);
    // The employee of the wage chosen or changed: a new wage is filled from the card and the standing
    // items; the change of a stored wage's employee, or a second one of a new wage, is asked first.
    void pracChanged();
    // The period changed: its warnings, and a new wage's items made again for it.
    void periodChanged(bool rokChanged);
    void refillFromZamest(const QString &prac);
    void loadName();
    // The proposals of the wage as it stands, which its fields follow during the edit that begins.
    void rememberProposals();
    // A wage of a month whose legal figures the program lacks is not stored: no tax or insurance stands
    // in for them. The record checks report it where they are shown; elsewhere the refusal does.
    void refuseMissingLaw();

    TdmM &m_dm;
    const TWageItemAmounts &m_amounts;
    const TWageCalcInputs *m_calc;
    std::function<TForm *()> m_form;
    std::unique_ptr<TPayrollChecks> m_checks;
    std::unique_ptr<TDocumentRules> m_rules;
    std::vector<std::unique_ptr<TMzdaItemRules>> m_items;
    // The employee last confirmed for the wage being edited or inserted.
    QString m_puvodniPrac;
    // Set while the rules themselves change the wage's employee back.
    bool m_restoringPrac = false;
    std::unique_ptr<TMzdaNavrhy> m_posledniNavrhy;
    bool m_calculating = false;
};
