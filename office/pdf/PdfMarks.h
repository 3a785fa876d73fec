#pragma once

#include <QString>

// The settings of the program that change what a form's PDF shows.
struct TPdfTextSettings
{
    // "Tisknout na každé straně identifikační údaj poplatníka": "&" items are written on every page.
    bool RepeatIdentification = false;
    // "Nevyplněné údaje při tisku proškrtnout": an empty text becomes "-".
    bool StrikeEmpty = false;
};

// The text written at one map line: the filing-kind marks "$RADNE", "$OPRAVNE" and "$DODATECNE" strike
// out the kinds the form is not ("======"); "$" and a text writes that text; "&" and an item name the
// item's display text when the identification is repeated, else a blank; any other name the display
// text. Every text but the filing-kind marks' becomes "-" when empty and empty items are struck out.
QString GetPdfMarkText(const QString &name, const QString &display, int filingKind, const TPdfTextSettings &settings);
