#include "app/dataforms/DbFormCommands.h"

#include "platform/sys/Exception.h"
#include "platform/sys/Registry.h"

namespace {

TNamedRegistry<TDbFormCommand> &Handlers()
{
    static TNamedRegistry<TDbFormCommand> handlers;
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
    Handlers().Register(name, std::move(handler));
}

void UnregisterDbFormCommand(const QString &name)
{
    Handlers().Unregister(name);
}

bool IsDbFormCommandRegistered(const QString &name)
{
    return Handlers().Contains(name);
}

void RunDbFormCommand(const QString &name, TfmAbsDb &form, const QString &argument)
{
    const std::optional<TDbFormCommand> handler = Handlers().Find(name);
    if (!handler)
        throw Exception(QStringLiteral("Příkaz %1 databázového okna není zaregistrován.").arg(name));
    (*handler)(form, argument);
}
