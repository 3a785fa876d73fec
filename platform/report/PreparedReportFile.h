#pragma once

#include <QString>

#include <memory>

class TPreparedReport;

// A prepared report saved to a file of our own and read back with the same pages.
namespace PreparedReportFile {
inline const QString Extension = QStringLiteral(".qrp");

void Save(const TPreparedReport &report, const QString &path);
// EReportError naming the file when it is missing, of another kind or damaged.
std::unique_ptr<TPreparedReport> Load(const QString &path);
} // namespace PreparedReportFile
