#pragma once

#include <QString>

class TDatabase;

// The caption of the cash journal's column list by the kind of books: a household's columns are its
// groups.
QString AskSloupecCaption(bool singleEntry, bool household);
// The user's choice of a column of the cash journal (`tableRef`, the company's LSLOUPCE): one line per
// column, "code - name", sorted; the code of the chosen line, empty on Storno or without a choice.
QString AskSloupec(TDatabase &database, const QString &tableRef, bool singleEntry, bool household);
