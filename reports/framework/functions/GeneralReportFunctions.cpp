/*
 * Supplies the functions that report expressions call by name: text, date, rounding and account
 * helpers, captions, settings and look-ups in the accounting data. RegisterGeneralReportFunctions
 * ties a class made by the macro to its name, help text and signature; the evaluated arguments
 * then arrive in Calculate as a vector. A body that reads arguments tests their count and kinds
 * first, because a[0] and its typed members are read without any further check. Data of the
 * company, the user and the tables comes through TReportFunctionSources. The classes hold no
 * fields, so nothing is carried from one evaluation to the next.
 */
#include "reports/framework/functions/GeneralReportFunctions.h"

#include "data/ProgramFolders.h"
#include "lib/util/AmountInWords.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/NumberText.h"
#include "lib/util/PersonName.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "reports/framework/functions/ReportFunctionSources.h"

#include <QLocale>

#include <cmath>

namespace {
using Args = std::vector<TReportValue>;
using Sources = TReportFunctionSources;
using namespace ReportArgs;

// Declares the function class of a subject and opens the body of its evaluation.
#define GENERAL_REPORT_FUNCTION(Subject)                                                                          \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &a) override;                                                            \
    };                                                                                                             \
    TReportValue TQREv##Subject##Function::Calculate(const Args &a)

using ReportArgs::KindTest;


// The member test as a free function, so that it can stand in the list of kind tests given to
// ReportArgs::Are beside IsText or IsFloat. The rounding functions use it where a whole number and
// a float are equally welcome.
bool isNumber(const TReportValue &v)
{
    return v.isNumber();
}

// The error value without a message, used for a wrong count or kind of arguments and for data that
// could not be found. Functions that should name themselves in the error use wrongKind instead.
TReportValue fail()
{
    return TReportValue::error();
}

// The error value with a message that names the function: wrongKind("VlozMezery") gives "Chybný
// datový typ ve funkci VlozMezery". The name goes through QLatin1String, so keep it to Latin-1
// characters.
TReportValue wrongKind(const char *functionName)
{
    return TReportValue::error(QStringLiteral("Chybný datový typ ve funkci %1").arg(QLatin1String(functionName)));
}

// A whole number in decimal, a float in the general format, a text as it is, a logical as True or False.
QString plainText(const TReportValue &v)
{
    // Only the two number kinds are written out here; every other kind is left to toText. The
    // callers turn an error value away before they come here.
    switch (v.Kind) {
    case TValueKind::Integer:
        return QString::number(v.Int);
    case TValueKind::Float:
        return FloatToStr(v.Float);
    default:
        return v.toText();
    }
}

// A date given as a day count or as a date text; a text that is not a date throws.
QDate dateArgument(const TReportValue &v)
{
    // Only the date part of a day count is kept, so a time of day in the argument does not reach
    // the result.
    if (v.isNumber())
        return FromDayCount(v.toNumber()).date();
    // Text is read for any kind that is not a number, so the caller must have let only numbers and
    // texts through.
    const QDate d = ReportFormat::ParseDateText(v.Text);
    // The return type leaves no room for an error value, hence the exception. No function here
    // catches it, so it leaves Calculate and has to be handled by whoever evaluates the
    // expression.
    if (!d.isValid())
        throw std::runtime_error("date");
    return d;
}

// The whole body of the functions that turn one text key into one text: the caller picks the list
// and column by the enum value and passes its arguments on unchecked. Anything but a single text
// gives the error value.
TReportValue lookup(const Args &a, TReportLookup what)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(Sources::Lookup(what, a[0].Text));
}

// Gives a date as text and not as a day count. IncDay, IncMonth and IncYear take a date text, so
// their results can be nested, as in IncMonth(IncDay(...)).
TReportValue dateText(const QDate &d)
{
    return TReportValue::text(ReportFormat::DateText(d));
}

// A date of the remembered report prompts; now when the key is missing.
TReportValue askDate(const char *key)
{
    // The ini object lives for this one call, and the same holds in askText and RokFromINI.
    const TExIniFile ini(Sources::ReportsIni());
    return dateText(ini.ReadDate(QStringLiteral("AskDate"), QLatin1String(key), QDate::currentDate()));
}

// A text from the remembered report prompts. A missing key gives an empty text and not an error,
// so the template prints nothing in its place.
TReportValue askText(const char *key)
{
    const TExIniFile ini(Sources::ReportsIni());
    return TReportValue::text(ini.ReadString(QStringLiteral("AskText"), QLatin1String(key), QString()));
}

// The first character of a code. An empty code gives a blank, which matches no key in TypUctuRVZ
// and so ends in its fallback.
QString firstLetter(const QString &s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s.left(1);
}

// Finds a code in a short table and gives its name. The whole code is compared and case counts, so
// "p" or "P1" does not match "P"; the first matching pair wins. A code without a match, an empty
// one included, gives the last argument. Names are read as UTF-8 because they carry Czech accents,
// while the keys are read as Latin-1.
QString byCode(const QString &code, std::initializer_list<std::pair<const char *, const char *>> names,
               const char *otherwise)
{
    for (const auto &[key, name] : names)
        if (code == QLatin1String(key))
            return QString::fromUtf8(name);
    return QString::fromUtf8(otherwise);
}

// The caption of a list's column by the kind of subject; empty when no company is open.
TReportValue caption(const Args &a, const char *household, const char *firm)
{
    // The caption functions refuse any argument, whereas the other functions without parameters
    // ignore what they are given.
    if (!a.empty())
        return fail();
    const auto company = Sources::Company();
    if (!company)
        return TReportValue::text(QString());
    return TReportValue::text(QString::fromUtf8(company->IsDomacnost ? household : firm));
}

// Reads one logical of the open company, chosen by a pointer to member, so the three
// accounting-kind functions share this body.
TReportValue companyFlag(bool TReportCompany::*flag)
{
    const auto company = Sources::Company();
    // The test of the company comes first and stops the expression, so the flag is not read when
    // no company is open. The answer is then False, the same as for a flag that is not set.
    return TReportValue::boolean(company && (*company).*flag);
}

// Penalty for late payment: amount times days late times the daily percentage. With 1000 due on 1
// March, paid on 11 March at 0.05 %, this is 1000 * 10 * 0.05 / 100 = 5. The dates come as texts,
// and missing or unreadable ones give 0, not an error, so that a report line without a due date
// still prints.
GENERAL_REPORT_FUNCTION(CalcPenale)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsFloat, IsFloat}))
        return fail();
    // Without a due date nothing can be late.
    if (a[0].Text.isEmpty())
        return TReportValue::number(0);
    const QDate due = ReportFormat::ParseDateText(a[0].Text);
    const QDate paidDate = ReportFormat::ParseDateText(a[1].Text);
    // An empty payment date is let through on purpose, since it means unpaid; only a filled one
    // that cannot be read ends the calculation with 0.
    if (!due.isValid() || (!a[1].Text.isEmpty() && !paidDate.isValid()))
        return TReportValue::number(0);
    // An unpaid document is charged up to the current moment, so the same report printed later
    // shows a higher penalty.
    const double paid = a[1].Text.isEmpty() ? DayCount(QDateTime::currentDateTime()) : DayCount(paidDate);
    const double days = paid - DayCount(due);
    // Payment on the due day or before it gives 0; without this test an early payment would
    // produce a negative penalty.
    if (days <= 0)
        return TReportValue::number(0);
    return TReportValue::number(a[2].Float * days * a[3].Float / 100);
}

// Total less the three amounts already covered: 1000 with 300, 200 and 100 leaves 400. The result
// is not cut at zero, so an overpaid document shows a negative amount.
GENERAL_REPORT_FUNCTION(ZbyvaPlatit)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat, IsFloat, IsFloat}))
        return fail();
    return TReportValue::number(a[0].Float - (a[1].Float + a[2].Float + a[3].Float));
}

// Profit as a percentage of costs: revenue 150 and costs 120 give (150 - 120) * 100 / 120 = 25. A
// loss comes out negative.
GENERAL_REPORT_FUNCTION(VysledovkaRentabilita)
{
    if (!ReportArgs::Are(a, {IsFloat, IsFloat}))
        return fail();
    // Costs of exactly zero would divide by zero, so they give 0.
    return TReportValue::number(a[1].Float == 0 ? 0 : (a[0].Float - a[1].Float) * 100 / a[1].Float);
}

// Travel refund: distance times rate per kilometre plus three further amounts. For 100 km at 5
// with 300, 80 and 20 this is 500 + 400 = 900.
GENERAL_REPORT_FUNCTION(CalcJizdyNahrady)
{
    if (!ReportArgs::Are(a, {IsBool, IsWhole, IsFloat, IsFloat, IsFloat, IsFloat}))
        return fail();
    // A trip marked as private is refunded with nothing, whatever the other arguments hold.
    if (a[0].Bool)
        return TReportValue::number(0);
    return TReportValue::number(a[1].Int * a[2].Float + a[3].Float + a[4].Float + a[5].Float);
}

// Today's date, or a single blank when the user's setting turns the printed date off. The blank is
// not an empty text, so PrvniOrDruhy would take it as a given value.
GENERAL_REPORT_FUNCTION(RepDatum)
{
    Q_UNUSED(a);
    if (!Sources::UserSettings().PrintDate)
        return TReportValue::text(QStringLiteral(" "));
    return dateText(QDate::currentDate());
}

// Gives the template the same setting that RepDatum tests, so a label beside the date can be
// hidden together with it.
GENERAL_REPORT_FUNCTION(PrintDate)
{
    Q_UNUSED(a);
    return TReportValue::boolean(Sources::UserSettings().PrintDate);
}

// Joins account and bank code: "1234" and "9999" give "1234/9999". Without a bank code the slash
// is left out too.
GENERAL_REPORT_FUNCTION(CalcFullBaUcet)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    return TReportValue::text(a[1].Text.isEmpty() ? a[0].Text : a[0].Text + u'/' + a[1].Text);
}

// Sets a blank after the third character: "12345" becomes "123 45". The text is not checked for
// digits or length, so a postcode that already has its blank gets a second one, and an empty text
// becomes a single blank.
GENERAL_REPORT_FUNCTION(PSC6)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(a[0].Text.left(3) + u' ' + a[0].Text.mid(3));
}

// Counts the rows of a named data set under the condition given as the second argument. IsEmpty
// and IsNotEmpty go by the whole data set instead.
GENERAL_REPORT_FUNCTION(GetRecordCountEx)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    // The second parameter is a field name, which FloatAsString fills in; here no field is asked
    // for.
    TDataSet *dataSet = Sources::FindDataSet(a[0].Text, QString());
    if (!dataSet)
        return fail();
    const std::optional<int> count = Sources::CountRows(*dataSet, a[1].Text);
    // No count is reported as an error, so it cannot be mistaken for a count of 0.
    return count ? TReportValue::integer(*count) : fail();
}

GENERAL_REPORT_FUNCTION(QuotedStr)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(u'\'' + a[0].Text + u'\'');
}

// Date text of a day count, with the time added when there is one. Unlike most functions here it
// answers wrong arguments with an empty text, the same as for 0, which stands for no date.
GENERAL_REPORT_FUNCTION(DateTimeToStr)
{
    if (a.size() != 1 || !IsFloat(a[0]) || a[0].Float == 0)
        return TReportValue::text(QString());
    const QDateTime moment = FromDayCount(a[0].Float);
    QString text = ReportFormat::DateText(moment.date());
    // A moment at midnight is printed as a date alone. The hour has no leading zero, so five past
    // six is added as " 6:05:00".
    if (moment.time() != QTime(0, 0))
        text += u' ' + moment.time().toString(QStringLiteral("H:mm:ss"));
    return TReportValue::text(text);
}

// The Czech words for a printed report; plainText and toText would give True or False.
GENERAL_REPORT_FUNCTION(BoolToDisplayStr)
{
    if (!ReportArgs::Are(a, {IsBool}))
        return fail();
    return TReportValue::text(a[0].Bool ? QStringLiteral("ano") : QStringLiteral("ne"));
}

GENERAL_REPORT_FUNCTION(StringZadostFromINI)
{
    Q_UNUSED(a);
    return askText("Zadost");
}

GENERAL_REPORT_FUNCTION(StringFromINI)
{
    Q_UNUSED(a);
    return askText("TextPlnaMoc");
}

GENERAL_REPORT_FUNCTION(DatumFromINI)
{
    Q_UNUSED(a);
    return askDate("Datum");
}

GENERAL_REPORT_FUNCTION(MzObFromINI)
{
    Q_UNUSED(a);
    return askDate("MzOb");
}

GENERAL_REPORT_FUNCTION(DatumOdFromINI)
{
    Q_UNUSED(a);
    return askDate("DatumOd");
}

GENERAL_REPORT_FUNCTION(DatumDoFromINI)
{
    Q_UNUSED(a);
    return askDate("DatumDo");
}

// The remembered year, or the current one when the key is missing. It is stored as a whole number
// among the date prompts but returned as a text.
GENERAL_REPORT_FUNCTION(RokFromINI)
{
    Q_UNUSED(a);
    const TExIniFile ini(Sources::ReportsIni());
    return TReportValue::text(QString::number(ini.ReadInteger(QStringLiteral("AskDate"), QStringLiteral("Rok"),
                                                              QDate::currentDate().year())));
}

// Builds a day count from year, month and day, in that order. The result is a number, so it can be
// passed to DateTimeToStr or AddDays.
GENERAL_REPORT_FUNCTION(EncodeDate)
{
    if (!ReportArgs::Are(a, {IsWhole, IsWhole, IsWhole}))
        return fail();
    const QDate d(a[0].Int, a[1].Int, a[2].Int);
    // QDate does not roll an impossible day over into the next month: 2023, 2, 30 is invalid and
    // gives the error value.
    return d.isValid() ? TReportValue::number(DayCount(d)) : fail();
}

// Drops the time of day and always returns a day count, from a number or from a date text.
// Logicals and error values are refused first, since the last step would otherwise read them as
// text.
GENERAL_REPORT_FUNCTION(DateTimeToDate)
{
    if (a.size() != 1 || IsBool(a[0]) || a[0].isError())
        return fail();
    // The fraction of a day count is the time of day: 45000.75 becomes 45000.
    if (a[0].isNumber())
        return TReportValue::number(std::trunc(a[0].toNumber()));
    // This text names no calendar day and stands for day 0. It has to be caught before
    // dateArgument, which throws for a text that is not a valid date.
    if (a[0].Text == QLatin1String("0.0.0000"))
        return TReportValue::number(0);
    return TReportValue::number(DayCount(dateArgument(a[0])));
}

GENERAL_REPORT_FUNCTION(NazevTridy)
{
    return lookup(a, TReportLookup::Trida);
}

// Folds the account kinds into the letters that NazevTypuUctu names: A and P give R, N and V give
// V, everything else gives Z. Only the first letter counts, so "A1" gives R as well; an empty text
// gives Z.
GENERAL_REPORT_FUNCTION(TypUctuRVZ)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(byCode(firstLetter(a[0].Text), {{"A", "R"}, {"P", "R"}, {"N", "V"}, {"V", "V"}}, "Z"));
}

GENERAL_REPORT_FUNCTION(LongMonthNames)
{
    if (a.size() != 1 || !a[0].isNumber())
        return fail();
    // The fraction is cut before the range test, so 12.9 counts as 12 and is accepted, while 0.9
    // becomes 0 and gives the error value.
    const int month = int(a[0].toNumber());
    if (month < 1 || month > 12)
        return fail();
    // The locale is fixed to Czech, so the name does not depend on the system's language. The
    // standalone form is the one for a month without a day, "leden" and not "ledna".
    return TReportValue::text(QLocale(QLocale::Czech).standaloneMonthName(month, QLocale::LongFormat));
}

// Only a text of zero length counts as missing; one made of blanks is returned as given.
GENERAL_REPORT_FUNCTION(PrvniOrDruhy)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    return TReportValue::text(a[0].Text.isEmpty() ? a[1].Text : a[0].Text);
}

GENERAL_REPORT_FUNCTION(NormBaUcet)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    // This call goes to the library function of the same name, as the class carries a longer one.
    QString account = NormBaUcet(a[0].Text);
    const qsizetype dash = account.indexOf(u'-');
    // The test is needed because QString::remove counts a negative position from the end: with no
    // dash, indexOf gives -1 and the account would lose its last character.
    if (dash >= 0)
        account.remove(dash, 1);
    return TReportValue::text(account);
}

// The amount in words. A logical is passed through as its text, and other arguments give an error
// that names the function.
GENERAL_REPORT_FUNCTION(CastkaSlovy)
{
    if (a.size() == 1 && a[0].isNumber())
        return TReportValue::text(AmountInWords(a[0].toNumber()));
    if (a.size() == 1 && IsBool(a[0]))
        return TReportValue::text(a[0].toText());
    return wrongKind("CastkaSlovy");
}

// The same words as CastkaSlovy written as one, by taking out the blanks. There is no branch for a
// logical here.
GENERAL_REPORT_FUNCTION(CastkaSlovem)
{
    if (a.size() == 1 && a[0].isNumber())
        return TReportValue::text(AmountInWords(a[0].toNumber()).remove(u' '));
    return wrongKind("CastkaSlovem");
}

// Spaces a text out by putting blanks after each character, the last one included: "ABC" with 2
// gives "A  B  C  ". The result is held to 255 characters.
GENERAL_REPORT_FUNCTION(VlozMezery)
{
    // The count is tested first, so a[0] and a[1] are only looked at when they exist. The second
    // argument is optional.
    if ((a.size() != 1 && a.size() != 2) || a[0].isError() || (a.size() == 2 && !IsWhole(a[1])))
        return wrongKind("VlozMezery");
    // A logical is returned as its plain text, without spacing.
    if (IsBool(a[0]))
        return TReportValue::text(a[0].toText());
    // One blank when no number is given. A negative number is raised to 0, which leaves the text
    // unspaced, because a string cannot be built with a negative length.
    const QString blanks(a.size() == 2 ? std::max(0, a[1].Int) : 1, u' ');
    QString spread;
    for (const QChar ch : plainText(a[0])) {
        spread += ch;
        spread += blanks;
        // Stops a long text early instead of spreading all of it. A round may step over the limit,
        // so the final cut is still needed: with 3 blanks each round adds 4 characters, and 64
        // rounds give 256.
        if (spread.size() >= 255)
            break;
    }
    return TReportValue::text(spread.left(255));
}

// Fills a value up from the left to a given length: 42, 5 and "0" give "00042". Numbers are turned
// into text first, so the first argument may be of any kind but an error.
GENERAL_REPORT_FUNCTION(PADLEFTSTR)
{
    if (a.size() != 3 || a[0].isError() || !IsWhole(a[1]) || !IsText(a[2]))
        return fail();
    QString value = plainText(a[0]);
    // An empty fill would never reach the length: the value stays as it is.
    if (a[2].Text.isEmpty())
        return TReportValue::text(value);
    // The fill is added whole each time and nothing is cut afterwards, so a longer fill can pass
    // the length: "7", 4 and "ab" give "abab7". A value that is already long enough is returned
    // unchanged.
    while (value.size() < a[1].Int)
        value.prepend(a[2].Text);
    return TReportValue::text(value);
}

// The kind of the result depends on the flag: a word for a cancelled document, a number otherwise.
// An expression that goes on calculating with it must expect both.
GENERAL_REPORT_FUNCTION(Storno)
{
    if (!ReportArgs::Are(a, {IsBool, IsFloat}))
        return fail();
    return a[0].Bool ? TReportValue::text(QStringLiteral("Stornováno")) : TReportValue::number(a[1].Float);
}

// Moves a date given as a day count or as a text, and returns a text in either case. A negative
// number of days goes back.
GENERAL_REPORT_FUNCTION(AddDays)
{
    if (a.size() != 2 || !(a[0].isNumber() || IsText(a[0])) || !a[1].isNumber())
        return fail();
    // The fraction of the day count to add is cut towards zero: 2.9 adds 2 days and -2.9 takes 2
    // away.
    return dateText(dateArgument(a[0]).addDays(qint64(a[1].toNumber())));
}

// Here, as in IncDay and IncYear, the date must be a text and the step a whole number; AddDays is
// the looser one that also takes a day count and a float.
GENERAL_REPORT_FUNCTION(IncMonth)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole}))
        return fail();
    // The library routine wants the number of months first and the date second, the reverse of the
    // report function's own order. AddYears below is called the same way.
    return dateText(AddMonths(a[1].Int, dateArgument(a[0])));
}

GENERAL_REPORT_FUNCTION(IncDay)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole}))
        return fail();
    return dateText(dateArgument(a[0]).addDays(a[1].Int));
}

GENERAL_REPORT_FUNCTION(IncYear)
{
    if (!ReportArgs::Are(a, {IsText, IsWhole}))
        return fail();
    return dateText(AddYears(a[1].Int, dateArgument(a[0])));
}

// Splits a full name and returns the part chosen by the pointer to member. Each of the four
// functions that follow splits the name anew, so they do not depend on one another.
TReportValue namePart(const Args &a, QString TCeleJmeno::*part)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(SplitCeleJmeno(a[0].Text).*part);
}

// Returns the first name itself, not the full name without it; the other Remove functions work the
// same way with their own part.
GENERAL_REPORT_FUNCTION(RemoveJmeno)
{
    return namePart(a, &TCeleJmeno::KrestniJmeno);
}

GENERAL_REPORT_FUNCTION(RemovePrijmeni)
{
    return namePart(a, &TCeleJmeno::Prijmeni);
}

GENERAL_REPORT_FUNCTION(RemoveTitul)
{
    return namePart(a, &TCeleJmeno::Titul);
}

// Returns what stands after the surname, while RemoveTitul takes the separate title part.
GENERAL_REPORT_FUNCTION(RemoveHodnost)
{
    return namePart(a, &TCeleJmeno::ZaPrijmenim);
}

// The VAT mark for an abbreviation, by the rates in force on a date. An empty date, a date without
// marks and an unknown abbreviation all give an empty text; a filled date that cannot be read
// throws in dateArgument.
GENERAL_REPORT_FUNCTION(OznDPH)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    // Has to come before dateArgument, so that a line without a date prints empty.
    if (a[0].Text.isEmpty())
        return TReportValue::text(QString());
    const std::optional<TReportVatMarks> marks = Sources::VatMarks(dateArgument(a[0]));
    if (!marks)
        return TReportValue::text(QString());
    const QString &z = a[1].Text;
    // The three abbreviations are tried in turn, so if two of them were equal the earlier one
    // would decide.
    if (z == marks->ZkrDPHz)
        return TReportValue::text(marks->OznDPHz);
    if (z == marks->ZkrDPHs)
        return TReportValue::text(marks->OznDPHs);
    if (z == marks->ZkrDPH0)
        return TReportValue::text(marks->OznDPH0);
    return TReportValue::text(QString());
}

// Writes the rate itself as the mark: 21 gives "21%".
GENERAL_REPORT_FUNCTION(OznDPHSaz)
{
    if (!ReportArgs::Are(a, {IsFloat}))
        return fail();
    return TReportValue::text(FloatToStr(a[0].Float) + u'%');
}

// A fixed mark. The argument is ignored and not even checked.
GENERAL_REPORT_FUNCTION(OznDPH0)
{
    Q_UNUSED(a);
    return TReportValue::text(QStringLiteral("--"));
}

// Sign by account kind: -1 for exactly "P" or "N", 1 for everything else, an empty text included.
// The whole text is compared, so a longer code that begins with P gives 1.
GENERAL_REPORT_FUNCTION(UDZnamPredv)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::number(a[0].Text == QLatin1String("P") || a[0].Text == QLatin1String("N") ? -1 : 1);
}

// Differs from UDZnamPredv in two letters: here V gives -1 and N gives 1, while P is -1 in both.
// The two must not be exchanged in a template.
GENERAL_REPORT_FUNCTION(UDZnamOb)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::number(a[0].Text == QLatin1String("P") || a[0].Text == QLatin1String("V") ? -1 : 1);
}

// Names of closing operations; an unknown code gives an empty text. The letters have their own
// meaning in each of these tables: P is income here but liabilities in RozvrhNazevTypuUctu, so the
// tables cannot be merged.
GENERAL_REPORT_FUNCTION(NazevTypuUzavOp)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(byCode(a[0].Text,
                                     {{"P", "Příjmy"},
                                      {"H", "Odpisy HIM"},
                                      {"N", "Odpisy NIM"},
                                      {"V", "Jiné výdaje"},
                                      {"Z", "Položky upravující základ daně"}},
                                     ""));
}

// Takes the letters that TypUctuRVZ returns, not the account kinds: "R" gives "Rozvahové účty",
// whereas "A" falls through to "Ostatní účty".
GENERAL_REPORT_FUNCTION(NazevTypuUctu)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(byCode(
        a[0].Text, {{"R", "Rozvahové účty"}, {"V", "Výsledkové účty"}, {"Z", "Závěrkové účty"}}, "Ostatní účty"));
}

// Names the account kinds that TypUctuRVZ folds together. The whole text must be the single
// letter, as no first letter is taken here.
GENERAL_REPORT_FUNCTION(RozvrhNazevTypuUctu)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(
        byCode(a[0].Text, {{"A", "Aktiva"}, {"P", "Pasiva"}, {"N", "Náklady"}, {"V", "Výnosy"}}, "Ostatní účty"));
}

GENERAL_REPORT_FUNCTION(RozvrhNazev)
{
    return lookup(a, TReportLookup::Rozvrh);
}

// The text of a field of a named data set. The field name goes into the search for the data set as
// well as into the reading; the data set is not moved, so the value comes from the record it
// stands on.
GENERAL_REPORT_FUNCTION(FloatAsString)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    TDataSet *dataSet = Sources::FindDataSet(a[0].Text, a[1].Text);
    if (!dataSet)
        return fail();
    return TReportValue::text(dataSet->FieldByName(a[1].Text)->AsString());
}

GENERAL_REPORT_FUNCTION(IsInteger)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::boolean(IsIntegerText(a[0].Text));
}

// A constant that does not follow the system's regional settings.
GENERAL_REPORT_FUNCTION(DateSeparator)
{
    Q_UNUSED(a);
    return TReportValue::text(QStringLiteral("."));
}

// Arithmetic rounding. RoundEx takes the order first and the value second, the reverse of the
// report function, and a float order loses its fraction.
GENERAL_REPORT_FUNCTION(RoundAriEx)
{
    if (!ReportArgs::Are(a, {IsFloat, isNumber}))
        return wrongKind("ROUNDARIEX");
    return TReportValue::number(double(RoundEx(int(a[1].toNumber()), a[0].Float)));
}

GENERAL_REPORT_FUNCTION(RoundUpEx)
{
    if (!ReportArgs::Are(a, {isNumber, isNumber}))
        return wrongKind("ROUNDUPEX");
    const int order = int(a[1].toNumber());
    // Orders from -20 to 20 are allowed, both ends included. Others end in an exception and not in
    // an error value, unlike a wrong kind of argument just above.
    if (order < -20 || order > 20)
        throw std::out_of_range("RoundEx, chybná hodnota Order");
    return TReportValue::number(double(RoundUpEx(order, a[0].toNumber())));
}

// The row count of a table or query data set by its name; nothing for no such data set.
std::optional<int> dataSetRows(const Args &a)
{
    if (!ReportArgs::Are(a, {IsText}))
        return std::nullopt;
    TDataSet *dataSet = Sources::FindDataSet(a[0].Text, QString());
    if (!dataSet)
        return std::nullopt;
    // The data set's own count, with no condition applied.
    return dataSet->RecordCount();
}

GENERAL_REPORT_FUNCTION(IsEmpty)
{
    const std::optional<int> rows = dataSetRows(a);
    // A data set that was not found is an error and not an empty one. IsNotEmpty gives the error
    // too, so neither function can be used to ask whether a data set exists.
    return rows ? TReportValue::boolean(*rows == 0) : fail();
}

GENERAL_REPORT_FUNCTION(IsNotEmpty)
{
    const std::optional<int> rows = dataSetRows(a);
    return rows ? TReportValue::boolean(*rows > 0) : fail();
}

// Finds a document by series, number and whole-number key, and returns its due date as the text
// the source supplies. VarSymByDokl takes the same three arguments.
GENERAL_REPORT_FUNCTION(DatSplatByDokl)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsWhole}))
        return fail();
    return TReportValue::text(Sources::DokladDatumSpl(a[0].Text, a[1].Text, a[2].Int));
}

GENERAL_REPORT_FUNCTION(VarSymByDokl)
{
    if (!ReportArgs::Are(a, {IsText, IsText, IsWhole}))
        return fail();
    return TReportValue::text(Sources::DokladVarSym(a[0].Text, a[1].Text, a[2].Int));
}

// With no company open this gives False, and so do IsDomaci and IsPodvojne. A template must
// therefore not conclude from one False that another of them is True.
GENERAL_REPORT_FUNCTION(IsJednoduche)
{
    Q_UNUSED(a);
    return companyFlag(&TReportCompany::IsJU);
}

GENERAL_REPORT_FUNCTION(IsDomaci)
{
    Q_UNUSED(a);
    return companyFlag(&TReportCompany::IsDomacnost);
}

GENERAL_REPORT_FUNCTION(IsPodvojne)
{
    Q_UNUSED(a);
    return companyFlag(&TReportCompany::IsPU);
}

// The first wording is for a household, the second for a firm. The other Cap functions follow the
// same order, and swapping the two would change the headings without any error.
GENERAL_REPORT_FUNCTION(CapSloupec)
{
    return caption(a, "Skupina", "Sloupec");
}

GENERAL_REPORT_FUNCTION(CapStredisko)
{
    return caption(a, "Místo", "Středisko");
}

GENERAL_REPORT_FUNCTION(CapVykon)
{
    return caption(a, "Činnost", "Výkon");
}

GENERAL_REPORT_FUNCTION(CapZakazka)
{
    return caption(a, "Osoba", "Zakázka");
}

// Codes are compared whole, so "OP" is not taken for "P". An unknown code gives an empty text.
GENERAL_REPORT_FUNCTION(NazevTypuSloupce)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    return TReportValue::text(byCode(a[0].Text,
                                     {{"P", "Příjmy"},
                                      {"V", "Výdaje"},
                                      {"OP", "Ostatní příjmy"},
                                      {"OV", "Ostatní výdaje"},
                                      {"X", "Průběžné položky"}},
                                     ""));
}

GENERAL_REPORT_FUNCTION(GetStredNazev)
{
    return lookup(a, TReportLookup::Stredisko);
}

GENERAL_REPORT_FUNCTION(GetZakazkyNazev)
{
    return lookup(a, TReportLookup::Zakazka);
}

GENERAL_REPORT_FUNCTION(GetVykonyNazev)
{
    return lookup(a, TReportLookup::Vykon);
}

GENERAL_REPORT_FUNCTION(MistoBanky)
{
    if (!ReportArgs::Are(a, {IsText, IsText}))
        return fail();
    return TReportValue::text(Sources::MistoBanky(a[0].Text, a[1].Text));
}

GENERAL_REPORT_FUNCTION(VerzeProgramu)
{
    Q_UNUSED(a);
    return TReportValue::text(Sources::Version());
}

GENERAL_REPORT_FUNCTION(Licence)
{
    Q_UNUSED(a);
    return TReportValue::text(QStringLiteral("Vytvořeno v programu ") + Sources::ProductTitle());
}

GENERAL_REPORT_FUNCTION(Uzivatel)
{
    Q_UNUSED(a);
    return TReportValue::text(Sources::UserSettings().UserName);
}

// The name of the open company, or an empty text when none is open. CaptionFirmy answers the same
// situation with an error.
GENERAL_REPORT_FUNCTION(NastavenaFirma)
{
    Q_UNUSED(a);
    const auto company = Sources::Company();
    return TReportValue::text(company ? company->Nazev : QString());
}

GENERAL_REPORT_FUNCTION(TovrelUsrIni)
{
    Q_UNUSED(a);
    return TReportValue::text(Sources::UserSettings().UserIni);
}

GENERAL_REPORT_FUNCTION(ReportIni)
{
    Q_UNUSED(a);
    // The slash is added before the conversion, so it too becomes the platform's own separator;
    // the file name follows and needs none.
    return TReportValue::text(QDir::toNativeSeparators(GetRunWorkDir() + u'/') + QStringLiteral("Sestavy.ini"));
}

GENERAL_REPORT_FUNCTION(PrintOznFy)
{
    Q_UNUSED(a);
    return TReportValue::boolean(Sources::UserSettings().PrintOznFy);
}

// Without an open company this gives an error, so a template that may run without one should use
// NastavenaFirma.
GENERAL_REPORT_FUNCTION(CaptionFirmy)
{
    Q_UNUSED(a);
    const auto company = Sources::Company();
    return company ? TReportValue::text(company->Caption) : fail();
}

// Looks a company up in the address list by the key in the argument; it has nothing to do with the
// open company, which NastavenaFirma names.
GENERAL_REPORT_FUNCTION(NazevFirmy)
{
    return lookup(a, TReportLookup::AdresaNazev);
}

GENERAL_REPORT_FUNCTION(GetAdresyTelefon)
{
    return lookup(a, TReportLookup::AdresaTelefon);
}

GENERAL_REPORT_FUNCTION(GetAdresyPSC)
{
    return lookup(a, TReportLookup::AdresaPSC);
}

GENERAL_REPORT_FUNCTION(GetAdresyNazevInformativni)
{
    return lookup(a, TReportLookup::AdresaNazevInformativni);
}

GENERAL_REPORT_FUNCTION(GetAdresyUlice)
{
    return lookup(a, TReportLookup::AdresaUlice);
}

GENERAL_REPORT_FUNCTION(GetAdresyMisto)
{
    return lookup(a, TReportLookup::AdresaMisto);
}

GENERAL_REPORT_FUNCTION(GetAdresyMobil)
{
    return lookup(a, TReportLookup::AdresaMobil);
}

GENERAL_REPORT_FUNCTION(GetAdresyEmail)
{
    return lookup(a, TReportLookup::AdresaEmail);
}

GENERAL_REPORT_FUNCTION(GetAdresyFax)
{
    return lookup(a, TReportLookup::AdresaFax);
}

// Does not go through lookup because the result is a whole number of days. When there is none the
// error value is returned, so it cannot be read as a term of 0 days.
GENERAL_REPORT_FUNCTION(GetAdresySplatnost)
{
    if (!ReportArgs::Are(a, {IsText}))
        return fail();
    const std::optional<int> days = Sources::AdresaSplatnost(a[0].Text);
    return days ? TReportValue::integer(*days) : fail();
}

GENERAL_REPORT_FUNCTION(GetAdresyBaUcet)
{
    return lookup(a, TReportLookup::AdresaBaUcet);
}

GENERAL_REPORT_FUNCTION(GetAdresyKodBanky)
{
    return lookup(a, TReportLookup::AdresaKodBanky);
}

GENERAL_REPORT_FUNCTION(GetSloupceNazev)
{
    return lookup(a, TReportLookup::Sloupec);
}

#undef GENERAL_REPORT_FUNCTION
} // namespace

// Each call gives the class, the name used in templates, the help text and the signature. In the
// help text a bar parts the form of the call from its description. In the signature the letters
// after the digit stand for the arguments in the order in which Calculate reads them, so a changed
// parameter list has to be changed in both places.
void RegisterGeneralReportFunctions()
{
    RegisterReportFunction<TQREvCalcPenaleFunction>(QStringLiteral("CalcPenale"), QStringLiteral("CalcPenale(<Splatnost>,<Uhrazeno>,<Částka>,<Penále%>)|Výpočet penále"), QStringLiteral("7SSNN"));
    RegisterReportFunction<TQREvZbyvaPlatitFunction>(QStringLiteral("ZbyvaPlatit"), QStringLiteral("ZbyvaPlatit(<C>,<U>,<Z>,<D>)|Zbývá platit <Celková částka>,<Uhrazeno>,<Zálohy>,<Uhrazeno dříve>"), QStringLiteral("7NNNN"));
    RegisterReportFunction<TQREvVysledovkaRentabilitaFunction>(QStringLiteral("VysledovkaRentabilita"), QStringLiteral("VysledovkaRentabilita(<Vynosy>,<Naklady>)|Vrací rentabilitu pro výsledovku"), QStringLiteral("7NN"));
    RegisterReportFunction<TQREvCalcJizdyNahradyFunction>(QStringLiteral("CalcJizdyNahrady"), QStringLiteral("CalcNahrady(<Soukromě>,<Vzdálenost>,<Náhr.km>,|<Náklady PHM>,<Stravné>,<Náklady>)|Vypočte celkové náhrady"), QStringLiteral("7BNNNNN"));
    RegisterReportFunction<TQREvRepDatumFunction>(QStringLiteral("RepDatum"), QStringLiteral("RepDatum)|Vrací dnešní datum v závislosti na nastavení parametru firmy."), QStringLiteral("7"));
    // Templates calling PrintDate get the designer's printing date, registered before this unit.
    RegisterReportFunction<TQREvPrintDateFunction>(QStringLiteral("PrintDate"), QStringLiteral("PrintDate|Vrací, zda tisknout datum"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCalcFullBaUcetFunction>(QStringLiteral("CalcFullBaUcet"), QStringLiteral("CalcFullBaUcet(<Ucet>,<KodBanky>)|Vrací AUcet/AKodBanky"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvPSC6Function>(QStringLiteral("PSC6"), QStringLiteral("PSC6(<S>)|Vloží mezeru do PSČ"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetRecordCountExFunction>(QStringLiteral("GetRecordCountEx"), QStringLiteral("GetRecordCountEx(<ATable>,<AWhere>)|Počet záznamů v tabulce"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvQuotedStrFunction>(QStringLiteral("QuotedStr"), QStringLiteral("QuotedStr(<AText>)|Doplnění apostrofů"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvDateTimeToStrFunction>(QStringLiteral("DateTimeToStr"), QStringLiteral("DateTimeToStr(<Ciselny datum>)|Převede datum z číselného tvaru na textový"), QStringLiteral("7N"));
    RegisterReportFunction<TQREvBoolToDisplayStrFunction>(QStringLiteral("BoolToDisplayStr"), QStringLiteral("BoolToDisplayStr(<L>)|Převede logickou hodnotu do tvaru pro zobrazení"), QStringLiteral("7B"));
    RegisterReportFunction<TQREvStringZadostFromINIFunction>(QStringLiteral("StringZadostFromINI"), QStringLiteral("StringZadostFromINI|Přečte hodnotu TextZadost v sekci AskText, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvStringFromINIFunction>(QStringLiteral("StringFromINI"), QStringLiteral("StringFromINI|Přečte hodnotu TextPlnaMoc v sekci AskText, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDatumFromINIFunction>(QStringLiteral("DatumFromINI"), QStringLiteral("DatumFromINI|Přečte hodnotu Datum v sekci AskDate, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvMzObFromINIFunction>(QStringLiteral("MzObFromINI"), QStringLiteral("MzObFromINI|Přečte hodnotu Mzdové období  v sekci AskDate, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDatumOdFromINIFunction>(QStringLiteral("DatumOdFromINI"), QStringLiteral("DatumOdFromINI|Přečte hodnotu DatumOd v sekci AskDate, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDatumDoFromINIFunction>(QStringLiteral("DatumDoFromINI"), QStringLiteral("DatumDoFromINI|Přečte hodnotu DatumDo v sekci AskDate, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvRokFromINIFunction>(QStringLiteral("RokFromINI"), QStringLiteral("RokFromINI|Přečte hodnotu Rok v sekci AskDate, ReportIniSoubor"), QStringLiteral("7"));
    RegisterReportFunction<TQREvEncodeDateFunction>(QStringLiteral("EncodeDate"), QStringLiteral("EncodeDate(<Rok>,<Mesic>,<Den>)|Převede do datumového tvaru"), QStringLiteral("7NNN"));
    // Declared with a number, though Calculate also reads a date text.
    RegisterReportFunction<TQREvDateTimeToDateFunction>(QStringLiteral("DateTimeToDate"), QStringLiteral("DateTimeToDate(<ADatumACas>)|Převede ADatumACas na ADatum"), QStringLiteral("7N"));
    RegisterReportFunction<TQREvNazevTridyFunction>(QStringLiteral("NazevTridy"), QStringLiteral("NazevTridy(<S>)|Vrací název třídy účtů"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvTypUctuRVZFunction>(QStringLiteral("TypUctuRVZ"), QStringLiteral("TypUctuRVZ(<S>)|Určí typ účtu - rozvažný, výsledkový, závěrkový"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvLongMonthNamesFunction>(QStringLiteral("LongMonthNames"), QStringLiteral("LongMonthNames(<Číslo měsíce>)|Vrátí jméno měsíce"), QStringLiteral("7N"));
    RegisterReportFunction<TQREvPrvniOrDruhyFunction>(QStringLiteral("PrvniOrDruhy"), QStringLiteral("PrvniOrDruhy(<S1>,<S2>)|Vrací S1 pokud je zadáno, jinak S2"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvNormBaUcetFunction>(QStringLiteral("NormBaUcet"), QStringLiteral("NormBaUcet(<S>)|Převede bankovní účet do tvaru bez pomlčky 0000000000000000"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvCastkaSlovyFunction>(QStringLiteral("CastkaSlovy"), QStringLiteral("CastkaSlovy(<X>)|Převede číslo z rozsahu [1,999999] na vyjádření slovy"), QStringLiteral("7N"));
    RegisterReportFunction<TQREvCastkaSlovemFunction>(QStringLiteral("CastkaSlovem"), QStringLiteral("CastkaSlovem(<X>)|Převede číslo z rozsahu [1,999999] na vyjádření jedním slovem"), QStringLiteral("7N"));
    // Both arguments are declared, while Calculate accepts a call without the second and then uses
    // one blank.
    RegisterReportFunction<TQREvVlozMezeryFunction>(QStringLiteral("VlozMezery"), QStringLiteral("VlozMezery(<Text>,<PocetMezer>)|Text proloží mezerami"), QStringLiteral("7SN"));
    RegisterReportFunction<TQREvPADLEFTSTRFunction>(QStringLiteral("PADLEFTSTR"), QStringLiteral("PADLEFTSTR(<T>,<Len>,<S>)|Fills up the string T to Len characters S."), QStringLiteral("7SNS"));
    RegisterReportFunction<TQREvStornoFunction>(QStringLiteral("Storno"), QStringLiteral("Storno(<B>,<N>)|Stornovanému dokladu přiřadí text \"Stornováno\""), QStringLiteral("7BN"));
    // The letter D marks a date here and in the three entries below. AddDays takes it as a day
    // count or a text, the others as a text alone.
    RegisterReportFunction<TQREvAddDaysFunction>(QStringLiteral("AddDays"), QStringLiteral("AddDays(<Datum>,<Poc.dnů>)|Zvýší Datum o počet dnů"), QStringLiteral("7DN"));
    RegisterReportFunction<TQREvIncMonthFunction>(QStringLiteral("IncMonth"), QStringLiteral("IncMonth(<Datum>,<Poč.měsíců>)|Zvýší datum o počet měsíců"), QStringLiteral("7DN"));
    RegisterReportFunction<TQREvIncDayFunction>(QStringLiteral("IncDay"), QStringLiteral("IncDays(<Datum>,<Poč.dnů>)|Zvýší datum o počet dnů"), QStringLiteral("7DN"));
    RegisterReportFunction<TQREvIncYearFunction>(QStringLiteral("IncYear"), QStringLiteral("IncYears(<Datum>,<Poč. let>)|Zvýší datum o počet let"), QStringLiteral("7DN"));
    RegisterReportFunction<TQREvRemoveJmenoFunction>(QStringLiteral("RemoveJmeno"), QStringLiteral("RemoveJmeno(<CeléJméno>)|Vyjme křestní jméno z celého jména"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvRemovePrijmeniFunction>(QStringLiteral("RemovePrijmeni"), QStringLiteral("RemovePrijmeni(<CeléJméno>)|Vyjme přijmení z celého jména"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvRemoveTitulFunction>(QStringLiteral("RemoveTitul"), QStringLiteral("RemoveTitul(<CeléJméno>)|Vyjme titul z celého jména"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvRemoveHodnostFunction>(QStringLiteral("RemoveHodnost"), QStringLiteral("RemoveHodnost(<CeléJméno>)|Vyjme zkratku uváděnou za příjmením z celého jména"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvOznDPHFunction>(QStringLiteral("OznDPH"), QStringLiteral("OznDPH(<D>,<Z>)|Vrací označení podle datumu <D> a zkratky <Z> "), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvOznDPHSazFunction>(QStringLiteral("OznDPHSaz"), QStringLiteral("OznDPHs(<ASazba>)|Vrací označení sazby DPH podle <ASazba>"), QStringLiteral("7N"));
    // Declares a text argument that Calculate does not look at.
    RegisterReportFunction<TQREvOznDPH0Function>(QStringLiteral("OznDPH0"), QStringLiteral("OznDPH0(<S>)|Vrací označení DPH0"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvUDZnamPredvFunction>(QStringLiteral("UDZnamPredv"), QStringLiteral("UDZnamPredv(<Typ>)|Vrací znaménko pro předvahu podle typu účtu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvUDZnamObFunction>(QStringLiteral("UDZnamOb"), QStringLiteral("UDZnamOb(<Typ>)|Vrací znaménko pro zůstatek podle typu účtu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvNazevTypuUzavOpFunction>(QStringLiteral("NazevTypuUzavOp"), QStringLiteral("NazevTypuUzavOp(<Typ>)|Vrací název typu uzávěrkové operace"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvNazevTypuUctuFunction>(QStringLiteral("NazevTypuUctu"), QStringLiteral("NazevTypuUctu(<Účet>)|Vrací název typu účtu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvRozvrhNazevTypuUctuFunction>(QStringLiteral("RozvrhNazevTypuUctu"), QStringLiteral("RozvrhNazevTypuUctu(<Účet>)|Vrací název typu účtu rozvrhu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvRozvrhNazevFunction>(QStringLiteral("RozvrhNazev"), QStringLiteral("RozvrhNazev(<Účet>)|Vrací název účtu rozvrhu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvFloatAsStringFunction>(QStringLiteral("FloatAsString"), QStringLiteral("FloatAsString(<Table>,<Field>)|Řetězec číselného údaje Field.AsString"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvIsIntegerFunction>(QStringLiteral("IsInteger"), QStringLiteral("IsInteger(<S>)|Je řetězec typu Integer"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvDateSeparatorFunction>(QStringLiteral("DateSeparator"), QStringLiteral("DateSeparator|Vrací oddělovač datumu"), QStringLiteral("7"));
    RegisterReportFunction<TQREvRoundAriExFunction>(QStringLiteral("RoundAriEx"), QStringLiteral("RoundAriEx(<N>,<O>)|provede aritm. zaokrouhleni <N> za zadaný počet desetinných míst <O>"), QStringLiteral("7NN"));
    RegisterReportFunction<TQREvRoundUpExFunction>(QStringLiteral("RoundUpEx"), QStringLiteral("RoundUpEx(<N>,<O>)|provede zaokrouhleni nahoru <N> za zadaný počet desetinných míst <O>"), QStringLiteral("7NN"));
    // This entry and the next have the digit 4 in the signature where the others have 7; keep it
    // when copying a line.
    RegisterReportFunction<TQREvIsEmptyFunction>(QStringLiteral("IsEmpty"), QStringLiteral("IsEmpty('tabulka')|Vrací TRUE pokud je 'tabulka' prazdná"), QStringLiteral("4S"));
    RegisterReportFunction<TQREvIsNotEmptyFunction>(QStringLiteral("IsNotEmpty"), QStringLiteral("IsNotEmpty('tabulka')|Vrací TRUE pokud je 'tabulka' neprazdná"), QStringLiteral("4S"));
    RegisterReportFunction<TQREvDatSplatByDoklFunction>(QStringLiteral("DatSplatByDokl"), QStringLiteral("GetDatSplatByDokl(<DoklRada>,<DoklCislo>,<Klic>)|Vrací datum splatnosti podle dokladu"), QStringLiteral("7SSN"));
    RegisterReportFunction<TQREvVarSymByDoklFunction>(QStringLiteral("VarSymByDokl"), QStringLiteral("GetVarSymByDokl(<DoklRada>,<DoklCislo>,<Klic>)|Vrací variabilní symbol podle dokladu"), QStringLiteral("7SSN"));
    RegisterReportFunction<TQREvIsJednoducheFunction>(QStringLiteral("IsJednoduche"), QStringLiteral("IsJednoduche|Vede zpracovavaná firma daňovou evidenci"), QStringLiteral("7"));
    RegisterReportFunction<TQREvIsDomaciFunction>(QStringLiteral("IsDomaci"), QStringLiteral("IsDomaci|Vede zpracovavaná firma domácí účetnictví"), QStringLiteral("7"));
    RegisterReportFunction<TQREvIsPodvojneFunction>(QStringLiteral("IsPodvojne"), QStringLiteral("IsPodvojne|Vede zpracovavaná firma účetnictví"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCapSloupecFunction>(QStringLiteral("CapSloupec"), QStringLiteral("CapSloupec|Popis udaje sloupec"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCapStrediskoFunction>(QStringLiteral("CapStredisko"), QStringLiteral("CapStredisko|Popis sloupce střediska"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCapVykonFunction>(QStringLiteral("CapVykon"), QStringLiteral("CapVykon|Popis sloupce výkonu"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCapZakazkaFunction>(QStringLiteral("CapZakazka"), QStringLiteral("CapZakazka|Popis sloupce zakázky"), QStringLiteral("7"));
    RegisterReportFunction<TQREvNazevTypuSloupceFunction>(QStringLiteral("NazevTypuSloupce"), QStringLiteral("NazevTypuSloupce(<Typ>)|Vrací název typu sloupce"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetStredNazevFunction>(QStringLiteral("GetStredNazev"), QStringLiteral("GetStredNazev(<Stredisko>)|Vrací název střediska"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetZakazkyNazevFunction>(QStringLiteral("GetZakazkyNazev"), QStringLiteral("GetZakazkyNazev(<Zakazka>)|Vrací název zakázky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetVykonyNazevFunction>(QStringLiteral("GetVykonyNazev"), QStringLiteral("GetVykonyNazev(<Vykon>)|Vrací název výkonu"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvMistoBankyFunction>(QStringLiteral("MistoBanky"), QStringLiteral("(<Ucet>,<Kod banky>)|Vrací místo (sídlo) banky z účtů vlastní firmy"), QStringLiteral("7SS"));
    RegisterReportFunction<TQREvVerzeProgramuFunction>(QStringLiteral("VerzeProgramu"), QStringLiteral("VerzeProgramu|Vrací verzi programu"), QStringLiteral("7"));
    RegisterReportFunction<TQREvLicenceFunction>(QStringLiteral("Licence"), QStringLiteral("Licence|Vrací licenci programu"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUzivatelFunction>(QStringLiteral("Uzivatel"), QStringLiteral("Uzivatel|Vrací jméno přihlášeného uživatele"), QStringLiteral("7"));
    RegisterReportFunction<TQREvNastavenaFirmaFunction>(QStringLiteral("NastavenaFirma"), QStringLiteral("NastavenaFirma|Vrací název zpracovávané firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvTovrelUsrIniFunction>(QStringLiteral("TovrelUsrIni"), QStringLiteral("TovrelUsrIni|Vrací ini soubor s informacemi o uživatelském nastavení programu"), QStringLiteral("7"));
    RegisterReportFunction<TQREvReportIniFunction>(QStringLiteral("ReportIni"), QStringLiteral("ReportIni|Vrací ini soubor s informacemi o nastavení sestavy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvPrintOznFyFunction>(QStringLiteral("PrintOznFy"), QStringLiteral("PrintOznFy|Vrací zda tisknout označení firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvCaptionFirmyFunction>(QStringLiteral("CaptionFirmy"), QStringLiteral("CaptionFirmy|Vrací jednořádkový popis zpracovávané firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvNazevFirmyFunction>(QStringLiteral("NazevFirmy"), QStringLiteral("NazevFirmy(<AZkratka>)|Vrací název firmy z adresáře firem"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyTelefonFunction>(QStringLiteral("GetAdresyTelefon"), QStringLiteral("GetAdresyTelefon(<S>)|Vrací telefonní číslo z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyPSCFunction>(QStringLiteral("GetAdresyPSC"), QStringLiteral("GetAdresyPSC(<S>)|Vrací PSČ z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyNazevInformativniFunction>(QStringLiteral("GetAdresyNazevInformativni"), QStringLiteral("GetAdresyNazevInformativni(<S>)|Vrací název firmy nebo příjmení a místo z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyUliceFunction>(QStringLiteral("GetAdresyUlice"), QStringLiteral("GetAdresyUlice(<S>)|Vrací ulici z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyMistoFunction>(QStringLiteral("GetAdresyMisto"), QStringLiteral("GetAdresyMisto(<S>)|Vrací místo z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyMobilFunction>(QStringLiteral("GetAdresyMobil"), QStringLiteral("GetAdresyMobil(<S>)|Vrací telefonní číslo mobilu z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyEmailFunction>(QStringLiteral("GetAdresyEmail"), QStringLiteral("GetAdresyEmail(<S>)|Vrací telefonní číslo emailu z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyFaxFunction>(QStringLiteral("GetAdresyFax"), QStringLiteral("GetAdresyFax(<S>)|Vrací faxové číslo z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresySplatnostFunction>(QStringLiteral("GetAdresySplatnost"), QStringLiteral("GetAdresySplatnost(<S>)|Vrací splatnost z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyBaUcetFunction>(QStringLiteral("GetAdresyBaUcet"), QStringLiteral("GetAdresyBaUcet(<S>)|Vrací bankovní účet z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetAdresyKodBankyFunction>(QStringLiteral("GetAdresyKodBanky"), QStringLiteral("GetAdresyKodBanky(<S>)|Vrací kód banky z adresáře firem podle zkratky"), QStringLiteral("7S"));
    RegisterReportFunction<TQREvGetSloupceNazevFunction>(QStringLiteral("GetSloupceNazev"), QStringLiteral("GetSloupceNazev(<S>)|Vrací popis sloupce ze seznamu sloupců"), QStringLiteral("7S"));
}
