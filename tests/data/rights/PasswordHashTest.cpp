/*
 * Checks that a stored password hash accepts the password it was made from and refuses others, and
 * that a damaged hash accepts nothing.
 */
#include "data/rights/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, RightPasswordVerifiesAndOthersDoNot)
{
    const QString password = QStringLiteral("Účetní2024");
    const QString hash = HashPassword(password);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(password));
    EXPECT_TRUE(VerifyPassword(hash, password));
    EXPECT_FALSE(VerifyPassword(hash, QStringLiteral("účetní2024"))) << "case counts";
    EXPECT_FALSE(VerifyPassword(hash, QString()));
}

// A hash carries its own random salt, so hashes cannot be compared as strings; VerifyPassword has
// to decide.
TEST(PasswordHash, TwoHashesOfOnePasswordDiffer)
{
    const QString a = HashPassword(QStringLiteral("heslo"));
    const QString b = HashPassword(QStringLiteral("heslo"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(VerifyPassword(b, QStringLiteral("heslo")));
}

TEST(PasswordHash, DamagedOrMissingHashVerifiesNothing)
{
    // Null against null must fail too, or a missing hash would accept an empty password.
    EXPECT_FALSE(VerifyPassword(QString(), QString()));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("$argon2id$nonsense"), QStringLiteral("heslo")));
    EXPECT_FALSE(VerifyPassword(QString(200, QLatin1Char('x')), QStringLiteral("heslo")));
}

} // namespace
