/*
 * Prepares the data of the address book's reports and registers a handler for each report type. A
 * typical handler asks its question, takes a query from the agenda, joins the report's conditions
 * to its SQL and opens the query; false from any of these steps ends the report. Labels, partner
 * documents and check findings first go into work tables of the report, which the report then
 * reads. The basic report differs: it builds no SQL and puts a record filter on the data set it is
 * given.
 */
#include "reports/providers/ledger/AddressBookReports.h"

#include "ledger/DataModC.h"
#include "data/CheckLists.h"
#include "ledger/AddressBook.h"
#include "ledger/DataModL.h"
#include "lib/util/QGGenUtils.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/report/TReportModel.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/LetterText.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/recordchecks/CheckFindings.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

namespace {

// The subject of a power of attorney may be 100 characters long: its edit is wider than a prompt's.
constexpr int kSubjectWidth = 250;

// Parts joined by one blank, an empty or missing part left out.
QString joinedParts(std::initializer_list<const char *> fields)
{
    // In SQL a NULL operand makes the whole concatenation NULL, so each field is turned into an
    // empty text first. With Titul NULL and Prijmeni "Novak" the join gives " Novak", and TRIM
    // takes off the leading blank.
    QStringList parts;
    for (const char *field : fields)
        parts << QStringLiteral("COALESCE(%1,'')").arg(QLatin1String(field));
    return QStringLiteral("TRIM(") + parts.join(QStringLiteral("||' '||")) + u')';
}

QString addressTable(const TrppInfo &info)
{
    return AgendaTable(info, QStringLiteral("LADRESY"));
}

// The address book's order as its window shows it.
QString addressOrder(const TrppInfo &info)
{
    return WindowIndexOrder(*AccountingReportModule(info).dmL().taAdresy);
}

// An empty order adds nothing, since ORDER BY without a column is not valid SQL.
TSqlText withOrder(TSqlText sql, const QString &order)
{
    if (!order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    return sql;
}

// The body of the request letter into the template's memo "MemoZadost".
void loadLetterBody(TReportRec &, TReport &report)
{
    // The template's own text stays when it has no such memo, when the control is of another kind
    // or when the body file does not exist.
    TReportControl *memo = report.FindControl(QStringLiteral("MemoZadost"));
    if (memo && memo->Kind == TControlKind::Memo && QFile::exists(ZadostBodyPath()))
        memo->Text = ReadLetterText(ZadostBodyPath());
}

} // namespace

bool PrepareAddressList(TrppInfo &info)
{
    // Read from the company's address book, as every other partner report reads it.
    TQuery *query = CreateAgendaQuery(info, QStringLiteral("Adresy"));
    if (!query)
        return false;
    TSqlText sql =
        Sql(QStringLiteral("SELECT Firma,Nazev,") + joinedParts({"Titul", "Prijmeni"}) +
            QStringLiteral(" AS caCeleJmeno,PSC,Misto,Prijmeni FROM ") + addressTable(info) + QStringLiteral(" t1"));
    // The query is handed over along with the request for the condition, so this has to happen
    // before the query is opened.
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    return OpenReportQuery(info, *query, sql);
}

// Builds the labels in a work table, because the empty positions have no partner row behind them
// and could not come from the address book itself.
bool PrepareAddressLabels(TrppInfo &info, bool askSkipped)
{
    int skipped = 0;
    const QString prompt = QStringLiteral("Zadejte počet štítků, které se mají vynechat \npři tisku první strany");
    // Refusing the question ends the report before any table is created. Without the question,
    // skipped stays 0 and the first label is printed at the first position.
    if (askSkipped && info.Akce != 2 && !TReportQuestions::AskInteger(skipped, 0, 24, prompt, info.Report->GetTitle()))
        return false;
    // Keeps the count between 0 and 24 whatever came back from the question, as it drives the
    // insert loop below.
    skipped = std::clamp(skipped, 0, 24);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // Poradi carries only the print order; Radek1 to Radek5 are the label's lines: name,
    // department, person, street with box, and postcode with town and state.
    TFieldDefs fields;
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0);
    for (int i = 1; i <= 5; ++i)
        fields.Add(QStringLiteral("Radek%1").arg(i), ftString, 120);
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString labels = tables.SqlName(tables.Create(QStringLiteral("Stitky"), fields));
    TQuery writer(&tables.Database());
    // The positions left empty come first.
    for (int i = 0; i < skipped; ++i)
        ExecSqlText(writer, Sql(QStringLiteral("INSERT INTO ") + labels +
                                QStringLiteral(" (Poradi,Radek1,Radek2,Radek3,Radek4,Radek5) VALUES (0,'','','','','')")));
    // The partners numbered after the empty positions, in the address book's order.
    const QString order = addressOrder(info);
    // ROW_NUMBER starts at 1 while the empty labels all carry 0, so sorting by Poradi puts them
    // first. With 3 skipped the column reads 0,0,0,1,2 and so on. If the window has no order, OVER
    // () is still valid but the sequence is left to the database.
    TSqlText partners = Sql(QStringLiteral("INSERT INTO ") + labels +
                            QStringLiteral(" (Poradi,Radek1,Radek2,Radek3,Radek4,Radek5) SELECT ROW_NUMBER() OVER (") +
                            (order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order) +
                            QStringLiteral("),COALESCE(Nazev,''),"
                                           "COALESCE(Oddeleni,''),") +
                            joinedParts({"Titul", "KrestniJmeno", "Prijmeni", "ZaPrijmenim"}) + u',' +
                            joinedParts({"Ulice", "POBox"}) + u',' + joinedParts({"PSC", "Misto", "Stat"}) +
                            QStringLiteral(" FROM ") + addressTable(info) + QStringLiteral(" t1"));
    // The marked partners or the period; no record filter on the labels.
    partners.append(WhereClause(ApplyReportParamFilter(info, nullptr)));
    ExecSqlText(writer, partners);
    if (!OpenReportQuery(info, *query, Sql(QStringLiteral("SELECT * FROM ") + labels + QStringLiteral(" ORDER BY Poradi"))))
        return false;
    return true;
}

bool PrepareBasicReport(TrppInfo &info)
{
    // A report without a data set of its own has nothing to filter and counts as prepared.
    if (!info.DataSet)
        return true;
    info.DataSetNames->append(info.DataSet->Name);
    // The current record prints as the window stands; the marked ones without the period.
    QString filter;
    // Ranges 0 and 3 combine the range with the period, and 2 takes the range alone. Any other
    // value, such as 1, leaves the filter empty, so none is set below.
    if (info.Rozsah == 0 || info.Rozsah == 3)
        filter = JoinCondition(info.FiltrRozsahu, QStringLiteral("and"), info.FiltrObdobi);
    else if (info.Rozsah == 2)
        filter = info.FiltrRozsahu;
    if (!filter.isEmpty())
        info.Report->SetRecordFilter(*info.DataSet, filter, info.VolbyFiltru);
    return true;
}

bool PreparePartnerList(TrppInfo &info, int reportType)
{
    // Both questions come before the query is created, so a refusal leaves nothing behind.
    if (reportType == 1005 && !TReportQuestions::AskZadost())
        return false;
    if (reportType == 1006 && !AskReportTextPlnaMoc(kSubjectWidth))
        return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + addressTable(info) + QStringLiteral(" t1"));
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    if (!OpenReportQuery(info, *query, withOrder(sql, addressOrder(info))))
        return false;
    // Only the request letter needs its body put into the template; the other two types use the
    // standard step without a callback.
    if (reportType == 1005)
        SetStdReportLoaded(info, loadLetterBody);
    else
        SetStdReportLoaded(info);
    return true;
}

bool PreparePartnersWithDocuments(TrppInfo &info)
{
    TQuery *master = CreateAgendaQuery(info);
    if (!master)
        return false;
    // The partners of the range (all of them for all records); the period chooses the documents.
    TSqlText partners = Sql(QStringLiteral("SELECT * FROM ") + addressTable(info) + QStringLiteral(" t1"));
    // Only the range is applied here, not the period, so a partner without documents in the period
    // is still listed.
    if (info.Rozsah >= 1 && info.Rozsah <= 3)
        partners.append(WhereClause(info.WhereRozsahu));
    if (!OpenReportQuery(info, *master, withOrder(partners, addressOrder(info))))
        return false;
    // COALESCE makes a NULL Stornovano count as not cancelled and keeps documents whose TypDokladu
    // is NULL; a bare comparison with NULL would drop both.
    TSqlText documents =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("CPZ")) +
            QStringLiteral(" tP WHERE (COALESCE(tP.Stornovano,0)=0)AND(COALESCE(tP.TypDokladu,'')<>'P')"));
    // An empty condition means the dates set no limit, and then no AND may be added.
    const TSqlText issued = BuildNumRangeWhere(QStringLiteral("tP.KdyVystaveno"), info.DatumOd, info.DatumDo);
    if (!issued.isEmpty())
        documents.append(QStringLiteral(" AND ")).append(issued);
    TTable &rows = info.Report->WorkTables().CreateFromQuery(QStringLiteral("DokladyFirem"), documents);
    // The partners are already open here. Each one is matched to its documents by Firma, and the
    // index begins with Firma so that a partner's documents lie together, ordered by DokladS.
    AddDetailTable(info, *master, rows, info.Report->Zdroj() + u'P', QStringLiteral("Firma"),
                   QStringLiteral("Firma;DokladS"));
    info.DataSet = master;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareAddressBookCheck(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TdmL &dm = AccountingReportModule(info).dmL();
    TFTable &adresy = *dm.taAdresy;
    if (!adresy.Active())
        adresy.Open();
    // The window keeps its record and filter whatever the walk meets.
    const TBookmark current = adresy.GetBookmark();
    const bool filtered = adresy.Filtered();
    adresy.DisableControls();
    // Runs on every way out from here on. The filter goes back before the bookmark, because
    // changing a filter can move the current record, and the controls come back last so the window
    // shows only the final state.
    auto restore = qScopeGuard([&] {
        adresy.SetFiltered(filtered);
        if (!current.isEmpty() && adresy.BookmarkValid(current))
            adresy.GotoBookmark(current);
        adresy.EnableControls();
    });
    // With the filter off the walk reaches partners the window currently hides; the report's own
    // range is applied later, to the findings.
    adresy.SetFiltered(false);

    // The check table of every agenda's checks, with the partner's code beside it for the report's range.
    TFieldDefs fields = RecordCheckColumns();
    fields.Add(QStringLiteral("Firma"), ftString, 10);
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString findings = tables.SqlName(tables.Create(QStringLiteral("KontrolaAdresare"), fields));
    TQuery writer(&tables.Database());
    // One counter serves errors and warnings of all partners. A partner with two errors and one
    // warning gets 1, 2 and 3, and the next finding gets 4, so sorting by Poradi repeats the order
    // of the walk.
    int count = 0;
    // Reads the table's current record at the moment of the call, so findings must be written
    // before the walk moves on.
    const auto text = [&](const char *field) { return adresy.FieldByName(QLatin1String(field))->AsString(); };
    // Writes one row per finding, repeating the partner's details in each. The person's name and
    // the message are cut to 60 and 250 characters.
    const auto write = [&](const TCheckList &found, const char *kind) {
        for (const TCheckEntry &entry : found)
            ExecSqlText(writer, BuildInsertSql(findings, {{QStringLiteral("VarSym"), text("Firma")},
                                                          {QStringLiteral("Firma"), text("Firma")},
                                                          {QStringLiteral("FirmaNazev"), text("Nazev")},
                                                          {QStringLiteral("Text"), FormatPersonName(text("Titul"), text("KrestniJmeno"), text("Prijmeni"), QString(), QString()).left(60)},
                                                          {QStringLiteral("Castka"), 0.0},
                                                          {QStringLiteral("TypChyby"), QString::fromLatin1(kind)},
                                                          {QStringLiteral("Chyba"), entry.Text.left(250)},
                                                          {QStringLiteral("Poradi"), ++count}}));
    };
    // The lists are created anew for each partner, so no finding is carried over to the next one.
    // Errors are written before warnings.
    for (adresy.First(); !adresy.Eof(); adresy.Next()) {
        TCheckList errors, warnings;
        if (CheckAdresyErrors(dm, errors, nullptr))
            write(errors, "Ch");
        if (CheckAdresyWarnings(dm, warnings, nullptr))
            write(warnings, "V");
    }
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + findings + QStringLiteral(" t1"));
    // The range is applied to the findings table, which is why it carries a Firma column of its
    // own.
    sql.append(WhereClause(ApplyReportParamFilter(info, query))).append(QStringLiteral(" ORDER BY Poradi"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareOwnPowerOfAttorney(TrppInfo &info)
{
    if (!AskReportTextPlnaMoc(kSubjectWidth))
        return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // Neither range nor period is applied: the data is the company's own record, not a choice of
    // partners.
    if (!OpenReportQuery(info, *query,
                         Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("LFIRMA")))))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareUnpaidByPartner(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QDate from = info.DatumOd, to = info.DatumDo;
    TAgendaQuery list;
    list.Rows = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("CPZ")));
    list.Form = "TfmCPZ";
    list.SeriesField = QStringLiteral("DoklSRada");
    // A row must have state N or C and be neither cancelled nor marked as fully paid. The COALESCE
    // calls count a NULL mark as 0, so rows where it was never set stay in.
    list.Own = Sql(QStringLiteral("((StavUhrad='N')OR(StavUhrad='C'))AND(COALESCE(Stornovano,0)=0)"
                                  "AND(COALESCE(UhrazenoVse,0)=0)"));
    // The form and series field lead to the series chosen in the window; the report's own
    // condition is joined with "and", so it can only narrow that choice.
    TSqlText condition = JoinCondition(AgendaCondition(info, list.Form, list.SeriesField, query),
                                       QStringLiteral("and"), list.Own);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(list.Rows).append(QStringLiteral(") t1")).append(WhereClause(condition));
    sql.append(QStringLiteral(" ORDER BY Firma,DatumSpl"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    // An invalid date becomes an empty text, and trimming then removes the blank left at the end
    // when the second date is missing.
    const auto date = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    info.PodminkaVyberu = QStringLiteral("se splatností od %1 %2").arg(date(from), date(to)).trimmed();
    SetStdReportLoaded(info);
    return true;
}

// Types 1000 and 1001 share one function and differ only in whether the question is asked. The
// three partner lists also share one, and their number is captured by value because the loop
// variable no longer exists when a report runs.
void RegisterAddressBookReports()
{
    ReportTypes().Register(1, PrepareAddressList);
    ReportTypes().Register(2, PrepareBasicReport);
    ReportTypes().Register(4, PrepareOwnPowerOfAttorney);
    ReportTypes().Register(1000, [](TrppInfo &info) { return PrepareAddressLabels(info, true); });
    ReportTypes().Register(1001, [](TrppInfo &info) { return PrepareAddressLabels(info, false); });
    for (int type : {1002, 1005, 1006})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PreparePartnerList(info, type); });
    ReportTypes().Register(1003, PreparePartnersWithDocuments);
    ReportTypes().Register(1004, PrepareAddressBookCheck);
    ReportTypes().Register(1007, PrepareUnpaidByPartner);
}
