#pragma once

#include "platform/report/TReportModel.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportFileName.h"
#include "reports/framework/ReportProvider.h"

#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TCompanyContext;
class TDatabase;
class TDataSource;
class TFTable;
class TReportDefinitionFile;
class TReportGroup;
class TReportWorkTables;
class TTable;

// What a definition needs of the running program: the reports folder, the open company's type, the
// tables it names by component name and the database its own queries run on; and what its provider
// reads of the run: the company context, the open windows whose choice a report follows, the station.
struct TReportEnvironment
{
    QString ReportsDir;
    QChar CompanyType; // null: no company open
    // The open company, the user and the company's modules; nullptr while the program's data modules are
    // not made, when no provider can prepare its data.
    const TCompanyContext *Company = nullptr;
    // The key chosen in the navigator of the open window of a class (its series, its warehouse), which
    // a report follows; empty without such a window or at the navigator's root. Unset: a run started
    // without windows.
    std::function<QString(const char *className)> NavigatorKey;
    QString StationId; // the station the program runs at, whose list of companies a report may read
    std::function<TFTable *(const QString &componentName)> FindTable;
    std::function<TDatabase *()> Database;
    // The SQL reference of a table of the open company or the program data by its bare name; empty: none.
    std::function<QString(const QString &tableName)> ResolveTable;
    QString WorkDir; // the run's work folder, where its work tables lie
};

// One run's request: why, which records, which period, and the printer profile's placement and margins.
struct TReportRequest
{
    quint8 Akce = 0;    // 0 preview, 1 print, 2 edit
    quint8 Rozsah = 0;  // 0 all, 1 current, 2 marked, 3 the table's filter, 4 no range
    TReportPeriod Period;
    quint8 SmallPosition = 0; // 0 not placed, 1 top right, 2 right edge centred, 3 bottom left
    QMarginsF Margins{10, 10, 10, 10};
};

// What a run prepared: the template to run and the data sets it reads by name.
struct TPreparedRun
{
    bool Ok = false;
    bool FromTemplate = false;
    TReport Report;
    std::map<QString, TDataSet *> DataSets; // by the names the template uses
};

// A report definition: the file's name parts, its settings and one run's preparation (period and range
// conditions, the Data sections' tables and queries, the provider of its type, the template or an
// automatic one). One run at a time: BeginPrepare … Prepare … EndPrepare.
class TReportRec
{
public:
    // `fileName` without folder; an empty name is the definition without file of the automatic reports.
    TReportRec(const QString &fileName, TReportGroup *group);
    ~TReportRec();
    TReportRec(const TReportRec &) = delete;
    TReportRec &operator=(const TReportRec &) = delete;

    const TReportFileName &Name() const { return m_name; }
    QString GetFileName() const { return ComposeReportFileName(m_name); }
    void SetFileName(const QString &fileName) { m_name = ParseReportFileName(fileName); }
    QString GetTitle() const { return m_name.Title; }
    QString GetKindCode() const { return m_name.KindCode; }
    TReportGroup *Group() const { return m_group; }
    QString GetFolder(const QString &reportsDir) const;
    QString GetFullPath(const QString &reportsDir) const;

    bool IsBasicReport(QChar companyType) const { return IsBasicFor(m_name.BasicMark, companyType); }
    // Sets or clears the open company type's bit and renames the file; on a failed rename the old name
    // stays and the Czech error is shown.
    void SetBasicMark(bool on, const TReportEnvironment &env);
    bool IsModified() const { return IsModifiedKind(m_name.KindCode); }
    bool IsUserReport() const { return IsUserKind(m_name.KindCode); }
    bool IsGlobal() const { return m_name.Letters.contains(u'G'); }
    bool IsShownForCompany(QChar companyType) const;
    bool IsEnvelope() const;
    bool IsGroupPrintLocked() const;
    int GetImageIndex() const;

    int GetTyp(const TReportEnvironment &env) const;
    QString GetTemplatePath(const TReportDefinitionFile &file, const QString &reportsDir) const;
    void SetTemplateName(const QString &templatePath, const TReportEnvironment &env);

    // The basic report's print settings: copies, `RozsahTisku` and the records' source table.
    struct TPrintSettings
    {
        bool DefaultPrinter = true;
        QString Printer;
        int Copies = 1;
        int RozsahTisku = 4;
        TFTable *SourceTable = nullptr;
    };
    TPrintSettings ReadPrintSettings(const TReportEnvironment &env) const;

    bool Preparing() const { return m_preparing; }
    // Refuses (false, with the Czech message) while this report prepares already.
    bool CheckNotPreparing(bool quiet = false) const;
    void BeginPrepare();
    void EndPrepare();
    // Prepares one run; failures are shown to the user and give Ok false.
    TPreparedRun Prepare(const TReportRequest &request, const TReportEnvironment &env);

    // The report after its template was loaded: the selection text, then the small format's place on the
    // sheet or the profile's margins, then the provider's callback.
    void AfterReportLoaded(TReport &report);
    // For the automatic grid report.
    void SetAutoReportState(const QString &selectionText, const QMarginsF &margins);

    // Same-named fields of the report's tables lend `dataSet` their display formats (dates and numbers)
    // and widths.
    void ApplyFieldFormats(TDataSet &dataSet) const;
    // For providers: the data set printed with this record filter; its own filter comes back at EndPrepare.
    void SetRecordFilter(TDataSet &dataSet, const QString &filter, TFilterOptions options);
    // For providers: the queries and tables the run created live until EndPrepare.
    void AddQuery(std::unique_ptr<TDataSet> query, const QString &name);
    TDataSet *Query(const QString &name) const;
    // For providers: a data source over a run's data set, for a detail table linked to it; it lives
    // until EndPrepare.
    TDataSource &AddDataSource(TDataSet &dataSet);
    // For providers: the run's work tables, on the environment's database in its work folder; dropped
    // at EndPrepare, also when the run failed.
    TReportWorkTables &WorkTables();
    std::function<void(TReportRec &, TReport &)> AfterLoadCallback;
    QString Zdroj() const { return m_zdroj; }
    // The tables the Data sections named, for the run in progress.
    const std::vector<TDataSet *> &UsedTables() const { return m_usedTables; }
    QString SelectionText() const { return m_selectionText; }
    QMarginsF Margins() const { return m_margins; }

private:
    void releaseUsedDataSets();
    void freeQueries();

    TReportFileName m_name;
    TReportGroup *m_group;
    bool m_preparing = false;
    QString m_zdroj;
    QString m_selectionText;
    bool m_marginsFromTemplate = false;
    QMarginsF m_margins{10, 10, 10, 10};
    bool m_smallFormat = false;
    double m_smallHeight = 0, m_smallWidth = 0;
    quint8 m_smallPosition = 0;
    struct TUsedDataSet
    {
        TDataSet *DataSet;
        bool ControlsDisabled;
        QString Filter;
        bool Filtered;
        TFilterOptions Options;
    };
    std::vector<TUsedDataSet> m_used;
    std::vector<TDataSet *> m_usedTables; // the tables the Data sections name
    std::vector<std::pair<QString, std::unique_ptr<TDataSet>>> m_queries;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
    TDatabase *m_workDatabase = nullptr;
    QString m_workDir;
    std::unique_ptr<TReportWorkTables> m_workTables;
};

// Where a small format lies on the sheet: the margins that put a `width` × `height` mm format at
// `position` on a page of `pageWidth` × `pageHeight` mm; position 0 keeps `margins`.
QMarginsF SmallFormatMargins(quint8 position, double width, double height, double pageWidth, double pageHeight,
                             const QMarginsF &margins);

class TQuery;
// A provider's named report query, owned by the run: refused with the Czech warning (nothing) while a run
// in progress holds a data source of that name.
TQuery *CreateAuxQuery(const QString &name, TReportRec &report, TDatabase *database);
