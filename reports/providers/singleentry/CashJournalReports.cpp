/*
 * Prepares the cash journal reports by composing SQL text and opening it as the report's data. The
 * journal and the money summary read a work table laid out by TPenDenLayout, and the summary
 * gathers its rows in a second work table before the result is opened. The two list reports query
 * the agenda tables directly through a TAgendaQuery. RegisterCashJournalReports ties the
 * preparations to report type numbers, with lambdas fixing layout and order. SetStdReportLoaded is
 * the last step of each preparation, so a false return comes before the report is marked as
 * loaded.
 */
#include "reports/providers/singleentry/CashJournalReports.h"

#include "data/company/TBoFirma.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/singleentry/PenDenWorkTable.h"

namespace {

// Only the lists opened through OpenAgendaQuery name this form. The journal and the money summary
// take their range from ApplyReportParamFilter alone.
const char *const kJournalForm = "TfmCDenik";

// The rows of the journal in the layout within the report's period or records.
TSqlText journalRows(TrppInfo &info, TQuery &query, TPenDenLayout layout)
{
    // The resulting text ends with the WHERE clause and carries no ORDER BY, because
    // PrepareCashJournal appends its own order while PrepareMoneySummary wraps the text as a
    // subquery.
    const TSqlText range = ApplyReportParamFilter(info, &query);
    TSqlText rows = Sql(QStringLiteral("SELECT * FROM ") + PenDenWorkTable(info, AccountingReportModule(info), layout) +
                        QStringLiteral(" t1"));
    return rows.append(WhereClause(range));
}

} // namespace

bool PrepareCashJournal(TrppInfo &info, TPenDenLayout layout, bool bySeries)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TSqlText sql = journalRows(info, *query, layout);
    // Trideni has to stay the leading key in both orders, since it keeps the closing operations
    // behind the journal lines. Klic comes last to settle the order of lines sharing date and
    // document number.
    sql.append(bySeries ? QStringLiteral(" ORDER BY Trideni, DoklRada, DoklCislo, KdyUcPripad, Klic")
                        : QStringLiteral(" ORDER BY Trideni, KdyUcPripad, DoklCislo, Klic"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareMoneySummary(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // The sums below read S01 to S08, Sloupec, Prijem and Vydaj from this layout. The text is used
    // four times: once for each of the three totals and once for the columns.
    const TSqlText rows = journalRows(info, *query, TPenDenLayout::Simple);
    // Gathered in a work table in their order: the three summary rows before the columns.
    TReportWorkTables &tables = info.Report->WorkTables();
    TFieldDefs fields;
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0);
    fields.Add(QStringLiteral("Sloupec"), ftString, 2);
    fields.Add(QStringLiteral("NazevSloupce"), ftString, 30);
    fields.Add(QStringLiteral("Prijem"), ftFloat, 0);
    fields.Add(QStringLiteral("Vydaj"), ftFloat, 0);
    TTable &work = tables.Create(QStringLiteral("Souhrn"), fields);
    const QString summary = tables.SqlName(work);
    // A separate reader runs the sums, because query is kept for the result the report shows.
    TQuery reader(&tables.Database());
    work.Open();
    const auto add = [&work](int poradi, const QVariant &sloupec, const QVariant &nazev, const QVariant &prijem,
                             const QVariant &vydaj) {
        work.Append();
        work.FieldByName(QStringLiteral("Poradi"))->SetValue(poradi);
        work.FieldByName(QStringLiteral("Sloupec"))->SetValue(sloupec);
        work.FieldByName(QStringLiteral("NazevSloupce"))->SetValue(nazev);
        work.FieldByName(QStringLiteral("Prijem"))->SetValue(prijem);
        work.FieldByName(QStringLiteral("Vydaj"))->SetValue(vydaj);
        work.Post();
    };
    // Each total is a pair of SQL expressions over the S columns. A row with 100 in S03 and 50 in
    // S05 adds 150 to the income of the bank row. The names hold accented letters and need
    // fromUtf8 below, while the expressions are plain ASCII.
    const struct
    {
        const char *Nazev, *Prijem, *Vydaj;
    } totals[] = {{"Peníze v hotovosti", "S01", "S02"},
                  {"Peníze na bankovních účtech", "S03+S05", "S04+S06"},
                  {"Zisk", "S07", "S08"}};
    int poradi = 0;
    for (const auto &t : totals) {
        // An aggregate without GROUP BY returns one row even when nothing matches, so an empty
        // period still gets its three total rows, with null sums.
        TSqlText sums = Sql(QStringLiteral("SELECT SUM(%1) AS Prijem, SUM(%2) AS Vydaj FROM (")
                                .arg(QLatin1String(t.Prijem), QLatin1String(t.Vydaj)));
        sums.append(rows).append(QStringLiteral(") tD"));
        OpenSqlText(reader, sums);
        add(++poradi, QString(), QString::fromUtf8(t.Nazev), reader.Fields(0)->Value(), reader.Fields(1)->Value());
        reader.Close();
    }
    // The columns continue the numbering, so the first one gets Poradi 4. The name is not a
    // grouping key and therefore needs an aggregate; MAX leaves it unchanged while a column has
    // one name. A column absent from LSLOUPCE keeps its row, without a name.
    TSqlText columns = Sql(QStringLiteral("SELECT tD.Sloupec, MAX(tS.Nazev) AS Nazev, SUM(tD.Prijem) AS Prijem, "
                                          "SUM(tD.Vydaj) AS Vydaj FROM ("));
    columns.append(rows).append(QStringLiteral(") tD LEFT OUTER JOIN ") +
                                AgendaTable(info, QStringLiteral("LSLOUPCE")) +
                                QStringLiteral(" tS ON (tD.Sloupec=tS.Sloupec) GROUP BY tD.Sloupec"));
    OpenSqlText(reader, columns);
    for (reader.First(); !reader.Eof(); reader.Next())
        add(++poradi, reader.Fields(0)->Value(), reader.Fields(1)->Value(), reader.Fields(2)->Value(),
            reader.Fields(3)->Value());
    reader.Close();
    // The work table is closed before the result query reads it by its SQL name.
    work.Close();
    if (!OpenReportQuery(info, *query,
                         Sql(QStringLiteral("SELECT Sloupec, NazevSloupce, Prijem, Vydaj FROM ") + summary +
                             QStringLiteral(" ORDER BY Poradi, Sloupec"))))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareJournalList(TrppInfo &info, TJournalOrder order)
{
    TAgendaQuery list;
    // The outer joins keep lines whose series, kind, column or partner has no lookup row. They
    // give one row per line only while Rada, Druh, Sloupec and Firma are unique in their tables.
    // The partner name falls back to Prijmeni when Nazev is null or empty.
    list.Rows = Sql(
        QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev, t3.Nazev AS DruhNazev, t4.Nazev AS SloupecNazev, "
                       "COALESCE(NULLIF(t5.Nazev, ''), t5.Prijmeni) AS CaFirmaNazev FROM ") +
        AgendaTable(info, QStringLiteral("CDENIK")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
        AgendaTable(info, QStringLiteral("LDOKLADY")) +
        QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada) LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LDRUHY")) +
        QStringLiteral(" t3 ON (t1.Druh=t3.Druh) LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LSLOUPCE")) +
        QStringLiteral(" t4 ON (t1.Sloupec=t4.Sloupec) LEFT OUTER JOIN ") +
        AgendaTable(info, QStringLiteral("LADRESY")) + QStringLiteral(" t5 ON (t1.Firma=t5.Firma)"));
    list.Form = kJournalForm;
    // The line key last: the lines of one document keep their order on every engine.
    list.OrderBy = order == TJournalOrder::ByDate     ? QStringLiteral("KdyUcPripad, Doklad, Klic")
                   : order == TJournalOrder::ByColumn ? QStringLiteral("Sloupec, Druh, KdyUcPripad, Doklad, Klic")
                                                      : QStringLiteral("Sloupec, Druh, KdyUcPripad, Doklad, Klic");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareJournalWithoutDocument(TrppInfo &info)
{
    QString rows =
        QStringLiteral("SELECT tD.DoklRada, tD.DoklCislo, tD.Klic, tD.Doklad, tD.KdyUcPripad, tD.Druh, tD.Text, "
                       "tD.Firma, tD.Celkem, CAST('Doklad neexistuje v prvotní evidenci' AS TEXT(40)) AS Chyba "
                       "FROM ") +
        AgendaTable(info, QStringLiteral("CDENIK")) + QStringLiteral(" tD WHERE NOT EXISTS (SELECT 1 FROM ") +
        AgendaTable(info, QStringLiteral("CBANKAP")) +
        QStringLiteral(" tB WHERE (tD.DoklRada=tB.DoklRada) AND (tD.DoklCislo=tB.DoklCislo) AND (tD.Klic=tB.Klic)) "
                       "AND NOT EXISTS (SELECT 1 FROM ") +
        AgendaTable(info, QStringLiteral("CPOKL")) +
        QStringLiteral(" tP WHERE (tD.DoklRada=tP.DoklRada) AND (tD.DoklCislo=tP.DoklCislo)) "
                       "AND NOT EXISTS (SELECT 1 FROM ") +
        AgendaTable(info, QStringLiteral("CINTDOKL")) +
        QStringLiteral(" tI WHERE (tD.DoklRada=tI.DoklRada) AND (tD.DoklCislo=tI.DoklCislo))");
    // The text so far ends inside the WHERE clause, so this test can simply be added with AND. In
    // other companies a match in CPZ does not keep a line off the list.
    if (RunCompany(info).IsPU())
        rows += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + AgendaTable(info, QStringLiteral("CPZ")) +
                QStringLiteral(" tPZ WHERE (tD.DoklRada=tPZ.DoklSRada) AND (tD.DoklCislo=tPZ.DoklSCislo))");
    TAgendaQuery list;
    list.Rows = Sql(rows);
    list.Form = kJournalForm;
    list.OrderBy = QStringLiteral("KdyUcPripad, Doklad, Klic");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterCashJournalReports()
{
    ReportTypes().Register(2401,
                           [](TrppInfo &info) { return PrepareCashJournal(info, TPenDenLayout::Standard, false); });
    ReportTypes().Register(2416,
                           [](TrppInfo &info) { return PrepareCashJournal(info, TPenDenLayout::Standard, true); });
    ReportTypes().Register(2410, [](TrppInfo &info) { return PrepareCashJournal(info, TPenDenLayout::Wide, false); });
    ReportTypes().Register(2414, [](TrppInfo &info) { return PrepareCashJournal(info, TPenDenLayout::Simple, false); });
    ReportTypes().Register(2415, PrepareMoneySummary);
    // Type 2405 uses PrepareJournalList as well, but RegisterJournalOverviews registers it.
    ReportTypes().Register(2402, [](TrppInfo &info) { return PrepareJournalList(info, TJournalOrder::ByDate); });
    ReportTypes().Register(2411, [](TrppInfo &info) { return PrepareJournalList(info, TJournalOrder::ByColumn); });
    ReportTypes().Register(2421, PrepareJournalWithoutDocument);
}
