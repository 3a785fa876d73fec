#pragma once

#include <QString>

// A text the program keeps in its tables of captions, hints and names, written as UTF-8.
QString Utf8Text(const char *text);
