#include "reports/providers/office/ConsumptionReports.h"

#include "lib/util/Rounding.h"
#include "office/DataModK.h"
#include "office/consumption/ConsumptionRules.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// The reading's own figures (the type has rates, fee and advance of the same names), an empty figure
// counting 0.
const QString kSpotrebovano = QStringLiteral("(COALESCE(t1.KonStav,0)-COALESCE(t1.PocStav,0))");
const QString kSpotrebovanoSnizena = QStringLiteral("(COALESCE(t1.KonStavSnizena,0)-COALESCE(t1.PocStavSnizena,0))");
const QString kCastka = QStringLiteral("(") + kSpotrebovano + QStringLiteral("*COALESCE(t1.Sazba,0)+") +
                        kSpotrebovanoSnizena + QStringLiteral("*COALESCE(t1.SazbaSnizena,0)+COALESCE(t1.Pausal,0))");

// Every reading with its type's name and unit and its figures, as one relation whose columns every
// condition may name.
TSqlText readingRows(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS NazevSpotreby, t2.Jednotka AS Jednotka, ") + kSpotrebovano +
               QStringLiteral(" AS Spotrebovano, ") + kSpotrebovanoSnizena +
               QStringLiteral(" AS SpotrebovanoSnizena, ") + kCastka +
               QStringLiteral(" AS CelkovaCastka, COALESCE(t1.Zaloha,0)-") + kCastka +
               QStringLiteral(" AS Rozdil FROM ") + AgendaTable(info, QStringLiteral("KSPOTREB")) +
               QStringLiteral(" t1 LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("KTYPYSP")) +
               QStringLiteral(" t2 ON (t1.Spotreba=t2.Spotreba)"));
}

// The type chosen in the book's tree: the condition on it and the line of the selection text.
TSqlText chosenType(TdmK &dm, QString &description)
{
    const QString spotreba = SelectedSpotreba(dm);
    if (spotreba.isEmpty())
        return {};
    description += QStringLiteral("\r\nSpotřeba - %1 ").arg(spotreba);
    TSqlText condition = Sql(QStringLiteral("(Spotreba="));
    return condition.append(SqlParam(spotreba)).append(QStringLiteral(")"));
}

TFieldDefs monthColumns(TdmK &dm)
{
    const TField *spotreba = dm.taSpotreby->FindField(QStringLiteral("Spotreba"));
    TFieldDefs fields;
    fields.Add(QStringLiteral("Spotreba"), ftString, spotreba && spotreba->Size() > 0 ? spotreba->Size() : 10);
    fields.Add(QStringLiteral("Datum"), ftDate);
    fields.Add(QStringLiteral("Klic"), ftInteger); // the reading's key, by which the report's records choose
    fields.Add(QStringLiteral("MesRok"), ftString, 7);
    fields.Add(QStringLiteral("DenMesRok"), ftDate);
    fields.Add(QStringLiteral("Celkem"), ftFloat);
    fields.Add(QStringLiteral("Zalohy"), ftFloat);
    return fields;
}

// Every stored reading, whatever the book's window shows, with its month, the month's first day, its
// amount and its advance rounded to the haléř.
QString fillMonths(TrppInfo &info, TdmK &dm)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString months = tables.SqlName(tables.Create(QStringLiteral("RSpotrebyMes"), monthColumns(dm)));
    TQuery readings(&tables.Database());
    OpenSqlText(readings, Sql(QStringLiteral("SELECT t1.Spotreba, t1.Datum, t1.Klic, ") + kCastka +
                              QStringLiteral(" AS Castka, COALESCE(t1.Zaloha,0) AS Zaloha FROM ") +
                              AgendaTable(info, QStringLiteral("KSPOTREB")) + QStringLiteral(" t1")));
    TQuery writer(&tables.Database());
    for (; !readings.Eof(); readings.Next()) {
        const TField *datum = readings.FieldByName(QStringLiteral("Datum"));
        const QDate day = datum->IsNull() ? QDate() : datum->AsDateTime().date();
        TSqlPairs row;
        row << qMakePair(QStringLiteral("Spotreba"), QVariant(readings.FieldByName(QStringLiteral("Spotreba"))->AsString()));
        row << qMakePair(QStringLiteral("Datum"), day.isValid() ? QVariant(day) : QVariant());
        row << qMakePair(QStringLiteral("Klic"), readings.FieldByName(QStringLiteral("Klic"))->Value());
        row << qMakePair(QStringLiteral("MesRok"),
                         day.isValid() ? QVariant(day.toString(QStringLiteral("MM/yyyy"))) : QVariant());
        row << qMakePair(QStringLiteral("DenMesRok"),
                         day.isValid() ? QVariant(QDate(day.year(), day.month(), 1)) : QVariant());
        row << qMakePair(QStringLiteral("Celkem"),
                         QVariant(double(RoundEx(-2, readings.FieldByName(QStringLiteral("Castka"))->AsFloat()))));
        row << qMakePair(QStringLiteral("Zalohy"),
                         QVariant(double(RoundEx(-2, readings.FieldByName(QStringLiteral("Zaloha"))->AsFloat()))));
        ExecSqlText(writer, BuildInsertSql(months, row));
    }
    return months;
}

} // namespace

bool PrepareConsumptionReport(TrppInfo &info, const TAgendaChecksContext &context, TConsumptionReport kind)
{
    TdmK &dm = CheckedOffice(context);
    const QString months = kind == TConsumptionReport::ByMonth ? fillMonths(info, dm) : QString();
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TSqlText condition = ApplyReportParamFilter(info, query);
    if (kind != TConsumptionReport::ByType)
        condition = JoinCondition(chosenType(dm, info.PodminkaVyberu), QStringLiteral("and"), condition);
    TSqlText sql;
    switch (kind) {
    case TConsumptionReport::Readings:
        sql = Sql(QStringLiteral("SELECT * FROM ("));
        sql.append(readingRows(info)).append(QStringLiteral(") t1")).append(WhereClause(condition));
        sql.append(QStringLiteral(" ORDER BY Spotreba, NazevSpotreby, Datum"));
        break;
    case TConsumptionReport::ByType:
        sql = Sql(QStringLiteral("SELECT Spotreba, NazevSpotreby, SUM(CelkovaCastka) AS CelkovaCastka FROM ("));
        sql.append(readingRows(info)).append(QStringLiteral(") t1")).append(WhereClause(condition));
        sql.append(QStringLiteral(" GROUP BY Spotreba, NazevSpotreby ORDER BY Spotreba, NazevSpotreby"));
        break;
    case TConsumptionReport::ByDate:
        sql = Sql(QStringLiteral("SELECT Datum, SUM(CelkovaCastka) AS CelkovaCastka, SUM(COALESCE(Zaloha,0)) AS Zalohy FROM ("));
        sql.append(readingRows(info)).append(QStringLiteral(") t1")).append(WhereClause(condition));
        sql.append(QStringLiteral(" GROUP BY Datum ORDER BY Datum"));
        break;
    case TConsumptionReport::ByMonth:
        sql = Sql(QStringLiteral("SELECT DenMesRok, MesRok, SUM(Celkem) AS Celkem, SUM(Zalohy) AS Zalohy FROM ") + months +
                  QStringLiteral(" t1"));
        sql.append(WhereClause(condition));
        sql.append(QStringLiteral(" GROUP BY DenMesRok, MesRok ORDER BY DenMesRok, MesRok"));
        break;
    }
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}
