/*
 * Computes a set of sums over claims, cash-desk and bank documents at a given date and hands them
 * to the report as a single row. TOverview builds the conditions from small bound pieces, runs one
 * SUM query per figure and collects name and amount in order. PrepareFinancialOverview takes the
 * date and the company's settings, then builds a work table whose columns come from those same
 * names. The names are therefore the contract between the calculation and the report. The sales
 * figures are bounded by periods, while claims and money are summed over all rows that meet their
 * conditions.
 */
#include "reports/providers/accounting/FinancialOverview.h"

#include "data/company/TBoFirma.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

namespace {

// Wraps a value between two pieces of SQL as a bound parameter instead of writing it into the
// text. The default closing bracket means that `before` has to open exactly one; callers that open
// two pass their own ending.
TSqlText boundValue(const QString &before, const QVariant &value, const QString &after = QStringLiteral(")"))
{
    TSqlText text{before, {}};
    return text.append(SqlParam(value)).append(after);
}

TSqlText allOf(const TSqlText &a, const TSqlText &b)
{
    return JoinCondition(a, QStringLiteral("and"), b);
}

// The figures' conditions over CPZ (alias t1).
struct TClaimConditions
{
    // A claim whose cancellation flag was never filled counts as not cancelled, hence the separate
    // test for NULL.
    TSqlText NotCancelled = boundValue(QStringLiteral("((t1.Stornovano IS NULL) OR (t1.Stornovano="), false, QStringLiteral("))"));
    TSqlText Open = boundValue(QStringLiteral("(t1.StavUhrad IN ("), QStringLiteral("N"), QStringLiteral(", "))
                        .append(SqlParam(QStringLiteral("C")))
                        .append(QStringLiteral("))"));
};

// Works out the figures for one date, one set of settings and one report condition. The object is
// meant for one call: Figures moves the collected list out, so a caller creates it, asks once and
// drops it.
class TOverview
{
public:
    TOverview(TDatabase &db, const QDate &date, const TOverviewSettings &settings, const TSqlText &filter)
        : m_db(db)
        , m_date(date)
        , m_settings(settings)
        , m_filter(filter)
    {}

    std::vector<std::pair<QString, double>> Figures()
    {
        // The order of these calls is the order of the result, and so of the work table's columns.
        // Claims give 3 figures for each direction, money gives 4 for each table, and the loop
        // gives 4 for each of three periods: 6 + 8 + 12 = 26.
        claims("poh", QStringLiteral("P"));
        claims("zav", QStringLiteral("V"));
        money("pokl", QStringLiteral("CPOKL"));
        money("banka", QStringLiteral("CBANKAP"));
        const QDate k = m_date;
        // All three periods end on the report's date. For 15.05.2026 the starts are 15.05.2026 for
        // D, 01.05.2026 for M and 01.01.2026 for R, so the day is contained in the month and the
        // month in the year.
        const struct
        {
            const char *Letter;
            QDate From;
        } periods[] = {{"D", k}, {"M", QDate(k.year(), k.month(), 1)}, {"R", QDate(k.year(), 1, 1)}};
        for (const auto &p : periods) {
            const TSqlText period = allOf(boundValue(QStringLiteral("(t1.KdyUcPripad>="), p.From),
                                         boundValue(QStringLiteral("(t1.KdyUcPripad<="), k));
            // The names are put together from parts, for example obrMFakPrij for the month's
            // invoices; changing a part renames the column the report reads.
            const QString prefix = QStringLiteral("obr") + QLatin1String(p.Letter);
            add(prefix + QStringLiteral("PoklPrij"), directCashSales(period));
            add(prefix + QStringLiteral("FakPrij"), invoices(period, invoiceKind()));
            add(prefix + QStringLiteral("ZFakPrij"), invoices(period, ofKind(QStringLiteral("Z"))));
            add(prefix + QStringLiteral("PFFakPrij"), invoices(period, ofKind(QStringLiteral("P"))));
        }
        return std::move(m_figures);
    }

private:
    double value(const QString &select, const TSqlText &condition)
    {
        // Each figure passes through here, which is what joins the report's own condition to all
        // of them. A sum over no rows is NULL in SQL and comes out as 0.
        TSqlText sql{select, {}};
        sql.append(WhereClause(allOf(m_filter, condition)));
        return QueryScalar(m_db, sql, 0.0).toDouble();
    }

    void add(const QString &name, double amount) { m_figures.emplace_back(name, amount); }

    // Open receivables (P) or payables (V): all, due on or before the date, due within the days of
    // "falling due soon" from the date. What is open is the claim less its advances and payments, also
    // those paid before the claim came into the books.
    void claims(const char *prefix, const QString &smer)
    {
        // Each column has its own COALESCE because one NULL would make the whole difference NULL
        // and SUM would skip that claim. A claim of 1000 with an advance of 200 and payments of
        // 300 adds 500.
        const QString select = QStringLiteral(
            "SELECT SUM(COALESCE(t1.CelkemVlastni,0)-COALESCE(t1.ZalohyVlastni,0)-COALESCE(t1.UhrazVlastni,0)"
            "-COALESCE(t1.UhrazenoDriveVlastni,0)) AS Hodnota FROM CPZ t1");
        const TClaimConditions c;
        const TSqlText open = allOf(allOf(boundValue(QStringLiteral("(t1.SmerPlatby="), smer), c.NotCancelled), c.Open);
        const QString p = QLatin1String(prefix);
        add(p + QStringLiteral("Celkem"), value(select, open));
        // The due groups overlap: a claim due exactly on the date counts here and in SplBrzy. A
        // claim without a due date fails both comparisons and appears in Celkem alone.
        add(p + QStringLiteral("PoSpl"), value(select, allOf(open, boundValue(QStringLiteral("(t1.DatumSpl<="), m_date))));
        // With the date 10.03.2026 and BlizkaSplat 7, this takes claims due from 10.03.2026 to
        // 17.03.2026, both days included.
        add(p + QStringLiteral("SplBrzy"),
            value(select, allOf(open, allOf(boundValue(QStringLiteral("(t1.DatumSpl>="), m_date),
                                          boundValue(QStringLiteral("(t1.DatumSpl<="), m_date.addDays(m_settings.BlizkaSplat))))));
    }

    // A series in a currency of its own: a named currency other than the own one.
    TSqlText foreignSeries() const
    {
        // A series with no currency, or a document whose series is not found by the outer join,
        // counts as domestic. The tD alias ties this condition to the select that joins LDOKLADY.
        return boundValue(QStringLiteral("(COALESCE(tD.Mena,'')<>'') AND (tD.Mena<>"), m_settings.Mena);
    }

    // Expenses and receipts of the cash desk or of the bank, all and of the foreign-currency series.
    void money(const char *prefix, const QString &table)
    {
        const QString select = QStringLiteral("SELECT SUM(t1.CastkaVlastni) AS Hodnota FROM %1 t1").arg(table);
        const QString foreign = select + QStringLiteral(" LEFT OUTER JOIN LDOKLADY tD ON (t1.DoklRada=tD.Rada)");
        const QString p = QLatin1String(prefix);
        // The infix differs by table, giving poklValVyd for the cash desk and bankaDevVyd for the
        // bank.
        const QString valuta = table == u"CPOKL" ? QStringLiteral("Val") : QStringLiteral("Dev");
        const TSqlText out = boundValue(QStringLiteral("(t1.SmerPlatby="), QStringLiteral("V"));
        const TSqlText in = boundValue(QStringLiteral("(t1.SmerPlatby="), QStringLiteral("P"));
        add(p + QStringLiteral("Vyd"), value(select, out));
        add(p + QStringLiteral("Prij"), value(select, in));
        // The foreign figures are a part of the totals above, not an addition to them, and are
        // summed from CastkaVlastni too.
        add(p + valuta + QStringLiteral("Vyd"), value(foreign, allOf(out, foreignSeries())));
        add(p + valuta + QStringLiteral("Prij"), value(foreign, allOf(in, foreignSeries())));
    }

    // Cash receipts that are no opening balance, lie in no journal column of type X (single-entry books)
    // and pay no receivable.
    double directCashSales(const TSqlText &period)
    {
        QString select = QStringLiteral("SELECT SUM(t1.CastkaVlastni) AS Hodnota FROM CPOKL t1");
        TSqlText condition = allOf(period, boundValue(QStringLiteral("(t1.SmerPlatby="), QStringLiteral("P")));
        // A receipt without a posting kind is let through explicitly, as NULL <> value is not true
        // in SQL and would drop it.
        condition = allOf(condition, boundValue(QStringLiteral("((COALESCE(t1.Druh,'')='') OR (t1.Druh<>"),
                                          m_settings.DruhPS, QStringLiteral("))")));
        // The journal columns are joined only for single-entry books. A receipt with no column, or
        // one whose column has no type, stays in because COALESCE turns the missing type into an
        // empty text.
        if (!m_settings.DoubleEntry) {
            select += QStringLiteral(" LEFT OUTER JOIN LSLOUPCE tS ON (t1.Sloupec=tS.Sloupec)");
            condition = allOf(condition, boundValue(QStringLiteral("(COALESCE(tS.Typ,'')<>"), QStringLiteral("X")));
        }
        // A receipt whose DokladS equals that of some claim is left out, so the same sale is not
        // counted both as cash and as an invoice. A NULL DokladS matches nothing, and such a
        // receipt stays in.
        condition = allOf(condition, {QStringLiteral("(NOT EXISTS (SELECT tF.DokladS FROM CPZ tF "
                                                    "WHERE (t1.DokladS=tF.DokladS)))"),
                                     {}});
        return value(select, condition);
    }

    static TSqlText ofKind(const QString &typ) { return boundValue(QStringLiteral("(t1.TypDokladu="), typ); }

    // Invoices and other claims: no advance ("Z") and no pro-forma ("P") invoice.
    static TSqlText invoiceKind()
    {
        // COALESCE lets claims without a document type count as invoices; NOT IN applied to NULL
        // would exclude them.
        return boundValue(QStringLiteral("(COALESCE(t1.TypDokladu,'') NOT IN ("), QStringLiteral("Z"), QStringLiteral(", "))
            .append(SqlParam(QStringLiteral("P")))
            .append(QStringLiteral("))"));
    }

    // Issued claims of the kind booked in the period, less their advances.
    double invoices(const TSqlText &period, const TSqlText &kind)
    {
        const TClaimConditions c;
        const TSqlText condition =
            allOf(allOf(allOf(period, boundValue(QStringLiteral("(t1.SmerPlatby="), QStringLiteral("P"))), kind), c.NotCancelled);
        // Payments are not deducted, unlike in the open claims: an invoice of 1000 with an advance
        // of 200 gives a sale of 800 whether or not it has been paid.
        return value(QStringLiteral("SELECT SUM(COALESCE(t1.CelkemVlastni,0)-COALESCE(t1.ZalohyVlastni,0)) AS Hodnota "
                                    "FROM CPZ t1"),
                     condition);
    }

    // Held by reference, so the database has to outlive the object.
    TDatabase &m_db;
    QDate m_date;
    TOverviewSettings m_settings;
    TSqlText m_filter;
    std::vector<std::pair<QString, double>> m_figures;
};

TOverviewSettings overviewSettings(const TrppInfo &info, TdmC &dm)
{
    TFTable &firma = *dm.dmL().taFirma;
    // The company table may not be open yet; it is opened on demand and left open.
    if (!firma.Active())
        firma.Open();
    TOverviewSettings s;
    s.BlizkaSplat = firma.FieldByName(QStringLiteral("BlizkaSplat"))->AsInteger();
    s.Mena = firma.FieldByName(QStringLiteral("Mena"))->AsString().trimmed();
    s.DruhPS = firma.FieldByName(QStringLiteral("DruhPS"))->AsString().trimmed();
    s.DoubleEntry = RunCompany(info).IsPU();
    return s;
}

} // namespace

std::vector<std::pair<QString, double>> FinancialOverviewFigures(TDatabase &db, const QDate &date,
                                                                 const TOverviewSettings &settings,
                                                                 const TSqlText &filter)
{
    return TOverview(db, date, settings, filter).Figures();
}

bool PrepareFinancialOverview(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    // A run without an end date is computed as of today.
    const QDate k = info.DatumDo.isValid() ? info.DatumDo : QDate::currentDate();
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    info.PodminkaVyberu = QStringLiteral("Všechny záznamy\r\nk %1").arg(k.toString(QStringLiteral("dd.MM.yyyy")));
    const TSqlText filter = ApplyReportParamFilter(info, query);
    const TOverviewSettings settings = overviewSettings(info, dm);
    const auto figures = FinancialOverviewFigures(*dm.dbS(), k, settings, filter);

    TReportWorkTables &tables = info.Report->WorkTables();
    TFieldDefs columns;
    // The columns are made from the computed names, so a figure added to TOverview reaches the
    // work table without a change here.
    for (const auto &[name, amount] : figures)
        columns.Add(name, ftFloat);
    columns.Add(QStringLiteral("DatumDo"), ftDate);
    columns.Add(QStringLiteral("dnyBlizSpl"), ftString, 10);
    TTable &work = tables.Create(QStringLiteral("Prehled"), columns);
    work.Open();
    work.Append();
    for (const auto &[name, amount] : figures)
        work.FieldByName(name)->SetAsFloat(amount);
    work.FieldByName(QStringLiteral("DatumDo"))->SetValue(k);
    // The number of days is stored as ready text, next to the date, so the report can print both
    // from the same row.
    work.FieldByName(QStringLiteral("dnyBlizSpl"))->SetAsString(FormatPocetDnu(settings.BlizkaSplat));
    work.Post();
    work.Close();
    if (!OpenReportQuery(info, *query, {QStringLiteral("SELECT * FROM ") + tables.SqlName(work) + QStringLiteral(" t1"), {}}))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterFinancialOverview()
{
    ReportTypes().Register(20001, PrepareFinancialOverview);
}
