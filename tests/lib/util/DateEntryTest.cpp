/*
 * Checks how freely typed date text becomes a date: the base date fills the parts left out, the
 * given order says which number is the day, and a two-digit year is placed near the year passed
 * in. A lone dot gives the base date, letters give a null date, and numbers that form no real day
 * raise EConvertError. The last test writes dates as text and reads them back while it switches
 * the default locale.
 */
#include "lib/util/DateEntry.h"
#include "lib/util/EditValueText.h"
#include "platform/sys/SysErrors.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

TEST(DateEntry, LenientDatesOnDayMonthYear)
{
    const QDate base(2004, 3, 15);
    struct Case
    {
        const char *text;
        QDate expected;
    } cases[] = {
        {"20", QDate(2004, 3, 20)},
        {"2.5", QDate(2004, 5, 2)},
        {"0205", QDate(2004, 5, 2)},
        {"1.1.05", QDate(2005, 1, 1)},
        {"1.1.99", QDate(1999, 1, 1)},
        {"1.1.1999", QDate(1999, 1, 1)},
        {".", base},
        {"abc", QDate()},
        {"1/1/5", QDate(2005, 1, 1)},
        {"3-4-2010", QDate(2010, 4, 3)},
        {"1.1.34", QDate(1934, 1, 1)},
        {"1.1.33", QDate(2033, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The current year is passed in as 2004, which fixes the expected centuries: 33 becomes
        // 2033, but 34 already becomes 1934.
        EXPECT_EQ(ParseDateLenient(QString::fromUtf8(c.text), base, doDMY, 2004), c.expected);
    }
    EXPECT_THROW(ParseDateLenient(QStringLiteral("31.2."), base, doDMY, 2004), EConvertError);
}

TEST(DateEntry, OtherOrdersAndBlankText)
{
    const QDate base(2004, 3, 15);
    EXPECT_EQ(ParseDateLenient(QStringLiteral("5.2"), base, doMDY, 2004), QDate(2004, 5, 2));
    EXPECT_EQ(ParseDateLenient(QStringLiteral("05.2.7"), base, doYMD, 2004), QDate(2005, 2, 7));
    // Eight digits without separators are cut by the order: 2005, 02, 07.
    EXPECT_EQ(ParseDateLenient(QStringLiteral("20050207"), base, doYMD, 2004), QDate(2005, 2, 7));
    EXPECT_TRUE(DateTextToVariant(QStringLiteral("  "), base).isNull());
    EXPECT_TRUE(DateTextToVariant(QStringLiteral("abc"), base).isNull());
    EXPECT_EQ(DateTextToVariant(QStringLiteral("20"), base).toDate(), QDate(2004, 3, 20));
    EXPECT_EQ(ExpandYear(QStringLiteral("5"), 2004), 2005);
    EXPECT_EQ(ExpandYear(QStringLiteral("99"), 2004), 1999);
}

// A date written into an edit reads back in every locale, also where the short form names the month.
TEST(DateEntry, AWrittenDateReadsBackInEveryLocale)
{
    // A default-built QLocale copies the current default; it is put back at the end so that later
    // tests do not run in Swedish.
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::C), QLocale(QLocale::Czech, QLocale::CzechRepublic),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Swedish)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        for (const QDate &date : {QDate(2006, 1, 1), QDate(2006, 12, 31), QDate(2026, 2, 28)}) {
            const QString text = DateToText(date);
            QDateTime back;
            EXPECT_TRUE(TryTextToDateTime(text, back)) << text.toStdString();
            EXPECT_EQ(back.date(), date) << text.toStdString();
        }
    }
    QLocale::setDefault(saved);
}
