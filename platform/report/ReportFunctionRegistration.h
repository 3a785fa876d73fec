#pragma once

#include "platform/report/TReportFunctionLibrary.h"

#include <QDate>
#include <QDateTime>

#include <initializer_list>
#include <vector>

// The program's own report functions: one class per function, derived from TQREvElementFunction, each
// checking its argument count and kinds itself (the argument-type code only drives the designer's wizard).

// The vendor every function of the program is registered with.
QString ProgramFunctionVendor();

// Adds the function class under its name unless the library holds the name already (without regard to
// case): the engine's and the designer's own functions and an earlier registration win. False when skipped.
template <class TFunction>
bool RegisterReportFunction(const QString &name, const QString &description, const QString &argumentTypes)
{
    return TReportFunctionLibrary::Global().RegisterFunction(
        {name, description.left(255), ProgramFunctionVendor(), argumentTypes,
         [] { return std::make_unique<TFunction>(); }});
}

// Argument kinds as the functions accept them: a float is not a whole number and the reverse.
namespace ReportArgs {
inline bool IsWhole(const TReportValue &v) { return v.Kind == TValueKind::Integer; }
inline bool IsFloat(const TReportValue &v) { return v.Kind == TValueKind::Float; }
inline bool IsText(const TReportValue &v) { return v.Kind == TValueKind::Text; }
inline bool IsBool(const TReportValue &v) { return v.Kind == TValueKind::Boolean; }

using KindTest = bool (*)(const TReportValue &);

// The count matches and every argument has its kind.
bool Are(const std::vector<TReportValue> &args, std::initializer_list<KindTest> kinds);

// A date text argument: the empty text is no date (an invalid QDate), a text that is no date throws, so
// that the function gives the error result. A time after the date is allowed and dropped.
QDate DateOf(const TReportValue &v);

// Dates held as numbers count days from 30 December 1899, the fraction being the time of day.
double DayCount(const QDateTime &moment);
double DayCount(const QDate &date);
QDateTime FromDayCount(double days);
} // namespace ReportArgs
