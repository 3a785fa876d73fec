#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TfmAbsDb;

// What a database window asks of modules above the form framework: the views, the system-message
// list, the basic report and the CSV wizards. Each module registers its handler by name when the
// program registers the modules; the window's command for a name nobody registered is disabled, and
// running it anyway is an error that names it.
using TDbFormCommand = std::function<void(TfmAbsDb &form, const QString &argument)>;

namespace DbFormCommand {
inline const QString OpenViewEditor = QStringLiteral("OpenViewEditor"); // argument "0" view, "1" filter
inline const QString ViewManager = QStringLiteral("ViewManager");
inline const QString SaveCurrentView = QStringLiteral("SaveCurrentView");
inline const QString ToggleViewFilter = QStringLiteral("ToggleViewFilter");
inline const QString MessageList = QStringLiteral("MessageList");
inline const QString BasicReport = QStringLiteral("BasicReport");
inline const QString PrintListing = QStringLiteral("PrintListing");
inline const QString ReportManager = QStringLiteral("ReportManager");
inline const QString PointReportManager = QStringLiteral("PointReportManager"); // argument: the report group
inline const QString FindDialog = QStringLiteral("FindDialog");
inline const QString RunExportCSVPruv = QStringLiteral("RunExportCSVPruv"); // the form's active table
inline const QString RunImportCSVPruv = QStringLiteral("RunImportCSVPruv"); // argument: the file
} // namespace DbFormCommand

// What a window tells the CSV wizards about one of its tables: the one check box the wizard may offer
// (exporting the records of every master instead of the current one's, or importing into the current
// master only) and the fields whose values the import must take from the file.
struct TCsvTableOptions
{
    bool ShowOption = false;
    QString OptionCaption;
    QString OptionHint;
    bool OptionDefault = false;
    QStringList RequiredFields;
};

// Every name the database window uses.
QStringList DbFormCommandNames();

void RegisterDbFormCommand(const QString &name, TDbFormCommand handler);
void UnregisterDbFormCommand(const QString &name);
bool IsDbFormCommandRegistered(const QString &name);
// Runs the handler; throws naming the command when nobody registered it.
void RunDbFormCommand(const QString &name, TfmAbsDb &form, const QString &argument = {});
