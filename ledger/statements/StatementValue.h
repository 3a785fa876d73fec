#pragma once

#include <QString>

#include <cstdint>
#include <variant>

// A value of the statement formulas: empty, a 32-bit integer, a real, a date-time (days since
// 30 December 1899, as the books keep dates), a string or a Boolean. Arithmetic keeps integers integral
// while they fit and is real otherwise; an empty value counts as 0 and false.
class TStatementValue
{
public:
    struct DateTime
    {
        double Days = 0;
        bool operator==(const DateTime &) const = default;
    };

    TStatementValue() = default;
    static TStatementValue Integer(std::int32_t v) { return TStatementValue(Kind(v)); }
    static TStatementValue Real(double v) { return TStatementValue(Kind(v)); }
    static TStatementValue Date(double days) { return TStatementValue(Kind(DateTime{days})); }
    static TStatementValue String(const QString &v) { return TStatementValue(Kind(v)); }
    static TStatementValue Boolean(bool v) { return TStatementValue(Kind(v)); }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_v); }
    bool IsInteger() const { return std::holds_alternative<std::int32_t>(m_v); }
    bool IsReal() const { return std::holds_alternative<double>(m_v); }
    bool IsDate() const { return std::holds_alternative<DateTime>(m_v); }
    bool IsString() const { return std::holds_alternative<QString>(m_v); }
    bool IsBoolean() const { return std::holds_alternative<bool>(m_v); }

    // Conversions; a text that is no number throws with the conversion's message.
    double ToReal() const;
    // Rounded to the nearest, ties to the even number; outside 32 bits it throws.
    std::int32_t ToInteger() const;
    bool ToBoolean() const;
    QString ToText() const;

    bool operator==(const TStatementValue &) const = default;

private:
    using Kind = std::variant<std::monostate, std::int32_t, double, DateTime, QString, bool>;
    explicit TStatementValue(Kind v)
        : m_v(std::move(v))
    {}
    Kind m_v;

    friend TStatementValue Add(const TStatementValue &, const TStatementValue &);
    friend TStatementValue Subtract(const TStatementValue &, const TStatementValue &);
    friend TStatementValue Multiply(const TStatementValue &, const TStatementValue &);
    friend int Compare(const TStatementValue &, const TStatementValue &);
};

TStatementValue Add(const TStatementValue &a, const TStatementValue &b);
TStatementValue Subtract(const TStatementValue &a, const TStatementValue &b);
TStatementValue Multiply(const TStatementValue &a, const TStatementValue &b);
TStatementValue Divide(const TStatementValue &a, const TStatementValue &b);
TStatementValue IntDivide(const TStatementValue &a, const TStatementValue &b);
TStatementValue Modulo(const TStatementValue &a, const TStatementValue &b);
TStatementValue Negate(const TStatementValue &a);
// -1, 0 or 1; two strings compare as texts, anything else as numbers.
int Compare(const TStatementValue &a, const TStatementValue &b);
