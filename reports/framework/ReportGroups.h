#pragma once

#include <QChar>
#include <QString>

#include <memory>
#include <vector>

class TReportRec;

// A group of reports: a folder below the reports folder whose definition files are its reports, shown for
// the company types it names. The tree of groups is fixed in the program.
class TReportGroup
{
public:
    TReportGroup(const QString &name, bool showAlways, bool printLocked, TReportGroup *parent,
                 const QString &companyTypes, const QString &caption);
    ~TReportGroup();
    TReportGroup(const TReportGroup &) = delete;
    TReportGroup &operator=(const TReportGroup &) = delete;

    TReportGroup *AddSubGroup(const QString &name, const QString &caption, bool showAlways, bool printLocked,
                              const QString &companyTypes);

    const QString &Name() const { return m_name; }
    const QString &Caption() const { return m_caption; }
    const QString &CompanyTypes() const { return m_companyTypes; }
    bool ShowAlways() const { return m_showAlways; }
    bool PrintLocked() const { return m_printLocked; }
    TReportGroup *Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<TReportRec>> &Reports() const { return m_reports; }
    const std::vector<std::unique_ptr<TReportGroup>> &SubGroups() const { return m_subGroups; }

    // Depth first among the subgroups, the first registered of a name first.
    TReportGroup *FindGroup(const QString &name) const;
    TReportRec *FindReport(const QString &fileName) const;
    bool RemoveReport(TReportRec *report);
    // Its own basic report, else the first a subgroup gives.
    TReportRec *GetBasicReport() const;
    void SetBasicReport(TReportRec *report) { m_basic = report; }
    QString GetPath() const;
    int GetDepth() const;
    int GetImageIndex() const;

    bool IsShownForCompany(QChar companyType) const;
    bool IsShownWithoutCompany(QChar companyType) const;
    bool IsShown(QChar companyType) const { return IsShownForCompany(companyType) || IsShownWithoutCompany(companyType); }

    // Reads the definitions of the folder and of the subgroups' folders; the basic report is the last one
    // found that is basic for the company type.
    void ScanReports(const QString &reportsDir, QChar companyType);
    void FreeReports();
    void Reload(const QString &reportsDir, QChar companyType);
    // The base name and title of a copy that no report of the group has.
    void MakeCopyNames(QString &baseName, QString &title) const;

private:
    QString m_name;
    QString m_caption;
    QString m_companyTypes;
    bool m_showAlways;
    bool m_printLocked;
    TReportGroup *m_parent;
    std::vector<std::unique_ptr<TReportRec>> m_reports;
    std::vector<std::unique_ptr<TReportGroup>> m_subGroups;
    TReportRec *m_basic = nullptr;
};

// The program's tree of groups (the root has no name); groups with a condition on a file of the reports
// folder look for it now.
std::unique_ptr<TReportGroup> BuildReportTree(const QString &reportsDir);

