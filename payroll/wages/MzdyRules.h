#pragma once

#include "ledger/DocumentModule.h"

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

private:
    void bind();
    void newRecord();
    void beforeDelete();
    void updateRelated(bool deleting, QString &context);

    TdmM &m_dm;
    const TWageItemAmounts &m_amounts;
    const TWageCalcInputs *m_calc;
    std::function<TForm *()> m_form;
    std::unique_ptr<TPayrollChecks> m_checks;
    std::unique_ptr<TDocumentRules> m_rules;
    std::vector<std::unique_ptr<TMzdaItemRules>> m_items;
};
