#pragma once

#include "lib/util/SqlText.h"
#include "platform/report/TReportModel.h"

#include <QString>

#include <memory>

class TDatabase;
class TFTable;
class TPreparedReport;

// A report template of the VAT return by its file name in the reports folder; the program's own template is
// written there first when the folder lacks it, so that the user may change it in the designer.
TReport LoadVatReportTemplate(const QString &reportsDir, const QString &fileName);

// One record-keeping report of a group: its template, title, the period's text, the company's name, the
// order (by VAT date first, else by document) and the rows its condition selects.
struct TZazPvReport
{
    QString Sestava;
    QString Title;
    QString Obdobi;
    QString Firma;
    bool PoDatumu = true;
    TSqlText Podminka;
};

// The report's pages over the work table Work; the per-day templates sum the rows of each VAT date.
std::unique_ptr<TPreparedReport> PrepareZazPvReport(TDatabase &db, TFTable &work, const TZazPvReport &report,
                                                    const QString &reportsDir);
