#pragma once

#include "ListsFixture.h"

#include "ledger/DataModC.h"

#include <memory>

// The accounting module on the company folders under Root, beside the ledger module, its tables made
// empty first; its save and delete questions are off.
std::unique_ptr<TdmC> ConnectAccounting(const TDataModuleContext &context, TdmL &dmL, const QString &root);

// The ledger fixture, with the program-wide module beside it, and the accounting module on the same
// company: its empty document tables, on the connection the ledger module uses.
class AccountingFixture : public ListsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<FolderImagePart> startingImage() override;

    // Appends a row with the given text fields to a table of the company, its events left out.
    void addRow(TFTable &table, std::initializer_list<std::pair<const char *, QVariant>> values);
    using ListsFixture::count;
    int count(const QString &table);
    // Every row of a table (or of a parenthesised query with an alias) as text, sorted, for a
    // before-and-after comparison.
    QStringList tableRows(const QString &table);
    // The chart's stored turnovers equal those a rebuild from the journal gives, and no unit of work
    // is left open.
    void expectChartMatchesJournal();
    // Cancels the tables left in edit or insert by a failed test step (items before their header).
    static void cancelPending(std::initializer_list<TFTable *> tables);

    // Accounts of the chart, each of three characters synthetic with analytics, the others analytic.
    void addAccounts(std::initializer_list<const char *> accounts, const QString &typUctu = QStringLiteral("A"));
    // A posting kind with its direction and accounts, named after itself unless a name is given.
    void addKind(const QString &druh, const QString &smer, const QString &md, const QString &d,
                 const QString &nazev = {});

    std::unique_ptr<TdmC> dmC;
};
