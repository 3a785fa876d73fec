#pragma once

#include "exchange/datev/DatevFiles.h"

#include <QDate>
#include <QString>

class TdmC;

// The open company's data for the DATEV files: the journal and the chart as their tables stand (order
// and filter), the company's address and its opening-balance account, stamped with the program's version
// ("1.0.0") and the day of the export.
TDatevData ReadDatevData(TdmC &dm, const QString &version, const QDate &today);
