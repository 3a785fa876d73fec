#include "platform/db/DbErrors.h"

#include <gtest/gtest.h>

TEST(Exception, KeepsCzechMessageForUserAndUtf8ForWhat)
{
    const Exception e(QStringLiteral("Databáze je právě používána"));
    EXPECT_EQ(e.Message(), QStringLiteral("Databáze je právě používána"));
    EXPECT_STREQ(e.what(), "Databáze je právě používána");
}

TEST(Exception, AbortIsSilentKind)
{
    EXPECT_THROW(Abort(), EAbort);
}

TEST(EDBEngineError, LockMessageNamesHolderAfterFirstColon)
{
    const EDBEngineError e = EDBEngineError::recordLocked(QStringLiteral("GUSR"), QStringLiteral("Novák"));
    ASSERT_TRUE(e.HasCode(DbErrorCode::RecordLocked));
    EXPECT_FALSE(e.HasCode(DbErrorCode::KeyViolation));
    const QString msg = e.Errors(0).Message;
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Záznam tabulky GUSR je uzamčen jiným uživatelem"))) << msg.toStdString();
    EXPECT_EQ(msg.mid(msg.indexOf(QLatin1Char(':')) + 1).trimmed(), QStringLiteral("Novák"));
}
