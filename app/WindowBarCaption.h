#pragma once

#include <QString>

class QFont;
class QFontMetrics;

// A window's caption as the window bar writes it under the icon, in lines as wide as the bar: a word
// wider than that may break anywhere, with a hyphen, instead of running past the bar's edges.
QString WindowBarCaptionText(const QFontMetrics &metrics, const QString &caption, int width);

// The font the window bar writes a caption in: its own, or a smaller one (down to three quarters of its
// size) in which the caption's widest word fits the width whole, so that a word a little wider than the
// bar ("pracovníků") is not broken; a word that does not fit even so keeps the smallest.
QFont WindowBarCaptionFont(const QFont &font, const QString &caption, int width);
