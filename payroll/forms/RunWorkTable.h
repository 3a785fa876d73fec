#pragma once

#include <QString>

#include <functional>
#include <memory>

class TFieldDefs;
class TFTable;
class TdmM;

// A work table of this run's work folder for what a payroll window shows or prints, with the columns
// Define gives, made anew, open and empty; an empty value stays none, not 0.
std::unique_ptr<TFTable> CreateRunWorkTable(TdmM &dm, const QString &name,
                                            const std::function<void(TFieldDefs &)> &define);
// Closes the work table and deletes it; a file that cannot go now goes with the run's work folder.
void DropRunWorkTable(std::unique_ptr<TFTable> &table);
