#pragma once

#include <QString>

// Names and texts as SQL text, in standard SQL's quotes: a name in double quotes, a text in apostrophes,
// the quote doubled inside. The one place that writes and reads either kind.

// A table, column, index or schema name as SQL text. Names only: a value never enters SQL text.
QString QuoteIdentifier(const QString &name);
// A text as a literal, where the engine takes no bound value (a column's default or limit in a table's
// declaration).
QString QuoteLiteral(const QString &text);

// The position after the quoted run that starts at `start` (with ' or "), a doubled quote staying
// inside; the text's size when the run is not closed.
qsizetype QuotedEnd(const QString &sql, qsizetype start);
// The text of a quoted run (either kind) without its quotes, a doubled quote made single.
QString Unquoted(const QString &quoted);
