#pragma once

#include "platform/report/TReportValue.h"

#include <QDateTime>
#include <QString>

// Display masks of printed values, written as the templates have them: "#,##0.00" for numbers
// (sections for positive;negative;zero, quoted literals), "dd.mm.yyyy hh:nn" for dates and times.
namespace ReportFormat {
QString FormatNumber(double value, const QString &mask);
QString FormatDateTime(const QDateTime &value, const QString &mask);
// A value as a control prints it: with the mask when there is one, else its plain text.
QString FormatValue(const TReportValue &value, const QString &mask);
// Dates travel through expressions as texts in the short date form.
QString DateText(const QDate &date);
QDate ParseDateText(const QString &text);
} // namespace ReportFormat
