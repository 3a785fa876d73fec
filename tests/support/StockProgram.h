#pragma once

#include "tests/support/TestProgramRoot.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class ScriptedMessages;
class TdmL;
class TdmS;

// The program on a fresh root with every module registered and a new company of a kind open, made as the
// new-company wizard makes it.
class StockProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Runs Body with the company open; the company is closed afterwards.
    void inCompany(const char *typ, const std::function<void()> &body);
    // Another company of the kind, made while the program runs; its id.
    int newCompany(const QString &name, const char *typ);
    // Opens the company by its id, closing the one open.
    void openCompany(int id);

    static TdmS &dmS();
    static TdmL &dmL();

public:
    // The invoices' posting kinds per item type that a new company's stock parameters give, taken out, for
    // tests of invoice rules that an item's kind would otherwise fill.
    static void withoutPostingKinds();

protected:

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path(), TestProgramRoot::Database::Later};
    ScriptedMessages *messages = nullptr;
    int firmaId = 0;

private:
    bool programRun = false; // the program has run on the root
};
