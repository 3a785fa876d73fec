#include "reports/providers/singleentry/VatRecords.h"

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

#include <QDate>

#include <iterator>

namespace {

// The names of the work table's columns, in their order.
const char *const kVatColumns[] = {"DoklRada", "DoklCislo", "Doklad",  "Agenda",        "DatumDPH",
                                   "TypDPH",   "VarSym",    "ParZnak", "KdyVystaveno",  "KdyUcPripad",
                                   "Text",     "Druh",      "Firma",   "CastkaVlastni", "ZaklDPHz",
                                   "DPHz",     "ZaklDPHs",  "DPHs",    "BezDane"};

// One source of VAT records: where each column's value comes from ("tX.Field" or an expression), in the
// order of kVatColumns; the table clause and the alias whose flag and VAT date count.
struct TVatSource
{
    QStringList Values;
    QString From;
    QString Alias;
};

QStringList qualified(const QString &alias, std::initializer_list<const char *> fields)
{
    QStringList values;
    for (const char *field : fields)
        values << alias + u'.' + QLatin1String(field);
    return values;
}

QString vatAgenda(const char *code)
{
    return QStringLiteral("CAST('%1' AS TEXT(2))").arg(QLatin1String(code));
}

std::vector<TVatSource> vatSources(const TrppInfo &info)
{
    const auto amounts = [](const QString &alias) {
        return qualified(alias, {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"});
    };
    std::vector<TVatSource> sources;
    // Cash vouchers.
    sources.push_back(
        {qualified(QStringLiteral("tP"), {"DoklRada", "DoklCislo", "Doklad"})
             << vatAgenda("P")
             << qualified(QStringLiteral("tP"), {"DatumDPH", "TypDPH", "VarSym", "ParZnak", "KdyVystaveno",
                                                 "KdyUcPripad", "Text", "Druh", "Firma", "CastkaVlastni"})
             << amounts(QStringLiteral("tP")),
         AgendaTable(info, QStringLiteral("CPOKL")) + QStringLiteral(" tP"), QStringLiteral("tP")});
    // Items of collective vouchers: the item's own VAT, text, partner and amounts, the rest of its voucher.
    sources.push_back({qualified(QStringLiteral("tPS"), {"DoklRada", "DoklCislo"})
                           << QStringLiteral("tPH.Doklad") << vatAgenda("P")
                           << qualified(QStringLiteral("tPS"), {"DatumDPH", "TypDPH"})
                           << qualified(QStringLiteral("tPH"), {"VarSym", "ParZnak", "KdyVystaveno", "KdyUcPripad"})
                           << QStringLiteral("tPS.Text") << QStringLiteral("tPH.Druh")
                           << qualified(QStringLiteral("tPS"), {"Firma", "CastkaVlastni"})
                           << amounts(QStringLiteral("tPS")),
                       AgendaTable(info, QStringLiteral("CPOKLSD")) + QStringLiteral(" tPS LEFT OUTER JOIN ") +
                           AgendaTable(info, QStringLiteral("CPOKL")) +
                           QStringLiteral(" tPH ON ((tPH.DoklRada=tPS.DoklRada) AND (tPH.DoklCislo=tPS.DoklCislo))"),
                       QStringLiteral("tPS")});
    // Receivables and payables under their own designation.
    sources.push_back({qualified(QStringLiteral("tPZ"),
                                 {"DoklSRada", "DoklSCislo", "DokladS", "Agenda", "DatumDPH", "TypDPH", "VarSym",
                                  "ParZnak", "KdyVystaveno", "KdyUcPripad", "Text", "Druh", "Firma", "CelkemVlastni"})
                           << amounts(QStringLiteral("tPZ")),
                       AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" tPZ"), QStringLiteral("tPZ")});
    // Bank lines: the statement's designation and issue date, the rest the line's.
    sources.push_back(
        {qualified(QStringLiteral("tBP"), {"DoklRada", "DoklCislo"})
             << QStringLiteral("tB.Doklad") << vatAgenda("B")
             << qualified(QStringLiteral("tBP"), {"DatumDPH", "TypDPH", "VarSym", "ParZnak"})
             << QStringLiteral("tB.KdyVystaveno")
             << qualified(QStringLiteral("tBP"), {"KdyUcPripad", "Text", "Druh", "Firma", "CastkaVlastni"})
             << amounts(QStringLiteral("tBP")),
         AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" tBP LEFT OUTER JOIN ") +
             AgendaTable(info, QStringLiteral("CBANKA")) +
             QStringLiteral(" tB ON ((tBP.DoklRada=tB.DoklRada) AND (tBP.DoklCislo=tB.DoklCislo))"),
         QStringLiteral("tBP")});
    // Internal documents; their items carry no VAT of their own here.
    sources.push_back(
        {qualified(QStringLiteral("tID"), {"DoklRada", "DoklCislo", "Doklad"})
             << vatAgenda("ID")
             << qualified(QStringLiteral("tID"), {"DatumDPH", "TypDPH", "VarSym", "ParZnak", "KdyVystaveno",
                                                  "KdyUcPripad", "Text", "Druh", "Firma", "CastkaVlastni"})
             << amounts(QStringLiteral("tID")),
         AgendaTable(info, QStringLiteral("CINTDOKL")) + QStringLiteral(" tID"), QStringLiteral("tID")});
    return sources;
}

// The VAT records of the report's period as a work table of the run with the columns' own types, one
// source after another; its SQL reference.
QString vatWorkTable(TrppInfo &info)
{
    const struct
    {
        TFieldType Type;
        int Size;
    } types[] = {{ftString, 5},  {ftString, 11}, {ftString, 12}, {ftString, 2}, {ftDate, 0},
                 {ftString, 5},  {ftString, 10}, {ftString, 12}, {ftDate, 0},   {ftDate, 0},
                 {ftString, 40}, {ftString, 5},  {ftString, 10}, {ftFloat, 0},  {ftFloat, 0},
                 {ftFloat, 0},   {ftFloat, 0},   {ftFloat, 0},   {ftFloat, 0}};
    TFieldDefs fields;
    QStringList names;
    for (int i = 0; i < int(std::size(kVatColumns)); ++i) {
        fields.Add(QLatin1String(kVatColumns[i]), types[i].Type, types[i].Size);
        names << QLatin1String(kVatColumns[i]);
    }
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString records = tables.SqlName(tables.Create(QStringLiteral("ZaznamyDPH"), fields));
    TQuery writer(&tables.Database());
    for (const TVatSource &source : vatSources(info)) {
        TSqlText insert = Sql(QStringLiteral("INSERT INTO ") + records + QStringLiteral(" (") +
                              names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                              source.Values.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + source.From);
        TSqlText condition = Sql(QStringLiteral("(") + source.Alias + QStringLiteral(".ZpracovatDPH="));
        condition.append(SqlParam(true)).append(QStringLiteral(")"));
        if (info.DatumOd.isValid()) {
            TSqlText from = Sql(QStringLiteral("(") + source.Alias + QStringLiteral(".DatumDPH>="));
            condition = JoinCondition(condition, QStringLiteral("and"),
                                      from.append(SqlParam(info.DatumOd)).append(QStringLiteral(")")));
        }
        if (info.DatumDo.isValid()) {
            TSqlText to = Sql(QStringLiteral("(") + source.Alias + QStringLiteral(".DatumDPH<="));
            condition = JoinCondition(condition, QStringLiteral("and"),
                                      to.append(SqlParam(info.DatumDo)).append(QStringLiteral(")")));
        }
        ExecSqlText(writer, insert.append(WhereClause(condition)));
    }
    return records;
}

} // namespace

bool PrepareVatDuplicates(TrppInfo &info, const QStringList &columns)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QString records = vatWorkTable(info);
    const QString list = columns.join(u',');
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString repeated = tables.SqlName(tables.CreateFromQuery(
        QStringLiteral("OpakovaneDPH"),
        Sql(QStringLiteral("SELECT ") + list + QStringLiteral(", COUNT(*) AS Pocet FROM ") + records +
            QStringLiteral(" tA GROUP BY ") + list + QStringLiteral(" HAVING COUNT(*)>1"))));
    QStringList equal;
    for (const QString &column : columns)
        equal << QStringLiteral("(tD.%1=tA.%1)").arg(column);
    const TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM ") + records + QStringLiteral(" tA WHERE EXISTS (SELECT 1 FROM ") + repeated +
            QStringLiteral(" tD WHERE ") + equal.join(QStringLiteral(" AND ")) + QStringLiteral(") ORDER BY ") + list +
            QStringLiteral(", Agenda, Doklad"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareVatTotalsByKind(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QString records = vatWorkTable(info);
    QStringList sums;
    for (const char *column : {"CastkaVlastni", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        sums << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(column));
    if (!OpenReportQuery(info, *query,
                         Sql(QStringLiteral("SELECT Druh, ") + sums.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM ") + records + QStringLiteral(" tA GROUP BY Druh ORDER BY Druh"))))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterVatRecords()
{
    const QStringList amounts{QStringLiteral("ZaklDPHz"), QStringLiteral("DPHz"), QStringLiteral("ZaklDPHs"),
                              QStringLiteral("DPHs"), QStringLiteral("BezDane")};
    const struct
    {
        int Type;
        QStringList Columns;
    } members[] = {
        {20101, amounts},
        {20102, QStringList{QStringLiteral("TypDPH")} + amounts},
        {20103, QStringList{QStringLiteral("DatumDPH"), QStringLiteral("TypDPH")} + amounts},
        {20104, QStringList{QStringLiteral("Firma")} + amounts},
        {20105, QStringList{QStringLiteral("Firma"), QStringLiteral("TypDPH")} + amounts},
    };
    for (const auto &m : members) {
        const QStringList columns = m.Columns;
        ReportTypes().Register(m.Type, [columns](TrppInfo &info) { return PrepareVatDuplicates(info, columns); });
    }
    ReportTypes().Register(20106, PrepareVatTotalsByKind);
}
