#pragma once

#include <QString>

// Fields of comma-separated lines, as the import of comma-separated bank statements reads them, and
// the numbered names of output files.

// The position (from 1) of the (N + 1)-th separator in the text; 0 when there are fewer.
int PosOfNth(QChar separator, const QString &text, int n);
// The Index-th field (from 1) without its quotes; empty beyond the last field.
QString GetCsvField(const QString &line, int index);
// The field as a number, "." read as the decimal comma; 0 when it is not one.
double GetCsvFloat(const QString &line, int index);
// Folder/name(n).ext for the first n from 1 that does not exist (at most 1000); empty when all do.
QString MakeNumberedFileName(const QString &folder, const QString &fileName);
QString BoolToText(bool flag);
