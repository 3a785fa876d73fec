/*
 * Prepares the overviews built from the journal and the source documents: the document book, the
 * income and expense list, and the monthly and daily totals. The book and the monthly totals first
 * fill a work table and then query it, while the others read CDENIK directly. The list and both
 * kinds of totals share journalWithColumnType and developmentCondition, so they count the same
 * lines. The condition needs the SloupecTyp that the first of these adds, which is why the joined
 * rows are wrapped as a subquery before the WHERE clause.
 */
#include "reports/providers/singleentry/JournalOverviews.h"

#include "data/company/TBoFirma.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/singleentry/CashJournalReports.h"

#include <QDate>

namespace {

// This is the form the journal lists name too, so the series chosen in that window applies to the
// overviews as well.
const char *const kOverviewForm = "TfmCDenik";

// One part of the book of documents: its columns in the book's order and its tables.
QString documentBookPart(const QString &columns, const QString &from)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from;
}

QString joinAddressAndSeries(const TrppInfo &info, const char *alias, const QString &seriesField)
{
    // The joined tables are named after the alias, and the callers' column lists rely on that: tPZ
    // with DoklSRada gives tPZA for the address and tPZD for the series, joined on
    // tPZ.DoklSRada=tPZD.Rada.
    const QString a = QLatin1String(alias);
    return QStringLiteral(" LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LADRESY")) +
           QStringLiteral(" %1A ON (%1.Firma=%1A.Firma)").arg(a) + QStringLiteral(" LEFT OUTER JOIN ") +
           AgendaTable(info, QStringLiteral("LDOKLADY")) +
           QStringLiteral(" %1D ON (%1.%2=%1D.Rada)").arg(a, seriesField);
}

// The journal lines with the type of their column (SloupecTyp), as the developments count them.
TSqlText journalWithColumnType(const TrppInfo &info, const QString &table)
{
    // A line whose column is missing from LSLOUPCE stays in the result with a null SloupecTyp. The
    // table may be CDENIK or a work table, provided it has a Sloupec column.
    return Sql(QStringLiteral("SELECT t1.*, t3.Typ AS SloupecTyp FROM ") + table +
               QStringLiteral(" t1 LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LSLOUPCE")) +
               QStringLiteral(" t3 ON (t1.Sloupec=t3.Sloupec)"));
}

// What the developments count within the journal window's series and the report's period.
TSqlText developmentCondition(TrppInfo &info, TDataSet *query)
{
    // The names in this condition carry no table alias, so the surrounding query must expose
    // DoklRada and the other fields directly.
    return JoinCondition(AgendaCondition(info, kOverviewForm, QStringLiteral("DoklRada"), query), QStringLiteral("and"),
                         CountedInDevelopment(info));
}

} // namespace

bool PrepareDocumentBook(TrppInfo &info)
{
    // The parts of the union are matched by position, so each must list the same 21 columns in
    // this order. Documents without lines of their own get Klic 0. COALESCE keeps the tax sum from
    // turning null when one part is missing: null and 21 give 21, and two nulls give 0.
    const QString cash = documentBookPart(
        QStringLiteral(
            "tP.KdyUcPripad, tP.DoklRada, tPD.Nazev AS NazevDoklRady, tP.Doklad, CAST(0 AS INTEGER) AS Klic, "
            "tP.DokladS, tP.TypDokladuS, tP.UcetMD, tP.UcetD, tP.Firma, tPA.Nazev AS FirmaNazev, tP.Text, "
            "tP.VarSym, tP.SmerPlatby, tP.DatumDPH, tP.CastkaVlastni AS Castka, "
            "COALESCE(tP.DPHz,0)+COALESCE(tP.DPHs,0) AS DPH, "
            "tP.Druh, tP.Stredisko, tP.Vykon, tP.Zakazka"),
        AgendaTable(info, QStringLiteral("CPOKL")) + QStringLiteral(" tP") +
            joinAddressAndSeries(info, "tP", QStringLiteral("DoklRada")));
    const QString internal = documentBookPart(
        QStringLiteral(
            "tI.KdyUcPripad, tI.DoklRada, tID.Nazev, tI.Doklad, CAST(0 AS INTEGER), tI.DokladS, tI.TypDokladuS, "
            "tI.UcetMD, tI.UcetD, tI.Firma, tIA.Nazev, tI.Text, tI.VarSym, tI.SmerPlatby, tI.DatumDPH, tI.Castka, "
            "COALESCE(tI.DPHz,0)+COALESCE(tI.DPHs,0), tI.Druh, tI.Stredisko, tI.Vykon, tI.Zakazka"),
        AgendaTable(info, QStringLiteral("CINTDOKL")) + QStringLiteral(" tI") +
            joinAddressAndSeries(info, "tI", QStringLiteral("DoklRada")));
    // A bank line under its statement's designation.
    const QString bank = documentBookPart(
        QStringLiteral(
            "tB.KdyUcPripad, tB.DoklRada, tBD.Nazev, tBh.Doklad, tB.Klic, tB.DokladS, tB.TypDokladuS, tB.UcetMD, "
            "tB.UcetD, tB.Firma, tBA.Nazev, tB.Text, tB.VarSym, tB.SmerPlatby, tB.DatumDPH, tB.Castka, "
            "COALESCE(tB.DPHz,0)+COALESCE(tB.DPHs,0), tB.Druh, tB.Stredisko, tB.Vykon, tB.Zakazka"),
        AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" tB LEFT OUTER JOIN ") +
            AgendaTable(info, QStringLiteral("CBANKA")) +
            QStringLiteral(" tBh ON ((tB.DoklRada=tBh.DoklRada) AND (tB.DoklCislo=tBh.DoklCislo))") +
            joinAddressAndSeries(info, "tB", QStringLiteral("DoklRada")));
    // UNION ALL keeps documents that agree in all columns as separate rows, where a plain UNION
    // would merge them.
    QString rows = cash + QStringLiteral(" UNION ALL ") + internal + QStringLiteral(" UNION ALL ") + bank;
    // In these rows DokladS serves as both Doklad and DokladS, and the text is cast to 40
    // characters, the size of the Text field in the work table.
    if (RunCompany(info).IsPU())
        rows += QStringLiteral(" UNION ALL ") +
                documentBookPart(
                    QStringLiteral("tPZ.KdyUcPripad, tPZ.DoklSRada, tPZD.Nazev, tPZ.DokladS, CAST(0 AS INTEGER), "
                                   "tPZ.DokladS, tPZ.TypDokladu, tPZ.UcetMD, tPZ.UcetD, tPZ.Firma, tPZA.Nazev, "
                                   "CAST(tPZ.Text AS TEXT(40)), tPZ.VarSym, tPZ.SmerPlatby, tPZ.DatumDPH, "
                                   "tPZ.Celkem, COALESCE(tPZ.DPHz,0)+COALESCE(tPZ.DPHs,0), tPZ.Druh, tPZ.Stredisko, "
                                   "tPZ.Vykon, tPZ.Zakazka"),
                    AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" tPZ") +
                        joinAddressAndSeries(info, "tPZ", QStringLiteral("DoklSRada")));
    // Gathered in a work table with the columns' own types, which a union does not keep on every engine.
    const struct
    {
        const char *Name;
        TFieldType Type;
        int Size;
    } columns[] = {{"KdyUcPripad", ftDate, 0}, {"DoklRada", ftString, 5},   {"NazevDoklRady", ftString, 30},
                   {"Doklad", ftString, 12},   {"Klic", ftInteger, 0},     {"DokladS", ftString, 12},
                   {"TypDokladuS", ftString, 1}, {"UcetMD", ftString, 6},  {"UcetD", ftString, 6},
                   {"Firma", ftString, 10},    {"FirmaNazev", ftString, 50}, {"Text", ftString, 40},
                   {"VarSym", ftString, 10},   {"SmerPlatby", ftString, 1}, {"DatumDPH", ftDate, 0},
                   {"Castka", ftFloat, 0},     {"DPH", ftFloat, 0},        {"Druh", ftString, 5},
                   {"Stredisko", ftString, 5}, {"Vykon", ftString, 5},     {"Zakazka", ftString, 12}};
    // The field definitions and the column list of the INSERT come from the same array, so its
    // order must match the SELECT lists above. A new column has to be added to the array and to
    // each part of the union.
    TFieldDefs fields;
    QStringList names;
    for (const auto &c : columns) {
        fields.Add(QLatin1String(c.Name), c.Type, c.Size);
        names << QLatin1String(c.Name);
    }
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString book = tables.SqlName(tables.Create(QStringLiteral("KnihaDokladu"), fields));
    TQuery writer(&tables.Database());
    // The documents go into the book without any restriction; period and series are applied
    // afterwards, when OpenAgendaQuery reads it.
    ExecSqlText(writer, Sql(QStringLiteral("INSERT INTO ") + book + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") ") + rows));
    TAgendaQuery list;
    list.Rows = Sql(QStringLiteral("SELECT * FROM ") + book);
    list.Form = kOverviewForm;
    // The lines of one bank statement share its Doklad, so Klic puts them in order.
    list.OrderBy = QStringLiteral("Doklad, Klic");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareIncomeExpenseList(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // An alias from a SELECT list cannot be used in the WHERE clause of the same SELECT. The extra
    // level turns SloupecTyp into an ordinary column of t1.
    TSqlText rows = Sql(QStringLiteral("SELECT * FROM ("));
    rows.append(journalWithColumnType(info, AgendaTable(info, QStringLiteral("CDENIK"))))
        .append(QStringLiteral(") t1"));
    rows.append(WhereClause(developmentCondition(info, query)))
        .append(QStringLiteral(" ORDER BY KdyUcPripad, Doklad, Klic"));
    if (!OpenReportQuery(info, *query, rows))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareMonthlyTotals(TrppInfo &info, bool withFirstDay)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    // Every dated journal line with its month as text and as its first day, both real values.
    TFieldDefs fields;
    // Besides month and amounts, the table keeps the journal fields needed later: Sloupec for the
    // join to the column type, and DoklRada and KdyUcPripad for restricting the lines.
    fields.Add(QStringLiteral("SmerPlatby"), ftString, 1);
    fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    fields.Add(QStringLiteral("KdyUcPripad"), ftDate, 0);
    fields.Add(QStringLiteral("MesRok"), ftString, 7);
    fields.Add(QStringLiteral("DenMesRok"), ftDate, 0);
    fields.Add(QStringLiteral("Sloupec"), ftString, 2);
    fields.Add(QStringLiteral("Druh"), ftString, 5);
    fields.Add(QStringLiteral("Prijem"), ftFloat, 0);
    fields.Add(QStringLiteral("Vydej"), ftFloat, 0);
    TTable &months = tables.Create(QStringLiteral("MesiceDeniku"), fields);
    {
        TQuery lines(&tables.Database());
        lines.SetSQL(QStringLiteral("SELECT SmerPlatby, DoklRada, KdyUcPripad, Sloupec, Druh, Celkem FROM ") +
                     AgendaTable(info, QStringLiteral("CDENIK")) + QStringLiteral(" t1"));
        lines.Open();
        lines.First();
        months.Open();
        TReportPreparation preparation;
        // The step below does not test for the end of the lines, so the total has to be their
        // record count.
        preparation.Total = lines.RecordCount();
        RunReportPreparation(preparation, [&](int &, int &) {
            const QDate day = lines.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date();
            // A line without a valid date belongs to no month and is left out, but the reader must
            // still move on, which is why Next stands outside this block.
            if (day.isValid()) {
                const QString smer = lines.FieldByName(QStringLiteral("SmerPlatby"))->AsString();
                const double celkem = lines.FieldByName(QStringLiteral("Celkem"))->AsFloat();
                months.Append();
                months.FieldByName(QStringLiteral("SmerPlatby"))->SetValue(smer);
                months.FieldByName(QStringLiteral("DoklRada"))
                    ->SetValue(lines.FieldByName(QStringLiteral("DoklRada"))->AsString());
                months.FieldByName(QStringLiteral("KdyUcPripad"))->SetValue(day);
                // The month is padded to two digits and the year to four, which fills the 7
                // characters of the field: 5 March 2024 gives "03/2024", and DenMesRok becomes 1
                // March 2024.
                months.FieldByName(QStringLiteral("MesRok"))
                    ->SetValue(QStringLiteral("%1/%2")
                                   .arg(day.month(), 2, 10, QLatin1Char('0'))
                                   .arg(day.year(), 4, 10, QLatin1Char('0')));
                months.FieldByName(QStringLiteral("DenMesRok"))->SetValue(QDate(day.year(), day.month(), 1));
                months.FieldByName(QStringLiteral("Sloupec"))
                    ->SetValue(lines.FieldByName(QStringLiteral("Sloupec"))->AsString());
                months.FieldByName(QStringLiteral("Druh"))
                    ->SetValue(lines.FieldByName(QStringLiteral("Druh"))->AsString());
                // The direction decides which side gets the amount: 500 with "P" is stored as 500
                // income and 0 expense, with "V" the other way round. Any other direction stores 0
                // on both sides.
                months.FieldByName(QStringLiteral("Prijem"))->SetValue(smer == u"P" ? celkem : 0.0);
                months.FieldByName(QStringLiteral("Vydej"))->SetValue(smer == u"V" ? celkem : 0.0);
                months.Post();
            }
            lines.Next();
            return true;
        });
        // The table is closed before the totals read it by its SQL name, and the journal reader
        // goes out of scope with this block.
        months.Close();
    }
    TQuery *query =
        CreateAgendaQuery(info, withFirstDay ? QStringLiteral("UcKnihaVyvojPrijmuAVydajuMesPrijmy") : QString());
    if (!query)
        return false;
    // Both variants return the same four fields and differ in their order. Each MesRok has exactly
    // one DenMesRok, so grouping by both or taking MIN gives the same months. A month without
    // counted lines has no row.
    TSqlText sql =
        Sql(withFirstDay ? QStringLiteral("SELECT DenMesRok, MesRok, SUM(Prijem) AS CelkemPrijem, SUM(Vydej) AS "
                                          "CelkemVydej FROM (")
                         : QStringLiteral("SELECT MesRok, SUM(Prijem) AS CelkemPrijem, SUM(Vydej) AS CelkemVydej, "
                                          "MIN(DenMesRok) AS DenMesRok FROM ("));
    sql.append(journalWithColumnType(info, tables.SqlName(months))).append(QStringLiteral(") t1"));
    // The restriction works on single lines before they are grouped. With a period starting on 15
    // March, the March row sums only the lines from that day on, though DenMesRok remains 1 March.
    sql.append(WhereClause(developmentCondition(info, query)));
    // The sort uses the date because the text would order wrongly across years: "01/2024" comes
    // before "12/2023".
    sql.append(withFirstDay ? QStringLiteral(" GROUP BY DenMesRok, MesRok ORDER BY DenMesRok, MesRok")
                            : QStringLiteral(" GROUP BY MesRok ORDER BY MIN(DenMesRok)"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareDailyTotals(TrppInfo &info)
{
    // Income and expenses are two separate data sets under their own names. The second is created
    // only if the first was, so one test of expenses covers both.
    TQuery *income = CreateAgendaQuery(info, QStringLiteral("UcKnihaVyvojPrijmuAVydajuDnyPrijmy"));
    TQuery *expenses = income ? CreateAgendaQuery(info, QStringLiteral("UcKnihaVyvojPrijmuAVydajuDnyVydaje")) : nullptr;
    if (!expenses)
        return false;
    // The condition is built once, with the income query, and its text serves both directions. The
    // expenses query still has to pass through ApplyReportParamFilter itself; the text returned
    // there is not needed.
    const TSqlText condition = developmentCondition(info, income);
    ApplyReportParamFilter(info, expenses);
    // A day appears only in the set that has lines for it: if 3 May has a single "V" line of 300,
    // it is in the expenses and absent from the income. Lines with another direction are in
    // neither set.
    const auto byDay = [&](const char *direction) {
        TSqlText sql = Sql(QStringLiteral("SELECT KdyUcPripad, SUM(Celkem) AS Celkem FROM ("));
        sql.append(journalWithColumnType(info, AgendaTable(info, QStringLiteral("CDENIK"))))
            .append(QStringLiteral(") t1"));
        // The direction is passed as a parameter and joined to the shared condition, which itself
        // stays unchanged for the second call.
        TSqlText own = Sql(QStringLiteral("(SmerPlatby="));
        own.append(SqlParam(QString::fromLatin1(direction))).append(QStringLiteral(")"));
        sql.append(WhereClause(JoinCondition(condition, QStringLiteral("and"), own)));
        return sql.append(QStringLiteral(" GROUP BY KdyUcPripad ORDER BY KdyUcPripad"));
    };
    // Both sets must open before the report counts as loaded; if the income fails, the expenses
    // are not tried.
    if (!OpenReportQuery(info, *income, byDay("P")) || !OpenReportQuery(info, *expenses, byDay("V")))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterJournalOverviews()
{
    // Types 2407 and 2409 share one preparation and differ only in the flag, while 2405 borrows
    // the journal list of the cash journal reports.
    ReportTypes().Register(2403, PrepareDocumentBook);
    ReportTypes().Register(2405,
                           [](TrppInfo &info) { return PrepareJournalList(info, TJournalOrder::ByColumnKindDate); });
    ReportTypes().Register(2406, PrepareIncomeExpenseList);
    ReportTypes().Register(2407, [](TrppInfo &info) { return PrepareMonthlyTotals(info, false); });
    ReportTypes().Register(2409, [](TrppInfo &info) { return PrepareMonthlyTotals(info, true); });
    ReportTypes().Register(2408, PrepareDailyTotals);
}
