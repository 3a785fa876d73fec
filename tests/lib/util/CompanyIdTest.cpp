#include "lib/util/CompanyId.h"

#include <gtest/gtest.h>

TEST(IsValidICO, CheckDigitOfTheFirstSeven)
{
    const struct
    {
        const char *name;
        const char *ico;
        bool valid;
    } cases[] = {
        {"check digit 9", "45274649", true},
        {"other last digit", "45274648", false},
        {"remainder 1 gives check digit 0", "27082440", true},
        {"remainder 1 with last digit 1", "27082441", false},
        {"remainder 0 gives check digit 1", "25596641", true},
        {"remainder 0 with last digit 0", "25596640", false},
        {"leading zeros written", "00006947", true},
        {"leading zeros left out", "6947", true},
        {"short text read with zeros, wrong check digit", "123", false},
        {"short text read with zeros, right check digit", "124", true},
        {"digits after a valid eighth", "452746491", false},
        {"letter", "4527464A", false},
        {"blank", "4527 649", false},
        {"empty reads as all zeros with check digit 1 expected", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidICO(QString::fromLatin1(c.ico)), c.valid);
    }
}
