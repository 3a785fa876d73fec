#pragma once

#include "payroll/wages/HolidayAccount.h"

#include "ledger/DocumentRowRules.h"

#include <QString>

#include <functional>
#include <optional>

class TdmM;
class TForm;
class TFTable;
class TMzdyRules;
class TPayrollChecks;
class TField;

// The rules of one item table of the monthly wage: the lock of a finished wage, the rights, the key and
// the wage's key of a new item, the checks before saving, and the save or delete of the item in one unit
// of work with its wage, whose totals then follow its stored items.
class TMzdaItemRules
{
public:
    using TCheck = bool (TPayrollChecks::*)(TCheckList &, TField *) const;

    TMzdaItemRules(TdmM &dm, TMzdyRules &header, TFTable &items, QString caption, TCheck errors, TCheck warnings,
                   const TPayrollChecks &checks, std::function<TForm *()> form);
    ~TMzdaItemRules();
    TMzdaItemRules(const TMzdaItemRules &) = delete;
    TMzdaItemRules &operator=(const TMzdaItemRules &) = delete;

    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

private:
    void bind();
    bool takesComponentType() const;
    void skladbaChanged();
    void nahrTypChanged();
    void lockHeader();
    void saveHeader();
    void afterWrite();
    void afterCancel();
    void restoreAfterFailure();
    bool isNahr() const;
    void moveHolidayAccount(bool deleting);
    bool isNeodpr() const;
    // An absence's amount follows its sickness-benefit proposal while it still holds the last one.
    void followNeodprProposal();
    double neodprProposal() const;

    TdmM &m_dm;
    TMzdyRules &m_header;
    TFTable &m_items;
    QString m_caption;
    TCheck m_errors, m_warnings;
    const TPayrollChecks &m_checks;
    std::function<TForm *()> m_form;
    TItemHeaderWrite m_headerWrite;
    // The holiday days of the compensation being changed as it was stored; none for a new one.
    std::optional<TNahrDays> m_nahrBefore;
    // The absence's benefit proposal when its edit began (0 for a new absence).
    double m_lastNeodprProposal = 0;
};
