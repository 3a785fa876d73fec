#include "app/dataforms/DbFormCommands.h"

#include "platform/sys/Registry.h"

namespace {

TNamedRegistry<TDbFormCommand> &DbFormHandlers()
{
    static TNamedRegistry<TDbFormCommand> handlers("DbFormCommands");
    return handlers;
}

} // namespace

QStringList DbFormCommandNames()
{
    using namespace DbFormCommand;
    return {OpenViewEditor, ViewManager,   SaveCurrentView,    ToggleViewFilter, MessageList,      BasicReport,
            PrintListing,   ReportManager, PointReportManager, FindDialog,       RunExportCSVPruv, RunImportCSVPruv};
}

void RegisterDbFormCommand(const QString &name, TDbFormCommand handler)
{
    DbFormHandlers().Register(name, std::move(handler));
}

void UnregisterDbFormCommand(const QString &name)
{
    DbFormHandlers().Unregister(name);
}

bool IsDbFormCommandRegistered(const QString &name)
{
    return DbFormHandlers().Contains(name);
}

void RunDbFormCommand(const QString &name, TfmAbsDb &form, const QString &argument)
{
    DbFormHandlers().Get(name)(form, argument);
}
