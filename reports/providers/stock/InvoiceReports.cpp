#include "reports/providers/stock/InvoiceReports.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModC.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/report/TReportModel.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "stock/DataModS.h"

namespace {

enum class TInvoiceReport
{
    IssuedList,     // 2800: headers and series, by series, date of issue and number
    IssuedPrint,    // 2801, 2802: whole documents with texts, partner and items
    ReceivedPrint,  // 2900, 2902
    ReceivedList    // 2901: by document label
};

// The run's stock module; nullptr while the program has none.
TdmS *stockModule(const TrppInfo &info)
{
    return dynamic_cast<TdmS *>(RunCompany(info).Module(TCompanyModule::S));
}

bool issued(TInvoiceReport kind)
{
    return kind == TInvoiceReport::IssuedList || kind == TInvoiceReport::IssuedPrint;
}

// The joined columns under names of their own: the tables share column names (Firma, Nazev, Klic …).
QString selectList(TInvoiceReport kind)
{
    QString columns = QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev");
    if (kind == TInvoiceReport::IssuedList)
        return columns;
    columns += QStringLiteral(", t3.Poznamka AS TextNahoru, t4.Poznamka AS TextDolu");
    if (kind == TInvoiceReport::IssuedPrint)
        columns += QStringLiteral(", tA.Nazev AS AdrNazev, tA.ICO AS AdrICO, tA.DIC AS AdrDIC, "
                                  "tA.Telefon AS AdrTelefon, tA.Email AS AdrEmail");
    return columns;
}

QString fromClause(TInvoiceReport kind, const TReportEnvironment &env)
{
    QString from = QStringLiteral(" FROM ") + CompanyTableRef(env, issued(kind) ? QStringLiteral("SVFH") : QStringLiteral("SPFH")) +
                   QStringLiteral(" t1 LEFT OUTER JOIN ") + CompanyTableRef(env, QStringLiteral("LDOKLADY")) +
                   QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)");
    if (kind == TInvoiceReport::IssuedList)
        return from;
    const QString memo = CompanyTableRef(env, QStringLiteral("LMEMO"));
    from += QStringLiteral(" LEFT OUTER JOIN ") + memo + QStringLiteral(" t3 ON (t1.TextNahoruKlic=t3.Klic)") +
            QStringLiteral(" LEFT OUTER JOIN ") + memo + QStringLiteral(" t4 ON (t1.TextDoluKlic=t4.Klic)");
    if (kind == TInvoiceReport::IssuedPrint)
        from += QStringLiteral(" LEFT OUTER JOIN ") + CompanyTableRef(env, QStringLiteral("LADRESY")) +
                QStringLiteral(" tA ON (t1.Firma=tA.Firma)");
    return from;
}

// The series chosen in the open invoice window's navigator (none at its root or without the window):
// the condition on it, and a line of the selection text naming it.
TSqlText navigatorCondition(TrppInfo &info, TInvoiceReport kind)
{
    const TReportEnvironment &env = RunEnvironment(info);
    const QString rada =
        env.NavigatorKey ? env.NavigatorKey(issued(kind) ? "TfmSVydaneDokl" : "TfmSPrijateDokl") : QString();
    if (rada.isEmpty())
        return {};
    info.PodminkaVyberu += QStringLiteral("\r\nSklad %1 ").arg(rada);
    TSqlText condition{QStringLiteral("(t1.DoklSRada="), {}};
    condition.append(SqlParam(rada));
    condition.append(QStringLiteral(")"));
    return condition;
}

// The order of the invoice window's list: the fields of the index its header table is shown by.
QString windowOrder(const TrppInfo &info, TInvoiceReport kind)
{
    TdmS *stock = stockModule(info);
    TFTable *headers = stock ? (issued(kind) ? stock->taVydaneFaktH : stock->taPrijateFaktH) : nullptr;
    if (!headers)
        return {};
    QStringList fields;
    for (const QString &field : GetActiveIndexFields(*headers).split(u';', Qt::SkipEmptyParts))
        fields << QStringLiteral("t1.") + field.trimmed();
    return fields.join(u',');
}

QString orderOf(const TrppInfo &info, TInvoiceReport kind)
{
    switch (kind) {
    case TInvoiceReport::IssuedList:
        return QStringLiteral("t1.DoklSRada,t1.KdyVyhotUD,t1.DoklSCislo");
    case TInvoiceReport::ReceivedList:
        return QStringLiteral("t1.DokladS");
    default:
        return windowOrder(info, kind);
    }
}

// The items of each printed invoice, following the invoice the report stands on.
void addItems(TrppInfo &info, TQuery &headers, TInvoiceReport kind)
{
    TdmS *stock = stockModule(info);
    TFTable *source = stock ? (issued(kind) ? stock->taVydaneFaktP : stock->taPrijateFaktP) : nullptr;
    if (!source)
        return;
    AddDetailTable(info, headers, *source, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklSRada;DoklSCislo"));
}

// The journal lines of each printed invoice (its series and number are the lines' document key), for
// the posting section the prints with posting show.
void addPostings(TrppInfo &info, TQuery &headers)
{
    TFTable &denik = *AccountingReportModule(info).taDenik;
    AddDetailTable(info, headers, denik, QStringLiteral("dsAuxZauct"), QStringLiteral("DoklSRada;DoklSCislo"),
                   QStringLiteral("DoklRada;DoklCislo;Klic;Poradi"));
}

bool prepareInvoices(TrppInfo &info, TInvoiceReport kind)
{
    const TReportEnvironment &env = RunEnvironment(info);
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    TSqlText sql{selectList(kind) + fromClause(kind, env), {}};
    const TSqlText filter = ApplyReportParamFilter(info, query);
    TSqlText condition = filter;
    if (kind == TInvoiceReport::IssuedPrint || kind == TInvoiceReport::ReceivedPrint)
        condition = JoinCondition(navigatorCondition(info, kind), QStringLiteral("and"), filter);
    // A series missing from the list of series is no invoice of the agenda: the outer join gives it no agenda.
    TSqlText agenda{QStringLiteral("t2.Agenda="), {}};
    agenda.append(SqlParam(issued(kind) ? QStringLiteral("VF") : QStringLiteral("PF")));
    condition = JoinCondition(condition, QStringLiteral("and"), agenda);
    sql.append(QStringLiteral(" WHERE ")).append(condition);
    if (const QString order = orderOf(info, kind); !order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    query->SetSQL(sql.Sql);
    for (int i = 0; i < sql.Params.size(); ++i)
        query->ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    if (!TryOpenReportQuery(*query))
        return false;
    info.DataSet = query;
    info.Report->ApplyFieldFormats(*query);
    info.DataSetNames->append(query->Name);
    if (kind == TInvoiceReport::IssuedPrint || kind == TInvoiceReport::ReceivedPrint) {
        addItems(info, *query, kind);
        addPostings(info, *query);
    }
    return true;
}

} // namespace

bool PrepareIssuedInvoiceList(TrppInfo &info)
{
    SetStdReportLoaded(info);
    return prepareInvoices(info, TInvoiceReport::IssuedList);
}

bool PrepareIssuedInvoices(TrppInfo &info)
{
    return prepareInvoices(info, TInvoiceReport::IssuedPrint);
}

bool PrepareReceivedInvoices(TrppInfo &info)
{
    return prepareInvoices(info, TInvoiceReport::ReceivedPrint);
}

bool PrepareReceivedInvoiceList(TrppInfo &info)
{
    SetStdReportLoaded(info);
    return prepareInvoices(info, TInvoiceReport::ReceivedList);
}

void RegisterInvoiceReports()
{
    ReportTypes().Register(2800, PrepareIssuedInvoiceList);
    for (int type : {2801, 2802})
        ReportTypes().Register(type, [type](TrppInfo &info) {
            SetZauctReportLoaded(info, type);
            return PrepareIssuedInvoices(info);
        });
    for (int type : {2900, 2902})
        ReportTypes().Register(type, [type](TrppInfo &info) {
            SetZauctReportLoaded(info, type);
            return PrepareReceivedInvoices(info);
        });
    ReportTypes().Register(2901, PrepareReceivedInvoiceList);
}
