/*
 * Keeps one tree of report groups, built on first use and again when the reports folder changes.
 * Rebuilding or reloading destroys report objects, so both are put off while a report concerned is
 * preparing. Pointers into the tree do not outlive either step.
 */
#include "reports/framework/ReportCatalog.h"

#include "reports/framework/ShippedReports.h"
#include "reports/framework/TReportRec.h"

namespace {

bool anyPreparing(const TReportGroup &group)
{
    for (const auto &report : group.Reports())
        if (report->Preparing())
            return true;
    for (const auto &sub : group.SubGroups())
        if (anyPreparing(*sub))
            return true;
    return false;
}

} // namespace

TReportGroup &TReportCatalog::Tree(const QString &reportsDir)
{
    if (!m_tree || m_reportsDir != reportsDir) {
        // m_reportsDir stays as it was, so the next call tries the change again.
        if (m_tree && anyPreparing(*m_tree))
            return *m_tree;
        // Must come before BuildReportTree, which leaves out groups whose required file is not in
        // the folder.
        InstallShippedReports(reportsDir);
        m_tree = BuildReportTree(reportsDir);
        m_reportsDir = reportsDir;
    }
    return *m_tree;
}

TReportGroup *TReportCatalog::FreshGroup(const QString &reportsDir, const QString &groupName, QChar companyType)
{
    TReportGroup *group = Tree(reportsDir).FindGroup(groupName);
    if (group && !anyPreparing(*group))
        group->Reload(reportsDir, companyType);
    return group;
}

TReportCatalog &ReportCatalog()
{
    static TReportCatalog catalog;
    return catalog;
}
