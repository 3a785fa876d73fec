#pragma once

#include "data/PrgParam.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TDatabase;

// Shared data in a temporary root with the user and session tables, the access tree of an installation
// of firms, and the user of this run as the program creates it.
class UsersFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The connection of the program-wide shared folder, for looking at the stored rows.
    TDatabase &Shared();
    int CountRows(const QString &table, const QString &where = QString());

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
};
