#pragma once

#include "reports/framework/ReportGroups.h"

#include <memory>

// The program's tree of report groups over one reports folder. A group is read again before its basic
// report is asked for, so that the open company's type and definitions added meanwhile count; a group
// whose report prepares keeps its objects.
class TReportCatalog
{
public:
    TReportGroup &Tree(const QString &reportsDir);
    // The group read again for the company type; nothing when no group has that folder name.
    TReportGroup *FreshGroup(const QString &reportsDir, const QString &groupName, QChar companyType);

private:
    QString m_reportsDir;
    std::unique_ptr<TReportGroup> m_tree;
};

TReportCatalog &ReportCatalog();
