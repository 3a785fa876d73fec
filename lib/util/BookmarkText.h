#pragma once

#include "platform/db/TDataSet.h"

#include <QString>

// A bookmark as printable text, to keep record positions in stored messages: a plain character stands
// for itself, bytes 0 to 9 are one digit, bytes to 99 are "$" and two digits, the rest "#" and three
// digits. "NullBookmark" is the empty bookmark.
QString BookmarkToText(const TBookmark &bookmark);
// Empty when the text holds a character that none of these forms allows.
TBookmark TextToBookmark(const QString &text);
