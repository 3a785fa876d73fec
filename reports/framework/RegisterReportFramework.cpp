#include "reports/framework/RegisterReportFramework.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "app/basicreport/GridReport.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFAbsDb.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "platform/report/TPreparedReport.h"
#include "reports/framework/GroupBasicReport.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TfmPreview.h"
#include "reports/framework/TfmSestavy.h"

namespace {

void showInPreviewWindow(std::unique_ptr<TPreparedReport> report)
{
    OpenPreviewWindow()->ShowReport(std::move(report));
}

// A data window's command runs its report in the running program: its modules, windows and station.
TReportEnvironment runningProgram()
{
    return ProgramReportEnvironment(DmGExists() ? &dmG() : nullptr, MainForm(), PrgParam().GetIdStanice());
}

QString userIni()
{
    TfmMain *main = MainForm();
    return main ? main->GetUserIniName() : QString();
}

} // namespace

void RegisterReportFramework()
{
    // A definition whose data its own sections prepare.
    ReportTypes().Register(3, [](TrppInfo &) { return true; });
    RegisterDbFormCommand(DbFormCommand::BasicReport, [](TfmAbsDb &form, const QString &argument) {
        const bool preview = argument != u"print";
        const QString group = form.GetReportGroupName();
        const TReportEnvironment env = runningProgram();
        if (HasGroupBasicReport(group, env))
            PrintGroupBasicReport(group, preview, env, userIni());
        else
            ShowGridReport(form, !preview, showInPreviewWindow);
    });
    // Opened from the main window, the manager shows the report group of the data window that was active.
    RegisterAgenda(
        QStringLiteral("TfmSestavy"),
        [] {
            TfmMain *main = MainForm();
            const auto *form = main ? qobject_cast<TfmAbsDb *>(main->GetActiveDbForm()) : nullptr;
            const QString group = form ? form->GetReportGroupName() : QString();
            TfmSestavy *manager = OpenSestavy();
            if (!group.isEmpty())
                manager->SelectGroup(group);
        },
        TRestorePlace{13, false});
    RegisterDbFormCommand(DbFormCommand::ReportManager, [](TfmAbsDb &form, const QString &) {
        OpenSestavy()->SelectGroup(form.GetReportGroupName());
    });
    RegisterDbFormCommand(DbFormCommand::PointReportManager,
                          [](TfmAbsDb &, const QString &group) { PointSestavy(group); });
    // The grid's report ("Opis") opens in the program's preview window: it replaces the shell's plain one.
    UnregisterDbFormCommand(DbFormCommand::PrintListing);
    RegisterDbFormCommand(DbFormCommand::PrintListing,
                          [](TfmAbsDb &form, const QString &) { ShowGridReport(form, false, showInPreviewWindow); });
}

void UnregisterReportFramework()
{
    UnregisterDbFormCommand(DbFormCommand::BasicReport);
    UnregisterDbFormCommand(DbFormCommand::PrintListing);
    UnregisterDbFormCommand(DbFormCommand::ReportManager);
    UnregisterDbFormCommand(DbFormCommand::PointReportManager);
    UnregisterAgenda(QStringLiteral("TfmSestavy"));
}
