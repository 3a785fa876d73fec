#pragma once

#include <QByteArray>
#include <QHash>

// A form's template colours the boxes the user fills in with light tints. Printed on a black-and-white
// printer those tints come out grey, so the tinted areas can be left unpainted: the page then prints on
// white, while its lines, dark fills, texts and pictures stay as they were.

// The colour components of the colour spaces a page names in its resources ("/CS0" → 3). A space that is
// not listed (a pattern, a spot colour, an indexed one) gives no colour that could be judged a tint.
using TPdfColorSpaces = QHash<QByteArray, int>;

// True for a light tint: not white, and at least as light as a pale grey.
bool IsBackgroundTint(double red, double green, double blue);

// The content stream with its areas filled in a light tint left unpainted (a fill and stroke keeps its
// stroke); everything else is written as it came.
QByteArray WithoutBackgroundFills(const QByteArray &content, const TPdfColorSpaces &spaces);
