#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// How the local engine keeps a value bound to a column of a declared type (its affinity), so that a
// plain INSERT knows the row it wrote without asking the engine to give it back.
enum class TColumnAffinity
{
    Text,
    Numeric,
    Integer,
    Real,
    Blob
};

// The engine's own rule: the first of INT, CHAR/CLOB/TEXT, BLOB (or no type), REAL/FLOA/DOUB found in
// the declared type decides; anything else is numeric.
TColumnAffinity AffinityOf(const QString &declaredType);

// The value a bound parameter is stored as, in the forms a column reads back (DbStatement::column):
// null, a whole number (qlonglong), a double, a text or a blob. Nothing where the engine's answer is not
// certain beforehand: a number bound to a text column (the engine writes it as text), a text that may
// read as a number in a numeric column, a NaN, a text that is not valid UTF-16.
std::optional<QVariant> StoredValue(TColumnAffinity affinity, const QVariant &bound);
