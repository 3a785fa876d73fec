#pragma once

#include "platform/report/TReportModel.h"

#include <QString>

// A report template that a window of the program prints by its file name from the reports folder; the
// program's own template (the resource file of that name in ResourceDir) is written there first when the
// folder lacks it, so that the user may change it in the designer and keeps his change.
TReport LoadOwnReportTemplate(const QString &reportsDir, const QString &fileName, const QString &resourceDir);
