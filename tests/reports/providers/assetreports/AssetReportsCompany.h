#pragma once

#include "tests/support/TestProgramRoot.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class ScriptedMessages;
class TdmJ;

// The program with every module and the asset company open, copied from one made once per test program:
// a double-entry company whose registers hold
// - DM001 "Dodávka Ford Transit": placed 15.4.2005, group 2, tax and accounting price 600 000, centre
//   DOP, classification 34.10; tax depreciation 66 000 (2005) and 133 500 (2006) applied, 144 625 (2007)
//   planned; accounting depreciation 90 000 (2005) and 120 000 (2006); in its third year (30.6.2007)
//   the improvement "Chladicí box" 50 000 included in the price;
// - DM002 "Soustruh SU 50": placed 1.2.2006, group 2, price 240 000, centre VYR, deduction 15 % in 2006;
//   tax depreciation 26 400 (2006) applied;
// - DM003 "Osobní automobil Škoda": placed 20.1.2005, disposed 30.9.2006, group 2, price 400 000, centre
//   DOP, deduction 10 % in 2005;
// - DM004 "Kompresor": placed 1.5.2006, group 1, price 80 000, centre VYR, with a tax depreciation row of
//   31.12.2005, before its placement;
// - small assets DR001 "Notebook" (25 000 × 1, placed 1.3.2006, centre VYR), DR002 "Tiskárna" (8 000 × 2,
//   placed 1.6.2005, disposed 31.8.2006, centre DOP) and DR003 "Skříň" (3 000, placed 1.7.2006, centre VYR)
//   of the unknown type X and without its acquisition date;
// - the leased asset LE001 "Dodávka Iveco" with three instalments of 20 000 + VAT 3 800 + financing 1 000
//   + its VAT 190 on 15.1., 15.2. and 15.3.2006 (an advance of 5 000 on the first) and its tax cost of
//   240 000 on 31.12.2006; LE002 "Traktor Zetor", not placed, with a tax cost of 1 000 without its date.
class AssetReportsProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Runs Body with the asset company open; the company is closed afterwards.
    void inAssetCompany(const std::function<void()> &body);

    static TdmJ &dmJ();

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path(), TestProgramRoot::Database::Later};
    ScriptedMessages *messages = nullptr;
    int firmaId = 0;
};
