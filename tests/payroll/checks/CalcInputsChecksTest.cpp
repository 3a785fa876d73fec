#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollCalcInputs.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

using CalcInputsChecks = PayrollChecksFixture;

// The wage check stands on the real calculation: a wage of a year past the law the calculation knows, whose
// installed figures lack the payroll columns, is reported with what its month lacks; a wage of March 2006 is
// computed from the installed figures and no figure is missing.
TEST_F(CalcInputsChecks, TheWageCheckNamesWhatTheMonthsLegalFiguresLack)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        seedCompany(dm);
        const TPayrollCalcInputs real;
        const TPayrollChecks checks(dm, &real);
        dm.taMzdy->Insert();
        setValues(*dm.taMzdy, {{"Klic", 2}, {"Prac", "P1"}, {"Rok", 2024}, {"Mesic", 4}, {"Odvod", "Z"}});
        TCheckList errors;
        checks.CheckMzdyErrors(errors, dm.taMzdy->FieldByName(QStringLiteral("Rok")));
        const QStringList found = texts(errors);
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first().startsWith(QStringLiteral("Rok|Pro 4/2024 chybí v programu zákonné parametry mezd (")))
            << qPrintable(found.first());
        EXPECT_TRUE(found.first().contains(QStringLiteral("pravidla daně a pojistného roku 2024")));
        EXPECT_TRUE(found.first().contains(QStringLiteral("GZALDAN")));

        dm.taMzdy->FieldByName(QStringLiteral("Rok"))->SetValue(2006);
        dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->SetValue(3);
        const TMzdaProposals p = real.MzdaProposals(dm);
        EXPECT_TRUE(p.MissingLegal.isEmpty()) << qPrintable(p.MissingLegal.join(u','));
        errors.clear();
        checks.CheckMzdyErrors(errors, dm.taMzdy->FieldByName(QStringLiteral("Rok")));
        EXPECT_TRUE(errors.isEmpty());
        dm.taMzdy->Cancel();
    });
}

} // namespace
