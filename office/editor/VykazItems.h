#pragma once

#include "ledger/statements/StatementValue.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TVykaz;

// A value a financial statement gives one item of a tax form.
struct TVykazItemValue
{
    QString Item;
    TStatementValue Value; // a number for a row's value, a text for its label or text
};

// What the stored rows of the statement give the form's items. Only input items named after a row take
// part: "R12" gets the row's value; "R12s" the value and "R12m" the previous one; "R12T" makes "R12Z"
// the row's label and "R12T" its text; "RB12" gets the value, "RK12" the value of its own row and "RM12"
// the sum of the previous values of the two rows. A row the statement lacks, or an empty value, gives
// nothing; an item the form lacks is passed over. inputItems are the form's input items in their order,
// items all its items.
QList<TVykazItemValue> VykazItemValues(const TVykaz &vykaz, const QStringList &inputItems, const QSet<QString> &items);
