#pragma once

#include "data/CheckLists.h"
#include "platform/sys/Registry.h"

class TBoFirma;
class TBoUser;
class TdmAbs;
enum class TCompanyModule;
class TDataSet;
class TdmLsys;
class TFTable;

// What the rules of the company modules read of the run they work in: the open company (its identity
// and kind of books), the logged-on user with the user's rights, and the program-wide module's parts
// they look up. The data modules hand it to their rules. Each part is asked when a rule runs, because
// the company and the user change while the modules live (a switch, a logon) and a rule may write back
// to the company's own object. The shell fills it where it makes the modules; a test fills only the
// parts its rules read.
class TCompanyContext
{
public:
    // The open company; nullptr while none is open.
    TSlot<TBoFirma *()> OpenFirma{"TCompanyContext::OpenFirma"};
    // The logged-on user.
    TSlot<const TBoUser &()> User{"TCompanyContext::User"};
    // The program-wide list of banks; nullptr while the program data are not connected.
    TSlot<TFTable *()> Banky{"TCompanyContext::Banky"};
    // The open company's system module (memos, key generators); nullptr while there is none.
    TSlot<TdmLsys *()> Lsys{"TCompanyContext::Lsys"};
    // Another module of the open company (the ledger's lists a payroll rule looks up); nullptr while this
    // program has no such module.
    TSlot<TdmAbs *(TCompanyModule)> Module{"TCompanyContext::Module"};

    bool IsFirmaOpen() const { return OpenFirma() != nullptr; }
    // The open company; throws when none is open, since a rule that needs one runs only with one.
    TBoFirma &Firma() const;

    // The open company's kind of books and standing; each false while none is open.
    bool IsPU() const;
    bool IsJU() const;
    bool IsDomacnost() const;
    bool IsTypC() const;
    bool IsSlovensko() const;
    bool PlatDPH() const;

    // The user's rights in the open company. The Require… calls return when the user may; otherwise
    // they show the refusal and abort silently.
    bool HasRight(int entityId, int rightId) const;
    void RequireAppend(int entityId) const;
    void RequireEdit(int entityId, const TDataSet &dataSet) const;
    void RequireFull(int entityId) const;

    // The lists a record check of these rules fills and then shows or stores: one set for the run, as
    // one check runs at a time and its findings are read right after it.
    TCheckLists &CheckLists() const { return m_checkLists; }

private:
    mutable TCheckLists m_checkLists;
};

// Guards the table's writes by the user's rights on the entity: adding, editing a record, deleting.
// The context must outlive the table's events.
void GuardByRights(const TCompanyContext &company, TFTable &table, int entityId);

// Points the context at the open company of the company objects and at the user of this run, each asked
// when a rule runs, so that a later switch or logon is followed. The program-wide module's parts are
// bound with that module (BindProgramWideModule).
void BindRunObjects(TCompanyContext &context);
