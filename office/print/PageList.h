#pragma once

#include <QList>
#include <QString>

#include <optional>

// The pages of a stored tax form the user chose to print.

// Reads a page list such as "1,3,5-12": numbers, ranges "a-b", an open range "a-" up to the last page
// and "-b" from page 1, separated by blanks, "," or ";". Pages come in the order written, duplicates
// stay, single numbers are not compared with the page count. False when the text is not such a list
// (the pages read so far are left in `pages`); `pages` may be null to check the text only.
bool ParsePageList(const QString &text, int pageCount, QList<int> *pages);

// Which pages of the print dialog's range.
enum class TPageRange
{
    All,
    Odd,
    Even,
    Chosen,
};

// The pages to print: none means all of them (the range All, or a form whose page count is unknown);
// else the odd, the even or the chosen pages, the chosen ones as written but only those the form has.
// An invalid chosen list gives an empty list.
std::optional<QList<int>> PagesToPrint(TPageRange range, const QString &chosen, int pageCount);
