#include "payroll/DataModM.h"

#include <gtest/gtest.h>

TEST(ParUctCaptions, TheCaptionOfARowDependsOnItsIdAndType)
{
    const struct
    {
        int Id;
        int TypPar;
        const char *Caption;
    } rows[] = {{1005, 1, "Úkolová mzda (s)"},  {1000, 3, ""}, {2010, 2, "Zdr.poj.společníka"},
                {3090, 3, "Zákonné pojištění"}, {3095, 3, ""}, {1000, 1, "Hrubá mzda (z)"}};
    for (const auto &row : rows)
        EXPECT_EQ(GetParUctPopis(row.Id, row.TypPar), QString::fromUtf8(row.Caption)) << row.Id << "/" << row.TypPar;
}
