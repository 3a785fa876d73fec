/*
 * Turns typed or imported texts into dates and holds the century rules and the separator lookup
 * this needs. TryStrToDateFmt first takes day, month and year from the picture's letter positions;
 * if they make no valid date, it parses the same text again as numbers between separators.
 * TryStrToDate uses only the second way, in the order of the workstation's short format. Both ways
 * end in ValidDate, so years outside 1 to 9999 are refused. The century rule differs:
 * ExpandTwoDigitYear serves the pictures, WindowTwoDigitYear the workstation's format.
 */
#include "lib/util/DatePictures.h"

#include "lib/util/DateRoutines.h"
#include "platform/sys/SysErrors.h"

#include <QLocale>

#include <functional>

namespace {

constexpr int PictureCenturyWindow = 30;
constexpr int MaxMonthNameChars = 20;

struct TRun
{
    qsizetype Start = -1;
    qsizetype Length = 0;
    bool Found() const { return Start >= 0; }
};

// The run of equal letters (ignoring case) that begins at Start.
TRun RunAt(const QString &picture, qsizetype start)
{
    TRun run;
    run.Start = start;
    // A letter missing from the picture arrives here as -1 from indexOf; the run then keeps length
    // 0 and Found() is false.
    if (run.Found()) {
        const QChar letter = picture.at(start).toUpper();
        while (run.Start + run.Length < picture.size() && picture.at(run.Start + run.Length).toUpper() == letter)
            ++run.Length;
    }
    return run;
}

TRun FirstRun(const QString &picture, QChar letter)
{
    return RunAt(picture, picture.indexOf(letter, 0, Qt::CaseInsensitive));
}

// The number at the run's positions of Text; -1 when it is not one.
int RunNumber(const QString &text, const TRun &run)
{
    bool ok = false;
    const int value = text.mid(run.Start, run.Length).toInt(&ok);
    return ok ? value : -1;
}

// The month whose long name begins with the letters at the run's positions; -1 when none.
int RunMonthName(const QString &text, const TRun &run)
{
    QString taken;
    // The text may be shorter than the picture, hence the second bound. Blanks are skipped, so a
    // short name padded with blanks still matches.
    for (qsizetype i = run.Start; i < run.Start + run.Length && i < text.size(); ++i) {
        if (text.at(i) != u' ' && taken.size() < MaxMonthNameChars)
            taken += text.at(i);
    }
    if (taken.isEmpty())
        return -1;
    const QLocale locale;
    // The first match in calendar order wins: with English names "Ma" is March, not May.
    for (int month = 1; month <= 12; ++month) {
        const QString name = locale.standaloneMonthName(month, QLocale::LongFormat);
        if (QString::compare(name.left(taken.size()), taken, Qt::CaseInsensitive) == 0)
            return month;
    }
    return -1;
}

// The month is tested before GetDaysInMonth, which needs a real one. Date stays untouched when a
// range test fails.
bool ValidDate(int year, int month, int day, QDate &date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > GetDaysInMonth(year, month))
        return false;
    date = QDate(year, month, day);
    return date.isValid();
}

// Characters between the runs are not compared with the picture. Without a D the day is the first,
// without a Y the year is the current one, so "YYYYMM" reads "200405" as 1 May 2004. The month has
// no such default: it stays 0, which ValidDate refuses, if the picture has no M or the text is
// longer than the picture.
bool ReadByPicture(const QString &picture, const QString &text, QDate &date)
{
    int month = 0;
    int day = 1;
    int year = GetCurrentYear();
    if (text.size() <= picture.size()) {
        const TRun monthRun = FirstRun(picture, u'M');
        const qsizetype nameStart = picture.indexOf(QLatin1String("MMM"), 0, Qt::CaseInsensitive);
        if (nameStart >= 0)
            month = RunMonthName(text, RunAt(picture, nameStart));
        // A name that matches no month leaves -1, not 0, so it is not tried again as a number.
        if (month == 0 && monthRun.Found())
            month = RunNumber(text, monthRun);
        const TRun dayRun = FirstRun(picture, u'D');
        if (dayRun.Found())
            day = RunNumber(text, dayRun);
        const TRun yearRun = FirstRun(picture, u'Y');
        if (yearRun.Found()) {
            year = RunNumber(text, yearRun);
            // An unreadable year has to stay -1 for ValidDate to refuse it; ExpandTwoDigitYear
            // would turn it into a valid one, 1999 when the current year is 2004.
            if (year >= 0)
                year = ExpandTwoDigitYear(year);
        }
    }
    return ValidDate(year, month, day, date);
}

// Reads up to three numbers split by the workstation's separator, in Order; ExpandYear gets the year
// and the count of its digits.
class TSeparatedDate
{
public:
    explicit TSeparatedDate(const QString &text)
        : m_text(text)
    {}

    // Good for one call per object, because m_pos is not rewound. Number takes at most four
    // digits, so "20040305" stops after 2004 and fails for want of a separator.
    bool Read(TDateOrder order, const std::function<int(int, int)> &expandYear, QDate &date)
    {
        const QChar sep = WorkstationDateSeparator();
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l3 = 0, l2 = 0;
        if (!Number(n1, l1) || !Char(sep) || !Number(n2, l2))
            return false;
        int year = 0, month = 0, day = 0;
        // "5.3." is day and month with the trailing separator.
        if (Char(sep) && Number(n3, l3)) {
            switch (order) {
            case doMDY:
                year = expandYear(n3, l3);
                month = n1;
                day = n2;
                break;
            case doDMY:
                year = expandYear(n3, l3);
                month = n2;
                day = n1;
                break;
            case doYMD:
                year = expandYear(n1, l1);
                month = n2;
                day = n3;
                break;
            }
        } else {
            // With two numbers the year is the current one, and the year-first order reads them as
            // month and day.
            year = GetCurrentYear();
            if (order == doDMY) {
                day = n1;
                month = n2;
            } else {
                month = n1;
                day = n2;
            }
        }
        Char(sep);
        Blanks();
        // The whole text must be used up: a time after the date makes the reading fail.
        return m_pos == m_text.size() && ValidDate(year, month, day, date);
    }

private:
    void Blanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == u' ')
            ++m_pos;
    }

    bool Char(QChar ch)
    {
        Blanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == ch) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool Number(int &value, int &digits)
    {
        Blanks();
        value = 0;
        digits = 0;
        while (m_pos < m_text.size() && digits < 4 && m_text.at(m_pos) >= u'0' && m_text.at(m_pos) <= u'9') {
            value = value * 10 + (m_text.at(m_pos).unicode() - u'0');
            ++digits;
            ++m_pos;
        }
        return digits > 0;
    }

    // A reference, so the text must outlive the reader; the callers here create and use it within
    // one expression.
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

TDateOrder GetDateOrder(const QString &format)
{
    for (const QChar ch : format) {
        switch (ch.toUpper().unicode()) {
        case u'D':
            return doDMY;
        case u'Y':
            return doYMD;
        case u'M':
            return doMDY;
        default:
            break;
        }
    }
    return doMDY;
}

QChar WorkstationDateSeparator()
{
    for (const QChar ch : QLocale().dateFormat(QLocale::ShortFormat)) {
        // Qt formats put literal text between apostrophes, so an apostrophe is not taken for the
        // separator.
        if (!ch.isLetterOrNumber() && !ch.isSpace() && ch != u'\'')
            return ch;
    }
    return u'/';
}

bool IsDateSepChar(QChar ch)
{
    return ch == WorkstationDateSeparator() || QStringLiteral("*+,-./").contains(ch);
}

int WindowTwoDigitYear(int year, int currentYear)
{
    if (year < 0 || year >= 100)
        return year;
    // The year is put into the current century first and then moved by at most one. In 2004, 35
    // becomes 2035, which is past 2034, and so 1935; in 2080, 10 becomes 2010, which is not later
    // than 2010, and so 2110.
    int full = currentYear / 100 * 100 + year;
    if (full <= currentYear - TwoDigitYearCenturyWindow)
        full += 100;
    else if (full > currentYear + 100 - TwoDigitYearCenturyWindow)
        full -= 100;
    return full;
}

int WindowTwoDigitYear(int year)
{
    return WindowTwoDigitYear(year, GetCurrentYear());
}

int ExpandTwoDigitYear(int year, int currentYear)
{
    if (year >= 100)
        return year;
    // In 2004 the limit is 4 + 30 - 100 = -66, so 99 becomes 2099, where WindowTwoDigitYear gives
    // 1999. In 2080 the limit is 10: 11 becomes 2011, but 10 becomes 2110.
    const int century = 100 * (currentYear / 100);
    if ((currentYear - century) + PictureCenturyWindow - 100 < year)
        return year + century;
    return year + century + 100;
}

int ExpandTwoDigitYear(int year)
{
    return ExpandTwoDigitYear(year, GetCurrentYear());
}

bool TryStrToDateFmt(const QString &picture, const QString &text, QDate &date)
{
    // Empty text counts as success with a null date, so StrToDateFmtDef returns the null date for
    // it and not DefaultDate.
    if (text.isEmpty()) {
        date = QDate();
        return true;
    }
    if (ReadByPicture(picture, text, date))
        return true;
    // With the picture "DDMMYY" and "." as the workstation's separator, "5.3.04" fails above
    // because "5." is no number, and is read here as 5 March. Only the order comes from the
    // picture, not the separator.
    return TSeparatedDate(text).Read(
        GetDateOrder(picture), [](int year, int) { return ExpandTwoDigitYear(year); }, date);
}

QDate StrToDateFmt(const QString &picture, const QString &text)
{
    QDate date;
    if (!TryStrToDateFmt(picture, text, date))
        throw EConvertError(QStringLiteral("Chybný formát datumu"));
    return date;
}

QDate StrToDateFmtDef(const QString &picture, const QString &text, const QDate &defaultDate)
{
    QDate date;
    return TryStrToDateFmt(picture, text, date) ? date : defaultDate;
}

bool TryStrToDate(const QString &text, QDate &date)
{
    const TDateOrder order = GetDateOrder(QLocale().dateFormat(QLocale::ShortFormat));
    // The digit count matters: the year of "5.3.04" is windowed, while "5.3.0004" means the year
    // 4. Unlike in TryStrToDateFmt, an empty text is no date here.
    return TSeparatedDate(text).Read(
        order, [](int year, int digits) { return digits <= 2 ? WindowTwoDigitYear(year) : year; }, date);
}

bool IsDateText(const QString &s)
{
    QDate date;
    return TryStrToDate(s, date);
}
