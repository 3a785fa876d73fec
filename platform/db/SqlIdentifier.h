#pragma once

#include <QString>

// A table, column, index or schema name as SQL text: in double quotes, an embedded quote doubled.
// Names only: a value never enters SQL text.
QString QuoteIdentifier(const QString &name);
