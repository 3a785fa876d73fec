#include "reports/providers/ledger/JournalAnalyses.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <iterator>

namespace {

// A code list the journal is analysed along: its table and the journal's field that names its code.
struct TDimension
{
    const char *Table;
    const char *Field;
};

const TDimension kCentres{"LSTRED", "Stredisko"};
const TDimension kActivities{"LVYKONY", "Vykon"};
const TDimension kJobs{"LZAKAZKY", "Zakazka"};
const TDimension kPartners{"LADRESY", "Firma"};
const TDimension kKinds{"LDRUHY", "Druh"};

enum class TVariant
{
    Summary,       // sums by column type
    Lines,         // the journal lines
    ByDay,         // sums by day
    ByColumn,      // sums by journal column
    IncomeExpense, // income and expense, two lists
    Total          // both directions summed, one list
};

// Whether the direction of payment is a column of its own: in single-entry books, always or never.
enum class TDirection
{
    SingleEntry,
    Always,
    Never
};

struct TAnalysis
{
    int Id;
    const TDimension *Dimension;
    TVariant Variant;
    TDirection Direction = TDirection::Never;
    bool Net = false;             // amounts without their VAT
    bool Daily = false;           // income and expense or totals by day
    const char *Order = nullptr;  // an order of its own; null: the variant's
    const char *Income = nullptr; // the names of the income and expense lists; null: the report's + "P", "V"
    const char *Expense = nullptr;
    bool IncomeIsMain = false;    // the income list, not the expense list, is the report's data set
};

constexpr TDirection kByBooks = TDirection::SingleEntry;

const TAnalysis kAnalyses[] = {
    {15000, &kCentres, TVariant::Summary, kByBooks},
    {15001, &kCentres, TVariant::Lines, kByBooks},
    {15002, &kCentres, TVariant::ByDay, kByBooks},
    {15020, &kCentres, TVariant::IncomeExpense},
    {15021, &kCentres, TVariant::Total},
    {15022, &kCentres, TVariant::IncomeExpense, TDirection::Never, true},
    {16000, &kActivities, TVariant::Summary, kByBooks},
    {16001, &kActivities, TVariant::Lines, kByBooks},
    {16002, &kActivities, TVariant::ByDay, kByBooks},
    {16020, &kActivities, TVariant::IncomeExpense},
    {16021, &kActivities, TVariant::Total},
    {16022, &kActivities, TVariant::IncomeExpense, TDirection::Never, true},
    {17000, &kJobs, TVariant::Summary, kByBooks},
    {17001, &kJobs, TVariant::Lines, kByBooks},
    {17002, &kJobs, TVariant::ByDay, kByBooks},
    {17020, &kJobs, TVariant::IncomeExpense},
    {17021, &kJobs, TVariant::Total},
    {17022, &kJobs, TVariant::IncomeExpense, TDirection::Never, true},
    {18000, &kPartners, TVariant::Summary, TDirection::Always},
    {18001, &kPartners, TVariant::Lines, TDirection::Always},
    {18002, &kPartners, TVariant::ByDay, TDirection::Always},
    {18003, &kPartners, TVariant::Summary, TDirection::Always, false, false, "SmerPlatby,Celkem DESC,Firma"},
    {18004, &kPartners, TVariant::Lines, TDirection::Always, false, false, "COALESCE(SmerPlatby,''),COALESCE(Firma,''),KdyUcPripad,Doklad"},
    {18010, &kPartners, TVariant::Summary},
    {18011, &kPartners, TVariant::Lines},
    {18012, &kPartners, TVariant::ByDay},
    {18013, &kPartners, TVariant::Summary, TDirection::Never, false, false, "Typ,Celkem DESC,Firma"},
    {18020, &kPartners, TVariant::IncomeExpense},
    {18021, &kPartners, TVariant::Total},
    {18022, &kPartners, TVariant::IncomeExpense, TDirection::Never, true},
    {18023, &kPartners, TVariant::Total, TDirection::Never, true},
    {10000, &kKinds, TVariant::Summary, kByBooks},
    {10001, &kKinds, TVariant::IncomeExpense, TDirection::Never, false, false, nullptr, "DruhyPrehlPVDPrijmy",
     "DruhyPrehlPVDVydaje"},
    {10002, &kKinds, TVariant::ByDay, kByBooks},
    {10003, &kKinds, TVariant::IncomeExpense, TDirection::Never, false, true, nullptr, "DruhyVyvojPVDPrijmy",
     "DruhyVyvojPVDVydaje", true},
    {10004, &kKinds, TVariant::ByColumn, TDirection::Always},
    {10005, &kKinds, TVariant::Lines, kByBooks},
    {10006, &kKinds, TVariant::Total, TDirection::Never, false, false, nullptr, "DruhyPrehlPVDPrijmy"},
    {10007, &kKinds, TVariant::Total, TDirection::Never, false, true, nullptr, "DruhyVyvojPVDPrijmy"},
    {10008, &kKinds, TVariant::IncomeExpense, TDirection::Never, true, false, nullptr, "DruhyPrehlPVDPrijmy",
     "DruhyPrehlPVDVydaje"},
    {10009, &kKinds, TVariant::IncomeExpense, TDirection::Never, true, true, nullptr, "DruhyVyvojPVDPrijmy",
     "DruhyVyvojPVDVydaje", true},
};

bool singleEntry(const TrppInfo &info)
{
    return !RunCompany(info).IsPU();
}

bool withDirection(const TrppInfo &info, const TAnalysis &a)
{
    return a.Direction == TDirection::Always || (a.Direction == TDirection::SingleEntry && singleEntry(info));
}

// Every journal line with the name of its code (empty for a line without one or with a code missing
// from the list), its column's type and name and, for posting kinds, the kind's budget; joined inside,
// so that the conditions of the report name the columns of one relation.
TSqlText journalRows(const TrppInfo &info, const TDimension &d)
{
    const QString field = QLatin1String(d.Field);
    const bool kinds = &d == &kKinds;
    return Sql(QStringLiteral("SELECT t2.*, COALESCE(t1.Nazev,'') AS Nazev, COALESCE(t3.Typ,'') AS Typ, "
                              "COALESCE(t3.Nazev,'') AS NazevSloupce") +
               (kinds ? QStringLiteral(", t1.Rozpocet AS Rozpocet") : QString()) + QStringLiteral(" FROM ") +
               AgendaTable(info, QStringLiteral("CDENIK")) + QStringLiteral(" t2 LEFT OUTER JOIN ") +
               AgendaTable(info, QLatin1String(d.Table)) +
               QStringLiteral(" t1 ON (t1.%1=t2.%1) LEFT OUTER JOIN ").arg(field) +
               AgendaTable(info, QStringLiteral("LSLOUPCE")) + QStringLiteral(" t3 ON (t2.Sloupec=t3.Sloupec)"));
}

// A text column that may be null, as an empty text: groups and orders alike on every engine.
QString text(const QString &field)
{
    return QStringLiteral("COALESCE(%1,'')").arg(field);
}

// The amount summed: with its VAT, or without it (a line without VAT takes none off).
QString amountSum(bool net)
{
    return net ? QStringLiteral("SUM(COALESCE(Celkem,0))-SUM(COALESCE(DPH,0)) AS Celkem")
               : QStringLiteral("SUM(COALESCE(Celkem,0)) AS Celkem");
}

TSqlText fromRows(const TrppInfo &info, const TDimension &d, const QString &select)
{
    TSqlText sql = Sql(QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ("));
    return sql.append(journalRows(info, d)).append(QStringLiteral(") t1"));
}

// The columns of a grouped list: each shown under its own name and grouped by its value.
struct TGrouped
{
    QStringList Select, Group;
    void add(const QString &field, bool nullable = true)
    {
        const QString value = nullable ? text(field) : field;
        Select << (nullable ? value + QStringLiteral(" AS ") + field : field);
        Group << value;
    }
};

// The column's type and name come from the journal's column list, which is not among the report's
// tables: their widths are those of the list's fields, not of a text of any length.
void columnWidths(const TrppInfo &info, TDataSet &query)
{
    TFTable *sloupce = AccountingReportModule(info).dmL().taSloupce;
    if (!sloupce)
        return;
    for (const auto &[field, from] : {std::pair{"Typ", "Typ"}, std::pair{"NazevSloupce", "Nazev"}})
        if (TField *own = query.FindField(QLatin1String(field)))
            if (const TField *source = sloupce->FindField(QLatin1String(from)))
                own->SetDisplayWidth(source->DisplayWidth());
}

// The single list of the summaries, lines and sums by day and column.
bool prepareList(TrppInfo &info, const TAnalysis &a)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QString d = QLatin1String(a.Dimension->Field);
    const bool dir = withDirection(info, a);
    const QString sums = QStringLiteral("SUM(COALESCE(Celkem,0)) AS Celkem,SUM(COALESCE(DPH,0)) AS DPH");
    TGrouped g;
    QString select, order;
    switch (a.Variant) {
    case TVariant::Summary:
    case TVariant::ByDay:
        g.add(QStringLiteral("Typ"));
        g.add(d);
        g.add(QStringLiteral("Nazev"));
        if (a.Variant == TVariant::ByDay)
            g.add(QStringLiteral("KdyUcPripad"), false);
        if (dir)
            g.add(QStringLiteral("SmerPlatby"));
        select = g.Select.join(u',') + u',' +
                 (a.Dimension == &kKinds ? QStringLiteral("AVG(Rozpocet) AS Rozpocet,") : QString()) + sums;
        break;
    case TVariant::ByColumn:
        for (const char *field : {"Typ", "Sloupec", "NazevSloupce"})
            g.add(QLatin1String(field));
        g.add(d);
        g.add(QStringLiteral("Nazev"));
        g.add(QStringLiteral("SmerPlatby"));
        select = g.Select.join(u',') + u',' + sums;
        break;
    case TVariant::Lines:
        select = QStringLiteral("*");
        order = QStringLiteral("Typ,") + text(d) + QStringLiteral(",Nazev") +
                (dir ? u',' + text(QStringLiteral("SmerPlatby")) : QString()) + QStringLiteral(",KdyUcPripad,Doklad");
        break;
    default:
        return false;
    }
    if (order.isEmpty())
        order = g.Group.join(u',');
    if (a.Order)
        order = QLatin1String(a.Order);
    TSqlText sql = fromRows(info, *a.Dimension, select);
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    if (!g.Group.isEmpty())
        sql.append(QStringLiteral(" GROUP BY ") + g.Group.join(u','));
    sql.append(QStringLiteral(" ORDER BY ") + order);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    columnWidths(info, *query);
    SetStdReportLoaded(info);
    return true;
}

// Income against expense, or both summed: the opening balances left out, and in single-entry books
// also the columns of type X when income and expense are compared.
bool prepareSums(TrppInfo &info, const TAnalysis &a)
{
    const bool pair = a.Variant == TVariant::IncomeExpense;
    const QString incomeName = a.Income ? QString::fromLatin1(a.Income) : QString(info.Report->Zdroj() + u'P');
    TQuery *income = CreateAgendaQuery(info, incomeName);
    if (!income)
        return false;
    TSqlText condition = ApplyReportParamFilter(info, income);
    if (pair && singleEntry(info))
        condition = JoinCondition(condition, QStringLiteral("and"), Sql(QStringLiteral("(COALESCE(Typ,'')<>'X')")));
    condition = JoinCondition(condition, QStringLiteral("and"), NotOpeningBalance(AccountingReportModule(info)));

    TGrouped g;
    if (a.Daily)
        g.add(QStringLiteral("KdyUcPripad"), false);
    g.add(QLatin1String(a.Dimension->Field));
    g.add(QStringLiteral("Nazev"));
    const QString group = g.Group.join(u',');
    QString select = g.Select.join(u',') + u',' + amountSum(a.Net);
    if (a.Dimension == &kKinds && !pair && !a.Daily)
        select += QStringLiteral(",SUM(COALESCE(DPH,0)) AS DPH");
    const auto list = [&](TQuery &query, const char *direction) {
        TSqlText own = condition;
        if (direction) {
            TSqlText side = Sql(QStringLiteral("(SmerPlatby="));
            side.append(SqlParam(QLatin1String(direction))).append(QStringLiteral(")"));
            own = JoinCondition(own, QStringLiteral("and"), side);
        }
        TSqlText sql = fromRows(info, *a.Dimension, select);
        sql.append(WhereClause(own)).append(QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + group);
        return OpenReportQuery(info, query, sql);
    };
    if (!list(*income, pair ? "P" : nullptr))
        return false;
    if (pair) {
        TQuery *expense = CreateAgendaQuery(info, a.Expense ? QString::fromLatin1(a.Expense) : QString(info.Report->Zdroj() + u'V'));
        if (!expense)
            return false;
        ApplyReportParamFilter(info, expense);
        if (!list(*expense, "V"))
            return false;
        if (a.IncomeIsMain)
            info.DataSet = income;
    }
    SetStdReportLoaded(info);
    return true;
}

const TAnalysis *findAnalysis(int id)
{
    for (const TAnalysis &a : kAnalyses)
        if (a.Id == id)
            return &a;
    return nullptr;
}

} // namespace

bool PrepareJournalAnalysis(TrppInfo &info, int id)
{
    const TAnalysis *a = findAnalysis(id);
    if (!a)
        return false;
    JournalPeriod(info);
    if (a->Variant == TVariant::IncomeExpense || a->Variant == TVariant::Total)
        return prepareSums(info, *a);
    return prepareList(info, *a);
}

void RegisterJournalAnalyses()
{
    for (const TAnalysis &a : kAnalyses)
        ReportTypes().Register(a.Id, [id = a.Id](TrppInfo &info) { return PrepareJournalAnalysis(info, id); });
}
