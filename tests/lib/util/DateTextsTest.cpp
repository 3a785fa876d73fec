/*
 * Covers the conversion between dates and text: reading by a picture such as DD.MM.YYYY, reading
 * in the workstation's own form, placing two-digit years in a century, and writing and reading ISO
 * texts with an offset. The fixture switches the default locale to Czech, because the separator
 * and the month names depend on it. Readers come in variants that raise EConvertError, return
 * false or return a given default. Tests that need the current year take it from the clock and
 * build the expected date from it.
 */
#include "lib/util/DateTexts.h"
#include "lib/util/DatePictures.h"
#include "platform/sys/SysErrors.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Dates are read as on a Czech workstation: "." between day, month and year.
class CzechDates : public testing::Test
{
protected:
    // The default locale is global to the process, so it is set before each test of this fixture.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    // This sets the C locale, not the one found in SetUp, so what runs later starts from C
    // whatever the machine's setting is.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(TwoDigitYears, CenturyWindowSeventy)
{
    // The hundred possible years run from 69 before the current year to 30 after it. In 2004 that
    // is 1935 to 2034, so 34 reads as 2034 and 35 as 1935; in 2070 it is 2001 to 2100. Numbers of
    // three or more digits are left alone.
    const struct
    {
        const char *Name;
        int Year, Current, Expected;
    } cases[] = {
        {"beyond the window: last century", 35, 2004, 1935},
        {"99 in 2004: last century", 99, 2004, 1999},
        {"00 in 2004: this century", 0, 2004, 2000},
        {"last year of the window", 34, 2004, 2034},
        {"this year", 4, 2004, 2004},
        {"00 in 2070: next century", 0, 2070, 2100},
        {"01 in 2070", 1, 2070, 2001},
        {"99 in 2070", 99, 2070, 2099},
        {"70 in 1999: this century", 70, 1999, 1970},
        {"29 in 1999: next century", 29, 1999, 2029},
        {"30 in 1999: beyond the window", 30, 1999, 1930},
        {"a four-digit year stays", 2004, 2004, 2004},
        {"three digits stay", 100, 2004, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WindowTwoDigitYear(c.Year, c.Current), c.Expected) << c.Year << " in " << c.Current;
    }
    EXPECT_EQ(TwoDigitYearCenturyWindow, 70);
}

TEST(TwoDigitYears, PictureRuleKeepsCurrentCentury)
{
    // Unlike WindowTwoDigitYear, the rule for pictures does not go back a century: 99 in 2004 is
    // 2099 here and 1999 there. It moves forward once the year would lie 70 years back: in 2075, 5
    // would be 2005 and becomes 2105, while 6 stays 2006.
    for (int year = 0; year < 100; ++year)
        EXPECT_EQ(ExpandTwoDigitYear(year, 2004), 2000 + year) << year;
    EXPECT_EQ(ExpandTwoDigitYear(5, 2075), 2105);
    EXPECT_EQ(ExpandTwoDigitYear(6, 2075), 2006);
    EXPECT_EQ(ExpandTwoDigitYear(1999, 2075), 1999);
}

TEST(DateOrder, FirstLetterDecides)
{
    EXPECT_EQ(GetDateOrder(QStringLiteral("DD.MM.YYYY")), doDMY);
    EXPECT_EQ(GetDateOrder(QStringLiteral("yyyymmdd")), doYMD);
    EXPECT_EQ(GetDateOrder(QStringLiteral("MM/dd/yy")), doMDY);
    // An empty format has no first letter and falls back to month, day, year.
    EXPECT_EQ(GetDateOrder(QString()), doMDY);
}

TEST_F(CzechDates, SeparatorCharacters)
{
    EXPECT_EQ(WorkstationDateSeparator(), u'.');
    // These six characters are neighbours in the character table; the colon and the digits lie
    // outside the run.
    for (const QChar ch : QStringLiteral("*+,-./"))
        EXPECT_TRUE(IsDateSepChar(ch)) << ch.toLatin1();
    EXPECT_FALSE(IsDateSepChar(u':'));
    EXPECT_FALSE(IsDateSepChar(u'1'));
}

TEST_F(CzechDates, PicturesReadFixedPositions)
{
    const QDate march5(2004, 3, 5);
    // Without separators the parts are found by their position in the picture; with dots, days and
    // months may lack the leading zero. Month names match in either case. The names of June and
    // July, červen and červenec, both begin with "čer", which has to read as June.
    const struct
    {
        const char *Name;
        const char *Picture;
        const char16_t *Text;
        QDate Expected;
    } cases[] = {
        {"year first", "YYYYMMDD", u"20040305", march5},
        {"two-digit year", "DDMMYY", u"050304", march5},
        {"small letters", "ddmmyyyy", u"05032004", march5},
        {"with dots", "DD.MM.YYYY", u"05.03.2004", march5},
        {"dots without leading zeros", "DD.MM.YYYY", u"5.3.2004", march5},
        {"short month name", "DD-MMM-YYYY", u"05-bře-2004", march5},
        {"short month name in capitals", "DD-MMM-YYYY", u"05-BŘE-2004", march5},
        {"long month name", "DD MMMM YYYY", u"05 září 2004", QDate(2004, 9, 5)},
        {"short name of September", "DD MMM YYYY", u"05 zář 2004", QDate(2004, 9, 5)},
        {"June, not July", "DD-MMM-YYYY", u"05-čer-2004", QDate(2004, 6, 5)},
        {"leap day", "DD.MM.YYYY", u"29.2.2004", QDate(2004, 2, 29)},
        {"dots and two-digit year", "DD.MM.YY", u"5.3.04", march5},
        {"month first", "MMDDYYYY", u"03052004", march5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf16(c.Text);
        QDate date;
        EXPECT_TRUE(TryStrToDateFmt(QString::fromLatin1(c.Picture), text, date))
            << c.Picture << " " << text.toStdString();
        EXPECT_EQ(date, c.Expected) << c.Picture << " " << text.toStdString();
    }
}

TEST_F(CzechDates, PictureWithoutDayOrYearTakesDefaults)
{
    // A missing day becomes the 1st and a missing year the current one.
    EXPECT_EQ(StrToDateFmt(QStringLiteral("MMYYYY"), QStringLiteral("032004")), QDate(2004, 3, 1));
    EXPECT_EQ(StrToDateFmt(QStringLiteral("DDMM"), QStringLiteral("0503")), QDate(QDate::currentDate().year(), 3, 5));
}

TEST_F(CzechDates, EmptyTextIsBlankDate)
{
    // The preset date shows that success on empty text really overwrites the variable with a null
    // date.
    QDate date(2000, 1, 1);
    EXPECT_TRUE(TryStrToDateFmt(QStringLiteral("YYYYMMDD"), QString(), date));
    EXPECT_TRUE(date.isNull());
    EXPECT_TRUE(StrToDateFmt(QStringLiteral("YYYYMMDD"), QString()).isNull());
}

TEST_F(CzechDates, BadTextIsConvertError)
{
    // Each text breaks YYYYMMDD in its own way, among them month 13, 30 February and only seven
    // digits.
    for (const char *text : {"20041305", "20040230", "2004030", "abcdefgh", "05.03.xx", "05-xyz-2004", "1.2.3.4"}) {
        try {
            StrToDateFmt(QStringLiteral("YYYYMMDD"), QString::fromLatin1(text));
            // FAIL leaves the test at once, so the first text accepted ends the loop; an exception
            // of another type is not caught here.
            FAIL() << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Chybný formát datumu")) << text;
        }
    }
    EXPECT_THROW(StrToDateFmt(QStringLiteral("DD.MM.YY"), QStringLiteral("05.03.xx")), EConvertError);
    EXPECT_THROW(StrToDateFmt(QStringLiteral("DD-MMM-YYYY"), QStringLiteral("05-xyz-2004")), EConvertError);
    // The Def variant returns the given date instead of raising.
    EXPECT_EQ(StrToDateFmtDef(QStringLiteral("YYYYMMDD"), QStringLiteral("20041305"), QDate(2001, 2, 3)),
              QDate(2001, 2, 3));
}

TEST_F(CzechDates, WorkstationDateTexts)
{
    const int year = QDate::currentDate().year();
    // The year is taken from the clock when left out, also after a trailing dot. Two digits go
    // through the century window, but "0004" has four and stays the year 4.
    const struct
    {
        const char *Name;
        const char *Text;
        QDate Expected;
    } cases[] = {
        {"whole date", "5.3.2004", QDate(2004, 3, 5)},
        {"spaces around the parts", " 05 . 03 . 2004 ", QDate(2004, 3, 5)},
        {"no year after the dot: this year", "5.3.", QDate(year, 3, 5)},
        {"no year: this year", "5.3", QDate(year, 3, 5)},
        {"four digits keep an early year", "1.1.0004", QDate(4, 1, 1)},
        {"new year's day of this year", "1.1.", QDate(year, 1, 1)},
        {"two-digit year in the window", "31.12.99", QDate(WindowTwoDigitYear(99, year), 12, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QDate date;
        EXPECT_TRUE(TryStrToDate(QString::fromLatin1(c.Text), date)) << c.Text;
        EXPECT_EQ(date, c.Expected) << c.Text;
    }
    // Empty text is no date here, though TryStrToDateFmt accepts it as blank. Slashes fail as
    // well: IsDateSepChar knows them, but the Czech form wants dots.
    for (const char *text : {"", "5", "31.2.2004", "5/3/2004", "5.3.2004x", "12345.1.1", "a.b.c"})
        EXPECT_FALSE(IsDateText(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(IsDateText(QStringLiteral("29.2.2004")));
}

TEST(DateTexts, ElapsedTimeNotWrappedAtDay)
{
    // 25 hours and 61 seconds make 25:01:01; the 999 ms are dropped, not rounded up.
    EXPECT_EQ(FormatElapsedMs((25 * 3600 + 61) * 1000LL + 999), QStringLiteral("25:01:01"));
    EXPECT_EQ(FormatElapsedMs(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatElapsedMs(100LL * 3600 * 1000), QStringLiteral("100:00:00"));
}

TEST(DateTexts, IsoTextWritesOffsetAsGiven)
{
    const QDateTime d(QDate(2004, 3, 5), QTime(10, 20, 30));
    // The offset is only appended, as hours and minutes; the clock time is not shifted by it.
    EXPECT_EQ(DateTimeToIsoText(d, 1, 0), QStringLiteral("2004-03-05T10:20:30+01:00"));
    EXPECT_EQ(DateTimeToIsoText(d, 5, 30), QStringLiteral("2004-03-05T10:20:30+05:30"));
    EXPECT_EQ(DateTimeToIsoText(d, -3, 0), QStringLiteral("2004-03-05T10:20:30-03:00"));
}

TEST(DateTexts, IsoTextReadsTheSameInstant)
{
    const QDateTime utc(QDate(2004, 3, 5), QTime(9, 20, 30), Qt::UTC);
    const QDateTime read = IsoTextToDateTime(QStringLiteral("2004-03-05T10:20:30+01:00"));
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    // Comparing in UTC makes the check hold in any time zone of the machine: 10:20:30 at +01:00
    // and 07:20:30 at -02:00 are both 09:20:30 UTC.
    EXPECT_EQ(read.toUTC(), utc);
    EXPECT_EQ(IsoTextToDateTime(QStringLiteral("2004-03-05T07:20:30-02:00")).toUTC(), utc);
    EXPECT_EQ(IsoTextToDateTime(QStringLiteral("2004-03-05T09:20:30Z")).toUTC(), utc);
    // Written and read back, a time keeps its instant.
    const QDateTime local = utc.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The offset in seconds is split into hours and minutes. Division truncates toward zero, so
    // west of UTC both parts are negative: -12600 gives -3 and -30.
    EXPECT_EQ(IsoTextToDateTime(DateTimeToIsoText(local, offset / 3600, offset % 3600 / 60)), local);
}

TEST(DateTexts, IsoTextWithoutOffsetIsLocal)
{
    EXPECT_EQ(IsoTextToDateTime(QStringLiteral("2004-03-05T10:20:30")),
              QDateTime(QDate(2004, 3, 5), QTime(10, 20, 30)));
}

TEST(DateTexts, IsoTextOutOfRangeIsConvertError)
{
    // Fields out of range are refused rather than carried into the next unit, and empty text is an
    // error too.
    for (const char *text : {"2004-13-05T10:20:30+01:00", "2004-03-05T25:20:30+01:00", "2004-03-05T10:61:30+01:00",
                             "2004-02-30T10:20:30+01:00", ""})
        EXPECT_THROW(IsoTextToDateTime(QString::fromLatin1(text)), EConvertError) << text;
}
