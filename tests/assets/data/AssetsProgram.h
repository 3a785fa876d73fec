#pragma once

#include "tests/support/TestProgramRoot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class ScriptedMessages;
class TdmJ;
class TDataSet;
class TField;
class TFTable;

// The program on a fresh root with the ledger, payroll and the assets registered and a company of a kind
// open, copied from one made once per test program as the new-company wizard makes it.
class AssetsProgram : public testing::Test
{
public:
    // The modules of the program these tests run, for a child process as well.
    static void registerModules();
    static void unregisterModules();

protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Runs Body with the company open; the company is closed afterwards.
    void inCompany(const char *typ, const std::function<void()> &body);
    // Closes the open company and opens it again.
    void reopenCompany();

    static TdmJ &dmJ();

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages *messages = nullptr;
    int firmaId = 0;
};

// A field of the row by its Latin-1 name.
TField &f(TDataSet &t, const char *name);
// The stored rows of the asset InvCislo in Table, and a column of its first one.
int rows(TdmJ &dm, TFTable &table, const QString &invCislo);
QVariant stored(TdmJ &dm, TFTable &table, const QString &invCislo, const char *column);
