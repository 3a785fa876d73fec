#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDatabase;
struct TPostingSettings;

// Re-posting: one account replaced by another in every record of every agenda, list and setting that
// holds accounts (the chart itself keeps both), then the chart's balances rebuilt from the journal.

struct TUcetField
{
    QString Table;
    QString Field;
};

// The account fields re-posting rewrites, in their order: ledger, accounting documents, stock and
// invoicing, payroll.
const std::vector<TUcetField> &PreuctovaniFields();
// The distinct tables of those fields in the order of their first field.
QStringList PreuctovaniTables();

struct TPreuctovaniResult
{
    bool Done = false;
    QString Message; // the information on success, else the refusal or the failure
};

// Called with the tables that hold the source account before anything changes; it throws (or aborts)
// when the user may not rewrite them.
using TPreuctovaniRights = std::function<void(const QStringList &tables)>;

// The whole re-posting as one unit of work: nothing changes when a journal line of the source account
// lies outside the processed period or in a locked VAT period, when the rights are refused, or when any
// statement or the rebuild fails. Tables of modules the company does not have are passed over.
TPreuctovaniResult Preuctovat(TDatabase &db, const TPostingSettings &settings, const QString &zUctu,
                              const QString &naUcet, const TPreuctovaniRights &rights = {});
