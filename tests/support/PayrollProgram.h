#pragma once

#include "tests/support/TestProgramRoot.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>

class ScriptedMessages;
class TdmM;

// The killed station of a payroll kill test, run as a child test: the program on Root with company Firma
// open; Prepare readies what the passes need and answers one pass, which then runs over and over, each
// a pass the parent may kill inside, until the child is killed. Tells the parent "running" before the
// first pass, or "failed" with the reason when the company does not open.
void RunPayrollPassesUntilKilled(const QString &root, int firma,
                                 const std::function<std::function<void()>(TdmM &)> &prepare);
class TFTable;

// The program on a fresh root with the ledger, stock and payroll registered and a company of a kind open,
// copied from one made once per test program as the new-company wizard makes it.
class PayrollProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Runs Body with the company open; the company is closed afterwards.
    void inCompany(const char *typ, const std::function<void()> &body);
    // Closes the open company and opens it again.
    void reopenCompany();

    static TdmM &dmM();
    // The modules the program runs with here, for a run of the program of the test's own.
    static void registerModules();
    static void unregisterModules();
    // Writes a row straight into a payroll table (Columns "A, B", their values bound), past its rules.
    static void insert(TdmM &dm, TFTable &table, const QString &columns, const QVariantList &values);

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path(), TestProgramRoot::Database::Later};
    ScriptedMessages *messages = nullptr;
    int firmaId = 0;
};
