/*
 * Implements the conversions, arithmetic and ordering of formula values. Each operation first
 * looks at the kinds of its operands: whole-number kinds are computed in 64 bits and narrowed
 * again, while the rest goes through ToReal. Texts take part in arithmetic when they read as
 * numbers; otherwise the conversion throws, as do a zero divisor and a whole number outside 32
 * bits.
 */
#include "ledger/statements/StatementValue.h"

#include "platform/sys/Exception.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void notANumber(const QString &text)
{
    throw Exception(QStringLiteral("'%1' není platné číslo.").arg(text));
}

bool isNumber(const TStatementValue &v)
{
    return !v.IsString();
}

// Booleans and empty values count as whole numbers here, so true + true is the integer -2 and two
// empty values add up to the integer 0.
bool integral(const TStatementValue &v)
{
    return v.IsInteger() || v.IsBoolean() || v.IsEmpty();
}

// A result that leaves 32 bits becomes a real instead of wrapping: 2147483647 + 1 gives the real
// 2147483648. Even the product of two 32-bit operands fits the 64-bit input.
TStatementValue fromWide(long long v)
{
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return TStatementValue::Integer(std::int32_t(v));
    return TStatementValue::Real(double(v));
}

// The result keeps a date when one operand is a date, as a date plus a number of days stays a date.
TStatementValue arithmetic(const TStatementValue &a, const TStatementValue &b, long long (*wide)(long long, long long),
                           double (*real)(double, double), bool keepsDate)
{
    if (integral(a) && integral(b))
        return fromWide(wide(a.ToInteger(), b.ToInteger()));
    const double r = real(a.ToReal(), b.ToReal());
    // Exactly one operand must be a date; two dates give a plain real.
    if (keepsDate && (a.IsDate() || b.IsDate()) && !(a.IsDate() && b.IsDate()))
        return TStatementValue::Date(r);
    return TStatementValue::Real(r);
}

} // namespace

// True is -1, not 1. A text may use a decimal comma and surrounding spaces, so " 1,5 " reads as
// 1.5, while the error message quotes the text as it was given.
double TStatementValue::ToReal() const
{
    if (const auto *i = std::get_if<std::int32_t>(&m_v))
        return *i;
    if (const auto *d = std::get_if<double>(&m_v))
        return *d;
    if (const auto *t = std::get_if<DateTime>(&m_v))
        return t->Days;
    if (const auto *b = std::get_if<bool>(&m_v))
        return *b ? -1 : 0;
    if (const auto *s = std::get_if<QString>(&m_v)) {
        QString text = s->trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            notANumber(*s);
        return v;
    }
    return 0;
}

std::int32_t TStatementValue::ToInteger() const
{
    if (const auto *i = std::get_if<std::int32_t>(&m_v))
        return *i;
    const double r = std::nearbyint(ToReal()); // the default rounding mode: ties to even
    // The condition is written as a negated range test so that a NaN, which fails every
    // comparison, also throws instead of reaching the cast.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw Exception(QStringLiteral("Přetečení celého čísla."));
    return std::int32_t(r);
}

// The words are matched without regard to case but without trimming; any other text must read as a
// number or ToReal throws.
bool TStatementValue::ToBoolean() const
{
    if (const auto *b = std::get_if<bool>(&m_v))
        return *b;
    if (const auto *s = std::get_if<QString>(&m_v)) {
        if (s->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return ToReal() != 0;
}

QString TStatementValue::ToText() const
{
    if (const auto *s = std::get_if<QString>(&m_v))
        return *s;
    if (const auto *i = std::get_if<std::int32_t>(&m_v))
        return QString::number(*i);
    if (const auto *b = std::get_if<bool>(&m_v))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    // Without this test an empty value would be shown as "0", since ToReal turns it into 0.
    if (IsEmpty())
        return {};
    return QString::number(ToReal(), 'g', 15);
}

// Two texts are concatenated even when both look like numbers: "1" + "2" is "12", whereas "1" + 2
// is the real 3.
TStatementValue Add(const TStatementValue &a, const TStatementValue &b)
{
    if (a.IsString() && b.IsString())
        return TStatementValue::String(std::get<QString>(a.m_v) + std::get<QString>(b.m_v));
    return arithmetic(
        a, b, [](long long x, long long y) { return x + y; }, [](double x, double y) { return x + y; }, true);
}

TStatementValue Subtract(const TStatementValue &a, const TStatementValue &b)
{
    if (a.IsDate() && b.IsDate())
        return TStatementValue::Real(a.ToReal() - b.ToReal());
    return arithmetic(
        a, b, [](long long x, long long y) { return x - y; }, [](double x, double y) { return x - y; }, true);
}

TStatementValue Multiply(const TStatementValue &a, const TStatementValue &b)
{
    return arithmetic(
        a, b, [](long long x, long long y) { return x * y; }, [](double x, double y) { return x * y; }, false);
}

// The result is real even for whole operands, so 6 / 2 is the real 3.
TStatementValue Divide(const TStatementValue &a, const TStatementValue &b)
{
    const double divisor = b.ToReal();
    if (divisor == 0)
        throw Exception(QStringLiteral("Dělení nulou."));
    return TStatementValue::Real(a.ToReal() / divisor);
}

// Operands are rounded before dividing: 7.5 by 2 is 8 / 2 = 4, and a divisor of 0.4 rounds to 0
// and throws. The quotient is cut towards zero, so -7 by 2 gives -3.
TStatementValue IntDivide(const TStatementValue &a, const TStatementValue &b)
{
    const long long x = a.ToInteger();
    const long long y = b.ToInteger();
    if (y == 0)
        throw Exception(QStringLiteral("Dělení nulou."));
    return fromWide(x / y);
}

// The remainder takes the sign of the dividend: -7 by 2 leaves -1.
TStatementValue Modulo(const TStatementValue &a, const TStatementValue &b)
{
    const long long x = a.ToInteger();
    const long long y = b.ToInteger();
    if (y == 0)
        throw Exception(QStringLiteral("Dělení nulou."));
    return fromWide(x % y);
}

TStatementValue Negate(const TStatementValue &a)
{
    // Widening first matters for -2147483648, whose opposite does not fit 32 bits and comes back
    // as a real.
    if (integral(a))
        return fromWide(-(long long)a.ToInteger());
    if (a.IsDate())
        return TStatementValue::Date(-a.ToReal());
    return TStatementValue::Real(-a.ToReal());
}

// "10" comes before "9" when both are texts, but the text "10" is greater than the number 9. Text
// order is case-sensitive.
int Compare(const TStatementValue &a, const TStatementValue &b)
{
    if (a.IsString() && b.IsString()) {
        const int c = std::get<QString>(a.m_v).compare(std::get<QString>(b.m_v));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (isNumber(a) && isNumber(b) && integral(a) && integral(b)) {
        const long long x = a.ToInteger(), y = b.ToInteger();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.ToReal(), y = b.ToReal();
    return x < y ? -1 : (x > y ? 1 : 0);
}
