#pragma once

#include <QList>
#include <QString>

#include <optional>

// The map beside a form's PDF template: one line per text placed on the template's pages,
//   name "=" page "," y "," x [ "," format [ "," size ] ]
// y and x in points from the bottom left of the page box; the format "R"/"r" ends the text at x, a
// whole number N writes a text of at most N characters into fixed cells.
struct TPdsLine
{
    QString Name;
    int Page = 0;
    int Y = 0;
    int X = 0;
    QString Format;
    QString Size;
};

// None when the name, the page, y or x is missing or one of the three is not a whole number.
std::optional<TPdsLine> ParsePdfMapLine(const QString &line);

// The valid lines of a map file (code page 1250, any line ends), in file order. Throws Exception when the
// file cannot be read.
QList<TPdsLine> ReadPdsFile(const QString &path);
