#pragma once

#include <QString>

// The file that keeps the letter's body between prints (the template of the request letter reads it).
QString ZadostBodyPath();
// The text of a body or letter file: UTF-8, or the Windows code page of older files.
QString ReadLetterText(const QString &path);
// Writes the lines as UTF-8 text; a file that cannot be written raises the Czech error.
void WriteLetterText(const QString &path, const QString &text);
