/*
 * Converts the value of one dataset column between its storage form and the values and texts
 * callers use. A read goes from storedValue through the blank test and fromStorage, and on to
 * formatText when text is wanted. A write that starts as text goes through parseText, then
 * toStorage, and ends in the dataset's SetFieldData. The base class supplies these steps as
 * virtual methods and the typed fields override what their column needs. The shared state to watch
 * is m_validating: while it is set, reads take the value it points to instead of the active
 * record's. createField picks the class for a column definition.
 */
#include "platform/db/TField.h"

#include "platform/db/DbErrors.h"
#include "platform/db/NumberRange.h"
#include "platform/db/TDataSet.h"

#include <QLocale>

#include <cmath>

namespace {
// The storage forms are fixed in width and run from the largest unit to the smallest, so stored
// texts sort in time order. Changing one makes the values already stored in the old form
// unreadable to fromStorage.
const QString dateStorage = QStringLiteral("yyyy-MM-dd");
const QString timeStorage = QStringLiteral("HH:mm:ss");
const QString dateTimeStorage = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
const QString dateText = QStringLiteral("dd.MM.yyyy");

// Built once on the first call and shared. Callers that need other number options change a copy,
// as the reference is const.
const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

bool isBlank(const QVariant &value)
{
    // Read on every field read of a walk: the text is looked at where it is, not copied out.
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->isEmpty());
}

// The digits of a stored text at [from, from + count), or -1 when any is not a digit.
int storedDigits(QStringView text, int from, int count)
{
    // No bounds are checked here, so the caller must have tested the text's length first. For
    // "2024" the value grows 2, 20, 202, 2024.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A stored date is read on every row a walk shows: its one stored form (yyyy-MM-dd) is taken apart
// directly, anything else goes through the general parser as before.
QDate storedDate(const QString &text)
{
    // The length test comes first, as it makes the fixed positions below valid to read.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        const int year = storedDigits(text, 0, 4);
        const int month = storedDigits(text, 5, 2);
        const int day = storedDigits(text, 8, 2);
        // A non-digit (-1) falls through to the general parser. Digits that form no real date,
        // such as month 13, give an invalid QDate, and year 0 is turned into one explicitly.
        if (year >= 0 && month >= 0 && day >= 0)
            return year > 0 ? QDate(year, month, day) : QDate();
    }
    return QDate::fromString(text, dateStorage);
}

QTime storedTime(const QString &text)
{
    // Same scheme as storedDate: "08:05:09" is read at positions 0, 3 and 6, and an hour such as
    // 25 gives an invalid QTime.
    if (text.size() == 8 && text[2] == u':' && text[5] == u':') {
        const int hour = storedDigits(text, 0, 2);
        const int minute = storedDigits(text, 3, 2);
        const int second = storedDigits(text, 6, 2);
        if (hour >= 0 && minute >= 0 && second >= 0)
            return QTime(hour, minute, second);
    }
    return QTime::fromString(text, timeStorage);
}

// Being noreturn, it lets a parseText override end with this call and no return after it.
[[noreturn]] void invalidValue(const TField &field, const QString &text, const QString &kind)
{
    // The three texts go in through one arg call, which substitutes in a single pass, so a "%2"
    // typed by the user is shown as typed and not replaced.
    throw EDatabaseError(
        QStringLiteral("'%1' není platná hodnota (%2) pole '%3'").arg(text, kind, field.DisplayName()));
}

// Beyond the largest number, or not finite at all, a number would be stored changed (or as null, wiping
// every sum it enters), so it is refused.
constexpr double largestAmount = kLargestFieldNumber;

QString czechNumber(double value)
{
    // NaN and the infinities are written by hand, so that the error messages have a fixed wording
    // for them.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-nekonečno") : QStringLiteral("nekonečno");
    // Seventeen significant digits tell any two different doubles apart, so a number just over a
    // limit does not look equal to it.
    QLocale locale = czech();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 17);
}

// The one check every number meets on its way into a stored field, whatever set it: a typed text, an
// import, a pack, a formula or a rule's computation. `shown` is the value as it came in; a number that
// came as a number is written out only for the message, as a field gets many numbers in a run.
double checkedNumber(const TField &field, double value, const QString &shown = QString())
{
    // This test must come before the size test: every comparison with NaN is false, so NaN would
    // pass the one below.
    if (!std::isfinite(value))
        throw EDatabaseError(QStringLiteral("'%1' není konečné číslo, pole '%2' je nepřijme.")
                                 .arg(shown.isEmpty() ? czechNumber(value) : shown, field.DisplayName()));
    // The limit itself is accepted. In the message it is rounded down to two decimals, so the
    // number shown as the highest is never above the real one.
    if (std::abs(value) > largestAmount)
        throw EDatabaseError(
            QStringLiteral("'%1' je příliš velké číslo pro pole '%2' (nejvýše %3).")
                .arg(shown.isEmpty() ? czechNumber(value) : shown, field.DisplayName(),
                     czech().toString(std::floor(largestAmount * 100) / 100, 'f', 2)));
    return value;
}

QDate parseDate(const QString &text)
{
    // The first format that gives a valid date wins. "5.3.2024" fails dd.MM.yyyy, which wants two
    // digits, and is taken by d.M.yyyy; "2024-03-05" reaches the storage form. An invalid QDate
    // means that none matched, and the caller decides whether that is an error.
    for (const QString &format : {dateText, QStringLiteral("d.M.yyyy"), dateStorage}) {
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    return QDate();
}

QTime parseTime(const QString &text)
{
    // "8:05" fails both forms with seconds and is read by the last one as 08:05:00.
    for (const QString &format : {timeStorage, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime t = QTime::fromString(text.trimmed(), format);
        if (t.isValid())
            return t;
    }
    return QTime();
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // The storage form is tried first, so a text with milliseconds keeps them.
    for (const QString &format :
         {dateTimeStorage, QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("dd.MM.yyyy HH:mm:ss"),
          QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("d.M.yyyy H:mm")}) {
        const QDateTime d = QDateTime::fromString(t, format);
        if (d.isValid())
            return d;
    }
    // A text with a date alone is accepted as midnight of that day.
    const QDate d = parseDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
} // namespace

// A new field belongs to no dataset: until it gets one it reads as null and SetValue throws.
TField::TField(TFieldType type, const QString &fieldName, int size)
    : m_type(type)
    , m_fieldName(fieldName)
    , m_size(size)
{}

TField::~TField() = default;

int TField::DisplayWidth() const
{
    // A width set by the caller wins. The others follow the longest text of the type: 19 is a
    // ten-character date, a space and an eight-character time, and 5 is "False".
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case ftString:
        return m_size;
    case ftDate:
        return 10;
    case ftTime:
        return 8;
    case ftDateTime:
        return 19;
    case ftBoolean:
        return 5;
    case ftSmallint:
        return 6;
    default:
        return 10;
    }
}

const QVariant &TField::storedValue() const
{
    // Every read passes here, so a handler called from validate or DisplayTextOf sees the
    // substituted value through Value, AsString and the rest, without the record being changed.
    if (m_validating)
        return *m_validating;
    // Static because a reference is returned: a field without a dataset needs a null that outlives
    // the call.
    static const QVariant none;
    return m_dataSet ? m_dataSet->fieldStored(*this) : none;
}

bool TField::IsNull() const
{
    return isBlank(storedValue());
}

QVariant TField::Value() const
{
    // Blank is tested before fromStorage, since the typed conversions would turn null into 0,
    // False or an invalid date. The caller gets an invalid QVariant for null.
    const QVariant &stored = storedValue();
    return isBlank(stored) ? QVariant() : fromStorage(stored);
}

void TField::SetValue(const QVariant &value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("Pole '%1' nepatří k žádné datové sadě").arg(DisplayName()));
    // The conversion runs before the dataset is called, so a value refused by toStorage throws
    // with the record untouched.
    m_dataSet->SetFieldData(*this, toStorage(value));
}

QVariant TField::OldValue() const
{
    if (!m_dataSet)
        return QVariant();
    // The old value goes through the same blank test and conversion as Value, so the two can be
    // compared directly.
    const QVariant stored = m_dataSet->fieldOldStored(*this);
    return isBlank(stored) ? QVariant() : fromStorage(stored);
}

bool TField::CanModify() const
{
    // The dataset's own permission counts only for data fields; a calculated or lookup field needs
    // just a dataset and no read-only flag.
    return !m_readOnly && m_dataSet && (m_kind == fkData ? m_dataSet->CanModify() : true);
}

QString TField::AsString() const
{
    const QVariant v = Value();
    return v.isValid() ? formatText(v, false) : QString();
}

void TField::SetAsString(const QString &text)
{
    // Empty text clears the field without parsing. Text of spaces only is not empty and goes to
    // parseText, where the number and date fields refuse it.
    SetValue(text.isEmpty() ? QVariant() : parseText(text));
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Null gives 0, so a caller that
    // must tell them apart asks IsNull.
    return v.isValid() ? int(std::lround(v.toDouble())) : 0;
}

double TField::AsFloat() const
{
    // Null gives 0, as an invalid QVariant converts to 0.0.
    return Value().toDouble();
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return parseText(v.toString()).toBool();
    return v.toBool();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is placed on 30.12.1899, the same day AsDate returns for it, so both
        // methods agree.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return parseDateTime(v.toString());
    default:
        return QDateTime();
    }
}

QDate TField::AsDate() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QTime:
        return QDate(1899, 12, 30);
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString:
        return parseDateTime(v.toString()).date();
    default:
        return QDate();
    }
}

QString TField::Text() const
{
    QString text = AsString();
    // The handler runs for a null value too, with empty text, so it can supply a text of its own.
    // The false flag tells it that the text is for editing, while DisplayText passes true.
    if (OnGetText)
        OnGetText(const_cast<TField &>(*this), text, false);
    return text;
}

void TField::SetText(const QString &text)
{
    // An assigned handler replaces the default entirely: nothing is stored unless it sets the
    // value itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

QString TField::DisplayText() const
{
    const QVariant v = Value();
    QString text = v.isValid() ? formatText(v, true) : QString();
    if (OnGetText)
        OnGetText(const_cast<TField &>(*this), text, true);
    return text;
}

QVariant TField::toStorage(const QVariant &value) const
{
    // Empty text becomes null here, so both are stored in one way.
    return isBlank(value) ? QVariant() : value;
}

QVariant TField::fromStorage(const QVariant &stored) const
{
    return stored;
}

QString TField::formatText(const QVariant &value, bool) const
{
    return value.toString();
}

QVariant TField::parseText(const QString &text) const
{
    return text;
}

QString TField::DisplayTextOf(const QVariant &stored) const
{
    // The earlier pointer is kept and put back, not cleared, because this can run inside a
    // validate handler. It is restored on a throw as well, or the field would go on reading a
    // value that may no longer exist.
    const QVariant *saved = m_validating;
    m_validating = &stored;
    try {
        QString text = DisplayText();
        m_validating = saved;
        return text;
    } catch (...) {
        m_validating = saved;
        throw;
    }
}

void TField::validate(const QVariant &newStored)
{
    if (!OnValidate)
        return;
    // While the handler runs, the field reads as the proposed value. A throw passes on to the
    // caller once the pointer is restored.
    const QVariant *saved = m_validating;
    m_validating = &newStored;
    try {
        OnValidate(*this);
    } catch (...) {
        m_validating = saved;
        throw;
    }
    m_validating = saved;
}

void TField::change()
{
    if (OnChange)
        OnChange(*this);
}

// --- typed fields

QVariant TStringField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    // A text that fits is kept as it is (a calculated name is stored so on every read of a walk).
    if (value.typeId() == QMetaType::QString &&
        (Size() <= 0 || static_cast<const QString *>(value.constData())->size() <= Size()))
        return value;
    // A date is written day first, as the user sees it, instead of in the form QVariant would
    // choose.
    QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(dateText) : value.toString();
    // Text that is too long is cut without an error: with size 5, "abcdefg" is stored as "abcde".
    // A size of 0 or less means no limit.
    if (Size() > 0 && text.size() > Size())
        text.truncate(Size());
    return text;
}

QVariant TMemoField::toStorage(const QVariant &value) const
{
    return isBlank(value) ? QVariant() : QVariant(value.toString());
}

QVariant TIntegerField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    // parseText returns a 64-bit integer or throws, so the recursion goes one level deep and ends
    // in the LongLong branch.
    if (value.typeId() == QMetaType::QString)
        return toStorage(parseText(value.toString()));
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // An integer column holds what a 64-bit integer holds; a number beyond it has no rounding.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            throw EDatabaseError(QStringLiteral("'%1' není platná hodnota (celé číslo) pole '%2'")
                                     .arg(czechNumber(number), DisplayName()));
        // The bound above lies just under 2 to the power 63, so the rounded number fits. 2.5 is
        // stored as 3.
        return qlonglong(std::llround(number));
    }
    // The kinds a program sets and a row holds, without the general conversion.
    if (value.typeId() == QMetaType::LongLong)
        return value;
    if (value.typeId() == QMetaType::Int)
        return qlonglong(*static_cast<const int *>(value.constData()));
    return value.toLongLong();
}

QVariant TIntegerField::fromStorage(const QVariant &stored) const
{
    return stored.toInt();
}

QVariant TIntegerField::parseText(const QString &text) const
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        invalidValue(*this, text, QStringLiteral("celé číslo"));
    return v;
}

QVariant TFloatField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    // parseText has already checked the number, with the typed text for its message.
    if (value.typeId() == QMetaType::QString)
        return parseText(value.toString());
    const double number = value.toDouble();
    // A calculated field only shows a value; a stored one must keep it.
    return FieldKind() == fkData ? checkedNumber(*this, number) : number;
}

QVariant TFloatField::fromStorage(const QVariant &stored) const
{
    return stored.toDouble();
}

QString TFloatField::formatText(const QVariant &value, bool display) const
{
    const double v = value.toDouble();
    const QString &format = DisplayFormat();
    if (display && !format.isEmpty()) {
        // Only the number of decimals and the thousands grouping of the format are honoured: a "0" after
        // the point is a decimal always shown, a "#" one shown where it is not a trailing zero.
        const int dot = format.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
        const int shownAlways = dot < 0 ? 0 : int(format.mid(dot + 1).count(QLatin1Char('0')));
        QLocale locale = czech();
        if (!format.contains(QLatin1Char(',')))
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
        QString text = locale.toString(v, 'f', decimals);
        // At most the optional decimals are removed: with the format above 1234.5 is first written
        // with "50" after the comma and loses the last zero, while 1234 keeps one.
        for (int optional = decimals - shownAlways; optional > 0 && text.endsWith(QLatin1Char('0')); --optional)
            text.chop(1);
        // With "0.##" the number 3 goes from "3,00" to "3," and loses the separator here. It stays
        // when a decimal is always shown.
        if (shownAlways == 0 && decimals > 0 && text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
        return text;
    }
    // Fifteen digits hide the binary noise of a double: 0.1 + 0.2 shows as 0,3 and not
    // 0,30000000000000004.
    QLocale locale = czech();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 15);
}

QVariant TFloatField::parseText(const QString &text) const
{
    QString t = text.trimmed();
    // Plain and no-break spaces are dropped as thousands separators and the comma becomes a point,
    // so "1 234,5" is read as 1234.5.
    t.remove(QChar(0x00A0)).remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        invalidValue(*this, text, QStringLiteral("číslo"));
    return checkedNumber(*this, v, text.trimmed());
}

QVariant TBooleanField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    // Text must go through parseText: QVariant's own conversion takes any text but "0", "false"
    // and an empty one as true, so "ne" would be stored as 1.
    if (value.typeId() == QMetaType::QString)
        return qlonglong(parseText(value.toString()).toBool() ? 1 : 0);
    return qlonglong(value.toBool() ? 1 : 0);
}

QVariant TBooleanField::fromStorage(const QVariant &stored) const
{
    return stored.toLongLong() != 0;
}

QString TBooleanField::formatText(const QVariant &value, bool) const
{
    return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

QVariant TBooleanField::parseText(const QString &text) const
{
    // Lower-casing lets the "True" and "False" written by formatText be read back.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("ano") || t == QLatin1String("a") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("ne") || t == QLatin1String("n") || t == QLatin1String("0"))
        return false;
    invalidValue(*this, text, QStringLiteral("ano/ne"));
}

QVariant TDateField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    QDate d;
    switch (value.typeId()) {
    case QMetaType::QDate:
        d = value.toDate();
        break;
    case QMetaType::QDateTime:
        // The time of day is dropped.
        d = value.toDateTime().date();
        break;
    default:
        d = parseText(value.toString()).toDate();
    }
    // An invalid QDate is stored as null, whereas text that is no date has already thrown in
    // parseText.
    return d.isValid() ? QVariant(d.toString(dateStorage)) : QVariant();
}

QVariant TDateField::fromStorage(const QVariant &stored) const
{
    return storedDate(stored.toString());
}

QString TDateField::formatText(const QVariant &value, bool display) const
{
    // Qt reads a small m as minutes, so it is turned into M: "dd.mm.yyyy" then shows the month.
    if (display && !DisplayFormat().isEmpty())
        return value.toDate().toString(QString(DisplayFormat()).replace(QLatin1Char('m'), QLatin1Char('M')));
    return value.toDate().toString(dateText);
}

QVariant TDateField::parseText(const QString &text) const
{
    const QDate d = parseDate(text);
    if (!d.isValid())
        invalidValue(*this, text, QStringLiteral("datum"));
    return d;
}

QVariant TTimeField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    QTime t;
    switch (value.typeId()) {
    case QMetaType::QTime:
        t = value.toTime();
        break;
    case QMetaType::QDateTime:
        t = value.toDateTime().time();
        break;
    default:
        t = parseText(value.toString()).toTime();
    }
    // The storage form ends at seconds, so milliseconds are dropped: 08:05:09.250 is stored as
    // "08:05:09".
    return t.isValid() ? QVariant(t.toString(timeStorage)) : QVariant();
}

QVariant TTimeField::fromStorage(const QVariant &stored) const
{
    return storedTime(stored.toString());
}

QString TTimeField::formatText(const QVariant &value, bool) const
{
    return value.toTime().toString(timeStorage);
}

QVariant TTimeField::parseText(const QString &text) const
{
    const QTime t = parseTime(text);
    if (!t.isValid())
        invalidValue(*this, text, QStringLiteral("čas"));
    return t;
}

QVariant TDateTimeField::toStorage(const QVariant &value) const
{
    if (isBlank(value))
        return QVariant();
    QDateTime dt;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        dt = value.toDateTime();
        break;
    case QMetaType::QDate:
        // A date alone is stored as midnight of that day.
        dt = QDateTime(value.toDate(), QTime(0, 0));
        break;
    default:
        dt = parseText(value.toString()).toDateTime();
    }
    return dt.isValid() ? QVariant(dt.toString(dateTimeStorage)) : QVariant();
}

QVariant TDateTimeField::fromStorage(const QVariant &stored) const
{
    // Only the full form with milliseconds is read, which is the one toStorage writes; other text
    // gives an invalid QDateTime.
    return QDateTime::fromString(stored.toString(), dateTimeStorage);
}

QString TDateTimeField::formatText(const QVariant &value, bool) const
{
    // Milliseconds are stored but not shown.
    return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QVariant TDateTimeField::parseText(const QString &text) const
{
    const QDateTime dt = parseDateTime(text);
    if (!dt.isValid())
        invalidValue(*this, text, QStringLiteral("datum a čas"));
    return dt;
}

QVariant TBlobField::toStorage(const QVariant &value) const
{
    // isBlank looks for empty text only, so empty bytes are tested separately below and also
    // become null.
    if (!value.isValid() || value.isNull())
        return QVariant();
    const QByteArray bytes = value.toByteArray();
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

std::unique_ptr<TField> createField(const TFieldDef &def)
{
    std::unique_ptr<TField> field;
    // There is no default case: a new TFieldType needs its own case here, or field stays null when
    // SetRequired is called on it.
    switch (def.DataType) {
    case ftString:
        field = std::make_unique<TStringField>(def.Name, def.Size);
        break;
    case ftSmallint:
        field = std::make_unique<TSmallintField>(def.Name);
        break;
    case ftInteger:
        field = std::make_unique<TIntegerField>(def.Name);
        break;
    case ftBoolean:
        field = std::make_unique<TBooleanField>(def.Name);
        break;
    case ftFloat:
        field = std::make_unique<TFloatField>(def.Name);
        break;
    case ftCurrency:
        field = std::make_unique<TCurrencyField>(def.Name);
        break;
    case ftDate:
        field = std::make_unique<TDateField>(def.Name);
        break;
    case ftTime:
        field = std::make_unique<TTimeField>(def.Name);
        break;
    case ftDateTime:
        field = std::make_unique<TDateTimeField>(def.Name);
        break;
    case ftMemo:
        field = std::make_unique<TMemoField>(def.Name, def.Size);
        break;
    case ftGraphic:
        field = std::make_unique<TGraphicField>(def.Name);
        break;
    case ftBlob:
    // An unknown type is handled as a blob, and its DataType then reports ftBlob.
    case ftUnknown:
        field = std::make_unique<TBlobField>(def.Name);
        break;
    }
    field->SetRequired(def.Required);
    return field;
}
