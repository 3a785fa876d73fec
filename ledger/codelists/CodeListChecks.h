#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

#include <functional>

class TCompanyContext;
class TField;
class TTable;

// The way every ledger code list checks its records: the rules fill the run's check lists, a field
// being typed is refused on an error, and a record is checked before it is stored, with the findings
// shown on the list's own form or on the company settings dialog.

// Clears the run's check lists and runs the rules into them; true when any list received an entry.
bool RunRecordCheck(const TCompanyContext &company, const std::function<void(TCheckLists &)> &rules);

// The whole-record check before a store: true when the store must be refused. Nothing is shown (and the
// store goes on) while a cascaded update runs or when neither the form of FormClass nor the company
// settings dialog is open.
bool RefuseAfterRecordCheck(const TCompanyContext &company, const QString &formClass, const QString &caption,
                            const std::function<void(TCheckLists &)> &rules);

// The check of one field being typed: its errors are listed under Caption and the change is refused
// (silently). Runs only while the record is edited and the field's text is not empty.
void ValidateTypedField(const TCompanyContext &company, TField &field, const QString &caption,
                        const std::function<void(TCheckLists &)> &rules);

// The two warning questions of a changed key and of a deleted record; true when the user keeps the old
// state (answers Yes).
bool AskKeepKey(const QString &caption);
bool AskKeepRecord(const QString &caption);

// True when the table holds a row whose Field equals Value (bound, no cursor moved).
bool CodeExists(TTable &table, const QString &field, const QString &value);
// One column of the stored row whose Field equals Value; null when there is none.
QVariant CodeValue(TTable &table, const QString &field, const QString &value, const QString &result);
