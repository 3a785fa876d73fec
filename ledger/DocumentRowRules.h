#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

struct TFirmaDph;
class TdmL;
class TdmLsys;
class TDataSet;
class TDatabase;
class TFTable;
struct TPostingItem;

// Field rules that a document header and its items share, each acting on the current record of the
// row's table (a document or one of its items).

// The five VAT amounts of a row.
extern const char *const kRowVatAmounts[5];

// A set VAT date fills the empty VAT amounts with 0, sets the VAT flag to Zpracovat and takes the rates
// in force at the date; a cleared one empties the VAT type, amounts and rates and clears the flag.
void RowDatumDphChanged(TFTable &row, bool zpracovat);
// A typed base gives its VAT at the row's rate with the company's VAT rounding; an emptied one empties it.
void RowZaklDphChanged(const TFirmaDph &firma, TFTable &row, bool standard);
// The row's currency amount (Castka) in the own currency (CastkaVlastni) at the row's rate, rounded to
// the haléř; a failed conversion is shown in a warning box under Caption and leaves the amount.
void RowConvertToOwn(TdmL &dm, TFTable &row, const QString &mena, const QString &caption);
// The rate and units of a currency from the currency list (1 and 1 for one it does not know).
void RowSetKurz(TDatabase &db, TFTable &row, const QString &mena);

// The designation rule: Doklad split into its series and number, a used designation offered the next
// free number; in edit a changed designation is either asked about (Ask: No restores the stored one)
// or warned of. False when the rule ended by setting Doklad again (which runs it anew).
bool RowDokladChanged(TdmL &dm, TFTable &row, const QString &editRada, const QString &editCislo, const QString &caption,
                      const QString &editText, bool ask);

// The fields of a stored or current item that its posting reads, through Value(name).
TPostingItem PostingItemOf(const std::function<QVariant(const char *)> &value);

// The header of an item table while an item's save writes it: the header's part of the save runs in
// the item's unit before its commit, with the header's sources quiet, because the item table, its
// detail, would otherwise re-read itself in the middle of its own write. They hear of the header again
// once the item is stored, deleted or given up (Release), and the current item stays current.
class TItemHeaderWrite
{
public:
    TItemHeaderWrite(TFTable &header, TFTable &items);
    ~TItemHeaderWrite();
    TItemHeaderWrite(const TItemHeaderWrite &) = delete;
    TItemHeaderWrite &operator=(const TItemHeaderWrite &) = delete;

    void Save(const std::function<void()> &headerPart);
    // Opens the item's unit. The first item of a new document saves the document with it: the document takes
    // its number in this unit (takeNumber), before the item is written under the key fields it then copies,
    // so that an item never lands under a number another station's document holds.
    void BeginItemUnit(const std::function<void()> &takeNumber, std::initializer_list<const char *> keyFields);
    void Release();

private:
    TFTable &m_header;
    TFTable &m_items;
    bool m_quiet = false;
};

// Puts the header of an item being changed into edit, which locks it against other stations until the
// item's unit saves it or the item's change is cancelled; a lock held by another user is refused with
// the box naming that user (other errors pass on).
void LockItemHeader(TFTable &header, const QString &caption);

// Binds the typed-value check of the named fields: a value that the error check (ErrorCheck(list,
// field)) finds wrong is refused with the list of errors under Caption; warnings wait for the save.
void BindTypedValueChecks(TFTable &row, std::initializer_list<const char *> fields, const QString &caption,
                          std::function<bool(TCheckList &, TField *)> errorCheck);

// The next key of an item table from the table's key generator in the company's system module Lsys; a
// tool working on the tables without that module (Lsys null) numbers past the highest key.
int NextItemKey(TDatabase &db, TFTable &items, TdmLsys *lsys);

// Binds an item rule object's guards and defaults to the item table's record events.
template <class TItemTable, class TItemRules>
void BindItemRecordEvents(TItemTable &items, TItemRules &rules)
{
    items.BeforeInsert = [&rules](TDataSet &) { rules.BeforeInsert(); };
    items.OnNewRecord = [&rules](TDataSet &) { rules.NewRecord(); };
    items.BeforeEdit = [&rules](TDataSet &) { rules.BeforeEdit(); };
    items.BeforePost = [&rules](TDataSet &) { rules.BeforePost(); };
    items.BeforeDelete = [&rules](TDataSet &) { rules.BeforeDelete(); };
}

// A row whose journal lines were changed by hand (Uctovano "R") refuses its delete with a warning
// under Caption.
void RefuseHandPostedDelete(const TDataSet &row, const QString &caption);

// A related update that failed: the error box under Caption names the table and the reason and points
// to data maintenance; the step aborts.
[[noreturn]] void AbortUpdateFailed(const QString &caption, const QString &table, const QString &reason);

// Binds each rule to the change of its field of the row.
void BindFieldChanges(TFTable &row, std::initializer_list<std::pair<const char *, std::function<void()>>> rules);

// Unbinds every field rule and record event a rule object bound to the table.
void UnbindRowRules(TFTable &table);
