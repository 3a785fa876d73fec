#pragma once

#include "LedgerFixture.h"

#include "ledger/DataModC.h"

#include <memory>

// The ledger fixture with the accounting module on the same company: its empty document tables, on the
// connection the ledger module uses.
class AccountingFixture : public LedgerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a row with the given text fields to a table of the company, its events left out.
    void addRow(TFTable &table, std::initializer_list<std::pair<const char *, QVariant>> values);
    int count(const QString &table);

    std::unique_ptr<TdmC> dmC;
};
