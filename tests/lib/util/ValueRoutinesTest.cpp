#include "lib/util/ValueRoutines.h"
#include "lib/util/Variants.h"
#include "platform/sys/SysErrors.h"

#include <QLocale>
#include <QObject>

#include <gtest/gtest.h>

TEST(Variants, NullAndEmptyReadAsZero)
{
    const QVariant nullInt(QMetaType::fromType<int>());
    for (const QVariant &v : {QVariant(), nullInt}) {
        EXPECT_TRUE(IsVarNullOrEmpty(v));
        EXPECT_EQ(VarToFloatSafe(v), 0.0);
        EXPECT_EQ(VarToIntSafe(v), 0);
        EXPECT_FALSE(VarToBoolSafe(v));
    }
    EXPECT_FALSE(IsVarNullOrEmpty(QVariant(0)));
    EXPECT_FALSE(IsVarNullOrEmpty(QVariant(QString())));
}

TEST(Variants, ValuesConvert)
{
    EXPECT_EQ(VarToFloatSafe(QVariant(12.5)), 12.5);
    EXPECT_EQ(VarToFloatSafe(QVariant(7)), 7.0);
    EXPECT_EQ(VarToIntSafe(QVariant(QStringLiteral(" 42 "))), 42);
    EXPECT_TRUE(VarToBoolSafe(QVariant(1)));
    EXPECT_TRUE(VarToBoolSafe(QVariant(QStringLiteral("True"))));
    EXPECT_FALSE(VarToBoolSafe(QVariant(QStringLiteral("0"))));
}

TEST(Variants, TextsConvertByWorkstationFormat)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(VarToFloatSafe(QVariant(QStringLiteral("1,25"))), 1.25);
    QLocale::setDefault(QLocale::c());
}

TEST(Variants, UnconvertibleValueIsConvertError)
{
    const QVariant text(QStringLiteral("abc"));
    EXPECT_THROW(VarToFloatSafe(text), EConvertError);
    EXPECT_THROW(VarToIntSafe(text), EConvertError);
    EXPECT_THROW(VarToBoolSafe(text), EConvertError);
}

TEST(ValueRoutines, PickAndCompare)
{
    EXPECT_EQ(IntMin(3, -2), -2);
    EXPECT_EQ(IntMax(3, -2), 3);
    EXPECT_EQ(DoubleMax(1.5, 2.5), 2.5);
    EXPECT_EQ(ExtendedMin(1.5L, 2.5L), 1.5L);
    // Ordinal and case-sensitive: lower-case letters sort after upper-case ones.
    EXPECT_EQ(StrMax(QStringLiteral("abc"), QStringLiteral("Abd")), QStringLiteral("abc"));
    EXPECT_EQ(StrMax(QStringLiteral("a"), QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(IifStr(false, QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_TRUE(Implies(false, false));
    EXPECT_FALSE(Implies(true, false));
    EXPECT_TRUE(SameBool(false, false));
    const QObject *none = nullptr;
    EXPECT_FALSE(IsAssigned(none));
    EXPECT_EQ(FloatIntPart(-38052.75), -38052.0);
}
