#include "platform/sys/SysErrors.h"

EAssertionFailed::EAssertionFailed(const QString &text, const QString &unit)
    : Exception(QStringLiteral("%1 (%2)").arg(text, unit))
{}

void Assert(bool condition, const QString &text, const QString &unit)
{
    if (!condition)
        throw EAssertionFailed(text, unit);
}
