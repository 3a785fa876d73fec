#pragma once

#include "platform/report/TReportModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class TDataSet;
class TDBGrid;

// The options of an automatic report, in the order a report definition gives them.
struct TBasicReportOptions
{
    bool WithoutData = false; // not bound to the data set: no totals, counts or groups
    QString Columns;          // field names joined by ";"; empty: every field that is not a group field
    QString Sums;             // fields to total
    QString Groups;           // group fields, outermost first
    QString Title;
    QString Condition; // the selection printed in the page header
    QString EmptyText = QStringLiteral("sestava je prázdná");
    int DateFormat = 1;        // 0 none, 1 the report date, other: date and time
    int Orientation = 0;       // 0 automatic, 1 portrait, 2 landscape
    bool GroupNewPage = false; // a new page for every first-level group
    bool TotalsOnly = false;
    bool HeadersMayWrap = false;
    std::optional<TReportFont> Font; // none: Arial 8
    double MinFontSize = 5;
    QMarginsF Margins{10, 10, 10, 10};
    QHash<QString, double> MinWidthMm;
    QHash<QString, double> MaxWidthMm;
    QHash<QString, double> WidthRatio;
    bool WrapDetail = false;
    bool PageHeader = true;
    bool PageNumberAndDate = true;
    bool ColumnHeaders = true;
    bool GroupHeaders = false;
    bool GroupLevelMarks = false; // asterisks of the group level in the count line
    bool RecordCounts = true;
    bool LineAboveGroupTotals = false;
    bool LineAboveGrandTotals = true;
};

// The place a column's header took, in millimetres.
struct TBasicReportColumn
{
    QString Field;
    double Ratio = 1.0;
    double MinMm = -1;
    double MaxMm = -1;
    bool Placed = false;
    double Top = 0, Left = 0, Width = 0;
};

// How the columns were fitted to the page.
struct TBasicReportFit
{
    double FontSize = 8;
    TOrientation Orientation = TOrientation::Portrait;
    bool Wrapped = false;
    QStringList Placed; // the columns that got a place, in order
};

// Lays out a report of the data set: a title for the empty report, page header and footer, column
// headers fitted to the page (the font shrinks, then the page turns; what still does not fit is left
// out), the detail band, the grand totals and the record count. `dataSetName` names the data set in
// the report's expressions.
// The open company's name the automatic report prints in its label "NastavenaFirma"; empty without one.
QString BasicReportCompanyName();

TReport BuildBasicReport(TDataSet &dataSet, const QString &dataSetName, const TBasicReportOptions &options,
                         TBasicReportFit *fit = nullptr);

// The options of a grid's report: its columns with fields in grid order, the numeric ones totalled,
// each column's width as a ratio of the width its field would have by default.
TBasicReportOptions GridReportOptions(const TDBGrid &grid, const QString &title, const QString &condition,
                                      const QString &emptyText);

// Builds the grid's report and saves it as a template file the report windows load.
void BuildGridReport(const QString &fileName, const TDBGrid &grid, const QString &title, const QString &condition,
                     const QString &emptyText, const QString &dataSetName);

// Names in the report: the field with its first letter upper-cased.
QString ReportFieldName(const QString &field);
