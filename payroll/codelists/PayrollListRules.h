#pragma once

#include <QString>

#include <memory>
#include <vector>

class TdmM;
class TFTable;
class TPayrollChecks;

// The rules of the payroll parameters, code lists and attendance while the company's tables are open:
// the lists with a rule set are checked before a save, an insurer's code the address book knows brings the insurer's address
// and bank data and its postcode the town, and a new attendance row takes its key; the parameters stay one row
// and the posting rows their given set, changed with the settings right only. The tables keep their
// rights guards.
class TPayrollListRules
{
public:
    explicit TPayrollListRules(TdmM &dm);
    ~TPayrollListRules();
    TPayrollListRules(const TPayrollListRules &) = delete;
    TPayrollListRules &operator=(const TPayrollListRules &) = delete;

private:
    void bind();
    void bindParameters();
    void checkBeforePost(TFTable &table, const QString &caption);
    void pojistovnaChanged();
    void pscChanged();

    TdmM &m_dm;
    std::unique_ptr<TPayrollChecks> m_checks;
    struct TKept;
    std::vector<TKept> m_kept;
};
