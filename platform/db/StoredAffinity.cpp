#include "platform/db/StoredAffinity.h"

#include "platform/db/BoundValue.h"

#include <cmath>
#include <limits>

TColumnAffinity AffinityOf(const QString &declaredType)
{
    const QString upper = declaredType.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return TColumnAffinity::Integer;
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
        upper.contains(QLatin1String("TEXT")))
        return TColumnAffinity::Text;
    if (upper.contains(QLatin1String("BLOB")) || upper.trimmed().isEmpty())
        return TColumnAffinity::Blob;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
        upper.contains(QLatin1String("DOUB")))
        return TColumnAffinity::Real;
    return TColumnAffinity::Numeric;
}

namespace {
// Whether a text has only what a number's text may have (digits, sign, point, exponent, the engine's
// white space): only such a text can become a number in a numeric column.
bool mayReadAsNumber(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool part = (u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.' || u == 'e' || u == 'E' ||
                          u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
        if (!part)
            return false;
    }
    return true;
}

// A double that is a whole number within the range of a 64-bit integer is kept as that integer by a
// numeric column, as the engine does (-0.0 becomes 0).
std::optional<qlonglong> wholeNumber(double value)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(value > -limit && value < limit))
        return std::nullopt;
    const auto whole = qlonglong(value);
    if (double(whole) != value || whole == std::numeric_limits<qlonglong>::min() ||
        whole == std::numeric_limits<qlonglong>::max())
        return std::nullopt;
    return whole;
}

std::optional<QVariant> storedNumber(TColumnAffinity affinity, qlonglong value)
{
    switch (affinity) {
    case TColumnAffinity::Text:
        return std::nullopt;
    case TColumnAffinity::Real:
        return QVariant(double(value));
    default:
        return QVariant(value);
    }
}

std::optional<QVariant> storedNumber(TColumnAffinity affinity, double value)
{
    if (std::isnan(value))
        return std::nullopt;
    switch (affinity) {
    case TColumnAffinity::Text:
        return std::nullopt;
    case TColumnAffinity::Blob:
        return QVariant(value);
    case TColumnAffinity::Real:
        if (const auto whole = wholeNumber(value))
            return QVariant(double(*whole));
        return QVariant(value);
    default:
        if (const auto whole = wholeNumber(value))
            return QVariant(*whole);
        return QVariant(value);
    }
}
} // namespace

// Mirrors how SqliteStatement::bind hands each kind of value to the engine.
std::optional<QVariant> StoredValue(TColumnAffinity affinity, const QVariant &given)
{
    const QVariant value = BoundValue(given);
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return storedNumber(affinity, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return storedNumber(affinity, value.toDouble());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    default: {
        const QString text = value.toString();
        if (!QStringView(text).isValidUtf16())
            return std::nullopt;
        if (affinity != TColumnAffinity::Text && affinity != TColumnAffinity::Blob && mayReadAsNumber(text))
            return std::nullopt;
        return QVariant(text);
    }
    }
}
