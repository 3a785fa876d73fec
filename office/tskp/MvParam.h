#pragma once

#include <QString>

class TDataSet;

// "MvParam.par": the company's vehicles for the form-filling program, rewritten before every new form is
// handed to it.

// One value as the file holds it: nothing for an empty text, else "." turned into "/" and then "," into
// ".", a double quote doubled, in double quotes.
QString MvParamValue(const QString &plain);
// The file's text: "[mtAuta]", one line per vehicle in the table's current order, an empty line; CR LF.
// The walk leaves the table after its last row.
QString MvParamText(TDataSet &auta);
// Writes the text in code page 1250 into the folder; an existing file is replaced only by a whole one.
// Throws Exception naming the file when it cannot be written.
void WriteMvParam(TDataSet &auta, const QString &formsFolder);
