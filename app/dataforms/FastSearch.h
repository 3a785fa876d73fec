#pragma once

#include <QString>
#include <QVariant>

class TDataSet;
class TField;

// What the fast search looks for after the user typed Text for a field. The typed text is kept as a
// value and compared in code (or handed to a locate as a bound value): it never becomes part of a
// filter or SQL text, so apostrophes, "%" and "_" are plain characters. Only a leading "*" has a
// meaning: the rest may stand anywhere in the field.
struct TFastSearchCondition
{
    enum Kind
    {
        None,
        Equal,
        Prefix,
        Contains
    };
    Kind Match = None;
    QVariant Value; // typed for dates, numbers and Booleans; text otherwise

    bool IsEmpty() const { return Match == None; }
    bool Matches(const TField &field) const;
};

// The condition for the typed text; None when the text gives no condition (an invalid date, a blank
// number).
TFastSearchCondition FastSearchCondition(const TField &field, const QString &text);

// Moves the dataset to the first record that meets the condition: a prefix or equality on the leading
// field of the table's order is located by key, anything else is scanned from the first record.
// False (and the dataset where it was) when no record meets it.
bool LocateFastSearch(TDataSet &dataSet, const QString &fieldName, const TFastSearchCondition &condition);
