#pragma once

#include <QByteArray>
#include <QString>

class TDataSet;

// "Tskps.mtd": the company's stored forms as the form-filling program sees them when a form is handed
// over. An XML document in UTF-8: the element "Tskps" with one element "Tskp" per register row, in the
// order of the form's tax year, and in it one element per column: Klic, Tskp, UsrLock, RokZdanovaciObdobi,
// RokPodani, SysPozn, UsrPozn, Vyber (always empty), Body and Caption (the row's register title); the
// lock as TRUE or FALSE, the lines of Body ended by LF.

// The document of the rows of a register cursor of its own; the walk leaves it after its last row.
QByteArray FormListXml(TDataSet &tskp);

// Writes the document of all register rows into the forms folder as an exchange file. Throws Exception
// naming the file when it cannot be written.
class TdmK;
void WriteFormList(TdmK &dm, const QString &formsFolder);
