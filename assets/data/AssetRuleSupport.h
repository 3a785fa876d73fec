#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

class TdmJ;
class TDataSet;
class TField;
class TFTable;

// What the rules of every asset table share: the record check before a store, the account rule, the
// posting kinds that fill their accounts, the lock of a detail's parent and the names of codes.

using TAssetCheck = std::function<bool(TCheckList &, TField *)>;

// The whole record's check before it is stored: the error and the warning part, both always; the
// findings are shown under Caption unless a cascaded update runs, and errors (or the user's choice to
// correct a warning) refuse the store silently.
void CheckAssetBeforeStore(const QString &caption, const TAssetCheck &errors, const TAssetCheck &warnings);

// The required-field rule: an empty text or date adds the error (or warning) text naming the field.
bool RequireAssetField(TField &field, TCheckList &list, bool warning);

// A posting account of a double-entry company must be in the chart of accounts and, when it has
// analytic accounts, be one of them. False when it added an error.
bool CheckMajetekUcet(TdmJ &dm, TField &field, TCheckList &list);

// The type of a register row must be one of Types: else the type message naming the value (field Typ or
// the whole row).
void CheckAssetTyp(TFTable &row, TCheckList &list, TField *field, std::initializer_list<const char *> types);
// The account rule over the row's six posting accounts (the one checked field, or all for the whole row),
// in double-entry books only.
void CheckAssetAccounts(TdmJ &dm, TFTable &row, TCheckList &list, TField *field);
// The names a register row shows of its codes: type, partner, classification, workplace.
void CalcAssetNames(TdmJ &dm, TDataSet &row);

// A posting kind typed into Kind fills the row's debit and credit accounts with the kind's non-empty
// ones (double-entry companies only; an unknown kind changes nothing).
void BindDruhAccounts(TdmJ &dm, TFTable &table, const char *kind, const char *debit, const char *credit);

// Puts the parent of a detail being changed into edit under this station's record lock; a parent held by
// another user refuses the detail's change with the box under Caption naming that user. A new parent is
// stored first through its own rules. The detail keeps its current record.
void LockAssetParent(TFTable &parent, TFTable &detail, const QString &caption);
// Ends the parent's edit that a detail's change began: changes typed into the parent meanwhile are
// stored through its own rules, an untouched parent is let go; it shows its stored totals again and
// the detail stays on its record.
void ReleaseAssetParent(TFTable &parent, TFTable &detail);

// The name of a classification code (JKLASIF), read past the list's link and filter; empty when missing.
QString GetMajKlasifikaceNazev(TdmJ &dm, const QString &klasifikace);
// The partner's informative name, a workplace's name, an employee's full name; empty when the module
// that keeps them is missing.
QString AssetFirmaNazev(TdmJ &dm, const QString &firma);
QString AssetPracovisteNazev(TdmJ &dm, const QString &pracoviste);
QString AssetPracovnikNazev(TdmJ &dm, const QString &pracovnik);

// The six posting accounts of an asset card, in the order the checks take them.
extern const char *const kAssetAccounts[6];

// The rules a detail of a register row shares with the others (the items, improvements and depreciation
// of a long-term asset under entity 8010, the instalments and tax costs of a leased asset under 8030):
// each change asks the entity's right and holds the parent under this station's record lock; a save is
// refused on the detail's check errors; the detail's write or delete, the parent's totals rebuilt from
// its stored details (Rebuild) and the parent's row hold are one unit of work; the end of the detail's
// change releases the parent.
struct TAssetDetail
{
    TFTable &Parent;
    int Entity;
    QString Caption;
    TAssetCheck Errors;
    std::function<void(const QString &invCislo)> Rebuild;
};
void HookAssetDetail(TdmJ &dm, TFTable &detail, const TAssetDetail &rules);

// The delete of a register row opens its unit of work and deletes the row's details in it, table by
// table; a table that cannot be emptied undoes the unit and refuses the delete with its own message
// under Caption, so the row and all its details stay.
struct TDetailDelete
{
    TFTable *Table;
    const char *Message;
};
void DeleteAssetDetails(TdmJ &dm, TFTable &parent, const QString &caption, std::initializer_list<TDetailDelete> details);

// A date field's day, invalid when empty.
QDate AssetDate(const TDataSet &row, const char *field);
