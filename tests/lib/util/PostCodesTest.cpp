/*
 * Checks that the state and the e-mail ending are both picked by the first character of a post
 * code: 9 gives SK with @.sk, 0 and 8 give SK with @.cz, and a non-digit gives no state and a bare
 * @.
 */
#include "lib/util/PostCodes.h"

#include <gtest/gtest.h>

TEST(PostCodes, StateAndEMailFollowTheFirstCharacter)
{
    const struct
    {
        const char *Name;
        const char *Psc;
        const char *Stat;
        const char *Email;
    } rows[] = {
        {"Prague", "11000", "ČR", "@.cz"},
        {"Brno", "602 00", "ČR", "@.cz"},
        {"Bratislava", "81101", "SK", "@.cz"},
        {"Košice", "04001", "SK", "@.cz"},
        {"Nitra", "94901", "SK", "@.sk"},
        {"letter", "A-1010", "", "@"},
        {"space first", " 11000", "", "@"},
        {"empty", "", "", "@"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(StatOfPsc(QString::fromUtf8(row.Psc)), QString::fromUtf8(row.Stat));
        EXPECT_EQ(EmailOfPsc(QString::fromUtf8(row.Psc)), QString::fromUtf8(row.Email));
    }
}
