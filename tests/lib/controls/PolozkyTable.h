#pragma once

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

#include "tests/support/ScriptedMessages.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// The names of Polozky's own fields, and of the further field Hotovo several tests add.
inline const QString Kod = QStringLiteral("Kod");
inline const QString Nazev = QStringLiteral("Nazev");
inline const QString Hotovo = QStringLiteral("Hotovo");

// Creates Polozky: Kod I (primary key), Nazev A20, then the further fields (name, type code).
void CreatePolozky(TDatabase *db, std::initializer_list<std::pair<QString, QString>> further = {});

// Opens Polozky asking nothing on post or delete, appends records Kod 1..rows named "P<n>" (fill sets the
// further fields of record n) and stands on the first.
std::unique_ptr<TFTable> OpenPolozky(TDatabase *db, int rows, const std::function<void(TFTable &, int)> &fill = {});

// A data folder in a temporary directory, with the places for Polozky and its data source.
class PolozkyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> table;
    std::unique_ptr<TDataSource> source;
};
