/*
 * Splits the amount to be paid out to each person into pieces of the company's denominations and
 * gives the report a work table with one column for each of them. The report number picks the
 * source table and its condition, the denominations are read and tested, then each source row is
 * split by RozpisPlatidel and inserted. The denomination list ties these steps together: the
 * table's columns, the split and the inserted values follow the same list, so it must not change
 * between them.
 */
#include "reports/providers/payroll/PayoutDenominations.h"

#include "lib/util/FSysUtils.h"
#include "lib/util/SqlText.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollTexts.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <cmath>

namespace {

struct TPayoutSource
{
    int Type;
    const char *Table;
    const char *Condition; // the rows that have something to pay out
    bool Period;           // the wage's period is printed
};

// Advances are taken when nonzero, so a negative one gets a row too. The cash part must be above
// zero: Dobirka 20000 with NaUcet 15000 is listed, with NaUcet 20000 it is not.
constexpr TPayoutSource kPayoutSources[] = {
    {4125, "MZAMEST", "(Zaloha<>0)", false},
    {4230, "MMZDY", "(Zaloha<>0)", true},
    {4231, "MMZDY", "((Dobirka-NaUcet)>0)", true},
};

// The pointer leads into the constant table, so it stays valid after the return. For a number
// outside the table the caller gives up before it touches the database.
const TPayoutSource *findSource(int reportType)
{
    for (const TPayoutSource &source : kPayoutSources)
        if (source.Type == reportType)
            return &source;
    return nullptr;
}

// The company's denominations from the highest.
std::vector<double> readPlatidla(const TrppInfo &info, TDatabase &db)
{
    TQuery q(&db);
    // The descending order is what makes RozpisPlatidel use the largest pieces first, since it
    // takes the list as it comes.
    q.SetSQL(QStringLiteral("SELECT Castka FROM ") + AgendaTable(info, QStringLiteral("MPLATIDL")) +
             QStringLiteral(" WHERE Castka IS NOT NULL ORDER BY Castka DESC"));
    q.Open();
    std::vector<double> platidla;
    for (q.First(); !q.Eof(); q.Next())
        platidla.push_back(q.FieldByName(QStringLiteral("Castka"))->AsFloat());
    return platidla;
}

TFieldDefs breakdownFields(const std::vector<double> &platidla)
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("MzOb"), ftString, 7);
    fields.Add(QStringLiteral("Pracovnik"), ftString, 30);
    fields.Add(QStringLiteral("Castka"), ftFloat);
    // Names come from PlatidloSloupec here and in the insert; a name formed differently in one
    // place would miss its column.
    for (double castka : platidla)
        fields.Add(PlatidloSloupec(castka), ftInteger);
    return fields;
}

// The report number decides, not the table: 4230 and 4231 both read MMZDY, but pay out different
// amounts.
double amountOf(const TPayoutSource &source, TDataSet &row)
{
    if (source.Type == 4231)
        return CalcDobirkaVHotovosti(row.FieldByName(QStringLiteral("Dobirka"))->AsFloat(),
                                     row.FieldByName(QStringLiteral("NaUcet"))->AsFloat());
    return row.FieldByName(QStringLiteral("Zaloha"))->AsFloat();
}

} // namespace

std::vector<int> RozpisPlatidel(double castka, const std::vector<double> &platidlaSestupne)
{
    // One count is stored for each denomination, zeros included. 12345 over 5000, 2000, 200 and
    // 100 gives 2, 1, 1 and 1, and 45 is left over.
    std::vector<int> kusy;
    double zbyva = castka;
    for (double platidlo : platidlaSestupne) {
        const auto delitel = static_cast<long long>(std::nearbyint(platidlo));
        // Rounding comes before the division: 999.6 over 1000 counts as 1000 and gives one piece,
        // the remainder of −0.4 then rounds to 0 and adds nothing lower down. The zero test keeps
        // the integer division defined.
        const long long pocet = delitel == 0 ? 0 : static_cast<long long>(std::nearbyint(zbyva)) / delitel;
        kusy.push_back(int(pocet));
        zbyva -= double(pocet) * platidlo;
    }
    return kusy;
}

std::optional<QString> ChybaSeznamuPlatidel(const std::vector<double> &platidla)
{
    if (platidla.empty())
        return QStringLiteral("Seznam platidel je prázdný, rozpis platidel nelze připravit.");
    for (double castka : platidla)
        if (castka < 1)
            return QStringLiteral("Seznam platidel obsahuje platidlo menší než 1 Kč");
    return std::nullopt;
}

QString PlatidloSloupec(double castka)
{
    return QStringLiteral("p") + QString::number(castka, 'f', 0);
}

bool PreparePayoutDenominations(TrppInfo &info, int reportType)
{
    const TPayoutSource *source = findSource(reportType);
    if (!source)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    const std::vector<double> platidla = readPlatidla(info, db);
    // Tested before the report query and the work table are created, so a refusal leaves neither
    // behind.
    if (const std::optional<QString> chyba = ChybaSeznamuPlatidel(platidla)) {
        ShowErrorMsg(QString(), *chyba);
        return false;
    }
    TQuery *report = CreateAgendaQuery(info);
    if (!report)
        return false;

    TQuery rows(&db);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QString::fromLatin1(source->Table)));
    // The filter is applied to `rows` because that query runs this statement; its conditions
    // narrow the source's own one.
    sql.append(WhereClause(JoinCondition(Sql(QString::fromLatin1(source->Condition)), QStringLiteral("and"),
                                         ApplyReportParamFilter(info, &rows))));
    sql.append(source->Period ? QStringLiteral(" ORDER BY Rok, Mesic, Prac") : QStringLiteral(" ORDER BY Prac"));
    OpenSqlText(rows, sql);

    TTable &breakdown = tables.Create(QStringLiteral("Platidla"), breakdownFields(platidla));
    const QString target = tables.SqlName(breakdown);
    // The inserts share one unit of work, committed before the report query reads the table.
    TUnitOfWork unit(db);
    rows.First();
    TReportPreparation preparation;
    preparation.Total = rows.RecordCount();
    RunReportPreparation(preparation, [&](int &, int &) {
        // Each call handles one row and moves on; past the last row it returns at once, so no
        // field is read without a current row.
        if (rows.Eof())
            return true;
        const double castka = amountOf(*source, rows);
        TSqlPairs pairs;
        pairs << qMakePair(QStringLiteral("MzOb"),
                           QVariant(source->Period ? FormatMzOb(rows.FieldByName(QStringLiteral("Rok"))->AsInteger(),
                                                                rows.FieldByName(QStringLiteral("Mesic"))->AsInteger())
                                                   : QString()));
        pairs << qMakePair(QStringLiteral("Pracovnik"),
                           QVariant(FormatPracovnikID(rows.FieldByName(QStringLiteral("Prijmeni"))->AsString(),
                                                      rows.FieldByName(QStringLiteral("KrestniJmeno"))->AsString(),
                                                      rows.FieldByName(QStringLiteral("Prac"))->AsString())
                                        .left(30)));
        pairs << qMakePair(QStringLiteral("Castka"), QVariant(castka));
        const std::vector<int> kusy = RozpisPlatidel(castka, platidla);
        // The index fits both lists because RozpisPlatidel returns as many counts as it was given
        // denominations.
        for (size_t i = 0; i < platidla.size(); ++i)
            pairs << qMakePair(PlatidloSloupec(platidla[i]), QVariant(kusy[i]));
        const TSqlText insert = BuildInsertSql(target, pairs);
        db.ExecSQL(insert.Sql, insert.Params);
        rows.Next();
        return true;
    });
    unit.Commit();

    const bool opened = OpenReportQuery(info, *report, Sql(QStringLiteral("SELECT * FROM ") + target +
                                                           QStringLiteral(" tV")));
    SetStdReportLoaded(info);
    return opened;
}
