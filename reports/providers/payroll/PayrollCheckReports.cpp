/*
 * Runs the payroll checks over employee cards or monthly wages together with their detail tables,
 * and lists wages stored more than once for the same person and month. Both checks share
 * prepareChecks and differ only in the walk description that cardWalk or wageWalk builds. The walk
 * moves the cursors of the data module's own tables, so guards put their state back afterwards.
 * Its findings go to a work table, which the report then reads in the order they were found. The
 * duplicates need no walk; one grouped query finds them.
 */
#include "reports/providers/payroll/PayrollCheckReports.h"

#include "data/PostingRoutines.h"
#include "ledger/DataCheckWalk.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "payroll/DataModM.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/reports/PayrollReportSources.h"
#include "payroll/wages/MzdyRules.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/recordchecks/CheckFindings.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <functional>
#include <list>
#include <optional>

namespace {

using TPayrollCheckFn = bool (TPayrollChecks::*)(TCheckList &, TField *) const;

// A table walked under its master: each of its rows checked, its text, amount and part named.
struct TPayrollCheckedDetail
{
    TFTable *Table;
    // Member functions of TPayrollChecks, called on the one checker of the walk. They get no row
    // as an argument, so the table has to stand on the row to be checked.
    TPayrollCheckFn Errors, Warnings;
    std::function<QString(const TFTable &)> Text;
    const char *Amount; // null: none
    // UTF-8 text for the Modul column, which holds 25 characters; the longest name in use,
    // "Nepřítomnost (absence)", has 22.
    const char *Modul;
    // When false, the row is reported under the Prac and Rok of its master.
    bool OwnPracRok = false; // the row names its employee and year itself
};

// Describes one check as data. The builders fill it by position, so a member added or moved here
// must be moved in cardWalk and wageWalk too.
struct TPayrollCheckWalk
{
    TFTable *Master;
    TPayrollCheckFn Errors, Warnings;
    const char *Modul;
    QString Action;
    // When false, Rok and Mesic are written as 0 and MzOb as an empty text.
    bool Wages; // the rows carry the wage's period
    // The field by which the detail tables follow the master's current row.
    QString Link;
    std::vector<TPayrollCheckedDetail> Details;
};

// The lambda keeps only the pointer, so `name` must outlive it; the string literals passed here
// do.
std::function<QString(const TFTable &)> textOf(const char *name)
{
    return [name](const TFTable &t) { return t.FieldByName(QLatin1String(name))->AsString(); };
}

TPayrollCheckWalk cardWalk(TdmM &dm)
{
    using C = TPayrollChecks;
    return {dm.taZamest,
            &C::CheckZamestErrors,
            &C::CheckZamestWarnings,
            "Zaměstnanci",
            QStringLiteral("Zaměstnanci"),
            false,
            QStringLiteral("Prac"),
            {{dm.taZa2OpSr, &C::CheckOpSrErrors, &C::CheckOpSrWarnings, textOf("Nazev"), "Castka", "Srážky"},
             {dm.taZa2OpSloz, &C::CheckOpSlozErrors, &C::CheckOpSlozWarnings, textOf("Nazev"), "Sazba", "Opak.složky"},
             {dm.taZa2OpNezdC, &C::CheckOpNezdCErrors, &C::CheckOpNezdCWarnings, textOf("Nazev"), "MesCastka",
              "Nezdan.částky"},
             {dm.taZa2Deti, &C::CheckDetiErrors, &C::CheckDetiWarnings, textOf("Jmeno"), nullptr, "Děti"},
             {dm.taZa2Dovol, &C::CheckDovolErrors, &C::CheckDovolWarnings,
              [](const TFTable &t) {
                  // These rows are named by their year, as 2024 gives "Dovolená za rok 2024". The
                  // Rok column stays 0 in the card check, so the text is where the year shows.
                  return QStringLiteral("Dovolená za rok %1").arg(t.FieldByName(QStringLiteral("Rok"))->AsInteger());
              },
              nullptr, "Dovolená"},
             {dm.taZa2Prijm, &C::CheckPrijmErrors, &C::CheckPrijmWarnings, textOf("Prijmeni"), nullptr, "Příjmení"}}};
}

// Only the taMz2Nahr rows set the last flag: they are reported under their own employee and year,
// while month and period still come from the wage.
TPayrollCheckWalk wageWalk(TdmM &dm)
{
    using C = TPayrollChecks;
    return {dm.taMzdy,
            &C::CheckMzdyErrors,
            &C::CheckMzdyWarnings,
            "Měsíční mzda",
            QStringLiteral("Měsíční mzdy"),
            true,
            QStringLiteral("KlicMzdy"),
            {{dm.taMz2Srazky, &C::CheckSrazkyErrors, &C::CheckSrazkyWarnings, textOf("Nazev"), "Castka", "Srážky"},
             {dm.taMz2Neodpr, &C::CheckNeodprErrors, &C::CheckNeodprWarnings, textOf("Nazev"), "Castka",
              "Nepřítomnost (absence)"},
             {dm.taMz2Davky, &C::CheckDavkyErrors, &C::CheckDavkyWarnings, textOf("Nazev"), "Castka", "Dávka"},
             {dm.taMz2Vykaz, &C::CheckVykazErrors, &C::CheckVykazWarnings, textOf("CaNazevPrace"), "CaCelkem",
              "Úkolová mzda"},
             {dm.taMz2Pripl, &C::CheckPriplErrors, &C::CheckPriplWarnings, textOf("Nazev"), "CaCelkem", "Příplatek"},
             {dm.taMz2Nahr, &C::CheckNahrErrors, &C::CheckNahrWarnings, textOf("Nazev"), "Celkem", "Náhrada", true},
             {dm.taMz2Slozky, &C::CheckSlozkyErrors, &C::CheckSlozkyWarnings, textOf("Nazev"), "Celkem",
              "Mzdová složka"},
             {dm.taMz2NezdC, &C::CheckNezdCErrors, &C::CheckNezdCWarnings, textOf("Nazev"), "Castka",
              "Nezdan.částky"}}};
}

// For the walk the table is read in its primary order; afterwards it shows the order it had.
class TPrimaryOrder
{
public:
    // Both settings are remembered before either is cleared, since they are needed again in the
    // destructor. The table is held by reference and must outlive this object.
    explicit TPrimaryOrder(TFTable &table)
        : m_table(table)
        , m_name(table.IndexName())
        , m_fields(table.IndexFieldNames())
    {
        if (!m_name.isEmpty())
            m_table.SetIndexName(QString());
        if (!m_fields.isEmpty())
            m_table.SetIndexFieldNames(QString());
    }
    ~TPrimaryOrder()
    {
        // An exception leaving a destructor would end the program, so a failure to set the order
        // stops here.
        try {
            // Only one setting is put back, and the field list goes before the index name if both
            // were filled.
            if (!m_fields.isEmpty())
                m_table.SetIndexFieldNames(m_fields);
            else if (!m_name.isEmpty())
                m_table.SetIndexName(m_name);
        } catch (const std::exception &) {
            // the table was closed meanwhile; its window sets its order again when it opens it
        }
    }
    // A copy would put the order back a second time, perhaps in the middle of a walk.
    TPrimaryOrder(const TPrimaryOrder &) = delete;
    TPrimaryOrder &operator=(const TPrimaryOrder &) = delete;

private:
    TFTable &m_table;
    QString m_name, m_fields;
};

QString fieldText(const TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

int fieldInt(const TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsInteger();
}

// Runs the walk under the progress window; false when the user stopped it, which has been told.
bool runPayrollCheckWalk(TdmM &dm, const TPayrollCheckWalk &walk, TCheckFindingWriter &writer)
{
    TFTable &master = *walk.Master;
    // Without MzdyRules the checker gets a null pointer for the calculation inputs.
    const TPayrollChecks checks(dm, dm.MzdyRules() ? dm.MzdyRules()->CalcInputs() : nullptr);
    // The guards go in the reverse order: the order and the filters first, then the record.
    const TDataCheckPlace place(master);
    // Lists build each guard in place and never move it; a vector would have to move its elements
    // when it grows, which TPrimaryOrder does not allow.
    std::list<TDataCheckItemsFollow> follow;
    std::list<TDataCheckUnfiltered> unfiltered;
    std::list<TPrimaryOrder> order;
    // The walk has to cover the whole table, because the report's selection is applied only later,
    // to the findings.
    unfiltered.emplace_back(master);
    order.emplace_back(master);
    for (const TPayrollCheckedDetail &d : walk.Details) {
        follow.emplace_back(dm.DataSourceOf(&master), master, *d.Table, walk.Link);
        unfiltered.emplace_back(*d.Table);
    }

    TCheckList found;
    // Errors are written before warnings, each only when its check returns true. `found` is
    // shared, so it is emptied before each check; otherwise the errors would be written again
    // under "V". A record with both leads to two writes, "Ch" and then "V".
    const auto write = [&](TPayrollCheckFn errors, TPayrollCheckFn warnings, const TSqlPairs &values) {
        found.clear();
        if ((checks.*errors)(found, nullptr))
            writer.Write(values, found, QStringLiteral("Ch"));
        found.clear();
        if ((checks.*warnings)(found, nullptr))
            writer.Write(values, found, QStringLiteral("V"));
    };
    // The stored records, also those another station wrote since the table was read.
    master.Refresh();
    master.First();
    TReportPreparation preparation;
    preparation.Action = walk.Action;
    preparation.Total = master.RecordCount();
    return RunReportPreparation(preparation, [&](int &, int &) {
        // Past the last record a call returns at once, before any field is read.
        if (master.Eof())
            return true;
        const QString prac = fieldText(master, "Prac");
        const QString label = FormatPracovnikID(fieldText(master, "Prijmeni"), fieldText(master, "KrestniJmeno"), prac);
        const int rok = walk.Wages ? fieldInt(master, "Rok") : 0;
        const int mesic = walk.Wages ? fieldInt(master, "Mesic") : 0;
        const QString mzOb = walk.Wages ? FormatMzOb(rok, mesic) : QString();
        // Employee and year are parameters because a detail row may bring its own; label, month
        // and period are always the master's.
        const auto values = [&](const QString &ownPrac, int ownRok, const QString &text, double castka,
                                const char *modul) {
            return TSqlPairs{qMakePair(QStringLiteral("Prac"), QVariant(ownPrac)),
                             qMakePair(QStringLiteral("Pracovnik"), QVariant(label)),
                             qMakePair(QStringLiteral("Rok"), QVariant(ownRok)),
                             qMakePair(QStringLiteral("Mesic"), QVariant(mesic)),
                             qMakePair(QStringLiteral("MzOb"), QVariant(mzOb)),
                             qMakePair(QStringLiteral("Text"), QVariant(text)),
                             qMakePair(QStringLiteral("Castka"), QVariant(castka)),
                             qMakePair(QStringLiteral("Modul"), QVariant(QString::fromUtf8(modul)))};
        };
        // The master's own findings come first, then those of its details in the order of the
        // list, so the findings of one card or wage stay together in the report.
        write(walk.Errors, walk.Warnings, values(prac, rok, QString(), 0, walk.Modul));
        for (const TPayrollCheckedDetail &d : walk.Details) {
            TFTable &t = *d.Table;
            // The detail table shows the rows of the master's current record, so this loop has to
            // finish before the master moves on.
            for (t.First(); !t.Eof(); t.Next()) {
                // A detail without an amount column, such as the children, is reported with 0.
                const double castka = d.Amount ? t.FieldByName(QLatin1String(d.Amount))->AsFloat() : 0;
                write(d.Errors, d.Warnings,
                      values(d.OwnPracRok ? fieldText(t, "Prac") : prac, d.OwnPracRok ? fieldInt(t, "Rok") : rok,
                             d.Text(t), castka, d.Modul));
            }
        }
        master.Next();
        return true;
    });
}

bool prepareChecks(TrppInfo &info, const std::function<TPayrollCheckWalk(TdmM &)> &make)
{
    TdmM &dm = PayrollReportModule();
    const TPayrollCheckWalk walk = make(dm);
    // Walking the records would store one left unsaved in a window: the check only reads.
    if (CheckUnsavedTable(*walk.Master))
        return false;
    // The details are tested as well, because the walk moves through them just as it does through
    // the master.
    for (const TPayrollCheckedDetail &d : walk.Details)
        if (CheckUnsavedTable(*d.Table))
            return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    // The same definitions create the table and go to the writer, so the two agree on the columns.
    const TFieldDefs columns = PayrollCheckColumns(dm);
    const QString foundRef = tables.SqlName(tables.Create(QStringLiteral("KontrolaMezd"), columns));
    TCheckFindingWriter writer(tables.Database(), foundRef, columns);
    // A stop keeps what was found so far, which the report shows.
    runPayrollCheckWalk(dm, walk, writer);
    // The selection chooses among the findings, by the check table's own columns: every record was checked.
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + foundRef + QStringLiteral(" tK"));
    // The sort is needed because SQL promises no order without it, and Poradi holds the order of
    // the walk.
    sql.append(WhereClause(ApplyReportParamFilter(info, query))).append(QStringLiteral(" ORDER BY Poradi"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

} // namespace

TFieldDefs PayrollCheckColumns(TdmM &dm)
{
    TFieldDefs fields;
    // Taken from the wage table's own Prac, also for the card check, so the column follows that
    // definition.
    fields.Add(ColumnLike(*dm.taMzdy, QStringLiteral("Prac")));
    fields.Add(QStringLiteral("Pracovnik"), ftString, 30);
    fields.Add(QStringLiteral("Rok"), ftInteger, 0);
    fields.Add(QStringLiteral("Mesic"), ftInteger, 0);
    fields.Add(QStringLiteral("MzOb"), ftString, 7);
    fields.Add(QStringLiteral("Text"), ftString, 30);
    fields.Add(QStringLiteral("Castka"), ftFloat, 0);
    fields.Add(QStringLiteral("Modul"), ftString, 25);
    fields.Add(QStringLiteral("TypChyby"), ftString, 2);
    fields.Add(QStringLiteral("Chyba"), ftString, 250);
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0); // the order the walk found them in
    return fields;
}

bool PreparePayrollCardChecks(TrppInfo &info)
{
    return prepareChecks(info, cardWalk);
}

bool PreparePayrollWageChecks(TrppInfo &info)
{
    return prepareChecks(info, wageWalk);
}

bool PrepareDuplicateWages(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // Three rows for one employee and month give a single line with Pocet 3; a wage stored once is
    // not listed.
    TSqlText sql = Sql(QStringLiteral("SELECT Rok, Mesic, Prac, COUNT(*) AS Pocet FROM ") +
                       AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tp"));
    // The selection works before the grouping, so Pocet counts only the rows it lets through.
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    // The leading "\r" separates the clause from the text before it, whether that ends in a
    // condition or in the alias.
    sql.append(QStringLiteral("\rGROUP BY Rok, Mesic, Prac\rHAVING COUNT(*)>1 ORDER BY Rok, Mesic, Prac"));
    return OpenReportQuery(info, *query, sql);
}
