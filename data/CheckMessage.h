#pragma once

#include <QList>
#include <QString>

class TField;

// One line of a record check: the message code (its first four characters), a separator and the text,
// with the field it concerns (or none).
struct TCheckMessage
{
    QString text;
    TField *field = nullptr;
};

using TCheckMessages = QList<TCheckMessage>;
