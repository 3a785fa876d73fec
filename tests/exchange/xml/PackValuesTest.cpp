/*
 * Pins down the text forms of amounts, integers, booleans, dates and date-times in a pack, and
 * what the parsing functions make of good and bad text. Unusable text has two outcomes: text that
 * is no number reads as 0 and a bad date as a null one, while a number that could not be kept as
 * written throws EXmlPackValue. Each test is a table of cases run in a loop, with the case's name
 * in the trace.
 */
#include "exchange/xml/XmlPackValues.h"

#include <gtest/gtest.h>

TEST(PackValues, WrittenForms)
{
    // The texts are produced while the table is being built, before the loop starts. 2.675 has no
    // exact double and is stored slightly below that value, so rounding the stored number would
    // give 2.67; the expected 2.68 requires rounding by its decimal digits. -0.001 rounds to zero
    // and must lose its minus. The 22 characters are 10 for the date, 1 for the T, 8 for the time
    // and 3 for the fraction; with milliseconds there are 23.
    const struct
    {
        const char *name;
        QString written;
        const char *expected;
    } rows[] = {
        {"an amount has two decimals and a point", FormatXmlAmount(12.5), "12.50"},
        {"an amount rounds half away from zero", FormatXmlAmount(2.675), "2.68"},
        {"a negative amount", FormatXmlAmount(-1234.005), "-1234.01"},
        {"no thousands separator", FormatXmlAmount(1234567.891), "1234567.89"},
        {"a value rounding to nothing has no sign", FormatXmlAmount(-0.001), "0.00"},
        {"a date", FormatXmlDate(QDate(2006, 3, 1)), "2006-03-01"},
        {"a null date is empty", FormatXmlDate(QDate()), ""},
        {"a date-time of whole seconds has 22 characters",
         FormatXmlDateTime(QDateTime(QDate(2006, 3, 1), QTime(10, 0, 0))), "2006-03-01T10:00:00.00"},
        {"milliseconds as they are", FormatXmlDateTime(QDateTime(QDate(2006, 3, 1), QTime(10, 0, 0, 123))),
         "2006-03-01T10:00:00.123"},
        {"a null date-time is empty", FormatXmlDateTime(QDateTime()), ""},
        {"an integer", FormatXmlInt(-7), "-7"},
        {"true", FormatXmlBool(true), "true"},
        {"false", FormatXmlBool(false), "false"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.written, QString::fromUtf8(row.expected));
    }
}

TEST(PackValues, ReadAmounts)
{
    const struct
    {
        const char *name;
        const char *text;
        double value;
    } rows[] = {
        {"with a point", "12.50", 12.5},
        {"with the program's comma", "12,5", 12.5},
        {"white space around", " \r\n\t7\n", 7},
        {"no number", "dvanáct", 0},
        {"empty", "", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The second argument names the XML element and matters only for the message of a refusal.
        EXPECT_DOUBLE_EQ(ParseXmlAmount(QString::fromUtf8(row.text), QStringLiteral("Quantity")), row.value);
    }
    EXPECT_EQ(ParseXmlInt(QStringLiteral(" 42 ")), 42);
    // Digits followed by other characters are not read in part: the result is 0, not 4.
    EXPECT_EQ(ParseXmlInt(QStringLiteral("4x")), 0);
}

// A number no field keeps as written is refused naming its element, never read as 0 or as a rounder
// number; what a field keeps reads as written.
TEST(PackValues, ANumberNoFieldKeepsIsRefusedNamingItsElement)
{
    // The value of a refused row is never compared. 999999999999.999999 has 18 significant digits,
    // more than a double can hold, while the sixteen of 0.3333333333333333 still fit. Zeros at
    // either end do not count against a number, so 12.5000 and 007.10 are read.
    const struct
    {
        const char *name;
        const char *text;
        bool refused;
        double value;
    } rows[] = {
        {"beyond any double", "1e309", true, 0},
        {"not a number", "NaN", true, 0},
        {"infinity", "inf", true, 0},
        {"minus infinity", "-Infinity", true, 0},
        {"more digits than a double keeps", "999999999999.999999", true, 0},
        {"beyond what a field keeps", "999999999999999999999", true, 0},
        {"a huge exponent within doubles", "1e300", true, 0},
        {"trailing zeros", "12.5000", false, 12.5},
        {"leading zeros", "007.10", false, 7.1},
        {"a third to sixteen places", "0.3333333333333333", false, 0.3333333333333333},
        {"a negative amount", "-41.00", false, -41},
        {"a small exponent", "1.5e2", false, 150},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.refused) {
            try {
                ParseXmlAmount(QString::fromUtf8(row.text), QStringLiteral("Quantity"));
                // Reached only when the call above did not throw, which is the failure this row
                // looks for.
                ADD_FAILURE() << "read";
            } catch (const EXmlPackValue &e) {
                // The message has to name the element and quote the text as it stood in the file,
                // so the user can find the place.
                EXPECT_TRUE(e.Message().contains(QStringLiteral("prvku Quantity"))) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(row.text))) << e.Message().toStdString();
            }
        } else {
            EXPECT_DOUBLE_EQ(ParseXmlAmount(QString::fromUtf8(row.text), QStringLiteral("Quantity")), row.value);
        }
    }
}

TEST(PackValues, ReadDates)
{
    // Separators may differ, but month and day need two digits. 30 February gives a null date and
    // is not carried over into March, and a date-time is not cut down to its date.
    const struct
    {
        const char *name;
        const char *text;
        QDate date;
    } rows[] = {
        {"as written", "2006-03-01", QDate(2006, 3, 1)},
        {"other separators", "2006/03/01", QDate(2006, 3, 1)},
        {"without leading zeros", "2006-3-1", QDate()},
        {"impossible", "2006-02-30", QDate()},
        {"a date-time", "2006-03-01T10:00:00.00", QDate()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseXmlDate(QString::fromUtf8(row.text)), row.date);
    }
}

TEST(PackValues, ReadDateTimes)
{
    // The fraction must be present, yet its value is dropped: 10:20:30.45 reads as 10:20:30, and
    // the same form without a fraction gives a null date-time.
    const struct
    {
        const char *name;
        const char *text;
        QDateTime moment;
    } rows[] = {
        {"as written", "2006-03-01T10:20:30.45", QDateTime(QDate(2006, 3, 1), QTime(10, 20, 30))},
        {"without its fraction", "2006-03-01T10:00:00", QDateTime()},
        {"an impossible hour", "2006-03-01T25:00:00.00", QDateTime()},
        {"a date alone", "2006-03-01", QDateTime()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseXmlDateTime(QString::fromUtf8(row.text)), row.moment);
    }
}

TEST(PackValues, AWrittenDateTimeReadsBackToTheSecond)
{
    // The 9 milliseconds are there to be lost: 21:05:07.009 comes back as 21:05:07.
    const QDateTime moment(QDate(2026, 12, 14), QTime(21, 5, 7, 9));
    EXPECT_EQ(ParseXmlDateTime(FormatXmlDateTime(moment)), QDateTime(moment.date(), QTime(21, 5, 7)));
}
