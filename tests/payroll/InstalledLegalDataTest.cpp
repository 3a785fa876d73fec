#include "payroll/calc/PayrollLegal.h"
#include "tests/support/PayrollProgram.h"

namespace {

class InstalledLegalData : public PayrollProgram
{};

// A wage reads its month's figures, the January ones and every band of its year from the tables a new
// installation has, and what a month lacks is named from the same tables.
TEST_F(InstalledLegalData, AWageReadsTheFiguresOfItsMonth)
{
    inCompany("P", [&] {
        const TMzdyZakon law = LoadMzdyZakon(2006, 8);
        EXPECT_EQ(law.Mesic.Value(QStringLiteral("ZDRMinZaklad")), 7955);
        EXPECT_EQ(law.Leden.Value(QStringLiteral("ZDRMinZaklad")), 7570);
        EXPECT_EQ(law.Mesic.Value(QStringLiteral("NDMax1")), 510);
        ASSERT_EQ(law.Pasma.size(), 4u);
        EXPECT_EQ(law.Pasma.front().Dan, 12);
        EXPECT_EQ(law.Pasma.back().CastkaOd, 331200);
        EXPECT_TRUE(MissingPayrollLegalColumns(2006, 8).isEmpty());
        EXPECT_TRUE(MissingPayrollLegalColumns(2008, 1).contains(QStringLiteral("GZALDAN")));
        EXPECT_TRUE(MissingPayrollLegalColumns(2003, 1).contains(QStringLiteral("NDSazba1")));
    });
}

} // namespace
