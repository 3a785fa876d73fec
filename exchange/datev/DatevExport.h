#pragma once

#include "exchange/datev/DatevFiles.h"

class TdmC;

// The open company's data for the DATEV files: the journal and the chart as their tables stand (order
// and filter), the company's address and its opening-balance account.
TDatevData ReadDatevData(TdmC &dm);

// Reads, warns of each account DATEV cannot accept, and writes the files; throws on a failure, which
// the journal window reports.
void ExportDatev(TdmC &dm, const QString &folder);

void RegisterDatevExport();
