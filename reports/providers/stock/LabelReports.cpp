#include "reports/providers/stock/LabelReports.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/stock/StockReportSteps.h"
#include "stock/DataModS.h"

namespace {

constexpr int kMostSkipped = 24;
constexpr const char *kIssuedInvoicesWindow = "TfmSVydaneDokl";

// The address columns of an issued invoice a label prints: name, department, person, street, and
// postcode, town and country.
struct TAddressColumns
{
    const char *Nazev, *Oddeleni, *Jmeno, *Ulice, *PSC, *Misto, *Stat;
};

constexpr TAddressColumns kCustomer{"FirmaNazev", "FirmaOddeleni", "FirmaJmeno", "FirmaUlice",
                                    "FirmaPSC",   "FirmaMisto",    "FirmaStat"};
constexpr TAddressColumns kConsignee{"PrijemceNazev", "PrijemceOddele", "PrijemceJmeno", "PrijemceUlice",
                                     "PrijemcePSC",   "PrijemceMisto",  "PrijemceStat"};

QString labelText(const char *column)
{
    return QStringLiteral("COALESCE(%1,'')").arg(QLatin1String(column));
}

// The number of positions to leave empty; false when the user cancelled. A number outside the
// question's range stops the report with the reason.
bool askSkippedLabels(TrppInfo &info, int &skipped)
{
    skipped = 0;
    if (info.Akce == 2)
        return true;
    const QString prompt = QStringLiteral("Zadejte počet štítků, které se mají vynechat \npři tisku první strany");
    if (!TReportQuestions::AskInteger(skipped, 0, kMostSkipped, prompt, info.Report->GetTitle()))
        return false;
    if (skipped < 0 || skipped > kMostSkipped)
        throw Exception(QStringLiteral("Počet vynechaných štítků musí být od 0 do %1.").arg(kMostSkipped));
    return true;
}

// The issued invoices of the series of issued invoices (those of a series missing from the list of series
// are none), within the series chosen in the invoice window's navigator and the record range or period.
TSqlText issuedInvoices(TrppInfo &info, const char *agendaColumn)
{
    TSqlText rows =
        Sql(QStringLiteral("SELECT * FROM (SELECT t1.*, t2.Agenda AS RadaAgenda FROM ") +
            AgendaTable(info, QStringLiteral("SVFH")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
            AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)) t1"));
    TSqlText agenda = Sql(QStringLiteral("(") + QLatin1String(agendaColumn) + u'=');
    agenda.append(SqlParam(QStringLiteral("VF"))).append(QStringLiteral(")"));
    const TSqlText condition = JoinCondition(AgendaCondition(info, kIssuedInvoicesWindow, QStringLiteral("DoklSRada"), nullptr),
                                             QStringLiteral("and"), agenda);
    return rows.append(WhereClause(condition));
}

// The address labels: the series and five lines, numbered in the invoices' order after the blanks.
TTable &addressLabels(TrppInfo &info, const TAddressColumns &c)
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0);
    fields.Add(QStringLiteral("DoklSRada"), ftString, 5);
    for (int i = 1; i <= 5; ++i)
        fields.Add(QStringLiteral("Radek%1").arg(i), ftString, 120);
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &labels = tables.Create(QStringLiteral("Stitky"), fields);
    TSqlText insert = Sql(QStringLiteral("INSERT INTO ") + tables.SqlName(labels) +
                          QStringLiteral(" (Poradi, DoklSRada, Radek1, Radek2, Radek3, Radek4, Radek5) "
                                         "SELECT ROW_NUMBER() OVER (ORDER BY DoklSRada, DoklSCislo), DoklSRada, ") +
                          labelText(c.Nazev) + u',' + labelText(c.Oddeleni) + u',' + labelText(c.Jmeno) + u',' + labelText(c.Ulice) +
                          QStringLiteral(",LTRIM(") + labelText(c.PSC) + QStringLiteral("||' '||") + labelText(c.Misto) +
                          QStringLiteral("||' '||") + labelText(c.Stat) + QStringLiteral(") FROM ("));
    insert.append(issuedInvoices(info, "RadaAgenda")).append(QStringLiteral(") t1"));
    TQuery writer(&tables.Database());
    ExecSqlText(writer, insert);
    return labels;
}

// The labels of whole records: every column of the rows, numbered in `order` after the blanks.
TTable &recordLabels(TrppInfo &info, const TSqlText &rows, const QString &order)
{
    TSqlText copy = Sql(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY ") + order +
                        QStringLiteral(") AS Poradi, t1.* FROM ("));
    copy.append(rows).append(QStringLiteral(") t1"));
    return info.Report->WorkTables().CreateFromQuery(QStringLiteral("Stitky"), copy);
}

QString invoiceWindowOrder(const TrppInfo &info)
{
    const QString order = WindowIndexOrder(*StockReportModule(info).taVydaneFaktH);
    return order.isEmpty() ? QStringLiteral("DoklSRada, DoklSCislo") : order;
}

TTable &labelTable(TrppInfo &info, TLabelReport kind)
{
    switch (kind) {
    case TLabelReport::Customer:
        return addressLabels(info, kCustomer);
    case TLabelReport::Consignee:
        return addressLabels(info, kConsignee);
    case TLabelReport::Invoice: {
        TSqlText rows = issuedInvoices(info, "Agenda");
        return recordLabels(info, rows, invoiceWindowOrder(info));
    }
    case TLabelReport::PriceList:
    default: {
        TSqlText rows =
            Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("SCENIK")) + QStringLiteral(" t1"));
        rows.append(WhereClause(ApplyReportParamFilter(info, nullptr)));
        return recordLabels(info, rows, QStringLiteral("Sklad, PolozkaSkladu"));
    }
    }
}

} // namespace

bool PrepareLabels(TrppInfo &info, TLabelReport kind)
{
    int skipped = 0;
    if (!askSkippedLabels(info, skipped))
        return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TTable &labels = labelTable(info, kind);
    const QString labelsRef = info.Report->WorkTables().SqlName(labels);
    // The blank positions are numbered before every record, whatever order the table keeps its rows in.
    TQuery writer(&info.Report->WorkTables().Database());
    for (int i = 0; i < skipped; ++i)
        ExecSqlText(writer, Sql(QStringLiteral("INSERT INTO ") + labelsRef + QStringLiteral(" (Poradi) VALUES (0)")));
    return OpenReportQuery(info, *query, Sql(QStringLiteral("SELECT * FROM ") + labelsRef + QStringLiteral(" ORDER BY Poradi")));
}

void RegisterLabelReports()
{
    const struct
    {
        int Type;
        TLabelReport Kind;
    } types[] = {
        {2810, TLabelReport::Customer},
        {2811, TLabelReport::Invoice},
        {2812, TLabelReport::Consignee},
        {3005, TLabelReport::PriceList},
    };
    for (const auto &t : types)
        ReportTypes().Register(t.Type, [kind = t.Kind](TrppInfo &info) { return PrepareLabels(info, kind); });
}
