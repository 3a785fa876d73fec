#pragma once

#include <QString>

class TFTable;

// The folder of the program's template payroll tables a new company's lists come from.
QString PayrollTemplateFolder();

// Adds to the table the rows of the template table of the same name in TemplateFolder whose key the
// table lacks, in the template's order: each new row takes the template row's filled values and is
// stored through the table's own rules. Rows the table has are never changed. A failed save stops the
// fill with its error; the rows stored before it stay. The number of rows added.
int FillMissingFromTemplate(TFTable &table, const QString &keyField, const QString &templateFolder);
