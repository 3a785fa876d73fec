#pragma once

#include <QVariant>

// The value a statement's parameter takes. As a field does, the layer holds a blank text and an invalid
// date as null, so a rule may bind what it read without turning blanks into nulls itself; a date goes in
// as the ISO text date columns store.
QVariant BoundValue(const QVariant &value);
