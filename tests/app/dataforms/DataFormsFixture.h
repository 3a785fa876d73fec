#pragma once

#include "tests/support/ShellFixture.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

#include <memory>
#include <vector>

// The main window with a data folder of small tables for the agenda windows of the tests.
class DataFormsFixture : public MainFormFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new table of the data folder; Fields as "Name:Code" pairs, the first is the primary key.
    // The fixture owns it and frees it after the windows and before the data folder.
    TFTable *makeTable(const QString &name, const QStringList &fields);
    void addRow(TFTable &table, const QVariantList &values);
    // The banks code list (Kod A4, Nazev A40, Swift A11) with the first Count of 0100 Komerční banka,
    // 0300 ČSOB and 0800 Česká spořitelna, on its first record.
    TFTable *makeBanky(int count);

    std::unique_ptr<TDatabase> db;
    std::vector<std::unique_ptr<TFTable>> tables;
};
