#pragma once

#include "platform/sys/Exception.h"

// A text or value that cannot be converted to the kind asked for (a number, a date).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// An argument outside the range a routine can work with.
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

// A broken internal consistency check; the text carries no diacritics and names the unit.
class EAssertionFailed : public Exception
{
public:
    EAssertionFailed(const QString &text, const QString &unit);
};

// Throws EAssertionFailed with Text and Unit unless Condition holds.
void Assert(bool condition, const QString &text, const QString &unit);
