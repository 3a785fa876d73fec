#include "lib/util/WordRoutines.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(Words, CountAndPick)
{
    const QString text = QStringLiteral("   první    druhé  ");
    const QString blank = QStringLiteral(" ");
    EXPECT_EQ(CountWords(text, blank), 2);
    EXPECT_EQ(NthWord(2, text, blank), QStringLiteral("druhé"));
    EXPECT_EQ(NthWordStart(2, text, blank), 13);
    EXPECT_EQ(NthWordStart(3, text, blank), 0);
    EXPECT_EQ(NthWordStart(0, text, blank), 0);
    EXPECT_EQ(NthWord(3, text, blank), QString());
    EXPECT_EQ(CountWords(QStringLiteral("a;b,,c"), QStringLiteral(";,")), 3);
    EXPECT_EQ(CountWords(QString(), blank), 0);
}

TEST(Words, PositionOfNthOccurrence)
{
    EXPECT_EQ(PosNth(QStringLiteral(";"), QStringLiteral("a;b;c"), 2), 4);
    EXPECT_EQ(PosNth(QStringLiteral("::"), QStringLiteral("a::b::c"), 2), 5);
    EXPECT_EQ(PosNth(QStringLiteral(";"), QStringLiteral("a;b;c"), 3), 0);
    EXPECT_EQ(PosNth(QStringLiteral(";"), QStringLiteral("a;b;c"), 0), 0);
    // Each search goes on after the previous occurrence, so "aa" in "aaa" occurs once.
    EXPECT_EQ(PosNth(QStringLiteral("aa"), QStringLiteral("aaa"), 2), 0);
}

TEST(Words, CountOccurrencesLeavesOutOneEndingTheText)
{
    EXPECT_EQ(CountOccurrences(QStringLiteral(".."), QStringLiteral("311..315")), 1);
    EXPECT_EQ(CountOccurrences(QStringLiteral(".."), QStringLiteral("311..")), 0);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("ab"), QStringLiteral("ab")), 0);
}

TEST(Words, JoinWithSeparator)
{
    const QString sep = QStringLiteral(", ");
    EXPECT_EQ(JoinWithSep(QStringLiteral("a"), QStringLiteral("b"), sep), QStringLiteral("a, b"));
    EXPECT_EQ(JoinWithSep(QString(), QStringLiteral("b"), sep), QStringLiteral("b"));
    EXPECT_EQ(JoinWithSep(QStringLiteral("a"), QString(), sep), QStringLiteral("a"));
    EXPECT_EQ(JoinWithSep(QString(), QString(), sep), QString());
    QString list = QStringLiteral("a");
    EXPECT_EQ(AppendWithSep(list, sep, QStringLiteral("b")), QStringLiteral("a, b"));
    EXPECT_EQ(list, QStringLiteral("a, b"));
}

TEST(Words, JoinConstArgsOfMixedKinds)
{
    QTimer timer;
    const QVariantList args = {QVariant(12),
                               QVariant(qint64(5000000000)),
                               QVariant(true),
                               QVariant(false),
                               QVariant(QChar(u'x')),
                               QVariant(QString()),
                               QVariant(QStringLiteral("text")),
                               QVariant(1.5),
                               QVariant::fromValue(static_cast<QObject *>(&timer)),
                               QVariant::fromValue(static_cast<void *>(&timer))};
    EXPECT_EQ(JoinConstArgs(args, QStringLiteral("|")), QStringLiteral("12|5000000000|ano|ne|x|text|1.5|QTimer"));
}

TEST(Words, SplitNameValueAtFirstEquals)
{
    QString name, value;
    SplitNameValue(QStringLiteral(" Klic = a=b "), name, value);
    EXPECT_EQ(name, QStringLiteral("Klic"));
    EXPECT_EQ(value, QStringLiteral("a=b"));
    SplitNameValue(QStringLiteral("  jen hodnota "), name, value);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(value, QStringLiteral("jen hodnota"));
    EXPECT_EQ(ValueOfNameValue(QStringLiteral("x=1")), QStringLiteral("1"));
}
