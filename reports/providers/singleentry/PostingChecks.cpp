/*
 * Compares documents with their journal lines and lists two kinds of fault. For each document of
 * the report, PreparePostingCheck counts its journal lines and lets PostingFaults judge that count
 * against the posting codes; the messages go into a work table. The amount check runs wholly in
 * SQL and is joined on as the second half of a union, so both halves must keep the same columns in
 * the same order. postedAgenda supplies the table and column names to both, and bank lines take
 * separate statements because their date and designation come from the statement header.
 */
#include "reports/providers/singleentry/PostingChecks.h"

#include "data/company/TBoFirma.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

const QString kAmountMessage = QStringLiteral("Částka v prvotní evidenci neodpovídá částce v deníku");

// Lets one statement serve several agendas: each names its own columns, which the SQL renames to
// Datum, Doklad and Castka.
struct TPostedAgenda
{
    const char *Form;
    QString SeriesField, Table, Date, Doklad, Amount;
};

TPostedAgenda postedAgenda(TCheckedAgenda agenda)
{
    switch (agenda) {
    case TCheckedAgenda::CashDesk:
        return {"TfmCPokladna", QStringLiteral("DoklRada"), QStringLiteral("CPOKL"), QStringLiteral("KdyUcPripad"),
                QStringLiteral("Doklad"), QStringLiteral("CastkaVlastni")};
    case TCheckedAgenda::InternalDocuments:
        return {"TfmCIntDokl", QStringLiteral("DoklRada"), QStringLiteral("CINTDOKL"), QStringLiteral("KdyUcPripad"),
                QStringLiteral("Doklad"), QStringLiteral("CastkaVlastni")};
    case TCheckedAgenda::Receivables:
        return {"TfmCPZ", QStringLiteral("DoklSRada"), QStringLiteral("CPZ"), QStringLiteral("KdyUcPripad"),
                QStringLiteral("DokladS"), QStringLiteral("CelkemVlastni")};
    case TCheckedAgenda::Bank:
        break;
    }
    // KdyVystaveno and Doklad are read from CBANKA, which the statements join by series and
    // number, and not from CBANKAP itself.
    return {"TfmCBanka", QStringLiteral("DoklRada"), QStringLiteral("CBANKAP"), QStringLiteral("KdyVystaveno"),
            QStringLiteral("Doklad"), QStringLiteral("CastkaVlastni")};
}

// The documents of the report with what the check reads, under the names of the error table.
TSqlText documentsSql(const TrppInfo &info, TCheckedAgenda agenda, const TSqlText &condition)
{
    const TPostedAgenda a = postedAgenda(agenda);
    // The rows become an inner select named t1, so the joined bank columns and the plain columns
    // of the other agendas answer to the same alias.
    QString rows = QStringLiteral("SELECT t1.* FROM ") + AgendaTable(info, a.Table) + QStringLiteral(" t1");
    if (agenda == TCheckedAgenda::Bank)
        rows = QStringLiteral("SELECT t1.*, tB.KdyVystaveno AS KdyVystaveno, tB.Doklad AS Doklad FROM ") +
               AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("CBANKA")) +
               QStringLiteral(" tB ON (t1.DoklRada=tB.DoklRada) AND (t1.DoklCislo=tB.DoklCislo)");
    // Klic is added for bank lines alone, where the count of journal lines needs it beside the
    // designation.
    TSqlText sql = Sql(QStringLiteral("SELECT %1 AS Datum, %2 AS Doklad, Text, ZpusobUctovani, Uctovano, %3 AS Castka%4 FROM (")
                           .arg(a.Date, a.Doklad, a.Amount,
                                agenda == TCheckedAgenda::Bank ? QStringLiteral(", Klic") : QString()) +
                       rows + QStringLiteral(") t1"));
    sql.append(WhereClause(condition));
    return sql.append(QStringLiteral(" ORDER BY Datum, Doklad"));
}

// The documents whose amount differs from the sum of their journal lines; a document without lines is
// left to the posting rules.
TSqlText amountsSql(const TrppInfo &info, TCheckedAgenda agenda)
{
    const TPostedAgenda a = postedAgenda(agenda);
    const QString denik = AgendaTable(info, QStringLiteral("CDENIK"));
    // The cast gives the constant the width of the Chyba column, with which it shares a column of
    // the union.
    const QString message = QStringLiteral("CAST('") + kAmountMessage + QStringLiteral("' AS TEXT(80))");
    // A tolerance for sums of floating-point numbers: 100 against 99.99 differs by 0.01 and is
    // listed, 100 against 99.99995 differs by 0.00005 and is not. A bank line without journal
    // lines has a null sum, which satisfies neither comparison, so it stays out; the inner join
    // does the same for the other agendas.
    const QString differs = QStringLiteral(" WHERE ((d.Castka - d.Denik > 0.0001) OR (d.Castka - d.Denik < -0.0001))");
    if (agenda == TCheckedAgenda::Bank)
        return Sql(
            QStringLiteral("SELECT Datum, Doklad, Popis, Castka, ") + message +
            QStringLiteral(" FROM (SELECT tBH.KdyVystaveno AS Datum, tBH.Doklad AS Doklad, tB.Text AS Popis, "
                           "tB.CastkaVlastni AS Castka, (SELECT SUM(tD.Celkem) FROM ") +
            denik +
            QStringLiteral(" tD WHERE tD.DoklRada=tB.DoklRada AND tD.DoklCislo=tB.DoklCislo AND tD.Klic=tB.Klic) "
                           "AS Denik FROM ") +
            AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" tB LEFT OUTER JOIN ") +
            AgendaTable(info, QStringLiteral("CBANKA")) +
            QStringLiteral(" tBH ON (tB.DoklRada=tBH.DoklRada) AND (tB.DoklCislo=tBH.DoklCislo)) d") + differs);
    // "Text" would read as a type after AS: the inner name is Popis.
    return Sql(QStringLiteral("SELECT Datum, Doklad, Popis, Castka, ") + message +
               QStringLiteral(" FROM (SELECT tP.%1 AS Datum, tP.%2 AS Doklad, tP.Text AS Popis, tP.%3 AS Castka, "
                              "tS.Celkem AS Denik FROM ")
                   .arg(a.Date, a.Doklad, a.Amount) +
               AgendaTable(info, a.Table) +
               QStringLiteral(" tP INNER JOIN (SELECT Doklad, SUM(Celkem) AS Celkem FROM ") + denik +
               QStringLiteral(" GROUP BY Doklad) tS ON (tS.Doklad=tP.%1)) d").arg(a.Doklad) + differs);
}

// The columns follow the order of both selects in the final union; Chyba takes 80 characters, like
// the cast in amountsSql.
TFieldDefs faultFields()
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("Datum"), ftDate, 0);
    fields.Add(QStringLiteral("Doklad"), ftString, 12);
    fields.Add(QStringLiteral("Text"), ftString, 40);
    fields.Add(QStringLiteral("Castka"), ftFloat, 0);
    fields.Add(QStringLiteral("Chyba"), ftString, 80);
    return fields;
}

} // namespace

// Unknown codes are reported first, and the rules on the line count then apply only to modes A and
// N; P, ? and S are accepted without them. Each rule chain stops at its first hit and needs known
// codes, so two messages come only when both codes are unknown. An empty list means no fault.
QStringList PostingFaults(const QString &mode, const QString &posted, int lines, bool doubleEntry)
{
    QStringList faults;
    if (!QStringList{"A", "N", "P", "?", "S"}.contains(mode))
        faults << QStringLiteral("Chybný způsob účtování \"%1\"").arg(mode);
    if (!QStringList{"A", "N", "R", "M"}.contains(posted))
        faults << QStringLiteral("Chybné účtování \"%1\"").arg(posted);
    const QString deleting = QStringLiteral("Chyba při mazání záznamu.");
    const QString posting = QStringLiteral("Chyba při zaúčtování záznamu.");
    const QString splitting = QStringLiteral("Chyba při rozúčtování záznamu.");
    // R and M are treated alike in both modes below: with at least one journal line they pass,
    // with none they are a fault.
    const bool removed = posted == u"R" || posted == u"M";
    // Posted A needs a line: with 0 it is a fault, with 1 it passes, with 3 it is a fault in
    // single-entry books only. Posted N passes with 0 lines only; 1 and 3 give different messages.
    if (mode == u"A") {
        if (posted == u"A" && lines == 0)
            faults << deleting;
        else if (posted == u"A" && !doubleEntry && lines > 1)
            faults << posting;
        else if (posted == u"N" && lines == 1)
            faults << posting;
        else if (posted == u"N" && lines > 1)
            faults << splitting;
        else if (removed && lines == 0)
            faults << deleting;
    } else if (mode == u"N") {
        // Here posted A passes with exactly one line in either kind of books: 0 and 2 are faults.
        // Posted N again passes only with none, but has one message for any higher count.
        if (posted == u"A" && lines > 1)
            faults << splitting;
        else if (posted == u"A" && lines == 0)
            faults << QStringLiteral("Chyba při odúčtování záznamu.");
        else if (posted == u"N" && lines >= 1)
            faults << posting;
        else if (removed && lines == 0)
            faults << deleting;
    }
    return faults;
}

bool PreparePostingCheck(TrppInfo &info, TCheckedAgenda agenda)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TPostedAgenda a = postedAgenda(agenda);
    const TSqlText condition = AgendaCondition(info, a.Form, a.SeriesField, query);
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &faults = tables.Create(QStringLiteral("KontrolaZauct"), faultFields());
    const QString faultsRef = tables.SqlName(faults);

    TDatabase &db = tables.Database();
    TQuery documents(&db);
    const TSqlText docs = documentsSql(info, agenda, condition);
    documents.SetSQL(docs.Sql);
    // Params counts from 0 and the placeholders from p1, so Params[0] goes to p1.
    for (int i = 0; i < docs.Params.size(); ++i)
        documents.ParamByName(QStringLiteral("p%1").arg(i + 1)) = docs.Params[i];
    documents.Open();
    // The journal lines of a document by its designation, of a bank statement line also by its key.
    TQuery lines(&db);
    // The text is set once and run again for each document with new parameters.
    lines.SetSQL(QStringLiteral("SELECT COUNT(*) AS Pocet FROM ") + AgendaTable(info, QStringLiteral("CDENIK")) +
                 (agenda == TCheckedAgenda::Bank ? QStringLiteral(" WHERE (Doklad=:p1)AND(Klic=:p2)")
                                                 : QStringLiteral(" WHERE Doklad=:p1")));
    TQuery writer(&db);
    writer.SetSQL(QStringLiteral("INSERT INTO ") + faultsRef +
                  QStringLiteral(" (Datum, Doklad, Text, Castka, Chyba) VALUES (:p1, :p2, :p3, :p4, :p5)"));
    const bool doubleEntry = RunCompany(info).IsPU();

    documents.First();
    TReportPreparation preparation;
    preparation.Total = documents.RecordCount();
    RunReportPreparation(preparation, [&](int &, int &) {
        const QString doklad = documents.FieldByName(QStringLiteral("Doklad"))->AsString();
        // Closed before the parameters change, so that Open runs the count anew for this document.
        lines.Close();
        lines.ParamByName(QStringLiteral("p1")) = doklad;
        if (agenda == TCheckedAgenda::Bank)
            lines.ParamByName(QStringLiteral("p2")) = documents.FieldByName(QStringLiteral("Klic"))->AsInteger();
        lines.Open();
        // COUNT(*) yields a row even when nothing matches, so a document without lines gives 0.
        const int count = lines.Fields(0)->AsInteger();
        // One row is written per message, so a document with two faults is listed twice.
        for (const QString &fault :
             PostingFaults(documents.FieldByName(QStringLiteral("ZpusobUctovani"))->AsString(),
                           documents.FieldByName(QStringLiteral("Uctovano"))->AsString(), count,
                           doubleEntry)) {
            writer.ParamByName(QStringLiteral("p1")) = documents.FieldByName(QStringLiteral("Datum"))->Value();
            writer.ParamByName(QStringLiteral("p2")) = doklad;
            writer.ParamByName(QStringLiteral("p3")) = documents.FieldByName(QStringLiteral("Text"))->AsString();
            writer.ParamByName(QStringLiteral("p4")) = documents.FieldByName(QStringLiteral("Castka"))->AsFloat();
            writer.ParamByName(QStringLiteral("p5")) = fault;
            writer.ExecSQL();
        }
        documents.Next();
        return true;
    });

    // UNION ALL keeps both findings for a document that has a posting fault and a differing
    // amount.
    TSqlText sql = Sql(QStringLiteral("SELECT Datum, Doklad, Text, Castka, Chyba FROM ") + faultsRef + QStringLiteral(" UNION ALL "));
    sql.append(amountsSql(info, agenda));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterPostingChecks()
{
    const struct
    {
        int Type;
        TCheckedAgenda Agenda;
    } members[] = {{2020, TCheckedAgenda::CashDesk},
                   {2120, TCheckedAgenda::Bank},
                   {2220, TCheckedAgenda::InternalDocuments},
                   {2722, TCheckedAgenda::Receivables}};
    for (const auto &m : members) {
        // The lambda captures this copy by value, since the array ends with this function.
        const TCheckedAgenda agenda = m.Agenda;
        ReportTypes().Register(m.Type, [agenda](TrppInfo &info) { return PreparePostingCheck(info, agenda); });
    }
}
