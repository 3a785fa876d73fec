#pragma once

#include <QString>

class QFontMetrics;

// A window's caption as the window bar writes it under the icon, in lines as wide as the bar: a word
// wider than that may break anywhere, with a hyphen, instead of running past the bar's edges.
QString WindowBarCaptionText(const QFontMetrics &metrics, const QString &caption, int width);
