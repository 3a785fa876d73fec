#pragma once

#include <QString>

class TdmC;

// Reads, warns of each account DATEV cannot accept, and writes the files; throws on a failure, which
// the journal window reports.
void ExportDatev(TdmC &dm, const QString &folder);

// The journal window's DATEV export.
void RegisterDatevExport();
