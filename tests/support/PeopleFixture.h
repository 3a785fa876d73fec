#pragma once

#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Creates a table Name (Kod I primary, Nazev A30, index ixNazev) in the data folder of Db and fills
// it with Rows rows.
void CreateSmallTable(TDatabase &db, const QString &name, int rows);

// A data folder with one small table of people, open as a table.
class PeopleFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
};
