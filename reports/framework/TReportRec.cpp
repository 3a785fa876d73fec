/*
 * Turns a report definition file into a report ready to show or print, and holds what the run
 * needs meanwhile. Prepare reads the definition, works out the record range and period, opens the
 * data, lets the provider of the report's type change the result, then loads a template or builds
 * an automatic layout. BeginPrepare belongs before it and EndPrepare after the report is done
 * with, since data sets, filters, disabled controls and work tables stay as Prepare left them
 * until then. Query names are also held in a list shared by all records, which stops two runs from
 * using one name at once.
 */
#include "reports/framework/TReportRec.h"

#include "app/basicreport/BasicReport.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/PrimaryKeyConditions.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/ReportQueryOpen.h"
#include "reports/framework/ReportSql.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString settingsSection = QStringLiteral("Nastaveni");

// The record range of the source table in its three forms.
struct TRangeTexts
{
    QString Text;
    QString Filter;
    TSqlText Sql;
    TFilterOptions Options = foNoPartialCompare;
};

// The marked rows' condition names its values :Mark1, :Mark2, …; fragments number theirs :p1, :p2, ….
TSqlText markedSql(TFTable &table)
{
    const TMarkedSqlCondition marked = table.MarkedRows().GetMarkedSqlCondition(QString());
    QString text = marked.Text;
    static const QRegularExpression name(QStringLiteral(R"(:Mark(\d+)\b)"));
    // Only the prefix changes, so :Mark12 becomes :p12 and the values can go along in their given
    // order.
    text.replace(name, QStringLiteral(":p\\1"));
    return TSqlText{text, marked.Values};
}

// Text is for the reader, Filter for a data set's record filter and Sql for a query. Rozsah 3
// fills no Sql, because the user's filter exists only as a filter expression. Without an active
// table the forms for Rozsah 1 and 2 stay empty except for the text.
TRangeTexts rangeTexts(TFTable *table, quint8 rozsah)
{
    TRangeTexts r;
    switch (rozsah) {
    case 0:
        r.Text = QStringLiteral("Všechny záznamy");
        break;
    case 1:
        r.Text = QStringLiteral("Aktuální záznam");
        if (table && table->Active()) {
            r.Filter = GetPrimaryKeyFilterText(*table);
            r.Sql = GetPrimaryKeySqlCondition(QString(), *table);
        }
        break;
    case 2:
        r.Text = QStringLiteral("Označené záznamy");
        if (table && table->Active() && table->MarkedRows().Count() > 0) {
            r.Filter = table->MarkedRows().GetMarkedFilterText();
            r.Sql = markedSql(*table);
        }
        break;
    case 3:
        if (table) {
            r.Options = table->FilterOptions();
            // A filter that is set but switched off counts as none, and the text then shows empty
            // quotes.
            r.Filter = table->Filtered() ? table->Filter() : QString();
            r.Text = QStringLiteral("Podle filtru '%1'").arg(r.Filter);
            if (!r.Options.testFlag(foCaseInsensitive))
                r.Text += QStringLiteral(", rozlišovat malá a velká písmena");
        }
        break;
    default:
        break;
    }
    return r;
}

// The names of data sources held by runs in progress: a second run over one of them must wait.
QStringList &namesInPreparation()
{
    // One list for the whole process, in upper case. AddQuery puts a name in and freeQueries takes
    // it out, so a name stays held as long as its query lives.
    static QStringList names;
    return names;
}

// Reads the look of the automatic report from the Vzhled section. Each key has a fallback, so a
// definition without that section still gives a usable layout.
TBasicReportOptions autoOptions(const TReportDefinitionFile &file, const QString &title, const QString &selection,
                                const QMarginsF &margins)
{
    const QString v = QStringLiteral("Vzhled");
    TBasicReportOptions o;
    o.Columns = file.Value(v, QStringLiteral("Sloupce"));
    o.Sums = file.Value(v, QStringLiteral("SouctyPro"));
    o.Groups = file.Value(v, QStringLiteral("SkupinyPodle"));
    o.Title = title;
    o.Condition = selection;
    o.EmptyText = file.Value(v, QStringLiteral("SestavaJePrazdna"), QStringLiteral("sestava je prázdná"));
    o.DateFormat = file.IntValue(v, QStringLiteral("FormatDatumu"), 1);
    // Any value but 2 falls back to 1, so a stray number in the file cannot reach the builder.
    o.Orientation = file.IntValue(v, QStringLiteral("Orientace"), 0) == 2 ? 2 : 1;
    o.GroupNewPage = file.BoolValue(v, QStringLiteral("OddelitSkupinu1Urovne"), false);
    o.TotalsOnly = file.BoolValue(v, QStringLiteral("PouzeSoucty"), false);
    o.HeadersMayWrap = file.BoolValue(v, QStringLiteral("LzeZalomitRadek"), true);
    TReportFont font;
    font.Family = file.Value(v, QStringLiteral("Font"), QStringLiteral("Arial"));
    font.Size = file.IntValue(v, QStringLiteral("FontVelikost"), 8);
    o.Font = font;
    o.MinFontSize = file.IntValue(v, QStringLiteral("MinVelikostFontu"), 2);
    o.Margins = margins;
    o.PageHeader = file.BoolValue(v, QStringLiteral("ZobrazitZahlaviStrany"), true);
    o.PageNumberAndDate = file.BoolValue(v, QStringLiteral("ZobrazitCisloStrany"), true);
    o.ColumnHeaders = file.BoolValue(v, QStringLiteral("ZobrazitZahlaviSloupcu"), true);
    o.GroupHeaders = file.BoolValue(v, QStringLiteral("ZobrazitZahlaviSkupiny"), true);
    o.GroupLevelMarks = file.BoolValue(v, QStringLiteral("ZobrazitUrovenZanoreniSkupiny"), true);
    o.RecordCounts = file.BoolValue(v, QStringLiteral("ZobrazitPocetZaznamu"), true);
    o.LineAboveGroupTotals = file.BoolValue(v, QStringLiteral("ZobrazitOddelovacSkupin"), true);
    o.LineAboveGrandTotals = file.BoolValue(v, QStringLiteral("ZobrazitOddelovacCelkovychSouctu"), true);
    for (const QString &field : file.Keys(QStringLiteral("MinSirkaMM")))
        o.MinWidthMm.insert(field, file.Value(QStringLiteral("MinSirkaMM"), field).toDouble());
    for (const QString &field : file.Keys(QStringLiteral("MaxSirkaMM")))
        o.MaxWidthMm.insert(field, file.Value(QStringLiteral("MaxSirkaMM"), field).toDouble());
    return o;
}

void showInfo(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Info, caption, text, MB_OK | MB_ICONINFORMATION});
}

} // namespace

TReportRec::TReportRec(const QString &fileName, TReportGroup *group)
    : m_name(fileName.isEmpty() ? TReportFileName{} : ParseReportFileName(fileName))
    , m_group(group)
{
}

TReportRec::~TReportRec()
{
    // Ending the run here restores the filters of data sets the record does not own, so those must
    // still be alive when the record is destroyed.
    EndPrepare();
}

QString TReportRec::GetFolder(const QString &reportsDir) const
{
    const QString path = m_group ? m_group->GetPath() : QString();
    return path.isEmpty() ? reportsDir : QDir(reportsDir).filePath(path);
}

QString TReportRec::GetFullPath(const QString &reportsDir) const
{
    return QDir(GetFolder(reportsDir)).filePath(GetFileName());
}

void TReportRec::SetBasicMark(bool on, const TReportEnvironment &env)
{
    // The mark is part of the file name, so the old path has to be taken before the mark changes.
    const QString oldPath = GetFullPath(env.ReportsDir);
    const quint8 bit = BasicMarkBitToSet(env.CompanyType);
    const TReportFileName old = m_name;
    // Only the bit of this company type is touched. With mark 5 and bit 4, switching off leaves 1,
    // and switching on again gives 5.
    m_name.BasicMark = on ? (m_name.BasicMark | bit) : (m_name.BasicMark & ~bit);
    const QString newPath = GetFullPath(env.ReportsDir);
    if (newPath != oldPath && !QFile::rename(oldPath, newPath)) {
        // The file kept its old name, so the record goes back to it too; otherwise later calls
        // would look for a file that is not there.
        m_name = old;
        Messages().Show({MessageKind::Error, QString(),
                         QStringLiteral("Chyba při aktualizaci definičního souboru \n%1").arg(oldPath),
                         MB_OK | MB_ICONERROR});
    }
}

bool TReportRec::IsShownForCompany(QChar companyType) const
{
    // A name without letters suits any company type, but with no type given nothing is shown.
    return !companyType.isNull() && (m_name.Letters.isEmpty() || m_name.Letters.contains(companyType));
}

bool TReportRec::IsEnvelope() const
{
    return m_group && m_group->Name() == u"Obalky";
}

bool TReportRec::IsGroupPrintLocked() const
{
    return m_group && m_group->PrintLocked();
}

int TReportRec::GetImageIndex() const
{
    const QChar kind = m_name.KindCode.isEmpty() ? QChar(u'S') : m_name.KindCode.at(0);
    static const QHash<QChar, int> images{{u'S', 6}, {u'E', 8}, {u'G', 10}, {u'U', 13},
                                          {u'D', 14}, {u'O', 16}, {u'F', 18}};
    // A modified report takes the next image, so E goes from 8 to 9. U is left out of the raisable
    // kinds because its 13 plus 1 would be the image of D. An unknown kind shows 6 and is not
    // raised either.
    const int index = images.value(kind, 6);
    const bool raisable = QStringLiteral("SEGDOF").contains(kind);
    return index + (raisable && IsModified() ? 1 : 0);
}

int TReportRec::GetTyp(const TReportEnvironment &env) const
{
    // The file is loaded anew at each call. A definition without a type gives -1, the same value
    // Prepare uses when it looks for a provider.
    return TReportDefinitionFile::Load(GetFullPath(env.ReportsDir)).IntValue(settingsSection, QStringLiteral("Typ"), -1);
}

QString TReportRec::GetTemplatePath(const TReportDefinitionFile &file, const QString &reportsDir) const
{
    const QString name = file.Value(settingsSection, QStringLiteral("Predloha"));
    if (name.isEmpty())
        return {};
    const QString folder = file.Value(settingsSection, QStringLiteral("PredlohaDir"), QStringLiteral("Predlohy"));
    // The name comes from data: only its file-name part counts, so the template stays in its folder.
    return QDir(QDir(GetFolder(reportsDir)).filePath(QFileInfo(folder).fileName()))
        .filePath(QFileInfo(name).fileName());
}

void TReportRec::SetTemplateName(const QString &templatePath, const TReportEnvironment &env)
{
    const QString path = GetFullPath(env.ReportsDir);
    TReportDefinitionFile file = TReportDefinitionFile::Load(path);
    // Only the file name is stored. GetTemplatePath later looks for it in the definition's
    // template folder, so the template has to lie there.
    file.SetValue(settingsSection, QStringLiteral("Predloha"), QFileInfo(templatePath).fileName());
    file.Save(path);
}

TReportRec::TPrintSettings TReportRec::ReadPrintSettings(const TReportEnvironment &env) const
{
    const TReportDefinitionFile file = TReportDefinitionFile::Load(GetFullPath(env.ReportsDir));
    TPrintSettings s;
    s.DefaultPrinter = file.BoolValue(settingsSection, QStringLiteral("PouzitVychoziTiskarnu"), true);
    s.Printer = file.Value(settingsSection, QStringLiteral("Tiskarna"));
    s.Copies = file.IntValue(settingsSection, QStringLiteral("Kopii"), 1);
    s.RozsahTisku = file.IntValue(settingsSection, QStringLiteral("RozsahTisku"), 4);
    const QString source = file.Value(settingsSection, QStringLiteral("ZdrojOznacenychZaznamu"));
    // Null when the definition names no source or the environment cannot look one up; callers have
    // to allow for that.
    s.SourceTable = source.isEmpty() || !env.FindTable ? nullptr : env.FindTable(source);
    return s;
}

bool TReportRec::CheckNotPreparing(bool quiet) const
{
    if (!m_preparing)
        return true;
    if (!quiet)
        showInfo(QString(), QStringLiteral("Příprava sestavy %1 právě probíhá, prosím vyčkejte.").arg(GetTitle()));
    return false;
}

void TReportRec::BeginPrepare()
{
    // Leftovers of an earlier run go first. The flag is set afterwards because EndPrepare clears
    // it.
    EndPrepare();
    m_preparing = true;
}

// Undoes a run and may be called when none is going on. The used data sets come first because they
// may include this record's own queries, when SetRecordFilter was called on one, and freeQueries
// destroys those.
void TReportRec::EndPrepare()
{
    releaseUsedDataSets();
    freeQueries();
    // After the queries, which may read them.
    std::unique_ptr<TReportWorkTables> workTables = std::move(m_workTables);
    m_preparing = false;
    if (!workTables)
        return;
    try {
        // DropAll empties its list even when a drop fails, so the destructor of the local pointer
        // has nothing to try again. The member was already cleared by the move, so a later
        // WorkTables call starts a new set.
        workTables->DropAll();
    } catch (const std::exception &e) {
        Messages().Show({MessageKind::Error, QString(),
                         QStringLiteral("Pracovní tabulky sestavy nelze odstranit.\n%1").arg(QString::fromUtf8(e.what())),
                         MB_OK | MB_ICONERROR});
    }
}

// Made at the first call, so a report that needs no work tables makes none. Prepare sets the
// database and folder, so a call before it ends in the exception.
TReportWorkTables &TReportRec::WorkTables()
{
    if (!m_workTables) {
        if (!m_workDatabase || m_workDir.isEmpty())
            throw Exception(QStringLiteral("Sestava %1 nemá kam uložit pracovní tabulky.").arg(GetTitle()));
        m_workTables = std::make_unique<TReportWorkTables>(*m_workDatabase, m_workDir);
    }
    return *m_workTables;
}

void TReportRec::releaseUsedDataSets()
{
    // Backwards, because a table named in two Data sections is noted twice. The entry made first
    // holds the state from before the run and has to be applied last. Each entry also pairs one
    // EnableControls with its own DisableControls.
    for (auto it = m_used.rbegin(); it != m_used.rend(); ++it) {
        TDataSet &ds = *it->DataSet;
        // A data set whose filter the run did not touch is left alone, and the user's list is not
        // filtered again for nothing.
        if (ds.Filter() != it->Filter || ds.Filtered() != it->Filtered || ds.FilterOptions() != it->Options) {
            ds.SetFilterOptions(it->Options);
            ds.SetFilter(it->Filter);
            ds.SetFiltered(it->Filtered);
        }
        if (it->ControlsDisabled)
            ds.EnableControls();
    }
    m_used.clear();
    m_usedTables.clear();
}

void TReportRec::ApplyFieldFormats(TDataSet &dataSet) const
{
    // Where several tables have a field of the same name, the later one in m_usedTables wins.
    // Prepare fills that list from the end of Tabulky, so within a section the table named first
    // in the definition decides.
    for (TDataSet *used : m_usedTables)
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            TField *field = dataSet.Fields(i);
            const TField *from = used->FindField(field->FieldName());
            if (!from)
                continue;
            switch (field->DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftFloat:
            case ftCurrency:
            case ftDate:
            case ftTime:
            case ftDateTime:
                // Only numbers and dates take over the format; other types get just the display
                // width.
                field->SetDisplayFormat(from->DisplayFormat());
                break;
            default:
                break;
            }
            field->SetDisplayWidth(from->DisplayWidth());
        }
}

void TReportRec::freeQueries()
{
    QStringList &names = namesInPreparation();
    for (auto &[name, query] : m_queries)
        names.removeOne(name.toUpper());
    // The details go before the sources they are linked through.
    m_queries.clear();
    m_sources.clear();
}

TDataSource &TReportRec::AddDataSource(TDataSet &dataSet)
{
    // The list holds pointers, so the reference stays good while further sources are added; it
    // ends with freeQueries.
    m_sources.push_back(std::make_unique<TDataSource>(&dataSet));
    return *m_sources.back();
}

void TReportRec::AddQuery(std::unique_ptr<TDataSet> query, const QString &name)
{
    // From here on CreateAuxQuery refuses the name in any report until this record frees its
    // queries.
    namesInPreparation().append(name.toUpper());
    m_queries.emplace_back(name, std::move(query));
}

TDataSet *TReportRec::Query(const QString &name) const
{
    for (const auto &[n, q] : m_queries)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return q.get();
    return nullptr;
}

void TReportRec::SetRecordFilter(TDataSet &dataSet, const QString &filter, TFilterOptions options)
{
    // The state is noted only the first time. A second filter in the same run would otherwise save
    // the first one as the state to restore. The false says the controls were not disabled here,
    // so they will not be enabled for this entry.
    if (std::none_of(m_used.begin(), m_used.end(), [&](const TUsedDataSet &u) { return u.DataSet == &dataSet; }))
        m_used.push_back({&dataSet, false, dataSet.Filter(), dataSet.Filtered(), dataSet.FilterOptions()});
    dataSet.SetFilterOptions(options);
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(true);
}

// The report owns the query; the pointer returned is good until EndPrepare. Null means the name is
// held by a run in progress and the user has been told, so the caller should just stop.
TQuery *CreateAuxQuery(const QString &name, TReportRec &report, TDatabase *database)
{
    if (namesInPreparation().contains(name.toUpper())) {
        Messages().Show({MessageKind::Warning, QString(),
                         QStringLiteral("Prosím vyčtejte až bude dokončena příprava sestavy."),
                         MB_OK | MB_ICONEXCLAMATION});
        return nullptr;
    }
    auto query = std::make_unique<TQuery>(database);
    query->Name = name;
    TQuery *result = query.get();
    report.AddQuery(std::move(query), name);
    return result;
}

// Sets the state AfterReportLoaded reads, for a report that did not come through Prepare. The
// given margins will apply, unless the group's print is locked.
void TReportRec::SetAutoReportState(const QString &selectionText, const QMarginsF &margins)
{
    m_marginsFromTemplate = false;
    m_margins = margins;
    m_smallFormat = false;
    m_selectionText = selectionText;
}

// Leaves free just the part of the sheet the small form covers. On a 210 x 297 sheet a form of 148
// x 105 at position 1 gets left 62 and bottom 192, the upper right corner. Position 2 gets left 62
// with 96 above and below, and position 3 gets top 192 and right 62, the lower left corner. Any
// other position keeps the margins given.
QMarginsF SmallFormatMargins(quint8 position, double width, double height, double pageWidth, double pageHeight,
                             const QMarginsF &margins)
{
    switch (position) {
    case 1:
        return QMarginsF(pageWidth - width, 0, 0, pageHeight - height);
    case 2:
        return QMarginsF(pageWidth - width, (pageHeight - height) / 2, 0, (pageHeight - height) / 2);
    case 3:
        return QMarginsF(0, pageHeight - height, pageWidth - width, 0);
    default:
        return margins;
    }
}

void TReportRec::AfterReportLoaded(TReport &report)
{
    if (TReportControl *label = report.FindControl(QStringLiteral("PodminkaVyberu")))
        label->Text = m_selectionText;
    // A template saved from the automatic one names the company the run prints for, not the one it was
    // saved under.
    if (TReportControl *label = report.FindControl(QStringLiteral("NastavenaFirma")))
        label->Text = BasicReportCompanyName();
    // The small format goes before the other margin rules. Otherwise the run's margins replace the
    // template's, unless the definition asks for the template's own or the group is print-locked.
    if (m_smallFormat) {
        for (TReportBand &band : report.Bands)
            if (band.Kind == TBandKind::Detail)
                band.Height = m_smallHeight;
        const QSizeF sheet = report.Page.sizeMm();
        report.Page.Margins = SmallFormatMargins(m_smallPosition, m_smallWidth, m_smallHeight, sheet.width(),
                                                 sheet.height(), report.Page.Margins);
    } else if (!m_marginsFromTemplate && !IsGroupPrintLocked()) {
        report.Page.Margins = m_margins;
    }
    // Last, so that the callback sees the final labels and margins and may still change them.
    if (AfterLoadCallback)
        AfterLoadCallback(*this, report);
}

// Failures do not leave this method as exceptions: they are shown or, for EAbort, passed over. Ok
// is set only at the very end, so the early returns leave it as the run was created. None of the
// exits cleans up; the caller does that with EndPrepare.
TPreparedRun TReportRec::Prepare(const TReportRequest &request, const TReportEnvironment &env)
{
    TPreparedRun run;
    m_workDatabase = env.Database ? env.Database() : nullptr;
    m_workDir = env.WorkDir;
    TFTable *source = nullptr;
    const QString path = GetFullPath(env.ReportsDir);
    auto find = [&](const QString &name) -> TFTable * {
        return name.isEmpty() || !env.FindTable ? nullptr : env.FindTable(name);
    };
    try {
        const TReportDefinitionFile file = TReportDefinitionFile::Load(path);
        m_marginsFromTemplate = file.BoolValue(settingsSection, QStringLiteral("OkrajeZPredlohy"), false);
        source = find(file.Value(settingsSection, QStringLiteral("ZdrojOznacenychZaznamu")));
        TFTable *periodTable = find(file.Value(settingsSection, QStringLiteral("ZdrojProObdobi")));
        // The period's fields are looked up in the source table when the definition names no table
        // of their own or it is not found.
        if (!periodTable)
            periodTable = source;
        // A row still being edited is posted first, so that queries reading the database see it
        // too. If the post fails and the table is still in an edit state, the run stops; if the
        // state was left despite the error, it goes on.
        if (source && (source->State() == dsEdit || source->State() == dsInsert || source->State() == dsSetKey)) {
            try {
                source->Post();
            } catch (...) {
                if (source->State() == dsEdit || source->State() == dsInsert || source->State() == dsSetKey)
                    return run;
            }
        }
        m_smallFormat = !file.BoolValue(settingsSection, QStringLiteral("A4"), true);
        m_smallHeight = file.IntValue(settingsSection, QStringLiteral("MensiA4Vyska"), 0);
        m_smallWidth = file.IntValue(settingsSection, QStringLiteral("MensiA4Sirka"), 0);
        m_smallPosition = request.SmallPosition;

        QList<QPair<QString, QString>> periodKeys;
        for (const QString &key : file.Keys(QStringLiteral("Obdobi")))
            periodKeys.append({key, file.Value(QStringLiteral("Obdobi"), key)});
        const TPeriodCondition period =
            BuildPeriodCondition(periodKeys, request.Period, [&](const QString &field) -> std::optional<QString> {
                TField *f = periodTable ? periodTable->FindField(field) : nullptr;
                // No value tells the builder that the table lacks this field.
                if (!f)
                    return std::nullopt;
                // A table the field catalogue does not describe would show the bare field name: the
                // definition's own heading of the field names it for the reader instead.
                const QString heading = file.Value(QStringLiteral("Nazev2Navesti"), field);
                if (f->DisplayLabel() == f->FieldName() && !heading.isEmpty())
                    return heading;
                return f->DisplayLabel();
            });
        const TRangeTexts range = rangeTexts(source, request.Rozsah);
        QString templatePath = GetTemplatePath(file, env.ReportsDir);

        TSqlText sqlRange;
        // The current and the marked records are picked by their keys, so the period plays no part
        // in SQL there. For 0 and 3 the period alone goes in.
        switch (request.Rozsah) {
        case 1:
            sqlRange = range.Sql;
            break;
        case 2:
            // Without this stop an empty condition would reach the statement and no longer limit
            // it to marked rows.
            if (range.Sql.isEmpty())
                throw Exception(QStringLiteral("Není označen žádný záznam."));
            sqlRange = range.Sql;
            break;
        case 0:
        case 3:
            sqlRange = period.Sql;
            break;
        default:
            break;
        }
        if (request.Rozsah == 0 || request.Rozsah == 3)
            m_selectionText = range.Text + QStringLiteral("\r\n") + period.Text;
        else if (request.Rozsah <= 2)
            m_selectionText = range.Text;
        else
            m_selectionText.clear();

        QStringList names;
        TDataSet *current = nullptr;
        auto use = [&](TDataSet *ds) {
            // The state is noted before the controls are disabled, and without a check for
            // duplicates; releaseUsedDataSets relies on one entry for each DisableControls.
            m_used.push_back({ds, true, ds->Filter(), ds->Filtered(), ds->FilterOptions()});
            ds->DisableControls();
        };
        QString orderBy;
        for (const QString &section : file.Sections()) {
            if (!section.startsWith(QStringLiteral("Data"), Qt::CaseInsensitive))
                continue;
            // m_zdroj and orderBy keep the values of the last Data section after the loop. The
            // provider gets that orderBy, and the test for the definition's own query below uses
            // that m_zdroj.
            m_zdroj = file.Value(section, QStringLiteral("Zdroj"));
            orderBy = file.Value(section, QStringLiteral("OrderBy"));
            if (m_zdroj.compare(QStringLiteral("Datamodul"), Qt::CaseInsensitive) == 0) {
                const QStringList tables = file.Value(section, QStringLiteral("Tabulky")).split(u';', Qt::SkipEmptyParts);
                // Taken from the end so that the first table named becomes the main one: with
                // "A;B" found in full, B is noted first and `current` ends as A.
                for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
                    current = find(it->trimmed());
                    if (!current)
                        continue;
                    use(current);
                    m_usedTables.push_back(current);
                    names << it->trimmed();
                    run.DataSets[it->trimmed()] = current;
                }
                continue;
            }
            const QString sql = file.RawSection(m_zdroj);
            if (sql.isEmpty())
                continue;
            TReportSqlInput input;
            input.Sql = sql;
            input.DefinitionName = GetFileName();
            input.Range = sqlRange;
            input.ResolveTable = env.ResolveTable;
            // Parameters of a statement in section X stand in XParametry. The value OD gives the
            // start of the period, DO its end, and anything else a null value.
            const QString paramSection = m_zdroj + QStringLiteral("Parametry");
            for (const QString &key : file.Keys(paramSection)) {
                const QString which = file.Value(paramSection, key).toUpper();
                input.Params.insert(key.toUpper(), which == u"OD"   ? QVariant(request.Period.From)
                                                   : which == u"DO" ? QVariant(request.Period.To)
                                                                    : QVariant());
            }
            // A refused statement refuses the definition.
            const TSqlText statement = TranslateReportSql(input);
            // An error while opening is shown and the loop goes on, with `current` still at the
            // earlier data set. The failed query stays with the record until EndPrepare. A name
            // already held ends the whole run instead.
            try {
                TQuery *query = CreateAuxQuery(m_zdroj, *this, env.Database ? env.Database() : nullptr);
                if (!query)
                    return run;
                query->SetSQL(statement.Sql);
                for (int i = 0; i < statement.Params.size(); ++i)
                    query->ParamByName(QStringLiteral("p%1").arg(i + 1)) = statement.Params[i];
                OpenReportQuery(*query, GetFileName());
                // Formats come from the tables noted so far, so a Datamodul section has to stand
                // before the query that should take them over.
                ApplyFieldFormats(*query);
                current = query;
                names << m_zdroj;
                run.DataSets[m_zdroj] = query;
            } catch (const std::exception &e) {
                Messages().Show({MessageKind::Error, QString(), QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR});
            }
        }

        // A registered provider takes over the data step, and the plain record filter in the other
        // branch is then skipped. It gets the range and period both as filters and as SQL, to use
        // whichever suits its data.
        const std::optional<TReportProvider> provider =
            ReportTypes().Find(file.IntValue(settingsSection, QStringLiteral("Typ"), -1));
        QMarginsF margins = request.Margins;
        if (provider) {
            TrppInfo info;
            info.Report = this;
            info.Environment = &env;
            info.DataSet = current;
            // Passed by pointer, so the provider can add names of its own data sets, which are
            // looked up below.
            info.DataSetNames = &names;
            info.Akce = request.Akce;
            info.Predloha = templatePath;
            info.Rozsah = request.Rozsah;
            info.FiltrRozsahu = range.Filter;
            info.FiltrObdobi = period.Filter;
            info.VolbyFiltru = range.Options;
            info.WhereRozsahu = range.Sql;
            info.Where = period.Sql;
            info.OrderBy = orderBy;
            info.DatumOd = request.Period.From;
            info.DatumDo = request.Period.To;
            info.Okraje = margins;
            info.PodminkaVyberu = m_selectionText;
            // False ends the run without a message from here, as when the user cancels one of the
            // provider's prompts.
            if (!(*provider)(info))
                return run;
            // The provider may have put in another data set, template, margins or selection text,
            // so these are read back before the report is made from them.
            current = info.DataSet;
            // The provider's own named data sets (a detail beside the main one) reach the template too.
            for (const QString &name : names)
                if (TDataSet *own = Query(name); own && !run.DataSets.count(name))
                    run.DataSets[name] = own;
            templatePath = info.Predloha;
            margins = info.Okraje;
            m_selectionText = info.PodminkaVyberu;
        } else if (current && !Query(m_zdroj)) {
            // A table of the data modules takes the range as a record filter; the definition's own query
            // has it in its SQL already.
            QString filter;
            if (request.Rozsah == 0 || request.Rozsah == 3)
                filter = JoinCondition(range.Filter, QStringLiteral("and"), period.Filter);
            else if (request.Rozsah == 2)
                filter = range.Filter;
            if (!filter.isEmpty())
                SetRecordFilter(*current, filter, range.Options);
        }
        m_margins = margins;

        // A template goes before the automatic layout and is loaded even when there is no data
        // set.
        if (!templatePath.isEmpty()) {
            run.FromTemplate = true;
            run.Report = ReportTemplateFile::Load(templatePath);
        } else if (current) {
            const QString name = current->Name.isEmpty() ? QStringLiteral("dsAux") : current->Name;
            // The labels of the tables in use are left alone: EndPrepare restores filters but not
            // labels, so a changed heading would stay in the user's lists.
            if (std::find(m_usedTables.begin(), m_usedTables.end(), current) == m_usedTables.end())
                for (const QString &field : file.Keys(QStringLiteral("Nazev2Navesti")))
                    if (TField *f = current->FindField(field))
                        f->SetDisplayLabel(file.Value(QStringLiteral("Nazev2Navesti"), field));
            run.Report = BuildBasicReport(*current, name, autoOptions(file, GetTitle(), m_selectionText, m_margins));
            run.DataSets[name] = current;
        } else {
            throw Exception(QStringLiteral("Sestava %1 nemá data ani předlohu.").arg(GetTitle()));
        }
        run.Report.Title = GetTitle();
        // The main data set can be reached as dsAux whatever its own name, so a template need not
        // know that name.
        if (current)
            run.DataSets[QStringLiteral("dsAux")] = current;
        // Comes after the margins and the selection text are settled, because it writes both into
        // the report.
        AfterReportLoaded(run.Report);
        run.Ok = true;
    } catch (const EAbort &) {
        // An abort is a deliberate stop, so it is caught ahead of the general handler and shows
        // nothing.
        run.Ok = false;
    } catch (const std::exception &e) {
        run.Ok = false;
        showInfo(source ? source->Name : QString(), QString::fromUtf8(e.what()));
    }
    return run;
}
