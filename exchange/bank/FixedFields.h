#pragma once

#include "platform/sys/Exception.h"

#include <QString>

// Fields of the banks' files. A bank reads its records by column, so a value that does not fit its field
// is refused, naming the field, rather than cut (money would go elsewhere) or let through (every later
// field would move).

class EBankFileField : public Exception
{
public:
    using Exception::Exception;
};

// The value filled with spaces on the right (Left), on the left (Right) or with zeros on the left (Zeros)
// to Width characters. Label is the field as the user knows it; a longer value throws EBankFileField.
QString FieldLeft(const QString &value, int width, const QString &label);
QString FieldRight(const QString &value, int width, const QString &label);
QString FieldZeros(const QString &value, int width, const QString &label);
// The value itself when it has at most Width characters.
QString FieldAtMost(const QString &value, int width, const QString &label);

// A free text (a message, a note, a name) on one line: every line break and other control character
// becomes a blank, since a record ends at the first line break.
QString OneLine(const QString &text);
